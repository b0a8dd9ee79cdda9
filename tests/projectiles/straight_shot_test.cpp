// Straight shots through real trigger boxes and frames: which touched units a pea
// hits, the swept box against tunnelling, hits left and piercing, the armour-first
// hit of a shot class built on the pattern, death, the fire conversion, and game
// speed. Frames are 1/60 s, physics steps 0.02 s.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "projectiles/hit_rules.h"
#include "projectiles/projectile_record.h"
#include "projectiles/straight_shot.h"

namespace lb {
namespace {

// Notes every damage and armour-damage message its unit receives.
class 受击记录 : public Component {
  LB_COMPONENT(受击记录)
 public:
  struct 条目 {
    // True for an armour-damage message, false for damage to the body.
    bool 防具;
    float 伤害值;
    伤害_攻击类型 攻击类型;
    伤害_属性类型 属性类型;
    伤害_弹药类型 弹药类型;
    bool 穿透;
  };
  std::vector<条目> 记录;
  static void reflect(TypeBuilder& b) {
    b.receiver("事件响应_伤害", &受击记录::事件响应_伤害).receiver("事件响应_防具伤害", &受击记录::事件响应_防具伤害);
  }
  void 事件响应_伤害(float d, 伤害_攻击类型 a, 伤害_属性类型 p, 伤害_弹药类型 m, bool pierce, ObjectRef) {
    记录.push_back({false, d, a, p, m, pierce});
  }
  void 事件响应_防具伤害(float d, 伤害_攻击类型 a, 伤害_属性类型 p, 伤害_弹药类型 m, ObjectRef) {
    // The armour message carries no pierce argument, so the last field is a fixed false and says
    // nothing about the shot.
    记录.push_back({true, d, a, p, m, false});
  }
  // Counts body damage alone: !e.防具 adds 1 for a body entry and 0 for an armour entry.
  int 伤害次数() const {
    int n = 0;
    for (auto& e : 记录) n += !e.防具;
    return n;
  }
};
LB_REGISTER(受击记录)

// A later shot kind needs only its own hit: armour first, then past it.
class 测试穿甲子弹ai : public BAI_直线子弹 {
  LB_COMPONENT(测试穿甲子弹ai)
 public:
  static void reflect(TypeBuilder& b) { BAI_直线子弹::reflect(b); }
  const 直线子弹设置& 设置() const override {
    // Static because the function returns a reference, which has to outlive the call.
    static const 直线子弹设置 s{"zd_stand", "", -1, false, 碰撞集_直线,
                                {伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::直线弹药}, 100};
    return s;
  }
  // Replaces the inherited hit, so it must take the hit off the record itself; otherwise the shot
  // would never run out of hits by striking units. One contact costs one hit even when it sends
  // two damage messages.
  void 行动_命中(Data_单位主属性& 单位) override {
    记录()->生命值_当前值 -= 1;
    子弹_防具优先伤害(&object(), 单位, 记录()->攻击_伤害值, 设置().三元组, true);
  }
};
LB_REGISTER(测试穿甲子弹ai)

Json 子弹模板(const std::string& behaviour, const std::string& extra = "") {
  return Json::parse(R"({"layer": "子弹", )" + extra + R"("components": {
      "Data_子弹主属性": {"Data_Arm": "Arm"},
      "BoxCollider": {"size": [0.3, 0.6], "offset": [0, 0.3], "body": true},
      ")" + behaviour + R"(": {"Data_主属性": "", "音效_攻击": ["音效_测试命中"]}},
    "children": [{"name": "Arm", "components": {"Armature": {"armature": "骨骼_测试弹"}, "SortingGroup": {}}}]})");
}

