// The shipped menu scenes: the main menu's scene switches (with their advertisement),
// the level buttons storing the level id, menu scenes clearing it, the endless-mode
// label and greyed "continue", the host-app pages and the closable hint box.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "menus/main_menu.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "menu_content.h"
#include "menu_fixture.h"
#include "shipped_content.h"

namespace lb {
namespace {

class 主界面测试 : public 菜单夹具 {
 protected:
  void SetUp() override {
    auto c = Content::empty();
    加载菜单内容(*c);
    c->add_scene_json("scenes/unlock.json", 读内容("scenes/unlock.json"));
    c->add_scene_json("scenes/endless_menu.json", 读内容("scenes/endless_menu.json"));
    // Only the names of the scenes the menus lead to matter here.
    加载空场景(*c, {"场景_关卡_前院白天", "场景_关卡_后院白天", "场景_图鉴", "场景_无尽_前院白天", "场景_沙盒", "场景_沙盒_后院",
                   "场景_PVP_前院白天", "场景_挑战_黄金时间"});
    // The level buttons are made from the levels the content has.
    加载空关卡(*c, {"1", "2", "3", "4", "5", "后院1", "黄金时间1"});
    c->set_scene_list({"场景_主界面", "场景_关卡_前院白天", "场景_图鉴", "场景_测试关卡选择", "场景_解锁界面"});
    c->finish();
    开(c);
  }
};

TEST_F(主界面测试, 场景按钮先请求插屏广告再切换场景) {
  struct 用例 {
    const char* 起点;
    const char* 按钮;
    const char* 目标;
  };
  const 用例 表[] = {
      {"场景_主界面", "Canvas/开始冒险", "场景_测试关卡选择"},
      {"场景_主界面", "Canvas/挑战模式", "场景_挑战关卡选择"},
      {"场景_挑战关卡选择", "Canvas/返回", "场景_主界面"},
      {"场景_主界面", "Canvas/图鉴", "场景_图鉴"},
      {"场景_主界面", "Canvas/解锁", "场景_解锁界面"},
      {"场景_测试关卡选择", "Canvas/返回", "场景_主界面"},
      {"场景_解锁界面", "Canvas/返回", "场景_主界面"},
      {"场景_主界面", "Canvas/无尽菜单", "场景_无尽模式"},
      {"场景_主界面", "Canvas/沙盒", "场景_沙盒"},
      {"场景_主界面", "Canvas/沙盒后院", "场景_沙盒_后院"},
      {"场景_主界面", "Canvas/双人对战", "场景_PVP_前院白天"},
      {"场景_无尽模式", "Canvas/返回主菜单", "场景_主界面"},
  };
  for (const 用例& u : 表) {
    SCOPED_TRACE(std::string(u.起点) + " " + u.按钮);
    进入(u.起点);
    host.requests.clear();
    点击(u.按钮);
    EXPECT_EQ(w->scene_name(), u.目标);
    // Counted in the frame of the switch, before the next scene's components start
    // (the unlock screen's popup asks for its own one then).
    EXPECT_EQ(host.count("interstitial"), 1);
  }
}

TEST_F(主界面测试, 场景可按序号加载主界面在首位) {
  const Json list = 读内容("scenes/index.json");
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front().get<std::string>(), "场景_主界面");
  bool 有关卡 = false;
  for (auto& n : list) 有关卡 |= n.get<std::string>() == "场景_关卡_前院白天";
  EXPECT_TRUE(有关卡);

