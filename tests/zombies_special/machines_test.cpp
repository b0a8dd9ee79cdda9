// The Z-tech machines' variant of the kit, and the suppressor robot on it: looks and
// the breakdown into pieces at the critical HP (a death no one can wake it from), the
// metal ring, the restored machine, the attack that restarts and holds until its end,
// and the suppressor's shot, its target rule and its fire without a target.
#include <string>
#include <vector>

#include "projectiles/projectile_record.h"
#include "troupe_machine_fixture.h"
#include "units/zombies_special/fortress.h"
#include "units/zombies_special/robots.h"
#include "units/zombies_special/storm_crawler.h"

namespace lb::test {
namespace {

class 机械 : public 新僵尸夹具 {
 public:
  size_t 碎片数() {
    size_t n = 0;
    for (const char* p : {"图_掉落物_机械齿轮", "图_掉落物_机械钢板", "图_掉落物_机械弹簧", "图_掉落物_机械螺栓", "图_掉落物_机械炮管",
                          "图_掉落物_机械天线"})
      n += 掉落物数(p);
    return n;
  }
};

struct 机型 {
  const char* 模板;
  std::vector<std::pair<const char*, int>> 损坏外观;  // slot and display once broken down
  size_t 碎片;
  int 损坏阶段;
};
const 机型 机型表[] = {
    {"Obj_Z科技压制者机器人", {{"头部", 1}}, 2, 2},
    {"Obj_Z科技磁暴履带车", {{"身体", 1}}, 2, 2},
    {"Obj_Z科技悬浮机器人", {{"身体", 1}}, 2, 2},
    {"Obj_Z科技堡垒机器人", {{"头部", 2}, {"身体", 2}}, 6, 3},
};

// One hit from full HP to the critical HP: every look, the sound, the pieces and the
// death in the same frame, with HP left.
TEST_F(机械, OneHitFromFullToCriticalShowsEveryLookScattersThePiecesAndDies) {
  for (const 机型& m : 机型表) {
    SCOPED_TRACE(m.模板);
    SetUp();
    Data_单位主属性* z = 放(m.模板, 3);
    w->step();
    忘记音效();
    z->生命值_当前值 = z->生命值_临界值;
    w->step();
    EXPECT_EQ(z->状态机_状态, "death");
    EXPECT_EQ(z->生命值_临界状态, m.损坏阶段);
    for (auto [槽, k] : m.损坏外观) EXPECT_EQ(显示(z, 槽), k) << 槽;
    EXPECT_EQ(碎片数(), m.碎片);
    EXPECT_EQ(新音效("音效_机械散架"), 1);
    EXPECT_GT(z->生命值_当前值, 0) << "it breaks down with HP left";
  }
}

// Broken down with HP left, it stays down: nothing that writes its state wakes it, and
// hits still ring and wear its HP until its fall ends.
TEST_F(机械, ABrokenDownMachineNeverLeavesItsDeath) {
  for (const char* 写入 : {"bt", "attack", "stand", "walk"}) {
    SCOPED_TRACE(写入);
    SetUp();
    Data_单位主属性* z = 放("Obj_Z科技压制者机器人", 3);
    w->step();
    z->生命值_当前值 = z->生命值_临界值 - 10;
    w->step();
    ASSERT_EQ(z->状态机_状态, "death");
    z->状态机_状态 = 写入;
    w->step();
    EXPECT_EQ(z->状态机_状态, "death");
    忘记音效();
    const float hp = z->生命值_当前值;
    输出::输出_伤害(nullptr, &z->object(), 20, 伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::直线弹药, false);
    EXPECT_FLOAT_EQ(z->生命值_当前值, hp - 20);
    EXPECT_EQ(新音效({"音效_铁桶受击1", "音效_铁桶受击2"}), 1);
    ObjectRef self = z->object().ref();
    for (int i = 0; i < 300 && self; ++i) w->step();
    EXPECT_FALSE(self) << "its fall ends with \"DEATH\"";
  }
}

TEST_F(机械, MeleeStraightAndLobbedHitsRingOnTheMetalOthersDoNot) {
  struct 例 {
    伤害_弹药类型 弹药;
    int 响;
  };
  const 例 例表[] = {{伤害_弹药类型::常规近战, 1}, {伤害_弹药类型::直线弹药, 1}, {伤害_弹药类型::投掷弹药, 1},
                     {伤害_弹药类型::啃食近战, 0}, {伤害_弹药类型::特殊弹药, 0}, {伤害_弹药类型::范围伤害, 0}};
  for (const char* t : {"Obj_Z科技压制者机器人", "Obj_Z科技护盾机器人"})
    for (const 例& c : 例表) {
      SCOPED_TRACE(std::string(t) + " " + std::to_string(static_cast<int>(c.弹药)));
      SetUp();
      Data_单位主属性* z = 放(t, 3);
      w->step();
      忘记音效();
      输出::输出_伤害(nullptr, &z->object(), 1, 伤害_攻击类型::爆炸, 伤害_属性类型::物理, c.弹药, false);
      EXPECT_EQ(新音效({"音效_铁桶受击1", "音效_铁桶受击2"}), c.响);
    }
}

// Restored below its critical HP: the suppressor breaks down with its sound, the hover
// robot silently; neither sheds a piece.
TEST_F(机械, ARestoredMachineBreaksDownInItsFirstFrameWithoutPieces) {
  struct 例 {
    const char* 模板;
    int 声;
  };
  for (const 例& c : {例{"Obj_Z科技压制者机器人", 1}, 例{"Obj_Z科技悬浮机器人", 0}}) {
    SCOPED_TRACE(c.模板);
    SetUp();
    Object* o = w->instantiate(c.模板, Vec3(3, 0, 0));
    auto* z = o->get<Data_单位主属性>();
    z->无尽创建 = true;
    z->生命值_当前值 = z->生命值_临界值 - 1;
    忘记音效();
    w->step();
    EXPECT_EQ(z->状态机_状态, "death");
    EXPECT_EQ(新音效("音效_机械散架"), c.声);
    EXPECT_EQ(碎片数(), 0u);
  }
}

// The hover robot broken down bleeds 30 HP a second and takes its last stage at 0.
TEST_F(机械, TheHoverRobotBleedsOutOnceBrokenDown) {
  Data_单位主属性* z = 放("Obj_Z科技悬浮机器人", 3);
  w->step();
  z->生命值_当前值 = z->生命值_临界值;
  w->step();
  EXPECT_NEAR(z->生命值_当前值, z->生命值_临界值 - 30 * dt, 1e-3f) << "it bleeds in the frame it breaks down";
  const float hp = z->生命值_当前值;
  w->run_frames(30);
  EXPECT_NEAR(z->生命值_当前值, hp - 15, 0.01f);
  EXPECT_EQ(z->生命值_临界状态, 2);
  z->生命值_当前值 = 0.1f;
  w->step();
  EXPECT_EQ(z->生命值_临界状态, 3);
  EXPECT_EQ(z->状态机_状态, "death");
}

// ---- the suppressor ----

TEST_F(机械, TheSuppressorsShotStartsAheadAndFliesItsWayEitherFacing) {
  struct 例 {
    float 方向;
    float 尺寸;
  };
  for (const 例& c : {例{-1, 1}, 例{1, 1}, 例{-1, 1.5f}}) {
    SCOPED_TRACE(c.方向 * c.尺寸);
    SetUp();
    Data_单位主属性* z = 放("Obj_Z科技压制者机器人", 2);
    z->判断_前进方向 = c.方向;
    z->属性修正_尺寸 = c.尺寸;
    z->状态_无法移动 = true;
    w->step();
    z->属性修正_伤害值 = 1.5f;
    行为<AI_Z科技压制者机器人ai>(z)->射击();
    auto shots = w->find_components<Data_子弹主属性>();
    ASSERT_EQ(shots.size(), 1u);
    Data_子弹主属性* b = shots[0];
    EXPECT_FLOAT_EQ(b->transform().position().x, 2 + c.方向);
    EXPECT_EQ(b->判断_阵营, 2);
    EXPECT_FLOAT_EQ(b->生命值_当前值, 1);
    EXPECT_FLOAT_EQ(b->生命值_上限值, 1);
    EXPECT_FLOAT_EQ(b->攻击_伤害值, z->攻击_伤害值 * 1.5f);
    EXPECT_FLOAT_EQ(b->移动_方向.x, c.方向);
    EXPECT_FLOAT_EQ(b->移动_方向.y, 0);
    EXPECT_FLOAT_EQ(b->移动_移动速度, 15);
    EXPECT_FLOAT_EQ(b->判断_高度, 1.75f);
    EXPECT_FLOAT_EQ(b->生命周期, 0.65f);
    EXPECT_FLOAT_EQ(b->碰撞_碰撞箱上位置, 2 + c.方向);
    EXPECT_FLOAT_EQ(b->transform().local_scale().x, c.尺寸 * c.方向);
    EXPECT_FLOAT_EQ(b->transform().local_scale().y, c.尺寸);
    // It flies its way and dies after 0.65 s: 9.75 units, give or take the physics steps.
    const float x0 = b->transform().position().x;
    ObjectRef shot = b->object().ref();
    float 最远 = 0;
    for (int i = 0; i < 120 && shot; ++i) {
      w->step();
      if (shot) 最远 = std::max(最远, (b->transform().position().x - x0) * c.方向);
    }
    EXPECT_NEAR(最远, 9.75f, 15 * 0.02f * 2);
  }
}

// Ground and low-flying units ahead, from its own x: the last of the row's list stays.
TEST_F(机械, TheSuppressorKeepsTheLastPassingUnitOfTheListNotTheNearest) {
  struct 例 {
    const char* 名;
    std::vector<float> x;
    std::vector<单位_碰撞类型> 类;
    int 期望;
  };
  using 类 = 单位_碰撞类型;
  const 例 例表[] = {
      {"the last of three in reach", {-1, -4, -2}, {类::地面, 类::地面, 类::地面}, 2},
      {"a low plant is passed over", {-1, -2}, {类::地面, 类::低矮}, 0},
      {"a low flyer counts", {-1, -2}, {类::地面, 类::低空}, 1},
      {"behind by less than its thickness is behind", {0.2f}, {类::地面}, -1},
      {"beyond reach", {-5.9f}, {类::地面}, -1},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 放("Obj_Z科技压制者机器人", 0);
    z->状态_无法攻击 = true;
    z->状态_无法移动 = true;
    std::vector<Data_单位主属性*> ps;
    for (size_t i = 0; i < c.x.size(); ++i) {
      ps.push_back(植物(c.x[i]));
      ps.back()->判断_碰撞类型 = c.类[i];
    }
    w->run_frames(12);
    EXPECT_EQ(z->判断_当前目标.get(), c.期望 < 0 ? nullptr : ps[static_cast<size_t>(c.期望)]);
  }
}

// Its target dies mid-swing: it still fires, and stays in its attack until the clip ends.
TEST_F(机械, ASuppressorWhoseTargetDiesMidSwingFiresAndHoldsUntilTheEnd) {
  Data_单位主属性* p = 植物(-3);
  Data_单位主属性* z = 放("Obj_Z科技压制者机器人", 0);
  ASSERT_GE(等到(z, "attack", 120), 0);
  const std::string 片段 = 行为(z)->骨架()->current();
  EXPECT_EQ(片段, "attack0");
  w->step();
  p->生命值_当前值 = 0;
  w->step();
  EXPECT_FALSE(z->判断_当前目标);
  EXPECT_EQ(z->状态机_状态, "attack");
  int 射击前 = static_cast<int>(w->find_components<Data_子弹主属性>().size());
  int 帧 = 等到(z, "stand", 200);
  ASSERT_GT(帧, 0);
  EXPECT_EQ(static_cast<int>(w->find_components<Data_子弹主属性>().size()), 射击前 + 1) << "the swing's shot";
}

// Each attack starts its clip anew, even right after the last one ended.
TEST_F(机械, EveryAttackOfAMachineStartsItsClipAnew) {
  植物(-3);
  Data_单位主属性* z = 放("Obj_Z科技压制者机器人", 0);
  ASSERT_GE(等到(z, "attack", 120), 0);
  ASSERT_GT(等到(z, "stand", 200), 0);
  w->step();
  ASSERT_EQ(z->状态机_状态, "attack");
  w->step();
  EXPECT_LT(行为(z)->骨架()->player()->clip_time(), 0.1f) << "the swing begins again";
}

}  // namespace
}  // namespace lb::test
