#include "units/zombies_walking/armature_check.h"

#include <algorithm>

#include "platform/content.h"
#include "units/zombies_walking/zombie_pattern.h"

namespace lb {

namespace {

// The armature the template's tree plays, by the first Armature component's field.
std::string 骨架名(const TemplateNode& n) {
  for (const ComponentSpec& c : n.components)
    if (c.type && c.type->name == "Armature" && c.fields.contains("armature") && c.fields["armature"].is_string())
      return c.fields["armature"].get<std::string>();
  for (const TemplateNode& ch : n.children) {
    std::string s = 骨架名(ch);
    if (!s.empty()) return s;
  }
  return {};
}

}  // namespace

std::vector<std::string> 检查僵尸骨架(const Content& content) {
  std::vector<std::string> errors;
  for (const std::string& name : content.template_names()) {
    const Template* t = content.find_template(name);
    if (!t) continue;
    for (const ComponentSpec& spec : t->root.components) {
      if (!spec.type) continue;
      const auto* need = dynamic_cast<const 骨架需求*>(t->prototype_of(*spec.type));
      if (!need) continue;
      const std::string where = t->file + ": " + name + ": " + spec.type->name;
      const std::string arm = 骨架名(t->root);
      const ArmatureDef* def = arm.empty() ? nullptr : content.find_armature(arm);
      if (!def) {
        errors.push_back(where + ": no armature" + (arm.empty() ? std::string() : " named '" + arm + "'"));
        continue;
      }
      for (const 动画要求& r : need->动画需求()) {
        const ClipDef* clip = def->clip(r.动画);
        const std::string at = where + ": armature '" + arm + "'";
        if (!clip) {
          errors.push_back(at + " has no clip '" + r.动画 + "'");
          continue;
        }
        for (const std::string& e : r.事件) {
          bool found = std::any_of(clip->events.begin(), clip->events.end(),
                                   [&](const ClipEvent& ev) { return ev.name == e; });
          if (!found) errors.push_back(at + ": clip '" + r.动画 + "' lacks the event '" + e + "'");
        }
        if (r.次数 == 动画要求::循环 && clip->play_count != 0)
          errors.push_back(at + ": clip '" + r.动画 + "' must loop (play_count 0)");
        if (r.次数 == 动画要求::单次 && clip->play_count == 0)
          errors.push_back(at + ": clip '" + r.动画 + "' must play once, not loop");
      }
    }
  }
  return errors;
}

}  // namespace lb
