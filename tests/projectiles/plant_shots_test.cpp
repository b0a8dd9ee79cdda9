// The plant camp's straight shots with statuses and plain hits, through real boxes and
// frames: the hit each member deals to a plain zombie (triple, status, hits spent and
// how it dies), then the members' own rules: spending, blocking, armour, the thorn's
// decay and bounce, the snow pea at a torchwood and the ice flower's frost burst.
#include <cmath>
#include <set>

#include "effects/status_visual.h"
#include "projectiles/plant_shots.h"
#include "shot_fixture.h"

namespace lb::test {
namespace {

using A = 伤害_攻击类型;
using P = 伤害_属性类型;

// Drives both the templates and the size check of the member table, so a class added here must
// also get a table row.
const char* const k成员[] = {"BAI_冰花子弹ai",     "BAI_寒冰豌豆子弹ai",   "BAI_嘈杂石榴子弹ai", "BAI_复仇菇子弹ai",
                             "BAI_复制松果子弹ai", "BAI_宇宙苹果子弹ai",   "BAI_宇宙苹果大子弹ai", "BAI_小喷菇子弹ai",
                             "BAI_小蛙子弹ai",     "BAI_魔法玫瑰子弹ai",   "BAI_魔法玫瑰大子弹ai", "BAI_魔法柠檬子弹ai",
                             "BAI_魔法闪耀根子弹ai", "BAI_毒蝎草子弹ai",   "BAI_荆棘剑龙子弹ai", "BAI_荆棘射手子弹ai"};

class 植物子弹 : public 子弹战场 {
 protected:
  // Every member gets the same test template plus the effect, status and sound fields its own
  // class needs; a class without a branch gets none. The shots are then fired under the name BT_
  // plus the class.
  Json 模板() const override {
    Json t = Json::object();
    for (const char* c : k成员) {
      Json f = Json::object();
      // Copied into a std::string so that == compares the text; on the raw const char* it would
      // compare addresses.
      std::string cls = c;
      if (cls == "BAI_冰花子弹ai")
        f = {{"物体_特效", "TX_测试爆破"}, {"物体_BUFF", "TX_测试冻结"}, {"音效_冰冻", {"音效_测试冰冻"}},
             {"音效_冰霜爆破", {"音效_测试爆破"}}};
      else if (cls == "BAI_寒冰豌豆子弹ai")
        f = {{"音效_冰冻", {"音效_测试冰冻"}}};
      else if (cls == "BAI_魔法柠檬子弹ai")
        f = {{"物体_BUFF", "测试_TX_魔法柠檬Buff"}};
      else if (cls == "BAI_毒蝎草子弹ai")
        f = {{"物体_BUFF", "测试_TX_毒蝎草Buff"}};
      else if (cls == "BAI_荆棘剑龙子弹ai")
        f = {{"物体_BUFF", "测试_TX_荆棘剑龙Buff"}};
      Json tpl = 测试子弹模板(c, f);
      // A starting time scale that no death sets, so a death that keeps it shows.
      tpl["children"][0]["components"]["Armature"]["time_scale"] = 0.8;
      t[std::string("BT_") + c] = tpl;
    }
    return t;
  }
  // The pointer is valid as long as the shot is, so it has to be fetched again for each shot.
  Armature* 骨架(Data_子弹主属性* s) { return s->Data_Arm.get(); }
};

// ---- the table: one hit on a plain zombie ----

struct 成员例 {
  const char* 类;
  伤害三元组 三元组;
  const char* 飞行;
  // The null value also steers the test: such a member is checked for removal and skips the clip
  // checks.
  const char* 死亡;   // nullptr: gone in the step that finds it spent
  float 时间缩放;     // 0.8: kept
  bool 旋转;
  const char* 状态;   // the status besides the hit flash, or nullptr
  float 状态时间;
};

TEST_F(植物子弹, EachMemberHitsAPlainZombieWithItsTripleStatusAndDeath) {
  constexpr 伤害_弹药类型 直 = 伤害_弹药类型::直线弹药;
  const std::vector<成员例> 例 = {
      {"BAI_冰花子弹ai", {A::刺穿, P::物理, 直}, "zd_stand", "zd_death", 0.8f, false, "冰冻", 5},
      {"BAI_寒冰豌豆子弹ai", {A::钝伤, P::物理, 直}, "zd_stand", "zd_death", 1.5f, true, "冰冻", 5},
      {"BAI_嘈杂石榴子弹ai", {A::元素, P::音波, 直}, "zd_stand", "zd_death", 1.5f, true, "嘈杂石榴BUFF", 5},
      {"BAI_复仇菇子弹ai", {A::爆炸, P::物理, 直}, "zd_stand", "zd_death", 1, true, nullptr, 0},
      {"BAI_复制松果子弹ai", {A::元素, P::能量, 直}, "zd_stand", "zd_death", 1, false, nullptr, 0},
      {"BAI_宇宙苹果子弹ai", {A::元素, P::能量, 直}, "zd_stand", "zd_death", 1, false, nullptr, 0},
      {"BAI_宇宙苹果大子弹ai", {A::元素, P::能量, 直}, "zd_spell_stand", "zd_spell_death", 1, false, nullptr, 0},
      {"BAI_小喷菇子弹ai", {A::元素, P::毒液, 直}, "zd_stand", "zd_death", 0.8f, true, nullptr, 0},
      {"BAI_小蛙子弹ai", {A::元素, P::音波, 直}, "zd_stand", "zd_death", 1, false, nullptr, 0},
      {"BAI_魔法玫瑰子弹ai", {A::元素, P::魔法, 直}, "zd_stand", "zd_death", 1, false, nullptr, 0},
      {"BAI_魔法玫瑰大子弹ai", {A::元素, P::魔法, 直}, "dzd_stand", "dzd_death", 1, false, nullptr, 0},
      {"BAI_魔法柠檬子弹ai", {A::元素, P::魔法, 直}, "zd_stand", "zd_death", 0.8f, true, "魔法柠檬BUFF", 5},
      {"BAI_魔法闪耀根子弹ai", {A::元素, P::魔法, 直}, "zd_stand", "zd_death", 1, false, nullptr, 0},
      {"BAI_毒蝎草子弹ai", {A::刺穿, P::物理, 直}, "zd_stand", nullptr, 0, false, "毒蝎草毒素", 5},
      {"BAI_荆棘剑龙子弹ai", {A::刺穿, P::物理, 直}, "zd_stand", nullptr, 0, false, "荆棘剑龙BUFF", 5},
      {"BAI_荆棘射手子弹ai", {A::刺穿, P::物理, 直}, "zd_stand", nullptr, 0, false, nullptr, 0},
  };
  // Stops the test when a member was listed without a row here, or the other way round, before any
  // row is run.
  ASSERT_EQ(例.size(), std::size(k成员));
  for (const 成员例& e : 例) {
    SCOPED_TRACE(e.类);
    SetUp();
    Data_单位主属性* z = 单位(1.5f);
    Ref<Data_子弹主属性> s(发射(std::string("BT_") + e.类, 0));
    // One step lets the shot start its flight clip before the clip's name is read.
    w->step();
    EXPECT_EQ(骨架(s.get())->current(), e.飞行);
    运行直到([&] { return !记(z).伤害().empty(); }, 30);
    const auto hits = 记(z).伤害();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].值, 20);
    EXPECT_EQ(hits[0].攻击类型, e.三元组.攻击类型);
    EXPECT_EQ(hits[0].属性类型, e.三元组.属性类型);
    EXPECT_EQ(hits[0].弹药类型, e.三元组.弹药类型);
    EXPECT_FALSE(hits[0].穿透);
    EXPECT_TRUE(记(z).防具().empty());
    // The hit flash is counted apart from the member's own status, so a plain hit gives exactly
    // one 受伤 and nothing else.
    EXPECT_EQ(记(z).状态次数("受伤"), 1);
    if (e.状态) {
      EXPECT_EQ(记(z).状态次数(e.状态), 1);
    }
    // Every status the record knows, beyond the flash and the one of the table, stays 0.
    for (const char* other : {"冰冻", "冻结", "嘈杂石榴BUFF", "魔法柠檬BUFF", "毒蝎草毒素", "荆棘剑龙BUFF"})
      if (!e.状态 || std::string(other) != e.状态) {
        EXPECT_EQ(记(z).状态次数(other), 0) << other;
      }

