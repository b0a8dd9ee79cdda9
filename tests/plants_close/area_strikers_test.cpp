// The plants that strike all around them over three rows: the dandelion's burst with its
// pollen and its bare, regrowing head between bursts; the gloom-shroom's fumes, twice as
// hard on the poisoned and past front-only or partial armour, its sleep by day; both cut
// short by being unable to attack; the gloom-shroom's card only over a big puff mushroom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_fixture.h"
#include "plants_ranged/ranged_fixture.h"
#include "units/plant_sleep.h"
#include "units/plants_close/area_strikers.h"

namespace lb::test {
namespace {

// Checks the dandelion and the gloom-shroom in two ways. Some tests run frames, so that search,
// timer and attack clip lead to the strike by themselves; others fire the "ATTACK" event by name,
// which lands one strike at once on a table of prepared enemies. Results are read from the hits
// recorded on each enemy, its status fields, the plant's state name and its timer. Loops over
// cases call SetUp() again to get a fresh field. The last tests plant through cards, on a fixture
// of their own.
class 周围打击 : public 场上夹具 {
 protected:
  // A plant of row 3 at the origin whose start-up has run; by night unless asked.
  Data_单位主属性* 种(const std::string& tpl, bool 白天 = false, int 行 = 3) {
    // The time of day has to be set before the plant is placed and takes its first frame, since by
    // then a gloom-shroom planted by day is already asleep in "sj".
    gm->游戏属性_白天 = 白天;
    Data_单位主属性* d = 放(tpl, 0, 行);
    w->step();
    return d;
  }
  // Counts the sound objects present now, so callers take the number before a strike and compare
  // the difference.
  int 音效数() const { return static_cast<int>(w->find_all_with_tag("音效").size()); }
  static float 失血(const Data_单位主属性* d) { return d->生命值_上限值 - d->生命值_当前值; }
};

// ---- dandelion ----

TEST_F(周围打击, TheDandelionBlowsStandsBareUntilItsTimerRefillsRegrowsAndOnlyThenBlowsAgain) {
  Data_单位主属性* p = 种("Obj_蒲公英");
  const float T = p->攻击_间隔上限;
  // Enough HP to outlast both bursts, so that the target never dies and ends the cycle early.
  Data_单位主属性* z = 敌人(1, 3, 100000);
  // Every change of state and every hit, with the time it came.
  struct 事 {
    std::string 状态;
    float 秒;
  };
  std::vector<事> 状态变化, 命中时;
  std::string 上 = p->状态机_状态;
  size_t 已命中 = 0;
  for (int i = 0; i < 秒(2 * T + 6); ++i) {
    w->step();
    const float t = static_cast<float>(i + 1) * dt;
    // The assignment inside the braces records the new state and also makes it the one the next
    // frame is compared with.
    if (p->状态机_状态 != 上) 状态变化.push_back({上 = p->状态机_状态, t});
    if (命中(z).size() != 已命中) {
      已命中 = 命中(z).size();
      命中时.push_back({"hit", t});
    }
  }
  ASSERT_GE(命中时.size(), 2u);
  // The attack clip lands its hit at 0.4 s and ends at 0.8 s; regrowing takes 1 s; each at
  // a time scale between 0.8 and 1.2. The timer restarts from within ±0.1 s at the hit.
  struct 期望 {
    const char* 状态;
    float 早, 晚;  // seconds after the first hit
  };
  // After the hit 0.4 s of the clip remain, which last 0.33 to 0.5 s at scales 1.2 and 0.8. "sz"
  // waits for the timer, T give or take 0.1 s, and regrowing adds 0.83 to 1.25 s before "stand".
  // The extra dt terms allow for states being sampled once a frame.
  const 期望 表[] = {
      {"stand_tz", 0.4f / 1.2f, 0.4f / 0.8f + 2 * dt},
      {"sz", T - 0.1f, T + 0.1f + 2 * dt},
      {"stand", T - 0.1f + 1 / 1.2f, T + 0.1f + 1 / 0.8f + 2 * dt},
      {"attack", T - 0.1f + 1 / 1.2f, T + 0.1f + 1 / 0.8f + 0.1f + 3 * dt},
  };
  const float t0 = 命中时[0].秒;
  ASSERT_GE(状态变化.size(), 5u);
  EXPECT_EQ(状态变化[0].状态, "attack") << "ready from the start";
  EXPECT_LT(状态变化[0].秒, t0);
  for (size_t i = 0; i < std::size(表); ++i) {
    SCOPED_TRACE(表[i].状态);
    // Entry 0 is the first attack, which precedes the hit, so the table starts at entry 1 and its
    // last row is the second attack, entry 4.
    const 事& e = 状态变化[i + 1];
    EXPECT_EQ(e.状态, 表[i].状态);
    EXPECT_GE(e.秒 - t0, 表[i].早);
    EXPECT_LE(e.秒 - t0, 表[i].晚);
  }
  // The next burst: one hit per cycle, none while bare or regrowing.
  const float t1 = 命中时[1].秒;
  EXPECT_GE(t1 - 状态变化[4].秒, 0.4f / 1.2f);
  EXPECT_LE(t1 - 状态变化[4].秒, 0.4f / 0.8f + 2 * dt);
  for (const 事& e : 状态变化) {
    if (e.状态 != "attack") continue;
    EXPECT_TRUE(e.秒 < t0 || e.秒 > t0 + T - 0.1f) << "no attack while bare, at " << e.秒;
  }
  EXPECT_EQ(命中(z)[0].伤害值, p->攻击_伤害值);
}

TEST_F(周围打击, TheBurstHitsEveryEnemyAroundItInThreeRowsAndPollenStunsAllButBossesMachinesAndTheImmune) {
  Data_单位主属性* p = 种("Obj_蒲公英");
  // The distances in the table depend on this reach: 3.25 is past the search but inside the burst,
  // and 3.35 is outside both. The diagonal enemy at (2.1, -2.2) is about 3.04 away, so it too is
  // one that only the burst reaches.
  ASSERT_FLOAT_EQ(p->攻击_范围, 3.0f);  // the burst reaches 3.3
  // The modifier has to show in the damage: the 60 expected below is 40 times 1.5.
  p->属性修正_伤害值 = 1.5f;
  using C = 单位_碰撞类型;
  struct 例 {
    const char* 名;
    float x, y;
    int 行;
    C 类;
    bool 命中, 花粉;
    void (*设)(Data_单位主属性&);
  };
  auto 无 = [](Data_单位主属性&) {};
  const 例 表[] = {
      {"ahead", 2, 0, 3, C::地面, true, true, 无},
      {"behind", -2, 0, 3, C::低矮, true, true, 无},
      {"the row above", 0, 2.8f, 2, C::地面, true, true, 无},
      {"the row below, behind", -1.5f, -2.2f, 4, C::地面, true, true, 无},
      {"low flying", 1, 0, 3, C::低空, true, true, 无},
      {"beyond the search, within the burst", 3.25f, 0, 3, C::地面, true, true, 无},
      {"diagonal below, within the burst", 2.1f, -2.2f, 4, C::地面, true, true, 无},
      {"beyond the burst", 3.35f, 0, 3, C::地面, false, false, 无},
      {"two rows away", 1, 0, 5, C::地面, false, false, 无},
      {"flying", 1, 0, 3, C::飞行, false, false, 无},
      {"underground", 1, 0, 3, C::地底, false, false, 无},
      {"prone", 1, 0, 3, C::伏地, false, false, 无},
      {"a boss", 1, 0, 3, C::地面, true, false, [](Data_单位主属性& d) { d.判断_Boss = true; }},
      {"a machine", 1, 0, 3, C::地面, true, false, [](Data_单位主属性& d) { d.判断_机械 = true; }},
      {"immune", 1, 0, 3, C::地面, true, false, [](Data_单位主属性& d) { d.特性_免疫负面效果 = true; }},
      {"undetectable", 1, 0, 3, C::地面, false, false, [](Data_单位主属性& d) { d.特性_无法被单位检测 = true; }},
      {"own camp", 1, 0, 3, C::地面, false, false, [](Data_单位主属性& d) { d.设置阵营(1); }},
  };
  std::vector<Data_单位主属性*> es;
  for (const 例& c : 表) {
    Data_单位主属性* e = 敌人(c.x, c.行, 1000, 2, c.y);
    // Type and traits are set after creation and no frame runs before the strike, so each enemy is
    // struck exactly where and as its row describes.
    e->判断_碰撞类型 = c.类;
    c.设(*e);
    es.push_back(e);
  }
  const int 声前 = 音效数();
  p->object().get<AI_蒲公英ai>()->响应_事件响应_按名("ATTACK");
  EXPECT_EQ(音效数() - 声前, 1) << "one sound per burst";
  for (size_t i = 0; i < es.size(); ++i) {
    SCOPED_TRACE(表[i].名);
    const auto& h = 命中(es[i]);
    ASSERT_EQ(h.size(), 表[i].命中 ? 1u : 0u);
    if (表[i].命中) {
      EXPECT_FLOAT_EQ(h[0].伤害值, 60);
      EXPECT_EQ(h[0].攻击类型, 伤害_攻击类型::爆炸);
      EXPECT_EQ(h[0].属性类型, 伤害_属性类型::物理);
      EXPECT_EQ(h[0].弹药类型, 伤害_弹药类型::范围伤害);
      EXPECT_FALSE(h[0].穿透);
      EXPECT_FLOAT_EQ(es[i]->状态_受伤, 0.1f);
    }
    // No frame has passed since the strike, so the stun still has its full 4 s and can be compared
    // exactly.
    EXPECT_FLOAT_EQ(es[i]->状态_蒲公英花粉, 表[i].花粉 ? 4.0f : 0.0f);
  }
  EXPECT_GE(p->攻击_间隔, -0.1f);
  EXPECT_LE(p->攻击_间隔, 0.1f);
}

TEST_F(周围打击, AnEnemyOnlyTheBurstReachesIsHitWhenAnotherStartsTheAttack) {
  Data_单位主属性* p = 种("Obj_蒲公英");
  // 3.2 lies between the search reach of 3.0 and the burst's 3.3, so this enemy alone must not set
  // off an attack.
  Data_单位主属性* 远 = 敌人(3.2f, 3);
  跑(秒(2));
  EXPECT_EQ(p->状态机_状态, "stand") << "out of its search";
  EXPECT_TRUE(命中(远).empty());
  Data_单位主属性* 近 = 敌人(0, 2, 1000, 2, 2.8f);
  跑(秒(1));
  EXPECT_EQ(命中(近).size(), 1u);
  EXPECT_EQ(命中(远).size(), 1u);
  EXPECT_GT(远->状态_蒲公英花粉, 3) << "the stun lasts 4 s and has just begun";
}

TEST_F(周围打击, APollenStunFreezesTheEnemyAndWearsOffAfterFourSeconds) {
  种("Obj_蒲公英");
  Data_单位主属性* z = 敌人(1, 3);
  跑(秒(1));
  ASSERT_GT(z->状态_蒲公英花粉, 0);
  EXPECT_EQ(z->属性修正_全局速度, 0);
  // The hit comes about half a second after the start at the latest, so its 4 s stun is over by
  // this point, 5 s in.
  跑(秒(4));
  EXPECT_LE(z->状态_蒲公英花粉, 0);
  EXPECT_EQ(z->属性修正_全局速度, 1);
}

// ---- gloom-shroom ----

TEST_F(周围打击, TheSprayHitsEveryEnemyAroundItDoubleOnThePoisonedAndArmourAndBodyPastPartialArmour) {
  Data_单位主属性* p = 种("Obj_忧郁菇");
  ASSERT_EQ(p->状态机_状态, "stand");
  // The table is worked out from this reach and the damage below; if the template changes, these
  // fail first and show why.
  ASSERT_FLOAT_EQ(p->攻击_范围, 2.6f);
  ASSERT_FLOAT_EQ(p->攻击_伤害值, 40);
  using C = 单位_碰撞类型;
  struct 例 {
    const char* 名;
    float x, y;
    int 行;
    C 类;
    float 伤害;    // 0: not hit
    bool 先护甲;  // an armour hit, then a piercing one
    void (*设)(Data_单位主属性&);
  };
  auto 无 = [](Data_单位主属性&) {};
  // Thickness shortens the distance: 2.9 - 0.4 = 2.5 is within 2.6, while 3.1 - 0.4 = 2.7 is not.
  // Poison doubles 40 to 80, and on partial armour that doubling still applies to the piercing
  // hit.
  const 例 表[] = {
      {"ahead", 2, 0, 3, C::地面, 40, false, 无},
      {"behind", -2, 0, 3, C::低矮, 40, false, 无},
      {"the row above, far up: only x counts", 1, 4, 2, C::地面, 40, false, 无},
      {"the row below, within by its thickness", -2.9f, -2.2f, 4, C::地面, 40, false,
       [](Data_单位主属性& d) { d.判断_厚度 = 0.4f; }},
      {"beyond by its thickness", 3.1f, 0, 3, C::地面, 0, false, [](Data_单位主属性& d) { d.判断_厚度 = 0.4f; }},
      {"two rows away", 1, 0, 5, C::地面, 0, false, 无},
      {"low flying", 1, 0, 3, C::低空, 40, false, 无},
      {"flying", 1, 0, 3, C::飞行, 0, false, 无},
      {"poisoned", 1, 0, 3, C::地面, 80, false, [](Data_单位主属性& d) { d.状态_中毒 = true; }},
      {"front-only armour", 1, 0, 3, C::地面, 40, true,
       [](Data_单位主属性& d) {
         d.防具_名称 = "铁门";
         d.防具_上限值 = d.防具_当前值 = 500;
         d.防具_特性_仅前端保护 = true;
       }},
      {"partial armour, poisoned", -1, 0, 3, C::地面, 80, true,
       [](Data_单位主属性& d) {
         d.防具_名称 = "铁桶";
         d.防具_上限值 = d.防具_当前值 = 500;
         d.防具_特性_仅局部保护 = true;
         d.状态_中毒 = true;
       }},
      {"whole armour", 1, 0, 3, C::地面, 40, false,
       [](Data_单位主属性& d) {
         // Armour with neither the front-only nor the partial trait takes the ordinary single hit:
         // no separate armour hit, no piercing.
         d.防具_名称 = "铁桶";
         d.防具_上限值 = d.防具_当前值 = 500;
       }},
  };
  std::vector<Data_单位主属性*> es;
  int 应中 = 0;
  for (const 例& c : 表) {
    Data_单位主属性* e = 敌人(c.x, c.行, 1000, 2, c.y);
    e->判断_碰撞类型 = c.类;
    c.设(*e);
    es.push_back(e);
    应中 += c.伤害 > 0;
  }
  const int 声前 = 音效数();
  p->object().get<AI_忧郁菇ai>()->响应_事件响应_按名("ATTACK");
  // Sounds of one clip cap at 8 at once; the template has two clips.
  EXPECT_GE(音效数() - 声前, std::min(应中, 8));
  // Nine of the twelve rows are hit, so 8 or 9 sounds are accepted: 8 if all nine draw the same
  // clip and meet its cap, 9 if both clips are drawn.
  EXPECT_LE(音效数() - 声前, 应中);
  for (size_t i = 0; i < es.size(); ++i) {
    SCOPED_TRACE(表[i].名);
    const auto& h = 命中(es[i]);
    ASSERT_EQ(h.size(), 表[i].伤害 > 0 ? 1u : 0u);
    // The hook counts armour hits apart from body hits, which is why the list above holds one
    // entry even where armour was struck first.
    EXPECT_EQ(es[i]->object().get<植物测试钩子>()->防具命中, 表[i].先护甲 ? 1 : 0);
    if (h.empty()) continue;
    EXPECT_FLOAT_EQ(h[0].伤害值, 表[i].伤害);
    EXPECT_EQ(h[0].攻击类型, 伤害_攻击类型::元素);
    EXPECT_EQ(h[0].属性类型, 伤害_属性类型::毒液);
    EXPECT_EQ(h[0].弹药类型, 伤害_弹药类型::直线弹药);
    EXPECT_EQ(h[0].穿透, 表[i].先护甲);
    EXPECT_FLOAT_EQ(es[i]->状态_受伤, 0.1f);
  }
  EXPECT_GE(p->攻击_间隔, -0.05f);
  EXPECT_LE(p->攻击_间隔, 0.05f);
}

TEST_F(周围打击, TheSprayPlaysOneSoundPerEnemyHitAndNoneOnNobody) {
  // Three hits stay below the cap of 8 sounds per clip, so the count can be exact here.
  for (int n : {0, 1, 3}) {
    SCOPED_TRACE(n);
    SetUp();
    Data_单位主属性* p = 种("Obj_忧郁菇");
    for (int i = 0; i < n; ++i) 敌人(0.5f * static_cast<float>(i) - 0.5f, 3);
    敌人(5, 3);  // out of reach: no sound for it
    const int 声前 = 音效数();
    p->object().get<AI_忧郁菇ai>()->响应_事件响应_按名("ATTACK");
    EXPECT_EQ(音效数() - 声前, n);
  }
}

TEST_F(周围打击, AtTheEdgeRowsTheStrikeGathersTwoRows) {
  for (int 行 : {1, 6}) {
    SCOPED_TRACE(行);
    SetUp();
    Data_单位主属性* p = 种("Obj_忧郁菇", false, 行);
    const int 邻 = 行 == 1 ? 2 : 5;
    Data_单位主属性* 本 = 敌人(1, 行);
    Data_单位主属性* 旁 = 敌人(-1, 邻);
    // Its x is within reach, so its row, two away from the plant's, is the one thing that keeps it
    // from being hit.
    Data_单位主属性* 远 = 敌人(1, 行 == 1 ? 3 : 4);
    p->object().get<AI_忧郁菇ai>()->响应_事件响应_按名("ATTACK");
    EXPECT_EQ(命中(本).size(), 1u);
    EXPECT_EQ(命中(旁).size(), 1u);
    EXPECT_TRUE(命中(远).empty());
  }
}

TEST_F(周围打击, ByDayTheGloomShroomSleepsWithItsTimerFullAndATargetAndSpraysOnceACoffeeBeanWakesIt) {
  Data_单位主属性* p = 种("Obj_忧郁菇", true);
  ASSERT_EQ(p->状态机_状态, "sj");
  // Emptied so that the full timer seen below can only have filled during sleep.
  p->攻击_间隔 = 0;
  Data_单位主属性* z = 敌人(1, 2, 1000, 2, 2.8f);
  跑(秒(3));
  EXPECT_EQ(p->状态机_状态, "sj");
  EXPECT_GE(p->攻击_间隔, p->攻击_间隔上限) << "its timer fills asleep";
  EXPECT_EQ(p->判断_当前目标.get(), z) << "its search runs asleep";
  EXPECT_TRUE(命中(z).empty());
  ASSERT_TRUE(睡眠_咖啡豆唤醒(*p));
  跑(秒(0.6f));
  EXPECT_TRUE(命中(z).empty()) << "still waking";
  // The timer filled and the target was found during sleep, so once awake the plant needs just its
  // clip, not another full interval, to land the hit.
  跑(秒(1.5f));
  EXPECT_EQ(命中(z).size(), 1u) << "at once after waking";
}

TEST_F(周围打击, OutOfItsRowNeitherSearches) {
  for (const char* tpl : {"Obj_蒲公英", "Obj_忧郁菇"}) {
    SCOPED_TRACE(tpl);
    SetUp();
    gm->游戏属性_白天 = false;
    Object* o = w->instantiate(tpl, Vec3(0, 0, 0));
    Data_单位主属性* p = o->get<Data_单位主属性>();
    // Row 1 is next to row 0, so a search that simply took the neighbouring rows would find the
    // enemy placed there.
    p->判断_行 = 0;
    敌人(0.5f, 1, 1000, 2, 0);
    跑(秒(2));
    EXPECT_EQ(p->判断_当前目标.get(), nullptr);
    EXPECT_EQ(p->状态机_状态, "stand");
  }
}

// Unable to attack during the attack clip, either plant goes back to "stand" with its timer
// still full and attacks again as soon as it may; a stun only freezes the clip.
TEST_F(周围打击, UnableToAttackMidAttackEitherReturnsToStandReadyAStunFreezesIt) {
  struct 例 {
    const char* 模板;
    const char* 状态;
    const char* 之后;
  };
  const 例 表[] = {
      {"Obj_蒲公英", "沙子", "stand"},
      {"Obj_忧郁菇", "沙子", "stand"},
      {"Obj_蒲公英", "眩晕", "attack"},
      {"Obj_忧郁菇", "眩晕", "attack"},
  };
  for (const 例& c : 表) {
    SCOPED_TRACE(std::string(c.模板) + " " + c.状态);
    SetUp();
    Data_单位主属性* p = 种(c.模板);
    Data_单位主属性* z = 敌人(1, 3);
    for (int i = 0; i < 秒(1) && p->状态机_状态 != "attack"; ++i) w->step();
    ASSERT_EQ(p->状态机_状态, "attack");
    // Two frames into the clip is still ahead of its hit, so the status arrives mid-attack with
    // the timer not yet restarted.
    跑(2);
    输出::输出_状态(&p->object(), c.状态, 1);
    跑(2);
    EXPECT_EQ(p->状态机_状态, c.之后);
    EXPECT_GE(p->攻击_间隔, p->攻击_间隔上限) << "no hit yet";
    EXPECT_TRUE(命中(z).empty());
    // Outlasts the 1 s status; the 0.7 s that follow leave room for a whole wind-up, at most 0.5 s
    // at the slowest scale.
    跑(秒(1.1f));
    跑(秒(0.7f));
    EXPECT_EQ(命中(z).size(), 1u) << "it strikes as soon as it may";
  }
}

}  // namespace
}  // namespace lb::test