std::shared_ptr<Content> 内容() {
  auto c = Content::empty();
  std::ifstream f(std::string(LB_TEST_DIR) + "/../content/layers.json");
  c->add_layers_json("layers.json", Json::parse(f));
  c->add_sounds_json("sounds.json", Json::parse(R"({"音效_测试命中": {"length": 0.2}})"));
  // DEATH fires at 0.3 s, the end of zd_death. That is 18 frames, so tests that wait 30 frames
  // after a death leave enough time for the shot to go.
  c->add_armature_json("shot.json", Json::parse(R"({"name": "骨骼_测试弹", "clips": [
      {"name": "zd_stand", "duration": 0.5, "play_count": 0},
      {"name": "zd_death", "duration": 0.3, "play_count": 1, "events": [{"name": "DEATH", "time": 0.3}]}]})"));
  Json t = Json::object();
  t["BT_测试豌豆"] = 子弹模板("BAI_豌豆射手子弹ai");
  // Names the template a pea turns into at an igniting ally. The fire template is added under that
  // name on the next line, before the content is finished.
  t["BT_测试豌豆"]["components"]["BAI_豌豆射手子弹ai"]["物体_火焰子弹"] = "BT_测试火焰";
  t["BT_测试火焰"] = 子弹模板("BAI_直线子弹", R"("tag": "火焰子弹", )");
  t["BT_测试穿甲"] = 子弹模板("测试穿甲子弹ai");
  c->add_templates_json("shots.json", t);
  c->finish();
  return c;
}

class 子弹夹具 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;

  // Some tests call this again for each case. The old world goes with its units and shots, so gm
  // and the record pointers must be fetched anew.
  void SetUp() override {
    WorldOptions o;
    o.content = 内容();
    o.seed = 7;
    w = std::make_unique<World>(o);
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
  }

  // A unit of 100 HP standing on y = 0 with a body of the given width.
  Data_单位主属性* 单位(float x, int camp = 2, float 宽 = 0.4f,
                      const std::function<void(Data_单位主属性&)>& setup = {}) {
    Object* o = w->create("单位");
    o->set_tag("单位");
    o->set_layer(w->layer("单位"));
    o->transform().set_position({x, 0, 0});
    auto* d = o->add_component<Data_单位主属性>();
    o->add_component<受击记录>();
    auto* c = o->add_component<BoxCollider>();
    c->size = {宽, 1};
    // Half the height of 1, so the box stands on the ground and spans y from 0 to 1.
    c->offset = {0, 0.5f};
    c->body = true;
    d->生命值_上限值 = d->生命值_当前值 = 100;
    d->设置阵营(camp);
    // Camp 2 faces −x and the other camp +x. Shots flying towards +x therefore meet a default
    // enemy from its front.
    d->判断_前进方向 = d->判断_当前方向 = camp == 2 ? -1 : 1;
    // Runs last so that a case can override the defaults above. A setup that changes the camp does
    // not turn the unit round: the facing was already set from the camp argument. The unit is not
    // entered in a row list here; the area search test does that itself.
    if (setup) setup(*d);
    return d;
  }

  // Creates a shot and fills its record the way a shooter does.
  Data_子弹主属性* 发射(const std::string& tpl, float x, float dir = 1, float speed = 12, float hits = 1,
                      float scale = 1) {
    Object* o = w->instantiate(tpl, Vec3(x, 0, 0));
    auto* s = o->get<Data_子弹主属性>();
    s->攻击_伤害值 = 20;
    s->生命值_上限值 = s->生命值_当前值 = hits;
    // Camp 1 makes the default camp 2 unit an enemy and a camp 1 unit an ally.
    s->判断_阵营 = 1;
    s->判断_行 = 1;
    s->移动_方向 = {dir, 0};
    s->移动_移动速度 = speed;
    s->判断_高度 = 1.2f;
    // The sweep starts from this x. Left at another value, the first step's box would reach back
    // to the wrong place and could touch units the shot never passed.
    s->碰撞_碰撞箱上位置 = x;
    // A negative x scale mirrors the shot when it flies towards −x, while the other axes keep the
    // plain scale.
    o->transform().set_local_scale({scale * dir, scale, scale});
    return s;
  }

  static int 伤害次数(Data_单位主属性* d) { return d->object().get<受击记录>()->伤害次数(); }
  static bool 存在(const Ref<Data_子弹主属性>& r) { return static_cast<bool>(r); }
};

// ---- which touched units count ----

struct 靶例 {
  const char* 名;
  // May be empty, which leaves the unit as the fixture made it.
  std::function<void(Data_单位主属性&)> 设定;
  bool 命中;
};