    if (!e.死亡) {
      // The hit is recorded before the shot finds itself spent, so its removal may come a little
      // later; three frames are allowed for it.
      运行直到([&] { return !s; }, 3);
      EXPECT_FALSE(s) << "gone in the step that finds it spent";
      // Skips the rest because the Ref is empty by now and there is no clip name to compare with.
      continue;
    }
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->生命值_当前值, 0);
    // Health is 0 as soon as the hit is dealt, but the change to the death clip may follow in a
    // later step. 命中 marks that change, so the clip is not read too early.
    运行直到([&] { return s->object().get<BAI_直线子弹>()->命中; }, 5);
    Armature* arm = 骨架(s.get());
    EXPECT_EQ(arm->current(), e.死亡);
    // The template starts at 0.8, so 0.8 here means that the death left the scale alone, while 1
    // and 1.5 were set by it.
    EXPECT_FLOAT_EQ(arm->time_scale, e.时间缩放);
    EXPECT_EQ(arm->transform().local_rotation() != 0, e.旋转);
    w->run_frames(40);
    EXPECT_FALSE(s) << "its death clip's DEATH event removes it";
  }
}

// ---- spending ----

TEST_F(植物子弹, IceFlowerShotPassesChilledZombiesAndStopsAtTheFirstUnchilled) {
  std::vector<Data_单位主属性*> chilled;
  // Three already chilled units and a fresh one take a hit each from a single shot, because a hit
  // on a chilled unit does not use it up.
  for (float x : {1.5f, 2.5f, 3.5f}) chilled.push_back(单位(x, 1, 2, [](Data_单位主属性& d) { d.状态_冰冻 = 3; }));
  Data_单位主属性* fresh = 单位(4.5f);
  Data_单位主属性* behind = 单位(5.5f);
  发射("BT_BAI_冰花子弹ai", 0);
  w->run_frames(40);
  for (auto* d : chilled) EXPECT_EQ(记(d).伤害().size(), 1u);
  EXPECT_EQ(记(fresh).伤害().size(), 1u);
  // The fresh unit is chilled by the very hit that ends the shot. The unit behind it shows that
  // the shot really stopped there.
  EXPECT_GT(fresh->状态_冰冻, 4.5f);
  EXPECT_TRUE(记(behind).伤害().empty());
}

