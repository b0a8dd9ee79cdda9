// The sandbox panel: the values read from its widgets every frame, what a selected card
// writes into it, what planting applies from it, free planting and stacking, pause,
// reset and the day switch.
#include <clocale>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "battlefield/card_list.h"
#include "battlefield/cards.h"
#include "battlefield/grid.h"
#include "platform/ui.h"

namespace lb {
namespace {

// These names must match in three places: the widget objects in the panel, the 沙盒数据栏_ keys that
// hold their paths, and the literals the tests pass to 栏() and 开关().
const char* const 数字栏[] = {"生命值", "临界值", "防具值", "攻击力", "移动速度", "移动动画", "攻击动画", "攻击范围", "尺寸"};
const char* const 开关栏[] = {"无法移动", "无法攻击", "植物叠加", "无敌", "白天"};

Json 沙盒场景() {
  Json panel = Json::array();
  panel.push_back({{"name", "阵营"}, {"components", {{"Dropdown", {{"options", {"植物", "僵尸"}}}}}}});
  panel.push_back({{"name", "方向"}, {"components", {{"Dropdown", {{"options", {"向右", "向左"}}}}}}});
  panel.push_back({{"name", "暂停"}, {"components", {{"Image", Json::object()}}}});
  for (const char* n : 数字栏) panel.push_back({{"name", n}, {"components", {{"InputField", {{"content_type", "decimal"}}}}}});
  for (const char* n : 开关栏) panel.push_back({{"name", n}, {"components", {{"Toggle", Json::object()}}}});
  Json ui = {{"沙盒模式", true}, {"物体_卡牌框", "测试_卡牌框"}, {"卡牌框数", 2}, {"资源_阳光", 1000},
             {"阳光降落_冷却上限", 0}, {"UI_卡牌框", "/Canvas/卡牌框"}, {"UI_选择卡牌框", "/Canvas/选卡"}};
  // Each key maps to an absolute path, so 沙盒数据栏_阵营 holds /Canvas/面板/阵营. The panel is filled from
  // the same names, so every path finds a widget.
  for (const char* n : {"阵营", "方向", "暂停"}) ui[std::string("沙盒数据栏_") + n] = std::string("/Canvas/面板/") + n;
  for (const char* n : 数字栏) ui[std::string("沙盒数据栏_") + n] = std::string("/Canvas/面板/") + n;
  for (const char* n : 开关栏) ui[std::string("沙盒数据栏_") + n] = std::string("/Canvas/面板/") + n;
  Json scene = Json::parse(R"({"name": "场景_测试沙盒", "objects": [
    {"name": "Main Camera", "position": [0, -0.5, -10], "components": {"Camera": {"size": 7.5}}},
    {"name": "游戏管理器", "components": {"Mannger_游戏管理器": {"游戏属性_游戏速度": 1, "游戏属性_白天": true}}},
    {"name": "格子_1_1", "template": "Obj_地图格子", "position": [-8.4, 4.5]},
    {"name": "格子_2_1", "template": "Obj_地图格子", "position": [-6.3, 4.5]},
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "卡牌框"},
      {"name": "选卡", "components": {"Data_选卡列表": {"全部单位": true, "物体_通用卡槽": "测试_通用卡", "阵营": 1}}},
      {"name": "面板"}
    ]},
    {"name": "UI管理器", "components": {"Mannger_UI管理器": {}}}
  ]})");
  // These indexes count positions in the literal above: object 4 is Canvas, its child 2 is 面板, and
  // object 5 is UI管理器. Adding an entry before any of them means changing the numbers here.
  scene["objects"][4]["children"][2]["children"] = panel;
  scene["objects"][5]["components"]["Mannger_UI管理器"] = ui;
  return scene;
}