TEST_F(子弹夹具, PeaHitsOnlyLiveDetectableEnemiesOfItsBodyClasses) {
  const std::vector<靶例> 例 = {
      {"ground enemy", {}, true},
      {"low-air enemy", [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::低空; }, true},
      {"dying but above 0 HP", [](Data_单位主属性& d) { d.生命值_临界值 = 50; d.生命值_当前值 = 10; }, true},
      {"own camp", [](Data_单位主属性& d) { d.设置阵营(1); }, false},
      {"low", [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::低矮; }, false},
      {"prone", [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::伏地; }, false},
      {"underground", [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::地底; }, false},
      {"flying", [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::飞行; }, false},
      {"no body", [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::无; }, false},
      {"hidden from shots", [](Data_单位主属性& d) { d.状态_潜行 = 1; }, false},
      {"dead", [](Data_单位主属性& d) { d.生命值_当前值 = 0; }, false},
  };
  for (const 靶例& e : 例) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* d = 单位(2, 2, 0.4f, e.设定);
    // Read after the case's setup, since some cases start with less than 100 HP.
    const float hp = d->生命值_当前值;
    Data_子弹主属性* s = 发射("BT_测试豌豆", 0);
    // Half a second at speed 12 is 6 units, so a pea that is not stopped at x = 2 ends well beyond
    // the 4 checked below.
    w->run_frames(30);
    EXPECT_EQ(伤害次数(d), e.命中 ? 1 : 0);
    if (!e.命中) {
      EXPECT_FLOAT_EQ(s->生命值_当前值, 1) << "a pea loses no hit on what it passes";
      EXPECT_GT(s->transform().position().x, 4.0f);
      EXPECT_FLOAT_EQ(d->生命值_当前值, hp);
    }
  }
}

TEST_F(子弹夹具, ContactWithoutUnitRecordIsIgnored) {
  Object* o = w->create("点击碰撞");
  o->set_layer(w->layer("单位"));
  o->transform().set_position({1.5f, 0, 0});
  // The collider sits on the units' layer but has no unit record beside it, so a contact handler
  // that assumed a record would fail here.
  o->add_component<BoxCollider>()->body = true;
  Data_子弹主属性* s = 发射("BT_测试豌豆", 0);
  w->run_frames(20);
  EXPECT_FLOAT_EQ(s->生命值_当前值, 1);
}

TEST_F(子弹夹具, PeaNeverTouchesAUnitBehindIt) {
  // The unit's box ends at −0.4 and the shot's begins at −0.15. The gap of 0.25 catches a sweep
  // that reaches back further than the place where the shot was made.
  Data_单位主属性* behind = 单位(-0.6f);
  Data_子弹主属性* s = 发射("BT_测试豌豆", 0);
  w->run_frames(30);
  EXPECT_EQ(伤害次数(behind), 0);
  EXPECT_FLOAT_EQ(s->生命值_当前值, 1);
}

// ---- hits left ----

TEST_F(子弹夹具, OneHitLeftAndTwoZombiesInOneStepDamagesOne) {
  Data_单位主属性* a = 单位(2);
  // Same x as the first unit, so both contacts begin in the same step and compete for the single
  // hit.
  Data_单位主属性* b = 单位(2);
  Ref<Data_子弹主属性> s(发射("BT_测试豌豆", 0));
  // The shot's front meets the boxes at 1.8 after about 0.14 s, and its death takes 0.3 s more. At
  // 20 frames, or 0.33 s, it is dying but still there, so s can be read below.
  w->run_frames(20);
  EXPECT_EQ(伤害次数(a) + 伤害次数(b), 1);
  EXPECT_FLOAT_EQ(a->生命值_当前值 + b->生命值_当前值, 180);
  // Dying: it stays where it hit, plays its death and is gone once that ends.
  EXPECT_LT(s->transform().position().x, 2.6f);
  w->run_frames(30);
  EXPECT_FALSE(存在(s));
}

TEST_F(子弹夹具, PiercingShotHitsEachUnitOnceUntilItsHitsRunOut) {
  Data_单位主属性* u[3] = {单位(1.5f), 单位(2.5f), 单位(3.5f)};
  Data_单位主属性* last = 单位(4.5f);
  Ref<Data_子弹主属性> s(发射("BT_测试豌豆", 0, 1, 12, 3));
  // 40 frames would carry the shot 8 units, past the last unit at 4.5. If that one is unhurt, it
  // is because the three hits were spent on the units before it.
  w->run_frames(40);
  for (auto* d : u) EXPECT_EQ(伤害次数(d), 1);
  EXPECT_EQ(伤害次数(last), 0);
  // Out of hits: dying, or already gone after its death animation.
  EXPECT_TRUE(!s || s->生命值_当前值 <= 0);
}

