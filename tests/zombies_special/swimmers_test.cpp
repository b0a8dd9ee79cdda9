// The swimmers: into the water with a jump and out with a climb, the twins in between,
// the fading stroke, the tub, and the electric fish's discharge and stages.
#include <functional>
#include <vector>

#include <cmath>

#include "core/output.h"
#include "effects/status_visual.h"
#include "special_fixture.h"
#include "units/zombies_special/swimmers.h"

namespace lb::test {
namespace {

class 游泳 : public 特殊僵尸夹具 {
 public:
  // A water row of the shipped template with its house-side end moved to x = 右端
  // (it runs 28 to the left of it), over row 1's ground.
  Object* 水(float 右端) { return w->instantiate("Obj_水路", Vec3(右端 - 15, 0, 0)); }
  // Steps until the state is reached; whether it was, within the limit.
  bool 等(Data_单位主属性* d, const std::string& 状态, int 帧 = 600) {
    for (int i = 0; i < 帧 && d->状态机_状态 != 状态; ++i) w->step();
    return d->状态机_状态 == 状态;
  }
};

TEST_F(游泳, WalkingIntoTheWaterItStopsForItsJumpAndTakesATargetOnlyAfterIt) {
  水(0);
  Data_单位主属性* z = 放("Obj_救生圈普通僵尸", 1.5f);
  auto* b = 行为<AI_游泳僵尸>(z);
  忘记音效();
  ASSERT_TRUE(等(z, "walk"));
  ASSERT_TRUE(等(z, "xs"));
  EXPECT_TRUE(z->判断_在水中);
  EXPECT_TRUE(b->下水状态);
  EXPECT_EQ(新音效("音效_下水"), 1);
  // A plant within its reach while it jumps in: held as its target, not yet eaten.
  const float x = X(z);
  Data_单位主属性* p = 植物(x - 0.5f);
  p->特性_可下水 = true;  // a water plant: it would drown otherwise
  w->run_frames(20);
  EXPECT_EQ(z->判断_当前目标.get(), p);
  EXPECT_EQ(z->状态机_状态, "xs");
  EXPECT_FLOAT_EQ(X(z), x);
  EXPECT_FLOAT_EQ(p->生命值_当前值, 300);
  // "XS_END", then it eats in the water.
  ASSERT_TRUE(等(z, "stand_xs", 120));
  ASSERT_TRUE(等(z, "attack_xs", 2));
  w->run_frames(30);
  EXPECT_LT(p->生命值_当前值, 300);
  EXPECT_EQ(新音效("音效_下水"), 0);
}

TEST_F(游泳, LeavingTheWaterItClimbsOutAndWalksOnFromStand) {
  Object* pool = 水(5);
  Data_单位主属性* z = 放("Obj_救生圈普通僵尸", 0);
  ASSERT_TRUE(等(z, "walk_xs"));
  w->run_frames(30);
  // The pool is let out from under it.
  pool->transform().set_position(Vec3(60, 0, 0));
  ASSERT_TRUE(等(z, "ql", 5));
  EXPECT_FALSE(行为<AI_游泳僵尸>(z)->下水状态);
  const float x = X(z);
  w->run_frames(30);
  EXPECT_EQ(z->状态机_状态, "ql");
  EXPECT_FLOAT_EQ(X(z), x);
  ASSERT_TRUE(等(z, "stand", 120));
  ASSERT_TRUE(等(z, "walk", 2));
  w->run_frames(120);
  EXPECT_LT(X(z), x);
}

// From "WALK1" the factor falls by 1.5 a second: 2/3 s of gliding that carry the
// swimmer 3.5 × speed × 1/3 = 7/6 × its speed, whatever that speed is.
TEST_F(游泳, AStrokeCarriesSevenSixthsOfItsSpeed) {
  for (float v : {0.5f, 0.3f}) {
    SCOPED_TRACE(v);
    SetUp();
    水(5);
    Data_单位主属性* z = 放("Obj_救生圈普通僵尸", 0);
    z->移动_移动速度 = v;
    auto* b = 行为<AI_游泳僵尸>(z);
    ASSERT_TRUE(等(z, "walk_xs"));
    // No stroke yet: it floats where it is.
    const float still = X(z);
    while (b->移动速率 < 1) w->step();
    EXPECT_FLOAT_EQ(X(z), still);
    const float x0 = X(z);
    int 帧 = 0;
    while (b->移动速率 > 0 && 帧 < 120) {
      w->step();
      ++帧;
    }
    EXPECT_NEAR(帧, 40, 1);
    EXPECT_NEAR(x0 - X(z), 7.0f / 6.0f * v, 0.03f * v);
  }
}

TEST_F(游泳, KilledAsItReachesTheWaterItJumpsInAndDiesInTheWater) {
  水(5);
  Data_单位主属性* z = 放("Obj_救生圈普通僵尸", 0);
  z->生命值_当前值 = 0;
  while (!z->判断_在水中) w->step();
  EXPECT_EQ(z->状态机_状态, "xs");
  w->step();
  EXPECT_EQ(z->状态机_状态, "death_xs");
  EXPECT_EQ(行为(z)->骨架()->current(), "death_xs0");
}

TEST_F(游泳, TheHeadsLossHandsTheStumpBackToEveryClip) {
  Data_单位主属性* z = 放("Obj_救生圈普通僵尸", 0);
  w->step();
  z->生命值_当前值 = 60;
  w->step();
  ASSERT_EQ(z->生命值_临界状态, 2);
  Armature* arm = 行为(z)->骨架();
  EXPECT_EQ(arm->display_index("右手"), 1);
  EXPECT_EQ(arm->display_index("头部"), -1);
  EXPECT_EQ(arm->display_index("嘴"), -1);
  EXPECT_FALSE(arm->player()->display_controller(arm->player()->find_slot("右手")).has_value());
}

TEST_F(游泳, TheTubRingsOnlyUnderMeleeStraightAndLobbedHitsAndFallsInOneFrame) {
  struct 例 {
    伤害_弹药类型 弹药;
    bool 响;
  };
  const 例 例表[] = {{伤害_弹药类型::常规近战, true}, {伤害_弹药类型::直线弹药, true}, {伤害_弹药类型::投掷弹药, true},
                     {伤害_弹药类型::啃食近战, false}, {伤害_弹药类型::范围伤害, false}, {伤害_弹药类型::特殊弹药, false}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(static_cast<int>(c.弹药));
    SetUp();
    Data_单位主属性* z = 放("Obj_救生圈塑料盆僵尸", 0);
    w->step();
    忘记音效();
    输出::输出_伤害(nullptr, &z->object(), 10, 伤害_攻击类型::切割, 伤害_属性类型::物理, c.弹药, false);
    EXPECT_EQ(新音效("音效_盆受击"), c.响 ? 1 : 0);
  }
  SetUp();
  Data_单位主属性* z = 放("Obj_救生圈塑料盆僵尸", 0);
  w->step();
  忘记音效();
  输出::输出_防具伤害(nullptr, &z->object(), z->防具_上限值, 伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::直线弹药);
  w->step();
  EXPECT_EQ(z->防具_临界状态, 3);
  EXPECT_EQ(行为(z)->骨架()->display_index("盆"), -1);
  EXPECT_EQ(新音效("音效_僵尸断肢"), 1);
  EXPECT_EQ(掉落物数("图_塑料盆僵尸_盆_2"), 1u);
}

// ---- the electric fish ----

struct 受电者 {
  const char* 名;
  int 行;
  float dx;  // from the fish, which faces −1
  bool 在水中 = true;
  单位_碰撞类型 类 = 单位_碰撞类型::地面;
  int 阵营 = 1;
  bool 击中 = true;
};

TEST_F(游泳, TheDischargeStrikesOnlyUnitsInTheWaterOfItsRowAndTheRowsBeside) {
  struct 例 {
    int 鱼行;
    std::vector<受电者> 单位;
  };
  const 例 例表[] = {
      {2,
       {{"ahead in its row", 2, -3.5f},
        {"behind in its row", 2, 3.9f},
        {"its thickness beyond the reach", 2, -4.25f},
        {"too far", 2, 4.35f, true, 单位_碰撞类型::地面, 1, false},
        {"the row above", 1, -1},
        {"the row below", 3, 1},
        {"two rows away", 4, -1, true, 单位_碰撞类型::地面, 1, false},
        {"dry", 2, -1, false, 单位_碰撞类型::地面, 1, false},
        {"low", 2, -1.5f, true, 单位_碰撞类型::低矮},
        {"low in the air", 2, -1, true, 单位_碰撞类型::低空, 1, false},
        {"underground", 2, -1, true, 单位_碰撞类型::地底, 1, false},
        {"its own camp", 2, -1, true, 单位_碰撞类型::地面, 2, false}}},
      // On the top row only two rows are gathered.
      {1, {{"its row", 1, -1}, {"the row below", 2, -1}, {"two rows away", 3, -1, true, 单位_碰撞类型::地面, 1, false}}},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.鱼行);
    SetUp();
    Data_单位主属性* f = 放("Obj_电鱼僵尸", 0, c.鱼行);
    f->状态_无法移动 = true;
    w->step();
    std::vector<Data_单位主属性*> us;
    for (const 受电者& u : c.单位) {
      Data_单位主属性* d = 植物(u.dx, u.行);
      d->生命值_上限值 = d->生命值_当前值 = 1000;
      d->判断_在水中 = u.在水中;
      d->判断_碰撞类型 = u.类;
      d->设置阵营(u.阵营);
      us.push_back(d);
    }
    忘记音效();
    行为(f)->响应_事件响应_按名("ATTACK_D");
    EXPECT_EQ(新音效("音效_电流"), 1);
    const float 伤害 = f->攻击_伤害值 * 5;
    for (size_t i = 0; i < us.size(); ++i) {
      SCOPED_TRACE(c.单位[i].名);
      EXPECT_FLOAT_EQ(us[i]->生命值_当前值, c.单位[i].击中 ? 1000 - 伤害 : 1000);
      EXPECT_EQ(us[i]->状态_受伤 > 0, c.单位[i].击中);
    }
  }
}

TEST_F(游泳, TheDischargeStrikesAUnitListedTwiceOnceAndPiercesFrontArmour) {
  Data_单位主属性* f = 放("Obj_电鱼僵尸", 0, 2);
  f->状态_无法移动 = true;
  w->step();
  Data_单位主属性* twice = 植物(-1, 2);
  gm->单位集_添加(2, twice);
  gm->单位集_添加(3, twice);  // a stale entry in the row below
  Data_单位主属性* shield = 植物(-2, 2);
  for (Data_单位主属性* d : {twice, shield}) {
    d->生命值_上限值 = d->生命值_当前值 = 1000;
    d->判断_在水中 = true;
  }
  shield->防具_名称 = "盾";
  shield->防具_上限值 = shield->防具_当前值 = 1000;
  shield->防具_特性_仅前端保护 = true;
  行为(f)->响应_事件响应_按名("ATTACK_D");
  const float 伤害 = f->攻击_伤害值 * 5;
  EXPECT_FLOAT_EQ(twice->生命值_当前值, 1000 - 伤害);
  EXPECT_FLOAT_EQ(shield->防具_当前值, 1000 - 伤害);
  EXPECT_FLOAT_EQ(shield->生命值_当前值, 1000 - 伤害);
  EXPECT_EQ(w->find_components<TX_动画特效>().size(), 1u);
}

TEST_F(游泳, TheFishLosesHatArmAndHeadAndStopsDischargingWithoutItsHead) {
  struct 例 {
    float 生命值;  // of 340, critical 70
    int 阶段;
    int 盆, 右手, 头部;
    bool 放电;
  };
  const 例 例表[] = {
      {300, 0, 0, 0, 0, true},
      {286, 1, 1, 0, 0, true},   // 70 + 270 × 0.8
      {178, 2, 1, 1, 0, true},   // 70 + 270 × 0.4
      {70, 3, 1, 1, -1, false},  // the head: the last that bit
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.生命值);
    SetUp();
    Data_单位主属性* f = 放("Obj_电鱼僵尸", 0, 2);
    f->状态_无法移动 = true;
    w->step();
    f->生命值_当前值 = c.生命值;
    w->step();
    EXPECT_EQ(f->生命值_临界状态, c.阶段);
    Armature* arm = 行为(f)->骨架();
    EXPECT_EQ(arm->display_index("盆"), c.盆);
    EXPECT_EQ(arm->display_index("右手"), c.右手);
    EXPECT_EQ(arm->display_index("头部"), c.头部);
    Data_单位主属性* p = 植物(-1, 2);
    p->判断_在水中 = true;
    行为(f)->响应_事件响应_按名("ATTACK_D");
    EXPECT_EQ(p->生命值_当前值 < 300, c.放电);
  }
}

TEST_F(游泳, InTheWaterTheFishDischargesInCyclesNeverBitesAndStopsWhenItCannotAttack) {
  水(5);
  Data_单位主属性* p = 植物(-0.5f);
  p->生命值_上限值 = p->生命值_当前值 = 100000;
  p->特性_可下水 = true;
  Data_单位主属性* f = 放("Obj_电鱼僵尸", 0);
  ASSERT_TRUE(等(f, "attack_xs"));
  // Three cycles of the clip: each discharges once, and it never bites.
  const float hp = p->生命值_当前值;
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(等(f, "stand_xs", 240));
    EXPECT_FLOAT_EQ(p->生命值_当前值, hp - k * f->攻击_伤害值 * 5);
    ASSERT_TRUE(等(f, "attack_xs", 2));
  }
  f->状态_无法攻击 = true;
  w->step();
  EXPECT_EQ(f->状态机_状态, "stand_xs");
  f->状态_无法攻击 = false;
  ASSERT_TRUE(等(f, "attack_xs", 5));
}

}  // namespace
}  // namespace lb::test
