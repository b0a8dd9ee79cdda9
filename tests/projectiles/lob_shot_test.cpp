// Lobbed shots: the arc and its rate, tracking and landing, the one re-arm of the box
// near the ground, pause, the three-row splash and what stops it, each member's own hit,
// and the ground motion of a shell thrown at a landing point.
#include <cmath>

#include "effects/status_visual.h"
#include "platform/render.h"
#include "projectiles/lob_fill.h"
#include "projectiles/lob_shot.h"
#include "shot_fixture.h"

namespace lb::test {
namespace {

using 条目 = 命中记录器::条目;

// Supplies the shot templates and a throwing helper. The tests go through w and gm from the base
// fixture, so a thrown shot runs in the same world as the units it meets.
class 投掷子弹 : public 子弹战场 {
 protected:
  // The keys built here are the names that 投 passes to instantiate, so a new lobbed member needs
  // an entry here before a test can throw it.
  Json 模板() const override {
    Json t = Json::object();
    const Vec2 box{0.5f, 0.5f};
    t["BT_西瓜"] = 测试子弹模板("BAI_西瓜投手子弹ai", Json::object(), "骨骼_测试弹", box);
    t["BT_冰西瓜"] = 测试子弹模板("BAI_冰西瓜投手子弹ai", {{"音效_冰冻", {"音效_测试冰冻"}}}, "骨骼_测试弹", box);
    t["BT_恶魔西瓜"] =
        测试子弹模板("BAI_恶魔西瓜投手子弹ai", {{"物体_BUFF", "测试_TX_恶魔坚果墙诅咒Buff"}}, "骨骼_测试弹", box);
    t["BT_榴莲"] = 测试子弹模板("BAI_榴莲投手子弹ai", Json::object(), "骨骼_测试弹", box);
    // The cosmic melon gets its own skeleton name because its test waits for an event of the death
    // clip, zd_death, before it expects damage.
    t["BT_宇宙西瓜"] = 测试子弹模板("BAI_宇宙西瓜子弹ai", Json::object(), "骨骼_测试爆弹", box);
    // The sprout is written out in full: it has no armature, only a child sprite named 图像, which
    // its test reads for height and spin. Its box matches the 0.5 by 0.5 of the others.
    Json sprout = Json::parse(R"({"layer": "子弹", "components": {
        "Data_子弹主属性": {}, "BoxCollider": {"size": [0.5, 0.5], "body": true},
        "BAI_小弟芽子弹ai": {"Data_主属性": "", "图像": "图像", "音效_攻击": ["音效_测试命中"],
                            "物体_特效": "TX_测试爆破", "物体_BUFF": "测试_TX_小弟芽Buff"}},
      "children": [{"name": "图像", "components": {"SpriteRenderer": {}}}]})");
    t["BT_小弟芽"] = sprout;
    return t;
  }

  // Throws as a lobber does: H, V and k, ground speed k × 0.95 × distance to the aim.
  Data_子弹主属性* 投(const std::string& tpl, float x, float aim_x, Data_单位主属性* target = nullptr,
                     float k = 1, float H = 2.2f, float damage = 50, int row = 1, float V = -1) {
    Object* o = w->instantiate(tpl, Vec3(x, 0, 0));
    auto* s = o->get<Data_子弹主属性>();
    // An aim equal to x counts as facing +x, so the direction is 1 or -1 and the scale set from it
    // below does not collapse to 0.
    const float dir = aim_x >= x ? 1.0f : -1.0f;
    s->判断_阵营 = 1;
    s->判断_行 = row;
    s->攻击_伤害值 = damage;
    s->生命值_上限值 = s->生命值_当前值 = 1;
    s->判断_当前方向 = dir;
    s->移动_方向 = {dir, 0};
    s->判断_高度 = H;
    // A negative V asks for the speed that lands at scaled time 1 under gravity 60: H + V - 30 =
    // 0, so H 2.2 gives 27.8. A real downward throw therefore cannot be requested through this
    // argument.
    s->移动_高度速度 = V < 0 ? 30 - H : V;
    s->判断_速度倍率 = k;
    // Flight lasts 1 / k seconds, so k cancels out of the distance. From 0 to an aim of 10, k 1
    // moves 9.5 a second for 1 s, and k 0.8 moves 7.6 a second for 1.25 s; both come down at 9.5.
    s->移动_移动速度 = k * 0.95f * std::fabs(aim_x - x);
    s->碰撞_碰撞箱上位置 = x;
    // Without a target the shot is a free lob, which may land on units it meets; with one it is an
    // aimed lob, which passes ordinary units on the way.
    if (target) s->判断_当前目标 = Ref<Data_单位主属性>(target);
    o->transform().set_local_scale({dir, 1, 1});
    return s;
  }
  // Tells a landing on the unit from a splash beside it: the splash is recorded with the ammo type
  // 范围伤害 instead.
  static bool 直接(const 条目& e) { return e.弹药类型 == 伤害_弹药类型::投掷弹药; }
};

