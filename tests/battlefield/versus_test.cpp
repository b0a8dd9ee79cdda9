// Versus on one keyboard: the ready buttons and the start, perks, the card and cell
// cursors with their keys, income, the score lamps and the results.
#include <memory>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "battlefield/cards.h"
#include "battlefield/grid.h"
#include "battlefield/versus.h"
#include "core/battle_link.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace lb {
namespace {

// Two cells of camp 1 in column 1 (rows 1 and 2) and column 2 (row 1), and two of camp 2
// in column 9 (rows 1 and 2); each camp's bar has two frames after a scene slot.
Json 对战场景() {
  // Each flag gets two lamps, the kept one shown and the lost one hidden. The same array becomes
  // the children of both camps' score boxes below, so lamp names repeat and only the box in the
  // path tells the camps apart.
  Json lamps = Json::array();
  for (int i = 1; i <= 3; ++i) {
    lamps.push_back({{"name", "分数" + std::to_string(i)}});
    lamps.push_back({{"name", "失去分数" + std::to_string(i)}, {"active", false}});
  }
  // The two income limits differ on purpose of the income test: with 2 for camp 1 and 3 for camp
  // 2, there is a moment when only camp 1 has been paid. Both camps start with 500 sun, which
  // later tests use as a literal.
  Json ui = {
      {"模式_PVP", true}, {"物体_卡牌框", "测试_卡牌框"}, {"卡牌框数", 2}, {"资源_阳光", 500}, {"资源_阳光2", 500},
      {"阳光降落_冷却上限", 0}, {"PVP植物收入_上限", 2}, {"PVP僵尸收入_上限", 3},
      {"UI_卡牌框", "/Canvas/卡牌框"}, {"UI_卡牌框2", "/Canvas/卡牌框2"},
      {"UI_总选卡框", "/Canvas/选卡1"}, {"UI_总选卡框2", "/Canvas/选卡2"},
      {"按钮_隐藏阵营1", "/Canvas/隐藏1"}, {"按钮_隐藏阵营2", "/Canvas/隐藏2"},
      {"UI_阵营1胜利", "/Canvas/阵营1胜利"}, {"UI_阵营2胜利", "/Canvas/阵营2胜利"},
      {"UI_PVP卡槽选择框1", "/Canvas/卡槽光标1"}, {"UI_PVP卡槽选择框2", "/Canvas/卡槽光标2"},
      {"分数框", "/Canvas/分数框"}, {"阵营2分数框", "/Canvas/阵营2分数框"}, {"UI_暂停菜单", "/Canvas/暂停菜单"}};
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    ui["分数" + n] = "/Canvas/分数框/分数" + n;
    ui["失去分数" + n] = "/Canvas/分数框/失去分数" + n;
    ui["阵营2分数" + n] = "/Canvas/阵营2分数框/分数" + n;
    ui["阵营2失去分数" + n] = "/Canvas/阵营2分数框/失去分数" + n;
  }
  // The order of the objects matters, because the code after the parse reaches the Canvas and the
  // UI manager by index. The game manager starts at speed 0, so the battle stands still until both
  // camps are ready. Only 格子_1_1 is marked 底线格子, which the armour test depends on.
  Json scene = Json::parse(R"({"name": "场景_测试对战", "objects": [
    {"name": "Main Camera", "position": [0, -0.5, -10], "components": {"Camera": {"size": 7.5}}},
    {"name": "游戏管理器", "components": {"Mannger_游戏管理器": {"游戏属性_游戏速度": 0}}},
    {"name": "格子_1_1", "template": "Obj_地图格子", "position": [-8.4, 4.5], "components": {"Data_地图格子": {"底线格子": true}}},
    {"name": "格子_1_2", "template": "Obj_地图格子", "position": [-8.4, 2.0]},
    {"name": "格子_2_1", "template": "Obj_地图格子", "position": [-6.3, 4.5]},
    {"name": "格子_9_1", "template": "Obj_地图格子", "position": [8.4, 4.5], "components": {"Data_地图格子": {"阵营": 2, "方向": -1}}},
    {"name": "格子_9_2", "template": "Obj_地图格子", "position": [8.4, 2.0], "components": {"Data_地图格子": {"阵营": 2, "方向": -1}}},
    {"name": "光标1", "components": {"Data_PVP选择地块": {"地块": "/格子_1_1", "阵营": 1}}},
    {"name": "光标2", "components": {"Data_PVP选择地块": {"地块": "/格子_9_1", "阵营": 2}}},
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "卡牌框", "position": [-400, 320], "children": [{"name": "额外", "template": "测试_卡牌框"}]},
      {"name": "卡牌框2", "position": [200, 320], "children": [{"name": "额外", "template": "测试_卡牌框",
        "components": {"Data_卡槽": {"阵营": 2}}}]},
      {"name": "选卡1", "children": [
        {"name": "豌豆", "template": "测试_豌豆卡", "position": [-300, 100]},
        {"name": "大锅", "template": "测试_大锅卡", "position": [-230, 100]},
        {"name": "准备", "position": [-300, 0], "components": {"Image": {"size": [120, 40]}, "Button": {"on_click": [
          {"target": "/UI管理器", "method": "阵营1开始准备", "arg": {"object": "/Canvas/选卡1/准备/文字"}},
          {"target": "/UI管理器", "method": "PVP准备", "arg": {"object": "/Canvas/选卡1/准备/文字"}}]}},
         "children": [{"name": "文字", "components": {"Text": {"text": "准 备", "raycast_target": false}}}]}
      ]},
      {"name": "选卡2", "children": [
        {"name": "僵尸", "template": "测试_僵尸卡", "position": [300, 100]},
        {"name": "大锅", "template": "测试_大锅卡", "position": [370, 100], "components": {"Data_卡槽": {"阵营": 2}}},
        {"name": "准备", "position": [300, 0], "components": {"Image": {"size": [120, 40]}, "Button": {"on_click": [
          {"target": "/UI管理器", "method": "阵营2开始准备", "arg": {"object": "/Canvas/选卡2/准备/文字"}},
          {"target": "/UI管理器", "method": "PVP准备", "arg": {"object": "/Canvas/选卡2/准备/文字"}}]}},
         "children": [{"name": "文字", "components": {"Text": {"text": "准 备", "raycast_target": false}}}]}
      ]},
      {"name": "隐藏1"},
      {"name": "隐藏2"},
      {"name": "分数框", "active": false},
      {"name": "阵营2分数框", "active": false},
      {"name": "卡槽光标1", "active": false, "components": {"Data_PVP卡槽选择框": {"阵营": 1, "卡槽框": "/Canvas/卡牌框"}}},
      {"name": "卡槽光标2", "active": false, "components": {"Data_PVP卡槽选择框": {"阵营": 2, "卡槽框": "/Canvas/卡牌框2"}}},
      {"name": "阵营1胜利", "active": false},
      {"name": "阵营2胜利", "active": false},
      {"name": "暂停菜单", "active": false}
    ]},
    {"name": "UI管理器", "components": {"Mannger_UI管理器": {}}}
  ]})");
  // Counted from 0, the Canvas is object 9 and the UI manager object 10. An object inserted before
  // them shifts both indices, and the lamps and UI paths would then land on the wrong objects.
  Json& canvas = scene["objects"][9];
  for (Json& c : canvas["children"])
    if (c["name"] == "分数框" || c["name"] == "阵营2分数框") c["children"] = lamps;
  scene["objects"][10]["components"]["Mannger_UI管理器"] = ui;
  return scene;
}

