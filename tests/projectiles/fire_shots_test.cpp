// Fire, splash and heavy shots: the fire pea's decaying splash and its stop at a
// blocking unit, thaw on every member, armour-first hits of the cannons, the
// hazelnuts' reach, the burst pea's own fire form, and the flame emperor's pulsing field.
#include <cmath>

#include "projectiles/fire_shots.h"
#include "shot_fixture.h"

namespace lb::test {
namespace {

using A = 伤害_攻击类型;
using P = 伤害_属性类型;
using M = 伤害_弹药类型;
using 条目 = 命中记录器::条目;

// Fixture shared by these tests: it registers one template per shot under the name passed to 发射,
// and adds helpers for placing bystanders and comparing damage types.
class 火焰子弹 : public 子弹战场 {
 protected:
  Json 模板() const override {
    Json t = Json::object();
    t["BT_火焰豌豆"] = 测试子弹模板("BAI_火焰豌豆子弹ai");
    t["BT_燃爆火焰"] = 测试子弹模板("BAI_燃爆豌豆火焰子弹ai");
    t["BT_燃爆火焰"]["tag"] = "燃爆火焰";
    // The burst pea names the fire shot it turns into through 物体_火焰子弹. That shot carries its own
    // tag, so the torchwood test can count it apart from the pea it replaces.
    t["BT_燃爆豌豆"] = 测试子弹模板("BAI_燃爆豌豆子弹ai", {{"物体_火焰子弹", "BT_燃爆火焰"}});
    t["BT_火龙果"] = 测试子弹模板("BAI_火龙果炮子弹ai");
    t["BT_竹笋"] = 测试子弹模板("BAI_竹笋炮子弹ai");
    t["BT_榛子"] = 测试子弹模板("BAI_宇宙榛子炮子弹ai");
    t["BT_大榛子"] = 测试子弹模板("BAI_宇宙榛子炮大子弹ai");
    // A wide, slow field.
    t["BT_焰皇"] = 测试子弹模板("BAI_焰皇花子弹ai", Json::object(), "骨骼_测试弹", {6, 1});
    // This template carries no attack sound entry; the field test expects no hit sound to play.
    t["BT_焰皇"]["components"]["BAI_焰皇花子弹ai"].erase("音效_攻击");
    return t;
  }
  // A unit in the row lists but off the shots' path (they fly at y 0).
  Data_单位主属性* 旁(float x, int row = 1, const std::function<void(Data_单位主属性&)>& f = {}) {
    // The unit belongs to camp 2 and sits at y 5, so the damage it records comes from an area
    // effect and not from direct contact.
    return 单位(x, row, 2, f, 5);
  }
  // Compares the three type fields only; value and piercing are checked separately where they
  // matter.
  static bool 同(const 条目& e, 伤害三元组 t) {
    return e.攻击类型 == t.攻击类型 && e.属性类型 == t.属性类型 && e.弹药类型 == t.弹药类型;
  }
};

// ---- the fire pea's splash ----

TEST_F(火焰子弹, FirePeaSplashDecaysByAQuarterDownTheRowList) {
  // Creation order matters here, because the splash weakens per unit along the row list and not by
  // distance. The struck unit comes first and takes the splash undiminished.
  Data_单位主属性* hit = 单位(1.5f);
  Data_单位主属性* b = 旁(1.6f);
  Data_单位主属性* c = 旁(2.0f, 1, [](Data_单位主属性& d) { d.状态_冰冻 = 3; d.状态_冻结 = 2; });
  Data_单位主属性* d = 旁(2.5f);
  Data_单位主属性* out = 旁(3.0f);  // beyond 1.5 of the shot
  Data_单位主属性* other_row = 单位(1.6f, 2, 2, {}, 5);
  发射("BT_火焰豌豆", 0, 1, 12, 1, 30);
  w->run_frames(30);
  // The splash starts at 20 even though the shot deals 30; later units get 20 * 0.75 = 15, then
  // 11.25, then 8.4375.
  EXPECT_EQ(伤害值(hit), (std::vector<float>{30, 20}));
  EXPECT_EQ(伤害值(b), std::vector<float>{15});
  EXPECT_EQ(伤害值(c), std::vector<float>{11.25f});
  EXPECT_EQ(伤害值(d), std::vector<float>{8.4375f});
  EXPECT_TRUE(伤害值(out).empty());
  EXPECT_TRUE(伤害值(other_row).empty());
  EXPECT_TRUE(同(记(hit).伤害()[0], {A::钝伤, P::物理, M::直线弹药}));
  for (auto* u : {hit, b, c, d}) {
    // The last damage entry is the splash for all four units; the struck one also has the direct
    // hit before it, hence its two 受伤 states.
    const 条目 s = 记(u).伤害().back();
    EXPECT_TRUE(同(s, {A::元素, P::火焰, M::范围伤害}));
    EXPECT_FALSE(s.穿透);
    EXPECT_EQ(记(u).状态次数("受伤"), u == hit ? 2 : 1);
  }
  EXPECT_FLOAT_EQ(c->状态_冰冻, 0) << "splashed units thaw";
  EXPECT_FLOAT_EQ(c->状态_冻结, 0);
}

TEST_F(火焰子弹, FirePeaSplashStopsAtABlockingUnitInTheList) {
  Data_单位主属性* hit = 单位(1.5f);
  Data_单位主属性* b = 旁(1.6f);
  // The blocker precedes c in the list. It takes no splash itself and ends the walk, so c stays
  // unhurt although it is close enough, while b, listed earlier, still gets its 15.
  Data_单位主属性* wall = 旁(2.0f, 1, [](Data_单位主属性& d) { d.特性_穿透抵挡 = true; });
  Data_单位主属性* c = 旁(2.2f);
  发射("BT_火焰豌豆", 0);
  w->run_frames(30);
  EXPECT_EQ(伤害值(hit), (std::vector<float>{20, 20}));
  EXPECT_EQ(伤害值(b), std::vector<float>{15});
  EXPECT_TRUE(伤害值(wall).empty());
  EXPECT_TRUE(伤害值(c).empty());
}

TEST_F(火焰子弹, FireShotsEndAtABlockingUnitWithoutSplashOrThaw) {
  for (const char* tpl : {"BT_火焰豌豆", "BT_燃爆火焰"}) {
    SCOPED_TRACE(tpl);
    // Setting up again gives each template its own field, so units and shots of the previous pass
    // cannot affect the counts.
    SetUp();
    Data_单位主属性* wall = 单位(1.5f, 1, 2, [](Data_单位主属性& d) {
      d.防具_名称 = "铁门";
      d.防具_当前值 = 500;
      // Here the blocking trait sits on the armour, unlike the previous test, where the unit
      // itself carries it.
      d.防具_特性_穿透抵挡 = true;
      d.状态_冰冻 = 3;
    });
    Data_单位主属性* near = 旁(1.6f);
    Ref<Data_子弹主属性> s(发射(tpl, 0, 1, 12, 3));
    // Stops on the frame of the hit, while the shot still exists and its spent hits and death
    // animation can be read. The later frames let it disappear, which empties the Ref.
    运行直到([&] { return !伤害值(wall).empty(); }, 30);
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->生命值_当前值, 0) << "three hits, but it ends here";
    EXPECT_EQ(s->Data_Arm->current(), "hzd_death");
    w->run_frames(30);
    EXPECT_EQ(伤害值(wall).size(), 1u);
    EXPECT_TRUE(伤害值(near).empty());
    EXPECT_GT(wall->状态_冰冻, 0) << "the blocker keeps its chill";
    EXPECT_FALSE(s);
  }
}

// ---- every member: triples, armour, thaw ----

struct 成员例 {
  const char* 模板;
  // Messages to a lone touched zombie with front-only armour, in order.
  std::vector<std::pair<bool, 伤害三元组>> 顺序;  // true: armour damage
  // Runs parallel to 顺序, armour messages included, whereas 穿透 has entries for damage messages
  // only: the dragon fruit has four values but two piercing flags.
  std::vector<float> 值;
  std::vector<bool> 穿透;  // of the damage messages
};

TEST_F(火焰子弹, EachMemberHitsFrontArmouredChilledZombieAsItsTableSays) {
  const 伤害三元组 火直{A::爆炸, P::火焰, M::直线弹药}, 火范{A::爆炸, P::火焰, M::范围伤害},
      元火范{A::元素, P::火焰, M::范围伤害}, 爆物直{A::爆炸, P::物理, M::直线弹药}, 爆能范{A::爆炸, P::能量, M::范围伤害};
  const std::vector<成员例> 例 = {
      {"BT_火焰豌豆", {{false, {A::钝伤, P::物理, M::直线弹药}}, {false, 元火范}}, {20, 20}, {false, false}},
      {"BT_燃爆火焰", {{false, 火直}, {false, 火范}}, {20, 20}, {false, false}},
      {"BT_燃爆豌豆", {{false, 爆物直}}, {20}, {false}},
      // Armour first and piercing, on the direct hit and again on its own splash.
      {"BT_火龙果", {{true, 火范}, {false, 火直}, {true, 元火范}, {false, 元火范}}, {20, 20, 20, 20}, {true, true}},
      // Half the damage on the armour of anything, then the full hit without piercing.
      {"BT_竹笋", {{true, 爆物直}, {false, 爆物直}}, {10, 20}, {false}},
      {"BT_榛子", {{false, 爆能范}}, {20}, {false}},
      {"BT_大榛子", {{false, 爆能范}}, {20}, {false}},
  };
  for (const 成员例& e : 例) {
    SCOPED_TRACE(e.模板);
    SetUp();
    // The armour protects the front only, which is what makes the dragon fruit send separate
    // armour messages. Chill and freeze are both set so that each member's thaw can be seen.
    Data_单位主属性* z = 单位(1.5f, 1, 2, [](Data_单位主属性& d) {
      d.防具_名称 = "铁桶";
      d.防具_当前值 = 500;
      d.防具_特性_仅前端保护 = true;
      d.状态_冰冻 = 3;
      d.状态_冻结 = 2;
    });
    发射(e.模板, 0);
    w->run_frames(30);
    std::vector<条目> msgs;
    // Status messages are dropped so that only the order of armour and damage messages is
    // compared.
    for (auto& m : 记(z).记录)
      if (m.种 != 条目::状态消息) msgs.push_back(m);
    // Must be fatal, since the loop below indexes the expected lists by message position.
    ASSERT_EQ(msgs.size(), e.顺序.size());
    std::vector<bool> pierce;
    for (size_t i = 0; i < msgs.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(msgs[i].种 == 条目::防具, e.顺序[i].first);
      EXPECT_TRUE(同(msgs[i], e.顺序[i].second));
      EXPECT_FLOAT_EQ(msgs[i].值, e.值[i]);
      if (msgs[i].种 == 条目::伤害) pierce.push_back(msgs[i].穿透);
    }
    EXPECT_EQ(pierce, e.穿透);
    EXPECT_FLOAT_EQ(z->状态_冰冻, 0) << "thawed";
    EXPECT_FLOAT_EQ(z->状态_冻结, 0);
  }
}

// Same armour without the front-only trait: the four messages of the table case shrink to two
// damage messages, and neither pierces.
TEST_F(火焰子弹, DragonFruitWithoutFrontArmourSendsItsHitsAlone) {
  Data_单位主属性* z = 单位(1.5f, 1, 2, [](Data_单位主属性& d) {
    d.防具_名称 = "铁桶";
    d.防具_当前值 = 500;
  });
  Data_单位主属性* n = 旁(3.5f);  // within 2.5 of the shot
  发射("BT_火龙果", 0);
  w->run_frames(30);
  EXPECT_TRUE(记(z).防具().empty());
  ASSERT_EQ(记(z).伤害().size(), 2u) << "its hit and a full splash";
  for (auto& m : 记(z).伤害()) EXPECT_FALSE(m.穿透);
  EXPECT_EQ(伤害值(n), std::vector<float>{20}) << "no decay";
}

// ---- the hazelnuts' reach ----

TEST_F(火焰子弹, HazelnutsHitOnlyThroughTheirAreaSmallInItsRowBigOverThree) {
  // The flags say whether the row above, the row below and the distant wide unit are expected to
  // be hit.
  struct 例 {
    const char* 模板;
    bool 上, 下, 远;
  };
  for (const 例& e : std::vector<例>{{"BT_榛子", false, false, false}, {"BT_大榛子", true, true, true}}) {
    SCOPED_TRACE(e.模板);
    SetUp();
    // Row 2 leaves a neighbour row on each side and row 4 two rows away, beyond even the big
    // hazelnut.
    Data_单位主属性* hit = 单位(1.5f, 2);
    gm->单位集_添加(2, hit);  // listed twice: still hit once
    Data_单位主属性* own = 旁(3.0f, 2);  // 1.84 from the shot: in both
    Data_单位主属性* above = 旁(1.2f, 1);
    Data_单位主属性* below = 旁(0.5f, 3);
    Data_单位主属性* wide = 旁(6.0f, 2, [](Data_单位主属性& d) { d.判断_厚度 = 0.5f; });  // 4.34 beyond
    Data_单位主属性* two = 旁(1.2f, 4);
    // Near enough in x and in the shot's own row, so only its flying class keeps it unhurt.
    Data_单位主属性* flyer = 旁(2.0f, 2, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::飞行; });
    发射(e.模板, 0, 1, 12, 1, 20, 2);
    w->run_frames(30);
    // A single 20 shows that contact adds no direct hit on top of the area damage, and that the
    // double listing does not repeat it.
    EXPECT_EQ(伤害值(hit), std::vector<float>{20});
    EXPECT_EQ(伤害值(own).size(), 1u);
    EXPECT_EQ(伤害值(above).size(), e.上 ? 1u : 0u);
    EXPECT_EQ(伤害值(below).size(), e.下 ? 1u : 0u);
    EXPECT_EQ(伤害值(wide).size(), e.远 ? 1u : 0u);
    EXPECT_TRUE(伤害值(two).empty());
    EXPECT_TRUE(伤害值(flyer).empty());
  }
}

