// The first level of the front yard by day, played through its real scene by input:
// won with peashooters, lost without plants, cards paying and recharging, refused
// cards, the shovel, pause and double speed, and the demo replayed to the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/script.h"
#include "app/sim.h"
#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "battlefield/spawner.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "case_names.h"
#include "sanitizer_sample.h"

namespace lb {
namespace {

constexpr float kDt = 1.0f / 60.0f;
const char* const 场景名 = "场景_关卡_前院白天";

std::shared_ptr<const Content> 内容() {
  static std::shared_ptr<const Content> c = Content::load(Content::default_dir());
  return c;
}

class 前院关卡 : public ::testing::Test {
 public:
  std::unique_ptr<Settings> settings = Settings::in_memory();
  RecordingHostBridge host;
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;
  Mannger_UI管理器* ui = nullptr;
  Data_刷怪器* sp = nullptr;

  void 开局(const std::string& 关卡 = "1") {
    settings->set_string("关卡", 关卡);
    WorldOptions o;
    o.content = 内容();
    o.frame_dt = kDt;
    o.seed = 3;
    o.settings = settings.get();
    o.host = &host;
    w = std::make_unique<World>(o);
    w->load_scene_now(场景名);
    w->step();
    gm = Mannger_游戏管理器::get();
    ui = Mannger_UI管理器::get();
    sp = w->find_component<Data_刷怪器>();
    ASSERT_TRUE(gm && ui && sp);
  }

  void 运行秒(float s) { w->run_frames(static_cast<int>(s / kDt + 0.5f)); }
  template <class F>
  bool 运行直到(F&& done, float limit) {
    for (int i = 0; i < static_cast<int>(limit / kDt) && !done(); ++i) w->step();
    return done();
  }

  // A click through the pointer, as a player's: it lands over the next frames.
  void 点击(const std::string& path) {
    Object* o = w->find(path);
    ASSERT_NE(o, nullptr) << path;
    auto* wd = o->get<Widget>();
    ASSERT_NE(wd, nullptr) << path;
    w->ui().click(*w, *wd);
    w->run_frames(3);
  }
  // Taps the grid cell of column c and row r (rows from the top).
  void 点格子(int c, int r) {
    Vec2 p{-8.4f + 2.1f * static_cast<float>(c - 1), 4.5f - 2.5f * static_cast<float>(r - 1)};
    Camera* cam = Camera::main_camera(*w);
    ASSERT_NE(cam, nullptr);
    w->input().tap(cam->world_to_screen(p, w->screen_width(), w->screen_height()));
    w->run_frames(3);
  }

