// The snake grass: its bite of a cut and a dose of venom, multiplied by its heads; the
// nearest enemy ahead as its target; the heads it shows; its flight to the cell behind
// it when it is killed, onto a pad or open water, and the head it gives up where that
// cell holds a plant or the field ends; the heads the endless save brings back.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battlefield/grid.h"
#include "field_fixture.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "units/plants_close/snake_grass.h"

namespace lb::test {
namespace {

// The field's layout: column c's centre and row r's base line.
float 列x(int c) { return -8.4f + 2.1f * static_cast<float>(c - 1); }
float 底线(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }

const std::vector<std::string> 第二头{"左眼1", "右眼1", "头部1", "舌头1", "身体1"};
const std::vector<std::string> 第三头{"左眼11", "右眼11", "头部11", "舌头11", "身体11"};
const std::vector<std::string> 第一头{"左眼", "右眼", "头部", "舌头", "身体"};

class 蛇草 : public 场上夹具 {
 protected:
  // A grass on column c of row r, started.
  Data_单位主属性* 草(int c, int r = 3, int 头 = 1, float 方向 = 1) {
    Data_单位主属性* d = 放("Obj_蛇草", 列x(c), r, 底线(r));
    d->状态_蛇草头 = 头;
    d->判断_前进方向 = d->判断_当前方向 = 方向;
    w->step();
    return d;
  }
  AI_蛇草ai* 行为of(Data_单位主属性* d) { return 行为<AI_蛇草ai>(d); }
  // The grid cells of the columns asked for in row r.
  void 格子(std::vector<int> 列, int r = 3) {
    for (int c : 列) w->instantiate("Obj_地图格子", Vec3(列x(c), 底线(r) + 0.5f, 0));
  }
  Data_地图格子* 格子at(int c, int r = 3) {
    for (auto* g : w->find_components<Data_地图格子>())
      if (g->transform().position().x == 列x(c) && g->transform().position().y == 底线(r) + 0.5f) return g;
    return nullptr;
  }
  // A unit standing on a cell with a body the grid finds.
  Data_单位主属性* 立(int c, int r, const std::function<void(Data_单位主属性&)>& setup) {
    Object* o = w->create("立者");
    o->set_tag("单位");
    o->transform().set_position({列x(c), 底线(r), 0});
    auto* d = o->add_component<Data_单位主属性>();
    auto* box = o->add_component<BoxCollider>();
    box->size = {0.8f, 1.2f};
    box->offset = {0, 0.6f};
    box->body = true;
    d->生命值_上限值 = d->生命值_当前值 = 300;
    setup(*d);
    return d;
  }
  // A hit that empties its HP.
  void 打倒(Data_单位主属性* d) {
    Data_单位主属性* z = 敌人(d->transform().position().x + 1, d->判断_行);
    输出::输出_伤害(&z->object(), &d->object(), d->生命值_当前值 + 50, 伤害_攻击类型::切割, 伤害_属性类型::物理,
                   伤害_弹药类型::啃食近战, false);
  }
  int 播放(const std::string& clip) const {
    int n = 0;
    for (Object* o : w->find_all_with_tag("音效"))
      if (auto* s = o ? o->get<AudioSource>() : nullptr; s && s->is_playing() && s->clip.name == clip) ++n;
    return n;
  }
  bool 直到(const std::function<bool()>& 成立, int 上限) {
    for (int i = 0; i < 上限; ++i) {
      if (成立()) return true;
      w->step();
    }
    return 成立();
  }
  static int 显示(Data_单位主属性* d, const std::string& slot) { return d->Data_Arm.get()->display_index(slot); }
  static std::optional<std::string> 控制器(Data_单位主属性* d, const std::string& slot) {
    const AnimPlayer* p = d->Data_Arm.get()->player();
    return p->display_controller(p->find_slot(slot));
  }
};

// ---- the bite ----

TEST_F(蛇草, EachBiteIsACutAndADoseOfVenomOfTheDamageTimesItsHeads) {
  struct 例 {
    int 头;
    bool 增伤;  // a damage buff of × 1.3
    float 每下;
  };
  for (const 例& e : {例{1, false, 20}, 例{2, false, 40}, 例{3, false, 60}, 例{3, true, 78}, 例{1, true, 26}}) {
    SCOPED_TRACE(testing::Message() << e.头 << " heads, buff " << e.增伤);
    SetUp();
    Data_单位主属性* g = 草(5, 3, e.头);
    if (e.增伤) 输出::输出_状态(&g->object(), "国王菇BUFF", 100);
    Data_单位主属性* z = 敌人(列x(5) + 1.2f, 3);
    ASSERT_TRUE(直到([&] { return !命中(z).empty(); }, 秒(3)));
    ASSERT_EQ(命中(z).size(), 2u) << "two hits per bite";
    const auto& a = 命中(z)[0];
    const auto& b = 命中(z)[1];
    EXPECT_FLOAT_EQ(a.伤害值, e.每下);
    EXPECT_EQ(a.攻击类型, 伤害_攻击类型::切割);
    EXPECT_EQ(a.属性类型, 伤害_属性类型::物理);
    EXPECT_EQ(a.弹药类型, 伤害_弹药类型::啃食近战);
    EXPECT_FALSE(a.穿透);
    EXPECT_FLOAT_EQ(b.伤害值, e.每下);
    EXPECT_EQ(b.攻击类型, 伤害_攻击类型::元素);
    EXPECT_EQ(b.属性类型, 伤害_属性类型::毒液);
    EXPECT_EQ(b.弹药类型, 伤害_弹药类型::啃食近战);
    EXPECT_FALSE(b.穿透);
    EXPECT_GT(z->状态_受伤, 0);
    // The timer restarts near 0 and the next bite waits for it to fill again.
    EXPECT_LE(g->攻击_间隔, 0.1f + dt);
    EXPECT_GE(g->攻击_间隔, -0.1f);
    EXPECT_EQ(播放("音效_蛇草咬1") + 播放("音效_蛇草咬2"), 1);
  }
}

TEST_F(蛇草, ABiteWithNoTargetLeftOnlyRestartsTheTimer) {
  Data_单位主属性* g = 草(5);
  g->攻击_间隔 = 1;
  行为of(g)->响应_事件响应_按名("ATTACK");
  EXPECT_GE(g->攻击_间隔, -0.1f);
  EXPECT_LE(g->攻击_间隔, 0.1f);
  EXPECT_EQ(播放("音效_蛇草咬1") + 播放("音效_蛇草咬2"), 0);
}

TEST_F(蛇草, ItTakesTheNearestEnemyAheadInItsRowAndReach) {
  // Reach 1.8 less nothing: the x gap |Δx| − the enemy's thickness.
  struct 例 {
    const char* 说明;
    float dx;
    std::function<void(Data_单位主属性&)> 设;
    bool 选中;
  };
  auto 无 = [](Data_单位主属性&) {};
  const std::vector<例> 例表{
      {"ahead in reach", 1.5f, 无, true},
      {"at the edge of reach", 1.8f, 无, true},
      {"past reach", 1.9f, 无, false},
      {"past reach but thick enough", 2.2f, [](Data_单位主属性& d) { d.判断_厚度 = 0.5f; }, true},
      {"behind", -0.5f, 无, false},
      {"low flier", 1, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::低空; }, true},
      {"low", 1, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::低矮; }, true},
      {"flat on the ground", 1, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::伏地; }, false},
      {"flier", 1, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::飞行; }, false},
      {"hidden", 1, [](Data_单位主属性& d) { d.状态_全息花圈 = 100; }, false},
      {"own camp", 1, [](Data_单位主属性& d) { d.设置阵营(1); }, false},
      {"other row", 1, [](Data_单位主属性& d) { d.判断_行 = 2; }, false},
  };
  for (const 例& e : 例表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* g = 草(5);
    // The search runs while the timer fills too.
    g->攻击_间隔 = -100;
    Data_单位主属性* z = 敌人(列x(5) + e.dx, 3);
    e.设(*z);
    for (int i = 0; i < 秒(1.5f); ++i) w->step();
    EXPECT_EQ(g->判断_当前目标.get() == z, e.选中);
  }

  // Of two in reach the nearer, whichever joined the row first.
  for (bool 近者先 : {true, false}) {
    SCOPED_TRACE(近者先 ? "nearer first" : "nearer last");
    SetUp();
    Data_单位主属性* g = 草(5);
    g->攻击_间隔 = -100;
    Data_单位主属性* 近 = nullptr;
    Data_单位主属性* 远 = nullptr;
    if (近者先) {
      近 = 敌人(列x(5) + 0.6f, 3);
      远 = 敌人(列x(5) + 1.4f, 3);
    } else {
      远 = 敌人(列x(5) + 1.4f, 3);
      近 = 敌人(列x(5) + 0.6f, 3);
    }
    for (int i = 0; i < 秒(1.5f); ++i) w->step();
    EXPECT_EQ(g->判断_当前目标.get(), 近);
    (void)远;
  }
}

