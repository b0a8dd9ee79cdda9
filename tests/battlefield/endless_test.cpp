// The endless mode: new game, continue, next wave and the one stage table; the board saved
// at a stage's victory and set up again by the next stage, with what a save leaves out;
// the run that a defeat ends; the chosen cards carried from stage to stage.
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "battlefield/cards.h"
#include "battlefield/endless.h"
#include "battlefield/spawner.h"
#include "menus/main_menu.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "sqlite_killer.h"
#include "units/plants_close/blast_plants.h"
#include "units/plants_ranged/lobbers.h"

namespace lb {
namespace {

// The endless battle cut down to what the save touches, under the endless scene's name
// so that the next wave loads it again.
Json 无尽测试场景() {
  return Json::parse(R"({"name": "场景_无尽_前院白天", "objects": [
    {"name": "Main Camera", "position": [0, -0.5, -10], "components": {"Camera": {"size": 7.5}}},
    {"name": "主界面", "components": {"Data_主界面UI": {}}},
    {"name": "游戏管理器", "components": {"Mannger_游戏管理器": {"游戏属性_游戏速度": 0}}},
    {"name": "出怪点", "position": [12, 4.8], "components": {"Data_出怪点": {"行": 1}}},
    {"name": "刷怪器", "components": {"Data_刷怪器": {"出怪点配置": ["/出怪点"]}}},
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "卡牌框"},
      {"name": "选卡", "children": [
        {"name": "选择卡牌框", "components": {"Data_选卡列表": {"卡牌": ["测试_选卡A", "测试_选卡B", "测试_选卡C"]}}}
      ]},
      {"name": "无尽波数", "active": false, "components": {"Text": {}}},
      {"name": "胜利_无尽", "active": false},
      {"name": "失败_无尽", "active": false, "children": [{"name": "文字", "components": {"Text": {}}}]}
    ]},
    {"name": "UI管理器", "components": {"Mannger_UI管理器": {
      "无尽模式": true, "物体_卡牌框": "测试_卡牌框", "卡牌框数": 3, "资源_阳光": 50,
      "UI_卡牌框": "/Canvas/卡牌框", "UI_总选卡框": "/Canvas/选卡", "UI_选择卡牌框": "/Canvas/选卡/选择卡牌框",
      "UI_无尽波数": "/Canvas/无尽波数", "UI_游戏胜利_无尽": "/Canvas/胜利_无尽",
      "UI_游戏失败_无尽": "/Canvas/失败_无尽", "UI_游戏失败文字_无尽": "/Canvas/失败_无尽/文字",
      "UI_刷怪器": "/刷怪器"}}}
  ]})");
}

Json 测试模板() {
  return Json::parse(R"({
    "测试_卡牌框": {"components": {"Image": {"size": [60, 80]}, "Data_卡槽": {}}},
    "测试_选卡A": {"name": "A", "components": {"Image": {}, "Data_卡槽": {"模式_选卡框": true, "资源_单位": "Obj_豌豆", "绿卡": true}}},
    "测试_选卡B": {"name": "B", "components": {"Image": {}, "Data_卡槽": {"模式_选卡框": true, "资源_单位": "Obj_豌豆", "绿卡": true}}},
    "测试_选卡C": {"name": "C", "components": {"Image": {}, "Data_卡槽": {"模式_选卡框": true, "资源_单位": "Obj_豌豆", "绿卡": true}}},
    "Obj_豌豆": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "豌豆", "判断_阵营": 1, "判断_前进方向": 1,
                "生命值_上限值": 300, "生命值_当前值": 300, "攻击_伤害值": 20}}},
    "Obj_僵尸": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "僵尸", "判断_阵营": 2, "判断_前进方向": -1,
                "生命值_上限值": 270, "生命值_当前值": 270, "防具_上限值": 100, "防具_当前值": 100,
                "宇宙能量_上限值": 5}}},
    "Obj_胖墩僵尸": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "胖墩僵尸", "判断_阵营": 2, "判断_前进方向": -1,
                "生命值_上限值": 900, "生命值_当前值": 900}}},
    "Obj_鬼": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "鬼", "判断_阵营": 2, "特性_非实体单位": true,
                "生命值_上限值": 50, "生命值_当前值": 50}}},
    "测试_割草机": {"tag": "割草机", "components": {"BoxCollider": {"size": [1, 1]}}},
    "测试_出怪点": {"components": {"Data_出怪点": {"行": 2}}},
    "测试_无名单位": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "没有模板的单位", "生命值_当前值": 10}}},
    "Obj_西瓜迫击炮": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "西瓜迫击炮", "判断_阵营": 1,
                "生命值_上限值": 300, "生命值_当前值": 300, "攻击_伤害值": 1}, "AI_西瓜迫击炮ai": {"图标": "图标"}},
                "children": [{"name": "图标", "components": {"SpriteRenderer": {}}},
                             {"name": "Arm", "components": {"Armature": {"armature": "骨骼_测试迫击炮"}}}]},
    "Obj_小种子": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "小种子", "判断_阵营": 1,
                "生命值_上限值": 300, "生命值_当前值": 300, "攻击_间隔上限": 20}, "AI_小种子ai": {}},
                "children": [{"name": "Arm", "components": {"Armature": {"armature": "骨骼_测试种子"}}}]},
    "Obj_燃爆椰子树": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "燃爆椰子树", "判断_阵营": 1,
                "生命值_上限值": 300, "生命值_当前值": 300}, "AI_燃爆椰子树ai": {}},
                "children": [{"name": "Arm", "components": {"Armature": {"armature": "骨骼_测试椰子树"}}}]},
    "Obj_西瓜投手": {"components": {"Data_单位主属性": {"标签": "西瓜投手", "攻击_伤害值": 40}}},
    "Obj_榴莲投手": {"components": {"Data_单位主属性": {"标签": "榴莲投手", "攻击_伤害值": 55}}},
    "BT_子弹_西瓜投手": {"components": {"Data_子弹主属性": {"图标": "图_西瓜"}}},
    "BT_子弹_榴莲投手": {"components": {"Data_子弹主属性": {"图标": "图_榴莲"}}}
  })");
}

