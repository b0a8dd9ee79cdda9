// The passive supporters: the coffee bean wakes every shipped sleeper and only the
// sleepers of its camp and row within reach; the hologram wreath hides on the engine's
// clock, also while the game stands still; the blood wreath's frenzy, which can kill;
// the pea field's speed-up and its thickness; the magic book leaves counted over the
// field; the torchwood's fire, out while chilled and lit again 10 s after.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battlefield/card_list.h"
#include "field_fixture.h"
#include "platform/audio.h"
#include "units/plants_close/passive_supporters.h"

namespace lb::test {
namespace {

class 支援 : public 场上夹具 {
 protected:
  Data_单位主属性* 友(float x, int 行, float hp = 1000) {
    Data_单位主属性* d = 敌人(x, 行, hp, 1);
    d->种植判断_普通 = true;
    return d;
  }
  bool 听到(const std::string& clip) const {
    for (auto* a : w->find_components<AudioSource>())
      if (a->clip.name == clip) return true;
    return false;
  }
};

// ---- coffee bean ----

// Every plant of the content that falls asleep by day, and a coffee bean planted on it.
TEST_F(支援, TheCoffeeBeanWakesEveryShippedSleeperAndTheSleepersAreTheMushroomsButTheGuard) {
  std::set<std::string> 睡者, 蘑菇;
  for (const Template* t : Data_选卡列表::单位模板(*w)) {
    const Data_单位主属性* r = t->prototype<Data_单位主属性>();
    if (r->判断_阵营 != 1) continue;
    // The king's guard keeps watch by day.
    if (r->种族_蘑菇 && r->标签 != "侍卫菇") 蘑菇.insert(r->标签);
    SCOPED_TRACE(r->标签);
    SetUp();
    gm->游戏属性_白天 = true;
    Data_单位主属性* p = 放(t->name, 0, 3);
    w->step();
    if (p->状态机_状态 != "sj") continue;
    睡者.insert(r->标签);
    Ref<Data_单位主属性> 睡(p);
    放("Obj_咖啡豆", 0, 3);
    bool 醒来 = false;
    for (int i = 0; i < 秒(4); ++i) {
      w->step();
      醒来 = 醒来 || (睡 && 睡->状态机_状态 == "xl");
    }
    EXPECT_TRUE(w->find_components<AI_咖啡豆ai>().empty()) << "the bean is gone after its one play";
    EXPECT_TRUE(醒来) << "through the waking state";
    // The blasts go off as they wake; the others stay awake.
    if (睡) {
      EXPECT_NE(睡->状态机_状态, "sj");
      EXPECT_NE(睡->状态机_状态, "xl");
      EXPECT_TRUE(睡->特性_使用咖啡豆);
    }
  }
  EXPECT_EQ(睡者, 蘑菇) << "the mushrooms of both families sleep by day, nothing else";
  EXPECT_GE(睡者.size(), 13u);
}

TEST_F(支援, TheCoffeeBeanWakesOnlySleepingAlliesOfItsRowWithinReachPlusTheirThickness) {
  struct 例 {
    const char* 说明;
    float x, y;
    int 行, 阵营;
    std::string 状态;
    float 厚度;
    bool 醒;
  };
  const 例 表[] = {
      {"a sleeper on its cell", 0, 0, 3, 1, "sj", 0.4f, true},
      {"past its reach, within it plus its thickness", 0.9f, 0, 3, 1, "sj", 0.4f, true},
      {"past its reach and its thickness", 1.1f, 0, 3, 1, "sj", 0.4f, false},
      {"reach is straight-line", 0.5f, 0.9f, 3, 1, "sj", 0.4f, false},
      {"a sleeper of the next row", 0, 0, 4, 1, "sj", 0.4f, false},
      {"a sleeper of the other camp", 0, 0, 3, 2, "sj", 0.4f, false},
      {"an awake ally", 0, 0, 3, 1, "stand", 0.4f, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* u = 敌人(e.x, e.行, 100, e.阵营, e.y);
    u->状态机_状态 = e.状态;
    u->判断_厚度 = e.厚度;
    放("Obj_咖啡豆", 0, 3);
    bool 声 = false;
    for (int i = 0; i < 秒(2); ++i) {
      w->step();
      声 = 声 || 听到("音效_咖啡豆唤醒");
    }
    EXPECT_EQ(u->状态机_状态, e.醒 ? "xl" : e.状态);
    EXPECT_EQ(u->特性_使用咖啡豆, e.醒);
    EXPECT_TRUE(声) << "it sounds whether or not it wakes anyone";
    EXPECT_TRUE(w->find_components<AI_咖啡豆ai>().empty());
  }
}

// ---- hologram wreath ----

TEST_F(支援, TheHologramWreathHidesTheOrdinaryPlantsOfItsRowInReach) {
  struct 例 {
    const char* 说明;
    float x;
    int 行, 阵营;
    bool 普通, 非实体, 别处隐藏;
    bool 藏;
  };
  const 例 表[] = {
      {"an ordinary plant on its cell", 0, 3, 1, true, false, false, true},
      {"one a cell away", 2.1f, 3, 1, true, false, false, true},
      {"past its reach", 2.5f, 3, 1, true, false, false, false},
      {"in the next row", 0, 4, 1, true, false, false, false},
      {"of the other camp", 0, 3, 2, true, false, false, false},
      {"no ordinary plant", 0, 3, 1, false, false, false, false},
      {"no body", 0, 3, 1, true, true, false, false},
      {"hidden by something else", 0, 3, 1, true, false, true, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* u = 敌人(e.x, e.行, 100, e.阵营);
    u->种植判断_普通 = e.普通;
    u->特性_非实体单位 = e.非实体;
    if (e.别处隐藏) u->状态_潜行 = 1;
    跑(1);  // hidden before the wreath comes
    Data_单位主属性* h = 放("Obj_全息花圈", 0, 3);
    for (int i = 0; i < 秒(1); ++i) {
      if (e.别处隐藏) u->状态_潜行 = 1;
      w->step();
    }
    EXPECT_EQ(u->状态_全息花圈 > 1.5f, e.藏);
    if (e.藏) {
      EXPECT_TRUE(u->特性_无法被单位检测);
      EXPECT_TRUE(u->特性_无法被子弹检测);
    }
    EXPECT_FALSE(h->特性_无法被单位检测) << "the wreath itself stays in sight";
  }
}

TEST_F(支援, TheHologramWreathHidesWhileTheGameStandsStillAndItsHidingOutlivesItByTwoSeconds) {
  gm->游戏属性_游戏速度 = 0;
  Data_单位主属性* h = 放("Obj_全息花圈", 0, 3);
  Data_单位主属性* a = 友(0, 3);
  跑(秒(1));
  EXPECT_FLOAT_EQ(a->状态_全息花圈, 2) << "hidden on the engine's clock while paused";
  // A plant arriving during the pause is taken in by the next pass.
  Data_单位主属性* b = 友(2, 3);
  跑(秒(0.3f));
  EXPECT_FLOAT_EQ(b->状态_全息花圈, 2);
  EXPECT_TRUE(b->特性_无法被单位检测);
  gm->游戏属性_游戏速度 = 1;
  跑(秒(3));
  EXPECT_GE(a->状态_全息花圈, 1.7f) << "renewed every 0.25 s";
  w->destroy(&h->object());
  跑(秒(1.5f));
  EXPECT_TRUE(a->特性_无法被单位检测) << "still hidden for the 2 s of its last pass";
  跑(秒(0.8f));
  EXPECT_FALSE(a->特性_无法被单位检测);
  EXPECT_FLOAT_EQ(a->颜色_透明度, 1);
}

// ---- blood wreath ----

TEST_F(支援, TheBloodWreathFrenziesTheOrdinaryVisiblePlantsOfItsRowButTheHomebodyRadish) {
  struct 例 {
    const char* 说明;
    float x;
    int 行;
    const char* 标签;
    bool 隐藏, 非实体;
    bool 狂;
  };
  const 例 表[] = {
      {"an ordinary plant beside it", 2, 3, "", false, false, true},
      {"in the next row", 2, 4, "", false, false, false},
      {"past its reach", 2.5f, 3, "", false, false, false},
      {"the homebody radish", 2, 3, "宅宅萝卜", false, false, false},
      {"hidden by a hologram wreath", 2, 3, "", true, false, false},
      {"no body", 2, 3, "", false, true, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    放("Obj_鲜血花圈", 0, 3);
    Data_单位主属性* u = 友(e.x, e.行);
    u->标签 = e.标签;
    u->特性_非实体单位 = e.非实体;
    float 最高 = 0;
    for (int i = 0; i < 秒(4.5f); ++i) {
      if (e.隐藏) u->状态_全息花圈 = 1;
      w->step();
      最高 = std::max(最高, u->状态_鲜血花圈);
    }
    EXPECT_EQ(u->状态_鲜血花圈 > 0, e.狂);
    if (!e.狂) continue;
    EXPECT_FLOAT_EQ(最高, 2.5f) << "renewed each beat, never added up";
    EXPECT_FLOAT_EQ(u->属性修正_全局速度, 4);
    // 7.5 % of its maximum each second since the first beat (about 1 s in).
    EXPECT_NEAR(u->生命值_当前值, 1000 - 75 * 3.5f, 75 * 0.6f);
  }
}

TEST_F(支援, TheBloodWreathsFrenzyKillsAPlantThatStaysBesideIt) {
  放("Obj_鲜血花圈", 0, 3);
  Data_单位主属性* p = 放("Obj_豌豆射手", 2.1f, 3);
  Ref<Data_单位主属性> 豌豆(p);
  跑(秒(10));
  ASSERT_TRUE(豌豆) << "a peashooter lasts about 13 s at 7.5 % a second";
  跑(秒(6));
  EXPECT_FALSE(豌豆);
}

// ---- pea field ----

TEST_F(支援, ThePeaFieldSpeedsUpThePeasOfItsRowAndLiesFlatWhileItDoes) {
  Data_单位主属性* f = 放("Obj_豌豆田", 0, 3);
  EXPECT_FLOAT_EQ(f->判断_厚度, 0.25f) << "its template's, before its first beat";
  Data_单位主属性* 豌豆 = 友(0, 3);
  豌豆->种族_豌豆 = true;
  Data_单位主属性* 别 = 友(2, 3);  // no pea
  Data_单位主属性* 远 = 友(2, 4);
  远->种族_豌豆 = true;
  跑(秒(2.2f));
  EXPECT_FLOAT_EQ(f->判断_厚度, 0);
  EXPECT_GT(豌豆->状态_豌豆田BUFF, 1.5f);
  EXPECT_FLOAT_EQ(豌豆->属性修正_攻击速度, 1.25f);
  EXPECT_EQ(别->状态_豌豆田BUFF, 0);
  EXPECT_EQ(远->状态_豌豆田BUFF, 0);
  w->destroy(&豌豆->object());
  跑(秒(2.2f));
  EXPECT_FLOAT_EQ(f->判断_厚度, 0.25f) << "nothing to speed up: it has a body again";
}

// ---- magic book leaf ----

TEST_F(支援, EveryMagicBookLeafOfEitherCampRaisesEveryMagicUnitsDamageByAQuarter) {
  for (int 叶数 : {0, 1, 2}) {
    SCOPED_TRACE(叶数);
    SetUp();
    Data_单位主属性* 柠檬 = 放("Obj_魔法柠檬", -4, 3);
    Data_单位主属性* 敌 = 敌人(6, 2);  // a magic unit of the other camp
    敌->种族_魔法 = true;
    敌->攻击_伤害值 = 敌->攻击_初始伤害值 = 40;
    for (int i = 0; i < 叶数; ++i) {
      Data_单位主属性* 叶 = 放("Obj_魔法书叶", 0, 1 + i);
      if (i == 1) 叶->设置阵营(2);
    }
    跑(秒(1.5f));
    EXPECT_NEAR(柠檬->攻击_伤害值, 柠檬->攻击_初始伤害值 * (1 + 0.25f * 叶数), 1e-3f);
    EXPECT_NEAR(敌->攻击_伤害值, 40 * (1 + 0.25f * 叶数), 1e-3f);
  }
}

// ---- torchwood ----

TEST_F(支援, TheTorchwoodIsOutWhileChilledAndLightsAgainTenSecondsAfter) {
  Data_单位主属性* t = 放("Obj_火炬树桩", 0, 3);
  auto* ai = 行为<AI_火炬树桩ai>(t);
  auto 燃 = [&] {
    const bool 显 = t->Data_Arm->display_index("火焰1") == 0;
    EXPECT_EQ(显, t->特性_点燃豌豆) << "the flame shows while it burns";
    return t->特性_点燃豌豆;
  };
  跑(1);
  EXPECT_TRUE(燃()) << "lit from the start";
  t->状态_冰冻 = 3;
  跑(秒(2.9f));
  EXPECT_FALSE(燃());
  EXPECT_FLOAT_EQ(ai->火焰冷却, 10 - dt) << "set to 10 each chilled frame, then counted";
  跑(秒(9.5f));
  EXPECT_FALSE(燃()) << "9.4 s after the chill";
  // Chilled again while it counts: the 10 s start anew after this chill.
  t->状态_冰冻 = 1;
  跑(秒(9.5f));
  EXPECT_FALSE(燃()) << "1 s of chill and 8.5 s of the count";
  跑(秒(1.7f));
  EXPECT_TRUE(燃());
  // Game time only: standing still, the count stands still too.
  t->状态_冰冻 = 0.5f;
  跑(秒(1));
  gm->游戏属性_游戏速度 = 0;
  跑(秒(20));
  EXPECT_FALSE(燃());
  gm->游戏属性_游戏速度 = 2;
  跑(秒(5.2f));
  EXPECT_TRUE(燃()) << "twice as fast at double speed";
}

}  // namespace
}  // namespace lb::test
