// The first fight on the fixture battlefield with the shipped templates: a peashooter
// against basic zombies, a zombie eating the peashooter, zombies at the failure line
// and in front of a lawnmower, and the same fight replayed with one seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/battle_link.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"
#include "units/zombies_walking/zombie_pattern.h"
#include "shipped_content.h"

namespace lb {
namespace {

// Stands in for the battle UI manager: records how the battle ended; both results stop
// the game, as the real manager's do.
class 测试_战斗记录 : public Component, public 战斗接口 {
  LB_COMPONENT(测试_战斗记录)
 public:
  bool 结束 = false;
  int 失败次数 = 0;
  static void reflect(TypeBuilder&) {}
  void on_wake() override { 注册(this, this); }
  void on_destroy() override { 注销(this); }
  bool 游戏结束() const override { return 结束; }
  void 设置游戏结束(bool v) override { 结束 = v; }
  void 游戏失败() override {
    ++失败次数;
    if (auto* m = Mannger_游戏管理器::get()) m->游戏属性_游戏速度 = 0;
  }
};
LB_REGISTER(测试_战斗记录)

Json 读(const std::filesystem::path& p) {
  std::ifstream f(p);
  return Json::parse(f);
}

// The shipped content the fight is made of: the battlefield, the lane hazards, the
// peashooter with its pea and the walking zombies (other families are left out, so
// a half-made menu or banner file cannot stop the fight).
std::shared_ptr<Content> 战斗内容() {
  const std::filesystem::path dir = Content::default_dir();
  auto c = Content::empty();
  c->add_layers_json("layers.json", 读(dir / "layers.json"));
  for (const char* f : {"world", "plants", "projectiles", "zombies"}) {
    std::string file = std::string(f) + ".json";
    c->add_pictures_json("pictures/" + file, 读(dir / "pictures" / file));
    c->add_sounds_json("sounds/" + file, 读(dir / "sounds" / file));
  }
  for (const char* f : {"lawnmower", "peashooter", "pea_shot", "zombie_普通僵尸", "zombie_普通小鬼"})
    c->add_armature_json(std::string("armatures/") + f, 读(dir / "armatures" / (std::string(f) + ".json")));
  for (const char* f : {"world", "plants", "projectiles", "zombies"}) {
    std::string file = std::string(f) + ".json";
    c->add_templates_json("templates/" + file, 读(dir / "templates" / file));
  }
  加载射弹内容(*c);
  c->add_scene_json("scenes/battle_fixture.json", 读(dir / "scenes" / "battle_fixture.json"));
  c->finish();
  return c;
}

const std::shared_ptr<Content>& 游戏内容() {
  static auto c = 战斗内容();
  return c;
}

// The basic zombie's reach as its template sets it.
float 僵尸攻击范围() {
  return 游戏内容()->find_template("Obj_普通僵尸")->prototype<Data_单位主属性>()->攻击_范围;
}

// Ground line of row r (rows from the top of the field).
float 行y(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }

constexpr float dt = 1.0f / 60.0f;

struct 战场 {
  std::unique_ptr<World> w;
  Mannger_游戏管理器* m = nullptr;
  测试_战斗记录* ui = nullptr;
  uint64_t 已见子弹 = 0;

