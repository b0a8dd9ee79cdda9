// The battle UI manager: its registration with the core, the set-up of the card bars
// and the level data, defeat and victory, the pause menu and double speed with the
// rewarded video that unlocks it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "battlefield/spawner.h"
#include "core/battle_link.h"
#include "core/game_manager.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "shipped_content.h"

namespace lb {
namespace {

// Builds a reduced level scene for the battle UI manager, runs its first frame, and then checks
// the manager through its own fields, the core's battle link, the scene's objects, the stored
// settings and the requests made to the host. Settings and host recorder belong to the fixture and
// not to the world, so a test can store values before the scene is built and read them after it is
// gone. The manager reads stored values while it sets itself up, so they must be in place before
// the build. Parameterized suites cover the pause menu and the speed button. This default scene
// name is one that does not lock double speed.
constexpr const char* 场景名 = "场景_测试关卡";

// A level scene cut down to what the manager touches; `管理器` overrides its fields.
Json 测试场景(const Json& 管理器, float 游戏速度) {
  Json ui = {
      {"UI_阳光框", "/Canvas/阳光框"},
      {"UI_阳光框2", "/Canvas/阳光框2"},
      {"UI_卡牌框", "/Canvas/卡牌框"},
      {"UI_卡牌框2", "/Canvas/卡牌框2"},
      {"UI_僵尸预览", "/Canvas/僵尸预览"},
      {"UI_暂停菜单", "/Canvas/暂停菜单"},
      {"UI_游戏失败", "/Canvas/游戏失败"},
      {"UI_游戏失败_无尽", "/Canvas/游戏失败_无尽"},
      {"UI_游戏失败文字_无尽", "/Canvas/游戏失败_无尽/文字"},
      {"UI_游戏胜利_无尽", "/Canvas/游戏胜利_无尽"},
      {"UI_关卡名称", "/Canvas/关卡名称"},
      {"UI_无尽波数", "/Canvas/无尽波数"},
      {"暂停菜单_音效", "/Canvas/暂停菜单/音效"},
      {"暂停菜单_音乐", "/Canvas/暂停菜单/音乐"},
      {"UI_刷怪器", "/刷怪器"},
      {"物体_卡牌框", "测试_卡牌框"},
      {"卡牌框数", 3},
      {"音效_游戏失败", Json::array({"音效_游戏失败"})},
      {"音效_游戏胜利", Json::array({"音效_游戏胜利"})},
  };
  // Overrides come last: a key given by the test replaces the default path or value, and the other
  // defaults stay.
  ui.update(管理器);
  Json scene = Json::parse(R"({"name": "场景_测试关卡", "objects": [
    {"name": "Main Camera", "position": [0, -0.5, -10], "components": {"Camera": {"size": 7.5}}},
    {"name": "游戏管理器", "components": {"Mannger_游戏管理器": {}}},
    {"name": "出怪点", "position": [12, 4.8], "components": {"Data_出怪点": {"行": 1}}},
    {"name": "刷怪器", "components": {"Data_刷怪器": {"出怪点配置": ["/出怪点"]}}},
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "阳光框", "position": [-560, 320], "components": {"Text": {}}},
      {"name": "阳光框2", "position": [560, 320], "components": {"Text": {}}},
      {"name": "卡牌框", "position": [-400, 320]},
      {"name": "卡牌框2", "position": [200, 320]},
      {"name": "僵尸预览", "position": [300, 0]},
      {"name": "暂停菜单", "active": false, "children": [
        {"name": "音效", "components": {"Slider": {}}},
        {"name": "音乐", "position": [0, -40], "components": {"Slider": {}}}
      ]},
      {"name": "游戏失败", "active": false},
      {"name": "游戏失败_无尽", "active": false, "children": [{"name": "文字", "components": {"Text": {}}}]},
      {"name": "游戏胜利_无尽", "active": false},
      {"name": "关卡名称", "components": {"Text": {"text": "-"}}},
      {"name": "无尽波数", "active": false, "components": {"Text": {}}}
    ]},
    {"name": "UI管理器", "components": {"Mannger_UI管理器": {}}}
  ]})");
  // The indices are places in the object list above: 1 is the game manager and 5 the UI manager.
  // An object inserted before either of them shifts these.
  scene["objects"][1]["components"]["Mannger_游戏管理器"]["游戏属性_游戏速度"] = 游戏速度;
  scene["objects"][5]["components"]["Mannger_UI管理器"] = ui;
  return scene;
}

