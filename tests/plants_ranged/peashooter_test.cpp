// The peashooter as shipped, on rows laid out as in the battle scenes: when it shoots,
// how it fills each pea, its attack interval, pause and being unable to attack,
// standing down when its target is gone, and its peas reaching only the enemy ahead.
// Targets are plain units built in code that the row areas register. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/row_trigger.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"
#include "projectiles/straight_shot.h"
#include "units/plants_ranged/peashooter.h"
#include "shipped_content.h"

namespace lb {
namespace {

constexpr float 帧 = 1.0f / 60.0f;
constexpr float 列1 = -8.4f;   // column 1's centre
constexpr float 行2 = 1.5f;    // row 2's base line
constexpr float 行3 = -1.0f;

// A fresh pea as it stood right after its shooter made it, before its first step.
struct 新弹 {
  uint64_t 帧号;
  Vec3 位置, 缩放;
  float 伤害, 上限, 当前, 速度, 高度, 上位置, 生命周期;
  int 阵营, 行;
  Vec2 方向;
};

class 豌豆射手夹具 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;
  std::set<uint64_t> 已见_;
  std::vector<新弹> 弹;

  // The shipped peashooter and pea with their pictures, sounds and armatures, read
  // on their own so the rest of the content cannot get in the way.
  static std::shared_ptr<Content> 内容() {
    const std::filesystem::path dir = Content::default_dir();
    auto 读 = [&](const char* f) {
      std::ifstream in(dir / f);
      return Json::parse(in);
    };
    auto c = Content::empty();
    c->add_layers_json("layers.json", 读("layers.json"));
    for (const char* f : {"pictures/plants.json", "pictures/projectiles.json"}) c->add_pictures_json(f, 读(f));
    for (const char* f : {"sounds/plants.json", "sounds/projectiles.json"}) c->add_sounds_json(f, 读(f));
    for (const char* f : {"armatures/peashooter.json", "armatures/pea_shot.json"}) c->add_armature_json(f, 读(f));
    for (const char* f : {"templates/plants.json", "templates/projectiles.json"}) c->add_templates_json(f, 读(f));
    加载射弹内容(*c);
    // Broken shooters: ammunition without a projectile record, and no sounds.
    c->add_templates_json("broken.json", Json::parse(R"({
      "BT_测试无记录": {"tag": "测试无记录", "components": {"BoxCollider": {}}},
      "Obj_测试无记录射手": {"extends": "Obj_豌豆射手", "components": {
        "AI_豌豆射手ai": {"物体_子弹": "BT_测试无记录", "音效_攻击": []}}},
      "Obj_测试无弹射手": {"extends": "Obj_豌豆射手", "components": {
        "AI_豌豆射手ai": {"物体_子弹": "", "音效_攻击": []}}}
    })"));
    c->finish();
    return c;
  }

  // The field's rows as the battle scenes lay them out: thin areas on the base lines.
  void SetUp() override {
    static std::shared_ptr<Content> content = 内容();
    WorldOptions o;
    o.content = content;
    o.seed = 3;
    w = std::make_unique<World>(o);
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
    for (int r = 1; r <= 5; ++r) {
      Object* row = w->create("行");
      row->set_layer(w->layer("行区域"));
      row->transform().set_position({1, 4.0f - 2.5f * (r - 1), 0});
      row->add_component<Data_行单位集主属性>()->序号 = r;
      row->add_component<BoxCollider>()->size = {28, 0.8f};
    }
    已见_.clear();
    弹.clear();
  }

  Data_单位主属性* 射手(Vec2 p, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Object* o = w->instantiate("Obj_豌豆射手", Vec3(p));
    auto* d = o->get<Data_单位主属性>();
    if (setup) setup(*d);
    return d;
  }

  // A walker-like unit standing 0.3 below the base line, as walkers do.
  Data_单位主属性* 靶(float x, float 基线, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Object* o = w->create("靶");
    o->set_tag("单位");
    o->set_layer(w->layer("待注册单位"));
    o->transform().set_position({x, 基线 - 0.3f, 0});
    auto* d = o->add_component<Data_单位主属性>();
    auto* c = o->add_component<BoxCollider>();
    c->size = {0.6f, 1};
    c->body = true;
    d->生命值_上限值 = d->生命值_当前值 = 100000;
    d->设置阵营(2);
    d->判断_前进方向 = d->判断_当前方向 = -1;
    if (setup) setup(*d);
    return d;
  }

