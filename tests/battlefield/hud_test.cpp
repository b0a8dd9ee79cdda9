// The battle HUD each frame: the ice-flower check, taps on special plants, the money
// cap, the pause keys, the speed button's tint, the volumes, the sky sun, the start
// buttons, the money counters and collecting pickups under the pointer.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "battlefield/pickups.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "units/plants_close/beard_vine.h"
#include "units/plants_close/counting_plants.h"
#include "shipped_content.h"

namespace lb {
namespace {

// Runs the battle HUD inside a real but tiny world and checks what one or more frames do to it. A
// scene is built as JSON from a game speed and a set of manager overrides, the fixture loads it
// and steps once, and each test then places units or pickups, queues input and steps again. Input
// takes effect in the step after it is queued, so assertions follow a step. Time advances in fixed
// 0.05 s frames, which lets the timing tests count frames. Tests that loop over cases mostly
// rebuild the world, which replaces the shared manager pointers.
Json HUD场景(float 游戏速度, const Json& 管理器) {
  Json ui = {
      {"UI_阳光框", "/Canvas/阳光框"},
      {"UI_阳光框2", "/Canvas/阳光框2"},
      {"UI_卡牌框", "/Canvas/卡牌框"},
      {"UI_卡牌框2", "/Canvas/卡牌框2"},
      {"UI_暂停菜单", "/Canvas/暂停菜单"},
      {"UI_加速按钮图像", "/Canvas/加速按钮"},
      {"开始战斗按钮", "/Canvas/开始"},
      {"开始战斗按钮2", "/Canvas/开始2"},
      {"暂停菜单_音效", "/Canvas/音效"},
      {"暂停菜单_音乐", "/Canvas/音乐"},
      {"物体_卡牌框", "HUD测试_卡牌框"},
      {"物体_阳光", "Obj_阳光"},
      {"卡牌框数", 2},
      // Far off, so only the sky-sun tests see one fall.
      {"阳光降落_冷却上限", 1000},
  };
  // Overrides replace keys of the same name and add new ones. A null value overwrites a default
  // path, which is how a test takes a HUD element away.
  ui.update(管理器);
  Json scene = Json::parse(R"({"name": "场景_HUD测试", "objects": [
    {"name": "Main Camera", "position": [0, -0.5, -10], "components": {"Camera": {"size": 7.5}}},
    {"name": "游戏管理器", "components": {"Mannger_游戏管理器": {}}},
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "阳光框", "position": [-560, 320], "components": {"Text": {}}},
      {"name": "阳光框2", "position": [560, 320], "components": {"Text": {}}},
      {"name": "卡牌框", "position": [-400, 320]},
      {"name": "卡牌框2", "position": [200, 320]},
      {"name": "暂停菜单", "active": false},
      {"name": "加速按钮", "position": [560, -320], "components": {"Image": {}}},
      {"name": "开始", "position": [0, -320], "components": {"Button": {}}},
      {"name": "开始2", "position": [200, -320], "components": {"Button": {}}},
      {"name": "音效", "position": [-300, -320], "components": {"Slider": {"value": 0.3}}},
      {"name": "音乐", "position": [-300, -280], "components": {"Slider": {"value": 0.6}}}
    ]},
    {"name": "UI管理器", "components": {"Mannger_UI管理器": {}}}
  ]})");
  // The objects are addressed by position in the array above: 1 is the game manager and 3 the UI
  // manager. Inserting or reordering scene objects means changing these indices.
  scene["objects"][1]["components"]["Mannger_游戏管理器"]["游戏属性_游戏速度"] = 游戏速度;
  scene["objects"][3]["components"]["Mannger_UI管理器"] = ui;
  return scene;
}

class HUD测试 : public ::testing::Test {
 public:
  // The store belongs to the fixture, not the world, so volumes saved by one world are still there
  // after a second 建 in the same test.
  std::unique_ptr<Settings> 存储 = Settings::in_memory();
  RecordingHostBridge 桥;
  std::unique_ptr<World> w;
  // Both pointers are borrowed from the current world. They dangle once it is reset and are
  // fetched again by each 建, as are any unit pointers a test keeps.
  Mannger_UI管理器* m = nullptr;
  Mannger_游戏管理器* gm = nullptr;