// ---- the arc ----

struct 弧例 {
  // Rate of the whole throw: it scales the ground speed and the time along the arc together, so
  // the path keeps its shape while the flight takes 1 / k seconds.
  float k;
  float 落地;  // seconds of game time
};

TEST_F(投掷子弹, ArcPeaksNearEightPointSixAndLandsAfterOneOverKSeconds) {
  for (const 弧例& e : std::vector<弧例>{{1, 1.0f}, {0.8f, 1.25f}, {1.2f, 0.833f}}) {
    SCOPED_TRACE(e.k);
    // gtest runs SetUp once per test, not once per table row, so each row calls it again. Pointers
    // taken in an earlier row must not be used after this.
    SetUp();
    Data_子弹主属性* s = 投("BT_西瓜", 0, 5, nullptr, e.k, 2.2f, 50, 1, 27.8f);
    // -1 means not landed yet and also ends the search loop once replaced. A lob still flying
    // after 120 frames leaves it at -1, which fails the lower bound below.
    float peak = 0, peak_t = 0, land_t = -1;
    for (int i = 1; i <= 120 && land_t < 0; ++i) {
      w->step();
      // The strict comparison keeps the first moment of the greatest height, so a flat top does
      // not push peak_t later.
      if (s->判断_高度 > peak) {
        peak = s->判断_高度;
        peak_t = static_cast<float>(w->time());
      }
      if (s->生命值_当前值 <= 0) land_t = static_cast<float>(w->time());
    }
    // The arc H + V·τ − 30·τ² peaks at 8.64 and lands at τ = 1; flown step by step it
    // keeps to that within one step: a step's rise at the top, a step's time at landing.
    const float 一步 = 0.02f * e.k;
    EXPECT_NEAR(peak, 8.64f, 27.8f * 一步) << "the same arc at every rate";
    // The top is at scaled time 27.8 / 60 = 0.463, hence 0.579 s at k 0.8. The margin is one 0.02
    // movement step plus one frame.
    EXPECT_NEAR(peak_t, 0.463f / e.k, 0.02f + 1.0f / 60);
    EXPECT_GE(land_t, e.落地 - 1.0f / 60);
    EXPECT_LE(land_t, e.落地 + 0.02f + 1.0f / 60);
    // Landing leaves the height at exactly 0, although the last step of the arc would generally
    // end below the ground.
    EXPECT_FLOAT_EQ(s->判断_高度, 0);
  }
}

struct 抛起例 {
  const char* 模板;
  float 重力;
  float k;
};

// Checks the rule H + V - g / 2 = 0 at scaled time 1 for two gravities. With H 2.2 the melon under
// 60 needs V 27.8 and the sprout under 30 needs 12.8, and both fly for 1 / k seconds.
TEST_F(投掷子弹, ALobFilledForItsOwnGravityIsBackOnTheGroundAtScaledTimeOne) {
  for (const 抛起例& e : std::vector<抛起例>{{"BT_西瓜", 60, 1}, {"BT_小弟芽", 30, 1}, {"BT_小弟芽", 30, 0.8f}}) {
    SCOPED_TRACE(std::string(e.模板) + " k " + std::to_string(e.k));
    SetUp();
    Object* o = w->instantiate(e.模板, Vec3(0, 0, 0));
    // Held through a Ref because the sprout's object is removed when it lands, while the melon's
    // stays with its health at 0. The loop below accepts either sign, testing the Ref before it
    // reads through it.
    Ref<Data_子弹主属性> b(o->get<Data_子弹主属性>());
    b->判断_阵营 = 1;
    b->判断_行 = 1;
    b->生命值_上限值 = b->生命值_当前值 = 1;
    b->判断_当前方向 = 1;
    b->移动_方向 = {1, 0};
    投掷_抛起(*b, 2.2f, e.k);
    EXPECT_FLOAT_EQ(b->移动_高度速度, e.重力 / 2 - 2.2f);
    float land_t = -1;
    for (int i = 1; i <= 200 && land_t < 0; ++i) {
      w->step();
      if (!b || b->生命值_当前值 <= 0) land_t = static_cast<float>(w->time());
    }
    EXPECT_GE(land_t, 1 / e.k - 1.0f / 60);
    EXPECT_LE(land_t, 1 / e.k + 0.02f + 1.0f / 60);
  }
}