// Tests fill this with designated initializers, which must follow the order of the fields here.
struct 场景选项 {
  Json 管理器 = Json::object();
  // The scene's name: five level scenes lock double speed behind a video, wherever they
  // stand in the scene list.
  const char* 场景 = 场景名;
  // Has to lie between 0 and 7, because the list is built with eight places; any other value
  // leaves the scene out of it.
  int 场景序号 = 1;  // its position in the scene list
  // 0 stands for a battle that has not begun, which several of the manager's actions treat
  // differently from a running one.
  float 游戏速度 = 0;
};

class UI管理器测试 : public ::testing::Test {
 protected:
  // Declared before the world along with the recorder, since the world is handed pointers to both.
  std::unique_ptr<Settings> 存储 = Settings::in_memory();
  RecordingHostBridge 桥;
  std::unique_ptr<World> w;
  Mannger_UI管理器* m = nullptr;
  Mannger_游戏管理器* gm = nullptr;

  // Ends the world while the settings and the recorder still exist. The two component pointers are
  // invalid from then on.
  void TearDown() override { w.reset(); }

  // Builds the scene and runs its first frame (the manager sets itself up there).
  void 建(const 场景选项& o = {}) {
    auto c = Content::empty();
    // Layers, pickup pictures, pickup templates and UI sounds are the shipped ones; the card
    // frame, the zombie and the level are made up below.
    c->add_layers_json("layers.json", 读内容("layers.json"));
    c->add_pictures_json("pictures/pickups.json", 读内容("pictures/pickups.json"));
    c->add_sounds_json("sounds/ui.json", 读内容("sounds/ui.json"));
    c->add_templates_json("templates/pickups.json", 读内容("templates/pickups.json"));
    c->add_templates_json("test.json", Json::parse(R"({
      "测试_卡牌框": {"components": {"Image": {"size": [60, 80]}, "Data_卡槽": {}}},
      "Obj_测试僵尸": {"components": {"Data_单位主属性": {"标签": "普通僵尸", "判断_阵营": 2}}}
    })"));
    // A level is two entries that share a suffix, one for the spawner and one for the preview.
    // Storing 测试 as the current level selects this pair.
    c->add_level_json("levels/test.json", "刷怪器_测试", Json::parse(R"({
      "最大波数": 2, "敌人1": "Obj_测试僵尸", "数量1": [3, 5], "每波时间": [20],
      "一大波攻势": [false, true], "最后一波": [false, true], "初始出兵时间": 12
    })"));
    c->add_level_json("levels/test.json", "僵尸预览_测试", Json::parse(R"({"单位": []})"));
    std::vector<std::string> list;
    for (int i = 0; i < 8; ++i) {
      // Every other place in the list gets an empty scene, so the tested scene can stand at any
      // chosen position.
      std::string name = i == o.场景序号 ? o.场景 : "占位_" + std::to_string(i);
      if (i != o.场景序号) c->add_scene_json("scenes/" + name + ".json", {{"name", name}, {"objects", Json::array()}});
      list.push_back(name);
    }
    Json scene = 测试场景(o.管理器, o.游戏速度);
    scene["name"] = o.场景;
    c->add_scene_json("scenes/test.json", scene);
    c->set_scene_list(list);
    c->finish();

    WorldOptions opts;
    opts.content = c;
    opts.settings = 存储.get();
    opts.host = &桥;
    // Coarse frames of 0.05 s are enough here, as these tests check states and not timing.
    opts.frame_dt = 0.05f;
    w = std::make_unique<World>(opts);
    w->load_scene_now(o.场景);
    w->step();
    m = Mannger_UI管理器::get();
    gm = Mannger_游戏管理器::get();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(gm, nullptr);
  }

  Object* 找(const std::string& path) { return w->find(path); }
  // Reads the object's own flag, whatever its parents are. The path must exist, since the result
  // of the search is used unchecked.
  bool 显示中(const std::string& path) { return 找(path)->active_self(); }
  float 速度() const { return gm->游戏属性_游戏速度; }
  Data_刷怪器* 刷怪器() { return 找("刷怪器")->get<Data_刷怪器>(); }
};

