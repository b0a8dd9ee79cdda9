// The disco zombie and its backup dancers: the troupe's places by row (none in row 0,
// none beyond the field's rows, none over water), the summon trigger from any state,
// the run that meets a plant, the walk that waits for every dancer (a stall it keeps),
// the release of a fallen or charmed dancer, the dancer's entrance and its place
// beside its master, and the leader's own losses.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "troupe_machine_fixture.h"
#include "units/zombies_special/disco.h"

namespace lb::test {
namespace {

class 迪斯科 : public 新僵尸夹具 {
 public:
  // A grid of dry cells over the five rows of columns 4 to 6.
  void 草地() {
    for (int r = 1; r <= 5; ++r)
      for (int c = 4; c <= 6; ++c) 格子(c, r);
  }
  Data_单位主属性* 舞王(int row, float x = 列x(5)) { return 放于("Obj_迪斯科僵尸", x, 行y(row), row); }
  AI_迪斯科僵尸ai* 行(Data_单位主属性* d) { return 行为<AI_迪斯科僵尸ai>(d); }
  std::vector<Data_单位主属性*> 舞者() { return 单位("舞者僵尸"); }
  // The places that hold a dancer.
  std::set<int> 位(Data_单位主属性* d) {
    std::set<int> out;
    for (int i = 1; i <= 4; ++i)
      if (行(d)->位(i)) out.insert(i);
    return out;
  }
  // Holds its troupe where they stand: summoned, then every dancer walking in place.
  std::vector<Data_单位主属性*> 召来(Data_单位主属性* z) {
    w->step();
    事件(z, "SPELL");
    w->step();
    return 舞者();
  }
};

// Its timer full, it casts and fills the places its row allows: none in row 0 (it never
// calls there), none beyond the field's rows, none over water.
TEST_F(迪斯科, TheTroupesPlacesFollowTheRowAndTheGridAround) {
  struct 例 {
    const char* 名;
    int 行;
    std::set<int> 位;
    bool 下方水 = false;
  };
  const 例 例表[] = {
      {"row 3 of 5: all four", 3, {1, 2, 3, 4}},
      {"row 1: none above", 1, {1, 2, 3}},
      {"row 5: none below", 5, {1, 2, 4}},
      {"water below", 3, {1, 2, 4}, true},
      {"row 0: it never calls", 0, {}},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    const int 排 = c.行 ? c.行 : 3;
    for (int r = 1; r <= 5; ++r)
      for (int col = 4; col <= 6; ++col) 格子(col, r, c.下方水 && r == 排 + 1);
    Data_单位主属性* z = 放于("Obj_迪斯科僵尸", 列x(5), 行y(排), c.行);
    z->攻击_间隔 = z->攻击_间隔上限;
    z->状态_无法移动 = true;  // it stands where it was put
    忘记音效();
    for (int i = 0; i < 150 && 位(z).empty(); ++i) w->step();
    EXPECT_EQ(位(z), c.位);
    EXPECT_EQ(新音效("音效_迪斯科召唤"), c.位.empty() ? 0 : 1);
    if (c.位.empty()) continue;
    EXPECT_LT(z->攻击_间隔, 0.1f) << "the call restarts its timer";
    w->step();
    const Vec3 p = z->transform().position();
    for (int i : c.位) {
      SCOPED_TRACE(i);
      Data_单位主属性* d = 行(z)->位(i).get();
      const Vec3 q = d->transform().position();
      const float 期望y = i == 3 ? 行y(排 + 1) - 0.3f : i == 4 ? 行y(排 - 1) - 0.3f : p.y;
      const float 期望x = i == 1 ? p.x - 2.5f : i == 2 ? p.x + 2.5f : p.x;
      EXPECT_NEAR(q.x, 期望x, 1e-4f);
      EXPECT_NEAR(q.y, 期望y, 1e-4f);
      EXPECT_EQ(d->判断_阵营, 2);
      EXPECT_FLOAT_EQ(d->判断_前进方向, -1);
      auto* ai = d->object().get<AI_舞者僵尸ai>();
      ASSERT_NE(ai, nullptr);
      EXPECT_EQ(ai->主人.get(), z);
      EXPECT_NEAR(ai->位置偏差.x, p.x - q.x, 1e-4f);
      EXPECT_EQ(d->状态机_状态, "redy");
    }
  }
}

// A full timer with a free place casts from whatever it does; at its critical HP, in
// row 0, or with every place held it does not.
TEST_F(迪斯科, AFullTimerWithAFreePlaceCastsFromAnyState) {
  struct 例 {
    const char* 名;
    std::string 状态;
    float 生命比 = 1;
    int 行 = 3;
    bool 满员 = false;
    bool 施法;
  };
  const 例 例表[] = {
      {"walking", "walk", 1, 3, false, true}, {"eating", "attack", 1, 3, false, true},
      {"standing", "stand", 1, 3, false, true}, {"at its critical HP", "walk", 0.1f, 3, false, false},
      {"in row 0", "walk", 1, 0, false, false}, {"every place held", "walk", 1, 3, true, false},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    草地();
    Data_单位主属性* z = 舞王(3);
    w->step();
    if (c.满员) 事件(z, "SPELL");
    z->判断_行 = c.行;
    z->状态机_状态 = c.状态;
    z->生命值_当前值 = c.生命比 < 1 ? z->生命值_临界值 : z->生命值_上限值;
    z->攻击_间隔 = z->攻击_间隔上限;
    w->step();
    EXPECT_EQ(z->状态机_状态 == "spell", c.施法);
  }
}

// Running in, it meets a plant and casts at once whatever its timer holds, filling
// its places before it bites; "SPELL_END" brings it back through "stand" to the bite.
TEST_F(迪斯科, ARunThatMeetsAPlantCallsTheTroupeFirst) {
  草地();
  Data_单位主属性* z = 舞王(3);
  Data_单位主属性* p = 靶子(列x(4), 3, 行y(3));
  z->攻击_间隔 = 0;
  ASSERT_GE(等到(z, "run", 5), 0);
  ASSERT_GT(等到(z, "spell", 600), 0);
  EXPECT_LT(z->攻击_间隔, z->攻击_间隔上限) << "whatever its timer holds";
  ASSERT_GT(等到(z, "attack", 400), 0);
  EXPECT_EQ(舞者().size(), 4u);
  w->run_frames(10);
  EXPECT_FALSE(记(p)->种类("伤害").empty());
}

TEST_F(迪斯科, ItRunsInBackwardsAtTwoAndAHalfTimesItsPaceAndWalksOnFacingForward) {
  Data_单位主属性* z = 舞王(3);
  w->step();
  ASSERT_EQ(z->状态机_状态, "run");
  EXPECT_GT(z->transform().local_scale().x, 0) << "it faces the way it came";
  auto* ai = 行(z);
  ai->移动速率 = 1;
  const float x = X(z);
  w->step();
  EXPECT_NEAR(x - X(z), 2.5f * z->移动_移动速度 * ai->移动速率 * dt, 1e-5f);
  // Held where it stands (a ray's freeze), it stands, then walks once free.
  z->状态_无法移动 = true;
  w->run_frames(2);
  EXPECT_EQ(z->状态机_状态, "stand");
  z->状态_无法移动 = false;
  ASSERT_GT(等到(z, "walk", 120), 0);
  w->step();
  EXPECT_LT(z->transform().local_scale().x, 0) << "it walks facing forward";
}

// The walk waits for every dancer it holds to walk: one eating, one stunned or one
// still rising holds the leader in "walk" without a step. The stall is kept.
TEST_F(迪斯科, TheLeaderStaysInItsWalkWithoutMovingWhileADancerDoesNotWalk) {
  草地();
  Data_单位主属性* z = 舞王(3);
  auto ds = 召来(z);
  ASSERT_EQ(ds.size(), 4u);
  z->状态机_状态 = "walk";
  w->step();
  ASSERT_EQ(z->状态机_状态, "walk");
  行(z)->移动速率 = 1;
  float x = X(z);
  w->run_frames(5);
  EXPECT_FLOAT_EQ(X(z), x) << "the dancers still rise";
  for (auto* d : ds) d->状态机_状态 = "walk";
  w->step();
  EXPECT_LT(X(z), x) << "all walking: the troupe walks";
  for (const char* 状态 : {"attack", "stand"}) {
    SCOPED_TRACE(状态);
    ds[1]->状态机_状态 = 状态;
    if (std::string(状态) == "stand") ds[1]->状态_冻结 = 1;
    ds[1]->状态_无法移动 = true;  // held where it is
    x = X(z);
    w->step();
    行(z)->移动速率 = 1;
    w->run_frames(5);
    EXPECT_FLOAT_EQ(X(z), x);
    EXPECT_EQ(z->状态机_状态, "walk");
    ds[1]->状态_无法移动 = false;
    ds[1]->状态_冻结 = 0;
    ds[1]->状态机_状态 = "walk";
  }
}

// A dancer at its critical HP or turned to the plants frees its place at once; the
// next full timer brings a new one there while the old one lives on alone.
TEST_F(迪斯科, AFallenOrCharmedDancerFreesItsPlaceForTheNextCall) {
  for (const char* 方式 : {"head lost", "charmed"}) {
    SCOPED_TRACE(方式);
    SetUp();
    草地();
    Data_单位主属性* z = 舞王(3);
    召来(z);
    Data_单位主属性* d = 行(z)->位(1).get();
    ASSERT_NE(d, nullptr);
    if (std::string(方式) == "charmed") d->设置阵营(1);
    else d->生命值_当前值 = d->生命值_临界值;
    w->step();
    EXPECT_FALSE(行(z)->位(1));
    EXPECT_TRUE(行(z)->位(2));
    事件(z, "SPELL");
    ASSERT_TRUE(行(z)->位(1));
    EXPECT_NE(行(z)->位(1).get(), d);
    EXPECT_FALSE(d->object().destroy_pending());
    EXPECT_EQ(舞者().size(), 5u);
  }
}

// A dancer never walks past its place beside its master, and nothing pulls it up to
// it; a master at its critical HP or of another camp leads it no more.
TEST_F(迪斯科, ADancerKeepsBehindItsPlaceUntilItsMasterFails) {
  草地();
  Data_单位主属性* z = 舞王(3);
  auto ds = 召来(z);
  Data_单位主属性* d = 行(z)->位(1).get();
  auto* ai = d->object().get<AI_舞者僵尸ai>();
  z->状态_无法移动 = true;  // the leader holds still
  d->状态机_状态 = "walk";
  w->step();
  ai->移动速率 = 1;
  const float 位x = X(z) - ai->位置偏差.x;
  w->run_frames(30);
  EXPECT_FLOAT_EQ(X(d), 位x) << "held at its place";
  d->transform().set_position(Vec3(位x + 0.5f, d->transform().position().y, 0));
  w->step();
  EXPECT_GT(X(d), 位x) << "behind its place, it only walks";
  z->生命值_当前值 = z->生命值_临界值;
  d->transform().set_position(Vec3(位x, d->transform().position().y, 0));
  w->run_frames(30);
  EXPECT_LT(X(d), 位x) << "its master fell: it walks on alone";
  EXPECT_FALSE(ai->主人);
}

// A dancer rises first: no state rule touches "redy", though its search runs, until
// "REDY" stands it up.
TEST_F(迪斯科, ADancerNeitherBitesNorWalksUntilItHasRisen) {
  Data_单位主属性* d = 放("Obj_舞者僵尸", 0);
  植物(-0.5f);
  w->run_frames(20);
  EXPECT_EQ(d->状态机_状态, "redy");
  EXPECT_TRUE(d->判断_当前目标) << "its search already holds a target";
  EXPECT_FLOAT_EQ(X(d), 0);
  事件(d, "REDY");
  w->step();
  EXPECT_EQ(d->状态机_状态, "attack");
}

// Its losses: the arm shows its stump, the head takes its glasses and hair along as
// three pieces, and headless it bleeds 60 HP a second; it summons no more.
TEST_F(迪斯科, ItsHeadTakesGlassesAndHairAlongAndItBleedsSixtyASecond) {
  草地();
  Data_单位主属性* z = 舞王(3);
  w->step();
  忘记音效();
  z->生命值_当前值 = z->生命值_临界值;
  w->step();
  EXPECT_EQ(z->生命值_临界状态, 2);
  EXPECT_EQ(显示(z, "右胳膊"), 1);
  for (const char* s : {"右小胳膊", "右手", "头部", "嘴", "眼镜", "头发"}) EXPECT_EQ(显示(z, s), -1) << s;
  EXPECT_EQ(掉落物数("图_掉落物_头"), 1u);
  EXPECT_EQ(掉落物数("图_掉落物_迪斯科眼镜"), 1u);
  EXPECT_EQ(掉落物数("图_掉落物_迪斯科头发"), 1u);
  EXPECT_EQ(掉落物数("图_掉落物_手臂"), 1u);
  EXPECT_EQ(新音效("音效_僵尸断肢"), 2);
  const float hp = z->生命值_当前值;
  w->run_frames(30);
  EXPECT_NEAR(hp - z->生命值_当前值, 30, 0.05f);
  z->攻击_间隔 = z->攻击_间隔上限;
  w->step();
  EXPECT_NE(z->状态机_状态, "spell");
}

}  // namespace
}  // namespace lb::test
