// The obstacles and helper units on the shipped obstacle content: the look stages of
// the flag, tombstone and cone, their deaths (debris, the versus point), hit sounds,
// and the proxy, kennel and placeholder living and dying with their partners.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/auxiliary_units.h"
#include "core/battle_link.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {
namespace {

// Counts the lost flags per camp, as the battle UI manager keeps them.
class 测试_旗帜分数 : public Component, public 战斗接口 {
  // It stands in for the UI manager behind 战斗接口: it registers itself on waking, so units that
  // report a lost flag through the link reach this counter, and it unregisters when destroyed so
  // that the link does not keep a dead object.
  LB_COMPONENT(测试_旗帜分数)
 public:
  // The camp number, 1 or 2, is the index itself; slot 0 only fills the place before them.
  int 分数[3] = {0, 0, 0};
  static void reflect(TypeBuilder&) {}
  void on_wake() override { 注册(this, this); }
  void on_destroy() override { 注销(this); }
  void 分数_增加(int 阵营) override { ++分数[阵营]; }
};
LB_REGISTER(测试_旗帜分数)

// A corn dog as far as its kennel relies on it: it makes the kennel at its start and
// goes at 0 HP.
class 测试_玉米狗 : public Component {
  LB_COMPONENT(测试_玉米狗)
 public:
  Ref<AI_玉米狗窝ai> 狗窝;
  static void reflect(TypeBuilder&) {}
  void on_start() override {
    Object* o = world().instantiate("Obj_测试狗窝", transform().position());
    auto* k = o->get<AI_玉米狗窝ai>();
    // The owner must be set right after the kennel is made, because a kennel without a dog removes
    // itself. The camp is passed on as well, since the kennel's template names none.
    k->主人 = object().ref();
    o->get<Data_单位主属性>()->设置阵营(object().get<Data_单位主属性>()->判断_阵营);
    狗窝 = Ref<AI_玉米狗窝ai>(k);
  }
  void on_frame() override {
    // The pending check keeps a dog that is already going from being destroyed a second time.
    if (object().get<Data_单位主属性>()->生命值_当前值 <= 0 && !object().destroy_pending())
      world().destroy(&object());
  }
};
LB_REGISTER(测试_玉米狗)

Json 读(const std::string& rel) {
  std::ifstream f(std::string(LB_TEST_DIR) + "/../content/" + rel);
  return Json::parse(f);
}

// Loads the shipped obstacle files, adds two small templates for the kennel and its dog, and calls
// finish() once everything is in. The kennel's child with a SortingGroup is there for the drawing
// order that the kennel test reads.
std::shared_ptr<Content> 内容() {
  auto c = Content::empty();
  c->add_layers_json("layers.json", 读("layers.json"));
  c->add_pictures_json("pictures/obstacles.json", 读("pictures/obstacles.json"));
  c->add_sounds_json("sounds/obstacles.json", 读("sounds/obstacles.json"));
  for (const char* a : {"armatures/obstacle_路障.json", "armatures/obstacle_墓碑.json", "armatures/obstacle_Z科技旗帜.json"})
    c->add_armature_json(a, 读(a));
  c->add_templates_json("templates/obstacles.json", 读("templates/obstacles.json"));
  c->add_templates_json("units.json", Json::parse(R"({
    "Obj_测试狗窝": {"components": {
        "Data_单位主属性": {"生命值_上限值": 100, "生命值_当前值": 100},
        "AI_玉米狗窝ai": {"Data_主属性": ""}},
      "children": [{"name": "Arm", "components": {"SortingGroup": {}}}]},
    "Obj_测试玉米狗": {"components": {
        "Data_单位主属性": {"判断_阵营": 2, "生命值_上限值": 100, "生命值_当前值": 100},
        "测试_玉米狗": {}}}
  })"));
  c->finish();
  return c;
}

class 辅助单位 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  测试_旗帜分数* 分数 = nullptr;

