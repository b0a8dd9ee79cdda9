// The cosmic suppliers: whom the flower, the gourd and the bean give charges to, how
// many and when, and the full and zero-capacity holders that get nothing; the gauges
// that show what a supplier holds.
#include <gtest/gtest.h>

#include "effects/status_visual.h"
#include "field_fixture.h"
#include "platform/armature.h"
#include "units/plants_close/cosmic_suppliers.h"

namespace lb::test {
namespace {

// Places one supplier from its shipped template in row 3, sets charges, capacities and timers by
// hand, runs frames and reads the counts back. Receivers are either template plants or bare allies
// from 持有者. The 跑 here hides the base fixture's and records each new glow in 见过_, which 特效数
// counts, so a test that checks glows must advance the world through it. Table tests call SetUp
// for every case; that replaces the world, and pointers from the case before are dead.
class 宇宙能量 : public 场上夹具 {
 protected:
  // An ally made in code that can hold 上限 charges and holds 当前.
  Data_单位主属性* 持有者(float x, int 行, int 上限, int 当前 = 0) {
    // Units here keep y 0 whatever their row, so rows differ only by 判断_行 and the row list, and
    // distance is the x offset unless a case moves the unit.
    Data_单位主属性* d = 敌人(x, 行, 1000, 1);
    d->宇宙能量_上限值 = 上限;
    d->宇宙能量_当前值 = 当前;
    return d;
  }
  // Runs frames, counting the glows that appear over receivers.
  void 跑(int frames) {
    for (int i = 0; i < frames; ++i) {
      w->step();
      for (auto* fx : w->find_components<TX_动画特效>()) {
        bool seen = false;
        // Glows are matched by identity, so one that lives for many frames counts once.
        for (auto& r : 见过_) seen = seen || r.get() == fx;
        if (!seen) 见过_.push_back(Ref<TX_动画特效>(fx));
      }
    }
  }
  int 特效数() const { return static_cast<int>(见过_.size()); }
  void SetUp() override {
    场上夹具::SetUp();
    // The remembered glows belong to the world just replaced; kept, they would make the next
    // case's expectation of no glow fail.
    见过_.clear();
  }

 private:
  std::vector<Ref<TX_动画特效>> 见过_;

