// The wave spawner: the start, countdowns in game time, the 0.2 s tick, spawn points,
// the huge- and final-wave banners, the boss, victory, and levels whose data is short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/banners.h"
#include "battlefield/battle_ui.h"
#include "battlefield/spawner.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {
namespace {

// Drives the wave spawner frame by frame inside a small scene built from JSON and checks what it
// leaves behind: units on the field, banners, panels, the game speed, stored values and host
// requests. The fixture builds the world and offers helpers that fill in a level, advance time and
// list or remove units. A test sets the level data first, then opens the spawner, then runs frames
// until a condition holds. The tests at the end need no scene: they put a single component into a
// bare world, or use plain spawner values, to check card storage, level copying, endless scaling
// and the banner. All times rest on this fixed frame length, so seconds convert to whole frames.
constexpr float kDt = 1.0f / 60.0f;

// Both units carry camp 2, which is what the fixture's unit list filters on, so the boss counts as
// a zombie too. The banner's warning sound must match the clip name that SetUp registers.
Json 模板() {
  return Json::parse(R"({
    "测试僵尸": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "测试僵尸", "判断_阵营": 2,
                 "生命值_上限值": 10, "生命值_当前值": 10}}},
    "测试首领": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "测试首领", "判断_阵营": 2,
                 "判断_Boss": true, "生命值_上限值": 10, "生命值_当前值": 10}}},
    "UI_字幕": {"components": {"SpriteRenderer": {}, "Data_字幕": {"字幕": "", "音效_警告音": ["警告"]}}},
    "旗帜": {}
  })");
}

// Five spawn points, one per row, facing left; the spawner uses rows 1..5 for group 1
// and rows 2 and 4 for the second group unless a test changes its lists.
Json 场景() {
  // The game speed starts at 0, so no game time passes until the spawner starts the battle. The
  // points sit at y = 4.8 - 2.5 × (row - 1), giving 4.8, 2.3, -0.2, -2.7 and -5.2; the positions
  // expected in the tests are worked out from these.
  return Json::parse(R"({
    "name": "测试关卡",
    "objects": [
      {"name": "游戏管理器", "components": {"Mannger_游戏管理器": {"游戏属性_游戏速度": 0}}},
      {"name": "选卡"},
      {"name": "预览"},
      {"name": "卡槽区", "active": false},
      {"name": "进度条", "active": false},
      {"name": "进度条框"},
      {"name": "胜利面板", "active": false},
      {"name": "无尽胜利面板", "active": false},
      {"name": "出怪点_{y}", "repeat": {"count": [1, 5], "step": [0, -2.5]}, "position": [12, 4.8],
       "scale": [-1, 1, 1], "components": {"Data_出怪点": {"行": "{y}"}}},
      {"name": "UI管理器", "components": {"Mannger_UI管理器": {
        "物体_字幕": "UI_字幕", "卡牌框数": 0, "UI_总选卡框": "/选卡", "UI_僵尸预览": "/预览",
        "UI_刷怪器": "/刷怪器"}}},
      {"name": "刷怪器", "components": {"Data_刷怪器": {
        "物体_旗帜": "旗帜", "UI_卡槽": "/卡槽区", "UI_进度条": "/进度条", "UI_进度条框": "/进度条框",
        "UI_胜利面板": "/胜利面板", "UI_胜利面板_无尽": "/无尽胜利面板",
        "图像_字幕_准备": "图_准备", "图像_字幕_安放": "图_安放", "图像_字幕_植物": "图_植物",
        "图像_字幕_一大波僵尸正在接近": "图_一大波", "图像_字幕_最后一波": "图_最后一波",
        "出怪点配置": ["/出怪点_1", "/出怪点_2", "/出怪点_3", "/出怪点_4", "/出怪点_5"],
        "二路出怪点配置": ["/出怪点_2", "/出怪点_4"]}}}
    ]
  })");
}

// The banner pictures are told apart by name alone, so they all share one size.
Json 图片() {
  Json j = Json::object();
  for (const char* n : {"图_准备", "图_安放", "图_植物", "图_一大波", "图_最后一波"}) j[n] = Json{{"size", {2, 1}}};
  return j;
}

// The members are public because a free function and the lambdas of one test reach into the
// fixture through a reference.
class 刷怪夹具 : public ::testing::Test {
 public:
  std::shared_ptr<Content> content;
  // Declared before the world, which keeps a pointer to it: members are destroyed in reverse
  // order, so the recorder outlives the world.
  RecordingHostBridge host;
  std::unique_ptr<World> w;
  // These three point into the current world. They are found anew by each SetUp and dangle once
  // their object or the world is gone.
  Mannger_游戏管理器* gm = nullptr;
  Mannger_UI管理器* ui = nullptr;
  Data_刷怪器* sp = nullptr;

  // Tests that loop over cases call this again to get a fresh world, so level data set before the
  // call is lost.
  void SetUp() override {
    content = Content::empty();
    content->add_pictures_json("p.json", 图片());
    content->add_sounds_json("s.json", Json{{"警告", {{"length", 0.5}}}});
    content->add_templates_json("t.json", 模板());
    content->add_scene_json("scene.json", 场景());
    content->finish();
    WorldOptions o;
    o.content = content;
    o.frame_dt = kDt;
    o.host = &host;
    w = std::make_unique<World>(o);
    w->load_scene_now("测试关卡");
    gm = w->find_component<Mannger_游戏管理器>();
    ui = w->find_component<Mannger_UI管理器>();
    sp = w->find_component<Data_刷怪器>();
    ASSERT_TRUE(gm && ui && sp);
  }

