// The pea family as shipped: the godfather's buff on a pea placed from its card, before
// the pea's start-up; the gatling pea firing on every event without an interval; the
// split pea taking an enemy only behind it; the blast peas' chain over their own camp;
// and the gatling blast pea's jam.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/output.h"
#include "platform/armature.h"
#include "ranged_fixture.h"
#include "units/plants_ranged/pea_family.h"

namespace lb {
namespace {

class 豌豆家族 : public 远程夹具 {};

TEST_F(豌豆家族, TheGodfathersBuffLandsBeforeThePeasStartUpAndSurvivesEveryRebuild) {
  struct 例 {
    const char* 名;
    int 列, 行;
    bool 强化;
  };
  const float 基础伤害 = 模板记录("豌豆射手").攻击_伤害值;
  const float 基础生命 = 模板记录("豌豆射手").生命值_上限值;
  for (const 例& e : std::vector<例>{{"next column", 4, 3, true},
                                     {"row above", 3, 2, true},
                                     {"two columns away (4.2)", 5, 3, false},
                                     {"two rows away", 3, 5, false}}) {
    SCOPED_TRACE(e.名);
    重建();
    Data_单位主属性* 教父 = 种("豌豆教父", {列x(3), 基线(3)});
    跑(0.5f);
    ASSERT_EQ(教父->状态机_状态, "stand");
    Data_单位主属性* 豌豆 = 从卡种("豌豆射手", e.列, e.行);
    ASSERT_NE(豌豆, nullptr);
    EXPECT_EQ(教父->状态机_状态 == "spell", e.强化);
    靶(9, e.行);
    跑(4);  // many rebuilds of the damage from its base
    EXPECT_FLOAT_EQ(豌豆->攻击_伤害值, 基础伤害 + (e.强化 ? 20 : 0));
    EXPECT_FLOAT_EQ(豌豆->生命值_上限值, 基础生命 + (e.强化 ? 300 : 0));
    EXPECT_FLOAT_EQ(豌豆->属性修正_尺寸, e.强化 ? 1.15f : 1);
    std::vector<记弹> 豌豆弹;
    for (const 记弹& b : 弹)
      if (b.行 == e.行) 豌豆弹.push_back(b);
    ASSERT_FALSE(豌豆弹.empty());
    EXPECT_FLOAT_EQ(豌豆弹.back().伤害, 基础伤害 + (e.强化 ? 20 : 0));
    EXPECT_FLOAT_EQ(豌豆弹.back().缩放.y, e.强化 ? 1.15f : 1) << "its shots grow with it";
    EXPECT_NE(教父->状态机_状态, "spell") << "the spell ends";
  }
}

TEST_F(豌豆家族, ABuffAfterThePeasStartUpIsUndoneByTheNextRebuild) {
  // The order matters: the start-up takes the damage as its base, so a late buff is lost.
  Data_单位主属性* 教父 = 种("豌豆教父", {列x(3), 基线(3)});
  Data_单位主属性* 豌豆 = 种("豌豆射手", {列x(4), 基线(3)});
  跑(0.2f);
  教父->object().get<AI_豌豆教父ai>()->Buff(豌豆);
  EXPECT_FLOAT_EQ(豌豆->攻击_伤害值, 模板记录("豌豆射手").攻击_伤害值 + 20);
  跑(0.1f);
  EXPECT_FLOAT_EQ(豌豆->攻击_伤害值, 模板记录("豌豆射手").攻击_伤害值);
}

TEST_F(豌豆家族, TheGatlingPeaFiresOnEveryEventWithoutWaitingForAnInterval) {
  Data_单位主属性* d = 种("机枪豌豆", {列x(1), 基线(2)}, [](Data_单位主属性& r) {
    r.攻击_间隔 = 0;
    r.攻击_间隔上限 = 1000;
  });
  靶(5, 2);
  int 事件 = 0;
  for (auto& e : w->content().find_armature("骨骼_机枪豌豆")->clip("attack0")->events) 事件 += e.name == "ATTACK";
  ASSERT_GE(事件, 2);
  int 攻击 = 0;
  std::string last;
  for (int i = 0; i < 600; ++i) {
    步();
    if (d->状态机_状态 == "attack" && last != "attack") ++攻击;
    last = d->状态机_状态;
    EXPECT_LE(d->攻击_间隔, 0.1f) << "its timer never grows";
  }
  ASSERT_GE(攻击, 3);
  EXPECT_GE(static_cast<int>(弹.size()), (攻击 - 1) * 事件);
  EXPECT_LE(static_cast<int>(弹.size()), 攻击 * 事件);
  // The attack plays at 1.5 × the attack rate, no random factor.
  ASSERT_TRUE(等状态(d, "attack", 2));
  EXPECT_FLOAT_EQ(d->Data_Arm->time_scale, 1.5f);
}

TEST_F(豌豆家族, TheSplitPeaTakesAnEnemyOnlyBehindItAndFiresBothWays) {
  struct 例 {
    const char* 名;
    float 靶x;
    bool 出手;
  };
  for (const 例& e : std::vector<例>{{"only behind", 列x(2), true}, {"ahead", 6, true}, {"out of range behind", 列x(5) - 30, false}}) {
    SCOPED_TRACE(e.名);
    重建();
    种("裂荚豌豆", {列x(5), 基线(2)});
    靶(e.靶x, 2);
    跑(3);
    if (!e.出手) {
      EXPECT_TRUE(弹.empty());
      continue;
    }
    ASSERT_GE(弹.size(), 2u);
    EXPECT_EQ(弹[0].方向, Vec2(1, 0));
    EXPECT_FLOAT_EQ(弹[0].位置.x, 列x(5) + 1);
    EXPECT_EQ(弹[1].方向, Vec2(-1, 0));
    EXPECT_FLOAT_EQ(弹[1].位置.x, 列x(5) - 1);
    EXPECT_FLOAT_EQ(弹[1].缩放.x, -1) << "the backward pea is mirrored";
  }
}

TEST_F(豌豆家族, BlastPeasChainOverTheirOwnCampAndThawTheFrozen) {
  Data_单位主属性* a = 种("燃爆豌豆", {列x(3), 基线(3)});
  Data_单位主属性* b = 种("燃爆豌豆", {列x(4), 基线(3)});  // 2.1 from a
  Data_单位主属性* 冻 = 种("豌豆射手", {列x(3), 基线(2)}, [](Data_单位主属性& r) {  // row above, same column
    r.生命值_上限值 = r.生命值_当前值 = 5000;
  });
  Data_单位主属性* 远 = 种("豌豆射手", {列x(7), 基线(3)});  // 6.3 from b
  Data_单位主属性* 敌 = 靶(列x(3) + 0.5f, 3);
  跑(0.2f);
  冻->状态_冰冻 = 5;
  冻->状态_冻结 = 5;
  // Fire that the record reduces to nothing still ends it.
  输出::输出_伤害(nullptr, &a->object(), 0, 伤害_攻击类型::元素, 伤害_属性类型::火焰, 伤害_弹药类型::直线弹药, false);
  跑(远程帧);
  EXPECT_EQ(a->状态机_状态, "death");
  ASSERT_TRUE(跑到([&] { return b->状态机_状态 == "death"; }, 3)) << "the first blast ends the second";
  EXPECT_FLOAT_EQ(冻->状态_冰冻, 0);
  EXPECT_FLOAT_EQ(冻->状态_冻结, 0);
  EXPECT_LT(冻->生命值_当前值, 5000);
  跑(2);
  EXPECT_EQ(w->find_components<AI_燃爆豌豆ai>().size(), 0u) << "both left on their death event";
  EXPECT_FLOAT_EQ(远->生命值_当前值, 远->生命值_上限值) << "6.3 away from the second";
  EXPECT_FLOAT_EQ(敌->生命值_当前值, 敌->生命值_上限值) << "the blast spares the enemy";
}

TEST_F(豌豆家族, TheGatlingBlastPeaJamsNowAndThenAndWaitsAWholeIntervalAfter) {
  Data_单位主属性* d = 种("燃爆机关豌豆", {列x(1), 基线(2)});
  靶(5, 2);
  int 卡壳 = 0, 射击 = 0;
  std::string last;
  size_t 弹数 = 0;
  for (int i = 0; i < 60 * 60; ++i) {
    步();
    if (d->状态机_状态 == "attack_cw" && last != "attack_cw") {
      ++卡壳;
      EXPECT_EQ(弹.size(), 弹数) << "a jam fires nothing";
      EXPECT_GE(d->攻击_间隔, d->攻击_间隔上限) << "and leaves the timer full";
    }
    if (last == "attack_cw" && d->状态机_状态 == "stand") {
      EXPECT_LE(d->攻击_间隔, 远程帧 * 2) << "it counts again from 0";
    }
    射击 += 弹.size() > 弹数;
    弹数 = 弹.size();
    last = d->状态机_状态;
  }
  EXPECT_GE(卡壳, 1);
  EXPECT_LT(卡壳 * 6, 射击) << "about one in twenty";
  for (const 记弹& b : 弹) EXPECT_FLOAT_EQ(b.高度, 1.45f);
}

}  // namespace
}  // namespace lb
