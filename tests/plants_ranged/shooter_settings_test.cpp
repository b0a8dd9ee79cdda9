// The straight shooter's settings, on a test shooter whose table each case builds: several
// shots per firing event with their own spawn, flight and scale; the timer and gate
// switches; either-side targets; events that only set a state; a state's own animation
// speed; the facing rules; and a shooter without ammunition or sounds firing nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"
#include "units/plants_ranged/straight_shooter.h"

namespace lb {
namespace {

// Drives one registered test shooter whose behaviour reads its settings from this global, so a
// case changes the shooter by editing the table. SetUp puts the default table back and builds a
// new world, so edits must come after it, and a loop that calls SetUp must make them again each
// time. The content is built in code apart from the layers, and enemies go straight into row 1's
// list. 跑 then steps frames and copies each new shot's values into 弹 for the checks.
植物设置 g设置;

// The templates below name this component in their JSON, so the two names must stay the same.
class 测试设置射手ai : public AI_直线射手 {
  LB_COMPONENT(测试设置射手ai)
 public:
  static void reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }
  // Hands out the global itself, not a copy, so the reference it returns shows later edits too.
  const 植物设置& 植物参数() const override { return g设置; }
};
LB_REGISTER(测试设置射手ai)

std::shared_ptr<Content> 内容() {
  std::ifstream layers(Content::default_dir() / "layers.json");
  auto c = Content::empty();
  c->add_layers_json("layers.json", Json::parse(layers));
  c->add_sounds_json("s.json", Json::parse(R"({"音效_测试发射": {"length": 0.1}})"));
  // ATTACK comes before ATTACK_B, and both before ATTACK_END, which fixes the order of shots in a
  // case that fires on both.
  c->add_armature_json("a.json", Json::parse(R"({"name": "骨骼_测试射手", "clips": [
      {"name": "stand0", "duration": 1, "play_count": 0},
      {"name": "attack0", "duration": 0.5, "play_count": 1,
       "events": [{"name": "ATTACK", "time": 0.2}, {"name": "ATTACK_B", "time": 0.3}, {"name": "ATTACK_END", "time": 0.5}]},
      {"name": "spell0", "duration": 0.5, "play_count": 1, "events": [{"name": "SPELL_END", "time": 0.5}]}]})"));
  // The shot's own row is 9 while the shooter's is 1, so a row that was copied can be told from
  // one left alone. Damage 10 and a full interval of 1 are the base for the numbers expected
  // below.
  c->add_templates_json("t.json", Json::parse(R"({
    "BT_测试弹": {"tag": "测试弹", "layer": "子弹", "components": {
        "Data_子弹主属性": {"判断_行": 9}, "BoxCollider": {"size": [0.3, 0.3], "body": true}}},
    "Obj_测试射手": {"tag": "单位", "layer": "待注册单位",
      "components": {
        "Data_单位主属性": {"Data_Arm": "Arm", "判断_阵营": 1, "判断_前进方向": 1, "判断_当前方向": 1, "判断_行": 1,
                            "生命值_上限值": 100, "生命值_当前值": 100, "攻击_范围": 10, "攻击_伤害值": 10,
                            "攻击_间隔": 0, "攻击_间隔上限": 1},
        "BoxCollider": {"size": [0.6, 1], "body": true},
        "测试设置射手ai": {"Data_主属性": "", "物体_子弹": "BT_测试弹", "音效_攻击": ["音效_测试发射"]}},
      "children": [{"name": "Arm", "components": {"Armature": {"armature": "骨骼_测试射手"}}}]},
    "Obj_测试空射手": {"extends": "Obj_测试射手", "components": {
        "测试设置射手ai": {"物体_子弹": "", "音效_攻击": []}}}})"));
  c->finish();
  return c;
}

struct 新弹 {
  Vec3 位置, 缩放;
  Vec2 方向;
  float 高度, 速度, 命中, 生命周期, 伤害;
  int 行;
};

