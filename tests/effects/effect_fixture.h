#pragma once
// A small battlefield for the effects: the field's row areas and grid cells (rows 2.5
// apart from the top, cells 2.1 wide), a game manager, and units that the row areas
// register. Effect templates are built in code over one test armature. Frames are
// 1/60 s, physics steps 0.02 s, seed 5.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_manager.h"
#include "core/row_trigger.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "shipped_content.h"

namespace lb::test {

// Base line of row r: the y its units stand on.
inline float 底线(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }

inline Json 特效节点(const std::string& type, const Json& fields, const std::string& tag = "") {
  Json t = Json::parse(R"({"components": {}, "children": [{"name": "Arm", "components": {
      "Armature": {"armature": "骨骼_测试特效"}, "SortingGroup": {}}}]})");
  Json f = fields;
  f["Data_Arm"] = "Arm";
  t["components"][type] = f;
  if (!tag.empty()) t["tag"] = tag;
  return t;
}

inline std::shared_ptr<Content> 特效内容(const Json& extra) {
  auto c = Content::empty();
  c->add_layers_json("layers.json", 读内容("layers.json"));
  c->add_sounds_json("sounds.json", Json::parse(R"({"音效_测试": {"length": 5}})"));
  c->add_armature_json("fx.json", Json::parse(R"({"name": "骨骼_测试特效", "clips": [
      {"name": "loop", "duration": 0.5, "play_count": 0},
      {"name": "once", "duration": 0.5, "play_count": 1, "events": [{"name": "DEATH", "time": 0.5}]},
      {"name": "long", "duration": 1.5, "play_count": 1, "events": [{"name": "DEATH", "time": 1.5}]}]})"));
  Json t = extra;
  t["Obj_测试僵尸"] = Json::parse(R"({"tag": "单位", "layer": "待注册单位", "components": {
      "Data_单位主属性": {"判断_阵营": 2, "生命值_上限值": 100, "生命值_当前值": 100, "判断_前进方向": -1,
                          "判断_当前方向": -1, "判断_身高": 1},
      "BoxCollider": {"size": [0.6, 1], "offset": [0, 0.5], "body": true}}})");
  t["TX_测试到达"] = Json::parse(R"({"tag": "测试到达"})");
  c->add_templates_json("fx.json", t);
  c->finish();
  return c;
}

class 特效战场 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;

  virtual Json 模板() const { return Json::object(); }

  void SetUp() override { 建(); }
  void 建(bool 格子 = true) {
    WorldOptions o;
    o.content = 特效内容(模板());
    o.seed = 5;
    w = std::make_unique<World>(o);
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
    gm->最大行数 = 5;
    for (int r = 1; r <= 5; ++r) {
      Object* row = w->create("行_" + std::to_string(r));
      row->set_layer(w->layer("行区域"));
      row->transform().set_position({1, 底线(r), 0});
      row->add_component<Data_行单位集主属性>()->序号 = r;
      row->add_component<BoxCollider>()->size = {28, 0.8f};
      if (!格子) continue;
      for (int c = 1; c <= 9; ++c) {
        Object* cell = w->create("格子");
        cell->set_tag("地图格子");
        cell->set_layer(w->layer("格子"));
        cell->transform().set_position({-8.4f + 2.1f * static_cast<float>(c - 1), 底线(r) + 0.5f, 0});
        cell->add_component<BoxCollider>()->size = {2.1f, 2.5f};
      }
    }
  }

  // A zombie standing as a walker does, 0.3 below its row's line; registered by the
  // next physics step.
  Data_单位主属性* 僵尸(float x, int row) {
    return w->instantiate("Obj_测试僵尸", Vec3(x, 底线(row) - 0.3f, 0))->get<Data_单位主属性>();
  }
  int 列出次数(int row, const Data_单位主属性* d) {
    int n = 0;
    for (auto& r : *gm->单位集_获取(row)) n += r.get() == d;
    return n;
  }
  int 列出总数(const Data_单位主属性* d) {
    int n = 0;
    for (int r = 1; r <= 6; ++r) n += 列出次数(r, d);
    return n;
  }
  int 数标签(const std::string& tag) const {
    int n = 0;
    for (Object* o : w->find_all_with_tag(tag))
      if (o && !o->destroy_pending()) ++n;
    return n;
  }
};

}  // namespace lb::test