  void SetUp() override {
    // The content is parsed once and shared by the worlds of all tests in this fixture; each test
    // still gets a world of its own.
    static auto c = 内容();
    WorldOptions o;
    o.content = c;
    o.frame_dt = 1.0f / 60.0f;
    // The assignment frees the previous world before the managers below are created, which matters
    // where a test calls SetUp again.
    w = std::make_unique<World>(o);
    w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
    分数 = w->create("UI管理器")->add_component<测试_旗帜分数>();
  }

  // No frame runs here, so a test can still change HP, camp or flags before the unit starts.
  Data_单位主属性* 放(const std::string& 模板, Vec3 pos = {0, 0, 0}) {
    Object* o = w->instantiate(模板, pos);
    return o->get<Data_单位主属性>();
  }

  static int 显示(Data_单位主属性* d, const char* 槽) { return d->Data_Arm->display_index(槽); }

  int 碎片数() const {
    int n = 0;
    // Pieces already due to be destroyed are left out, so the count means debris still in play.
    for (auto* p : w->find_components<Data_掉落物主属性>())
      if (!p->object().destroy_pending()) ++n;
    return n;
  }
  int 音效数() const { return static_cast<int>(w->find_all_with_tag("音效").size()); }
};

// ---- flag and tombstone ----

TEST_F(辅助单位, FlagAndTombstoneStagesFollowHpBothWays) {
  struct 步 {
    float hp;
    int 阶段;
  };
  // 100 HP, critical 0: the bands are (66, 100], (33, 66], (0, 33].
  const std::vector<步> 步骤 = {{100, 0}, {66, 1}, {33, 2}, {70, 0}, {20, 2}, {50, 1}, {67, 0}};
  for (auto [模板, 槽] : {std::pair{"Obj_Z科技旗帜", "身体"}, std::pair{"Obj_墓碑", "墓碑"}}) {
    SCOPED_TRACE(模板);
    Data_单位主属性* d = 放(模板);
    d->生命值_上限值 = d->生命值_当前值 = 100;
    d->生命值_临界值 = 0;
    w->step();
    for (const 步& s : 步骤) {
      d->生命值_当前值 = s.hp;
      w->step();
      EXPECT_EQ(d->生命值_临界状态, s.阶段) << "HP " << s.hp;
      EXPECT_EQ(显示(d, 槽), s.阶段) << "HP " << s.hp;
    }
    EXPECT_EQ(d->状态机_状态, "stand");
  }
}

TEST_F(辅助单位, StageStaysAtOrBelowCriticalHp) {
  Data_单位主属性* d = 放("Obj_墓碑");
  d->生命值_上限值 = d->生命值_当前值 = 100;
  d->生命值_临界值 = 40;
  w->step();
  // The bands divide only the HP above the critical value: of the 60 points from 40 to 100, a
  // third gives 40 + 0.33 * 60 = 59.8 as the upper bound of stage 2.
  d->生命值_当前值 = 50;  // in (40, 59.8]: stage 2
  w->step();
  ASSERT_EQ(d->生命值_临界状态, 2);
  // 10 is below the critical 40 but above 0, so the tombstone keeps its last look and still
  // stands.
  d->生命值_当前值 = 10;
  w->step();
  EXPECT_EQ(d->生命值_临界状态, 2);
  EXPECT_FALSE(d->object().destroy_pending());
}

