#pragma once
// The content check of the zombies' armatures: every state a behaviour enters has its
// clip, every event the behaviour waits for lies in it, and clips that must loop or
// play once do. Otherwise the unit would stall for ever in that state.
#include <string>
#include <vector>

namespace lb {

class Content;

// One message per fault, naming the template, the armature, the clip and the event.
std::vector<std::string> 检查僵尸骨架(const Content& content);

}  // namespace lb