TEST_F(投掷子弹, PauseHoldsALobInTheAirSpinAndAll) {
  Data_子弹主属性* s = 投("BT_西瓜", 0, 8);
  w->run_frames(20);
  gm->游戏属性_游戏速度 = 0;
  // One step with the speed already at 0 comes before the baseline is read, so the values compared
  // later were taken inside the pause.
  w->step();
  const float h = s->判断_高度, x = s->transform().position().x;
  const float spin = s->Data_Arm->transform().local_rotation();
  EXPECT_LT(spin, 0) << "thrown towards +x it turns clockwise";
  // Two seconds are twice the length of the whole flight at k 1, so time leaking into the pause
  // would bring the lob down.
  w->run_frames(120);
  EXPECT_FLOAT_EQ(s->判断_高度, h);
  EXPECT_FLOAT_EQ(s->transform().position().x, x);
  EXPECT_FLOAT_EQ(s->Data_Arm->transform().local_rotation(), spin);
  EXPECT_FLOAT_EQ(s->生命值_当前值, 1);
}

// ---- landing ----

TEST_F(投掷子弹, AimedLobComesDownShortOfItsTargetButInsideItsReach) {
  Data_单位主属性* z = 单位(10);
  // Height 10 is above the arc's peak of 8.64, so the lob cannot simply fly over this unit; being
  // aimed is what makes it pass.
  Data_单位主属性* on_the_way = 单位(5, 1, 2, [](Data_单位主属性& d) { d.判断_身高 = 10; });  // in its window
  Ref<Data_子弹主属性> s(投("BT_西瓜", 0, 10, z));
  运行直到([&] { return s->生命值_当前值 <= 0; }, 120);
  // Thrown with 95 % of the distance, it reaches its target's window short of it.
  EXPECT_LT(s->transform().position().x, 9.5f);
  EXPECT_GT(s->transform().position().x, 10 - 1.5f);
  // The extra frames give a repeated hit or a splash on the target the chance to show before the
  // record is counted.
  w->run_frames(3);
  ASSERT_EQ(记(z).伤害().size(), 1u);
  EXPECT_TRUE(直接(记(z).伤害()[0]));
  EXPECT_FLOAT_EQ(记(z).伤害()[0].值, 50);
  EXPECT_TRUE(记(on_the_way).伤害().empty()) << "an aimed lob passes every other unit";
}

TEST_F(投掷子弹, ALobCatcherOnTheWayTakesTheLobAndNoSplashFollows) {
  Data_单位主属性* z = 单位(10);
  // Met before the lob sinks into its target's window.
  Data_单位主属性* umbrella = 单位(8.5f, 1, 2, [](Data_单位主属性& d) {
    d.特性_投掷阻挡 = true;
    d.判断_身高 = 10;
  });
  // Stands half a unit from the catcher and off the flight path, so a splash at the catcher would
  // reach it. Its empty record shows that the interception suppresses the splash.
  Data_单位主属性* near = 单位(9.0f, 1, 2, {}, 5);
  投("BT_西瓜", 0, 10, z);
  w->run_frames(90);
  EXPECT_EQ(记(umbrella).伤害().size(), 1u);
  EXPECT_TRUE(记(z).伤害().empty());
  EXPECT_TRUE(记(near).伤害().empty());
}

TEST_F(投掷子弹, AFreeLobReArmedNearTheGroundLandsOnAUnitItCrossedHigh) {
  // A wide unit the lob's box enters while the lob is far too high to land on it.
  Data_单位主属性* wide = 单位(5, 1, 2, {}, 0, 4);
  // The aim of 5 makes the ground speed 4.75, so the lob would land at x 4.75, well inside the
  // wide unit. It meets that unit's edge while still about 8 high, and needs its box armed again
  // to register the landing.
  Ref<Data_子弹主属性> s(投("BT_西瓜", 0, 4.75f / 0.95f));
  bool 重判定 = false;
  for (int i = 0; i < 90; ++i) {
    w->step();
    // The flag is sampled every frame while the shot exists, since it sits on the shot's own
    // component and cannot be read once the object is gone.
    if (s && s->object().get<BAI_投掷子弹>()->重判定) 重判定 = true;
  }
  EXPECT_TRUE(重判定);
  ASSERT_EQ(记(wide).伤害().size(), 1u);
  EXPECT_TRUE(直接(记(wide).伤害()[0])) << "landed on it, not beside it";
}