// ---- the burst pea ----

TEST_F(火焰子弹, BurstPeaBecomesItsOwnFireShotAtATorchwood) {
  // A camp 1 unit with the igniting trait stands between the shot and the zombie, so the change
  // happens before anything is hit.
  单位(1.0f, 1, 1, [](Data_单位主属性& d) { d.特性_点燃豌豆 = true; });
  Data_单位主属性* z = 单位(3.5f);
  Data_单位主属性* n = 旁(4.0f);
  Ref<Data_子弹主属性> s(发射("BT_燃爆豌豆", 0, 1, 12, 1, 30));
  // The original pea is replaced, not altered: its Ref empties, and one shot with the fire tag
  // must then exist.
  运行直到([&] { return !s; }, 30);
  ASSERT_EQ(数标签("燃爆火焰"), 1);
  w->run_frames(30);
  // The fire form keeps the pea's damage of 30 for its direct hit, then splashes 20 and 15 like
  // the fire pea.
  EXPECT_EQ(伤害值(z), (std::vector<float>{30, 20}));
  EXPECT_EQ(伤害值(n), std::vector<float>{15});
  EXPECT_TRUE(同(记(z).伤害()[0], {A::爆炸, P::火焰, M::直线弹药}));
}

// ---- the flame emperor's field ----

