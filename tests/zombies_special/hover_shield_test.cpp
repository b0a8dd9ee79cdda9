// The hover robot's dash and its double blow, lost to a stun and skipped when an enemy
// is already in reach; the shield robot's blows and its gift at its death: allies of
// its row near it, ahead and behind, shielded once, each once, with a visual sized to
// them; none in the next row and no other shield robot.
#include <string>
#include <vector>

#include "effects/status_visual.h"
#include "troupe_machine_fixture.h"
#include "units/zombies_special/robots.h"

namespace lb::test {
namespace {

class 悬浮与护盾 : public 新僵尸夹具 {};

// With a full timer and nothing in reach it dashes at five times its pace; the first
// blow it lands is worth twice its damage, the ones after it once.
TEST_F(悬浮与护盾, TheHoverRobotsDashEndsInADoubleBlowThenOrdinaryOnes) {
  Data_单位主属性* p = 靶子(-6, 1);
  Data_单位主属性* z = 放("Obj_Z科技悬浮机器人", 2);
  z->攻击_间隔 = z->攻击_间隔上限;
  ASSERT_GE(等到(z, "run", 30), 0);
  const float x = X(z);
  w->step();
  EXPECT_NEAR(x - X(z), 5 * z->移动_移动速度 * dt, 1e-4f) << "five times its pace";
  ASSERT_GT(等到(z, "attack_run", 600), 0);
  ASSERT_GT(等到(z, "stand", 200), 0);
  auto hits = 记(p)->种类("伤害");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_FLOAT_EQ(hits[0].值, 2 * z->攻击_伤害值);
  EXPECT_EQ(hits[0].攻击类型, 伤害_攻击类型::刺穿);
  EXPECT_EQ(hits[0].弹药类型, 伤害_弹药类型::常规近战);
  EXPECT_FLOAT_EQ(z->攻击_间隔, 0) << "the blow empties the dash timer";
  for (int i = 0; i < 600 && 记(p)->种类("伤害").size() < 3; ++i) w->step();
  hits = 记(p)->种类("伤害");
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_FLOAT_EQ(hits[1].值, z->攻击_伤害值);
  EXPECT_FLOAT_EQ(hits[2].值, z->攻击_伤害值);
}

TEST_F(悬浮与护盾, AStunLosesTheDashAndTheTimerRefillsOnlyWhileItWalks) {
  Data_单位主属性* z = 放("Obj_Z科技悬浮机器人", 2);
  z->攻击_间隔 = z->攻击_间隔上限;
  ASSERT_GE(等到(z, "run", 30), 0);
  w->step();
  z->状态_冻结 = 0.5f;
  ASSERT_GT(等到(z, "stand", 5), 0);
  EXPECT_FLOAT_EQ(z->攻击_间隔, 0) << "the dash is lost";
  const float x = X(z);
  w->run_frames(20);
  EXPECT_FLOAT_EQ(X(z), x);
  EXPECT_FLOAT_EQ(z->攻击_间隔, 0) << "frozen, it neither moves nor fills its timer";
  w->run_frames(30);
  EXPECT_EQ(z->状态机_状态, "walk");
  EXPECT_GT(z->攻击_间隔, 0.2f) << "free, it refills walking";
  EXPECT_LT(z->攻击_间隔, z->攻击_间隔上限);
}

// A target already held when its timer is full: an ordinary attack, no dash.
TEST_F(悬浮与护盾, AFullTimerWithAnEnemyInReachAttacksWithoutADash) {
  Data_单位主属性* p = 靶子(1.6f, 1);
  Data_单位主属性* z = 放("Obj_Z科技悬浮机器人", 2);
  z->状态_无法攻击 = true;
  z->状态_无法移动 = true;
  w->run_frames(10);
  ASSERT_EQ(z->判断_当前目标.get(), p);
  z->攻击_间隔 = z->攻击_间隔上限;
  z->状态_无法攻击 = false;
  z->状态_无法移动 = false;
  for (int i = 0; i < 200 && 记(p)->种类("伤害").empty(); ++i) {
    w->step();
    ASSERT_NE(z->状态机_状态, "run");
  }
  ASSERT_EQ(记(p)->种类("伤害").size(), 1u);
  EXPECT_FLOAT_EQ(记(p)->种类("伤害")[0].值, z->攻击_伤害值);
}

// ---- the shield robot ----

class 护盾馈赠 : public 新僵尸夹具 {
 public:
  std::vector<TX_Z护盾Buff*> 护盾() {
    std::vector<TX_Z护盾Buff*> out;
    for (auto* v : w->find_components<TX_Z护盾Buff>())
      if (!v->object().destroy_pending()) out.push_back(v);
    return out;
  }
  Data_单位主属性* 同伴(float x, int row = 1, const char* tpl = "Obj_普通僵尸") {
    Data_单位主属性* a = 放(tpl, x, row);
    a->状态_无法移动 = true;
    return a;
  }
};

TEST_F(护盾馈赠, ItsDeathShieldsTheAlliesOfItsRowNearItOnceEach) {
  Data_单位主属性* z = 放("Obj_Z科技护盾机器人", 0);
  z->状态_无法移动 = true;
  Data_单位主属性* 前 = 同伴(-2.5f);
  Data_单位主属性* 后 = 同伴(2.5f);
  Data_单位主属性* 远 = 同伴(-3.5f);  // 3.5 less 0.25 of thickness: beyond 3
  Data_单位主属性* 邻行 = 同伴(0.5f, 2);
  Data_单位主属性* 另一个 = 同伴(1.0f, 1, "Obj_Z科技护盾机器人");
  gm->单位集_添加(1, 前);  // listed twice
  w->step();
  忘记音效();
  z->生命值_当前值 = 0;
  w->step();
  EXPECT_EQ(z->状态机_状态, "death");
  EXPECT_EQ(新音效("音效_护盾机器人倒下"), 1);
  for (auto [u, 护] : {std::pair{前, true}, {后, true}, {远, false}, {邻行, false}, {另一个, false}})
    EXPECT_NEAR(u->状态_Z护盾, 护 ? 4.0f : 0.0f, 2 * dt);
  auto v = 护盾();
  ASSERT_EQ(v.size(), 2u) << "one visual each";
  // The gift is given once, though its death lasts frames.
  前->状态_Z护盾 = 0;
  w->run_frames(10);
  EXPECT_FLOAT_EQ(前->状态_Z护盾, 0);
  EXPECT_EQ(新音效("音效_护盾机器人倒下"), 0);
  // Under its shield an ally takes no damage.
  const float hp = 后->生命值_当前值;
  输出::输出_伤害(nullptr, &后->object(), 50, 伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::直线弹药, false);
  EXPECT_FLOAT_EQ(后->生命值_当前值, hp);
}

TEST_F(护盾馈赠, TheShieldsVisualFitsItsAllysSizeAndAShieldedAllyGetsNoSecond) {
  struct 例 {
    int 体型;
    float 已有;
    float 尺度;
    size_t 视觉;
  };
  for (const 例& c : {例{1, 0, 0.8f, 1}, 例{2, 0, 1.2f, 1}, 例{3, 0, 1.6f, 1}, 例{1, 2.0f, 0, 0}}) {
    SCOPED_TRACE(c.体型 * 10 + (c.已有 > 0));
    SetUp();
    Data_单位主属性* z = 放("Obj_Z科技护盾机器人", 0);
    Data_单位主属性* a = 同伴(-1);
    a->判断_体型 = c.体型;
    w->step();
    a->状态_Z护盾 = c.已有;
    z->生命值_当前值 = 0;
    w->step();
    auto v = 护盾();
    ASSERT_EQ(v.size(), c.视觉);
    EXPECT_NEAR(a->状态_Z护盾, 4, 2 * dt);
    if (c.视觉) {
      EXPECT_FLOAT_EQ(v[0]->object().transform().local_scale().x, c.尺度);
      EXPECT_EQ(v[0]->Data_主属性.get(), a);
    }
  }
}

TEST_F(护盾馈赠, ItsBlowsAreEnergyAndItStandsOnceItsTargetIsGone) {
  Data_单位主属性* p = 靶子(-0.8f, 1, 0, 300);
  Data_单位主属性* z = 放("Obj_Z科技护盾机器人", 0);
  ASSERT_GE(等到(z, "attack", 60), 0);
  for (int i = 0; i < 200 && 记(p)->种类("伤害").empty(); ++i) w->step();
  auto hits = 记(p)->种类("伤害");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_FLOAT_EQ(hits[0].值, z->攻击_伤害值);
  EXPECT_EQ(hits[0].攻击类型, 伤害_攻击类型::元素);
  EXPECT_EQ(hits[0].属性类型, 伤害_属性类型::能量);
  EXPECT_EQ(hits[0].弹药类型, 伤害_弹药类型::特殊弹药);
  p->生命值_当前值 = 0;
  w->run_frames(2);
  EXPECT_NE(z->状态机_状态, "attack");
}

}  // namespace
}  // namespace lb::test