// Two units: one with a card of its own, one found by the chooser without one.
Json 沙盒模板() {
  // The two units differ in camp, HP and size so that a value from the wrong template shows up in
  // a test. 路障 has no 卡槽_ template, and 路障模板_基础 carries the unit tag without being offered as a
  // card.
  return Json::parse(R"({
    "测试_卡牌框": {"components": {"Image": {"size": [60, 80]}, "Data_卡槽": {}}},
    "测试_通用卡": {"components": {"Image": {"size": [60, 80]}, "Data_卡槽": {"模式_选卡框": true}}},
    "卡槽_豌豆": {"name": "卡槽_豌豆", "components": {"Image": {"size": [60, 80]}, "Data_卡槽": {"模式_选卡框": true,
                  "资源_单位": "Obj_豌豆", "资源_价格": 100, "冷却_上限值": 5, "冷却_当前值": 5, "绿卡": true,
                  "种植_地面单位": true, "种植_普通": true}}},
    "Obj_豌豆": {"tag": "单位", "layer": "待注册单位", "components": {
      "Data_单位主属性": {"标签": "豌豆", "判断_阵营": 1, "判断_前进方向": 1, "判断_占据格子": true, "种植判断_普通": true,
                          "生命值_上限值": 300, "生命值_当前值": 300, "生命值_临界值": 0, "防具_上限值": 0,
                          "攻击_伤害值": 20, "移动_移动速度": 0, "攻击_范围": 19, "属性修正_尺寸": 1},
      "BoxCollider": {"size": [0.8, 1.4], "offset": [0, 0.7], "body": true}}},
    "Obj_路障": {"tag": "单位", "layer": "待注册单位", "components": {
      "Data_单位主属性": {"标签": "路障", "判断_阵营": 2, "判断_占据格子": true, "生命值_上限值": 370, "生命值_当前值": 370,
                          "属性修正_尺寸": 0.8},
      "BoxCollider": {"size": [0.6, 0.7], "offset": [0, 0.35], "body": true}}},
    "路障模板_基础": {"tag": "单位", "components": {"Data_单位主属性": {"标签": ""}}}
  })");
}

class 沙盒测试 : public 战场夹具 {
 protected:
  void SetUp() override { 建(沙盒模板(), 沙盒场景(), "场景_测试沙盒"); }

  // These three accessors dereference the lookup at once, so the name must be one that 沙盒场景 placed
  // in the panel.
  InputField* 栏(const std::string& n) { return 找("Canvas/面板/" + n)->get<InputField>(); }
  Dropdown* 下拉(const std::string& n) { return 找("Canvas/面板/" + n)->get<Dropdown>(); }
  Toggle* 开关(const std::string& n) { return 找("Canvas/面板/" + n)->get<Toggle>(); }
  // Returns null for a card that does not exist, which lets a test assert on its presence.
  Data_卡槽* 选卡(const std::string& n) {
    Object* o = 找("Canvas/选卡/" + n);
    return o ? o->get<Data_卡槽>() : nullptr;
  }
  // The chooser's card taken into the bar and the battle started: the bar card, selected.
  Data_卡槽* 选中(const std::string& n) {
    Data_卡槽* c = 选卡(n);
    if (!c->选中) c->点击();
    Data_卡槽* bar = c->选卡关联.get();
    // ASSERT_NE needs a function returning void, so the failure is recorded here and null is
    // handed back.
    EXPECT_NE(bar, nullptr);
    if (!bar) return nullptr;
    if (!bar->模式_战斗框) bar->成为战斗框();
    // A click on a selected bar card deselects it, so the guard keeps repeated calls from undoing
    // the selection.
    if (!bar->选中) bar->点击();
    return bar;
  }
  void 点格子(const char* cell) { 找(cell)->get<Data_地图格子>()->点击(); }
};

TEST_F(沙盒测试, EveryUnitOfTheContentIsAChooserCardOfTheFirstCamp) {
  Data_卡槽* 豌豆 = 选卡("卡槽_豌豆");
  Data_卡槽* 路障 = 选卡("卡槽_路障");
  ASSERT_NE(豌豆, nullptr);
  ASSERT_NE(路障, nullptr) << "a unit without a card of its own gets the common card";
  // Three templates are tagged as units, but only two cards are expected.
  EXPECT_EQ(找("Canvas/选卡")->children().size(), 2u) << "family bases are no units";
  EXPECT_EQ(路障->资源_单位.name, "Obj_路障");
  EXPECT_TRUE(路障->模式_选卡框 && 路障->绿卡 && 路障->种植_地面单位);
  EXPECT_EQ(路障->阵营, 1) << "every sandbox card is planted by camp 1; the panel gives the camp";
  EXPECT_EQ(豌豆->资源_价格, 100) << "a card of its own keeps its values";
}

TEST_F(沙盒测试, SelectingACardShowsItsTemplateValuesAndDeselectingEmptiesThem) {
  // Typed before the selection so that a write by the card, or a clearing on deselection, would be
  // noticed.
  栏("移动动画")->text = "80";
  Data_卡槽* c = 选中("卡槽_路障");
  EXPECT_EQ(栏("生命值")->text, "370");
  // The template holds 0.8, and 0.8 * 100 is shown as 80.
  EXPECT_EQ(栏("尺寸")->text, "80") << "size as a percentage";
  EXPECT_EQ(栏("移动动画")->text, "80") << "the animation speeds are left as they are";
  c->点击();
  EXPECT_FALSE(c->选中);
  for (const char* n : {"生命值", "临界值", "防具值", "攻击力", "移动速度", "攻击范围", "尺寸"}) EXPECT_EQ(栏(n)->text, "") << n;
  EXPECT_EQ(栏("移动动画")->text, "80");
  选中("卡槽_豌豆");
  EXPECT_EQ(栏("尺寸")->text, "100");
  EXPECT_EQ(栏("攻击范围")->text, "19");
}