// The two units differ where the perk tests need it: the peashooter sets 判断_占据格子 and the zombie
// does not. The peashooter's armour of 40 is the figure the base-line bonus is measured against,
// and the prices of 100 and 50 are what the placing tests subtract.
Json 对战模板() {
  return Json::parse(R"({
    "测试_卡牌框": {"components": {"Image": {"size": [60, 80]}, "Data_卡槽": {}}},
    "测试_豌豆卡": {"components": {"Image": {"size": [60, 80]}, "Data_卡槽": {"模式_选卡框": true, "资源_单位": "Obj_豌豆",
                    "资源_价格": 100, "绿卡": true, "种植_地面单位": true, "种植_普通": true}}},
    "测试_僵尸卡": {"components": {"Image": {"size": [60, 80]}, "Data_卡槽": {"模式_选卡框": true, "阵营": 2,
                    "资源_单位": "Obj_僵尸", "资源_价格": 50, "绿卡": true, "种植_地面单位": true}}},
    "测试_大锅卡": {"components": {"Image": {"size": [60, 80]}, "Data_卡槽": {"模式_选卡框": true, "资源_单位": "Obj_大锅",
                    "绿卡": false, "蓝卡": true}}},
    "Obj_大锅": {"components": {"Data_单位主属性": {"标签": "大锅"}}},
    "Obj_豌豆": {"tag": "单位", "layer": "待注册单位", "components": {
      "Data_单位主属性": {"标签": "豌豆", "判断_阵营": 1, "判断_前进方向": 1, "判断_占据格子": true, "种植判断_普通": true,
                          "生命值_上限值": 300, "生命值_当前值": 300, "防具_上限值": 40, "防具_当前值": 40},
      "BoxCollider": {"size": [0.8, 1.4], "offset": [0, 0.7], "body": true}}},
    "Obj_僵尸": {"tag": "单位", "layer": "待注册单位", "components": {
      "Data_单位主属性": {"标签": "僵尸", "判断_阵营": 2, "判断_前进方向": -1, "判断_移动型单位": true,
                          "生命值_上限值": 270, "生命值_当前值": 270},
      "BoxCollider": {"size": [0.5, 1.8], "offset": [0, 0.9], "body": true}}}
  })");
}