// ---- heads ----

TEST_F(蛇草, ItShowsTheHeadsItCountsAndKeepsHiddenHeadsHidden) {
  struct 例 {
    int 头;
    bool 二, 三;
  };
  for (const 例& e : {例{1, false, false}, 例{2, true, false}, 例{3, true, true}}) {
    SCOPED_TRACE(e.头);
    SetUp();
    Data_单位主属性* g = 草(5, 3, e.头);  // the start-up shows them
    for (const auto& s : 第一头) EXPECT_EQ(显示(g, s), 0) << s;
    for (const auto& s : 第二头) {
      EXPECT_EQ(显示(g, s), e.二 ? 0 : -1) << s;
      EXPECT_EQ(控制器(g, s).value_or("cleared"), e.二 ? "cleared" : "null") << s;
    }
    for (const auto& s : 第三头) {
      EXPECT_EQ(显示(g, s), e.三 ? 0 : -1) << s;
      EXPECT_EQ(控制器(g, s).value_or("cleared"), e.三 ? "cleared" : "null") << s;
    }
    // Counts outside 1 to 3 leave the looks alone.
    for (int n : {0, 4}) {
      g->状态_蛇草头 = n;
      行为of(g)->头改变();
      EXPECT_EQ(显示(g, "头部1"), e.二 ? 0 : -1);
      EXPECT_EQ(显示(g, "头部11"), e.三 ? 0 : -1);
    }
  }
}

