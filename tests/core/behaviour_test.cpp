// The behaviour skeleton shared by every unit: the staggered start of the target
// searches, both target tests and their searches, animation by state with its time
// scales, draw order and the frame events that end a unit.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <utility>

#include "core/behaviour.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {
namespace {

// Behaviours that only note what the skeleton hands them.
class 测试射手ai : public AI_单位行为 {
  LB_COMPONENT(测试射手ai)
 public:
  std::vector<uint64_t> 搜索帧;
  std::vector<std::string> 事件;
  static void reflect(TypeBuilder& b) { AI_单位行为::reflect(b); }
  void 行动_目标集判断() override {
    搜索帧.push_back(world().frame());
    AI_单位行为::行动_目标集判断();
  }
  void 响应_事件响应(const AnimEvent& e) override {
    事件.emplace_back(e.name);
    AI_单位行为::响应_事件响应(e);
  }
};
LB_REGISTER(测试射手ai)

class 测试僵尸ai : public 测试射手ai {
  LB_COMPONENT(测试僵尸ai)
 public:
  static void reflect(TypeBuilder& b) { 测试射手ai::reflect(b); }
  const 单位行为设置& 设置() const override { return 单位行为设置::僵尸(); }
};
LB_REGISTER(测试僵尸ai)

class 测试被动ai : public 测试射手ai {
  LB_COMPONENT(测试被动ai)
 public:
  static void reflect(TypeBuilder& b) { 测试射手ai::reflect(b); }
  const 单位行为设置& 设置() const override { return 单位行为设置::被动(); }
};
LB_REGISTER(测试被动ai)

// A class of its own table: a ground cover drawn above units, with a sleeping state
// played at the stand rate.
class 测试地衣ai : public 测试射手ai {
  LB_COMPONENT(测试地衣ai)
 public:
  static void reflect(TypeBuilder& b) { 测试射手ai::reflect(b); }
  const 单位行为设置& 设置() const override {
    static const 单位行为设置 s{目标判断形式::射手, false, {{"sj", 时间缩放规则::站立}}, 常规可攻击碰撞类型, 5};
    return s;
  }
};
LB_REGISTER(测试地衣ai)

std::string 单位模板(const std::string& name, const std::string& ai, int camp, int dir, float range) {
  return "\"" + name + R"(": {"tag": "单位", "layer": "待注册单位",
      "components": {
        "Data_单位主属性": {"Data_Arm": "Arm", "判断_阵营": )" + std::to_string(camp) +
         R"(, "判断_前进方向": )" + std::to_string(dir) + R"(, "判断_当前方向": )" + std::to_string(dir) +
         R"(, "生命值_上限值": 100, "生命值_当前值": 100, "攻击_范围": )" + std::to_string(range) +
         R"(, "攻击_间隔": 1, "攻击_间隔上限": 1, "判断_高度": 0.3},
        "BoxCollider": {"size": [0.5, 0.5], "body": true},
        ")" + ai + R"(": {"Data_主属性": ""}},
      "children": [{"name": "Arm", "components": {"Armature": {"armature": "骨骼_测试"}, "SortingGroup": {}}}]})";
}

std::shared_ptr<Content> 内容() {
  auto c = Content::empty();
  std::ifstream f(std::string(LB_TEST_DIR) + "/../content/layers.json");
  c->add_layers_json("layers.json", Json::parse(f));
  c->add_armature_json("a.json", Json::parse(R"({"name": "骨骼_测试", "clips": [
      {"name": "stand0", "duration": 1, "play_count": 0, "events": [{"name": "TICK", "time": 0.5}]},
      {"name": "attack0", "duration": 0.5, "play_count": 0, "events": [{"name": "ATTACK", "time": 0.25}]},
      {"name": "walk0", "duration": 1, "play_count": 0, "events": [{"name": "WALK1", "time": 0.3}]},
      {"name": "death0", "duration": 0.4, "play_count": 1, "events": [{"name": "DEATH", "time": 0.4}]},
      {"name": "sj0", "duration": 1, "play_count": 0}]})"));
  std::string t = "{" + 单位模板("Obj_射手", "测试射手ai", 1, 1, 5) + "," + 单位模板("Obj_僵尸", "测试僵尸ai", 2, -1, 0.5f) +
                  "," + 单位模板("Obj_墙", "测试被动ai", 1, 1, 0) + "," + 单位模板("Obj_地衣", "测试地衣ai", 1, 1, 0) + "," +
                  单位模板("Obj_召唤僵尸", "召唤僵尸ai", 2, -1, 3) + "," + 单位模板("Obj_计数僵尸", "计数僵尸ai", 2, -1, 3) + "," +
                  单位模板("Obj_倒戈僵尸", "倒戈僵尸ai", 2, -1, 3) + "," +
                  单位模板("Obj_自判僵尸", "自判ai", 2, -1, 2) + "," + 单位模板("Obj_自判射手", "自判ai", 1, 1, 2) + "," +
                  R"("Obj_骨架": {"components": {"Armature": {"armature": "骨骼_测试"}, "SortingGroup": {}}},)"
                  R"("Obj_靶": {"tag": "单位", "layer": "待注册单位",
                      "components": {"Data_单位主属性": {"生命值_上限值": 10, "生命值_当前值": 10},
                                     "BoxCollider": {"size": [0.5, 0.5], "body": true}}}})";
  c->add_templates_json("t.json", Json::parse(t));
  c->finish();
  return c;
}

