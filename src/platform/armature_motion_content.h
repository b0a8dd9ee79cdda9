#pragma once
// Reading and checking an armature file's motion keys: a slot's "parent" and
// "rotation", and a clip's "tracks". Kept apart from the rest of the armature
// reader; every fault is a ContentError naming the file, the object and the key.
#include <string>
#include <vector>

#include "platform/anim_player.h"
#include "platform/reflect.h"

namespace lb {

// `earlier` holds the slots read before this one: a parent must be one of them.
void read_slot_motion(const std::string& file, const std::string& obj, const Json& slot,
                      const std::vector<SlotDef>& earlier, SlotDef& out);
// Needs the clip's duration read already: keys must lie within it.
void read_clip_tracks(const std::string& file, const std::string& obj, const Json& clip,
                      const std::vector<SlotDef>& slots, ClipDef& out);

}  // namespace lb