TEST_F(子弹夹具, ShotCreatedWithNoHitsDiesInItsFirstStepAndNeverHits) {
  // Its box, −0.1 to 0.3, already overlaps the new shot, so a contact handled without looking at
  // the hits left would damage it.
  Data_单位主属性* d = 单位(0.1f);
  Ref<Data_子弹主属性> s(发射("BT_测试豌豆", 0, 1, 12, 0));
  w->step();
  auto* ai = s->object().get<BAI_豌豆射手子弹ai>();
  // Set although no unit was struck: the flag also marks a shot that ends for lack of hits.
  EXPECT_TRUE(ai->命中);
  EXPECT_EQ(s->Data_Arm->current(), "zd_death");
  w->run_frames(30);
  EXPECT_EQ(伤害次数(d), 0);
  EXPECT_FALSE(存在(s));
}

TEST_F(子弹夹具, HitSendsBluntPhysicalStraightDamageAndTheHitFlash) {
  Data_单位主属性* d = 单位(1.5f);
  发射("BT_测试豌豆", 0);
  float flash = 0;
  for (int i = 0; i < 20 && 伤害次数(d) == 0; ++i) {
    w->step();
    // Sampled before the loop condition sees the damage, so the value kept is from the very frame
    // in which the hit arrived.
    flash = d->状态_受伤;
  }
  ASSERT_EQ(伤害次数(d), 1);
  const auto& e = d->object().get<受击记录>()->记录.front();
  EXPECT_FLOAT_EQ(e.伤害值, 20);
  EXPECT_EQ(e.攻击类型, 伤害_攻击类型::钝伤);
  EXPECT_EQ(e.属性类型, 伤害_属性类型::物理);
  EXPECT_EQ(e.弹药类型, 伤害_弹药类型::直线弹药);
  EXPECT_FALSE(e.穿透);
  EXPECT_GT(flash, 0);
  // The loop stopped at the hit, so the 0.2 s sound is still playing; a count of 2 would mean it
  // was started twice.
  EXPECT_EQ(w->audio().playing_count("音效_测试命中"), 1);
}

// ---- the swept box ----

TEST_F(子弹夹具, SweptBoxCatchesAThinUnitAFastShotWouldJumpOver) {
  // Flying right, the shot would stand at 2.4 and then 3.6. Its own width covers 2.25 to 2.55 and
  // 3.45 to 3.75, and the thin unit at 2.95 to 3.05 lies between them. Just the swept box can
  // touch it; the second pass mirrors this.
  for (float dir : {1.0f, -1.0f}) {
    SCOPED_TRACE(dir);
    SetUp();
    // 60 units/s: 1.2 per physics step, four times the shot's own width.
    Data_单位主属性* thin = 单位(3.0f * dir, 2, 0.1f);
    发射("BT_测试豌豆", 0, dir, 60);
    w->run_frames(10);
    EXPECT_EQ(伤害次数(thin), 1);
  }
}

struct 扫掠例 {
  float 方向, 游戏速度, 尺寸;
};

