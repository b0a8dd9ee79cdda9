// The close-range strikers: the first-aid radish's entrance and doubled damage modifier,
// the chomper's swallow and chewing times, the rogue flower's three spells.
#include <gtest/gtest.h>

#include "plant_fixture.h"
#include "units/plants_close/melee_strikers.h"

namespace lb::test {
namespace {

// The tests either let the plant play its clips, with 直到 running frames up to a limit, or fire a
// clip event by name through 事件. The second way checks an event's effect alone, with no frame
// passing between the setup and the result.
class 近战测试 : public 植物夹具 {
 protected:
  // setup goes in with the planting, ahead of the first frame, so it can decide the state the
  // plant starts in. That frame has run when the behaviour is returned.
  template <class AI>
  AI* 种(const std::string& 模板, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Data_单位主属性* d = 植物(模板, {0, 0}, 1, setup);
    w->step();
    return d->object().get<AI>();
  }
  static Data_单位主属性& 记(AI_单位行为* ai) { return *ai->Data_主属性; }
  static void 事件(AI_单位行为* ai, const char* e) { ai->响应_事件响应_按名(e); }
  // Runs frames until the plant's state is `状态` (at most n frames); returns the frames run.
  int 直到(Data_单位主属性& d, const std::string& 状态, int n) {
    // Returns 0 if the state already holds and n if it never came, which is why callers assert a
    // result below n.
    int k = 0;
    while (d.状态机_状态 != 状态 && k < n) {
      w->step();
      ++k;
    }
    return k;
  }
};

// ---- first-aid radish ----

TEST_F(近战测试, TheRadishsStrikeCountsTheDamageModifierTwice) {
  // The damage is 80 × modifier²: 2 gives 80 × 4 = 320, and 0.5 gives 80 × 0.25 = 20.
  for (auto [修正, 伤害] : {std::pair{1.0f, 80.0f}, {2.0f, 320.0f}, {0.5f, 20.0f}}) {
    SCOPED_TRACE(修正);
    新世界();
    auto* ai = 种<AI_急救萝卜ai>("Obj_急救萝卜");
    Data_单位主属性* e = 敌人(1.5f);
    // The event strikes the current target, so it is set by hand; no frame runs in which the plant
    // could choose one.
    记(ai).判断_当前目标 = Ref<Data_单位主属性>(e);
    记(ai).属性修正_伤害值 = 修正;
    事件(ai, "ATTACK");
    EXPECT_FLOAT_EQ(10000 - e->生命值_当前值, 伤害);
    EXPECT_FLOAT_EQ(记(ai).攻击_间隔, 0);
  }
}

TEST_F(近战测试, TheRadishLandsFirstUnlessTheEndlessRestoreMadeIt) {
  auto* 新 = 种<AI_急救萝卜ai>("Obj_急救萝卜");
  EXPECT_EQ(记(新).状态机_状态, "redy");
  // The flag has to be set through setup: after the first frame the entrance would already have
  // begun.
  auto* 存 = 种<AI_急救萝卜ai>("Obj_急救萝卜", [](Data_单位主属性& r) { r.无尽创建 = true; });
  EXPECT_EQ(记(存).状态机_状态, "stand");
  EXPECT_LT(直到(记(新), "stand", 120), 120) << "the landing clip's end stands it up";
}

TEST_F(近战测试, TheRadishTakesOnlyEnemiesAboveTheirCriticalHpWithItsThicknessAsSlack) {
  struct 例 {
    const char* 名;
    float x, 生命, 临界;
    bool 目标;
  };
  // Thickness 0.4 widens the reach at both ends: ahead to 1.8 + 0.4 = 2.2, so 2.1 is in and 2.3
  // out; behind to 0.4, so -0.3 is in and -0.5 out.
  const 例 表[] = {
      {"in front", 1.5f, 500, 100, true},
      {"at its critical HP", 1.5f, 100, 100, false},
      {"just behind, within its thickness", -0.3f, 500, 100, true},
      {"behind beyond its thickness", -0.5f, 500, 100, false},
      {"reach is the plane gap: within 1.8 + 0.4", 2.1f, 500, 100, true},
      {"beyond", 2.3f, 500, 100, false},
  };
  for (const 例& c : 表) {
    SCOPED_TRACE(c.名);
    新世界();
    auto* ai = 种<AI_急救萝卜ai>("Obj_急救萝卜", [](Data_单位主属性& r) { r.无尽创建 = true; });
    Data_单位主属性* e = 敌人(c.x, [&](Data_单位主属性& r) {
      r.生命值_当前值 = c.生命;
      r.生命值_临界值 = c.临界;
      r.判断_厚度 = 0.4f;
    });
    EXPECT_EQ(ai->判断_目标判断(e), c.目标);
  }
}

// ---- chomper ----

TEST_F(近战测试, TheChomperSwallowsSmallEnemiesWholeAndBitesTheRest) {
  struct 例 {
    const char* 名;
    int 体型;
    float 生命, 临界;
    bool 免疫;
    bool 吞;
    // A swallow sets the timer back by the chewing time: 10 - 4 = 6 s for size 0, 12 s for size 1
    // and 30 s for size 2. A bite leaves it at 10.
    float 间隔;  // the timer after the event (bound 10)
  };
  const 例 表[] = {
      {"size 0", 0, 500, 0, false, true, 4},
      {"size 1", 1, 500, 0, false, true, -2},
      {"size 2", 2, 500, 0, false, true, -20},
      {"size 3", 3, 500, 0, false, false, 10},
      {"immune", 1, 500, 0, true, false, 10},
      {"at its critical HP", 1, 100, 100, false, false, 10},
  };
  for (const 例& c : 表) {
    SCOPED_TRACE(c.名);
    新世界();
    auto* ai = 种<AI_大嘴花ai>("Obj_大嘴花");
    Data_单位主属性* e = 敌人(1.5f, [&](Data_单位主属性& r) {
      r.判断_体型 = c.体型;
      r.生命值_当前值 = c.生命;
      r.生命值_临界值 = c.临界;
      r.特性_免疫负面效果 = c.免疫;
    });
    记(ai).判断_当前目标 = Ref<Data_单位主属性>(e);
    事件(ai, "ATTACK");
    EXPECT_FLOAT_EQ(记(ai).攻击_间隔, c.间隔);
    // No frame has run since the event, so a swallowed enemy is only marked for removal and its
    // fields can still be read below.
    EXPECT_EQ(e->object().destroy_pending(), c.吞);
    // A swallow sends nothing: the unit just goes.
    EXPECT_FLOAT_EQ(c.生命 - e->生命值_当前值, c.吞 ? 0 : 40);
    EXPECT_FLOAT_EQ(e->状态_受伤, c.吞 ? 0 : 0.1f);
  }
}

TEST_F(近战测试, AChomperChewsForThirtySecondsAfterSwallowingASizeTwoEnemy) {
  auto* ai = 种<AI_大嘴花ai>("Obj_大嘴花");
  Data_单位主属性& d = 记(ai);
  // Held as a Ref because the enemy is removed during the run; a plain pointer would dangle.
  const Ref<Data_单位主属性> e(敌人(1.5f, [](Data_单位主属性& r) { r.判断_体型 = 2; }));
  ASSERT_LT(直到(d, "jj", 120), 120);
  EXPECT_FALSE(e) << "swallowed, and gone once that frame ended";
  EXPECT_NEAR(d.攻击_间隔, -20, 0.001f);
  // Chewing fills the timer at neutral speed: 30 s from −20 to the bound 10.
  EXPECT_NEAR(直到(d, "jj_end", 3000) * 帧, 30, 2 * 帧);
  EXPECT_LT(直到(d, "stand", 120), 120) << "the swallow's clip ends it";
  // Size 3 cannot be swallowed, so a renewed attack must show as lost HP.
  Data_单位主属性* 下一个 = 敌人(1.5f, [](Data_单位主属性& r) { r.判断_体型 = 3; });
  w->run_frames(90);
  EXPECT_LT(下一个->生命值_当前值, 10000) << "and then it bites again";
}

TEST_F(近战测试, TheChomperBitesOverAndOverWithoutWaitingForItsTimer) {
  auto* ai = 种<AI_大嘴花ai>("Obj_大嘴花");
  Data_单位主属性* e = 敌人(1.5f, [](Data_单位主属性& r) { r.判断_体型 = 3; });
  // About 5 s, room for five bites at 0.9 s each; asking for four leaves some slack.
  w->run_frames(300);
  EXPECT_GE((10000 - e->生命值_当前值) / 40, 4) << "one bite per clip, about every 0.9 s";
  EXPECT_FLOAT_EQ(记(ai).攻击_间隔, 10);
}

// ---- rogue flower ----

TEST_F(近战测试, WithItsSkillReadyTheRogueFlowerCastsEachSpellByChance) {
  int 次[4] = {0, 0, 0, 0};
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    新世界(帧, seed);
    auto* ai = 种<AI_无赖花ai>("Obj_无赖花");
    ai->技能_间隔 = ai->技能_间隔上限;
    敌人(2.0f);
    // Waits up to 30 frames for a plain attack that should not come. If one did, the wait would
    // stop there, the seed would count for no spell and the sum below would fall short of 60.
    直到(记(ai), "attack", 30);
    for (int n = 1; n <= 3; ++n) 次[n] += 记(ai).状态机_状态 == "spell" + std::to_string(n);
  }
  // An even draw would give about 20 of each in 60 seeds; 10 allows for chance.
  for (int n = 1; n <= 3; ++n) EXPECT_GE(次[n], 10) << "spell" << n;
  EXPECT_EQ(次[1] + 次[2] + 次[3], 60);
}

TEST_F(近战测试, ACastSpendsBothTimersEvenWhenTheTargetIsGone) {
  for (const char* e : {"SPELL1", "SPELL2", "SPELL3"}) {
    SCOPED_TRACE(e);
    新世界();
    auto* ai = 种<AI_无赖花ai>("Obj_无赖花");
    // Both timers start above zero and no target is set, so the zeros can only come from the cast
    // itself.
    ai->技能_间隔 = 8;
    记(ai).攻击_间隔 = 1.5f;
    事件(ai, e);
    EXPECT_FLOAT_EQ(ai->技能_间隔, 0);
    EXPECT_FLOAT_EQ(记(ai).攻击_间隔, 0);
  }
}

TEST_F(近战测试, TheRogueFlowersSpellsSandWaveAndBlow) {
  struct 例 {
    const char* 名;
    const char* 事件;
    float x, 速度;
    int 体型;
    bool 免疫;
    float 已击退;
    float 伤害, 击退, 晕眩, 沙子;
  };
  // Size 3 stops the wave altogether, but the blow still deals its 60 and loses only the push. The
  // wave raises a push to 3 and never lowers it: a unit already pushed by 4 keeps 4, yet is still
  // stunned for 2.
  const 例 表[] = {
      {"sand", "SPELL1", 2, 1, 1, false, 0, 0, 0, 0, 5},
      {"wave on a walker", "SPELL2", 2, 1, 1, false, 0, 0, 3, 2, 0},
      {"wave within 1.2 × reach", "SPELL2", 3.1f, 1, 1, false, 0, 0, 3, 2, 0},
      {"wave beyond", "SPELL2", 3.2f, 1, 1, false, 0, 0, 0, 0, 0},
      {"wave on a standing unit", "SPELL2", 2, 0, 1, false, 0, 0, 0, 0, 0},
      {"wave on size 3", "SPELL2", 2, 1, 3, false, 0, 0, 0, 0, 0},
      {"wave on the immune", "SPELL2", 2, 1, 1, true, 0, 0, 0, 0, 0},
      {"wave keeps a larger push", "SPELL2", 2, 1, 1, false, 4, 0, 4, 2, 0},
      {"blow", "SPELL3", 2, 1, 1, false, 0, 60, 5, 0, 0},
      {"blow on size 3", "SPELL3", 2, 1, 3, false, 0, 60, 0, 0, 0},
  };
  for (const 例& c : 表) {
    SCOPED_TRACE(c.名);
    新世界();
    auto* ai = 种<AI_无赖花ai>("Obj_无赖花");
    Data_单位主属性* e = 敌人(c.x, [&](Data_单位主属性& r) {
      r.移动_移动速度 = c.速度;
      r.判断_体型 = c.体型;
      r.特性_免疫负面效果 = c.免疫;
      r.击退_击退距离 = c.已击退;
    });
    记(ai).判断_当前目标 = Ref<Data_单位主属性>(e);
    事件(ai, c.事件);
    EXPECT_FLOAT_EQ(10000 - e->生命值_当前值, c.伤害);
    EXPECT_FLOAT_EQ(e->击退_击退距离, c.击退);
    // The direction is checked only where the spell set the push; with 4 already there, the wave's
    // 3 changes nothing.
    if (c.击退 > c.已击退) EXPECT_FLOAT_EQ(e->击退_击退方向, 1);
    EXPECT_FLOAT_EQ(e->状态_眩晕, c.晕眩);
    EXPECT_FLOAT_EQ(e->状态_沙子, c.沙子);
  }
}

TEST_F(近战测试, TheSproutsBlessingRefillsTheRogueFlowersSkillTwiceAsFast) {
  for (bool 祝福 : {false, true}) {
    SCOPED_TRACE(祝福);
    新世界();
    auto* ai = 种<AI_无赖花ai>("Obj_无赖花");
    if (祝福) 输出::输出_状态(&记(ai).object(), "小弟芽BUFF", 10);
    // Read after the blessing is given, so only the refill of the next 60 frames, one second, is
    // measured: 1 without it, 2 × 1.25 = 2.5 with it.
    const float 起 = ai->技能_间隔;
    w->run_frames(60);
    // The blessing also speeds the plant up by a quarter.
    EXPECT_NEAR(ai->技能_间隔 - 起, 祝福 ? 2 * 1.25f : 1, 0.01f);
  }
}

}  // namespace
}  // namespace lb::test