// ---- registration with the core ----

TEST_F(UI管理器测试, 苏醒时注册并在销毁后不再应答) {
  建();
  战斗接口& link = 战斗接口::当前();
  ASSERT_TRUE(link.存在());
  EXPECT_EQ(Mannger_UI管理器::get(), m);

  link.资源_增加(1, 50);
  link.资源_增加(2, 30);
  EXPECT_EQ(m->资源_阳光, 50);
  EXPECT_EQ(m->资源_阳光2, 30);

  // Each flag is set for one camp only, and for a different camp each, so an answer that mixed up
  // the camps or the flags would fail.
  m->阵营2大锅 = true;
  m->阵营1Z科技保险公司 = true;
  EXPECT_FALSE(link.大锅(1));
  EXPECT_TRUE(link.大锅(2));
  EXPECT_TRUE(link.Z科技保险公司(1));
  EXPECT_FALSE(link.Z科技保险公司(2));

  m->挑战关卡标签 = "蘑菇派对";
  m->模式_PVP = true;
  EXPECT_EQ(link.挑战关卡标签(), "蘑菇派对");
  EXPECT_TRUE(link.模式_PVP());

  w->destroy(&m->object());
  // Destruction takes effect when the frame ends, so the link is asked again only after a step.
  w->step();
  EXPECT_FALSE(战斗接口::当前().存在());
  EXPECT_EQ(Mannger_UI管理器::get(), nullptr);
}

TEST_F(UI管理器测试, 核心看到的卡牌框指向真实的卡槽) {
  建();
  auto views = 战斗接口::当前().卡牌框集(2);
  // The views hold pointers into the real card slots. Writing through them must show up in the
  // manager's own list for camp 2 and leave camp 1 alone.
  ASSERT_EQ(views.size(), 3u);
  *views[1].资源_初始价格 = 17;
  *views[1].无法使用 = true;
  EXPECT_EQ(m->UI_卡牌框集2[1]->资源_初始价格, 17);
  EXPECT_TRUE(m->UI_卡牌框集2[1]->无法使用);
  EXPECT_EQ(m->UI_卡牌框集[1]->资源_初始价格, 0) << "camp 1's bar is another list";
}

// The end flag is already set when the defeat arrives, so the defeat cannot use that flag to tell
// that it has been handled before.
TEST_F(UI管理器测试, 失败底线结束游戏后仍显示失败) {
  建({.游戏速度 = 1});
  // The failure line's order: the end flag first, then the defeat.
  战斗接口::当前().设置游戏结束(true);
  战斗接口::当前().游戏失败();
  EXPECT_TRUE(m->游戏结束);
  EXPECT_EQ(速度(), 0);
  EXPECT_TRUE(显示中("Canvas/游戏失败"));
  EXPECT_EQ(桥.count("interstitial"), 1);
}

// ---- set-up ----

TEST_F(UI管理器测试, 两个阵营的卡牌框按顺序建在各自的卡牌框下) {
  建();
  for (int camp : {1, 2}) {
    SCOPED_TRACE(camp);
    Object* bar = 找(camp == 1 ? "Canvas/卡牌框" : "Canvas/卡牌框2");
    auto& set = m->卡牌框集_of(camp);
    ASSERT_EQ(set.size(), 3u);
    ASSERT_EQ(bar->children().size(), 3u);
    for (size_t i = 0; i < set.size(); ++i) {
      Data_卡槽* c = set[i].get();
      ASSERT_NE(c, nullptr);
      // The manager's list and the bar's children must run in the same order, as the core
      // addresses a slot by its index.
      EXPECT_EQ(&c->object(), bar->children()[i]);
      EXPECT_TRUE(c->模式_被选卡框);
      EXPECT_EQ(c->transform().local_scale(), Vec3(1, 1, 1));
      // Side by side, so a tap reaches one frame only.
      EXPECT_FLOAT_EQ(c->transform().local_position().x, 60.0f * i);
    }
  }
}

TEST_F(UI管理器测试, 没有卡牌框数时不建卡牌框) {
  // Zero is a valid count and leaves both lists and the bar itself empty.
  建({.管理器 = {{"卡牌框数", 0}}});
  EXPECT_TRUE(m->UI_卡牌框集.empty());
  EXPECT_TRUE(m->UI_卡牌框集2.empty());
  EXPECT_TRUE(找("Canvas/卡牌框")->children().empty());
}