  // Steps frames, noting every pea the frame made.
  void 跑(float 秒) {
    const int n = static_cast<int>(秒 / 帧 + 0.5f);
    for (int i = 0; i < n; ++i) {
      w->step();
      for (auto* s : w->find_components<Data_子弹主属性>()) {
        Object& o = s->object();
        if (!已见_.insert(o.serial()).second) continue;
        弹.push_back({w->frame(), o.transform().position(), o.transform().local_scale(), s->攻击_伤害值,
                      s->生命值_上限值, s->生命值_当前值, s->移动_移动速度, s->判断_高度, s->碰撞_碰撞箱上位置,
                      s->生命周期, s->判断_阵营, s->判断_行, s->移动_方向});
      }
    }
  }

  const Data_单位主属性& 模板记录() const {
    return *w->content().find_template("Obj_豌豆射手")->prototype<Data_单位主属性>();
  }
};

// ---- when it shoots ----

struct 目标例 {
  const char* 名;
  float x, 基线;
  std::function<void(Data_单位主属性&)> 设定;
  bool 射击;
};

TEST_F(豌豆射手夹具, ShootsOnlyAtAnEnemyAheadInItsRowWithinRange) {
  const float 射程 = 模板记录().攻击_范围;
  const std::vector<目标例> 例 = {
      {"ahead in its row", 0, 行2, {}, true},
      {"at the end of its range", 列1 + 射程 - 0.2f, 行2, {}, true},
      {"beyond its range", 列1 + 射程 + 0.5f, 行2, {}, false},
      {"half a unit behind", 列1 - 0.5f, 行2, {}, false},
      {"in the next row", 0, 行3, {}, false},
      {"of its own camp", 0, 行2, [](Data_单位主属性& d) { d.设置阵营(1); }, false},
      {"prone", 0, 行2, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::伏地; }, false},
  };
  ASSERT_LT(列1 + 射程 + 0.5f, 15.0f) << "targets must stand inside the row areas";
  for (const 目标例& e : 例) {
    SCOPED_TRACE(e.名);
    SetUp();
    射手({列1, 行2});
    靶(e.x, e.基线, e.设定);
    跑(3);
    if (e.射击) EXPECT_GE(弹.size(), 2u);
    else EXPECT_TRUE(弹.empty());
  }
}

TEST_F(豌豆射手夹具, ShotsFollowTheAttackInterval) {
  射手({列1, 行2});
  靶(0, 行2);
  跑(10);
  ASSERT_GE(弹.size(), 4u);
  // The timer restarts within 0.1 s of 0 at each shot and fills in 攻击_间隔上限; the
  // next shot waits for the attack animation's "ATTACK" (played at 0.8 to 1.2 speed).
  const float 间隔 = 模板记录().攻击_间隔上限;
  float 出手 = 0;
  for (auto& e : w->content().find_armature("骨骼_豌豆射手")->clip("attack0")->events)
    if (e.name == "ATTACK") 出手 = e.time;
  for (size_t i = 1; i < 弹.size(); ++i) {
    const float gap = (弹[i].帧号 - 弹[i - 1].帧号) * 帧;
    EXPECT_GE(gap, 间隔 - 0.1f);
    EXPECT_LE(gap, 间隔 + 0.1f + 出手 / 0.8f + 3 * 帧);
  }
}

TEST_F(豌豆射手夹具, PauseFreezesItsAttackTimer) {
  射手({列1, 行2});
  靶(0, 行2);
  for (int i = 0; i < 300 && 弹.empty(); ++i) 跑(帧);
  ASSERT_EQ(弹.size(), 1u);
  gm->游戏属性_游戏速度 = 0;
  跑(3);
  EXPECT_EQ(弹.size(), 1u);
  gm->游戏属性_游戏速度 = 1;
  const uint64_t resumed = w->frame();
  for (int i = 0; i < 300 && 弹.size() == 1; ++i) 跑(帧);
  ASSERT_EQ(弹.size(), 2u);
  // The pause added nothing to the timer: a full interval still lies ahead.
  EXPECT_GE((弹[1].帧号 - resumed) * 帧, 模板记录().攻击_间隔上限 - 0.1f - 2 * 帧);
}

TEST_F(豌豆射手夹具, CannotAttackCutsTheAttackShortAndFiresNothing) {
  Data_单位主属性* d = 射手({列1, 行2});
  靶(0, 行2);
  for (int i = 0; i < 300 && d->状态机_状态 != "attack"; ++i) 跑(帧);
  ASSERT_EQ(d->状态机_状态, "attack");
  ASSERT_TRUE(弹.empty());
  输出::输出_状态(&d->object(), "沙子", 2);  // sand: the unit cannot attack
  跑(帧);
  EXPECT_EQ(d->状态机_状态, "stand");
  跑(1.9f);
  EXPECT_TRUE(弹.empty());
  跑(1);
  EXPECT_FALSE(弹.empty()) << "the timer went on filling, so it attacks once free";
}

// ---- the pea it makes ----