class 对战测试 : public 战场夹具 {
 protected:
  // Every test gets freshly built templates and a fresh scene, so it may change sun, flags or
  // objects without restoring them.
  void SetUp() override { 建(对战模板(), 对战场景(), "场景_测试对战"); }

  bool 显示中(const std::string& p) { return 找(p)->active_self(); }
  Data_卡槽* 卡(const std::string& p) { return 找(p)->get<Data_卡槽>(); }
  std::string 准备文字(int camp) { return 找("Canvas/选卡" + std::to_string(camp) + "/准备/文字")->get<Text>()->text; }
  // The click goes through the UI layer, so a ready button runs its whole on_click list: the
  // camp's own ready call and then the shared PVP准备. The three frames let the result settle before
  // the test looks at it.
  void 点击(const std::string& path) {
    w->ui().click(*w, *找(path)->get<Widget>());
    w->run_frames(3);
  }
  // Keys released in one frame, after being held in the frame before.
  void 松开(std::initializer_list<const char*> keys) {
    for (const char* k : keys) w->input().push_key(k, true);
    w->step();
    for (const char* k : keys) w->input().push_key(k, false);
    w->step();
  }
  // Gives the same down-step-up-step sequence as 松开 for one key, so an action bound to either edge
  // of the press has happened when this returns.
  void 按下(const char* key) {
    w->input().push_key(key, true);
    w->step();
    w->input().push_key(key, false);
    w->step();
  }
  Data_PVP选择地块* 地块光标(int camp) { return 找(camp == 1 ? "光标1" : "光标2")->get<Data_PVP选择地块>(); }
  Data_PVP卡槽选择框* 卡槽光标(int camp) {
    return 找(camp == 1 ? "Canvas/卡槽光标1" : "Canvas/卡槽光标2")->get<Data_PVP卡槽选择框>();
  }
  // Both bars filled from the choosers (peashooter and cauldron; zombie and cauldron),
  // both camps ready: the battle runs.
  void 开战() {
    // The order of the clicks decides the order in the bars: frame 0 holds the peashooter or the
    // zombie, and frame 1 the cauldron. Tests index UI_卡牌框集 and set cursor positions by this
    // order, so changing it changes which card they play.
    for (const char* c : {"Canvas/选卡1/豌豆", "Canvas/选卡1/大锅", "Canvas/选卡2/僵尸", "Canvas/选卡2/大锅"}) 卡(c)->点击();
    点击("Canvas/选卡1/准备");
    点击("Canvas/选卡2/准备");
    // A failed ASSERT returns from this helper only, not from the test that called it, so failures
    // reported after this one may be mere consequences.
    ASSERT_TRUE(m->开始战斗);
  }
};