class 焰皇 : public 火焰子弹 {
 protected:
  // Launched almost stationary with damage 40. The default lifetime outlasts the longest run here,
  // 200 frames or about 3.3 s, so a test that wants it to expire passes a shorter one.
  Data_子弹主属性* 场(float life = 10) {
    Data_子弹主属性* s = 发射("BT_焰皇", 0, 1, 0.1f, 1, 40);
    s->生命周期 = life;
    return s;
  }
};

TEST_F(焰皇, FieldBurnsWhatIsInsideAboutTwicePerSecondFullNearHalfFar) {
  Data_单位主属性* near = 单位(1.0f);
  Data_单位主属性* far = 单位(2.6f, 1, 2, {}, 0, 0.4f);
  Data_单位主属性* plant = 单位(0.5f, 1, 1);
  Data_单位主属性* flyer = 单位(-1.0f, 1, 2, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::飞行; });
  Ref<Data_子弹主属性> s(场());
  w->run_frames(120);  // 2 s
  const auto n = 伤害值(near), f = 伤害值(far);
  // Pulses fall near 0.5, 1, 1.5 and 2 s. The fourth lands on the edge of the 120 frames, so three
  // or four are both accepted.
  EXPECT_GE(n.size(), 3u);
  EXPECT_LE(n.size(), 4u);
  // Both units are burnt by the same pulses; distance changes the amount, not the rhythm.
  EXPECT_EQ(f.size(), n.size());
  for (float v : n) EXPECT_FLOAT_EQ(v, 40);
  for (float v : f) EXPECT_FLOAT_EQ(v, 20) << "beyond 2 of the field's centre";
  EXPECT_EQ(伤害值(flyer).size(), n.size()) << "the field reaches every class above ground";
  EXPECT_TRUE(伤害值(plant).empty());
  EXPECT_FLOAT_EQ(s->生命值_当前值, 1) << "it never spends a hit";
  EXPECT_EQ(w->audio().playing_count("音效_测试命中"), 0);
  EXPECT_FLOAT_EQ(s->Data_Arm->time_scale, 0.5f);
}

