// The shipped unlock screen: covers rebuilt from the stored flags, items bought for 3
// "taiyang" each (refused with a 2 s hint when short), rewarded videos worth 2 even
// when they finish after the screen is gone, and the popup's interstitial.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "menus/unlock.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "shipped_content.h"

namespace lb {
namespace {

// Drives the unlock screen built from the shipped scenes and templates, and checks what it stores,
// what it shows and what it asks of the host. The fixture loads the screen, finds covers and
// labels by path and fires button bindings directly. A click runs no frame, so a handler's effect
// can be checked at once, and the tests step the world where time or a scene change matters. The
// settings belong to the fixture rather than the world, so flags and currency survive reopening
// the screen within a test.
constexpr float kDt = 0.05f;

class 解锁测试 : public ::testing::Test {
 protected:
  std::unique_ptr<Settings> settings = Settings::in_memory();
  RecordingHostBridge host;
  std::unique_ptr<World> w;

  void SetUp() override {
    auto c = Content::empty();
    c->add_layers_json("layers.json", 读内容("layers.json"));
    c->add_pictures_json("pictures/almanac.json", 读内容("pictures/almanac.json"));
    c->add_pictures_json("pictures/menus.json", 读内容("pictures/menus.json"));
    c->add_sounds_json("sounds/music.json", 读内容("sounds/music.json"));
    c->add_templates_json("templates/almanac.json", 读内容("templates/almanac.json"));
    c->add_templates_json("templates/menus.json", 读内容("templates/menus.json"));
    c->add_scene_json("scenes/main_menu.json", 读内容("scenes/main_menu.json"));
    c->add_scene_json("scenes/unlock.json", 读内容("scenes/unlock.json"));
    // The main menu is listed because the back button leads there, and the test that leaves the
    // screen checks the arrival.
    c->set_scene_list({"场景_主界面", "场景_解锁界面"});
    c->finish();
    WorldOptions opts;
    opts.content = c;
    opts.settings = settings.get();
    opts.host = &host;
    opts.frame_dt = kDt;
    w = std::make_unique<World>(opts);
  }
  // The world was given bare pointers to the settings and the host, so it goes while both still
  // exist.
  void TearDown() override { w.reset(); }