  // Looks the template up in the fixture's content, so it can only be used after SetUp has filled
  // that.
  TemplateRef 模板引用(const char* name) {
    TemplateRef t;
    t.name = name;
    t.tpl = content->find_template(name);
    return t;
  }

  // A level of `waves` waves of one test zombie each from roster 敌人1, 5 s apart.
  void 简单关卡(int waves, float first = 2) {
    sp->最大波数 = waves;
    sp->初始出兵时间 = first;
    sp->敌人1 = 模板引用("测试僵尸");
    sp->数量1.assign(static_cast<size_t>(waves), 1);
    // The times are the gaps between waves, hence one entry fewer than there are waves: 2 waves
    // give {5}. The check on zero keeps a level without waves from turning -1 into a huge size.
    sp->每波时间.assign(static_cast<size_t>(waves > 0 ? waves - 1 : 0), 5);
    sp->一大波攻势.assign(static_cast<size_t>(waves), false);
    sp->最后一波.assign(static_cast<size_t>(waves), false);
  }

  // Rounds to the nearest frame, so that float error in the division cannot drop one: 1.75 s is
  // 105 frames and 0.1 s is 6.
  void 运行秒(float s) { w->run_frames(static_cast<int>(std::lround(s / kDt))); }

  // Runs frames until the predicate holds; false after `limit` seconds.
  template <class F>
  bool 运行直到(F&& done, float limit = 300) {
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last step. It is not called again after returning true, which matters to a
    // condition with side effects.
    for (int i = 0; i < static_cast<int>(limit / kDt); ++i) {
      if (done()) return true;
      w->step();
    }
    return done();
  }

  // A destroyed unit is still found by the world until the frame ends. Leaving out the pending
  // ones makes a cleared unit count as gone at once.
  std::vector<Data_单位主属性*> 僵尸() {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->判断_阵营 == 2 && !d->object().destroy_pending()) out.push_back(d);
    return out;
  }
  // Walks a separate list, so marking units for destruction does not disturb the loop.
  void 清场() {
    for (auto* d : 僵尸()) w->destroy(&d->object());
  }
  std::vector<Data_字幕*> 字幕() {
    std::vector<Data_字幕*> out;
    for (auto* d : w->find_components<Data_字幕>())
      if (!d->object().destroy_pending()) out.push_back(d);
    return out;
  }
};

// ---- the start ----

TEST_F(刷怪夹具, StartShowsTheThreeBannersThenStartsTheBattleAtOneSeventyFiveSeconds) {
  // The first wave is 10 s away, so none comes within the 120 frames watched, and the opening is
  // seen alone.
  简单关卡(4, 10);
  sp->一大波攻势 = {false, true, false, true};
  struct 出现 {
    int frame;
    std::string picture;
    float scale;
  };
  std::vector<出现> seen;
  // A banner lives for many frames; remembering its serial records it only in the frame where it
  // first appears.
  std::vector<uint64_t> known;
  sp->开启刷怪器();
  sp->开启刷怪器();  // a second press changes nothing
  float speed_before_start = -1;
  for (int f = 0; f < 120; ++f) {
    w->step();
    if (f == 100) speed_before_start = gm->游戏属性_游戏速度;  // 1.68 s
    for (auto* b : 字幕()) {
      if (std::find(known.begin(), known.end(), b->object().serial()) != known.end()) continue;
      known.push_back(b->object().serial());
      seen.push_back({f, b->图像.name, b->transform().local_scale().x});
    }
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].picture, "图_准备");
  EXPECT_EQ(seen[1].picture, "图_安放");
  EXPECT_EQ(seen[2].picture, "图_植物");
  // The first banner comes in the very first step after the spawner is opened, the others half a
  // second apart.
  EXPECT_EQ(seen[0].frame, 0);
  EXPECT_NEAR(seen[1].frame * kDt, 0.5, 2 * kDt);
  EXPECT_NEAR(seen[2].frame * kDt, 1.0, 2 * kDt);
  for (auto& s : seen) EXPECT_LE(s.scale, 2.0f);

  EXPECT_EQ(speed_before_start, 0);
  EXPECT_EQ(gm->游戏属性_游戏速度, 1);
  EXPECT_TRUE(ui->开始战斗);
  EXPECT_TRUE(w->find("卡槽区")->active_self());
  EXPECT_FALSE(w->find("选卡")->active_self());
  EXPECT_FALSE(w->find("预览")->active_self());

  // One flag per huge wave, placed along the bar from its right end.
  Object* box = w->find("进度条框");
  ASSERT_EQ(box->children().size(), 2u);
  std::vector<float> xs;
  for (Object* c : box->children()) {
    xs.push_back(c->transform().local_position().x);
    EXPECT_FLOAT_EQ(c->transform().local_position().y, 25);
  }
  // Sorted, because the order in which the flags were made does not matter. The huge waves are 2
  // and 4 of 4, and the places fit 150 - 300 × wave / 4: 0 for wave 2 and -150 for wave 4.
  std::sort(xs.begin(), xs.end());
  EXPECT_FLOAT_EQ(xs[0], -150);
  EXPECT_FLOAT_EQ(xs[1], 0);
}