class 无尽测试 : public 战场夹具 {
 protected:
  std::shared_ptr<Content> 资源;

  void SetUp() override {
    资源 = 内容(测试模板(), 无尽测试场景());
    资源->add_pictures_json("p.json", Json::parse(R"({"图_西瓜": {}, "图_榴莲": {}})"));
    // The clips a lobber plays, as every plant's armature must carry them.
    资源->add_armature_json("a.json", Json::parse(R"({"name": "骨骼_测试迫击炮", "clips": [
        {"name": "stand0", "duration": 1, "play_count": 0},
        {"name": "attack0", "duration": 1, "play_count": 1,
         "events": [{"name": "ATTACK", "time": 0.5}, {"name": "ATTACK_END", "time": 1}]}]})"));
    // The clips the seed and the coconut tree wait for, and nothing to draw.
    资源->add_armature_json("a1.json", Json::parse(R"({"name": "骨骼_测试种子", "slots": [], "clips": [
      {"name": "stand0", "duration": 1, "play_count": 0}, {"name": "attack0", "duration": 1, "play_count": 1,
       "events": [{"name": "ATTACK", "time": 0.5}, {"name": "ATTACK_END", "time": 1}]}]})"));
    资源->add_armature_json("a2.json", Json::parse(R"({"name": "骨骼_测试椰子树", "slots": [], "clips": [
      {"name": "stand0", "duration": 1, "play_count": 0}, {"name": "death0", "duration": 1, "play_count": 1,
       "events": [{"name": "DEATH_ATTACK", "time": 0.5}, {"name": "DEATH", "time": 1}]}]})"));
    资源->add_level_json("l.json", "刷怪器_无尽_一阶段1", Json::parse(R"({"最大波数": 2, "敌人1": "Obj_僵尸",
      "数量1": [5, 10], "每波时间": [20], "一大波攻势": [false, false], "最后一波": [false, false]})"));
    资源->add_level_json("l.json", "刷怪器_无尽_三阶段2", Json::parse(R"({"最大波数": 2, "敌人1": "Obj_僵尸",
      "数量1": [5, 10], "每波时间": [20], "一大波攻势": [false, false], "最后一波": [false, false]})"));
    资源->add_scene_json("scenes/menu.json", Json::parse(R"({"name": "场景_主界面", "objects": [
      {"name": "主界面", "components": {"Data_主界面UI": {}}}]})"));
    资源->set_scene_list({"场景_主界面", 无尽场景});
    资源->finish();
  }

  World& 世界() { return 战场夹具::世界(资源); }
  // Loads the endless scene and runs its first frame (the set-up).
  void 开场(const char* scene = 无尽场景) {
    世界().load_scene_now(scene);
    w->step();
  }
  // A scene load a button asked for happens at the end of the frame.
  void 走一帧() { w->step(); }

  // The manager of the scene loaded last (each stage loads the scene again).
  Mannger_UI管理器* 管理器() { return Mannger_UI管理器::get(); }
  Data_主界面UI* 菜单() { return w->find_component<Data_主界面UI>(); }
  Data_单位主属性* 放(const char* tpl, Vec2 at) {
    Object* o = w->instantiate(std::string(tpl), Vec3(at.x, at.y, 0));
    return o ? o->get<Data_单位主属性>() : nullptr;
  }
  std::vector<Data_卡槽*> 选卡() {
    std::vector<Data_卡槽*> out;
    for (Object* c : w->find("Canvas/选卡/选择卡牌框")->children()) out.push_back(c->get<Data_卡槽>());
    return out;
  }
  std::string 种类(int i) { return 存储->get_string("无尽存档_单位种类" + std::to_string(i), "?"); }
  // A victory of the scene's spawner, as the endless stage's last wave brings it.
  void 胜利() {
    Mannger_游戏管理器::get()->游戏属性_游戏速度 = 1;
    w->find_component<Data_刷怪器>()->胜利();
  }
};