class 射手设置夹具 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;
  std::set<uint64_t> 已见_;
  std::vector<新弹> 弹;

  void SetUp() override {
    // Built once and shared by the worlds; only the settings and the world are fresh for each
    // case.
    static std::shared_ptr<Content> c = 内容();
    g设置 = 射手设置();
    WorldOptions o;
    o.content = c;
    o.seed = 5;
    w = std::make_unique<World>(o);
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
    已见_.clear();
    弹.clear();
  }

  Data_单位主属性* 射手(float x, float 朝向 = 1, const char* tpl = "Obj_测试射手") {
    auto* d = w->instantiate(tpl, Vec3(x, 0, 0))->get<Data_单位主属性>();
    // March and facing start out equal; a case that needs them to differ changes one afterwards.
    d->判断_前进方向 = d->判断_当前方向 = 朝向;
    d->状态_吃了宅宅萝卜 = 1;  // damage modifier 2 (and double speed)
    return d;
  }

  // An enemy in row 1, registered directly in the row list.
  Data_单位主属性* 敌人(float x) {
    Object* o = w->create("敌人");
    o->transform().set_position({x, 0, 0});
    auto* d = o->add_component<Data_单位主属性>();
    d->生命值_上限值 = d->生命值_当前值 = 1000;
    d->设置阵营(2);
    // Must match the list it is added to below, as this world has no row areas to register units.
    d->判断_行 = 1;
    gm->单位集_添加(1, d);
    return d;
  }

  // Takes a number of frames, not seconds.
  void 跑(int 帧数) {
    for (int i = 0; i < 帧数; ++i) {
      w->step();
      for (auto* s : w->find_components<Data_子弹主属性>()) {
        Object& o = s->object();
        // The serial is new only once, so a shot's values are those at the end of the frame in
        // which it was first seen.
        if (!已见_.insert(o.serial()).second) continue;
        弹.push_back({o.transform().position(), o.transform().local_scale(), s->移动_方向, s->判断_高度,
                      s->移动_移动速度, s->生命值_当前值, s->生命周期, s->攻击_伤害值, s->判断_行});
      }
    }
  }
};

TEST_F(射手设置夹具, OneEventFiresEveryShotOfItsTableInOrder) {
  子弹设置 后{};
  后.出生偏移 = {-1, 0};
  后.方向 = {-1, 0};
  后.命中数 = 3;
  子弹设置 偏{};
  偏.出生偏移 = {-1, 0.2f};
  偏.方向 = {1, 0.3f};
  偏.高度 = 0.9f;
  偏.速度 = 15;
  偏.生命周期 = 0.7f;
  偏.复制行 = false;
  偏.伤害形式 = 子弹伤害形式::乘修正;
  偏.伤害倍数 = 3;
  for (float 朝向 : {1.0f, -1.0f}) {
    SCOPED_TRACE(朝向);
    SetUp();
    射击事件 e;
    e.子弹 = {后, 偏};
    // One event with two shots: they should appear in 弹 in table order, 后 at even indexes and 偏 at
    // odd ones.
    g设置.射击 = {e};
    射手(0, 朝向);
    敌人(5 * 朝向);
    跑(150);
    ASSERT_GE(弹.size(), 2u);
    ASSERT_EQ(弹.size() % 2, 0u) << "both shots of each event";
    const 新弹& a = 弹[0];
    // The offset of -1 is turned by the facing: a shooter facing left makes this shot at x = 1.
    EXPECT_FLOAT_EQ(a.位置.x, -朝向);
    EXPECT_EQ(a.方向, Vec2(-朝向, 0));
    EXPECT_FLOAT_EQ(a.缩放.x, -朝向) << "a backward shot is mirrored";
    EXPECT_FLOAT_EQ(a.命中, 3);
    // 后 keeps the default damage form, so the shooter's modifier of 2 does not show.
    EXPECT_FLOAT_EQ(a.伤害, 10);
    EXPECT_EQ(a.行, 1);
    EXPECT_FLOAT_EQ(a.生命周期, -1);
    const 新弹& b = 弹[1];
    EXPECT_FLOAT_EQ(b.位置.x, -朝向) << "made behind, flying forwards";
    EXPECT_FLOAT_EQ(b.位置.y, 0.2f);
    EXPECT_EQ(b.方向, Vec2(朝向, 0.3f));
    EXPECT_FLOAT_EQ(b.缩放.x, 朝向);
    EXPECT_FLOAT_EQ(b.高度, 0.9f);
    EXPECT_FLOAT_EQ(b.速度, 15);
    EXPECT_FLOAT_EQ(b.生命周期, 0.7f);
    // Base 10, times modifier 2, times the shot's own factor 3.
    EXPECT_FLOAT_EQ(b.伤害, 60);
    EXPECT_EQ(b.行, 9) << "camp only: the template's row stays";
  }
}