TEST_F(辅助单位, FallenFlagDropsFourPiecesOnceAndCostsItsCampAPoint) {
  for (int camp : {1, 2}) {
    SCOPED_TRACE(camp);
    // Each camp needs a new world, because the debris and the points of the first round would
    // otherwise be counted in the second.
    SetUp();
    Data_单位主属性* d = 放("Obj_Z科技旗帜", {1, -1, 0});
    d->设置阵营(camp);
    d->判断_前进方向 = -1;
    d->属性修正_尺寸 = 1.5f;
    d->判断_高度 = 0.5f;
    w->step();
    Ref<Object> flag = d->object().ref();
    d->生命值_当前值 = 0;
    auto* ai = d->object().get<AI_Z科技旗帜ai>();
    // Calling the frame step by hand leaves the pieces where they were created; a world frame
    // could already have moved them before they are measured.
    ai->行动_帧步骤();

    // Placed on the body as it faces (left here), at the unit's ground line.
    std::vector<Vec3> 位置;
    for (auto* p : w->find_components<Data_掉落物主属性>()) {
      EXPECT_FLOAT_EQ(p->Y落点, -1);
      EXPECT_FLOAT_EQ(p->尺寸, 1.5f);
      EXPECT_FLOAT_EQ(p->图像->transform().local_scale().x, -1.5f);
      位置.push_back(p->图像->transform().local_position());
    }
    ASSERT_EQ(位置.size(), 4u);
    const float H = 0.5f;
    // Heights are scaled by the unit's size of 1.5 and then raised by H, so the first piece lies
    // at 0.5 + 1.1 * 1.5 = 2.15. The sideways offsets of 0.25 are not scaled here.
    const std::vector<Vec3> 期望 = {
        {0, H + 1.1f * 1.5f, 0}, {-0.25f, H + 0.8f * 1.5f, 0}, {0.25f, H + 0.8f * 1.5f, 0}, {-0.25f, H + 1.4f * 1.5f, 0}};
    for (const Vec3& e : 期望) {
      bool found = false;
      // The pieces are matched by place, whatever order they are found in.
      for (const Vec3& p : 位置) found |= std::abs(p.x - e.x) < 1e-4f && std::abs(p.y - e.y) < 1e-4f;
      EXPECT_TRUE(found) << e.x << ", " << e.y;
    }
    // Stage 3 lies past the three look stages and marks the flag as fallen. The data can still be
    // read because the flag is removed only when a frame ends.
    EXPECT_EQ(d->生命值_临界状态, 3);
    EXPECT_GE(音效数(), 1);  // the death sound

    // The frame still runs on the falling flag: it must not pay or shatter again.
    w->step();
    w->step();
    EXPECT_FALSE(flag);
    EXPECT_EQ(碎片数(), 4);
    EXPECT_EQ(分数->分数[camp], 1);
    EXPECT_EQ(分数->分数[3 - camp], 0);
  }
}

TEST_F(辅助单位, FlagDeadAtItsStartPaysOnce) {
  // Start-up and first frame both run the frame step in the same frame.
  Data_单位主属性* d = 放("Obj_Z科技旗帜");
  d->生命值_当前值 = 0;
  w->step();
  w->step();
  EXPECT_EQ(分数->分数[1], 1);
  EXPECT_EQ(碎片数(), 4);
}

TEST_F(辅助单位, RestoredFlagFallingInItsFirstFrameDropsNothingButCounts) {
  Data_单位主属性* d = 放("Obj_Z科技旗帜");
  // This flag is the only difference from the test before: debris and sound are left out, while
  // the point is still counted.
  d->无尽创建 = true;
  d->生命值_当前值 = 0;
  Ref<Object> flag = d->object().ref();
  w->step();
  EXPECT_EQ(碎片数(), 0);
  EXPECT_EQ(音效数(), 0);
  EXPECT_EQ(分数->分数[1], 1);
  EXPECT_FALSE(flag) << "gone at the end of its first frame";
}

TEST_F(辅助单位, TombstoneFallsWithoutAPoint) {
  Data_单位主属性* d = 放("Obj_墓碑");
  w->step();
  d->生命值_当前值 = -5;
  w->step();
  EXPECT_EQ(碎片数(), 4);
  EXPECT_EQ(分数->分数[1] + 分数->分数[2], 0);
  w->step();
  EXPECT_TRUE(w->find_components<AI_墓碑ai>().empty());
}

