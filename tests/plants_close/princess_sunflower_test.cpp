// The princess sunflower: which allies start a blessing and which receive it, the level
// from the number of princesses on the field, the refresh of a running blessing, and the
// knights' rage when she is killed but not when she is dug up.
#include <gtest/gtest.h>

#include "effects/status_visual.h"
#include "field_fixture.h"
#include "units/plants_close/princess_sunflower.h"

namespace lb::test {
namespace {

class 公主 : public 场上夹具 {
 protected:
  struct 盟友 {
    float x = 1;
    int 行 = 3;
    bool 骑士 = true, 近战 = false, 普通 = true;
    int 阵营 = 1;
    bool 隐藏 = false, 非实体 = false;
  };
  Data_单位主属性* 友(const 盟友& a) {
    Data_单位主属性* d = 敌人(a.x, a.行, 1000, a.阵营);
    d->种族_骑士 = a.骑士;
    d->判断_近战 = a.近战;
    d->种植判断_普通 = a.普通;
    d->特性_非实体单位 = a.非实体;
    if (a.隐藏) d->状态_全息花圈 = 100;  // hidden from units while the test runs
    d->攻击_伤害值 = 100;
    return d;
  }
  Data_单位主属性* 放公主(float x = 0, int 行 = 3) { return 放("Obj_公主向日葵", x, 行); }
};

TEST_F(公主, WhoStartsABlessingAndWhoReceivesIt) {
  struct 例 {
    const char* 说明;
    盟友 a;
    bool 施法;  // the princess casts (her timer restarts)
    bool 受福;
  };
  const 例 表[] = {
      {"an ordinary knight beside her", {}, true, true},
      {"a melee ally two rows down, in reach along x", {1, 1, false, true}, true, true},
      {"a knight behind her", {-2, 3}, true, true},
      {"a knight past her reach", {6, 3}, false, false},
      {"a knight that is no ordinary plant", {1, 3, true, false, false}, false, false},
      {"an ally neither knight nor melee", {1, 3, false, false}, false, false},
      {"a knight of the other camp", {1, 3, true, false, true, 2}, false, false},
      {"a hidden knight", {1, 3, true, false, true, 1, true}, false, false},
      {"a knight that is no body: cast for, never blessed", {1, 3, true, false, true, 1, false, true}, true, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* p = 放公主();
    Data_单位主属性* u = 友(e.a);
    跑(秒(1.2f));
    EXPECT_EQ(p->攻击_间隔 < 1.3f, e.施法);
    EXPECT_EQ(u->状态_公主向日葵状态时间 > 8, e.受福);
    EXPECT_EQ(u->状态_公主向日葵状态, e.受福 ? 1 : 0);
    EXPECT_EQ(w->find_components<TX_公主向日葵Buff>().size(), e.受福 ? 1u : 0u);
  }
}

TEST_F(公主, TheLevelIsTheNumberOfPrincessesOnTheFieldAtMostThree) {
  // Every princess counts, of either camp; the extras stand far away in other rows.
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    SetUp();
    Data_单位主属性* p = 放公主();
    for (int i = 1; i < n; ++i) {
      Data_单位主属性* q = 放公主(15, i);
      q->攻击_间隔 = 0;  // they cast nothing meanwhile
      if (i == 1) q->设置阵营(2);
    }
    Data_单位主属性* k = 友({});
    跑(秒(1.2f));
    const int 层 = std::min(n, 3);
    EXPECT_EQ(k->状态_公主向日葵状态, 层);
    // Each level adds 35 % of the base damage.
    EXPECT_NEAR(k->攻击_伤害值, 100 * (1 + 0.35f * 层), 0.01f);
    (void)p;
  }
}

TEST_F(公主, ARunningBlessingStartsNoCastingButAnotherAllysCastingRenewsIt) {
  Data_单位主属性* p = 放公主();
  Data_单位主属性* k = 友({});
  k->状态_公主向日葵状态时间 = 5;
  k->状态_公主向日葵状态 = 1;
  跑(秒(1.2f));
  EXPECT_GE(p->攻击_间隔, p->攻击_间隔上限) << "5 s left: no casting";
  EXPECT_LT(k->状态_公主向日葵状态时间, 5);
  Data_单位主属性* m = 友({1, 4, false, true});
  跑(秒(1.2f));
  EXPECT_GT(m->状态_公主向日葵状态时间, 8);
  EXPECT_GT(k->状态_公主向日葵状态时间, 8) << "renewed with the casting";
  EXPECT_EQ(w->find_components<TX_公主向日葵Buff>().size(), 1u) << "the melee ally's; none for the renewed knight";
}

TEST_F(公主, KilledSheEnragesTheOrdinaryKnightsInReachDugUpSheDoesNot) {
  for (bool 铲 : {false, true}) {
    SCOPED_TRACE(铲);
    SetUp();
    Data_单位主属性* p = 放公主();
    p->攻击_间隔 = 0;
    Data_单位主属性* 骑 = 友({1, 2});
    Data_单位主属性* 近 = 友({1, 3, false, true});
    Data_单位主属性* 非普通 = 友({1, 4, true, false, false});
    Data_单位主属性* 远 = 友({6, 3});
    跑(2);
    p->铲除 = 铲;
    p->生命值_当前值 = 0;
    跑(2);
    EXPECT_TRUE(w->find_components<AI_公主向日葵ai>().empty());
    EXPECT_EQ(骑->状态_骑士狂暴 > 7, !铲);
    EXPECT_EQ(近->状态_骑士狂暴, 0) << "melee allies that are no knights";
    EXPECT_EQ(非普通->状态_骑士狂暴, 0);
    EXPECT_EQ(远->状态_骑士狂暴, 0);
  }
}

TEST_F(公主, WhenTheBlessingRunsOutTheLevelAndTheBonusEnd) {
  放公主();
  Data_单位主属性* k = 友({});
  跑(秒(1.2f));
  ASSERT_EQ(k->状态_公主向日葵状态, 1);
  k->种植判断_普通 = false;  // no longer starts castings
  跑(秒(10.5f));
  EXPECT_EQ(k->状态_公主向日葵状态, 0);
  EXPECT_FLOAT_EQ(k->攻击_伤害值, 100);
}

}  // namespace
}  // namespace lb::test