// ---- readiness and the start ----

TEST_F(对战测试, ReadyLocksTheCampsCardsCancelUnlocksThemAndTheSecondCampsReadyStarts) {
  for (const char* c : {"Canvas/选卡1/豌豆", "Canvas/选卡2/僵尸"}) 卡(c)->点击();
  点击("Canvas/选卡1/准备");
  EXPECT_EQ(准备文字(1), "取 消 准 备");
  EXPECT_TRUE(m->阵营1已准备);
  // The shared flag already rises with one camp ready and falls again when that camp cancels, so
  // it does not mean that the battle can start.
  EXPECT_TRUE(m->已准备);
  // A ready camp keeps its hand; the other still chooses.
  卡("Canvas/选卡1/大锅")->点击();
  EXPECT_FALSE(卡("Canvas/选卡1/大锅")->选中);
  卡("Canvas/选卡2/大锅")->点击();
  EXPECT_TRUE(卡("Canvas/选卡2/大锅")->选中);

  // The same button works as a toggle: a second press takes the readiness back, restores the text
  // and lets the camp choose cards again.
  点击("Canvas/选卡1/准备");
  EXPECT_EQ(准备文字(1), "准 备");
  EXPECT_FALSE(m->阵营1已准备);
  EXPECT_FALSE(m->已准备);
  卡("Canvas/选卡1/大锅")->点击();
  EXPECT_TRUE(卡("Canvas/选卡1/大锅")->选中);

  点击("Canvas/选卡1/准备");
  EXPECT_FALSE(m->开始战斗);
  EXPECT_EQ(gm->游戏属性_游戏速度, 0);
  点击("Canvas/选卡2/准备");
  EXPECT_TRUE(m->开始战斗);
  EXPECT_EQ(gm->游戏属性_游戏速度, 1);
  // The start uses up both ready flags, so neither camp still counts as ready once the battle
  // runs.
  EXPECT_FALSE(m->阵营1已准备 || m->阵营2已准备);
  for (const char* p : {"Canvas/选卡1", "Canvas/选卡2", "Canvas/隐藏1", "Canvas/隐藏2"}) EXPECT_FALSE(显示中(p)) << p;
  for (const char* p : {"Canvas/卡槽光标1", "Canvas/卡槽光标2", "Canvas/分数框", "Canvas/阵营2分数框", "Canvas/卡牌框",
                        "Canvas/卡牌框2"})
    EXPECT_TRUE(显示中(p)) << p;
  // The cauldron perk of each camp comes from the cauldron card in its hand. The perks on the next
  // line were not chosen and must stay off.
  EXPECT_TRUE(m->阵营1大锅 && m->阵营2大锅);
  EXPECT_FALSE(m->阵营1Z科技保险公司 || m->阵营1准备充分);
  // Both camps' cards are usable now.
  for (Object* bar : {找("Canvas/卡牌框"), 找("Canvas/卡牌框2")})
    for (Object* f : bar->children()) {
      auto* c = f->get<Data_卡槽>();
      EXPECT_TRUE(c->模式_战斗框);
      EXPECT_FALSE(c->模式_被选卡框);
    }
  // The camps hold separate selections, so camp 2 choosing a card must fill its own field and not
  // replace camp 1's choice.
  m->UI_卡牌框集[0]->点击();
  EXPECT_EQ(m->全局_当前选择卡槽.get(), m->UI_卡牌框集[0].get());
  m->UI_卡牌框集2[0]->点击();
  EXPECT_EQ(m->全局_当前选择卡槽2.get(), m->UI_卡牌框集2[0].get());
}

