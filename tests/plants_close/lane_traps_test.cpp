// The potato mine's life from buried to blast, whom it wakes for and whom its blast
// reaches, with its raw damage; the oil lichen's lasting coat and the camphor's poison
// ahead of it, for the living only.
#include <gtest/gtest.h>

#include "effects/status_visual.h"
#include "field_fixture.h"
#include "units/plants_close/lane_traps.h"

namespace lb::test {
namespace {

// Keeps the mine tests short. 击中 counts the hits recorded on a unit, so one blast should leave
// exactly 1, and 到出土 brings a fresh mine to its armed state without sitting through the arming
// time.
class 地雷 : public 场上夹具 {
 protected:
  int 击中(Data_单位主属性* d) { return static_cast<int>(命中(d).size()); }
  Data_单位主属性* 雷() { return 放("Obj_土豆地雷", 0, 3); }
  // Fills the timer to its bound instead of waiting, then leaves 1.5 s for the rising clip. A
  // failed ASSERT here ends only this helper; the calling test goes on.
  void 到出土(Data_单位主属性* m) {
    跑(1);
    m->攻击_间隔 = m->攻击_间隔上限;
    跑(秒(1.5f));
    ASSERT_EQ(m->状态机_状态, "stand_tz");
  }
};

TEST_F(地雷, BuriedItArmsRisesWaitsAndBlowsUpOnceUnderTheFirstEnemyInReach) {
  Data_单位主属性* m = 雷();
  struct 阶段 {
    float 秒数;
    const char* 状态;
  };
  // Arming time of the template, then the rising clip, then armed.
  跑(1);
  const float 准备 = m->攻击_间隔上限;
  // The times count from the world's first frame, not from the previous row, so the rows must stay
  // in ascending order: each pass runs on from where the last one stopped.
  for (const 阶段& s : {阶段{准备 - 1, "stand"}, 阶段{准备 + 0.2f, "tz"}, 阶段{准备 + 2, "stand_tz"}}) {
    SCOPED_TRACE(s.秒数);
    while (static_cast<float>(w->frame()) * dt < s.秒数) 跑(1);
    EXPECT_EQ(m->状态机_状态, s.状态);
  }
  EXPECT_GE(m->攻击_间隔, 准备) << "the arming time is never reset";
  Data_单位主属性* z = 敌人(3, 3);
  跑(秒(1));
  EXPECT_EQ(击中(z), 0) << "out of reach";
  z->transform().set_position({0.3f, 0, 0});
  跑(秒(0.3f));
  EXPECT_EQ(m->状态机_状态, "attack");
  EXPECT_EQ(m->生命值_当前值, 0);
  ASSERT_EQ(击中(z), 1);
  跑(秒(1));
  EXPECT_EQ(击中(z), 1) << "once";
  EXPECT_TRUE(w->find_components<AI_土豆地雷ai>().empty()) << "removed by its clip's DEATH";
}

TEST_F(地雷, EatenBeforeArmingItVanishesQuietlyArmedItBlowsUpWithoutATarget) {
  for (bool 已出土 : {false, true}) {
    SCOPED_TRACE(已出土);
    // Gives each case a field of its own; units from the previous pass must not be touched after
    // it.
    SetUp();
    Data_单位主属性* m = 雷();
    Data_单位主属性* z = 敌人(1.5f * m->攻击_范围, 3);  // out of the trigger's reach, in the blast's
    if (已出土) 到出土(m);
    else 跑(秒(1));
    // The quiet mine is destroyed during the run, so its survival is asked through a reference and
    // not through m.
    ObjectRef self = m->object().ref();
    m->生命值_当前值 = 0;
    跑(2);
    EXPECT_EQ(击中(z), 已出土 ? 1 : 0);
    EXPECT_EQ(!self.get(), !已出土) << "an armed mine stays for its blast clip";
  }
}

TEST_F(地雷, WhoSetsItOffAndWhomTheBlastReaches) {
  struct 例 {
    单位_碰撞类型 类;
    float x;
    // Set up by raising the threshold to the current HP, so the unit loses no health before the
    // blast.
    bool 临界;  // at or below its critical HP
    bool 引爆;
    bool 被炸;
    const char* 说明;
  };
  const 例 表[] = {
      {单位_碰撞类型::地面, 0.3f, false, true, true, "a walker on it"},
      {单位_碰撞类型::地底, 0.3f, false, true, true, "a digger under it"},
      {单位_碰撞类型::低空, 0.3f, false, false, false, "low flying"},
      {单位_碰撞类型::地面, 0.3f, true, false, true, "headless: hit, but no trigger"},
      {单位_碰撞类型::伏地, -0.3f, false, true, true, "prone, behind it"},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* m = 雷();
    到出土(m);
    Data_单位主属性* z = 敌人(e.x, 3);
    z->判断_碰撞类型 = e.类;
    if (e.临界) z->生命值_临界值 = z->生命值_当前值;
    跑(秒(0.5f));
    EXPECT_EQ(m->状态机_状态 == "attack", e.引爆);
    // Killing the armed mine forces the blast, which separates the two rules: the headless walker
    // is hit without having triggered it, while the low flyer is not hit even then.
    if (!e.引爆) m->生命值_当前值 = 0;  // set off by something else
    跑(2);
    EXPECT_EQ(击中(z), e.被炸 ? 1 : 0);
  }
}

TEST_F(地雷, TheBlastUsesTheRawDamageReachesTwiceTheTriggerThawsAndHitsArmourAndBody) {
  Data_单位主属性* m = 雷();
  到出土(m);
  m->属性修正_伤害值 = 3;  // kept as the game has it: the blast ignores it
  const float r = m->攻击_范围;
  Data_单位主属性* 触发 = 敌人(0.2f, 3);
  // The blast reaches 2 × r: this one stands 0.05 inside that behind the mine, the next 0.2
  // outside it ahead.
  Data_单位主属性* 远 = 敌人(-(2 * r - 0.05f), 3);
  Data_单位主属性* 更远 = 敌人(2 * r + 0.2f, 3);
  Data_单位主属性* 冻 = 敌人(0.1f, 3);
  // Both values are well above what half a second could run down, so the zeros below come from the
  // blast.
  冻->状态_冰冻 = 5;
  冻->状态_冻结 = 3;
  Data_单位主属性* 别行 = 敌人(0.1f, 4);
  跑(秒(0.5f));
  ASSERT_EQ(击中(触发), 1);
  // With the modifier at 3, a blast that applied it would record three times this value.
  EXPECT_EQ(命中(触发)[0].伤害值, m->攻击_伤害值);
  EXPECT_TRUE(命中(触发)[0].穿透);
  EXPECT_EQ(触发->object().get<植物测试钩子>()->防具命中, 1);
  EXPECT_EQ(击中(远), 1);
  EXPECT_EQ(击中(更远), 0);
  EXPECT_EQ(冻->状态_冰冻, 0);
  EXPECT_EQ(冻->状态_冻结, 0);
  EXPECT_EQ(击中(别行), 0) << "its own row only";
}

TEST_F(地雷, OilLichenCoatsGroundEnemiesOnBothSidesForGoodWithOneVisual) {
  Data_单位主属性* l = 放("Obj_油糊地衣", 0, 3);
  Data_单位主属性* 前 = 敌人(0.8f, 3);
  Data_单位主属性* 后 = 敌人(-0.8f, 3);
  后->判断_碰撞类型 = 单位_碰撞类型::低矮;
  Data_单位主属性* 飞 = 敌人(0.5f, 3);
  飞->判断_碰撞类型 = 单位_碰撞类型::低空;
  Data_单位主属性* 免 = 敌人(0.5f, 3);
  免->特性_免疫黏糊 = true;
  跑(秒(2));
  EXPECT_EQ(前->状态_油糊地衣油糊 > 9990, true);
  EXPECT_EQ(后->状态_油糊地衣油糊 > 9990, true);
  EXPECT_EQ(飞->状态_油糊地衣油糊, 0);
  EXPECT_EQ(免->状态_油糊地衣油糊, 0);
  跑(秒(8));
  // One visual for each of the two coated units, after 10 s of repeated castings.
  EXPECT_EQ(w->find_components<TX_油糊地衣油糊Buff>().size(), 2u) << "castings renew the coat without a second visual";
  (void)l;
}

TEST_F(地雷, CamphorPoisonsOnlyLivingEnemiesAheadOfIt) {
  Data_单位主属性* c = 放("Obj_毒樟木", 0, 3);
  Data_单位主属性* 前 = 敌人(3, 3);
  Data_单位主属性* 后 = 敌人(-1, 3);
  Data_单位主属性* 机 = 敌人(2, 3);
  机->判断_生物 = false;
  跑(秒(1));
  EXPECT_GT(前->状态_毒樟木毒素, 4);
  EXPECT_EQ(后->状态_毒樟木毒素, 0) << "behind it";
  EXPECT_EQ(机->状态_毒樟木毒素, 0) << "not living";
  EXPECT_EQ(w->find_components<TX_毒樟木Buff>().size(), 1u);
  EXPECT_LT(c->攻击_间隔, c->攻击_间隔上限) << "its timer restarted with the casting";
}

}  // namespace
}  // namespace lb::test