struct 战场 {
  World w{选项()};
  Mannger_游戏管理器* m;
  static WorldOptions 选项() {
    WorldOptions o;
    o.content = 内容();
    o.seed = 11;
    return o;
  }
  战场() { m = w.create("游戏管理器")->add_component<Mannger_游戏管理器>(); }
  template <class T = 测试射手ai>
  T* 放(const std::string& tpl, Vec2 p) {
    return w.instantiate(tpl, Vec3(p))->get<T>();
  }
  Data_单位主属性* 靶(Vec2 p, int camp, int row) {
    auto* d = w.instantiate("Obj_靶", Vec3(p))->get<Data_单位主属性>();
    d->设置阵营(camp);
    d->判断_行 = row;
    return d;
  }
};

// ---- start-up ----

TEST(BehaviourStartUp, SearchesStartOneFrameTimeApartAndTheStaggerWraps) {
  战场 f;
  auto* a = f.放("Obj_射手", {0, 0});
  auto* b = f.放("Obj_射手", {0, 1});
  auto* c = f.放("Obj_射手", {0, 2});
  f.w.step();  // frame 0: all three start
  const float dt = 1.0f / 60.0f;
  EXPECT_FLOAT_EQ(f.m->检测_时间点, 3 * dt);
  f.w.run_frames(12);
  ASSERT_GE(a->搜索帧.size(), 2u);
  EXPECT_EQ(a->搜索帧[0], 0u);  // first delays 0, 1/60 and 2/60
  EXPECT_EQ(b->搜索帧[0], 1u);
  EXPECT_EQ(c->搜索帧[0], 2u);
  EXPECT_EQ(a->搜索帧[1] - a->搜索帧[0], 6u);  // every 0.1 s
  for (auto* u : {a, b, c}) EXPECT_EQ(u->记录()->状态机_状态, "stand");

  // Just under the limit: this unit waits almost a second, the next starts at 0 again.
  f.m->检测_时间点 = 1.0f - 0.5f * dt;
  auto* late = f.放("Obj_射手", {0, 3});
  f.w.step();
  uint64_t started = f.w.frame() - 1;
  EXPECT_EQ(f.m->检测_时间点, 0.0f);
  auto* next = f.放("Obj_射手", {0, 4});
  f.w.step();
  EXPECT_FLOAT_EQ(f.m->检测_时间点, dt);
  ASSERT_EQ(next->搜索帧.size(), 1u);
  EXPECT_EQ(next->搜索帧[0], started + 1);
  f.w.run_frames(70);
  ASSERT_FALSE(late->搜索帧.empty());
  EXPECT_EQ(late->搜索帧[0], started + 60);
}

TEST(BehaviourStartUp, PassiveUnitsScheduleNoSearchAndLeaveTheStaggerAlone) {
  战场 f;
  auto* a = f.放("Obj_射手", {0, 0});
  auto* wall = f.放<测试被动ai>("Obj_墙", {0, 1});
  auto* b = f.放("Obj_射手", {0, 2});
  f.w.run_frames(30);
  EXPECT_FALSE(f.w.is_invoking(wall, "行动_目标集判断"));
  EXPECT_TRUE(wall->搜索帧.empty());
  EXPECT_FLOAT_EQ(f.m->检测_时间点, 2.0f / 60.0f);
  ASSERT_FALSE(a->搜索帧.empty());
  ASSERT_FALSE(b->搜索帧.empty());
  EXPECT_EQ(b->搜索帧[0], a->搜索帧[0] + 1) << "the wall between them shifts no search";
}

// Makes a shooter from its first physics step, as a shot or a trigger callback would.
class 物理步生成 : public Component {
  LB_COMPONENT(物理步生成)
 public:
  AI_单位行为* 生成 = nullptr;
  static void reflect(TypeBuilder&) {}
  void on_physics() override {
    if (!生成) 生成 = world().instantiate("Obj_射手", Vec3(0, 0, 0))->get<AI_单位行为>();
  }
};
LB_REGISTER(物理步生成)

TEST(BehaviourStartUp, AUnitMadeInAPhysicsStepAdvancesTheStaggerByTheFrameTime) {
  战场 f;
  auto* g = f.w.create("生成")->add_component<物理步生成>();
  for (int i = 0; i < 5 && !g->生成; ++i) f.w.step();
  ASSERT_NE(g->生成, nullptr);
  EXPECT_FLOAT_EQ(f.m->检测_时间点, 1.0f / 60.0f);
}

TEST(BehaviourStartUp, SearchAndEventHandlerAreCallableByNameOnSubclasses) {
  战场 f;
  auto* z = f.放<测试僵尸ai>("Obj_僵尸", {0, 0});
  f.w.step();
  EXPECT_TRUE(f.w.call(z, "行动_目标集判断"));
  EXPECT_EQ(z->搜索帧.back(), f.w.frame());  // the override ran
  EXPECT_TRUE(f.w.call(z, "响应_事件响应", std::string("DEATH")));
  EXPECT_EQ(z->事件.back(), "DEATH");
  Ref<测试僵尸ai> h(z);
  f.w.step();
  EXPECT_FALSE(h);
}

// ---- target tests ----

