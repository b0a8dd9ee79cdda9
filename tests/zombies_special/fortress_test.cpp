// The fortress robot and its shield unit: the blow with its splash around the target
// (1.2 in, 1.3 out, the target itself never splashed, front-only armour pierced each
// its own), the blow abandoned on a lost target, the footsteps' shake, the shield kept
// on its spot every frame, dropped at the breakdown and removed with the fortress by
// any means, and its clip that plays on while the game stands still.
#include <cmath>
#include <string>
#include <vector>

#include "core/camera_manager.h"
#include "troupe_machine_fixture.h"
#include "units/zombies_special/fortress.h"

namespace lb::test {
namespace {

class 堡垒 : public 新僵尸夹具 {
 public:
  Data_单位主属性* 堡(float x = 2) { return 放于("Obj_Z科技堡垒机器人", x, 0, 1); }
  AI_Z科技堡垒机器人ai* 行(Data_单位主属性* d) { return 行为<AI_Z科技堡垒机器人ai>(d); }
  Data_单位主属性* 盾(Data_单位主属性* d) { return 行(d)->护盾.get(); }
};

TEST_F(堡垒, ItsShieldUnitComesWithItInItsCampAndStaysOnItsSpotEveryFrame) {
  Data_单位主属性* z = 堡();
  w->run_frames(2);
  Data_单位主属性* s = 盾(z);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->标签, "Z科技堡垒机器人护盾");
  EXPECT_EQ(s->判断_阵营, 2);
  EXPECT_FLOAT_EQ(s->判断_前进方向, -1);
  EXPECT_EQ(s->状态机_状态, "hd");
  for (int i = 0; i < 240; ++i) {
    w->step();
    ASSERT_FLOAT_EQ(X(s), X(z));
  }
  EXPECT_LT(X(z), 2) << "it walked";
  z->设置阵营(1);  // charmed: its shield turns with it
  z->属性修正_尺寸 = 1.5f;
  w->step();
  EXPECT_EQ(s->判断_阵营, 1);
  EXPECT_FLOAT_EQ(s->属性修正_尺寸, 1.5f);
}

// 30 % of the blow on each other enemy of its row within 1.25 of the target, its
// thickness as slack; the target takes only the blow; front-only armour is pierced on
// each unit that wears it.
TEST_F(堡垒, TheBlowSplashesTheEnemiesCloseAroundItsTargetButNeverTheTargetItself) {
  Data_单位主属性* z = 堡(2);
  z->状态_无法移动 = true;
  Data_单位主属性* t = 靶子(1, 1);
  t->防具_特性_仅前端保护 = true;
  struct 邻 {
    float 距;  // from the target, less the plant's 0.3 of thickness
    int 行;
    bool 仅前端;
    bool 中;
  };
  const 邻 邻表[] = {{1.2f, 1, false, true}, {-1.2f, 1, true, true}, {1.3f, 1, false, false}, {0.5f, 2, false, false}};
  std::vector<Data_单位主属性*> ns;
  for (const 邻& n : 邻表) {
    ns.push_back(靶子(1 + (n.距 > 0 ? n.距 + 0.3f : n.距 - 0.3f), n.行));
    ns.back()->防具_特性_仅前端保护 = n.仅前端;
  }
  gm->单位集_添加(1, ns[0]);  // listed twice
  w->run_frames(12);
  ASSERT_EQ(z->判断_当前目标.get(), t);
  忘记音效();
  事件(z, "ATTACK");
  auto th = 记(t)->种类("伤害");
  ASSERT_EQ(th.size(), 1u);
  EXPECT_FLOAT_EQ(th[0].值, z->攻击_伤害值);
  EXPECT_EQ(th[0].攻击类型, 伤害_攻击类型::爆炸);
  EXPECT_EQ(th[0].属性类型, 伤害_属性类型::能量);
  EXPECT_EQ(th[0].弹药类型, 伤害_弹药类型::特殊弹药);
  EXPECT_TRUE(th[0].穿透);
  for (size_t i = 0; i < ns.size(); ++i) {
    SCOPED_TRACE(i);
    auto h = 记(ns[i])->种类("伤害");
    ASSERT_EQ(h.size(), 邻表[i].中 ? 1u : 0u);
    if (!邻表[i].中) continue;
    EXPECT_FLOAT_EQ(h[0].值, z->攻击_伤害值 * 0.3f);
    EXPECT_EQ(h[0].弹药类型, 伤害_弹药类型::范围伤害);
    EXPECT_EQ(h[0].穿透, 邻表[i].仅前端);
    EXPECT_EQ(记(ns[i])->种类("受伤").size(), 1u);
  }
  EXPECT_EQ(特效数("骨骼_特效_堡垒爆炸"), 1u);
  EXPECT_EQ(新音效("音效_堡垒打击"), 1);
}

TEST_F(堡垒, ATargetLostBeforeTheBlowLandsAbandonsIt) {
  Data_单位主属性* z = 堡(2);
  Data_单位主属性* t = 靶子(1, 1);
  ASSERT_GE(等到(z, "attack", 60), 0);
  t->生命值_当前值 = 0;
  w->step();
  ASSERT_FALSE(z->判断_当前目标);
  EXPECT_EQ(z->状态机_状态, "attack") << "it holds its swing";
  事件(z, "ATTACK_WB");
  EXPECT_EQ(z->状态机_状态, "stand");
  事件(z, "ATTACK");
  EXPECT_EQ(特效数("骨骼_特效_堡垒爆炸"), 0u);
}

TEST_F(堡垒, EachFootstepShakesTheCamera) {
  Object* cam = w->create("镜头");
  cam->add_component<Camera>();
  auto* m = cam->add_component<Mannger_镜头管理器>();
  w->step();
  Data_单位主属性* z = 堡(2);
  w->step();
  忘记音效();
  事件(z, "B");
  EXPECT_NEAR(std::fabs(cam->transform().position().y - m->位置.y), 0.075f, 1e-5f);
  EXPECT_EQ(新音效("音效_堡垒脚步"), 1);
}

// From full HP to its critical HP in one hit: both looks, the shield's HP to 0 (it is
// gone in its next frame), six pieces and its death, all in one frame.
TEST_F(堡垒, ItsBreakdownTakesItsShieldDown) {
  Data_单位主属性* z = 堡(2);
  w->step();
  ObjectRef s = 盾(z)->object().ref();
  z->生命值_当前值 = z->生命值_临界值;
  w->step();
  EXPECT_EQ(z->状态机_状态, "death");
  EXPECT_EQ(显示(z, "头部"), 2);
  EXPECT_EQ(显示(z, "身体"), 2);
  w->step();
  EXPECT_FALSE(s);
  EXPECT_FALSE(行(z)->护盾);
}

TEST_F(堡垒, DestroyedByAnyMeansItTakesItsShieldUnitWithIt) {
  Data_单位主属性* z = 堡(2);
  w->step();
  ObjectRef s = 盾(z)->object().ref();
  ASSERT_TRUE(s);
  w->destroy(&z->object());
  w->step();
  w->step();
  EXPECT_FALSE(s);
}

TEST_F(堡垒, TheShieldUnitLooksWornAtHalfItsHPAndIsGoneAtZeroLeavingItsFortress) {
  Data_单位主属性* z = 堡(2);
  w->step();
  Data_单位主属性* s = 盾(z);
  ObjectRef so = s->object().ref();
  s->生命值_当前值 = s->生命值_上限值 * 0.5f;
  w->step();
  EXPECT_EQ(显示(s, "护盾"), 1);
  s->生命值_当前值 = 0;
  w->step();
  w->step();
  EXPECT_FALSE(so);
  EXPECT_FLOAT_EQ(z->生命值_当前值, z->生命值_上限值);
  w->run_frames(60);
  EXPECT_NE(z->状态机_状态, "death") << "it walks on without it";
}

// The endless save keeps the fortress and its shield unit as two units: restored, the
// fortress makes its shield again and the saved one leaves, so one shield follows it.
TEST_F(堡垒, ARestoredFortressCarriesOneShield) {
  for (const char* t : {"Obj_Z科技堡垒机器人", "Obj_Z科技堡垒机器人护盾"}) {
    Object* o = w->instantiate(t, Vec3(2, 0, 0));
    o->get<Data_单位主属性>()->无尽创建 = true;
  }
  w->run_frames(3);
  auto 盾们 = 单位("Z科技堡垒机器人护盾");
  ASSERT_EQ(盾们.size(), 1u);
  EXPECT_EQ(盾们[0], 盾(单位("Z科技堡垒机器人")[0]));
}

TEST_F(堡垒, TheShieldsClipPlaysOnWhileTheGameStandsStill) {
  Data_单位主属性* z = 堡(2);
  w->step();
  Data_单位主属性* s = 盾(z);
  gm->游戏属性_游戏速度 = 0;
  w->run_frames(3);
  Armature* a = s->object().get_in_children<Armature>();
  const float t = a->player()->clip_time();
  w->run_frames(30);
  EXPECT_NEAR(a->player()->clip_time() - t, 30 * dt, 1e-3f);
  EXPECT_LT(行(z)->骨架()->player()->time_scale(), 1e-6f) << "its fortress stands still";
}

}  // namespace
}  // namespace lb::test
