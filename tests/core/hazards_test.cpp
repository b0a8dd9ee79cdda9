// The lane hazards of the shipped fixture battlefield, driven through real colliders
// and frames: the failure line, the lawnmowers, the field boundary, water rows and
// falling debris, plus the field geometry the row areas rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "core/battle_link.h"
#include "core/discrete_move.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "platform/armature.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/world.h"
#include "shipped_content.h"

namespace lb {
namespace {

// What the battle UI manager does on defeat, recorded: both results stop the game.
class 测试_记录战斗接口 : public Component, public 战斗接口 {
  LB_COMPONENT(测试_记录战斗接口)
 public:
  bool 结束 = false;
  bool pvp = false;
  int 失败次数 = 0;
  int 僵尸胜利次数 = 0;
  static void reflect(TypeBuilder&) {}
  void on_wake() override { 注册(this, this); }
  void on_destroy() override { 注销(this); }
  bool 游戏结束() const override { return 结束; }
  void 设置游戏结束(bool v) override { 结束 = v; }
  bool 模式_PVP() const override { return pvp; }
  void 游戏失败() override { ++失败次数; 停止(); }
  void PVP僵尸胜利() override { ++僵尸胜利次数; 停止(); }

 private:
  void 停止() {
    if (auto* m = Mannger_游戏管理器::get()) m->游戏属性_游戏速度 = 0;
  }
};
LB_REGISTER(测试_记录战斗接口)

// The shipped world content and fixture scene, plus small units made here.
std::shared_ptr<Content> 内容() {
  auto c = Content::empty();
  c->add_layers_json("layers.json", 读内容("layers.json"));
  c->add_pictures_json("pictures/world.json", 读内容("pictures/world.json"));
  c->add_sounds_json("sounds/world.json", 读内容("sounds/world.json"));
  c->add_armature_json("armatures/lawnmower.json", 读内容("armatures/lawnmower.json"));
  c->add_templates_json("templates/world.json", 读内容("templates/world.json"));
  加载射弹内容(*c);  // the splash is an effect
  c->add_scene_json("scenes/battle_fixture.json", 读内容("scenes/battle_fixture.json"));
  c->add_templates_json("units.json", Json::parse(R"({
    "Obj_测试僵尸": {"tag": "单位", "layer": "待注册单位",
      "components": {
        "Data_单位主属性": {"判断_阵营": 2, "生命值_上限值": 100, "生命值_当前值": 100, "生命值_临界值": 20,
                            "判断_移动型单位": true, "判断_前进方向": -1},
        "BoxCollider": {"size": [0.6, 1], "offset": [0, 0.5], "body": true}}},
    "Obj_测试游泳者": {"extends": "Obj_测试僵尸",
      "components": {"Data_单位主属性": {"特性_可下水": true}}},
    "Obj_测试子弹": {"layer": "子弹",
      "components": {"BoxCollider": {"size": [0.3, 0.3], "body": true}}}
  })"));
  c->finish();
  return c;
}

const std::shared_ptr<Content>& 共享内容() {
  static auto c = 内容();
  return c;
}

// Base line of row r (rows from the top).
float 底线(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }

struct 战场 {
  World w{选项()};
  Mannger_游戏管理器* m = nullptr;
  测试_记录战斗接口* ui = nullptr;

