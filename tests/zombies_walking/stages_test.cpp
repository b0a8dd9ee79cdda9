// Limb and armour stages: each stage is taken once, one hit can pass several in the
// same frame, each lost part falls as debris from its place on the body, a restored unit
// sheds nothing, the head's loss starts the bleed-out, and "DEATH" ends the zombie.
#include <cmath>

#include "zombie_fixture.h"

namespace lb::test {

LB_REGISTER(测试铁桶ai)

namespace {

void 打(Data_单位主属性* d, float dmg, 伤害_弹药类型 am = 伤害_弹药类型::特殊弹药, bool pierce = false) {
  输出::输出_伤害(nullptr, &d->object(), dmg, 伤害_攻击类型::钝伤, 伤害_属性类型::能量, am, pierce);
}

class 肢体 : public 僵尸夹具 {
 protected:
  // A zombie that has settled into walking, far from anything it could eat.
  void 放僵尸(const std::string& tpl = "Obj_普通僵尸") {
    z = 僵尸(tpl, 5);
    d = z->记录();
    arm = z->骨架();
    w->run_frames(3);
    忘记音效();
  }
  AI_僵尸行为* z = nullptr;
  Data_单位主属性* d = nullptr;
  Armature* arm = nullptr;
};

// The basic zombie has 270 HP, critical 70: the arm goes at 170, the head at 70.
struct 打击例 {
  float 伤害;
  int 阶段;
  size_t 手臂, 头;
  int 断肢声;
  const char* 状态;
};

TEST_F(肢体, OneHitPassesEveryStageItReachesInThatFrame) {
  const 打击例 例[] = {
      {50, 0, 0, 0, 0, "walk"},
      {100, 1, 1, 0, 1, "walk"},    // exactly at the arm threshold
      {200, 2, 1, 1, 2, "walk"},    // exactly at the critical value
      {270, 3, 1, 1, 2, "death"},   // to 0: both drops and death in the same frame
      {1000, 3, 1, 1, 2, "death"},
  };
  for (const 打击例& c : 例) {
    SCOPED_TRACE(c.伤害);
    SetUp();
    放僵尸();
    打(d, c.伤害);
    w->step();
    EXPECT_EQ(d->生命值_临界状态, c.阶段);
    EXPECT_EQ(手臂数(), c.手臂);
    EXPECT_EQ(头数(), c.头);
    EXPECT_EQ(新音效("音效_僵尸断肢"), c.断肢声);
    EXPECT_EQ(d->状态机_状态, c.状态);
    EXPECT_EQ(arm->display_index("右手"), c.阶段 >= 1 ? 1 : 0);
    EXPECT_EQ(arm->display_index("头部"), c.阶段 >= 2 ? -1 : 0);
    EXPECT_EQ(arm->display_index("嘴"), c.阶段 >= 2 ? -1 : 0);

    // Stages are taken once: later frames add no debris and no sounds.
    w->run_frames(20);
    EXPECT_EQ(新音效("音效_僵尸断肢"), 0);
    EXPECT_EQ(手臂数(), c.手臂);
    EXPECT_EQ(头数(), c.头);
  }
}

TEST_F(肢体, LostPartsStayHiddenThroughLaterAnimations) {
  放僵尸();
  打(d, 200);
  w->step();
  ASSERT_EQ(d->生命值_临界状态, 2);
  auto* player = arm->player();
  EXPECT_EQ(player->display_controller(player->find_slot("右手")), std::optional<std::string>("death0"));
  EXPECT_EQ(player->display_controller(player->find_slot("头部")), std::optional<std::string>("null"));
  EXPECT_EQ(player->display_controller(player->find_slot("嘴")), std::optional<std::string>("null"));
}

// Debris sits at its place on the body: (0, 判断_高度 + size × h), mirrored with the
// unit's facing and scaled by its size, and lands on the unit's ground line.
struct 掉落例 {
  const char* 模板;
  float 尺寸, 高度;
  float 手臂h, 头h;
};

TEST_F(肢体, LostPartsFallFromTheirPlaceOnTheBodyScaledByTheUnit) {
  const 掉落例 例[] = {
      {"Obj_普通僵尸", 1, 0, 0.6f, 2.0f},
      {"Obj_普通僵尸", 1.5f, 0.4f, 0.6f, 2.0f},
      {"Obj_普通小鬼", 1, 0, 0.25f, 1.1f},
      {"Obj_普通小鬼", 0.5f, 0.2f, 0.25f, 1.1f},
  };
  for (const 掉落例& c : 例) {
    SCOPED_TRACE(std::string(c.模板) + " size " + std::to_string(c.尺寸));
    SetUp();
    z = 僵尸(c.模板, 3);
    d = z->记录();
    d->transform().set_position(Vec3(3, -2.5f, 0));
    d->属性修正_尺寸 = c.尺寸;
    d->判断_高度 = c.高度;
    w->run_frames(2);
    打(d, d->生命值_当前值 - d->生命值_临界值);  // to the critical value: arm and head
    w->step();
    auto arms = 掉落物("图_掉落物_手臂");
    auto heads = 掉落物("图_掉落物_头");
    ASSERT_EQ(arms.size(), 1u);
    ASSERT_EQ(heads.size(), 1u);
    for (auto [drop, h] : {std::pair{arms[0], c.手臂h}, std::pair{heads[0], c.头h}}) {
      Transform& pic = drop->图像.get()->transform();
      EXPECT_EQ(pic.local_scale(), Vec3(-c.尺寸, c.尺寸, c.尺寸));  // facing −1
      EXPECT_FLOAT_EQ(pic.local_position().x, 0);
      EXPECT_FLOAT_EQ(pic.local_position().y, c.高度 + c.尺寸 * h);
      EXPECT_FLOAT_EQ(drop->Y落点, -2.5f);
      EXPECT_FLOAT_EQ(drop->尺寸, c.尺寸);
      EXPECT_FLOAT_EQ(drop->transform().position().x, 3);
      EXPECT_FLOAT_EQ(drop->transform().rotation(), 0);
    }
  }
}

TEST_F(肢体, HeadlessZombieBleedsThirtyPerSecondOfGameTime) {
  for (float speed : {0.0f, 1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    SetUp();
    放僵尸();
    打(d, 210);  // HP 60, below the critical value
    w->step();
    ASSERT_EQ(d->生命值_临界状态, 2);
    gm->游戏属性_游戏速度 = speed;
    float hp = d->生命值_当前值;
    w->run_frames(60);
    EXPECT_NEAR(hp - d->生命值_当前值, 30 * speed, 1e-2f);
  }
}

TEST_F(肢体, BleedingOutEndsInDeathAndTheDeathEventDestroysTheZombie) {
  放僵尸();
  打(d, 190);  // HP 80: arm only
  w->step();
  打(d, 20);  // HP 60: head; 2 s of bleeding left
  w->step();
  ObjectRef self = d->object().ref();
  int frames = 0;
  while (d->状态机_状态 != "death") {
    w->step();
    ASSERT_LT(++frames, 200);
  }
  EXPECT_NEAR(frames * dt, 2.0f, 0.05f);
  EXPECT_EQ(d->生命值_临界状态, 3);
  int falls = 0;
  for (int i = 0; i < 150 && self; ++i) {
    w->step();
    falls += 新音效("音效_僵尸倒地");
  }
  EXPECT_FALSE(self) << "the death animation's DEATH event destroys the zombie";
  EXPECT_EQ(falls, 1);
}

TEST_F(肢体, RestoredWoundedZombieTakesItsStagesSilentlyExceptTheHead) {
  z = 僵尸("Obj_普通僵尸", 5);
  d = z->记录();
  arm = z->骨架();
  d->无尽创建 = true;
  d->生命值_当前值 = 60;
  w->step();
  EXPECT_EQ(d->生命值_临界状态, 2);
  EXPECT_EQ(arm->display_index("右手"), 1);
  EXPECT_EQ(arm->display_index("头部"), -1);
  EXPECT_EQ(手臂数(), 0u);
  EXPECT_EQ(头数(), 0u);
  EXPECT_EQ(新音效("音效_僵尸断肢"), 1);  // the head's only
  EXPECT_FALSE(d->无尽创建);                // cleared after its first frame
  float hp = d->生命值_当前值;
  w->run_frames(30);
  EXPECT_LT(d->生命值_当前值, hp);
}

TEST_F(肢体, PharaohHoldBringsAFallenZombieBackWithoutBiteOrBleeding) {
  放僵尸();
  Data_单位主属性* plant = 植物(3.5f);  // out of reach until it walks there
  打(d, 270);
  w->step();
  ASSERT_EQ(d->状态机_状态, "death");
  d->状态_法老王BUFF = 100;
  w->run_frames(3);
  EXPECT_FLOAT_EQ(d->生命值_当前值, 1);
  EXPECT_NE(d->状态机_状态, "death");
  // It walks on to the plant, but at limb stage 3 it neither bites nor bleeds.
  for (int i = 0; i < 900 && d->状态机_状态 != "attack"; ++i) w->step();
  ASSERT_EQ(d->状态机_状态, "attack");
  w->run_frames(60);
  EXPECT_FLOAT_EQ(plant->生命值_当前值, 300);
  EXPECT_FLOAT_EQ(d->生命值_当前值, 1);
}

// ---- armour ----

class 防具 : public 肢体 {
 protected:
  void 放铁桶() { 放僵尸("Obj_测试铁桶僵尸"); }
  size_t 铁桶数() const { return 掉落物("图_测试铁桶").size(); }
};

// Armour 100: damaged looks at 66 and 33, gone at 0.
struct 防具例 {
  float 伤害;
  int 阶段;
  int 显示;
  size_t 铁桶;
  int 断肢声;
};

TEST_F(防具, ArmourStagesCascadeAndTheArmourFallsOnce) {
  const 防具例 例[] = {
      {30, 0, 0, 0, 0},
      {34, 1, 1, 0, 0},
      {67, 2, 2, 0, 0},
      {100, 3, -1, 1, 1},  // all three stages in one frame: one sound, one drop
  };
  for (const 防具例& c : 例) {
    SCOPED_TRACE(c.伤害);
    SetUp();
    放铁桶();
    打(d, c.伤害);
    w->step();
    EXPECT_EQ(d->防具_临界状态, c.阶段);
    EXPECT_EQ(arm->display_index("铁桶"), c.显示);
    EXPECT_EQ(铁桶数(), c.铁桶);
    EXPECT_EQ(新音效("音效_僵尸断肢"), c.断肢声);
    EXPECT_EQ(d->生命值_临界状态, 0);  // the body took nothing
    w->run_frames(10);
    EXPECT_EQ(铁桶数(), c.铁桶);
    EXPECT_EQ(新音效("音效_僵尸断肢"), 0);
  }
}

TEST_F(防具, ArmourFallsFromItsHeightOnTheHead) {
  放铁桶();
  打(d, 100);
  w->step();
  auto drops = 掉落物("图_测试铁桶");
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_FLOAT_EQ(drops[0]->图像.get()->transform().local_position().y, 2.4f);
}

TEST_F(防具, LosingTheHeadWithTheArmourOnDropsTheArmourInTheNextFrame) {
  放铁桶();
  打(d, 200, 伤害_弹药类型::特殊弹药, true);  // pierces the armour: HP 70
  w->step();
  EXPECT_EQ(d->生命值_临界状态, 2);
  EXPECT_EQ(头数(), 1u);
  EXPECT_EQ(铁桶数(), 0u);
  EXPECT_EQ(d->防具_当前值, 0);
  EXPECT_EQ(d->防具_临界状态, 0);
  EXPECT_EQ(新音效("音效_僵尸断肢"), 2);
  w->step();
  EXPECT_EQ(d->防具_临界状态, 3);
  EXPECT_EQ(arm->display_index("铁桶"), -1);
  EXPECT_EQ(铁桶数(), 1u);
  EXPECT_EQ(新音效("音效_僵尸断肢"), 1);
}

TEST_F(防具, RestoredArmouredZombieSoundsEveryStageButDropsNothing) {
  z = 僵尸("Obj_测试铁桶僵尸", 5);
  d = z->记录();
  d->无尽创建 = true;
  d->防具_当前值 = 0;
  d->生命值_当前值 = 60;
  w->step();
  EXPECT_EQ(d->防具_临界状态, 3);
  EXPECT_EQ(d->生命值_临界状态, 2);
  EXPECT_EQ(新音效("音效_僵尸断肢"), 3);  // armour, arm and head
  EXPECT_EQ(铁桶数() + 手臂数() + 头数(), 0u);
}

struct 受击例 {
  伤害_弹药类型 弹药;
  bool 有声;
};

TEST_F(防具, HitSoundsOnlyForMeleeStraightAndLobbedHitsOnStandingArmour) {
  const 受击例 例[] = {
      {伤害_弹药类型::啃食近战, false}, {伤害_弹药类型::常规近战, true}, {伤害_弹药类型::直线弹药, true},
      {伤害_弹药类型::投掷弹药, true},  {伤害_弹药类型::特殊弹药, false}, {伤害_弹药类型::范围伤害, false},
  };
  放铁桶();
  for (const 受击例& c : 例) {
    SCOPED_TRACE(static_cast<int>(c.弹药));
    打(d, 1, c.弹药);
    EXPECT_EQ(新音效("音效_测试铁桶"), c.有声 ? 1 : 0);
  }
  // The hit that breaks the armour reads it after the hit: no sound, nor after.
  打(d, d->防具_当前值, 伤害_弹药类型::直线弹药);
  EXPECT_EQ(新音效("音效_测试铁桶"), 0);
  打(d, 1, 伤害_弹药类型::直线弹药);
  EXPECT_EQ(新音效("音效_测试铁桶"), 0);
}

TEST_F(防具, BasicZombieHasNoArmourHook) {
  放僵尸();
  d->防具_当前值 = 50;  // even with armour points it has no armour slot or sounds
  打(d, 1, 伤害_弹药类型::直线弹药);
  w->step();
  EXPECT_EQ(d->防具_临界状态, 0);
  EXPECT_FALSE(AI_普通僵尸ai::static_type().receiver("事件响应_伤害"));
  EXPECT_TRUE(测试铁桶ai::static_type().receiver("事件响应_伤害"));
}

}  // namespace
}  // namespace lb::test