TEST_F(子弹夹具, SweptBoxSpansFromBehindTheLastPositionToAheadOfThisOne) {
  const std::vector<扫掠例> 例 = {{1, 1, 1}, {-1, 1, 1}, {1, 2, 1}, {-1, 1, 1.15f}};
  for (const 扫掠例& e : 例) {
    SCOPED_TRACE(testing::Message() << e.方向 << " " << e.游戏速度 << " " << e.尺寸);
    SetUp();
    gm->游戏属性_游戏速度 = e.游戏速度;
    Data_子弹主属性* s = 发射("BT_测试豌豆", 0, e.方向, 12, 1, e.尺寸);
    auto* ai = s->object().get<BAI_豌豆射手子弹ai>();
    // Taken before the first frame, because the first swept box is measured from here.
    const float made = s->transform().position().x;
    w->step();  // start-up: the record takes the box, then one step flies it
    // Own width 0.3 and the distance since `from`, both in the box's units, so the scale
    // stretches the reach behind.
    auto 扫过 = [&](float from, float to) {
      Aabb box = s->Data_Col->world_box();
      const float front = to + e.方向 * 0.15f * e.尺寸;
      // At size 1 the extra term is zero. At size 1.15 and a step of 0.24 the rear lies 0.1725 +
      // 0.15 × 0.24 = 0.2085 behind the start of the step.
      const float rear = from - e.方向 * (0.15f * e.尺寸 + (e.尺寸 - 1) * std::fabs(to - from));
      // Flying towards −x the front is the smaller x, so min and max put the two ends in the order
      // the box uses.
      EXPECT_NEAR(std::min(rear, front), box.min_x, 1e-4f);
      EXPECT_NEAR(std::max(rear, front), box.max_x, 1e-4f);
    };
    const float x0 = s->transform().position().x;
    // Called directly so that exactly one physics step of known length runs; whole frames of 1/60
    // s do not line up with steps of 0.02 s.
    ai->行动_物理步骤(0.02f);
    const float x1 = s->transform().position().x;
    // 0.24 units at normal speed and 0.48 at game speed 2.
    const float d = 12 * 0.02f * e.游戏速度;
    EXPECT_NEAR(x1 - x0, e.方向 * d, 1e-5f);
    {
      SCOPED_TRACE("the first step reaches back to where the shot was made");
      扫过(made, x1);
    }
    // This sweep must start at x1. If the last position were not moved along after a step, the box
    // would still reach back to the start.
    ai->行动_物理步骤(0.02f);
    扫过(x1, s->transform().position().x);
    // Standing still, the box is back to its own width.
    gm->游戏属性_游戏速度 = 0;
    ai->行动_物理步骤(0.02f);
    EXPECT_NEAR(s->Data_Col->world_size().x, 0.3f * e.尺寸, 1e-5f);
  }
}

// ---- armour-first ----

struct 防具例 {
  const char* 名;
  bool 仅前端, 仅局部;
  // The messages expected in order of arrival; its length is also the expected number of messages.
  std::vector<bool> 防具顺序;  // true: armour damage, false: body damage
  bool 穿透;
};

TEST_F(子弹夹具, ArmourFirstHitGoesToPartialArmourThenPastIt) {
  const std::vector<防具例> 例 = {
      {"front-only", true, false, {true, false}, true},
      {"local-only", false, true, {true, false}, true},
      {"whole", false, false, {false}, false},
  };
  for (const 防具例& e : 例) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* d = 单位(1.5f, 2, 0.4f, [&](Data_单位主属性& u) {
      u.防具_名称 = "铁桶";
      u.防具_上限值 = u.防具_当前值 = 50;
      u.防具_特性_仅前端保护 = e.仅前端;
      u.防具_特性_仅局部保护 = e.仅局部;
    });
    发射("BT_测试穿甲", 0);
    w->run_frames(20);
    const auto& r = d->object().get<受击记录>()->记录;
    // Must be an ASSERT: the loop below indexes both lists together and would run past the end of
    // the shorter one.
    ASSERT_EQ(r.size(), e.防具顺序.size());
    for (size_t i = 0; i < r.size(); ++i) {
      EXPECT_EQ(r[i].防具, e.防具顺序[i]);
      EXPECT_EQ(r[i].攻击类型, 伤害_攻击类型::刺穿);
    }
    // Looks at the last entry because that is the body damage in each case; armour entries are
    // recorded with 穿透 false whatever the shot does.
    EXPECT_EQ(r.back().穿透, e.穿透);
  }
}

// ---- death, lifetime and game speed ----

TEST_F(子弹夹具, AtGameSpeedZeroShotsHoldStillButDyingOnesStillFinish) {
  gm->游戏属性_游戏速度 = 0;
  Data_子弹主属性* flying = 发射("BT_测试豌豆", 0);
  flying->生命周期 = 0.5f;
  Ref<Data_子弹主属性> dying(发射("BT_测试豌豆", 5, 1, 12, 0));
  // Two seconds, four times the flying shot's lifetime, so a lifetime counted in real time would
  // have ended it.
  w->run_frames(120);
  EXPECT_FLOAT_EQ(flying->transform().position().x, 0);
  EXPECT_FLOAT_EQ(flying->生命周期, 0.5f);
  EXPECT_FLOAT_EQ(flying->生命值_当前值, 1);
  EXPECT_FALSE(存在(dying)) << "its death animation runs in real time";
}

