// The sun producers: what each makes in the sandbox, under the no-sun rule, by night and
// by day; the sun-shroom's growth; the twin sunflower's mirrored suns and field-wide
// quickening; the homebody radish's mark on the zombie that eats it.
#include <gtest/gtest.h>

#include "field_fixture.h"
#include "units/plants_close/sun_producers.h"

namespace lb::test {
namespace {

class 阳光生产 : public 场上夹具 {};

// Each row plants one producer on a fresh field and compares the full list of suns it makes in 9
// s, so a missing, extra or wrongly valued sun fails alike.
TEST_F(阳光生产, WhatEachProducerMakesInTheSandboxUnderTheNoSunRuleAndByNight) {
  struct 例 {
    const char* 模板;
    bool 沙盒, 不产阳光, 夜晚;
    std::vector<int> 阳光;
    const char* 计时;  // "满": the timer fills; "停": it stands where the template put it; "": no timer
  };
  // Night halves the radish's single sun from 100 to 50 but leaves both sunflowers alone. The
  // sun-shroom needs night to be awake, so its sandbox and no-sun rows set it too; otherwise sleep
  // alone would explain the empty list.
  const 例 表[] = {
      {"Obj_向日葵", false, false, false, {25}, ""},
      {"Obj_向日葵", true, false, false, {}, "满"},
      {"Obj_向日葵", false, true, false, {}, "停"},
      {"Obj_向日葵", false, false, true, {25}, ""},
      {"Obj_双子向日葵", false, false, false, {25, 25}, ""},
      {"Obj_双子向日葵", true, false, false, {}, "满"},
      {"Obj_双子向日葵", false, true, false, {}, "停"},
      {"Obj_双子向日葵", false, false, true, {25, 25}, ""},
      {"Obj_阳光菇", false, false, false, {}, "停"},  // asleep by day
      {"Obj_阳光菇", true, false, true, {}, "满"},
      {"Obj_阳光菇", false, true, true, {}, "停"},
      {"Obj_阳光菇", false, false, true, {15}, ""},
      {"Obj_宅宅萝卜", false, false, false, {100}, ""},
      {"Obj_宅宅萝卜", true, false, false, {}, ""},
      {"Obj_宅宅萝卜", false, true, false, {}, ""},
      {"Obj_宅宅萝卜", false, false, true, {50}, ""},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(testing::Message() << e.模板 << " sandbox " << e.沙盒 << " rule " << e.不产阳光 << " night " << e.夜晚);
    SetUp();
    // The three switches are set before planting, so the producer meets them from its very first
    // frame.
    界面().沙盒模式 = e.沙盒;
    gm->游戏规则_植物不生产阳光 = e.不产阳光;
    gm->游戏属性_白天 = !e.夜晚;
    Data_单位主属性* d = 放(e.模板, 0, 3);
    ASSERT_TRUE(d);
    // Read before the run below, so a "停" row can demand exact equality: not one frame may have
    // added to the timer.
    const float 起始 = d->攻击_间隔;
    std::vector<int> 值;
    for (auto& s : 跑(秒(9))) {
      值.push_back(s.值);
      EXPECT_EQ(s.阵营, 1);
    }
    EXPECT_EQ(值, e.阳光);
    if (std::string(e.计时) == "满") {
      EXPECT_GE(d->攻击_间隔, d->攻击_间隔上限);
      EXPECT_NE(d->状态机_状态, "attack") << "no production in the sandbox";
    }
    if (std::string(e.计时) == "停") {
      EXPECT_EQ(d->攻击_间隔, 起始);
    }
    if (std::string(e.模板) == "Obj_宅宅萝卜") {
      EXPECT_EQ(d->特性_不能被铲掉, !e.沙盒) << "only the sandbox lets it be dug up";
    }
  }
}

TEST_F(阳光生产, ASunPaysItsProducersCampAsItLandsEvenAfterTheProducerIsGone) {
  Mannger_UI管理器& m = 界面();
  // Emptied first, so the 25 at the end can only be this one sun.
  m.资源_阳光 = 0;
  Data_单位主属性* d = 放("Obj_向日葵", 0, 3);
  d->攻击_间隔 = d->攻击_间隔上限;
  std::vector<新阳光> got;
  // Stepping frame by frame catches the sun in the frame it appears, while it is still at its
  // starting height. The cap of 600 frames turns a missing sun into a failed assertion instead of
  // an endless loop.
  while (got.empty() && w->frame() < 600) {
    w->step();
    got = 收阳光();
  }
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0].位置.y, 1.2f, 1e-4f);
  EXPECT_NEAR(got[0].尺寸, 1.2f, 1e-4f);
  // From here on the plant may be destroyed, so d is not read again; the payment must come from
  // the sun itself.
  d->生命值_当前值 = 0;
  跑(秒(3));
  EXPECT_EQ(m.资源_阳光, 25);
}

