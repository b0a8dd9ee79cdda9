// The pole vaulter: the run, the vault test and its reach, the vault over a plant, the
// cut short in front of a unit that stops crossings, and the far base line.
#include "special_fixture.h"
#include "units/zombies_special/pole_vaulter.h"

namespace lb::test {
namespace {

class 撑杆 : public 特殊僵尸夹具 {
 public:
  AI_撑杆僵尸ai* 撑(Data_单位主属性* d) { return 行为<AI_撑杆僵尸ai>(d); }
};

TEST_F(撑杆, RunsAtThreeTimesItsSpeedToTheFarBaseLineThenWalksOnWithoutItsPole) {
  gm->地图左底线 = -3;
  Data_单位主属性* z = 放("Obj_撑杆僵尸", 0);
  w->run_frames(30);
  ASSERT_EQ(z->状态机_状态, "walk");
  // Over whole run cycles the gait averages out: compare with the walk after the line.
  const float x0 = X(z);
  w->run_frames(60);
  const float run = x0 - X(z);
  ASSERT_GE(等到(z, "walk_ty"), 0);
  EXPECT_LT(X(z), -3.0f);
  EXPECT_FALSE(撑(z)->撑杆模式);
  w->run_frames(60);  // into the walk's stride
  const float x1 = X(z);
  w->run_frames(120);
  const float walk = (x1 - X(z)) / 2;
  EXPECT_GT(run, 2.0f * walk);
  EXPECT_EQ(z->判断_碰撞类型, 单位_碰撞类型::地面);
}

TEST_F(撑杆, VaultsOnlyOverGroundAndLowUnitsAndEatsTheRestAfterwards) {
  struct 例 {
    const char* 名;
    单位_碰撞类型 类;
    bool 撑杆模式;
    const char* 期望;  // the state once the vaulter meets it
  };
  const 例 例表[] = {
      {"ground, with the pole", 单位_碰撞类型::地面, true, "ty"},
      {"low, with the pole", 单位_碰撞类型::低矮, true, "ty"},
      {"low in the air, with the pole", 单位_碰撞类型::低空, true, "walk"},
      {"low in the air, without the pole", 单位_碰撞类型::低空, false, "attack_ty"},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* p = 植物(-1.5f);
    p->判断_碰撞类型 = c.类;
    Data_单位主属性* z = 放("Obj_撑杆僵尸", 0);
    撑(z)->撑杆模式 = c.撑杆模式;
    bool seen = false;
    for (int i = 0; i < 400 && !seen; ++i) {
      w->step();
      seen = z->状态机_状态 == c.期望 && X(z) < X(p) + 0.9f;
      if (std::string(c.期望) == "walk") seen = X(z) < X(p) - 0.5f && z->状态机_状态 == "walk";
    }
    EXPECT_TRUE(seen) << z->状态机_状态 << " at " << X(z);
  }
}

TEST_F(撑杆, TheVaultTargetIsChosenAtOneAndAHalfReachButVaultedWithinReach) {
  Data_单位主属性* z = 放("Obj_撑杆僵尸", 0);
  z->状态_无法移动 = true;
  // Between 1 and 1.5 times the reach (0.55) from its near side.
  Data_单位主属性* p = 植物(-0.3f - 0.7f);
  int chosen = 0;
  for (int i = 0; i < 60; ++i) {
    w->step();
    if (z->判断_当前目标.get() == p) ++chosen;
    ASSERT_NE(z->状态机_状态, "ty");
  }
  // Picked by each search, dropped again by the state machine's standard test.
  EXPECT_GT(chosen, 0);
  z->状态_无法移动 = false;
  ASSERT_GE(等到(z, "ty"), 0);
  EXPECT_LE(X(z) - X(p) - p->判断_厚度, z->攻击_范围 + 0.05f);
  // Searches come every 0.1 s: it has run at most a search's worth into its reach.
  EXPECT_GT(X(z) - X(p) - p->判断_厚度, z->攻击_范围 - 0.25f);
  EXPECT_EQ(z->判断_碰撞类型, 单位_碰撞类型::飞行);
}

TEST_F(撑杆, TheVaultCarriesItOverThePlantToLandWithoutItsPole) {
  Data_单位主属性* p = 植物(-1.0f);
  Data_单位主属性* z = 放("Obj_撑杆僵尸", 0);
  ASSERT_GE(等到(z, "ty"), 0);
  ASSERT_GE(等到(z, "stand_ty"), 0);
  EXPECT_LT(X(z), X(p) - p->判断_厚度);
  EXPECT_EQ(z->判断_碰撞类型, 单位_碰撞类型::地面);
  EXPECT_FALSE(z->判断_当前目标);
  EXPECT_FALSE(撑(z)->撑杆模式);
  // Behind it now, it walks on and never turns back to the plant.
  w->run_frames(120);
  EXPECT_EQ(z->状态机_状态, "walk_ty");
  EXPECT_FLOAT_EQ(p->生命值_当前值, 300);
}

TEST_F(撑杆, AVaultAtAUnitThatStopsCrossingsIsCutShortInFrontOfIt) {
  Data_单位主属性* p = 植物(-1.0f, 1, 0.4f);
  p->特性_跨越阻挡 = true;
  Data_单位主属性* z = 放("Obj_撑杆僵尸", 0);
  ASSERT_GE(等到(z, "ty"), 0);
  ASSERT_GE(等到(z, "attack_ty"), 0);
  EXPECT_FLOAT_EQ(X(z), X(p) + p->判断_厚度 + 0.5f);
  EXPECT_EQ(z->判断_碰撞类型, 单位_碰撞类型::地面);
  Armature* arm = 撑(z)->骨架();
  EXPECT_EQ(arm->display_index("撑杆"), -1);
  EXPECT_EQ(arm->display_index("撑杆1"), -1);
  w->run_frames(60);
  EXPECT_LT(p->生命值_当前值, 300);  // eaten
}

TEST_F(撑杆, DyingInTheVaultKeepsItAFlier) {
  植物(-1.0f);
  Data_单位主属性* z = 放("Obj_撑杆僵尸", 0);
  ASSERT_GE(等到(z, "ty"), 0);
  z->生命值_当前值 = 0;
  w->run_frames(10);
  EXPECT_EQ(z->状态机_状态, "death");
  EXPECT_EQ(z->判断_碰撞类型, 单位_碰撞类型::飞行);
  EXPECT_EQ(撑(z)->骨架()->display_index("撑杆1"), -1);
}

TEST_F(撑杆, FrozenInTheVaultItStillAdvances) {
  植物(-1.0f);
  Data_单位主属性* z = 放("Obj_撑杆僵尸", 0);
  ASSERT_GE(等到(z, "ty"), 0);
  z->状态_无法移动 = true;
  const float x = X(z);
  ASSERT_GE(等到(z, "stand_ty"), 0);
  EXPECT_LT(X(z), x - 1.0f);
}

}  // namespace
}  // namespace lb::test