// ---- the stage table ----

TEST(无尽关卡表, OneTableServesEveryCounter) {
  struct 情形 {
    int n;
    const char* 关卡;
  };
  const 情形 all[] = {{-3, "无尽_一阶段1"}, {0, "无尽_一阶段1"},  {1, "无尽_一阶段1"},  {2, "无尽_二阶段1"},
                      {4, "无尽_二阶段3"},  {5, "无尽_三阶段1"},  {10, "无尽_四阶段3"}, {11, "无尽_五阶段1"},
                      {13, "无尽_五阶段3"}, {14, "无尽_六阶段1"}, {18, "无尽_六阶段1"}, {19, "无尽_六阶段2"},
                      {23, "无尽_六阶段2"}, {24, "无尽_六阶段3"}, {28, "无尽_六阶段3"}, {38, "无尽_六阶段3"},
                      {39, "无尽_六阶段4"}, {58, "无尽_六阶段4"}, {59, "无尽_六阶段3"}, {88, "无尽_六阶段3"},
                      {89, "无尽_六阶段4"}, {98, "无尽_六阶段4"}, {99, "无尽_六阶段3"}, {1000, "无尽_六阶段3"}};
  for (const 情形& c : all) EXPECT_EQ(无尽关卡(c.n), c.关卡) << "counter " << c.n;
}

TEST(无尽关卡表, EveryStageShipsWithTwoWavesOrMoreAndEachIsHarderThanTheOneBefore) {
  auto c = Content::load(Content::default_dir());
  std::vector<std::string> stages;
  for (int n = 1; n <= 100; ++n)
    if (stages.empty() || stages.back() != 无尽关卡(n)) {
      const std::string s = 无尽关卡(n);
      if (std::find(stages.begin(), stages.end(), s) == stages.end()) stages.push_back(s);
    }
  ASSERT_EQ(stages.size(), 17u) << "the table reaches every stage";
  int 上一关 = 0;
  for (const std::string& s : stages) {
    SCOPED_TRACE(s);
    const Json* j = c->find_level("刷怪器_" + s);
    ASSERT_NE(j, nullptr);
    const int waves = j->at("最大波数").get<int>();
    // The stage is won as its last wave would begin: the waves before it are played.
    EXPECT_GE(waves - 1, 2);
    int units = 0;
    for (auto& r : Data_刷怪器::名单表()) {
      auto it = j->find(r.数量名);
      if (it == j->end()) continue;
      for (int w = 0; w < waves - 1; ++w) units += (*it)[static_cast<size_t>(w)].get<int>();
    }
    EXPECT_GT(units, 上一关);
    上一关 = units;
  }
}

TEST_F(无尽测试, TheBattleAndTheMenuChooseTheSameStage) {
  for (int n : {6, 25, 40, 90}) {
    SCOPED_TRACE(n);
    存储->set_int(无尽键::当前波数, n);
    开场();
    管理器()->无尽下一波();
    const std::string 战斗 = 存储->get_string(无尽键::关卡);
    走一帧();
    存储->set_int(无尽键::当前波数, n);
    菜单()->无尽下一波();
    EXPECT_EQ(存储->get_string(无尽键::关卡), 战斗);
    EXPECT_EQ(战斗, 无尽关卡(n));
    走一帧();
    EXPECT_EQ(w->scene_name(), 无尽场景);
  }
}

// ---- new game and continue ----

TEST_F(无尽测试, ANewGameStartsAtCounterOneWithNothingRestoredAndNoCardsChosen) {
  // What a finished run leaves behind.
  存储->set_int(无尽键::当前波数, 7);
  存储->set_int(无尽键::存档, 1);
  存储->set_int(无尽键::霸王蕉, 1);
  存储->set_int(无尽键::单位数, 1);
  存储->set_string("无尽存档_单位种类0", "Obj_豌豆");
  for (int k = 1; k <= 3; ++k) 存储->set_int(无尽键::卡槽(k), k - 1);
  开场("场景_主界面");
  菜单()->无尽新游戏();
  走一帧();
  ASSERT_EQ(w->scene_name(), 无尽场景);
  w->step();
  EXPECT_EQ(存储->get_string(无尽键::关卡), "无尽_一阶段1");
  EXPECT_EQ(存储->get_int(无尽键::当前波数), 1);
  EXPECT_EQ(存储->get_int(无尽键::存档, -1), 0);
  EXPECT_EQ(存储->get_int(无尽键::霸王蕉, -1), 0);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(存储->get_int(无尽键::卡槽(k), 5), -1) << k;
  EXPECT_TRUE(单位("豌豆").empty());
  for (Data_卡槽* c : 选卡()) EXPECT_FALSE(c->选中);
  EXPECT_EQ(w->find("Canvas/无尽波数")->get<Text>()->text, "第 1 波");
  EXPECT_EQ(管理器()->资源_阳光, 50) << "the scene's money, not a save's";
  EXPECT_EQ(w->find_component<Data_刷怪器>()->数量1, (std::vector<int>{5, 11})) << "× 1.1 at counter 1";
}

