// The special walker-eater as the sneaking imp shows it: the staggered search, the
// target test with its settings, the limb stages of one heavy hit, the headless
// zombie, the paused game and the imp's stealth.
#include <functional>
#include <vector>

#include "special_fixture.h"
#include "units/zombies_special/sneaking_imp.h"

namespace lb::test {
namespace {

class 套件 : public 特殊僵尸夹具 {};

// The first search comes after the manager's stagger point, and each new unit moves
// the point on by one frame time, back to 0 once past the bound.
TEST_F(套件, SearchesStartAtTheStaggerPointWhichMovesOnByAFrame) {
  struct 例 {
    float 时间点, 帧时间, 之后;
  };
  const 例 例表[] = {
      {0.97f, 0.05f, 0.0f},   // 1.02 is above the bound
      {0.5f, 0.05f, 0.55f},
      {0.75f, 0.25f, 1.0f},   // at the bound, not above it: kept
      {0.0f, 0.05f, 0.05f},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.时间点);
    新场(c.帧时间);
    gm->检测_时间点 = c.时间点;
    植物(-0.3f);
    Data_单位主属性* z = 放("Obj_潜行小鬼", 0);
    z->状态_无法移动 = true;
    w->step();  // the creation step schedules the search
    EXPECT_FLOAT_EQ(gm->检测_时间点, c.之后);
    // The first search, which finds the plant, comes within a frame of the delay.
    const double t0 = w->time();
    while (!z->判断_当前目标 && w->time() - t0 < 2) w->step();
    EXPECT_NEAR(w->time() - t0, c.时间点, c.帧时间 * 1.01);
  }
}

struct 候选 {
  float x;
  float 厚度 = 0.3f;
  std::function<void(Data_单位主属性&)> 设 = {};
};

// The imp at x = 0 faces −1 with reach 0.35; candidates in row-list order.
TEST_F(套件, TheSearchKeepsTheNearestAndATieKeepsTheHeldTarget) {
  struct 例 {
    const char* 名;
    std::vector<候选> 候选们;
    int 期望;
  };
  const 例 例表[] = {
      {"in reach at its near side", {{-0.6f}}, 0},
      {"beyond reach", {{-0.7f}}, -1},
      {"the nearest whatever the list order", {{-0.6f}, {-0.4f}, {-0.5f}}, 1},
      {"a tie without a held target: the earlier", {{-0.5f}, {-0.5f}}, 0},
      {"behind by less than its thickness: ahead", {{0.25f, 0.3f}}, 0},
      {"behind by more than its thickness", {{0.35f, 0.3f}}, -1},
      {"undetectable", {{-0.5f, 0.3f, [](Data_单位主属性& d) { d.状态_潜行 = 1; }}}, -1},
      {"underground", {{-0.5f, 0.3f, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::地底; }}}, -1},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 放("Obj_潜行小鬼", 0);
    z->状态_无法移动 = true;
    std::vector<Data_单位主属性*> ps;
    for (const 候选& k : c.候选们) {
      Data_单位主属性* p = 植物(k.x, 1, k.厚度);
      if (k.设) k.设(*p);
      ps.push_back(p);
    }
    w->run_frames(12);
    EXPECT_EQ(z->判断_当前目标.get(), c.期望 < 0 ? nullptr : ps[static_cast<size_t>(c.期望)]);
  }
}

TEST_F(套件, AnEquallyNearUnitNeverTakesTheHeldTargetsPlace) {
  Data_单位主属性* z = 放("Obj_潜行小鬼", 0);
  z->状态_无法移动 = true;
  Data_单位主属性* held = 植物(-0.5f);
  w->run_frames(12);
  ASSERT_EQ(z->判断_当前目标.get(), held);
  // Earlier in a fresh list and as near: the held target stays.
  const 单位集 before = *gm->单位集_获取(1);
  gm->单位集_清空(1);
  gm->单位集_添加(1, 植物(-0.5f));
  for (const auto& r : before) gm->单位集_添加(1, r);
  w->run_frames(12);
  EXPECT_EQ(z->判断_当前目标.get(), held);
  Data_单位主属性* nearer = 植物(-0.45f);
  w->run_frames(12);
  EXPECT_EQ(z->判断_当前目标.get(), nearer);
}

