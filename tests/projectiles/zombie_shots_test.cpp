// The zombie camp's shots: the height window of the gun shot and the missile (and that
// their contacts are tested only as they begin), their end on the ground, the aim their
// shooter gives them, the deep-sea wave on and off water, and the robot's bounce.
#include <cmath>

#include "core/world_objects.h"
#include "projectiles/zombie_shots.h"
#include "shot_fixture.h"

namespace lb::test {
namespace {

class 僵尸子弹 : public 子弹战场 {
 protected:
  Json 模板() const override {
    Json t = Json::object();
    t["BT_枪炮"] = 测试子弹模板("BAI_根除者枪炮子弹ai");
    t["BT_导弹"] = 测试子弹模板("BAI_根除者导弹ai");
    t["BT_海浪"] = 测试子弹模板("BAI_深海巨尸子弹ai");
    t["BT_压制"] = 测试子弹模板("BAI_Z科技压制者机器人子弹ai");
    t["Obj_水"] = Json::parse(R"({"tag": "水路", "layer": "世界物体",
        "components": {"BoxCollider": {"size": [8, 2]}}})");
    return t;
  }
  // A zombie-camp shot flying towards −x at a height with a height speed.
  Data_子弹主属性* 发射高(const std::string& tpl, float x, float h, float v, float speed = 10) {
    Data_子弹主属性* s = 发射(tpl, x, -1, speed);
    s->判断_阵营 = 2;
    s->判断_高度 = h;
    s->移动_高度速度 = v;
    return s;
  }
  Data_单位主属性* 植物(float x, const std::function<void(Data_单位主属性&)>& f = {}) { return 单位(x, 1, 1, f); }
};

// ---- the height window ----

struct 窗口例 {
  const char* 模板;
  float 高度;  // the shot's, held (no height speed)
  float 单位高度, 身高, 尺寸;
  bool 命中;
};

TEST_F(僵尸子弹, GunShotAndMissileHitOnlyWithinTheUnitsBodyPlusTheirMargin) {
  const std::vector<窗口例> 例 = {
      {"BT_枪炮", 2.0f, 0, 1, 1, true},     // top 1, + 1
      {"BT_枪炮", 2.1f, 0, 1, 1, false},
      {"BT_枪炮", 2.5f, 0, 1, 1.5f, true},   // top 1.5, + 1
      {"BT_枪炮", 2.6f, 0, 1, 1.5f, false},
      {"BT_枪炮", 0.9f, 1, 1, 1, false},     // below a raised unit's foot
      {"BT_枪炮", 1.0f, 1, 1, 1, true},
      {"BT_导弹", 4.0f, 0, 1, 1, true},      // top 1, + 3
      {"BT_导弹", 4.1f, 0, 1, 1, false},
      {"BT_导弹", 8.0f, 0, 1, 1, false},     // high over a short plant
  };
  for (const 窗口例& e : 例) {
    SCOPED_TRACE(testing::Message() << e.模板 << " at " << e.高度);
    SetUp();
    Data_单位主属性* p = 植物(-1.5f, [&](Data_单位主属性& d) {
      d.判断_高度 = e.单位高度;
      d.判断_身高 = e.身高;
      d.属性修正_尺寸 = e.尺寸;
    });
    发射高(e.模板, 0, e.高度, 0);
    w->run_frames(20);
    EXPECT_EQ(伤害值(p).size(), e.命中 ? 1u : 0u);
  }
}

TEST_F(僵尸子弹, AContactOutOfTheWindowIsNotTestedAgainWhileItLasts) {
  // Wide plant: the shot enters its box high, then sinks into the window inside it.
  Data_单位主属性* p = 单位(-3.0f, 1, 1, {}, 0, 5.0f);
  Data_单位主属性* next = 植物(-7.0f);
  发射高("BT_导弹", 0, 6, -6);
  w->run_frames(60);
  EXPECT_TRUE(伤害值(p).empty());
  EXPECT_EQ(伤害值(next).size(), 1u);
}

TEST_F(僵尸子弹, MissilePassesOverAShortPlantAndHitsItsTarget) {
  Data_单位主属性* short_plant = 植物(-2.0f);
  Data_单位主属性* target = 植物(-8.0f);
  // Aimed as the mech aims it: from height 8 down to the target's height 0.
  Data_子弹主属性* s = 发射高("BT_导弹", 0, 8, 0, 20);
  子弹_瞄准(*s, {0, 0}, {-8, 0}, 0);
  EXPECT_NEAR(s->移动_高度速度, -20, 1e-4f);
  w->run_frames(40);
  EXPECT_TRUE(伤害值(short_plant).empty());
  EXPECT_EQ(伤害值(target).size(), 1u);
  EXPECT_EQ(w->audio().playing_count("音效_测试命中"), 1) << "one explosion, none for the contact";
}

// ---- ending on the ground ----

TEST_F(僵尸子弹, ShotsThatReachTheGroundDieThereWithTheirDeath) {
  struct 例 {
    const char* 模板;
    const char* 死亡;
    int 音效;
  };
  for (const 例& e : std::vector<例>{{"BT_枪炮", "zd_death", 0}, {"BT_导弹", "dd_death", 1}}) {
    SCOPED_TRACE(e.模板);
    SetUp();
    Ref<Data_子弹主属性> s(发射高(e.模板, 0, 1, -5));
    运行直到([&] { return s->生命值_当前值 <= 0; }, 30);
    EXPECT_FLOAT_EQ(s->判断_高度, 0);
    const float x = s->transform().position().x;
    w->run_frames(3);
    EXPECT_EQ(s->Data_Arm->current(), e.死亡);
    EXPECT_FLOAT_EQ(s->transform().position().x, x) << "it stops where it landed";
    EXPECT_EQ(w->audio().playing_count("音效_测试命中"), e.音效);
    w->run_frames(30);
    EXPECT_FALSE(s);
  }
}

TEST_F(僵尸子弹, MissileThawsWhatItHitsBeforeItsDamage) {
  Data_单位主属性* p = 植物(-1.5f, [](Data_单位主属性& d) {
    d.状态_冰冻 = 3;
    d.状态_冻结 = 2;
  });
  发射高("BT_导弹", 0, 1, 0);
  w->run_frames(20);
  ASSERT_EQ(伤害值(p).size(), 1u);
  EXPECT_FLOAT_EQ(p->状态_冰冻, 0);
  EXPECT_FLOAT_EQ(p->状态_冻结, 0);
  EXPECT_EQ(记(p).伤害()[0].攻击类型, 伤害_攻击类型::爆炸);
}

// ---- the aim ----

struct 瞄准例 {
  const char* 名;
  Vec2 起点, 目标点;
  float 高度, 目标高度, 速度;
  Vec2 方向;
  float 高度速度;
};

TEST_F(僵尸子弹, AimReachesTheAimHeightOnArrivalAndNeverDividesByZero) {
  const std::vector<瞄准例> 例 = {
      {"level", {0, 0}, {-10, 0}, 10, 2, 25, {-1, 0}, -20},
      {"diagonal", {0, 0}, {-3, 4}, 8, 0, 20, {-0.6f, 0.8f}, -32},
      {"at the aim point", {1, 1}, {1, 1}, 10, 2, 25, {0, 0}, 0},
      {"no speed", {0, 0}, {-5, 0}, 10, 2, 0, {-1, 0}, 0},
  };
  for (const 瞄准例& e : 例) {
    SCOPED_TRACE(e.名);
    Data_子弹主属性* s = 发射("BT_枪炮", 0);
    s->判断_高度 = e.高度;
    s->移动_移动速度 = e.速度;
    子弹_瞄准(*s, e.起点, e.目标点, e.目标高度);
    EXPECT_FALSE(std::isnan(s->移动_高度速度));
    EXPECT_NEAR(s->移动_方向.x, e.方向.x, 1e-5f);
    EXPECT_NEAR(s->移动_方向.y, e.方向.y, 1e-5f);
    EXPECT_NEAR(s->移动_高度速度, e.高度速度, 1e-4f);
  }
}

// ---- the deep-sea wave ----

TEST_F(僵尸子弹, WaveRunsThroughGroundUnitsOnWaterOnly) {
  w->instantiate("Obj_水", Vec3(-2, 0.5f, 0));  // water x ∈ [−6, 2]
  Data_单位主属性* a = 植物(-1.0f);
  Data_单位主属性* b = 植物(-2.5f, [](Data_单位主属性& d) {
    d.防具_名称 = "盾";
    d.防具_当前值 = 50;
    d.防具_特性_仅局部保护 = true;
  });
  Data_单位主属性* high = 植物(-3.5f, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::低空; });
  Data_单位主属性* low = 植物(-4.5f, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::伏地; });
  Data_单位主属性* dry = 植物(-7.5f);
  Ref<Data_子弹主属性> s(发射高("BT_海浪", 1, 0, 0, 8));
  w->run_frames(90);
  EXPECT_EQ(伤害值(a).size(), 1u);
  EXPECT_EQ(伤害值(low).size(), 1u);
  EXPECT_TRUE(伤害值(high).empty());
  EXPECT_TRUE(伤害值(dry).empty()) << "the wave ends where the water ends";
  // Armour first, but without piercing.
  ASSERT_EQ(记(b).防具().size(), 1u);
  EXPECT_FALSE(记(b).伤害()[0].穿透);
  EXPECT_EQ(w->audio().playing_count("音效_测试命中"), 0);
  EXPECT_FALSE(s);
}