struct 目标例 {
  const char* 名;
  bool 僵尸;
  float S方向 = 0;  // 0: the template's facing (shooter +1, zombie −1)
  float dx = 1, dy = 0;
  int 阵营 = 0;  // 0: the other camp
  单位_碰撞类型 类 = 单位_碰撞类型::地面;
  float 厚度 = 0;
  bool 同行 = true;
  float 生命 = 10;
  bool 隐身 = false;
  float S尺寸 = 1;
  bool 期望 = true;
};

class TargetTest : public ::testing::TestWithParam<目标例> {};

TEST_P(TargetTest, Judges) {
  const 目标例& c = GetParam();
  战场 f;
  AI_单位行为* s = c.僵尸 ? static_cast<AI_单位行为*>(f.放<测试僵尸ai>("Obj_僵尸", {2, 0}))
                          : static_cast<AI_单位行为*>(f.放("Obj_射手", {2, 0}));
  Data_单位主属性* S = s->记录();
  S->判断_行 = 2;
  int other = S->判断_阵营 == 1 ? 2 : 1;
  Data_单位主属性* D = f.靶({2 + c.dx, c.dy}, c.阵营 ? c.阵营 : other, c.同行 ? 2 : 3);
  f.w.step();
  if (c.S方向 != 0) S->判断_前进方向 = S->判断_当前方向 = c.S方向;
  S->属性修正_尺寸 = c.S尺寸;
  D->判断_碰撞类型 = c.类;
  D->判断_厚度 = c.厚度;
  D->生命值_当前值 = c.生命;
  D->特性_无法被单位检测 = c.隐身;
  EXPECT_EQ(s->判断_目标判断(D), c.期望);
}

using C = 单位_碰撞类型;
INSTANTIATE_TEST_SUITE_P(
    Shooter, TargetTest,
    ::testing::Values(
        目标例{"ahead_in_range", false},
        目标例{"same_x_counts_as_ahead", false, 0, 0},
        目标例{"half_behind", false, 0, -0.5f, 0, 0, C::地面, 0, true, 10, false, 1, false},
        目标例{"thickness_gives_shooters_no_slack", false, 0, -0.2f, 0, 0, C::地面, 0.5f, true, 10, false, 1, false},
        目标例{"exactly_at_range", false, 0, 5},
        目标例{"just_beyond_range", false, 0, 5.01f, 0, 0, C::地面, 0, true, 10, false, 1, false},
        目标例{"range_grows_with_size", false, 0, 8, 0, 0, C::地面, 0, true, 10, false, 2, true},
        目标例{"distance_is_in_x_and_y", false, 0, 4, 3},
        目标例{"distance_in_x_and_y_beyond", false, 0, 4, 3.1f, 0, C::地面, 0, true, 10, false, 1, false},
        目标例{"facing_left_sees_left", false, -1, -1},
        目标例{"facing_left_ignores_right", false, -1, 1, 0, 0, C::地面, 0, true, 10, false, 1, false},
        目标例{"other_row", false, 0, 1, 0, 0, C::地面, 0, false, 10, false, 1, false},
        目标例{"own_camp", false, 0, 1, 0, 1, C::地面, 0, true, 10, false, 1, false},
        目标例{"no_hp", false, 0, 1, 0, 0, C::地面, 0, true, 0, false, 1, false},
        目标例{"undetectable", false, 0, 1, 0, 0, C::地面, 0, true, 10, true, 1, false},
        目标例{"low", false, 0, 1, 0, 0, C::低矮},
        目标例{"low_air", false, 0, 1, 0, 0, C::低空},
        目标例{"prone", false, 0, 1, 0, 0, C::伏地, 0, true, 10, false, 1, false},
        目标例{"underground", false, 0, 1, 0, 0, C::地底, 0, true, 10, false, 1, false},
        目标例{"flying", false, 0, 1, 0, 0, C::飞行, 0, true, 10, false, 1, false},
        目标例{"none", false, 0, 1, 0, 0, C::无, 0, true, 10, false, 1, false}),
    [](const auto& i) { return std::string(i.param.名); });

INSTANTIATE_TEST_SUITE_P(
    Zombie, TargetTest,
    ::testing::Values(
        // The zombie faces −1 with a reach of 0.5.
        目标例{"behind_by_its_thickness", true, 0, 0.3f, 0, 0, C::地面, 0.3f},
        目标例{"behind_beyond_its_thickness", true, 0, 0.3f, 0, 0, C::地面, 0.29f, true, 10, false, 1, false},
        目标例{"ahead_in_reach", true, 0, -0.5f},
        目标例{"ahead_out_of_reach", true, 0, -0.6f, 0, 0, C::地面, 0, true, 10, false, 1, false},
        目标例{"thickness_extends_reach", true, 0, -0.6f, 0, 0, C::地面, 0.15f},
        目标例{"facing_right_thickness_behind", true, 1, -0.3f, 0, 0, C::地面, 0.3f},
        目标例{"reach_grows_with_size", true, 0, -0.9f, 0, 0, C::地面, 0, true, 10, false, 2, true},
        目标例{"other_row", true, 0, -0.2f, 0, 0, C::地面, 0, false, 10, false, 1, false},
        目标例{"own_camp", true, 0, -0.2f, 0, 2, C::地面, 0, true, 10, false, 1, false},
        目标例{"no_hp", true, 0, -0.2f, 0, 0, C::地面, 0, true, -1, false, 1, false},
        目标例{"undetectable", true, 0, -0.2f, 0, 0, C::地面, 0, true, 10, true, 1, false},
        目标例{"low_air", true, 0, -0.2f, 0, 0, C::低空},
        目标例{"prone", true, 0, -0.2f, 0, 0, C::伏地, 0, true, 10, false, 1, false},
        目标例{"flying", true, 0, -0.2f, 0, 0, C::飞行, 0, true, 10, false, 1, false}),
    [](const auto& i) { return std::string(i.param.名); });