TEST_F(植物子弹, ShineRootPassesThroughADyingZombieAndHitsTheNext) {
  struct 例 {
    const char* 名;
    float hp, 临界;
    bool 穿过;
  };
  // The hit deals 20. Health 15 is under the critical 20 from the start, 30 falls to 10 and is
  // dying afterwards, and 100 falls to 80 and stops the shot.
  for (const 例& e : std::vector<例>{{"already dying", 15, 20, true},
                                     {"left dying by the hit", 30, 20, true},
                                     {"healthy after the hit", 100, 20, false}}) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* a = 单位(1.5f, 1, 2, [&](Data_单位主属性& d) {
      d.生命值_当前值 = e.hp;
      d.生命值_临界值 = e.临界;
    });
    Data_单位主属性* b = 单位(3.5f);
    发射("BT_BAI_魔法闪耀根子弹ai", 0);
    w->run_frames(40);
    EXPECT_EQ(记(a).伤害().size(), 1u);
    EXPECT_EQ(记(b).伤害().size(), e.穿过 ? 1u : 0u);
  }
}

TEST_F(植物子弹, OnlyThePuffShotHitsLowUnits) {
  for (const char* cls : {"BAI_小喷菇子弹ai", "BAI_复制松果子弹ai"}) {
    SCOPED_TRACE(cls);
    SetUp();
    // Both shots meet the same low unit; the second one flies over it and leaves no record.
    Data_单位主属性* low = 单位(1.5f, 1, 2, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::低矮; });
    发射(std::string("BT_") + cls, 0);
    w->run_frames(30);
    EXPECT_EQ(记(low).伤害().size(), std::string(cls) == "BAI_小喷菇子弹ai" ? 1u : 0u);
  }
}

