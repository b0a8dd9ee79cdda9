// Every battlefield of the game played through its shipped scene: the scene table, the
// night fields with their tombstones, the three challenges' rules on their own fields,
// the outskirts by night with the roles reversed, and the final battle's mech.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battlefield/cards.h"
#include "battlefield/grid.h"
#include "battlefield/pickups.h"
#include "battlefield/spawner.h"
#include "core/output.h"
#include "menus/music_player.h"
#include "platform/audio.h"
#include "scenario_fixture.h"

namespace lb {
namespace {

Vec2 格子点(int c, int r) { return {-8.4f + 2.1f * static_cast<float>(c - 1), 4.5f - 2.5f * static_cast<float>(r - 1)}; }
// Where a cell's units stand.
Vec2 地面点(int c, int r) { return 格子点(c, r) - Vec2{0, 0.5f}; }

class 战场测试 : public 整局测试 {
 public:
  void 开局(const std::string& scene, const std::string& level) {
    settings->set_string("关卡", level);
    开场(scene);
    ASSERT_TRUE(ui() && gm());
  }
  // Chooses the cards in order and starts the battle.
  void 选卡开始(std::initializer_list<const char*> cards) {
    for (const char* c : cards) 点击(std::string("Canvas/选卡面板/选择卡牌框/卡槽_") + c);
    点击("Canvas/选卡面板/开始按钮");
    运行秒(2);
    ASSERT_TRUE(ui()->开始战斗);
  }
  // Takes the player's bar card i once it has charged, then taps the cell.
  void 放(size_t i, int c, int r) {
    auto& bar = ui()->卡牌框集_of(ui()->玩家阵营);
    ASSERT_LT(i, bar.size());
    Data_卡槽* card = bar[i].get();
    ASSERT_TRUE(运行直到([&] { return card->已充能(); }, 30));
    点击组件(*card);
    点世界(格子点(c, r));
  }
  void 点击组件(Component& c) {
    w->ui().click(*w, *c.object().get<Widget>());
    w->run_frames(3);
  }
  Data_单位主属性* 站在(Vec2 p, const std::string& tag) const {
    for (auto* d : 单位(tag))
      if (std::abs(d->transform().position().x - p.x) < 0.3f && std::abs(d->transform().position().y - p.y) < 0.6f) return d;
    return nullptr;
  }
  Data_单位主属性* 放出(const char* tmpl, Vec2 at) {
    Object* o = w->instantiate(w->content().find_template(tmpl), {at.x, at.y, 0});
    return o ? o->get<Data_单位主属性>() : nullptr;
  }
  // A hit that takes the unit to its critical HP, as a shot's would.
  void 击倒(Data_单位主属性& d) {
    输出::输出_伤害(nullptr, &d.object(), d.生命值_当前值 + d.防具_当前值 + 1, 伤害_攻击类型::刺穿, 伤害_属性类型::物理,
                    伤害_弹药类型::直线弹药, true);
  }
  std::string 音乐() const {
    auto* p = Data_音乐播放器::get();
    auto* src = p ? p->Data_Audio.get() : nullptr;
    return src && src->is_playing() ? src->clip.name : "";
  }
};

// The scenes the menus lead to, with the day flag of each battlefield and the music the
// player picks for it (scenes outside the music table keep what was playing: nothing here).
TEST_F(战场测试, EverySceneOfTheTableIsListedLoadsAndPlaysItsMusic) {
  struct 场景 {
    const char* 名;
    int 白天;  // -1: no battlefield
    const char* 音乐;
  } 表[] = {
      {"场景_主界面", -1, "音乐_主菜单"},           {"场景_图鉴", -1, "音乐_主菜单"},
      {"场景_无尽模式", -1, "音乐_主菜单"},         {"场景_测试关卡选择", -1, "音乐_主菜单"},
      {"场景_挑战关卡选择", -1, "音乐_主菜单"},     {"场景_关卡_前院白天", 1, "音乐_前院白天"},
      {"场景_关卡_前院黑夜", 0, "音乐_前院黑夜"},   {"场景_关卡_后院白天", 1, "音乐_后院白天"},
      {"场景_关卡_郊外白天", 1, "音乐_郊外白天"},   {"场景_关卡_郊外黑夜", 0, "音乐_郊外黑夜"},
      {"场景_关卡_最终之战", 0, "音乐_前院黑夜"},   {"场景_关卡_郊外黑夜本末倒置", 0, ""},
      {"场景_挑战_黄金时间", 1, "音乐_前院白天"},   {"场景_挑战_病毒性扩散", 1, "音乐_郊外白天"},
      {"场景_挑战_蘑菇派对", 0, "音乐_前院黑夜"},   {"场景_无尽_前院白天", 1, ""},
      {"场景_沙盒", 1, "音乐_前院白天"},            {"场景_沙盒_后院", 1, "音乐_后院白天"},
      {"场景_PVP_前院白天", 1, "音乐_前院白天"},
  };
  const auto& list = 发行内容()->scene_list();
  for (const 场景& e : 表) {
    SCOPED_TRACE(e.名);
    EXPECT_NE(std::find(list.begin(), list.end(), e.名), list.end()) << "not in scenes/index.json";
    开场(e.名);
    运行秒(0.5f);
    EXPECT_EQ(w->scene_name(), e.名);
    EXPECT_EQ(音乐(), e.音乐);
    if (e.白天 < 0) {
      EXPECT_EQ(gm(), nullptr);
      continue;
    }
    ASSERT_NE(gm(), nullptr);
    ASSERT_NE(ui(), nullptr);
    EXPECT_EQ(gm()->游戏属性_白天, e.白天 == 1);
    EXPECT_EQ(gm()->游戏属性_游戏速度, 0) << "nothing runs before the start";
  }
}

// The challenge fields are the fields they are played on, with their tag as a scene value.
TEST_F(战场测试, TheChallengeBattlefieldsCarryTheirTags) {
  const std::pair<const char*, const char*> 表[] = {{"场景_挑战_黄金时间", "黄金时间"},
                                                    {"场景_挑战_病毒性扩散", "病毒性扩散"},
                                                    {"场景_挑战_蘑菇派对", "蘑菇派对"},
                                                    {"场景_关卡_前院白天", ""},
                                                    {"场景_关卡_郊外黑夜", ""}};
  for (auto [scene, tag] : 表) {
    SCOPED_TRACE(scene);
    开场(scene);
    EXPECT_EQ(ui()->挑战关卡标签, tag);
  }
}

// By night the sleeping mushrooms are awake; the level stands its tombstones on the lawn,
// where nothing can be planted over them.
TEST_F(战场测试, TheFrontYardByNightWakesTheMushroomsAndStandsTheLevelsTombstones) {
  for (auto [scene, 醒着] : {std::pair{"场景_关卡_前院黑夜", true}, std::pair{"场景_关卡_前院白天", false}}) {
    SCOPED_TRACE(scene);
    开局(scene, "1");
    Data_单位主属性* m = 放出("Obj_小喷菇", 地面点(3, 3));
    ASSERT_NE(m, nullptr);
    w->run_frames(2);
    EXPECT_EQ(m->状态机_状态, 醒着 ? "stand" : "sj");
  }
  开局("场景_关卡_前院黑夜", "黑夜1");
  for (auto [c, r] : {std::pair{7, 1}, std::pair{8, 3}, std::pair{6, 5}}) {
    SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
    Data_单位主属性* g = 站在(地面点(c, r), "墓碑");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->判断_阵营, 2);
  }
  EXPECT_EQ(单位("墓碑").size(), 3u);
  选卡开始({"阳光菇", "小喷菇", "豌豆射手", "坚果墙", "大喷菇", "樱桃炸弹"});
  放(1, 7, 1);
  EXPECT_EQ(站在(地面点(7, 1), "小喷菇"), nullptr) << "the tombstone holds its cell";
  EXPECT_TRUE(ui()->全局_当前选择卡槽) << "the refused card stays in hand";
  点世界(格子点(7, 2));
  EXPECT_NE(站在(地面点(7, 2), "小喷菇"), nullptr);
}

// "黄金时间": plants make sun until the first huge wave is announced, none after; the sky
// keeps dropping its sun. The same level on the front yard keeps its sun-makers working.
TEST_F(战场测试, GoldenTimeStopsThePlantsSunFromTheFirstHugeWaveOnItsBattlefield) {
  for (auto [scene, 规则] : {std::pair{"场景_挑战_黄金时间", true}, std::pair{"场景_关卡_前院白天", false}}) {
    SCOPED_TRACE(scene);
    开局(scene, "黄金时间1");
    选卡开始({"向日葵", "豌豆射手", "坚果墙", "樱桃炸弹", "裂荚豌豆", "土豆地雷"});
    ui()->资源_阳光 = 2000;
    for (int r = 1; r <= 5; ++r) 放(0, 1, r);
    ASSERT_EQ(单位("向日葵").size(), 5u);
    // Zombies chew slowly on sunflowers that would outlast the test.
    for (auto* d : 单位("向日葵")) d->生命值_当前值 = d->生命值_上限值 = 1e7f;
    std::set<uint64_t> 植物阳光, 天降阳光;
    auto 数阳光 = [&] {
      for (auto* s : w->find_components<Data_阳光>()) (s->从天而降 ? 天降阳光 : 植物阳光).insert(s->object().serial());
    };
    auto* sp = w->find_component<Data_刷怪器>();
    ASSERT_TRUE(运行直到([&] { 数阳光(); return sp->波数 >= 2 && sp->提示状态; }, 240)) << "the huge wave's banner";
    EXPECT_GT(植物阳光.size(), 10u);
    EXPECT_EQ(gm()->游戏规则_植物不生产阳光, 规则);
    const size_t 之前 = 植物阳光.size(), 天降之前 = 天降阳光.size();
    ui()->资源_阳光 = 0;
    for (int i = 0; i < 60 * 60; ++i) {
      w->step();
      数阳光();
    }
    EXPECT_GT(天降阳光.size(), 天降之前) << "the sky's sun still falls";
    if (规则) EXPECT_EQ(植物阳光.size(), 之前);
    else EXPECT_GT(植物阳光.size(), 之前 + 5);
  }
}

// "病毒性扩散": a zombie struck down splits into two where it fell (a walker into two imps,
// others into two walkers), of its camp and heading; an imp falls alone. Without the tag
// the same field lets them fall.
TEST_F(战场测试, ViralSpreadSplitsEveryFallingZombieOnItsBattlefield) {
  for (auto [scene, 分裂] : {std::pair{"场景_挑战_病毒性扩散", true}, std::pair{"场景_关卡_郊外白天", false}}) {
    SCOPED_TRACE(scene);
    开局(scene, "病毒性扩散1");
    选卡开始({"向日葵", "豌豆射手", "坚果墙", "樱桃炸弹", "裂荚豌豆", "土豆地雷"});
    struct 例 {
      const char* 模板;
      const char* 分成;
    } 表[] = {{"Obj_普通僵尸", "普通小鬼"}, {"Obj_路障僵尸", "普通僵尸"}, {"Obj_普通小鬼", nullptr}};
    for (const 例& e : 表) {
      SCOPED_TRACE(e.模板);
      Data_单位主属性* z = 放出(e.模板, {3.0f, -1.0f});
      ASSERT_NE(z, nullptr);
      z->判断_前进方向 = -1;
      w->run_frames(2);
      std::set<Data_单位主属性*> 之前;
      for (auto* d : 阵营单位(2)) 之前.insert(d);
      const ObjectRef 倒下的 = z->object().ref();
      击倒(*z);
      w->run_frames(2);
      std::vector<Data_单位主属性*> 新;
      for (auto* d : 阵营单位(2))
        if (!之前.count(d)) 新.push_back(d);
      if (!分裂 || !e.分成) {
        EXPECT_TRUE(新.empty());
        continue;
      }
      EXPECT_FALSE(倒下的) << "the struck zombie is gone at once";
      ASSERT_EQ(新.size(), 2u);
      for (auto* d : 新) {
        EXPECT_EQ(d->标签, e.分成);
        EXPECT_EQ(d->判断_前进方向, -1);
        EXPECT_NEAR(d->transform().position().x, 3.1f, 0.01f);
        EXPECT_LE(std::abs(d->transform().position().y - (-1.0f)), 4.0f);
      }
      for (auto* d : 新) w->destroy(&d->object());
      w->run_frames(2);
    }
  }
}

// "蘑菇派对": a card-placed plant eaten on its battlefield leaves a puff-shroom of its camp
// and heading where it stood; the puff-shroom itself does not come back. Elsewhere the
// plant just falls.
TEST_F(战场测试, MushroomPartyTurnsEatenPlantsIntoPuffShroomsOnItsBattlefield) {
  for (auto [scene, 变] : {std::pair{"场景_挑战_蘑菇派对", true}, std::pair{"场景_关卡_前院黑夜", false}}) {
    SCOPED_TRACE(scene);
    开局(scene, "蘑菇派对1");
    选卡开始({"阳光菇", "小喷菇", "豌豆射手", "坚果墙", "大喷菇", "樱桃炸弹"});
    ui()->资源_阳光 = 1000;
    放(2, 5, 3);
    ASSERT_NE(站在(地面点(5, 3), "豌豆射手"), nullptr);
    Data_单位主属性* z = 放出("Obj_普通僵尸", 地面点(5, 3) + Vec2{1.0f, -0.3f});
    ASSERT_NE(z, nullptr);
    z->判断_前进方向 = -1;
    z->生命值_当前值 = z->生命值_上限值 = 1e6f;  // the plants must not shoot their eater down
    ASSERT_TRUE(运行直到([&] { return 单位("豌豆射手").empty(); }, 60));
    w->run_frames(2);
    Data_单位主属性* puff = 站在(地面点(5, 3), "小喷菇");
    if (!变) {
      EXPECT_EQ(puff, nullptr);
      continue;
    }
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->判断_阵营, 1);
    EXPECT_EQ(puff->判断_前进方向, 1);
    ASSERT_TRUE(运行直到([&] { return 单位("小喷菇").empty(); }, 60)) << "the zombie eats the puff-shroom too";
    w->run_frames(2);
    EXPECT_TRUE(单位("小喷菇").empty());
  }
}

