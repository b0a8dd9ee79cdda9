// The lobbers as shipped: whom the melon-pult throws at (the nearest enemy, an obstacle
// only when nothing else is in range), how it fills its lob, the cosmic melon's reload
// on its energy with its lights, and where the melon mortar's shells are sent.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/armature.h"
#include "platform/render.h"
#include "projectiles/lob_shot.h"
#include "units/plants_ranged/lobbers.h"
#include "plant_fixture.h"

namespace lb {
namespace {

using 投手夹具 = 植物夹具;

// ---- whom the melon-pult throws at ----

struct 候选 {
  float x;
  float 厚度 = 0;
  bool 障碍 = false;
  单位_碰撞类型 类 = 单位_碰撞类型::地面;
};

TEST_F(投手夹具, MelonPultTakesTheNearestEnemyAndAnObstacleOnlyWhenNothingElseIsInRange) {
  struct 例 {
    const char* 名;
    std::vector<候选> 单位;
    int 目标;  // index of the unit it should hold, −1 none
  };
  const 例 表[] = {
      {"a zombie beyond a nearer obstacle", {{2, 0, true}, {4}}, 1},
      {"only an obstacle", {{2, 0, true}}, 0},
      {"the nearer of two zombies", {{5}, {3}}, 1},
      {"thickness counts: 3.5 less 1 beats 3", {{3}, {3.5f, 1}}, 1},
      {"a tie keeps the earlier", {{3}, {3}}, 0},
      {"a flier", {{3, 0, false, 单位_碰撞类型::飞行}}, 0},
      {"a prone unit never", {{3, 0, false, 单位_碰撞类型::伏地}}, -1},
      {"behind it never", {{-1}}, -1},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* p = 植物("Obj_西瓜投手", {0, 0}, 2);
    std::vector<Data_单位主属性*> us;
    for (const 候选& c : e.单位)
      us.push_back(靶({c.x, 0}, 2, [&](Data_单位主属性& d) {
        d.判断_厚度 = c.厚度;
        d.判断_障碍物 = c.障碍;
        d.判断_碰撞类型 = c.类;
      }));
    跑(0.3f);
    EXPECT_EQ(p->判断_当前目标.get(), e.目标 < 0 ? nullptr : us[static_cast<size_t>(e.目标)]);
  }
}

TEST_F(投手夹具, AZombieComingIntoRangeTakesOverFromTheObstacle) {
  Data_单位主属性* p = 植物("Obj_西瓜投手", {0, 0}, 2);
  Data_单位主属性* o = 靶({2, 0}, 2, [](Data_单位主属性& d) { d.判断_障碍物 = true; });
  跑(0.3f);
  ASSERT_EQ(p->判断_当前目标.get(), o);
  Data_单位主属性* z = 靶({30, 0}, 2);  // out of range
  跑(0.3f);
  EXPECT_EQ(p->判断_当前目标.get(), o);
  z->transform().set_position({6, 0, 0});
  跑(4);  // the search waits for a full timer
  EXPECT_EQ(p->判断_当前目标.get(), z);
}

TEST_F(投手夹具, TheMelonIsThrownFromItsSpotToComeDownShortOfTheTargetOverTheObstacle) {
  Data_单位主属性* p = 植物("Obj_西瓜投手", {0, 0}, 2);
  Data_单位主属性* o = 靶({2, 0}, 2, [](Data_单位主属性& d) { d.判断_障碍物 = true; });
  Data_单位主属性* z = 靶({6, 0}, 2);
  ASSERT_TRUE(跑到([&] { return 弹数() > 0; }, 3));
  Data_子弹主属性* b = 新弹.at(0);
  const float k = b->判断_速度倍率;
  EXPECT_GE(k, 0.8f);
  EXPECT_LE(k, 1.2f);
  EXPECT_FLOAT_EQ(b->transform().position().x, 0);
  EXPECT_NEAR(b->移动_移动速度, k * 0.95f * 6, 1e-4f);
  EXPECT_FLOAT_EQ(b->判断_高度, 2.2f * p->属性修正_尺寸);
  EXPECT_FLOAT_EQ(b->移动_高度速度, 30 - b->判断_高度);
  EXPECT_EQ(b->判断_当前目标.get(), z);
  EXPECT_EQ(b->判断_行, 2);
  EXPECT_FLOAT_EQ(b->攻击_伤害值, p->攻击_伤害值 * p->属性修正_伤害值);
  跑(2);
  EXPECT_LT(z->生命值_当前值, z->生命值_上限值);
  EXPECT_FLOAT_EQ(o->生命值_当前值, o->生命值_上限值) << "the melon flies over the obstacle";
}

TEST_F(投手夹具, AThrownMelonRisesByItsSpeedBeforeGravityTakesItsShareEachStep) {
  植物("Obj_西瓜投手", {0, 0}, 2);
  靶({7, 0}, 2);
  ASSERT_TRUE(跑到([&] { return 弹数() > 0; }, 3));
  Ref<Data_子弹主属性> b(新弹.at(0));
  const float k = b->判断_速度倍率;
  跑(帧);  // its start-up runs a step of the frame's length, then the physics steps follow
  int 步数 = 0;
  while (b && b->生命值_当前值 > 0 && 步数 < 200) {
    const float h = b->判断_高度, v = b->移动_高度速度;
    跑(帧);
    if (!b || b->生命值_当前值 <= 0) break;
    const float t = (v - b->移动_高度速度) / 60;
    if (t == 0) continue;  // no physics step this frame
    ASSERT_NEAR(t, 0.02f * k, 1e-5f) << "one physics step of scaled time";
    // h += v × t with v as it stood before the step; then v −= 60 × t.
    ASSERT_NEAR(b->判断_高度, h + v * t, 2e-5f) << "step " << 步数;
    ++步数;
  }
  EXPECT_GT(步数, 30);
}

TEST_F(投手夹具, WithoutATargetTheThrowAimsTenAhead) {
  Data_单位主属性* p = 植物("Obj_西瓜投手", {0, 0}, 2);
  // Start a throw on a target that then leaves: the event fires all the same.
  Data_单位主属性* z = 靶({5, 0}, 2);
  ASSERT_TRUE(跑到([&] { return p->状态机_状态 == "attack"; }, 2));
  w->destroy(&z->object());
  ASSERT_TRUE(跑到([&] { return 弹数() > 0; }, 2));
  Data_子弹主属性* b = 新弹.at(0);
  EXPECT_NEAR(b->移动_移动速度, b->判断_速度倍率 * 0.95f * 10, 1e-4f);
  EXPECT_FALSE(b->判断_当前目标);
}

// ---- cosmic melon ----

TEST_F(投手夹具, CosmicMelonPaysOneEnergyForEachReloadAndShowsWhatIsLeft) {
  Data_单位主属性* c = 植物("Obj_宇宙西瓜", {0, 0}, 2);
  Armature* arm = c->Data_Arm.get();
  ASSERT_NE(arm, nullptr);
  auto 灯 = [&] {
    return std::to_string(arm->display_index("灯1")) + std::to_string(arm->display_index("灯11")) +
           std::to_string(arm->display_index("灯"));
  };
  c->宇宙能量_当前值 = 2;
  靶({5, 0}, 2);
  跑(帧);
  EXPECT_EQ(灯(), "110");
  // First throw, then a reload at once (energy 1), a throw, a reload (energy 0), a
  // throw, and a wait with every light off.
  ASSERT_TRUE(跑到([&] { return 弹数() == 1; }, 5));
  ASSERT_TRUE(跑到([&] { return c->状态机_状态 == "tz"; }, 3));
  EXPECT_EQ(c->宇宙能量_当前值, 1);
  跑(帧);
  EXPECT_EQ(灯(), "100");
  ASSERT_TRUE(跑到([&] { return 弹数() == 2; }, 6));
  ASSERT_TRUE(跑到([&] { return 弹数() == 3; }, 8));
  跑(3);
  EXPECT_EQ(c->状态机_状态, "stand_tz");
  EXPECT_EQ(c->宇宙能量_当前值, 0);
  EXPECT_EQ(灯(), "000");
  跑(10);
  EXPECT_EQ(弹数(), 3u) << "without energy it never reloads";
}

TEST_F(投手夹具, CosmicMelonShotFallsWhereItWasAimedAndSkipsUnitsAtTheirCriticalHp) {
  Data_单位主属性* c = 植物("Obj_宇宙西瓜", {0, 0}, 2);
  Data_单位主属性* weak = 靶({3, 0}, 2, [](Data_单位主属性& d) {
    d.生命值_临界值 = 200000;  // at or below its critical HP: no target
  });
  (void)weak;
  跑(1);
  EXPECT_FALSE(c->判断_当前目标);
  Data_单位主属性* z = 靶({5, 0}, 2);
  ASSERT_TRUE(跑到([&] { return 弹数() > 0; }, 4));
  EXPECT_EQ(c->判断_当前目标.get(), z);
  Data_子弹主属性* b = 新弹.at(0);
  EXPECT_FALSE(b->判断_当前目标) << "its melon does not track";
  EXPECT_FLOAT_EQ(b->判断_高度, 2.5f * c->属性修正_尺寸);
  EXPECT_NEAR(b->移动_移动速度, b->判断_速度倍率 * 0.95f * 5, 1e-4f);
}

// ---- melon mortar ----

TEST_F(投手夹具, MortarShellsGoToTheTargetsRowAndTheRowsBesideItNeverOffTheField) {
  struct 例 {
    const char* 名;
    int 目标行;
    int 最大行数;
    std::set<int> 行;  // the rows shells may be sent to
  };
  const 例 表[] = {
      {"target in the top row", 1, 5, {1, 2}},
      {"target in the middle", 2, 5, {1, 2, 3}},
      {"target in the bottom row", 5, 5, {4, 5}},
      {"a one-row field", 1, 1, {1}},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.名);
    SetUp();
    gm->最大行数 = e.最大行数;
    const int 炮行 = e.目标行 == 1 ? std::min(2, e.最大行数) : e.目标行 - 1;
    Data_单位主属性* m = 植物("Obj_西瓜迫击炮", {0, 0}, 炮行);
    m->攻击_间隔上限 = 0.2f;
    // The target stands in its own row's place: 2.5 per row from the mortar's.
    Data_单位主属性* z = 靶({4, -2.5f * static_cast<float>(e.目标行 - 炮行)}, e.目标行);
    std::set<int> 行;
    std::vector<Data_子弹主属性*> 弹;
    for (int i = 0; i < 60 * 12; ++i) {
      跑(帧);
      for (auto* b : 新弹) 弹.push_back(b);
      for (auto* b : 新弹) 行.insert(b->判断_行);
    }
    ASSERT_EQ(m->判断_当前目标.get(), z);
    ASSERT_GE(弹.size(), 24u);
    EXPECT_EQ(弹.size() % 3, 0u) << "three shells an attack";
    EXPECT_EQ(行, e.行) << "every row it may send to, and none other";
  }
}

TEST_F(投手夹具, MortarShellsLandWithinThreeOfTheTargetAndFollowNoOne) {
  Data_单位主属性* m = 植物("Obj_西瓜迫击炮", {0, 0}, 2);
  m->攻击_间隔上限 = 0.2f;
  靶({5, 0}, 2);
  std::vector<Data_子弹主属性*> 弹;
  for (int i = 0; i < 60 * 6; ++i) {
    跑(帧);
    for (auto* b : 新弹) {
      // Where it comes down at scaled time 1.
      const float k = b->判断_速度倍率;
      const float 落x = b->transform().position().x + b->移动_方向.x * b->移动_移动速度 / k;
      EXPECT_GE(落x, (5 - 3) * 0.95f - 1e-3f);
      EXPECT_LE(落x, (5 + 3) * 0.95f + 1e-3f);
      EXPECT_FALSE(b->判断_当前目标);
      EXPECT_FLOAT_EQ(b->判断_高度, 2.4f * m->属性修正_尺寸);
      EXPECT_FLOAT_EQ(b->攻击_伤害值, m->攻击_伤害值 * m->属性修正_伤害值);
      弹.push_back(b);
    }
  }
  EXPECT_GE(弹.size(), 9u);
}

TEST_F(投手夹具, NoMortarShellFliesBehindItEvenAtATargetCloserThanItsScatter) {
  Data_单位主属性* m = 植物("Obj_西瓜迫击炮", {0, 0}, 2);
  m->攻击_间隔上限 = 0.2f;
  靶({2, 0}, 2);  // landing points drawn within 3 of it lie behind the mortar too
  std::vector<Ref<Data_子弹主属性>> 弹;
  int 向后 = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    跑(帧);
    for (auto* b : 新弹) 弹.emplace_back(b);
    for (auto& b : 弹)
      if (b && b->生命值_当前值 > 0 && b->transform().position().x < 0) ++向后;
  }
  ASSERT_GE(弹.size(), 24u);
  EXPECT_EQ(向后, 0) << "a shell along the mortar's facing stays in front of it";
}

TEST_F(投手夹具, AMortarLoadedWithIceMelonsThrowsIceMelonsAndShowsThem) {
  Data_单位主属性* m = 植物("Obj_西瓜迫击炮", {0, 0}, 2);
  auto* ai = m->object().get<AI_西瓜迫击炮ai>();
  w->send(&ai->object(), "装填", std::string("冰西瓜投手"));
  m->攻击_间隔上限 = 0.2f;
  靶({5, 0}, 2);
  ASSERT_TRUE(跑到([&] { return 弹数() >= 3; }, 3));
  for (auto* b : 新弹) EXPECT_NE(b->object().get<BAI_冰西瓜投手子弹ai>(), nullptr);
  ASSERT_NE(ai->图标.get(), nullptr);
  EXPECT_EQ(ai->图标->picture.name, "图_子弹_冰西瓜投手");
}

}  // namespace
}  // namespace lb
