// The magnetic-storm crawler: the halt close ahead without a bite, the storm over its
// row and the rows beside it with a bolt to each enemy in reach (behind it too), the
// armour it strikes through, who is stunned, the burst tracks, and the two ways a
// broken-down or bursting crawler once came back: neither its search nor the spikes
// wake it, and its search never takes a burst away.
#include <cmath>
#include <string>
#include <vector>

#include "troupe_machine_fixture.h"
#include "units/zombies_special/storm_crawler.h"

namespace lb::test {
namespace {

class 履带车 : public 新僵尸夹具 {
 public:
  Data_单位主属性* 车(float x = 0, int row = 3) { return 放于("Obj_Z科技磁暴履带车", x, 行y(row), row); }
  AI_Z科技磁暴履带车ai* 行(Data_单位主属性* d) { return 行为<AI_Z科技磁暴履带车ai>(d); }
  size_t 闪电数() { return 特效数("骨骼_特效_磁暴闪电"); }
};

// Along x, the plant's 0.3 of thickness as slack: 1.4 halts it, 1.6 does not; behind
// never does. It never bites what halts it.
TEST_F(履带车, AnEnemyCloseAheadHaltsItAndIsNeverBitten) {
  struct 例 {
    const char* 名;
    float dx;  // plant x − crawler x, the crawler facing −x
    float 尺寸 = 1;
    bool 停;
  };
  const 例 例表[] = {
      {"1.4 ahead", -(1.4f + 0.3f), 1, true}, {"1.6 ahead", -(1.6f + 0.3f), 1, false},
      {"1.4 ahead at size 2 reaches 2.8", -(2.7f + 0.3f), 2, true}, {"just behind", 0.05f, 1, false},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 车(2);
    z->属性修正_尺寸 = c.尺寸;
    z->攻击_间隔 = -1e6f;  // no storm
    Data_单位主属性* p = 靶子(2 + c.dx, 3, 行y(3));
    w->run_frames(20);
    EXPECT_EQ(z->判断_当前目标.get() == p, c.停);
    const float x = X(z);
    w->run_frames(60);
    if (c.停) {
      EXPECT_FLOAT_EQ(X(z), x) << "halted";
      EXPECT_EQ(z->状态机_状态, "stand");
    } else {
      EXPECT_LT(X(z), x) << "rolls on";
    }
    EXPECT_TRUE(记(p)->种类("伤害").empty()) << "no bite";
  }
}

// Enemies of rows −1, 0 and +1 in reach, one of them behind: one "ATTACK" strikes each
// once, with its own bolt, flash and sound; one two rows off and one out of reach are
// spared; one listed twice is struck once.
TEST_F(履带车, OneStormStrikesEveryEnemyInReachOfTheThreeRowsOnce) {
  Data_单位主属性* z = 车(2, 3);
  z->状态_无法移动 = true;
  w->step();
  struct 靶 {
    int 行;
    float x;
    bool 中;
  };
  const 靶 靶表[] = {{3, 0.5f, true}, {2, 2.5f, true}, {4, 4.0f, true},  // behind it, within 3.5 + 0.3
                     {1, 2.0f, false}, {5, 2.0f, false}, {3, -1.9f, false}, {4, 5.9f, false}};
  std::vector<Data_单位主属性*> ps;
  for (const 靶& t : 靶表) ps.push_back(靶子(t.x, t.行, 行y(t.行)));
  gm->单位集_添加(3, ps[0]);  // a stale second entry
  gm->单位集_添加(2, ps[2]);  // listed in a row beside it too
  忘记音效();
  事件(z, "ATTACK");
  for (size_t i = 0; i < ps.size(); ++i) {
    SCOPED_TRACE(i);
    auto hits = 记(ps[i])->种类("伤害");
    ASSERT_EQ(hits.size(), 靶表[i].中 ? 1u : 0u);
    if (!靶表[i].中) continue;
    EXPECT_FLOAT_EQ(hits[0].值, z->攻击_伤害值);
    EXPECT_EQ(hits[0].攻击类型, 伤害_攻击类型::元素);
    EXPECT_EQ(hits[0].属性类型, 伤害_属性类型::闪电);
    EXPECT_EQ(hits[0].弹药类型, 伤害_弹药类型::特殊弹药);
    EXPECT_FALSE(hits[0].穿透);
    EXPECT_EQ(记(ps[i])->种类("眩晕").size(), 1u);
    EXPECT_EQ(记(ps[i])->种类("受伤").size(), 1u);
  }
  EXPECT_EQ(闪电数(), 3u);
  EXPECT_EQ(特效数("骨骼_特效_磁暴命中"), 3u);
  EXPECT_EQ(新音效("音效_磁暴"), 3);
  EXPECT_FLOAT_EQ(z->攻击_间隔, 0) << "the storm restarts its timer";
}

// Each bolt leaves the coil and points at its enemy's top, stretched to its distance.
TEST_F(履带车, EachBoltRunsFromTheCoilTowardItsEnemy) {
  Data_单位主属性* z = 车(2, 3);
  z->状态_无法移动 = true;
  w->step();
  Data_单位主属性* p = 靶子(-1, 3, 行y(3));
  p->判断_身高 = 1.0f;
  事件(z, "ATTACK");
  Object* bolt = nullptr;
  for (auto* a : w->find_components<Armature>())
    if (a->armature.name == "骨骼_特效_磁暴闪电") bolt = a->object().parent();
  ASSERT_NE(bolt, nullptr);
  const Vec3 O(2, 行y(3) + 2.6f, 0);
  EXPECT_NEAR(bolt->transform().position().x, O.x, 1e-4f);
  EXPECT_NEAR(bolt->transform().position().y, O.y, 1e-4f);
  const float ux = -1 - O.x, uy = 行y(3) + 1.0f - O.y;
  const float 角 = bolt->transform().local_rotation() * 3.14159265f / 180;
  // Its up axis, turned by its rotation, is the unit vector to the enemy's top.
  EXPECT_NEAR(-std::sin(角), ux / std::hypot(ux, uy), 1e-4f);
  EXPECT_NEAR(std::cos(角), uy / std::hypot(ux, uy), 1e-4f);
  EXPECT_NEAR(bolt->transform().local_scale().y, std::hypot(-1 - O.x, 行y(3) - O.y) / 3.8f, 1e-4f);
}

TEST_F(履带车, ArmourOfTheFrontOrAPartIsStruckThroughAndOnlyTheLivingStunned) {
  struct 例 {
    const char* 名;
    bool 仅前端 = false, 仅局部 = false, Boss = false, 免疫 = false, 机械 = false;
    bool 穿透, 晕;
  };
  const 例 例表[] = {
      {"full armour", false, false, false, false, false, false, true},
      {"front-only armour", true, false, false, false, false, true, true},
      {"part armour", false, true, false, false, false, true, true},
      {"a boss", false, false, true, false, false, false, false},
      {"immune to harm", false, false, false, true, false, false, false},
      {"a machine", false, false, false, false, true, false, false},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 车(2, 3);
    w->step();
    Data_单位主属性* p = 靶子(0, 3, 行y(3));
    p->防具_特性_仅前端保护 = c.仅前端;
    p->防具_特性_仅局部保护 = c.仅局部;
    p->判断_Boss = c.Boss;
    p->特性_免疫负面效果 = c.免疫;
    p->判断_机械 = c.机械;
    事件(z, "ATTACK");
    const auto& log = 记(p)->记录;
    ASSERT_FALSE(log.empty());
    if (c.穿透) {
      ASSERT_GE(log.size(), 2u);
      EXPECT_EQ(log[0].类, "防具伤害") << "the armour first";
      EXPECT_EQ(log[1].类, "伤害");
      EXPECT_TRUE(log[1].穿透);
    } else {
      EXPECT_EQ(log[0].类, "伤害");
      EXPECT_FALSE(log[0].穿透);
      EXPECT_TRUE(记(p)->种类("防具伤害").empty());
    }
    EXPECT_EQ(记(p)->种类("眩晕").size(), c.晕 ? 1u : 0u);
  }
}

// Its timer full and an enemy in reach, its search starts the storm from a walk (it
// keeps rolling while it strikes without a halt target) and from its burst stand.
TEST_F(履带车, AFullTimerAndAnEnemyInReachStartTheStormAndItRollsOnMeanwhile) {
  Data_单位主属性* z = 车(5, 3);
  Data_单位主属性* p = 靶子(5, 2, 行y(2));  // beside it: in reach, no halt
  z->攻击_间隔 = 0;
  ASSERT_GE(等到(z, "walk", 60), 0);
  ASSERT_GT(等到(z, "attack", 400), 0);
  EXPECT_GE(z->攻击_间隔, z->攻击_间隔上限 - 0.1f);
  const float x = X(z);
  w->run_frames(20);
  EXPECT_LT(X(z), x) << "it rolls on while it strikes";
  ASSERT_GT(等到(z, "stand", 200), 0);
  EXPECT_EQ(记(p)->种类("伤害").size(), 1u);
}

// Burst tracks: it stands for good and still strikes, from "stand_bt" to "attack_bt"
// and back.
TEST_F(履带车, BurstTracksStopItForGoodButItStillStrikes) {
  Data_单位主属性* z = 车(5, 3);
  w->run_frames(30);
  忘记音效();
  z->状态机_状态 = "bt";  // as the steel spikes write it
  w->step();
  EXPECT_EQ(z->状态机_状态, "stand_bt");
  EXPECT_TRUE(z->状态_无法移动);
  EXPECT_EQ(新音效("音效_履带断裂"), 1);
  EXPECT_EQ(显示(z, "履带"), 1);
  const float x = X(z);
  Data_单位主属性* p = 靶子(5 - 2.5f, 3, 行y(3));
  z->攻击_间隔 = z->攻击_间隔上限;
  ASSERT_GT(等到(z, "attack_bt", 60), 0);
  ASSERT_GT(等到(z, "stand_bt", 200), 0);
  EXPECT_EQ(记(p)->种类("伤害").size(), 1u);
  p->生命值_当前值 = 0;
  w->run_frames(300);
  EXPECT_FLOAT_EQ(X(z), x) << "it never rolls again";
  EXPECT_TRUE(z->状态机_状态 == "stand_bt" || z->状态机_状态 == "attack_bt");
}

// Its search, finding an enemy with its timer full, leaves the burst to the next frame
// step, and a broken-down crawler alone.
TEST_F(履带车, TheSearchNeverTakesABurstAwayNorWakesABrokenDownCrawler) {
  struct 例 {
    const char* 名;
    bool 损坏;
    std::string 期望;
  };
  for (const 例& c : {例{"tracks just burst", false, "stand_bt"}, 例{"broken down", true, "death"}}) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 车(5, 3);
    w->run_frames(5);
    靶子(4, 3, 行y(3));
    if (c.损坏) {
      z->生命值_当前值 = z->生命值_临界值 - 1;
      w->step();
      ASSERT_EQ(z->状态机_状态, "death");
    }
    z->攻击_间隔 = z->攻击_间隔上限;
    if (!c.损坏) z->状态机_状态 = "bt";
    行(z)->行动_目标集判断();
    EXPECT_EQ(z->状态机_状态, c.损坏 ? "death" : "bt");
    if (c.损坏) z->状态机_状态 = "bt";  // the spikes, striking the wreck
    w->step();
    EXPECT_EQ(z->状态机_状态, c.期望);
    EXPECT_EQ(z->状态_无法移动, !c.损坏);
  }
}

}  // namespace
}  // namespace lb::test