// ---- blocking units ----

struct 阻挡例 {
  const char* 类;
  bool 状态;        // the blocker gets the member's status
  bool 飞过;        // the shot goes on to the unit behind
  const char* 结局;  // "gone", "bounce": plays zd_death out
};

TEST_F(植物子弹, BlockingUnitsEndBounceOrOnlyShieldAsEachMemberSays) {
  const std::vector<阻挡例> 例 = {
      {"BAI_毒蝎草子弹ai", false, false, "gone"},
      {"BAI_荆棘剑龙子弹ai", false, true, "flies"},
      {"BAI_荆棘射手子弹ai", false, false, "bounce"},
      {"BAI_魔法柠檬子弹ai", true, false, "dies"},  // blocking plays no part for the lemon
  };
  for (const 阻挡例& e : 例) {
    SCOPED_TRACE(e.类);
    SetUp();
    Data_单位主属性* wall = 单位(1.5f, 1, 2, [](Data_单位主属性& d) { d.特性_穿透抵挡 = true; });
    Data_单位主属性* next = 单位(3.5f);
    // Fired with two hits, so a shot that does not get past the blocker was stopped by the
    // blocking and not for want of hits.
    Ref<Data_子弹主属性> s(发射(std::string("BT_") + e.类, 0, 1, 12, 2));
    运行直到([&] { return !记(wall).伤害().empty(); }, 30);
    EXPECT_EQ(记(wall).伤害().size(), 1u) << "the blocker is hurt in every case";
    w->run_frames(3);
    const std::string 结局 = e.结局;
    if (结局 == "gone") {
      EXPECT_FALSE(s);
    }
    if (结局 == "bounce") {
      ASSERT_TRUE(s);
      EXPECT_EQ(s->Data_Arm->current(), "zd_death");
      // The thorn shares zd_death with ordinary deaths of other members, so this flag is what
      // tells a bounce from a hit.
      EXPECT_TRUE(s->object().get<BAI_荆棘射手子弹ai>()->弹开);
      EXPECT_EQ(w->audio().playing_count("音效_测试命中"), 0) << "a bounce makes no hit sound";
    }
    w->run_frames(40);
    // The condition before the question mark is the whole of e.飞过 || 结局 == "dies". The lemon
    // spends one of its two hits on the wall and the other on the next unit, so it counts as
    // reaching it too.
    EXPECT_EQ(记(next).伤害().size(), e.飞过 || 结局 == "dies" ? 1u : 0u);
    int statuses = 0;
    for (const char* st : {"毒蝎草毒素", "荆棘剑龙BUFF", "魔法柠檬BUFF"}) statuses += 记(wall).状态次数(st);
    // The three counts are summed, so this also catches a blocker being given another member's
    // status.
    EXPECT_EQ(statuses, e.状态 ? 1 : 0);
    EXPECT_FALSE(s) << "ends in every case";
  }
}

// ---- statuses with visuals ----

