// The zombie's gait and bite: walking follows the gait the walk events set, scaled by
// game speed and the movement modifiers but not by size; the bite takes its damage in
// every frame of "attack", scaled by game speed and the attack and damage modifiers;
// the "ATTACK" event only sounds and flashes the target.
#include <cmath>
#include <functional>

#include "zombie_fixture.h"

namespace lb::test {
namespace {

class 步态 : public 僵尸夹具 {
 protected:
  // Runs frames until the walk animation has sent its first gait.
  void 等到起步(AI_僵尸行为* z) {
    for (int i = 0; i < 120 && z->移动速率 == 0; ++i) w->step();
    ASSERT_GT(z->移动速率, 0) << "the walk animation never sent a walk event";
  }
};

TEST_F(步态, StandsStillUntilTheFirstWalkEventThenFollowsTheGait) {
  AI_僵尸行为* z = 僵尸("Obj_普通僵尸", 5);
  Data_单位主属性* d = z->记录();
  w->step();
  EXPECT_EQ(d->状态机_状态, "walk");
  EXPECT_EQ(z->移动速率, 0);
  float x0 = d->transform().position().x;
  // Until the first walk event the zombie is in "walk" but does not move.
  while (z->移动速率 == 0) {
    EXPECT_FLOAT_EQ(d->transform().position().x, x0);
    w->step();
    ASSERT_LT(w->frame(), 120u);
  }

  // Every frame moves by the gait the last event left, toward the plant camp.
  bool 见过全速 = false, 见过慢步 = false;
  const float v = d->移动_移动速度;
  for (int i = 0; i < 300; ++i) {
    float rate = z->移动速率;
    见过全速 |= rate == 1.0f;
    见过慢步 |= std::fabs(rate - 0.2f) < 1e-6f;
    float x = d->transform().position().x;
    w->step();
    EXPECT_NEAR(d->transform().position().x - x, -v * rate * dt, 1e-5f) << "frame " << i;
  }
  EXPECT_TRUE(见过全速);
  EXPECT_TRUE(见过慢步);
}

TEST_F(步态, WalkEventsSetTheGaitAndOthersLeaveIt) {
  for (const char* tpl : {"Obj_普通僵尸", "Obj_普通小鬼"}) {
    AI_僵尸行为* z = 僵尸(tpl, 5);
    w->step();
    z->响应_事件响应_按名("WALK2");
    EXPECT_FLOAT_EQ(z->移动速率, 0.2f) << tpl;
    z->响应_事件响应_按名("WALK4");  // not a gait of the basic members
    z->响应_事件响应_按名("STEP");
    EXPECT_FLOAT_EQ(z->移动速率, 0.2f) << tpl;
    z->响应_事件响应_按名("WALK1");
    EXPECT_FLOAT_EQ(z->移动速率, 1.0f) << tpl;
  }
}

// Distance per frame = facing × speed × gait × movement × overall modifier × dt × game speed.
struct 行走例 {
  const char* 名;
  float 游戏速度;
  std::function<void(Data_单位主属性&)> 设;
  float 倍率;  // expected product of game speed and modifiers
};

TEST_F(步态, DistanceScalesWithGameSpeedAndModifiersButNotSize) {
  const 行走例 例[] = {
      {"paused", 0, {}, 0},
      {"normal", 1, {}, 1},
      {"double speed", 2, {}, 2},
      {"slowed walk", 1, [](Data_单位主属性& d) { d.状态_移动动画 = 0.5f; }, 0.5f},
      {"chilled", 1, [](Data_单位主属性& d) { d.状态_冰冻 = 100; }, 0.5f},
      {"chilled at double speed", 2, [](Data_单位主属性& d) { d.状态_冰冻 = 100; }, 1.0f},
      {"frozen", 1, [](Data_单位主属性& d) { d.状态_冻结 = 100; }, 0},
      {"charmed", 1, [](Data_单位主属性& d) { d.状态_魅惑 = 1; }, 0.75f},
      {"twice the size", 1, [](Data_单位主属性& d) { d.属性修正_尺寸 = 2; }, 1},
  };
  for (const 行走例& c : 例) {
    SCOPED_TRACE(c.名);
    SetUp();
    AI_僵尸行为* z = 僵尸("Obj_普通僵尸", 5);
    Data_单位主属性* d = z->记录();
    等到起步(z);
    if (c.设) c.设(*d);
    gm->游戏属性_游戏速度 = c.游戏速度;
    w->step();  // the record's pass rebuilds the modifiers
    const float v = d->移动_移动速度;
    for (int i = 0; i < 120; ++i) {
      float rate = z->移动速率;
      float x = d->transform().position().x;
      w->step();
      ASSERT_EQ(d->状态机_状态, "walk");
      ASSERT_NEAR(d->transform().position().x - x, -v * rate * c.倍率 * dt, 1e-5f) << "frame " << i;
    }
  }
}

TEST_F(步态, CannotMoveStandsAndWalksOnWhenFreed) {
  AI_僵尸行为* z = 僵尸("Obj_普通僵尸", 5);
  Data_单位主属性* d = z->记录();
  等到起步(z);
  d->状态_无法移动 = true;
  w->step();
  w->step();
  EXPECT_EQ(d->状态机_状态, "stand");
  EXPECT_EQ(z->移动速率, 0);
  float x = d->transform().position().x;
  w->run_frames(30);
  EXPECT_FLOAT_EQ(d->transform().position().x, x);
  d->状态_无法移动 = false;
  w->run_frames(2);
  EXPECT_EQ(d->状态机_状态, "walk");
}

// ---- the bite ----

class 啃食 : public 僵尸夹具 {
 protected:
  // A zombie at 0 and a plant just in reach in front of it, eating.
  void 开吃(const std::string& tpl = "Obj_普通僵尸") {
    z = 僵尸(tpl, 0);
    d = z->记录();
    p = 植物(-0.5f);
    for (int i = 0; i < 30 && d->状态机_状态 != "attack"; ++i) w->step();
    ASSERT_EQ(d->状态机_状态, "attack");
    ASSERT_EQ(d->判断_当前目标.get(), p);
  }
  AI_僵尸行为* z = nullptr;
  Data_单位主属性* d = nullptr;
  Data_单位主属性* p = nullptr;
};

struct 啃食例 {
  const char* 名;
  float 游戏速度;
  std::function<void(Data_单位主属性&)> 设;
  float 倍率;  // game speed × overall × attack speed × damage modifiers
};

TEST_F(啃食, EveryFrameOfAttackTakesDamageTimesFrameTimeAndModifiers) {
  const 啃食例 例[] = {
      {"paused", 0, {}, 0},
      {"normal", 1, {}, 1},
      {"double speed", 2, {}, 2},
      {"slowed attack", 1, [](Data_单位主属性& d) { d.状态_攻击动画 = 0.5f; }, 0.5f},
      {"chilled", 1, [](Data_单位主属性& d) { d.状态_冰冻 = 100; }, 0.5f},
      // Overall 1.25 and damage 1.25.
      {"buffed by a sprout", 1, [](Data_单位主属性& d) { d.状态_小弟芽BUFF = 100; }, 1.5625f},
      {"charmed at double speed", 2, [](Data_单位主属性& d) { d.状态_魅惑 = 1; }, 2.5f},
      {"stacked damage", 1, [](Data_单位主属性& d) { d.状态_迅猛萝幼苗BUFF = 2; }, 1.5f},  // +25 % of base per step
  };
  for (const 啃食例& c : 例) {
    SCOPED_TRACE(c.名);
    SetUp();
    开吃();
    if (c.设) c.设(*d);
    gm->游戏属性_游戏速度 = c.游戏速度;
    w->step();
    const int N = 45;
    float hp = p->生命值_当前值;
    w->run_frames(N);
    ASSERT_EQ(d->状态机_状态, "attack");
    float expected = 100.0f * dt * c.倍率 * N;  // the template's bite is 100 per second
    EXPECT_NEAR(hp - p->生命值_当前值, expected, 1e-3f * std::max(1.0f, expected));
  }
}

TEST_F(啃食, WhilePausedTheSearchStillSwitchesToAttackButNothingMovesOrBites) {
  gm->游戏属性_游戏速度 = 0;
  AI_僵尸行为* z = 僵尸("Obj_普通僵尸", 0);
  Data_单位主属性* d = z->记录();
  Data_单位主属性* plant = 植物(-0.5f);
  w->run_frames(20);
  EXPECT_EQ(d->状态机_状态, "attack");
  EXPECT_EQ(d->判断_当前目标.get(), plant);
  EXPECT_FLOAT_EQ(plant->生命值_当前值, 300);
  EXPECT_FLOAT_EQ(d->transform().position().x, 0);
  EXPECT_EQ(plant->状态_受伤, 0);  // the attack animation is stopped, so no "ATTACK"
}

TEST_F(啃食, AttackEventSoundsAndFlashesTheTargetFromTheRightList) {
  for (bool obstacle : {false, true}) {
    SCOPED_TRACE(obstacle ? "obstacle" : "plant");
    SetUp();
    开吃();
    p->判断_障碍物 = obstacle;
    忘记音效();
    for (int i = 0; i < 90 && p->状态_受伤 <= 0; ++i) w->step();
    // Sounds of one event are made in the frame it fires.
    auto made = 新音效表();
    ASSERT_GT(p->状态_受伤, 0) << "no ATTACK event within 1.5 s of eating";
    EXPECT_LE(p->状态_受伤, 0.1f);
    EXPECT_EQ(made["音效_僵尸啃食1"] + made["音效_僵尸啃食2"], obstacle ? 0 : 1);
    EXPECT_EQ(made["音效_僵尸啃食障碍"], obstacle ? 1 : 0);
  }
}

TEST_F(啃食, AttackEventDealsNoDamageOfItsOwn) {
  开吃();
  gm->游戏属性_游戏速度 = 0;
  float hp = p->生命值_当前值;
  z->响应_事件响应_按名("ATTACK");
  EXPECT_FLOAT_EQ(p->生命值_当前值, hp);
  EXPECT_FLOAT_EQ(p->状态_受伤, 0.1f);
}

TEST_F(啃食, HeadlessZombieKeepsEatingPoseButNeitherBitesNorFlashes) {
  开吃();
  // Below the critical value: arm and head go, the zombie bleeds out.
  d->生命值_当前值 = 60;
  w->step();
  ASSERT_EQ(d->生命值_临界状态, 2);
  float hp = p->生命值_当前值;
  忘记音效();
  int bites = 0;
  for (int i = 0; i < 90; ++i) {
    w->step();
    bites += 新音效({"音效_僵尸啃食1", "音效_僵尸啃食2", "音效_僵尸啃食障碍"});
    ASSERT_EQ(d->状态机_状态, "attack");
  }
  EXPECT_FLOAT_EQ(p->生命值_当前值, hp);
  EXPECT_EQ(p->状态_受伤, 0);
  EXPECT_EQ(bites, 0);
  EXPECT_EQ(d->判断_当前目标.get(), p);
}

TEST_F(啃食, BiteThatEmptiesTheTargetSwallowsOnceThenWalksOn) {
  开吃();
  p->生命值_当前值 = 4;  // gone after three bites of 100/60
  忘记音效();
  int swallows = 0;
  for (int i = 0; i < 10; ++i) {
    w->step();
    swallows += 新音效("音效_僵尸吞噬");
  }
  EXPECT_EQ(swallows, 1);
  EXPECT_LE(p->生命值_当前值, 0);
  EXPECT_FALSE(d->判断_当前目标);
  EXPECT_EQ(d->状态机_状态, "walk");
}

TEST_F(啃食, CannotAttackDropsToStandAndWalksOnlyWithoutATarget) {
  开吃();
  d->状态_无法攻击 = true;
  w->run_frames(2);
  EXPECT_EQ(d->状态机_状态, "stand");
  float hp = p->生命值_当前值;
  float x = d->transform().position().x;
  w->run_frames(30);
  // It keeps its target, so it neither bites nor walks past the plant.
  EXPECT_EQ(d->状态机_状态, "stand");
  EXPECT_FLOAT_EQ(p->生命值_当前值, hp);
  EXPECT_FLOAT_EQ(d->transform().position().x, x);
  d->状态_无法攻击 = false;
  w->run_frames(2);
  EXPECT_EQ(d->状态机_状态, "attack");
}

TEST_F(啃食, TargetThatHidesIsDroppedAndTheZombieWalksOn) {
  开吃();
  p->状态_潜行 = 1;  // hidden from unit searches from the next status pass on
  w->run_frames(3);
  EXPECT_FALSE(d->判断_当前目标);
  EXPECT_EQ(d->状态机_状态, "walk");
}

}  // namespace
}  // namespace lb::test
