// The disco zombie, the magician and the Z-tech machines on the fixture battlefield
// against real plants of the shipped content: the troupe joins its three rows through
// the row areas and walks in step, the magician stuns and conjures while its hat keeps
// its head, the suppressor shoots from afar, the crawler halts, zaps and stops for good
// on steel spikes, the hover robot dashes in, the shield robot's fall shields the
// zombie behind it, and the fortress's shield takes the peas first.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/world.h"
#include "units/zombies_special/disco.h"
#include "units/zombies_special/fortress.h"
#include "field_fixture.h"

namespace lb {
namespace {

using namespace 测试场;

class 新僵尸场景 : public ::testing::Test {
 public:
  std::unique_ptr<World> w;
  void SetUp() override {
    w = 测试战场(5);
    w->step();
  }
  Data_单位主属性* 种(const char* 模板, int c, int r) {
    Object* o = w->instantiate(模板, Vec3(列x(c), 行y(r), 0));
    return o ? o->get<Data_单位主属性>() : nullptr;
  }
  // A zombie on a spawn point's line beyond column 9.
  Data_单位主属性* 来(const char* 模板, int r, float x = 11) {
    Object* o = w->instantiate(模板, Vec3(x, 行y(r), 0));
    return o ? o->get<Data_单位主属性>() : nullptr;
  }
  std::vector<Data_单位主属性*> 单位(const std::string& 标签) {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->标签 == 标签 && !d->object().destroy_pending()) out.push_back(d);
    return out;
  }
  template <class F>
  bool 直到(F&& done, float 秒) {
    for (int i = 0; i < static_cast<int>(秒 / dt) && !done(); ++i) w->step();
    return done();
  }
  void 秒(float s) { w->run_frames(static_cast<int>(s / dt)); }
};

// Its four dancers rise in rows 2, 3 and 4 and join them; the leader then waits for
// each of them, and none walks past its place beside it.
TEST_F(新僵尸场景, TheDiscoTroupeJoinsThreeRowsAndWalksInStep) {
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 9; ++c) w->instantiate("Obj_地图格子", Vec3(列x(c), 行y(r) + 0.5f, 0));
  for (int c = 1; c <= 2; ++c) 种("Obj_豌豆射手", c, 3);
  Data_单位主属性* z = 来("Obj_迪斯科僵尸", 3);
  Ref<Data_单位主属性> zr(z);
  ASSERT_TRUE(直到([&] { return 单位("舞者僵尸").size() == 4; }, 40));
  秒(0.5f);
  std::multiset<int> 行;
  for (auto* d : 单位("舞者僵尸")) 行.insert(d->判断_行);
  EXPECT_EQ(行, (std::multiset<int>{2, 3, 3, 4}));
  auto* ai = z->object().get<AI_迪斯科僵尸ai>();
  // Walking in step: no dancer ahead of its place while the leader leads.
  int 走帧 = 0;
  for (int i = 0; i < 60 * 20 && zr && zr->生命值_当前值 > zr->生命值_临界值; ++i) {
    w->step();
    if (!zr) break;
    走帧 += z->状态机_状态 == "walk";
    for (int k = 1; k <= 4; ++k) {
      Data_单位主属性* d = ai->位(k).get();
      auto* da = d ? d->object().get<AI_舞者僵尸ai>() : nullptr;
      if (!da || !da->主人) continue;
      ASSERT_GE(d->transform().position().x, z->transform().position().x - da->位置偏差.x - 1e-4f) << "place " << k;
    }
  }
  EXPECT_GT(走帧, 60);
  ASSERT_TRUE(直到([&] { return !zr; }, 120)) << "the peas bring the leader down";
}

// It eats the wall-nut, stuns the peashooters beside it with each trick and conjures
// imps; peas never knock its hat off, so it falls with its head on.
TEST_F(新僵尸场景, TheMagicianStunsItsRowConjuresImpsAndFallsWithItsHatOn) {
  Ref<Data_单位主属性> 墙(种("Obj_坚果墙", 4, 3)), 豌豆(种("Obj_豌豆射手", 3, 3));
  Data_单位主属性* z = 来("Obj_魔术师僵尸", 3, 列x(4) + 1.5f);
  Ref<Data_单位主属性> zr(z);
  bool 晕过 = false, 被啃 = false;
  std::string 死态;
  int 小鬼 = 0;
  for (int i = 0; i < 60 * 120 && zr; ++i) {
    w->step();
    晕过 |= 豌豆 && 豌豆->状态_眩晕 > 0;
    被啃 |= !墙 || 墙->生命值_当前值 < 墙->生命值_上限值;
    小鬼 = std::max<int>(小鬼, static_cast<int>(单位("普通小鬼").size() + 单位("潜行小鬼").size()));
    if (zr && zr->生命值_当前值 <= 0) 死态 = zr->状态机_状态;
  }
  EXPECT_FALSE(zr) << "it fell";
  EXPECT_TRUE(被啃);
  EXPECT_TRUE(晕过) << "the peashooter beside the wall was stunned";
  EXPECT_GE(小鬼, 1);
  EXPECT_EQ(死态, "death") << "its hat kept its head on";
}