TEST_F(僵尸子弹, WaveStopsAtAUnitThatCrossesBlockersAfterHittingIt) {
  w->instantiate("Obj_水", Vec3(-2, 0.5f, 0));
  Data_单位主属性* vaulter = 植物(-1.0f, [](Data_单位主属性& d) { d.特性_跨越阻挡 = true; });
  Data_单位主属性* behind = 植物(-3.0f);
  发射高("BT_海浪", 1, 0, 0, 8);
  w->run_frames(60);
  EXPECT_EQ(伤害值(vaulter).size(), 1u);
  EXPECT_TRUE(伤害值(behind).empty());
}

TEST_F(僵尸子弹, WaveSpawnedOffWaterEndsInItsFirstStep) {
  Data_单位主属性* p = 植物(-0.3f);
  Ref<Data_子弹主属性> s(发射高("BT_海浪", 0, 0, 0, 8));
  w->step();
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->生命值_当前值, 0);
  EXPECT_FLOAT_EQ(s->transform().position().x, 0) << "it never moved";
  EXPECT_EQ(s->Data_Arm->current(), "zd_death");
  w->run_frames(30);
  EXPECT_TRUE(伤害值(p).empty());
  EXPECT_FALSE(s);
}

// ---- the suppressor robot ----

TEST_F(僵尸子弹, RobotShotBouncesSilentlyOffABlockerAndDiesNormallyElsewhere) {
  struct 例 {
    const char* 名;
    bool 阻挡;
    const char* 死亡;
    int 音效;
  };
  for (const 例& e : std::vector<例>{{"blocker", true, "zd_tk", 0}, {"plain", false, "zd_death", 1}}) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* p = 植物(-1.5f, [&](Data_单位主属性& d) { d.特性_穿透抵挡 = e.阻挡; });
    Ref<Data_子弹主属性> s(发射高("BT_压制", 0, 1, 0));
    s->生命值_上限值 = s->生命值_当前值 = 3;
    运行直到([&] { return !伤害值(p).empty(); }, 30);
    EXPECT_EQ(记(p).伤害()[0].攻击类型, 伤害_攻击类型::刺穿);
    if (!e.阻挡) s->生命值_当前值 = 0;  // ended by its lifetime
    w->run_frames(3);
    EXPECT_EQ(s->Data_Arm->current(), e.死亡);
    EXPECT_FLOAT_EQ(s->Data_Arm->time_scale, 1.25f);
    EXPECT_FLOAT_EQ(s->Data_Arm->transform().local_rotation(), 0);
    EXPECT_EQ(w->audio().playing_count("音效_测试命中"), e.音效);
  }
}

}  // namespace
}  // namespace lb::test