  static WorldOptions 选项() {
    WorldOptions o;
    o.content = 共享内容();
    o.seed = 11;
    return o;
  }
  战场() {
    w.load_scene_now("场景_测试战场");
    m = Mannger_游戏管理器::get();
    ui = w.create("战斗UI")->add_component<测试_记录战斗接口>();
  }
  Data_单位主属性* 单位(Vec2 p, const std::string& tpl = "Obj_测试僵尸") {
    return w.instantiate(tpl, Vec3(p))->get<Data_单位主属性>();
  }
  // A teleport counts at the next trigger pass; two frames always hold one.
  void 移到(Component* c, Vec2 p) {
    c->transform().set_position(Vec3(p));
    w.run_frames(2);
  }
  Wj_割草机* 割草机(int r) {
    Object* o = w.find("割草机_" + std::to_string(r));
    return o ? o->get<Wj_割草机>() : nullptr;
  }
  int 水花数() {
    int n = 0;
    for (auto* s : w.find_components<SpriteRenderer>())
      if (s->picture.name == "图_特效_水花") ++n;
    return n;
  }
  // The newest splash.
  SpriteRenderer* 水花() {
    SpriteRenderer* last = nullptr;
    for (auto* s : w.find_components<SpriteRenderer>())
      if (s->picture.name == "图_特效_水花") last = s;
    return last;
  }
  Object* 水路(int r) { return w.instantiate("Obj_水路", Vec3(0, 底线(r))); }
};

// ---- field geometry ----

// Every unit of a row, whatever its stance and height within the limits, joins exactly
// its own row: the row areas are thin enough that bodies never reach the next one.
TEST(FieldGeometry, EachUnitJoinsOnlyItsOwnRow) {
  struct 例 { float 下移, 高度; };
  const 例 例表[] = {{0, 0.5f}, {0, 2.0f}, {0.3f, 0.5f}, {0.3f, 2.0f}, {0.2f, 1.0f}};
  for (const 例& e : 例表) {
    战场 f;
    Data_单位主属性* u[6] = {};
    for (int r = 1; r <= 5; ++r) {
      u[r] = f.单位({4.0f, 底线(r) - e.下移});
      u[r]->属性修正_Y碰撞体 = e.高度;
    }
    f.w.run_frames(3);
    for (int r = 1; r <= 5; ++r) {
      SCOPED_TRACE("row " + std::to_string(r) + " lower " + std::to_string(e.下移) + " height " + std::to_string(e.高度));
      EXPECT_EQ(u[r]->判断_行, r);
      for (int k = 1; k <= 5; ++k) {
        size_t n = 0;
        for (auto& ref : *f.m->单位集_获取(k))
          if (ref.get() == u[r]) ++n;
        EXPECT_EQ(n, k == r ? 1u : 0u) << "list " << k;
      }
    }
  }
}

TEST(FieldGeometry, FixtureRunsAtGameSpeedOneWithFiveMowersAndRows) {
  战场 f;
  ASSERT_NE(f.m, nullptr);
  EXPECT_EQ(f.m->游戏属性_游戏速度, 1.0f);
  for (int r = 1; r <= 5; ++r) {
    ASSERT_NE(f.割草机(r), nullptr);
    EXPECT_FLOAT_EQ(f.割草机(r)->transform().position().y, 底线(r));
  }
}

// ---- failure line ----

struct 底线例 {
  const char* 名;
  int 阵营;
  float 生命值;
  float 游戏速度;
  int 失败次数;
};

TEST(FailureLine, OnlyAHealthyZombieWhileTheGameRunsEndsTheBattle) {
  const 底线例 例表[] = {
      {"healthy zombie", 2, 100, 1, 1},
      {"at critical HP", 2, 20, 1, 0},
      {"below critical HP", 2, 5, 1, 0},
      {"plant camp", 1, 100, 1, 0},
      {"game speed 0", 2, 100, 0, 0},
  };
  for (const 底线例& e : 例表) {
    SCOPED_TRACE(e.名);
    战场 f;
    // Not a walker: the mower stays out of it.
    Data_单位主属性* u = f.单位({-6, 底线(3)});
    u->判断_移动型单位 = false;
    u->设置阵营(e.阵营);
    u->生命值_当前值 = e.生命值;
    f.m->游戏属性_游戏速度 = e.游戏速度;
    f.w.run_frames(2);
    f.移到(u, {-11, 底线(3)});
    EXPECT_EQ(f.ui->失败次数, e.失败次数);
    EXPECT_EQ(f.ui->结束, e.失败次数 > 0);
    EXPECT_EQ(f.ui->僵尸胜利次数, 0);
  }
}

TEST(FailureLine, EndsOnceWhenSeveralZombiesCross) {
  战场 f;
  Data_单位主属性* a = f.单位({-6, 底线(2)});
  Data_单位主属性* b = f.单位({-6, 底线(4)});
  Data_单位主属性* c = f.单位({-6, 底线(5)});
  for (auto* u : {a, b, c}) u->判断_移动型单位 = false;
  f.w.run_frames(2);
  a->transform().set_position(Vec3(-11, 底线(2)));
  b->transform().set_position(Vec3(-11, 底线(4)));  // same trigger pass as a
  f.w.run_frames(2);
  f.移到(c, {-11, 底线(5)});
  EXPECT_EQ(f.ui->失败次数, 1);
  EXPECT_EQ(f.m->游戏属性_游戏速度, 0.0f);
}

TEST(FailureLine, VersusModeGivesTheZombieCampTheWin) {
  战场 f;
  f.ui->pvp = true;
  Data_单位主属性* u = f.单位({-6, 底线(1)});
  u->判断_移动型单位 = false;
  f.w.run_frames(2);
  f.移到(u, {-11, 底线(1)});
  EXPECT_EQ(f.ui->僵尸胜利次数, 1);
  EXPECT_EQ(f.ui->失败次数, 0);
  EXPECT_TRUE(f.ui->结束);
}

// A zombie walking in along its row meets the mower first, and dies before the line.
TEST(FailureLine, MowerKillsAWalkerBeforeItReachesTheLine) {
  战场 f;
  Data_单位主属性* u = f.单位({-7, 底线(3)});
  for (float x = -7; x > -12; x -= 0.1f) {
    u->transform().set_position(Vec3(x, 底线(3)));
    f.w.step();
  }
  f.w.run_frames(2);
  EXPECT_LE(u->生命值_当前值, 0.0f);
  EXPECT_TRUE(f.割草机(3)->启动);
  EXPECT_EQ(f.ui->失败次数, 0);
}

// ---- lawnmower ----

// Runs frames until the mower starts; the frame of the kill has eased its speed once.
bool 等待启动(战场& f, Wj_割草机* g, int frames = 10) {
  for (int i = 0; i < frames && !g->启动; ++i) f.w.step();
  return g->启动;
}

TEST(Lawnmower, FirstEnemyWalkerStartsItAndDies) {
  战场 f;
  Wj_割草机* g = f.割草机(2);
  Data_单位主属性* u = f.单位({-5, 底线(2)});
  f.w.run_frames(2);
  ASSERT_EQ(g->Data_Arm->current(), "stand0");
  u->transform().set_position(Vec3(-9.4f, 底线(2)));
  ASSERT_TRUE(等待启动(f, g));
  EXPECT_EQ(u->生命值_当前值, 0.0f);
  EXPECT_EQ(g->Data_Arm->current(), "walk0");
  auto* group = g->Data_Arm->object().get<SortingGroup>();
  EXPECT_EQ(group->sorting_order, static_cast<int>(-100 * 底线(2)) + 100);
  EXPECT_EQ(f.w.audio().playing_count("音效_割草机启动"), 1);
  // Slowed to 1 by the kill, then eased toward 6 by clamp(6 dt) of the gap.
  const float dt = f.w.dt();
  EXPECT_FLOAT_EQ(g->速度, 1 + 5 * 6 * dt);
  float x0 = g->transform().position().x;
  float v = g->速度;
  f.w.step();
  float v1 = v + (6 - v) * 6 * dt;
  EXPECT_FLOAT_EQ(g->速度, v1);
  EXPECT_NEAR(g->transform().position().x - x0, v1 * dt, 1e-5f);
  // Other rows' mowers stay put.
  EXPECT_FALSE(f.割草机(1)->启动);
  EXPECT_FALSE(f.割草机(3)->启动);
}

TEST(Lawnmower, SecondVictimSlowsItAgainWithoutReplayingTheStartSound) {
  战场 f;
  Wj_割草机* g = f.割草机(4);
  Data_单位主属性* a = f.单位({-5, 底线(4)});
  Data_单位主属性* b = f.单位({-7.5f, 底线(4)});
  b->判断_移动型单位 = true;
  f.w.run_frames(2);
  a->transform().set_position(Vec3(-9.4f, 底线(4)));
  ASSERT_TRUE(等待启动(f, g));
  for (int i = 0; i < 12; ++i) f.w.step();
  ASSERT_GT(g->速度, 3.0f);
  ASSERT_GT(b->生命值_当前值, 0.0f);
  // Drive into the second one, well within the start sound's length.
  for (int i = 0; i < 60 && b->生命值_当前值 > 0; ++i) f.w.step();
  EXPECT_EQ(b->生命值_当前值, 0.0f);
  EXPECT_FLOAT_EQ(g->速度, 1 + 5 * 6 * f.w.dt());
  EXPECT_EQ(f.w.audio().playing_count("音效_割草机启动"), 1);
  // Then it picks up speed toward 6 again.
  f.w.run_frames(60);
  EXPECT_NEAR(g->速度, 6.0f, 0.01f);
}

TEST(Lawnmower, IgnoresBossesNonWalkersAlliesAndTheDying) {
  struct 例 { const char* 名; bool 移动型, Boss; int 阵营; float 生命值; };
  const 例 例表[] = {
      {"boss", true, true, 2, 100},
      {"not a walker", false, false, 2, 100},
      {"own camp", true, false, 1, 100},
      {"at critical HP", true, false, 2, 20},
  };
  for (const 例& e : 例表) {
    SCOPED_TRACE(e.名);
    战场 f;
    Data_单位主属性* u = f.单位({-5, 底线(1)});
    u->判断_移动型单位 = e.移动型;
    u->判断_Boss = e.Boss;
    u->设置阵营(e.阵营);
    u->生命值_当前值 = e.生命值;
    f.w.run_frames(2);
    f.移到(u, {-9.6f, 底线(1)});
    f.w.run_frames(5);
    EXPECT_FALSE(f.割草机(1)->启动);
    EXPECT_EQ(f.割草机(1)->速度, 6.0f);
    EXPECT_EQ(u->生命值_当前值, e.生命值);
    EXPECT_FLOAT_EQ(f.割草机(1)->transform().position().x, -9.8f);
    EXPECT_EQ(f.w.audio().playing_count("音效_割草机启动"), 0);
  }
}

TEST(Lawnmower, MirroredMowerOfTheZombieCampDrivesLeft) {
  战场 f;
  Object* o = f.w.instantiate("Obj_割草机", Vec3(9.8f, 底线(3)));
  o->transform().set_local_scale(Vec3(-1, 1, 1));
  auto* g = o->get<Wj_割草机>();
  g->阵营 = 2;
  Data_单位主属性* u = f.单位({5, 底线(3)});
  u->设置阵营(1);
  f.w.run_frames(2);
  u->transform().set_position(Vec3(9.4f, 底线(3)));
  ASSERT_TRUE(等待启动(f, g));
  float x0 = o->transform().position().x;
  f.w.run_frames(5);
  EXPECT_LT(o->transform().position().x, x0);
}

// Row 3 turned into a pool before the first frame: its mower goes under at once.
TEST(Lawnmower, OnAWaterRowItSinksInItsFirstFrame) {
  战场 f;
  f.水路(3);
  ObjectRef r3 = f.割草机(3)->object().ref(), r2 = f.割草机(2)->object().ref();
  f.w.step();
  EXPECT_FALSE(r3.alive());
  EXPECT_TRUE(r2.alive());
  ASSERT_EQ(f.水花数(), 1);
  Vec3 p = f.水花()->transform().position();
  EXPECT_FLOAT_EQ(p.x, -9.8f);
  EXPECT_FLOAT_EQ(p.y, 底线(3) - 0.25f);
  EXPECT_FLOAT_EQ(f.水花()->transform().local_scale().x, 0.6f);
  EXPECT_FLOAT_EQ(f.水花()->transform().local_scale().y, 0.6f);
  EXPECT_EQ(f.w.audio().playing_count("音效_水花1") + f.w.audio().playing_count("音效_水花2"), 1);
}

TEST(Lawnmower, ItsSplashPlaysOnceAndGoes) {
  战场 f;
  f.水路(3);
  f.w.step();
  ASSERT_EQ(f.水花数(), 1);
  // The splash's clip runs in real time: paused or not, it ends and takes the splash with it.
  f.m->游戏属性_游戏速度 = 0;
  f.w.run_frames(60);
  EXPECT_EQ(f.水花数(), 1);
  f.w.run_frames(20);
  EXPECT_EQ(f.水花数(), 0);
}

// ---- field boundary ----

TEST(FieldBoundary, DestroysUnitsShotsAndMowersThatEnterIt) {
  战场 f;
  Data_单位主属性* u = f.单位({5, 底线(2)});
  Object* shot = f.w.instantiate("Obj_测试子弹", Vec3(5, 底线(3) + 1));
  Data_单位主属性* stay = f.单位({8, 底线(4)});
  f.w.run_frames(2);
  ObjectRef ru = u->object().ref(), rs = shot->ref(), rstay = stay->object().ref();
  u->transform().set_position(Vec3(17, 底线(2)));
  shot->transform().set_position(Vec3(0, 17));
  f.w.run_frames(2);
  EXPECT_FALSE(ru.alive());
  EXPECT_FALSE(rs.alive());
  EXPECT_TRUE(rstay.alive());

  // A started mower drives off the right end and is gone.
  Wj_割草机* g = f.割草机(5);
  ObjectRef rg = g->object().ref();
  Data_单位主属性* v = f.单位({-5, 底线(5)});
  f.w.run_frames(2);
  v->transform().set_position(Vec3(-9.4f, 底线(5)));
  ASSERT_TRUE(等待启动(f, g));
  f.w.run_frames(6 * 60);
  EXPECT_FALSE(rg.alive());
  EXPECT_TRUE(rstay.alive());
  EXPECT_EQ(stay->生命值_当前值, 100.0f);
}

// ---- water rows ----

TEST(WaterRow, MarksUnitsWhileTheyAreInsideIncludingAcrossTwoAdjacentRows) {
  战场 f;
  f.水路(3);
  f.水路(4);
  Data_单位主属性* u = f.单位({0, 底线(2)}, "Obj_测试游泳者");
  f.w.run_frames(2);
  EXPECT_FALSE(u->判断_在水中);
  f.移到(u, {0, 底线(3)});
  EXPECT_TRUE(u->判断_在水中);
  // Down into row 4 in small steps: never dry in between.
  for (float y = 底线(3); y > 底线(4); y -= 0.05f) {
    u->transform().set_position(Vec3(0, y));
    f.w.step();
    ASSERT_TRUE(u->判断_在水中) << "at y " << y;
  }
  f.移到(u, {0, 底线(4)});
  EXPECT_TRUE(u->判断_在水中);
  EXPECT_EQ(u->水域_数量(), 1);
  f.移到(u, {0, 底线(5)});
  EXPECT_FALSE(u->判断_在水中);
  EXPECT_EQ(u->水域_数量(), 0);
}

TEST(WaterRow, UnitOfTheLandRowBelowStaysDry) {
  战场 f;
  f.水路(2);
  Data_单位主属性* u = f.单位({0, 底线(3)}, "Obj_测试游泳者");
  u->属性修正_Y碰撞体 = 2.0f;
  f.w.run_frames(3);
  EXPECT_FALSE(u->判断_在水中);
}

// ---- falling debris ----

struct 掉落场 : 战场 {
  Data_掉落物主属性* 掉落(const char* tpl, Vec2 p, float 尺寸, float 高度) {
    Object* o = w.instantiate(tpl, Vec3(p));
    auto* d = o->get<Data_掉落物主属性>();
    d->尺寸 = 尺寸;
    d->Y落点 = p.y;
    d->图像->transform().set_local_position(Vec3(0, 高度, 0));
    d->图像->transform().set_local_scale(Vec3(尺寸, 尺寸, 尺寸));
    return d;
  }
};

TEST(Debris, StartsWithRandomSpeedsInTheirRanges) {
  掉落场 f;
  for (int i = 0; i < 20; ++i) {
    auto* d = f.掉落("掉落物_手臂", {0, 底线(3)}, 1, 0.6f);
    f.w.step();
    // The first frame has already moved them a little: check the draws by their bounds.
    EXPECT_GE(d->Y速度, 3 - 16 * f.w.dt());
    EXPECT_LE(d->Y速度, 5.0f);
    EXPECT_LE(std::fabs(d->X速度), 4.0f);
    float r0 = d->R速度 / (1 - 3 * f.w.dt());
    EXPECT_NEAR(r0, std::round(r0), 1e-2f);
    EXPECT_GE(std::fabs(r0), 200 - 1e-2f);
    EXPECT_LT(std::fabs(r0), 400.5f);
  }
}

TEST(Debris, BouncesAtThreeThenOneAndAHalfThenLiesAndFades) {
  掉落场 f;
  const float y0 = 底线(2);
  auto* d = f.掉落("掉落物_头", {0, y0}, 1, 2);
  auto* pic = d->图像.get();
  auto* sprite = pic->get<SpriteRenderer>();
  const float 地面 = y0 + d->Y厚度;
  ObjectRef r = d->object().ref();

  float 反弹[2] = {0, 0};
  int seen = 0;
  int frames = 0;
  int 落地 = 0;
  while (r.alive() && frames < 400) {
    int before = d->落地次数;
    f.w.step();
    ++frames;
    if (!r.alive()) break;
    EXPECT_GE(pic->transform().position().y, 地面 - 1e-5f);
    EXPECT_EQ(sprite->sorting_order, static_cast<int>(-100 * d->transform().position().y) + 100);
    if (d->落地次数 != before && seen < 2) {
      EXPECT_FLOAT_EQ(pic->transform().position().y, 地面);
      反弹[seen++] = d->Y速度;
    }
    落地 = d->落地次数;
    if (d->落地次数 >= 3) {
      EXPECT_NEAR(pic->transform().position().y, 地面, 1e-5f);
    }
    EXPECT_FLOAT_EQ(sprite->color.a, d->生命周期 > 1 ? 1.0f : d->生命周期);
  }
  EXPECT_EQ(反弹[0], 3.0f);
  EXPECT_EQ(反弹[1], 1.5f);
  EXPECT_GE(落地, 3);
  EXPECT_FALSE(r.alive());
  // Life 3 at 1.5 per game second: gone after 2 s.
  EXPECT_NEAR(frames * f.w.dt(), 2.0f, 2 * f.w.dt());
}

TEST(Debris, LandingInWaterSplashesAndVanishes) {
  掉落场 f;
  f.水路(4);
  auto* d = f.掉落("掉落物_头", {1, 底线(4)}, 1.5f, 2);
  ObjectRef r = d->object().ref();
  f.w.step();
  const int 割草机水花 = f.水花数();  // row 4's mower sank in the first frame
  // The piece is gone at the end of the frame it splashes in: read it only while alive.
  Vec3 dp{};
  int 落地次数 = -1;
  for (int i = 0; i < 200 && r.alive() && f.水花数() == 割草机水花; ++i) {
    落地次数 = d->落地次数;
    f.w.step();
    if (r.alive()) dp = d->transform().position();
  }
  ASSERT_EQ(f.水花数(), 割草机水花 + 1);
  EXPECT_EQ(落地次数, 0);
  EXPECT_FALSE(r.alive());
  SpriteRenderer* s = f.水花();
  // Where the piece was a frame before it splashed, give or take one frame's drift.
  EXPECT_NEAR(s->transform().position().x, dp.x, 0.15f);
  EXPECT_FLOAT_EQ(s->transform().position().y, 底线(4) - 0.25f);
  EXPECT_FLOAT_EQ(s->transform().local_scale().x, 0.9f);
  EXPECT_FLOAT_EQ(s->transform().local_scale().y, 0.9f);
}

TEST(Debris, FreezesAtGameSpeedZeroWhileDriftAndSpinStillEase) {
  掉落场 f;
  auto* d = f.掉落("掉落物_手臂", {0, 底线(3)}, 1, 1.5f);
  f.w.run_frames(5);
  f.m->游戏属性_游戏速度 = 0;
  Vec3 p = d->transform().position(), pp = d->图像->transform().position();
  float rot = d->图像->transform().local_rotation();
  float life = d->生命周期, vy = d->Y速度, vx = d->X速度, vr = d->R速度;
  const int n = 30;
  f.w.run_frames(n);
  auto near = [](Vec3 a, Vec3 b) { return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f; };
  EXPECT_TRUE(near(d->transform().position(), p));
  EXPECT_TRUE(near(d->图像->transform().position(), pp));
  EXPECT_EQ(d->图像->transform().local_rotation(), rot);
  EXPECT_EQ(d->生命周期, life);
  EXPECT_EQ(d->Y速度, vy);
  const float k = std::pow(1 - 3 * f.w.dt(), static_cast<float>(n));
  EXPECT_NEAR(d->X速度, vx * k, 1e-3f);
  EXPECT_NEAR(d->R速度, vr * k, 1e-2f);
  EXPECT_LT(std::fabs(d->R速度), std::fabs(vr));
}

// A drop's picture moves along the world's axes whatever its root is: scaled, mirrored,
// flat on one axis or turned. A root hung under an unmoved parent reads every position
// through the whole chain; the same drop with its root free stands, frame by frame, at the
// same place to the bit.
TEST(Debris, PicturesMoveAsTheirChainSaysUnderAnyRoot) {
  struct 例 {
    const char* 名;
    Vec3 缩放;
    float 转角;
  };
  const 例 表[] = {
      {"plain", {1, 1, 1}, 0},
      {"mirrored, scaled and flat in depth", {-1.3f, 0.7f, 0}, 0},
      {"turned", {1.2f, 0.9f, 1}, 30},
  };
  for (const 例& c : 表) {
    SCOPED_TRACE(c.名);
    掉落场 f;
    Object* 托架 = f.w.create("托架");  // at the origin, unscaled and unturned
    Data_掉落物主属性* d[2];
    for (auto*& e : d) {
      e = f.掉落("掉落物_头", {0.37f, 底线(2)}, 1.1f, 1.9f);
      e->transform().set_local_scale(c.缩放);
      e->transform().set_local_rotation(c.转角);
    }
    d[1]->object().set_parent(托架, true);
    f.w.step();  // each drew its own speeds as it started: the second takes the first's
    d[1]->Y速度 = d[0]->Y速度;
    d[1]->X速度 = d[0]->X速度;
    d[1]->R速度 = d[0]->R速度;
    d[1]->transform().set_local_position(d[0]->transform().local_position());
    d[1]->图像->transform().set_local_position(d[0]->图像->transform().local_position());
    d[1]->图像->transform().set_local_rotation(d[0]->图像->transform().local_rotation());
    ObjectRef r = d[0]->object().ref(), r1 = d[1]->object().ref();
    const float 地面 = 底线(2) + d[0]->Y厚度 * d[0]->尺寸;
    int 落地次数 = 0;  // read while the drop lives: it is gone once the loop ends
    for (int i = 0; i < 200 && r.alive(); ++i) {
      const Vec3 图像前 = d[0]->图像->transform().position(), 根前 = d[0]->transform().position();
      const float 升 = d[0]->Y速度 * d[0]->尺寸 * f.w.dt();
      const int 落地 = d[0]->落地次数;
      f.w.step();
      if (!r.alive() || !r1.alive()) {
        EXPECT_EQ(r.alive(), r1.alive()) << "frame " << i << ": the two drops end together";
        break;
      }
      落地次数 = d[0]->落地次数;
      const Vec3 p0 = d[0]->图像->transform().position(), p1 = d[1]->图像->transform().position();
      ASSERT_TRUE(p0 == p1) << "frame " << i << ": " << p0.x << "," << p0.y << " against " << p1.x << "," << p1.y;
      ASSERT_TRUE(d[0]->图像->transform().local_position() == d[1]->图像->transform().local_position()) << "frame " << i;
      ASSERT_EQ(d[0]->落地次数, d[1]->落地次数) << "frame " << i;
      if (d[0]->落地次数 == 落地) {
        // In the air: up by its speed, and along with its root's drift.
        EXPECT_NEAR(p0.y, 图像前.y + 升, 1e-4f) << "frame " << i;
        EXPECT_NEAR(p0.x, 图像前.x + (d[0]->transform().position().x - 根前.x), 1e-4f) << "frame " << i;
      } else {
        EXPECT_NEAR(p0.y, 地面, 1e-5f) << "frame " << i;
      }
    }
    EXPECT_GE(落地次数, 3);
  }
}

// A drop keeps its picture's renderer from frame to frame. Whatever changes after it has
// settled, its draw order and its fade reach the renderer it has at the time: pushed to
// another row, given a new picture, or given a picture whose renderer comes later.
TEST(Debris, ASettledDropsOrderAndFadeReachTheRendererItHasNow) {
  struct 例 {
    const char* 名;
    // Changes the settled drop; returns the renderer that draws it from then on.
    std::function<SpriteRenderer*(掉落场&, Data_掉落物主属性&)> 改;
  };
  const 例 表[] = {
      {"pushed to another row",
       [](掉落场&, Data_掉落物主属性& d) {
         d.transform().set_position(d.transform().position() + Vec3(0, -2.5f, 0));
         return d.图像->get_in_children<SpriteRenderer>();
       }},
      {"a new picture",
       [](掉落场& f, Data_掉落物主属性& d) {
         Object* pic = f.w.create("新图", &d.object());
         auto* s = pic->add_component<SpriteRenderer>();
         d.图像 = pic->ref();
         return s;
       }},
      {"a picture whose renderer comes a frame later",
       [](掉落场& f, Data_掉落物主属性& d) {
         Object* pic = f.w.create("空图", &d.object());
         d.图像 = pic->ref();
         f.w.step();
         return f.w.create("图", pic)->add_component<SpriteRenderer>();
       }},
  };
  for (const 例& c : 表) {
    SCOPED_TRACE(c.名);
    掉落场 f;
    auto* d = f.掉落("掉落物_头", {0, 底线(2)}, 1, 1);
    SpriteRenderer* old = d->图像->get_in_children<SpriteRenderer>();
    ObjectRef r = d->object().ref();
    for (int i = 0; i < 200 && d->落地次数 < 3; ++i) f.w.step();
    ASSERT_GE(d->落地次数, 3) << "settled";
    ASSERT_GT(d->生命周期, 1) << "not fading yet";
    SpriteRenderer* s = c.改(f, *d);
    const int 旧序 = old->sorting_order;
    bool 淡过 = false;
    for (int i = 0; i < 200; ++i) {
      f.w.step();
      if (!r.alive()) break;
      EXPECT_EQ(s->sorting_order, static_cast<int>(-100 * d->transform().position().y) + 100) << "frame " << i;
      EXPECT_FLOAT_EQ(s->color.a, d->生命周期 > 1 ? 1.0f : d->生命周期) << "frame " << i;
      淡过 = 淡过 || d->生命周期 <= 1;
      if (s != old) {
        EXPECT_EQ(old->sorting_order, 旧序) << "frame " << i << ": the old renderer is left as it was";
      }
    }
    EXPECT_TRUE(淡过);
    EXPECT_FALSE(r.alive());
  }
}

// ---- discrete moves ----

// A unit put somewhere in one step meets what a walk there would have met, however far
// it went; a plain position write between two passes would pass the line unseen.
TEST(DiscreteMove, MeetsTheWorldObjectsItPassedOver) {
  struct 例 {
    const char* 名;
    float 到;            // x it is put at, in row 3, from x = −6
    bool 步行者;         // a walker (the mowers take walkers only)
    int 阵营;
    bool 直接写;         // the position written directly, not through the move
    int 失败次数;
    bool 割草机启动;
    bool 被销毁;
  };
  const 例 例表[] = {
      {"over the failure line", -13, false, 2, false, 1, false, false},
      {"onto the failure line", -11, false, 2, false, 1, false, false},
      {"over the failure line, a plain write", -13, false, 2, true, 0, false, false},
      {"over a mower, then the line: the mower takes it first", -13, true, 2, false, 0, true, false},
      {"over the line and out past the boundary, a plant", -30, false, 1, false, 0, false, true},
      {"out past the boundary, a zombie: the line sees it first", -30, false, 2, false, 1, false, true},
      {"a short step short of everything", -7, true, 2, false, 0, false, false},
  };
  for (const 例& e : 例表) {
    SCOPED_TRACE(e.名);
    战场 f;
    Data_单位主属性* u = f.单位({-6, 底线(3)});
    u->判断_移动型单位 = e.步行者;
    u->设置阵营(e.阵营);
    f.w.run_frames(2);
    ObjectRef o = u->object().ref();
    const Vec3 to(e.到, 底线(3), 0);
    if (e.直接写) u->transform().set_position(to);
    else 单位_离散移动(u->object(), to);
    f.w.run_frames(2);
    EXPECT_EQ(f.ui->失败次数, e.失败次数);
    EXPECT_EQ(f.割草机(3)->启动, e.割草机启动);
    EXPECT_EQ(o.get() == nullptr, e.被销毁);
    EXPECT_FALSE(f.割草机(2)->启动);
  }
}

// Two moves between two passes: onto the line, then off it past the far side. No pass
// ever saw it on the line, so the second move reports the crossing.
TEST(DiscreteMove, TwoMovesBetweenPassesStillMeetTheLine) {
  战场 f;
  Data_单位主属性* u = f.单位({-6, 底线(3)});
  u->判断_移动型单位 = false;
  f.w.run_frames(2);
  单位_离散移动(u->object(), Vec3(-11, 底线(3), 0));
  单位_离散移动(u->object(), Vec3(-12.5f, 底线(3), 0));
  f.w.run_frames(2);
  EXPECT_EQ(f.ui->失败次数, 1);
}

TEST(DiscreteMove, AWaterRowPassedOverIsLeftAgain) {
  战场 f;
  f.水路(3);
  Data_单位主属性* u = f.单位({4, 底线(1)}, "Obj_测试游泳者");
  f.w.run_frames(2);
  单位_离散移动(u->object(), Vec3(4, 底线(5), 0));
  f.w.run_frames(2);
  EXPECT_FALSE(u->判断_在水中);
  // Put into the water, it is in water from the next pass on.
  单位_离散移动(u->object(), Vec3(4, 底线(3), 0));
  f.w.run_frames(2);
  EXPECT_TRUE(u->判断_在水中);
}

}  // namespace
}  // namespace lb
