// Close-range plants on the fixture battlefield against a walking zombie of the shipped
// content: the wall holds it and freezes while eaten, the hammer mushroom smashes it,
// the knight pea, the radish and the rogue flower beat it, the chomper swallows it, the
// garlic sends it to another row, the charm-shroom turns it; it walks over the spikes
// and is struck on the way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "case_names.h"

namespace lb {
namespace {

constexpr float 行3 = -1.0f;  // row 3's base line

const std::shared_ptr<const Content>& 内容() {
  static std::shared_ptr<const Content> c = Content::load(Content::default_dir());
  return c;
}

struct 场景例 {
  const char* 名;
  const char* 植物;
  float 秒;  // game seconds to watch
  // What must hold at the end, given the plant (null when it is gone) and the zombie (null when gone).
  std::function<void(Data_单位主属性* 植物, Data_单位主属性* 僵尸)> 检查;
  bool 格子 = false;  // grid cells above and below the plant, where the garlic looks for the next rows
};

// The plant stands and the zombie is gone.
void 植物胜(Data_单位主属性* p, Data_单位主属性* z) {
  EXPECT_TRUE(p);
  EXPECT_FALSE(z);
}

class 近战场景 : public ::testing::TestWithParam<场景例> {};

TEST_P(近战场景, AgainstAWalkingZombie) {
  const 场景例& c = GetParam();
  WorldOptions o;
  o.content = 内容();
  o.seed = 3;
  World w(o);
  w.load_scene_now("场景_测试战场");
  if (c.格子)
    for (int r : {2, 4}) {
      Object* cell = w.create("格子");
      cell->set_tag("地图格子");
      cell->transform().set_position({-2.1f, 4.0f - 2.5f * (r - 1) + 0.5f, 0});
      cell->add_component<BoxCollider>()->size = {2.1f, 2.5f};
    }
  if (Object* m = w.find("割草机_3")) w.destroy(m);
  if (auto* gm = Mannger_游戏管理器::get()) gm->游戏属性_白天 = false;  // the mushrooms are awake
  Object* po = w.instantiate(c.植物, Vec3(-2.1f, 行3, 0));
  Object* zo = w.instantiate("Obj_普通僵尸", Vec3(3.0f, 行3, 0));
  ASSERT_TRUE(po && zo);
  Ref<Data_单位主属性> p(po->get<Data_单位主属性>()), z(zo->get<Data_单位主属性>());
  for (int i = 0; i < static_cast<int>(c.秒 * 60); ++i) w.step();
  c.检查(p.get(), z.get());
}

INSTANTIATE_TEST_SUITE_P(
    每种植物, 近战场景,
    ::testing::Values(
        场景例{"WallHolds", "Obj_坚果墙", 20,
               [](Data_单位主属性* p, Data_单位主属性* z) {
                 ASSERT_TRUE(p && z);
                 EXPECT_LT(p->生命值_当前值, p->生命值_上限值);
                 EXPECT_GT(z->transform().position().x, -2.1f) << "it never got past";
                 EXPECT_FLOAT_EQ(p->Data_Arm->time_scale, 0) << "frozen while eaten";
               }},
        场景例{"HammerSmashes", "Obj_大锤菇", 25,
               植物胜},
        场景例{"KnightPeaFights", "Obj_骑士豌豆", 25,
               植物胜},
        场景例{"RadishLandsAndStrikes", "Obj_急救萝卜", 25,
               植物胜},
        场景例{"RogueFlowerFights", "Obj_无赖花", 30,
               植物胜},
        场景例{"ChomperSwallows", "Obj_大嘴花", 15,
               [](Data_单位主属性* p, Data_单位主属性* z) {
                 ASSERT_TRUE(p);
                 EXPECT_FALSE(z);
                 EXPECT_EQ(p->状态机_状态, "jj");
               }},
        场景例{"GarlicSendsItAway", "Obj_大蒜", 15,
               [](Data_单位主属性* p, Data_单位主属性* z) {
                 ASSERT_TRUE(p && z);
                 EXPECT_TRUE(z->判断_行 == 2 || z->判断_行 == 4) << z->判断_行;
                 EXPECT_LT(z->transform().position().x, -2.1f) << "and it walks on in its new row";
               },
               true},
        场景例{"ZombieWalksOverThornSpikesAndIsStruckOnTheWay", "Obj_荆棘地刺", 30,
               [](Data_单位主属性* p, Data_单位主属性* z) {
                 ASSERT_TRUE(p);
                 EXPECT_EQ(p->生命值_当前值, p->生命值_上限值) << "spikes lying flat are not eaten";
                 ASSERT_TRUE(z);
                 EXPECT_LE(z->生命值_当前值, z->生命值_上限值 - 5 * p->攻击_伤害值) << "struck on every step of its way";
                 EXPECT_LT(z->transform().position().x, -4.2f) << "it walked on over them";
               }},
        场景例{"ZombieWalksOverMagicSpikesFasterStruckAndLeavesThemAtRest", "Obj_荆棘魔地刺", 30,
               [](Data_单位主属性* p, Data_单位主属性* z) {
                 ASSERT_TRUE(p);
                 EXPECT_EQ(p->状态机_状态, "stand");
                 ASSERT_TRUE(z);
                 EXPECT_LE(z->生命值_当前值, z->生命值_上限值 - 6 * p->攻击_伤害值);
                 EXPECT_LT(z->transform().position().x, -4.2f);
               }},
        场景例{"CharmShroomTurnsIt", "Obj_魅惑菇", 25,
               [](Data_单位主属性* p, Data_单位主属性* z) {
                 EXPECT_FALSE(p);
                 ASSERT_TRUE(z);
                 EXPECT_EQ(z->判断_阵营, 1);
                 EXPECT_GT(z->transform().position().x, 0) << "walking back the way it came";
               }}),
    [](const ::testing::TestParamInfo<场景例>& i) { return i.param.名; });

// An armed potato mine goes off under every walker that comes to eat or strike it, before
// the first bite or strike lands: its trigger reaches as far as any of them stands to hit
// it, the turtle rider's longer strike from the edge of the next cell included.
// Not here: the stealth imp, which no plant sees while it sneaks; the teleporter, which
// goes past; the units that never walk up (the pharaoh, the brain seller); those that
// strike from afar rather than walk up to it (the giants' smash, the casters' rays and
// fire, the mech's weapons), whose reach no mine's trigger should match; and the dark
// knight, whose strike reaches from beyond the trigger: its guard, 2.25 times the strike's
// reach, covers the rows beside it.
class 地雷场景 : public ::testing::TestWithParam<const char*> {};

TEST_P(地雷场景, AnArmedMineBlowsUnderTheWalkerBeforeItIsEaten) {
  WorldOptions o;
  o.content = 内容();
  o.seed = 3;
  World w(o);
  w.load_scene_now("场景_测试战场");
  if (Object* m = w.find("割草机_3")) w.destroy(m);
  Object* mo = w.instantiate("Obj_土豆地雷", Vec3(-2.1f, 行3, 0));
  Object* zo = w.instantiate(GetParam(), Vec3(1.0f, 行3, 0));
  ASSERT_TRUE(mo && zo);
  Ref<Data_单位主属性> m(mo->get<Data_单位主属性>()), z(zo->get<Data_单位主属性>());
  m->攻击_间隔 = m->攻击_间隔上限;  // armed from the start: it rises while the walker comes
  bool 爆 = false;
  for (int i = 0; i < 60 * 60 && !爆 && m; ++i) {
    w.step();
    if (!m) break;
    if (m->状态机_状态 == "attack") 爆 = true;
    else ASSERT_EQ(m->生命值_当前值, m->生命值_上限值) << "bitten before it went off, frame " << i;
  }
  EXPECT_TRUE(爆);
  w.run_frames(10);
  EXPECT_TRUE(!z || z->生命值_当前值 < z->生命值_上限值) << "the walker took the blast";
}

INSTANTIATE_TEST_SUITE_P(
    每种行走僵尸, 地雷场景,
    ::testing::Values("Obj_普通僵尸", "Obj_路障僵尸", "Obj_铁桶僵尸", "Obj_普通小鬼", "Obj_读报僵尸", "Obj_周刊僵尸",
                      "Obj_橄榄球僵尸", "Obj_玻璃门僵尸", "Obj_铁栅门僵尸", "Obj_垃圾桶僵尸", "Obj_史莱姆僵尸",
                      "Obj_胖墩僵尸", "Obj_搏击手僵尸", "Obj_忍者僵尸", "Obj_热狗小鬼",
                      "Obj_闹鬼僵尸", "Obj_超新星僵尸", "Obj_军图僵尸", "Obj_海盗小鬼盾僵尸",
                      "Obj_大篷车僵尸", "Obj_撑杆僵尸", "Obj_乌龟骑手僵尸", "Obj_迪斯科僵尸", "Obj_舞者僵尸",
                      "Obj_魔术师僵尸", "Obj_Z科技护盾机器人", "Obj_Z科技悬浮机器人"),
    [](const ::testing::TestParamInfo<const char*>& i) { return 用例名(i.param); });

}  // namespace
}  // namespace lb
