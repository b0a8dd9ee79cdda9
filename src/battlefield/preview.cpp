#include "battlefield/preview.h"

#include <cmath>

#include "platform/armature.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Data_僵尸预览)

namespace {
// Armatures are named after their unit kind, with or without the family prefix.
bool 是铁栅门僵尸(const std::string& 名称) { return 名称 == "铁栅门僵尸" || 名称 == "骨骼_铁栅门僵尸"; }
}  // namespace

void Data_僵尸预览::on_start() {
  for (Object* c : object().children()) {
    auto* arm = c->get<Armature>();
    if (!arm || !arm->armature) continue;
    arm->play(是铁栅门僵尸(arm->armature.name) ? "stand_zl0" : "stand0");
  }
}

Object* 创建僵尸预览(World& w, const std::string& 关卡id, Object* parent) {
  if (!w.has_content()) return nullptr;
  std::string name = "僵尸预览_" + 关卡id;
  const Json* data = w.content().find_level(name);
  if (!data || !data->is_object()) return nullptr;
  Object* root = w.create(name, parent);
  root->transform().set_local_position({0, 0, 0});
  root->transform().set_local_scale({0.8f, 0.8f, 0.8f});
  root->add_component<Data_僵尸预览>();
  auto it = data->find("单位");
  if (it == data->end() || !it->is_array()) return root;
  for (auto& e : *it) {
    if (!e.is_object() || !e.contains("骨骼") || !e["骨骼"].is_string()) continue;
    std::string arm_name = e["骨骼"].get<std::string>();
    const ArmatureDef* def = w.content().find_armature(arm_name);
    if (!def) continue;  // the content check cannot see armatures; a missing one is left out
    Vec3 pos{};
    if (auto p = e.find("位置"); p != e.end() && p->is_array() && p->size() >= 2)
      pos = {(*p)[0].get<float>(), (*p)[1].get<float>(), 0};
    float size = 1;
    if (auto s = e.find("尺寸"); s != e.end() && s->is_number()) size = s->get<float>();
    Object* c = w.create(arm_name, root);
    c->transform().set_local_position(pos);
    c->transform().set_local_scale({size, size, size});
    // Lower figures stand in front, as units on the field do.
    auto* group = c->add_component<SortingGroup>();
    group->sorting_order = static_cast<int>(std::floor(-100 * pos.y)) + 100;
    auto* arm = c->add_component<Armature>();
    arm->armature.name = arm_name;
    arm->armature.def = def;
    // Units are drawn facing +x; these wait on the right, facing the plants.
    arm->draw_mirrored = true;
  }
  return root;
}

}  // namespace lb
