// The ghost pepper: its aura over its whole row in reach, behind it and hidden units
// included; the harvest of the living at or below their critical HP, whose souls refill
// the store by their build; the store that each pulse spends until the pepper dies;
// the flicker by the souls left; its wind-up and wind-down; its end by the shovel or
// by death; and its looping hum, which sounds only while it haunts, holds while the
// game stands still and follows the sound volume.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "effects/control_effects.h"
#include "effects/status_visual.h"
#include "field_fixture.h"
#include "platform/audio.h"
#include "platform/settings.h"
#include "units/plants_close/ghost_pepper.h"

namespace lb::test {
namespace {

constexpr const char* k持续 = "音效_幽灵辣椒持续";

class 幽灵辣椒 : public 场上夹具 {
 protected:
  Data_单位主属性* 辣椒(float x = 0, int 行 = 3) { return 放("Obj_幽灵辣椒", x, 行); }
  AI_幽灵辣椒ai* 行为of(Data_单位主属性* d) { return 行为<AI_幽灵辣椒ai>(d); }
  AudioSource* 嗡鸣(Data_单位主属性* d) { return 行为of(d)->持续攻击.get(); }
  // Runs frames until the test holds; false when it never did within `上限` frames.
  bool 直到(const std::function<bool()>& 成立, int 上限) {
    for (int i = 0; i < 上限; ++i) {
      if (成立()) return true;
      w->step();
    }
    return 成立();
  }
  int 击中(Data_单位主属性* d) { return static_cast<int>(命中(d).size()); }
  // A pepper haunting an enemy that no pulse can harvest, the hum on.
  Data_单位主属性* 作祟中(Data_单位主属性*& z) {
    Data_单位主属性* p = 辣椒();
    z = 敌人(1, 3, 1e7f);
    EXPECT_TRUE(直到([&] { return p->状态机_状态 == "attack"; }, 秒(4)));
    return p;
  }
};

// ---- the store of souls ----

TEST_F(幽灵辣椒, AFreshPepperDiesAfterItsFiftySixthPulse) {
  // 10 souls at 0.18 a pulse: the 56th pulse takes the store below 0.
  const int 末次 = static_cast<int>(std::ceil(10 / 0.18));
  ASSERT_EQ(末次, 56);
  struct 例 {
    const char* 说明;
    bool 有敌人;
  };
  for (const 例& e : {例{"haunting an enemy it cannot harvest", true}, 例{"pulses that hit nobody", false}}) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* p = 辣椒();
    AI_幽灵辣椒ai* g = 行为of(p);
    ObjectRef self = p->object().ref();
    EXPECT_FLOAT_EQ(g->灵魂, 10);
    Data_单位主属性* z = e.有敌人 ? 敌人(1, 3, 1e7f) : nullptr;
    跑(1);
    int 次数 = 0;
    auto 脉冲 = [&] {
      if (z) {
        ASSERT_TRUE(直到([&] { return 击中(z) > 次数; }, 秒(3)));
        ASSERT_EQ(击中(z), 次数 + 1);
      } else {
        g->响应_事件响应_按名("ATTACK");
      }
      ++次数;
    };
    while (次数 < 末次 - 1) {
      脉冲();
      if (HasFatalFailure()) return;
    }
    EXPECT_GT(p->生命值_当前值, 0) << "alive after pulse " << 次数;
    EXPECT_NEAR(g->灵魂, 10 - 0.18 * 次数, 1e-3);
    脉冲();
    if (HasFatalFailure()) return;
    EXPECT_EQ(p->生命值_当前值, 0) << "pulse " << 次数 << " empties it";
    跑(1);
    EXPECT_EQ(p->状态机_状态, "death");
    跑(秒(2));
    EXPECT_FALSE(self.get()) << "gone on its death clip";
    if (z) {
      EXPECT_EQ(击中(z), 末次) << "no pulse after the last";
    }
  }
}

TEST_F(幽灵辣椒, HarvestTakesTheLivingAtItsCriticalHpWholeAndItsSoulRefillsByBuild) {
  struct 例 {
    const char* 说明;
    int 体型;
    bool 生物;
    float 起始;  // souls before the pulse
    float 余血;  // HP above the critical value before the pulse (the pulse deals 20)
    bool 收割;
    float 之后;  // souls once the soul is home
  };
  const float 脉 = 0.18f;
  const 例 表[] = {
      {"small", 0, true, 5, 10, true, 5 - 脉 + 0.5f},
      {"ordinary", 1, true, 5, 10, true, 5 - 脉 + 1},
      {"huge", 3, true, 5, 10, true, 5 - 脉 + 2},
      {"left exactly at its critical HP", 1, true, 5, 20, true, 5 - 脉 + 1},
      {"left above it", 1, true, 5, 20.5f, false, 5 - 脉},
      {"a machine", 1, false, 5, 10, false, 5 - 脉},
      {"a soul home while the store holds 9.8 fills it to ten", 1, true, 9.98f, 10, true, 10},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* p = 辣椒();
    AI_幽灵辣椒ai* g = 行为of(p);
    ASSERT_EQ(p->攻击_伤害值, 20);
    Data_单位主属性* z = 敌人(-1.2f, 3);  // behind it
    z->生命值_临界值 = 100;
    z->生命值_当前值 = 100 + e.余血;
    z->判断_体型 = e.体型;
    z->判断_生物 = e.生物;
    z->判断_高度 = 0.3f;
    ObjectRef zr = z->object().ref();
    跑(1);
    g->灵魂 = e.起始;
    // The pulse of its clip's "ATTACK", looked at before the frame ends.
    g->响应_事件响应_按名("ATTACK");
    ASSERT_EQ(击中(z), 1);
    EXPECT_EQ(z->object().destroy_pending(), e.收割);
    // Haunted as every unit it hits, harvested or not.
    EXPECT_FLOAT_EQ(z->状态_幽灵辣椒攻击, 1);
    EXPECT_EQ(w->find_components<TX_幽灵辣椒灵魂>().size(), e.收割 ? 1u : 0u);
    EXPECT_EQ(w->find_components<TX_动画特效>().size(), e.收割 ? 1u : 0u) << "the harvest shows where it was";
    跑(1);
    EXPECT_EQ(!zr.get(), e.收割) << "taken whole in the frame of its hit";
    // Home before the next pulse.
    跑(秒(0.35f));
    if (zr.get()) {
      ASSERT_EQ(击中(z), 1);
    }
    EXPECT_TRUE(w->find_components<TX_幽灵辣椒灵魂>().empty());
    EXPECT_NEAR(g->灵魂, e.之后, 1e-4);
  }
}

// Harvested units go without a damage message of the pepper's own and without a death:
// the hit they took is the only message they get, and they are simply gone.
TEST_F(幽灵辣椒, AHarvestedUnitGetsOnlyThePulseHitNoDeathAndGivesOneSoulToTwoPeppers) {
  Data_单位主属性* a = 辣椒(0);
  Data_单位主属性* b = 辣椒(0.5f);
  Data_单位主属性* z = 敌人(0.2f, 3);
  z->生命值_临界值 = 100;
  z->生命值_当前值 = 110;
  跑(1);
  const std::string 状态 = z->状态机_状态;
  行为of(a)->灵魂 = 行为of(b)->灵魂 = 5;
  // Both pulse in the same frame: the first harvests, the second only hits.
  行为of(a)->响应_事件响应_按名("ATTACK");
  行为of(b)->响应_事件响应_按名("ATTACK");
  ASSERT_EQ(击中(z), 2);
  for (const auto& h : 命中(z)) {
    EXPECT_EQ(h.伤害值, 20);
    EXPECT_EQ(h.攻击类型, 伤害_攻击类型::元素);
    EXPECT_EQ(h.属性类型, 伤害_属性类型::暗影);
    EXPECT_EQ(h.弹药类型, 伤害_弹药类型::范围伤害);
    EXPECT_FALSE(h.穿透);
  }
  EXPECT_EQ(w->find_components<TX_幽灵辣椒灵魂>().size(), 1u);
  EXPECT_EQ(z->状态机_状态, 状态) << "no death of its own";
  EXPECT_TRUE(z->object().destroy_pending());
  跑(秒(1));
  const float 共 = 行为of(a)->灵魂 + 行为of(b)->灵魂;
  EXPECT_NEAR(共, 5 - 0.18f + 1 + 5 - 0.18f, 1e-4) << "one soul between them";
}

// ---- the aura ----

TEST_F(幽灵辣椒, ThePulseHitsEveryEnemyOfItsRowInReachOnBothSidesAndHauntsEachOnce) {
  struct 例 {
    const char* 说明;
    float x, y;
    int 行;
    单位_碰撞类型 类;
    bool 隐身;
    int 阵营;
    bool 击中;
  };
  const 例 表[] = {
      {"ahead", 1.5f, 0, 3, 单位_碰撞类型::地面, false, 2, true},
      {"behind", -1.5f, 0, 3, 单位_碰撞类型::地面, false, 2, true},
      {"hidden from units", 0.5f, 0, 3, 单位_碰撞类型::地面, true, 2, true},
      {"low", -0.5f, 0, 3, 单位_碰撞类型::低矮, false, 2, true},
      {"low flying", 1, 0, 3, 单位_碰撞类型::低空, false, 2, true},
      {"prone", 1, 0, 3, 单位_碰撞类型::伏地, false, 2, false},
      {"underground", 1, 0, 3, 单位_碰撞类型::地底, false, 2, false},
      {"flying", 1, 0, 3, 单位_碰撞类型::飞行, false, 2, false},
      {"out of reach, by the plane distance", 1.6f, 0.9f, 3, 单位_碰撞类型::地面, false, 2, false},
      {"beyond its reach", -1.85f, 0, 3, 单位_碰撞类型::地面, false, 2, false},
      {"another row", 0.5f, 0, 4, 单位_碰撞类型::地面, false, 2, false},
      {"an ally", 0.5f, 0, 3, 单位_碰撞类型::地面, false, 1, false},
  };
  Data_单位主属性* p = 辣椒();
  ASSERT_FLOAT_EQ(p->攻击_范围, 1.8f);
  Data_单位主属性* 目标 = 敌人(1, 3, 1e7f);
  gm->单位集_添加(3, 目标);  // listed twice: still one hit a pulse
  std::vector<Data_单位主属性*> 单;
  for (const 例& e : 表) {
    Data_单位主属性* d = 敌人(e.x, e.行, 1e7f, e.阵营, e.y);
    d->判断_碰撞类型 = e.类;
    d->状态_全息花圈 = e.隐身 ? 100 : 0;
    单.push_back(d);
  }
  ASSERT_TRUE(直到([&] { return 击中(目标) == 1; }, 秒(4)));
  EXPECT_EQ(w->find_components<TX_幽灵辣椒攻击Buff>().size(), 1u + 5u);
  ASSERT_TRUE(直到([&] { return 击中(目标) == 2; }, 秒(2)));
  for (size_t i = 0; i < 单.size(); ++i) {
    SCOPED_TRACE(表[i].说明);
    EXPECT_EQ(击中(单[i]), 表[i].击中 ? 2 : 0);
    EXPECT_EQ(单[i]->状态_幽灵辣椒攻击 > 0, 表[i].击中);
  }
  EXPECT_EQ(w->find_components<TX_幽灵辣椒攻击Buff>().size(), 1u + 5u) << "one visual a unit while haunted";
}

// ---- flicker ----

TEST_F(幽灵辣椒, ItFlickersFasterAndFainterTheFewerSoulsItHolds) {
  struct 例 {
    float 灵魂;
    float 下, 上;
  };
  for (const 例& e : {例{10, 1, 1}, 例{5, 0.4f, 1}, 例{2, 0.2f, 0.5f}}) {
    SCOPED_TRACE(e.灵魂);
    SetUp();
    Data_单位主属性* p = 辣椒();
    跑(1);
    行为of(p)->灵魂 = e.灵魂;
    float 最低 = 2, 最高 = -1;
    int 转向 = 0;
    float 上次速率 = 行为of(p)->透明速率;
    for (int i = 0; i < 秒(3); ++i) {
      跑(1);
      最低 = std::min(最低, p->状态_透明度);
      最高 = std::max(最高, p->状态_透明度);
      if (行为of(p)->透明速率 != 上次速率) ++转向;
      上次速率 = 行为of(p)->透明速率;
    }
    EXPECT_FLOAT_EQ(最低, e.下);
    EXPECT_FLOAT_EQ(最高, e.上);
    // A swing of (上 − 下) each way at |灵魂 − 10| × 0.5 a second, held a frame at each end.
    if (e.灵魂 < 10) {
      const int 每程帧 = static_cast<int>(std::ceil((e.上 - e.下) / (std::fabs(e.灵魂 - 10) * 0.5f * dt)));
      EXPECT_NEAR(转向, 秒(3) / 每程帧, 1);
    } else {
      EXPECT_EQ(转向, 0);
    }
  }
}

// ---- states ----

TEST_F(幽灵辣椒, ItWindsUpHauntsTurnsToItsTargetAndWindsDownWhenNoneIsLeft) {
  Data_单位主属性* p = 辣椒();
  Data_单位主属性* z = 敌人(-1, 3, 1e7f);  // behind it
  EXPECT_TRUE(直到([&] { return p->状态机_状态 == "redy_attack"; }, 秒(2)));
  EXPECT_GE(static_cast<int>(w->frame()), 秒(1)) << "not before its first timer is full";
  EXPECT_EQ(p->判断_当前方向, -1);
  EXPECT_LT(p->transform().local_scale().x, 0);
  EXPECT_TRUE(直到([&] { return p->状态机_状态 == "attack"; }, 秒(1)));
  跑(1);
  EXPECT_EQ(p->Data_Arm->current(), "attack0");
  z->transform().set_position({4, 0, 0});  // gone out of reach
  跑(1);
  EXPECT_EQ(p->状态机_状态, "redy_stand");
  EXPECT_EQ(p->判断_当前方向, 1);
  EXPECT_TRUE(直到([&] { return p->状态机_状态 == "stand"; }, 秒(1)));
  // Back in reach: at once, the timer is never spent.
  z->transform().set_position({1, 0, 0});
  EXPECT_TRUE(直到([&] { return p->状态机_状态 == "redy_attack"; }, 秒(0.3f)));
}

TEST_F(幽灵辣椒, ShovelledItVanishesKilledOrOutOfSoulsItPlaysItsDeathFirst) {
  enum class 方式 { 铲除, 击杀, 灵魂耗尽 };
  for (方式 m : {方式::铲除, 方式::击杀, 方式::灵魂耗尽}) {
    SCOPED_TRACE(static_cast<int>(m));
    SetUp();
    Data_单位主属性* p = 辣椒();
    ObjectRef self = p->object().ref();
    跑(1);
    if (m == 方式::铲除) {
      p->铲除 = true;
      p->生命值_当前值 = 0;
    } else if (m == 方式::击杀) {
      p->生命值_当前值 = -5;
    } else {
      行为of(p)->灵魂 = 0.1f;
      行为of(p)->响应_事件响应_按名("ATTACK");
      EXPECT_EQ(p->生命值_当前值, 0);
    }
    跑(2);
    if (m == 方式::铲除) {
      EXPECT_FALSE(self.get());
      continue;
    }
    ASSERT_TRUE(self.get());
    EXPECT_EQ(p->状态机_状态, "death");
    EXPECT_EQ(p->Data_Arm->current(), "death0");
    跑(秒(1.5f));
    EXPECT_FALSE(self.get());
  }
}

// ---- the hum ----

TEST_F(幽灵辣椒, TheHumStartsAsItHauntsAndStopsWhenItLeavesTheAttackOrDies) {
  enum class 离开 { 无目标, 无法攻击, 击杀, 灵魂耗尽, 铲除 };
  for (离开 m : {离开::无目标, 离开::无法攻击, 离开::击杀, 离开::灵魂耗尽, 离开::铲除}) {
    SCOPED_TRACE(static_cast<int>(m));
    SetUp();
    Data_单位主属性* p = 辣椒();
    Data_单位主属性* z = 敌人(1, 3, 1e7f);
    EXPECT_EQ(w->audio().playing_count(k持续), 0) << "silent while it stands";
    ASSERT_TRUE(直到([&] { return p->状态机_状态 == "redy_attack"; }, 秒(2)));
    EXPECT_EQ(w->audio().playing_count(k持续), 0) << "silent while it winds up";
    ASSERT_TRUE(直到([&] { return p->状态机_状态 == "attack"; }, 秒(1)));
    跑(秒(1.5f));  // longer than the clip: it loops
    EXPECT_EQ(w->audio().playing_count(k持续), 1);
    switch (m) {
      case 离开::无目标: z->transform().set_position({5, 0, 0}); break;
      case 离开::无法攻击: p->状态_无法攻击 = true; break;
      case 离开::击杀: p->生命值_当前值 = 0; break;
      case 离开::灵魂耗尽:
        行为of(p)->灵魂 = 0.1f;
        ASSERT_TRUE(直到([&] { return p->生命值_当前值 <= 0; }, 秒(1)));
        break;
      case 离开::铲除:
        p->铲除 = true;
        p->生命值_当前值 = 0;
        break;
    }
    ObjectRef self = p->object().ref();
    跑(2);
    EXPECT_EQ(w->audio().playing_count(k持续), 0);
    if (self.get()) {
      EXPECT_NE(p->状态机_状态, "attack");
    }
    跑(秒(0.5f));
    EXPECT_EQ(w->audio().playing_count(k持续), 0) << "and stays off";
  }
}

TEST_F(幽灵辣椒, TheHumHoldsWhileTheGameStandsStillAndGoesOnWhereItWas) {
  Data_单位主属性* z = nullptr;
  Data_单位主属性* p = 作祟中(z);
  AudioSource* a = 嗡鸣(p);
  ASSERT_NE(a, nullptr);
  跑(5);
  ASSERT_TRUE(a->is_playing());
  gm->游戏属性_游戏速度 = 0;
  跑(1);
  EXPECT_TRUE(a->is_paused());
  EXPECT_EQ(w->audio().playing_count(k持续), 0);
  const float 位置 = a->time();
  跑(秒(2));
  EXPECT_EQ(a->time(), 位置);
  EXPECT_EQ(p->状态机_状态, "attack") << "paused, not ended";
  gm->游戏属性_游戏速度 = 2;
  跑(1);
  EXPECT_TRUE(a->is_playing());
  EXPECT_GT(a->time(), 位置);
  EXPECT_LT(a->time(), 位置 + 0.05f) << "from where it was";
}

TEST_F(幽灵辣椒, TheHumFollowsTheSoundVolumeAsItIsSet) {
  w->settings().set_float("音效量", 0.25f);
  Data_单位主属性* p = 辣椒();
  AudioSource* a = 嗡鸣(p);
  ASSERT_NE(a, nullptr);
  跑(1);
  EXPECT_FLOAT_EQ(a->volume, 0.25f) << "from its first step";
  Data_单位主属性* z = 敌人(1, 3, 1e7f);
  ASSERT_TRUE(直到([&] { return a->is_playing(); }, 秒(3)));
  EXPECT_FLOAT_EQ(a->volume, 0.25f);
  // The pause menu's slider mid-hum, before anything is written out.
  w->settings().set_float("音效量", 0.6f);
  跑(1);
  EXPECT_FLOAT_EQ(a->volume, 0.6f);
  w->settings().delete_key("音效量");
  跑(1);
  EXPECT_FLOAT_EQ(a->volume, 1) << "the default";
  (void)z;
}

}  // namespace
}  // namespace lb::test