TEST_F(子弹夹具, LifetimeEndsTheShotInGameTime) {
  Data_子弹主属性* s = 发射("BT_测试豌豆", 0, 1, 1);
  s->生命周期 = 1.5f;
  // The lifetime of 1.5 s is 90 frames. The shot must still live at 88 and be spent at 92, which
  // leaves two frames of slack on either side.
  w->run_frames(88);
  EXPECT_FLOAT_EQ(s->生命值_当前值, 1);
  w->run_frames(4);
  EXPECT_FLOAT_EQ(s->生命值_当前值, 0);
  const float x = s->transform().position().x;
  // Five frames are well inside the death clip of 18, so s still points to a live object.
  w->run_frames(5);
  EXPECT_FLOAT_EQ(s->transform().position().x, x) << "a dying shot stops";
}

// ---- the fire conversion ----

TEST_F(子弹夹具, PeaPassingAPeaIgnitingAllyBecomesAFireShot) {
  Data_单位主属性* torch = 单位(1.5f, 1, 0.4f, [](Data_单位主属性& d) { d.特性_点燃豌豆 = true; });
  Data_单位主属性* enemy = 单位(4.0f);
  // Two hits and a scale of 1.15 differ from the helper's defaults, so the checks below can tell
  // values carried over from the pea from freshly set ones.
  Ref<Data_子弹主属性> pea(发射("BT_测试豌豆", 0, 1, 12, 2, 1.15f));
  // Stops as soon as the pea is gone, so the fire shot is examined close to where it was made.
  for (int i = 0; i < 30 && pea; ++i) w->step();
  ASSERT_FALSE(存在(pea));
  Object* fire = w->find_with_tag("火焰子弹");
  ASSERT_NE(fire, nullptr);
  auto* f = fire->get<Data_子弹主属性>();
  EXPECT_FLOAT_EQ(f->生命值_当前值, 2);
  EXPECT_FLOAT_EQ(f->攻击_伤害值, 20);
  EXPECT_FLOAT_EQ(f->判断_高度, 1.2f);
  EXPECT_FLOAT_EQ(fire->transform().local_scale().x, 1.15f);
  EXPECT_NEAR(fire->transform().position().x, 1.5f, 0.5f);
  EXPECT_EQ(伤害次数(torch), 0);
  w->run_frames(30);
  EXPECT_EQ(伤害次数(enemy), 1) << "the fire shot flies on and hits";
}

TEST_F(子弹夹具, DyingPeaAtAnIgnitingAllyStaysAPea) {
  // Enemy and igniting ally share one x, so the pea touches both together. Its single hit goes to
  // the enemy, and a pea without hits left must not be converted.
  单位(2.0f, 2);
  单位(2.0f, 1, 0.4f, [](Data_单位主属性& d) { d.特性_点燃豌豆 = true; });
  发射("BT_测试豌豆", 0);
  w->run_frames(30);
  EXPECT_EQ(w->find_with_tag("火焰子弹"), nullptr);
}

// ---- the shared rules ----

struct 冰冻例 {
  const char* 名;
  std::function<void(Data_单位主属性&)> 设定;
  // Where the blow comes from. The unit stands at 5 and faces −x, so 0 is in front of it and 9
  // behind it.
  float 子弹x;
  bool 冰冻;
};

TEST_F(子弹夹具, ChillRespectsImmunitiesAndFrontArmourUnlessHitFromBehind) {
  auto 前甲 = [](Data_单位主属性& d) {
    d.防具_名称 = "报纸";
    d.防具_当前值 = 10;
    d.防具_特性_免疫冰冻 = true;
    d.防具_特性_仅前端保护 = true;
  };
  const std::vector<冰冻例> 例 = {
      {"plain", {}, 0, true},
      {"chill-immune", [](Data_单位主属性& d) { d.特性_免疫冰冻 = true; }, 0, false},
      {"debuff-immune", [](Data_单位主属性& d) { d.特性_免疫负面效果 = true; }, 0, false},
      {"front armour, from the front", 前甲, 0, false},
      {"front armour, from behind", 前甲, 9, true},
      {"front armour gone", [&](Data_单位主属性& d) { 前甲(d); d.防具_当前值 = 0; }, 0, true},
      {"whole armour, from behind",
       [&](Data_单位主属性& d) { 前甲(d); d.防具_特性_仅前端保护 = false; }, 9, false},
  };
  // No new world per case: the units pile up at one place, which is harmless because the rule is
  // called directly and no frame runs.
  for (const 冰冻例& e : 例) {
    SCOPED_TRACE(e.名);
    Data_单位主属性* d = 单位(5, 2, 0.4f, e.设定);  // faces −x: its back is at larger x
    EXPECT_EQ(子弹_冰冻(*d, e.子弹x, {}), e.冰冻);
    // The return value and the chill timer must agree, so a refused chill leaves no trace on the
    // unit.
    EXPECT_EQ(d->状态_冰冻 > 0, e.冰冻);
  }
}

