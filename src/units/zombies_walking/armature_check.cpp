/*
 * Goes through every component under the root, asks those that state clip needs for their list,
 * and holds each entry against the first armature found. The first mismatch throws, so one load
 * reports one fault.
 */
#include "units/zombies_walking/armature_check.h"

#include <algorithm>

#include "platform/armature.h"
#include "platform/content.h"
#include "units/zombies_walking/zombie_pattern.h"

namespace lb {

void 检查僵尸骨架(const Template& t, Object& root) {
  std::vector<Component*> all;
  root.get_all_in_children(all);
  for (Component* c : all) {
    // Whether a kind has needs is kept per kind: the cast runs only for those that have.
    if (!Object::is_a<骨架需求>(*c)) continue;
    const auto* need = dynamic_cast<const 骨架需求*>(c);
    const std::string& 类型 = c->type().name;
    // Looked up only once a component with needs turns up, so a template without one may lack an
    // armature.
    const Armature* arm = root.get_in_children<Armature>();
    const ArmatureDef* def = arm ? arm->armature.def : nullptr;
    if (!def) throw ContentError(t.file, t.name, 类型, "has no armature to play its states");
    for (const 动画要求& r : need->动画需求()) {
      const ClipDef* clip = def->clip(r.动画);
      const auto at = [&] { return "armature '" + def->name + "'"; };  // spelt out only for a fault
      if (!clip) throw ContentError(t.file, t.name, 类型, at() + " has no clip '" + r.动画 + "'");
      for (const std::string& e : r.事件)
        if (std::none_of(clip->events.begin(), clip->events.end(), [&](const ClipEvent& x) { return x.name == e; }))
          throw ContentError(t.file, t.name, 类型, at() + ": clip '" + r.动画 + "' lacks the event '" + e + "'");
      // An entry marked 任意 passes both count tests; a play_count of 0 means endless, and any other
      // value counts as ending.
      if (r.次数 == 动画要求::循环 && clip->play_count != 0)
        throw ContentError(t.file, t.name, 类型, at() + ": clip '" + r.动画 + "' must loop (play_count 0)");
      if (r.次数 == 动画要求::单次 && clip->play_count == 0)
        throw ContentError(t.file, t.name, 类型, at() + ": clip '" + r.动画 + "' must play once, not loop");
    }
  }
}

namespace {
// The comma expression registers the check during static initialisation and yields true only to
// give the constant a value.
const bool 已注册 [[maybe_unused]] = (Content::register_template_validator("僵尸骨架", 检查僵尸骨架), true);
}  // namespace

}  // namespace lb