TEST_F(刷怪夹具, CountdownRunsInGameTimeOnlyAndTheFirstWaveComesAfterTheInitialTime) {
  简单关卡(2, 6);
  运行秒(10);  // speed 0 before the start: the preset countdown does not move
  EXPECT_FLOAT_EQ(sp->时间, 40);
  EXPECT_EQ(sp->波数, 0);

  sp->开启刷怪器();
  // Opening the spawner replaces the preset countdown of 40 with the level's initial time at once,
  // before the battle itself starts.
  EXPECT_FLOAT_EQ(sp->时间, 6);
  // The banners take 1.75 s at speed 0, so only 5.5 of the 6 s of game time have run here. One
  // more second passes the mark.
  运行秒(1.75f + 5.5f);
  EXPECT_EQ(sp->波数, 0);
  EXPECT_FALSE(w->find("进度条")->active_self());
  运行秒(1);
  EXPECT_EQ(sp->波数, 1);
  EXPECT_TRUE(w->find("进度条")->active_self());

  // Pausing holds the countdown between waves.
  ASSERT_TRUE(运行直到([&] { return !sp->出兵状态; }));
  // The wave has been sent in full, so this value is the countdown to wave 2, and it must not move
  // in the 3 s that follow.
  float t = sp->时间;
  gm->游戏属性_游戏速度 = 0;
  运行秒(3);
  EXPECT_FLOAT_EQ(sp->时间, t);
}

// ---- sending ----

TEST_F(刷怪夹具, ARosterOfThreeSendsOnThreeTicksTwoTenthsOfAGameSecondApart) {
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    SetUp();
    简单关卡(1, 1);
    sp->数量1 = {3};
    // One point is enough here, as the spacing in time is what is measured.
    sp->出怪点配置.resize(1);
    sp->开启刷怪器();
    // At 2 s the battle has run for 0.25 s of the 1 s countdown, so the speed is changed before
    // any unit is sent.
    运行秒(2);
    gm->游戏属性_游戏速度 = speed;
    std::vector<int> frames;
    size_t n = 0;
    for (int f = 0; f < 120 && frames.size() < 3; ++f) {
      w->step();
      // Only frames on which the field grew are noted. Three units must therefore give three
      // frames; two units in one frame would leave the list short and fail the size check.
      if (僵尸().size() > n) {
        n = 僵尸().size();
        frames.push_back(f);
      }
    }
    ASSERT_EQ(frames.size(), 3u);
    for (int i = 1; i < 3; ++i) {
      // Turns frames into game time. At speed 1 the 0.2 s take 12 frames and at speed 2 they take
      // 6, so a tick measured in real time would fail one of the two runs.
      float gap = (frames[i] - frames[i - 1]) * kDt * speed;
      EXPECT_GE(gap, 0.2f - 1e-4f);
      EXPECT_LE(gap, 0.2f + 2 * kDt * speed + 1e-4f);  // the tick that runs out sends on the next frame
    }
  }
}

// With as many units as points, and no point used twice in a round, the two units have to land on
// different rows. The wait stops at the first frame with any zombie, so finding two proves they
// came together.
TEST_F(刷怪夹具, TwoRostersOnTwoPointsUseBothPointsInTheSameTick) {
  简单关卡(1, 0);
  sp->敌人2 = 模板引用("测试僵尸");
  sp->数量2 = {1};
  sp->出怪点配置 = {Ref<Object>(w->find("出怪点_2")), Ref<Object>(w->find("出怪点_4"))};
  sp->开启刷怪器();
  ASSERT_TRUE(运行直到([&] { return !僵尸().empty(); }, 10));
  auto z = 僵尸();
  ASSERT_EQ(z.size(), 2u);
  float y0 = z[0]->transform().position().y, y1 = z[1]->transform().position().y;
  EXPECT_NE(y0, y1);
  // Units stand 0.8 below their point: 2.3 - 0.8 = 1.5 for row 2 and -2.7 - 0.8 = -3.5 for row 4.
  // Either unit may have drawn either row.
  for (float y : {y0, y1}) EXPECT_TRUE(std::fabs(y - 1.5f) < 1e-4f || std::fabs(y + 3.5f) < 1e-4f) << y;
}

// Rosters 1 and 13 of the first group stand on the row, while its roster 14 and the rosters of the
// other two groups scatter. Each case fills a single roster, so the one zombie found must have
// come from it.
TEST_F(刷怪夹具, UnitsStandOnTheirRowOrScatterByRosterAndFaceAsTheirPointFaces) {
  struct Case {
    const char* roster;
    bool scatter;
    float point_scale_x;
  } cases[] = {{"敌人1", false, -1}, {"敌人13", false, 1}, {"敌人14", true, -1}, {"二路敌人1", true, -1},
               {"三路敌人9", true, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.roster);
    SetUp();
    sp->最大波数 = 1;
    sp->一大波攻势 = sp->最后一波 = {false};
    Object* point = w->find("出怪点_3");
    point->transform().set_local_scale({c.point_scale_x, 1, 1});
    // All three groups get the same single point, so the expected place does not depend on which
    // group the roster belongs to.
    sp->出怪点配置 = sp->二路出怪点配置 = sp->三路出怪点配置 = {Ref<Object>(point)};
    // The table pairs each roster's name with pointers to its template and count members, which
    // lets the case choose a roster by name.
    for (auto& r : Data_刷怪器::名单表()) {
      if (std::string(r.敌人名) != c.roster) continue;
      sp->*r.敌人 = 模板引用("测试僵尸");
      sp->*r.数量 = {1};
    }
    sp->开启刷怪器();
    ASSERT_TRUE(运行直到([&] { return !僵尸().empty(); }, 10));
    auto* z = 僵尸().front();
    Vec3 p = z->transform().position();
    // The point is at (12, -0.2). Scattered units land within 1 of it in x and 1.0 below it; the
    // others stand 0.8 below it, at x 12 or 13 exactly.
    if (c.scatter) {
      EXPECT_GE(p.x, 11);
      EXPECT_LE(p.x, 13);
      EXPECT_NEAR(p.y, -1.2f, 1e-4f);
    } else {
      EXPECT_TRUE(std::fabs(p.x - 12) < 1e-4f || std::fabs(p.x - 13) < 1e-4f) << p.x;
      EXPECT_NEAR(p.y, -1.0f, 1e-4f);
    }
    EXPECT_EQ(z->判断_前进方向, c.point_scale_x);
  }
}