  进入("场景_测试关卡选择");
  w->load_scene(0);
  w->step();
  EXPECT_EQ(w->scene_name(), "场景_主界面");
  EXPECT_EQ(w->scene_index(), 0);
  EXPECT_NE(w->find_component<Data_主界面UI>(), nullptr);
}

TEST_F(主界面测试, 关卡按钮保存关卡号并加载关卡场景且无广告) {
  struct 按钮 {
    const char* 名;
    const char* 关卡;
    const char* 场景;
  } 表[] = {{"前院/第1关", "1", "场景_关卡_前院白天"},
            {"前院/第2关", "2", "场景_关卡_前院白天"},
            {"前院/第3关", "3", "场景_关卡_前院白天"},
            {"前院/第5关", "5", "场景_关卡_前院白天"},
            {"后院/第1关", "后院1", "场景_关卡_后院白天"}};
  for (const 按钮& b : 表) {
    SCOPED_TRACE(b.名);
    进入("场景_测试关卡选择");
    EXPECT_FALSE(settings->has_key("关卡"));
    host.requests.clear();
    点击(std::string("Canvas/关卡/") + b.名);
    EXPECT_EQ(w->scene_name(), b.场景);
    EXPECT_EQ(settings->get_string("关卡"), b.关卡);
    EXPECT_TRUE(host.requests.empty());
  }
}

TEST_F(主界面测试, 菜单场景打开时清除关卡号) {
  for (const char* scene : {"场景_主界面", "场景_测试关卡选择", "场景_挑战关卡选择", "场景_解锁界面"}) {
    SCOPED_TRACE(scene);
    settings->set_string("关卡", "2");
    进入(scene);
    EXPECT_FALSE(settings->has_key("关卡"));
  }
  // A battle entered straight from a menu has no level id, until a level button sets it.
  进入("场景_测试关卡选择");
  点击("Canvas/关卡/前院/第3关");
  EXPECT_EQ(settings->get_string("关卡"), "3");
}

TEST_F(主界面测试, 无尽最高波数与继续按钮随存档) {
  struct 用例 {
    int 最大波数;  // < 0: no key
    int 存档;      // < 0: no key
    const char* 文字;
    bool 可继续;
  };
  const 用例 表[] = {
      {-1, -1, "历史最高： 0 波", false},
      {12, 0, "历史最高： 12 波", false},
      {7, 1, "历史最高： 7 波", true},
  };
  for (const 用例& u : 表) {
    SCOPED_TRACE(u.文字);
    settings->delete_all();
    if (u.最大波数 >= 0) settings->set_int("无尽_最大波数", u.最大波数);
    if (u.存档 >= 0) settings->set_int("无尽存档", u.存档);
    进入("场景_主界面");
    auto* ui = w->find_component<Data_主界面UI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->无尽最高波数 && ui->无尽_UI_继续游戏 && ui->无尽_UI_新游戏);
    EXPECT_EQ(ui->无尽最高波数->text, u.文字);
    EXPECT_EQ(ui->无尽_UI_继续游戏->interactable, u.可继续);
    EXPECT_TRUE(ui->无尽_UI_新游戏->interactable);
  }
  // Greyed stays greyed: a save made later doesn't bring it back in this visit.
  settings->delete_all();
  进入("场景_主界面");
  settings->set_int("无尽存档", 1);
  settings->set_int("无尽_最大波数", 3);
  w->step();
  auto* ui = w->find_component<Data_主界面UI>();
  EXPECT_FALSE(ui->无尽_UI_继续游戏->interactable);
  EXPECT_EQ(ui->无尽最高波数->text, "历史最高： 3 波");
}

TEST_F(主界面测试, 无尽按钮开新局继续存档或进下一波) {
  struct 用例 {
    const char* 场景;
    const char* 按钮;
    int 存档波数;  // < 0: no key
    int 当前波数;  // < 0: no key
    int 之后波数;
    const char* 关卡;
  };
  const 用例 表[] = {
      {"场景_主界面", "Canvas/无尽/新游戏", 6, 9, 1, "无尽_一阶段1"},
      {"场景_主界面", "Canvas/无尽/继续游戏", 6, 9, 6, "无尽_三阶段2"},
      {"场景_主界面", "Canvas/无尽/继续游戏", -1, 9, 1, "无尽_一阶段1"},
      {"场景_无尽模式", "Canvas/继续游戏", 25, 3, 25, "无尽_六阶段3"},
      {"场景_无尽模式", "Canvas/下一波", 6, 40, 40, "无尽_六阶段4"},
      {"场景_无尽模式", "Canvas/新游戏", 6, 40, 1, "无尽_一阶段1"},
  };
  for (const 用例& u : 表) {
    SCOPED_TRACE(std::string(u.场景) + " " + u.按钮);
    settings->delete_all();
    if (u.存档波数 >= 0) settings->set_int("无尽_存档波数", u.存档波数);
    if (u.当前波数 >= 0) settings->set_int("无尽_当前波数", u.当前波数);
    进入(u.场景);
    host.requests.clear();
    点击(u.按钮);
    EXPECT_EQ(w->scene_name(), "场景_无尽_前院白天");
    EXPECT_EQ(settings->get_int("无尽_当前波数"), u.之后波数);
    EXPECT_EQ(settings->get_string("关卡"), u.关卡);
    EXPECT_TRUE(host.requests.empty()) << "the endless buttons show no advertisement";
  }
}