TEST_F(植物子弹, StatusVisualsComeOncePerRunningStatusAndSkipWhomTheStatusSkips) {
  struct 例 {
    const char* 类;
    const char* 状态;
    // May be empty for a unit with no special traits. It is tested before the call, since calling
    // an empty std::function throws.
    std::function<void(Data_单位主属性&)> 设定;
    bool 给予;
  };
  const std::vector<例> 例表 = {
      {"BAI_魔法柠檬子弹ai", "魔法柠檬BUFF", {}, true},
      {"BAI_魔法柠檬子弹ai", "魔法柠檬BUFF", [](Data_单位主属性& d) { d.判断_生物 = false; }, true},
      {"BAI_魔法柠檬子弹ai", "魔法柠檬BUFF", [](Data_单位主属性& d) { d.特性_免疫负面效果 = true; }, false},
      {"BAI_毒蝎草子弹ai", "毒蝎草毒素", [](Data_单位主属性& d) { d.判断_生物 = false; }, false},
      {"BAI_毒蝎草子弹ai", "毒蝎草毒素", [](Data_单位主属性& d) { d.特性_免疫负面效果 = true; }, false},
      {"BAI_荆棘剑龙子弹ai", "荆棘剑龙BUFF", [](Data_单位主属性& d) { d.判断_生物 = false; }, false},
      {"BAI_荆棘剑龙子弹ai", "荆棘剑龙BUFF", {}, true},
  };
  for (const 例& e : 例表) {
    // Several rows share a class name, so the row's index in the table is added to tell them
    // apart.
    SCOPED_TRACE(std::string(e.类) + " " + std::to_string(&e - 例表.data()));
    SetUp();
    Data_单位主属性* z = 单位(1.5f, 1, 2, [&](Data_单位主属性& d) {
      d.判断_身高 = 2;
      d.属性修正_尺寸 = 1.5f;
      if (e.设定) e.设定(d);
    });
    // Three shots in a row: one visual while the status runs.
    for (int i = 0; i < 3; ++i) {
      // The shots come 20 frames apart, one second in all, so the status from the first is still
      // running when the others hit. Each hit sends the status again, but the running visual is
      // kept.
      发射(std::string("BT_") + e.类, 0);
      w->run_frames(20);
    }
    auto visuals = w->find_components<TX_状态特效>();
    EXPECT_EQ(记(z).状态次数(e.状态), e.给予 ? 3 : 0);
    ASSERT_EQ(visuals.size(), e.给予 ? 1u : 0u);
    // No visual exists in these rows, so the reads of visuals[0] below have to be skipped.
    if (!e.给予) continue;
    EXPECT_EQ(visuals[0]->Data_主属性.get(), z);
    // Height times size plus half a unit: 2 * 1.5 + 0.5 = 3.5. The world position next has the
    // same value because the unit stands at height 0.
    EXPECT_FLOAT_EQ(visuals[0]->高度, 2 * 1.5f + 0.5f);
    EXPECT_NEAR(visuals[0]->transform().position().y, 3.5f, 1e-5f);
  }
}

