// The miner's dig, surfacing and turn; the military map's burning and the gunner's
// stop; the teleport's first hit; and each of them at the failure line.
#include <functional>
#include <vector>

#include "core/battle_link.h"
#include "core/output.h"
#include "effects/status_visual.h"
#include "special_fixture.h"
#include "units/zombies_special/diggers_gunners.h"

namespace lb::test {
namespace {

// The battle's end as the failure line asks for it.
struct 记录战斗 : 战斗接口 {
  int 失败 = 0;
  bool 结束 = false;
  bool 游戏结束() const override { return 结束; }
  void 设置游戏结束(bool v) override { 结束 = v; }
  void 游戏失败() override { ++失败; }
};

class 变身 : public 特殊僵尸夹具 {
 public:
  记录战斗 战斗;
  void SetUp() override {
    特殊僵尸夹具::SetUp();
    战斗 = 记录战斗{};
    gm->地图左底线 = -9.45f;
    gm->地图右底线 = 9.45f;
  }
  void TearDown() override {
    if (gm) 战斗接口::注销(gm);
    特殊僵尸夹具::TearDown();
  }
  // The failure line where the battle scenes have it, and a manager to end the battle.
  void 失败底线() {
    战斗接口::注册(gm, &战斗);
    w->instantiate("Obj_失败底线", Vec3(-11, -1, 0));
  }
  bool 等(Data_单位主属性* d, const std::string& 状态, int 帧 = 600) {
    for (int i = 0; i < 帧 && d->状态机_状态 != 状态; ++i) w->step();
    return d->状态机_状态 == 状态;
  }
  void 打(Data_单位主属性* d, float 伤害, 伤害_属性类型 属性 = 伤害_属性类型::物理,
         伤害_弹药类型 弹药 = 伤害_弹药类型::直线弹药) {
    输出::输出_伤害(nullptr, &d->object(), 伤害, 伤害_攻击类型::刺穿, 属性, 弹药, false);
  }
  size_t 特效数() const { return w->find_components<TX_动画特效>().size(); }
};

// ---- the miner ----

TEST_F(变身, TheMinerSurfacesExactlyOnTheBaseLineTurnsOnceAndEatsFromBehind) {
  Data_单位主属性* m = 放("Obj_矿工僵尸", 0);
  w->step();
  EXPECT_EQ(m->状态机_状态, "wj");
  EXPECT_EQ(m->判断_碰撞类型, 单位_碰撞类型::地底);
  // Underground it passes under a plant in its way.
  Data_单位主属性* 路过 = 植物(-4);
  忘记音效();
  ASSERT_TRUE(等(m, "ct", 400));
  EXPECT_FLOAT_EQ(X(m), -9.45f);
  EXPECT_EQ(m->判断_前进方向, 1);
  EXPECT_EQ(m->判断_当前方向, 1);
  EXPECT_EQ(m->判断_碰撞类型, 单位_碰撞类型::地面);
  EXPECT_EQ(新音效("音效_冒出"), 1);
  EXPECT_FLOAT_EQ(路过->生命值_当前值, 300);
  // Up, it eats the first unit ahead of it the other way; one behind it is left alone.
  Data_单位主属性* 身后 = 植物(-9.9f);
  Data_单位主属性* 前方 = 植物(-8.9f);
  ASSERT_TRUE(等(m, "stand", 120));
  ASSERT_TRUE(等(m, "attack", 30));
  EXPECT_EQ(m->判断_当前目标.get(), 前方);
  前方->生命值_当前值 = 0;
  ASSERT_TRUE(等(m, "walk", 30));
  // It walks back and never turns again, past the other base line too.
  gm->地图右底线 = -5;
  w->run_frames(60 * 20);
  EXPECT_EQ(m->判断_前进方向, 1);
  EXPECT_GT(X(m), -5);
  EXPECT_FLOAT_EQ(身后->生命值_当前值, 300);
}

TEST_F(变身, TheMinerComesUpEarlyWhereItIsWhenHeldOrHurt) {
  struct 例 {
    const char* 名;
    std::function<void(Data_单位主属性&)> 设;
    单位_碰撞类型 类;
    int 冒出声;
    const char* 下一帧;  // the state in the frame after
    int 下一帧阶段;
  };
  const 例 例表[] = {
      {"held in place", [](Data_单位主属性& d) { d.状态_无法移动 = true; }, 单位_碰撞类型::地面, 1, "ct", 0},
      {"brought to its critical HP", [](Data_单位主属性& d) { d.生命值_当前值 = d.生命值_临界值; },
       单位_碰撞类型::地底, 0, "ct", 2},
      {"brought to 0", [](Data_单位主属性& d) { d.生命值_当前值 = 0; }, 单位_碰撞类型::地底, 0, "death", 3},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* m = 放("Obj_矿工僵尸", 0);
    w->run_frames(30);
    const float x = X(m);
    忘记音效();
    c.设(*m);
    w->step();
    EXPECT_EQ(m->状态机_状态, "ct");
    EXPECT_NEAR(X(m), x, 0.06f);  // at most the frame's dig
    EXPECT_EQ(m->判断_碰撞类型, c.类);
    EXPECT_EQ(m->判断_前进方向, -1);
    EXPECT_EQ(m->生命值_临界状态, 0);
    EXPECT_EQ(新音效("音效_冒出"), c.冒出声);
    w->step();
    EXPECT_EQ(m->状态机_状态, c.下一帧);
    EXPECT_EQ(m->生命值_临界状态, c.下一帧阶段);
  }
  // Held, it walks on the way it dug once it is up and free.
  SetUp();
  Data_单位主属性* m = 放("Obj_矿工僵尸", 0);
  m->状态_无法移动 = true;
  ASSERT_TRUE(等(m, "ct"));
  m->状态_无法移动 = false;
  ASSERT_TRUE(等(m, "walk", 120));
  const float x = X(m);
  w->run_frames(120);
  EXPECT_LT(X(m), x);
}

// Kept as it is: at the failure line the miner ends the battle as any zombie does,
// dug in or walking.
TEST_F(变身, TheMinerAtTheFailureLineEndsTheBattle) {
  struct 例 {
    const char* 名;
    float 左底线;
    bool 先冒出;
  };
  const 例 例表[] = {{"walking up to it", -9.45f, true}, {"digging past it", -12.5f, false}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    失败底线();
    gm->地图左底线 = c.左底线;
    Data_单位主属性* m = 放("Obj_矿工僵尸", -8);
    if (c.先冒出) {
      m->状态_无法移动 = true;
      ASSERT_TRUE(等(m, "ct"));
      m->状态_无法移动 = false;
    }
    for (int i = 0; i < 60 * 30 && !战斗.失败; ++i) w->step();
    EXPECT_EQ(战斗.失败, 1);
    EXPECT_LT(X(m), -10.2f);
  }
}

// ---- the military map ----

TEST_F(变身, OneFireHitOfAnySizeBurnsTheWholeMap) {
  struct 例 {
    const char* 名;
    float 伤害;
    伤害_属性类型 属性;
    bool 烧;
  };
  const 例 例表[] = {{"fire of 1", 1, 伤害_属性类型::火焰, true},
                     {"fire of nothing", 0, 伤害_属性类型::火焰, true},
                     {"a physical 1", 1, 伤害_属性类型::物理, false},
                     {"poison", 1, 伤害_属性类型::毒液, false}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* g = 放("Obj_军图僵尸", 0);
    w->step();
    忘记音效();
    打(g, c.伤害, c.属性);
    EXPECT_EQ(g->防具_当前值 <= 0, c.烧);
    w->step();
    EXPECT_EQ(g->防具_临界状态, c.烧 ? 3 : 0);
    EXPECT_EQ(g->状态机_状态 == "fn", c.烧);
    EXPECT_EQ(行为(g)->骨架()->display_index("报纸"), c.烧 ? -1 : 0);
    EXPECT_EQ(新音效("音效_军图撕裂"), c.烧 ? 1 : 0);
    EXPECT_EQ(特效数(), c.烧 ? 1u : 0u);
    EXPECT_EQ(新音效("音效_僵尸断肢"), 0);
  }
}

// Reach 1: the gunner keeps targets within 5 × reach × size and fires from within
// 2 × reach, whatever its size.
TEST_F(变身, TheGunnerStopsWithinTwiceItsReachWhateverItsSize) {
  struct 例 {
    float 尺寸;
    float 距离;  // to the plant's near side
    bool 追;
  };
  const 例 例表[] = {{1, 4.5f, true}, {1, 5.2f, false}, {2, 9.5f, true}, {2, 10.3f, false}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(testing::Message() << "size " << c.尺寸 << ", " << c.距离 << " away");
    SetUp();
    Data_单位主属性* g = 放("Obj_军图僵尸", 0);
    g->攻击_范围 = 1;
    g->属性修正_尺寸 = c.尺寸;
    g->防具_当前值 = 0;
    ASSERT_TRUE(等(g, "stand_fn", 300));
    g->状态_无法移动 = true;
    Data_单位主属性* p = 植物(-c.距离 - 0.3f);
    p->生命值_上限值 = p->生命值_当前值 = 100000;
    w->run_frames(15);
    EXPECT_EQ(g->判断_当前目标.get() == p, c.追);
    if (!c.追) continue;
    g->状态_无法移动 = false;
    ASSERT_TRUE(等(g, "walk_fn", 5));
    const float x = X(g);
    w->run_frames(30);
    // A run: six times its walk, gait and all, so well over its plain walking pace.
    EXPECT_GT(x - X(g), 2 * g->移动_移动速度 * 30 * dt);
    ASSERT_TRUE(等(g, "attack_fn", 600));
    const float 余 = (X(g) - X(p)) - p->判断_厚度;
    EXPECT_LE(余, 2.0f);
    EXPECT_GT(余, 1.9f);
  }
}

TEST_F(变身, EachShotHitsFiveTimesItsDamageDirectlyAndNeedsItsHead) {
  struct 例 {
    float 生命值;  // 270, critical 70
    bool 开火;
  };
  const 例 例表[] = {{270, true}, {160, true}, {70, false}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.生命值);
    SetUp();
    Data_单位主属性* g = 放("Obj_军图僵尸", 0);
    g->防具_当前值 = 0;
    g->状态_无法移动 = true;
    Data_单位主属性* p = 植物(-1);
    p->生命值_上限值 = p->生命值_当前值 = 1000;
    p->防具_名称 = "盾";
    p->防具_上限值 = p->防具_当前值 = 1000;
    w->run_frames(15);
    g->生命值_当前值 = c.生命值;
    w->step();
    ASSERT_EQ(g->判断_当前目标.get(), p);
    const float a = p->防具_当前值, hp = p->生命值_当前值;
    p->状态_受伤 = 0;
    行为(g)->响应_事件响应_按名("ATTACK_Q");
    // No pierce: the armour takes it.
    EXPECT_FLOAT_EQ(a - p->防具_当前值, c.开火 ? g->攻击_伤害值 * 5 : 0);
    EXPECT_FLOAT_EQ(p->生命值_当前值, hp);
    EXPECT_EQ(p->状态_受伤 > 0, c.开火);
  }
}

TEST_F(变身, LosingItsHeadWithTheMapUpItLosesTheMapTheNextFrameAndBleeds) {
  Data_单位主属性* g = 放("Obj_军图僵尸", 0);
  g->状态_无法移动 = true;
  w->step();
  忘记音效();
  g->生命值_当前值 = g->生命值_临界值;
  w->step();
  EXPECT_EQ(g->生命值_临界状态, 2);
  EXPECT_EQ(掉落物数("图_行尸_头"), 1u);
  EXPECT_EQ(掉落物数("图_读报僵尸_眼镜"), 1u);
  EXPECT_EQ(掉落物数("图_军图僵尸_枪"), 1u);  // the arm went first, gun and all
  Armature* arm = 行为(g)->骨架();
  for (const char* s : {"枪", "火光1", "报纸手1", "头部", "嘴", "眼镜"}) EXPECT_EQ(arm->display_index(s), -1) << s;
  EXPECT_EQ(g->防具_临界状态, 0);
  w->step();
  EXPECT_EQ(g->防具_临界状态, 3);
  EXPECT_EQ(g->状态机_状态, "fn");
  EXPECT_EQ(特效数(), 1u);
}

// ---- the teleport zombie ----

TEST_F(变身, TheFirstHitOfAnyKindIsAbsorbedAndJumpsItForwardOnce) {
  struct 例 {
    const char* 名;
    float 伤害;
    float 速度, 尺寸;
    float 跳;
  };
  const 例 例表[] = {{"a pea", 20, 0.2f, 1, -2},
                     {"a hit of nothing", 0, 0.5f, 1, -5},
                     {"a heavy hit", 5000, 0.5f, 1, -5},
                     {"a large one", 20, 0.5f, 2, -10}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* t = 放("Obj_Z科技传送僵尸", 0);
    t->移动_移动速度 = c.速度;
    t->属性修正_尺寸 = c.尺寸;
    t->状态_无法移动 = true;  // it jumps all the same
    w->step();
    const float x = X(t), hp = t->生命值_当前值, a = t->防具_当前值;
    忘记音效();
    打(t, c.伤害);
    auto* b = 行为<AI_Z科技传送僵尸ai>(t);
    EXPECT_FALSE(b->传送);
    EXPECT_FALSE(t->状态_免疫伤害);
    EXPECT_FLOAT_EQ(t->生命值_当前值, hp);
    EXPECT_FLOAT_EQ(t->防具_当前值, a);
    EXPECT_NEAR(X(t) - x, c.跳, 1e-4f);
    EXPECT_EQ(新音效("音效_传送"), 1);
    EXPECT_EQ(特效数(), 2u);
    EXPECT_EQ(b->骨架()->display_index("光芒"), -1);
    // The second hit lands and jumps nothing.
    const float x1 = X(t);
    打(t, 20);
    EXPECT_FLOAT_EQ(t->防具_当前值, a - 20);
    EXPECT_FLOAT_EQ(X(t), x1);
    EXPECT_EQ(新音效("音效_传送"), 0);
  }
}

TEST_F(变身, TheBucketRingsUnderShotsWhileItHolds) {
  Data_单位主属性* t = 放("Obj_Z科技传送僵尸", 0);
  t->状态_无法移动 = true;
  w->step();
  打(t, 1);  // the teleport
  忘记音效();
  打(t, 20);
  EXPECT_EQ(新音效({"音效_铁桶受击1", "音效_铁桶受击2"}), 1);
  打(t, 20, 伤害_属性类型::物理, 伤害_弹药类型::啃食近战);
  EXPECT_EQ(新音效({"音效_铁桶受击1", "音效_铁桶受击2"}), 0);
  输出::输出_防具伤害(nullptr, &t->object(), 5000, 伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::直线弹药);
  w->step();
  EXPECT_EQ(t->防具_临界状态, 3);
  EXPECT_EQ(掉落物数("图_铁桶僵尸_铁桶_2"), 1u);
  忘记音效();
  打(t, 20);
  EXPECT_EQ(新音效({"音效_铁桶受击1", "音效_铁桶受击2"}), 0);
}

// A jump over the failure line is seen by it, as a walk across it would be.
TEST_F(变身, TheTeleportCannotJumpOverTheFailureLineUnseen) {
  失败底线();
  Data_单位主属性* t = 放("Obj_Z科技传送僵尸", -8);
  t->状态_无法移动 = true;
  w->run_frames(3);
  打(t, 1);
  EXPECT_NEAR(X(t), -13, 1e-4f);
  w->run_frames(3);
  EXPECT_EQ(战斗.失败, 1);
}

}  // namespace
}  // namespace lb::test