 protected:
  // The tests below read −1 as a dark slot and 0 as a lit one.
  static int 显示(Data_单位主属性* d, const char* 槽) { return d->Data_Arm.get()->display_index(槽); }
};

// ---- cosmic flower ----

TEST_F(宇宙能量, FlowerGivesANewChargeToTheFirstHolderAheadInItsRowThatHasRoom) {
  enum 种类 { 代码, 葫芦, 坚果 };
  struct 例 {
    const char* 说明;
    种类 类;
    float x, y;
    int 行, 上限, 当前;
    int 阵营;
    bool 隐藏;
    bool 收到;
  };
  // The unit at (5, 5) is only 5 away along x but about 7.07 in a straight line.
  const 例 表[] = {
      {"ahead, in reach, with room", 代码, 3, 0, 3, 3, 0, 1, false, true},
      {"at its own x", 代码, 0, 0, 3, 3, 0, 1, false, true},
      {"behind it", 代码, -1, 0, 3, 3, 0, 1, false, false},
      {"ahead, past its reach", 代码, 7, 0, 3, 3, 0, 1, false, false},
      {"reach is straight-line: too far up", 代码, 5, 5, 3, 3, 0, 1, false, false},
      {"full", 代码, 3, 0, 3, 3, 3, 1, false, false},
      {"no capacity", 代码, 3, 0, 3, 0, 0, 1, false, false},
      {"hidden from units", 代码, 3, 0, 3, 3, 0, 1, true, false},
      {"of the other camp", 代码, 3, 0, 3, 3, 0, 2, false, false},
      {"in the next row", 代码, 3, 0, 4, 3, 0, 1, false, false},
      {"a gourd takes it too", 葫芦, 3, 0, 3, 0, 0, 1, false, true},
      {"a cosmic nut", 坚果, 3, 0, 3, 0, 0, 1, false, true},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* f = 放("Obj_宇宙花", 0, 3);
    // A full timer lets the flower make a charge at once, so a case need not wait a whole cycle.
    f->攻击_间隔 = f->攻击_间隔上限;
    Data_单位主属性* r = nullptr;
    if (e.类 == 代码) {
      r = 持有者(e.x, e.行, e.上限, e.当前);
      // Position and camp are changed after the unit was registered; it stays in the list of its
      // row.
      r->transform().set_position({e.x, e.y, 0});
      r->设置阵营(e.阵营);
      if (e.隐藏) r->状态_全息花圈 = 100;  // hidden from units for as long as the test runs
    } else {
      // The flower stands behind this receiver, and a gourd forwards only to suppliers ahead of
      // it, so a charge it gets stays in it to be counted.
      r = 放(e.类 == 葫芦 ? "Obj_宇宙葫芦" : "Obj_宇宙坚果", e.x, e.行);
    }
    // A template plant may start full. Cutting it to one below its bound, 7 for a gourd of 8,
    // leaves room without emptying it.
    if (e.类 != 代码) r->宇宙能量_当前值 = std::min(r->宇宙能量_当前值, r->宇宙能量_上限值 - 1);
    const int 前 = r->宇宙能量_当前值;
    跑(秒(1.5f));
    EXPECT_EQ(r->宇宙能量_当前值, 前 + (e.收到 ? 1 : 0));
    // A timer restarted during the 1.5 s run reads under 1 only if the hand-over came about half a
    // second in or later; one that found no receiver stays full.
    EXPECT_EQ(f->攻击_间隔 < 1, e.收到) << "the timer restarts only with a charge made";
    EXPECT_EQ(特效数() > 0, e.收到);
  }
}

TEST_F(宇宙能量, FlowerMakesOneChargeAPerCycleAndWaitsWithAFullTimerForAReceiver) {
  Data_单位主属性* f = 放("Obj_宇宙花", 0, 3);
  跑(1);
  // Both values are read after the first step; the bound less the present timer is the time left
  // until the first charge is due.
  const float 周期 = f->攻击_间隔上限, 首次 = 周期 - f->攻击_间隔;
  Data_单位主属性* r = 持有者(2, 3, 100);
  // One charge per cycle: the timer restarts on the hand-over, so each cycle is the
  // bound plus the search and the attack clip's wind-up.
  std::vector<float> 时刻;
  int 已有 = 0;
  // The fourth charge is due at 首次 + 3 * 周期, and each of the four may come up to 1 s late, hence
  // the 4. A fifth needs 首次 + 4 * 周期, so finding exactly four relies on a cycle of more than about
  // 4 s.
  while (static_cast<float>(w->frame()) * dt < 首次 + 3 * 周期 + 4) {
    跑(1);
    if (r->宇宙能量_当前值 != 已有) {
      EXPECT_EQ(r->宇宙能量_当前值, 已有 + 1) << "one at a time";
      已有 = r->宇宙能量_当前值;
      时刻.push_back(static_cast<float>(w->frame()) * dt);
    }
  }
  ASSERT_EQ(时刻.size(), 4u);
  EXPECT_GE(时刻[0], 首次);
  EXPECT_LE(时刻[0], 首次 + 1);
  for (size_t i = 1; i < 时刻.size(); ++i) {
    EXPECT_GE(时刻[i] - 时刻[i - 1], 周期) << i;
    EXPECT_LE(时刻[i] - 时刻[i - 1], 周期 + 1) << i;
  }
  // No receiver: the full timer stays full until one comes.
  r->宇宙能量_当前值 = r->宇宙能量_上限值;
  // Longer than one cycle, so the timer has time to fill and then wait with no one to give to.
  跑(秒(周期 + 2));
  EXPECT_GE(f->攻击_间隔, f->攻击_间隔上限);
  EXPECT_EQ(f->宇宙能量_当前值, 0) << "a timer's charge is not stored";
  // The full holder at x 2 is nearer and must be passed over for this one at x 4.
  Data_单位主属性* 新 = 持有者(4, 3, 3);
  跑(秒(1.5f));
  EXPECT_EQ(新->宇宙能量_当前值, 1);
  EXPECT_LT(f->攻击_间隔, 2);
}

TEST_F(宇宙能量, FlowerPassesAHeldChargeAtOnceAndAFullTimerMakesANewOneInstead) {
  struct 例 {
    const char* 说明;
    bool 计时满;
    int 持有;
    int 收到, 余下;
    bool 重新计时;
  };
  const 例 表[] = {
      {"empty timer, no charge: nothing, not even a search", false, 0, 0, 0, false},
      {"empty timer, a held charge: passed on at once", false, 2, 1, 1, false},
      {"full timer and a held charge: a new one first", true, 2, 1, 2, true},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* f = 放("Obj_宇宙花", 0, 3);
    f->攻击_间隔 = e.计时满 ? f->攻击_间隔上限 : 0;
    f->宇宙能量_当前值 = e.持有;
    Data_单位主属性* r = 持有者(2, 3, 5);
    // Long enough for one hand-over and too short for two: the flower that starts with 2 charges
    // must still hold 1.
    跑(秒(1.2f));
    EXPECT_EQ(r->宇宙能量_当前值, e.收到);
    EXPECT_EQ(f->宇宙能量_当前值, e.余下);
    // A timer that began at 0 also reads below 1.3 after 1.2 s, so the low value counts as a
    // restart only when the timer began full.
    EXPECT_EQ(f->攻击_间隔 < 1.3f && e.计时满, e.重新计时);
    if (!e.收到) {
      EXPECT_FALSE(f->判断_当前目标) << "it does not search";
    }
  }
}

TEST_F(宇宙能量, FlowerWhoseReceiverFillsBeforeTheEventKeepsItsTimerAndItsCharge) {
  // The charge comes either from a full timer or from the store, one source per pass, so each is
  // seen to be kept by itself.
  for (bool 持有 : {false, true}) {
    SCOPED_TRACE(持有);
    SetUp();
    Data_单位主属性* f = 放("Obj_宇宙花", 0, 3);
    f->攻击_间隔 = 持有 ? 0 : f->攻击_间隔上限;
    f->宇宙能量_当前值 = 持有 ? 1 : 0;
    Data_单位主属性* r = 持有者(2, 3, 2);
    while (f->状态机_状态 != "attack" && w->frame() < 120) 跑(1);
    // The loop gives up after 120 frames; without this check a flower that had not begun to attack
    // would pass the expectations below for the wrong reason.
    ASSERT_EQ(f->状态机_状态, "attack");
    // This falls between the start of the attack and its event. Room is checked again at the
    // event, and timer and store are spent only there.
    r->宇宙能量_当前值 = 2;  // filled by another supplier
    跑(秒(1.5f));
    EXPECT_EQ(r->宇宙能量_当前值, 2);
    EXPECT_EQ(f->宇宙能量_当前值, 持有 ? 1 : 0);
    if (!持有) {
      EXPECT_GE(f->攻击_间隔, f->攻击_间隔上限);
    }
    EXPECT_EQ(特效数(), 0);
  }
}

TEST_F(宇宙能量, FlowerGlowsWhileItHoldsACharge) {
  Data_单位主属性* f = 放("Obj_宇宙花", 0, 3);
  f->攻击_间隔 = 0;
  跑(2);
  EXPECT_EQ(显示(f, "外光芒1"), -1);
  // No receiver stands in the field, so the charge stays and the glow can be read one frame later.
  f->宇宙能量_当前值 = 1;
  跑(1);
  EXPECT_EQ(显示(f, "外光芒1"), 0);
}

// ---- cosmic gourd ----

TEST_F(宇宙能量, GourdGivesUsersOfThreeRowsFirstAndForwardsOnlyWhenNoneHasRoom) {
  enum 种类 { 用户, 葫芦, 宇宙花 };
  struct 单位 {
    种类 类;
    float x;
    int 行;
    int 上限 = 3, 当前 = 0;
    bool 隐藏 = false;
  };
  struct 例 {
    const char* 说明;
    std::vector<单位> 单位们;
    int 收到者;  // index of the one that gets the charge, −1 none
  };
  // Users are served on both sides, gourds and flowers only when strictly ahead, so even a flower
  // at the same x gets nothing. Two gourds therefore cannot pass a charge back and forth.
  const 例 表[] = {
      {"a user of its row", {{用户, 2, 3}}, 0},
      {"a user of the row above", {{用户, 2, 4}}, 0},
      {"a user of the row below", {{用户, 2, 2}}, 0},
      {"a user two rows away", {{用户, 2, 5}}, -1},
      {"a user behind it", {{用户, -2, 3}}, 0},
      {"a user past its reach", {{用户, 6, 3}}, -1},
      {"a full user", {{用户, 2, 3, 3, 3}}, -1},
      {"a user without capacity", {{用户, 2, 3, 0, 0}}, -1},
      {"a hidden user", {{用户, 2, 3, 3, 0, true}}, -1},
      {"a gourd ahead", {{葫芦, 2, 3}}, 0},
      {"a flower ahead, a row up", {{宇宙花, 2, 4}}, 0},
      {"a gourd behind", {{葫芦, -2, 3}}, -1},
      {"a flower level with it", {{宇宙花, 0, 4}}, -1},
      {"a gourd ahead and a user behind: the user", {{葫芦, 2, 3}, {用户, -2, 3}}, 1},
      {"a full user and a gourd ahead: the gourd", {{用户, 1, 3, 3, 3}, {葫芦, 2, 3}}, 1},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* g = 放("Obj_宇宙葫芦", 0, 3);
    // With a single charge at most one unit can gain, which makes the order of preference visible.
    g->宇宙能量_当前值 = 1;
    std::vector<Data_单位主属性*> us;
    std::vector<int> 前;
    for (const 单位& u : e.单位们) {
      Data_单位主属性* d = nullptr;
      if (u.类 == 用户) {
        d = 持有者(u.x, u.行, u.上限, u.当前);
        if (u.隐藏) d->状态_全息花圈 = 100;
      } else {
        d = 放(u.类 == 葫芦 ? "Obj_宇宙葫芦" : "Obj_宇宙花", u.x, u.行);
        // A receiving gourd with charges of its own could hand them to the user in the same case
        // and blur the counts.
        d->宇宙能量_当前值 = 0;
        if (u.类 == 宇宙花) d->攻击_间隔 = 0;  // a flower that makes nothing meanwhile
      }
      us.push_back(d);
      前.push_back(d->宇宙能量_当前值);
    }
    跑(秒(1));
    for (size_t i = 0; i < us.size(); ++i)
      EXPECT_EQ(us[i]->宇宙能量_当前值, 前[i] + (static_cast<int>(i) == e.收到者 ? 1 : 0)) << i;
    // The charge is moved, not copied: the gourd is empty exactly when someone received it.
    EXPECT_EQ(g->宇宙能量_当前值, e.收到者 >= 0 ? 0 : 1);
  }
}

TEST_F(宇宙能量, GourdHandsOverOneChargePerAttackUntilItIsEmptyOrTheTargetIsFull) {
  struct 例 {
    const char* 说明;
    int 持有, 容量;
    int 收到, 余下;
  };
  const 例 表[] = {
      {"empties itself into a large holder", 4, 10, 4, 0},
      {"stops when the holder is full", 4, 2, 2, 2},
      {"holds none: no search, nothing", 0, 10, 0, 0},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* g = 放("Obj_宇宙葫芦", 0, 3);
    g->宇宙能量_当前值 = e.持有;
    Data_单位主属性* r = 持有者(1, 3, e.容量);
    跑(秒(0.3f));
    EXPECT_EQ(r->宇宙能量_当前值, std::min(1, e.收到)) << "the first moves as its attack begins";
    // Time for the remaining attacks: a gourd with 4 charges needs four of them to empty itself.
    跑(秒(6));
    EXPECT_EQ(r->宇宙能量_当前值, e.收到);
    EXPECT_EQ(g->宇宙能量_当前值, e.余下);
    EXPECT_EQ(特效数() > 0, e.收到 > 0);
    // A full target is dropped; an empty gourd keeps one with room for its next charge.
    EXPECT_EQ(static_cast<bool>(g->判断_当前目标), e.收到 > 0 && e.收到 < e.容量);
  }
}

TEST_F(宇宙能量, GourdGaugeShowsItsFillInQuarters) {
  struct 例 {
    int 当前;
    int 亮;  // lamps shown, bottom first
  };
  // Each lamp stands for two of the eight charges and lights at the first of them: 3 charges give
  // (3 + 1) / 2 = 2 lamps.
  const 例 表[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}, {8, 4}};
  Data_单位主属性* g = 放("Obj_宇宙葫芦", 0, 3);
  // The table holds for a capacity of 8 only; another bound in the template must stop the test
  // here.
  ASSERT_EQ(g->宇宙能量_上限值, 8);
  for (const 例& e : 表) {
    SCOPED_TRACE(e.当前);
    g->宇宙能量_当前值 = e.当前;
    跑(1);
    const char* 槽[] = {"能量1", "能量2", "能量3", "能量4"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(显示(g, 槽[i]), i < e.亮 ? 0 : -1) << 槽[i];
  }
}

TEST_F(宇宙能量, ChargesFlowAlongAChainOfGourdsAndFlowersToTheUser) {
  // gourd → gourd → user three cells ahead of the first: the middle one passes it on.
  Data_单位主属性* g1 = 放("Obj_宇宙葫芦", 0, 3);
  Data_单位主属性* g2 = 放("Obj_宇宙葫芦", 3, 3);
  g1->宇宙能量_当前值 = 2;
  g2->宇宙能量_当前值 = 0;
  // The gourd table refuses a user at 6, so 6.5 is out of reach for g1 but only 3.5 from g2; both
  // charges have to pass through g2.
  Data_单位主属性* 用 = 持有者(6.5f, 3, 10);
  跑(秒(8));
  EXPECT_EQ(g1->宇宙能量_当前值, 0);
  EXPECT_EQ(g2->宇宙能量_当前值, 0);
  EXPECT_EQ(用->宇宙能量_当前值, 2);
}

// ---- cosmic bean ----

TEST_F(宇宙能量, BeanGivesEveryHolderOfItsRowWithRoomThreeChargesAnd1000HpThenGoes) {
  struct 例 {
    const char* 说明;
    float x;
    int 行, 上限, 当前;
    float 生命, 上限生命;
    int 阵营;
    bool 隐藏;
    int 得能量;
    float 得生命;
  };
  // Gains are cut at the bounds: 1 + 3 charges against a bound of 3 gain 2, and 3500 + 1000 HP
  // against 4000 gain 500. A holder with no room for charges gets no HP either.
  const 例 表[] = {
      {"room for all three", 1, 3, 5, 1, 500, 4000, 1, false, 3, 1000},
      {"charges capped", 1, 3, 3, 1, 500, 4000, 1, false, 2, 1000},
      {"HP capped", 1, 3, 5, 0, 3500, 4000, 1, false, 3, 500},
      {"far along its row", 15, 3, 5, 0, 500, 4000, 1, false, 3, 1000},
      {"hidden units get it too", 1, 3, 5, 0, 500, 4000, 1, true, 3, 1000},
      {"full: nothing at all", 1, 3, 3, 3, 500, 4000, 1, false, 0, 0},
      {"no capacity: nothing", 1, 3, 0, 0, 500, 4000, 1, false, 0, 0},
      {"another row", 1, 4, 5, 0, 500, 4000, 1, false, 0, 0},
      {"the other camp", 1, 3, 5, 0, 500, 4000, 2, false, 0, 0},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* u = 持有者(e.x, e.行, e.上限, e.当前);
    u->生命值_上限值 = e.上限生命;
    u->生命值_当前值 = e.生命;
    u->设置阵营(e.阵营);
    if (e.隐藏) u->状态_全息花圈 = 100;
    Data_单位主属性* b = 放("Obj_宇宙豆", 0, 3);
    // The bean removes itself during the run, so b must not be used after it; the reference can
    // still be asked whether the object exists.
    ObjectRef bean = b->object().ref();
    跑(秒(3));
    EXPECT_EQ(u->宇宙能量_当前值, e.当前 + e.得能量);
    EXPECT_FLOAT_EQ(u->生命值_当前值, e.生命 + e.得生命);
    EXPECT_FALSE(bean.get()) << "gone after its one clip";
  }
}

TEST_F(宇宙能量, BeanOnACosmicNutFillsItAndItsRowOnce) {
  Data_单位主属性* 坚果 = 放("Obj_宇宙坚果", 0, 3);
  Data_单位主属性* 苹果 = 放("Obj_宇宙苹果", 4, 3);
  坚果->宇宙能量_当前值 = 0;
  坚果->生命值_当前值 = 100;
  苹果->宇宙能量_当前值 = 0;
  放("Obj_宇宙豆", 0, 3);
  跑(秒(4));
  EXPECT_EQ(坚果->宇宙能量_当前值, std::min(3, 坚果->宇宙能量_上限值));
  // The nut is both the plant under the bean and a holder of its row, yet is served once: 100 +
  // 1000 = 1100, where a second helping would add another 1000.
  EXPECT_FLOAT_EQ(坚果->生命值_当前值, 1100);
  EXPECT_EQ(苹果->宇宙能量_当前值, std::min(3, 苹果->宇宙能量_上限值));
  EXPECT_EQ(w->find_components<AI_宇宙豆ai>().size(), 0u);
}

}  // namespace
}  // namespace lb::test