TEST_F(子弹夹具, ThawClearsFreezeOnlyOfAChilledUnit) {
  Data_单位主属性* chilled = 单位(1);
  chilled->状态_冰冻 = 3;
  chilled->状态_冻结 = 2;
  // Frozen without being chilled. The thaw looks at 状态_冰冻 first, so this unit keeps its 2 seconds.
  Data_单位主属性* frozen = 单位(2);
  frozen->状态_冻结 = 2;
  子弹_解冻(*chilled);
  子弹_解冻(*frozen);
  EXPECT_FLOAT_EQ(chilled->状态_冰冻, 0);
  EXPECT_FLOAT_EQ(chilled->状态_冻结, 0);
  EXPECT_FLOAT_EQ(frozen->状态_冻结, 2);
}

TEST_F(子弹夹具, AreaSearchWalksOwnRowThenNeighboursWithThicknessSlack) {
  // Enters the unit in the manager's row list and writes the same row into its record, so the two
  // agree.
  auto 放 = [&](float x, int row, float thick = 0) {
    Data_单位主属性* d = 单位(x);
    d->判断_厚度 = thick;
    gm->单位集_添加(row, d);
    d->判断_行 = row;
    return d;
  };
  Data_单位主属性* below = 放(1, 3);
  Data_单位主属性* own = 放(2, 2);
  Data_单位主属性* above = 放(0, 1);
  放(3.4f, 2, 0.5f);                           // 2.9 beyond its thickness: out
  Data_单位主属性* near = 放(2.9f, 2, 0.5f);  // 2.4 beyond its thickness: in
  放(0, 4);  // two rows away
  Data_单位主属性* gone = 放(1, 2);
  // Destroyed while still listed in row 2 and within reach. After the step below the search must
  // skip it, and the pointer must not be used again.
  w->destroy(&gone->object());
  w->step();
  auto all = [](Data_单位主属性*) { return true; };
  // Arguments are the row, the centre x, the reach, whether the neighbouring rows count, and a
  // filter, which here accepts everything. The result lists row 2 first, then row 3, then row 1.
  std::vector<Data_单位主属性*> three = 子弹_范围搜索(2, 0, 2.5f, true, all).表();
  EXPECT_EQ(three, (std::vector<Data_单位主属性*>{own, near, below, above}));
  std::vector<Data_单位主属性*> one = 子弹_范围搜索(2, 0, 2.5f, false, all).表();
  EXPECT_EQ(one, (std::vector<Data_单位主属性*>{own, near}));
}

TEST_F(子弹夹具, BlockingIsTheTraitOrBlockingArmourStillUp) {
  Data_单位主属性* trait = 单位(1, 2, 0.4f, [](Data_单位主属性& d) { d.特性_穿透抵挡 = true; });
  Data_单位主属性* armour = 单位(1, 2, 0.4f, [](Data_单位主属性& d) {
    d.防具_名称 = "铁门";
    d.防具_当前值 = 5;
    d.防具_特性_穿透抵挡 = true;
  });
  // Keeps the blocking flag but has no armour left, which shows that the flag alone does not
  // block.
  Data_单位主属性* broken = 单位(1, 2, 0.4f, [](Data_单位主属性& d) {
    d.防具_名称 = "铁门";
    d.防具_当前值 = 0;
    d.防具_特性_穿透抵挡 = true;
  });
  EXPECT_TRUE(子弹_阻挡(*trait));
  EXPECT_TRUE(子弹_阻挡(*armour));
  EXPECT_FALSE(子弹_阻挡(*broken));
}

}  // namespace
}  // namespace lb