// Ten units over five points make exactly two rounds, so every row must end with two. A free
// random draw would rarely give that.
TEST_F(刷怪夹具, PointsOfAGroupAreUsedWithoutRepetitionUntilAllAreUsed) {
  简单关卡(1, 0);
  sp->数量1 = {10};
  sp->开启刷怪器();
  ASSERT_TRUE(运行直到([&] { return 僵尸().size() == 10; }, 20));
  std::vector<int> per_row(5, 0);
  // Turns a unit's height back into a row index. A unit on row 1 stands at 4.8 - 0.8 = 4.0 and
  // gives 0; one on row 5 stands at -6 and gives 4.
  for (auto* z : 僵尸()) per_row[static_cast<size_t>(std::lround((4.0f - z->transform().position().y) / 2.5f))]++;
  for (int n : per_row) EXPECT_EQ(n, 2);
}

// ---- countdown rules ----

TEST_F(刷怪夹具, AClearedFieldBringsTheNextWaveAfterOneSecondUnlessEnoughZombiesRemain) {
  // Wave 20 of 30: more than 20 / 10 = 2 zombies keep the countdown; two or fewer cut it to 1.
  简单关卡(30, 0);
  sp->开启刷怪器();
  // Runs past the 1.75 s opening, so the game speed is 1 and the countdown set by hand below will
  // move.
  运行秒(2);
  sp->数量1[19] = 0;
  // The state is set as if wave 20 had just been sent, instead of playing twenty waves. The
  // sending flag must be off for the countdown to run.
  sp->波数 = 20;
  sp->出兵状态 = false;
  sp->时间 = 30;
  清场();
  for (int i = 0; i < 3; ++i) w->instantiate("测试僵尸", {5, 0, 0});
  w->step();
  w->step();
  EXPECT_NEAR(sp->时间, 30 - 2 * kDt, 1e-3);
  w->destroy(&僵尸().front()->object());
  w->step();  // three still stand until the frame ends
  EXPECT_NEAR(sp->时间, 30 - 3 * kDt, 1e-3);
  w->step();
  // Two zombies are not more than 20 / 10 = 2, so the countdown drops from almost 30 straight to
  // 1.
  EXPECT_FLOAT_EQ(sp->时间, 1);
}

// When, in engine seconds after the huge-wave banner, the final-wave banner and the wave
// itself come, for wave 3 flagged huge and final and the game at `speed` from wave 2 on.
struct 横幅时刻 {
  // Both are measured from the huge-wave banner, not from the start of the battle.
  float 最后一波 = -1, 波 = -1;
};
// Plays up to the end of wave 2 at normal speed, switches to the given speed, then notes the first
// frame of each of the three events over 20 s.
横幅时刻 最后一波横幅(刷怪夹具& t, float speed) {
  t.简单关卡(3, 1);
  // The 12 s before wave 3 leave room for a banner 3 s ahead of it, and for the speed change
  // before that banner.
  t.sp->每波时间 = {5, 12};
  t.sp->一大波攻势 = {false, false, true};
  t.sp->最后一波 = {false, false, true};
  t.sp->开启刷怪器();
  // EXPECT is used throughout because the ASSERT macros return without a value and cannot stand in
  // a function that returns one.
  EXPECT_TRUE(t.运行直到([&] { return t.sp->波数 == 2 && !t.sp->出兵状态; }, 30));
  t.gm->游戏属性_游戏速度 = speed;
  // A zombie stays on the field, so the countdown is not cut short.
  float huge_at = -1, final_at = -1, wave_at = -1;
  // Long enough for both speeds: the final banner comes about 13 s in at speed 1, and about 4.5 +
  // 8 = 12.5 s in at speed 2.
  for (int f = 0; f < 60 * 20; ++f) {
    t.w->step();
    float now = f * kDt;
    for (auto* b : t.字幕()) {
      if (b->图像.name == "图_一大波" && huge_at < 0) huge_at = now;
      if (b->图像.name == "图_最后一波" && final_at < 0) final_at = now;
    }
    if (t.sp->波数 == 3 && wave_at < 0) wave_at = now;
  }
  EXPECT_GE(huge_at, 0);
  EXPECT_GE(final_at, 0);
  EXPECT_GE(wave_at, 0);
  return {final_at - huge_at, wave_at - huge_at};
}

TEST_F(刷怪夹具, AHugeFinalWaveShowsItsBannerThreeSecondsBeforeAndTheFinalBannerFourSecondsLater) {
  横幅时刻 t = 最后一波横幅(*this, 1);
  // The wave comes first, at 3 s, and the final banner one second after it has begun.
  EXPECT_NEAR(t.波, 3, 2 * kDt);
  EXPECT_NEAR(t.最后一波, 4, 2 * kDt);
}