TEST_F(投掷子弹, ALobLandingOnTheGroundOnlySplashes) {
  Data_单位主属性* z = 单位(5.5f, 1, 2, {}, 5);  // off the lob's path, 0.75 from where it lands
  投("BT_西瓜", 0, 5);
  w->run_frames(90);
  ASSERT_EQ(记(z).伤害().size(), 1u);
  // 40 % of the 50 the shot carries. A direct landing would have recorded the full 50.
  EXPECT_FLOAT_EQ(记(z).伤害()[0].值, 20);
  EXPECT_EQ(记(z).伤害()[0].弹药类型, 伤害_弹药类型::范围伤害);
}

TEST_F(投掷子弹, ATargetThatTurnsUnhittableIsDroppedAndTheLobFallsFree) {
  Data_单位主属性* z = 单位(10);
  Ref<Data_子弹主属性> s(投("BT_西瓜", 0, 10, z));
  w->run_frames(10);
  // The type changes in mid-flight, so the lob must recheck its target as it flies and not just at
  // the throw. Falling free it still lands near 9.5, half a unit from z, which puts the splash to
  // the test as well.
  z->判断_碰撞类型 = 单位_碰撞类型::地底;
  w->run_frames(2);
  EXPECT_FALSE(s->判断_当前目标);
  w->run_frames(80);
  EXPECT_TRUE(记(z).伤害().empty()) << "underground: never hit, directly or by splash";
}

// ---- the splash ----

TEST_F(投掷子弹, SplashTakesFortyPercentOverThreeRowsAndStopsAfterALobCatcher) {
  Data_单位主属性* z = 单位(10, 2);
  gm->单位集_添加(2, z);  // listed twice: hit once, and not splashed
  // The last argument, 5, moves these units off the flight path while they stay in their row's
  // list, so damage on them can only come from the splash.
  auto 旁 = [&](float x, int row, const std::function<void(Data_单位主属性&)>& f = {}) {
    return 单位(x, row, 2, f, 5);
  };
  // It comes down on z short of it, between 8.6 and 9.2.
  Data_单位主属性* own = 旁(10.5f, 2);
  // Distance is measured less the unit's thickness. For a landing at 8.9 this one is 2.6 away and
  // counts as 2.1, while the unit at 12 is 3.1 away and is left out.
  Data_单位主属性* thick = 旁(11.5f, 2, [](Data_单位主属性& d) { d.判断_厚度 = 0.5f; });
  Data_单位主属性* below = 旁(9, 3);
  // The catcher takes its own 20 and then ends the whole walk. The order in which these three join
  // row 3 matters: the one before it is splashed, the one after it is not.
  Data_单位主属性* catcher = 旁(9.5f, 3, [](Data_单位主属性& d) { d.特性_投掷阻挡 = true; });
  Data_单位主属性* after = 旁(10, 3);
  Data_单位主属性* above = 旁(10, 1);  // row − 1 is walked after the catcher's row
  Data_单位主属性* far = 旁(12, 2);
  Data_单位主属性* two_rows = 旁(10, 4);
  // The plain melon's splash does reach fliers, unlike the ice melon's.
  Data_单位主属性* flyer = 旁(10.5f, 2, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::飞行; });
  投("BT_西瓜", 0, 10, z, 1, 2.2f, 50, 2);
  w->run_frames(90);
  EXPECT_EQ(伤害值(z), std::vector<float>{50});
  for (auto* d : {own, thick, below, catcher, flyer}) EXPECT_EQ(伤害值(d), std::vector<float>{20});
  for (auto* d : {after, above, far, two_rows}) EXPECT_TRUE(伤害值(d).empty());
}

