// Each ranged plant family on the fixture battlefield: the plant is placed from its
// shipped card on a grid cell and a basic zombie walks at it down its row; the zombie falls
// without reaching it, after as many hits as its HP down to its critical value takes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "battlefield/grid.h"
#include "core/game_manager.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "projectiles/projectile_record.h"
#include "platform/content.h"
#include "platform/world.h"
#include "case_names.h"
#include "field_fixture.h"

namespace lb {
namespace {

using namespace 测试场;

// Counts the hits that take HP off its object's unit.
class 测试_受击计数 : public Component {
  LB_COMPONENT(测试_受击计数)
 public:
  int 次数 = 0;
  float 上次生命 = 0;
  static void reflect(TypeBuilder& b) { b.receiver("事件响应_伤害", &测试_受击计数::事件响应_伤害); }
  void 事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, ObjectRef) {
    // The record took the hit first (it comes earlier in the object).
    const float hp = object().get<Data_单位主属性>()->生命值_当前值;
    if (hp < 上次生命) ++次数;
    上次生命 = hp;
  }
};
LB_REGISTER(测试_受击计数)

// The fixture battlefield with a UI manager, a card bar and the grid cell at column 2 of
// row 3, whose mower is gone: 种下 places a plant there from its shipped card.
struct 卡牌战场 {
  std::unique_ptr<World> world;
  Mannger_UI管理器* ui = nullptr;
  Object* bar = nullptr;
  Object* cell = nullptr;

  explicit 卡牌战场(uint64_t seed) : world(测试战场(seed)) {
    World& w = *world;
    if (Object* m = w.find("割草机_3")) w.destroy(m);
    ui = w.create("UI管理器")->add_component<Mannger_UI管理器>();
    ui->阳光降落_冷却上限 = 0;
    ui->资源_阳光 = 1000;
    bar = w.create("卡牌框");
    ui->UI_卡牌框 = bar->ref();
    cell = w.instantiate("Obj_地图格子", Vec3(列x(2), 行y(3) + 0.5f, 0));
  }

  // Picks the card and clicks the cell; false when the card is not shipped.
  bool 种下(const std::string& 标签) {
    World& w = *world;
    Object* card = w.instantiate(w.content().find_template("卡槽_" + 标签), Vec3{}, bar);
    if (!card) return false;
    auto* k = card->get<Data_卡槽>();
    k->模式_选卡框 = false;
    k->模式_战斗框 = true;
    w.step();
    ui->当前选择卡槽(1) = Ref<Data_卡槽>(k);
    k->选中 = true;
    cell->get<Data_地图格子>()->点击();
    w.step();
    return true;
  }
};

struct 远程战例 {
  const char* 名;  // the case's name
  const char* 标签;
  float 每击;              // HP one hit takes off a basic zombie, as a multiple of the plant's damage
  const char* 底座 = nullptr;  // an upgrade card goes onto this plant, placed first from its own card
  bool 魔法 = false;           // the card grows only where magic gathers: five magic spikes beside it
};

class 远程对战 : public ::testing::TestWithParam<远程战例> {};

TEST_P(远程对战, PlacedFromItsCardItKillsABasicZombieWalkingAtIt) {
  const 远程战例& c = GetParam();
  卡牌战场 f(5);
  World& w = *f.world;
  ASSERT_TRUE(f.cell);
  auto 种下 = [&](const std::string& 标签) { ASSERT_TRUE(f.种下(标签)) << 标签; };
  auto 数 = [&](const std::string& 标签) {
    int n = 0;
    for (auto* d : w.find_components<Data_单位主属性>()) n += d->标签 == 标签;
    return n;
  };
  if (c.底座) {
    种下(c.标签);
    EXPECT_EQ(数(c.标签), 0) << "an upgrade card never goes onto bare ground";
    种下(c.底座);
    ASSERT_EQ(数(c.底座), 1);
    种下(c.标签);
    EXPECT_EQ(数(c.底座), 0) << "the upgrade consumed the plant under it";
  } else if (c.魔法) {
    种下(c.标签);
    EXPECT_EQ(数(c.标签), 0) << "no magic round the cell";
    // In the rows beside the zombie's, where nothing walks over them.
    for (auto [col, row] : {std::pair{1, 2}, {2, 2}, {3, 2}, {1, 4}, {2, 4}})
      ASSERT_TRUE(w.instantiate("Obj_荆棘魔地刺", Vec3(列x(col), 行y(row), 0)));
    w.step();
    种下(c.标签);
  } else {
    种下(c.标签);
  }
  Data_单位主属性* plant = nullptr;
  for (auto* d : w.find_components<Data_单位主属性>())
    if (d->标签 == c.标签) plant = d;
  ASSERT_NE(plant, nullptr) << "the card placed its plant";
  EXPECT_FLOAT_EQ(plant->transform().position().x, 列x(2));

  Object* zo = w.instantiate("Obj_普通僵尸", Vec3(8, 行y(3), 0));
  auto* z = zo->get<Data_单位主属性>();
  auto* 计 = zo->add_component<测试_受击计数>();
  计->上次生命 = z->生命值_当前值;
  const float M = z->生命值_上限值, C = z->生命值_临界值;
  ObjectRef self = zo->ref();
  int 临界前 = -1;
  for (int i = 0; i < 60 * 120 && self; ++i) {
    w.step();
    if (self && 临界前 < 0 && z->生命值_当前值 <= C) 临界前 = 计->次数;
  }
  EXPECT_FALSE(self) << "the zombie outlived two minutes";
  const int 预期 = static_cast<int>(std::ceil((M - C) / (plant->攻击_伤害值 * c.每击) - 1e-4f));
  EXPECT_NEAR(临界前, 预期, 1) << "hits down to the critical value";
  EXPECT_FLOAT_EQ(plant->生命值_当前值, plant->生命值_上限值) << "it never reached the plant";
}

INSTANTIATE_TEST_SUITE_P(
    远程植物, 远程对战,
    // The stegosaurus' thorns leave the zombie taking 1.5 × piercing damage.
    ::testing::Values(远程战例{"SplitPea", "裂荚豌豆", 1}, 远程战例{"GatlingPea", "机枪豌豆", 1, "双重豌豆"},
                      远程战例{"DoublePea", "双重豌豆", 1},
                      远程战例{"MagicShineRoot", "魔法闪耀根", 1, nullptr, true}, 远程战例{"ThornStegosaurus", "荆棘剑龙", 1.5f},
                      远程战例{"SniperPea", "狙击豌豆", 1, "豌豆射手"}),
    [](const ::testing::TestParamInfo<远程战例>& i) { return 用例名(i.param.名); });


// A zombie that has reached a peashooter stands in the shot's path from the moment the shot
// is made: every shot, born inside the zombie's box, still hits it. The trash-can zombie never
// bites, so a shooter that missed it would hold the level open for good.
class 测试_中弹计数 : public Component {
  LB_COMPONENT(测试_中弹计数)
 public:
  int 次数 = 0;
  static void reflect(TypeBuilder& b) { b.receiver("事件响应_伤害", &测试_中弹计数::事件响应_伤害); }
  void 事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药, bool, ObjectRef) {
    次数 += 弹药 == 伤害_弹药类型::直线弹药;
  }
};
LB_REGISTER(测试_中弹计数)