TEST_F(无尽测试, ContinueWithoutASavedCounterStartsAtTheFirstWave) {
  for (bool 菜单里 : {false, true}) {
    SCOPED_TRACE(菜单里 ? "menu" : "battle");
    存储->delete_all();
    开场(菜单里 ? "场景_主界面" : 无尽场景);
    if (菜单里) 菜单()->无尽继续游戏();
    else 管理器()->无尽继续游戏();
    EXPECT_EQ(存储->get_int(无尽键::当前波数), 1);
    EXPECT_EQ(存储->get_string(无尽键::关卡), "无尽_一阶段1");
    走一帧();
    w->step();
    EXPECT_EQ(w->find("Canvas/无尽波数")->get<Text>()->text, "第 1 波");
  }
}

TEST_F(无尽测试, ContinueTakesTheCounterOfTheLastSave) {
  存储->set_int(无尽键::存档波数, 6);
  存储->set_int(无尽键::当前波数, 9);
  开场("场景_主界面");
  菜单()->无尽继续游戏();
  EXPECT_EQ(存储->get_int(无尽键::当前波数), 6);
  EXPECT_EQ(存储->get_string(无尽键::关卡), "无尽_三阶段2");
}

// ---- saving and restoring the board ----

TEST_F(无尽测试, WinningAtCounterFiveSavesTheBoardAndTheNextStageIsScaledByOnePointSix) {
  存储->set_int(无尽键::当前波数, 5);
  存储->set_int(无尽键::最大波数, 4);
  存储->set_string(无尽键::关卡, "无尽_三阶段1");
  开场();
  管理器()->资源_阳光 = 275;
  Data_单位主属性* 豌豆 = 放("Obj_豌豆", {-6.3f, 1.5f});
  Data_单位主属性* 僵尸 = 放("Obj_僵尸", {3.0f, -1.0f});
  w->step();
  豌豆->生命值_当前值 = 120;
  僵尸->防具_当前值 = 30;
  僵尸->宇宙能量_当前值 = 2;
  豌豆->状态_无法移动 = true;
  胜利();
  EXPECT_EQ(存储->get_int(无尽键::存档), 1);
  EXPECT_EQ(存储->get_int(无尽键::当前波数), 6);
  EXPECT_EQ(存储->get_int(无尽键::存档波数), 6);
  EXPECT_EQ(存储->get_int(无尽键::最大波数), 6);
  EXPECT_EQ(存储->get_int(无尽键::阳光), 275);
  EXPECT_EQ(存储->get_int(无尽键::单位数), 2);
  EXPECT_TRUE(w->find("Canvas/胜利_无尽")->active_self());

  管理器()->无尽下一波();
  走一帧();
  w->step();
  EXPECT_EQ(存储->get_string(无尽键::关卡), "无尽_三阶段2");
  EXPECT_EQ(管理器()->资源_阳光, 275);
  EXPECT_EQ(w->find_component<Data_刷怪器>()->数量1, (std::vector<int>{8, 16}));
  auto 豌豆们 = 单位("豌豆");
  auto 僵尸们 = 单位("僵尸");
  ASSERT_EQ(豌豆们.size(), 1u);
  ASSERT_EQ(僵尸们.size(), 1u);
  EXPECT_FLOAT_EQ(豌豆们[0]->transform().position().x, -6.3f);
  EXPECT_FLOAT_EQ(豌豆们[0]->生命值_当前值, 120);
  EXPECT_TRUE(豌豆们[0]->状态_无法移动);
  EXPECT_EQ(豌豆们[0]->初始位置, Vec2(-6.3f, 1.5f));
  EXPECT_EQ(僵尸们[0]->判断_阵营, 2);
  EXPECT_EQ(僵尸们[0]->判断_前进方向, -1);
  EXPECT_FLOAT_EQ(僵尸们[0]->防具_当前值, 30);
  EXPECT_EQ(僵尸们[0]->宇宙能量_当前值, 2);
  EXPECT_EQ(w->find("Canvas/无尽波数")->get<Text>()->text, "第 6 波");
}

TEST_F(无尽测试, TheSaveLeavesOutTheDeadTheBodilessAndKindsThatCannotBeLoaded) {
  开场();
  放("Obj_豌豆", {-6.3f, 1.5f});
  Data_单位主属性* 死 = 放("Obj_僵尸", {1, 1.5f});
  放("Obj_鬼", {2, 1.5f});
  放("测试_无名单位", {3, 1.5f});
  放("Obj_僵尸", {4, 1.5f});
  w->step();
  死->生命值_当前值 = 0;
  管理器()->无尽保存数据();
  ASSERT_EQ(存储->get_int(无尽键::单位数), 5);
  EXPECT_EQ(种类(0), "Obj_豌豆");
  EXPECT_EQ(种类(1), "") << "at or below 0 HP";
  EXPECT_EQ(种类(2), "") << "a bodiless unit is saved as an empty kind";
  EXPECT_EQ(种类(3), "") << "no template of that kind";
  EXPECT_EQ(种类(4), "Obj_僵尸");
}