TEST(TargetSearch, ZombieKeepsTheNearestAndTiesKeepTheEarlier) {
  struct 例 {
    const char* 名;
    float 候选;        // distance of the second entry
    bool 先候选;       // the candidate listed before the held target
    bool 期望候选;
    float 靶厚度 = 0;  // the held target's thickness: its own gap is what the candidate must beat
  };
  for (const 例& c : {例{"tie_keeps_held", 2.0f, false, false}, 例{"nearer_replaces", 1.9f, false, true},
                      例{"nearer_listed_first", 1.9f, true, true}, 例{"farther_listed_first", 2.1f, true, false},
                      例{"held_thickness_narrows_its_gap", 1.9f, false, false, 0.5f}}) {
    SCOPED_TRACE(c.名);
    战场 f;
    auto* z = f.放<测试僵尸ai>("Obj_僵尸", {5, 0});
    Data_单位主属性* S = z->记录();
    S->判断_行 = 1;
    S->攻击_范围 = 3;
    Data_单位主属性* T = f.靶({3, 0}, 1, 1);
    Data_单位主属性* Cd = f.靶({5 - c.候选, 0}, 1, 1);
    f.w.step();
    T->判断_厚度 = c.靶厚度;
    f.m->单位集_清空(1);
    for (auto* d : c.先候选 ? std::vector{Cd, T} : std::vector{T, Cd}) f.m->单位集_添加(1, d);
    z->行动_目标集判断();
    EXPECT_TRUE(S->判断_当前目标 == (c.期望候选 ? Cd : T));
    // The held target itself passes; the other only when strictly nearer.
    EXPECT_TRUE(z->判断_目标判断(S->判断_当前目标.get()));
  }
}

TEST(TargetSearch, ShooterTakesTheFirstPassingEntryOnlyWhileReady) {
  战场 f;
  auto* s = f.放("Obj_射手", {0, 0});
  Data_单位主属性* S = s->记录();
  Data_单位主属性* behind = f.靶({-1, 0}, 2, 1);
  Data_单位主属性* far = f.靶({4, 0}, 2, 1);
  Data_单位主属性* near = f.靶({1, 0}, 2, 1);
  f.w.step();
  for (auto* d : {behind, far, near}) f.m->单位集_添加(1, d);

  S->判断_行 = 0;  // not yet inside a row area: no target
  s->行动_目标集判断();
  EXPECT_TRUE(S->判断_当前目标 == nullptr);

  S->判断_行 = 1;
  S->攻击_间隔 = 0.5f;  // the attack is not ready
  s->行动_目标集判断();
  EXPECT_TRUE(S->判断_当前目标 == nullptr);

  S->攻击_间隔 = 1;
  s->行动_目标集判断();
  EXPECT_TRUE(S->判断_当前目标 == far);

  // A search that finds nothing keeps the target; the state machine drops it once it fails.
  far->判断_行 = 4;
  near->判断_行 = 4;
  s->行动_目标集判断();
  EXPECT_TRUE(S->判断_当前目标 == far);
  f.w.step();
  EXPECT_TRUE(S->判断_当前目标 == nullptr);
}

// A zombie test that counts the candidates the search asks it about.
class 计数僵尸ai : public 测试僵尸ai {
  LB_COMPONENT(计数僵尸ai)
 public:
  int 问询 = 0;
  bool 不限 = false;
  static void reflect(TypeBuilder& b) { 测试僵尸ai::reflect(b); }
  const 目标判定* 目标表() const override { return nullptr; }
  bool 判断_自有目标(Data_单位主属性* d) override {
    ++问询;
    return 判断_按判定(d, 设置().僵尸判定());
  }
  bool 目标限敌方存活() const override { return !不限; }
};
LB_REGISTER(计数僵尸ai)

TEST(TargetSearch, OwnCampAndTheDeadAreSteppedOverOnlyForATestThatRefusesThem) {
  for (bool 不限 : {false, true}) {
    SCOPED_TRACE(不限 ? "test takes anyone" : "test takes live enemies");
    战场 f;
    auto* z = f.放<计数僵尸ai>("Obj_计数僵尸", {5, 0});
    z->不限 = 不限;
    Data_单位主属性* S = z->记录();
    Data_单位主属性* dead = f.靶({4.8f, 0}, 1, 1);
    Data_单位主属性* far = f.靶({3, 0}, 1, 1);
    Data_单位主属性* own1 = f.靶({4.5f, 0}, 2, 1);
    Data_单位主属性* own2 = f.靶({4, 0}, 2, 1);
    Data_单位主属性* near = f.靶({3.5f, 0}, 1, 1);
    f.w.step();
    S->判断_行 = 1;
    f.m->单位集_清空(1);
    for (auto* d : {own1, dead, far, own2, near}) f.m->单位集_添加(1, d);
    dead->生命值_当前值 = 0;
    z->问询 = 0;
    z->行动_目标集判断();
    EXPECT_TRUE(S->判断_当前目标 == near);  // the same pick either way
    EXPECT_EQ(z->问询, 不限 ? 5 : 2);
  }
}