TEST_F(投掷子弹, FrontArmourTakesTheLobOnTheArmourAndWithPiercingOnTheBody) {
  struct 例 {
    const char* 名;
    bool 前端, 局部;
    bool 防具;
  };
  for (const 例& e : std::vector<例>{{"front-only", true, false, true},
                                     {"local-only", false, true, false},
                                     {"whole", false, false, false}}) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* z = 单位(10, 1, 2, [&](Data_单位主属性& d) {
      d.防具_名称 = "盾";
      d.防具_当前值 = 500;
      d.防具_特性_仅前端保护 = e.前端;
      d.防具_特性_仅局部保护 = e.局部;
    });
    投("BT_西瓜", 0, 10, z);
    w->run_frames(90);
    // Front-only armour gives two records, one on the armour and a piercing one on the body.
    // Local-only and whole armour give a single ordinary damage record.
    EXPECT_EQ(记(z).防具().size(), e.防具 ? 1u : 0u);
    ASSERT_EQ(记(z).伤害().size(), 1u);
    EXPECT_EQ(记(z).伤害()[0].穿透, e.防具);
  }
}

// ---- the members ----

TEST_F(投掷子弹, IceMelonChillsWhatItHitsButNeitherKeepsNorSplashesFliers) {
  Data_单位主属性* z = 单位(10);
  Data_单位主属性* near = 单位(11, 1, 2, {}, 5);
  Data_单位主属性* flyer = 单位(9.5f, 1, 2, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::飞行; }, 5);
  Data_单位主属性* shielded = 单位(10.5f, 1, 2, [](Data_单位主属性& d) {
    d.防具_名称 = "冰盾";
    d.防具_当前值 = 500;
    d.防具_特性_免疫冰冻 = true;
  }, 5);
  Data_单位主属性* shield_front = 单位(9.0f, 1, 2, [](Data_单位主属性& d) {
    d.防具_名称 = "冰盾";
    d.防具_当前值 = 500;
    d.防具_特性_免疫冰冻 = true;
    d.防具_特性_仅前端保护 = true;  // the hit goes past it, so the chill does too
  }, 5);
  投("BT_冰西瓜", 0, 10, z);
  w->run_frames(90);
  // The lob lands before the 90 frames are over, so the chill has already run for a while; the
  // bound of 4 leaves room for that.
  for (auto* d : {z, near, shield_front}) EXPECT_GT(d->状态_冰冻, 4.0f);
  EXPECT_FLOAT_EQ(shielded->状态_冰冻, 0);
  EXPECT_TRUE(伤害值(flyer).empty());
  // A flier is still a target it can land on.
  SetUp();
  // This part needs a new world, and the units created above belong to the old one. The check
  // comes after 5 frames, long before landing, so it sees the target dropped and not the shot
  // spent.
  Data_单位主属性* bird = 单位(10, 1, 2, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::飞行; });
  Ref<Data_子弹主属性> s(投("BT_冰西瓜", 0, 10, bird));
  w->run_frames(5);
  EXPECT_FALSE(s->判断_当前目标) << "the ice melon does not keep a flier";
}

TEST_F(投掷子弹, DevilMelonCursesLongOnItsTargetShortOnTheSplashWithOneVisualEach) {
  Data_单位主属性* z = 单位(10, 1, 2, [](Data_单位主属性& d) {
    // Height 2 times size 1.5 gives the 3 expected for the visual below.
    d.判断_身高 = 2;
    d.属性修正_尺寸 = 1.5f;
  });
  Data_单位主属性* near = 单位(11, 1, 2, {}, 5);
  Data_单位主属性* ghost = 单位(9, 1, 2, [](Data_单位主属性& d) { d.特性_非实体单位 = true; }, 5);
  投("BT_恶魔西瓜", 0, 10, z);
  w->run_frames(90);
  EXPECT_GT(z->状态_恶魔坚果墙诅咒, 4.0f);
  EXPECT_GT(near->状态_恶魔坚果墙诅咒, 1.0f);
  EXPECT_LT(near->状态_恶魔坚果墙诅咒, 2.0f);
  EXPECT_EQ(记(ghost).状态次数("恶魔坚果墙诅咒"), 1) << "sent in every case";
  // Keyed by the unit each visual follows. The size is checked before heights[z] is read, because
  // operator[] would add an absent key and change the count.
  std::map<Data_单位主属性*, float> heights;
  for (auto* v : w->find_components<TX_恶魔坚果墙诅咒Buff>()) heights[v->Data_主属性.get()] = v->高度;
  EXPECT_EQ(heights.size(), 2u);
  EXPECT_FLOAT_EQ(heights[z], 3) << "height times size, no half unit";
  EXPECT_EQ(heights.count(ghost), 0u);
}

