// The lily pad on a water row: what starts on it is carried at its height and may stay
// in the water; its look follows its load; a unit that leaves it is dropped; and when
// the pad dies, what it carried sinks unless it swims by nature.
#include <gtest/gtest.h>

#include <string>

#include "field_fixture.h"
#include "units/plants_close/lily_pad.h"

namespace lb::test {
namespace {

constexpr float 行3 = -1.0f;  // row 3's base line

class 睡莲 : public 场上夹具 {
 protected:
  void SetUp() override {
    场上夹具::SetUp();
    w->instantiate("Obj_水路", Vec3(0, 行3, 0));
  }
  Data_单位主属性* 垫(float x = 0) { return 放("Obj_睡莲", x, 3, 行3); }
  Data_单位主属性* 上(const std::string& tpl, float x = 0) { return 放(tpl, x, 3, 行3); }
};

TEST_F(睡莲, WhatStartsOnItIsCarriedAtItsHeightAndItsLookFollowsTheLoad) {
  struct 例 {
    const char* 说明;
    std::vector<int> 体型;  // the units that start on it, in order
    std::string 状态;
    float 厚度;
  };
  const 例 表[] = {
      {"nothing", {}, "stand", 0.5f},
      {"a small plant", {1}, "cz", -0.5f},
      {"a big one", {2}, "cz_fz", -0.5f},
      {"big, then small: the last listed decides", {2, 1}, "cz", -0.5f},
      {"small, then big", {1, 2}, "cz_fz", -0.5f},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* p = 垫();
    std::vector<Data_单位主属性*> 载;
    for (size_t i = 0; i < e.体型.size(); ++i) 载.push_back(上("Obj_豌豆射手", 0));
    跑(2);
    for (size_t i = 0; i < 载.size(); ++i) 载[i]->判断_体型 = e.体型[i];
    跑(2);
    ASSERT_EQ(p->承载单位.size(), 载.size());
    for (Data_单位主属性* u : 载) {
      EXPECT_TRUE(u->判断_在水中);
      EXPECT_TRUE(u->特性_可下水);
      EXPECT_FLOAT_EQ(u->判断_高度, p->判断_身高);
      EXPECT_FALSE(u->object().destroy_pending()) << "standing on the pad, it does not drown";
    }
    EXPECT_EQ(p->状态机_状态, e.状态);
    EXPECT_FLOAT_EQ(p->判断_厚度, e.厚度);
  }
}

TEST_F(睡莲, ALowAirUnitStartingOnItIsNotCarried) {
  Data_单位主属性* p = 垫();
  Object* o = w->instantiate("Obj_豌豆射手", Vec3(0, 行3, 0));
  o->get<Data_单位主属性>()->判断_碰撞类型 = 单位_碰撞类型::低空;
  跑(2);
  EXPECT_TRUE(p->承载单位.empty());
  const auto* u = o->get<Data_单位主属性>();
  EXPECT_TRUE(u->判断_在水中);
  EXPECT_FALSE(u->特性_可下水);
  EXPECT_FLOAT_EQ(u->判断_高度, 0);
}

TEST_F(睡莲, AUnitMovedMoreThanOneAwayIsDroppedAndThePadIsEmptyAgain) {
  Data_单位主属性* p = 垫();
  Data_单位主属性* u = 上("Obj_豌豆射手");
  跑(2);
  ASSERT_EQ(p->状态机_状态, "cz");
  u->transform().set_position({0.9f, 行3, 0});
  跑(1);
  EXPECT_EQ(p->承载单位.size(), 1u) << "0.9 away: still on it";
  u->transform().set_position({1.1f, 行3, 0});
  跑(1);
  EXPECT_TRUE(p->承载单位.empty());
  EXPECT_FLOAT_EQ(u->判断_高度, 0);
  EXPECT_EQ(p->状态机_状态, "stand");
  EXPECT_FLOAT_EQ(p->判断_厚度, 0.5f);
  EXPECT_TRUE(u->特性_可下水) << "dropping changes nothing else";
}

TEST_F(睡莲, WhenThePadDiesWhatItCarriedSinksUnlessItSwimsByNature) {
  for (bool 天生 : {false, true}) {
    SCOPED_TRACE(天生 ? "a swimmer by nature" : "a land plant");
    SetUp();
    Ref<Data_单位主属性> 垫子(垫());
    Data_单位主属性* u = 上("Obj_豌豆射手");
    u->特性_天生可下水 = 天生;
    Ref<Data_单位主属性> 载(u);
    跑(2);
    const float 高 = 垫子->判断_身高;
    垫子->生命值_当前值 = 0;
    跑(3);
    EXPECT_FALSE(垫子);
    EXPECT_EQ(static_cast<bool>(载), 天生);
    if (载) {
      EXPECT_TRUE(u->特性_可下水);
      EXPECT_FLOAT_EQ(u->判断_高度, 高) << "at the height it had";
    }
  }
}

}  // namespace
}  // namespace lb::test