TEST_F(刷怪夹具, AtDoubleSpeedTheFinalBannerFollowsEightRealSecondsAfterTheHugeWaveBanner) {
  // The delay is 4 × the game speed of the moment, in engine time, while the wave's own
  // countdown runs in game time.
  横幅时刻 t = 最后一波横幅(*this, 2);
  // 3 s of game time pass in 1.5 s at double speed, while the banner's delay grows to 4 × 2 = 8 s.
  // The banner thus trails the wave by 6.5 s instead of 1.
  EXPECT_NEAR(t.波, 1.5f, 2 * kDt);
  EXPECT_NEAR(t.最后一波, 8, 2 * kDt);
}

TEST_F(刷怪夹具, NothingIsSentAndNoWaveBeginsWhileTheGameStandsStill) {
  简单关卡(2, 1);
  sp->数量1 = {3, 3};
  sp->开启刷怪器();
  // Stops with one of the three units out, so the pause falls in the middle of sending.
  ASSERT_TRUE(运行直到([&] { return sp->波数 == 1 && 僵尸().size() == 1; }, 10));
  gm->游戏属性_游戏速度 = 0;
  运行秒(3);
  EXPECT_EQ(僵尸().size(), 1u) << "no unit of the wave comes while paused";
  // A countdown that ran out just as the game was paused does not begin the wave either.
  gm->游戏属性_游戏速度 = 1;
  ASSERT_TRUE(运行直到([&] { return !sp->出兵状态; }, 10));
  gm->游戏属性_游戏速度 = 0;
  // Set by hand while paused, to hit the moment when the countdown has run out but the wave has
  // not begun.
  sp->时间 = 0;
  运行秒(3);
  EXPECT_EQ(sp->波数, 1);
  // The other two units of wave 1 did come after the first pause, and none of wave 2 has.
  EXPECT_EQ(僵尸().size(), 3u);
  gm->游戏属性_游戏速度 = 1;
  运行秒(0.1f);
  EXPECT_EQ(sp->波数, 2);
}

TEST_F(刷怪夹具, AnEndlessStagePausedAsItsLastWaveWouldBeginIsWonWhenTheGameResumes) {
  ui->无尽模式 = true;
  简单关卡(2, 1);  // the last wave has a unit too; it is never sent
  sp->开启刷怪器();
  ASSERT_TRUE(运行直到([&] { return sp->波数 == 1 && !sp->出兵状态; }, 10));
  gm->游戏属性_游戏速度 = 0;
  清场();
  // The wave number must stay at 1 while paused. Had it moved on without the victory being
  // settled, nothing would be left to end the stage after the pause.
  sp->时间 = 0;
  运行秒(2);
  EXPECT_EQ(sp->波数, 1);
  EXPECT_FALSE(sp->已胜利());
  gm->游戏属性_游戏速度 = 1;
  ASSERT_TRUE(运行直到([&] { return sp->已胜利(); }, 2)) << "the stage must not hang";
  EXPECT_EQ(sp->波数, 2);
  EXPECT_TRUE(僵尸().empty());
}

TEST_F(刷怪夹具, GoldenTimeStopsPlantSunFromTheFirstHugeWave) {
  ui->挑战关卡标签 = "黄金时间";
  // Calls the banner step directly; the rule depends on the challenge label set above, not on any
  // level data.
  sp->字幕_一大波僵尸();
  EXPECT_TRUE(gm->游戏规则_植物不生产阳光);
}

// ---- endings ----

TEST_F(刷怪夹具, VictoryWhenNoWaveIsLeftAndNoZombieRemainsPaysOnce) {
  w->settings().set_int("taiyang", 5);
  简单关卡(2, 1);
  sp->开启刷怪器();
  ASSERT_TRUE(运行直到([&] { return sp->波数 == 2 && !sp->出兵状态; }, 60));
  // Both waves are out but their zombies live, so this second must pass without a victory.
  运行秒(1);
  EXPECT_FALSE(sp->已胜利());  // the zombies still stand
  清场();
  运行秒(0.1f);
  EXPECT_TRUE(sp->已胜利());
  EXPECT_EQ(gm->游戏属性_游戏速度, 0);
  EXPECT_TRUE(ui->游戏结束);
  EXPECT_TRUE(w->find("胜利面板")->active_self());
  运行秒(2);
  gm->游戏属性_游戏速度 = 1;  // even a speed restored later does not pay again
  运行秒(1);
  // The victory pays 2 on top of the stored 5. A second payment would show as 9.
  EXPECT_EQ(w->settings().get_int("taiyang"), 7);
  EXPECT_EQ(host.count("interstitial"), 0);
  ui->游戏失败();
  EXPECT_EQ(host.count("interstitial"), 0) << "a won battle cannot be lost";
}

