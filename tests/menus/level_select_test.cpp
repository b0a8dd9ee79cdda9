// The shipped level select and challenge select: every level the content has is a button
// of its battlefield, in play order, so levels added later appear without a scene edit;
// each button starts its level in its battlefield's scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/script.h"
#include "menus/level_select.h"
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

// The level ids of the shipped level files ("刷怪器_" + id), in file order.
std::vector<std::string> 发行关卡() {
  std::vector<std::string> ids;
  const std::filesystem::path dir = std::filesystem::path(LB_TEST_DIR) / ".." / "content" / "levels";
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".json") continue;
    const Json file = 读内容("levels/" + e.path().filename().string());
    for (const auto& [name, _] : file.items())
      if (name.rfind("刷怪器_", 0) == 0) ids.push_back(name.substr(std::string("刷怪器_").size()));
  }
  return ids;
}

const char* const 战场场景[] = {"场景_关卡_前院白天",   "场景_关卡_前院黑夜",         "场景_关卡_后院白天",
                                "场景_关卡_郊外白天",   "场景_关卡_郊外黑夜",         "场景_关卡_最终之战",
                                "场景_关卡_郊外黑夜本末倒置", "场景_挑战_黄金时间", "场景_挑战_病毒性扩散",
                                "场景_挑战_蘑菇派对"};

class 关卡选择测试 : public 菜单夹具 {
 protected:
  std::shared_ptr<Content> c;

  // The menus with stand-ins for the battlefields; the levels are the given ids, each
  // with no waves (only their names matter to the menus).
  void 载入(const std::vector<std::string>& 关卡, const Json& 关卡选择 = 读内容("scenes/level_select.json")) {
    c = Content::empty();
    加载菜单内容(*c, 关卡选择);
    加载空场景(*c, std::vector<std::string>(std::begin(战场场景), std::end(战场场景)));
    加载空关卡(*c, 关卡);
    c->set_scene_list({"场景_主界面", "场景_测试关卡选择", "场景_挑战关卡选择"});
    c->finish();
    开(c);
  }
  // The names of a battlefield's buttons, in the order they were laid out.
  std::vector<std::string> 按钮(const std::string& 战场) {
    std::vector<std::string> out;
    Object* row = w->find("Canvas/关卡/" + 战场);
    EXPECT_NE(row, nullptr) << 战场;
    if (!row) return out;
    for (Object* o : row->children())
      if (o->get<Button>() && o->name().rfind("第", 0) == 0) out.push_back(o->name());
    return out;
  }
};

struct 战场行 {
  const char* 场景名;  // the select screen
  const char* 战场;    // its row
  const char* 前缀;    // the row's level ids
};
const 战场行 全部战场[] = {
    {"场景_测试关卡选择", "前院", ""},           {"场景_测试关卡选择", "前院黑夜", "黑夜"},
    {"场景_测试关卡选择", "后院", "后院"},       {"场景_测试关卡选择", "郊外", "郊外"},
    {"场景_测试关卡选择", "郊外黑夜", "郊外黑夜"}, {"场景_测试关卡选择", "最终之战", "最终之战"},
    {"场景_测试关卡选择", "本末倒置", "本末倒置"}, {"场景_挑战关卡选择", "黄金时间", "黄金时间"},
    {"场景_挑战关卡选择", "病毒性扩散", "病毒性扩散"}, {"场景_挑战关卡选择", "蘑菇派对", "蘑菇派对"},
};

// Every shipped level but the endless stages is one button of one battlefield, and each
// battlefield's buttons run in play order (the front yard's fifth level before the backyard).
TEST_F(关卡选择测试, EveryShippedLevelIsAButtonOfItsBattlefieldInPlayOrder) {
  const std::vector<std::string> ids = 发行关卡();
  载入(ids);
  std::multiset<std::string> listed;
  float 上一行 = 1e9f;
  for (const 战场行& r : 全部战场) {
    SCOPED_TRACE(r.战场);
    进入(r.场景名);
    const std::vector<std::string> 关卡 = Data_关卡列表::关卡(*c, r.前缀);
    std::vector<std::string> 期望;
    for (size_t i = 0; i < 关卡.size(); ++i) 期望.push_back("第" + std::to_string(i + 1) + "关");
    EXPECT_FALSE(关卡.empty()) << "each battlefield has a level";
    EXPECT_EQ(按钮(r.战场), 期望);
    for (auto& id : 关卡) listed.insert(id);
    // Battlefields stack down the screen in the order of the scene table.
    const float y = w->find("Canvas/关卡/" + std::string(r.战场))->transform().local_position().y;
    if (std::string(r.场景名) == "场景_测试关卡选择") {
      EXPECT_LT(y, 上一行);
    }
    上一行 = y;
  }
  for (const std::string& id : ids) {
    if (id.rfind("无尽_", 0) == 0) continue;
    EXPECT_EQ(listed.count(id), 1u) << "level " << id;
  }
  进入("场景_测试关卡选择");
  EXPECT_EQ(w->find("Canvas/关卡/前院/第5关")->get_in_children<Text>()->text, "第 5 关");
}

