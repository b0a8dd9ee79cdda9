// The beard vine: who it takes under guard, the guarded plants' damage absorbed by its
// shield and the piercing hits that reach its HP, the hit that empties the shield and ends
// the guard, the shield's regrowth after the vine has been left alone, the release on a
// tap, a shovel or its death; its strike at the largest enemy ahead and the knock-back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effects/status_visual.h"
#include "field_fixture.h"
#include "platform/render.h"
#include "units/plants_close/beard_vine.h"

namespace lb::test {
namespace {

float 底线(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }

class 美须藤 : public 场上夹具 {
 protected:
  Data_单位主属性* vine = nullptr;
  AI_美须藤ai* ai = nullptr;

  void 种藤(float x = 0, int r = 3) {
    vine = 放("Obj_美须藤", x, r, 底线(r));
    ai = vine->object().get<AI_美须藤ai>();
    w->step();
  }
  // An ordinary plant of its camp in row r.
  Data_单位主属性* 植物(float x, int r = 3, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Data_单位主属性* d = 敌人(x, r, 300, 1, 底线(r));
    d->种植判断_普通 = true;
    if (setup) setup(*d);
    return d;
  }
  Data_单位主属性* 敌(float x, int r = 3) {
    Data_单位主属性* d = 敌人(x, r, 1000, 2, 底线(r));
    d->判断_厚度 = 0;
    return d;
  }
  // Guard by a tap and run until the first guard has gone out.
  void 守护() {
    ai->事件响应_点击(Vec3{});
    ASSERT_EQ(vine->状态机_状态, "spell");
    w->run_frames(秒(1));
  }
  void 咬(Data_单位主属性* d, float 伤害, bool 穿透 = false) {
    Data_单位主属性* z = 敌(d->transform().position().x + 0.5f, d->判断_行);
    输出::输出_伤害(&z->object(), &d->object(), 伤害, 伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::啃食近战, 穿透);
  }
  static bool 受守护(const Data_单位主属性* d, const Data_单位主属性* by) {
    return d->替受伤害.get() == by && d->状态_美须藤守护 == 1;
  }
};

TEST_F(美须藤, ItGuardsOnlyTheOrdinaryPlantsOfItsOwnRowAndCampThatNoVineGuards) {
  struct 例 {
    const char* 说明;
    int 行;
    std::function<void(Data_单位主属性&)> 设;
    bool 守;
  };
  auto 无 = [](Data_单位主属性&) {};
  const std::vector<例> 表{
      {"an ordinary plant of its row", 3, 无, true},
      {"another row", 2, 无, false},
      {"another beard vine", 3, [](Data_单位主属性& d) { d.标签 = "美须藤"; }, false},
      {"no ordinary plant", 3, [](Data_单位主属性& d) { d.种植判断_普通 = false; }, false},
      {"hidden", 3, [](Data_单位主属性& d) { d.状态_全息花圈 = 100; }, false},
      {"the other camp", 3, [](Data_单位主属性& d) { d.设置阵营(2); }, false},
      {"already guarded", 3, [](Data_单位主属性& d) { d.状态_美须藤守护 = 1; }, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    种藤();
    Data_单位主属性* p = 植物(-2.1f, e.行, e.设);
    守护();
    EXPECT_EQ(p->替受伤害.get() == vine, e.守);
    EXPECT_EQ(w->find_components<TX_美须藤Buff>().size(), e.守 ? 1u : 0u);
  }
}

TEST_F(美须藤, TheShieldTakesTheGuardedPlantsDamageAndAPiercingHitTheVinesHP) {
  种藤();
  Data_单位主属性* p = 植物(-2.1f);
  守护();
  ASSERT_TRUE(受守护(p, vine));
  const float 盾 = vine->防具_当前值, hp = vine->生命值_当前值;
  咬(p, 100);
  EXPECT_EQ(p->生命值_当前值, 300) << "the plant loses nothing";
  EXPECT_FLOAT_EQ(vine->防具_当前值, 盾 - 100);
  EXPECT_EQ(vine->生命值_当前值, hp);
  咬(p, 50, true);
  EXPECT_EQ(p->生命值_当前值, 300);
  EXPECT_FLOAT_EQ(vine->防具_当前值, 盾 - 100);
  EXPECT_FLOAT_EQ(vine->生命值_当前值, hp - 50);
  // Statuses stay with the plant.
  输出::输出_状态(&p->object(), "冰冻", 3);
  EXPECT_GT(p->状态_冰冻, 0);
  EXPECT_EQ(vine->状态_冰冻, 0);
}

TEST_F(美须藤, TheHitThatEmptiesTheShieldEndsTheGuardEverywhere) {
  种藤(0, 3);
  Data_单位主属性* p = 植物(-2.1f);
  守护();
  // A plant of another row that this vine guards from before: released too.
  Data_单位主属性* 远 = 植物(-2.1f, 5);
  远->替受伤害 = Ref<Data_单位主属性>(vine);
  远->状态_美须藤守护 = 1;
  咬(p, vine->防具_当前值 - 1);
  EXPECT_EQ(vine->状态机_状态, "spell");
  咬(p, 10);
  EXPECT_EQ(vine->状态机_状态, "stand");
  for (Data_单位主属性* d : {p, 远}) {
    EXPECT_EQ(d->替受伤害.get(), nullptr);
    EXPECT_EQ(d->状态_美须藤守护, 0);
  }
  w->run_frames(2);
  EXPECT_TRUE(w->find_components<TX_美须藤Buff>().empty()) << "the visual goes with the guard";
}

TEST_F(美须藤, TheShieldRegrowsAfterEightQuietSecondsAtTwoAndAHalfPercentASecond) {
  种藤();
  const float M = vine->防具_上限值;
  咬(vine, M / 2);
  ASSERT_FLOAT_EQ(vine->防具_当前值, M / 2);
  w->run_frames(秒(7.9f));
  EXPECT_FLOAT_EQ(vine->防具_当前值, M / 2) << "still waiting";
  w->run_frames(秒(0.1f) + 秒(10));
  EXPECT_NEAR(vine->防具_当前值, M / 2 + 0.25f * M, M * 0.004f);
  // A hit starts the wait again; the bar shows the fill.
  咬(vine, 1);
  const float 盾 = vine->防具_当前值;
  w->run_frames(秒(5));
  EXPECT_FLOAT_EQ(vine->防具_当前值, 盾);
  EXPECT_NEAR(ai->护盾值->transform().local_scale().x, 盾 / M, 1e-4f);
  // A slowed vine waits longer: the wait runs with its speed modifiers.
  输出::输出_状态(&vine->object(), "冰冻", 100);
  w->run_frames(秒(5));
  EXPECT_FLOAT_EQ(vine->防具_当前值, 盾) << "at half speed only 2.5 of the 8 s have passed";
  // Full at most.
  vine->状态_冰冻 = 0;
  w->run_frames(秒(60));
  EXPECT_FLOAT_EQ(vine->防具_当前值, M);
}

TEST_F(美须藤, ATapThatEndsTheGuardReleasesAndOneThatStartsItReleasesNone) {
  种藤();
  Data_单位主属性* p = 植物(-2.1f);
  守护();
  ASSERT_TRUE(受守护(p, vine));
  ai->事件响应_点击(Vec3{});
  EXPECT_EQ(vine->状态机_状态, "stand");
  EXPECT_EQ(p->替受伤害.get(), nullptr);
  // Guarded by hand while fighting: a tap into the guard leaves the link.
  w->run_frames(2);
  p->替受伤害 = Ref<Data_单位主属性>(vine);
  p->状态_美须藤守护 = 1;
  ai->事件响应_点击(Vec3{});
  EXPECT_EQ(vine->状态机_状态, "spell");
  EXPECT_TRUE(受守护(p, vine));
}

TEST_F(美须藤, ShovelledOrDestroyedItReleasesItsPlants) {
  for (bool 铲 : {true, false}) {
    SCOPED_TRACE(铲 ? "shovelled" : "destroyed");
    SetUp();
    种藤();
    Data_单位主属性* p = 植物(-2.1f);
    守护();
    ASSERT_TRUE(受守护(p, vine));
    if (铲) {
      vine->铲除 = true;
      vine->生命值_当前值 = 0;
    } else {
      w->destroy(&vine->object());
    }
    w->run_frames(2);
    EXPECT_EQ(p->替受伤害.get(), nullptr);
    EXPECT_EQ(p->状态_美须藤守护, 0);
  }
}

TEST_F(美须藤, ItStrikesTheLargestEnemyAheadAndKnocksBackWhatItCan) {
  种藤();
  Data_单位主属性* 小 = 敌(0.8f);
  Data_单位主属性* 大1 = 敌(1.4f);
  大1->判断_体型 = 3;
  Data_单位主属性* 大2 = 敌(1.0f);
  大2->判断_体型 = 3;
  Data_单位主属性* 后 = 敌(-0.8f);
  后->判断_体型 = 5;
  w->run_frames(秒(0.3f));
  EXPECT_EQ(vine->判断_当前目标.get(), 大1) << "the first of the largest ahead";
  (void)小;
  (void)大2;
  (void)后;

  struct 例 {
    const char* 说明;
    int 体型;
    float 速度;
    bool 免疫;
    float 已击退;
    bool 击退;
  };
  for (const 例& e : {例{"a walker", 1, 0.5f, false, 0, true}, 例{"size 4", 4, 0.5f, false, 0, true},
                      例{"size 5", 5, 0.5f, false, 0, false}, 例{"standing still", 1, 0, false, 0, false},
                      例{"immune", 1, 0.5f, true, 0, false}, 例{"already sliding far", 1, 0.5f, false, 5, false},
                      例{"sliding a little", 1, 0.5f, false, 2, true}}) {
    SCOPED_TRACE(e.说明);
    SetUp();
    种藤();
    Data_单位主属性* z = 敌(1.0f);
    z->判断_体型 = e.体型;
    z->移动_移动速度 = e.速度;
    z->特性_免疫负面效果 = e.免疫;
    z->击退_击退距离 = e.已击退;
    vine->判断_当前目标 = Ref<Data_单位主属性>(z);
    ai->响应_事件响应_按名("ATTACK");
    ASSERT_EQ(命中(z).size(), 1u);
    EXPECT_EQ(命中(z)[0].攻击类型, 伤害_攻击类型::钝伤);
    EXPECT_EQ(命中(z)[0].弹药类型, 伤害_弹药类型::常规近战);
    EXPECT_EQ(z->击退_击退距离 == 5 && z->击退_击退方向 == 1, e.击退);
  }
}

TEST_F(美须藤, ItDoesNotStrikeWhileItGuards) {
  种藤();
  Data_单位主属性* z = 敌(1.0f);
  守护();
  w->run_frames(秒(4));
  EXPECT_TRUE(命中(z).empty());
  EXPECT_EQ(vine->状态机_状态, "spell");
}

}  // namespace
}  // namespace lb::test
