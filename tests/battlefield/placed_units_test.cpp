// The units a level stands on the field before the battle: each on the grid cell of its
// column and row among the scene's own cells, of its template's camp and heading unless the
// level gives them; and the camp the level's player plays, with the money it starts with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battlefield/battle_ui.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "shipped_content.h"

namespace lb {
namespace {

// Three rows of the field geometry, their cells written from the road to the house so the
// columns come from the cells' places, not from their order in the scene.
Json 场景() {
  Json objs = Json::parse(R"([
    {"name": "Main Camera", "position": [0, -0.5, -10], "components": {"Camera": {"size": 7.5}}},
    {"name": "游戏管理器", "components": {"Mannger_游戏管理器": {}}},
    {"name": "卡牌框"},
    {"name": "UI管理器", "components": {"Mannger_UI管理器": {"卡牌框数": 1, "资源_阳光": 50, "资源_阳光2": 75,
                                                              "UI_卡牌框": "/卡牌框"}}}
  ])");
  for (int r = 1; r <= 3; ++r) {
    const float line = 4.0f - 2.5f * static_cast<float>(r - 1);
    objs.push_back({{"name", "行" + std::to_string(r)}, {"position", {0, line}},
                    {"components", {{"Data_行单位集主属性", {{"序号", r}}}}}});
    for (int c = 9; c >= 1; --c)
      objs.push_back({{"name", "格子" + std::to_string(c) + "_" + std::to_string(r)}, {"tag", "地图格子"},
                      {"position", {-8.4f + 2.1f * static_cast<float>(c - 1), line + 0.5f}}});
  }
  return {{"name", "场景_测试摆放"}, {"objects", objs}};
}

class 摆放测试 : public ::testing::Test {
 protected:
  std::unique_ptr<Settings> settings = Settings::in_memory();
  std::unique_ptr<World> w;

  void 开局(const Json& 关卡) {
    auto c = Content::empty();
    c->add_layers_json("layers.json", 读内容("layers.json"));
    c->add_templates_json("test.json", Json::parse(R"({
      "Obj_测试植物": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "测试植物", "判断_阵营": 1,
                                                                         "判断_前进方向": 1, "判断_占据格子": true}}},
      "Obj_测试僵尸": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "测试僵尸", "判断_阵营": 2,
                                                                         "判断_前进方向": -1, "判断_移动型单位": true}}}
    })"));
    c->add_scene_json("scenes/t.json", 场景());
    c->add_level_json("levels/t.json", "刷怪器_摆", 关卡);
    c->set_scene_list({"场景_测试摆放"});
    c->finish();
    settings->set_string("关卡", "摆");
    WorldOptions o;
    o.content = c;
    o.settings = settings.get();
    w = std::make_unique<World>(o);
    w->load_scene_now("场景_测试摆放");
    w->step();
  }
  void TearDown() override { w.reset(); }

  std::vector<Data_单位主属性*> 单位(const std::string& tag) {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->标签 == tag) out.push_back(d);
    return out;
  }
};

TEST_F(摆放测试, EachUnitStandsOnItsCellOfItsTemplatesCampUnlessTheLevelGivesOne) {
  开局(Json::parse(R"({"最大波数": 0, "放置单位": [
    {"单位": "Obj_测试植物", "列": 3, "行": 2},
    {"单位": "Obj_测试僵尸", "列": 9, "行": 1},
    {"单位": "Obj_测试僵尸", "列": 1, "行": 3, "阵营": 1, "方向": 1},
    {"单位": "Obj_测试植物", "列": 5, "行": 5}
  ]})"));
  auto 植物 = 单位("测试植物");
  ASSERT_EQ(植物.size(), 1u) << "row 5 is not on this field: that unit is left out";
  EXPECT_NEAR(植物[0]->transform().position().x, -4.2f, 1e-4f);
  EXPECT_NEAR(植物[0]->transform().position().y, 1.5f, 1e-4f);
  EXPECT_EQ(植物[0]->判断_阵营, 1);

  auto 僵尸 = 单位("测试僵尸");
  ASSERT_EQ(僵尸.size(), 2u);
  // A walker stands a little lower, as one placed from a card does.
  EXPECT_NEAR(僵尸[0]->transform().position().x, 8.4f, 1e-4f);
  EXPECT_NEAR(僵尸[0]->transform().position().y, 4.0f - 0.3f, 1e-4f);
  EXPECT_EQ(僵尸[0]->判断_阵营, 2);
  EXPECT_EQ(僵尸[0]->判断_前进方向, -1);
  EXPECT_NEAR(僵尸[1]->transform().position().x, -8.4f, 1e-4f);
  EXPECT_EQ(僵尸[1]->判断_阵营, 1);
  EXPECT_EQ(僵尸[1]->判断_前进方向, 1);
  EXPECT_EQ(Mannger_UI管理器::get()->玩家阵营, 1);
}

// The level's player sends the zombies: its money is camp 2's, the starting sum goes there.
TEST_F(摆放测试, ALevelNamesThePlayersCampAndItsStartingMoney) {
  开局(Json::parse(R"({"最大波数": 0, "玩家阵营": 2, "初始阳光": 300})"));
  auto* ui = Mannger_UI管理器::get();
  EXPECT_EQ(ui->玩家阵营, 2);
  EXPECT_EQ(ui->资源_阳光2, 300);
  EXPECT_EQ(ui->资源_阳光, 50);
  开局(Json::parse(R"({"最大波数": 0, "初始阳光": 300})"));
  ui = Mannger_UI管理器::get();
  EXPECT_EQ(ui->玩家阵营, 1);
  EXPECT_EQ(ui->资源_阳光, 300);
  EXPECT_EQ(ui->资源_阳光2, 75);
}

}  // namespace
}  // namespace lb