// A search whose test makes a unit join the row being walked (a summon registering at once).
class 召唤僵尸ai : public 测试僵尸ai {
  LB_COMPONENT(召唤僵尸ai)
 public:
  Data_单位主属性* 召唤 = nullptr;
  bool 已召唤 = false;
  static void reflect(TypeBuilder& b) { 测试僵尸ai::reflect(b); }
  const 目标判定* 目标表() const override { return nullptr; }
  bool 判断_自有目标(Data_单位主属性* d) override {
    if (!已召唤 && 召唤) {
      已召唤 = true;
      auto* m = Mannger_游戏管理器::get();
      for (int i = 0; i < 100; ++i) m->单位集_添加(记录()->判断_行, 召唤);
    }
    return 判断_按判定(d, 设置().僵尸判定());
  }
};
LB_REGISTER(召唤僵尸ai)

TEST(TargetSearch, WalkSurvivesAUnitJoiningTheRowDuringTheSearch) {
  战场 f;
  auto* z = f.放<召唤僵尸ai>("Obj_召唤僵尸", {5, 0});
  Data_单位主属性* S = z->记录();
  Data_单位主属性* far = f.靶({3, 0}, 1, 1);
  Data_单位主属性* summoned = f.靶({4, 0}, 1, 1);
  f.w.step();
  S->判断_行 = 1;
  f.m->单位集_清空(1);  // gives the storage back, so the joins mid-walk move it
  f.m->单位集_添加(1, far);
  z->召唤 = summoned;
  z->行动_目标集判断();
  EXPECT_EQ(f.m->单位集_获取(1)->size(), 101u);
  EXPECT_TRUE(S->判断_当前目标 == summoned);  // the entries added mid-walk were tested too
}

// A unit charmed while in the rows is met by the search of the camp it joined, at its
// place in the whole row (an equally near unit listed after it does not take its turn),
// and no longer by its old camp's.
TEST(TargetSearch, AUnitCharmedInTheRowsIsFoundByItsNewEnemiesInRowOrder) {
  战场 f;
  auto* z = f.放<测试僵尸ai>("Obj_僵尸", {5, 0});
  Data_单位主属性* S = z->记录();
  Data_单位主属性* 先 = f.靶({3, 0}, 2, 1);
  Data_单位主属性* 后 = f.靶({3, 0}, 1, 1);
  f.w.step();
  S->判断_行 = 1;
  S->攻击_范围 = 3;
  ASSERT_EQ(S->判断_阵营, 2);
  f.m->单位集_清空(1);
  for (auto* d : {S, 先, 后}) f.m->单位集_添加(1, d);
  auto 搜索 = [&] {
    S->判断_当前目标 = {};
    z->行动_目标集判断();
    return S->判断_当前目标.get();
  };
  EXPECT_EQ(搜索(), 后);
  先->设置阵营(1);
  EXPECT_EQ(搜索(), 先) << "listed first in the row, as near: it wins the tie";
  后->设置阵营(2);
  EXPECT_EQ(搜索(), 先);
  先->设置阵营(2);
  EXPECT_EQ(搜索(), nullptr) << "every unit left of the row is the searcher's own";
  后->设置阵营(3);
  EXPECT_EQ(搜索(), 后) << "a third camp is an enemy too";
}

// A search whose test changes the searcher's own side at the first unit it is asked
// about (a charm taking hold mid-walk): the rest of the walk steps over the new side.
class 倒戈僵尸ai : public 测试僵尸ai {
  LB_COMPONENT(倒戈僵尸ai)
 public:
  int 新阵营 = 0;
  static void reflect(TypeBuilder& b) { 测试僵尸ai::reflect(b); }
  const 目标判定* 目标表() const override { return nullptr; }
  bool 判断_自有目标(Data_单位主属性* d) override {
    if (新阵营) 记录()->设置阵营(std::exchange(新阵营, 0));
    return 判断_按判定(d, 设置().僵尸判定());
  }
};
LB_REGISTER(倒戈僵尸ai)

TEST(TargetSearch, ASideChangedByTheTestCountsForTheRestOfTheWalk) {
  战场 f;
  auto* z = f.放<倒戈僵尸ai>("Obj_倒戈僵尸", {5, 0});
  Data_单位主属性* S = z->记录();
  Data_单位主属性* first = f.靶({3, 0}, 1, 1);
  Data_单位主属性* was_own = f.靶({4.5f, 0}, 2, 1);
  Data_单位主属性* now_own = f.靶({4, 0}, 1, 1);
  f.w.step();
  S->判断_行 = 1;
  ASSERT_EQ(S->判断_阵营, 2);
  f.m->单位集_清空(1);
  for (auto* d : {first, was_own, now_own}) f.m->单位集_添加(1, d);
  z->新阵营 = 1;
  z->行动_目标集判断();
  // The first is asked while the side flips and is refused as its own now; the one of
  // the old side is an enemy and nearest of the rest; the last is stepped over.
  EXPECT_TRUE(S->判断_当前目标 == was_own);
}

