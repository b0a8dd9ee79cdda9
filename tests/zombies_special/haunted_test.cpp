// The haunted zombie and its ghost: no limb stages and no bleeding, one ghost at the
// spot of its fall in its camp and facing; the ghost's haunting on both sides within
// its reach, its half speed while it haunts, its row found through the row area, and
// a float that never stops for anything in its way.
#include "core/row_trigger.h"
#include "platform/physics.h"
#include "special_fixture.h"
#include "units/zombies_special/haunted.h"

namespace lb::test {
namespace {

class 闹鬼 : public 特殊僵尸夹具 {
 public:
  std::vector<Data_单位主属性*> 幽灵() {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->标签 == "闹鬼幽灵" && !d->object().destroy_pending()) out.push_back(d);
    return out;
  }
  AI_闹鬼幽灵ai* 鬼(Data_单位主属性* d) { return 行为<AI_闹鬼幽灵ai>(d); }
  // The scene's thin row area of row 1 around y = 0.
  void 行区域() {
    Object* row = w->create("行");
    row->set_layer(w->layer("行区域"));
    row->transform().set_position({1, 0, 0});
    row->add_component<Data_行单位集主属性>()->序号 = 1;
    row->add_component<BoxCollider>()->size = {28, 0.8f};
  }
};

TEST_F(闹鬼, TheZombieLosesNoLimbNeverBleedsAndBitesToItsLastHP) {
  for (float hp : {200.0f, 60.0f, 1.0f}) {
    SCOPED_TRACE(hp);
    SetUp();
    Data_单位主属性* p = 植物(-0.5f);
    Data_单位主属性* z = 放("Obj_闹鬼僵尸", 0);
    ASSERT_GE(等到(z, "attack"), 0);
    z->生命值_当前值 = hp;
    忘记音效();
    const float before = p->生命值_当前值;
    w->run_frames(60);
    EXPECT_FLOAT_EQ(z->生命值_当前值, hp);
    EXPECT_EQ(z->生命值_临界状态, 0);
    EXPECT_EQ(z->状态机_状态, "attack");
    EXPECT_NEAR(before - p->生命值_当前值, z->攻击_伤害值, z->攻击_伤害值 * 0.05f);
    EXPECT_EQ(掉落物数("图_掉落物_手臂") + 掉落物数("图_掉落物_头"), 0u);
    EXPECT_EQ(新音效("音效_僵尸断肢"), 0);
    EXPECT_TRUE(幽灵().empty());
  }
}

// One ghost, in the frame of the fall, where it fell, in the zombie's camp and facing
// (a charmed zombie's ghost is of the plant camp and floats right).
TEST_F(闹鬼, ItsFallLetsOutExactlyOneGhostWhereItFellInItsCampAndFacing) {
  struct 例 {
    int 阵营;
    float 方向;
  };
  for (const 例& c : {例{2, -1}, 例{1, 1}}) {
    SCOPED_TRACE(c.阵营);
    SetUp();
    Data_单位主属性* z = 放("Obj_闹鬼僵尸", 3);
    w->run_frames(90);
    z->设置阵营(c.阵营);
    z->判断_前进方向 = c.方向;
    w->step();
    const Vec3 at = z->transform().position();
    z->生命值_当前值 = -50;  // a hit past 0
    w->step();
    EXPECT_EQ(z->状态机_状态, "death");
    EXPECT_EQ(z->生命值_临界状态, 1);
    auto g = 幽灵();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_NEAR(g[0]->transform().position().x, at.x, 0.02f);
    EXPECT_FLOAT_EQ(g[0]->transform().position().y, at.y);
    EXPECT_EQ(g[0]->判断_阵营, c.阵营);
    EXPECT_FLOAT_EQ(g[0]->判断_前进方向, c.方向);
    for (int i = 0; i < 240 && w->find_components<AI_闹鬼僵尸ai>().size() > 0; ++i) w->step();
    EXPECT_TRUE(w->find_components<AI_闹鬼僵尸ai>().empty()) << "the fall ends in its \"DEATH\"";
    EXPECT_EQ(幽灵().size(), 1u);
    EXPECT_EQ(g[0]->状态机_状态, "yl_stand");
    EXPECT_FLOAT_EQ(g[0]->判断_当前方向, c.方向);
  }
}

TEST_F(闹鬼, TheGhostHauntsEveryEnemyOfItsRowWithinReachOnEitherSide) {
  struct 例 {
    const char* 名;
    float x;
    int 行 = 1;
    int 阵营 = 1;
    bool 不可检测 = false;
    单位_碰撞类型 类 = 单位_碰撞类型::地面;
    bool 闹到;
  };
  // Reach 2 × size 1, plus the plant's 0.3 of thickness.
  const 例 例表[] = {
      {"ahead in reach", -2.25f, 1, 1, false, 单位_碰撞类型::地面, true},
      {"behind in reach", 2.25f, 1, 1, false, 单位_碰撞类型::地面, true},
      {"ahead beyond", -2.35f, 1, 1, false, 单位_碰撞类型::地面, false},
      {"behind beyond", 2.35f, 1, 1, false, 单位_碰撞类型::地面, false},
      {"another row", -0.5f, 2, 1, false, 单位_碰撞类型::地面, false},
      {"own camp", -0.5f, 1, 2, false, 单位_碰撞类型::地面, false},
      {"undetectable", -0.5f, 1, 1, true, 单位_碰撞类型::地面, false},
      {"low", -0.5f, 1, 1, false, 单位_碰撞类型::低矮, true},
      {"low air", 0.5f, 1, 1, false, 单位_碰撞类型::低空, true},
      {"flying", -0.5f, 1, 1, false, 单位_碰撞类型::飞行, false},
      {"underground", -0.5f, 1, 1, false, 单位_碰撞类型::地底, false},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* p = 植物(c.x, c.行);
    Data_单位主属性* g = 放("Obj_闹鬼幽灵", 0);
    w->step();
    p->设置阵营(c.阵营);
    p->特性_无法被单位检测 = c.不可检测;
    p->判断_碰撞类型 = c.类;
    鬼(g)->响应_事件响应_按名("ATTACK");
    EXPECT_FLOAT_EQ(p->状态_闹鬼幽灵, c.闹到 ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(g->状态_闹鬼幽灵, c.闹到 ? 1.0f : 0.0f) << "it slows itself only when it haunts";
    EXPECT_FALSE(g->判断_当前目标);
  }
}

TEST_F(闹鬼, AGhostNotYetInARowHauntsNobody) {
  Data_单位主属性* p = 植物(-0.5f);
  Data_单位主属性* g = 放("Obj_闹鬼幽灵", 0);
  g->判断_行 = 0;
  w->step();
  鬼(g)->响应_事件响应_按名("ATTACK");
  EXPECT_FLOAT_EQ(p->状态_闹鬼幽灵, 0);
  EXPECT_FLOAT_EQ(g->状态_闹鬼幽灵, 0);
}

// The whole way: the zombie falls in its row area, the ghost joins row 1 through it,
// floats over the plant at half speed without stopping or eating, and is back at its
// full speed 1 s after the last haunting that reached the plant.
TEST_F(闹鬼, TheGhostFloatsOverAPlantAtHalfSpeedAndOnAtFullSpeedOnceOutOfReach) {
  行区域();
  Data_单位主属性* z = 放("Obj_闹鬼僵尸", 4);
  w->step();
  z->生命值_当前值 = 0;
  w->step();
  ASSERT_EQ(幽灵().size(), 1u);
  Data_单位主属性* g = 幽灵()[0];
  Data_单位主属性* p = 植物(1.5f);
  for (int i = 0; i < 5; ++i) w->step();
  EXPECT_EQ(g->判断_行, 1) << "registered by the row area";

  const float 全速 = g->移动_移动速度 * dt;
  auto 步长 = [&] {
    const float x = X(g);
    w->step();
    return x - X(g);
  };
  int 半速帧 = 0, 最后闹到 = -1, 恢复 = 0;
  bool 半 = false;
  for (int 帧 = 0; 帧 < 60 * 60 && X(g) > X(p) - 8; ++帧) {
    const float dx = 步长();
    ASSERT_GT(dx, 0) << "it never stops";
    if (p->状态_闹鬼幽灵 > 0.99f) 最后闹到 = 帧;
    if (std::abs(dx - 全速 * 0.5f) < 1e-6f) {
      ++半速帧;
      半 = true;
    } else {
      EXPECT_NEAR(dx, 全速, 1e-6f);
      // Back to full speed only once the plant is behind its reach.
      if (半) {
        ++恢复;
        EXPECT_NEAR((帧 - 最后闹到) * dt, 1.0f, 0.05f) << "full speed again 1 s after the last haunting";
        EXPECT_GT(X(p) - X(g), 2.3f - 全速 * 60);
      }
      半 = false;
    }
  }
  EXPECT_GT(半速帧, 60 * 5);
  EXPECT_EQ(恢复, 1);
  EXPECT_LT(X(g), X(p) - 8);
  EXPECT_FLOAT_EQ(p->生命值_当前值, 300) << "it never eats";
  EXPECT_EQ(g->状态机_状态, "yl_stand");
}

TEST_F(闹鬼, TheGhostSearchesNothingButTakesItsPlaceInTheStagger) {
  gm->检测_时间点 = 0.5f;
  Data_单位主属性* g = 放("Obj_闹鬼幽灵", 0);
  w->step();
  EXPECT_FLOAT_EQ(gm->检测_时间点, 0.5f + dt);
  EXPECT_FALSE(w->is_invoking(鬼(g), "行动_目标集判断"));
}

TEST_F(闹鬼, AStunnedGhostHoldsStillAndAFallenOneVanishesAtTheEndOfItsClip) {
  Data_单位主属性* g = 放("Obj_闹鬼幽灵", 0);
  w->step();
  g->状态_冻结 = 0.5f;
  w->step();
  const float x = X(g);
  w->run_frames(10);
  EXPECT_FLOAT_EQ(X(g), x);
  EXPECT_EQ(g->状态机_状态, "yl_stand");
  w->run_frames(40);
  EXPECT_LT(X(g), x) << "on again once free";

  g->生命值_当前值 = 0;
  w->step();
  EXPECT_EQ(g->状态机_状态, "yl_death");
  EXPECT_EQ(g->生命值_临界状态, 1);
  const float y = X(g);
  w->run_frames(3);
  EXPECT_FLOAT_EQ(X(g), y);
  w->run_frames(60);
  EXPECT_TRUE(幽灵().empty());
}

}  // namespace
}  // namespace lb::test
