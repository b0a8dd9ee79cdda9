// The hammer mushroom's smash: whom one blow reaches and what each takes by its size
// class; the blow's own timer restart; an empty sound list.
#include <gtest/gtest.h>

#include "plant_fixture.h"
#include "units/plants_close/hammer_mushroom.h"

namespace lb::test {
namespace {

// Fixture whose content adds a silent variant of the hammer mushroom to the stock plants, so the
// same blow can be tried with and without sounds.
class 大锤菇测试 : public 植物夹具 {
 protected:
  // The content is built once and shared by the tests of this class. The extra template inherits
  // everything from the stock mushroom and replaces only its attack sound list with an empty one.
  std::shared_ptr<Content> 内容() override {
    static std::shared_ptr<Content> c = 植物内容(R"({
      "Obj_测试无声大锤菇": {"extends": "Obj_大锤菇", "components": {"AI_大锤菇ai": {"音效_攻击": []}}}})");
    return c;
  }

  // An awake hammer mushroom at the origin whose start-up has run.
  AI_大锤菇ai* 锤(const std::string& 模板 = "Obj_大锤菇") {
    // Night has to be set before the mushroom is placed and stepped, or it would start asleep and
    // its first frame would not leave it ready to strike.
    gm->游戏属性_白天 = false;
    Data_单位主属性* d = 植物(模板);
    w->step();
    return d->object().get<AI_大锤菇ai>();
  }
};

// All the units stand on the field before one single blow, so each row of the table also proves
// that the other units do not use up or redirect the hit.
TEST_F(大锤菇测试, OneSmashHitsEveryGroundEnemyOfTheRowInReachBySizeClass) {
  AI_大锤菇ai* ai = 锤();
  Data_单位主属性* self = ai->Data_主属性.get();
  ASSERT_FLOAT_EQ(self->攻击_伤害值, 60);
  ASSERT_FLOAT_EQ(self->攻击_范围, 2.6f);  // the smash reaches 1.2 × 2.6 = 3.12
  struct 例 {
    const char* 名;
    int 体型;
    单位_碰撞类型 类;
    float x;
    int 行, 阵营;
    float 伤害;
    bool 晕眩;
  };
  using C = 单位_碰撞类型;
  // Sizes 0 and 1 take 60 × 1.5 = 90 and a 2 s stun; sizes 2 and 3 take the plain 60 and no stun.
  // The pair 3.1 and 3.2 brackets the smash's reach of 3.12. A damage of 0 means the blow must
  // leave the unit untouched.
  const 例 表[] = {
      {"size 0", 0, C::地面, 2.0f, 1, 2, 90, true},
      {"size 1, low", 1, C::低矮, 2.0f, 1, 2, 90, true},
      {"size 2, prone", 2, C::伏地, 2.0f, 1, 2, 60, false},
      {"size 3", 3, C::地面, 2.0f, 1, 2, 60, false},
      {"beyond the target's reach, within the smash", 1, C::地面, 3.1f, 1, 2, 90, true},
      {"beyond the smash", 1, C::地面, 3.2f, 1, 2, 0, false},
      {"behind", 1, C::地面, -1.0f, 1, 2, 0, false},
      {"low flying", 1, C::低空, 2.0f, 1, 2, 0, false},
      {"flying", 1, C::飞行, 2.0f, 1, 2, 0, false},
      {"underground", 1, C::地底, 2.0f, 1, 2, 0, false},
      {"no body", 1, C::无, 2.0f, 1, 2, 0, false},
      {"another row", 1, C::地面, 2.0f, 2, 2, 0, false},
      {"own camp", 1, C::地面, 2.0f, 1, 1, 0, false},
  };
  std::vector<Data_单位主属性*> es;
  for (const 例& c : 表)
    es.push_back(敌人(
        c.x,
        [&](Data_单位主属性& r) {
          r.判断_体型 = c.体型;
          r.判断_碰撞类型 = c.类;
          r.设置阵营(c.阵营);
        },
        c.行));
  // The event is fired by hand and no frame runs before the checks, so stun and hurt time still
  // hold exactly the values the blow wrote.
  ai->响应_事件响应_按名("ATTACK");
  for (size_t i = 0; i < es.size(); ++i) {
    SCOPED_TRACE(表[i].名);
    // The fixture's enemies start with 10000 HP, so the difference is the damage taken.
    EXPECT_FLOAT_EQ(10000 - es[i]->生命值_当前值, 表[i].伤害);
    EXPECT_FLOAT_EQ(es[i]->状态_眩晕, 表[i].晕眩 ? 2.0f : 0.0f);
    EXPECT_FLOAT_EQ(es[i]->状态_受伤, 表[i].伤害 > 0 ? 0.1f : 0.0f);
  }
  // The blow itself restarts the attack timer. The test accepts a start up to 0.05 on either side
  // of 0, so it must not be tightened to an exact 0.
  EXPECT_GE(self->攻击_间隔, -0.05f);
  EXPECT_LE(self->攻击_间隔, 0.05f);
}

TEST_F(大锤菇测试, TheSmashCarriesTheDamageModifier) {
  AI_大锤菇ai* ai = 锤();
  // Size 3 takes the plain damage without the 1.5 factor, which leaves 60 × 2 = 120 as the effect
  // of the modifier alone.
  Data_单位主属性* e = 敌人(2.0f, [](Data_单位主属性& r) { r.判断_体型 = 3; });
  ai->Data_主属性->属性修正_伤害值 = 2;
  ai->响应_事件响应_按名("ATTACK");
  EXPECT_FLOAT_EQ(10000 - e->生命值_当前值, 120);
}

// An empty sound list must not stop the blow: the enemy keeps the fixture's default size and still
// takes the full 90.
TEST_F(大锤菇测试, WithNoSoundsTheSmashStillLands) {
  AI_大锤菇ai* ai = 锤("Obj_测试无声大锤菇");
  Data_单位主属性* e = 敌人(2.0f);
  ai->响应_事件响应_按名("ATTACK");
  EXPECT_FLOAT_EQ(10000 - e->生命值_当前值, 90);
}

// Here the mushroom runs by itself, so this covers the whole loop of finding a target, striking
// and waiting, which the tests that fire the event by hand skip.
TEST_F(大锤菇测试, ItSmashesAgainEachIntervalAndGoesBackToStand) {
  AI_大锤菇ai* ai = 锤();
  Data_单位主属性* self = ai->Data_主属性.get();
  Data_单位主属性* e = 敌人(2.0f, [](Data_单位主属性& r) { r.判断_体型 = 3; });
  w->run_frames(60);
  EXPECT_FLOAT_EQ(10000 - e->生命值_当前值, 60) << "one smash within its first second";
  EXPECT_EQ(self->状态机_状态, "stand");
  // 2.5 s interval, then the clip's 0.5 s up to the blow.
  w->run_frames(60 * 3);
  // The second blow is due 3 s after the first, so these 180 frames hold exactly one more: 60 + 60
  // = 120. A third would need another 3 s.
  EXPECT_FLOAT_EQ(10000 - e->生命值_当前值, 120);
}

}  // namespace
}  // namespace lb::test