  // The world holds raw pointers to the settings and the host bridge, so it goes first.
  void TearDown() override { w.reset(); }

  // Can be called repeatedly in one test; the assignment to w drops the previous world. A failed
  // ASSERT at the end returns from this helper only, not from the test that called it.
  void 建(float 游戏速度 = 1, const Json& 管理器 = Json::object()) {
    auto c = Content::empty();
    c->add_layers_json("layers.json", 读内容("layers.json"));
    c->add_pictures_json("pictures/pickups.json", 读内容("pictures/pickups.json"));
    c->add_sounds_json("sounds/ui.json", 读内容("sounds/ui.json"));
    c->add_templates_json("templates/pickups.json", 读内容("templates/pickups.json"));
    c->add_sounds_json("sounds/test.json", Json::parse(R"({"音效_测试切换": {"length": 1}})"));
    // The card frame carries just an image and a slot, and the effect just a tag, so the tests can
    // count effects by tag with nothing else attached.
    c->add_templates_json("test.json", Json::parse(R"({
      "HUD测试_卡牌框": {"components": {"Image": {"size": [60, 80]}, "Data_卡槽": {}}},
      "HUD测试_切换特效": {"tag": "切换特效"}
    })"));
    c->add_scene_json("scenes/hud.json", HUD场景(游戏速度, 管理器));
    c->set_scene_list({"场景_HUD测试"});
    c->finish();
    WorldOptions opts;
    opts.content = c;
    opts.settings = 存储.get();
    opts.host = &桥;
    // 20 frames make one second; every frame count in the timing tests relies on this value.
    opts.frame_dt = 0.05f;
    w = std::make_unique<World>(opts);
    w->load_scene_now("场景_HUD测试");
    // One frame runs before any test body, so timers are already 0.05 s along and the HUD has
    // updated once when 建 returns.
    w->step();
    m = Mannger_UI管理器::get();
    gm = Mannger_游戏管理器::get();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(gm, nullptr);
  }

  // Input is given in screen coordinates while the tests think in world ones. The conversion goes
  // through the live camera and needs a loaded scene.
  Vec2 屏幕点(Vec2 world) const {
    return Camera::main_camera(*w)->world_to_screen(world, w->screen_width(), w->screen_height());
  }

  // A unit in row 1 with a tap collider on a child, as the special plants carry.
  template <class Behaviour = void>
  Data_单位主属性* 单位(const std::string& 标签, const std::string& 状态, Vec2 at = {0, 0}) {
    Object* o = w->create(标签);
    o->transform().set_position(at);
    auto* d = o->add_component<Data_单位主属性>();
    d->标签 = 标签;
    d->设置阵营(1);
    d->生命值_上限值 = d->生命值_当前值 = 300;
    d->状态机_状态 = 状态;
    // With the default void no behaviour is attached, which gives a unit that has the label but
    // lacks the component.
    if constexpr (!std::is_void_v<Behaviour>) o->add_component<Behaviour>();
    Object* tap = w->create("点击", o);
    tap->set_tag("点击碰撞");
    tap->set_layer(w->layer("点击"));
    // With this offset and size, a unit at the origin is covered from x -0.6 to 0.6 and y 0 to
    // 1.6, so the tests tap its middle at (0, 0.8).
    tap->transform().set_local_position({0, 0.8f, 0});
    tap->add_component<BoxCollider>()->size = {1.2f, 1.6f};
    // The row list gets the unit whatever its position, so units placed at other heights still
    // count as row 1.
    gm->单位集_添加(1, d);
    return d;
  }