TEST_F(对战测试, HidingACampFlipsItsBarAndChooserEachOnItsOwn) {
  // With the bar hidden and the chooser shown, a call must swap the two. Camp 2 below starts with
  // both shown and ends with both hidden, which proves that each is flipped from its own state and
  // not set to the opposite of the other.
  找("Canvas/卡牌框")->set_active(false);
  m->隐藏阵营1();
  EXPECT_TRUE(显示中("Canvas/卡牌框"));
  EXPECT_FALSE(显示中("Canvas/选卡1"));
  m->隐藏阵营1();
  EXPECT_FALSE(显示中("Canvas/卡牌框"));
  EXPECT_TRUE(显示中("Canvas/选卡1"));
  m->隐藏阵营2();
  EXPECT_FALSE(显示中("Canvas/卡牌框2"));
  EXPECT_FALSE(显示中("Canvas/选卡2"));
}

// ---- perks ----

TEST_F(对战测试, ACauldronPaysTwentyForEachCardPlacedUnitOfTheOtherCampThatFalls) {
  开战();
  const int 一 = m->资源_阳光, 二 = m->资源_阳光2;
  Object* 豌豆 = w->instantiate(std::string("Obj_豌豆"), Vec3(-8.4f, 4, 0));
  Object* 僵尸 = w->instantiate(std::string("Obj_僵尸"), Vec3(8.4f, 4, 0));
  // The units need a frame to start before one of them is destroyed, so that its fall is that of a
  // unit in play.
  w->step();
  w->destroy(豌豆);
  w->step();
  // Camp 1 has a cauldron too, but its own plant's fall must not pay it: only camp 2's sun rises,
  // by 20.
  EXPECT_EQ(m->资源_阳光2, 二 + 20) << "a card-placed plant of camp 1 fell";
  EXPECT_EQ(m->资源_阳光, 一);
  w->destroy(僵尸);
  w->step();
  EXPECT_EQ(m->资源_阳光, 一) << "a zombie holds no cell, so camp 1's cauldron pays nothing";
}

TEST_F(对战测试, WellPreparedGivesUnitsOnTheBaseLineMoreArmour) {
  // No card in this scene gives the perk, so the flag is set by hand. It is set before the start,
  // which must leave it standing.
  m->阵营1准备充分 = true;
  开战();
  m->UI_卡牌框集[0]->冷却_当前值 = m->UI_卡牌框集[0]->冷却_上限值;
  for (const char* cell : {"格子_1_1", "格子_2_1"}) {
    // The first placement starts the card's cooldown, so it is filled again for each cell. Without
    // this the second peashooter could not be placed; the sun is enough, since two cost 200 of
    // 500.
    m->UI_卡牌框集[0]->冷却_当前值 = m->UI_卡牌框集[0]->冷却_上限值;
    m->UI_卡牌框集[0]->点击();
    找(cell)->get<Data_地图格子>()->点击();
  }
  auto 豌豆 = 单位("豌豆");
  ASSERT_EQ(豌豆.size(), 2u);
  // 格子_1_1 is the base-line cell, so the first peashooter has 40 + 10 = 50 armour, while the one
  // on 格子_2_1 keeps 40. The indices assume that 单位 lists the units in the order they were placed.
  EXPECT_FLOAT_EQ(豌豆[0]->防具_当前值, 50);
  EXPECT_FLOAT_EQ(豌豆[1]->防具_当前值, 40);
}

// ---- cursors ----