TEST_F(关卡选择测试, AButtonStoresItsLevelAndLoadsItsBattlefieldWithoutAnAdvertisement) {
  载入(发行关卡());
  struct 例 {
    const char* 场景名;
    const char* 按钮;
    const char* 关卡;
    const char* 战场场景;
  } 表[] = {
      {"场景_测试关卡选择", "前院/第5关", "5", "场景_关卡_前院白天"},
      {"场景_测试关卡选择", "前院黑夜/第1关", "黑夜1", "场景_关卡_前院黑夜"},
      {"场景_测试关卡选择", "后院/第1关", "后院1", "场景_关卡_后院白天"},
      {"场景_测试关卡选择", "郊外/第1关", "郊外1", "场景_关卡_郊外白天"},
      {"场景_测试关卡选择", "郊外黑夜/第1关", "郊外黑夜1", "场景_关卡_郊外黑夜"},
      {"场景_测试关卡选择", "最终之战/第1关", "最终之战1", "场景_关卡_最终之战"},
      {"场景_测试关卡选择", "本末倒置/第1关", "本末倒置1", "场景_关卡_郊外黑夜本末倒置"},
      {"场景_挑战关卡选择", "黄金时间/第1关", "黄金时间1", "场景_挑战_黄金时间"},
      {"场景_挑战关卡选择", "病毒性扩散/第1关", "病毒性扩散1", "场景_挑战_病毒性扩散"},
      {"场景_挑战关卡选择", "蘑菇派对/第1关", "蘑菇派对1", "场景_挑战_蘑菇派对"},
      {"场景_测试关卡选择", "本末倒置/第3关", "本末倒置3", "场景_关卡_郊外黑夜本末倒置"},
      {"场景_挑战关卡选择", "病毒性扩散/第2关", "病毒性扩散2", "场景_挑战_病毒性扩散"},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.按钮);
    进入(e.场景名);
    EXPECT_FALSE(settings->has_key("关卡")) << "the select screens clear the level id";
    host.requests.clear();
    点击(std::string("Canvas/关卡/") + e.按钮);
    EXPECT_EQ(w->scene_name(), e.战场场景);
    EXPECT_EQ(settings->get_string("关卡"), e.关卡);
    EXPECT_TRUE(host.requests.empty());
  }
}

// New levels join their battlefield by their id alone, ordered by number (10 after 9), and
// ids that only start like another battlefield's stay out of it.
TEST_F(关卡选择测试, LevelsAddedLaterAppearInNumberOrderAndOnlyInTheirOwnBattlefield) {
  载入({"1", "2", "10", "6", "后院1", "后院01", "郊外1", "郊外黑夜1", "郊外黑夜2", "无尽_一阶段1", "黄金时间2"});
  进入("场景_测试关卡选择");
  EXPECT_EQ(按钮("前院"), (std::vector<std::string>{"第1关", "第2关", "第6关", "第10关"}));
  EXPECT_EQ(按钮("后院"), (std::vector<std::string>{"第1关"}));
  EXPECT_EQ(按钮("郊外"), (std::vector<std::string>{"第1关"}));
  EXPECT_EQ(按钮("郊外黑夜"), (std::vector<std::string>{"第1关", "第2关"}));
  点击("Canvas/关卡/前院/第10关");
  EXPECT_EQ(settings->get_string("关卡"), "10");
  // A battlefield the content has no level for is left off the screen.
  进入("场景_测试关卡选择");
  EXPECT_FALSE(w->find("Canvas/关卡/前院黑夜")->active());
  EXPECT_TRUE(w->find("Canvas/关卡/前院")->active());
  进入("场景_挑战关卡选择");
  EXPECT_EQ(按钮("黄金时间"), (std::vector<std::string>{"第2关"}));
  EXPECT_FALSE(w->find("Canvas/关卡/蘑菇派对")->active());
}