  explicit 战场(uint64_t seed = 3) {
    WorldOptions o;
    o.content = 游戏内容();
    o.seed = seed;
    o.frame_dt = dt;
    w = std::make_unique<World>(o);
    w->load_scene_now("场景_测试战场");
    m = Mannger_游戏管理器::get();
    ui = w->create("战斗UI")->add_component<测试_战斗记录>();
  }
  // Units go in through their row's area, as placed units do.
  Data_单位主属性* 放(const std::string& tpl, float x, int row) {
    Object* o = w->instantiate(tpl, Vec3(x, 行y(row), 0));
    return o ? o->get<Data_单位主属性>() : nullptr;
  }
  void 撤走割草机(int row) {
    if (Object* o = w->find("割草机_" + std::to_string(row))) w->destroy(o);
  }
  Wj_割草机* 割草机(int row) {
    Object* o = w->find("割草机_" + std::to_string(row));
    return o ? o->get<Wj_割草机>() : nullptr;
  }
  // Shots fired since the last call.
  int 新子弹() {
    int n = 0;
    uint64_t top = 已见子弹;
    for (auto* b : w->find_components<Data_子弹主属性>()) {
      uint64_t s = b->object().serial();
      if (s <= 已见子弹) continue;
      top = std::max(top, s);
      ++n;
    }
    已见子弹 = top;
    return n;
  }
  int 掉落物数(const std::string& picture) const {
    int n = 0;
    for (auto* p : w->find_components<Data_掉落物主属性>()) {
      Object* pic = p->图像.get();
      auto* s = pic ? pic->get<SpriteRenderer>() : nullptr;
      n += s && s->picture.name == picture;
    }
    return n;
  }
};

// ---- a peashooter against a walking zombie ----

TEST(FirstFight, PeashooterShootsOnItsIntervalAndKillsTheZombieStageByStage) {
  战场 f;
  Data_单位主属性* plant = f.放("Obj_豌豆射手", -6, 3);
  Data_单位主属性* z = f.放("Obj_普通僵尸", 8, 3);
  ASSERT_TRUE(plant && z);
  ObjectRef zombie = z->object().ref();
  const float M = z->生命值_上限值, C = z->生命值_临界值;
  const float pea = plant->攻击_伤害值;

  std::vector<double> shots;
  float hp_at_arm = -1, hp_at_head = -1;
  int arm_drops = 0, head_drops = 0;
  bool died = false;
  double death_time = -1;
  for (int i = 0; i < 60 * 60 && zombie; ++i) {
    f.w->step();
    if (f.新子弹() > 0) shots.push_back(f.w->time());
    if (!zombie) break;
    if (hp_at_arm < 0 && z->生命值_临界状态 >= 1) {
      hp_at_arm = z->生命值_当前值;
      arm_drops = f.掉落物数("图_掉落物_手臂");
    }
    if (hp_at_head < 0 && z->生命值_临界状态 >= 2) {
      hp_at_head = z->生命值_当前值;
      head_drops = f.掉落物数("图_掉落物_头");
    }
    if (!died && z->状态机_状态 == "death") {
      died = true;
      death_time = f.w->time();
      EXPECT_EQ(z->生命值_临界状态, 3);
    }
  }
  EXPECT_FALSE(zombie) << "the zombie outlived a minute of peas";
  ASSERT_TRUE(died) << "destroyed without its death animation";
  // Destroyed by the death animation's end, not at once.
  EXPECT_GT(f.w->time() - death_time, 1.0);

  // Each pea takes its damage whole: the arm goes on the hit that reaches half way
  // to the critical value, the head on the hit that reaches it.
  auto 整击 = [&](float threshold) { return M - pea * std::ceil((M - threshold) / pea - 1e-4f); };
  EXPECT_FLOAT_EQ(hp_at_arm, 整击(C + (M - C) * 0.5f));
  // The bleed-out starts in the frame the head falls.
  EXPECT_FLOAT_EQ(hp_at_head, 整击(C) - 30 * dt * f.m->游戏属性_游戏速度);
  EXPECT_EQ(arm_drops, 1);
  EXPECT_EQ(head_drops, 1);

  // One shot per interval (1.4 s ± the timer's random restart, plus the search and the
  // wind-up of the attack animation).
  ASSERT_GE(shots.size(), static_cast<size_t>((M - C) / pea));
  for (size_t k = 1; k < shots.size(); ++k) {
    double gap = shots[k] - shots[k - 1];
    EXPECT_GE(gap, plant->攻击_间隔上限 - 0.1) << "shot " << k;
    EXPECT_LE(gap, plant->攻击_间隔上限 + 0.7) << "shot " << k;
  }
  // It never got near the plant.
  EXPECT_FLOAT_EQ(plant->生命值_当前值, plant->生命值_上限值);
  EXPECT_EQ(f.ui->失败次数, 0);
}

// ---- a zombie eats the peashooter ----

struct 进食例 {
  const char* 名;
  float 游戏速度;
  bool 冰冻;
  float 倍率;  // game speed × overall modifier
};

TEST(FirstFight, ZombieReachingAPeashooterEatsItInTheExpectedTime) {
  const 进食例 例[] = {
      {"normal", 1, false, 1},
      {"double speed", 2, false, 2},
      {"chilled", 1, true, 0.5f},
  };
  for (const 进食例& c : 例) {
    SCOPED_TRACE(c.名);
    战场 f;
    f.m->游戏属性_游戏速度 = c.游戏速度;
    Data_单位主属性* plant = f.放("Obj_豌豆射手", -6, 2);
    // Just out of reach: it walks the last bit and starts eating.
    Data_单位主属性* z = f.放("Obj_普通僵尸", -6 + plant->判断_厚度 + 僵尸攻击范围() + 0.3f, 2);
    if (c.冰冻) z->状态_冰冻 = 1000;
    ObjectRef eaten = plant->object().ref();
    const float HP = plant->生命值_当前值;

    int first = -1, last = -1;
    int flashes = 0;
    float prev_flash = 0;
    for (int i = 0; i < 60 * 30 && eaten; ++i) {
      f.w->step();
      if (!eaten) break;
      if (first < 0 && plant->生命值_当前值 < HP) first = i;
      if (plant->状态_受伤 > prev_flash) ++flashes;
      prev_flash = plant->状态_受伤;
      if (plant->生命值_当前值 <= 0) {
        last = i;
        break;
      }
    }
    ASSERT_GE(first, 0) << "never bitten";
    ASSERT_GE(last, 0) << "not eaten within 30 s";
    // Bites every frame of "attack": HP / (damage per second × game speed × modifier).
    const float expected = HP / (z->攻击_伤害值 * c.倍率 * dt);
    // Summed in floats, the last sliver may take one bite more.
    const int bites = last - first + 1;
    EXPECT_GE(bites, std::ceil(expected - 1e-3f));
    EXPECT_LE(bites, std::ceil(expected - 1e-3f) + 1);
    EXPECT_GT(flashes, 0);
    f.w->run_frames(2);
    EXPECT_FALSE(eaten) << "a plant is destroyed at 0 HP";
    EXPECT_TRUE(z->object().ref());
    EXPECT_EQ(z->状态机_状态, "walk");
  }
}

// ---- the failure line and the lawnmowers ----

TEST(FirstFight, HealthyZombieAtTheFailureLineEndsTheBattleOnce) {
  战场 f;
  f.撤走割草机(3);
  f.撤走割草机(4);
  Data_单位主属性* a = f.放("Obj_普通僵尸", -9, 3);
  Data_单位主属性* b = f.放("Obj_普通僵尸", -9, 4);
  for (int i = 0; i < 60 * 20 && !f.ui->结束; ++i) f.w->step();
  ASSERT_TRUE(f.ui->结束);
  // The first to arrive ends it and stops the game, so the other never arrives.
  EXPECT_EQ(f.ui->失败次数, 1);
  EXPECT_EQ(f.m->游戏属性_游戏速度, 0);
  EXPECT_GT(a->生命值_当前值, a->生命值_临界值);
  // Nothing moves any more.
  float x = b->transform().position().x;
  f.w->run_frames(60);
  EXPECT_EQ(b->transform().position().x, x);
  EXPECT_EQ(f.ui->失败次数, 1);
}

TEST(FirstFight, DyingZombieCrossesTheFailureLineWithoutEffect) {
  战场 f;
  f.撤走割草机(3);
  Data_单位主属性* z = f.放("Obj_普通僵尸", -10.1f, 3);
  z->生命值_当前值 = z->生命值_临界值 - 10;  // headless and bleeding out
  ObjectRef self = z->object().ref();
  bool crossed = false;
  for (int i = 0; i < 60 * 4 && self; ++i) {
    f.w->step();
    if (self && z->transform().position().x < -10.35f) crossed = true;  // well inside the line
  }
  EXPECT_TRUE(crossed) << "it never reached the line";
  EXPECT_FALSE(f.ui->结束);
  EXPECT_EQ(f.ui->失败次数, 0);
}

TEST(FirstFight, LawnmowerStartsOnTheFirstZombieClearsItsRowAndLeaves) {
  战场 f;
  Wj_割草机* mower = f.割草机(2);
  ASSERT_TRUE(mower);
  ObjectRef mower_ref = mower->object().ref();
  std::vector<ObjectRef> row2, row1;
  for (float x : {-8.2f, -4.0f, 2.0f, 7.0f}) row2.push_back(f.放("Obj_普通僵尸", x, 2)->object().ref());
  row1.push_back(f.放("Obj_普通小鬼", 5.0f, 1)->object().ref());
  Data_单位主属性* first = row2[0]->get<Data_单位主属性>();

  int frames = 0;
  while (!mower->启动) {
    f.w->step();
    ASSERT_LT(++frames, 60 * 20) << "the first zombie never reached the mower";
  }
  EXPECT_LE(first->生命值_当前值, 0);
  for (int i = 0; i < 60 * 10 && mower_ref; ++i) f.w->step();
  EXPECT_FALSE(mower_ref) << "the mower left the field at its far boundary";
  f.w->run_frames(60 * 3);  // the death animations play out
  for (size_t k = 0; k < row2.size(); ++k) EXPECT_FALSE(row2[k]) << "row 2 zombie " << k;
  EXPECT_TRUE(row1[0]) << "another row is untouched";
  EXPECT_EQ(f.ui->失败次数, 0);
}

// ---- replay ----

uint64_t 打一场(uint64_t seed) {
  战场 f(seed);
  f.放("Obj_豌豆射手", -6, 3);
  f.放("Obj_豌豆射手", -4, 2);
  f.放("Obj_普通僵尸", 6, 3);
  f.放("Obj_普通小鬼", 2, 2);
  f.放("Obj_普通僵尸", 7, 2);
  f.w->run_frames(60 * 25);
  return f.w->state_hash();
}

TEST(FirstFight, SameSeedReplaysTheSameFight) {
  uint64_t a = 打一场(5);
  uint64_t b = 打一场(5);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, 打一场(6)) << "the hash should follow the random draws";
}

}  // namespace
}  // namespace lb