  void 点(Vec2 world) {
    w->input().tap(屏幕点(world));
    w->step();
  }
  // Press and release each get their own frame, so the key is up again before the next press.
  void 按键(const std::string& key) {
    w->input().push_key(key, true);
    w->step();
    w->input().push_key(key, false);
    w->step();
  }
  int 数(const std::string& tag) const { return static_cast<int>(w->find_all_with_tag(tag).size()); }
};

// ---- taps on special plants ----

enum class 行为 { 无, 胡萝卜角龙, 美须藤 };

// 名称 becomes part of the test's name, so it has to be unique and made of ASCII letters, digits or
// underscores. 能量 is set against an upper limit of 5.
struct 点击情形 {
  const char* 名称;
  const char* 标签;
  行为 有行为;
  const char* 之前;
  int 能量;
  const char* 之后;
};

class 特殊植物点击 : public HUD测试, public ::testing::WithParamInterface<点击情形> {};

TEST_P(特殊植物点击, 点击切换状态) {
  const 点击情形& c = GetParam();
  建();
  Data_单位主属性* d = nullptr;
  // The behaviour is a template argument and must be known at compile time, so the run-time case
  // value is mapped to a type here.
  switch (c.有行为) {
    case 行为::无: d = 单位(c.标签, c.之前); break;
    case 行为::胡萝卜角龙: d = 单位<AI_胡萝卜角龙ai>(c.标签, c.之前); break;
    case 行为::美须藤: d = 单位<AI_美须藤ai>(c.标签, c.之前); break;
  }
  d->宇宙能量_上限值 = 5;
  d->宇宙能量_当前值 = c.能量;
  w->step();  // a behaviour's start-up puts its unit in "stand"
  // The starting state is written again because the step above replaced it: for "df" the unit goes
  // "df", "stand", "df", and the tap then has to bring it to "stand".
  d->状态机_状态 = c.之前;
  w->step();
  点({0, 0.8f});
  EXPECT_EQ(d->状态机_状态, c.之后);
}

INSTANTIATE_TEST_SUITE_P(
    情形, 特殊植物点击,
    ::testing::Values(点击情形{"CarrotTakesStance", "胡萝卜角龙", 行为::胡萝卜角龙, "stand", 0, "df"},
                      点击情形{"CarrotLeavesStance", "胡萝卜角龙", 行为::胡萝卜角龙, "df", 0, "stand"},
                      点击情形{"CarrotWithoutBehaviourIgnored", "胡萝卜角龙", 行为::无, "stand", 0, "stand"},
                      点击情形{"VineStartsSpell", "美须藤", 行为::美须藤, "stand", 0, "spell"},
                      点击情形{"VineEndsSpell", "美须藤", 行为::美须藤, "spell", 0, "stand"},
                      点击情形{"VineWithoutBehaviourIgnored", "美须藤", 行为::无, "stand", 0, "stand"},
                      点击情形{"CannonFires", "宇宙榛子炮", 行为::无, "stand", 2, "attack"},
                      点击情形{"CannonWithoutEnergyIdle", "宇宙榛子炮", 行为::无, "stand", 0, "stand"},
                      点击情形{"CannonAlreadyFiring", "宇宙榛子炮", 行为::无, "attack", 3, "attack"},
                      点击情形{"OrdinaryPlantIgnored", "豌豆射手", 行为::无, "stand", 2, "stand"}),
    [](const auto& info) { return std::string(info.param.名称); });