TEST_F(射手设置夹具, EachFiringEventOfTheTableFiresAndRestartsTheTimerItsOwnWay) {
  射击事件 a;
  a.重置间隔 = false;
  射击事件 b;
  b.事件 = "ATTACK_B";
  // Equal bounds leave nothing to chance, so the restart value can be checked exactly.
  b.间隔下限 = b.间隔上限 = 0.25f;
  // The default event already holds one shot, which is edited in place.
  b.子弹[0].高度 = 0.6f;
  g设置.射击 = {a, b};
  Data_单位主属性* d = 射手(0);
  敌人(5);
  float 出手后间隔 = -1;
  for (int i = 0; i < 200 && 弹.size() < 2; ++i) {
    跑(1);
    // Read on the very frame of the second shot, before the timer grows again.
    if (弹.size() == 2 && 出手后间隔 < 0) 出手后间隔 = d->攻击_间隔;
  }
  ASSERT_EQ(弹.size(), 2u);
  EXPECT_FLOAT_EQ(弹[0].高度, 1.2f);
  EXPECT_FLOAT_EQ(弹[1].高度, 0.6f);
  EXPECT_FLOAT_EQ(出手后间隔, 0.25f) << "restarted at the event's fixed value";
}

struct 计时例 {
  const char* 名;
  bool 计时增长, 门需满间隔, 搜索需满间隔;
  bool 出手;
};

TEST_F(射手设置夹具, TimerGrowthAndTheGateWaitingForItAreSettings) {
  for (const 计时例& e : std::vector<计时例>{
           {"the peashooter's", true, true, true, true},
           {"no growth, gate waits", false, true, true, false},
           {"no growth, gate and search never wait", false, false, false, true},
       }) {
    SCOPED_TRACE(e.名);
    SetUp();
    g设置.计时 = e.计时增长 ? 计时规则::总是 : 计时规则::无;
    g设置.门需满间隔 = e.门需满间隔;
    // In the second case the timer stays at 0 and can never reach 1, so nothing is fired; the
    // third fires at 0 because neither the gate nor the search waits.
    g设置.门槛 = e.搜索需满间隔 ? 搜索门槛::攻击就绪 : 搜索门槛::总是;
    // A restart would move the timer by itself and spoil the check that it stays at exactly 0.
    g设置.射击[0].重置间隔 = false;
    Data_单位主属性* d = 射手(0);
    敌人(5);
    跑(180);
    EXPECT_EQ(!弹.empty(), e.出手);
    if (!e.计时增长) {
      EXPECT_FLOAT_EQ(d->攻击_间隔, 0) << "the timer never grows";
    }
  }
}

TEST_F(射手设置夹具, TheFacingTestCanBeDropped) {
  for (bool 朝前 : {true, false}) {
    SCOPED_TRACE(朝前);
    SetUp();
    g设置.目标.前方 = 朝前 ? 前方判定::严格 : 前方判定::无;
    射手(0);
    敌人(-5);
    跑(180);
    // The flag is also the expected result: the strict test leaves 弹 empty, while without it the
    // shooter fires at x = -5.
    EXPECT_EQ(弹.empty(), 朝前) << "an enemy only behind it";
  }
}

