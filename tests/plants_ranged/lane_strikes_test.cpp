// The lane strikes as shipped: whom the thunder mushroom strikes, the armour-first
// messages every strike sends, the slime and big puff mushrooms' sprays over the row
// ahead, and the blower grass blowing both ways and thawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "units/plants_ranged/lane_strikes.h"
#include "plant_fixture.h"

namespace lb {
namespace {

// The damage messages a unit receives, in order.
class 测试_消息记录 : public Component {
  LB_COMPONENT(测试_消息记录)
 public:
  struct 消息 {
    bool 防具;
    float 伤害;
    伤害_属性类型 属性;
    bool 穿透;
  };
  std::vector<消息> 表;
  // Ties the two message names to the methods below. A message whose name isn't bound here would
  // leave no entry in 表, and the counts in the tests would come out short.
  static void reflect(TypeBuilder& b) {
    b.receiver("事件响应_伤害", &测试_消息记录::伤害).receiver("事件响应_防具伤害", &测试_消息记录::防具伤害);
  }
  void 伤害(float d, 伤害_攻击类型, 伤害_属性类型 p, 伤害_弹药类型, bool 穿透, ObjectRef) { 表.push_back({false, d, p, 穿透}); }
  // The armour message carries no pierce flag, so false is stored to keep both kinds comparable in
  // one list.
  void 防具伤害(float d, 伤害_攻击类型, 伤害_属性类型 p, 伤害_弹药类型, ObjectRef) { 表.push_back({true, d, p, false}); }
};
LB_REGISTER(测试_消息记录)

using 打击夹具 = 植物夹具;

// The unit's object owns the recorder, so the reference is good only while that unit exists.
// Attach it before the strike, since earlier messages aren't in the list.
测试_消息记录& 记录器(Data_单位主属性* u) { return *u->object().add_component<测试_消息记录>(); }

// ---- thunder mushroom ----

TEST_F(打击夹具, ThunderStrikesTheNearestEnemyEitherSideInItsRowOrTheNextFliersToo) {
  struct 候选 {
    float x;
    int 行;  // it stands in row 2
    单位_碰撞类型 类 = 单位_碰撞类型::地面;
  };
  struct 例 {
    const char* 名;
    std::vector<候选> 单位;
    int 中;  // the one struck, −1 none
  };
  // Distance ignores the side: −2 is nearer than 4, so the second unit is struck although it
  // stands behind. The flier in row 3 is within one row of the mushroom's row 2, while the unit in
  // row 4 is two away.
  const 例 表[] = {
      {"a flier behind it in the row below", {{-2, 3, 单位_碰撞类型::飞行}}, 0},
      {"the nearer of two, the nearer behind", {{4, 2}, {-2, 2}}, 1},
      {"two rows away", {{2, 4}}, -1},
      {"beyond its range", {{9, 2}}, -1},
      {"prone", {{2, 2, 单位_碰撞类型::伏地}}, -1},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.名);
    // GoogleTest runs SetUp once for the whole test, so the loop calls it again for each case;
    // units left from an earlier case would be candidates in this one.
    SetUp();
    Data_单位主属性* t = 植物("Obj_雷蘑菇", {0, 0}, 2);
    std::vector<Data_单位主属性*> us;
    for (const 候选& c : e.单位)
      us.push_back(靶({c.x, 0}, c.行, [&](Data_单位主属性& d) { d.判断_碰撞类型 = c.类; }));
    // Long enough for one strike but not for two: a second hit would double the loss checked
    // below.
    跑(1.5f);
    for (size_t i = 0; i < us.size(); ++i) {
      const float 失 = us[i]->生命值_上限值 - us[i]->生命值_当前值;
      // With 中 at −1 no index matches, so every unit in that case must be unharmed.
      if (static_cast<int>(i) == e.中) EXPECT_FLOAT_EQ(失, t->攻击_伤害值 * t->属性修正_伤害值) << i;
      else EXPECT_FLOAT_EQ(失, 0) << i;
    }
  }
}

TEST_F(打击夹具, ThunderOutOfItsRowStrikesNothingInTheRowsBesideRowZero) {
  Data_单位主属性* t = 植物("Obj_雷蘑菇", {0, 0}, 2);
  // By number alone row 1 is next to row 0, so a bare "one row apart" test would let the target
  // below through.
  t->判断_行 = 0;  // taken out of its row, not yet back in one
  Data_单位主属性* z = 靶({2, 0}, 1);
  跑(1.5f);
  EXPECT_EQ(t->判断_当前目标.get(), nullptr);
  EXPECT_FLOAT_EQ(z->生命值_当前值, z->生命值_上限值);
}

TEST_F(打击夹具, ThunderAsleepByDayHoldsItsTargetButNeverStrikes) {
  gm->游戏属性_白天 = true;
  Data_单位主属性* t = 植物("Obj_雷蘑菇", {0, 0}, 2);
  Data_单位主属性* z = 靶({2, 0}, 2);
  跑(4);
  EXPECT_EQ(t->状态机_状态, "sj");
  EXPECT_EQ(t->判断_当前目标.get(), z);
  // The interval is full and a target is held, so sleep is the only thing left to explain why no
  // damage was done.
  EXPECT_GE(t->攻击_间隔, t->攻击_间隔上限);
  EXPECT_FLOAT_EQ(z->生命值_当前值, z->生命值_上限值);
}

// Against front-only or local armour a strike sends two messages, armour first and then a piercing
// one to the unit. Against full armour it sends a single plain one. The damage isn't shared out:
// both messages carry the full amount.
TEST_F(打击夹具, EveryStrikeHitsPartialArmourFirstThenPiercesAndOtherUnitsOnce) {
  struct 例 {
    const char* 名;
    const char* 模板;
    bool 前端, 局部;
    std::vector<std::pair<bool, bool>> 消息;  // (armour message, pierce) in order
  };
  const 例 表[] = {
      {"thunder on a front-only shield", "Obj_雷蘑菇", true, false, {{true, false}, {false, true}}},
      {"thunder on local armour", "Obj_雷蘑菇", false, true, {{true, false}, {false, true}}},
      {"thunder on full armour", "Obj_雷蘑菇", false, false, {{false, false}}},
      {"big puff on a front-only shield", "Obj_大喷菇", true, false, {{true, false}, {false, true}}},
      {"blower on full armour", "Obj_鼓风草", false, false, {{false, false}}},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* p = 植物(e.模板, {0, 0}, 2);
    Data_单位主属性* z = 靶({2, 0}, 2, [&](Data_单位主属性& d) {
      d.防具_上限值 = d.防具_当前值 = 1000;
      d.防具_特性_仅前端保护 = e.前端;
      d.防具_特性_仅局部保护 = e.局部;
    });
    auto& rec = 记录器(z);
    ASSERT_TRUE(跑到([&] { return !rec.表.empty(); }, 3));
    // One more frame lets a surplus message show up in the count.
    跑(帧);
    // This has to be an assertion that stops the test, because the loop indexes the expected list
    // by the recorded length.
    ASSERT_EQ(rec.表.size(), e.消息.size());
    for (size_t i = 0; i < rec.表.size(); ++i) {
      EXPECT_EQ(rec.表[i].防具, e.消息[i].first) << i;
      EXPECT_EQ(rec.表[i].穿透, e.消息[i].second) << i;
      EXPECT_FLOAT_EQ(rec.表[i].伤害, p->攻击_伤害值 * p->属性修正_伤害值) << i;
    }
  }
}

// ---- slime and big puff mushrooms ----

TEST_F(打击夹具, SpraysHitEveryEnemyAheadInTheRowAtOnceAndOnlyTheSlimeMarksThem) {
  for (const char* 模板 : {"Obj_黏液菇", "Obj_大喷菇"}) {
    SCOPED_TRACE(模板);
    SetUp();
    // Compared as a std::string, since == on two const char* would compare addresses.
    const bool 黏液 = std::string(模板) == "Obj_黏液菇";
    Data_单位主属性* p = 植物(模板, {0, 0}, 2);
    std::vector<Data_单位主属性*> 前;
    for (float x : {1.0f, 3.0f, 5.0f}) 前.push_back(靶({x, 0}, 2));
    Data_单位主属性* 免疫 = 靶({2, 0}, 2, [](Data_单位主属性& d) { d.特性_免疫黏糊 = true; });
    Data_单位主属性* 后 = 靶({-1, 0}, 2);
    Data_单位主属性* 邻行 = 靶({2, 0}, 3);
    Data_单位主属性* 远 = 靶({p->攻击_范围 + 1, 0}, 2);
    // Only the first unit is waited for. The others are checked in that same frame, so a spray
    // that reached them one after another would fail.
    ASSERT_TRUE(跑到([&] { return 前[0]->生命值_当前值 < 前[0]->生命值_上限值; }, 3));
    const float d = p->攻击_伤害值 * p->属性修正_伤害值;
    for (auto* u : 前) {
      EXPECT_FLOAT_EQ(u->生命值_上限值 - u->生命值_当前值, d) << "every one in the same event";
      EXPECT_EQ(u->状态_黏糊 > 0, 黏液);
    }
    EXPECT_FLOAT_EQ(免疫->生命值_上限值 - 免疫->生命值_当前值, d);
    EXPECT_FLOAT_EQ(免疫->状态_黏糊, 0);
    for (auto* u : {后, 邻行, 远}) EXPECT_FLOAT_EQ(u->生命值_当前值, u->生命值_上限值);
    // The tolerance leaves room for the mark to have run down a little since the hit.
    if (黏液) EXPECT_NEAR(前[0]->状态_黏糊, 4, 0.1f);
  }
}

// ---- blower grass ----

TEST_F(打击夹具, BlowerBlowsBothWaysThawingWhatItHitsAndItself) {
  Data_单位主属性* b = 植物("Obj_鼓风草", {0, 0}, 2);
  Data_单位主属性* 前 = 靶({3, 0}, 2, [](Data_单位主属性& d) {
    d.状态_冰冻 = 5;
    d.状态_冻结 = 2;
  });
  Data_单位主属性* 后 = 靶({-3, 0}, 2);
  // It has 冻结 but no 冰冻, unlike the unit in front, which has both and loses both. Clearing 冻结
  // therefore depends on 冰冻 being there when the blow lands.
  Data_单位主属性* 只冻结 = 靶({4, 0}, 2, [](Data_单位主属性& d) { d.状态_冻结 = 3; });
  b->状态_冰冻 = 5;
  ASSERT_TRUE(跑到([&] { return 前->生命值_当前值 < 前->生命值_上限值; }, 3));
  const float d = b->攻击_伤害值 * b->属性修正_伤害值;
  EXPECT_FLOAT_EQ(前->生命值_上限值 - 前->生命值_当前值, d);
  EXPECT_FLOAT_EQ(后->生命值_上限值 - 后->生命值_当前值, d);
  EXPECT_FLOAT_EQ(前->状态_冰冻, 0);
  EXPECT_FLOAT_EQ(前->状态_冻结, 0);
  EXPECT_GT(只冻结->状态_冻结, 0) << "a unit only frozen keeps its freeze";
  EXPECT_FLOAT_EQ(b->状态_冰冻, 0);
}

}  // namespace
}  // namespace lb