TEST_F(HUD测试, 胡萝卜角龙的防御姿态切换两个标志并显示特效) {
  建();
  Data_单位主属性* d = 单位<AI_胡萝卜角龙ai>("胡萝卜角龙", "stand");
  auto* ai = d->object().get<AI_胡萝卜角龙ai>();
  // A component added in code has no scene data, so its effect template and sound are filled in by
  // hand, before the step that starts it.
  ai->物体_状态切换.tpl = w->content().find_template("HUD测试_切换特效");
  ai->音效_状态切换 = {ClipRef{"音效_测试切换", w->content().find_clip("音效_测试切换")}};
  w->step();

  点({0, 0.8f});
  EXPECT_TRUE(d->特性_免疫碾压秒杀);
  EXPECT_EQ(d->状态_胡萝卜角龙防御, 1);
  EXPECT_EQ(数("切换特效"), 1);
  EXPECT_EQ(w->audio().playing_count("音效_测试切换"), 1);

  点({0, 0.8f});
  EXPECT_EQ(d->状态机_状态, "stand");
  EXPECT_FALSE(d->特性_免疫碾压秒杀);
  EXPECT_EQ(d->状态_胡萝卜角龙防御, 0);
  EXPECT_EQ(数("切换特效"), 1) << "leaving the stance shows nothing";

  // The effect template has nothing that removes it, so the count accumulates: 1 after entering,
  // still 1 after leaving, 2 after entering again.
  点({0, 0.8f});
  EXPECT_TRUE(d->特性_免疫碾压秒杀);
  EXPECT_EQ(数("切换特效"), 2);
}

TEST_F(HUD测试, 选着卡片或暂停时点击是为了种植) {
  struct 情形 {
    const char* 名称;
    std::function<void(HUD测试&)> 准备;
  };
  // The set-ups reach m and gm through the fixture when called, because 建 replaces both pointers
  // for each case.
  const 情形 all[] = {
      {"card selected", [](HUD测试& f) { f.m->全局_当前选择卡槽 = f.m->UI_卡牌框集[0]; }},
      {"paused", [](HUD测试& f) { f.gm->游戏属性_游戏速度 = 0; }},
  };
  for (const 情形& c : all) {
    SCOPED_TRACE(c.名称);
    建();
    Data_单位主属性* d = 单位<AI_胡萝卜角龙ai>("胡萝卜角龙", "stand");
    w->step();
    // Applied after the start-up step, so the unit is already in "stand" and ready to react when
    // the tap arrives.
    c.准备(*this);
    点({0, 0.8f});
    EXPECT_EQ(d->状态机_状态, "stand");
    EXPECT_FALSE(d->特性_免疫碾压秒杀);
  }
}

TEST_F(HUD测试, 点击别处或只是移动指针不算点击) {
  建();
  Data_单位主属性* d = 单位<AI_胡萝卜角龙ai>("胡萝卜角龙", "stand");
  w->step();
  点({5, 0.8f});
  // A pointer move with no press, right over the collider's middle, unlike the tap before it,
  // which lands at x 5, far outside the 0.6 half-width.
  w->input().push_pointer_move(屏幕点({0, 0.8f}));
  w->step();
  EXPECT_EQ(d->状态机_状态, "stand");
}

TEST_F(HUD测试, 霸王蕉的点击切换无法移动) {
  建();
  // This plant needs no behaviour component: the tap flips a flag on the unit's own data, so two
  // taps bring it back to where it began.
  Data_单位主属性* d = 单位("霸王蕉", "walk");
  点({0, 0.8f});
  EXPECT_TRUE(d->状态_无法移动);
  点({0, 0.8f});
  EXPECT_FALSE(d->状态_无法移动);
}

TEST_F(HUD测试, 结束咒语的点击放开美须藤守护的盟友) {
  建();
  Data_单位主属性* vine = 单位<AI_美须藤ai>("美须藤", "spell");
  Data_单位主属性* ally = 单位("豌豆射手", "stand", {6, 0});
  ally->替受伤害 = Ref<Data_单位主属性>(vine);
  ally->状态_美须藤守护 = 5;
  Data_单位主属性* other = 单位("豌豆射手", "stand", {-6, 0});
  // A second vine with the same label shows that release goes by which vine the ally refers to,
  // not by the label. It stands clear of the tap at the origin.
  Data_单位主属性* 别的藤 = 单位("美须藤", "spell", {-3, -3});
  other->替受伤害 = Ref<Data_单位主属性>(别的藤);
  other->状态_美须藤守护 = 5;
  w->step();
  vine->状态机_状态 = "spell";
  // The bare unit here has no armature to show its spell on: it is shown by hand.
  vine->object().get<AI_美须藤ai>()->状态机_当前动画 = "spell";

  点({0, 0.8f});
  EXPECT_EQ(vine->状态机_状态, "stand");
  EXPECT_EQ(ally->替受伤害.get(), nullptr);
  EXPECT_EQ(ally->状态_美须藤守护, 0);
  EXPECT_EQ(other->替受伤害.get(), 别的藤) << "another vine's guard stays";
}

