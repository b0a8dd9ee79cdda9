// A chooser longer than a page: pages turn both ways and wrap, only the page's cards are in
// play, the page label follows, and a script's click on a card out of sight turns to its page.
#include <string>

#include "app/script.h"
#include "battle_fixture.h"
#include "battlefield/card_list.h"
#include "battlefield/cards.h"
#include "platform/content.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {
namespace {

// Five chooser cards "卡1" … "卡5" added to the templates; their names in order.
Json 五张卡(Json& templates) {
  Json cards = Json::array();
  for (int i = 1; i <= 5; ++i) {
    const std::string n = "卡" + std::to_string(i);
    templates[n] = {{"name", n}, {"components", {{"Image", {{"size", {60, 80}}}}, {"Button", Json::object()},
                                                {"Data_卡槽", {{"模式_选卡框", true}}}}}};
    cards.push_back(n);
  }
  return cards;
}

class 分页选卡测试 : public 战场夹具 {
 protected:
  void SetUp() override {
    Json templates = Json::parse(
        R"({"测试_卡牌框": {"components": {"Image": {"size": [60, 80]}, "Button": {}, "Data_卡槽": {}}}})");
    const Json cards = 五张卡(templates);
    Json scene = Json::parse(R"({"name": "场景_测试分页", "objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": {"Camera": {"size": 7.5}}},
      {"name": "游戏管理器", "components": {"Mannger_游戏管理器": {"游戏属性_游戏速度": 1}}},
      {"name": "UI管理器", "components": {"Mannger_UI管理器": {"物体_卡牌框": "测试_卡牌框", "卡牌框数": 2,
        "UI_卡牌框": "/Canvas/卡牌框", "UI_选择卡牌框": "/Canvas/选卡"}}},
      {"name": "Canvas", "components": {"Canvas": {}}, "children": [
        {"name": "卡牌框", "position": [0, 300]},
        {"name": "选卡", "components": {"Data_选卡列表": {"每页": 2, "列数": 2, "UI_页码": "/Canvas/翻页/页码",
          "UI_翻页": "/Canvas/翻页"}}},
        {"name": "翻页", "children": [{"name": "页码", "components": {"Text": {}}}]}
      ]}
    ]})");
    scene["objects"][3]["children"][1]["components"]["Data_选卡列表"]["卡牌"] = cards;
    建(templates, scene, "场景_测试分页");
    列表 = 找("Canvas/选卡")->get<Data_选卡列表>();
  }

  std::string 可见() const {
    std::string s;
    for (int i = 1; i <= 5; ++i)
      if (找("Canvas/选卡/卡" + std::to_string(i))->active()) s += std::to_string(i);
    return s;
  }
  std::string 页码() const { return 找("Canvas/翻页/页码")->get<Text>()->text; }

  Data_选卡列表* 列表 = nullptr;
};

TEST_F(分页选卡测试, PagesTurnBothWaysAndWrapShowingOnlyTheirCards) {
  ASSERT_NE(列表, nullptr);
  EXPECT_EQ(列表->页数(), 3);
  struct Step {
    void (Data_选卡列表::*turn)();
    const char* shown;
    const char* label;
  };
  EXPECT_EQ(可见(), "12");
  EXPECT_EQ(页码(), "1/3");
  const Step steps[] = {{&Data_选卡列表::下一页, "34", "2/3"}, {&Data_选卡列表::下一页, "5", "3/3"},
                        {&Data_选卡列表::下一页, "12", "1/3"}, {&Data_选卡列表::上一页, "5", "3/3"},
                        {&Data_选卡列表::上一页, "34", "2/3"}};
  Data_选卡列表* const L = 列表;
  for (const Step& s : steps) {
    (L->*s.turn)();
    EXPECT_EQ(可见(), s.shown);
    EXPECT_EQ(页码(), s.label);
  }
}

TEST_F(分页选卡测试, ThePageControlsShowOnlyForMoreThanOnePage) {
  EXPECT_TRUE(找("Canvas/翻页")->active());
  列表->每页 = 5;
  列表->下一页();
  EXPECT_FALSE(找("Canvas/翻页")->active()) << "five cards fit on one page";
  EXPECT_EQ(可见(), "12345");
}