namespace lb::test {
namespace {

// Loading must refuse a sleeper whose armature lacks a clip or event that its states wait for,
// since the plant would otherwise hang in that state during play.
TEST(植物骨架检查, NamesTheClipOrEventASleeperWouldStallWithout) {
  struct 例 {
    const char* 说明;
    const char* 剪辑;
    const char* 报错含;
  };
  // Each clip list is complete but for one thing, so the error can only come from that gap.
  const 例 表[] = {
      {"no sleep clip", R"([{"name": "stand0", "duration": 1, "play_count": 0},
          {"name": "xl0", "duration": 0.5, "play_count": 1, "events": [{"name": "XL_END", "time": 0.5}]},
          {"name": "attack0", "duration": 1, "play_count": 1,
           "events": [{"name": "ATTACK", "time": 0.5}, {"name": "ATTACK_END", "time": 1}]}])",
       "has no clip 'sj0'"},
      {"waking never ends", R"([{"name": "stand0", "duration": 1, "play_count": 0},
          {"name": "sj0", "duration": 1, "play_count": 0},
          {"name": "xl0", "duration": 0.5, "play_count": 1},
          {"name": "attack0", "duration": 1, "play_count": 1,
           "events": [{"name": "ATTACK", "time": 0.5}, {"name": "ATTACK_END", "time": 1}]}])",
       "lacks the event 'XL_END'"},
      {"attack never ends", R"([{"name": "stand0", "duration": 1, "play_count": 0},
          {"name": "sj0", "duration": 1, "play_count": 0},
          {"name": "xl0", "duration": 0.5, "play_count": 1, "events": [{"name": "XL_END", "time": 0.5}]},
          {"name": "attack0", "duration": 1, "play_count": 1, "events": [{"name": "ATTACK", "time": 0.5}]}])",
       "lacks the event 'ATTACK_END'"},
  };
  for (const 例& k : 表) {
    SCOPED_TRACE(k.说明);
    const std::string arm = std::string(R"({"name": "骨骼_坏大锤菇", "clips": )") + k.剪辑 + "}";
    try {
      // The broken armature is given to a child template of the hammer mushroom by overriding its
      // Arm, so the check has to look at the merged template.
      植物内容(R"({"Obj_坏大锤菇": {"extends": "Obj_大锤菇", "children": [
          {"name": "Arm", "components": {"Armature": {"armature": "骨骼_坏大锤菇"}}}]}})",
               arm);
      // Reached only when loading did not throw, which is the failure this test looks for.
      ADD_FAILURE() << "the broken armature loaded";
    } catch (const ContentError& e) {
      const std::string m = e.what();
      // The message has to name both the missing piece and the template, so that whoever edits the
      // content can find the mistake.
      EXPECT_NE(m.find(k.报错含), std::string::npos) << m;
      EXPECT_NE(m.find("Obj_坏大锤菇"), std::string::npos) << m;
    }
  }
}

}  // namespace
}  // namespace lb::test