// Victory and defeat settle one result between them, also in a scene without a game
// manager (whose speed would otherwise tell them apart).
TEST_F(刷怪夹具, OnlyTheFirstResultOfABattleCountsEvenWithoutAGameManager) {
  for (bool 先胜利 : {true, false}) {
    SCOPED_TRACE(先胜利 ? "won, then lost" : "lost, then won");
    // The old world goes before SetUp makes the next one; the assignment there would otherwise
    // build the new world while the old one still existed.
    w.reset();
    // The recorder belongs to the fixture and outlives each world, so requests of the previous
    // round would be counted again.
    host.requests.clear();
    SetUp();
    w->destroy(&gm->object());
    w->step();
    ASSERT_EQ(Mannger_游戏管理器::get(), nullptr);
    if (先胜利) {
      sp->胜利();
      ui->游戏失败();
    } else {
      ui->游戏失败();
      sp->胜利();
    }
    EXPECT_EQ(sp->已胜利(), 先胜利);
    EXPECT_EQ(w->find("胜利面板")->active_self(), 先胜利);
    EXPECT_EQ(w->settings().get_int("taiyang", 0), 先胜利 ? 2 : 0);
    // A defeat asks for an interstitial and an ordinary victory does not, so the count shows which
    // of the two took effect.
    EXPECT_EQ(host.count("interstitial"), 先胜利 ? 0 : 1);
    EXPECT_TRUE(ui->游戏结束);
  }
}

TEST_F(刷怪夹具, VictoryWaitsWhileTheGameIsPaused) {
  简单关卡(1, 0);
  sp->开启刷怪器();
  // The opening takes 1.75 s and the wave has no initial wait, so its only zombie is out by now
  // and no wave is left.
  运行秒(2);
  ASSERT_FALSE(僵尸().empty());
  gm->游戏属性_游戏速度 = 0;
  清场();
  运行秒(1);
  EXPECT_FALSE(sp->已胜利());
  gm->游戏属性_游戏速度 = 1;
  运行秒(0.1f);
  EXPECT_TRUE(sp->已胜利());
}

// The endless ending differs from the ordinary one in three ways checked here: its own panel, an
// interstitial, and no payment.
TEST_F(刷怪夹具, AnEndlessStageOfTwoWavesSendsTheFirstAndIsWonWhenTheSecondWouldBegin) {
  ui->无尽模式 = true;
  w->settings().set_int("taiyang", 5);
  简单关卡(2, 1);
  sp->开启刷怪器();
  ASSERT_TRUE(运行直到([&] { return sp->已胜利(); }, 60));
  EXPECT_EQ(sp->波数, 2);
  EXPECT_EQ(僵尸().size(), 1u);  // wave 2 is never sent
  EXPECT_EQ(host.count("interstitial"), 1);
  EXPECT_TRUE(w->find("无尽胜利面板")->active_self());
  EXPECT_FALSE(w->find("胜利面板")->active_self());
  EXPECT_EQ(w->settings().get_int("taiyang"), 5);
  EXPECT_TRUE(ui->游戏结束);
}

TEST_F(刷怪夹具, ABossLevelClearedEarlyReleasesTheBossAtOnceAndIsWonWhenItFalls) {
  简单关卡(1, 0);
  sp->Boss关 = true;
  sp->Boss = 模板引用("测试首领");
  sp->Boss位置 = Ref<Object>(w->find("出怪点_3"));
  sp->开启刷怪器();
  运行秒(3);
  ASSERT_FALSE(僵尸().empty());
  清场();
  运行秒(0.1f);
  ASSERT_TRUE(sp->Boss出现);
  // The countdown is still far from zero, so it was the cleared field that brought the boss and
  // not the time.
  EXPECT_LT(sp->Boss倒计时, 60);
  EXPECT_GT(sp->Boss倒计时, 50);
  auto z = 僵尸();
  ASSERT_EQ(z.size(), 1u);
  EXPECT_EQ(z[0]->标签, "测试首领");
  EXPECT_EQ(z[0]->判断_前进方向, -1);
  // The boss stands 0.8 below its point, as a roster unit does: point 3 is at 4.8 - 5 = -0.2,
  // which gives -1.0.
  EXPECT_NEAR(z[0]->transform().position().y, 4.8f - 5 - 0.8f, 1e-4f);
  EXPECT_FALSE(sp->已胜利());
  清场();
  运行秒(0.1f);
  EXPECT_TRUE(sp->已胜利());
}

TEST_F(刷怪夹具, TheBossComesWhenItsCountdownRunsOutEvenWithZombiesLeft) {
  简单关卡(1, 0);
  sp->Boss关 = true;
  sp->Boss倒计时 = 3;
  sp->Boss = 模板引用("测试首领");
  sp->开启刷怪器();
  // 2.5 of the boss's 3 s have run after the opening; the next second takes it past zero. No boss
  // position is set here, and the boss still comes.
  运行秒(1.75f + 2.5f);
  EXPECT_FALSE(sp->Boss出现);
  运行秒(1);
  EXPECT_TRUE(sp->Boss出现);
  // The wave's own zombie was never removed, so it stands beside the boss.
  EXPECT_EQ(僵尸().size(), 2u);
}

// ---- short or broken level data is skipped, never waited for ----