TEST_F(射手设置夹具, AStateOfItsOwnPlaysAtItsOwnRateAndAnEventEndsIt) {
  // Added to the default end events, so the attack still ends as usual.
  g设置.结束事件.push_back({"SPELL_END", "stand"});
  g设置.状态缩放 = {{"spell", 时间缩放规则::死亡, 1.5f, 1.5f, 2}};
  Data_单位主属性* d = 射手(0);
  // One frame lets the shooter start before the test forces a state on it.
  跑(1);
  gm->游戏属性_游戏速度 = 0.25f;
  d->状态_攻击动画 = 7;  // not read by this rule
  d->状态机_状态 = "spell";
  跑(1);
  Armature* arm = d->Data_Arm.get();
  EXPECT_EQ(arm->current(), "spell0");
  // The product is 1.5. The global speed of 2 comes from the status that 射手 sets.
  EXPECT_FLOAT_EQ(arm->time_scale, 2 * 0.25f * 1.5f * 2) << "global speed 2, game speed 0.25, fixed factor 1.5, times 2";
  跑(120);
  EXPECT_EQ(d->状态机_状态, "stand");
}

struct 朝向例 {
  const char* 名;
  朝向规则 规则;
  float 敌人x;  // NaN: no enemy
  float 之前, 之后;  // the facing before the first frame, and after a few
};

TEST_F(射手设置夹具, TheFacingFollowsItsRule) {
  // NaN never equals itself, so std::isnan is needed further down to recognise it.
  constexpr float 无 = std::numeric_limits<float>::quiet_NaN();
  for (const 朝向例& e : std::vector<朝向例>{
           {"the march, an enemy or not", 朝向规则::前进方向, 5, 1, -1},
           {"toward an enemy behind the march", 朝向规则::朝目标, 5, -1, 1},
           {"the march without a target", 朝向规则::朝目标, 无, 1, -1},
           {"level with its target: facing right", 朝向规则::朝目标, 0, -1, 1},
           {"level with its target: kept", 朝向规则::朝目标保持, 0, -1, -1},
       }) {
    SCOPED_TRACE(e.名);
    SetUp();
    g设置.朝向 = e.规则;
    g设置.目标.前方 = 前方判定::无;  // it finds the enemy on either side
    g设置.门槛 = 搜索门槛::总是;
    Data_单位主属性* d = 射手(0, e.之前);
    // Set after 射手, which gave march and facing the same value. In the first case the facing is 1,
    // the march -1 and the enemy at 5, so ending at -1 shows that the enemy was ignored.
    d->判断_前进方向 = -1;
    if (!std::isnan(e.敌人x)) 敌人(e.敌人x);
    跑(12);
    EXPECT_FLOAT_EQ(d->判断_当前方向, e.之后);
  }
}

TEST_F(射手设置夹具, WithoutAmmunitionOrSoundsEveryEventFiresAndPlaysNothing) {
  射击事件 a;
  a.子弹 = {子弹设置{}, 子弹设置{}, 子弹设置{}};
  射击事件 b = a;
  b.事件 = "ATTACK_B";
  g设置.射击 = {a, b};
  Data_单位主属性* d = 射手(0, 1, "Obj_测试空射手");
  敌人(5);
  int attacks = 0;
  std::string last;
  for (int i = 0; i < 400; ++i) {
    跑(1);
    // Counts entries into the state, not frames spent in it, by comparing with the frame before.
    if (d->状态机_状态 == "attack" && last != "attack") ++attacks;
    last = d->状态机_状态;
  }
  EXPECT_GE(attacks, 2) << "it keeps attacking";
  EXPECT_TRUE(弹.empty());
  EXPECT_TRUE(w->find_all_with_tag("音效").empty());
}

}  // namespace
}  // namespace lb
