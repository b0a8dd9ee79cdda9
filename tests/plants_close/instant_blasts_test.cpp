// The instant blasts: whom the cherry bomb's three rows and the doom-shroom's seven hit
// (each unit once, however often the lists hold it), the doom-shroom's second pass on
// its own camp, the poison mark, and the bombs that die before their blast.
#include <gtest/gtest.h>

#include "effects/status_visual.h"
#include "field_fixture.h"
#include "units/plants_close/instant_blasts.h"

namespace lb::test {
namespace {

// Fixture that places units at the height of their row. The blasts reach over several rows, so the
// vertical gap counts as well as the row number.
class 瞬爆 : public 场上夹具 {
 protected:
  // Rows 1..6 are 2.5 apart from the top, as on the field.
  static float 行y(int r) { return 4.5f - 2.5f * static_cast<float>(r - 1); }
  // An enemy of camp 2 with 5000 HP, enough to survive the blasts and still be there to be
  // checked.
  Data_单位主属性* 敌(float x, int r, 单位_碰撞类型 t = 单位_碰撞类型::地面) {
    Data_单位主属性* d = 敌人(x, r, 5000, 2, 行y(r));
    d->判断_碰撞类型 = t;
    return d;
  }
  // Counts the hits recorded on the unit; armour hits are kept in a separate counter, 防具命中.
  int 击中(Data_单位主属性* d) { return static_cast<int>(命中(d).size()); }
};

TEST_F(瞬爆, CherryBombHitsEveryEnemyOfItsThreeRowsInReachOnceArmourFirst) {
  Data_单位主属性* b = 放("Obj_樱桃炸弹", 0, 3, 行y(3));
  // Read from the template, so the out of reach case below stays half a unit outside if the bomb's
  // range is changed.
  const float 范围 = b->攻击_范围;
  struct 例 {
    float x;
    int 行;
    单位_碰撞类型 类;
    int 次;
    const char* 说明;
  };
  const 例 表[] = {
      {1, 3, 单位_碰撞类型::地面, 1, "own row"},
      {-1, 2, 单位_碰撞类型::低矮, 1, "row above, behind it"},
      {1, 4, 单位_碰撞类型::飞行, 1, "row below, flying"},
      {1, 3, 单位_碰撞类型::低空, 1, "low flying"},
      {1, 5, 单位_碰撞类型::地面, 0, "two rows away"},
      {1, 3, 单位_碰撞类型::地底, 0, "underground"},
      {1, 3, 单位_碰撞类型::无, 0, "no body"},
      {范围 + 0.5f, 3, 单位_碰撞类型::地面, 0, "out of reach"},
  };
  std::vector<Data_单位主属性*> 单;
  for (const 例& e : 表) 单.push_back(敌(e.x, e.行, e.类));
  // A stale second entry in its own row and a third in the row above.
  gm->单位集_添加(3, 单[0]);
  gm->单位集_添加(2, 单[0]);
  // It stands on the same spot as the first enemy, so only its camp can explain why it is not hit.
  Data_单位主属性* 友 = 敌人(1, 3, 500, 1, 行y(3));
  // Long enough for the blast, yet short enough that the bomb is still playing its death clip; the
  // check of its state below needs it to exist.
  跑(秒(1.2f));
  for (size_t i = 0; i < 单.size(); ++i) {
    SCOPED_TRACE(表[i].说明);
    // This must stay an ASSERT: it leaves the test before the lines below read the first entry of
    // a hit list that could be empty.
    ASSERT_EQ(击中(单[i]), 表[i].次);
    if (表[i].次) {
      EXPECT_TRUE(命中(单[i])[0].穿透);
      EXPECT_EQ(命中(单[i])[0].伤害值, b->攻击_伤害值);
      EXPECT_EQ(命中(单[i])[0].攻击类型, 伤害_攻击类型::爆炸);
      EXPECT_EQ(单[i]->object().get<植物测试钩子>()->防具命中, 1) << "armour first";
    }
  }
  EXPECT_EQ(击中(友), 0) << "its own camp is spared";
  EXPECT_EQ(b->状态机_状态, "death");
  跑(秒(1));
  EXPECT_TRUE(w->find_components<AI_樱桃炸弹ai>().empty()) << "gone on its death clip's DEATH";
}

// The bomb is killed 0.3 s in, while its fuse still runs. The 2 s that follow go well past the
// moment of the blast in the test above, so a late explosion would show.
TEST_F(瞬爆, ACherryBombKilledBeforeItsBlastDiesWithoutIt) {
  Data_单位主属性* b = 放("Obj_樱桃炸弹", 0, 3, 行y(3));
  Data_单位主属性* z = 敌(1, 3);
  跑(秒(0.3f));
  b->生命值_当前值 = 0;
  跑(秒(2));
  EXPECT_EQ(击中(z), 0);
  EXPECT_TRUE(w->find_components<AI_樱桃炸弹ai>().empty());
}

TEST_F(瞬爆, DoomShroomsSevenRowsAreClippedToRowsOneToSix) {
  struct 例 {
    int 行;
    std::vector<int> 炸到;
  };
  // The rows hit are the bomb's own and three on either side, cut to 1 to 6. From row 1 that is -2
  // to 4, leaving 1 to 4; from row 6 it is 3 to 9, leaving 3 to 6.
  for (const 例& e : {例{1, {1, 2, 3, 4}}, 例{3, {1, 2, 3, 4, 5, 6}}, 例{6, {3, 4, 5, 6}}, 例{4, {1, 2, 3, 4, 5, 6}}}) {
    SCOPED_TRACE(e.行);
    // Each case gets a fresh field, and night is set again after it because a doom-shroom placed
    // by day falls asleep and would not blow up.
    SetUp();
    gm->游戏属性_白天 = false;
    Data_单位主属性* b = 放("Obj_毁灭菇", 0, e.行, 行y(e.行));
    std::vector<Data_单位主属性*> 各行;
    for (int r = 1; r <= 6; ++r) 各行.push_back(敌(6, r));  // beyond its close pass
    跑(秒(2));
    std::vector<int> 炸到;
    for (int r = 1; r <= 6; ++r)
      if (击中(各行[static_cast<size_t>(r - 1)]) > 0) 炸到.push_back(r);
    EXPECT_EQ(炸到, e.炸到);
    for (auto* u : 各行) EXPECT_LE(击中(u), 1);
    EXPECT_FALSE(w->find_components<TX_毁灭菇光芒>().empty()) << "its glow";
    (void)b;
  }
}

// The units are placed by distance from the bomb: the near enemy at 2, the far one at about 6.5,
// the plant and the mushroom of its camp both at about 3.2. The last two differ in row and side,
// but only the mushroom flag spares one of them.
TEST_F(瞬爆, DoomShroomsSecondPassHurtsItsOwnCampButNotMushroomsAndHitsNearEnemiesTwice) {
  gm->游戏属性_白天 = false;
  Data_单位主属性* b = 放("Obj_毁灭菇", 0, 3, 行y(3));
  Data_单位主属性* 近敌 = 敌(2, 3);
  Data_单位主属性* 远敌 = 敌(6, 4);
  Data_单位主属性* 友 = 敌人(-2, 2, 5000, 1, 行y(2));
  Data_单位主属性* 菇友 = 敌人(2, 4, 5000, 1, 行y(4));
  菇友->种族_蘑菇 = true;
  Data_单位主属性* 远友 = 敌人(-2, 5, 5000, 1, 行y(5));
  跑(秒(2));
  ASSERT_EQ(击中(近敌), 2) << "both passes";
  // Two hits but one armour hit: the single one belongs to the first pass.
  EXPECT_EQ(近敌->object().get<植物测试钩子>()->防具命中, 1) << "the second pass sends no armour damage";
  EXPECT_EQ(击中(远敌), 1);
  EXPECT_EQ(击中(友), 1) << "a plant of its own camp close by";
  EXPECT_TRUE(命中(友)[0].穿透);
  EXPECT_EQ(击中(菇友), 0) << "mushrooms are spared";
  EXPECT_EQ(击中(远友), 0) << "the second pass covers three rows only";
  (void)b;
}

// The field is left in daylight, so both bombs fall asleep. Killed in that state they skip the
// death clip and are removed within one frame.
TEST_F(瞬爆, SleepingBombsKilledAsleepVanishWithoutABlast) {
  for (const char* t : {"Obj_毁灭菇", "Obj_毒爆菇"}) {
    SCOPED_TRACE(t);
    SetUp();
    Data_单位主属性* b = 放(t, 0, 3, 行y(3));
    Data_单位主属性* z = 敌(1, 3);
    跑(秒(1));
    ASSERT_EQ(b->状态机_状态, "sj");
    // Taken before the kill, because the plain pointer must not be used once the bomb is gone.
    ObjectRef self = b->object().ref();
    b->生命值_当前值 = 0;
    跑(1);
    EXPECT_FALSE(self.get()) << "at once";
    EXPECT_EQ(击中(z), 0);
  }
}

TEST_F(瞬爆, PoisonBlastMarksOnlyLivingUnitsOpenToDebuffsWithOneVisualEach) {
  gm->游戏属性_白天 = false;
  Data_单位主属性* b = 放("Obj_毒爆菇", 0, 3, 行y(3));
  // The bomb may already be destroyed after the 2 s run, so the last check goes through this
  // reference, which then turns empty.
  const Ref<Data_单位主属性> 菇(b);
  Data_单位主属性* 活 = 敌(1, 3);
  Data_单位主属性* 机 = 敌(1, 2);
  机->判断_生物 = false;
  Data_单位主属性* 免 = 敌(-1, 4);
  免->特性_免疫负面效果 = true;
  Data_单位主属性* 已中 = 敌(1, 4);
  // Already marked with 3 s left: the blast must raise it to 20 without adding a second visual.
  已中->状态_毒爆菇BUFF = 3;
  跑(秒(2));
  for (Data_单位主属性* u : {活, 机, 免, 已中}) {
    // The blast hits all four alike; being a machine or immune only keeps the mark away, not the
    // damage.
    ASSERT_EQ(击中(u), 1);
    EXPECT_EQ(命中(u)[0].属性类型, 伤害_属性类型::毒液);
    EXPECT_TRUE(命中(u)[0].穿透);
    EXPECT_EQ(u->object().get<植物测试钩子>()->防具命中, 0);
  }
  EXPECT_GT(活->状态_毒爆菇BUFF, 19);
  EXPECT_GT(已中->状态_毒爆菇BUFF, 19) << "a fresh 20 s";
  EXPECT_EQ(机->状态_毒爆菇BUFF, 0) << "a machine";
  EXPECT_EQ(免->状态_毒爆菇BUFF, 0) << "immune to debuffs";
  auto 特效 = w->find_components<TX_毒爆菇Buff>();
  ASSERT_EQ(特效.size(), 1u) << "one visual, on the unit that was not yet marked";
  EXPECT_TRUE(特效[0]->Data_主属性 == 活);
  // Blown: dying, or already gone at its death clip's end; never still waiting.
  EXPECT_TRUE(!菇 || 菇->状态机_状态 == "death");
}

}  // namespace
}  // namespace lb::test
