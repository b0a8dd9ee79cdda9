#pragma once
// What a shot or effect waits for in its armature: the clips it plays and, in them, the
// frame events it acts on. A behaviour says so itself (帧事件组件::所需动画), from the
// same table it plays from, and the content check holds every template to it: a shot
// whose death clip lacks its "DEATH" event would otherwise never leave the field.
#include <string>
#include <vector>

namespace lb {

struct 所需片段 {
  std::string 片段;
  std::vector<std::string> 事件;
};

}  // namespace lb
