// Each walking zombie, and each special one that meets the front plant, against
// peashooters on the fixture battlefield: it walks up, eats or strikes at the front
// plant, loses its parts in order, dies on its death event, and falls when a model of
// its armour, HP, bleed-out and guards says it should, within one shot. The model takes
// the hits as they landed, so it checks what the zombie does with them, not the
// peashooters' aim.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/world.h"
#include "units/zombies_walking/zombie_pattern.h"
#include "case_names.h"
#include "field_fixture.h"

namespace lb {
namespace {

using namespace 测试场;

// Records the straight hits its object receives.
class 测试_命中记录 : public Component {
  LB_COMPONENT(测试_命中记录)
 public:
  struct 命中 {
    double 时间;
    float 伤害;
    bool 守护;  // the knight's guard was on
  };
  std::vector<命中>* 命中表 = nullptr;  // outlives the zombie
  static void reflect(TypeBuilder& b) { b.receiver("事件响应_伤害", &测试_命中记录::事件响应_伤害); }
  void 事件响应_伤害(float d, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 am, bool, ObjectRef) {
    if (am == 伤害_弹药类型::直线弹药 && 命中表) 命中表->push_back({world().time(), d, object().get<Data_单位主属性>()->状态_黑暗骑士守护 > 0});
  }
};
LB_REGISTER(测试_命中记录)

struct 战例 {
  const char* 名;   // the case's name
  const char* 模板;
  float 起点;       // x of the zombie, beyond its reach; the front plant stands at x = 0
  bool 走 = true;   // walks up to the front plant
  bool 攻击 = true; // eats or strikes it
  float 系数 = 1;   // what a pea does to it while guarded (the knight's guard halves physical hits)
  float 流血 = 30;  // HP per second once its head is gone
  float 无敌 = 0;   // seconds without damage once its armour is gone
  int 复活 = 0;     // fake deaths it comes back from
  bool 龟 = false;  // dies with its armour, at the turtle's death event
  bool 无动画 = false;  // removed in the frame it reaches 0 HP
};

// When the model says the zombie falls: armour first, the rest to HP, the bleed-out
// below the critical value, an immune rage after the armour, revivals at full HP.
double 模型死亡时间(const 战例& c, const Data_单位主属性& r0, const std::vector<测试_命中记录::命中>& hits) {
  float A = r0.防具_上限值, H = r0.生命值_上限值;
  const float M = H, C = r0.生命值_临界值;
  int revivals = c.复活;
  double immune_until = -1, t = hits.empty() ? 0 : hits[0].时间;
  size_t k = 0;
  bool down = false;
  const double step = dt;
  for (int guard = 0; guard < 60 * 600; ++guard, t += step) {
    for (; k < hits.size() && hits[k].时间 <= t + 1e-6; ++k) {
      if (down) {  // the first hit after a fake death finds it whole again
        down = false;
        H = M;
      }
      if (t < immune_until) continue;
      float f = hits[k].伤害 * (hits[k].守护 ? c.系数 : 1);
      if (A > 0) {
        float taken = std::min(A, f);
        A -= taken;
        f -= taken;
        if (A <= 0) {
          if (c.龟) return t + 1.0;  // the turtle's death kills the rider
          if (c.无敌 > 0) immune_until = t + c.无敌;
        }
      }
      H -= f;
    }
    if (!down && H <= C && C > 0) H -= c.流血 * static_cast<float>(step);
    if (!down && H <= 0) {
      if (revivals-- > 0) down = true;
      else return t;
    }
  }
  return -1;
}

class 对战 : public ::testing::TestWithParam<战例> {};

TEST_P(对战, WalksEatsLosesItsPartsInOrderAndFallsOnTime) {
  const 战例& c = GetParam();
  auto world = 测试战场(5);
  World& w = *world;
  if (Object* m = w.find("割草机_3")) w.destroy(m);
  // Four peashooters behind a front plant that nothing can eat or crush through.
  for (int col = 1; col <= 4; ++col) w.instantiate("Obj_豌豆射手", Vec3(列x(col), 行y(3), 0));
  Object* fo = w.instantiate("Obj_豌豆射手", Vec3(0, 行y(3), 0));
  auto* front = fo->get<Data_单位主属性>();
  front->生命值_上限值 = front->生命值_当前值 = 1e6f;
  front->特性_免疫碾压秒杀 = true;
  front->攻击_范围 = 0;  // a blocker: every pea comes from behind it, so doors see them in front
  Object* zo = w.instantiate(c.模板, Vec3(c.起点, 行y(3), 0));
  ASSERT_TRUE(zo);
  std::vector<测试_命中记录::命中> hits;
  zo->add_component<测试_命中记录>()->命中表 = &hits;
  auto* z = zo->get<Data_单位主属性>();
  const Data_单位主属性 start = *z;
  ObjectRef self = zo->ref();
  // A unit keeps the table its settings come from: its class's, through every stage.
  auto* ai = zo->get<AI_僵尸行为>();
  ASSERT_TRUE(ai);

  float min_x = c.起点;
  bool ate = false, died = false;
  double t_death = -1, t_gone = -1, t_armour_gone = -1, t_hp_hit = -1;
  std::vector<int> limb{z->生命值_临界状态};
  for (int i = 0; i < 60 * 240 && self; ++i) {
    w.step();
    if (!self) {
      t_gone = w.time();
      // The stall has no death clip: it goes in the frame it reaches 0 HP.
      if (!died && c.无动画) {
        died = true;
        t_death = t_gone;
      }
      break;
    }
    ASSERT_EQ(&ai->设置(), &ai->僵尸参数().骨架) << "frame " << i;
    min_x = std::min(min_x, z->transform().position().x);
    ate |= front->生命值_当前值 < front->生命值_上限值;
    if (z->生命值_临界状态 != limb.back()) limb.push_back(z->生命值_临界状态);
    if (t_armour_gone < 0 && start.防具_上限值 > 0 && z->防具_当前值 <= 0) t_armour_gone = w.time();
    if (t_hp_hit < 0 && z->生命值_当前值 < start.生命值_上限值) t_hp_hit = w.time();
    if (!died && z->生命值_当前值 <= 0 && (z->状态机_状态 == "death" || z->状态机_状态 == "death_wg")) {
      died = true;
      t_death = w.time();
    }
  }
  // The end state's hash pins the fight: a refactoring that keeps behaviour keeps it.
  std::printf("%s: end state %016llx\n", c.模板, static_cast<unsigned long long>(w.state_hash()));
  ASSERT_FALSE(self) << "outlived four minutes of peas";
  ASSERT_TRUE(died);
  if (c.走) EXPECT_LT(min_x, c.起点 - 0.3f);
  else EXPECT_FLOAT_EQ(min_x, c.起点);
  EXPECT_EQ(ate, c.攻击);
  // The armour goes before the body is hurt (a door or can may fall with the head).
  if (start.防具_上限值 > 0 && !c.龟) EXPECT_LE(t_armour_gone, t_hp_hit + 1e-6);
  // Limb stages one at a time, never back (a slime counts its falls); the turtle's
  // death takes the rider whole, all stages in one frame.
  for (size_t k = 1; k < limb.size(); ++k) {
    if (c.龟) EXPECT_GT(limb[k], limb[k - 1]) << "stage step " << k;
    else EXPECT_EQ(limb[k], limb[k - 1] + 1) << "stage step " << k;
  }
  // Destroyed by its death event, after the death clip has played (the stall goes at once).
  EXPECT_GE(t_gone - t_death, c.无动画 ? 0.0 : 0.5);

  // One shot: the longest gap between two hits.
  double gap = 1.4;
  for (size_t k = 1; k < hits.size(); ++k)
    gap = std::max(gap, std::min(2.5, hits[k].时间 - hits[k - 1].时间));
  const double expect = 模型死亡时间(c, start, hits);
  float sum = 0;
  for (auto& h : hits) sum += h.伤害;
  ASSERT_GT(expect, 0) << "hits " << hits.size() << " sum " << sum << " A " << start.防具_上限值 << " H "
                       << start.生命值_上限值 << " death " << t_death << " first " << hits[0].时间;
  EXPECT_NEAR(t_death, expect, gap) << "hits " << hits.size();
}

INSTANTIATE_TEST_SUITE_P(
    每个僵尸, 对战,
    ::testing::Values(战例{"ConeZombie", "Obj_路障僵尸", 1.8f}, 战例{"BucketZombie", "Obj_铁桶僵尸", 1.8f}, 战例{"FootballZombie", "Obj_橄榄球僵尸", 2.5f},
                      战例{"NewspaperZombie", "Obj_读报僵尸", 1.8f}, 战例{"MagazineZombie", "Obj_周刊僵尸", 1.8f, true, true, 1, 30, 5},
                      战例{"IronGateZombie", "Obj_铁栅门僵尸", 1.8f}, 战例{"GlassDoorZombie", "Obj_玻璃门僵尸", 1.8f}, 战例{"PirateShieldZombie", "Obj_海盗小鬼盾僵尸", 1.8f},
                      战例{"TrashCanZombie", "Obj_垃圾桶僵尸", 2.5f}, 战例{"TurtleRider", "Obj_乌龟骑手僵尸", 2.2f, true, true, 1, 30, 0, 0, true},
                      战例{"SlimeZombie", "Obj_史莱姆僵尸", 1.8f, true, true, 1, 0, 0, 2}, 战例{"ChubbyZombie", "Obj_胖墩僵尸", 1.8f, true, true, 1, 60},
                      战例{"BoxerZombie", "Obj_搏击手僵尸", 1.8f, true, true, 1, 60}, 战例{"Giant", "Obj_普通巨尸", 5.0f, true, true, 1, 60},
                      战例{"FootballGiant", "Obj_橄榄球巨尸", 5.0f, true, true, 1, 60}, 战例{"DeepSeaGiant", "Obj_深海巨尸", 5.0f, true, true, 1, 60},
                      战例{"DarkKnight", "Obj_黑暗骑士僵尸", 2.5f, true, true, 0.5f, 60},
                      战例{"Pharaoh", "Obj_法老王僵尸", 2.5f, false, false, 1, 0}, 战例{"BrainVendor", "Obj_脑子商贩", 2.5f, false, false, 1, 0, 0, 0, false, true},
                      战例{"SneakingImp", "Obj_潜行小鬼", 1.8f}, 战例{"NinjaZombie", "Obj_忍者僵尸", 2.5f}, 战例{"HotdogImp", "Obj_热狗小鬼", 1.8f},
                      战例{"ZRayZombie", "Obj_Z射线僵尸", 4.5f}, 战例{"FireDragonImp", "Obj_火龙小鬼", 2.5f}, 战例{"SupernovaZombie", "Obj_超新星僵尸", 1.8f}),
    [](const ::testing::TestParamInfo<战例>& i) { return 用例名(i.param.名); });

}  // namespace
}  // namespace lb