TEST_F(HUD测试, 开始咒语的点击不放开任何盟友) {
  建();
  Data_单位主属性* vine = 单位<AI_美须藤ai>("美须藤", "stand");
  Data_单位主属性* ally = 单位("豌豆射手", "stand", {6, 0});
  // The guard is already in place before the tap, so clearing it on the way into the spell, and
  // not just on the way out, would show here.
  ally->替受伤害 = Ref<Data_单位主属性>(vine);
  ally->状态_美须藤守护 = 5;
  w->step();

  点({0, 0.8f});
  EXPECT_EQ(vine->状态机_状态, "spell");
  EXPECT_EQ(ally->替受伤害.get(), vine);
  EXPECT_EQ(ally->状态_美须藤守护, 5);
}

// ---- ice flower ----

TEST_F(HUD测试, 冰花每两秒按引擎时间检查一次暂停时也查) {
  // Game speed 0 stops battle time, so a flag that still changes proves the check runs on engine
  // time.
  建(0);
  EXPECT_FALSE(m->状态_冰花);
  Data_单位主属性* ice = 单位("冰花", "stand", {4, 0});
  w->run_frames(30);  // 1.5 s: the next check is still ahead
  EXPECT_FALSE(m->状态_冰花);
  // With the set-up frame this makes 46 frames, or 2.3 s, just past the check at 2 s.
  w->run_frames(15);
  EXPECT_TRUE(m->状态_冰花);

  w->destroy(&ice->object());
  w->step();
  EXPECT_TRUE(m->状态_冰花) << "the flag stays until the next check";
  // Brings the total to 87 frames, or 4.35 s, past the second check at 4 s.
  w->run_frames(40);
  EXPECT_FALSE(m->状态_冰花) << "a destroyed entry of the row list is no ice flower";
}

// ---- money, keys, speed button, volumes ----

TEST_F(HUD测试, 资源每帧封顶一次) {
  struct 情形 {
    int 之前, 之后;
  };
  建();
  // The values cover above, exactly at, far above and below the cap of 9975. The labels must show
  // the capped figure in the same frame, so 9990 is never displayed.
  for (情形 c : {情形{9990, 9975}, 情形{9975, 9975}, 情形{12000, 9975}, 情形{500, 500}}) {
    SCOPED_TRACE(c.之前);
    m->资源_阳光 = c.之前;
    m->资源_阳光2 = c.之前;
    w->step();
    EXPECT_EQ(m->资源_阳光, c.之后);
    EXPECT_EQ(m->资源_阳光2, c.之后);
    EXPECT_EQ(m->UI_阳光框->text, std::to_string(c.之后));
    EXPECT_EQ(m->UI_阳光框2->text, std::to_string(c.之后));
  }
}

TEST_F(HUD测试, 暂停按键) {
  struct 情形 {
    const char* 键;
    bool 对战;
    bool 打开;
  };
  // In versus mode Escape still pauses but Space does not, and Return does nothing. Opening the
  // menu goes together with speed 0, so both are checked.
  for (情形 c : {情形{"Escape", false, true}, 情形{"Space", false, true}, 情形{"Escape", true, true},
                 情形{"Space", true, false}, 情形{"Return", false, false}}) {
    SCOPED_TRACE(std::string(c.键) + (c.对战 ? " versus" : ""));
    // A fresh world per case, since an open menu and a speed of 0 would carry over into the next
    // one.
    建(1, {{"模式_PVP", c.对战}});
    按键(c.键);
    EXPECT_EQ(m->UI_暂停菜单->active_self(), c.打开);
    EXPECT_EQ(gm->游戏属性_游戏速度, c.打开 ? 0 : 1);
  }
}