TEST_F(阳光生产, AProducerInItsAttackStillMakesItsSunWhenTheNoSunRuleComesOn) {
  Data_单位主属性* d = 放("Obj_向日葵", 0, 3);
  d->攻击_间隔 = d->攻击_间隔上限;
  跑(2);
  ASSERT_EQ(d->状态机_状态, "attack");
  // The rule comes on only after the attack has begun: it keeps a timer from filling but does not
  // cancel a production under way.
  gm->游戏规则_植物不生产阳光 = true;
  EXPECT_EQ(跑(秒(2)).size(), 1u);
  EXPECT_EQ(d->攻击_间隔, 0) << "and its timer stands at 0 from then on";
}

TEST_F(阳光生产, UnableToAttackTheSunflowerIsCutBackToStandWithItsTimerStillFull) {
  Data_单位主属性* d = 放("Obj_向日葵", 0, 3);
  d->攻击_间隔 = d->攻击_间隔上限;
  跑(2);
  ASSERT_EQ(d->状态机_状态, "attack");
  d->状态_沙子 = 5;  // sand: no attacks
  跑(1);
  EXPECT_EQ(d->状态机_状态, "stand");
  EXPECT_TRUE(跑(秒(1)).empty());
  d->状态_沙子 = 0;
  EXPECT_EQ(跑(秒(2)).size(), 1u) << "the full timer starts it again at once";
}

TEST_F(阳光生产, SunShroomSunsRiseFrom15To25To50AsItGrowsTwice) {
  gm->游戏属性_白天 = false;
  Data_单位主属性* d = 放("Obj_阳光菇", 0, 3);
  auto* ai = 行为<AI_阳光菇ai>(d);
  跑(1);
  const float 初始 = d->属性修正_尺寸;
  // The countdown has already run for a frame, hence the tolerance of a few dt.
  EXPECT_NEAR(ai->成长时间, 180, 3 * dt) << "180 s from its creation";
  EXPECT_NEAR(ai->成长体型, 初始 * 1.3f, 1e-5f);
  struct 阶段 {
    int 层数;
    int 阳光;
    float 尺寸;
  };
  // The rows build on one another: there is no SetUp between them, and the same plant grows from
  // row to row. Its size ends at 1.3 * 1.3 = 1.69 times the initial one.
  const 阶段 表[] = {{0, 15, 初始}, {1, 25, 初始 * 1.3f}, {2, 50, 初始 * 1.3f * 1.3f}};
  for (const 阶段& s : 表) {
    SCOPED_TRACE(s.层数);
    if (s.层数 > 0) {
      ai->成长时间 = 0;  // the 180 s are up
      跑(2);
      EXPECT_EQ(d->状态机_状态, "cz");
      跑(秒(1.5f));
      EXPECT_EQ(d->状态机_状态, "stand");
      EXPECT_EQ(d->判断_碰撞类型, 单位_碰撞类型::地面) << "grown out of its low body";
    }
    EXPECT_EQ(ai->成长层数, s.层数);
    EXPECT_NEAR(d->属性修正_尺寸, s.尺寸, 1e-4f);
    // Filling the timer by hand makes exactly one sun fall due in the next 1.5 s, whatever the
    // growth left in it.
    d->攻击_间隔 = d->攻击_间隔上限;
    auto suns = 跑(秒(1.5f));
    ASSERT_EQ(suns.size(), 1u);
    EXPECT_EQ(suns[0].值, s.阳光);
    EXPECT_NEAR(suns[0].位置.y, d->属性修正_尺寸 * 0.4f, 1e-4f);
  }
  ai->成长时间 = 0;
  跑(秒(1));
  EXPECT_EQ(d->状态机_状态, "stand") << "it grows twice only";
  EXPECT_EQ(ai->成长层数, 2);
}

TEST_F(阳光生产, AsleepTheSunShroomNeitherProducesNorGrowsAndGoesOnFromItsTimersOnceWoken) {
  Data_单位主属性* d = 放("Obj_阳光菇", 0, 3);
  auto* ai = 行为<AI_阳光菇ai>(d);
  跑(1);
  ASSERT_EQ(d->状态机_状态, "sj");
  // A value partway along shows both faults at once: a timer that ran on in sleep would exceed 23,
  // one that was reset would fall below it.
  d->攻击_间隔 = 23;
  跑(秒(3));
  EXPECT_EQ(d->攻击_间隔, 23);
  EXPECT_EQ(ai->成长时间, 180);
  d->状态机_状态 = "xl";  // a coffee bean
  d->特性_使用咖啡豆 = true;
  跑(秒(1));
  EXPECT_EQ(d->状态机_状态, "stand");
  EXPECT_LT(ai->成长时间, 180);
  EXPECT_EQ(跑(秒(2)).size(), 1u);
}