TEST_F(植物子弹, PomegranateStatusFollowsTheChillExemptions) {
  auto 前甲 = [](Data_单位主属性& d) {
    // Enough armour that the hit before the status leaves it up.
    d.防具_名称 = "报纸";
    // The hit takes 20 of the 100 and comes before the status. If it broke the armour, the
    // exemption would be gone by the time the status is decided.
    d.防具_当前值 = 100;
    d.防具_特性_免疫冰冻 = true;
    d.防具_特性_仅前端保护 = true;
  };
  struct 例 {
    const char* 名;
    std::function<void(Data_单位主属性&)> 设定;
    // Start and direction choose the side that is met. The unit at 1.5 faces -x, so a shot from 0
    // going right meets its front, and one from 3 going left meets its back, where front armour
    // does not exempt it.
    float 射出x, 方向;
    bool 给予;
  };
  const std::vector<例> 例表 = {
      {"plain", {}, 0, 1, true},
      {"chill-immune", [](Data_单位主属性& d) { d.特性_免疫冰冻 = true; }, 0, 1, false},
      {"front armour met from the front", 前甲, 0, 1, false},
      {"front armour met from behind", 前甲, 3, -1, true},
  };
  for (const 例& e : 例表) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* z = 单位(1.5f, 1, 2, e.设定);  // faces −x
    发射("BT_BAI_嘈杂石榴子弹ai", e.射出x, e.方向);
    w->run_frames(30);
    ASSERT_EQ(记(z).伤害().size(), 1u);
    EXPECT_EQ(记(z).状态次数("嘈杂石榴BUFF"), e.给予 ? 1 : 0);
    // It follows the chill's exemptions, but it plays no chill sound and attaches no visual.
    EXPECT_EQ(w->audio().playing_count("音效_测试冰冻"), 0);
    EXPECT_TRUE(w->find_components<TX_状态特效>().empty());
  }
}

// ---- armour ----

TEST_F(植物子弹, BigCosmicAppleHitsPartialArmourFirstWithoutPiercing) {
  struct 例 {
    const char* 名;
    bool 前端, 局部;
    bool 防具;
  };
  for (const 例& e : std::vector<例>{{"front-only", true, false, true},
                                     {"local-only", false, true, true},
                                     {"whole", false, false, false}}) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* z = 单位(1.5f, 1, 2, [&](Data_单位主属性& d) {
      d.防具_名称 = "盾";
      d.防具_当前值 = 50;
      d.防具_特性_仅前端保护 = e.前端;
      d.防具_特性_仅局部保护 = e.局部;
    });
    发射("BT_BAI_宇宙苹果大子弹ai", 0);
    w->run_frames(30);
    // The whole record in order of arrival, not just the damage, since the test is about what
    // comes first.
    const auto& r = 记(z).记录;
    ASSERT_GE(r.size(), 2u);
    // Partial armour is struck before anything else is recorded. The body's damage still follows,
    // without piercing, which sets this shot apart from the thorn below.
    EXPECT_EQ(r[0].种 == 命中记录器::条目::防具, e.防具);
    ASSERT_EQ(记(z).伤害().size(), 1u);
    EXPECT_FALSE(记(z).伤害()[0].穿透);
  }
}

// ---- the thorn ----

TEST_F(植物子弹, ThornDamageFallsByAQuarterPerTarget) {
  Data_单位主属性* u[3] = {单位(1.5f), 单位(2.5f), 单位(3.5f)};
  // Three hits and 40 damage, with each target lowering what the next one takes: 40, then 40 *
  // 0.75 = 30, then 30 * 0.75 = 22.5.
  发射("BT_BAI_荆棘射手子弹ai", 0, 1, 12, 3, 40);
  w->run_frames(40);
  const float expect[3] = {40, 30, 22.5f};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(伤害值(u[i]), std::vector<float>{expect[i]}) << i;
}

TEST_F(植物子弹, ThornPiercesPartialArmourButNotBlockingArmour) {
  struct 例 {
    const char* 名;
    std::function<void(Data_单位主属性&)> 设定;
    bool 防具, 穿透;
  };
  const std::vector<例> 例表 = {
      {"front-only", [](Data_单位主属性& d) { d.防具_特性_仅前端保护 = true; }, true, true},
      {"local-only", [](Data_单位主属性& d) { d.防具_特性_仅局部保护 = true; }, true, true},
      {"front-only and blocking",
       [](Data_单位主属性& d) {
         // Both traits together: the blocking one wins, and the armour is then treated like whole
         // armour, with one ordinary damage record.
         d.防具_特性_仅前端保护 = true;
         d.防具_特性_穿透抵挡 = true;
       },
       false, false},
      {"whole", {}, false, false},
  };
  for (const 例& e : 例表) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* z = 单位(1.5f, 1, 2, [&](Data_单位主属性& d) {
      d.防具_名称 = "盾";
      d.防具_当前值 = 50;
      if (e.设定) e.设定(d);
    });
    发射("BT_BAI_荆棘射手子弹ai", 0);
    w->run_frames(30);
    // A pierced armour takes a record of its own and the body takes a second, piercing one. Whole
    // or blocking armour leaves the single damage record.
    EXPECT_EQ(记(z).防具().size(), e.防具 ? 1u : 0u);
    ASSERT_EQ(记(z).伤害().size(), 1u);
    EXPECT_EQ(记(z).伤害()[0].穿透, e.穿透);
    // Its flash comes before its damage.
    EXPECT_EQ(记(z).记录.back().种, 命中记录器::条目::伤害);
  }
}