// It halts out of reach of the front plant's bite and shoots it; peas break it down.
TEST_F(新僵尸场景, TheSuppressorShootsTheFrontPlantFromAfarAndBreaksDown) {
  Ref<Data_单位主属性> 前(种("Obj_坚果墙", 3, 3));
  for (int c = 1; c <= 2; ++c) 种("Obj_豌豆射手", c, 3);
  Data_单位主属性* z = 来("Obj_Z科技压制者机器人", 3, 4);
  Ref<Data_单位主属性> zr(z);
  float 最近 = 100;
  for (int i = 0; i < 60 * 120 && zr && zr->状态机_状态 != "death"; ++i) {
    w->step();
    if (zr) 最近 = std::min(最近, zr->transform().position().x - 列x(3));
  }
  ASSERT_TRUE(zr);
  EXPECT_EQ(zr->状态机_状态, "death");
  EXPECT_GT(最近, 3.0f) << "it fought from afar";
  EXPECT_TRUE(!前 || 前->生命值_当前值 < 前->生命值_上限值) << "its shots hit the front plant";
}

// On steel spikes its tracks burst; it stands for good and its storms strike the
// peashooters of three rows.
TEST_F(新僵尸场景, TheCrawlerBurstsItsTracksOnSteelSpikesAndZapsThreeRows) {
  种("Obj_荆棘钢地刺", 6, 3);
  std::vector<Ref<Data_单位主属性>> 豌豆;
  for (int r = 2; r <= 4; ++r) 豌豆.emplace_back(种("Obj_豌豆射手", 5, r));
  Data_单位主属性* z = 来("Obj_Z科技磁暴履带车", 3);
  Ref<Data_单位主属性> zr(z);
  ASSERT_TRUE(直到([&] { return zr && zr->状态机_状态 == "stand_bt"; }, 90));
  const float x = zr->transform().position().x;
  EXPECT_NEAR(x, 列x(6), 2.1f) << "over or beside the spikes";
  秒(10);
  ASSERT_TRUE(zr);
  EXPECT_FLOAT_EQ(zr->transform().position().x, x);
  for (size_t i = 0; i < 豌豆.size(); ++i)
    EXPECT_TRUE(!豌豆[i] || 豌豆[i]->生命值_当前值 < 豌豆[i]->生命值_上限值) << "row " << i + 2;
}

// Its timer full on a clear row, it dashes in and its first blow lands double.
TEST_F(新僵尸场景, TheHoverRobotDashesInAndHitsTwice) {
  Ref<Data_单位主属性> 墙(种("Obj_坚果墙", 3, 3));
  Data_单位主属性* z = 来("Obj_Z科技悬浮机器人", 3);
  Ref<Data_单位主属性> zr(z);
  bool 冲 = false;
  float 首击 = -1;
  for (int i = 0; i < 60 * 60 && zr && 墙 && 首击 < 0; ++i) {
    const float hp = 墙->生命值_当前值;
    w->step();
    冲 |= zr && zr->状态机_状态 == "run";
    if (墙->生命值_当前值 < hp - 1) 首击 = hp - 墙->生命值_当前值;
  }
  EXPECT_TRUE(冲);
  EXPECT_FLOAT_EQ(首击, 2 * z->攻击_伤害值);
}

// The peas bring the shield robot down in front of a zombie that walks behind it: the
// zombie is shielded and takes no pea for 4 s.
TEST_F(新僵尸场景, TheShieldRobotsFallShieldsTheZombieBehindIt) {
  for (int c = 1; c <= 3; ++c) 种("Obj_豌豆射手", c, 3);
  Data_单位主属性* 盾 = 来("Obj_Z科技护盾机器人", 3, 9);
  Ref<Data_单位主属性> 后(来("Obj_普通僵尸", 3, 10.5f));
  Ref<Data_单位主属性> dr(盾);
  ASSERT_TRUE(直到([&] { return !dr || dr->生命值_当前值 <= 0; }, 90));
  w->step();
  ASSERT_TRUE(后);
  EXPECT_GT(后->状态_Z护盾, 3.5f);
  const float hp = 后->生命值_当前值;
  秒(3);
  ASSERT_TRUE(后);
  EXPECT_FLOAT_EQ(后->生命值_当前值, hp) << "no pea hurts it while shielded";
}

// The peas meet the shield unit in front of it before the fortress itself.
TEST_F(新僵尸场景, TheFortressWalksBehindItsShieldWhichTakesThePeasFirst) {
  for (int c = 1; c <= 3; ++c) 种("Obj_豌豆射手", c, 3);
  Data_单位主属性* z = 来("Obj_Z科技堡垒机器人", 3, 9);
  Ref<Data_单位主属性> zr(z);
  秒(1);
  auto* ai = z->object().get<AI_Z科技堡垒机器人ai>();
  Ref<Data_单位主属性> 盾 = ai->护盾;
  ASSERT_TRUE(盾);
  ASSERT_TRUE(直到([&] { return !盾 || 盾->生命值_当前值 < 盾->生命值_上限值; }, 60));
  ASSERT_TRUE(zr);
  EXPECT_FLOAT_EQ(zr->生命值_当前值, zr->生命值_上限值) << "the shield took the first peas";
  ASSERT_TRUE(直到([&] { return !盾; }, 120)) << "the peas wear the shield away";
  ASSERT_TRUE(直到([&] { return !zr || zr->生命值_当前值 < zr->生命值_上限值; }, 20)) << "then the fortress";
  EXPECT_TRUE(zr);
}

}  // namespace
}  // namespace lb