TEST_F(辅助单位, OnlyBlowsAndShotsSoundOnATombstone) {
  const std::vector<std::pair<伤害_弹药类型, int>> 表 = {
      {伤害_弹药类型::常规近战, 1}, {伤害_弹药类型::直线弹药, 1}, {伤害_弹药类型::投掷弹药, 1},
      {伤害_弹药类型::啃食近战, 0}, {伤害_弹药类型::特殊弹药, 0}, {伤害_弹药类型::范围伤害, 0}};
  Data_单位主属性* d = 放("Obj_墓碑");
  w->step();
  for (auto [弹药, 声] : 表) {
    SCOPED_TRACE(static_cast<int>(弹药));
    // Sounds of earlier hits may still exist, so each case compares the count just before and just
    // after its own hit, with no frame between them.
    const int before = 音效数();
    const float hp = d->生命值_当前值;
    输出::输出_伤害(nullptr, &d->object(), 10, 伤害_攻击类型::钝伤, 伤害_属性类型::物理, 弹药, false);
    EXPECT_EQ(音效数() - before, 声);
    EXPECT_LT(d->生命值_当前值, hp);  // every kind still hurts it
  }
}

TEST_F(辅助单位, ObstaclesTakeNoTargetsAndKeepStanding) {
  // An enemy right in front in the same row: a unit with a search would take it.
  Data_单位主属性* enemy = w->create("植物")->add_component<Data_单位主属性>();
  enemy->设置阵营(1);
  enemy->判断_行 = 1;
  enemy->生命值_当前值 = 100;
  // The enemy is half a unit away in the same row, well inside the range of 5 set below, so
  // distance cannot be the reason that no target is taken.
  enemy->transform().set_position({-0.5f, 0, 0});
  auto* gm = Mannger_游戏管理器::get();
  for (const char* t : {"Obj_路障", "Obj_墓碑", "Obj_Z科技旗帜"}) {
    SCOPED_TRACE(t);
    Data_单位主属性* d = 放(t);
    d->判断_行 = 1;
    d->攻击_范围 = 5;
    // The camp's unit set is emptied and filled by hand, so that the enemy is certain to be listed
    // for a search.
    gm->单位集_清空(1);
    gm->单位集_添加(1, enemy);
    w->run_frames(30);
    EXPECT_FALSE(d->判断_当前目标);
    EXPECT_EQ(d->状态机_状态, "stand");
    EXPECT_EQ(d->Data_Arm->current(), "stand0");
  }
}

// ---- road cone ----

TEST_F(辅助单位, ConeStagesOnlyWearDown) {
  struct 例 {
    std::vector<float> hp;
    int 阶段;
  };
  // Unlike the flag and the tombstone, the cone keeps its worst stage: after 50 it is at stage 1,
  // and going back to 100 leaves it there.
  const std::vector<例> 表 = {
      {{67}, 0},
      {{66}, 1},
      {{20}, 2},       // both thresholds in one frame
      {{50, 100}, 1},  // healing does not mend it
      {{20, 70}, 2},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.hp.front());
    Data_单位主属性* d = 放("Obj_路障");
    d->生命值_上限值 = d->生命值_当前值 = 100;
    d->生命值_临界值 = 0;
    w->step();
    for (float hp : e.hp) {
      d->生命值_当前值 = hp;
      w->step();
    }
    EXPECT_EQ(d->生命值_临界状态, e.阶段);
    EXPECT_EQ(显示(d, "路障"), e.阶段);
    w->destroy(&d->object());
    w->step();
  }
}

TEST_F(辅助单位, ConeVanishesAtZeroWithoutDebrisOrSound) {
  Data_单位主属性* d = 放("Obj_路障");
  w->step();
  // A straight shot does sound on a tombstone, so the silence checked below belongs to the cone
  // and not to the kind of hit.
  输出::输出_伤害(nullptr, &d->object(), 1000, 伤害_攻击类型::钝伤, 伤害_属性类型::物理,
                  伤害_弹药类型::直线弹药, false);
  w->step();
  w->step();
  EXPECT_TRUE(w->find_components<AI_路障ai>().empty());
  EXPECT_EQ(碎片数(), 0);
  EXPECT_EQ(音效数(), 0);
}

// ---- damage proxy ----