TEST_F(对战测试, TheCellCursorMovesByTheReleasedKeysLeftBeforeRightAndSidewaysBeforeUpOrDown) {
  开战();
  struct 情形 {
    const char* 名称;
    std::vector<const char*> 键;
    const char* 起点;
    const char* 终点;
  };
  const 情形 all[] = {
      {"D right", {"D"}, "格子_1_1", "格子_2_1"},
      {"A and D: left", {"A", "D"}, "格子_2_1", "格子_1_1"},
      {"S down", {"S"}, "格子_1_1", "格子_1_2"},
      {"D and S: sideways", {"D", "S"}, "格子_1_1", "格子_2_1"},
      {"W: no cell above", {"W"}, "格子_1_1", "格子_1_1"},
      {"A: no cell to the left", {"A"}, "格子_1_2", "格子_1_2"},
  };
  for (const 情形& c : all) {
    SCOPED_TRACE(c.名称);
    // The cursor is put on the starting cell directly, so no case depends on where the previous
    // one ended. The step after it separates the cases' key events.
    地块光标(1)->地块 = 找(c.起点)->ref();
    w->step();
    // All keys of a case go down in one frame and come up in the next, so for A with D the cursor
    // sees both releases at once and has to choose. The loop repeats 松开 because that helper takes
    // an initializer list and the case holds a vector.
    for (const char* k : c.键) w->input().push_key(k, true);
    w->step();
    for (const char* k : c.键) w->input().push_key(k, false);
    w->step();
    EXPECT_EQ(地块光标(1)->地块.get(), 找(c.终点));
  }
  // The cursor stands on its cell.
  w->step();
  // The last case left the cursor on 格子_1_2, hence that cell's position here.
  EXPECT_EQ(地块光标(1)->transform().position(), 找("格子_1_2")->transform().position());
}

TEST_F(对战测试, TheCellCursorNeverEntersTheOtherCampsCellsAndStandsStillWhilePaused) {
  开战();
  地块光标(2)->地块 = 找("格子_9_1")->ref();
  松开({"Left"});
  EXPECT_EQ(地块光标(2)->地块.get(), 找("格子_9_1")) << "no camp-2 cell to the left";
  // Down is tried from the same cell at speed 0 and then at speed 1. As the second try moves the
  // cursor, it was the pause and not a missing cell that held it back.
  gm->游戏属性_游戏速度 = 0;
  松开({"Down"});
  EXPECT_EQ(地块光标(2)->地块.get(), 找("格子_9_1"));
  gm->游戏属性_游戏速度 = 1;
  松开({"Down"});
  EXPECT_EQ(地块光标(2)->地块.get(), 找("格子_9_2"));
}

TEST_F(对战测试, TheCardCursorStopsAtTheLastSlotTheBarHolds) {
  开战();
  // Q and E on release: the scene slot (0) and the two frames (1, 2); 卡牌框数 is 2.
  for (int i = 0; i < 5; ++i) 松开({"E"});
  EXPECT_EQ(卡槽光标(1)->位置, 2);
  // Position 0 is the scene slot, so a cursor position is one more than the index in UI_卡牌框集:
  // position 2 is frame 1.
  EXPECT_EQ(卡槽光标(1)->当前卡槽(), m->UI_卡牌框集[1].get());
  for (int i = 0; i < 5; ++i) 松开({"Q"});
  EXPECT_EQ(卡槽光标(1)->位置, 0);
  // A bar without the further slot: the cursor goes no further than its last frame.
  w->destroy(找("Canvas/卡牌框2/额外"));
  w->step();
  for (int i = 0; i < 5; ++i) 松开({"]"});
  EXPECT_EQ(卡槽光标(2)->位置, 1);
  EXPECT_NE(卡槽光标(2)->当前卡槽(), nullptr);
  EXPECT_EQ(卡槽光标(1)->位置, 0) << "camp 2's keys move camp 2's cursor only";
}