// The two forms' tables judged as a test of the class's own: the search asks it about each
// candidate through the class, never through a table prepared once. Made as a zombie (the
// zombie form) or as a plant (the shooter form).
class 自判ai : public 测试射手ai {
  LB_COMPONENT(自判ai)
 public:
  static void reflect(TypeBuilder& b) { 测试射手ai::reflect(b); }
  bool 僵尸形() const { return 记录() && 记录()->判断_阵营 == 2; }
  const 单位行为设置& 设置() const override { return 僵尸形() ? 单位行为设置::僵尸() : 单位行为设置::射手(); }
  const 目标判定* 目标表() const override { return nullptr; }
  bool 判断_自有目标(Data_单位主属性* d) override {
    return 判断_按判定(d, 僵尸形() ? 设置().僵尸判定() : 设置().射手判定());
  }
};
LB_REGISTER(自判ai)

// Row layouts searched by both forms (reach 2), facing as made and mirrored, through the
// table prepared once and through the class's own test, in a row of the two camps alone
// (the other camp's list is walked) and with a third camp's unit in it (the whole row is).
// Each must take the layout's unit: the zombie the nearest by its gap, the earlier on a
// tie; the shooter the first in the list that passes.
TEST(TargetSearch, ATablePreparedOnceTakesWhatEveryCandidateAskedTakes) {
  struct 候选 {
    float 前 = 1;  // how far ahead along the searcher's facing (below 0: behind)
    float dy = 0;
    bool 本方 = false;
    float 生命 = 10;
    float 厚度 = 0;
    bool 隐身 = false;
    单位_碰撞类型 类 = 单位_碰撞类型::地面;
    bool 他行 = false;
  };
  struct 布局 {
    const char* 名;
    std::vector<候选> 行;
    int 僵尸取, 射手取;  // index in the row, −1 for none
  };
  using C = 单位_碰撞类型;
  const std::vector<布局> 布局表 = {
      {"excluded_and_out_of_reach_skipped",
       {{2.5f}, {1.0f}, {.前 = 0.5f, .本方 = true}, {.前 = 0.8f, .生命 = 0}, {1.5f}, {.前 = 0.4f, .隐身 = true}},
       1, 1},
      {"nearest_and_its_tie", {{1.8f}, {1.0f}, {1.0f}}, 1, 0},
      {"thickness_as_slack", {{.前 = 3.0f, .厚度 = 1.2f}, {1.9f}, {.前 = -0.3f, .厚度 = 0.5f}}, 2, 1},
      {"nothing_passes", {{2.1f}, {-0.5f}, {.前 = 1, .本方 = true}, {.前 = 0.5f, .生命 = -1}}, -1, -1},
      {"class_row_and_plane_distance",
       {{.前 = 0.5f, .类 = C::飞行}, {.前 = 0.6f, .他行 = true}, {.前 = 1.2f, .dy = 1.7f}, {1.5f}},
       3, 3},
      {"gap_just_inside", {{.前 = 2.05f, .厚度 = 0.1f}, {1.96f}}, 0, 1},
  };
  for (const 布局& L : 布局表)
    for (const char* 类 : {"Obj_僵尸", "Obj_自判僵尸", "Obj_射手", "Obj_自判射手"})
      for (bool 镜像 : {false, true})
        for (bool 第三方 : {false, true}) {
          SCOPED_TRACE(std::string(L.名) + " " + 类 + (镜像 ? " mirrored" : "") + (第三方 ? " third camp" : ""));
          战场 f;
          auto* s = f.放<AI_单位行为>(类, {5, 0});
          Data_单位主属性* S = s->记录();
          std::vector<Data_单位主属性*> 单位;
          for (const 候选& c : L.行) 单位.push_back(f.靶({5, c.dy}, 1, 1));
          Data_单位主属性* 旁 = f.靶({5, 0}, 3, 1);
          f.w.step();
          const bool 僵尸 = S->判断_阵营 == 2;
          if (镜像) S->判断_前进方向 = S->判断_当前方向 = -S->判断_当前方向;
          const float 向 = S->判断_当前方向;
          S->判断_行 = 1;
          S->攻击_范围 = 2;
          f.m->单位集_清空(1);
          for (size_t i = 0; i < L.行.size(); ++i) {
            const 候选& c = L.行[i];
            Data_单位主属性* D = 单位[i];
            D->transform().set_position(Vec3(5 + 向 * c.前, c.dy, 0));
            D->设置阵营(c.本方 ? S->判断_阵营 : 3 - S->判断_阵营);
            D->生命值_当前值 = c.生命;
            D->判断_厚度 = c.厚度;
            D->特性_无法被单位检测 = c.隐身;
            D->判断_碰撞类型 = c.类;
            D->判断_行 = c.他行 ? 2 : 1;
            f.m->单位集_添加(1, D);
          }
          // Behind and beyond the reach: an enemy of both that no search takes.
          旁->transform().set_position(Vec3(5 - 向 * 3, 0, 0));
          if (第三方) f.m->单位集_添加(1, 旁);
          ASSERT_EQ(f.m->行有他阵营(1), 第三方);
          S->判断_当前目标 = {};
          s->行动_目标集判断();
          const int 取 = 僵尸 ? L.僵尸取 : L.射手取;
          EXPECT_EQ(S->判断_当前目标.get(), 取 < 0 ? nullptr : 单位[static_cast<size_t>(取)]);
        }
}

