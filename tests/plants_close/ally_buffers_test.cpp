// The ally buffers: which allies start a casting and which a casting blesses (the
// verbena's allies two rows away are blessed but never start one), what each blessing
// does while it runs, the orchid's refresh of a running blessing, the angel cotton's
// heal, and the sprout's lob at a melee ally ahead, which blesses it where it lands and
// nobody when the ally is gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "effects/status_visual.h"
#include "field_fixture.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "projectiles/lob_shot.h"
#include "units/plants_close/ally_buffers.h"

namespace lb::test {
namespace {

class 祝福 : public 场上夹具 {
 protected:
  // An ordinary ally of camp 1 made in code, male unless told otherwise.
  Data_单位主属性* 友(float x, int 行, const std::function<void(Data_单位主属性&)>& f = {}) {
    Data_单位主属性* d = 敌人(x, 行, 1000, 1);
    d->种植判断_普通 = true;
    d->攻击_伤害值 = 100;
    if (f) f(*d);
    return d;
  }
  // The sounds of one clip playing now.
  int 音效(const std::string& clip) const {
    int n = 0;
    for (auto* a : w->find_components<AudioSource>()) n += a->clip.name == clip;
    return n;
  }
};

// ---- verbena ----

TEST_F(祝福, VerbenaStartsForAnAllyWithinOneRowAndBlessesThoseTwoRowsAwayToo) {
  using F = std::function<void(Data_单位主属性&)>;
  const F 雌 = [](Data_单位主属性& d) { d.判断_雌性 = true; d.判断_雄性 = false; };
  const F 无性 = [](Data_单位主属性& d) { d.判断_雄性 = false; };
  struct 例 {
    const char* 说明;
    float x;
    int 行;
    F 设置;
    bool 施法;  // the verbena casts (its timer restarts)
    bool 受福;
  };
  const 例 表[] = {
      {"a male plant beside it", 2, 3, {}, true, true},
      {"a female plant a row below", 2, 4, 雌, true, true},
      {"a plant a row above, at the edge of its reach", 4.3f, 2, {}, true, true},
      // Its search gathers only the rows beside its own, though its test would take row ± 2.
      {"alone two rows away: never starts a casting", 2, 5, {}, false, false},
      {"past its reach", 4.5f, 3, {}, false, false},
      {"neither male nor female", 2, 3, 无性, false, false},
      {"no ordinary plant", 2, 3, [](Data_单位主属性& d) { d.种植判断_普通 = false; }, false, false},
      {"of the other camp", 2, 3, [](Data_单位主属性& d) { d.设置阵营(2); }, false, false},
      {"hidden from units", 2, 3, [](Data_单位主属性& d) { d.特性_无法被单位检测 = true; }, false, false},
      {"blessed for 5 s more", 2, 3, [](Data_单位主属性& d) { d.状态_美人樱BUFF = 5; }, false, false},
      {"blessed for 0.9 s more", 2, 3, [](Data_单位主属性& d) { d.状态_美人樱BUFF = 0.9f; }, true, true},
      {"no body: cast for, never blessed", 2, 3, [](Data_单位主属性& d) { d.特性_非实体单位 = true; }, true, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* v = 放("Obj_美人樱", 0, 3);
    Data_单位主属性* u = 友(e.x, e.行, e.设置);
    // A hidden plant keeps hiding while the case runs.
    const bool 隐藏 = u->特性_无法被单位检测;
    for (int i = 0; i < 秒(1.2f); ++i) {
      if (隐藏) u->状态_全息花圈 = 10;
      w->step();
    }
    EXPECT_EQ(v->攻击_间隔 < 1.5f, e.施法);
    EXPECT_EQ(u->状态_美人樱BUFF > 4.5f, e.受福) << u->状态_美人樱BUFF;
  }
}

TEST_F(祝福, VerbenaCastingForOneRowAwayReachesTheAllyTwoRowsAway) {
  Data_单位主属性* v = 放("Obj_美人樱", 0, 3);
  Data_单位主属性* 远 = 友(1, 1);
  跑(秒(2));
  ASSERT_GE(v->攻击_间隔, v->攻击_间隔上限) << "the ally two rows away alone starts nothing";
  EXPECT_EQ(远->状态_美人樱BUFF, 0);
  Data_单位主属性* 近 = 友(-1, 4);
  跑(秒(2));
  EXPECT_GT(近->状态_美人樱BUFF, 4.5f);
  EXPECT_GT(远->状态_美人樱BUFF, 4.5f) << "blessed by the casting the near one started";
  EXPECT_EQ(w->find_components<TX_美人樱Buff>().size(), 2u) << "one visual each";
}

TEST_F(祝福, TheVerbenasBlessingByKindOfPlant) {
  struct 例 {
    const char* 说明;
    bool 雄, 雌, 花;
    float 伤害抗性, 伤害, 全局速度;
  };
  const 例 表[] = {
      {"a male takes a quarter less", true, false, false, 0.75f, 1, 1},
      {"a female deals a quarter more", false, true, false, 1, 1.25f, 1},
      {"a male flower also acts a quarter faster", true, false, true, 0.75f, 1, 1.25f},
      {"male and female: both", true, true, false, 0.75f, 1.25f, 1},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    放("Obj_美人樱", 0, 3);
    Data_单位主属性* u = 友(2, 3, [&](Data_单位主属性& d) {
      d.判断_雄性 = e.雄;
      d.判断_雌性 = e.雌;
      d.种族_花朵 = e.花;
    });
    跑(秒(2));
    ASSERT_GT(u->状态_美人樱BUFF, 0);
    EXPECT_FLOAT_EQ(u->状态_伤害抗性, e.伤害抗性);
    EXPECT_FLOAT_EQ(u->属性修正_伤害值, e.伤害);
    EXPECT_FLOAT_EQ(u->属性修正_全局速度, e.全局速度);
  }
}

// ---- butterfly orchid ----

TEST_F(祝福, OrchidReachesOneRowEachSideAndItsCastingRefreshesRunningBlessings) {
  Data_单位主属性* o = 放("Obj_蝴蝶兰", 0, 3);
  Data_单位主属性* 下 = 友(2, 4);
  Data_单位主属性* 远行 = 友(0, 5);
  Data_单位主属性* 仍受福 = 友(-2, 2, [](Data_单位主属性& d) { d.状态_蝴蝶兰加速 = 3; });
  Data_单位主属性* 远 = 友(2.5f, 3);
  跑(秒(1.2f));
  EXPECT_LT(o->攻击_间隔, 1.5f);
  EXPECT_GT(下->状态_蝴蝶兰加速, 4);
  EXPECT_GT(仍受福->状态_蝴蝶兰加速, 3.5f) << "refreshed to 5 s by the casting";
  EXPECT_EQ(远行->状态_蝴蝶兰加速, 0) << "two rows away";
  EXPECT_EQ(远->状态_蝴蝶兰加速, 0) << "past its reach";
  EXPECT_EQ(w->find_components<TX_蝴蝶兰Buff>().size(), 1u) << "no second visual for the refreshed one";
  EXPECT_FLOAT_EQ(下->属性修正_全局速度, 1.4f);
}

// ---- angel cotton ----

TEST_F(祝福, AngelCottonHealsUpToTheMaximumAndBlessesEveryAllyOfItsRowInReach) {
  struct 例 {
    const char* 说明;
    float 生命, x;
    int 行;
    float 之后;
    bool 受福, 治疗特效;
  };
  const 例 表[] = {
      {"a wounded ally: 300 back", 500, 2, 3, 800, true, true},
      {"1 below its maximum: 1 back, with the heal", 999, 2, 3, 1000, true, true},
      {"at full HP: the blessing alone", 1000, 2, 3, 1000, true, false},
      {"in the next row", 500, 2, 4, 500, false, false},
      {"past its reach", 500, 4.5f, 3, 500, false, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* c = 放("Obj_天使棉", 0, 3);
    c->攻击_间隔 = c->攻击_间隔上限;
    Data_单位主属性* u = 友(e.x, e.行, [&](Data_单位主属性& d) { d.生命值_当前值 = e.生命; });
    bool 特效 = false, 声 = false;
    for (int i = 0; i < 秒(2); ++i) {
      w->step();
      特效 = 特效 || !w->find_components<TX_动画特效>().empty();
      声 = 声 || 音效("音效_天使棉治疗") > 0;
    }
    EXPECT_FLOAT_EQ(u->生命值_当前值, e.之后);
    EXPECT_EQ(u->状态_天使棉BUFF > 6, e.受福);
    EXPECT_EQ(特效, e.治疗特效);
    EXPECT_EQ(声, e.治疗特效);
    if (e.受福) {
      EXPECT_FLOAT_EQ(u->状态_物理抗性, 0.7f);
    }
  }
}

TEST_F(祝福, AngelCottonCastsEveryTimeItsTimerFillsWhileAnAllyStandsInReach) {
  Data_单位主属性* c = 放("Obj_天使棉", 0, 3);
  c->攻击_间隔 = c->攻击_间隔上限;
  Data_单位主属性* u = 友(1, 3, [](Data_单位主属性& d) { d.生命值_上限值 = 5000; d.生命值_当前值 = 100; });
  // Its timer restarts near 0 after each casting: one at once, then one per bound.
  跑(秒(1.5f + 2 * c->攻击_间隔上限 + 1));
  EXPECT_FLOAT_EQ(u->生命值_当前值, 100 + 3 * 300);
}

// ---- little-brother sprout ----

TEST_F(祝福, SproutLobsOnlyAtAnOrdinaryMeleeAllyAheadInItsRowAndBlessesItWhereItLands) {
  using F = std::function<void(Data_单位主属性&)>;
  const F 近战 = [](Data_单位主属性& d) { d.判断_近战 = true; };
  struct 例 {
    const char* 说明;
    float x;
    int 行;
    F 设置;
    bool 投;
  };
  const 例 表[] = {
      {"a melee ally ahead", 4, 3, 近战, true},
      {"a melee ally behind", -2, 3, 近战, false},
      {"a melee ally in the next row", 4, 4, 近战, false},
      {"a melee ally past its reach", 7, 3, 近战, false},
      {"an ally that is no melee plant", 4, 3, {}, false},
      {"a melee ally blessed for long", 4, 3, [](Data_单位主属性& d) { d.判断_近战 = true; d.状态_小弟芽BUFF = 8; }, false},
      {"a melee ally blessed for 1.5 s more", 4, 3, [](Data_单位主属性& d) { d.判断_近战 = true; d.状态_小弟芽BUFF = 1.5f; }, true},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* s = 放("Obj_小弟芽", 0, 3);
    s->攻击_间隔 = s->攻击_间隔上限;
    Data_单位主属性* u = 友(e.x, e.行, e.设置);
    bool 投了 = false;
    for (int i = 0; i < 秒(3); ++i) {
      w->step();
      投了 = 投了 || !w->find_components<BAI_小弟芽子弹ai>().empty();
    }
    EXPECT_EQ(投了, e.投);
    if (e.投) {
      EXPECT_GT(u->状态_小弟芽BUFF, 3) << "the lob landed on it";
      EXPECT_FLOAT_EQ(u->属性修正_全局速度, 1.25f);
      EXPECT_FLOAT_EQ(u->属性修正_伤害值, 1.25f);
    }
  }
}

TEST_F(祝福, ASproutsLobWhoseAllyFellInFlightBlessesNobody) {
  Data_单位主属性* s = 放("Obj_小弟芽", 0, 3);
  s->攻击_间隔 = s->攻击_间隔上限;
  Data_单位主属性* u = 友(4, 3, [](Data_单位主属性& d) { d.判断_近战 = true; });
  BAI_小弟芽子弹ai* 弹 = nullptr;
  for (int i = 0; i < 秒(2) && !弹; ++i) {
    w->step();
    auto all = w->find_components<BAI_小弟芽子弹ai>();
    if (!all.empty()) 弹 = all.front();
  }
  ASSERT_TRUE(弹);
  // One of the sprout's own pictures, never the template's by chance alone.
  const std::string 图 = 弹->图像->picture.name;
  EXPECT_TRUE(图 == "图_子弹_小弟芽" || 图 == "图_小弟芽_弹叶") << 图;
  w->destroy(&u->object());
  // Another melee ally where it comes down is no target of this lob.
  Data_单位主属性* 旁 = 友(4, 3, [](Data_单位主属性& d) { d.判断_近战 = true; d.状态_小弟芽BUFF = 4; });
  跑(秒(1.5f));
  EXPECT_TRUE(w->find_components<BAI_小弟芽子弹ai>().empty()) << "it came down";
  EXPECT_LE(旁->状态_小弟芽BUFF, 4) << "not renewed";
  EXPECT_TRUE(w->find_components<TX_小弟芽Buff>().empty());
}

}  // namespace
}  // namespace lb::test
