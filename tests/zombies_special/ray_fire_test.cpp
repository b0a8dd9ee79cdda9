// The Z-ray zombie and the fire-dragon imp: blows on the "ATTACK" events only; the
// ray's freeze that hides its target from everyone but the ray; the Boss; the headless
// ray zombie firing on; the imp's swing that runs to its end, its body classes, its
// walk with no gait; and the limb stages of both, restored or not.
#include <cmath>
#include <functional>
#include <vector>

#include "special_fixture.h"
#include "units/zombies_special/ray_fire.h"

namespace lb::test {
namespace {

class 射线火龙 : public 特殊僵尸夹具 {
 public:
  // A zombie already aiming at a plant of its row.
  Data_单位主属性* 瞄准(const char* tpl, Data_单位主属性* p, float x = 0) {
    Data_单位主属性* z = 放(tpl, x);
    EXPECT_GE(等到(z, "attack"), 0);
    EXPECT_EQ(z->判断_当前目标.get(), p);
    return z;
  }
};

// The ray's reach is 3 from its centre to the target's near side.
TEST_F(射线火龙, TheRayFreezesHidesAndHurtsItsTargetAndRenewsTheFreezeWithEachShot) {
  Data_单位主属性* p = 植物(-3.2f);  // 3.2 − 0.3 = 2.9: in reach
  Data_单位主属性* z = 瞄准("Obj_Z射线僵尸", p);
  EXPECT_FLOAT_EQ(z->攻击_范围, 3.0f);
  忘记音效();
  行为(z)->响应_事件响应_按名("ATTACK");
  EXPECT_FLOAT_EQ(p->状态_Z射线, 2);
  EXPECT_FLOAT_EQ(p->状态_受伤, 0.1f);
  EXPECT_FLOAT_EQ(300 - p->生命值_当前值, z->攻击_伤害值);
  EXPECT_FLOAT_EQ(z->攻击_伤害值, 40);
  EXPECT_EQ(新音效("音效_Z射线"), 1);
  w->step();
  EXPECT_TRUE(p->特征_无法移动);
  EXPECT_TRUE(p->特征_无法攻击);
  EXPECT_TRUE(p->特性_无法被单位检测);
  EXPECT_TRUE(p->特性_无法被子弹检测);
  EXPECT_FLOAT_EQ(p->颜色_透明度, 0.5f);
  // Hidden from the others, kept by the ray.
  Data_单位主属性* other = 放("Obj_普通僵尸", -2.9f);
  w->run_frames(30);
  EXPECT_EQ(other->判断_当前目标.get(), nullptr);
  EXPECT_EQ(other->状态机_状态, "walk");
  EXPECT_EQ(z->判断_当前目标.get(), p);
  EXPECT_EQ(z->状态机_状态, "attack");
  // A second shot puts the freeze back to 2 s, not on top of what is left.
  行为(z)->响应_事件响应_按名("ATTACK");
  EXPECT_FLOAT_EQ(p->状态_Z射线, 2);
}

TEST_F(射线火龙, TheFreezeRunsOutAfterTwoSecondsOfGameTime) {
  struct 例 {
    float 速度;
    int 帧;  // frames at 1/60 s until it is gone
  };
  for (const 例& c : {例{1, 120}, 例{2, 60}}) {
    SCOPED_TRACE(c.速度);
    SetUp();
    Data_单位主属性* p = 植物(-3.2f);
    Data_单位主属性* z = 瞄准("Obj_Z射线僵尸", p);
    z->状态_无法攻击 = true;  // no further shots
    w->step();
    行为(z)->响应_事件响应_按名("ATTACK");
    gm->游戏属性_游戏速度 = c.速度;
    w->run_frames(c.帧 - 2);
    EXPECT_GT(p->状态_Z射线, 0);
    EXPECT_TRUE(p->特性_无法被单位检测);
    w->run_frames(4);
    EXPECT_LE(p->状态_Z射线, 0) << z->状态机_状态;
    EXPECT_FALSE(p->特性_无法被单位检测);
    EXPECT_FALSE(p->特征_无法攻击);
  }
}

TEST_F(射线火龙, ABossTakesTheShotAndTheFlashButIsNotFrozen) {
  Data_单位主属性* p = 植物(-2.0f);
  p->判断_Boss = true;
  Data_单位主属性* z = 瞄准("Obj_Z射线僵尸", p);
  行为(z)->响应_事件响应_按名("ATTACK");
  EXPECT_FLOAT_EQ(p->状态_Z射线, 0);
  EXPECT_FLOAT_EQ(p->状态_受伤, 0.1f);
  EXPECT_FLOAT_EQ(300 - p->生命值_当前值, 40);
}

// The gun sounds on every "ATTACK", aimed or not; only an aimed shot hurts.
TEST_F(射线火龙, EveryShotSoundsAlsoWithoutATarget) {
  Data_单位主属性* p = 植物(-2.0f);
  Data_单位主属性* z = 瞄准("Obj_Z射线僵尸", p);
  z->判断_当前目标 = nullptr;
  忘记音效();
  行为(z)->响应_事件响应_按名("ATTACK");
  EXPECT_EQ(新音效("音效_Z射线"), 1);
  EXPECT_FLOAT_EQ(p->生命值_当前值, 300);
  EXPECT_FLOAT_EQ(p->状态_Z射线, 0);
}

// Headless, it stays in its pose and its clip's "ATTACK" goes on firing until it dies.
TEST_F(射线火龙, AHeadlessRayZombieFiresOnUntilItHasBledOut) {
  Data_单位主属性* p = 植物(-2.0f);
  p->生命值_上限值 = p->生命值_当前值 = 10000;
  Data_单位主属性* z = 瞄准("Obj_Z射线僵尸", p);
  z->生命值_当前值 = z->生命值_临界值;  // the head falls: 70 HP at 30 a second, 2.33 s
  w->step();
  ASSERT_EQ(z->生命值_临界状态, 2);
  忘记音效();
  const float hp = p->生命值_当前值;
  int 帧 = 0, 枪声 = 0;
  while (z->状态机_状态 != "death" && 帧 < 600) {
    EXPECT_EQ(z->状态机_状态, "attack");
    w->step();
    ++帧;
    枪声 += 新音效("音效_Z射线");  // counted as they start: a played clip is gone
  }
  EXPECT_NEAR(帧 * dt, 70.0f / 30.0f, 2 * dt);
  // One shot in each 1.5 s clip: at least one fell in its last 2.33 s.
  EXPECT_GE(枪声, 1);
  EXPECT_FLOAT_EQ(hp - p->生命值_当前值, 40.0f * 枪声);
}

TEST_F(射线火龙, OnlyTheRayZombieSeesAUnitThatIsHiddenByTheRay) {
  struct 例 {
    const char* 名;
    std::function<void(Data_单位主属性&)> 设;
    bool 射线, 其他;
  };
  const 例 例表[] = {
      {"visible", {}, true, true},
      {"under the ray", [](Data_单位主属性& d) { d.状态_Z射线 = 1; d.特性_无法被单位检测 = true; }, true, false},
      {"hidden otherwise", [](Data_单位主属性& d) { d.特性_无法被单位检测 = true; }, false, false},
      {"out of reach", [](Data_单位主属性& d) { d.transform().set_position(Vec3(-3.4f, 0, 0)); }, false, false},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 放("Obj_Z射线僵尸", 0);
    Data_单位主属性* o = 放("Obj_潜行小鬼", 0);
    o->攻击_范围 = 3.0f;
    w->step();
    Data_单位主属性* p = 植物(-3.2f);
    if (c.设) c.设(*p);
    EXPECT_EQ(行为(z)->判断_目标判断(p), c.射线);
    EXPECT_EQ(行为(o)->判断_目标判断(p), c.其他);
  }
}

// The imp's flame, 1.2 from its centre, reaches only units on the ground or low in the air.
TEST_F(射线火龙, TheFireDragonImpBurnsGroundAndLowFlyingUnitsAndWalksPastTheRest) {
  struct 例 {
    单位_碰撞类型 类;
    bool 烧;
  };
  const 例 例表[] = {{单位_碰撞类型::地面, true},
                     {单位_碰撞类型::低空, true},
                     {单位_碰撞类型::低矮, false},
                     {单位_碰撞类型::伏地, false},
                     {单位_碰撞类型::飞行, false}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(static_cast<int>(c.类));
    SetUp();
    Data_单位主属性* p = 植物(-1.4f);
    p->判断_碰撞类型 = c.类;
    Data_单位主属性* z = 放("Obj_火龙小鬼", 0);
    EXPECT_FLOAT_EQ(z->攻击_范围, 1.2f);
    忘记音效();
    int 火声 = 0;
    for (int i = 0; i < 240; ++i) {
      w->step();
      火声 += 新音效("音效_火龙喷火");
    }
    if (c.烧) {
      EXPECT_EQ(z->判断_当前目标.get(), p);
      // One 40 blow per 1 s swing: two to four in the 4 s.
      const float 伤 = 300 - p->生命值_当前值;
      EXPECT_GE(伤, 80);
      EXPECT_LE(伤, 160);
      EXPECT_FLOAT_EQ(std::fmod(伤, 40.0f), 0);
      EXPECT_FLOAT_EQ(火声 * 40.0f, 伤);
      EXPECT_GT(X(z), X(p));
    } else {
      EXPECT_FLOAT_EQ(p->生命值_当前值, 300);
      EXPECT_EQ(火声, 0);
      EXPECT_LT(X(z), X(p) - 0.5f);  // well past it
    }
  }
}

TEST_F(射线火龙, FireIsAnElementalHitThatFireResistanceLowers) {
  Data_单位主属性* p = 植物(-1.0f);
  p->属性修正_火焰抗性 = 0.5f;
  Data_单位主属性* z = 瞄准("Obj_火龙小鬼", p);
  行为(z)->响应_事件响应_按名("ATTACK");
  EXPECT_FLOAT_EQ(300 - p->生命值_当前值, 20);
  EXPECT_FLOAT_EQ(p->状态_受伤, 0.1f);
}

// A lost target does not end the swing: it runs to its "ATTACK_END" with no blow.
TEST_F(射线火龙, ASwingWhoseTargetDiesRunsToItsEndWithoutAHit) {
  Data_单位主属性* p = 植物(-1.0f);
  Data_单位主属性* q = 植物(-4.0f);  // out of reach, to see no stray hit
  Data_单位主属性* z = 瞄准("Obj_火龙小鬼", p);
  w->destroy(&p->object());
  忘记音效();
  int 帧 = 0, 火声 = 0;
  while (z->状态机_状态 == "attack" && 帧 < 120) {
    w->step();
    ++帧;
    火声 += 新音效("音效_火龙喷火");
  }
  // The swing lasts 1 s from its start; it began a frame or two before the kill.
  EXPECT_NEAR(帧 * dt, 1.0f, 0.1f);
  EXPECT_EQ(z->状态机_状态 == "stand" || z->状态机_状态 == "walk", true);
  EXPECT_EQ(火声, 0);
  EXPECT_FLOAT_EQ(q->生命值_当前值, 300);
}

TEST_F(射线火龙, ASwingEndsEarlyOnlyWhenTheImpCannotAttack) {
  Data_单位主属性* p = 植物(-1.0f);
  Data_单位主属性* z = 瞄准("Obj_火龙小鬼", p);
  z->状态_沙子 = 10;  // sand: cannot attack
  w->run_frames(2);
  EXPECT_EQ(z->状态机_状态, "stand");
}

TEST_F(射线火龙, TheImpWalksAtItsFullSpeedWithNoGait) {
  Data_单位主属性* z = 放("Obj_火龙小鬼", 0);
  w->step();
  const float x = X(z);
  w->run_frames(60);
  EXPECT_NEAR(x - X(z), 0.75f * 60 * dt, 0.02f);
}

// Both limb stages: the pieces' heights, the slots the head takes with it, and what a
// unit restored below its critical HP still sheds in its first frame.
TEST_F(射线火龙, LimbStagesDropTheirPiecesAtTheirHeightsAndHideTheHeadsSlots) {
  struct 例 {
    const char* 模板;
    bool 恢复;
    size_t 臂, 头;
    float 臂高, 头高;
    std::vector<const char*> 槽;
  };
  const 例 例表[] = {
      {"Obj_Z射线僵尸", false, 1, 1, 0.6f, 2.0f, {"头部", "嘴", "Z头盔"}},
      {"Obj_Z射线僵尸", true, 0, 0, 0, 0, {"头部", "嘴", "Z头盔"}},
      {"Obj_火龙小鬼", false, 1, 1, 0.65f, 1.5f, {"头部", "帽子", "嘴", "火焰"}},
      {"Obj_火龙小鬼", true, 1, 0, 0.65f, 0, {"头部", "帽子", "嘴", "火焰"}},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(std::string(c.模板) + (c.恢复 ? " restored" : ""));
    SetUp();
    Data_单位主属性* z = 放(c.模板, 0);
    z->无尽创建 = c.恢复;
    z->生命值_当前值 = z->生命值_临界值 - 1;
    忘记音效();
    w->step();
    EXPECT_EQ(z->生命值_临界状态, 2);
    EXPECT_EQ(新音效("音效_僵尸断肢"), 2);
    const auto 臂 = 掉落物("图_掉落物_手臂");
    const auto 头 = 掉落物("图_掉落物_头");
    ASSERT_EQ(臂.size(), c.臂);
    ASSERT_EQ(头.size(), c.头);
    if (c.臂) {
      EXPECT_FLOAT_EQ(臂[0]->图像.get()->transform().local_position().y, c.臂高);
    }
    if (c.头) {
      EXPECT_FLOAT_EQ(头[0]->图像.get()->transform().local_position().y, c.头高);
    }
    Armature* arm = 行为(z)->骨架();
    EXPECT_EQ(arm->display_index("右手"), 1);
    for (const char* s : c.槽) EXPECT_EQ(arm->display_index(s), -1) << s;
  }
}

}  // namespace
}  // namespace lb::test