TEST_F(刷怪夹具, MissingLevelDataIsSkippedAndTheLevelStillEnds) {
  // Each case spoils a sound level of three waves with one zombie each. The expected number is
  // what can still be sent: 3 when the fault touches only extra data, 1 when just the first wave
  // has a count, 0 without a template.
  struct Case {
    const char* what;
    std::function<void(刷怪夹具&)> make;
    size_t sent;
  } cases[] = {
      {"counts shorter than the waves", [](刷怪夹具& f) { f.sp->数量1 = {1}; }, 1},
      {"no wave times", [](刷怪夹具& f) { f.sp->每波时间.clear(); }, 3},
      {"no flags", [](刷怪夹具& f) { f.sp->一大波攻势.clear(); f.sp->最后一波.clear(); }, 3},
      {"counts without a template",
       [](刷怪夹具& f) {
         f.sp->数量2 = {2, 2, 2};
       },
       3},
      {"a template that is gone",
       [](刷怪夹具& f) { f.sp->敌人1 = TemplateRef{}; },
       0},
      {"a group without points",
       [](刷怪夹具& f) {
         f.sp->二路敌人1 = f.模板引用("测试僵尸");
         f.sp->二路数量1 = {1, 1, 1};
         f.sp->二路出怪点配置.clear();
       },
       3},
      {"points that were destroyed",
       [](刷怪夹具& f) {
         f.sp->二路敌人1 = f.模板引用("测试僵尸");
         f.sp->二路数量1 = {1, 1, 1};
         f.w->destroy(f.w->find("出怪点_2"));
         f.w->destroy(f.w->find("出怪点_4"));
       },
       3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    简单关卡(3, 1);
    c.make(*this);
    sp->开启刷怪器();
    size_t sent = 0;
    bool won = 运行直到(
        [&] {
          // Counts what is on the field and clears it in the same frame. Cleared units drop out of
          // the list at once, so none is counted twice, and the empty field also hurries the next
          // wave.
          sent += 僵尸().size();
          清场();
          return sp->已胜利();
        },
        200);
    EXPECT_TRUE(won);
    // Waves that send nothing are still passed through, so the wave number reaches the last one in
    // every case.
    EXPECT_EQ(sp->波数, 3);
    EXPECT_EQ(sent, c.sent);
  }
}

// The removal needs both lists empty, as the scene fills no third group. The fixture's pointer to
// the spawner must not be used after these steps.
TEST_F(刷怪夹具, ASceneWithoutSpawnPointsRemovesItsSpawner) {
  sp->出怪点配置.clear();
  sp->二路出怪点配置.clear();
  w->step();
  w->step();
  EXPECT_EQ(w->find_component<Data_刷怪器>(), nullptr);
}

// ---- display and saved cards ----

TEST_F(刷怪夹具, TheProgressBarEasesTowardsTheWaveShare) {
  auto* bar = w->create("进度")->add_component<Image>();
  auto* head = w->create("头")->add_component<Image>();
  // 160 is the head's place at the start of the bar. At half the waves it is expected at 20, which
  // is 140 further left.
  head->transform().set_local_position({160, 0, 0});
  bar->fill_amount = 0;
  sp->进度条_进度 = Ref<Image>(bar);
  sp->进度条_僵尸头部 = Ref<Image>(head);
  简单关卡(2, 0);
  sp->开启刷怪器();
  ASSERT_TRUE(运行直到([&] { return sp->波数 == 1; }, 10));
  // Long enough for the easing to settle, yet shorter than the 5 s before wave 2, which would move
  // the target.
  运行秒(4);
  EXPECT_NEAR(bar->fill_amount, 0.5f, 0.01f);
  EXPECT_NEAR(head->transform().local_position().x, 20, 1);
}

TEST(卡槽存档, StoresIntoTheFirstFreeOfNineKeys) {
  auto content = Content::empty();
  content->finish();
  WorldOptions o;
  o.content = content;
  World w(o);
  auto* sp = w.create("刷怪器")->add_component<Data_刷怪器>();
  // -1 marks a key as free. Key 1 is then taken, so the first card stored must go to key 2 and the
  // next to key 3.
  for (int k = 1; k <= 9; ++k) w.settings().set_int("无尽模式_卡槽" + std::to_string(k), -1);
  w.settings().set_int("无尽模式_卡槽1", 4);
  sp->卡槽存档(7);
  sp->卡槽存档(2);
  EXPECT_EQ(w.settings().get_int("无尽模式_卡槽1"), 4);
  EXPECT_EQ(w.settings().get_int("无尽模式_卡槽2"), 7);
  EXPECT_EQ(w.settings().get_int("无尽模式_卡槽3"), 2);
  // Six keys are still free for ten cards: keys 4 to 9 fill up and the last four cards are dropped
  // without overwriting an earlier one.
  for (int i = 0; i < 10; ++i) sp->卡槽存档(9);
  EXPECT_EQ(w.settings().get_int("无尽模式_卡槽9"), 9);
  EXPECT_EQ(w.settings().get_int("无尽模式_卡槽3"), 2);
}

// ---- level values ----

TEST(关卡数据, CopyAppendsCountsAndNarrowsGroupsToTheLevelsRows) {
  auto content = Content::empty();
  content->finish();
  WorldOptions o;
  o.content = content;
  World w(o);
  auto* sp = w.create("刷怪器")->add_component<Data_刷怪器>();
  std::vector<Object*> points;
  for (int r = 1; r <= 5; ++r) {
    Object* p = w.create("出怪点_" + std::to_string(r));
    p->add_component<Data_出怪点>()->行 = r;
    points.push_back(p);
    sp->出怪点配置.push_back(p->ref());
    sp->二路出怪点配置.push_back(p->ref());
  }
  // Having no row, this point can match none of the level's rows and is dropped when the group is
  // narrowed.
  sp->出怪点配置.push_back(w.create("无行")->ref());  // a point that names no row
  // A count already present shows that copying appends: 9 stays in front of the level's 1 and 2.
  sp->数量1 = {9};
  Data_刷怪器 level;
  level.最大波数 = 2;
  level.数量1 = {1, 2};
  level.二路数量3 = {4, 5};
  level.每波时间 = {12};
  level.一大波攻势 = {false, true};
  level.时间 = 33;
  level.初始出兵时间 = 15;
  // Rows 2 and 4 keep points[1] and points[3] of the first group. The level names no rows for the
  // second group, so that one keeps all five.
  level.出怪行 = {2, 4};
  复制关卡数据(*sp, level);
  EXPECT_EQ(sp->数量1, (std::vector<int>{9, 1, 2}));
  EXPECT_EQ(sp->二路数量3, (std::vector<int>{4, 5}));
  EXPECT_EQ(sp->最大波数, 2);
  EXPECT_EQ(sp->每波时间, (std::vector<float>{12}));
  EXPECT_FLOAT_EQ(sp->时间, 33);
  EXPECT_FLOAT_EQ(sp->初始出兵时间, 15);
  ASSERT_EQ(sp->出怪点配置.size(), 2u);
  EXPECT_EQ(sp->出怪点配置[0].get(), points[1]);
  EXPECT_EQ(sp->出怪点配置[1].get(), points[3]);
  EXPECT_EQ(sp->出怪点.size(), 2u);
  EXPECT_EQ(sp->二路出怪点配置.size(), 5u);
}

// Scaled counts are cut, not rounded: 1.5 × {1, 2, 3} = 1.5, 3, 4.5 becomes {1, 3, 4}, and 1.15 ×
// 7 = 8.05 becomes 8. Rosters of the second and third group keep their counts.
TEST(关卡数据, EndlessScalingTruncatesTheFirstGroupOnly) {
  struct Case {
    float s;
    std::vector<int> in, out;
  } cases[] = {{1, {1, 2, 3}, {1, 2, 3}}, {1.5f, {1, 2, 3}, {1, 3, 4}}, {1.15f, {7, 0}, {8, 0}}, {2.0f, {}, {}}};
  for (auto& c : cases) {
    Data_刷怪器 d;
    d.数量1 = c.in;
    d.数量18 = c.in;
    d.二路数量1 = c.in;
    d.三路数量9 = c.in;
    无尽关卡数量(c.s, d);
    EXPECT_EQ(d.数量1, c.out);
    EXPECT_EQ(d.数量18, c.out);
    EXPECT_EQ(d.二路数量1, c.in);
    EXPECT_EQ(d.三路数量9, c.in);
  }
}

// ---- the banner ----

TEST(字幕, EachBannerDropsToItsRestingSizeTremblesFadesAndGoesInRealTime) {
  // The life value runs down by 6 per real second, so 3 lasts 0.5 s and 18 lasts 3 s.
  struct Case {
    float life, scale, lasts;
  } cases[] = {{3, 2, 0.5f}, {6, 2, 1}, {18, 4, 3}, {12, 4, 2}};
  auto content = Content::empty();
  content->add_sounds_json("s.json", Json{{"警告", {{"length", 10}}}});  // outlives every banner
  content->finish();
  for (auto& c : cases) {
    SCOPED_TRACE(c.life);
    WorldOptions o;
    o.content = content;
    o.frame_dt = kDt;
    World w(o);
    auto* gm = w.create("游戏管理器")->add_component<Mannger_游戏管理器>();
    gm->游戏属性_游戏速度 = 0;  // banners do not care about the game's speed
    Object* o1 = w.create("字幕");
    auto* r = o1->add_component<SpriteRenderer>();
    auto* b = o1->add_component<Data_字幕>();
    b->字幕 = Ref<SpriteRenderer>(r);
    b->生命周期 = c.life;
    b->警告音 = true;
    ClipRef clip;
    clip.name = "警告";
    clip.info = content->find_clip("警告");
    b->音效_警告音 = {clip};
    o1->transform().set_position({-2, 0, 0});
    o1->transform().set_local_scale({c.scale, c.scale, c.scale});
    ObjectRef ref = o1->ref();
    int frames = 0, resting = 0;
    // The reference turns empty when the banner removes itself; the cap of 600 frames ends the
    // loop if it never does. The raw pointers may only be read while the reference holds.
    while (ref && frames < 600) {
      w.step();
      ++frames;
      if (!ref) break;
      Vec3 s = o1->transform().local_scale();
      EXPECT_GE(s.x, Data_字幕::静止尺寸);
      // An exact comparison is enough, since the scale is held at the resting size once it gets
      // there. The trembling is then measured around the starting place (-2, 0).
      if (s.x == Data_字幕::静止尺寸) {
        ++resting;
        Vec3 p = o1->transform().position();
        EXPECT_LE(std::fabs(p.x + 2), Data_字幕::颤动幅度 + 1e-5f);
        EXPECT_LE(std::fabs(p.y), Data_字幕::颤动幅度 + 1e-5f);
      }
      // Over the last unit of life, about a sixth of a second, the remaining life itself serves as
      // the alpha.
      if (b->生命周期 <= 1 && b->生命周期 > 0) {
        EXPECT_FLOAT_EQ(r->color.a, b->生命周期);
      }
    }
    EXPECT_NEAR(frames * kDt, c.lasts, 2 * kDt);
    EXPECT_GT(resting, 0);
    int warnings = 0;
    // The clip is longer than any banner, so its object is still there after the banner has gone.
    // Exactly one means the warning played once and not on every frame.
    for (Object* s : w.find_all_with_tag("音效")) warnings += s != nullptr;
    EXPECT_EQ(warnings, 1);
  }
}

}  // namespace
}  // namespace lb