// No level is stored, so preview and waves are skipped, while the card bars do not depend on a
// level.
TEST_F(UI管理器测试, 空关卡号不载入预览和波次) {
  建();
  EXPECT_TRUE(找("Canvas/僵尸预览")->children().empty());
  EXPECT_EQ(刷怪器()->最大波数, 0);
  EXPECT_TRUE(刷怪器()->数量1.empty());
  EXPECT_EQ(m->UI_卡牌框集2.size(), 3u) << "both bars are built all the same";
}

TEST_F(UI管理器测试, 关卡号载入预览和波次) {
  // Stored before the build, because the manager looks the level up in its first frame.
  存储->set_string("关卡", "测试");
  建();
  Object* preview = 找("Canvas/僵尸预览");
  ASSERT_EQ(preview->children().size(), 1u);
  EXPECT_EQ(preview->children()[0]->transform().local_scale(), Vec3(0.8f, 0.8f, 0.8f));
  Data_刷怪器* sp = 刷怪器();
  EXPECT_EQ(sp->最大波数, 2);
  EXPECT_EQ(sp->数量1, (std::vector<int>{3, 5}));
  // The scene's spawner has no endless victory panel of its own; the manager hands over the one
  // from its field.
  EXPECT_EQ(sp->UI_胜利面板_无尽.get(), 找("Canvas/游戏胜利_无尽"));
  EXPECT_EQ(找("Canvas/关卡名称")->get<Text>()->text, "测试");
  EXPECT_FALSE(显示中("Canvas/无尽波数"));
}

TEST_F(UI管理器测试, 无尽模式按波数放大数量并显示波数) {
  存储->set_string("关卡", "测试");
  存储->set_int("无尽_当前波数", 10);
  建({.管理器 = {{"无尽模式", true}}});
  // At wave 10 the counts {3, 5} are doubled. The level name gives way to the mode's name and the
  // wave label becomes visible.
  EXPECT_EQ(刷怪器()->数量1, (std::vector<int>{6, 10}));
  EXPECT_EQ(找("Canvas/关卡名称")->get<Text>()->text, "无尽模式");
  EXPECT_TRUE(显示中("Canvas/无尽波数"));
  EXPECT_EQ(找("Canvas/无尽波数")->get<Text>()->text, "第 10 波");
}

TEST_F(UI管理器测试, 音量滑块取存储的音量) {
  存储->set_float("音效量", 0.25f);
  建();
  EXPECT_FLOAT_EQ(m->暂停菜单_音效->value, 0.25f);
  EXPECT_FLOAT_EQ(m->暂停菜单_音乐->value, 1.0f) << "music volume defaults to 1";
}

// ---- defeat and victory ----

TEST_F(UI管理器测试, 失败只生效一次) {
  // The speed must be above 0 here, since a defeat at speed 0 is ignored. The first call sets it
  // to 0, and the second then changes nothing and asks for no further interstitial.
  建({.游戏速度 = 1});
  m->游戏失败();
  m->游戏失败();
  EXPECT_EQ(速度(), 0);
  EXPECT_TRUE(m->游戏结束);
  EXPECT_TRUE(显示中("Canvas/游戏失败"));
  EXPECT_FALSE(显示中("Canvas/游戏失败_无尽"));
  EXPECT_EQ(桥.count("interstitial"), 1);
}

TEST_F(UI管理器测试, 开始之前的失败什么也不做) {
  建({.游戏速度 = 0});
  m->游戏失败();
  EXPECT_FALSE(显示中("Canvas/游戏失败"));
  EXPECT_EQ(桥.count("interstitial"), 0);
}

TEST_F(UI管理器测试, 无尽模式的失败显示坚持的波数并清除存档) {
  存储->set_int("无尽_当前波数", 7);
  存储->set_int("无尽存档", 1);
  建({.管理器 = {{"无尽模式", true}}, .游戏速度 = 1});
  m->游戏失败();
  EXPECT_TRUE(显示中("Canvas/游戏失败_无尽"));
  EXPECT_FALSE(显示中("Canvas/游戏失败"));
  // The current wave was not survived, so wave 7 is reported as 6.
  EXPECT_EQ(找("Canvas/游戏失败_无尽/文字")->get<Text>()->text, "你坚持了 6 波");
  // The default of -1 tells a save that was reset to 0 from one whose key is absent.
  EXPECT_EQ(存储->get_int("无尽存档", -1), 0);
}

