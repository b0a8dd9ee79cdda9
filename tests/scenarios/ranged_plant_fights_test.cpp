// One ranged plant of each family against a basic zombie walking at it on the fixture
// battlefield: the card's unit, placed where a grid cell places it, kills the zombie
// in the number of hits its damage and the zombie's HP call for, within one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/cards.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/world.h"
#include "case_names.h"
#include "field_fixture.h"

namespace lb {
namespace {

using namespace 测试场;

// Records every hit its object takes.
class 测试_受击记录 : public Component {
  LB_COMPONENT(测试_受击记录)
 public:
  std::vector<std::pair<double, float>>* 表 = nullptr;  // outlives the zombie
  static void reflect(TypeBuilder& b) { b.receiver("事件响应_伤害", &测试_受击记录::事件响应_伤害); }
  void 事件响应_伤害(float d, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, ObjectRef) {
    if (表 && d > 0) 表->push_back({world().time(), d});
  }
};
LB_REGISTER(测试_受击记录)

struct 战例 {
  const char* 名;      // the case's name
  const char* 卡;      // the card template
  int 列;              // the plant's column; the zombie starts in column 9
  float 每击伤害;      // what one hit takes, as a share of the plant's damage
  std::function<void(World&, Data_单位主属性&)> 准备 = {};
};

class 远程植物对战 : public ::testing::TestWithParam<战例> {};

TEST_P(远程植物对战, PlacedFromItsCardItKillsAWalkingZombieInTheHitsItsDamageCalls) {
  const 战例& c = GetParam();
  auto world = 测试战场(11);
  World& w = *world;
  const std::shared_ptr<const Content> content = 发行内容();
  auto* gm = Mannger_游戏管理器::get();
  ASSERT_NE(gm, nullptr);
  gm->游戏属性_白天 = false;  // mushrooms awake
  const Template* card = content->find_template(c.卡);
  ASSERT_NE(card, nullptr) << c.卡;
  const auto* slot = card->prototype<Data_卡槽>();
  ASSERT_NE(slot, nullptr);
  // A grid cell places its card's unit half a unit below the cell's centre: on the row line.
  Object* po = w.instantiate(slot->资源_单位.name, Vec3(列x(c.列), 行y(3), 0));
  ASSERT_NE(po, nullptr);
  auto* plant = po->get<Data_单位主属性>();
  if (c.准备) c.准备(w, *plant);
  Object* zo = w.instantiate("Obj_普通僵尸", Vec3(列x(9) + 1, 行y(3) - 0.3f, 0));
  ASSERT_NE(zo, nullptr);
  std::vector<std::pair<double, float>> 击;
  zo->add_component<测试_受击记录>()->表 = &击;
  const Data_单位主属性 z0 = *zo->get<Data_单位主属性>();
  ObjectRef z = zo->ref();
  for (int i = 0; i < 60 * 120 && z; ++i) w.step();
  ASSERT_FALSE(z) << "the zombie outlived two minutes";
  ASSERT_FALSE(po->destroy_pending()) << "the plant fell first";
  ASSERT_GE(击.size(), 3u);
  // How many hits should do it: enough to take its head (at its critical HP), and those
  // that land while it bleeds out between the mean gaps of the hits.
  const float d = plant->攻击_伤害值 * c.每击伤害;
  for (auto& h : 击) EXPECT_NEAR(h.second, d, 1e-3f);
  const double gap = (击.back().first - 击.front().first) / static_cast<double>(击.size() - 1);
  const float H = z0.生命值_上限值, C = z0.生命值_临界值, 流血 = 30;
  const int 断头 = static_cast<int>(std::ceil((H - C) / d));
  const double 剩 = H - 断头 * d;
  const int 之后 = 剩 > 0 ? static_cast<int>(剩 / (流血 + d / gap) / gap) : 0;
  EXPECT_NEAR(static_cast<double>(击.size()), 断头 + 之后, 1.0) << "gap " << gap;
}

INSTANTIATE_TEST_SUITE_P(
    每个家族, 远程植物对战,
    ::testing::Values(战例{"ScaredyShroom", "卡槽_胆小菇", 1, 1}, 战例{"MelonPult", "卡槽_西瓜投手", 1, 1},
                      战例{"IceFlower", "卡槽_冰花", 1, 1}, 战例{"BlowerGrass", "卡槽_鼓风草", 1, 1}),
    [](const ::testing::TestParamInfo<战例>& i) { return 用例名(i.param.名); });

}  // namespace
}  // namespace lb
