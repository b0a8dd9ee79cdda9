#include "effects/clip_needs.h"

#include <algorithm>

#include "effects/effect_armature.h"
#include "platform/armature.h"
#include "platform/content.h"

namespace lb {

namespace {

// Every component of the template that says what it plays finds each clip, and in it
// each frame event it waits for, in its armature.
void 检查动画需求(const Template& t, Object& root) {
  // Gathered by kind (whether a kind plays clips is kept per kind, not cast for each component).
  std::vector<帧事件组件*> all;
  root.get_all_in_children(all);
  for (const 帧事件组件* need : all) {
    const std::string& 类型 = need->type().name;
    const Armature* arm = need->骨架();
    if (!arm) arm = root.get_in_children<Armature>();
    const ArmatureDef* def = arm ? arm->armature.def : nullptr;
    for (const 所需片段& p : need->所需动画()) {
      if (p.片段.empty()) continue;
      if (!def) throw ContentError(t.file, t.name, 类型, "plays the clip '" + p.片段 + "' but has no armature");
      const ClipDef* clip = def->clip(p.片段);
      if (!clip)
        throw ContentError(t.file, t.name, 类型, "its armature '" + def->name + "' has no clip '" + p.片段 + "'");
      for (const std::string& e : p.事件)
        if (std::none_of(clip->events.begin(), clip->events.end(), [&](const ClipEvent& x) { return x.name == e; }))
          throw ContentError(t.file, t.name, 类型,
                             "the clip '" + p.片段 + "' of '" + def->name + "' has no frame event '" + e + "'");
    }
  }
}

const bool 已注册 [[maybe_unused]] = (Content::register_template_validator("动画需求", 检查动画需求), true);

}  // namespace

}  // namespace lb
