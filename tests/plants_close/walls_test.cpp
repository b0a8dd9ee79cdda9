// Walls and shells: looks by HP band at their exact boundaries and by armour stage,
// the bite freeze, the cosmic nut's lamps and shield, and the pumpkin shell's two
// layers and borrowed blocking trait.
#include <gtest/gtest.h>

#include "plant_fixture.h"
#include "units/plants_close/walls.h"

namespace lb::test {
namespace {

class 墙测试 : public 植物夹具 {
 protected:
  // A wall whose start-up has run.
  Data_单位主属性* 墙(const std::string& 模板, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Data_单位主属性* d = 植物(模板, {0, 0}, 1, setup);
    w->step();
    return d;
  }
  static int 显示(Data_单位主属性* d, const char* 槽) { return 骨骼(d)->display_index(槽); }
  static void 咬(Data_单位主属性* d, 伤害_弹药类型 t = 伤害_弹药类型::啃食近战, float 伤害 = 1) {
    输出::输出_伤害(nullptr, &d->object(), 伤害, 伤害_攻击类型::切割, 伤害_属性类型::物理, t, false);
  }
};

TEST_F(墙测试, HpBandsSplitAtTwoThirdsAndOneThirdOfTheSpanAboveTheCriticalValue) {
  struct 例 {
    float 临界, 生命;
    int 段;
  };
  // Span 4000 above 0, and span 3000 above 1000.
  const 例 表[] = {
      {0, 4000, 0},    {0, 2641, 0},    {0, 2640, 1}, {0, 1321, 1}, {0, 1320, 2}, {0, 1, 2},
      {1000, 2981, 0}, {1000, 2980, 1}, {1000, 1991, 1}, {1000, 1990, 2}, {1000, 500, 2},
  };
  for (const 例& c : 表) {
    SCOPED_TRACE(testing::Message() << c.临界 << " " << c.生命);
    新世界();
    Data_单位主属性* d = 墙("Obj_坚果墙", [&](Data_单位主属性& r) { r.生命值_临界值 = c.临界; });
    d->生命值_当前值 = c.生命;
    w->step();
    EXPECT_EQ(d->生命值_临界状态, c.段);
    EXPECT_EQ(显示(d, "身体1"), c.段);
  }
}

TEST_F(墙测试, TheWallNutsWornFaceStaysWhenItIsHealed) {
  Data_单位主属性* d = 墙("Obj_坚果墙");
  d->生命值_当前值 = 100;  // full HP straight into the low band
  w->step();
  EXPECT_EQ(显示(d, "身体1"), 2);
  EXPECT_EQ(显示(d, "嘴"), 1);
  EXPECT_EQ(显示(d, "左眼"), 2);
  EXPECT_EQ(显示(d, "左眼珠"), 0);
  d->生命值_当前值 = 4000;
  w->step();
  EXPECT_EQ(d->生命值_临界状态, 0);
  EXPECT_EQ(显示(d, "身体1"), 0);
  EXPECT_EQ(显示(d, "嘴"), 1);
  EXPECT_EQ(显示(d, "左眼"), 2);
}

TEST_F(墙测试, EachShellShowsItsBandOnBothLayersAndHealsBackOnBoth) {
  Data_单位主属性* d = 墙("Obj_南瓜罩");
  auto* ai = d->object().get<AI_南瓜罩ai>();
  Armature* 内 = ai->B_Arm.get();
  ASSERT_NE(内, nullptr);
  EXPECT_EQ(显示(d, "内部"), -1) << "the front layer hides the back";
  EXPECT_EQ(内->display_index("身体"), -1) << "the back layer hides the front";
  for (auto [生命, 段] : {std::pair{2000.0f, 1}, {100.0f, 2}, {4000.0f, 0}}) {
    SCOPED_TRACE(生命);
    d->生命值_当前值 = 生命;
    w->step();
    EXPECT_EQ(显示(d, "身体"), 段);
    EXPECT_EQ(内->display_index("内部"), 段);
  }
  // The shell's own handle is gone with it: hold one to the back layer.
  const Ref<Armature> back = ai->B_Arm;
  ASSERT_TRUE(back);
  d->生命值_当前值 = 0;
  w->step();
  w->step();
  EXPECT_FALSE(back) << "the back layer goes with the shell";
}

TEST_F(墙测试, ABiteFreezesAWallForHalfASecondOfGameTimeAfterTheLastBite) {
  struct 例 {
    const char* 模板;
    伤害_弹药类型 弹药;
    bool 冻结;
  };
  using A = 伤害_弹药类型;
  const 例 表[] = {
      {"Obj_坚果墙", A::啃食近战, true},   {"Obj_坚果墙", A::直线弹药, false}, {"Obj_坚果墙", A::常规近战, false},
      {"Obj_高坚果", A::啃食近战, true},   {"Obj_宇宙坚果", A::啃食近战, true}, {"Obj_南瓜罩", A::啃食近战, true},
      {"Obj_大盾蕨", A::啃食近战, true},  // bitten, the fern stands still like every other wall
      {"Obj_大盾蕨", A::投掷弹药, false},
  };
  for (const 例& c : 表) {
    SCOPED_TRACE(testing::Message() << c.模板 << " " << static_cast<int>(c.弹药));
    新世界();
    Data_单位主属性* d = 墙(c.模板);
    for (int i = 0; i < 30; ++i) {  // eaten for half a second, a bite each frame
      咬(d, c.弹药);
      w->step();
    }
    EXPECT_EQ(骨骼(d)->time_scale == 0, c.冻结);
    if (!c.冻结) continue;
    w->run_frames(28);
    EXPECT_FLOAT_EQ(骨骼(d)->time_scale, 0) << "still frozen just before 0.5 s";
    w->run_frames(3);
    EXPECT_GT(骨骼(d)->time_scale, 0) << "moving again after 0.5 s";
  }
}

TEST_F(墙测试, AtGameSpeedZeroTheBiteFreezeDoesNotRunDown) {
  Data_单位主属性* d = 墙("Obj_坚果墙");
  咬(d);
  gm->游戏属性_游戏速度 = 0;
  w->run_frames(120);
  auto* ai = d->object().get<AI_坚果墙ai>();
  EXPECT_FLOAT_EQ(ai->受伤, 0.5f);
  gm->游戏属性_游戏速度 = 1;
  w->run_frames(31);
  EXPECT_LE(ai->受伤, 0);
}

TEST_F(墙测试, TheCosmicNutLightsALampPerChargeInTheOrderOneThreeTwo) {
  struct 例 {
    int 能量;
    int 灯1, 灯3, 灯2;
    bool 免疫;
  };
  const 例 表[] = {{0, 0, 0, 0, false}, {1, 1, 0, 0, true}, {2, 1, 1, 0, true}, {3, 1, 1, 1, true}};
  for (const 例& c : 表) {
    SCOPED_TRACE(c.能量);
    新世界();
    Data_单位主属性* d = 墙("Obj_宇宙坚果", [](Data_单位主属性& r) { r.特性_免疫碾压秒杀 = true; });
    d->宇宙能量_当前值 = c.能量;
    w->step();
    EXPECT_EQ(显示(d, "灯1"), c.灯1);
    EXPECT_EQ(显示(d, "灯3"), c.灯3);
    EXPECT_EQ(显示(d, "灯2"), c.灯2);
    EXPECT_EQ(d->特性_免疫碾压秒杀, c.免疫) << "whatever the template said";
  }
}

TEST_F(墙测试, TheCosmicNutsShieldShowsWhileItHoldsAHeavyHitOff) {
  Data_单位主属性* d = 墙("Obj_宇宙坚果");
  d->宇宙能量_当前值 = 1;
  EXPECT_EQ(显示(d, "护盾"), -1);
  咬(d, 伤害_弹药类型::投掷弹药, 1800);
  w->step();
  EXPECT_FLOAT_EQ(d->生命值_当前值, 4000) << "the charge took the hit";
  EXPECT_EQ(显示(d, "护盾"), 0);
  EXPECT_EQ(显示(d, "灯1"), 0);
  w->run_frames(130);
  EXPECT_EQ(显示(d, "护盾"), -1);
}

TEST_F(墙测试, TheFernsShieldPassesEveryStageInOneFrameAndNeverComesBack) {
  struct 例 {
    float 护甲;
    int 阶段, 盾牌;
  };
  const 例 表[] = {{1600, 0, 0}, {1057, 0, 0}, {1056, 1, 1}, {528, 2, 2}, {1, 2, 2}, {0, 3, -1}};
  for (const 例& c : 表) {
    SCOPED_TRACE(c.护甲);
    新世界();
    Data_单位主属性* d = 墙("Obj_大盾蕨");
    d->防具_当前值 = c.护甲;
    w->step();
    EXPECT_EQ(d->防具_临界状态, c.阶段);
    EXPECT_EQ(显示(d, "盾牌"), c.盾牌);
    d->防具_当前值 = 1600;
    w->step();
    EXPECT_EQ(d->防具_临界状态, c.阶段) << "one way only";
  }
}

TEST_F(墙测试, TheFernClanksOnlyForHitsThatStrikeItsShield) {
  struct 例 {
    伤害_弹药类型 弹药;
    float 护甲;
    bool 响;
  };
  using A = 伤害_弹药类型;
  const 例 表[] = {{A::常规近战, 1600, true}, {A::直线弹药, 1600, true},  {A::投掷弹药, 1600, true},
                   {A::啃食近战, 1600, false}, {A::范围伤害, 1600, false}, {A::直线弹药, 0, false}};
  for (const 例& c : 表) {
    SCOPED_TRACE(static_cast<int>(c.弹药));
    新世界();
    Data_单位主属性* d = 墙("Obj_大盾蕨");
    d->防具_当前值 = c.护甲;
    const size_t before = w->find_all_with_tag("音效").size();
    咬(d, c.弹药, 0);
    EXPECT_EQ(w->find_all_with_tag("音效").size() > before, c.响);
  }
}

class 南瓜罩覆盖 : public 墙测试 {
 protected:
  // A plant standing at x with its collider, listed in row 1 as the row area would list it
  // or not yet listed anywhere.
  Data_单位主属性* 被罩植物(bool 跨越阻挡, bool 列入行 = true, float x = 0, const char* 标签 = "单位") {
    Object* o = w->create("植物");
    o->set_tag(标签);
    o->transform().set_position({x, 0, 0});
    auto* d = o->add_component<Data_单位主属性>();
    auto* c = o->add_component<BoxCollider>();
    c->size = {0.8f, 1.4f};
    c->offset = {0, 0.7f};
    c->body = true;
    d->生命值_上限值 = d->生命值_当前值 = 300;
    d->设置阵营(1);
    d->判断_行 = 1;
    d->特性_跨越阻挡 = 跨越阻挡;
    if (列入行) gm->单位集_添加(1, d);
    return d;
  }
};

TEST_F(南瓜罩覆盖, TheShellCarriesTheBlockingTraitOfThePlantItCovers) {
  for (bool 跨越 : {true, false}) {
    SCOPED_TRACE(跨越);
    新世界();
    Data_单位主属性* 内 = 被罩植物(跨越);
    Data_单位主属性* d = 墙("Obj_南瓜罩");
    w->step();
    EXPECT_EQ(d->特性_跨越阻挡, 跨越);
    if (!跨越) continue;
    内->生命值_当前值 = 0;
    w->destroy(&内->object());
    w->step();
    w->step();
    EXPECT_FALSE(d->特性_跨越阻挡) << "the covered plant is gone";
  }
}

// The trait comes from the unit whose collider is at the shell's position, whatever the
// row lists hold: a blocker in the row but a cell away lends nothing, one not yet listed
// lends it, and a collider of an object that is no unit never does.
TEST_F(南瓜罩覆盖, TheTraitComesFromTheUnitAtItsPositionNotFromTheRowList) {
  struct 例 {
    const char* 名;
    bool 列入行;
    float x;
    const char* 标签;
    bool 带;
  } 表[] = {
      {"listed, under the shell", true, 0, "单位", true},
      {"not listed, under the shell", false, 0, "单位", true},
      {"listed, a cell away", true, 2.1f, "单位", false},
      {"under the shell, not tagged as a unit", false, 0, "植物残骸", false},
  };
  for (const 例& c : 表) {
    SCOPED_TRACE(c.名);
    新世界();
    被罩植物(true, c.列入行, c.x, c.标签);
    Data_单位主属性* d = 墙("Obj_南瓜罩");
    w->step();
    EXPECT_EQ(d->特性_跨越阻挡, c.带);
  }
}

TEST_F(南瓜罩覆盖, TheTwoLayersDrawAroundTheCoveredPlant) {
  Data_单位主属性* d = 墙("Obj_南瓜罩");
  auto* ai = d->object().get<AI_南瓜罩ai>();
  const int 前 = 骨骼(d)->object().get<SortingGroup>()->sorting_order;
  const int 后 = ai->B_Arm->object().get<SortingGroup>()->sorting_order;
  EXPECT_EQ(前, 5);
  EXPECT_EQ(后, -1);
}

TEST_F(墙测试, WallsSearchNothingAndLeaveTheStaggerAlone) {
  gm->检测_时间点 = 0.5f;
  for (const char* t : {"Obj_坚果墙", "Obj_高坚果", "Obj_宇宙坚果", "Obj_南瓜罩", "Obj_大盾蕨"}) 墙(t);
  EXPECT_FLOAT_EQ(gm->检测_时间点, 0.5f);
}

}  // namespace
}  // namespace lb::test