TEST_F(HUD测试, 选卡时暂停键不暂停) {
  // "开始" stands in for the card chooser: while it shows, there is no battle to pause.
  for (const char* 键 : {"Escape", "Space"}) {
    SCOPED_TRACE(键);
    建(1, {{"UI_总选卡框", "/Canvas/开始"}});
    按键(键);
    EXPECT_FALSE(m->UI_暂停菜单->active_self());
    EXPECT_EQ(gm->游戏属性_游戏速度, 1);
    w->find("Canvas/开始")->set_active(false);
    按键(键);
    EXPECT_TRUE(m->UI_暂停菜单->active_self());
    EXPECT_EQ(gm->游戏属性_游戏速度, 0);
  }
}

TEST_F(HUD测试, 两倍速时加速按钮变灰) {
  建(2);
  EXPECT_EQ(m->UI_加速按钮图像->color, Color(0.4f, 0.4f, 0.4f, 1));
  gm->游戏属性_游戏速度 = 1;
  w->step();
  EXPECT_EQ(m->UI_加速按钮图像->color, Color(1, 1, 1, 1));
}

TEST_F(HUD测试, 音量滑块每帧存入设置) {
  建();
  // The scene gives this slider 0.3, yet 1.0 is stored after the first frame, so the slider was
  // set from the settings before being saved. The fallback of -1 would reveal a value that was
  // never written.
  EXPECT_FLOAT_EQ(存储->get_float("音效量", -1), 1.0f) << "the set-up took the stored default";
  m->暂停菜单_音效->set_value(0.3f);
  m->暂停菜单_音乐->set_value(0.6f);
  w->step();
  EXPECT_FLOAT_EQ(存储->get_float("音效量", -1), 0.3f);
  EXPECT_FLOAT_EQ(存储->get_float("音乐量", -1), 0.6f);
}

// ---- sky sun ----

int 阳光数(World& w) { return static_cast<int>(w.find_components<Data_阳光>().size()); }

TEST_F(HUD测试, 两倍速下天降阳光的周期减半) {
  // A period of 15 at double speed is 7.5 s of engine time, or 150 frames. The two runs below stop
  // on either side of it, and the next sun is not due until about 15 s.
  建(2, {{"阳光降落_冷却上限", 15}});
  w->run_frames(145);  // 7.25 s
  EXPECT_EQ(阳光数(*w), 0);
  w->run_frames(10);  // 7.75 s
  ASSERT_EQ(阳光数(*w), 1);

  Data_阳光* sun = w->find_components<Data_阳光>()[0];
  EXPECT_TRUE(sun->从天而降);
  EXPECT_EQ(sun->阳光值, 25);
  EXPECT_EQ(sun->阵营, 1);
  EXPECT_FLOAT_EQ(sun->尺寸, 1);
  EXPECT_GE(sun->Y落点, -5);
  EXPECT_LE(sun->Y落点, 4);
  Vec3 p = sun->transform().position();
  EXPECT_GE(p.x, -10);
  EXPECT_LE(p.x, 8);
  // The sun is at most a few frames old here, so it has hardly left its starting height.
  EXPECT_GT(p.y, 12) << "it falls from y 14";
  EXPECT_EQ(sun->transform().local_scale(), Vec3(1.2f, 1.2f, 1.2f));
}

TEST_F(HUD测试, 暂停时不降阳光) {
  建(0, {{"阳光降落_冷却上限", 15}});
  // 400 frames are 20 s, longer than the whole 15 s period, so a timer that ignored the pause
  // would have dropped a sun.
  w->run_frames(400);
  EXPECT_EQ(阳光数(*w), 0);
}

TEST_F(HUD测试, 没有周期的场景不降阳光) {
  // Zero means no sky sun at all, not a cooldown that has always run out, which would drop suns
  // within these ten frames.
  建(1, {{"阳光降落_冷却上限", 0}});
  w->run_frames(10);
  EXPECT_EQ(阳光数(*w), 0);
}