// A battlefield with more levels than a row holds turns page by page; a script's click on
// a button out of sight turns to its page first.
TEST_F(关卡选择测试, ALongBattlefieldTurnsPageByPage) {
  std::vector<std::string> ids;
  for (int i = 1; i <= 12; ++i) ids.push_back(std::to_string(i));
  载入(ids);
  进入("场景_测试关卡选择");
  auto* 列表 = w->find("Canvas/关卡/前院")->get<Data_关卡列表>();
  ASSERT_NE(列表, nullptr);
  EXPECT_EQ(列表->页数(), 2);
  EXPECT_TRUE(w->find("Canvas/关卡/前院/翻页")->active());
  EXPECT_FALSE(w->find("Canvas/关卡/后院/翻页")->active_self()) << "one page needs no page buttons";
  EXPECT_TRUE(w->find("Canvas/关卡/前院/第8关")->active());
  EXPECT_FALSE(w->find("Canvas/关卡/前院/第9关")->active());
  点击("Canvas/关卡/前院/翻页/下一页");
  EXPECT_EQ(w->find("Canvas/关卡/前院/翻页/页码")->get<Text>()->text, "2/2");
  EXPECT_TRUE(w->find("Canvas/关卡/前院/第12关")->active());
  EXPECT_FALSE(w->find("Canvas/关卡/前院/第1关")->active());
  点击("Canvas/关卡/前院/翻页/下一页");  // the pages wrap
  EXPECT_TRUE(w->find("Canvas/关卡/前院/第1关")->active());

  app::Script s = app::parse_script(Json::parse(R"({"steps": [{"frame": 0, "click": "Canvas/关卡/前院/第11关"}]})"), "t.json");
  app::ScriptPlayer player(s);
  player.apply(*w, 0);
  w->run_frames(3);
  EXPECT_EQ(settings->get_string("关卡"), "11");
  EXPECT_EQ(w->scene_name(), "场景_关卡_前院白天");
}

// A row whose press would not start a level (a scene switch, say) makes no buttons and says
// so on stderr, rather than loading a scene named after a level.
// The hint box greets the player over the select screen without hiding a level, a page
// button or the way back: it leaves every other widget of the screen clear.
TEST_F(关卡选择测试, TheHintBoxCoversNoLevelNorAnyControl) {
  // Every battlefield with a full page of levels: the box must leave room for them all.
  std::vector<std::string> ids = 发行关卡();
  for (const 战场行& r : 全部战场)
    for (int n = 1; n <= 8; ++n) ids.push_back(std::string(r.前缀) + std::to_string(n));
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  载入(ids);
  进入("场景_测试关卡选择");
  Object* 提示 = w->find("Canvas/提示框");
  ASSERT_NE(提示, nullptr);
  const Rect 框 = 提示->get<Image>()->rect_screen(*w);
  auto 相交 = [](const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  int 按钮数 = 0;
  std::function<void(Object*)> 查 = [&](Object* o) {
    if (o == 提示) return;
    if (Button* b = o->get<Button>(); b && o->active_self()) {
      const Widget* wd = o->get<Image>();
      if (wd) {
        ++按钮数;
        EXPECT_FALSE(相交(框, wd->rect_screen(*w))) << o->name();
      }
    }
    for (Object* c : o->children()) 查(c);
  };
  查(w->find("Canvas"));
  EXPECT_GT(按钮数, 10) << "the levels' buttons were looked at";
}

TEST_F(关卡选择测试, ARowBoundToSomethingOtherThanALevelSwitcherMakesNoButtons) {
  Json scene = 读内容("scenes/level_select.json");
  for (auto& o : scene["objects"])
    if (o["name"] == "Canvas")
      for (auto& k : o["children"])
        if (k["name"] == "关卡") k["children"][0]["components"]["Data_关卡列表"]["开始关卡"]["method"] = "切换场景";
  载入(发行关卡(), scene);
  testing::internal::CaptureStderr();
  进入("场景_测试关卡选择");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(按钮("前院").empty());
  EXPECT_FALSE(w->find("Canvas/关卡/前院")->active());
  EXPECT_NE(err.find("开始关卡"), std::string::npos) << err;
  std::vector<std::string> 后院;
  for (size_t i = 1; i <= Data_关卡列表::关卡(*c, "后院").size(); ++i) 后院.push_back("第" + std::to_string(i) + "关");
  EXPECT_FALSE(后院.empty());
  EXPECT_EQ(按钮("后院"), 后院) << "the other rows keep their buttons";
}

}  // namespace
}  // namespace lb