TEST_F(主界面测试, 跳关按钮只对打过且在当前波数之后的波数可用) {
  struct 用例 {
    int 当前波数;  // < 0: no key
    int 最大波数;  // < 0: no key
    bool 可用;
  };
  // The button of wave 10.
  const 用例 表[] = {{3, 12, true}, {1, 12, false}, {-1, 12, false}, {2, 10, true},
                     {10, 12, false}, {3, 9, false}, {3, -1, false}};
  for (const 用例& u : 表) {
    SCOPED_TRACE(std::to_string(u.当前波数) + " best " + std::to_string(u.最大波数));
    settings->delete_all();
    if (u.当前波数 >= 0) settings->set_int("无尽_当前波数", u.当前波数);
    if (u.最大波数 >= 0) settings->set_int("无尽_最大波数", u.最大波数);
    进入("场景_无尽模式");
    Button* b = w->find("Canvas/跳到10")->get<Button>();
    EXPECT_EQ(b->interactable, u.可用);
    EXPECT_FALSE(w->find("Canvas/跳到20")->get<Button>()->interactable) << "never reached";
  }
  // Nothing disables it again; pressing it jumps to its wave.
  settings->set_int("无尽_当前波数", 3);
  settings->set_int("无尽_最大波数", 12);
  进入("场景_无尽模式");
  settings->set_int("无尽_当前波数", 1);
  w->step();
  EXPECT_TRUE(w->find("Canvas/跳到10")->get<Button>()->interactable);
  点击("Canvas/跳到10");
  EXPECT_EQ(settings->get_int("无尽_当前波数"), 10);
  EXPECT_EQ(settings->get_string("关卡"), "无尽_四阶段3");
  EXPECT_EQ(w->scene_name(), "场景_无尽_前院白天");
}

TEST_F(主界面测试, 隐私更多游戏退出转给宿主) {
  const std::pair<const char*, const char*> 表[] = {
      {"Canvas/隐私", "privacy"}, {"Canvas/更多游戏", "more_games"}, {"Canvas/退出", "quit"}};
  for (auto [按钮, 请求] : 表) {
    SCOPED_TRACE(按钮);
    进入("场景_主界面");
    host.requests.clear();
    点击(按钮);
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0], 请求);
    EXPECT_EQ(w->scene_name(), "场景_主界面");
  }
}

TEST_F(主界面测试, 提示框按钮关闭提示框) {
  进入("场景_测试关卡选择");
  ASSERT_NE(w->find("Canvas/提示框"), nullptr);
  点击("Canvas/提示框/关闭");
  EXPECT_EQ(w->find("Canvas/提示框"), nullptr);
  // The rest of the menu stays.
  EXPECT_NE(w->find("Canvas/关卡/前院/第1关"), nullptr);
}

// Menus without the endless widgets skip them instead of failing.
TEST_F(主界面测试, 缺少控件的场景照常运行) {
  进入("场景_解锁界面");
  auto* ui = w->find_component<Data_主界面UI>();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->无尽最高波数);
  w->run_frames(3);
  EXPECT_EQ(w->scene_name(), "场景_解锁界面");
}

}  // namespace
}  // namespace lb
