// The squash: the nearest enemy above its critical HP, the leap that follows a moving
// target, the crush by size with its raw damage that front-only armour does not stop.
#include <gtest/gtest.h>

#include "field_fixture.h"
#include "units/plants_close/squash.h"

namespace lb::test {
namespace {

class 窝瓜 : public 场上夹具 {};

TEST_F(窝瓜, ItTargetsTheNearestEnemyAboveItsCriticalHpAndNeverAnUndergroundOne) {
  struct 例 {
    const char* 说明;
    float x;
    bool 临界;
    单位_碰撞类型 类;
  };
  const 例 表[] = {
      {"headless, nearest", 0.5f, true, 单位_碰撞类型::地面},
      {"underground, nearer still", 0.3f, false, 单位_碰撞类型::地底},
      {"the one it takes", 1.2f, false, 单位_碰撞类型::地面},
      {"farther", 1.8f, false, 单位_碰撞类型::地面},
  };
  Data_单位主属性* s = 放("Obj_窝瓜", 0, 3);
  std::vector<Data_单位主属性*> 单;
  for (const 例& e : 表) {
    Data_单位主属性* d = 敌人(e.x, 3);
    d->判断_碰撞类型 = e.类;
    if (e.临界) d->生命值_临界值 = d->生命值_当前值;
    单.push_back(d);
  }
  跑(3);
  EXPECT_TRUE(s->判断_当前目标 == 单[2]);
  EXPECT_EQ(s->状态机_状态, "attack");
}

TEST_F(窝瓜, TheLeapFollowsItsTargetAndTheCrushHitsBySizeWithItsRawDamage) {
  Data_单位主属性* s = 放("Obj_窝瓜", 0, 3);
  s->属性修正_伤害值 = 4;  // kept as the game has it: the crush ignores it
  Data_单位主属性* 小 = 敌人(1.5f, 3);
  小->判断_体型 = 1;
  小->防具_特性_仅前端保护 = true;
  Data_单位主属性* 大 = 敌人(1.6f, 3);
  大->判断_体型 = 2;
  Data_单位主属性* 倒 = 敌人(1.5f, 3);
  倒->生命值_临界值 = 倒->生命值_当前值;
  Data_单位主属性* 别行 = 敌人(1.5f, 4);
  跑(3);
  ASSERT_EQ(s->状态机_状态, "attack");
  // The target walks on while the squash is in the air.
  for (int i = 0; i < 40; ++i) {
    小->transform().set_position(小->transform().position() + Vec3(-0.01f, 0, 0));
    大->transform().set_position(小->transform().position() + Vec3(0.1f, 0, 0));
    跑(1);
    EXPECT_TRUE(s->特征_无敌 || i == 0);
  }
  // The squash and what it crushes go at the end of the crush: follow them through handles.
  const float 伤害 = s->攻击_伤害值;
  const Ref<Data_单位主属性> 窝(s), 目标(小);
  float 窝x = s->transform().position().x, 目标x = 小->transform().position().x;
  for (int i = 0; i < 秒(1.5f); ++i) {
    跑(1);
    if (窝) 窝x = 窝->transform().position().x;
    if (目标) 目标x = 目标->transform().position().x;
  }
  ASSERT_EQ(命中(小).size(), 1u);
  EXPECT_EQ(命中(小)[0].伤害值, 伤害 * 1.5f);
  EXPECT_TRUE(命中(小)[0].穿透) << "front-only armour does not stop the crush";
  ASSERT_EQ(命中(大).size(), 1u);
  EXPECT_EQ(命中(大)[0].伤害值, 伤害);
  EXPECT_FALSE(命中(大)[0].穿透);
  EXPECT_TRUE(命中(倒).empty()) << "at its critical HP";
  EXPECT_TRUE(命中(别行).empty());
  EXPECT_NEAR(窝x, 目标x, 0.3f) << "it landed on its target";
}

TEST_F(窝瓜, KilledBeforeItsLeapItIsGoneOnceLeapingItLands) {
  for (bool 起跳 : {false, true}) {
    SCOPED_TRACE(起跳);
    SetUp();
    Data_单位主属性* s = 放("Obj_窝瓜", 0, 3);
    if (起跳) 敌人(1.2f, 3);
    跑(3);
    ObjectRef self = s->object().ref();
    s->生命值_当前值 = 0;
    跑(2);
    EXPECT_EQ(static_cast<bool>(self.get()), 起跳);
  }
}

}  // namespace
}  // namespace lb::test
