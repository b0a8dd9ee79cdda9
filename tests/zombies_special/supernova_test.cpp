// The supernova zombie: the count by tag over every row in list order and the stun of
// the winning kind; the spell timer with its full-timer switch, its game-time rate and
// its critical-HP stop; the bite that stops for the spell; the flags it walks past; its
// limb stages.
#include <functional>
#include <string>
#include <vector>

#include "special_fixture.h"
#include "units/zombies_special/supernova.h"

namespace lb::test {
namespace {

class 超新星 : public 特殊僵尸夹具 {
 public:
  AI_超新星僵尸ai* 星(Data_单位主属性* d) { return 行为<AI_超新星僵尸ai>(d); }
  // A caster far from everything, its timer empty so it casts only when told.
  Data_单位主属性* 施法者() {
    Data_单位主属性* z = 放("Obj_超新星僵尸", 8, 1);
    z->攻击_间隔 = 0;
    z->状态_无法移动 = true;
    return z;
  }
};

struct 单位例 {
  const char* 标签;
  int 行;
  float 生命 = 300;
  bool Boss = false;
  int 阵营 = 1;
  bool 再列于下一行 = false;  // a stale second entry in the next row's list
};

TEST_F(超新星, TheMostNumerousKindFirstToItsCountInListOrderIsStunnedEverywhere) {
  struct 例 {
    const char* 名;
    std::vector<单位例> 单位;
    const char* 选中;             // "" for none
    std::vector<bool> 晕;         // per unit
  };
  const 例 例表[] = {
      {"three and three: B's third comes first",
       {{"A", 1}, {"B", 1}, {"B", 2}, {"A", 3}, {"B", 3}, {"A", 4}},
       "B", {false, true, true, false, true, false}},
      {"the dead are not counted",
       {{"A", 1, 0}, {"A", 1, -5}, {"A", 2}, {"A", 2}, {"B", 3}, {"B", 4}, {"B", 5}},
       "B", {false, false, false, false, true, true, true}},
      {"the dead of the chosen kind are stunned too",
       {{"A", 1}, {"A", 2, 0}, {"A", 2}, {"B", 3}},
       "A", {true, true, true, false}},
      {"Bosses count but are not stunned",
       {{"A", 1}, {"A", 2, 300, true}, {"B", 3}},
       "A", {true, false, false}},
      {"the own camp neither counts nor is stunned",
       {{"A", 1, 300, false, 2}, {"A", 1, 300, false, 2}, {"B", 2}},
       "B", {false, false, true}},
      {"flags count like any unit",
       {{"Z科技旗帜", 1}, {"Z科技旗帜", 3}, {"B", 2}},
       "Z科技旗帜", {true, true, false}},
      {"a unit in two lists counts twice",
       {{"A", 1, 300, false, 1, true}, {"B", 2}, {"B", 4}},
       "A", {true, false, false}},
      {"no living enemy", {{"A", 1, 0}, {"B", 2, 300, false, 2}}, "", {false, false}},
      {"no unit at all", {}, "", {}},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 施法者();
    std::vector<Data_单位主属性*> us;
    float x = -8;
    for (const 单位例& u : c.单位) {
      Data_单位主属性* p = 植物(x += 0.5f, u.行);
      p->标签 = u.标签;
      p->生命值_当前值 = u.生命;
      p->判断_Boss = u.Boss;
      p->设置阵营(u.阵营);
      if (u.再列于下一行) gm->单位集_添加(u.行 + 1, p);
      us.push_back(p);
    }
    z->攻击_间隔 = 7;
    EXPECT_EQ(星(z)->施法(), c.选中);
    for (size_t i = 0; i < us.size(); ++i)
      EXPECT_FLOAT_EQ(us[i]->状态_超新星晕眩, c.晕[i] ? 5.0f : 0.0f) << i;
    // The event also sounds and restarts the timer, whatever the count found.
    忘记音效();
    星(z)->响应_事件响应_按名("SPELL");
    EXPECT_FLOAT_EQ(z->攻击_间隔, 0);
    EXPECT_EQ(新音效("音效_超新星施法"), 1);
  }
}

TEST_F(超新星, TheStunStopsAUnitForFiveSecondsOfGameTime) {
  Data_单位主属性* z = 施法者();
  Data_单位主属性* walker = 放("Obj_普通僵尸", 0, 2);
  walker->设置阵营(1);  // an enemy of the caster
  walker->判断_前进方向 = 1;
  w->run_frames(2);
  星(z)->施法();
  w->step();
  EXPECT_FLOAT_EQ(walker->属性修正_全局速度, 0);
  const float x = X(walker);
  w->run_frames(297);
  EXPECT_FLOAT_EQ(X(walker), x);
  EXPECT_GT(walker->状态_超新星晕眩, 0);
  w->run_frames(5);
  EXPECT_LE(walker->状态_超新星晕眩, 0);
  w->run_frames(30);
  EXPECT_GT(X(walker), x);
}

// The timer fills in game time × the global and attack speeds; full, with the head on,
// the caster turns to "spell" and waits there for "SPELL", which restarts the timer,
// and "SPELL_END", which brings it back through "stand".
TEST_F(超新星, TheSpellTimerFillsInGameTimeAtTheAttackSpeed) {
  struct 例 {
    const char* 名;
    std::function<void(Mannger_游戏管理器&, Data_单位主属性&)> 设;
    float 一秒;
  };
  const 例 例表[] = {
      {"plain", {}, 1.0f},
      {"double speed", [](Mannger_游戏管理器& m, Data_单位主属性&) { m.游戏属性_游戏速度 = 2; }, 2.0f},
      {"chilled", [](Mannger_游戏管理器&, Data_单位主属性& d) { d.状态_冰冻 = 100; }, 0.5f},
      {"stunned", [](Mannger_游戏管理器&, Data_单位主属性& d) { d.状态_眩晕 = 100; }, 0.0f},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 施法者();
    w->step();
    if (c.设) c.设(*gm, *z);
    w->step();
    const float t0 = z->攻击_间隔;
    w->run_frames(60);
    EXPECT_NEAR(z->攻击_间隔 - t0, c.一秒, 0.02f);
  }
}

TEST_F(超新星, AFullTimerCastsAndTheTimerRestartsOnlyAtTheCast) {
  Data_单位主属性* z = 施法者();
  z->攻击_间隔 = z->攻击_间隔上限 - 0.5f;
  EXPECT_FLOAT_EQ(z->攻击_间隔上限, 15);
  int 帧 = 等到(z, "spell");
  EXPECT_NEAR(帧 * dt, 0.5f, 2 * dt);
  EXPECT_GE(z->攻击_间隔, z->攻击_间隔上限);
  // It stays in "spell" with a full timer until the clip's "SPELL" (1 s in).
  w->run_frames(30);
  EXPECT_EQ(z->状态机_状态, "spell");
  EXPECT_GE(z->攻击_间隔, z->攻击_间隔上限);
  帧 = 0;
  while (z->攻击_间隔 >= z->攻击_间隔上限 && 帧 < 120) {
    w->step();
    ++帧;
  }
  EXPECT_LT(z->攻击_间隔, 0.1f);
  EXPECT_EQ(z->状态机_状态, "spell");
  // "SPELL_END" 1 s later: back through "stand" (held in place, it stays there).
  EXPECT_GE(等到(z, "stand", 90), 30);
}

TEST_F(超新星, ACasterAtOrBelowItsCriticalHealthNeverCasts) {
  Data_单位主属性* z = 施法者();
  z->生命值_当前值 = z->生命值_临界值;
  z->攻击_间隔 = z->攻击_间隔上限;
  for (int i = 0; i < 60; ++i) {
    w->step();
    ASSERT_NE(z->状态机_状态, "spell");
  }
  EXPECT_FLOAT_EQ(z->攻击_间隔, z->攻击_间隔上限);
}

// A caster eating when its timer fills turns to "spell" at once and bites nothing
// until the spell is over and a frame of "stand" has passed.
TEST_F(超新星, TheBiteStopsForTheSpell) {
  Data_单位主属性* p = 植物(-0.4f);
  p->生命值_上限值 = p->生命值_当前值 = 10000;
  Data_单位主属性* z = 放("Obj_超新星僵尸", 0);
  z->攻击_间隔 = 0;
  ASSERT_GE(等到(z, "attack"), 0);
  w->run_frames(10);
  ASSERT_LT(p->生命值_当前值, 10000);
  z->攻击_间隔 = z->攻击_间隔上限;
  w->step();
  EXPECT_EQ(z->状态机_状态, "spell");
  const float hp = p->生命值_当前值;
  int 帧 = 0;
  while (z->状态机_状态 == "spell" && 帧 < 300) {
    EXPECT_FLOAT_EQ(p->生命值_当前值, hp);
    w->step();
    ++帧;
  }
  EXPECT_EQ(z->状态机_状态, "stand");
  EXPECT_FLOAT_EQ(p->生命值_当前值, hp);
  w->step();
  EXPECT_EQ(z->状态机_状态, "attack");
  w->step();
  EXPECT_LT(p->生命值_当前值, hp);
}

// In a frame that turns a standing or walking caster to a target or a walk, that change
// wins; the spell begins in the next frame.
TEST_F(超新星, ATargetOrAWalkTakenInTheSameFrameDelaysTheSpellByAFrame) {
  struct 例 {
    const char* 起;
    bool 目标;
    const char* 一帧后;
  };
  const 例 例表[] = {{"stand", false, "walk"}, {"stand", true, "attack"}, {"walk", true, "attack"},
                     {"walk", false, "spell"}, {"attack", true, "spell"}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(std::string(c.起) + (c.目标 ? " with a target" : ""));
    SetUp();
    Data_单位主属性* p = c.目标 ? 植物(-0.4f) : nullptr;
    Data_单位主属性* z = 放("Obj_超新星僵尸", 0);
    z->攻击_间隔 = 0;
    w->step();
    z->状态机_状态 = c.起;
    z->判断_当前目标 = p ? Ref<Data_单位主属性>(p) : Ref<Data_单位主属性>();
    z->攻击_间隔 = z->攻击_间隔上限;
    w->step();
    EXPECT_EQ(z->状态机_状态, c.一帧后);
    w->step();
    EXPECT_EQ(z->状态机_状态, "spell");
  }
}

TEST_F(超新星, ItWalksPastFlagsWithoutEatingThem) {
  Data_单位主属性* z = 放("Obj_超新星僵尸", 0);
  z->攻击_间隔 = 0;
  w->step();
  Data_单位主属性* flag = 植物(-0.4f);
  flag->标签 = "Z科技旗帜";
  Data_单位主属性* plant = 植物(-0.4f);  // the same unit but for its tag
  EXPECT_FALSE(星(z)->判断_目标判断(flag));
  EXPECT_TRUE(星(z)->判断_目标判断(plant));
  w->destroy(&plant->object());
  w->run_frames(120);
  EXPECT_FLOAT_EQ(flag->生命值_当前值, 300);
  EXPECT_LT(X(z), X(flag));
}

// Its arm falls silently and stays on a restored caster; its head drops its helmet.
TEST_F(超新星, ItsLimbStagesAndARestoredCaster) {
  struct 例 {
    bool 恢复;
    size_t 臂, 头;
    int 断肢声;
  };
  for (const 例& c : {例{false, 1, 1, 2}, 例{true, 0, 0, 1}}) {
    SCOPED_TRACE(c.恢复);
    SetUp();
    Data_单位主属性* z = 放("Obj_超新星僵尸", 0);
    z->无尽创建 = c.恢复;
    z->生命值_当前值 = z->生命值_临界值 - 1;
    忘记音效();
    w->step();
    EXPECT_EQ(z->生命值_临界状态, 2);
    EXPECT_EQ(新音效("音效_僵尸断肢"), c.断肢声);
    const auto 臂 = 掉落物("图_掉落物_手臂");
    const auto 头 = 掉落物("图_掉落物_头");
    ASSERT_EQ(臂.size(), c.臂);
    ASSERT_EQ(头.size(), c.头);
    if (c.臂) {
      EXPECT_FLOAT_EQ(臂[0]->图像.get()->transform().local_position().y, 0.6f);
    }
    if (c.头) {
      EXPECT_FLOAT_EQ(头[0]->图像.get()->transform().local_position().y, 2.0f);
    }
    Armature* arm = 行为(z)->骨架();
    EXPECT_EQ(arm->display_index("右手"), 1);
    for (const char* s : {"头部", "嘴", "头盔"}) EXPECT_EQ(arm->display_index(s), -1) << s;
  }
}

}  // namespace
}  // namespace lb::test