// Eaten, dug up or blown away in the very frame of the win: gone for the next stage too.
TEST_F(无尽测试, TheSaveLeavesOutAUnitRemovedInTheFrameOfTheVictory) {
  开场();
  放("Obj_豌豆", {-6.3f, 1.5f});
  Data_单位主属性* 僵尸 = 放("Obj_僵尸", {3, 1.5f});
  w->step();
  w->destroy(&僵尸->object());
  胜利();
  ASSERT_EQ(存储->get_int(无尽键::单位数), 2);
  EXPECT_EQ(种类(0), "Obj_豌豆");
  EXPECT_EQ(种类(1), "");
}

// A damaged store may name any template: only unit templates (tagged and recorded as units)
// are made, so a mower, a spawn point or a bare object named there leaves nothing behind.
TEST_F(无尽测试, TheRestoreMakesOnlyUnitsOfTheNamedTemplates) {
  const size_t 场景物体 = [&] {
    开场();
    return w->find_all_with_tag("单位").size() + w->find_components<Data_出怪点>().size();
  }();
  存储->set_int(无尽键::当前波数, 3);
  存储->set_int(无尽键::存档, 1);
  const char* kinds[] = {"测试_割草机", "测试_出怪点", "测试_卡牌框", "Obj_豌豆"};
  存储->set_int(无尽键::单位数, 4);
  for (int i = 0; i < 4; ++i) 存储->set_string("无尽存档_单位种类" + std::to_string(i), kinds[i]);
  开场();
  EXPECT_EQ(w->find_all_with_tag("割草机").size(), 0u);
  EXPECT_EQ(单位("豌豆").size(), 1u);
  EXPECT_EQ(w->find_all_with_tag("单位").size() + w->find_components<Data_出怪点>().size(), 场景物体 + 1);
}

// The count is read from the store like any value; a damaged one far above the entries
// written stops at the first index without a kind, so the set-up ends at once.
TEST_F(无尽测试, ACountAboveTheStoredEntriesReadsOnlyTheEntriesThere) {
  存储->set_int(无尽键::当前波数, 3);
  存储->set_int(无尽键::存档, 1);
  存储->set_int(无尽键::单位数, std::numeric_limits<int>::max());
  存储->set_string("无尽存档_单位种类0", "Obj_豌豆");
  存储->set_string("无尽存档_单位种类1", "");
  存储->set_string("无尽存档_单位种类2", "Obj_僵尸");
  开场();
  EXPECT_EQ(单位("豌豆").size(), 1u);
  EXPECT_EQ(单位("僵尸").size(), 1u);
}

// The counter at the top of int: the win stores it again instead of wrapping to a
// negative wave, and the stage's counts stay whole numbers of the stage.
TEST_F(无尽测试, TheCounterAtTheTopOfIntSaturatesAndScalesTheCountsWithoutOverflow) {
  constexpr int 最大 = std::numeric_limits<int>::max();
  存储->set_int(无尽键::当前波数, 最大);
  存储->set_int(无尽键::最大波数, 最大);
  存储->set_string(无尽键::关卡, "无尽_一阶段1");
  开场();
  EXPECT_EQ(w->find_component<Data_刷怪器>()->数量1, (std::vector<int>{Data_刷怪器::无尽数量上限, Data_刷怪器::无尽数量上限}));
  胜利();
  EXPECT_EQ(存储->get_int(无尽键::当前波数), 最大);
  EXPECT_EQ(存储->get_int(无尽键::存档波数), 最大);
  EXPECT_EQ(存储->get_int(无尽键::最大波数), 最大);
}

TEST_F(无尽测试, TheRestoreSkipsAKindNoTemplateHasAndLoadsTheRest) {
  存储->set_int(无尽键::当前波数, 3);
  存储->set_int(无尽键::存档, 1);
  存储->set_int(无尽键::单位数, 4);
  const char* kinds[] = {"Obj_豌豆", "Obj_已经删掉的单位", "", "Obj_僵尸"};
  for (int i = 0; i < 4; ++i) {
    存储->set_string("无尽存档_单位种类" + std::to_string(i), kinds[i]);
    存储->set_float("无尽存档_单位x" + std::to_string(i), static_cast<float>(i));
    存储->set_float("无尽存档_单位生命值" + std::to_string(i), 77);
  }
  // Entries beyond the count, from an earlier larger save, are not read.
  存储->set_string("无尽存档_单位种类4", "Obj_豌豆");
  开场();
  ASSERT_EQ(单位("豌豆").size(), 1u);
  ASSERT_EQ(单位("僵尸").size(), 1u);
  EXPECT_FLOAT_EQ(单位("僵尸")[0]->transform().position().x, 3);
  EXPECT_FLOAT_EQ(单位("僵尸")[0]->生命值_当前值, 77);
}