TEST_F(UI管理器测试, 开始使游戏以原速运行) {
  建();
  m->开始();
  EXPECT_EQ(速度(), 1);
  EXPECT_TRUE(m->开始战斗);
}

// ---- pause ----

struct 暂停情形 {
  const char* 名称;
  bool 开始战斗;
  float 速度;
  // The speed before the pause is not remembered: a battle paused at 2 goes on at 1, and one that
  // has not begun stays at 0.
  float 关闭后;
};

class 暂停菜单测试 : public UI管理器测试, public ::testing::WithParamInterface<暂停情形> {};

// The same call opens and closes the menu. The battle flag is set directly, so the speed and the
// flag can be chosen apart from each other.
TEST_P(暂停菜单测试, 打开时停住关闭时只在开战后恢复原速) {
  const 暂停情形& c = GetParam();
  建({.游戏速度 = c.速度});
  m->开始战斗 = c.开始战斗;
  m->打开暂停菜单();
  EXPECT_TRUE(显示中("Canvas/暂停菜单"));
  EXPECT_EQ(速度(), 0);
  m->打开暂停菜单();
  EXPECT_FALSE(显示中("Canvas/暂停菜单"));
  EXPECT_EQ(速度(), c.关闭后);
  EXPECT_EQ(桥.count("interstitial"), 2) << "one on opening, one on closing";
}

INSTANTIATE_TEST_SUITE_P(情形, 暂停菜单测试,
                         ::testing::Values(暂停情形{"BeforeStart", false, 0, 0}, 暂停情形{"StartedAt1", true, 1, 1},
                                           暂停情形{"StartedAt2", true, 2, 1}),
                         [](const auto& info) { return std::string(info.param.名称); });

// The request for the interstitial comes even though the menu stays shut, so the count rises while
// the speed remains 0.
TEST_F(UI管理器测试, 结束后暂停菜单不再打开) {
  建({.游戏速度 = 1});
  m->游戏失败();
  m->打开暂停菜单();
  EXPECT_FALSE(显示中("Canvas/暂停菜单"));
  EXPECT_EQ(速度(), 0);
  EXPECT_EQ(桥.count("interstitial"), 2) << "the defeat's, and the pause button's all the same";
}

// ---- double speed ----

struct 加速情形 {
  const char* 名称;
  float 速度;
  bool 已结束;
  // The button swaps 1 and 2 and leaves 0 alone, so it cannot end a pause; after the end of the
  // battle it does nothing.
  float 之后;
};

class 加速测试 : public UI管理器测试, public ::testing::WithParamInterface<加速情形> {};

// The default scene name needs no unlocking, so the switch happens within the call and no video is
// requested.
TEST_P(加速测试, 不需解锁的场景直接切换) {
  const 加速情形& c = GetParam();
  建({.场景序号 = 1, .游戏速度 = c.速度});
  m->游戏结束 = c.已结束;
  m->游戏加速();
  EXPECT_EQ(速度(), c.之后);
  EXPECT_EQ(桥.count("rewarded_video"), 0);
}

INSTANTIATE_TEST_SUITE_P(情形, 加速测试,
                         ::testing::Values(加速情形{"PausedStays0", 0, false, 0}, 加速情形{"From1To2", 1, false, 2},
                                           加速情形{"From2To1", 2, false, 1}, 加速情形{"EndedStays", 1, true, 1}),
                         [](const auto& info) { return std::string(info.param.名称); });

// The first press only sends a request. Both the stored unlock and the switch from 1 to 2 wait for
// the video to complete, and the next press goes back to 1 with no new request.
TEST_F(UI管理器测试, 锁定的场景先请求激励视频看完后解锁并切换) {
  建({.场景 = "场景_关卡_郊外白天", .游戏速度 = 1});
  m->游戏加速();
  EXPECT_EQ(桥.count("rewarded_video"), 1);
  EXPECT_EQ(速度(), 1) << "nothing changes until the video is watched";
  EXPECT_EQ(存储->get_int("a3", 0), 0);

  ASSERT_TRUE(桥.complete_video());
  EXPECT_EQ(存储->get_int("a3", 0), 1);
  EXPECT_EQ(速度(), 2);

  m->游戏加速();
  EXPECT_EQ(桥.count("rewarded_video"), 1) << "unlocked for good";
  EXPECT_EQ(速度(), 1);
}