TEST_F(对战测试, MovingTheCardCursorGivesUpTheCampsSelection) {
  开战();
  m->UI_卡牌框集[0]->点击();
  ASSERT_TRUE(m->全局_当前选择卡槽);
  EXPECT_EQ(卡槽光标(1)->位置, 1) << "choosing with the pointer moves the cursor to the card";
  松开({"E"});
  // The selection is kept twice, in the manager and on the card itself, and moving the cursor must
  // clear both.
  EXPECT_FALSE(m->全局_当前选择卡槽);
  EXPECT_FALSE(m->UI_卡牌框集[0]->选中);
}

TEST_F(对战测试, ReturnPlacesCampTwosCardOnlyAndSpaceCampOnesWithoutPausing) {
  开战();
  m->UI_卡牌框集[1]->点击();  // camp 1 holds its cauldron card selected
  ASSERT_TRUE(m->全局_当前选择卡槽);
  卡槽光标(2)->位置 = 1;  // the zombie card
  按下("Return");
  auto 僵尸 = 单位("僵尸");
  ASSERT_EQ(僵尸.size(), 1u);
  EXPECT_EQ(僵尸[0]->判断_阵营, 2);
  EXPECT_EQ(僵尸[0]->判断_前进方向, -1);
  // Camp 2's cell cursor still stands on 格子_9_1 at (8.4, 4.5), so the zombie appears at x 8.4 and
  // y 4.5 - 0.5 - 0.3 = 3.7.
  EXPECT_NEAR(僵尸[0]->transform().position().x, 8.4f, 1e-4f);
  EXPECT_NEAR(僵尸[0]->transform().position().y, 4.5f - 0.5f - 0.3f, 1e-4f);
  // The exact sum holds because only a few frames have run, far fewer than the first income needs.
  EXPECT_EQ(m->资源_阳光2, 500 - 50);
  EXPECT_FALSE(m->全局_当前选择卡槽2);
  EXPECT_EQ(m->全局_当前选择卡槽.get(), m->UI_卡牌框集[1].get()) << "camp 1's selection is untouched";
  EXPECT_TRUE(单位("豌豆").empty());

  // Setting the position directly, instead of pressing Q, leaves the cauldron selected. Space must
  // therefore play the card under the cursor and not the one already selected, and leave no
  // selection behind.
  卡槽光标(1)->位置 = 1;  // the peashooter card
  按下("Space");
  EXPECT_EQ(单位("豌豆").size(), 1u);
  EXPECT_EQ(m->资源_阳光, 500 - 100);
  EXPECT_FALSE(m->全局_当前选择卡槽);
  EXPECT_FALSE(显示中("Canvas/暂停菜单")) << "Space is camp 1's place key";
  按下("Escape");
  EXPECT_TRUE(显示中("Canvas/暂停菜单"));
  EXPECT_EQ(gm->游戏属性_游戏速度, 0);
}

TEST_F(对战测试, APlaceKeyOnACardThatCannotBePaidSelectsAndPlacesNothing) {
  开战();
  // 10 sun is below the zombie's price of 50, so the key must neither spend anything nor leave a
  // card selected that would be placed later.
  m->资源_阳光2 = 10;
  卡槽光标(2)->位置 = 1;
  按下("Return");
  EXPECT_TRUE(单位("僵尸").empty());
  EXPECT_FALSE(m->全局_当前选择卡槽2);
  EXPECT_EQ(m->资源_阳光2, 10);
}

// ---- income, lamps and results ----

TEST_F(对战测试, EachCampEarnsTwentyFiveEveryPeriodOfGameTime) {
  开战();
  const int 一 = m->资源_阳光, 二 = m->资源_阳光2;
  // 122 frames are two seconds and a small margin: camp 1's period of 2 has passed, camp 2's
  // period of 3 has not. The 60 frames that follow bring camp 2's first payment but stop short of
  // camp 1's second at 4 seconds.
  w->run_frames(60 * 2 + 2);
  EXPECT_EQ(m->资源_阳光, 一 + 25);
  EXPECT_EQ(m->资源_阳光2, 二);
  w->run_frames(60);
  EXPECT_EQ(m->资源_阳光2, 二 + 25);
  // At speed 0 no game time passes, so even 600 frames pay neither camp.
  gm->游戏属性_游戏速度 = 0;
  w->run_frames(60 * 10);
  EXPECT_EQ(m->资源_阳光, 一 + 25);
  EXPECT_EQ(m->资源_阳光2, 二 + 25);
}