TEST_F(无尽测试, ARestoredPeaGetsTheGodfathersBuffAgainAndKeepsItsSavedHp) {
  开场();
  Data_单位主属性* 豌豆 = 放("Obj_豌豆", {-6.3f, 1.5f});
  w->step();
  // As the godfather leaves it: 20 more damage, 300 more HP, 1.15 times larger.
  豌豆->状态_豌豆教父BUFF = 1;
  豌豆->生命值_当前值 = 420;
  存储->set_int(无尽键::当前波数, 2);
  胜利();
  管理器()->无尽下一波();
  走一帧();
  w->step();
  auto 豌豆们 = 单位("豌豆");
  ASSERT_EQ(豌豆们.size(), 1u);
  Data_单位主属性* d = 豌豆们[0];
  EXPECT_GT(d->状态_豌豆教父BUFF, 0);
  EXPECT_FLOAT_EQ(d->攻击_初始伤害值, 40);
  EXPECT_FLOAT_EQ(d->生命值_上限值, 600);
  EXPECT_FLOAT_EQ(d->属性修正_尺寸, 1.15f);
  EXPECT_FLOAT_EQ(d->生命值_当前值, 420);
}

// A chubby that grew on a radish comes back at its template's size and maximum, with the
// HP it had: the growth is a status the save does not keep.
TEST_F(无尽测试, ARestoredChubbyHasLostItsGrowthButKeepsItsHp) {
  开场();
  Data_单位主属性* 胖 = 放("Obj_胖墩僵尸", {4, 1.5f});
  w->step();
  胖->状态_吃了宅宅萝卜 = 1;
  胖->生命值_上限值 = 1350;
  胖->属性修正_尺寸 = 1.25f;
  胖->生命值_当前值 = 1200;
  存储->set_int(无尽键::当前波数, 2);
  胜利();
  管理器()->无尽下一波();
  走一帧();
  w->step();
  auto 胖们 = 单位("胖墩僵尸");
  ASSERT_EQ(胖们.size(), 1u);
  EXPECT_FLOAT_EQ(胖们[0]->状态_吃了宅宅萝卜, 0);
  EXPECT_FLOAT_EQ(胖们[0]->生命值_上限值, 900);
  EXPECT_FLOAT_EQ(胖们[0]->属性修正_尺寸, 1);
  EXPECT_FLOAT_EQ(胖们[0]->生命值_当前值, 1200);
}

TEST_F(无尽测试, ARestoredMortarFiresTheSavedAmmunitionWithItsLobbersDamage) {
  开场();
  Data_单位主属性* 炮 = 放("Obj_西瓜迫击炮", {-2.1f, 1.5f});
  w->step();
  炮->object().get<AI_西瓜迫击炮ai>()->子弹名字 = "榴莲投手";
  存储->set_int(无尽键::当前波数, 2);
  胜利();
  EXPECT_EQ(存储->get_string("无尽存档_西瓜迫击炮子弹0"), "榴莲投手");
  // A mortar saved without its ammunition's name fires the melon's.
  存储->set_int(无尽键::单位数, 2);
  存储->set_string("无尽存档_单位种类1", "Obj_西瓜迫击炮");
  存储->delete_key("无尽存档_西瓜迫击炮子弹1");
  存储->set_float("无尽存档_单位生命值1", 300);  // alive: a mortar at 0 HP leaves at once
  管理器()->无尽下一波();
  走一帧();
  w->step();
  auto 炮们 = 单位("西瓜迫击炮");
  ASSERT_EQ(炮们.size(), 2u);
  struct 期望 {
    const char* 子弹;
    float 伤害;
    const char* 图标;
  } want[] = {{"榴莲投手", 55, "图_榴莲"}, {"西瓜投手", 40, "图_西瓜"}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(want[i].子弹);
    auto* ai = 炮们[static_cast<size_t>(i)]->object().get<AI_西瓜迫击炮ai>();
    EXPECT_EQ(ai->子弹名字, want[i].子弹);
    EXPECT_EQ(ai->物体_子弹.name, std::string("BT_子弹_") + want[i].子弹);
    EXPECT_NE(ai->物体_子弹.get(), nullptr);
    EXPECT_EQ(ai->图标->picture.name, want[i].图标);
    EXPECT_FLOAT_EQ(炮们[static_cast<size_t>(i)]->攻击_初始伤害值, want[i].伤害);
  }
}