// The settings of the one zombie test, as the members' tables use them.
TEST_F(套件, TargetTestSettingsChangeOnlyTheirOwnStep) {
  using 前方 = 僵尸目标选项::前方规则;
  struct 例 {
    const char* 名;
    僵尸目标选项 选项;
    float x;  // the candidate; the held target (when any) stands at −0.3
    bool 有目标;
    std::function<void(Data_单位主属性&)> 设;
    bool 期望;
  };
  auto opt = [](auto f) {
    僵尸目标选项 o;
    f(o);
    return o;
  };
  const 例 例表[] = {
      {"slack: behind within its thickness", {}, 0.2f, false, {}, true},
      {"no slack: behind within its thickness", opt([](auto& o) { o.前方 = 前方::无余量; }), 0.2f, false, {}, false},
      {"no slack: level with it", opt([](auto& o) { o.前方 = 前方::无余量; }), 0.0f, false, {}, true},
      {"no direction test: well behind", opt([](auto& o) { o.前方 = 前方::不限; }), 0.6f, false, {}, true},
      {"nearest rule: a farther unit", {}, -0.5f, true, {}, false},
      {"no nearest rule: a farther unit", opt([](auto& o) { o.最近规则 = false; }), -0.5f, true, {}, true},
      {"reach × 1.5", opt([](auto& o) { o.范围倍率 = 1.5f; }), -0.8f, false, {}, true},
      {"reach × 1", {}, -0.8f, false, {}, false},
      {"planar reach, a row apart in y", {}, -0.3f, false, [](Data_单位主属性& d) {
         d.transform().set_position(Vec3(-0.3f, 1.0f, 0)); }, false},
      {"horizontal reach, a row apart in y", opt([](auto& o) { o.水平距离 = true; }), -0.3f, false,
       [](Data_单位主属性& d) { d.transform().set_position(Vec3(-0.3f, 1.0f, 0)); }, true},
      {"body classes: flying not among them", {}, -0.3f, false,
       [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::飞行; }, false},
      {"body classes: only ground and low", opt([](auto& o) {
         o.碰撞类型 = 碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低矮); }), -0.3f, false,
       [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::低空; }, false},
      {"undetectable", {}, -0.3f, false, [](Data_单位主属性& d) { d.特性_无法被单位检测 = true; }, false},
      {"Z-ray exception: undetectable under the ray", opt([](auto& o) { o.Z射线例外 = true; }), -0.3f, false,
       [](Data_单位主属性& d) { d.特性_无法被单位检测 = true; d.状态_Z射线 = 1; }, true},
      {"Z-ray exception: undetectable, no ray", opt([](auto& o) { o.Z射线例外 = true; }), -0.3f, false,
       [](Data_单位主属性& d) { d.特性_无法被单位检测 = true; }, false},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 放("Obj_潜行小鬼", 0);
    z->攻击_范围 = 0.4f;
    z->状态_无法移动 = true;
    w->step();
    if (c.有目标) z->判断_当前目标 = Ref<Data_单位主属性>(植物(-0.3f));
    Data_单位主属性* p = 植物(c.x);
    if (c.设) c.设(*p);
    EXPECT_EQ(行为(z)->判断_僵尸目标(p, c.选项), c.期望);
  }
}

TEST_F(套件, OneHitFromFullHealthLosesArmAndHeadAndDiesInOneFrame) {
  Data_单位主属性* z = 放("Obj_潜行小鬼", 0);
  w->step();
  忘记音效();
  输出::输出_伤害(nullptr, &z->object(), 1000, 伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::直线弹药,
                  false);
  w->step();
  EXPECT_EQ(z->生命值_临界状态, 3);
  EXPECT_EQ(z->状态机_状态, "death");
  EXPECT_EQ(新音效("音效_僵尸断肢"), 2);
  EXPECT_EQ(掉落物数("图_掉落物_手臂"), 1u);
  EXPECT_EQ(掉落物数("图_掉落物_潜行小鬼头"), 1u);
  Armature* arm = 行为(z)->骨架();
  EXPECT_EQ(arm->display_index("右手"), 1);
  for (const char* s : {"头部", "头罩", "嘴"}) EXPECT_EQ(arm->display_index(s), -1) << s;
}