// ---- start buttons ----

TEST_F(HUD测试, 卡牌框全部有卡时开始按钮才可用) {
  建();
  // A pickup template serves as the card's unit: for this check a slot counts as filled once it
  // has a template, whatever that template is.
  const Template* unit = w->content().find_template("Obj_阳光");
  auto 填 = [&](Data_卡槽* c) {
    c->资源_单位.name = unit->name;
    c->资源_单位.tpl = unit;
  };
  EXPECT_FALSE(m->开始战斗按钮->interactable);
  填(m->UI_卡牌框集[0].get());
  w->step();
  EXPECT_FALSE(m->开始战斗按钮->interactable) << "one frame is still empty";
  // The scene sets two frames per bar, so this second card completes camp 1's bar while camp 2's
  // slots remain empty.
  填(m->UI_卡牌框集[1].get());
  w->step();
  EXPECT_TRUE(m->开始战斗按钮->interactable);
  EXPECT_FALSE(m->开始战斗按钮2->interactable) << "camp 2's bar is its own";
}

// ---- pickups under the pointer ----

TEST_F(HUD测试, 指针划过阳光即拾取不需按下) {
  建();
  Object* o = w->instantiate("Obj_阳光", {3, -2, 0});
  auto* sun = o->get<Data_阳光>();
  sun->从天而降 = true;
  // The landing height is just below the spawn point, so the sun barely moves and stays under the
  // pointer.
  sun->Y落点 = -2.5f;
  sun->阳光值 = 25;
  w->step();
  EXPECT_FALSE(sun->拾取状态);

  w->input().push_pointer_move(屏幕点({3, -2}));
  w->step();
  EXPECT_TRUE(sun->拾取状态);
  EXPECT_EQ(m->资源_阳光, 25);
  w->step();
  EXPECT_EQ(m->资源_阳光, 25) << "the pointer still over it pays nothing more";
  EXPECT_EQ(m->UI_阳光框->text, "25");
}

TEST_F(HUD测试, 封顶之后拾取的阳光也不越过上限) {
  struct 情形 {
    int 之前, 阳光值, 之后;
  };
  // 9960 + 25 would be 9985 and is cut to 9975, 9975 gains nothing, and 9900 + 25 = 9925 passes
  // untouched. The pickup has to apply the limit itself, or the first case would read 9985 until
  // the next frame.
  for (情形 c : {情形{9960, 25, 9975}, 情形{9975, 25, 9975}, 情形{9900, 25, 9925}}) {
    SCOPED_TRACE(c.之前);
    建();
    m->资源_阳光 = c.之前;
    Object* o = w->instantiate("Obj_阳光", {3, -2, 0});
    auto* sun = o->get<Data_阳光>();
    sun->从天而降 = true;
    sun->Y落点 = -2.5f;
    sun->阳光值 = c.阳光值;
    w->step();
    // Collected in the HUD step, after that frame's cap.
    w->input().push_pointer_move(屏幕点({3, -2}));
    w->step();
    ASSERT_TRUE(sun->拾取状态);
    EXPECT_EQ(m->资源_阳光, c.之后);
  }
}

TEST_F(HUD测试, 没有阳光框的场景不拾取) {
  // The null replaces the counter's path, leaving the HUD without that text. The pointer rests on
  // the sun for both frames, so position cannot be why it stays uncollected.
  建(1, {{"UI_阳光框", nullptr}});
  Object* o = w->instantiate("Obj_阳光", {3, -2, 0});
  o->get<Data_阳光>()->从天而降 = true;
  o->get<Data_阳光>()->Y落点 = -2.5f;
  w->input().push_pointer_move(屏幕点({3, -2}));
  w->run_frames(2);
  EXPECT_FALSE(o->get<Data_阳光>()->拾取状态);
}

}  // namespace
}  // namespace lb