TEST_F(焰皇, PulsesComeOnePeriodApartAndNeverWhilePaused) {
  // Enough health to outlive the run: even six pulses of 40 take only 240 of 1000.
  Data_单位主属性* z = 单位(0.5f, 1, 2, [](Data_单位主属性& d) { d.生命值_当前值 = 1000; });
  场();
  // Frame of each hit: the first comes one period after creation.
  std::vector<int> at;
  for (int i = 0; i < 200; ++i) {
    // Frames keep being stepped while game speed is 0, so i counts the pause too. Hits are
    // expected near frames 30 and 60, then 150 and 180.
    if (i == 80) gm->游戏属性_游戏速度 = 0;
    if (i == 140) gm->游戏属性_游戏速度 = 1;
    // A frame counts as a hit when the number of recorded damage messages grows across the step.
    const size_t before = 伤害值(z).size();
    w->step();
    if (伤害值(z).size() > before) at.push_back(i);
  }
  ASSERT_GE(at.size(), 4u) << testing::PrintToString(at);
  EXPECT_NEAR(at[0] / 60.0, 0.5, 0.06);
  EXPECT_NEAR((at[1] - at[0]) / 60.0, 0.5, 0.06);
  for (int f : at) EXPECT_FALSE(f > 80 && f < 140) << "a paused field does not burn";
  // The pause holds the pulse timer: the next hit comes a period after the last, less the pause.
  auto first_after = std::find_if(at.begin(), at.end(), [](int f) { return f >= 140; });
  ASSERT_NE(first_after, at.end());
  const int last_before = *(first_after - 1);
  // Subtracting the 60 paused frames leaves one period, for example (150 - 60 - 60) / 60 = 0.5.
  // The tolerance of 0.06 s allows about three frames.
  EXPECT_NEAR((*first_after - last_before - 60) / 60.0, 0.5, 0.06);
}