TEST_F(投掷子弹, DurianPoisonsCreaturesAndItsSplashDealsNoDamage) {
  Data_单位主属性* z = 单位(10);
  Data_单位主属性* near = 单位(11, 1, 2, {}, 5);
  Data_单位主属性* robot = 单位(9, 1, 2, [](Data_单位主属性& d) { d.判断_生物 = false; }, 5);
  投("BT_榴莲", 0, 10, z);
  w->run_frames(90);
  EXPECT_EQ(伤害值(z), std::vector<float>{50});
  EXPECT_GT(z->状态_榴莲毒素, 4.0f);
  EXPECT_TRUE(伤害值(near).empty());
  // Not even the hit flash is sent: the splash carries the poison alone, and a unit that is no
  // creature does not get that either.
  EXPECT_EQ(记(near).状态次数("受伤"), 0);
  EXPECT_GT(near->状态_榴莲毒素, 4.0f);
  EXPECT_FLOAT_EQ(robot->状态_榴莲毒素, 0);
}

TEST_F(投掷子弹, CosmicMelonBlastsItsOwnRowOnItsDeathClipsEventEvenWhilePaused) {
  Data_单位主属性* under = 单位(5, 1, 2, {}, 5);
  // Already at zero health, yet the blast still hits it. At 6.5 it is 1.75 from the landing point
  // 4.75, inside the reach that leaves out the unit at 7.5.
  Data_单位主属性* spent = 单位(6.5f, 1, 2, [](Data_单位主属性& d) { d.生命值_当前值 = 0; }, 5);
  Data_单位主属性* boss = 单位(4, 1, 2, [](Data_单位主属性& d) { d.判断_Boss = true; }, 5);
  Data_单位主属性* robot = 单位(4.5f, 1, 2, [](Data_单位主属性& d) { d.判断_生物 = false; }, 5);
  Data_单位主属性* flyer = 单位(5, 1, 2, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::低空; }, 5);
  Data_单位主属性* next_row = 单位(5, 2, 2, {}, 5);
  Data_单位主属性* far = 单位(7.5f, 1, 2, {}, 5);
  Ref<Data_子弹主属性> s(投("BT_宇宙西瓜", 0, 5));
  运行直到([&] { return s->生命值_当前值 <= 0; }, 90);
  w->run_frames(2);
  EXPECT_EQ(s->Data_Arm->current(), "zd_death");
  EXPECT_EQ(w->audio().playing_count("音效_测试命中"), 0) << "silent until the blast";
  EXPECT_TRUE(伤害值(under).empty());
  // Paused after the death clip has started but before its event. The clip runs on regardless of
  // game speed, so the blast, its sound and the removal still have to come.
  gm->游戏属性_游戏速度 = 0;
  w->run_frames(60);
  // The blast deals the full 50, not the 40 % of an ordinary splash.
  for (auto* d : {under, spent, boss, robot}) EXPECT_EQ(伤害值(d), std::vector<float>{50});
  for (auto* d : {flyer, next_row, far}) EXPECT_TRUE(伤害值(d).empty());
  EXPECT_EQ(记(under).状态次数("眩晕"), 1);
  // The boss and the robot take the damage, but neither is stunned.
  EXPECT_EQ(记(boss).状态次数("眩晕"), 0);
  EXPECT_EQ(记(robot).状态次数("眩晕"), 0);
  EXPECT_EQ(w->audio().playing_count("音效_测试命中"), 1);
  EXPECT_FALSE(s);
}

