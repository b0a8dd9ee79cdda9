// The knight pea: its choice of move by the gap to its target, the shield dash over the
// row, the cut's and the shot's damage, its worn looks and the clank of its armour.
#include <gtest/gtest.h>

#include "plant_fixture.h"
#include "projectiles/projectile_record.h"
#include "units/plants_close/knight_pea.h"

namespace lb::test {
namespace {

// Fixture for a knight pea whose skill timer is either full or empty, which decides whether the
// dash is open to it.
class 骑士豌豆测试 : public 植物夹具 {
 protected:
  AI_骑士豌豆ai* 骑士(bool 技能就绪) {
    Data_单位主属性* d = 植物("Obj_骑士豌豆");
    w->step();
    auto* ai = d->object().get<AI_骑士豌豆ai>();
    // Set after the first frame, so the start-up has already run and cannot overwrite the chosen
    // value.
    ai->技能_间隔 = 技能就绪 ? ai->技能_间隔上限 : 0;
    return ai;
  }
  static Data_单位主属性& 记(AI_骑士豌豆ai* ai) { return *ai->Data_主属性; }
};

TEST_F(骑士豌豆测试, ItChoosesItsMoveByTheGapToItsTarget) {
  struct 例 {
    float 间隙;
    bool 技能;
    const char* 招式;
  };
  // With the skill ready, a gap up to 2.5 gives the dash; otherwise the cut serves up to 4.5 and
  // the shot anything beyond. The pairs 2.5 and 2.6, 4.5 and 4.51 pin both limits as inclusive.
  const 例 表[] = {
      {1.0f, true, "dj"},    {2.5f, true, "dj"},     {2.6f, true, "attack"}, {3.0f, true, "attack"},
      {2.5f, false, "attack"}, {4.5f, false, "attack"}, {4.5f, true, "attack"}, {4.51f, true, "spell"},
      {10, false, "spell"},
  };
  for (const 例& c : 表) {
    SCOPED_TRACE(testing::Message() << c.间隙 << " " << c.技能);
    新世界();
    auto* ai = 骑士(c.技能);
    // With no thickness the gap to the enemy is exactly its x, which the limits in the table rely
    // on.
    敌人(c.间隙, [](Data_单位主属性& r) { r.判断_厚度 = 0; });
    // Stops at the first state other than standing, so a later move cannot hide a wrong first
    // choice; 30 frames bound the wait.
    for (int i = 0; i < 30 && 记(ai).状态机_状态 == "stand"; ++i) w->step();
    EXPECT_EQ(记(ai).状态机_状态, c.招式);
  }
}

TEST_F(骑士豌豆测试, TheDashHitsTheWholeRowWithinThreeButPushesOnlyWhatCanBePushed) {
  struct 例 {
    const char* 名;
    float x, 速度, 已击退;
    int 体型;
    bool 免疫;
    float 伤害, 击退, 晕眩;
  };
  // Damage depends only on reach, which includes 3 itself. Push and stun also need a unit that
  // moves, is not of size 3 and is open to debuffs. A longer push of 6 is kept instead of being
  // cut to 5, but the stun still lands.
  const 例 表[] = {
      {"a walker", 1.0f, 1, 0, 1, false, 40, 5, 1},
      {"not the target, at 3", 3.0f, 1, 0, 1, false, 40, 5, 1},
      {"beyond 3", 3.1f, 1, 0, 1, false, 0, 0, 0},
      {"behind", -1.0f, 1, 0, 1, false, 0, 0, 0},
      {"standing still", 2.0f, 0, 0, 1, false, 40, 0, 0},
      {"size 3", 2.0f, 1, 0, 3, false, 40, 0, 0},
      {"immune", 2.0f, 1, 0, 1, true, 40, 0, 0},
      {"already pushed farther", 2.0f, 1, 6, 1, false, 40, 6, 1},
  };
  auto* ai = 骑士(true);
  std::vector<Data_单位主属性*> es;
  for (const 例& c : 表)
    es.push_back(敌人(c.x, [&](Data_单位主属性& r) {
      r.判断_厚度 = 0;
      r.移动_移动速度 = c.速度;
      r.击退_击退距离 = c.已击退;
      r.判断_体型 = c.体型;
      r.特性_免疫负面效果 = c.免疫;
    }));
  // Fired by hand with no frame afterwards, so push and stun are read before they start to run
  // down.
  ai->响应_事件响应_按名("DJ");
  for (size_t i = 0; i < es.size(); ++i) {
    SCOPED_TRACE(表[i].名);
    EXPECT_FLOAT_EQ(10000 - es[i]->生命值_当前值, 表[i].伤害);
    EXPECT_FLOAT_EQ(es[i]->击退_击退距离, 表[i].击退);
    EXPECT_FLOAT_EQ(es[i]->状态_眩晕, 表[i].晕眩);
  }
  EXPECT_FLOAT_EQ(ai->技能_间隔, 0);
  EXPECT_FLOAT_EQ(记(ai).攻击_间隔, 记(ai).攻击_间隔上限) << "the dash leaves the attack timer full";
}

TEST_F(骑士豌豆测试, TheCutCarriesTheDamageModifierAndTheShotDoesNot) {
  auto* ai = 骑士(false);
  Data_单位主属性* e = 敌人(2.0f, [](Data_单位主属性& r) { r.判断_厚度 = 0; });
  // No frame has run since the enemy appeared, so the target the cut needs is set by hand.
  记(ai).判断_当前目标 = Ref<Data_单位主属性>(e);
  记(ai).属性修正_伤害值 = 2;
  ai->响应_事件响应_按名("ATTACK");
  EXPECT_FLOAT_EQ(10000 - e->生命值_当前值, 40 * 2 * 1.5f);
  // After a cut the timer starts from half its limit, so the next move comes sooner than after a
  // full interval.
  EXPECT_FLOAT_EQ(记(ai).攻击_间隔, 记(ai).攻击_间隔上限 * 0.5f);

  ai->响应_事件响应_按名("SPELL");
  auto shots = w->find_components<Data_子弹主属性>();
  ASSERT_EQ(shots.size(), 1u);
  // The modifier of 2 is still set, yet the shot carries the plain 40.
  EXPECT_FLOAT_EQ(shots[0]->攻击_伤害值, 40) << "the raw damage";
  EXPECT_FLOAT_EQ(shots[0]->移动_移动速度, 16);
  EXPECT_FLOAT_EQ(shots[0]->transform().local_scale().x, 1.25f);
  EXPECT_FLOAT_EQ(shots[0]->transform().position().x, 1);
}

// The target is still set, but at 4.6 it stands just past the cut's limit of 4.5, so the reach has
// to be checked again when the blow lands.
TEST_F(骑士豌豆测试, ACutMissesATargetThatSteppedOutOfSwordsReach) {
  auto* ai = 骑士(false);
  Data_单位主属性* e = 敌人(4.6f, [](Data_单位主属性& r) { r.判断_厚度 = 0; });
  记(ai).判断_当前目标 = Ref<Data_单位主属性>(e);
  ai->响应_事件响应_按名("ATTACK");
  EXPECT_FLOAT_EQ(e->生命值_当前值, 10000);
}

TEST_F(骑士豌豆测试, ItsShieldAndHelmetShowItsBandAndRingUnderBlowsButNotBites) {
  auto* ai = 骑士(false);
  Data_单位主属性& d = 记(ai);
  // HP goes down to 300 and then up to 1500: the looks must follow the current value both ways,
  // not only wear down.
  for (auto [生命, 段] : {std::pair{900.0f, 1}, {300.0f, 2}, {1500.0f, 0}}) {
    d.生命值_当前值 = 生命;
    w->step();
    EXPECT_EQ(骨骼(&d)->display_index("盾牌"), 段);
    EXPECT_EQ(骨骼(&d)->display_index("头盔"), 段);
  }
  using A = 伤害_弹药类型;
  for (auto [弹药, 响] : {std::pair{A::直线弹药, true}, {A::常规近战, true}, {A::啃食近战, false}, {A::范围伤害, false}}) {
    SCOPED_TRACE(static_cast<int>(弹药));
    // Counted anew for each blow, because sounds of earlier blows may still be playing.
    const size_t before = w->find_all_with_tag("音效").size();
    // The blow deals 0 and has no attacker, so only its ammunition type can decide whether the
    // armour clanks.
    输出::输出_伤害(nullptr, &d.object(), 0, 伤害_攻击类型::切割, 伤害_属性类型::物理, 弹药, false);
    EXPECT_EQ(w->find_all_with_tag("音效").size() > before, 响);
  }
}

}  // namespace
}  // namespace lb::test