// The outskirts by night with the roles reversed: the player is camp 2 and buys zombies with
// brains; they walk from the road towards the plants the level stood on the field, and the
// first to reach the house's end wins the level.
TEST_F(战场测试, TheReversedPlayerSendsZombiesWithBrainsAndWinsWhenOneGetsThrough) {
  开局("场景_关卡_郊外黑夜本末倒置", "本末倒置1");
  EXPECT_EQ(ui()->玩家阵营, 2);
  EXPECT_TRUE(ui()->UI_卡牌框集.empty());
  EXPECT_EQ(ui()->UI_卡牌框集2.size(), 4u);
  EXPECT_EQ(ui()->资源_阳光2, 450);
  EXPECT_NE(站在(地面点(1, 3), "豌豆射手"), nullptr);
  EXPECT_NE(站在(地面点(4, 2), "土豆地雷"), nullptr);
  EXPECT_EQ(单位("豌豆射手").size(), 4u);
  选卡开始({"普通僵尸", "路障僵尸", "铁桶僵尸", "脑子商贩"});
  EXPECT_FALSE(显示中("Canvas/选卡面板"));

  // A zombie card does nothing on the plants' half of the field; a second tap puts it back.
  放(0, 4, 3);
  EXPECT_EQ(阵营单位(2).size(), 3u) << "only the player's three flags";
  EXPECT_EQ(ui()->资源_阳光2, 450);
  ASSERT_TRUE(ui()->全局_当前选择卡槽2);
  点击组件(*ui()->全局_当前选择卡槽2);
  EXPECT_FALSE(ui()->全局_当前选择卡槽2);

  放(0, 9, 2);
  EXPECT_EQ(ui()->资源_阳光2, 400);
  auto zombies = 单位("普通僵尸");
  ASSERT_EQ(zombies.size(), 1u);
  Data_单位主属性* z = zombies[0];
  EXPECT_EQ(z->判断_阵营, 2);
  EXPECT_EQ(z->判断_前进方向, -1);
  EXPECT_NEAR(z->transform().position().x, 8.4f, 0.01f);
  const float x0 = z->transform().position().x;
  运行秒(4);
  EXPECT_LT(z->transform().position().x, x0 - 1) << "it walks towards the house";
  // A second one follows the first, which sets off the potato mine.
  运行秒(8);
  放(0, 9, 2);
  const int taiyang = settings->get_int("taiyang", 0);
  ASSERT_TRUE(运行直到([&] { return ui()->游戏结束; }, 120));
  auto* sp = w->find_component<Data_刷怪器>();
  EXPECT_TRUE(sp->已胜利());
  EXPECT_TRUE(显示中("Canvas/胜利面板"));
  EXPECT_EQ(settings->get_int("taiyang", 0), taiyang + 2);
  EXPECT_EQ(gm()->游戏属性_游戏速度, 0);
}