// ---- animation ----

struct 动画场 : 战场 {
  测试僵尸ai* z;
  Data_单位主属性* d;
  Armature* arm;
  动画场() {
    z = 放<测试僵尸ai>("Obj_僵尸", {0, 0});
    w.step();
    d = z->记录();
    arm = z->骨架();
  }
  float 缩放() const { return arm->player()->time_scale(); }
};

TEST(BehaviourAnimation, PlaysStateAnimationAndRestartsOnlyWhenCleared) {
  动画场 f;
  EXPECT_EQ(f.arm->current(), "stand0");
  f.d->状态机_状态 = "attack";
  f.w.step();
  EXPECT_EQ(f.arm->current(), "attack0");
  EXPECT_EQ(f.z->状态机_当前动画, "attack");
  f.w.run_frames(10);
  float t = f.arm->player()->clip_time();
  ASSERT_GT(t, 0.1f);
  f.d->状态机_状态 = "attack";  // the same state again plays nothing new
  f.w.step();
  EXPECT_GT(f.arm->player()->clip_time(), t);
  f.z->状态机_当前动画.clear();  // cleared: the attack starts from its beginning
  f.w.step();
  EXPECT_LT(f.arm->player()->clip_time(), 0.05f);
  EXPECT_EQ(f.arm->current(), "attack0");
}

TEST(BehaviourAnimation, FacingSizeAndHeight) {
  动画场 f;
  f.d->属性修正_尺寸 = 1.5f;
  f.d->判断_高度 = 0.7f;
  f.w.step();
  // The zombie faces its march (−1), mirrored.
  EXPECT_EQ(f.d->判断_当前方向, -1.0f);
  EXPECT_EQ(f.z->transform().local_scale(), Vec3(-1.5f, 1.5f, 1.5f));
  EXPECT_EQ(f.arm->transform().local_position(), Vec3(0, 0.7f, 0));
}

struct 缩放例 {
  const char* 状态;
  float 速度;
  float 尺寸;
  float 期望;  // without the random factor; -1: keeps the previous scale
};

TEST(BehaviourAnimation, TimeScaleByStateWithAFreshRandomFactor) {
  // Base rates copied by the status pass into the modifiers: move 0.5, attack 2.
  for (const 缩放例& c : {缩放例{"stand", 1, 1, 0.5f}, 缩放例{"walk", 1, 1, 0.5f}, 缩放例{"walk", 2, 2, 0.5f},
                          缩放例{"walk", 1, 0.5f, 1.0f}, 缩放例{"attack", 1, 1, 2.0f}, 缩放例{"attack", 2, 1, 4.0f},
                          缩放例{"death", 1, 3, 1.0f}}) {
    SCOPED_TRACE(std::string(c.状态) + " speed " + std::to_string(c.速度) + " size " + std::to_string(c.尺寸));
    动画场 f;
    f.d->状态_移动动画 = 0.5f;
    f.d->状态_攻击动画 = 2.0f;
    f.d->属性修正_尺寸 = c.尺寸;
    f.m->游戏属性_游戏速度 = c.速度;
    f.d->状态机_状态 = c.状态;
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
      f.w.step();
      float k = f.缩放() / c.期望;
      EXPECT_GE(k, 0.8f - 1e-5f);
      EXPECT_LE(k, 1.2f + 1e-5f);
      seen.push_back(f.缩放());
    }
    EXPECT_NE(*std::min_element(seen.begin(), seen.end()), *std::max_element(seen.begin(), seen.end()));
  }
}

TEST(BehaviourAnimation, StateWithoutRuleKeepsTheLastTimeScale) {
  战场 f;
  auto* s = f.放("Obj_射手", {0, 0});
  f.w.run_frames(3);
  float last = s->骨架()->player()->time_scale();
  s->记录()->状态机_状态 = "walk";  // shooters scale only stand and attack
  f.w.run_frames(5);
  EXPECT_EQ(s->骨架()->player()->time_scale(), last);
}

TEST(BehaviourAnimation, SizeOfZeroOrBelowGivesNoNaNOrInfinity) {
  for (float size : {0.0f, -0.0f, -1.0f}) {
    SCOPED_TRACE(size);
    for (const char* state : {"walk", "stand", "attack", "death"}) {
      动画场 f;
      f.d->属性修正_尺寸 = size;
      f.d->状态机_状态 = state;
      f.w.run_frames(2);
      float k = f.缩放();
      EXPECT_TRUE(std::isfinite(k)) << state;
      EXPECT_GE(k, 0.0f) << state;
      if (std::string(state) == "walk") {
        EXPECT_EQ(k, 0.0f);
      }
      Vec3 sc = f.z->transform().local_scale();
      EXPECT_TRUE(std::isfinite(sc.x) && std::isfinite(sc.y));
    }
  }
}

TEST(BehaviourAnimation, GameSpeedZeroStopsAnimationsAndTheirEvents) {
  for (const char* state : {"stand", "walk", "attack", "death"}) {
    SCOPED_TRACE(state);
    动画场 f;
    f.m->游戏属性_游戏速度 = 0;
    f.d->状态机_状态 = state;
    f.z->事件.clear();
    f.w.run_frames(120);
    EXPECT_EQ(f.缩放(), 0.0f);
    EXPECT_TRUE(f.z->事件.empty());
    EXPECT_TRUE(Ref<测试僵尸ai>(f.z));  // no "DEATH" while paused
    f.m->游戏属性_游戏速度 = 1;
    f.w.run_frames(90);
    if (std::string(state) != "death") {
      EXPECT_FALSE(f.z->事件.empty());
    }
  }
}