  Data_卡槽* 豌豆卡() { return ui->UI_卡牌框集.empty() ? nullptr : ui->UI_卡牌框集[0].get(); }
  void 选卡并开始() {
    点击("Canvas/选卡面板/选择卡牌框/卡槽_豌豆射手");
    点击("Canvas/选卡面板/开始按钮");
    运行秒(2);
  }
  // Waits until the bar's card is charged, then plants it.
  void 种豌豆(int c, int r) {
    ASSERT_TRUE(运行直到([&] { return 豌豆卡()->已充能(); }, 20));
    点击("Canvas/卡牌框/卡牌框");
    点格子(c, r);
  }
  std::vector<Data_单位主属性*> 阵营单位(int camp) {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->判断_阵营 == camp && !d->object().destroy_pending()) out.push_back(d);
    return out;
  }
  int 正在播放(const std::string& clip) {
    int n = 0;
    for (auto* s : w->find_components<AudioSource>())
      if (s->clip.name == clip && s->is_playing()) ++n;
    return n;
  }
};

TEST_F(前院关卡, TheFirstLevelIsWonWithPeashootersInTheMiddleRow) {
  settings->set_int("taiyang", 3);
  开局();
  EXPECT_EQ(gm->游戏属性_游戏速度, 0);  // nothing runs while the cards are chosen
  EXPECT_EQ(sp->最大波数, 4);
  选卡并开始();
  EXPECT_EQ(gm->游戏属性_游戏速度, 1);
  ui->资源_阳光 = 400;  // enough sun for the whole row; collecting it is the demo's part
  for (int c = 1; c <= 3; ++c) 种豌豆(c, 3);
  EXPECT_EQ(阵营单位(1).size(), 3u);
  ASSERT_TRUE(运行直到([&] { return sp->已胜利(); }, 240));
  EXPECT_EQ(sp->波数, 4);
  EXPECT_TRUE(阵营单位(2).empty());
  EXPECT_EQ(gm->游戏属性_游戏速度, 0);
  EXPECT_TRUE(ui->游戏结束);
  EXPECT_TRUE(w->find("Canvas/胜利面板")->active_self());
  EXPECT_FALSE(w->find("Canvas/失败面板")->active_self());
  运行秒(3);
  EXPECT_EQ(settings->get_int("taiyang"), 5);
  EXPECT_EQ(host.count("interstitial"), 0);
}

TEST_F(前院关卡, TheFirstLevelIsLostOnceWithoutPlants) {
  settings->set_int("taiyang", 3);
  开局();
  选卡并开始();
  点击("Canvas/加速按钮");
  EXPECT_EQ(gm->游戏属性_游戏速度, 2);
  // The row's lawnmower takes the first zombie; a later one walks through.
  ASSERT_TRUE(运行直到([&] { return ui->游戏结束; }, 150));
  EXPECT_EQ(gm->游戏属性_游戏速度, 0);
  EXPECT_TRUE(w->find("Canvas/失败面板")->active_self());
  运行秒(5);
  EXPECT_EQ(host.count("interstitial"), 1);
  EXPECT_FALSE(sp->已胜利());
  EXPECT_FALSE(w->find("Canvas/胜利面板")->active_self());
  EXPECT_EQ(settings->get_int("taiyang"), 3);
}

TEST_F(前院关卡, PlacingACardSpendsItsPriceAndRestartsItsRecharge) {
  开局();
  选卡并开始();
  Data_卡槽* card = 豌豆卡();
  ASSERT_NE(card, nullptr);
  int money = ui->资源_阳光;
  种豌豆(1, 3);
  auto plants = 阵营单位(1);
  ASSERT_EQ(plants.size(), 1u);
  EXPECT_EQ(plants[0]->标签, "豌豆射手");
  EXPECT_NEAR(plants[0]->transform().position().x, -8.4f, 1e-4f);
  EXPECT_NEAR(plants[0]->transform().position().y, -1.0f, 1e-4f);
  EXPECT_EQ(ui->资源_阳光, money - card->资源_价格);
  EXPECT_FALSE(card->已充能());
  EXPECT_LT(card->冷却_当前值, 0.2f);
  EXPECT_FALSE(ui->全局_当前选择卡槽);
  // It charges again over its recharge time, in game time.
  float full = card->冷却_上限值;
  EXPECT_GT(full, 0);
  运行秒(full - 0.5f);
  EXPECT_FALSE(card->已充能());
  运行秒(1);
  EXPECT_TRUE(card->已充能());
}

TEST_F(前院关卡, AnUnaffordableOrUnchargedCardIsRefusedWithTheErrorSound) {
  struct Case {
    const char* what;
    bool planted_before;
    int money;
  } cases[] = {{"unaffordable", false, 50}, {"uncharged", true, 1000}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    开局();
    选卡并开始();
    if (c.planted_before) 种豌豆(1, 3);
    ASSERT_TRUE(运行直到([&] { return c.planted_before || 豌豆卡()->已充能(); }, 20));
    ui->资源_阳光 = c.money;
    size_t plants = 阵营单位(1).size();
    int errors = 正在播放("音效_错误");
    点击("Canvas/卡牌框/卡牌框");
    EXPECT_EQ(正在播放("音效_错误"), errors + 1);
    EXPECT_FALSE(ui->全局_当前选择卡槽);
    点格子(2, 3);
    EXPECT_EQ(阵营单位(1).size(), plants);
    EXPECT_EQ(ui->资源_阳光, c.money);
  }
}

TEST_F(前院关卡, TheShovelRemovesAPlant) {
  开局();
  EXPECT_FALSE(w->find("Canvas/卡槽区")->active_self());
  选卡并开始();
  EXPECT_TRUE(w->find("Canvas/卡槽区")->active_self());
  种豌豆(2, 3);
  ASSERT_EQ(阵营单位(1).size(), 1u);
  int money = ui->资源_阳光;
  点击("Canvas/卡槽区/铲子");
  点格子(2, 3);
  运行秒(1);
  EXPECT_TRUE(阵营单位(1).empty());
  EXPECT_EQ(ui->资源_阳光, money);
}

TEST_F(前院关卡, PauseStopsTheBattleAndDoubleSpeedDoublesIt) {
  开局();
  选卡并开始();
  auto 倒计时走了 = [&](int frames) {
    float t = sp->时间;
    w->run_frames(frames);
    return t - sp->时间;
  };
  EXPECT_NEAR(倒计时走了(60), 1.0f, 1e-3f);

  点击("Canvas/暂停按钮");
  EXPECT_EQ(gm->游戏属性_游戏速度, 0);
  EXPECT_TRUE(w->find("Canvas/暂停菜单")->active_self());
  EXPECT_FLOAT_EQ(倒计时走了(120), 0);
  点击("Canvas/暂停菜单/继续");
  EXPECT_FALSE(w->find("Canvas/暂停菜单")->active_self());
  EXPECT_EQ(gm->游戏属性_游戏速度, 1);

  点击("Canvas/加速按钮");
  EXPECT_EQ(gm->游戏属性_游戏速度, 2);
  EXPECT_NEAR(倒计时走了(60), 2.0f, 1e-3f);
  点击("Canvas/加速按钮");
  EXPECT_EQ(gm->游戏属性_游戏速度, 1);

  // The Escape key pauses too.
  w->input().push_key("Escape", true);
  w->step();
  w->input().push_key("Escape", false);
  w->step();
  EXPECT_EQ(gm->游戏属性_游戏速度, 0);
}

TEST_F(前院关卡, ASceneStartedWithoutALevelHasNoWavesAndNoPreview) {
  开局("");
  EXPECT_EQ(sp->最大波数, 0);
  EXPECT_TRUE(w->find("僵尸预览")->children().empty());
  开局("2");
  EXPECT_EQ(sp->最大波数, 6);
  EXPECT_EQ(w->find("僵尸预览")->children().size(), 1u);
}

// ---- the demo ----

app::SimResult 演示(uint64_t seed) {
  app::SimOptions o;
  o.content = 内容();
  o.script = (Content::default_dir() / "demos" / "demo.json").string();
  o.level = "1";
  o.seed = seed;
  return app::run_sim(o);
}

TEST(前院演示, TheDemoWinsTheFirstLevelAndReplaysToTheSameState) {
  app::SimResult a = 演示(1), b = 演示(1);
  EXPECT_EQ(a.scene, 场景名);
  EXPECT_EQ(a.outcome, "victory");
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.frames, b.frames);
}

