// The three spikes: whom a strike reaches on either side and with what, their timing,
// the tyre bursts (the thorn spikes' first vehicle only, the steel spikes' tracks too,
// bursts by the hook), the steel spikes' debuff, looks and twenty-five-fold answer,
// and the magic spikes' acceleration and their 25 s sleep.
#include <gtest/gtest.h>

#include <cmath>

#include "battlefield/cards.h"
#include "effects/status_visual.h"
#include "field_fixture.h"
#include "units/plants_close/spikes.h"

namespace lb::test {

// A vehicle that answers a burst as the wheeled and tracked zombies do: it stops for good.
class 试验车 : public Component {
  LB_COMPONENT(试验车)
 public:
  int 爆胎次数 = 0;
  static void reflect(TypeBuilder&) {}
  void on_frame() override {
    auto* d = object().get<Data_单位主属性>();
    if (!d || d->状态机_状态 != "bt") return;
    ++爆胎次数;
    d->状态_无法移动 = true;
    d->状态机_状态 = "stand_bt";
  }
};
LB_REGISTER(试验车)

namespace {

constexpr const char* 荆棘 = "Obj_荆棘地刺";
constexpr const char* 钢 = "Obj_荆棘钢地刺";
constexpr const char* 魔 = "Obj_荆棘魔地刺";

class 地刺 : public 场上夹具 {
 protected:
  static int 击中(Data_单位主属性* d) { return static_cast<int>(命中(d).size()); }
  Data_单位主属性* 刺(const char* tpl, int 行 = 3) { return 放(tpl, 0, 行); }
  // A vehicle in the row list: on tyres, or with 履带 on tracks.
  Data_单位主属性* 车(float x, bool 履带 = false, bool 应答 = false) {
    Data_单位主属性* v = 敌人(x, 3, 100000);
    (履带 ? v->判断_履带 : v->判断_轮胎) = true;
    if (应答) v->object().add_component<试验车>();
    return v;
  }
  // Runs until the unit has taken n hits in all (or the time runs out); the frames it took.
  int 跑到击中(Data_单位主属性* d, int n, float 最多秒 = 10) {
    int f = 0;
    while (击中(d) < n && f < 秒(最多秒)) {
      跑(1);
      ++f;
    }
    return f;
  }
  static void 打(Object* 攻击者, Data_单位主属性* 目标, 伤害_弹药类型 t, float 伤害 = 10) {
    输出::输出_伤害(攻击者, &目标->object(), 伤害, 伤害_攻击类型::钝伤, 伤害_属性类型::物理, t, false);
  }
};

TEST_F(地刺, EachSpikeStrikesEveryEnemyInReachOnBothSidesWithItsDamageAndPeriod) {
  struct 例 {
    const char* 模板;
    float 伤害;  // per strike, at a damage modifier of 1
    float 周期;  // seconds between strikes
  };
  // The magic spikes' first period: the factor 1.08 shortens the second wait already.
  for (const 例& e : {例{荆棘, 20, 1}, 例{钢, 40, 1}, 例{魔, 15, 1}}) {
    SCOPED_TRACE(e.模板);
    SetUp();
    Data_单位主属性* s = 刺(e.模板);
    EXPECT_EQ(s->攻击_伤害值, e.伤害);
    EXPECT_EQ(s->攻击_间隔上限, e.周期);
    Data_单位主属性* 前 = 敌人(0.8f, 3);
    Data_单位主属性* 后 = 敌人(-0.8f, 3);
    Data_单位主属性* 前护 = 敌人(0.3f, 3);
    前护->防具_名称 = "报纸";
    前护->防具_上限值 = 前护->防具_当前值 = 200;
    前护->防具_特性_仅前端保护 = true;
    Data_单位主属性* 局护 = 敌人(-0.3f, 3);
    局护->防具_名称 = "盾";
    局护->防具_上限值 = 局护->防具_当前值 = 200;
    局护->防具_特性_仅局部保护 = true;
    Data_单位主属性* 铁桶 = 敌人(0.2f, 3);
    铁桶->防具_名称 = "铁桶";
    铁桶->防具_上限值 = 铁桶->防具_当前值 = 200;
    ASSERT_LT(跑到击中(前, 1, 2), 秒(0.5f)) << "the timer starts full";
    for (Data_单位主属性* u : {后, 前护, 局护, 铁桶}) EXPECT_EQ(击中(u), 1) << "one area hit";
    const auto& h = 命中(前)[0];
    EXPECT_FLOAT_EQ(h.伤害值, e.伤害);
    EXPECT_EQ(h.攻击类型, 伤害_攻击类型::刺穿);
    EXPECT_EQ(h.属性类型, 伤害_属性类型::物理);
    EXPECT_EQ(h.弹药类型, 伤害_弹药类型::范围伤害);
    EXPECT_FALSE(h.穿透);
    EXPECT_TRUE(命中(前护)[0].穿透) << "front-only armour is passed by";
    EXPECT_TRUE(命中(局护)[0].穿透) << "part armour is passed by";
    EXPECT_FALSE(命中(铁桶)[0].穿透);
    EXPECT_LT(铁桶->防具_当前值, 200) << "whole armour takes it first";
    for (Data_单位主属性* u : {前, 前护, 局护, 铁桶})
      EXPECT_EQ(u->object().get<植物测试钩子>()->防具命中, 0) << "no armour-damage message";
    // The next strike waits for the timer: its bound, plus the clip's way to its "ATTACK".
    const float 间隔 = static_cast<float>(跑到击中(前, 2)) * dt;
    EXPECT_GE(间隔, e.周期 * (e.模板 == 魔 ? 1 / 1.08f : 1) - 2 * dt);
    EXPECT_LE(间隔, e.周期 + 0.25f);
    // A damage modifier scales the strike.
    输出::输出_状态(&s->object(), "国王菇BUFF", 100);
    跑到击中(前, 3);
    EXPECT_NEAR(命中(前)[2].伤害值, e.伤害 * 1.3f, 1e-3);
  }
}

TEST_F(地刺, WhomAStrikeReaches) {
  struct 例 {
    float x;
    单位_碰撞类型 类;
    int 行;
    int 阵营;
    float 厚度;
    bool 隐身;
    bool 被扎;
    const char* 说明;
  };
  // Reach 1 from the spikes' position, less the unit's thickness; no facing.
  const 例 表[] = {
      {0.9f, 单位_碰撞类型::地面, 3, 2, 0, false, true, "in front"},
      {-0.9f, 单位_碰撞类型::地面, 3, 2, 0, false, true, "just behind"},
      {0.5f, 单位_碰撞类型::低矮, 3, 2, 0, false, true, "low"},
      {0.5f, 单位_碰撞类型::伏地, 3, 2, 0, false, false, "prone"},
      {0.5f, 单位_碰撞类型::低空, 3, 2, 0, false, false, "flying low"},
      {0.5f, 单位_碰撞类型::地底, 3, 2, 0, false, false, "underground"},
      {1.2f, 单位_碰撞类型::地面, 3, 2, 0, false, false, "out of reach"},
      {1.2f, 单位_碰撞类型::地面, 3, 2, 0.3f, false, true, "its thickness reaches in"},
      {0.5f, 单位_碰撞类型::地面, 4, 2, 0, false, false, "another row"},
      {0.5f, 单位_碰撞类型::地面, 3, 1, 0, false, false, "an ally"},
      {0.5f, 单位_碰撞类型::地面, 3, 2, 0, true, false, "undetectable"},
  };
  for (const char* tpl : {荆棘, 钢, 魔}) {
    for (const 例& e : 表) {
      SCOPED_TRACE(testing::Message() << tpl << ": " << e.说明);
      SetUp();
      刺(tpl);
      Data_单位主属性* 靶 = 敌人(0.5f, 3);  // something to strike at
      Data_单位主属性* u = 敌人(e.x, e.行, 1000, e.阵营);
      u->判断_碰撞类型 = e.类;
      u->判断_厚度 = e.厚度;
      u->状态_潜行 = e.隐身 ? 1.0f : 0.0f;
      跑到击中(靶, 1, 2);
      跑(1);
      EXPECT_EQ(击中(u), e.被扎 ? 1 : 0);
    }
  }
}

TEST_F(地刺, ASpikeWithoutARowStrikesNothing) {
  Data_单位主属性* s = 刺(荆棘);
  s->判断_行 = 0;
  Data_单位主属性* z = 敌人(0.3f, 3);
  z->判断_行 = 0;
  跑(秒(2));
  EXPECT_EQ(击中(z), 0);
  EXPECT_EQ(s->状态机_状态, "stand");
}

TEST_F(地刺, ThornSpikesBurstTheFirstRollingVehicleOfTheListAndBreak) {
  Data_单位主属性* s = 刺(荆棘);
  ObjectRef self = s->object().ref();
  Data_单位主属性* 先 = 敌人(0.5f, 3);
  Data_单位主属性* v = 车(0.2f);
  Data_单位主属性* 后 = 敌人(-0.5f, 3);
  Data_单位主属性* 后车 = 车(-0.2f);
  跑到击中(v, 1, 2);
  EXPECT_EQ(v->状态机_状态, "bt");
  EXPECT_EQ(击中(先), 1) << "struck before the vehicle in list order";
  EXPECT_EQ(击中(后), 0) << "the strike ended at the burst";
  EXPECT_EQ(击中(后车), 0);
  EXPECT_NE(后车->状态机_状态, "bt");
  EXPECT_EQ(s->生命值_当前值, 0);
  跑(2);
  EXPECT_FALSE(self.get()) << "gone in its next frame";
  EXPECT_EQ(击中(v), 1);
}

TEST_F(地刺, AStoppedVehicleIsStruckLikeAnyUnitAndBreaksNothing) {
  Data_单位主属性* s = 刺(荆棘);
  Data_单位主属性* v = 车(0.2f);
  v->状态_无法移动 = true;
  v->状态机_状态 = "stand_bt";
  Data_单位主属性* 后 = 敌人(0.5f, 3);
  跑到击中(后, 2, 4);
  EXPECT_EQ(击中(v), 2);
  EXPECT_EQ(击中(后), 2);
  EXPECT_EQ(v->状态机_状态, "stand_bt");
  EXPECT_GT(s->生命值_当前值, 0);
}

TEST_F(地刺, AVehicleThatHitsTheSpikesBurstsItsTyresOnlyWhileItRolls) {
  struct 例 {
    const char* 模板;
    bool 有记录;
    bool 轮胎;
    bool 已停;
    bool 爆胎;
    bool 地刺完好;
    const char* 说明;
  };
  const 例 表[] = {
      {荆棘, true, true, false, true, false, "a rolling vehicle breaks the thorn spikes"},
      {荆棘, true, true, true, false, true, "a stopped one does not"},
      {荆棘, true, false, false, false, true, "a walker does not"},
      {荆棘, false, false, false, false, true, "a shot without a record does not"},
      {魔, true, true, false, true, false, "the magic spikes fall asleep"},
      {钢, true, true, false, true, true, "the steel holds"},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* s = 刺(e.模板);
    跑(1);
    Object* 攻击者 = w->create("弹");
    Data_单位主属性* a = nullptr;
    if (e.有记录) {
      a = 敌人(3, 3);
      a->判断_轮胎 = e.轮胎;
      a->状态_无法移动 = e.已停;
      攻击者 = &a->object();
    }
    打(攻击者, s, 伤害_弹药类型::啃食近战, 1);
    if (a) {
      EXPECT_EQ(a->状态机_状态 == "bt", e.爆胎);
    }
    EXPECT_EQ(s->生命值_当前值 > 0, e.地刺完好);
  }
}

TEST_F(地刺, SteelSpikesDebuffPiercingBurstTyresAndTracksAndStrikeOnThroughTheRow) {
  Data_单位主属性* s = 刺(钢);
  Data_单位主属性* 轮 = 车(0.2f, false, true);
  Data_单位主属性* 履 = 车(-0.2f, true, true);
  Data_单位主属性* 后 = 敌人(0.5f, 3);
  后->属性修正_穿刺抗性 = 0.5f;
  Data_单位主属性* 免 = 敌人(-0.5f, 3);
  免->特性_免疫负面效果 = true;
  免->判断_轮胎 = true;
  跑到击中(后, 1, 2);
  for (Data_单位主属性* u : {轮, 履, 后, 免}) EXPECT_EQ(击中(u), 1);
  EXPECT_EQ(轮->状态机_状态, "bt");
  EXPECT_EQ(履->状态机_状态, "bt");
  EXPECT_NE(免->状态机_状态, "bt") << "immune to harm: neither debuff nor burst";
  for (Data_单位主属性* u : {轮, 履, 后}) EXPECT_NEAR(u->状态_钢地刺BUFF, 5, 0.05f);
  EXPECT_EQ(免->状态_钢地刺BUFF, 0);
  EXPECT_GT(s->生命值_当前值, 0);
  跑(2);
  EXPECT_EQ(后->状态_穿刺抗性, 2) << "its piercing resistance cancelled";
  跑到击中(后, 2);
  EXPECT_EQ(w->find_components<TX_钢地刺Buff>().size(), 3u) << "renewed without a second visual";
  for (Data_单位主属性* u : {轮, 履}) {
    EXPECT_EQ(u->object().get<试验车>()->爆胎次数, 1) << "a stopped vehicle bursts no more";
    EXPECT_EQ(击中(u), 2);
  }
  跑(秒(6));
  EXPECT_GT(后->状态_钢地刺BUFF, 0) << "each strike renews it";
}

TEST_F(地刺, SteelSpikesThrowABlowBackTwentyFiveFoldButNotABite) {
  Data_单位主属性* s = 刺(钢);
  跑(1);
  Data_单位主属性* a = 敌人(3, 3);
  打(&a->object(), s, 伤害_弹药类型::常规近战, 10);
  ASSERT_EQ(击中(a), 1);
  const auto& h = 命中(a)[0];
  EXPECT_FLOAT_EQ(h.伤害值, 25 * s->攻击_伤害值) << "25 times its own damage, not the blow's";
  EXPECT_EQ(h.攻击类型, 伤害_攻击类型::刺穿);
  EXPECT_EQ(h.弹药类型, 伤害_弹药类型::范围伤害);
  EXPECT_FALSE(h.穿透);
  EXPECT_GT(a->状态_受伤, 0);
  for (伤害_弹药类型 t : {伤害_弹药类型::啃食近战, 伤害_弹药类型::直线弹药, 伤害_弹药类型::投掷弹药}) {
    打(&a->object(), s, t, 10);
    EXPECT_EQ(击中(a), 1) << static_cast<int>(t);
  }
  EXPECT_LT(s->防具_当前值, s->防具_上限值) << "the blows land on its armour";
}

TEST_F(地刺, SteelSpikesWearDownWithTheirArmourOneWayAndSeveralStepsAtOnce) {
  struct 例 {
    float 防具;  // of 1200
    int 阶段;
    int 显示;
  };
  const 例 连续[] = {{1200, 0, 0}, {793, 0, 0}, {792, 1, 1}, {397, 1, 1}, {396, 2, 2}, {1, 2, 2}, {0, 3, -1}, {1200, 3, -1}};
  Data_单位主属性* s = 刺(钢);
  ASSERT_EQ(s->防具_上限值, 1200);
  for (const 例& e : 连续) {
    SCOPED_TRACE(e.防具);
    s->防具_当前值 = e.防具;
    跑(1);
    EXPECT_EQ(s->防具_临界状态, e.阶段);
    for (const char* 槽 : {"左刺1", "中刺1", "右刺1"}) EXPECT_EQ(s->Data_Arm.get()->display_index(槽), e.显示) << 槽;
  }
  SetUp();
  s = 刺(钢);
  跑(1);
  s->防具_当前值 = -50;  // one blow through all of it
  跑(1);
  EXPECT_EQ(s->防具_临界状态, 3);
  EXPECT_EQ(s->Data_Arm.get()->display_index("中刺1"), -1);
  s->生命值_当前值 = 0;
  ObjectRef self = s->object().ref();
  跑(2);
  EXPECT_FALSE(self.get());
}

TEST_F(地刺, MagicSpikesSpeedUpByStepsThenJumpToFourAndSlowDownWithoutATarget) {
  Data_单位主属性* s = 刺(魔);
  auto* ai = 行为<AI_荆棘魔地刺ai>(s);
  Data_单位主属性* z = 敌人(0.4f, 3, 1e7f);
  std::vector<float> 每击后;
  std::vector<bool> 满时入场;  // whether each attack began with a full timer
  std::string 上态 = s->状态机_状态;
  for (int f = 0; f < 秒(12) && 每击后.size() < 16; ++f) {
    const int 前 = 击中(z);
    跑(1);
    if (s->状态机_状态 == "attack" && 上态 != "attack") 满时入场.push_back(s->攻击_间隔 >= s->攻击_间隔上限);
    上态 = s->状态机_状态;
    if (击中(z) > 前) 每击后.push_back(ai->攻击速度);
  }
  ASSERT_EQ(每击后.size(), 16u);
  for (size_t k = 1; k <= 16; ++k) {
    SCOPED_TRACE(k);
    const float 期望 = k <= 13 ? 1 + 0.08f * static_cast<float>(k) : 4.0f;
    EXPECT_NEAR(每击后[k - 1], 期望, 1e-4);
  }
  EXPECT_NEAR(每击后[12], 2.04f, 1e-4);
  ASSERT_GE(满时入场.size(), 15u);
  // Up to the 13th strike each attack waits for its timer; from then on it begins on
  // every return to "stand", its timer not full yet.
  for (size_t k = 0; k < 13; ++k) EXPECT_TRUE(满时入场[k]) << k + 1;
  EXPECT_FALSE(满时入场[13]);
  EXPECT_FALSE(满时入场[14]);
  z->transform().set_position({5, 0, 0});  // out of reach
  跑(秒(1));
  EXPECT_EQ(s->状态机_状态, "stand");
  EXPECT_EQ(ai->攻击速度, 1) << "standing without a target";
}

TEST_F(地刺, MagicSpikesTakeTheNextVictimAtOnceWhenTheirTargetDies) {
  // One search at the start and none for a long while after: only the strike's own
  // search can find the second enemy.
  gm->检测_时间点 = 0;
  gm->检测_时间间隔 = 100;
  Data_单位主属性* s = 刺(魔);
  Data_单位主属性* 弱 = 敌人(0.2f, 3, 10);
  Data_单位主属性* 强 = 敌人(0.5f, 3);
  跑(2);
  ASSERT_EQ(s->判断_当前目标.get(), 弱);
  跑到击中(弱, 1, 2);
  ASSERT_LE(弱->生命值_当前值, 0);
  EXPECT_EQ(s->判断_当前目标.get(), 强) << "taken in the strike's own frame";
  跑到击中(强, 2, 3);
  EXPECT_EQ(击中(强), 2) << "and struck next";
}

TEST_F(地刺, MagicSpikesSleepFor25SecondsInsteadOfDyingAndWakeWhole) {
  struct 例 {
    const char* 说明;
    bool 爆胎;  // sent to sleep by a vehicle's burst rather than by damage
  };
  for (const 例& e : {例{"worn out", false}, 例{"a burst", true}}) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* s = 刺(魔);
    auto* ai = 行为<AI_荆棘魔地刺ai>(s);
    跑(1);
    Data_单位主属性* z = nullptr;
    if (e.爆胎) {
      z = 车(0.3f, false, true);  // it stops for good, so the awake spikes do not burst it again
      跑到击中(z, 1, 2);
      EXPECT_EQ(z->状态机_状态, "bt");
      EXPECT_EQ(s->生命值_当前值, 0);
    } else {
      s->生命值_当前值 = -40;
    }
    跑(1);
    ASSERT_EQ(s->状态机_状态, "death");
    EXPECT_NEAR(s->状态_荆棘魔地刺休眠, 25, 0.05f);
    ObjectRef self = s->object().ref();
    Data_单位主属性* 路人 = 敌人(-0.3f, 3);
    const auto 开始 = w->frame();
    while (s->状态机_状态 == "death" && w->frame() - 开始 < static_cast<uint64_t>(秒(30))) 跑(1);
    ASSERT_TRUE(self.get()) << "dormant, not gone";
    EXPECT_NEAR(static_cast<float>(w->frame() - 开始) * dt, 25, 0.05f) << "25 s of game time";
    EXPECT_EQ(击中(路人), 0) << "no strike while asleep";
    EXPECT_EQ(s->状态机_状态, "stand");
    EXPECT_EQ(s->生命值_当前值, s->生命值_上限值);
    跑到击中(路人, 1, 2);
    EXPECT_EQ(击中(路人), 1) << "awake, it strikes again";
    if (z) {
      EXPECT_EQ(z->object().get<试验车>()->爆胎次数, 1);
    }
    EXPECT_EQ(s->状态机_状态 == "death", false);
    // The factor sleeps with the spikes: the bursting strike's step is still there.
    EXPECT_NEAR(ai->攻击速度, e.爆胎 ? 1.16f : 1.08f, 1e-4);
  }
}

TEST_F(地刺, MagicSpikesSleepLongerAtHalfSpeedAndVanishAtOnceWhenDugUp) {
  Data_单位主属性* s = 刺(魔);
  跑(1);
  gm->游戏属性_游戏速度 = 0.5f;
  s->生命值_当前值 = 0;
  跑(秒(30));
  EXPECT_EQ(s->状态机_状态, "death") << "the sleep runs in game time";
  跑(秒(20.5f));
  EXPECT_EQ(s->状态机_状态, "stand");
  gm->游戏属性_游戏速度 = 1;
  for (bool 睡着 : {false, true}) {
    SCOPED_TRACE(睡着);
    SetUp();
    s = 刺(魔);
    跑(1);
    if (睡着) {
      s->生命值_当前值 = 0;
      跑(2);
      ASSERT_EQ(s->状态机_状态, "death");
    }
    ObjectRef self = s->object().ref();
    s->铲除 = true;
    s->生命值_当前值 = 0;
    跑(2);
    EXPECT_FALSE(self.get());
  }
}

TEST_F(地刺, MagicSpikesHealedWhileAsleepStillWakeOnTheirTimer) {
  Data_单位主属性* s = 刺(魔);
  跑(1);
  s->生命值_当前值 = 0;
  跑(2);
  ASSERT_EQ(s->状态机_状态, "death");
  s->生命值_当前值 = 50;  // a healer reached them while they slept
  跑(秒(10));
  EXPECT_EQ(s->状态机_状态, "death") << "the sleep is not cut short";
  跑(秒(15.5f));
  EXPECT_EQ(s->状态机_状态, "stand") << "not stuck asleep for good";
  EXPECT_EQ(s->生命值_当前值, s->生命值_上限值);
}

TEST_F(地刺, TheSpikesCardsAndTemplates) {
  const Content& c = *场上内容();
  for (const char* tag : {"荆棘地刺", "荆棘钢地刺", "荆棘魔地刺"}) {
    SCOPED_TRACE(tag);
    EXPECT_NE(c.find_template(std::string("卡槽_") + tag), nullptr);
    EXPECT_NE(c.find_template(std::string("UI_图鉴_") + tag), nullptr);
  }
  // Upgrades are played over the thorn spikes.
  for (const char* tpl : {"卡槽_荆棘钢地刺", "卡槽_荆棘魔地刺"}) {
    Object* card = w->instantiate(tpl, Vec3());
    ASSERT_NE(card, nullptr);
    auto* d = card->get<Data_卡槽>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->紫卡) << tpl;
    EXPECT_FALSE(d->绿卡) << tpl;
  }
}

}  // namespace
}  // namespace lb::test