// Sending nothing, the plants shoot the player's three flags down: the level is lost.
TEST_F(战场测试, TheReversedPlayerLosesWhenThePlantsTakeItsThreeFlags) {
  开局("场景_关卡_郊外黑夜本末倒置", "本末倒置1");
  选卡开始({"普通僵尸", "路障僵尸", "铁桶僵尸", "脑子商贩"});
  ASSERT_TRUE(运行直到([&] { return ui()->游戏结束; }, 180));
  EXPECT_EQ(ui()->阵营2分数, 3);
  EXPECT_FALSE(w->find_component<Data_刷怪器>()->已胜利());
  EXPECT_TRUE(显示中("Canvas/失败面板"));
  EXPECT_TRUE(显示中("Canvas/阵营2分数框/失去分数3"));
}

// A road cone the level stands on the lawn is the plants' roadblock: the player's zombie
// stops at it and eats through it before it walks on towards the house.
TEST_F(战场测试, AReversedLevelsRoadConeHoldsThePlayersZombieUntilEaten) {
  开局("场景_关卡_郊外黑夜本末倒置", "本末倒置2");
  Data_单位主属性* cone = 站在(地面点(6, 2), "路障");
  ASSERT_NE(cone, nullptr);
  EXPECT_EQ(cone->判断_阵营, 1);
  const float 锥x = cone->transform().position().x;
  const float 锥满 = cone->生命值_上限值;
  选卡开始({"普通僵尸", "路障僵尸", "撑杆僵尸", "脑子商贩"});
  放(0, 9, 2);
  auto zombies = 单位("普通僵尸");
  ASSERT_EQ(zombies.size(), 1u);
  Data_单位主属性* z = zombies[0];
  z->生命值_当前值 = z->生命值_上限值 = 1e6f;  // the row's camphor tree must not poison it down

  ASSERT_TRUE(运行直到([&] { return cone->生命值_当前值 < 锥满; }, 60)) << "it bites the cone";
  EXPECT_GT(z->transform().position().x, 锥x) << "it stopped at the cone, not past it";
  float 最左 = z->transform().position().x;
  ASSERT_TRUE(运行直到(
      [&] {
        最左 = std::min(最左, z->transform().position().x);
        return 站在(地面点(6, 2), "路障") == nullptr;
      },
      60))
      << "it eats the cone";
  EXPECT_GT(最左, 锥x) << "it stood at the cone while the cone stood";
  ASSERT_TRUE(运行直到([&] { return z->transform().position().x < 锥x - 1.5f; }, 30)) << "then it walks on";
}