TEST_F(分页选卡测试, EveryPageLaysItsCardsOutFromTheFirstPlace) {
  // The fifth card opens page 3 in the place of the first.
  EXPECT_EQ(找("Canvas/选卡/卡5")->transform().local_position(), 找("Canvas/选卡/卡1")->transform().local_position());
  EXPECT_EQ(找("Canvas/选卡/卡4")->transform().local_position(), 找("Canvas/选卡/卡2")->transform().local_position());
}

TEST_F(分页选卡测试, AScriptedClickOnACardOutOfSightTurnsToItsPageAndTakesThatCard) {
  Json j = {{"scene", "场景_测试分页"}, {"frames", 10}, {"steps", {{{"frame", 1}, {"click", "Canvas/选卡/卡4"}}}}};
  const app::Script s = app::parse_script(j, "分页.json");
  app::ScriptPlayer p(s);
  for (int frame = 1; frame <= 3; ++frame) {
    p.apply(*w, frame);
    w->step();
  }
  EXPECT_EQ(页码(), "2/3");
  EXPECT_TRUE(找("Canvas/选卡/卡4")->get<Data_卡槽>()->选中) << "the tap reached the revealed card";
  EXPECT_FALSE(找("Canvas/选卡/卡2")->get<Data_卡槽>()->选中) << "not the card that sat in its place on page 1";
}

// A level battle's chooser offers the cards its level names, in the level's order; a level
// naming none, or a chooser that is no level's (versus, endless, a scene with no battle), keeps
// the scene's list.
TEST(关卡卡牌测试, ALevelThatNamesItsCardsReplacesTheScenesListOnlyInALevelsChooser) {
  struct Case {
    const char* what;
    const char* manager;  // the UI manager's values, or null for none
    const char* level;
    const char* offered;
  } cases[] = {
      {"the level's cards, in its order", R"({"UI_选择卡牌框": "/Canvas/选卡"})", "7", "4,2"},
      {"a level naming no cards", R"({"UI_选择卡牌框": "/Canvas/选卡"})", "8", "1,2,3,4,5"},
      {"no level played", R"({"UI_选择卡牌框": "/Canvas/选卡"})", "", "1,2,3,4,5"},
      {"versus", R"({"UI_选择卡牌框": "/Canvas/选卡", "模式_PVP": true})", "7", "1,2,3,4,5"},
      {"endless", R"({"UI_选择卡牌框": "/Canvas/选卡", "无尽模式": true})", "7", "1,2,3,4,5"},
      {"another chooser of the manager", R"({"UI_选择卡牌框": "/Canvas"})", "7", "1,2,3,4,5"},
      {"no manager", nullptr, "7", "1,2,3,4,5"},
  };
  for (const Case& k : cases) {
    Json templates = Json::object();
    const Json cards = 五张卡(templates);
    // The chooser comes before the manager: it must find it all the same.
    Json scene = Json::parse(R"({"name": "场景_测试关卡卡牌", "objects": [
      {"name": "Canvas", "components": {"Canvas": {}}, "children": [{"name": "选卡", "components": {"Data_选卡列表": {}}}]}
    ]})");
    scene["objects"][0]["children"][0]["components"]["Data_选卡列表"]["卡牌"] = cards;
    if (k.manager)
      scene["objects"].push_back({{"name", "UI管理器"}, {"components", {{"Mannger_UI管理器", Json::parse(k.manager)}}}});
    auto c = Content::empty();
    c->add_templates_json("t.json", templates);
    c->add_scene_json("s.json", scene);
    c->add_level_json("levels/l.json", "刷怪器_7", Json::parse(R"({"最大波数": 0, "卡牌": ["卡4", "卡2"]})"));
    c->add_level_json("levels/l.json", "刷怪器_8", Json::parse(R"({"最大波数": 0})"));
    c->finish();
    auto settings = Settings::in_memory();
    settings->set_string("关卡", k.level);
    WorldOptions o;
    o.content = c;
    o.settings = settings.get();
    World w(o);
    w.load_scene_now("场景_测试关卡卡牌");
    std::string offered;
    for (Object* card : w.find("Canvas/选卡")->children())
      offered += (offered.empty() ? "" : ",") + card->name().substr(std::string("卡").size());
    EXPECT_EQ(offered, k.offered) << k.what;
  }
}

}  // namespace
}  // namespace lb
