// The black-hole melon drags moving enemies in, kills them on arrival without a damage
// message and removes them the next time round; the magnet-storm berry hands each metal
// enemy of its three rows to its field once, however often the lists hold it.
#include <gtest/gtest.h>

#include "effects/control_effects.h"
#include "field_fixture.h"
#include "units/plants_close/pull_plants.h"

namespace lb::test {
namespace {

class 吸取 : public 场上夹具 {
 protected:
  Data_单位主属性* 走(float x, int r) {
    Data_单位主属性* d = 敌人(x, r);
    d->移动_移动速度 = 0.01f;  // it can move; too slowly to matter here
    return d;
  }
};

TEST_F(吸取, BlackHoleDragsMovingEnemiesInKillsThemThenRemovesThemWithoutADamageMessage) {
  Data_单位主属性* m = 放("Obj_黑洞瓜", 0, 3);
  Data_单位主属性* 近 = 走(2, 3);
  Data_单位主属性* 首领 = 走(1, 3);
  首领->判断_Boss = true;
  Data_单位主属性* 占格 = 走(1, 3);
  占格->判断_占据格子 = true;
  Data_单位主属性* 不动 = 敌人(1, 3);
  Data_单位主属性* 远 = 走(m->攻击_范围 + 1.5f, 3);
  Data_单位主属性* 别行 = 走(1, 4);
  ObjectRef 近r = 近->object().ref();
  while (m->状态机_状态 != "attack_cx" && w->frame() < 300) 跑(1);
  ASSERT_EQ(m->状态机_状态, "attack_cx");
  跑(秒(0.1f));
  EXPECT_LT(近->transform().position().x, 2) << "pulled toward the melon";
  while (近r.get() && 近->生命值_当前值 > 0 && w->frame() < 600) 跑(1);
  ASSERT_TRUE(近r.get()) << "first its HP goes";
  EXPECT_LE(近->生命值_当前值, 0);
  EXPECT_TRUE(命中(近).empty()) << "no damage message";
  跑(2);
  EXPECT_FALSE(近r.get()) << "then the unit itself";
  for (Data_单位主属性* u : {首领, 占格, 不动, 远, 别行}) {
    EXPECT_GT(u->生命值_当前值, 0);
    EXPECT_EQ(u->transform().position().x == 1 || u == 远 || u == 别行, true);
  }
  ObjectRef self = m->object().ref();
  跑(秒(5.5f));
  EXPECT_FALSE(self.get()) << "after its 5 s it shrinks away";
}

TEST_F(吸取, ABlackHoleKilledBeforeItsAttackEndsOpensAtOnceAndStillLastsItsTime) {
  Data_单位主属性* m = 放("Obj_黑洞瓜", 0, 3);
  跑(2);
  ASSERT_EQ(m->状态机_状态, "attack");
  m->生命值_当前值 = 0;
  跑(1);
  EXPECT_EQ(m->状态机_状态, "attack_cx");
  auto* ai = 行为<AI_黑洞瓜ai>(m);
  跑(秒(4));
  EXPECT_TRUE(m->object().ref().get());
  EXPECT_GT(ai->存活时间, 0.5f);
}

TEST_F(吸取, MagnetBerryCatchesEachMetalEnemyOfItsThreeRowsOnce) {
  Data_单位主属性* b = 放("Obj_磁暴红莓", 0, 3);
  Data_单位主属性* 铁 = 走(1, 3);
  铁->特性_金属 = true;
  gm->单位集_添加(3, 铁);  // listed twice in its row
  gm->单位集_添加(4, 铁);  // and again in the next
  Data_单位主属性* 桶 = 走(-1, 2);
  桶->防具_名称 = "铁桶";
  桶->防具_当前值 = 100;
  桶->防具_特性_金属 = true;
  Data_单位主属性* 碎桶 = 走(1, 4);
  碎桶->防具_特性_金属 = true;  // its armour is gone
  Data_单位主属性* 绑 = 走(1, 4);
  绑->特性_金属绑定物 = true;
  Data_单位主属性* 肉 = 走(1, 3);
  Data_单位主属性* 远行 = 走(1, 5);
  远行->特性_金属 = true;
  std::vector<TX_磁暴红莓电磁*> 场;
  while (场.empty() && w->frame() < 300) {
    跑(1);
    场 = w->find_components<TX_磁暴红莓电磁>();
  }
  ASSERT_EQ(场.size(), 1u);
  std::vector<Data_单位主属性*> 捕获;
  for (auto& r : 场[0]->Obj) 捕获.push_back(r.get());
  EXPECT_EQ(捕获, (std::vector<Data_单位主属性*>{铁, 绑, 桶})) << "its row, the row below, the row above; each once";
  (void)b;
  (void)碎桶;
  (void)肉;
  (void)远行;
}

// Both plants' test is their table alone: the hole takes what moves (its HP not asked),
// the berry what moves and is metal and alive; neither a boss nor a unit holding a cell.
TEST_F(吸取, EachPlantsTargetTestTakesWhatItsPullTakes) {
  struct 例 {
    const char* 名;
    bool 金属, 动, 首领, 占格, 死;
    float x;
    bool 黑洞, 磁暴;
  };
  const 例 例表[] = {
      {"moving", false, true, false, false, false, 1, true, false},
      {"moving metal", true, true, false, false, false, 1, true, true},
      {"dead metal", true, true, false, false, true, 1, true, false},
      {"still metal", true, false, false, false, false, 1, false, false},
      {"metal boss", true, true, true, false, false, 1, false, false},
      {"metal holding a cell", true, true, false, true, false, 1, false, false},
      {"metal out of reach", true, true, false, false, false, 30, false, false},
  };
  for (const char* tpl : {"Obj_黑洞瓜", "Obj_磁暴红莓"}) {
    for (const 例& c : 例表) {
      SCOPED_TRACE(std::string(tpl) + ": " + c.名);
      SetUp();
      Data_单位主属性* m = 放(tpl, 0, 3);
      跑(1);
      Data_单位主属性* u = c.动 ? 走(c.x, 3) : 敌人(c.x, 3);
      u->特性_金属 = c.金属;
      u->判断_Boss = c.首领;
      u->判断_占据格子 = c.占格;
      if (c.死) u->生命值_当前值 = 0;
      auto* ai = m->object().get<AI_植物行为>();
      ASSERT_TRUE(ai);
      const bool 应 = tpl == std::string("Obj_黑洞瓜") ? c.黑洞 : c.磁暴;
      EXPECT_EQ(ai->判断_目标判断(u), 应);
    }
  }
}

}  // namespace
}  // namespace lb::test