// ---- draw order and events ----

TEST(BehaviourDrawOrder, TruncatedMinusHundredTimesYPlusTheClassOffset) {
  struct 例 {
    float y;
    int 单位;
  };
  for (const 例& c : {例{1.234f, -123}, 例{-0.5f, 50}, 例{-0.007f, 0}, 例{0.009f, 0}, 例{-2.999f, 299}}) {
    SCOPED_TRACE(c.y);
    战场 f;
    auto* s = f.放("Obj_射手", {3, c.y});
    auto* g = f.放<测试地衣ai>("Obj_地衣", {3, c.y});
    f.w.step();
    EXPECT_EQ(s->骨架()->object().get<SortingGroup>()->sorting_order, c.单位);
    EXPECT_EQ(g->骨架()->object().get<SortingGroup>()->sorting_order, c.单位 + 5);
  }
}

// The layer step keeps the sorting group it found on the armature's object. When the unit's
// armature is another (a new one handed in, or the old one gone and a child's found), the
// new armature's group takes the order and the old one keeps what it had.
TEST(BehaviourDrawOrder, AnotherArmatureTakesTheOrderFromTheNextFrame) {
  for (const bool 销毁旧 : {false, true}) {
    SCOPED_TRACE(销毁旧 ? "old armature destroyed" : "new armature handed in");
    战场 f;
    auto* s = f.放("Obj_射手", {3, 1.0f});
    f.w.step();
    SortingGroup* 旧 = s->骨架()->object().get<SortingGroup>();
    ASSERT_EQ(旧->sorting_order, -100);
    Object* 新 = f.w.instantiate("Obj_骨架", Vec3(3, 1.0f, 0));
    新->set_parent(&s->object());
    if (销毁旧) {
      f.w.destroy(&旧->object());
      f.w.step();
    } else {
      s->记录()->Data_Arm = Ref<Armature>(新->get<Armature>());
    }
    s->transform().set_position(Vec3(3, -0.5f, 0));
    f.w.step();
    ASSERT_EQ(s->骨架(), 新->get<Armature>());
    EXPECT_EQ(新->get<SortingGroup>()->sorting_order, 50);
    if (!销毁旧) {
      EXPECT_EQ(旧->sorting_order, -100);
    }
  }
}

// State names are compared word by word, the words overlapping at the end: every length
// up to past two words, each byte changed in turn, answers as the string's own comparison.
TEST(BehaviourStateNames, SameNameAnswersAsTheStringsComparisonAtEveryLengthAndByte) {
  for (size_t n = 0; n <= 26; ++n) {
    SCOPED_TRACE(n);
    std::string a;
    for (size_t i = 0; i < n; ++i) a.push_back(static_cast<char>('a' + i));
    const std::string same = a;
    EXPECT_TRUE(同名(a, same));
    for (size_t i = 0; i < n; ++i) {
      std::string b = a;
      b[i] = static_cast<char>(b[i] ^ 0x80);  // a byte of a multi-byte name
      EXPECT_FALSE(同名(a, b)) << "byte " << i;
      EXPECT_FALSE(同名(b, a)) << "byte " << i;
    }
    EXPECT_FALSE(同名(a, a + "x"));
    EXPECT_FALSE(同名(a + "x", a));
  }
  EXPECT_TRUE(同名("攻击_zl", std::string("攻击_zl")));
  EXPECT_FALSE(同名("攻击_zl", std::string("攻击_zk")));
}

TEST(BehaviourTables, OwnStatesGetTheirRateFromTheClassTable) {
  战场 f;
  auto* g = f.放<测试地衣ai>("Obj_地衣", {0, 0});
  f.w.step();
  g->记录()->状态机_状态 = "sj";
  f.m->游戏属性_游戏速度 = 2;
  f.w.step();
  EXPECT_EQ(g->骨架()->current(), "sj0");
  float k = g->骨架()->player()->time_scale() / 2;
  EXPECT_GE(k, 0.8f - 1e-5f);
  EXPECT_LE(k, 1.2f + 1e-5f);
}

TEST(BehaviourEvents, DeathAnimationEventEndsTheUnitAndFrameEventsReachTheHandler) {
  动画场 f;
  f.d->状态机_状态 = "attack";
  f.w.run_frames(40);
  EXPECT_NE(std::find(f.z->事件.begin(), f.z->事件.end(), "ATTACK"), f.z->事件.end());
  Ref<测试僵尸ai> h(f.z);
  f.d->状态机_状态 = "death";
  f.w.run_frames(40);
  EXPECT_FALSE(h);
}

TEST(BehaviourEvents, PlantFormDestroysAtZeroHp) {
  战场 f;
  auto* s = f.放("Obj_射手", {0, 0});
  f.w.step();
  Ref<测试射手ai> h(s);
  s->记录()->生命值_当前值 = 0;
  f.w.step();
  EXPECT_FALSE(h);
}

}  // namespace
}  // namespace lb
