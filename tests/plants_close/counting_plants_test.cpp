// The plants that count their allies: the velociradishes' count table and their bite of
// damage × (1 + 0.25 × level), the knight sunflower with sunflowers behind it, the carrot
// triceratops' count, its gore and cripple and its defence pose, the tiger grass' ratio
// of females to males and its sweep over three rows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effects/status_visual.h"
#include "field_fixture.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "units/plants_close/counting_plants.h"

namespace lb::test {
namespace {

// Surrounds a plant with allies or enemies, lets the world run, then checks the level it counted,
// the number it shows and what the level does to damage or speed. Units stand on their row's line,
// 2.5 apart going down from y 4, so row 3 lies at 4 − 2.5 * 2 = −1 and straight-line distance
// differs from distance along x. Coded units carry a hook that records their hits, which 命中 reads.
// A count needs some frames to be taken, so tests run about half a second before reading it.
float 底线(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }

class 计数植物 : public 场上夹具 {
 protected:
  // A plant from its shipped template at x of row r, standing on the row's line.
  Data_单位主属性* 种(const std::string& tpl, float x = 0, int r = 3) { return 放(tpl, x, r, 底线(r)); }
  // A unit of the plant camp in code: on row r's line, dx from the plant.
  Data_单位主属性* 友(float dx, int r = 3, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Data_单位主属性* d = 敌人(dx, r, 1000, 1, 底线(r));
    // Thickness is taken off the distance, so zero makes the offsets in the tables exact. The
    // setup runs afterwards and may put a thickness back.
    d->判断_厚度 = 0;
    if (setup) setup(*d);
    return d;
  }
  Data_单位主属性* 敌(float dx, int r = 3, float hp = 1000) {
    Data_单位主属性* d = 敌人(dx, r, hp, 2, 底线(r));
    d->判断_厚度 = 0;
    return d;
  }
  // The number is the first text found among the plant's children; a plant without one gives "?",
  // which matches no expected count.
  static std::string 数字(Data_单位主属性* d) {
    for (Object* c : d->object().children())
      if (auto* t = c->get_in_children<TextRenderer>()) return t->text;
    return "?";
  }
  // Counts the clips sounding now, so it has to be read soon after the event that starts them.
  int 播放(const std::string& clip) const { return w->audio().playing_count(clip); }
};

// ---- velociradishes ----

TEST_F(计数植物, TheVelociradishesCountTheirKindByTheirOwnReach) {
  struct 例 {
    const char* 说明;
    float dx;
    int 行;
    std::function<void(Data_单位主属性&)> 设;
    bool 幼苗数, 猎手数;
  };
  auto 萝 = [](Data_单位主属性& d) { d.种族_迅猛萝 = true; };
  // Marks the unit as a velociradish first, then applies the case's own change. The inner lambda
  // copies its captures because it is stored in the table after this call, and its parameter, have
  // ended.
  auto 加 = [&](std::function<void(Data_单位主属性&)> f) {
    return [=](Data_单位主属性& d) {
      萝(d);
      f(d);
    };
  };
  // The seedling counts its own and the adjacent rows within 4 along x; the unit at 4 in the row
  // below is about 4.7 away in a straight line and still counts. With thickness, 4.3 − 0.4 = 3.9
  // is within. The hunter has no such limit of row or distance in these cases, but needs the same
  // camp and a living, visible unit.
  const std::vector<例> 表{
      {"same row, a cell off", 2.1f, 3, 萝, true, true},
      {"behind it", -2.1f, 3, 萝, true, true},
      {"the row above, level", 0, 2, 萝, true, true},
      {"the row below, 4 off", 4, 4, 萝, true, true},
      {"just past 4 along x", 4.2f, 3, 萝, false, true},
      {"past 4 but thick enough", 4.3f, 3, 加([](Data_单位主属性& d) { d.判断_厚度 = 0.4f; }), true, true},
      {"two rows up", 0, 1, 萝, false, true},
      {"two rows down, far", 8, 5, 萝, false, true},
      {"no velociradish", 1, 3, [](Data_单位主属性&) {}, false, false},
      {"the other camp", 1, 3, 加([](Data_单位主属性& d) { d.设置阵营(2); }), false, false},
      {"hidden under a wreath", 1, 3, 加([](Data_单位主属性& d) { d.状态_全息花圈 = 100; }), false, false},
      {"dead", 1, 3, 加([](Data_单位主属性& d) { d.生命值_当前值 = 0; }), false, false},
  };
  for (const char* tpl : {"Obj_迅猛萝幼苗", "Obj_迅猛萝猎手"}) {
    const bool 猎手 = std::string(tpl) == "Obj_迅猛萝猎手";
    for (const 例& e : 表) {
      SCOPED_TRACE(std::string(tpl) + ": " + e.说明);
      SetUp();
      Data_单位主属性* p = 种(tpl);
      友(e.dx, e.行, e.设);
      w->run_frames(秒(0.5f));
      const bool 数 = 猎手 ? e.猎手数 : e.幼苗数;
      // The plant leaves itself out: with one companion the level is 1, and with none that
      // qualifies it is 0.
      EXPECT_EQ(猎手 ? p->状态_迅猛萝猎手BUFF : p->状态_迅猛萝幼苗BUFF, 数 ? 1 : 0);
      EXPECT_EQ(数字(p), 数 ? "1" : "0");
    }
  }
}

TEST_F(计数植物, EachLevelAddsAQuarterOfTheBaseBite) {
  struct 例 {
    const char* tpl;
    int 同伴;  // real velociradishes beside it, one per row around it
    float 倍;
  };
  // The factor is 1 + 0.25 per companion, so three give 1.75.
  for (const 例& e : {例{"Obj_迅猛萝幼苗", 0, 1}, 例{"Obj_迅猛萝幼苗", 1, 1.25f}, 例{"Obj_迅猛萝幼苗", 3, 1.75f},
                      例{"Obj_迅猛萝猎手", 2, 1.5f}}) {
    SCOPED_TRACE(testing::Message() << e.tpl << " with " << e.同伴);
    SetUp();
    Data_单位主属性* p = 种(e.tpl, 0, 3);
    const int 行[] = {2, 4, 3};
    // Two companions stand level in the adjacent rows and the third 2.1 behind, all close enough
    // for a seedling to count. The third is 3.3 from the enemy, which leaves the first bite to the
    // plant under test.
    const float x[] = {0, 0, -2.1f};
    for (int i = 0; i < e.同伴; ++i) 种("Obj_迅猛萝幼苗", x[i], 行[i]);
    Data_单位主属性* z = 敌(1.2f);
    // The wait ends on the frame the first hit is recorded, so the bite's sound is still playing
    // when it is counted below.
    ASSERT_TRUE(直到([&] { return !命中(z).empty(); }, 3));
    const auto& h = 命中(z)[0];
    EXPECT_FLOAT_EQ(h.伤害值, p->攻击_初始伤害值 * e.倍);
    EXPECT_EQ(h.攻击类型, 伤害_攻击类型::切割);
    EXPECT_EQ(h.属性类型, 伤害_属性类型::物理);
    EXPECT_EQ(h.弹药类型, 伤害_弹药类型::啃食近战);
    EXPECT_FALSE(h.穿透);
    // Either of the two clips may accompany a bite, so only their sum is fixed.
    EXPECT_EQ(播放("音效_迅猛萝咬1") + 播放("音效_迅猛萝咬2"), 1);
  }
}

TEST_F(计数植物, AVelociradishBitesTheNearestOnEitherSideAboveItsCriticalHPAndTurnsToIt) {
  Data_单位主属性* p = 种("Obj_迅猛萝幼苗");
  Data_单位主属性* 前 = 敌(1.5f);
  Data_单位主属性* 后 = 敌(-0.9f);
  Data_单位主属性* 濒死 = 敌(0.5f);
  // This unit is the nearest at 0.5, but its 1000 HP lie under the raised critical value, so the
  // choice falls on the one 0.9 behind rather than the one 1.5 ahead.
  濒死->生命值_临界值 = 2000;  // at or below its critical HP: no target
  w->run_frames(秒(0.3f));
  EXPECT_EQ(p->判断_当前目标.get(), 后);
  EXPECT_LT(p->transform().local_scale().x, 0) << "it turns to the one behind";
  EXPECT_TRUE(直到([&] { return !命中(后).empty(); }, 3));
  EXPECT_TRUE(命中(前).empty());
  EXPECT_TRUE(命中(濒死).empty());

  // With the one behind gone it takes the one ahead and turns back.
  w->destroy(&后->object());
  w->run_frames(秒(0.3f));
  EXPECT_EQ(p->判断_当前目标.get(), 前);
  EXPECT_GT(p->transform().local_scale().x, 0);
}

TEST_F(计数植物, ABiteWithNoTargetOnlyRestartsTheTimer) {
  Data_单位主属性* p = 种("Obj_迅猛萝幼苗");
  // One frame lets the plant start up before the event is sent to it by hand.
  w->step();
  // A value well away from 0 makes the restart visible. No frame runs between the event and the
  // checks, so the timer has not moved on.
  p->攻击_间隔 = 5;
  p->object().get<AI_迅猛萝幼苗ai>()->响应_事件响应_按名("ATTACK");
  EXPECT_GE(p->攻击_间隔, -0.1f);
  EXPECT_LE(p->攻击_间隔, 0.1f);
  EXPECT_EQ(播放("音效_迅猛萝咬1") + 播放("音效_迅猛萝咬2"), 0);
}

// ---- knight sunflower ----

TEST_F(计数植物, AKnightSunflowerWithThreeSunflowersBehindShowsThreeAndHitsAndHoldsHarder) {
  Data_单位主属性* k = 种("Obj_骑士向日葵", 0, 3);
  auto 葵 = [](Data_单位主属性& d) { d.种族_向日葵 = true; };
  友(-2.1f, 3, 葵);
  友(-4.2f, 2, 葵);
  // One row off, this one is about 7.3 away in a straight line; it counts because the reach of 7
  // is measured along x.
  友(-6.9f, 4, 葵);                                      // 6.9 off: within 7
  友(2.1f, 3, 葵);                                       // in front: not counted
  友(-7.2f, 3, 葵);                                      // past 7
  友(-2.1f, 1, 葵);                                      // two rows up
  w->run_frames(秒(0.5f));
  EXPECT_EQ(k->状态_骑士向日葵BUFF, 3);
  EXPECT_EQ(数字(k), "3");

  Data_单位主属性* z = 敌(1.2f);
  ASSERT_TRUE(直到([&] { return !命中(z).empty(); }, 3));
  EXPECT_FLOAT_EQ(命中(z)[0].伤害值, 1.75f * k->攻击_初始伤害值);
  EXPECT_EQ(命中(z)[0].弹药类型, 伤害_弹药类型::常规近战);

  const float hp = k->生命值_当前值;
  // The attacker is passed first and the victim second. No frame runs between the two HP readings,
  // so their difference is this one hit.
  输出::输出_伤害(&z->object(), &k->object(), 100, 伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::啃食近战, false);
  EXPECT_NEAR(hp - k->生命值_当前值, 51.2f, 1e-3f) << "0.8 to the third";
}

TEST_F(计数植物, TheKnightsLooksFollowItsHPBothWays) {
  for (const char* tpl : {"Obj_骑士向日葵", "Obj_胡萝卜角龙"}) {
    SCOPED_TRACE(tpl);
    SetUp();
    Data_单位主属性* k = 种(tpl);
    const char* 部件 = std::string(tpl) == "Obj_骑士向日葵" ? "头盔" : "头部";
    Armature* a = k->Data_Arm.get();
    struct 段 {
      float 比;
      int 显示;
    };
    // HP falls through both stages and then rises past them in one go, so the look must be derived
    // from the present HP and not only advance with damage.
    for (段 s : {段{0.5f, 1}, 段{0.2f, 2}, 段{0.9f, 0}}) {
      k->生命值_当前值 = k->生命值_上限值 * s.比;
      w->step();
      EXPECT_EQ(a->display_index("身体"), s.显示) << s.比;
      EXPECT_EQ(a->display_index(部件), s.显示) << s.比;
      EXPECT_EQ(k->生命值_临界状态, s.显示);
    }
  }
}

// ---- carrot triceratops ----

TEST_F(计数植物, TriceratopsCountEachOtherWithinOneAlongXInAnyRow) {
  Data_单位主属性* a = 种("Obj_胡萝卜角龙", 0, 3);
  Data_单位主属性* b = 种("Obj_胡萝卜角龙", 0, 2);
  Data_单位主属性* c = 种("Obj_胡萝卜角龙", 0, 5);    // three rows off, same x
  Data_单位主属性* d = 种("Obj_胡萝卜角龙", 1.5f, 3);  // 1.5 less its thickness: past 1
  w->run_frames(秒(0.5f));
  // Three stand at the same x and none counts itself, which leaves 2 for each.
  EXPECT_EQ(a->状态_胡萝卜角龙BUFF, 2);
  EXPECT_EQ(b->状态_胡萝卜角龙BUFF, 2);
  EXPECT_EQ(c->状态_胡萝卜角龙BUFF, 2);
  EXPECT_EQ(d->状态_胡萝卜角龙BUFF, 0);
  EXPECT_EQ(数字(a), "2");

  // Physical damage taken falls by a fifth per level; another element is untouched.
  const float hp = a->生命值_当前值;
  Data_单位主属性* z = 敌(1.2f, 4);
  输出::输出_伤害(&z->object(), &a->object(), 100, 伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::啃食近战, false);
  // Two levels leave 100 * 0.8 * 0.8 = 64.
  EXPECT_NEAR(hp - a->生命值_当前值, 64, 1e-3f);
  输出::输出_伤害(&z->object(), &a->object(), 100, 伤害_攻击类型::切割, 伤害_属性类型::火焰, 伤害_弹药类型::啃食近战, false);
  // hp is still the value from before the first hit, so the sum is 64 plus the full 100 of the
  // fire hit.
  EXPECT_NEAR(hp - a->生命值_当前值, 164, 1e-3f);
}

TEST_F(计数植物, TheGoreCripplesWithOneVisualAndMachinesShowNone) {
  for (bool 生物 : {true, false}) {
    SCOPED_TRACE(生物 ? "a living zombie" : "a machine");
    SetUp();
    Data_单位主属性* t = 种("Obj_胡萝卜角龙");
    Data_单位主属性* z = 敌(1.2f);
    z->判断_生物 = 生物;
    // The second gore lands while the first cripple is still running, the case in which a second
    // visual could appear.
    ASSERT_TRUE(直到([&] { return 命中(z).size() >= 2; }, 6)) << "two gores";
    EXPECT_EQ(命中(z)[0].攻击类型, 伤害_攻击类型::刺穿);
    EXPECT_EQ(命中(z)[0].弹药类型, 伤害_弹药类型::常规近战);
    EXPECT_GT(z->状态_伤残, 4);
    // A machine is crippled just the same, as the check above shows; only the visual depends on
    // 判断_生物.
    EXPECT_EQ(w->find_components<TX_伤残Buff>().size(), 生物 ? 1u : 0u) << "one visual for a running cripple";
    EXPECT_LT(t->攻击_间隔, t->攻击_间隔上限);
  }
}

TEST_F(计数植物, TheDefencePoseStopsTheGoresAndHardensAndATapEndsIt) {
  Data_单位主属性* t = 种("Obj_胡萝卜角龙");
  auto* ai = t->object().get<AI_胡萝卜角龙ai>();
  t->特性_免疫碾压秒杀 = true;  // as if the template had set it: a tap back clears it anyway
  Data_单位主属性* z = 敌(1.2f);
  // Tapped in the middle of a gore: the end of its clip leaves the pose alone.
  ASSERT_TRUE(直到([&] { return t->状态机_状态 == "attack"; }, 3));
  ai->事件响应_点击(Vec3(5, 5, 0));
  // The tap takes effect within the call, so the state is read without running a frame.
  EXPECT_EQ(t->状态机_状态, "df");
  EXPECT_EQ(t->状态_胡萝卜角龙防御, 1);
  EXPECT_TRUE(t->特性_免疫碾压秒杀);
  EXPECT_EQ(播放("音效_胡萝卜角龙切换"), 1);
  bool 特效 = false;
  for (auto* fx : w->find_components<TX_动画特效>()) 特效 = 特效 || fx->transform().position() == Vec3(5, 5, 0);
  EXPECT_TRUE(特效) << "the switch shows where the HUD stands";
  // The interrupted gore may or may not have landed, so later checks compare with this number and
  // not with zero.
  const size_t n = 命中(z).size();
  // Longer than the 3 s within which it must gore again once the pose has ended, so a pose that
  // failed to hold it back would show.
  w->run_frames(秒(4));
  EXPECT_EQ(t->状态机_状态, "df");
  EXPECT_EQ(命中(z).size(), n) << "no gore in the pose";
  const float hp = t->生命值_当前值;
  输出::输出_伤害(&z->object(), &t->object(), 100, 伤害_攻击类型::切割, 伤害_属性类型::火焰, 伤害_弹药类型::啃食近战, false);
  // The pose takes a quarter off fire damage too, unlike the count, which lowers physical damage
  // only.
  EXPECT_NEAR(hp - t->生命值_当前值, 75, 1e-3f);

  ai->事件响应_点击(Vec3{});
  EXPECT_EQ(t->状态机_状态, "stand");
  EXPECT_EQ(t->状态_胡萝卜角龙防御, 0);
  EXPECT_FALSE(t->特性_免疫碾压秒杀);
  EXPECT_TRUE(直到([&] { return 命中(z).size() > n; }, 3)) << "it fights again";
}

// ---- wild tiger grass ----

TEST_F(计数植物, TheTigerGrassAttacksFasterWhileFemalesOutnumberMales) {
  struct 友例 {
    float dx;
    int 行;
    bool 雄, 雌;
    std::function<void(Data_单位主属性&)> 设 = {};
  };
  struct 例 {
    const char* 说明;
    std::vector<友例> 友;
    bool 加速;
  };
  auto 底座 = [](Data_单位主属性& d) { d.种植判断_底座 = true; };
  // Females must be strictly more than males; equal numbers give nothing. A unit with both flags
  // adds one to each side, so with another female it stands at 2 to 1. Reach is 4 along x in the
  // adjacent rows as well.
  const std::vector<例> 表{
      {"two females, one male", {{1, 3, false, true}, {-2, 2, false, true}, {2, 4, true, false}}, true},
      {"one of each", {{1, 3, false, true}, {2, 3, true, false}}, false},
      {"one female alone", {{-3.9f, 4, false, true}}, true},
      {"a unit of both counts twice", {{1, 3, true, true}, {2, 3, false, true}}, true},
      {"two males, one female", {{1, 3, true, false}, {1, 2, true, false}, {1, 4, false, true}}, false},
      {"a female on a base beneath others is no one", {{0, 3, false, true, 底座}}, false},
      {"a female past 4", {{4.2f, 3, false, true}}, false},
      {"a female in the next row counts by x alone", {{-3.9f, 2, false, true}}, true},
      {"a female two rows off", {{0, 5, false, true}}, false},
      {"a hidden female", {{1, 3, false, true, [](Data_单位主属性& d) { d.状态_全息花圈 = 100; }}}, false},
      {"a female that is no body", {{1, 3, false, true, [](Data_单位主属性& d) { d.特性_非实体单位 = true; }}}, false},
      {"a female of the other camp", {{1, 3, false, true, [](Data_单位主属性& d) { d.设置阵营(2); }}}, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* g = 种("Obj_野虎草");
    // The two sex flags are set first, then the case's own change, so a case can hide the unit,
    // move it to the other camp or make it a base.
    for (const 友例& f : e.友)
      友(f.dx, f.行, [&](Data_单位主属性& d) {
        d.判断_雄性 = f.雄;
        d.判断_雌性 = f.雌;
        if (f.设) f.设(d);
      });
    w->run_frames(秒(0.5f));
    EXPECT_EQ(g->状态_野虎草BUFF, e.加速 ? 1 : 0);
    EXPECT_FLOAT_EQ(g->属性修正_攻击速度, e.加速 ? 1.5f : 1.0f);
  }
}

TEST_F(计数植物, TheSweepHitsEveryEnemyAheadInThreeRowsSmallOnesHarder) {
  Data_单位主属性* g = 种("Obj_野虎草", 0, 3);
  const float D = g->攻击_伤害值;
  Data_单位主属性* 小 = 敌(1.0f, 3);
  Data_单位主属性* 大 = 敌(2.0f, 3);
  大->判断_体型 = 2;
  Data_单位主属性* 上 = 敌(0.5f, 2);
  Data_单位主属性* 下 = 敌(0.5f, 4);
  // Reach backwards ends at the unit's thickness: −0.6 + 0.3 is still behind the plant, while the
  // unit at −0.2 comes out at 0.1 ahead and is hit.
  Data_单位主属性* 后 = 敌(-0.6f, 3);  // behind it, past its thickness of 0.3
  后->判断_厚度 = 0.3f;
  Data_单位主属性* 贴身 = 敌(-0.2f, 3);  // behind by less than its thickness: swept
  贴身->判断_厚度 = 0.3f;
  Data_单位主属性* 远行 = 敌(0.5f, 1);
  Data_单位主属性* 濒死 = 敌(1.2f, 3);
  濒死->生命值_临界值 = 5000;
  Data_单位主属性* 前甲 = 敌(1.5f, 3);
  前甲->防具_特性_仅前端保护 = true;
  Data_单位主属性* 局部甲 = 敌(1.6f, 3);
  局部甲->防具_特性_仅局部保护 = true;
  // Waiting for one unit is enough: the sweep strikes all its targets in the same frame, so the
  // other records can be read at once.
  ASSERT_TRUE(直到([&] { return !命中(小).empty(); }, 4));
  // A unit of the default size takes half as much again; the one with size 2 takes the plain
  // damage.
  EXPECT_FLOAT_EQ(命中(小)[0].伤害值, 1.5f * D);
  EXPECT_FLOAT_EQ(命中(大)[0].伤害值, D);
  for (Data_单位主属性* u : {上, 下, 贴身}) {
    ASSERT_EQ(命中(u).size(), 1u);
    EXPECT_EQ(命中(u)[0].弹药类型, 伤害_弹药类型::常规近战);
  }
  for (Data_单位主属性* u : {后, 远行, 濒死}) EXPECT_TRUE(命中(u).empty());
  // Armour that guards only the front gets a message of its own, and the body hit is marked as
  // piercing. Armour that guards only a part is passed by, and the body hit stays unmarked.
  EXPECT_EQ(前甲->object().get<植物测试钩子>()->防具命中, 1);
  EXPECT_TRUE(命中(前甲)[0].穿透);
  EXPECT_EQ(局部甲->object().get<植物测试钩子>()->防具命中, 0);
  EXPECT_FALSE(命中(局部甲)[0].穿透);
  // The sweep leaves the timer full: it strikes again as soon as it stands with a target.
  EXPECT_GE(g->攻击_间隔, g->攻击_间隔上限);
  // 1.5 s is well under the 4 s allowed for the first sweep, because the full timer leaves only
  // the attack itself to wait for.
  EXPECT_TRUE(直到([&] { return 命中(小).size() >= 2; }, 1.5f));
}

TEST_F(计数植物, ATigerGrassTurnsToAnEnemyBehindItAndSweepsThatSide) {
  Data_单位主属性* g = 种("Obj_野虎草", 0, 3);
  Data_单位主属性* 后 = 敌(-1.2f, 3);
  ASSERT_TRUE(直到([&] { return !命中(后).empty(); }, 4));
  // The sweep reaches only the side the plant faces, so hitting a unit 1.2 behind requires the
  // turn.
  EXPECT_EQ(g->判断_当前方向, -1);
}

}  // namespace
}  // namespace lb::test
