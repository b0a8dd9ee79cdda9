// Shooters that sleep by day: the state they start in, holding fire while asleep
// with a target in sight, and waking through "xl" to shoot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"
#include "units/plants_ranged/straight_shooter.h"

namespace lb {
namespace {

// Registered under its own name so the template JSON in 内容() can attach it like any other
// component. It overrides only the settings and leaves targeting, states and firing to the base
// shooter, so the tests exercise the shared code.
class 测试睡眠射手ai : public AI_直线射手 {
  LB_COMPONENT(测试睡眠射手ai)
 public:
  static void reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }
  const 植物设置& 植物参数() const override {
    // The function returns a reference, so the settings must outlive the call; the static is built
    // once and shared by every instance.
    static const 植物设置 s = 睡眠射手设置();
    return s;
  }
};
LB_REGISTER(测试睡眠射手ai)

std::shared_ptr<Content> 内容() {
  // The real layers.json is loaded because the inline templates below refer to layers by name; the
  // armature and the templates themselves are made up here.
  const std::filesystem::path dir = Content::default_dir();
  std::ifstream layers(dir / "layers.json");
  auto c = Content::empty();
  c->add_layers_json("layers.json", Json::parse(layers));
  // The clip names are a state name followed by 0. ATTACK comes at 0.3 of a 0.5 clip, and XL_END
  // at the very end of the 0.4 wake-up clip.
  c->add_armature_json("a.json", Json::parse(R"({"name": "骨骼_测试蘑菇", "clips": [
      {"name": "stand0", "duration": 1, "play_count": 0},
      {"name": "attack0", "duration": 0.5, "play_count": 1,
       "events": [{"name": "ATTACK", "time": 0.3}, {"name": "ATTACK_END", "time": 0.5}]},
      {"name": "sj0", "duration": 1, "play_count": 0},
      {"name": "xl0", "duration": 0.4, "play_count": 1, "events": [{"name": "XL_END", "time": 0.4}]}]})"));
  c->add_templates_json("t.json", Json::parse(R"({
    "BT_测试孢子": {"layer": "子弹", "components": {
        "Data_子弹主属性": {}, "BoxCollider": {"size": [0.3, 0.3], "body": true}}},
    "Obj_测试蘑菇": {"tag": "单位", "layer": "待注册单位",
      "components": {
        "Data_单位主属性": {"Data_Arm": "Arm", "判断_阵营": 1, "判断_前进方向": 1, "判断_行": 1,
                            "生命值_上限值": 100, "生命值_当前值": 100, "攻击_范围": 10,
                            "攻击_间隔": 1, "攻击_间隔上限": 1},
        "BoxCollider": {"size": [0.6, 1], "body": true},
        "测试睡眠射手ai": {"Data_主属性": "", "物体_子弹": "BT_测试孢子"}},
      "children": [{"name": "Arm", "components": {"Armature": {"armature": "骨骼_测试蘑菇"}}}]}})"));
  c->finish();
  return c;
}

class 睡眠射手夹具 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;

  // Also called by hand to start a case afresh: it replaces the world and then gm, which would
  // otherwise point into the destroyed world.
  void SetUp() override {
    WorldOptions o;
    o.content = 内容();
    w = std::make_unique<World>(o);
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
  }

  // The coffee bean flag is set after instantiating but before the caller's first step, early
  // enough to decide the starting state.
  Data_单位主属性* 蘑菇(bool 咖啡豆) {
    auto* d = w->instantiate("Obj_测试蘑菇", Vec3(0, 0, 0))->get<Data_单位主属性>();
    d->特性_使用咖啡豆 = 咖啡豆;
    return d;
  }

  // An enemy in row 1, registered directly in the row list.
  void 敌人(float x) {
    Object* o = w->create("敌人");
    o->transform().set_position({x, 0, 0});
    auto* d = o->add_component<Data_单位主属性>();
    d->生命值_上限值 = d->生命值_当前值 = 1000;
    d->设置阵营(2);
    d->判断_行 = 1;
    gm->单位集_添加(1, d);
  }

  size_t 弹数() const { return w->find_components<Data_子弹主属性>().size(); }
};

TEST_F(睡眠射手夹具, StartsAsleepOnlyByDayWithoutACoffeeBean) {
  struct 例 {
    bool 白天, 咖啡豆;
    const char* 状态;
  };
  for (const 例& e : {例{true, false, "sj"}, 例{false, false, "stand"}, 例{true, true, "stand"}}) {
    SCOPED_TRACE(testing::Message() << e.白天 << e.咖啡豆);
    SetUp();
    gm->游戏属性_白天 = e.白天;
    Data_单位主属性* d = 蘑菇(e.咖啡豆);
    w->step();
    EXPECT_EQ(d->状态机_状态, e.状态);
  }
}

TEST_F(睡眠射手夹具, AsleepItHoldsFireUntilWokenThenShoots) {
  gm->游戏属性_白天 = true;
  Data_单位主属性* d = 蘑菇(false);
  敌人(4);
  w->run_frames(120);
  EXPECT_EQ(d->状态机_状态, "sj");
  // Without this check a count of zero shots could simply mean that no enemy was found.
  EXPECT_TRUE(d->判断_当前目标) << "the search still holds a target while it sleeps";
  EXPECT_EQ(弹数(), 0u);
  // A coffee bean's wake-up.
  d->状态机_状态 = "xl";
  d->特性_使用咖啡豆 = true;
  w->run_frames(40);
  // Only leaving "sj" is checked, since by now the plant may be standing or already attacking.
  EXPECT_NE(d->状态机_状态, "sj");
  w->run_frames(60);
  EXPECT_GE(弹数(), 1u);
}

}  // namespace
}  // namespace lb