struct 贴身例 {
  const char* 名;
  const char* 模板;
};
class 贴身挨打 : public ::testing::TestWithParam<贴身例> {};

TEST_P(贴身挨打, AZombieAtThePeashooterIsHitByEveryShotItFires) {
  卡牌战场 f(5);
  World& w = *f.world;
  ASSERT_TRUE(f.cell);
  ASSERT_TRUE(f.种下("豌豆射手"));

  Object* zo = w.instantiate(GetParam().模板, Vec3(列x(2) + 3, 行y(3), 0));
  auto* z = zo->get<Data_单位主属性>();
  auto* 计 = zo->add_component<测试_中弹计数>();
  ObjectRef self = zo->ref();
  auto 到了 = [&] { return z->判断_当前目标 && z->状态机_状态.rfind("attack", 0) == 0; };
  for (int i = 0; i < 60 * 20 && self && !到了(); ++i) w.step();
  ASSERT_TRUE(self && 到了()) << "the zombie reached the peashooter";
  Ref<Data_单位主属性> plant = z->判断_当前目标;
  计->次数 = 0;
  int shots = 0;
  for (int i = 0; i < 60 * 3 && self && plant && plant->生命值_当前值 > 0; ++i) {
    const float gap = plant->攻击_间隔;
    w.step();
    if (plant && plant->攻击_间隔 < gap) ++shots;  // the interval starts again at each shot
  }
  w.run_frames(5);  // the last shot lands
  ASSERT_TRUE(self);
  ASSERT_GE(shots, 1);
  // A shot already flying when it arrived may land too.
  EXPECT_GE(计->次数, shots);
  EXPECT_LE(计->次数, shots + 1);
}

INSTANTIATE_TEST_SUITE_P(贴身, 贴身挨打,
                         ::testing::Values(贴身例{"BasicZombie", "Obj_普通僵尸"}, 贴身例{"TrashCanZombie", "Obj_垃圾桶僵尸"},
                                           贴身例{"Imp", "Obj_普通小鬼"}),
                         [](const ::testing::TestParamInfo<贴身例>& i) { return 用例名(i.param.名); });

// Each attack fires the peas its animation's firing events call for: the double pea two, the
// peashooter one, from the same shooter with the same settings.
TEST(连射, TheDoublePeaFiresTwoPeasAnAttackWhereThePeashooterFiresOne) {
  struct Case {
    const char* 标签;
    int 每次;
  } cases[] = {{"豌豆射手", 1}, {"双重豌豆", 2}};
  for (const Case& c : cases) {
    auto world = 测试战场(3);
    World& w = *world;
    Object* po = w.instantiate("Obj_" + std::string(c.标签), Vec3(列x(2), 行y(3), 0));
    ASSERT_TRUE(po);
    Object* zo = w.instantiate("Obj_铁桶僵尸", Vec3(9, 行y(3), 0));
    ASSERT_TRUE(zo);
    zo->get<Data_单位主属性>()->移动_移动速度 = 0;  // a target that stays in range
    auto* d = po->get<Data_单位主属性>();
    std::set<uint64_t> shots;
    int attacks = 0;
    std::string was;
    for (int i = 0; i < 60 * 10; ++i) {
      w.step();
      if (d->状态机_状态 == "attack" && was != "attack") ++attacks;
      was = d->状态机_状态;
      for (auto* b : w.find_components<Data_子弹主属性>()) shots.insert(b->object().serial());
    }
    ASSERT_GE(attacks, 4) << c.标签;
    // The last attack may be cut short by the end of the run.
    EXPECT_LE(static_cast<int>(shots.size()), c.每次 * attacks) << c.标签;
    EXPECT_GE(static_cast<int>(shots.size()), c.每次 * attacks - c.每次 + 1) << c.标签;
  }
}

}  // namespace
}  // namespace lb