// The final battle: after its last wave the mech comes out on the road of row 3, beyond its
// stop line, with the boss theme, and the level is won only when it has fallen.
TEST_F(战场测试, TheFinalBattleReleasesTheMechWithTheBossMusic) {
  剧本 demo((Content::default_dir() / "demos" / "final_battle_1.json").string());
  settings->set_string("关卡", demo.script().level);
  开场(demo.script().scene, 1, false);
  auto 机甲 = [&] { return 单位("根除者僵尸机甲"); };
  ASSERT_TRUE(demo.直到(*w, [&] { return !机甲().empty(); }, demo.script().frames));
  auto* sp = w->find_component<Data_刷怪器>();
  EXPECT_TRUE(sp->Boss出现);
  EXPECT_EQ(sp->波数, sp->最大波数);
  EXPECT_FALSE(sp->已胜利());
  EXPECT_NEAR(机甲()[0]->transform().position().y, -1.0f, 0.01f);
  EXPECT_GT(机甲()[0]->transform().position().x, 12.5f) << "beyond its stop line, so it walks in";
  demo.到(*w, demo.帧() + 2);  // through the script, so its later inputs keep their frames
  EXPECT_EQ(音乐(), "音乐_Boss");
  ASSERT_TRUE(demo.直到(*w, [&] { return ui()->游戏结束; }, demo.script().frames));
  EXPECT_TRUE(sp->已胜利());
  EXPECT_TRUE(机甲().empty());
  w->run_frames(2);
  EXPECT_EQ(音乐(), "") << "the music stops on the victory";
}

}  // namespace
}  // namespace lb
