// The king mushroom: the guards it summons on the free ground cells beside it (right,
// left, below, above) and where it summons none, and its buff of every mushroom of its
// camp on the field, which it gives only awake and with a visual only where the buff had
// run out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "battlefield/grid.h"
#include "effects/status_visual.h"
#include "field_fixture.h"
#include "units/plant_sleep.h"
#include "units/plants_close/king_mushroom.h"

namespace lb::test {
namespace {

// Centre of a column or row, both counted from 1: columns run from -8.4 to 8.4 in steps of 2.1,
// rows from 4.0 down to -6.0 in steps of 2.5.
float 列x(int c) { return -8.4f + 2.1f * static_cast<float>(c - 1); }
float 行y(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }

// Fixture that lays out a lawn of five rows and nine columns, puts a king on one cell and reads
// the guards' positions back as cells.
class 国王 : public 场上夹具 {
 protected:
  // The field's cells, as the battle scenes lay them out.
  void 格子(const std::function<void(int, int, Data_地图格子&)>& f = {}) {
    for (int r = 1; r <= 5; ++r)
      for (int c = 1; c <= 9; ++c) {
        // The cell object sits 0.5 above the height at which units of that row stand. The callback
        // receives column first, then row.
        Object* o = w->instantiate("Obj_地图格子", Vec3(列x(c), 行y(r) + 0.5f, 0));
        if (f) f(c, r, *o->get<Data_地图格子>());
      }
  }
  Data_单位主属性* 王(int c, int r, const std::function<void(Data_单位主属性&)>& f = {}) {
    Data_单位主属性* k = 放("Obj_国王菇", 列x(c), r, 行y(r));
    // The callback edits the king before another frame runs, so its summoning already sees the
    // changed camp, direction or save flag.
    if (f) f(*k);
    return k;
  }
  // Where the guards stand, as (column, row).
  std::vector<std::pair<int, int>> 侍卫() const {
    std::vector<std::pair<int, int>> out;
    for (auto* d : w->find_components<Data_单位主属性>()) {
      if (d->标签 != "侍卫菇") continue;
      const Vec3 p = d->transform().position();
      // The inverse of 列x and 行y, rounded to the nearest cell: x = -4.2 gives 4.2 / 2.1 = 2, plus
      // 1 is column 3.
      out.push_back({static_cast<int>(std::lround((p.x + 8.4f) / 2.1f)) + 1, static_cast<int>(std::lround((4.0f - p.y) / 2.5f)) + 1});
    }
    // Sorted by column, then row, so the order of summoning does not matter. The expected lists
    // have to be written in the same order.
    std::sort(out.begin(), out.end());
    return out;
  }
};

using 格 = std::vector<std::pair<int, int>>;

TEST_F(国王, ItSummonsAGuardOnEachFreeGroundCellBesideIt) {
  struct 例 {
    const char* 说明;
    int c, r;
    std::function<void()> 布置;  // what stands or lies around it first
    格 侍卫;
  };
  // Returns a deferred placement, since the plant may only be put down after the case has rebuilt
  // its field. It copies its arguments because it runs after this call has returned.
  auto 放在 = [this](const char* tpl, int c, int r) { return [=, this] { 放(tpl, 列x(c), r, 行y(r)); }; };
  // Corners lose the two neighbours that lie off the lawn. An ordinary plant blocks its cell,
  // while a ground cover or a shell leaves room for a guard.
  const 例 表[] = {
      {"in the middle of the lawn", 5, 3, {}, {{4, 3}, {5, 2}, {5, 4}, {6, 3}}},
      {"in the top left corner", 1, 1, {}, {{1, 2}, {2, 1}}},
      {"in the bottom right corner", 9, 5, {}, {{8, 5}, {9, 4}}},
      {"beside an ordinary plant", 5, 3, 放在("Obj_豌豆射手", 6, 3), {{4, 3}, {5, 2}, {5, 4}}},
      {"beside a ground cover", 5, 3, 放在("Obj_全息花圈", 6, 3), {{4, 3}, {5, 2}, {5, 4}, {6, 3}}},
      {"beside a shell", 5, 3, 放在("Obj_南瓜罩", 4, 3), {{4, 3}, {5, 2}, {5, 4}, {6, 3}}},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    格子();
    if (e.布置) e.布置();
    // The neighbour gets a frame of its own before the king arrives and looks for free cells.
    w->step();
    王(e.c, e.r);
    跑(2);
    EXPECT_EQ(侍卫(), e.侍卫);
  }
}

TEST_F(国王, NoGuardOnWaterNorForAKingBroughtBackByTheEndlessSave) {
  // Rows 3 and 4 a pool from column 3 on, as the backyard.
  格子([](int c, int r, Data_地图格子& g) {
    if ((r == 3 || r == 4) && c >= 3) {
      g.格子类型_地面可放置 = false;
      g.格子类型_水中可放置 = true;
    }
  });
  // The king stands just above the pool: (3, 3) below it is water, while its other three
  // neighbours are land.
  王(3, 2);
  跑(2);
  EXPECT_EQ(侍卫(), (格{{2, 2}, {3, 1}, {4, 2}})) << "the cell below is water";
  SetUp();
  格子();
  王(5, 3, [](Data_单位主属性& k) { k.无尽创建 = true; });
  跑(2);
  EXPECT_TRUE(侍卫().empty());
}

TEST_F(国王, ItsGuardsTakeItsCampAndDirection) {
  格子();
  王(5, 3, [](Data_单位主属性& k) {
    k.设置阵营(2);
    k.判断_前进方向 = -1;
  });
  跑(2);
  int n = 0;
  for (auto* d : w->find_components<Data_单位主属性>())
    if (d->标签 == "侍卫菇") {
      ++n;
      EXPECT_EQ(d->判断_阵营, 2);
      EXPECT_EQ(d->判断_前进方向, -1);
    }
  // Without this count the checks inside the loop would pass even if no guard had been summoned.
  EXPECT_EQ(n, 4);
}

TEST_F(国王, AwakeItBuffsEveryOrdinaryVisibleMushroomOfItsCampOnTheField) {
  struct 例 {
    const char* 说明;
    std::function<void(Data_单位主属性&)> 设置;
    bool 施法, 受福;
  };
  // The unit starts as an ordinary mushroom of the king's camp and each case changes one property.
  // Casting and buffing are expected separately, because a unit without a body makes the king cast
  // but receives nothing.
  const 例 表[] = {
      {"a mushroom far away in another row", {}, true, true},
      {"no mushroom", [](Data_单位主属性& d) { d.种族_蘑菇 = false; }, false, false},
      {"of the other camp", [](Data_单位主属性& d) { d.设置阵营(2); }, false, false},
      {"no ordinary plant", [](Data_单位主属性& d) { d.种植判断_普通 = false; }, false, false},
      {"hidden from units", [](Data_单位主属性& d) { d.状态_全息花圈 = 100; }, false, false},
      {"no body: cast for, never buffed", [](Data_单位主属性& d) { d.特性_非实体单位 = true; }, true, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    gm->游戏属性_白天 = false;
    Data_单位主属性* k = 王(1, 1);
    // A full timer lets the king cast at once instead of after a whole interval.
    k->攻击_间隔 = k->攻击_间隔上限;
    Data_单位主属性* m = 敌人(8, 5, 1000, 1);
    m->种族_蘑菇 = m->种植判断_普通 = true;
    if (e.设置) e.设置(*m);
    跑(秒(2));
    // Casting restarts the timer, so within these 2 s it can only read below 3 if the king has
    // cast.
    EXPECT_EQ(k->攻击_间隔 < 3, e.施法);
    // The buff lasts 10 s, so after a cast in this 2 s run more than 8 must be left.
    EXPECT_EQ(m->状态_国王菇BUFF > 8, e.受福);
    EXPECT_EQ(w->find_components<TX_国王菇Buff>().size(), e.受福 ? 1u : 0u);
    if (e.受福) {
      EXPECT_FLOAT_EQ(m->属性修正_伤害值, 1.3f);
    }
    EXPECT_EQ(k->状态_国王菇BUFF, 0) << "never itself";
  }
}

TEST_F(国王, AsleepItNeitherFillsItsTimerNorBuffsWokenItBuffsAndRenewsWithoutASecondVisual) {
  gm->游戏属性_白天 = true;
  Data_单位主属性* k = 王(1, 1);
  Data_单位主属性* m = 敌人(8, 5, 1000, 1);
  m->种族_蘑菇 = m->种植判断_普通 = true;
  Data_单位主属性* 仍受福 = 敌人(4, 2, 1000, 1);
  仍受福->种族_蘑菇 = 仍受福->种植判断_普通 = true;
  // Long enough to outlast the 12 s of sleep, so this unit never drops to the state of one without
  // the buff.
  仍受福->状态_国王菇BUFF = 30;
  跑(秒(12));
  EXPECT_EQ(k->状态机_状态, "sj");
  EXPECT_FLOAT_EQ(k->攻击_间隔, 0) << "its timer stands while it sleeps";
  EXPECT_EQ(m->状态_国王菇BUFF, 0);
  ASSERT_TRUE(睡眠_咖啡豆唤醒(*k));
  // 15 outlasts the 11.5 s that follow, so the buff is still running whenever the king casts.
  // Without renewal only about 3.5 would be left, so a value above 8 proves the cast raised it.
  仍受福->状态_国王菇BUFF = 15;  // still running when the king casts
  跑(秒(11.5f));
  EXPECT_EQ(k->状态机_状态, "stand");
  EXPECT_GT(m->状态_国王菇BUFF, 8);
  EXPECT_GT(仍受福->状态_国王菇BUFF, 8) << "its running buff raised to 10";
  EXPECT_EQ(w->find_components<TX_国王菇Buff>().size(), 1u) << "a visual for the one whose buff had run out";
}

}  // namespace
}  // namespace lb::test
