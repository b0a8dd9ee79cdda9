#pragma once

#include <cstdint>

#include "platform/armature.h"
#include "platform/object.h"
#include "platform/render.h"

namespace lb {

// The sorting group an armature-drawn thing orders each frame: the one on its armature's
// object, else the first under its own object. Kept until the armature or either tree it
// was looked for in changes (an object's subtree version moves whenever a component or a
// child joins or leaves it; its serial tells a new object at the same address).
class SortingGroupLookup {
 public:
  SortingGroup* find(Object& self, const Armature* arm) {
    const uint64_t arm_serial = arm ? arm->object().serial() : 0;
    const uint64_t arm_version = arm ? arm->object().subtree_version() : 0;
    if (arm != arm_ || arm_serial != arm_serial_ || arm_version != arm_version_ ||
        self.subtree_version() != self_version_) {
      SortingGroup* g = arm ? arm->object().get<SortingGroup>() : nullptr;
      group_ = g ? g : self.get_in_children<SortingGroup>();
      arm_ = arm;
      arm_serial_ = arm_serial;
      arm_version_ = arm_version;
      self_version_ = self.subtree_version();
    }
    return group_;
  }

 private:
  SortingGroup* group_ = nullptr;
  const Armature* arm_ = nullptr;
  uint64_t arm_serial_ = 0, arm_version_ = 0, self_version_ = ~uint64_t{0};
};

}  // namespace lb