// The fifth level's demo plants eight kinds of ranged plant from their cards.
TEST(前院演示, TheFifthLevelsDemoWinsWithRangedPlantsAndReplaysToTheSameState) {
  auto 跑 = [] {
    app::SimOptions o;
    o.content = 内容();
    o.script = (Content::default_dir() / "demos" / "front_yard_5.json").string();
    o.seed = 1;
    return app::run_sim(o);
  };
  app::SimResult a = 跑(), b = 跑();
  EXPECT_EQ(a.outcome, "victory");
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.frames, b.frames);
}

// ---- every shipped level and every demo ----

// The level ids of every shipped wave list ("刷怪器_" + id), from the level files.
std::vector<std::string> 所有关卡() {
  const std::string 前缀 = "刷怪器_";
  std::vector<std::string> ids;
  for (const auto& e : std::filesystem::directory_iterator(Content::default_dir() / "levels")) {
    if (e.path().extension() != ".json") continue;
    std::ifstream f(e.path());
    const Json file = Json::parse(f);
    for (const auto& [name, _] : file.items())
      if (name.rfind(前缀, 0) == 0) ids.push_back(name.substr(前缀.size()));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<std::filesystem::path> 所有演示() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(Content::default_dir() / "demos"))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Plays the level in the scene from the start button's call, planting nothing.
std::string 不种植物(const std::string& scene, const std::string& level) {
  auto settings = Settings::in_memory();
  settings->set_string("关卡", level);
  WorldOptions o;
  o.content = 内容();
  o.seed = 1;
  o.settings = settings.get();
  World w(o);
  w.load_scene_now(scene);
  w.step();
  auto* sp = w.find_component<Data_刷怪器>();
  auto* ui = Mannger_UI管理器::get();
  if (!sp || !ui) return "no battle";
  sp->开启刷怪器();
  for (int i = 0; i < 60 * 900 && !ui->游戏结束; ++i) w.step();
  return sp->已胜利() ? "victory" : ui->游戏结束 ? "defeat" : "unfinished";
}

// The scene gives one card frame; the fourth level asks for five, and starts only with all five chosen.
TEST_F(前院关卡, ALevelMayAskForMoreCardFramesThanTheScene) {
  struct 例 {
    const char* 关卡;
    size_t 框数;
  };
  for (const 例& e : {例{"1", 1}, 例{"4", 5}}) {
    SCOPED_TRACE(e.关卡);
    开局(e.关卡);
    EXPECT_EQ(ui->UI_卡牌框集.size(), e.框数);
  }
  Button* 开始 = w->find("Canvas/选卡面板/开始按钮")->get<Button>();
  for (const char* 卡 : {"豌豆射手", "向日葵", "坚果墙", "樱桃炸弹"}) 点击(std::string("Canvas/选卡面板/选择卡牌框/卡槽_") + 卡);
  EXPECT_FALSE(开始->interactable) << "a frame is still empty";
  点击("Canvas/选卡面板/选择卡牌框/卡槽_土豆地雷");
  EXPECT_TRUE(开始->interactable);
}

// The demos by the level they play, read once (the scripts only, nothing played).
const std::map<std::string, std::vector<std::filesystem::path>>& 各关演示() {
  static const auto 表 = [] {
    std::map<std::string, std::vector<std::filesystem::path>> m;
    for (const auto& file : 所有演示()) m[app::load_script(file).level].push_back(file);
    return m;
  }();
  return 表;
}

// Every demo plays a shipped level, so none is left out of the cases below.
TEST(全部关卡, EveryDemoNamesAShippedLevel) {
  const std::vector<std::string> 关卡 = 所有关卡();
  for (const auto& [id, files] : 各关演示()) {
    SCOPED_TRACE(files.front().filename().string());
    EXPECT_FALSE(id.empty()) << "a demo names the level it plays";
    EXPECT_TRUE(std::binary_search(关卡.begin(), 关卡.end(), id)) << "no level '" << id << "'";
  }
}

// New levels must bring a demo that wins them; a level that can be sat out is no level. One
// case per level, so they play side by side and a failure names its level.
class 每关 : public ::testing::TestWithParam<std::string> {};

TEST_P(每关, IsWonByEachOfItsDemosAndLostWithoutPlants) {
  const std::string& id = GetParam();
  auto it = 各关演示().find(id);
  ASSERT_NE(it, 各关演示().end()) << "no demo in content/demos plays it";
  std::string 场景;
  for (const auto& file : it->second) {
    SCOPED_TRACE(file.filename().string());
    app::SimOptions so;
    so.content = 内容();
    so.script = file.string();
    so.seed = 1;
    app::SimResult r = app::run_sim(so);
    EXPECT_EQ(r.outcome, "victory");
    if (r.outcome == "victory") 场景 = r.scene;
  }
  ASSERT_FALSE(场景.empty()) << "no demo wins it";
  EXPECT_EQ(不种植物(场景, id), "defeat");
}

// Every level in the release build; a quarter of them under the sanitizers.
INSTANTIATE_TEST_SUITE_P(全部关卡, 每关, ::testing::ValuesIn(消毒器抽样(所有关卡(), 4)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return 用例名(info.param); });

}  // namespace
}  // namespace lb