// ---- the snow pea at a torchwood ----

TEST_F(植物子弹, SnowPeaChillsATorchwoodItPassesAndStaysASnowPea) {
  // An ally of the shot, on side 1, so the shot touches it without dealing damage. The second
  // torchwood differs just in being immune to chill.
  Data_单位主属性* torch = 单位(1.5f, 1, 1, [](Data_单位主属性& d) { d.特性_点燃豌豆 = true; });
  Data_单位主属性* immune = 单位(2.5f, 1, 1, [](Data_单位主属性& d) {
    d.特性_点燃豌豆 = true;
    d.特性_免疫冰冻 = true;
  });
  Data_单位主属性* z = 单位(4.0f);
  Ref<Data_子弹主属性> s(发射("BT_BAI_寒冰豌豆子弹ai", 0));
  w->run_frames(30);
  EXPECT_GT(torch->状态_冰冻, 4.5f);
  EXPECT_FLOAT_EQ(immune->状态_冰冻, 0);
  EXPECT_TRUE(记(torch).伤害().empty());
  EXPECT_EQ(记(z).伤害().size(), 1u) << "no hit spent at the allies";
  EXPECT_GT(z->状态_冰冻, 4.5f);
  // The immune torchwood is passed in silence, so three units met give two sounds.
  EXPECT_EQ(w->audio().playing_count("音效_测试冰冻"), 2) << "the torchwood's and the zombie's first chill";
}

// ---- the frost burst ----