TEST_F(焰皇, FieldEndsByItsLifetimeWithItsDeathAtNormalSpeedAndNoTurn) {
  Ref<Data_子弹主属性> s(场(0.5f));
  // Waits for the death flag, not for removal, because the object must still exist for its
  // animation to be examined.
  运行直到([&] { return s->object().get<BAI_焰皇花子弹ai>()->死亡; }, 60);
  ASSERT_TRUE(s);
  Armature* arm = s->Data_Arm.get();
  EXPECT_EQ(arm->current(), "zd_death");
  // The animation runs at half speed while the field burns, so it has to be restored for the death
  // to play at normal speed.
  EXPECT_FLOAT_EQ(arm->time_scale, 1);
  EXPECT_FLOAT_EQ(arm->transform().local_rotation(), 0);
  w->run_frames(30);
  EXPECT_FALSE(s);
}

}  // namespace
}  // namespace lb::test

#include "projectiles/pea_blast.h"

namespace lb::test {
namespace {

// ---- the blast pea's own blast ----

TEST_F(火焰子弹, BlastPeaHurtsOnlyItsOwnCampAroundItOverThreeRows) {
  Data_单位主属性* pea = 单位(0, 2, 1, [](Data_单位主属性& d) {
    d.生命值_当前值 = 0;  // dying: its own blast passes it over
  });
  Data_单位主属性* ally = 单位(3, 2, 1, [](Data_单位主属性& d) {
    d.生命值_当前值 = 5000;
    d.状态_冰冻 = 2;
  });
  gm->单位集_添加(2, ally);  // listed twice: blasted once
  // Centred 4.5 away but 0.5 thick, so its edge is at 4 and the blast reaches it, while the unit
  // named far, at 4.5 with default thickness, is missed. Flying does not spare it.
  Data_单位主属性* above = 单位(-4.5f, 1, 1, [](Data_单位主属性& d) {
    d.生命值_当前值 = 5000;
    d.判断_厚度 = 0.5f;
    d.判断_碰撞类型 = 单位_碰撞类型::飞行;
  });
  Data_单位主属性* safe = 单位(2, 3, 1, [](Data_单位主属性& d) {
    d.生命值_当前值 = 5000;
    d.特性_不受友方伤害 = true;
  });
  Data_单位主属性* enemy = 单位(1, 2, 2);
  Data_单位主属性* far = 单位(4.5f, 2, 1);
  // Stealth and being underground each exclude a unit that is otherwise in the right camp, row and
  // range.
  Data_单位主属性* hidden = 单位(1, 2, 1, [](Data_单位主属性& d) { d.状态_潜行 = 5; });
  Data_单位主属性* under = 单位(1, 2, 1, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::地底; });
  w->step();
  // The dying pea's own damage modifier scales the blast: 1000 * 1.5 gives the 1500 expected on
  // the ally.
  pea->属性修正_伤害值 = 1.5f;
  燃爆豌豆_爆炸(pea->object(), *pea, {});
  EXPECT_EQ(伤害值(ally), std::vector<float>{1500});
  // The ally gets one armour message as well as the piercing damage, once each despite its double
  // listing.
  EXPECT_EQ(记(ally).防具().size(), 1u);
  EXPECT_TRUE(记(ally).伤害()[0].穿透);
  EXPECT_FLOAT_EQ(ally->状态_冰冻, 0);
  EXPECT_EQ(伤害值(above).size(), 1u);
  // Checked through health, so the test does not depend on whether a damage message is sent to an
  // immune unit.
  EXPECT_FLOAT_EQ(safe->生命值_当前值, 5000) << "immune to friendly damage";
  for (auto* d : {pea, enemy, far, hidden, under}) EXPECT_TRUE(伤害值(d).empty());
}

}  // namespace
}  // namespace lb::test