TEST_F(沙盒测试, PlantingAppliesTheFieldsThatHoldANumberAndKeepsTheTemplatesOtherwise) {
  struct 情形 {
    const char* 名称;
    const char* 生命值;
    const char* 尺寸;
    float 期望生命值;
    float 期望尺寸;
  };
  // Surrounding spaces are accepted, so " 120 " gives 1.2, while trailing letters or a comma make
  // the whole text unreadable. Order matters too: "1,5" follows a case with size 50, and expecting
  // 1.0 shows that the earlier 0.5 does not carry over.
  const 情形 all[] = {{"numbers", "150", "150", 150, 1.5f},      {"empty HP", "", "50", 300, 0.5f},
                      {"unreadable", "abc", "1,5", 300, 1.0f},    {"trailing text", "12x", " 120 ", 300, 1.2f},
                      {"decimal point", "99.5", "100", 99.5f, 1}};
  for (const 情形& c : all) {
    SCOPED_TRACE(c.名称);
    // The previous plant has to go first, because a cell takes only one while stacking is off.
    for (auto* d : 单位("豌豆")) w->destroy(&d->object());
    w->step();
    选中("卡槽_豌豆");
    // The fields are typed after the selection, since selecting a card writes its template values
    // into them.
    栏("生命值")->text = c.生命值;
    栏("尺寸")->text = c.尺寸;
    w->step();
    点格子("格子_1_1");
    auto 豌豆 = 单位("豌豆");
    ASSERT_EQ(豌豆.size(), 1u);
    EXPECT_FLOAT_EQ(豌豆[0]->生命值_上限值, c.期望生命值);
    EXPECT_FLOAT_EQ(豌豆[0]->生命值_当前值, c.期望生命值);
    EXPECT_FLOAT_EQ(豌豆[0]->属性修正_尺寸, c.期望尺寸);
    EXPECT_FLOAT_EQ(豌豆[0]->攻击_伤害值, 20) << "the card wrote 20; planted as 20";
    m->沙盒_清空面板();
  }
}

TEST_F(沙盒测试, AnEmptyOrUnreadableFieldKeepsTheLastNumberItGave) {
  栏("攻击力")->text = "35";
  w->step();
  EXPECT_FLOAT_EQ(m->沙盒数据_攻击力, 35);
  // Reading "3,5" only up to the comma would give 3, so the kept 35 shows that the text is
  // rejected whole.
  for (const char* t : {"", "abc", "3,5"}) {
    栏("攻击力")->text = t;
    w->step();
    EXPECT_FLOAT_EQ(m->沙盒数据_攻击力, 35) << t;
  }
  // Animation speed is a percentage as well: 250 / 100 = 2.5.
  栏("攻击动画")->text = "250";
  w->step();
  EXPECT_FLOAT_EQ(m->沙盒数据_攻击动画, 2.5f);
}

TEST_F(沙盒测试, NumbersReadTheSameUnderALocaleWithADecimalComma) {
  struct 逗号 : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The facet reaches C++ streams only. An unnamed locale leaves the C locale alone, so that one
  // is switched separately below. The locale owns the facet and deletes it.
  const std::locale 原来 = std::locale::global(std::locale(std::locale::classic(), new 逗号));
  // Copied into a string because a later setlocale call may overwrite the returned buffer.
  std::string 原c = std::setlocale(LC_NUMERIC, nullptr);
  // The first installed name wins. If none is installed, the C locale stays as it was and only the
  // C++ side is exercised.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) break;
  栏("尺寸")->text = "1.5";
  栏("生命值")->text = "2,5";
  w->step();
  // Both are restored before the checks. The C part comes last because setting a named global
  // locale also sets the C locale.
  std::locale::global(原来);
  std::setlocale(LC_NUMERIC, 原c.c_str());
  // 1.5 / 100 = 0.015; a parser that stopped at the point would give 0.01.
  EXPECT_FLOAT_EQ(m->沙盒数据_尺寸, 0.015f);
  // No number was read from this field earlier, so the value is still 0.
  EXPECT_FLOAT_EQ(m->沙盒数据_生命值, 0) << "a comma is no decimal point here";
}