namespace lb {
namespace {

// The gloom-shroom's card replaces a big puff mushroom and goes nowhere else.
class 忧郁菇卡 : public 远程夹具 {};

TEST_F(忧郁菇卡, ItsCardGrowsOnlyOverABigPuffMushroom) {
  struct 例 {
    const char* 底下;  // the plant already there, or none
    bool 放置;
  };
  const 例 表[] = {{"大喷菇", true}, {nullptr, false}, {"小喷菇", false}, {"大锤菇", false}};
  for (const 例& c : 表) {
    SCOPED_TRACE(c.底下 ? c.底下 : "an empty cell");
    重建();
    Data_单位主属性* 底 = c.底下 ? 从卡种(c.底下, 3, 2) : nullptr;
    if (c.底下) {
      ASSERT_NE(底, nullptr);
    }
    // A reference can still be asked about the plant after it has been destroyed, where the bare
    // pointer would dangle.
    const ObjectRef 底物 = 底 ? 底->object().ref() : ObjectRef{};
    Data_单位主属性* g = 从卡种("忧郁菇", 3, 2);
    EXPECT_EQ(g != nullptr, c.放置);
    if (底) {
      // Checked both ways: the plant below must go when the card is accepted and must survive when
      // it is refused.
      EXPECT_EQ(!底物.get(), c.放置) << "the big puff mushroom makes way";
    }
    if (g) {
      EXPECT_EQ(g->判断_行, 2) << "it joins its row";
      EXPECT_EQ(g->状态机_状态, "sj") << "by day";
    }
  }
}

TEST_F(忧郁菇卡, TheDandelionsCardPlantsOnAnyFreeGroundCell) {
  Data_单位主属性* d = 从卡种("蒲公英", 4, 3);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->判断_行, 3);
  EXPECT_EQ(d->状态机_状态, "stand");
  // Getting the first dandelion back, rather than a new one, shows that the second card planted
  // nothing.
  EXPECT_EQ(从卡种("蒲公英", 4, 3), d) << "the cell is taken";
}

}  // namespace
}  // namespace lb
