// The caravan zombie: it crushes what stands in front of it in every frame, flat units
// included, shows its damage in three looks that follow the HP both ways, burns out
// below a quarter of its HP, stops for good on a burst tyre (written by the spikes as
// "bt", or met while burning out), rings under metal-striking hits and breaks up into
// three pieces.
#include <cmath>
#include <string>
#include <vector>

#include "core/output.h"
#include "special_fixture.h"
#include "units/zombies_special/caravan.h"

namespace lb::test {
namespace {

// Logs the damage and status messages its object receives, in order.
class 车测记录 : public Component {
  LB_COMPONENT(车测记录)
 public:
  struct 条 {
    std::string 类;  // "伤害" or the status name
    float 值 = 0;
    伤害_攻击类型 攻击类型{};
    伤害_弹药类型 弹药类型{};
    bool 穿透 = false;
  };
  std::vector<条> 记录;
  static void reflect(TypeBuilder& b) {
    b.receiver("事件响应_伤害", &车测记录::事件响应_伤害);
    b.receiver("事件响应_状态", &车测记录::事件响应_状态);
  }
  void 事件响应_伤害(float d, 伤害_攻击类型 at, 伤害_属性类型, 伤害_弹药类型 am, bool p, ObjectRef) {
    记录.push_back({"伤害", d, at, am, p});
  }
  void 事件响应_状态(std::string s, float t) { 记录.push_back({s, t, {}, {}, false}); }
  int 伤害次数() const {
    int n = 0;
    for (const 条& e : 记录) n += e.类 == "伤害";
    return n;
  }
};
LB_REGISTER(车测记录)

// Answers every hit as a spike plant does: a wheeled attacker whose tyres still hold
// gets "bt".
class 测试扎胎 : public Component {
  LB_COMPONENT(测试扎胎)
 public:
  int 写入 = 0;
  static void reflect(TypeBuilder& b) { b.receiver("事件响应_伤害", &测试扎胎::事件响应_伤害); }
  void 事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, ObjectRef a) {
    Object* o = a.get();
    auto* d = o ? o->get<Data_单位主属性>() : nullptr;
    if (d && d->判断_轮胎 && !d->状态_无法移动) {
      d->状态机_状态 = "bt";
      ++写入;
    }
  }
};
LB_REGISTER(测试扎胎)

class 大篷车 : public 特殊僵尸夹具 {
 public:
  Data_单位主属性* 车(float x = 0) { return 放("Obj_大篷车僵尸", x); }
  AI_大篷车僵尸ai* 行(Data_单位主属性* d) { return 行为<AI_大篷车僵尸ai>(d); }
  // A plant-camp unit ahead of the caravan (which drives toward −x), with a log.
  Data_单位主属性* 目标(float x, 单位_碰撞类型 类 = 单位_碰撞类型::地面, float 生命 = 1e6f) {
    Data_单位主属性* p = 植物(x);
    p->判断_碰撞类型 = 类;
    p->生命值_上限值 = p->生命值_当前值 = 生命;
    p->object().add_component<车测记录>();
    return p;
  }
  车测记录* 记(Data_单位主属性* d) { return d->object().get<车测记录>(); }
  int 显示(Data_单位主属性* z, const char* 槽) { return 行(z)->骨架()->display_index(槽); }
  // Steps until the caravan holds the target and stands still (−1 after n frames).
  int 等到碾压(Data_单位主属性* z, Data_单位主属性* t, int n = 900) {
    for (int i = 0; i < n; ++i) {
      if (z->判断_当前目标.get() == t) return i;
      w->step();
    }
    return -1;
  }
};

TEST_F(大篷车, CrushesWhatStandsInFrontOfItInEveryFrameFlatUnitsIncluded) {
  struct 例 {
    const char* 名;
    单位_碰撞类型 类;
    bool 碾压;
    float 攻击速度 = 1;
    bool 国王菇 = false;  // damage × 1.3
    bool 宅宅萝卜 = false;  // global speed × 2 and damage × 2
    float 倍数 = 1;       // of the crush per frame
  };
  const 例 例表[] = {
      {"a plant", 单位_碰撞类型::地面, true},
      {"a low plant", 单位_碰撞类型::低矮, true},
      {"a flat trap", 单位_碰撞类型::伏地, true},
      {"a low flyer", 单位_碰撞类型::低空, true},
      {"a unit under ground", 单位_碰撞类型::地底, false},
      {"a flyer", 单位_碰撞类型::飞行, false},
      {"half again the attack speed", 单位_碰撞类型::伏地, true, 1.5f, false, false, 1.5f},
      {"a damage buff", 单位_碰撞类型::地面, true, 1, true, false, 1.3f},
      {"twice the global speed and the damage", 单位_碰撞类型::地面, true, 1, false, true, 4},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 车(0);
    Data_单位主属性* t = 目标(-3, c.类);
    if (!c.碾压) {
      // It drives past and never touches it.
      for (int i = 0; i < 900 && X(z) > X(t) - 1; ++i) w->step();
      EXPECT_LT(X(z), X(t) - 1);
      EXPECT_FLOAT_EQ(t->生命值_当前值, 1e6f);
      EXPECT_EQ(记(t)->记录.size(), 0u);
      continue;
    }
    ASSERT_GE(等到碾压(z, t), 0);
    // The record's status pass makes the modifiers from these.
    z->状态_攻击动画 = c.攻击速度;
    if (c.国王菇) z->状态_国王菇BUFF = 100;
    if (c.宅宅萝卜) z->状态_吃了宅宅萝卜 = 1;
    w->step();
    const float x = X(z);
    for (int f = 0; f < 30; ++f) {
      记(t)->记录.clear();
      const float hp = t->生命值_当前值;
      w->step();
      ASSERT_EQ(z->状态机_状态, "walk");
      EXPECT_NEAR(hp - t->生命值_当前值, 300 * c.倍数 * dt, 1e-2f) << f;
      // One flash and one blunt melee blow a frame, in this order.
      const auto& r = 记(t)->记录;
      ASSERT_EQ(r.size(), 2u) << f;
      EXPECT_EQ(r[0].类, "受伤");
      EXPECT_FLOAT_EQ(r[0].值, 0.1f);
      EXPECT_EQ(r[1].类, "伤害");
      EXPECT_EQ(r[1].攻击类型, 伤害_攻击类型::钝伤);
      EXPECT_EQ(r[1].弹药类型, 伤害_弹药类型::常规近战);
      EXPECT_FALSE(r[1].穿透);
    }
    EXPECT_FLOAT_EQ(X(z), x);  // no drive while it crushes
    // It stopped with its front on the target, within its reach.
    EXPECT_LE(std::fabs(X(z) - X(t)) - t->判断_厚度, z->攻击_范围 * z->属性修正_尺寸);
  }
}

TEST_F(大篷车, CrushesAWallToDeathSoundsTheKillOnceAndDrivesOn) {
  Data_单位主属性* z = 车(0);
  Data_单位主属性* t = 目标(-3, 单位_碰撞类型::地面, 600);
  ASSERT_GE(等到碾压(z, t), 0);
  忘记音效();
  int 帧 = 0;
  while (t->生命值_当前值 > 0 && 帧 < 600) {
    w->step();
    ++帧;
  }
  // 600 HP at 300 a second.
  EXPECT_NEAR(帧 * dt, 2.0f, 2 * dt);
  w->run_frames(5);
  EXPECT_EQ(新音效("音效_碾碎"), 1);
  EXPECT_EQ(新音效({"音效_僵尸吞噬", "音效_僵尸啃食1", "音效_僵尸啃食2"}), 0);
  EXPECT_FALSE(z->判断_当前目标);
  const float x = X(z);
  w->run_frames(30);
  EXPECT_EQ(z->状态机_状态, "walk");
  EXPECT_NEAR(x - X(z), z->移动_移动速度 * 30 * dt, 1e-3f);
}

TEST_F(大篷车, ItsLooksFollowTheHpBothWaysAndItBurnsOutBelowAQuarter) {
  struct 例 {
    const char* 名;
    std::vector<float> 比例;  // HP as fractions of the maximum, one per frame
    int 阶段;
    int 外观;
    const char* 状态;
  };
  const 例 例表[] = {
      {"above three quarters", {0.8f}, 0, 0, "walk"},
      {"at three quarters", {0.75f}, 1, 1, "walk"},
      {"30 % lost", {0.7f}, 1, 1, "walk"},
      {"30 % lost, then healed above three quarters", {0.7f, 0.8f}, 0, 0, "walk"},
      {"at 45 %", {0.45f}, 2, 2, "walk"},
      {"one hit from full to 40 %", {0.4f}, 2, 2, "walk"},
      {"30 % lost, then down to 40 %", {0.7f, 0.4f}, 2, 2, "walk"},
      {"just above a quarter", {0.26f}, 2, 2, "walk"},
      {"at a quarter", {0.25f}, 3, 2, "walk_death"},
      {"burning out, then repaired to half", {0.2f, 0.5f}, 1, 1, "walk"},
      {"burning out, then repaired to 30 %", {0.2f, 0.3f}, 2, 2, "walk"},
      {"burning out, then healed whole", {0.2f, 0.9f}, 0, 0, "walk"},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 车(0);
    ASSERT_GE(等到(z, "walk"), 0);
    const float M = z->生命值_上限值;
    for (float f : c.比例) {
      z->生命值_当前值 = f * M;
      w->step();
    }
    EXPECT_EQ(z->生命值_临界状态, c.阶段);
    EXPECT_EQ(显示(z, "车身"), c.外观);
    EXPECT_EQ(显示(z, "车顶"), c.外观);
    EXPECT_EQ(z->状态机_状态, c.状态);
    // Burning only at or below a quarter.
    const float hp = z->生命值_当前值;
    w->step();
    EXPECT_NEAR(hp - z->生命值_当前值, c.阶段 == 3 ? 100 * dt : 0, 1e-3f);
  }
}

TEST_F(大篷车, BurningOutItLosesAHundredHpASecondOfGameTimeAndDrivesOn) {
  struct 例 {
    float 帧时间;
    float 速度;
  };
  const 例 例表[] = {{1 / 60.0f, 1}, {1 / 30.0f, 1}, {1 / 144.0f, 1}, {1 / 60.0f, 2}, {1 / 60.0f, 0}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(testing::Message() << c.帧时间 << " s at speed " << c.速度);
    新场(c.帧时间);
    Data_单位主属性* z = 车(0);
    ASSERT_GE(等到(z, "walk"), 0);
    z->生命值_当前值 = 0.2f * z->生命值_上限值;
    w->step();
    ASSERT_EQ(z->状态机_状态, "walk_death");
    gm->游戏属性_游戏速度 = c.速度;
    const float hp = z->生命值_当前值, x = X(z);
    const int n = static_cast<int>(std::lround(1.0 / c.帧时间));
    w->run_frames(n);
    const float T = n * c.帧时间 * c.速度;
    EXPECT_NEAR(hp - z->生命值_当前值, 100 * T, 1e-2f);
    EXPECT_NEAR(x - X(z), z->移动_移动速度 * T, 1e-3f);
    EXPECT_EQ(z->状态机_状态, "walk_death");
  }
}

TEST_F(大篷车, AtZeroHpItBreaksUpOnceIntoThreePiecesUnlessRestored) {
  struct 例 {
    const char* 名;
    bool 恢复;
    size_t 碎片;
  };
  const 例 例表[] = {{"killed on the field", false, 1}, {"restored by the endless save", true, 0}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 车(0);
    z->属性修正_尺寸 = 1.25f;
    z->判断_高度 = 0.4f;
    z->无尽创建 = c.恢复;
    z->生命值_当前值 = 0;
    忘记音效();
    w->step();
    EXPECT_EQ(z->状态机_状态, "death");
    EXPECT_EQ(z->生命值_临界状态, 4);
    const char* 图[] = {"图_大篷车僵尸_车轮", "图_大篷车僵尸_碎片_箱子", "图_大篷车僵尸_碎片_车板"};
    for (const char* p : 图) {
      SCOPED_TRACE(p);
      auto ds = 掉落物(p);
      ASSERT_EQ(ds.size(), c.碎片);
      if (ds.empty()) continue;
      Object* pic = ds[0]->图像.get();
      ASSERT_NE(pic, nullptr);
      EXPECT_FLOAT_EQ(pic->transform().local_scale().x, -1.25f);  // faces its march
      EXPECT_FLOAT_EQ(pic->transform().local_scale().y, 1.25f);
      // Dropped anywhere along the body, from one to two sizes above its height.
      const Vec3 p0 = pic->transform().local_position();
      EXPECT_GE(p0.x, -1.5f);
      EXPECT_LE(p0.x, 1.5f);
      EXPECT_GE(p0.y, 0.4f + 1.25f - 1e-4f);
      EXPECT_LE(p0.y, 0.4f + 2.5f + 1e-4f);
      EXPECT_FLOAT_EQ(ds[0]->Y落点, 0);
      EXPECT_FLOAT_EQ(ds[0]->尺寸, 1.25f);
    }
    w->run_frames(10);
    EXPECT_EQ(z->状态机_状态, "death");
    EXPECT_EQ(新音效("音效_大篷车散架"), 1);
    // The death clip ends by removing the wreck.
    Object* o = &z->object();
    const ObjectRef ref = o->ref();
    w->run_frames(150);
    EXPECT_EQ(ref.get(), nullptr);
  }
}

TEST_F(大篷车, ATyreBurstingTargetIsCrushedInADriveButBurstsATyreWhenItBurnsOut) {
  struct 例 {
    const char* 名;
    float 生命比例;
    bool 爆胎;
  };
  const 例 例表[] = {{"driving whole", 1.0f, false}, {"burning out", 0.22f, true}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 车(0);
    z->生命值_上限值 = 4000;
    z->生命值_当前值 = c.生命比例 * 4000;
    Data_单位主属性* t = 目标(-3, 单位_碰撞类型::伏地);
    ASSERT_GE(等到碾压(z, t), 0);
    w->step();
    z->状态_国王菇BUFF = 100;  // damage × 1.3
    w->step();
    // From the next frame on it is a tyre-bursting unit.
    t->特性_扎破轮胎 = true;
    忘记音效();
    记(t)->记录.clear();
    const float hp = z->生命值_当前值;
    w->step();
    if (!c.爆胎) {
      // A crush like any other: no tyre lost, no HP lost.
      EXPECT_FLOAT_EQ(z->生命值_当前值, hp);
      EXPECT_FALSE(z->状态_无法移动);
      EXPECT_EQ(新音效("音效_爆胎"), 0);
      w->run_frames(30);
      EXPECT_EQ(记(t)->伤害次数(), 31);
      EXPECT_EQ(z->状态机_状态, "walk");
      continue;
    }
    // One full blow, 500 HP and its tyre gone, on top of this frame's burn.
    ASSERT_EQ(记(t)->伤害次数(), 1);
    EXPECT_EQ(记(t)->记录[0].类, "受伤");
    EXPECT_NEAR(记(t)->记录[1].值, 300 * 1.3f, 1e-3f);
    EXPECT_EQ(记(t)->记录[1].攻击类型, 伤害_攻击类型::钝伤);
    EXPECT_EQ(记(t)->记录[1].弹药类型, 伤害_弹药类型::常规近战);
    EXPECT_NEAR(hp - z->生命值_当前值, 500 + 100 * dt, 1e-2f);
    EXPECT_TRUE(z->判断_当前目标.get() == t);
    EXPECT_TRUE(z->状态_无法移动);
    EXPECT_EQ(新音效("音效_爆胎"), 1);
    // It never drives nor strikes again; it burns down where it stopped.
    const float x = X(z);
    for (int i = 0; i < 600 && z->状态机_状态 != "death"; ++i) {
      w->step();
      EXPECT_NE(z->状态机_状态, "walk");
      EXPECT_NE(z->状态机_状态, "walk_death");
    }
    EXPECT_EQ(z->状态机_状态, "death");
    EXPECT_FLOAT_EQ(X(z), x);
    EXPECT_EQ(记(t)->伤害次数(), 1);
  }
}

TEST_F(大篷车, ABurstTyreWrittenAsBtStopsItForGoodAndItBurnsDownInStandBt) {
  enum class 来源 { 直接写入, 地刺行驶中, 地刺燃烧中 };
  struct 例 {
    const char* 名;
    来源 源;
    int 爆胎声;      // in the frame of the burst
    float 额外损失;  // HP lost in that frame beyond the burn
  };
  const 例 例表[] = {
      {"written between frames", 来源::直接写入, 1, 0},
      {"answered by spikes it crushes", 来源::地刺行驶中, 1, 0},
      {"answered by spikes it meets burning out: both answers", 来源::地刺燃烧中, 2, 500},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 车(0);
    // Enough HP to outlive the burst and two seconds of burning.
    z->生命值_上限值 = 8000;
    z->生命值_当前值 = c.源 == 来源::地刺燃烧中 ? 1900 : 8000;
    Data_单位主属性* t = nullptr;
    if (c.源 == 来源::直接写入) {
      ASSERT_GE(等到(z, "walk"), 0);
      w->run_frames(10);
    } else {
      t = 目标(-3, 单位_碰撞类型::伏地);
      ASSERT_GE(等到碾压(z, t), 0);
      w->step();
      // The spikes from the next frame on.
      t->特性_扎破轮胎 = c.源 == 来源::地刺燃烧中;
      t->object().add_component<测试扎胎>();
    }
    忘记音效();
    const float hp = z->生命值_当前值;
    const bool 燃烧 = z->生命值_临界状态 == 3;
    if (c.源 == 来源::直接写入) z->状态机_状态 = "bt";
    w->step();
    if (t) {
      EXPECT_EQ(t->object().get<测试扎胎>()->写入, 1);
    }
    EXPECT_EQ(z->状态机_状态, "bt");
    EXPECT_TRUE(z->状态_无法移动);
    EXPECT_EQ(新音效("音效_爆胎"), c.爆胎声);
    EXPECT_NEAR(hp - z->生命值_当前值, c.额外损失 + (燃烧 ? 100 * dt : 0), 1e-2f);
    // "BT_END" ends the burst; it never moves again and burns at 100 a second, once a frame.
    const float x = X(z);
    ASSERT_GT(等到(z, "stand_bt", 300), 0);
    for (int i = 0; i < 120; ++i) {
      const float h = z->生命值_当前值;
      w->step();
      ASSERT_EQ(z->状态机_状态, "stand_bt");
      ASSERT_NEAR(h - z->生命值_当前值, 100 * dt, 1e-3f);
    }
    EXPECT_FLOAT_EQ(X(z), x);
    // Its tyres are gone: the spikes answer no more.
    if (t) {
      EXPECT_EQ(t->object().get<测试扎胎>()->写入, 1);
    }
    EXPECT_EQ(新音效("音效_爆胎"), 0);
  }
}

TEST_F(大篷车, DrivingOntoTheShippedSpikesBurstsItsTyreAndItNeverDrivesAgain) {
  Data_单位主属性* z = 车(0);
  放("Obj_荆棘地刺", -3);
  忘记音效();
  ASSERT_GE(等到(z, "bt", 900), 0);
  w->step();
  EXPECT_TRUE(z->状态_无法移动);
  EXPECT_GE(新音效("音效_爆胎"), 1);
  const float x = X(z);
  ASSERT_GT(等到(z, "stand_bt", 300), 0);
  w->run_frames(120);
  EXPECT_EQ(z->状态机_状态, "stand_bt");
  EXPECT_FLOAT_EQ(X(z), x);
  EXPECT_LT(z->生命值_当前值, z->生命值_上限值);
}

TEST_F(大篷车, StoppedFromAttackingWhileItCrushesItStandsUntilItsTargetIsGone) {
  Data_单位主属性* z = 车(0);
  Data_单位主属性* t = 目标(-3);
  ASSERT_GE(等到碾压(z, t), 0);
  w->step();
  z->状态_无法攻击 = true;
  w->run_frames(2);
  EXPECT_EQ(z->状态机_状态, "stand");
  z->状态_无法攻击 = false;
  const float x = X(z), hp = t->生命值_当前值;
  w->run_frames(120);
  // "stand" leads only to a drive, and only without a target.
  EXPECT_EQ(z->状态机_状态, "stand");
  EXPECT_FLOAT_EQ(t->生命值_当前值, hp);
  EXPECT_FLOAT_EQ(X(z), x);
  t->生命值_当前值 = 0;
  w->run_frames(3);
  EXPECT_EQ(z->状态机_状态, "walk");
  w->run_frames(30);
  EXPECT_LT(X(z), x);
}

TEST_F(大篷车, MeleeStraightAndLobbedHitsRingOnItsBodyWhateverItsHp) {
  struct 例 {
    伤害_弹药类型 弹药;
    int 响;
  };
  const 例 例表[] = {{伤害_弹药类型::常规近战, 1}, {伤害_弹药类型::直线弹药, 1}, {伤害_弹药类型::投掷弹药, 1},
                     {伤害_弹药类型::啃食近战, 0}, {伤害_弹药类型::特殊弹药, 0}, {伤害_弹药类型::范围伤害, 0}};
  for (float 生命 : {1600.0f, 100.0f}) {
    for (const 例& c : 例表) {
      SCOPED_TRACE(testing::Message() << "ammunition " << static_cast<int>(c.弹药) << " at HP " << 生命);
      SetUp();
      Data_单位主属性* z = 车(0);
      z->生命值_当前值 = 生命;
      w->step();
      忘记音效();
      输出::输出_伤害(nullptr, &z->object(), 1, 伤害_攻击类型::刺穿, 伤害_属性类型::物理, c.弹药, false);
      EXPECT_EQ(新音效({"音效_铁桶受击1", "音效_铁桶受击2"}), c.响);
    }
  }
}

TEST_F(大篷车, ItsBurstAndStopPlayAtStandPaceAndItsDrivesAtWalkPace) {
  struct 例 {
    const char* 状态;
    float 下, 上;  // the time scale's bounds with size 2 and movement 0.5
  };
  const 例 例表[] = {{"stand", 0.4f, 0.6f}, {"bt", 0.4f, 0.6f},       {"stand_bt", 0.4f, 0.6f},
                     {"walk", 0.2f, 0.3f},  {"walk_death", 0.2f, 0.3f}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.状态);
    SetUp();
    Data_单位主属性* z = 车(0);
    z->状态_无法移动 = true;  // holds the state the test writes
    z->状态_移动动画 = 0.5f;
    z->属性修正_尺寸 = 2;
    w->step();
    z->状态机_状态 = c.状态;
    if (std::string(c.状态).rfind("walk", 0) == 0) {
      z->状态_无法移动 = false;
      // A drive needs its look: burning out for "walk_death".
      if (std::string(c.状态) == "walk_death") z->生命值_当前值 = 0.2f * z->生命值_上限值;
    }
    w->step();
    ASSERT_EQ(z->状态机_状态, c.状态);
    const float s = 行(z)->骨架()->time_scale;
    EXPECT_GE(s, c.下 - 1e-4f);
    EXPECT_LE(s, c.上 + 1e-4f);
  }
}

TEST_F(大篷车, TheShippedCaravanIsAWheeledVehicleWithItsEntryCardAndWreckPieces) {
  const Content& c = w->content();
  const Template* t = c.find_template("Obj_大篷车僵尸");
  ASSERT_NE(t, nullptr);
  const Data_单位主属性* r = t->prototype<Data_单位主属性>();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->判断_轮胎);
  EXPECT_EQ(r->判断_阵营, 2);
  EXPECT_NE(c.find_template("UI_图鉴_大篷车僵尸"), nullptr);
  EXPECT_NE(c.find_picture("图_卡槽_大篷车僵尸"), nullptr);
  Data_单位主属性* z = 车(0);
  for (const TemplateRef* p : {&行(z)->掉落物_碎片1, &行(z)->掉落物_碎片2, &行(z)->掉落物_碎片3}) {
    ASSERT_TRUE(*p);
    EXPECT_NE(p->get()->prototype<Data_掉落物主属性>(), nullptr) << p->name.str();
  }
  for (const auto* s : {&行(z)->音效_死亡, &行(z)->音效_碾碎, &行(z)->音效_爆胎, &行(z)->音效_铁桶}) EXPECT_FALSE(s->empty());
}

}  // namespace
}  // namespace lb::test
