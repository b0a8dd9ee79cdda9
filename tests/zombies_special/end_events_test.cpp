// The end events of the members' own clips, one table of the pattern: each sets its
// state, keeps the attack timer, and none stands a dying unit up; a caster's "SPELL"
// empties its timer and casts.
#include <functional>
#include <string>

#include "special_fixture.h"

namespace lb::test {
namespace {

class 结束事件 : public 特殊僵尸夹具 {};

TEST_F(结束事件, EachEndEventSetsItsStateAndLeavesADyingUnitInItsDeath) {
  struct 例 {
    const char* 模板;
    const char* 状态;  // the state the clip plays in
    const char* 事件;
    const char* 去向;
  };
  const 例 表[] = {
      {"Obj_法老王僵尸", "redy", "REDY_END", "stand"},
      {"Obj_法老王僵尸", "attack", "ATTACK_END", "stand"},
      {"Obj_脑子商贩", "attack", "ATTACK_END", "stand"},
      {"Obj_救生圈普通僵尸", "xs", "XS_END", "stand_xs"},
      {"Obj_救生圈普通僵尸", "ql", "QL_END", "stand"},
      {"Obj_电鱼僵尸", "attack_xs", "ATTACK_END", "stand_xs"},
      {"Obj_迪斯科僵尸", "spell", "SPELL_END", "stand"},
      {"Obj_超新星僵尸", "spell", "SPELL_END", "stand"},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(std::string(e.模板) + " " + e.事件);
    SetUp();
    Data_单位主属性* z = 放(e.模板, 0);
    z->状态_无法移动 = true;
    w->step();
    auto* b = 行为<AI_僵尸行为>(z);
    z->状态机_状态 = e.状态;
    z->攻击_间隔 = 0.5f;
    b->响应_事件响应_按名(e.事件);
    EXPECT_EQ(z->状态机_状态, e.去向);
    EXPECT_FLOAT_EQ(z->攻击_间隔, 0.5f);

    // The brain vendor leaves the field at once when its HP runs out.
    if (std::string(e.模板) == "Obj_脑子商贩") continue;
    z->生命值_当前值 = 0;
    w->step();
    ASSERT_EQ(b->状态类别(z->状态机_状态), 僵尸状态类::死亡) << z->状态机_状态;
    const std::string 死亡 = z->状态机_状态;
    b->响应_事件响应_按名(e.事件);
    EXPECT_EQ(z->状态机_状态, 死亡);
  }
}

// Only a member with a "spell" state casts on "SPELL": the timer is emptied and the cast
// made (the disco zombie's troupe rises, the supernova's stun falls on the plants).
TEST_F(结束事件, ACastersSpellEmptiesItsTimerAndCasts) {
  struct 例 {
    const char* 模板;
    std::function<bool(结束事件&)> 施放了;
  };
  const 例 表[] = {
      {"Obj_迪斯科僵尸",
       [](结束事件& f) {
         int n = 0;
         for (auto* d : f.w->find_components<Data_单位主属性>()) n += d->标签 == "舞者僵尸";
         return n >= 2;  // ahead and behind in its own row, whatever the rows around it
       }},
      {"Obj_超新星僵尸", [](结束事件& f) {
         for (auto* d : f.w->find_components<Data_单位主属性>())
           if (d->判断_阵营 == 1 && d->状态_超新星晕眩 > 0) return true;
         return false;
       }},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.模板);
    SetUp();
    植物(-6)->标签 = "靶子";
    Data_单位主属性* z = 放(e.模板, 0);
    z->状态_无法移动 = true;
    w->step();
    z->状态机_状态 = "spell";
    z->攻击_间隔 = z->攻击_间隔上限;
    行为<AI_僵尸行为>(z)->响应_事件响应_按名("SPELL");
    EXPECT_FLOAT_EQ(z->攻击_间隔, 0);
    w->step();
    EXPECT_TRUE(e.施放了(*this));
  }
}

}  // namespace
}  // namespace lb::test
