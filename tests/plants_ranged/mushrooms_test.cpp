// The mushroom shooters as shipped: the guard's reach for melee and its turn to an enemy
// behind, the scaredy mushroom hiding from a walker in the row above, the puff mushroom's
// two growths, and the revenge mushrooms answering a fallen mushroom only when awake.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "units/plants_ranged/mushrooms.h"
#include "plant_fixture.h"

namespace lb {
namespace {

using 蘑菇夹具 = 植物夹具;

// ---- guard mushroom ----

TEST_F(蘑菇夹具, GuardStrikesInMeleeUpToExactlyThreePointFiveAndTurnsToEnemiesBehind) {
  struct 例 {
    const char* 名;
    float x;           // the enemy's x; the guard stands at 0 and the enemy is 0.5 thick
    const char* 状态;  // the attack it starts, or "" for none
    float 朝向;
  };
  const 例 表[] = {
      {"ahead at exactly 3.5", 4.0f, "attack_jz", 1},
      {"ahead just past 3.5", 4.1f, "attack", 1},
      {"behind at 3", -3.5f, "attack_jz", -1},
      {"behind at exactly 3.5", -4.0f, "attack_jz", -1},
      {"behind at 5", -5.5f, "", 1},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* g = 植物("Obj_侍卫菇", {0, 0}, 2);
    Data_单位主属性* z = 靶({e.x, 0}, 2, [](Data_单位主属性& d) { d.判断_厚度 = 0.5f; });
    std::string 攻击;
    跑到([&] {
      if (g->状态机_状态 != "stand") 攻击 = g->状态机_状态;
      return !攻击.empty();
    }, 1.5f);
    EXPECT_EQ(攻击, e.状态);
    EXPECT_EQ(g->判断_当前方向, e.朝向);
    if (攻击 != "attack_jz") continue;
    // The strike: twice its damage, no spore.
    跑(0.6f);
    EXPECT_FLOAT_EQ(z->生命值_上限值 - z->生命值_当前值, 2 * g->攻击_伤害值);
    EXPECT_EQ(弹数(), 0u);
  }
}

TEST_F(蘑菇夹具, GuardTakesTheNearerEnemyWhateverTheListOrder) {
  Data_单位主属性* g = 植物("Obj_侍卫菇", {0, 0}, 2);
  靶({6, 0}, 2);
  Data_单位主属性* near = 靶({2, 0}, 2);
  跑(0.2f);
  EXPECT_EQ(g->判断_当前目标.get(), near);
}

TEST_F(蘑菇夹具, GuardsStrikeAfterItsTargetDiedHurtsNobodyButResetsItsTimer) {
  Data_单位主属性* g = 植物("Obj_侍卫菇", {0, 0}, 2);
  Data_单位主属性* z = 靶({2, 0}, 2);
  ASSERT_TRUE(跑到([&] { return g->状态机_状态 == "attack_jz"; }, 1));
  z->生命值_当前值 = 0;  // fails the test from the next frame on
  // The timer as the strike left it: it grows again from there in the same frame.
  float 重置 = -1;
  ASSERT_TRUE(跑到([&] {
    if (重置 < 0 && g->攻击_间隔 < 1) 重置 = g->攻击_间隔;
    return g->状态机_状态 == "stand";
  }, 1));
  EXPECT_GE(重置, 0.2f);
  EXPECT_LE(重置, 0.25f + 帧 * 1.25f);
  EXPECT_FLOAT_EQ(z->生命值_当前值, 0);
}

// ---- scaredy mushroom ----

TEST_F(蘑菇夹具, ScaredyHidesFromAWalkerCloseAheadInItsRowOrTheNextAndComesOutWhenItIsGone) {
  struct 例 {
    const char* 名;
    float dx;
    int 行;
    bool 占格;
    bool 藏;
  };
  // Enemies 0.4 thick; the scaredy mushroom stands in row 3.
  const 例 表[] = {
      {"row above, 3 ahead", 3, 2, false, true},
      {"row above, exactly 4 ahead less its thickness", 4.4f, 2, false, true},
      {"row above, 5 ahead", 5, 2, false, false},
      {"row above, behind", -2, 2, false, false},
      {"row above, holding a cell", 3, 2, true, false},
      {"its own row", 3, 3, false, true},
      {"row below", 3, 4, false, true},
      {"two rows above", 3, 1, false, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* s = 植物("Obj_胆小菇", {0, 0}, 3);
    Data_单位主属性* z = 靶({e.dx, 0}, e.行, [&](Data_单位主属性& d) {
      d.判断_厚度 = 0.4f;
      d.判断_占据格子 = e.占格;
    });
    跑(1);
    EXPECT_EQ(s->状态机_状态 == "stand_st", e.藏) << s->状态机_状态;
    EXPECT_EQ(s->判断_碰撞类型, e.藏 ? 单位_碰撞类型::低矮 : 单位_碰撞类型::地面);
    if (!e.藏) continue;
    w->destroy(&z->object());
    跑(1);
    EXPECT_EQ(s->状态机_状态, "stand");
    EXPECT_EQ(s->判断_碰撞类型, 单位_碰撞类型::地面);
  }
}

TEST_F(蘑菇夹具, ScaredyHiddenHoldsFireAndShootsOnceOut) {
  Data_单位主属性* s = 植物("Obj_胆小菇", {0, 0}, 3);
  Data_单位主属性* near = 靶({3, 0}, 2);
  靶({8, 0}, 3);
  跑(3);
  EXPECT_EQ(s->状态机_状态, "stand_st");
  EXPECT_EQ(弹数(), 0u);
  w->destroy(&near->object());
  跑(3);
  EXPECT_GE(弹数(), 1u);
}

// ---- puff mushroom ----

TEST_F(蘑菇夹具, PuffGrowsExactlyTwiceEachTimeLargerWithDoubleDamage) {
  Data_单位主属性* p = 植物("Obj_小喷菇", {0, 0}, 2);
  auto* ai = p->object().get<AI_小喷菇ai>();
  const float 尺寸 = p->属性修正_尺寸, 伤害 = p->攻击_伤害值;
  std::vector<double> 长大;
  int 层 = 0;
  for (int i = 0; i < 60 * 600; ++i) {
    w->step();
    if (ai->成长层数 != 层) {
      层 = ai->成长层数;
      长大.push_back(w->time());
    }
  }
  ASSERT_EQ(长大.size(), 2u);
  EXPECT_NEAR(长大[0], 180, 1.5);
  EXPECT_NEAR(长大[1], 360, 3);
  EXPECT_EQ(ai->成长层数, 2);
  EXPECT_NE(p->状态机_状态, "cz");
  EXPECT_NEAR(p->属性修正_尺寸, 尺寸 * 1.3f * 1.3f, 1e-4);
  EXPECT_FLOAT_EQ(p->攻击_伤害值, 4 * 伤害);
  EXPECT_EQ(p->判断_碰撞类型, 单位_碰撞类型::地面) << "grown, it is no longer low";
}

TEST_F(蘑菇夹具, PuffAsleepByDayNeverCountsTowardsItsGrowth) {
  gm->游戏属性_白天 = true;
  Data_单位主属性* p = 植物("Obj_小喷菇", {0, 0}, 2);
  auto* ai = p->object().get<AI_小喷菇ai>();
  靶({3, 0}, 2);
  跑(200);
  EXPECT_EQ(p->状态机_状态, "sj");
  EXPECT_FLOAT_EQ(ai->成长时间, 180);
  EXPECT_EQ(弹数(), 0u);
}

// ---- revenge mushroom ----

TEST_F(蘑菇夹具, RevengeMushroomsFireOnceForAFallenMushroomOfTheirRowOnlyWhenAwake) {
  struct 例 {
    const char* 名;
    const char* 状态;  // the revenge mushroom's state as the mushroom falls
    int 阵营;
    int 行;            // the fallen unit's row (the revenge mushroom stands in row 2)
    bool 蘑菇;
    size_t 弹;
  };
  const 例 表[] = {
      {"standing", "stand", 1, 2, true, 1},
      {"already attacking", "attack", 1, 2, true, 1},
      {"of the other camp", "stand", 2, 2, true, 1},
      {"asleep", "sj", 1, 2, true, 0},
      {"waking up", "xl", 1, 2, true, 0},
      {"a fallen plant that is no mushroom", "stand", 1, 2, false, 0},
      {"a mushroom of another row", "stand", 1, 3, true, 0},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* r = 植物("Obj_复仇菇", {0, 0}, 2, e.阵营);
    Data_单位主属性* v = 靶({-2, 0}, e.行, [&](Data_单位主属性& d) {
      d.设置阵营(1);
      d.种族_蘑菇 = e.蘑菇;
    });
    跑(0.5f);
    ASSERT_EQ(弹数(), 0u) << "it never shoots by itself";
    r->状态机_状态 = e.状态;
    w->destroy(&v->object());
    跑(2);
    EXPECT_EQ(弹数(), e.弹);
  }
}

TEST_F(蘑菇夹具, RevengeSporeFliesAheadFast) {
  Data_单位主属性* r = 植物("Obj_复仇菇", {0, 0}, 2);
  Data_单位主属性* v = 靶({-2, 0}, 2, [](Data_单位主属性& d) {
    d.设置阵营(1);
    d.种族_蘑菇 = true;
  });
  跑(0.2f);
  w->destroy(&v->object());
  ASSERT_TRUE(跑到([&] { return 弹数() > 0; }, 1));
  Data_子弹主属性* b = 新弹.at(0);
  EXPECT_FLOAT_EQ(b->移动_移动速度, 16);
  EXPECT_FLOAT_EQ(b->攻击_伤害值, r->攻击_伤害值 * r->属性修正_伤害值);
  EXPECT_NEAR(b->transform().position().x, 0.25f + 16 * 帧, 16 * 帧 + 1e-3f);
}

}  // namespace
}  // namespace lb