// Locked names stand at places 1 and 6, and free names at 5 and 3. No video is completed, so no
// unlock is stored that could carry over to the next case.
TEST_F(UI管理器测试, 加速的视频锁跟着场景名而不是场景序号) {
  struct 情形 {
    const char* 场景;
    int 序号;
    int 视频;
  };
  for (const 情形& c : {情形{"场景_关卡_后院白天", 1, 1}, 情形{"场景_关卡_郊外黑夜", 6, 1}, 情形{场景名, 5, 0},
                        情形{"场景_无尽_前院白天", 3, 0}}) {
    SCOPED_TRACE(std::string(c.场景) + " at " + std::to_string(c.序号));
    // The recorder is shared by all four rounds, so its requests and pending videos are emptied
    // before each.
    桥.requests.clear();
    桥.videos.clear();
    建({.场景 = c.场景, .场景序号 = c.序号, .游戏速度 = 1});
    m->游戏加速();
    EXPECT_EQ(桥.count("rewarded_video"), c.视频);
    EXPECT_EQ(速度(), c.视频 ? 1 : 2);
    // Ends this round's world first; the next build would otherwise create its world before the
    // old one was released.
    w.reset();
  }
}

TEST_F(UI管理器测试, 已解锁的场景不再请求视频) {
  // The unlock is stored before the scene is built, as it would be from an earlier session.
  存储->set_int("a1", 1);
  建({.场景 = "场景_关卡_前院黑夜", .游戏速度 = 1});
  m->游戏加速();
  EXPECT_EQ(桥.count("rewarded_video"), 0);
  EXPECT_EQ(速度(), 2);
}

// The defeat falls between request and completion. The unlock is still stored, but the speed stays
// at 0, so the ended battle does not start moving again.
TEST_F(UI管理器测试, 视频看完时战斗已结束则只解锁) {
  建({.场景 = "场景_关卡_最终之战", .游戏速度 = 1});
  m->游戏加速();
  m->游戏失败();
  ASSERT_TRUE(桥.complete_video());
  EXPECT_EQ(存储->get_int("a5", 0), 1);
  EXPECT_EQ(速度(), 0);
}

// The callback may run after its manager is destroyed, so it cannot rely on the manager: it writes
// the unlock and leaves the speed of the surviving game manager alone.
TEST_F(UI管理器测试, 场景消失后到达的视频回调只写存储) {
  建({.场景 = "场景_关卡_后院白天", .游戏速度 = 1});
  m->游戏加速();
  w->destroy(&m->object());
  w->step();
  ASSERT_EQ(Mannger_UI管理器::get(), nullptr);
  ASSERT_TRUE(桥.complete_video());
  EXPECT_EQ(存储->get_int("a2", 0), 1);
  EXPECT_EQ(速度(), 1) << "the speed of what is left is not the gone manager's to change";
}

TEST_F(UI管理器测试, 视频回调按场景保存各自的解锁) {
  struct 回调 {
    void (*fn)(Mannger_UI管理器&);
    const char* 键;
  };
  const 回调 all[] = {{[](Mannger_UI管理器& x) { x.aa(); }, "a1"}, {[](Mannger_UI管理器& x) { x.bb(); }, "a2"},
                      {[](Mannger_UI管理器& x) { x.cc(); }, "a3"}, {[](Mannger_UI管理器& x) { x.dd(); }, "a4"},
                      {[](Mannger_UI管理器& x) { x.ee(); }, "a5"}};
  建({.游戏速度 = 1});
  float expect = 1;
  for (const 回调& c : all) {
    SCOPED_TRACE(c.键);
    c.fn(*m);
    // Each callback also presses the speed button once, so the expected speed alternates 2, 1, 2,
    // 1, 2 over the five calls.
    expect = expect == 2 ? 1 : 2;
    EXPECT_EQ(存储->get_int(c.键, 0), 1);
    EXPECT_EQ(速度(), expect);
  }
}

}  // namespace
}  // namespace lb