TEST_F(沙盒测试, CampAndDirectionOptionsAndTheSwitchesGoOntoTheNewUnit) {
  struct 情形 {
    int 阵营选项, 方向选项;
    bool 开;
    int 阵营;
    float 方向;
  };
  // Option 0 or 1 becomes camp 1 or 2, and direction 1 or -1. The template has camp 1 and
  // direction 1, so the first case proves the override, and the last shows that camp and direction
  // are independent.
  for (const 情形& c : {情形{1, 1, true, 2, -1}, 情形{0, 0, false, 1, 1}, 情形{1, 0, true, 2, 1}}) {
    SCOPED_TRACE(std::to_string(c.阵营选项) + "/" + std::to_string(c.方向选项));
    for (auto* d : 单位("豌豆")) w->destroy(&d->object());
    w->step();
    // No step is run between these settings and the planting, so the unit must get them without a
    // frame passing.
    下拉("阵营")->value = c.阵营选项;
    下拉("方向")->value = c.方向选项;
    for (const char* n : {"无法移动", "无法攻击", "无敌"}) 开关(n)->is_on = c.开;
    选中("卡槽_豌豆");
    点格子("格子_1_1");
    auto 豌豆 = 单位("豌豆");
    ASSERT_EQ(豌豆.size(), 1u);
    EXPECT_EQ(豌豆[0]->判断_阵营, c.阵营);
    EXPECT_EQ(豌豆[0]->判断_前进方向, c.方向);
    EXPECT_EQ(豌豆[0]->状态_无法移动, c.开);
    EXPECT_EQ(豌豆[0]->状态_无法攻击, c.开);
    EXPECT_EQ(豌豆[0]->特征_无敌, c.开);
  }
}

TEST_F(沙盒测试, PlantingIsFreeTheCardStaysSelectedAndStackingAllowsASecondPlant) {
  Data_卡槽* c = 选中("卡槽_豌豆");
  ASSERT_TRUE(c->选中);
  点格子("格子_1_1");
  EXPECT_EQ(单位("豌豆").size(), 1u);
  EXPECT_EQ(m->资源_阳光, 1000);
  EXPECT_TRUE(c->选中);
  EXPECT_EQ(m->全局_当前选择卡槽.get(), c);
  EXPECT_TRUE(c->已充能()) << "the recharge does not restart";
  点格子("格子_1_1");
  EXPECT_EQ(单位("豌豆").size(), 1u) << "the cell is taken";
  开关("植物叠加")->is_on = true;
  // The stacking switch takes effect once a frame has read it.
  w->step();
  点格子("格子_1_1");
  EXPECT_EQ(单位("豌豆").size(), 2u);
  // The price test of the cell still applies.
  m->资源_阳光 = 50;
  // 50 is below the price of 100. The empty second cell is used so that occupancy cannot be the
  // reason for the refusal.
  点格子("格子_2_1");
  EXPECT_EQ(单位("豌豆").size(), 2u);
}

TEST_F(沙盒测试, ThePauseButtonStopsAndResumesAtSpeedOneAndTintsItsIndicator) {
  // Starting at 2 shows that resuming sets 1 and does not bring back the earlier speed.
  gm->游戏属性_游戏速度 = 2;
  m->沙盒按钮_暂停();
  EXPECT_EQ(gm->游戏属性_游戏速度, 0);
  // The speed changes within the call, while the tint is checked after a frame.
  w->step();
  EXPECT_EQ(找("Canvas/面板/暂停")->get<Image>()->color, Color(0.75f, 0.75f, 0.75f, 1));
  m->沙盒按钮_暂停();
  EXPECT_EQ(gm->游戏属性_游戏速度, 1);
  w->step();
  EXPECT_EQ(找("Canvas/面板/暂停")->get<Image>()->color, Color(1, 1, 1, 1));
}

TEST_F(沙盒测试, TheDaySwitchSetsDayOrNightAndTheResetLoadsTheSceneAgain) {
  // The scene starts in daylight, so night is tried first to make the change visible.
  开关("白天")->is_on = false;
  w->step();
  EXPECT_FALSE(gm->游戏属性_白天);
  开关("白天")->is_on = true;
  w->step();
  EXPECT_TRUE(gm->游戏属性_白天);

  选中("卡槽_豌豆");
  点格子("格子_1_1");
  ASSERT_EQ(单位("豌豆").size(), 1u);
  m->沙盒按钮_初始化();
  w->step();
  w->step();
  EXPECT_EQ(w->scene_name(), "场景_测试沙盒");
  // The scene name and the 1000 sun are the same before the reset, so the vanished plant is what
  // shows the reload.
  EXPECT_TRUE(单位("豌豆").empty());
  // Fetched anew through get(), since m was obtained before the reload.
  EXPECT_EQ(Mannger_UI管理器::get()->资源_阳光, 1000);
}

}  // namespace
}  // namespace lb
