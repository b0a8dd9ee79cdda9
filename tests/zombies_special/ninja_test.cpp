// The ninja zombie: one blow per swing, the leap over obstacles and its stop in front
// of a unit that stops crossings, and the one smoke bomb.
#include "special_fixture.h"
#include "units/zombies_special/ninja.h"

namespace lb::test {
namespace {

// The hits go through the game's own damage output, so a test sees the ninja's reaction to a hit
// as the running game would produce it.
class 忍者 : public 特殊僵尸夹具 {
 public:
  AI_忍者僵尸ai* 忍(Data_单位主属性* d) { return 行为<AI_忍者僵尸ai>(d); }
  void 打(Data_单位主属性* z, float 伤害 = 10) {
    输出::输出_伤害(nullptr, &z->object(), 伤害, 伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::直线弹药,
                    false);
  }
  // Counts by picture name over the whole world, so it relies on the fresh field each test starts
  // with.
  size_t 烟雾() const {
    size_t n = 0;
    for (auto* s : w->find_components<SpriteRenderer>())
      if (s->picture.name == "图_特效_忍者烟雾") ++n;
    return n;
  }
};

TEST_F(忍者, TheFirstHitWithNoTargetMakesItInvisibleAtSixTimesItsSpeed) {
  Data_单位主属性* z = 放("Obj_忍者僵尸", 0);
  w->run_frames(30);
  ASSERT_EQ(z->状态机_状态, "walk");
  忘记音效();
  打(z);
  EXPECT_EQ(z->状态机_状态, "run");
  EXPECT_EQ(新音效("音效_忍者僵尸烟雾弹"), 1);
  w->step();
  EXPECT_EQ(烟雾(), 1u);
  EXPECT_TRUE(z->特性_无法被单位检测);
  EXPECT_TRUE(z->特性_无法被子弹检测);
  EXPECT_FLOAT_EQ(z->颜色_透明度, 0.5f);
  // It heads toward −x, so the start minus the end is the distance run: 60 frames of 1/60 s make
  // one second, hence six times its speed.
  const float x = X(z);
  w->run_frames(60);
  EXPECT_NEAR(x - X(z), z->移动_移动速度 * 6 * 60 * dt, 0.01f);
  // One bomb only: a second hit changes nothing.
  忘记音效();
  // Stealth and state are put back by hand, so that only the spent bomb can keep this hit from
  // starting another run.
  z->状态_忍者隐身 = 0;
  z->状态机_状态 = "walk";
  打(z);
  EXPECT_EQ(z->状态机_状态, "walk");
  EXPECT_EQ(新音效("音效_忍者僵尸烟雾弹"), 0);
}

TEST_F(忍者, AHitWhileItHasATargetKeepsTheBombForLater) {
  植物(-0.5f);
  Data_单位主属性* z = 放("Obj_忍者僵尸", 0);
  ASSERT_GE(等到(z, "attack"), 0);
  打(z);
  EXPECT_TRUE(忍(z)->烟雾弹);
  EXPECT_EQ(z->状态_忍者隐身, 0);
}

TEST_F(忍者, TheInvisibleNinjaStrikesOnceASwingAndIsSeenForGood) {
  Data_单位主属性* z = 放("Obj_忍者僵尸", 0);
  w->step();
  打(z);
  // Planted after the hit: with a target already in its reach, the ninja would have kept its bomb.
  Data_单位主属性* p = 植物(-2.0f);
  ASSERT_GE(等到(z, "attack"), 0);
  EXPECT_EQ(z->状态_忍者隐身, 0);
  // Each "ATTACK" deals its damage once, whatever the frame time.
  float last = p->生命值_当前值;
  int blows = 0;
  // 150 frames are 2.5 s. Comparing each frame's loss with one blow's damage catches a blow dealt
  // twice in a frame.
  for (int i = 0; i < 150; ++i) {
    w->step();
    if (p->生命值_当前值 < last) {
      EXPECT_FLOAT_EQ(last - p->生命值_当前值, z->攻击_伤害值);
      ++blows;
      last = p->生命值_当前值;
    }
    ASSERT_NE(z->状态机_状态, "run");
  }
  EXPECT_GE(blows, 2);
  EXPECT_FALSE(z->特性_无法被单位检测);
}

TEST_F(忍者, ATargetLostInTheSwingEndsNothingUntilTheSwingEnds) {
  Data_单位主属性* p = 植物(-0.5f);
  Data_单位主属性* z = 放("Obj_忍者僵尸", 0);
  ASSERT_GE(等到(z, "attack"), 0);
  w->step();
  p->生命值_当前值 = 0;
  w->step();
  EXPECT_FALSE(z->判断_当前目标);
  EXPECT_EQ(z->状态机_状态, "attack");
  ASSERT_GE(等到(z, "stand", 120), 0);
}

TEST_F(忍者, ItLeapsOverAnObstacleButStopsInFrontOfAUnitThatStopsCrossings) {
  struct 例 {
    const char* 名;
    bool 阻挡;
  };
  for (const 例& c : {例{"an obstacle", false}, 例{"an obstacle that stops crossings", true}}) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* p = 植物(-1.0f, 1, 0.3f);
    p->判断_障碍物 = true;
    p->特性_跨越阻挡 = c.阻挡;
    Data_单位主属性* z = 放("Obj_忍者僵尸", 0);
    ASSERT_GE(等到(z, "jump"), 0);
    if (!c.阻挡) {
      ASSERT_GE(等到(z, "walk"), 0);
      // Past the far side: −1.0 − 0.3 = −1.3.
      EXPECT_LT(X(z), X(p) - p->判断_厚度);
      EXPECT_FLOAT_EQ(p->生命值_当前值, 300);
    } else {
      ASSERT_GE(等到(z, "attack"), 0);
      // Half a unit before the near side: −1.0 + 0.3 + 0.5 = −0.2.
      EXPECT_NEAR(X(z), X(p) + p->判断_厚度 + 0.5f, 1e-4f);
      EXPECT_TRUE(忍(z)->无法跳跃);
      w->run_frames(90);
      EXPECT_LT(p->生命值_当前值, 300);
      EXPECT_NE(z->状态机_状态, "jump");
    }
  }
}

}  // namespace
}  // namespace lb::test