TEST_F(投掷子弹, SproutLandsOnItsAllyWithABuffOrJustLeavesItsEffect) {
  for (bool 活 : {true, false}) {
    SCOPED_TRACE(活 ? "ally there" : "ally died");
    SetUp();
    Data_单位主属性* ally = 单位(5, 1, 1, [](Data_单位主属性& d) { d.判断_身高 = 2; });
    Ref<Data_子弹主属性> s(投("BT_小弟芽", 0, 5, ally, 1, 2.2f, 0, 1, 15 - 2.2f));
    // A raw pointer into the shot, used just while the shot is known to be flying; it must not be
    // read after the landing loop.
    auto* img = s->object().get<BAI_小弟芽子弹ai>()->图像.get();
    w->run_frames(20);
    EXPECT_NEAR(img->transform().local_position().y, s->判断_高度, 0.5f);
    EXPECT_NE(img->transform().local_rotation(), 0);
    // The ally dies after the throw, so the shot loses a target it was aimed at and flies on to
    // the ground.
    if (!活) ally->生命值_当前值 = 0;
    const int frames = 运行直到([&] { return !s; }, 90);
    // Half the gravity: with V = 15 − H it is down at scaled time 1 (60 frames); an ally
    // there takes it once within its window, about 0.79 in.
    EXPECT_NEAR(frames + 20, 活 ? 47 : 60, 3);
    EXPECT_EQ(数标签("测试爆破"), 1);
    EXPECT_EQ(记(ally).状态次数("小弟芽BUFF"), 活 ? 1 : 0);
    auto visuals = w->find_components<TX_小弟芽Buff>();
    // An ASSERT, because visuals[0] is read next and the list is empty when the ally died.
    ASSERT_EQ(visuals.size(), 活 ? 1u : 0u);
    if (活) {
      EXPECT_FLOAT_EQ(visuals[0]->高度, 2);
    }
    EXPECT_TRUE(伤害值(ally).empty());
  }
}

// ---- a shell thrown at a landing point ----

struct 落点例 {
  const char* 名;
  Vec2 起点, 落点;
  float 朝向;  // the thrower's facing
  float k;
  float 速度;
  // Not a unit vector: y is the row distance divided by the speed over x, so direction times speed
  // crosses both distances in the same time. For {4, 3} the speed is 3.8 and y is 3 / 3.8, which
  // gives 3.8 and 3 after 1 s.
  Vec2 方向;
};

TEST_F(投掷子弹, ShellFliesAlongItsThrowersFacingAndComesDownInTheLandingRow) {
  const std::vector<落点例> 例 = {
      {"ahead, row above", {0, 0}, {4, 3}, 1, 1, 3.8f, {1, 3 / 3.8f}},
      {"behind the thrower: as far in front", {0, 0}, {-2, 0}, 1, 1.2f, 1.2f * 0.95f * 2, {1, 0}},
      {"behind, row below", {0, 0}, {-1, -2.5f}, 1, 1, 0.95f, {1, -2.5f / 0.95f}},
      {"facing −x, ahead of it", {0, 0}, {-4, 0}, -1, 1, 3.8f, {-1, 0}},
      {"facing −x, behind it", {0, 0}, {2, 3}, -1, 1, 1.9f, {-1, 3 / 1.9f}},
      {"straight below", {1, 0}, {1, -2.5f}, 1, 0.8f, 0.8f * 2.5f, {0, -1}},
      {"on the spot", {1, 0}, {1, 0}, 1, 1, 0, {0, 0}},
  };
  for (const 落点例& e : 例) {
    SCOPED_TRACE(e.名);
    // No frame is run in this test, so shots from earlier rows can stay in the world. The speed
    // and direction set by this throw are replaced by the next call.
    Data_子弹主属性* s = 投("BT_西瓜", e.起点.x, e.起点.x + e.朝向);
    投掷_落点(*s, e.起点, e.落点, e.朝向, e.k);
    // With start and landing on the same spot both distances are 0, and a plain division would
    // give 0 / 0.
    EXPECT_FALSE(std::isnan(s->移动_方向.y));
    EXPECT_NEAR(s->移动_移动速度, e.速度, 1e-5f);
    EXPECT_NEAR(s->移动_方向.x, e.方向.x, 1e-5f);
    EXPECT_NEAR(s->移动_方向.y, e.方向.y, 1e-5f);
    // Over 1 / k seconds of ground motion it reaches the landing row, 95 % of the x
    // distance away on its facing side.
    const Vec2 end{e.起点.x + s->移动_方向.x * s->移动_移动速度 / e.k,
                   e.起点.y + s->移动_方向.y * s->移动_移动速度 / e.k};
    EXPECT_NEAR(end.y, e.落点.y, 1e-4f);
    // A landing point behind the thrower is mirrored to the front: {-2, 0} with facing 1 ends at
    // +1.9. With no x distance there is no side to choose, so it is 0.
    const float 前方 = e.方向.x == 0 ? 0 : e.朝向;
    EXPECT_NEAR(end.x, e.起点.x + 前方 * 0.95f * std::fabs(e.落点.x - e.起点.x), 1e-4f);
  }
}

}  // namespace
}  // namespace lb::test