TEST_F(辅助单位, ProxyFollowsItsOwnerAndPassesHitsAndStatusesOn) {
  Object* owner = w->create("机甲");
  auto* od = owner->add_component<Data_单位主属性>();
  od->生命值_上限值 = od->生命值_当前值 = 500;
  owner->transform().set_position({3, -1, 0});
  Object* proxy = w->create("代理");
  proxy->transform().set_position({0, 1.5f, 0});
  auto* pd = proxy->add_component<Data_单位主属性>();
  pd->生命值_当前值 = 1;
  // The proxy has two separate links: this one passes hits and statuses to the owner's data, while
  // 目标 below is the object whose x it follows and with which it goes.
  pd->替受伤害_判定点 = Ref<Data_单位主属性>(od);
  proxy->add_component<AI_替受伤害跟随ai>()->目标 = owner->ref();
  w->step();
  EXPECT_FLOAT_EQ(proxy->transform().position().x, 3);
  owner->transform().set_position({1.25f, -1, 0});
  w->step();
  EXPECT_FLOAT_EQ(proxy->transform().position().x, 1.25f);
  EXPECT_FLOAT_EQ(proxy->transform().position().y, 1.5f);  // keeps its row

  // The owner drops from 500 to 460, and the proxy keeps its single HP; had the hit landed on the
  // proxy too, 1 HP could not have survived it.
  输出::输出_伤害(nullptr, proxy, 40, 伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::直线弹药, false);
  EXPECT_FLOAT_EQ(od->生命值_当前值, 460);
  EXPECT_FLOAT_EQ(pd->生命值_当前值, 1);
  输出::输出_状态(proxy, "冰冻", 3);
  EXPECT_FLOAT_EQ(od->状态_冰冻, 3);

  Ref<Object> p = proxy->ref();
  w->destroy(owner);
  w->step();  // the owner goes at this frame's end
  w->step();  // the proxy notices in its next frame
  w->step();
  EXPECT_FALSE(p);
}

// ---- kennel ----

TEST_F(辅助单位, KennelLivesAndDiesWithItsDog) {
  enum class 谁 { 狗, 狗窝 };
  for (谁 先死 : {谁::狗, 谁::狗窝}) {
    SCOPED_TRACE(先死 == 谁::狗 ? "dog" : "kennel");
    Data_单位主属性* dog = 放("Obj_测试玉米狗", {2, -1.234f, 0});
    // The dog makes its kennel in on_start, so the reference can be read only after this frame.
    w->step();
    auto* k = dog->object().get<测试_玉米狗>()->狗窝.get();
    ASSERT_NE(k, nullptr);
    Ref<Object> dogo = dog->object().ref(), kennel = k->object().ref();
    EXPECT_EQ(k->Data_主属性->判断_阵营, 2);
    w->run_frames(5);
    ASSERT_TRUE(dogo && kennel);
    // Drawn just over a unit at the same y.
    EXPECT_EQ(k->object().get_in_children<SortingGroup>()->sorting_order, static_cast<int>(-100.0f * -1.234f) + 1);

    if (先死 == 谁::狗)
      dog->生命值_当前值 = 0;
    else
      k->Data_主属性->生命值_当前值 = 0;
    // Only one partner's HP was set to 0; the extra frames leave time for its end to reach the
    // other.
    w->run_frames(3);
    EXPECT_FALSE(dogo);
    EXPECT_FALSE(kennel);
  }
}

TEST_F(辅助单位, KennelWithoutADogRemovesItself) {
  Ref<Object> k = w->instantiate("Obj_测试狗窝", {0, 0, 0})->ref();
  w->step();
  w->step();
  EXPECT_FALSE(k);
}

// ---- placeholder ----

TEST_F(辅助单位, PlaceholderLivesAsLongAsItsOwner) {
  // Placeholder a has an owner and b has none, so b must vanish by itself while a stays until its
  // owner is destroyed.
  Object* owner = w->create("主人");
  Object* a = w->create("空格");
  a->add_component<AI_空格ai>()->主人 = owner->ref();
  Object* b = w->create("空格");
  b->add_component<AI_空格ai>();
  Ref<Object> ra = a->ref(), rb = b->ref();
  w->run_frames(3);
  EXPECT_TRUE(ra);
  EXPECT_FALSE(rb);
  w->destroy(owner);
  w->run_frames(3);
  EXPECT_FALSE(ra);
}

}  // namespace
}  // namespace lb
