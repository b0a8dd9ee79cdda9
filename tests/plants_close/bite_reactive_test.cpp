// Plants that act when hit: the demon wall nut's curse, the garlic's row change after
// 0.6 s of chewing at any frame rate, the silence apple's last bite, the charm-shroom's
// turned biter.
#include <gtest/gtest.h>

#include "effects/control_effects.h"
#include "effects/status_visual.h"
#include "plant_fixture.h"
#include "units/plants_close/bite_reactive.h"

namespace lb::test {
namespace {

// Plants stand at the origin and are hit by direct damage calls instead of by walking zombies, so
// a test decides how many hits land and how many frames pass between them. Effects set off inside
// the hit can be read at once; those that wait for the plant's own update need a step first.
class 受击测试 : public 植物夹具 {
 protected:
  Data_单位主属性* 种(const std::string& 模板, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Data_单位主属性* d = 植物(模板, {0, 0}, 1, setup);
    w->step();
    return d;
  }
  // The attacker may be null, which sends damage with no source. The defaults make a non-piercing
  // bite of 1, small enough to repeat many times.
  static void 打(Data_单位主属性* 被, Data_单位主属性* 攻, 伤害_弹药类型 t = 伤害_弹药类型::啃食近战, float 伤害 = 1) {
    输出::输出_伤害(攻 ? &攻->object() : nullptr, &被->object(), 伤害, 伤害_攻击类型::切割, 伤害_属性类型::物理, t,
                     false);
  }
  template <class T>
  size_t 数() const {
    return w->find_components<T>().size();
  }
};

TEST_F(受击测试, TheDemonWallNutCursesBitersAndStrikersOnceWithOneVisual) {
  struct 例 {
    伤害_弹药类型 弹药;
    bool 诅咒;
  };
  using A = 伤害_弹药类型;
  for (const 例& c : {例{A::啃食近战, true}, 例{A::常规近战, true}, 例{A::直线弹药, false}, 例{A::投掷弹药, false}}) {
    SCOPED_TRACE(static_cast<int>(c.弹药));
    新世界();
    Data_单位主属性* d = 种("Obj_恶魔坚果墙");
    auto* ai = d->object().get<AI_恶魔坚果墙ai>();
    Data_单位主属性* z = 敌人(1);
    for (int i = 0; i < 3; ++i) {
      打(d, z, c.弹药);
      w->step();
    }
    // A step follows the last hit, so the bound of 9.9 leaves room for the time that has already
    // run off the 10 s.
    EXPECT_EQ(z->状态_恶魔坚果墙诅咒 > 9.9f, c.诅咒) << "renewed to 10 s by every hit";
    EXPECT_EQ(数<TX_恶魔坚果墙诅咒Buff>(), c.诅咒 ? 1u : 0u);
    EXPECT_EQ(ai->受伤 > 0, c.诅咒) << "what curses also freezes";
  }
}

TEST_F(受击测试, TheDemonWallNutsCrackedLooksNeverMend) {
  Data_单位主属性* d = 种("Obj_恶魔坚果墙");
  d->生命值_当前值 = 100;
  w->step();
  EXPECT_EQ(d->生命值_临界状态, 2);
  EXPECT_EQ(骨骼(d)->display_index("身体1"), 2);
  d->生命值_当前值 = 4000;
  w->step();
  EXPECT_EQ(d->生命值_临界状态, 2);
  EXPECT_EQ(骨骼(d)->display_index("身体1"), 2);
}

TEST_F(受击测试, GarlicSendsItsBiterOnAfterSixTenthsOfASecondAtAnyFrameRate) {
  for (float dt : {1.0f / 60, 1.0f / 30, 1.0f / 20, 1.0f / 144}) {
    SCOPED_TRACE(dt);
    新世界(dt);
    Data_单位主属性* d = 种("Obj_大蒜");
    Data_单位主属性* z = 敌人(1, [](Data_单位主属性& r) { r.特性_可被大蒜换行 = true; });
    int n = 0;  // bites, one a frame
    while (n < 1000) {
      打(d, z);
      ++n;
      // Leaving before the step keeps the count to the bites that were needed and reads the biter
      // in the very frame it was dazed. At 1/60 s a frame that is about bite 36, at 1/20 s about
      // bite 12.
      if (z->状态_大蒜晕眩 > 0) break;
      w->step();
    }
    EXPECT_NEAR(n * dt, 0.6f, dt + 1e-4f);
    // The stored time must be 0.6 itself, not the sum of whole frames: at 1/144 s, 87 bites would
    // add up to about 0.604.
    EXPECT_FLOAT_EQ(z->状态_大蒜, 0.6f);
    EXPECT_EQ(数<TX_大蒜换行>(), 1u);
    for (int i = 0; i < 5; ++i) 打(d, z);
    EXPECT_EQ(数<TX_大蒜换行>(), 1u) << "a dazed biter adds nothing";
  }
}

TEST_F(受击测试, ChewingTimeStaysOnTheBiterForItsNextGarlicAndOthersJustEat) {
  Data_单位主属性* a = 种("Obj_大蒜");
  Data_单位主属性* b = 植物("Obj_大蒜", {4, 0});
  w->step();
  Data_单位主属性* z = 敌人(1, [](Data_单位主属性& r) { r.特性_可被大蒜换行 = true; });
  for (int i = 0; i < 24; ++i) 打(a, z);  // 0.4 s of chewing at 60 frames a second
  EXPECT_NEAR(z->状态_大蒜, 0.4f, 1e-4f);
  int n = 0;
  while (z->状态_大蒜晕眩 <= 0 && n < 100) {
    打(b, z);
    ++n;
  }
  EXPECT_EQ(n, 12) << "0.2 s more on the second garlic";

  Data_单位主属性* 普通 = 敌人(1);
  for (int i = 0; i < 100; ++i) 打(a, 普通);
  EXPECT_FLOAT_EQ(普通->状态_大蒜, 0) << "a zombie garlic cannot move eats it like any plant";
}

TEST_F(受击测试, GarlicShowsItsLowBandOnlyAboveItsCriticalHp) {
  Data_单位主属性* d = 种("Obj_大蒜");  // 400 HP, critical 100: bands at 298 and 199
  struct 例 {
    float 生命;
    int 段;
  };
  // One garlic goes through these values in turn, so their order matters. 80 is below the critical
  // 100 and keeps the look it had: band 2 after 150, but band 0 after 400.
  for (const 例& c : {例{300, 0}, 例{298, 1}, 例{150, 2}, 例{80, 2}, 例{400, 0}, 例{80, 0}}) {
    SCOPED_TRACE(c.生命);
    d->生命值_当前值 = c.生命;
    w->step();
    EXPECT_EQ(d->生命值_临界状态, c.段);
    EXPECT_EQ(骨骼(d)->display_index("身体"), c.段);
    EXPECT_EQ(骨骼(d)->display_index("嘴"), c.段);
  }
}

TEST_F(受击测试, OnlyTheBiteThatFinishesTheSilenceAppleSilencesAndOnlyTheFirst) {
  Data_单位主属性* d = 种("Obj_沉默苹果");
  Data_单位主属性* a = 敌人(1);
  Data_单位主属性* b = 敌人(1);
  打(d, a, 伤害_弹药类型::啃食近战, 100);
  EXPECT_FLOAT_EQ(a->状态_沉默苹果沉默, 0) << "a bite that leaves it standing does nothing";
  打(d, a, 伤害_弹药类型::啃食近战, 200);
  // No step runs between the two bites, so the second zombie still bites an apple that is already
  // finished.
  打(d, b, 伤害_弹药类型::啃食近战, 200);
  EXPECT_FLOAT_EQ(a->状态_沉默苹果沉默, 1);
  EXPECT_FLOAT_EQ(b->状态_沉默苹果沉默, 0);
  EXPECT_TRUE(d->object().destroy_pending());
  w->run_frames(60);
  EXPECT_TRUE(a->特征_无法攻击) << "silenced for good";
  EXPECT_FLOAT_EQ(a->状态_沉默苹果沉默, 1);
}

TEST_F(受击测试, AZombieImmuneToFoodPoisoningEatsTheAppleAndTheCharmShroomUnharmed) {
  for (const char* t : {"Obj_沉默苹果", "Obj_魅惑菇"}) {
    SCOPED_TRACE(t);
    新世界();
    // Night keeps the charm-shroom awake; asleep it would charm nobody and the immunity would go
    // untested.
    gm->游戏属性_白天 = false;
    Data_单位主属性* d = 种(t);
    Data_单位主属性* z = 敌人(1, [](Data_单位主属性& r) { r.特性_免疫食物中毒 = true; });
    // Taken before the hit, because the plain pointer may no longer be used once the plant is
    // destroyed.
    ObjectRef self = d->object().ref();
    打(d, z, 伤害_弹药类型::啃食近战, 1000);
    EXPECT_FLOAT_EQ(z->状态_沉默苹果沉默, 0);
    EXPECT_EQ(z->判断_阵营, 2);
    w->run_frames(2);
    EXPECT_FALSE(self) << "it goes by its HP check";
  }
}

TEST_F(受击测试, TheCharmShroomTurnsItsFirstBiterOnlyWhenAwake) {
  gm->游戏属性_白天 = true;
  Data_单位主属性* d = 种("Obj_魅惑菇");
  ASSERT_EQ(d->状态机_状态, "sj");
  Data_单位主属性* z = 敌人(1);
  打(d, z);
  EXPECT_EQ(z->判断_阵营, 2) << "asleep it is eaten like any plant";
  // A coffee bean, then the waking clip's end.
  d->状态机_状态 = "xl";
  d->特性_使用咖啡豆 = true;
  for (int i = 0; i < 120 && d->状态机_状态 != "stand"; ++i) w->step();
  ASSERT_EQ(d->状态机_状态, "stand");
  Data_单位主属性* y = 敌人(1);
  打(d, z);
  // Both bite before the plant is removed, so the second zombie tests that the charm is spent.
  打(d, y);
  EXPECT_EQ(z->判断_阵营, 1);
  EXPECT_FLOAT_EQ(z->判断_前进方向, 1);
  EXPECT_GT(z->状态_魅惑, 0);
  EXPECT_EQ(z->判断_行, 1) << "its row stays";
  EXPECT_EQ(y->判断_阵营, 2) << "only the first biter";
  EXPECT_TRUE(d->object().destroy_pending());
}

}  // namespace
}  // namespace lb::test
