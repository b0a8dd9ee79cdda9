// The hit-scan plants as shipped: the mangosteen's distance factors at their bounds, its
// splash on the first two close by and its raise before the interval is full; the
// sniper pea's poses by lane, its choice of target with ties to the later unit, its mark,
// the low pose kept when its target is lost, and its armour rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/status_visual.h"
#include "ranged_fixture.h"
#include "units/plants_ranged/hitscan.h"

namespace lb {
namespace {

class 即时命中 : public 远程夹具 {};

// 系数 is the expected multiple of the flower's 攻击_伤害值. 靶x is where the target stands, so its
// thickness still has to come off to give the distance.
struct 系数例 {
  const char* 名;
  float 靶x, 尺寸, 系数;
};

// With a range of 8 the factor steps at 2, 4 and 8, and a distance equal to a bound belongs to the
// farther band: x = 2.49 gives d = 1.99 and factor 5, x = 2.5 gives d = 2 and factor 2.5. The
// flower of size 1.2 shows that the bounds don't grow with it: scaled to 9.6, the range would
// still hold d = 8 and the factor would be 1, not 0.5.
TEST_F(即时命中, TheMangosteensDistanceFactorChangesAtItsBounds) {
  const float R = 模板记录("山竹花").攻击_范围;
  ASSERT_FLOAT_EQ(R, 8) << "the cases below are laid out for a range of 8";
  // The target's thickness is 0.5, so d = x − 0.5; the flower stands at x = 0.
  for (const 系数例& e : std::vector<系数例>{{"just below a quarter", 2.49f, 1, 5},
                                             {"at a quarter", 2.5f, 1, 2.5f},
                                             {"at a half", 4.5f, 1, 1},
                                             {"just below the range", 8.49f, 1, 1},
                                             {"at the range (a larger flower)", 8.5f, 1.2f, 0.5f}}) {
    SCOPED_TRACE(e.名);
    重建();
    Data_单位主属性* d = 种("山竹花", {0, 基线(3)}, [&](Data_单位主属性& r) { r.属性修正_尺寸 = e.尺寸; });
    Data_单位主属性* z = 靶(e.靶x, 3, [](Data_单位主属性& r) { r.判断_厚度 = 0.5f; });
    z->transform().set_position({e.靶x, 基线(3), 0});  // level with the flower
    // The run stops at the first loss, so the amount compared below is that of one shot.
    ASSERT_TRUE(跑到([&] { return 失血(z) > 0; }, 4));
    EXPECT_FLOAT_EQ(失血(z), e.系数 * d->攻击_伤害值);
  }
}

TEST_F(即时命中, TheBlastSplashesOnlyTheFirstTwoCloseByEachAtItsOwnDistance) {
  Data_单位主属性* d = 种("山竹花", {0, 基线(3)});
  // Zero thickness makes d equal to x. The units are placed in the order they should be met in the
  // list, which decides who gets the splash.
  auto 站 = [&](float x) {
    Data_单位主属性* z = 靶(x, 3, [](Data_单位主属性& r) { r.判断_厚度 = 0; });
    z->transform().set_position({x, 基线(3), 0});
    return z;
  };
  Data_单位主属性* T = 站(1.5f);    // the nearest: d 1.5, factor 5
  Data_单位主属性* a = 站(1.8f);    // within 0.5 of it: d 1.8, factor 5
  Data_单位主属性* b = 站(1.95f);   // d 1.95, factor 5
  Data_单位主属性* c = 站(2.0f);    // d 2.0, factor 2.5, but the third close by
  Data_单位主属性* far = 站(4.0f);  // too far from the target
  ASSERT_TRUE(跑到([&] { return 失血(T) > 0; }, 4));
  const float D = d->攻击_伤害值;
  EXPECT_FLOAT_EQ(失血(T), 5 * D);
  // A splashed unit takes half of what its own distance would give: 5 × D / 2 = 2.5 D. Had the
  // third one been splashed, it would have lost 2.5 × D / 2 = 1.25 D.
  EXPECT_FLOAT_EQ(失血(a), 5 * D / 2);
  EXPECT_FLOAT_EQ(失血(b), 5 * D / 2);
  EXPECT_FLOAT_EQ(失血(c), 0) << "only the first two in list order";
  EXPECT_FLOAT_EQ(失血(far), 0);
}

TEST_F(即时命中, TheMangosteenRaisesItsWeaponAtOnceAndFiresWhenTheIntervalIsFull) {
  Data_单位主属性* d = 种("山竹花", {0, 基线(3)}, [](Data_单位主属性& r) { r.攻击_间隔 = 0; });
  // One frame passes with nobody to shoot at, so the raise that follows answers the target's
  // arrival.
  跑(远程帧);
  Data_单位主属性* z = 靶(3, 3);
  ASSERT_TRUE(等状态(d, "qd", 0.5f));
  EXPECT_LT(d->攻击_间隔, d->攻击_间隔上限);
  ASSERT_TRUE(等状态(d, "stand_mz", 1));
  EXPECT_FLOAT_EQ(失血(z), 0);
  // The interval has been counting since before the raise, so its full length plus half a second
  // is a generous limit for the wait.
  ASSERT_TRUE(等状态(d, "attack", d->攻击_间隔上限 + 0.5f));
  ASSERT_TRUE(跑到([&] { return 失血(z) > 0; }, 1));
  w->destroy(&z->object());
  ASSERT_TRUE(等状态(d, "sq", 2)) << "no target: the weapon goes down";
  ASSERT_TRUE(等状态(d, "stand", 1));
}

struct 姿势例 {
  const char* 名;
  int 靶行;  // 0: none
  const char* 姿势;
};

// Row numbers grow downwards, so a target in row 1 is above the sniper in row 3 and one in row 5
// is below it. The unit behind is present in the last case too, where the sniper must stay in
// stand although somebody is on the field.
TEST_F(即时命中, TheSniperAimsWithAPoseForTheTargetsLane) {
  for (const 姿势例& e : std::vector<姿势例>{{"higher lane", 1, "redy_s"}, {"its own lane", 3, "redy"},
                                              {"lower lane", 5, "redy_x"}, {"nobody ahead", 0, "stand"}}) {
    SCOPED_TRACE(e.名);
    重建();
    Data_单位主属性* d = 种("狙击豌豆", {列x(2), 基线(3)}, [](Data_单位主属性& r) { r.攻击_间隔 = 0; });
    if (e.靶行) 靶(列x(8), e.靶行);
    靶(列x(1), 2);  // behind it: never taken
    跑(0.5f);
    EXPECT_EQ(d->状态机_状态, e.姿势);
    if (e.靶行) {
      EXPECT_GT(d->判断_当前目标->状态_狙击豌豆瞄准标志, 0) << "marked while it aims";
      EXPECT_EQ(w->find_components<TX_狙击豌豆瞄准标志>().size(), 1u) << "one mark, renewed";
    }
  }
}

struct 选择例 {
  const char* 名;
  int 行1;
  std::function<void(Data_单位主属性&)> 设1;
  int 行2;
  std::function<void(Data_单位主属性&)> 设2;
  int 选;  // 1 or 2
};

// An obstacle loses whichever unit comes first, even with 9000 HP against 500. Otherwise HP and
// armour are added up: 400 + 300 = 700 beats 600.
TEST_F(即时命中, TheSniperPrefersANonObstacleThenTheToughestWithTiesToTheLaterUnit) {
  auto 血 = [](float hp, float armour = 0) {
    // The returned setter runs after 血 has returned, so it must hold copies of hp and armour;
    // references to them would dangle.
    return [=](Data_单位主属性& r) {
      r.生命值_上限值 = r.生命值_当前值 = hp;
      r.防具_上限值 = r.防具_当前值 = armour;
    };
  };
  auto 障碍 = [](Data_单位主属性& r) {
    r.生命值_上限值 = r.生命值_当前值 = 9000;
    r.判断_障碍物 = true;
  };
  for (const 选择例& e : std::vector<选择例>{
           {"a non-obstacle before a tougher obstacle", 1, 障碍, 4, 血(500), 2},
           {"the obstacle after a non-obstacle still loses", 1, 血(500), 4, 障碍, 1},
           {"more HP and armour", 1, 血(400, 300), 4, 血(600), 1},
           {"a tie goes to the later lane", 1, 血(500), 4, 血(500), 2},
           {"a tie in one lane goes to the later unit", 2, 血(500), 2, 血(500), 2},
       }) {
    SCOPED_TRACE(e.名);
    重建();
    Data_单位主属性* d = 种("狙击豌豆", {列x(1), 基线(3)}, [](Data_单位主属性& r) { r.攻击_间隔 = 0; });
    Data_单位主属性* a = 靶(列x(7), e.行1, e.设1);
    // This one stands a column farther away than the first, so the ties it wins can't be put down
    // to nearness.
    Data_单位主属性* b = 靶(列x(8), e.行2, e.设2);
    跑(0.5f);
    EXPECT_EQ(d->判断_当前目标.get(), e.选 == 1 ? a : b);
  }
}

// The marked unit has 300 HP against 3000 and would lose on toughness, as the unmarked case shows.
// Only the mark differs between the two runs.
TEST_F(即时命中, AMarkedUnitPassesAnySnipersTestAtOnce) {
  for (bool 已标记 : {false, true}) {
    SCOPED_TRACE(已标记);
    重建();
    Data_单位主属性* 强 = 靶(列x(8), 1, [](Data_单位主属性& r) { r.生命值_上限值 = r.生命值_当前值 = 3000; });
    Data_单位主属性* 弱 = 靶(列x(7), 5, [](Data_单位主属性& r) { r.生命值_上限值 = r.生命值_当前值 = 300; });
    // Another sniper's mark, held while this one looks.
    if (已标记) 弱->状态_狙击豌豆瞄准标志 = 10;
    // Planted after the mark is set, so the sniper's first search already sees it.
    Data_单位主属性* d = 种("狙击豌豆", {列x(1), 基线(3)}, [](Data_单位主属性& r) { r.攻击_间隔 = 0; });
    跑(0.3f);
    EXPECT_EQ(d->判断_当前目标.get(), 已标记 ? 弱 : 强);
  }
}

TEST_F(即时命中, TheLowPoseIsKeptWhenItsTargetIsLost) {
  Data_单位主属性* d = 种("狙击豌豆", {列x(2), 基线(3)});  // interval not full: it only aims
  Data_单位主属性* z = 靶(列x(8), 5);
  ASSERT_TRUE(等状态(d, "redy_x", 1));
  w->destroy(&z->object());
  跑(1);
  EXPECT_EQ(d->状态机_状态, "redy_x") << "kept until a new target is found";
  // The state still names an aiming pose while the target reference is empty, so code that runs in
  // redy_x can't take a target for granted.
  EXPECT_FALSE(d->判断_当前目标);
  靶(列x(8), 3);
  跑(0.5f);
  EXPECT_EQ(d->状态机_状态, "redy") << "re-posed for the new one";
}

// 倍数 is the expected loss as a multiple of 攻击_伤害值; 穿透 says that the armour must come out
// untouched.
struct 护甲例 {
  const char* 名;
  std::function<void(Data_单位主属性&)> 设;
  float 倍数;
  bool 穿透;
};

TEST_F(即时命中, TheSnipersShotByArmourAndTheQuickerFollowUp) {
  for (const 护甲例& e : std::vector<护甲例>{
           {"full armour", [](Data_单位主属性& r) { r.防具_上限值 = r.防具_当前值 = 100000; }, 1.5f, false},
           {"front shield", [](Data_单位主属性& r) {
              r.防具_上限值 = r.防具_当前值 = 100000;
              r.防具_特性_仅前端保护 = true;
            }, 1, true},
           {"no armour", [](Data_单位主属性&) {}, 1, false}}) {
    SCOPED_TRACE(e.名);
    重建();
    Data_单位主属性* d = 种("狙击豌豆", {列x(1), 基线(3)}, [](Data_单位主属性& r) { r.攻击_间隔 = 100; });
    Data_单位主属性* z = 靶(列x(8), 3, e.设);
    // HP and armour are summed so that the loss is measured the same way wherever the shot lands:
    // on armour in the first case, on HP behind the shield in the second.
    const float 合计 = z->生命值_当前值 + z->防具_当前值;
    // Stopping at the first loss matters for the interval too: it is read before it can count on
    // from the 1 that the shot left.
    ASSERT_TRUE(跑到([&] { return z->生命值_当前值 + z->防具_当前值 < 合计; }, 3));
    const float 失 = 合计 - z->生命值_当前值 - z->防具_当前值;
    EXPECT_FLOAT_EQ(失, e.倍数 * d->攻击_伤害值);
    if (e.穿透) EXPECT_FLOAT_EQ(z->防具_当前值, 100000) << "the shot pierced the shield";
    EXPECT_FLOAT_EQ(d->攻击_间隔, 1) << "it lived: the next shot comes a second sooner";
  }
}

}  // namespace
}  // namespace lb