// What one kind alone keeps comes back with it: how far a little seed has grown and the
// coconuts a blast coconut tree holds. Other kinds keep no such key.
TEST_F(无尽测试, ARestoredSeedGrowsOnFromWhereItWasAndACoconutTreeKeepsItsCoconuts) {
  开场();
  Data_单位主属性* 种 = 放("Obj_小种子", {-6.3f, 1.5f});
  Data_单位主属性* 树 = 放("Obj_燃爆椰子树", {-4.2f, 1.5f});
  放("Obj_豌豆", {-2.1f, 1.5f});
  w->step();
  种->攻击_间隔 = 12.5f;
  树->object().get<AI_燃爆椰子树ai>()->椰子 = 2;
  存储->set_int(无尽键::当前波数, 2);
  胜利();
  EXPECT_FLOAT_EQ(存储->get_float("无尽存档_小种子计时0"), 12.5f);
  EXPECT_FLOAT_EQ(存储->get_float("无尽存档_椰子1"), 2);
  EXPECT_FALSE(存储->has_key("无尽存档_小种子计时2"));
  EXPECT_FALSE(存储->has_key("无尽存档_椰子2"));
  管理器()->无尽下一波();
  走一帧();
  w->step();
  auto 种们 = 单位("小种子");
  auto 树们 = 单位("燃爆椰子树");
  ASSERT_EQ(种们.size(), 1u);
  ASSERT_EQ(树们.size(), 1u);
  EXPECT_FLOAT_EQ(种们[0]->攻击_间隔, 12.5f) << "the stage stands still at its start";
  EXPECT_EQ(树们[0]->object().get<AI_燃爆椰子树ai>()->椰子, 2);
}

TEST_F(无尽测试, ADefeatEndsTheRunSoTheMenusNextWaveAndJumpsBringNoBoardBack) {
  存储->set_int(无尽键::当前波数, 2);
  开场();
  放("Obj_豌豆", {-6.3f, 1.5f});
  w->step();
  胜利();
  ASSERT_EQ(存储->get_int(无尽键::存档), 1);
  管理器()->无尽下一波();
  走一帧();
  w->step();
  ASSERT_EQ(单位("豌豆").size(), 1u) << "a won stage carries its board";

  Mannger_游戏管理器::get()->游戏属性_游戏速度 = 1;
  管理器()->游戏失败();
  EXPECT_EQ(存储->get_int(无尽键::存档, -1), 0);
  EXPECT_EQ(w->find("Canvas/失败_无尽/文字")->get<Text>()->text, "你坚持了 2 波");
  // The counter and the entries stay stored, but nothing brings them back.
  for (int 波 : {0, 10}) {
    SCOPED_TRACE(波);
    if (波) 菜单()->前进波数(波);
    else 菜单()->无尽下一波();
    走一帧();
    w->step();
    EXPECT_TRUE(单位("豌豆").empty());
    EXPECT_EQ(管理器()->资源_阳光, 50);
  }
  EXPECT_EQ(存储->get_string("无尽存档_单位种类0"), "Obj_豌豆");
}

// ---- a process killed while the board is saved ----

// Every stored value of the endless run, as text, so two saves compare whole.
std::map<std::string, std::string> 无尽快照(const Settings& s) {
  std::vector<std::string> keys = {无尽键::当前波数, 无尽键::存档波数, 无尽键::最大波数, 无尽键::存档,
                                   无尽键::阳光,     无尽键::单位数,   无尽键::霸王蕉};
  for (int i = 0; i < 8; ++i)
    for (const char* k : {"单位种类", "单位阵营", "单位x", "单位y", "单位初始x", "单位初始y", "单位方向", "单位生命值",
                          "单位防具值", "单位宇宙能量", "状态_豌豆教父BUFF", "状态_贪食茄贡品", "状态_蛇草头",
                          "特性_使用咖啡豆", "状态_无法移动", "小种子计时", "椰子"})
      keys.push_back(std::string("无尽存档_") + k + std::to_string(i));
  std::map<std::string, std::string> out;
  for (const std::string& k : keys)
    if (s.has_key(k))
      out[k] = s.get_string(k, "") + "|" + std::to_string(s.get_int(k, INT_MIN)) + "|" + std::to_string(s.get_float(k, -1e9f));
  return out;
}

