// The hot-dog imp: a blow, a splash and a dash per swing; the dash's stop in front of a
// unit that stops crossings; the splash taking each unit of its own row once.
#include "special_fixture.h"
#include "units/zombies_special/hotdog_imp.h"

namespace lb::test {
namespace {

class 热狗 : public 特殊僵尸夹具 {
 public:
  AI_热狗小鬼ai* 狗(Data_单位主属性* d) { return 行为<AI_热狗小鬼ai>(d); }
};

TEST_F(热狗, TheDashStopsHalfAUnitBeforeABlockerWhichTakesTheBlowAlone) {
  Data_单位主属性* p = 植物(-1.0f, 1, 0.4f);
  p->特性_跨越阻挡 = true;
  Data_单位主属性* q = 植物(-1.4f);  // behind it, within the splash's reach
  Data_单位主属性* z = 放("Obj_热狗小鬼", 0);
  ASSERT_GE(等到(z, "attack"), 0);
  for (int i = 0; i < 120; ++i) {
    w->step();
    ASSERT_GE(X(z), X(p) + p->判断_厚度 + 0.5f - 1e-4f);
  }
  EXPECT_NEAR(X(z), X(p) + p->判断_厚度 + 0.5f, 1e-4f);
  EXPECT_LT(p->生命值_当前值, 300);
  EXPECT_FLOAT_EQ(q->生命值_当前值, 300);
}

TEST_F(热狗, ABlowSplashesTheOtherEnemiesAheadInReachAndTheDashCarriesItThrough) {
  Data_单位主属性* p = 植物(-0.6f);
  Data_单位主属性* near = 植物(-2.0f);      // within 0.55 + 3 of its near side
  Data_单位主属性* far = 植物(-4.5f);       // beyond
  Data_单位主属性* behind = 植物(1.0f);     // behind the imp
  Data_单位主属性* other = 植物(-1.0f, 2);  // another row
  Data_单位主属性* z = 放("Obj_热狗小鬼", 0);
  ASSERT_GE(等到(z, "attack"), 0);
  while (p->生命值_当前值 == 300 && w->frame() < 600) w->step();
  const float blow = 300 - p->生命值_当前值;
  EXPECT_FLOAT_EQ(blow, z->攻击_伤害值);
  EXPECT_FLOAT_EQ(300 - near->生命值_当前值, blow);
  EXPECT_FLOAT_EQ(far->生命值_当前值, 300);
  EXPECT_FLOAT_EQ(behind->生命值_当前值, 300);
  EXPECT_FLOAT_EQ(other->生命值_当前值, 300);
  // 20² / (2 × 75) ≈ 2.67 units at the modifiers' 1.
  const float x = X(z);
  w->run_frames(30);
  EXPECT_NEAR(x - X(z), 20.0f * 20.0f / 150.0f, 0.35f);
  EXPECT_LT(X(z), X(p));
}

TEST_F(热狗, TheSplashTakesAUnitListedTwiceOnce) {
  Data_单位主属性* p = 植物(-0.6f);
  Data_单位主属性* twice = 植物(-1.5f);
  gm->单位集_添加(1, twice);  // a stale second entry
  Data_单位主属性* z = 放("Obj_热狗小鬼", 0);
  ASSERT_GE(等到(z, "attack"), 0);
  while (p->生命值_当前值 == 300 && w->frame() < 600) w->step();
  EXPECT_FLOAT_EQ(300 - twice->生命值_当前值, z->攻击_伤害值);
}

// A swing whose target is gone by its "ATTACK": a dash, no blow, no splash.
TEST_F(热狗, ASwingWithNoTargetSplashesNothing) {
  struct 例 {
    const char* 名;
    bool 销毁;
  };
  for (const 例& c : {例{"no target", false}, 例{"the target destroyed", true}}) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* p = 植物(-0.6f);
    Data_单位主属性* q = 植物(-1.5f);
    Data_单位主属性* z = 放("Obj_热狗小鬼", 0);
    ASSERT_GE(等到(z, "attack"), 0);
    if (c.销毁) {
      w->destroy(&p->object());
      w->step();
    } else {
      z->判断_当前目标 = nullptr;
    }
    狗(z)->响应_事件响应_按名("ATTACK");
    EXPECT_FLOAT_EQ(q->生命值_当前值, 300);
    EXPECT_FLOAT_EQ(狗(z)->速度, 20);
  }
}

TEST_F(热狗, HeadlessItDashesButStrikesNothing) {
  Data_单位主属性* p = 植物(-0.6f);
  Data_单位主属性* q = 植物(-1.5f);
  Data_单位主属性* z = 放("Obj_热狗小鬼", 0);
  ASSERT_GE(等到(z, "attack"), 0);
  z->生命值_当前值 = 1000;  // the bleeding must not end it before the swing
  z->生命值_临界状态 = 1;
  const float x = X(z);
  狗(z)->响应_事件响应_按名("ATTACK");
  w->run_frames(5);
  EXPECT_FLOAT_EQ(p->生命值_当前值, 300);
  EXPECT_FLOAT_EQ(q->生命值_当前值, 300);
  EXPECT_LT(X(z), x - 0.5f);
}

TEST_F(热狗, FrozenTheDashNeitherSlowsNorMoves) {
  植物(-0.6f);
  Data_单位主属性* z = 放("Obj_热狗小鬼", 0);
  ASSERT_GE(等到(z, "attack"), 0);
  z->状态_冻结 = 100;
  w->step();
  狗(z)->响应_事件响应_按名("ATTACK");
  const float x = X(z);
  w->run_frames(10);
  EXPECT_FLOAT_EQ(X(z), x);
  EXPECT_FLOAT_EQ(狗(z)->速度, 20);
}

TEST_F(热狗, ItLosesOnlyItsHeadAndBleedsOut) {
  Data_单位主属性* z = 放("Obj_热狗小鬼", 0);
  w->step();
  z->生命值_当前值 = z->生命值_临界值;
  w->step();
  EXPECT_EQ(z->生命值_临界状态, 1);
  EXPECT_EQ(掉落物数("图_掉落物_头"), 1u);
  EXPECT_EQ(掉落物数("图_掉落物_手臂"), 0u);
  z->生命值_当前值 = 0.1f;
  w->step();
  EXPECT_EQ(z->生命值_临界状态, 2);
  EXPECT_EQ(z->状态机_状态, "death");
}

}  // namespace
}  // namespace lb::test