TEST_F(对战测试, TheLampsShowTheLostFlagsAndThreeOrMoreGiveTheOtherCampTheWin) {
  struct 情形 {
    int 一, 二;
    const char* 胜者;  // panel shown, or null
  };
  // The numbers are flags lost by camp 1 and by camp 2, so {3, 0} is a win for camp 2. The cases
  // with 4 and 5 make sure that the limit is "at least 3" and not "exactly 3".
  const 情形 all[] = {{0, 0, nullptr}, {1, 2, nullptr},       {2, 1, nullptr},
                      {3, 0, "阵营2胜利"}, {0, 3, "阵营1胜利"}, {0, 4, "阵营1胜利"}, {5, 0, "阵营2胜利"}};
  开战();
  for (const 情形& c : all) {
    SCOPED_TRACE(std::to_string(c.一) + " and " + std::to_string(c.二));
    // A decided case leaves the battle ended, the speed at 0 and a panel shown. All three are put
    // back, otherwise the lamps would not follow the next case's counts.
    m->游戏结束 = false;
    gm->游戏属性_游戏速度 = 1;
    for (const char* p : {"Canvas/阵营1胜利", "Canvas/阵营2胜利"}) 找(p)->set_active(false);
    m->分数 = c.一;
    m->阵营2分数 = c.二;
    w->step();
    for (int i = 1; i <= 3; ++i) {
      const std::string n = std::to_string(i);
      // With 2 flags lost, lamps 1 and 2 show the lost picture and lamp 3 the kept one; of each
      // pair exactly one is shown.
      EXPECT_EQ(显示中("Canvas/分数框/分数" + n), c.一 < i) << n;
      EXPECT_EQ(显示中("Canvas/分数框/失去分数" + n), c.一 >= i) << n;
      // Camp 2's lamps follow only while camp 1's have not ended the battle.
      if (c.一 >= 3) continue;
      EXPECT_EQ(显示中("Canvas/阵营2分数框/分数" + n), c.二 < i) << n;
      EXPECT_EQ(显示中("Canvas/阵营2分数框/失去分数" + n), c.二 >= i) << n;
    }
    EXPECT_EQ(m->游戏结束, c.胜者 != nullptr);
    for (const char* p : {"阵营1胜利", "阵营2胜利"})
      EXPECT_EQ(显示中(std::string("Canvas/") + p), c.胜者 && std::string(c.胜者) == p) << p;
  }
}

TEST_F(对战测试, CampOneLosingItsThirdFlagGivesCampTwoTheWinAndNothingHappensAfter) {
  开战();
  战斗接口& link = 战斗接口::当前();
  // The argument is the camp that loses the flag, not the one that gains by it. The result is
  // looked for only after the next step.
  for (int i = 0; i < 3; ++i) link.分数_增加(1);
  w->step();
  EXPECT_TRUE(显示中("Canvas/阵营2胜利"));
  EXPECT_TRUE(m->游戏结束);
  EXPECT_EQ(gm->游戏属性_游戏速度, 0);
  for (int i = 0; i < 3; ++i) link.分数_增加(2);
  w->run_frames(5);
  EXPECT_FALSE(显示中("Canvas/阵营1胜利"));
  // One loss counted for camp 2 would already hide its first kept lamp, so seeing it shown after
  // three more calls proves that the lamps have stopped following.
  EXPECT_TRUE(显示中("Canvas/阵营2分数框/分数1")) << "the lamps stand still after the result";
}

}  // namespace
}  // namespace lb