class 无尽存档中断 : public 无尽测试 {
 protected:
  std::filesystem::path dir_;
  void SetUp() override {
    无尽测试::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("lb_endless_kill_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override {
    无尽测试::TearDown();
    std::filesystem::remove_all(dir_);
  }

  // In a child: the board of one stage is saved, the next stage's board grows, and its
  // victory saves again with the process killed before the kill_at-th file operation
  // (0: just before the victory). A save that finishes reports its operation count.
  [[noreturn]] void 子进程(const std::filesystem::path& file, long kill_at, int report_fd) {
    killer::install();
    存储 = Settings::open(file);
    if (!存储) _exit(2);
    存储->set_int(无尽键::当前波数, 2);
    存储->set_string(无尽键::关卡, "无尽_一阶段1");
    开场();
    放("Obj_豌豆", {-6.3f, 1.5f});
    放("Obj_豌豆", {-6.3f, -1.0f});
    管理器()->资源_阳光 = 100;
    w->step();
    管理器()->无尽保存数据();
    if (存储->has_pending()) _exit(3);

    for (float x : {2.0f, 4.0f, 6.0f}) 放("Obj_僵尸", {x, 1.5f});
    管理器()->资源_阳光 = 250;
    w->step();
    单位("豌豆")[0]->生命值_当前值 = 90;
    if (!存储->flush()) _exit(4);
    killer::armed = true;
    killer::kill_at = kill_at;
    if (kill_at == 0) raise(SIGKILL);
    胜利();
    (void)!write(report_fd, &killer::count, sizeof killer::count);
    raise(SIGKILL);
    _exit(5);
  }

  // What the file holds after the child died, and the commit's operation count when the
  // child got that far.
  std::map<std::string, std::string> 运行(long kill_at, long* ops) {
    const auto file = dir_ / ("kill_" + std::to_string(kill_at)) / "settings.db";
    const long reported = killer::run_in_killed_child([&](int fd) { 子进程(file, kill_at, fd); });
    if (ops) *ops = reported;
    std::string error;
    auto s = Settings::open(file, &error);
    EXPECT_TRUE(s) << error;
    return s ? 无尽快照(*s) : std::map<std::string, std::string>{};
  }
};

TEST_F(无尽存档中断, AProcessKilledAtAnyFileOperationOfTheSaveLeavesTheOldSaveOrTheNewWhole) {
  long ops = -1;
  const auto 新 = 运行(std::numeric_limits<long>::max(), &ops);
  ASSERT_GT(ops, 0);
  const auto 旧 = 运行(0, nullptr);
  ASSERT_NE(旧, 新);
  EXPECT_EQ(旧.at(无尽键::单位数).substr(0, 3), "|2|");
  EXPECT_EQ(新.at(无尽键::单位数).substr(0, 3), "|5|");
  EXPECT_EQ(新.at(无尽键::当前波数).substr(0, 3), "|4|");

  bool 已新 = false;
  for (long k = 1; k <= ops; ++k) {
    SCOPED_TRACE("killed before file operation " + std::to_string(k) + " of " + std::to_string(ops));
    long finished = -1;
    const auto now = 运行(k, &finished);
    EXPECT_TRUE(now == 旧 || now == 新) << "a mix of two saves";
    EXPECT_FALSE(已新 && now == 旧) << "once published the new save stays";
    已新 = 已新 || now == 新;
    EXPECT_EQ(finished, -1);
  }
}

// ---- the chosen cards ----

TEST_F(无尽测试, TheCardsChosenAtTheStartAreChosenAgainInTheNextStage) {
  存储->set_int(无尽键::当前波数, 2);
  开场();
  选卡()[2]->点击();
  选卡()[0]->点击();
  w->find_component<Data_刷怪器>()->开启刷怪器();
  EXPECT_EQ(存储->get_int(无尽键::卡槽(1)), 0);
  EXPECT_EQ(存储->get_int(无尽键::卡槽(2)), 2);
  for (int k = 3; k <= 9; ++k) EXPECT_EQ(存储->get_int(无尽键::卡槽(k), 5), -1);
  存储->set_int(无尽键::存档, 1);
  管理器()->无尽下一波();
  走一帧();
  w->step();
  auto c = 选卡();
  EXPECT_TRUE(c[0]->选中);
  EXPECT_FALSE(c[1]->选中);
  EXPECT_TRUE(c[2]->选中);
}

TEST_F(无尽测试, AMissingSlotKeyIsAFreeSlotNotTheFirstCard) {
  // Only the first key was ever written: the others read as −1, never as child 0.
  存储->set_int(无尽键::卡槽(1), 1);
  开场();
  auto c = 选卡();
  EXPECT_FALSE(c[0]->选中);
  EXPECT_TRUE(c[1]->选中);
  EXPECT_FALSE(c[2]->选中);
}

TEST_F(无尽测试, NineChosenCardsFillTheNineSlotKeysAndATenthIsNotSaved) {
  开场();
  // Ten chooser cards, all taken into a bar wide enough for them.
  Object* box = w->find("Canvas/选卡/选择卡牌框");
  for (int i = 0; i < 7; ++i) w->instantiate(std::string("测试_选卡A"), Vec3{}, box);
  for (int i = 0; i < 7; ++i) w->instantiate(std::string("测试_卡牌框"), Vec3{}, w->find("Canvas/卡牌框"));
  管理器()->UI_卡牌框集.clear();
  for (Object* f : w->find("Canvas/卡牌框")->children()) 管理器()->UI_卡牌框集.push_back(Ref<Data_卡槽>(f->get<Data_卡槽>()));
  w->step();
  ASSERT_EQ(选卡().size(), 10u);
  for (Data_卡槽* c : 选卡()) c->点击();
  for (Data_卡槽* c : 选卡()) ASSERT_TRUE(c->选中);
  w->find_component<Data_刷怪器>()->开启刷怪器();
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(存储->get_int(无尽键::卡槽(k)), k - 1) << k;
  EXPECT_FALSE(存储->has_key(无尽键::卡槽(10)));
}

}  // namespace
}  // namespace lb
