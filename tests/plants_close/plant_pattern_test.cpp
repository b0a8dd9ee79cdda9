// The plant pattern as the hammer mushroom carries it: the search stagger, the sleep
// rule and waking, being unable to attack, and game speed 0. Frames are 1/60 s
// unless a case says otherwise.
#include <gtest/gtest.h>

#include "plant_fixture.h"
#include "units/plants_close/hammer_mushroom.h"

namespace lb::test {
namespace {

class 植物模式 : public 植物夹具 {
 protected:
  // An awake hammer mushroom with an enemy in reach, run until it has begun its smash.
  std::pair<Data_单位主属性*, Data_单位主属性*> 开始锤击() {
    gm->游戏属性_白天 = false;
    Data_单位主属性* e = 敌人(2.0f);
    Data_单位主属性* d = 植物("Obj_大锤菇");
    for (int n = 0; d->状态机_状态 != "attack" && n < 120; ++n) w->step();
    EXPECT_EQ(d->状态机_状态, "attack");
    return {d, e};
  }
};

TEST_F(植物模式, TheSearchStaggerAdvancesByOneFrameAndWrapsOnlyPastItsBound) {
  struct 例 {
    float 上限, 起点, dt, 期望;
  };
  const 例 表[] = {
      {1, 0, 0.25f, 0.25f},  {1, 0.5f, 0.25f, 0.75f},   {1, 0.75f, 0.25f, 1.0f},  // the sum equals the bound: kept
      {1, 1.0f, 0.25f, 0},   {0.5f, 0.25f, 0.25f, 0.5f}, {0.5f, 0.5f, 0.25f, 0},
      {1, 0.875f, 0.125f, 1.0f}, {1, 0.9375f, 0.125f, 0},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(testing::Message() << e.上限 << " " << e.起点 << " " << e.dt);
    新世界(e.dt);
    gm->检测_时间上限 = e.上限;
    gm->检测_时间点 = e.起点;
    植物("Obj_大锤菇");
    w->step();
    EXPECT_FLOAT_EQ(gm->检测_时间点, e.期望);
  }
}

TEST_F(植物模式, UnitsMadeInOneFrameGetFirstDelaysOneFrameApart) {
  新世界(0.25f);
  gm->游戏属性_白天 = false;
  敌人(2.0f);
  Data_单位主属性* a = 植物("Obj_大锤菇");
  Data_单位主属性* b = 植物("Obj_大锤菇", {0, 0});
  Data_单位主属性* c = 植物("Obj_大锤菇", {0, 0});
  w->step();
  EXPECT_FLOAT_EQ(gm->检测_时间点, 0.75f);
  // Delays 0, 0.25 and 0.5 s: the searches land in successive frames.
  EXPECT_TRUE(a->判断_当前目标);
  EXPECT_FALSE(b->判断_当前目标);
  EXPECT_FALSE(c->判断_当前目标);
  w->step();
  EXPECT_TRUE(b->判断_当前目标);
  EXPECT_FALSE(c->判断_当前目标);
  w->step();
  EXPECT_TRUE(c->判断_当前目标);
}

TEST_F(植物模式, ADaySleeperFillsItsTimerAndHoldsATargetButStrikesOnlyAfterWaking) {
  gm->游戏属性_白天 = true;
  Data_单位主属性* e = 敌人(2.0f);
  Data_单位主属性* d = 植物("Obj_大锤菇", {0, 0}, 1, [](Data_单位主属性& r) { r.攻击_间隔 = 0; });
  w->run_frames(600);
  EXPECT_EQ(d->状态机_状态, "sj");
  EXPECT_GE(d->攻击_间隔, d->攻击_间隔上限) << "its timer fills while it sleeps";
  EXPECT_EQ(d->判断_当前目标.get(), e) << "its search still sets a target";
  EXPECT_FLOAT_EQ(e->生命值_当前值, 10000) << "but it never strikes";

  // The coffee bean: "xl" plays to its "XL_END", which wakes it to "stand".
  d->状态机_状态 = "xl";
  d->特性_使用咖啡豆 = true;
  w->run_frames(20);
  EXPECT_EQ(d->状态机_状态, "xl");
  EXPECT_FLOAT_EQ(e->生命值_当前值, 10000);
  w->run_frames(100);
  EXPECT_LT(e->生命值_当前值, 10000) << "awake with a full timer it strikes at once";
}

TEST_F(植物模式, TheSleepRuleSetsTheFirstState) {
  struct 例 {
    bool 白天, 咖啡豆;
    const char* 状态;
  };
  for (const 例& c : {例{true, false, "sj"}, 例{true, true, "stand"}, 例{false, false, "stand"}}) {
    SCOPED_TRACE(testing::Message() << c.白天 << c.咖啡豆);
    新世界();
    gm->游戏属性_白天 = c.白天;
    Data_单位主属性* d = 植物("Obj_大锤菇", {0, 0}, 1, [&](Data_单位主属性& r) { r.特性_使用咖啡豆 = c.咖啡豆; });
    w->step();
    EXPECT_EQ(d->状态机_状态, c.状态);
    EXPECT_EQ(骨骼(d)->current(), std::string(c.状态) + "0");
  }
}

TEST_F(植物模式, UnableToAttackCutsTheAttackBackToStandInTheSameFrame) {
  auto [d, e] = 开始锤击();
  ASSERT_EQ(骨骼(d)->current(), "attack0");
  d->状态_无法攻击 = true;  // the record copies it into 特征_无法攻击 every frame
  w->step();
  EXPECT_EQ(d->状态机_状态, "stand");
  EXPECT_EQ(骨骼(d)->current(), "stand0") << "the attack clip is cut";
  w->run_frames(120);
  EXPECT_FLOAT_EQ(e->生命值_当前值, 10000);
  EXPECT_EQ(d->状态机_状态, "stand");
}

TEST_F(植物模式, AStunFreezesTheSmashWithoutCuttingIt) {
  auto [d, e] = 开始锤击();
  输出::输出_状态(&d->object(), "眩晕", 1);
  w->run_frames(50);
  EXPECT_EQ(d->状态机_状态, "attack") << "a stunned plant stands frozen in its attack";
  EXPECT_FLOAT_EQ(e->生命值_当前值, 10000);
  w->run_frames(60);
  EXPECT_LT(e->生命值_当前值, 10000) << "and strikes once the stun is over";
}

TEST_F(植物模式, AtGameSpeedZeroTimersStopWhileRealTimeSearchesStillSetTargets) {
  // The start-up runs one frame step of its own: 61 steps in 60 frames.
  for (float 速度 : {0.0f, 1.0f, 2.0f}) {
    SCOPED_TRACE(速度);
    新世界();
    gm->游戏属性_白天 = false;
    gm->游戏属性_游戏速度 = 速度;
    Data_单位主属性* d = 植物("Obj_大锤菇", {0, 0}, 1, [](Data_单位主属性& r) {
      r.攻击_间隔 = 0;
      r.攻击_间隔上限 = 10;
    });
    w->run_frames(60);
    EXPECT_NEAR(d->攻击_间隔, 速度 * 61 * 帧, 1e-4f);
  }

  新世界();
  gm->游戏属性_白天 = false;
  gm->游戏属性_游戏速度 = 0;
  Data_单位主属性* e = 敌人(2.0f);
  Data_单位主属性* d = 植物("Obj_大锤菇");
  w->run_frames(120);
  EXPECT_EQ(d->判断_当前目标.get(), e) << "the search runs on the engine's clock";
  EXPECT_FLOAT_EQ(e->生命值_当前值, 10000) << "but the smash's clip does not move";
  EXPECT_FLOAT_EQ(骨骼(d)->time_scale, 0);
}

TEST_F(植物模式, ATargetThatLeavesTheReachIsDroppedByTheNextFrame) {
  gm->游戏属性_白天 = true;  // asleep: it holds the target without striking
  Data_单位主属性* e = 敌人(2.0f);
  Data_单位主属性* d = 植物("Obj_大锤菇");
  w->run_frames(30);
  ASSERT_EQ(d->判断_当前目标.get(), e);
  e->transform().set_position({5, 0, 0});
  w->step();
  EXPECT_FALSE(d->判断_当前目标);
}

}  // namespace
}  // namespace lb::test
