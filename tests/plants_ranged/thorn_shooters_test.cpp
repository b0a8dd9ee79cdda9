// The thorn and sting shooters as shipped: the thorn shooter's three heights, the
// thistle's fans starting behind it and drifting across the rows, the stegosaurus
// preferring an enemy behind and striking every enemy behind with its tail, and the
// scorpion grass shooting far and stinging near with its toxin.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/status_visual.h"
#include "ranged_fixture.h"
#include "units/plants_ranged/thorn_shooters.h"

namespace lb {
namespace {

class 荆棘射手们 : public 远程夹具 {};

TEST_F(荆棘射手们, TheThornShooterFiresThreeHeightsAndCountsFromZeroAfterEach) {
  Data_单位主属性* d = 种("荆棘射手", {列x(1), 基线(2)}, [](Data_单位主属性& r) { r.状态_吃了宅宅萝卜 = 1; });
  靶(0, 2);
  std::vector<float> 出手后;
  size_t n = 0;
  // Samples the attack timer in each frame where the number of shots has grown. The three shots
  // leave in separate frames, so 出手后[i] belongs to 弹[i]; n has to be updated after the comparison
  // or no growth would be seen.
  ASSERT_TRUE(跑到([&] {
    if (弹.size() > n) 出手后.push_back(d->攻击_间隔);
    n = 弹.size();
    return 弹.size() >= 3;
  }, 6));
  ASSERT_EQ(弹.size(), 3u);
  const float 高[] = {0.9f, 0.75f, 0.6f};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(弹[i].高度, 高[i]);
    EXPECT_FLOAT_EQ(弹[i].命中, 4);
    EXPECT_FLOAT_EQ(弹[i].生命周期, 1);
    EXPECT_FLOAT_EQ(弹[i].速度, 15);
    // Compared with the template's damage rather than the live plant's, so the expected value
    // doesn't depend on anything that happened to the plant during the run.
    EXPECT_FLOAT_EQ(弹[i].伤害, 2 * 模板记录("荆棘射手").攻击_伤害值) << "times its damage modifier";
    EXPECT_FLOAT_EQ(出手后[i], 0) << "the timer restarts at 0";
  }
}

TEST_F(荆棘射手们, TheThistlesFansStartBehindAndDriftAcrossTheRows) {
  种("荆棘刺王蓟", {列x(3), 基线(3)});
  靶(列x(5), 3);
  // Six shots make two fans of three: the first starts 1 behind the plant, the second 1 ahead of
  // it, higher and with a shorter life.
  ASSERT_TRUE(跑到([&] { return 弹.size() >= 6; }, 6));
  struct 例 {
    float 出生x, dy, 高度, 生命周期;
  };
  const 例 预期[] = {{-1, 0, 0.9f, 0.7f}, {-1, 0.3f, 0.9f, 0.7f}, {-1, -0.3f, 0.9f, 0.7f},
                     {1, 0, 1.1f, 0.6f},  {1, 0.3f, 1.1f, 0.6f},  {1, -0.3f, 1.1f, 0.6f}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(弹[i].位置.x, 列x(3) + 预期[i].出生x);
    // The direction is kept as (1, dy) without normalising, so the outer thorns fly forward as
    // fast as the middle one and their drift comes on top.
    EXPECT_EQ(弹[i].方向, Vec2(1, 预期[i].dy)) << "flying forwards, drifting across";
    EXPECT_FLOAT_EQ(弹[i].缩放.x, 1);
    EXPECT_FLOAT_EQ(弹[i].高度, 预期[i].高度);
    EXPECT_FLOAT_EQ(弹[i].生命周期, 预期[i].生命周期);
    EXPECT_FLOAT_EQ(弹[i].命中, 3);
  }
  // The upward thorn of the second fan climbs 0.3 × 15 units a second: half a second on it
  // is past the row above's base line.
  Data_子弹主属性* 上 = nullptr;
  // Both fans contain an upward thorn; the one found ahead of the plant's own column is taken.
  for (auto* s : w->find_components<Data_子弹主属性>())
    if (s->移动_方向.y > 0.1f && s->transform().position().x > 列x(3)) 上 = s;
  ASSERT_NE(上, nullptr);
  const float y0 = 上->transform().position().y;
  跑(0.3f);
  // 0.3 × 15 is 4.5 units a second, so 0.3 seconds of flight should lift it by 1.35; the tolerance
  // of 0.1 absorbs frame rounding.
  EXPECT_NEAR(上->transform().position().y - y0, 0.3f * 15 * 0.3f, 0.1f);
}

struct 剑龙例 {
  const char* 名;
  float 身后距, 前方距;  // 0: none there
  const char* 状态;
};

TEST_F(荆棘射手们, TheStegosaurusPrefersTheEnemyBehindAndTailStrikesEveryoneBehind) {
  for (const 剑龙例& e : std::vector<剑龙例>{{"one behind, one ahead", 3, 5, "attack_jz"},
                                             {"ahead only", 0, 5, "attack"},
                                             {"behind beyond 4", 5, 5, "attack"},
                                             {"behind only", 3, 0, "attack_jz"}}) {
    SCOPED_TRACE(e.名);
    // Starts every case on an empty field, so enemies from the last one can't attract the plant.
    重建();
    const float x = 列x(5);
    Data_单位主属性* d = 种("荆棘剑龙", {x, 基线(3)});
    // Stays null when the case has no enemy behind. It is dereferenced only in the "attack_jz"
    // cases, and both of those place one. With a thickness of 0.3, the enemy at 5 is still 4.7
    // away, outside the tail's range of 4.
    Data_单位主属性* 后 = e.身后距 > 0 ? 靶(x - e.身后距, 3, [](Data_单位主属性& r) { r.判断_厚度 = 0.3f; }) : nullptr;
    if (e.前方距 > 0) 靶(x + e.前方距, 3);
    跑(远程帧);  // started
    ASSERT_TRUE(跑到([&] { return d->状态机_状态 != "stand"; }, 4));
    EXPECT_EQ(d->状态机_状态, e.状态);
    if (std::string(e.状态) == "attack_jz") {
      EXPECT_EQ(d->判断_当前目标.get(), 后);
      跑(1);
      EXPECT_FLOAT_EQ(失血(后), 6 * d->攻击_伤害值) << "one tail strike, six times its damage";
    }
  }
}

TEST_F(荆棘射手们, TheTailStrikesEveryEnemyBehindWithinReachAndPiercesAFrontShield) {
  const float x = 列x(6);
  Data_单位主属性* d = 种("荆棘剑龙", {x, 基线(3)});
  Data_单位主属性* 近 = 靶(x - 2, 3);
  // This armour protects only from the front, and the strike comes from the plant's far side, so
  // armour and body each lose the full amount instead of sharing it.
  Data_单位主属性* 盾 = 靶(x - 3.5f, 3, [](Data_单位主属性& r) {
    r.防具_上限值 = r.防具_当前值 = 1000;
    r.防具_特性_仅前端保护 = true;
  });
  Data_单位主属性* 远 = 靶(x - 6, 3);
  // At the same distance as 近 but one row over, so only the row can keep it from being hit.
  Data_单位主属性* 邻行 = 靶(x - 2, 2);
  ASSERT_TRUE(等状态(d, "attack_jz", 4));
  跑(1);
  const float 击 = 6 * d->攻击_伤害值;
  EXPECT_FLOAT_EQ(失血(近), 击);
  EXPECT_FLOAT_EQ(盾->防具_当前值, 1000 - 击) << "the armour takes the strike";
  EXPECT_FLOAT_EQ(失血(盾), 击) << "and the body too, through it";
  EXPECT_FLOAT_EQ(失血(远), 0);
  EXPECT_FLOAT_EQ(失血(邻行), 0);
}

// One enemy ahead of the plant and the attack it should provoke.
struct 蝎例 {
  const char* 名;
  float 距离;
  bool 临界;
  const char* 状态;
};

TEST_F(荆棘射手们, TheScorpionShootsAtFourOrMoreAndStingsBelow) {
  for (const 蝎例& e : std::vector<蝎例>{{"far", 6, false, "attack"},
                                         {"at 4 after thickness", 4.3f, false, "attack"},
                                         {"just below 4", 4.2f, false, "attack_jz"},
                                         {"near", 2, false, "attack_jz"},
                                         {"at its critical HP", 2, true, "stand"}}) {
    SCOPED_TRACE(e.名);
    重建();
    const float x = 列x(3);
    Data_单位主属性* d = 种("毒蝎草", {x, 基线(3)});
    靶(x + e.距离, 3, [&](Data_单位主属性& r) {
      // Thickness is taken off the distance before it is compared with 4: 4.3 - 0.3 = 4 still
      // shoots, while 4.2 - 0.3 = 3.9 stings.
      r.判断_厚度 = 0.3f;
      // A walking target would close in before the plant chooses its attack and blur the two cases
      // around 4.
      r.判断_前进方向 = r.判断_当前方向 = 0;  // standing
      // Raising the critical value to the current HP puts the target at its limit without any
      // damage being dealt.
      if (e.临界) r.生命值_临界值 = r.生命值_当前值;
    });
    跑(远程帧);  // started
    // The result is ignored on purpose: in the critical case the plant never leaves "stand", and
    // the wait runs its full 3 seconds.
    跑到([&] { return d->状态机_状态 != "stand"; }, 3);
    EXPECT_EQ(d->状态机_状态, e.状态);
  }
}

TEST_F(荆棘射手们, AStingPoisonsCreaturesOnceAtATimeAndComesBackAfterHalfAnInterval) {
  const float x = 列x(3);
  Data_单位主属性* d = 种("毒蝎草", {x, 基线(3)});
  Data_单位主属性* 活 = 靶(x + 2, 3);
  Data_单位主属性* 机 = 靶(x + 2.5f, 3, [](Data_单位主属性& r) { r.判断_生物 = false; });
  ASSERT_TRUE(等状态(d, "attack_jz", 3));
  ASSERT_TRUE(跑到([&] { return 失血(活) > 0; }, 2));
  const float 出手后 = d->攻击_间隔;
  // The timer restarts at half its limit after a sting, not at 0, which is why the second sting
  // below needs only about half an interval.
  EXPECT_NEAR(出手后, 0.5f * d->攻击_间隔上限, 0.1f + 1e-4f);
  EXPECT_FLOAT_EQ(失血(活), d->攻击_伤害值);
  EXPECT_FLOAT_EQ(失血(机), d->攻击_伤害值) << "both within the sting's reach";
  // A value this close to 5 can only have been set moments ago; the same check after the second
  // sting shows that the toxin was renewed and not left to run down.
  EXPECT_GT(活->状态_毒蝎草毒素, 4.9f);
  EXPECT_FLOAT_EQ(机->状态_毒蝎草毒素, 0) << "a machine takes no toxin";
  EXPECT_EQ(w->find_components<TX_毒蝎草Buff>().size(), 1u);
  // The second sting comes after about half the interval and renews the toxin, one visual.
  const float 第一 = 失血(活);
  ASSERT_TRUE(跑到([&] { return 失血(活) > 第一; }, 0.5f * d->攻击_间隔上限 + 1.5f));
  EXPECT_GT(活->状态_毒蝎草毒素, 4.9f);
  EXPECT_EQ(w->find_components<TX_毒蝎草Buff>().size(), 1u);
  EXPECT_TRUE(弹.empty()) << "stings only, no shots";
}

}  // namespace
}  // namespace lb