TEST_F(豌豆射手夹具, AShooterWithoutUsableAmmunitionOrSoundsFiresNothingAndGoesOn) {
  for (const char* tpl : {"Obj_测试无记录射手", "Obj_测试无弹射手"}) {
    SCOPED_TRACE(tpl);
    SetUp();
    Object* o = w->instantiate(tpl, Vec3(列1, 行2, 0));
    Data_单位主属性* d = o->get<Data_单位主属性>();
    靶(0, 行2);
    int attacks = 0;
    std::string last;
    for (int i = 0; i < 600; ++i) {
      跑(帧);
      if (d->状态机_状态 == "attack" && last != "attack") ++attacks;
      last = d->状态机_状态;
    }
    EXPECT_GE(attacks, 3) << "it keeps attacking";
    EXPECT_TRUE(弹.empty());
    EXPECT_TRUE(w->find_all_with_tag("测试无记录").empty()) << "nothing is made of a template without a record";
    EXPECT_TRUE(w->find_all_with_tag("音效").empty());
  }
}

struct 填充例 {
  float 朝向, 尺寸;
};

TEST_F(豌豆射手夹具, FillsEachPeaFromItsRecord) {
  for (const 填充例& e : std::vector<填充例>{{1, 1}, {-1, 1}, {1, 1.15f}}) {
    SCOPED_TRACE(testing::Message() << e.朝向 << " " << e.尺寸);
    SetUp();
    const float x = e.朝向 > 0 ? 列1 : 8.4f;
    Data_单位主属性* d = 射手({x, 行2}, [&](Data_单位主属性& r) {
      r.判断_前进方向 = e.朝向;
      r.属性修正_尺寸 = e.尺寸;
    });
    靶(x + 6 * e.朝向, 行2);
    跑(2);
    ASSERT_FALSE(弹.empty());
    const 新弹& b = 弹.front();
    // One unit ahead at the shooter's own y, whatever its size.
    EXPECT_FLOAT_EQ(b.位置.x, x + e.朝向);
    EXPECT_FLOAT_EQ(b.位置.y, 行2);
    EXPECT_FLOAT_EQ(b.缩放.x, e.尺寸 * e.朝向);
    EXPECT_FLOAT_EQ(b.缩放.y, e.尺寸);
    EXPECT_FLOAT_EQ(b.伤害, d->攻击_伤害值);
    EXPECT_FLOAT_EQ(b.上限, 1);
    EXPECT_FLOAT_EQ(b.当前, 1);
    EXPECT_EQ(b.阵营, 1);
    EXPECT_EQ(b.行, 2);
    EXPECT_EQ(b.方向, Vec2(e.朝向, 0));
    EXPECT_FLOAT_EQ(b.速度, 12);
    EXPECT_FLOAT_EQ(b.高度, 1.2f);
    EXPECT_FLOAT_EQ(b.上位置, b.位置.x);
    EXPECT_FLOAT_EQ(b.生命周期, -1) << "the template's lifetime stays";
  }
}

// ---- targets coming and going ----

TEST_F(豌豆射手夹具, StandsAndHoldsFireWhenItsTargetIsGone) {
  Data_单位主属性* d = 射手({列1, 行2});
  Data_单位主属性* z = 靶(0, 行2);
  for (int i = 0; i < 300 && 弹.empty(); ++i) 跑(帧);
  ASSERT_FALSE(弹.empty());
  w->destroy(&z->object());
  const size_t n = 弹.size();
  跑(3);
  EXPECT_EQ(d->状态机_状态, "stand");
  EXPECT_FALSE(d->判断_当前目标);
  EXPECT_EQ(弹.size(), n);
}

TEST_F(豌豆射手夹具, PeasReachOnlyTheEnemyAhead) {
  射手({列1, 行2});
  Data_单位主属性* behind = 靶(列1 - 0.5f, 行2);
  Data_单位主属性* ally = 靶(-4, 行2, [](Data_单位主属性& d) {
    d.设置阵营(1);
    d.判断_前进方向 = d.判断_当前方向 = 1;
  });
  Data_单位主属性* ahead = 靶(0, 行2);
  跑(6);
  ASSERT_GE(弹.size(), 3u);
  const float 每发 = 模板记录().攻击_伤害值;
  EXPECT_FLOAT_EQ(behind->生命值_当前值, behind->生命值_上限值);
  EXPECT_FLOAT_EQ(ally->生命值_当前值, ally->生命值_上限值);
  const float taken = ahead->生命值_上限值 - ahead->生命值_当前值;
  EXPECT_GE(taken, 每发 * (弹.size() - 1));
  EXPECT_LE(taken, 每发 * 弹.size());
}

}  // namespace
}  // namespace lb