TEST_F(阳光生产, TwinSunflowerMirrorsItsSunsAndQuickensEverySunflowerOfItsCampAnywhere) {
  for (float 朝向 : {1.0f, -1.0f}) {
    SCOPED_TRACE(朝向);
    SetUp();
    Data_单位主属性* d = 放("Obj_双子向日葵", 0, 3);
    d->判断_前进方向 = 朝向;
    Data_单位主属性* 友 = 放("Obj_向日葵", 8, 1);
    Data_单位主属性* 远友 = 放("Obj_向日葵", -8, 5);
    Data_单位主属性* 敌 = 放("Obj_向日葵", 4, 3);
    敌->设置阵营(2);
    // Despite the helper's name this is an ally: the last argument puts it in camp 1, so only its
    // race can exclude it.
    Data_单位主属性* 非葵 = 敌人(2, 3, 100, 1);
    d->攻击_间隔 = d->攻击_间隔上限;
    // The other sunflowers start from empty timers, so the two suns collected below are the twin's
    // own.
    友->攻击_间隔 = 远友->攻击_间隔 = 敌->攻击_间隔 = 0;
    std::vector<新阳光> suns;
    while (suns.size() < 2 && w->frame() < 300) {
      w->step();
      for (auto& s : 收阳光()) suns.push_back(s);
    }
    ASSERT_EQ(suns.size(), 2u);
    // Facing 1 puts the first sun at x = -0.5 and the second at 0.5; facing -1 swaps them.
    EXPECT_NEAR(suns[0].位置.x, -0.5f * 朝向, 1e-4f) << "the first sun behind the plant";
    EXPECT_NEAR(suns[1].位置.x, 0.5f * 朝向, 1e-4f);
    EXPECT_EQ(友->状态_双子向日葵BUFF, 12);
    EXPECT_EQ(远友->状态_双子向日葵BUFF, 12);
    EXPECT_EQ(d->状态_双子向日葵BUFF, 0) << "not itself";
    EXPECT_EQ(敌->状态_双子向日葵BUFF, 0) << "not the other camp";
    EXPECT_EQ(非葵->状态_双子向日葵BUFF, 0) << "not an ally of another race";
  }
}

TEST_F(阳光生产, TheRadishMarksOnlyTheZombieWhoseBiteEmptiesItsHpAndMakesNoSecondSunWhenRestored) {
  struct 例 {
    伤害_弹药类型 弹药;
    float 伤害;
    bool 标记;
  };
  // Each of the last two rows changes one thing from the first: the same damage by a shot, then a
  // bite too weak to kill. Both conditions are therefore needed for the mark.
  for (const 例& e : {例{伤害_弹药类型::啃食近战, 1000, true}, 例{伤害_弹药类型::直线弹药, 1000, false},
                      例{伤害_弹药类型::啃食近战, 10, false}}) {
    SCOPED_TRACE(static_cast<int>(e.弹药));
    SetUp();
    Data_单位主属性* d = 放("Obj_宅宅萝卜", 0, 3);
    Data_单位主属性* z = 敌人(0.3f, 3);
    跑(1);
    // The radish may be destroyed by the hit, so its survival is asked through a handle and d is
    // read only while that still resolves.
    ObjectRef self = d->object().ref();
    输出::输出_伤害(&z->object(), &d->object(), e.伤害, 伤害_攻击类型::切割, 伤害_属性类型::物理, e.弹药, false);
    // Checked before another frame runs: the mark must be set within the damage call itself.
    EXPECT_EQ(z->状态_吃了宅宅萝卜, e.标记 ? 1 : 0);
    跑(1);
    EXPECT_EQ(!self.get(), e.伤害 >= 1000) << "gone once its HP is spent, by the hook or its own check";
    if (self.get()) {
      Armature* arm = d->Data_Arm.get();
      EXPECT_EQ(d->生命值_临界状态, 1) << "the hurt look";
      EXPECT_EQ(arm->display_index("嘴"), 1);
    }
  }
  SetUp();
  Object* o = w->instantiate("Obj_宅宅萝卜", Vec3(0, 0, 0));
  // The flag has to be in place before the first frame, so the radish is instantiated directly and
  // marked before anything runs.
  o->get<Data_单位主属性>()->无尽创建 = true;
  EXPECT_TRUE(跑(秒(2)).empty()) << "restored by the endless save: no second sun";
}

}  // namespace
}  // namespace lb::test