TEST_F(植物子弹, FrostBurstShattersAChilledZombieAtCriticalHpAndFreezesItsNeighbours) {
  // Health 15 is below the critical 20 and the chill is already running, so this unit meets both
  // conditions of the burst.
  Data_单位主属性* hit = 单位(1.5f, 2, 2, [](Data_单位主属性& d) {
    d.生命值_当前值 = 15;
    d.生命值_临界值 = 20;
    d.状态_冰冻 = 2;
  });
  // The burst finds its units in the row lists; these stand off the shot's path.
  auto 旁 = [&](float x, int row, const std::function<void(Data_单位主属性&)>& f = {}) {
    return 单位(x, row, 2, f, 5);
  };
  // The shot bursts at about x 1.2 with a reach of 2.5. This unit is 2.3 away and the one below
  // 1.7, so both are inside; the one at 4.5 with no added thickness is 3.3 away and stays outside.
  Data_单位主属性* above = 旁(3.5f, 1);
  Data_单位主属性* below = 旁(-0.5f, 3);
  Data_单位主属性* thick = 旁(4.5f, 2, [](Data_单位主属性& d) { d.判断_厚度 = 1; });  // 3.3 − 1 ≤ 2.5
  Data_单位主属性* far = 旁(4.5f, 2);
  // Already frozen: the freeze is sent to it again, but it gets no second visual, so it is absent
  // from the followed set at the end.
  Data_单位主属性* frozen = 旁(2.0f, 2, [](Data_单位主属性& d) { d.状态_冻结 = 1; });
  Data_单位主属性* immune = 旁(2.0f, 2, [](Data_单位主属性& d) { d.特性_免疫冰冻 = true; });
  Data_单位主属性* fence = 旁(2.0f, 2, [](Data_单位主属性& d) {
    // Chill-immune armour does not shield from the burst.
    d.防具_名称 = "铁门";
    d.防具_当前值 = 50;
    d.防具_特性_免疫冰冻 = true;
  });
  Data_单位主属性* prone = 旁(2.0f, 2, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::伏地; });
  Data_单位主属性* flyer = 旁(2.0f, 2, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::飞行; });
  Data_单位主属性* two_away = 旁(1.5f, 4);
  // A stale second entry in a row list: still frozen once.
  gm->单位集_添加(1, above);
  // The unit is destroyed by the burst, so its end is watched through a Ref; the raw pointer must
  // not be used after that.
  Ref<Data_单位主属性> gone(hit);
  Ref<Data_子弹主属性> s(发射("BT_BAI_冰花子弹ai", 0, 1, 12, 1, 20, 2));
  运行直到([&] { return !gone; }, 30);
  EXPECT_FALSE(gone) << "shattered at once";
  EXPECT_EQ(数标签("测试爆破"), 1);
  EXPECT_EQ(w->audio().playing_count("音效_测试爆破"), 1);
  for (auto* d : {above, below, thick, fence, prone}) {
    SCOPED_TRACE(d->transform().position().x);
    EXPECT_EQ(记(d).状态次数("冰冻"), 1);
    EXPECT_EQ(记(d).状态次数("冻结"), 1);
    EXPECT_EQ(记(d).状态次数("受伤"), 1);
    // Read in the frame where the unit is found gone, so hardly any of the burst's chill and
    // freeze has run off yet.
    EXPECT_GT(d->状态_冰冻, 7.9f);
    EXPECT_GT(d->状态_冻结, 3.9f);
  }
  EXPECT_EQ(记(frozen).状态次数("冻结"), 1);
  for (auto* d : {far, immune, flyer, two_away}) EXPECT_EQ(记(d).状态次数("冻结"), 0);
  // One freeze visual for each unit that was not frozen yet, at the template's height.
  std::set<Data_单位主属性*> followed;
  for (auto* v : w->find_components<TX_冻结Buff>()) {
    followed.insert(v->Data_主属性.get());
    // The height stays as the template gives it and does not come from the unit's height or size,
    // unlike the status visuals tested above.
    EXPECT_FLOAT_EQ(v->高度, 0.7f);
  }
  EXPECT_EQ(followed, (std::set<Data_单位主属性*>{above, below, thick, fence, prone}));
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->生命值_当前值, 1) << "a chilled unit is hit without using up the shot";
}

// The threshold is tested after the 20 damage and includes equality: 40 falls to 20 and bursts, 41
// falls to 21 and does not. The immune unit is far below critical but is not chilled, so it stays.
TEST_F(植物子弹, FrostBurstNeedsTheZombieChilledAndAtOrBelowCriticalHp) {
  struct 例 {
    const char* 名;
    float hp;
    bool 免疫冰冻;
    bool 爆破;
  };
  // The hit chills it first, so a zombie chilled only by this hit bursts too; a chill
  // that does not take leaves it whole.
  for (const 例& e : std::vector<例>{{"left at critical", 40, false, true},
                                     {"left above critical", 41, false, false},
                                     {"not chilled", 10, true, false}}) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* z = 单位(1.5f, 1, 2, [&](Data_单位主属性& d) {
      d.生命值_当前值 = e.hp;
      d.生命值_临界值 = 20;
      d.特性_免疫冰冻 = e.免疫冰冻;
    });
    Ref<Data_单位主属性> r(z);
    发射("BT_BAI_冰花子弹ai", 0);
    w->run_frames(30);
    // An empty Ref means the unit shattered and was removed, which is how a burst shows itself
    // here.
    EXPECT_EQ(!r, e.爆破);
  }
}

}  // namespace
}  // namespace lb::test
