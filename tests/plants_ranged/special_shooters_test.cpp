// The ice flower's freeze pulse on the engine clock (its own camp too), the copy pine
// cone's conversion chain over still, normally planted allies, and the cosmic apple's
// spell shots on its energy with its lights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/armature.h"
#include "projectiles/plant_shots.h"
#include "units/plants_ranged/mushrooms.h"
#include "units/plants_ranged/special_shooters.h"
#include "plant_fixture.h"

namespace lb {
namespace {

using 特殊夹具 = 植物夹具;

// ---- ice flower ----

TEST_F(特殊夹具, IceFlowerChillsEveryoneAroundItOfEitherCampButNeverItselfOrTheImmune) {
  // One unit placed near the flower, and whether the pulse should reach it.
  struct 例 {
    const char* 名;
    float dx;
    int 行;  // the flower stands in row 2
    int 阵营;
    bool 免疫冰冻, 免疫负面;
    bool 冻;
  };
  // The chilled units stand up to 4 away and at most one row off; the missed ones are 4.5 away or
  // two rows off. Each immune enemy stands at 2 in the flower's own row with just one flag set, so
  // distance can't be what spares it.
  const 例 表[] = {
      {"an enemy 3 away in the row above", 3, 1, 2, false, false, true},
      {"an ally beside it", 2.1f, 2, 1, false, false, true},
      {"an ally behind it in the row below", -4, 3, 1, false, false, true},
      {"an enemy 4.5 away", 4.5f, 2, 2, false, false, false},
      {"an enemy two rows away", 1, 4, 2, false, false, false},
      {"an enemy immune to chill", 2, 2, 2, true, false, false},
      {"an enemy immune to negative effects", 2, 2, 2, false, true, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.名);
    // Each case needs a new world, or the flower and unit of the case before would still be
    // standing there.
    SetUp();
    Data_单位主属性* f = 植物("Obj_冰花", {0, 0}, 2);
    Data_单位主属性* u = 靶({e.dx, 0}, e.行, [&](Data_单位主属性& d) {
      d.设置阵营(e.阵营);
      d.特性_免疫冰冻 = e.免疫冰冻;
      d.特性_免疫负面效果 = e.免疫负面;
    });
    跑(1.3f);
    // Only the sign is compared, because the chill starts counting down as soon as it is set.
    EXPECT_EQ(u->状态_冰冻 > 0, e.冻) << u->状态_冰冻;
    EXPECT_FLOAT_EQ(f->状态_冰冻, 0) << "never itself";
  }
}

TEST_F(特殊夹具, IceFlowerChillsAnotherIceFlowerUnlessItIsImmune) {
  for (bool 免疫 : {false, true}) {
    SCOPED_TRACE(免疫);
    SetUp();
    植物("Obj_冰花", {0, 0}, 2);
    Data_单位主属性* g = 植物("Obj_冰花", {2.1f, 0}, 2);
    // Set before the first frame runs, so the first pulse already sees it. The distance of 2.1 is
    // one at which an ally is chilled, so the flag alone makes the difference.
    g->特性_免疫冰冻 = 免疫;
    跑(1.3f);
    EXPECT_EQ(g->状态_冰冻 > 0, !免疫);
  }
}

TEST_F(特殊夹具, IceFlowerReChillsEveryPulseAndGoesOnWhilePaused) {
  植物("Obj_冰花", {0, 0}, 2);
  Data_单位主属性* z = 靶({3, 0}, 2);
  跑(1.3f);
  ASSERT_GT(z->状态_冰冻, 0);
  // At game speed 1 the chill counts down, and every pulse sets it back to 5.
  float 最低 = 5;
  // The minimum is taken after every single frame, since a sample now and then could miss the low
  // point just before a pulse. Staying above 5 - 1.2 = 3.8 means that no gap between pulses lasts
  // much over a second.
  for (int i = 0; i < 60 * 8; ++i) {
    跑(帧);
    最低 = std::min(最低, z->状态_冰冻);
  }
  EXPECT_GT(最低, 5 - 1.2f) << "it never runs down far between pulses";
  // Paused, the timers stand still but the pulse follows the engine clock.
  gm->游戏属性_游戏速度 = 0;
  跑(0.2f);
  // Lowered by hand so that only a new pulse can bring it back to 5. The exact comparison below
  // works because at game speed 0 nothing counts down after the pulse.
  z->状态_冰冻 = 0.5f;
  跑(1.3f);
  EXPECT_FLOAT_EQ(z->状态_冰冻, 5);
}

// ---- copy pine cone ----

TEST_F(特殊夹具, CopyConeConvertsStillNormalAlliesInAChainAndNothingElse) {
  行区域();
  // One ally or enemy on the grid. The defaults describe a unit that qualifies for conversion, and
  // each row that must not convert departs from them in one respect or stands too far off.
  struct 单位 {
    const char* 名;
    int 列, 行;
    int 阵营 = 1;
    bool 普通 = true;
    float 速度 = 0;
    const char* 标签 = "测试植物";
    bool 变;
  };
  // The cone goes into column 1 of row 2; each step of the chain is 2.1 on.
  const std::vector<单位> 表 = {
      {"beside it", 2, 2, 1, true, 0, "测试植物", true},
      {"two on, reached through the first", 3, 2, 1, true, 0, "测试植物", true},
      {"in the row above, through the first", 2, 1, 1, true, 0, "测试植物", true},
      {"three on, through the chain", 4, 2, 1, true, 0, "测试植物", true},
      {"a walker", 1, 3, 1, true, 0.5f, "测试植物", false},
      {"not normally planted", 5, 2, 1, false, 0, "测试植物", false},
      {"of the other camp", 1, 1, 2, true, 0, "测试植物", false},
      {"two rows away", 1, 4, 1, true, 0, "测试植物", false},
  };
  std::vector<Data_单位主属性*> us;
  for (const 单位& e : 表)
    us.push_back(靶({列(e.列), 基线(e.行)}, e.行, [&](Data_单位主属性& d) {
      d.设置阵营(e.阵营);
      d.种植判断_普通 = e.普通;
      d.移动_移动速度 = e.速度;
      d.标签 = e.标签;
    }));
  // Conversion destroys the unit, so the raw pointers in us may dangle after the run. A ref turns
  // false once its object is gone, which is how the check below tells the converted from the rest.
  std::vector<ObjectRef> refs;
  for (auto* u : us) refs.push_back(u->object().ref());
  Object* c = w->instantiate("Obj_复制松果", Vec3(列(1), 基线(2), 0));
  ASSERT_NE(c, nullptr);
  跑(帧);
  // The chain begins only when this state ends, so after one frame nothing has been converted yet.
  EXPECT_EQ(c->get<Data_单位主属性>()->状态机_状态, "redy");
  跑(6);
  int 松果 = 0;
  for (auto* d : w->find_components<Data_单位主属性>())
    if (d->标签 == "复制松果" && !d->object().destroy_pending()) {
      // Cones waiting to be destroyed are skipped, so that only those really standing are counted.
      ++松果;
      EXPECT_EQ(d->判断_阵营, 1);
      EXPECT_NE(d->状态机_状态, "redy") << "each new cone has done its own conversion";
    }
  int 变 = 0;
  for (size_t i = 0; i < 表.size(); ++i) {
    SCOPED_TRACE(表[i].名);
    EXPECT_EQ(!refs[i], 表[i].变);
    变 += 表[i].变;
  }
  // The first cone stays, and each converted ally leaves exactly one cone in its place: with four
  // converted rows that makes 1 + 4 = 5.
  EXPECT_EQ(松果, 1 + 变);
}

TEST_F(特殊夹具, ARestoredCopyConeStartsStandingAndConvertsNothing) {
  // This ally would qualify: it is normally planted, of camp 1 and 2.1 away, the same spacing that
  // carries the chain in the test above.
  Data_单位主属性* u = 靶({2.1f, 0}, 2, [](Data_单位主属性& d) {
    d.设置阵营(1);
    d.种植判断_普通 = true;
  });
  Object* c = w->instantiate("Obj_复制松果", Vec3(0, 0, 0));
  auto* d = c->get<Data_单位主属性>();
  // Must be set between instantiating and the first frame, before the cone picks its starting
  // state.
  d->无尽创建 = true;
  d->判断_行 = 2;
  跑(3);
  EXPECT_EQ(d->状态机_状态, "stand");
  EXPECT_FALSE(u->object().destroy_pending());
  EXPECT_GT(u->生命值_当前值, 0);
}

TEST_F(特殊夹具, AConvertedAllyFallsAsAnyUnitDoesSoItsDestroyHookRuns) {
  // A converted mushroom is a fallen mushroom: the awake revenge mushroom of its row
  // answers it.
  行区域();
  Data_单位主属性* r = 植物("Obj_复仇菇", {列(8), 基线(2)}, 2);
  r->种植判断_普通 = false;  // out of the cone's way
  靶({列(2), 基线(2)}, 2, [](Data_单位主属性& d) {
    d.设置阵营(1);
    d.种植判断_普通 = true;
    d.种族_蘑菇 = true;
  });
  w->instantiate("Obj_复制松果", Vec3(列(1), 基线(2), 0));
  跑(0.2f);
  // The baseline count is taken early, so the growth checked at the end comes from the two seconds
  // in which the conversion happens.
  size_t 前 = 弹数();
  跑(2);
  size_t 复仇 = 0;
  for (auto* b : w->find_components<Data_子弹主属性>())
    if (b->object().get<BAI_复仇菇子弹ai>()) ++复仇;
  // One fallen mushroom draws exactly one answer, although the conversion also puts a new cone on
  // the field.
  EXPECT_EQ(复仇, 1u);
  EXPECT_GT(弹数(), 前);
}

// ---- cosmic apple ----

TEST_F(特殊夹具, CosmicAppleSpendsItsEnergyOnSpellShotsWithItsLightsGoingOut) {
  Data_单位主属性* a = 植物("Obj_宇宙苹果", {0, 0}, 2);
  Armature* arm = a->Data_Arm.get();
  ASSERT_NE(arm, nullptr);
  // Joins the three display indices into one string, so "100" means the first light is lit and the
  // other two are dark.
  auto 灯 = [&] {
    return std::to_string(arm->display_index("指示灯1")) + std::to_string(arm->display_index("指示灯2")) +
           std::to_string(arm->display_index("指示灯"));
  };
  // Enough for a single spell shot. The target is added only after the light has been checked, so
  // the energy can't be spent before that.
  a->宇宙能量_当前值 = 1;
  跑(帧);
  EXPECT_EQ(灯(), "100");
  靶({5, 0}, 2);
  float 间隔 = -1;
  ASSERT_TRUE(跑到([&] {
    // The timer is read in the very frame the first shot appears, because it goes on changing
    // afterwards; the test for a negative value keeps later frames from overwriting it.
    if (弹数() > 0 && 间隔 < 0) 间隔 = a->攻击_间隔;
    return 弹数() > 0;
  }, 3));
  Data_子弹主属性* s = 新弹.at(0);
  EXPECT_FLOAT_EQ(s->攻击_伤害值, 5 * a->攻击_伤害值 * a->属性修正_伤害值);
  EXPECT_FLOAT_EQ(s->生命值_当前值, 8);
  EXPECT_FLOAT_EQ(s->移动_移动速度, 18);
  EXPECT_NE(s->object().get<BAI_宇宙苹果大子弹ai>(), nullptr);
  // Compared with a tolerance of just over one frame, since the timer may already have moved in
  // the frame it was sampled.
  EXPECT_NEAR(间隔, a->攻击_间隔上限 * 0.5f, 帧 * 1.25f) << "half the wait after a spell";
  EXPECT_EQ(a->宇宙能量_当前值, 0);
  跑(帧);
  EXPECT_EQ(灯(), "000");
  // The next is a normal shot, and no spell attack starts without energy.
  ASSERT_TRUE(跑到([&] { return a->状态机_状态 == "stand"; }, 1));
  bool 法术 = false;
  ASSERT_TRUE(跑到([&] {
    // Collected over every frame, so a spell attack that started and ended before the shot
    // appeared would still be noticed.
    法术 |= a->状态机_状态 == "attack_spell";
    return 弹数() > 1;
  }, 3));
  EXPECT_FALSE(法术);
  Data_子弹主属性* n = 新弹.at(0);
  EXPECT_FLOAT_EQ(n->攻击_伤害值, a->攻击_伤害值 * a->属性修正_伤害值);
  EXPECT_FLOAT_EQ(n->生命值_当前值, 1);
  EXPECT_FLOAT_EQ(n->移动_移动速度, 15);
  EXPECT_NE(n->object().get<BAI_宇宙苹果子弹ai>(), nullptr);
}

TEST_F(特殊夹具, CosmicAppleLightsShowItsEnergy) {
  Data_单位主属性* a = 植物("Obj_宇宙苹果", {0, 0}, 2);
  Armature* arm = a->Data_Arm.get();
  // The lights fill up in a fixed order, with 指示灯 the last to come on at energy 3.
  const std::pair<int, const char*> 表[] = {{0, "000"}, {1, "100"}, {2, "110"}, {3, "111"}};
  for (const auto& [e, 灯] : 表) {
    a->宇宙能量_当前值 = e;
    // The displays follow the energy only when a frame runs, not at the assignment.
    跑(帧);
    EXPECT_EQ(std::to_string(arm->display_index("指示灯1")) + std::to_string(arm->display_index("指示灯2")) +
                  std::to_string(arm->display_index("指示灯")),
              灯)
        << e;
  }
}

}  // namespace
}  // namespace lb