  jiesuo* 打开() {
    w->load_scene_now("场景_解锁界面");
    w->step();
    auto* j = w->find_component<jiesuo>();
    // An ASSERT cannot be used in a function that returns a value, so after a failure here the
    // caller still receives null.
    EXPECT_NE(j, nullptr);
    return j;
  }
  Object* 遮罩(int i) { return w->find("Canvas/物品/物品" + std::to_string(i) + "/遮罩"); }
  void 点击(Object* o) {
    ASSERT_NE(o, nullptr);
    invoke_all(*w, o->get<Button>()->on_click);
  }
  // The cover itself carries the buy button, so an item is bought by clicking what hides it.
  void 买(int i) { 点击(遮罩(i)); }
  std::string 货币文字() { return w->find("Canvas/货币/数值")->get<Text>()->text; }
  bool 提示中() { return w->find("Canvas/提示")->active_self(); }
};

TEST_F(解锁测试, 打开时按存储的标记去掉遮罩) {
  settings->set_int("taiyang", 5);
  for (const char* k : {"0", "7", "20"}) settings->set_int(k, 1);
  settings->set_int("3", 2);  // only 1 means unlocked
  jiesuo* j = 打开();
  ASSERT_NE(j, nullptr);
  for (int i = 0; i < jiesuo::物品数; ++i) {
    SCOPED_TRACE(i);
    // Slot i of the screen's array must hold the cover of item i, or a purchase would uncover a
    // different item from the one it stores.
    ASSERT_TRUE(j->gg[static_cast<size_t>(i)] == 遮罩(i));
    EXPECT_EQ(遮罩(i)->active_self(), !(i == 0 || i == 7 || i == 20));
  }
  EXPECT_EQ(货币文字(), "5");
  EXPECT_FALSE(提示中());
}

TEST_F(解锁测试, 每件物品花费3个阳光) {
  struct 用例 {
    int 起始;
    int 物品;
    int 剩余;
  };
  const 用例 表[] = {{3, 7, 0}, {10, 0, 7}, {4, 20, 1}};
  for (const 用例& u : 表) {
    SCOPED_TRACE(u.物品);
    // The settings outlast each case: without this, item 7's flag from the first case would keep
    // it uncovered in the second and fail the check after reopening.
    settings->delete_all();
    settings->set_int("taiyang", u.起始);
    打开();
    买(u.物品);
    // At once, without waiting for a frame.
    EXPECT_EQ(settings->get_int("taiyang"), u.剩余);
    EXPECT_EQ(settings->get_int(std::to_string(u.物品)), 1);
    EXPECT_FALSE(遮罩(u.物品)->active_self());
    EXPECT_EQ(货币文字(), std::to_string(u.剩余));
    EXPECT_FALSE(提示中());
    // Reopening keeps it uncovered, and only it.
    打开();
    for (int i = 0; i < jiesuo::物品数; ++i) EXPECT_EQ(遮罩(i)->active_self(), i != u.物品) << i;
  }
}

TEST_F(解锁测试, 全部物品的标记键为十进制序号) {
  // Buying N items takes 3N of these 3N + 1, and the 1 left over is too little for another
  // purchase.
  settings->set_int("taiyang", 3 * jiesuo::物品数 + 1);
  打开();
  for (int i = 0; i < jiesuo::物品数; ++i) 买(i);
  for (int i = 0; i < jiesuo::物品数; ++i) {
    EXPECT_EQ(settings->get_int(std::to_string(i)), 1) << i;
    EXPECT_FALSE(遮罩(i)->active_self()) << i;
  }
  EXPECT_FALSE(settings->has_key("00"));
  EXPECT_FALSE(settings->has_key("21"));
  EXPECT_EQ(settings->get_int("taiyang"), 1);
  EXPECT_EQ(货币文字(), "1");
  // Now short of currency: the next item is refused.
  w->find_component<jiesuo>()->jiechu(5);
  EXPECT_TRUE(提示中());
  EXPECT_EQ(settings->get_int("taiyang"), 1);
}

TEST_F(解锁测试, 阳光不足时提示两秒且不改变任何东西) {
  settings->set_int("taiyang", 2);
  打开();
  买(4);
  EXPECT_TRUE(提示中());
  EXPECT_EQ(settings->get_int("taiyang"), 2);
  EXPECT_FALSE(settings->has_key("4"));
  EXPECT_TRUE(遮罩(4)->active_self());
  EXPECT_EQ(货币文字(), "2");
  // At 0.05 s a frame this is 38 frames, or 1.9 s; the 4 frames below make it 2.1 s, so the hint
  // has to vanish between the two checks.
  w->run_frames(static_cast<int>(1.9f / kDt));
  EXPECT_TRUE(提示中());
  w->run_frames(static_cast<int>(0.2f / kDt));
  EXPECT_FALSE(提示中());
}

TEST_F(解锁测试, 看完视频加2个阳光) {
  settings->set_int("taiyang", 1);
  打开();
  // Opening the screen already made the popup request its interstitial, and that entry would spoil
  // the exact comparison below.
  host.requests.clear();
  点击(w->find("Canvas/看视频"));
  EXPECT_EQ(host.requests, std::vector<std::string>{"rewarded_video"});
  // Nothing until the video is watched to the end.
  w->run_frames(5);
  EXPECT_EQ(settings->get_int("taiyang"), 1);
  ASSERT_TRUE(host.complete_video());
  EXPECT_EQ(settings->get_int("taiyang"), 3);
  EXPECT_EQ(货币文字(), "3");
  // Enough now for one item.
  买(9);
  EXPECT_EQ(settings->get_int("taiyang"), 0);
  EXPECT_EQ(settings->get_int("9"), 1);
}

TEST_F(解锁测试, 离开界面后完成的视频只改变存储的阳光) {
  settings->set_int("taiyang", 4);
  打开();
  // Two videos are left pending, and the screen's component is gone when they finish, so each
  // reward must reach the settings without it: 4 + 2 + 2 = 8.
  点击(w->find("Canvas/看视频"));
  点击(w->find("Canvas/看视频"));
  点击(w->find("Canvas/返回"));
  w->run_frames(2);
  ASSERT_EQ(w->scene_name(), "场景_主界面");
  ASSERT_EQ(w->find_component<jiesuo>(), nullptr);
  ASSERT_TRUE(host.complete_video());
  ASSERT_TRUE(host.complete_video());
  EXPECT_EQ(settings->get_int("taiyang"), 8);
  // And the next visit shows it.
  打开();
  EXPECT_EQ(货币文字(), "8");
}

TEST_F(解锁测试, 弹窗创建时请求插屏广告并可关闭) {
  打开();
  EXPECT_EQ(host.count("interstitial"), 1);
  Object* 弹窗 = w->find("Canvas/弹窗");
  ASSERT_NE(弹窗, nullptr);
  EXPECT_TRUE(弹窗->active_self());
  点击(w->find("Canvas/弹窗/关闭"));
  EXPECT_FALSE(弹窗->active_self());
  w->run_frames(3);
  EXPECT_EQ(host.count("interstitial"), 1);
}

}  // namespace
}  // namespace lb