TEST_F(蛇草, TheEndlessSaveBringsItBackWithItsHeads) {
  Mannger_UI管理器& u = 界面();
  Data_单位主属性* g = 草(4, 3, 3);
  g->生命值_当前值 = 120;
  u.无尽保存数据();
  w->destroy(&g->object());
  w->step();
  u.无尽读取数据();
  w->step();
  std::vector<Data_单位主属性*> 草们;
  for (auto* d : w->find_components<Data_单位主属性>())
    if (d->标签 == "蛇草" && !d->object().destroy_pending()) 草们.push_back(d);
  ASSERT_EQ(草们.size(), 1u);
  Data_单位主属性* r = 草们[0];
  EXPECT_EQ(r->状态_蛇草头, 3);
  EXPECT_FLOAT_EQ(r->生命值_当前值, 120);
  EXPECT_EQ(显示(r, "头部1"), 0);
  EXPECT_EQ(显示(r, "头部11"), 0);
}

// ---- the flight ----

TEST_F(蛇草, KilledItFleesToTheCellBehindItOrGivesUpAHead) {
  enum class 后格 { 空, 植物, 僵尸, 外壳 };
  struct 例 {
    const char* 说明;
    int 列;
    float 方向;
    后格 占;
    int 头;
    float 新x;   // where it stands after the hit
    int 新头;    // its heads after it
    bool 逃;     // whether it is fleeing ("spell")
    bool 倒下;   // whether its next frame ends it
  };
  const std::vector<例> 例表{
      {"facing right, to the cell on its left", 5, 1, 后格::空, 1, 列x(4), 1, true, false},
      {"facing left, to the cell on its right", 5, -1, 后格::空, 2, 列x(6), 2, true, false},
      {"a zombie there does not block", 5, 1, 后格::僵尸, 1, 列x(4), 1, true, false},
      {"a shell there does not block", 5, 1, 后格::外壳, 1, 列x(4), 1, true, false},
      {"a plant there costs a head", 5, 1, 后格::植物, 3, 列x(5), 2, false, false},
      {"a plant there, last head", 5, 1, 后格::植物, 1, 列x(5), 1, false, true},
      {"the field's edge costs a head", 1, 1, 后格::空, 2, 列x(1), 1, false, false},
      {"the field's edge, last head", 1, 1, 后格::空, 1, 列x(1), 1, false, true},
      {"the other edge, facing left", 9, -1, 后格::空, 3, 列x(9), 2, false, false},
  };
  for (const 例& e : 例表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    格子({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const int 后 = e.列 - (e.方向 > 0 ? 1 : -1);
    if (e.占 == 后格::植物)
      立(后, 3, [](Data_单位主属性& d) {
        d.判断_占据格子 = true;
        d.种植判断_普通 = true;
      });
    if (e.占 == 后格::僵尸) 立(后, 3, [](Data_单位主属性& d) { d.设置阵营(2); });
    if (e.占 == 后格::外壳)
      立(后, 3, [](Data_单位主属性& d) {
        d.判断_占据格子 = true;
        d.种植判断_外壳 = true;
      });
    Data_单位主属性* g = 草(e.列, 3, e.头, e.方向);
    Ref<Data_单位主属性> 引(g);
    打倒(g);
    EXPECT_FLOAT_EQ(g->transform().position().x, e.新x);
    EXPECT_FLOAT_EQ(g->transform().position().y, 底线(3));
    EXPECT_EQ(g->状态_蛇草头, e.新头);
    EXPECT_EQ(g->状态机_状态 == "spell", e.逃);
    EXPECT_EQ(播放("音效_蛇草逃跑"), e.逃 ? 1 : 0);
    EXPECT_EQ(显示(g, "头部1"), e.新头 >= 2 ? 0 : -1);
    EXPECT_EQ(显示(g, "头部11"), e.新头 >= 3 ? 0 : -1);
    if (e.倒下) {
      EXPECT_LE(g->生命值_当前值, 0);
      w->step();
      EXPECT_FALSE(引.get()) << "destroyed by its HP check";
      continue;
    }
    EXPECT_FLOAT_EQ(g->生命值_当前值, g->生命值_上限值);
    // It keeps its row and its place in the row list.
    EXPECT_EQ(g->判断_行, 3);
    int 次 = 0;
    for (auto& r : *gm->单位集_获取(3)) 次 += r.get() == g;
    EXPECT_EQ(次, 1);
    w->step();
    EXPECT_TRUE(引.get());
  }
}

TEST_F(蛇草, TheCellItLeftIsFreeAtOnceAndTheOneItTookHoldsIt) {
  格子({3, 4, 5});
  Data_单位主属性* g = 草(5);
  ASSERT_EQ(格子at(5)->格子单位().size(), 1u);
  打倒(g);
  EXPECT_TRUE(格子at(5)->格子单位().empty());
  ASSERT_EQ(格子at(4)->格子单位().size(), 1u);
  EXPECT_EQ(格子at(4)->格子单位()[0], g);

  // Killed again while fleeing, it flees on from its new place.
  ASSERT_EQ(g->状态机_状态, "spell");
  打倒(g);
  EXPECT_FLOAT_EQ(g->transform().position().x, 列x(3));
  EXPECT_EQ(g->状态_蛇草头, 1);
  // Then nowhere is left behind it: a last head dies.
  打倒(g);
  EXPECT_FLOAT_EQ(g->transform().position().x, 列x(3));
  EXPECT_LE(g->生命值_当前值, 0);
}

TEST_F(蛇草, OntoAPadItRidesAtThePadsHeightOntoOpenWaterItMaySink) {
  for (bool 有垫 : {true, false}) {
    SCOPED_TRACE(有垫 ? "a pad behind" : "open water behind");
    SetUp();
    格子({4, 5});
    Data_单位主属性* 垫 = nullptr;
    if (有垫)
      垫 = 立(4, 3, [](Data_单位主属性& d) {
        d.判断_占据格子 = true;
        d.种植判断_底座 = true;
        d.底座_水承载 = true;
        d.判断_身高 = 0.6f;
      });
    Data_单位主属性* g = 草(5);
    g->特性_可下水 = true;  // as if it stood on a pad before
    打倒(g);
    EXPECT_FLOAT_EQ(g->transform().position().x, 列x(4));
    EXPECT_EQ(g->特性_可下水, 有垫);
    if (有垫) {
      EXPECT_FLOAT_EQ(g->判断_高度, 0.6f);
      ASSERT_EQ(垫->承载单位.size(), 1u);
      EXPECT_EQ(垫->承载单位[0].get(), g);
    } else {
      EXPECT_FLOAT_EQ(g->判断_高度, 0);
    }
  }
}

TEST_F(蛇草, OnlyADeadlyHitMakesItFleeAndTheFlightEndsOnItsClip) {
  格子({4, 5});
  Data_单位主属性* g = 草(5);
  Data_单位主属性* z = 敌人(列x(5) + 1, 3);
  输出::输出_伤害(&z->object(), &g->object(), 100, 伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::啃食近战,
                 false);
  EXPECT_FLOAT_EQ(g->生命值_当前值, 200);
  EXPECT_FLOAT_EQ(g->transform().position().x, 列x(5));

  打倒(g);
  ASSERT_EQ(g->状态机_状态, "spell");
  // A bite's clip ending under the flight does not end it; the flight's own end does.
  行为of(g)->响应_事件响应_按名("ATTACK_END");
  EXPECT_EQ(g->状态机_状态, "spell");
  ASSERT_TRUE(直到([&] { return g->状态机_状态 == "stand"; }, 秒(2)));
}

TEST_F(蛇草, ADugUpGrassDoesNotFleeFromAHitBeforeItLeaves) {
  格子({4, 5});
  Data_单位主属性* g = 草(5, 3, 2);
  Ref<Data_单位主属性> 引(g);
  g->铲除 = true;
  g->生命值_当前值 = 0;
  打倒(g);
  EXPECT_FLOAT_EQ(g->transform().position().x, 列x(5));
  EXPECT_EQ(g->状态_蛇草头, 2);
  w->step();
  EXPECT_FALSE(引.get());
}

// ---- content ----

TEST_F(蛇草, TheShippedGrassCarriesEveryHeadsPartsAndStartsWithOne) {
  Data_单位主属性* g = 草(5);
  EXPECT_EQ(g->标签, "蛇草");
  EXPECT_EQ(g->状态_蛇草头, 1);
  const AnimPlayer* p = g->Data_Arm.get()->player();
  for (const auto* set : {&第一头, &第二头, &第三头})
    for (const auto& s : *set) EXPECT_GE(p->find_slot(s), 0) << s;
}

}  // namespace
}  // namespace lb::test