// A restored imp shows its losses at once; of the pieces only its arm falls.
TEST_F(套件, ARestoredImpShedsItsArmButNotItsHead) {
  Data_单位主属性* z = 放("Obj_潜行小鬼", 0);
  z->无尽创建 = true;
  z->生命值_当前值 = 30;  // below the critical value
  w->step();
  EXPECT_EQ(z->生命值_临界状态, 2);
  EXPECT_EQ(掉落物数("图_掉落物_手臂"), 1u);
  EXPECT_EQ(掉落物数("图_掉落物_潜行小鬼头"), 0u);
}

TEST_F(套件, AHeadlessZombieInAttackBleedsAndBitesNothing) {
  Data_单位主属性* p = 植物(-0.3f);
  Data_单位主属性* z = 放("Obj_潜行小鬼", 0);
  w->run_frames(12);
  ASSERT_EQ(z->状态机_状态, "attack");
  z->生命值_当前值 = 39;  // the head falls
  w->step();
  ASSERT_EQ(z->生命值_临界状态, 2);
  const float plant = p->生命值_当前值;
  忘记音效();
  const float hp = z->生命值_当前值;
  w->run_frames(60);  // a second: its bite's "ATTACK" falls in it
  EXPECT_EQ(z->状态机_状态, "attack");
  EXPECT_FLOAT_EQ(p->生命值_当前值, plant);
  EXPECT_EQ(新音效("音效_僵尸啃食1") + 新音效("音效_僵尸啃食2"), 0);
  EXPECT_NEAR(hp - z->生命值_当前值, 30.0f, 0.6f);
}

TEST_F(套件, AtGameSpeedZeroNothingMovesBitesOrBleeds) {
  struct 例 {
    const char* 名;
    bool 植物在前;
    float 生命值;
  };
  const 例 例表[] = {{"walking", false, 160}, {"eating", true, 160}, {"bleeding", true, 30}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* p = c.植物在前 ? 植物(-0.3f) : nullptr;
    Data_单位主属性* z = 放("Obj_潜行小鬼", 0);
    w->run_frames(12);
    z->生命值_当前值 = c.生命值;
    w->step();
    gm->游戏属性_游戏速度 = 0;
    w->step();
    const float x = X(z), hp = z->生命值_当前值, php = p ? p->生命值_当前值 : 0;
    w->run_frames(120);
    EXPECT_FLOAT_EQ(X(z), x);
    EXPECT_FLOAT_EQ(z->生命值_当前值, hp);
    if (p) {
      EXPECT_FLOAT_EQ(p->生命值_当前值, php);
    }
    EXPECT_FLOAT_EQ(行为(z)->骨架()->time_scale, 0.0f);
  }
}

// Hidden from units and shots exactly while it walks.
TEST_F(套件, TheSneakingImpIsTargetableExceptWhileItWalks) {
  struct 例 {
    const char* 名;
    std::function<void(特殊僵尸夹具&, Data_单位主属性&)> 设;
    const char* 状态;
    bool 隐藏;
  };
  const 例 例表[] = {
      {"walking", {}, "walk", true},
      {"eating", [](特殊僵尸夹具& f, Data_单位主属性&) { f.植物(-0.3f); }, "attack", false},
      {"stunned in its walk", [](特殊僵尸夹具&, Data_单位主属性& d) { d.状态_眩晕 = 100; }, "walk", false},
      {"frozen in its walk", [](特殊僵尸夹具&, Data_单位主属性& d) { d.状态_冻结 = 100; }, "walk", false},
      {"under the Z-ray", [](特殊僵尸夹具&, Data_单位主属性& d) { d.状态_Z射线 = 100; }, "stand", true},
      {"held in place", [](特殊僵尸夹具&, Data_单位主属性& d) { d.状态_无法移动 = true; }, "stand", false},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 放("Obj_潜行小鬼", 0);
    if (c.设) c.设(*this, *z);
    w->run_frames(30);
    EXPECT_EQ(z->状态机_状态, c.状态);
    EXPECT_EQ(z->特性_无法被单位检测, c.隐藏);
    EXPECT_EQ(z->特性_无法被子弹检测, c.隐藏);
  }
}

TEST_F(套件, TheSneakingImpWalksAtItsFullSpeedWithNoGait) {
  Data_单位主属性* z = 放("Obj_潜行小鬼", 0);
  w->step();
  const float x = X(z);
  w->run_frames(60);
  EXPECT_NEAR(x - X(z), z->移动_移动速度 * 60 * dt, 0.02f);
}

}  // namespace
}  // namespace lb::test
