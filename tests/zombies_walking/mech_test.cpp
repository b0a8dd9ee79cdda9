// The eradicator mech: its stop lines, its choice of action, the stomp's rows, the hit
// proxies in the rows above it, the summon (and nothing from an empty list), and the
// look of its body by HP.
#include <cmath>
#include <set>

#include "core/row_trigger.h"
#include "projectiles/projectile_record.h"
#include "units/zombies_walking/eradicator_mech.h"
#include "zombie_fixture.h"

namespace lb::test {
namespace {

// Drives one mech through a test world and checks what its fields, its animation events and the
// spawned objects show afterwards. 放机甲 places the mech and fills m (its behaviour) and d (its unit
// record), which the tests then read and write directly. Many tests don't wait for a clip: they
// write a timer or state into the record, or pass an event name to 响应_事件响应_按名, and look at the
// result. A test needs a placed mech before it touches m or d, and steps the world where the mech
// must act by itself.
class 机甲 : public 僵尸夹具 {
 protected:
  AI_根除者僵尸机甲ai* 放机甲(float x, int row = 3, float facing = -1) {
    Object* o = w->instantiate("Obj_根除者僵尸机甲", Vec3(x, 0, 0));
    d = o->get<Data_单位主属性>();
    d->判断_行 = row;
    d->判断_前进方向 = d->判断_当前方向 = facing;
    gm->单位集_添加(row, d);
    m = o->get<AI_根除者僵尸机甲ai>();
    m->召唤间隔_上限 = 1e6f;  // no summons unless a test asks for them
    return m;
  }
  // The height is forced to 0 whatever the row, so plants in different rows are told apart by
  // their row number alone.
  Data_单位主属性* 植物在(float x, int row) {
    auto* p = 植物(x, row);
    p->transform().set_position(Vec3(x, 0, 0));
    return p;
  }
  // Creates a row object at height y. The proxy test places these before the mech, so that they
  // exist when the mech takes its first step.
  void 行区域(float y) {
    Object* o = w->create("行");
    o->transform().set_position(Vec3(0, y, 0));
    o->add_component<Data_行单位集主属性>();
  }
  AI_根除者僵尸机甲ai* m = nullptr;
  Data_单位主属性* d = nullptr;
};

struct 停止例 {
  float 朝向, 起点, 终点;
};

TEST_F(机甲, WalksInToItsStopLineAndNeverWalksFromInsideIt) {
  // Facing -1 from 15 the mech walks to 12.5, and facing 1 it mirrors this. Starting at 10 or -11
  // it is already inside its line and must stay there.
  const 停止例 例[] = {{-1, 15, 12.5f}, {1, -15, -12.5f}, {-1, 10, 10}, {1, -11, -11}};
  for (const 停止例& c : 例) {
    SCOPED_TRACE(c.起点);
    // GoogleTest runs SetUp once per test, so each case calls it again; 放机甲 then points m and d at
    // the new mech.
    SetUp();
    放机甲(c.起点, 3, c.朝向);
    bool walked = false;
    for (int i = 0; i < 60 * 40; ++i) {
      w->step();
      walked |= d->状态机_状态 == "walk";
    }
    EXPECT_EQ(walked, c.起点 != c.终点);
    EXPECT_NEAR(d->transform().position().x, c.终点, 0.02f);
  }
}

TEST_F(机甲, SummonWinsWhenBothTimersAreFullAndTheAttackFollowsAfterIt) {
  放机甲(12.5f);
  植物在(5, 3);
  w->step();
  // Lowering the limit from 1e6 to the timer's own value makes the summon due in the next step,
  // together with the attack.
  m->召唤间隔_上限 = 5;
  m->召唤间隔 = 5;
  d->攻击_间隔 = d->攻击_间隔上限;
  w->step();
  EXPECT_EQ(d->状态机_状态, "attack_zh");
  EXPECT_LT(m->召唤间隔, 0.05f);  // reset, then a frame of growth
  m->响应_事件响应_按名("ATTACK_ZH_END");
  EXPECT_EQ(d->状态机_状态, "stand");
  // The summon leaves the attack timer full, so an attack follows from standing. The gun is ruled
  // out here because the plant is only 7.5 away.
  for (int i = 0; i < 60 && d->状态机_状态 == "stand"; ++i) w->step();
  EXPECT_TRUE(d->状态机_状态 == "attack_dd" || d->状态机_状态 == "attack_jz") << d->状态机_状态;
}

TEST_F(机甲, GunIgnoresUnitsWithinTwelveAndAimsThreeShortOfAFarOne) {
  放机甲(12.5f);
  植物在(5, 3);  // 7.5 away: only the missiles and the stomp reach it
  std::set<std::string> seen;
  for (int k = 0; k < 40; ++k) {
    // Refilling the timer and forcing "stand" makes the mech choose anew in every pass, so forty
    // choices are collected without playing a clip.
    d->攻击_间隔 = d->攻击_间隔上限;
    d->状态机_状态 = "stand";
    w->step();
    seen.insert(d->状态机_状态);
  }
  EXPECT_EQ(seen.count("attack_qp"), 0u);
  EXPECT_EQ(seen.count("attack_dd"), 1u);
  EXPECT_EQ(seen.count("attack_jz"), 1u);

  SetUp();
  放机甲(12.5f);
  // From 12.5 to -2 is 14.5, beyond the gun's minimum of twelve, and the expected aim is -2 + 3 =
  // 1.
  auto* far = 植物在(-2, 4);
  for (int k = 0; k < 40 && d->状态机_状态 != "attack_qp"; ++k) {
    d->攻击_间隔 = d->攻击_间隔上限;
    d->状态机_状态 = "stand";
    w->step();
  }
  ASSERT_EQ(d->状态机_状态, "attack_qp");
  EXPECT_FLOAT_EQ(m->枪炮攻击位置.x, far->transform().position().x + 3);
  EXPECT_LT(d->攻击_间隔, 0.05f);
}

// Every attack ends in "stand" on its clip's end; the gun, the missiles and the stamp
// empty the attack timer as they end, the summon and the plain attack keep it.
TEST_F(机甲, ItsAttacksEndStandingTheGunMissilesAndStampEmptyingTheTimer) {
  struct 例 {
    const char* 状态;
    const char* 事件;
    bool 清间隔;
  };
  for (const 例& e : {例{"attack_qp", "ATTACK_QP_END", true}, 例{"attack_dd", "ATTACK_DD_END", true},
                      例{"attack_jz", "ATTACK_JZ_END", true}, 例{"attack_zh", "ATTACK_ZH_END", false},
                      例{"attack", "ATTACK_END", false}}) {
    SCOPED_TRACE(e.事件);
    SetUp();
    放机甲(12.5f);
    w->step();
    d->状态机_状态 = e.状态;
    // A value other than zero lets the check tell an emptied timer from a kept one.
    d->攻击_间隔 = 0.5f;
    m->响应_事件响应_按名(e.事件);
    EXPECT_EQ(d->状态机_状态, "stand");
    EXPECT_FLOAT_EQ(d->攻击_间隔, e.清间隔 ? 0 : 0.5f);
  }
}

struct 踩踏例 {
  int 行;
  std::set<int> 踩到;
};

TEST_F(机甲, StompReachesItsRowAndTheTwoAboveWithinTenButNotItsTarget) {
  // Rows above have lower numbers: a mech in row 5 reaches 5, 4 and 3, while in row 1 there is
  // nothing above to add.
  const 踩踏例 例[] = {{1, {1}}, {2, {1, 2}}, {3, {1, 2, 3}}, {5, {3, 4, 5}}};
  for (const 踩踏例& c : 例) {
    SCOPED_TRACE(c.行);
    SetUp();
    放机甲(10, c.行);
    std::vector<Data_单位主属性*> ps;
    for (int r = 1; r <= 5; ++r) ps.push_back(植物在(3, r));
    // This comes to x = -0.8, which is 10.8 from the mech and so just out of reach.
    auto* out_of_reach = 植物在(10 - 10 - 0.3f - 0.5f, c.行);
    auto* target = 植物在(4, c.行);
    w->step();
    // Set after the step, so the test decides which plant is the target. It stands 6 away in the
    // mech's own row, so only being the target spares it.
    d->判断_当前目标 = Ref<Data_单位主属性>(target);
    m->响应_事件响应_按名("ATTACK_JZ");
    for (int r = 1; r <= 5; ++r)
      EXPECT_EQ(ps[r - 1]->生命值_当前值 < 300, c.踩到.count(r) == 1) << "row " << r;
    EXPECT_FLOAT_EQ(out_of_reach->生命值_当前值, 300);
    EXPECT_FLOAT_EQ(target->生命值_当前值, 300);
    EXPECT_FLOAT_EQ(ps[c.行 - 1]->生命值_当前值, 300 - 3 * d->攻击_伤害值);
  }
}

TEST_F(机甲, ProxiesOnlyInRowsMoreThanOneAndLessThanSixAbove) {
  // The mech stands at height 0, so these are distances above it. Rows at exactly 1 and exactly 6
  // get no proxy: both bounds are exclusive.
  for (float dy : {-2.0f, 0.5f, 1.0f, 1.5f, 3.0f, 5.9f, 6.0f, 7.5f}) 行区域(dy);
  放机甲(10);
  w->step();
  std::set<float> ys;
  for (auto* r : w->find_components<Data_单位主属性>())
    if (r->标签 == "根除者伤害判断") {
      ys.insert(r->transform().position().y);
      EXPECT_EQ(r->替受伤害_判定点.get(), d);
      EXPECT_TRUE(r->判断_Boss);
      EXPECT_EQ(r->判断_阵营, d->判断_阵营);
    }
  EXPECT_EQ(ys, (std::set<float>{1.5f, 3.0f, 5.9f}));
}

TEST_F(机甲, SummonPlacesThreeUnitsOnCellsInReachAndNothingFromAnEmptyList) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty);
    SetUp();
    // With the mech at 10, the cells at 6.3 and 8.4 are within 5 of it and the one at 2 is not.
    // Three summons on two cells means that a cell can be used twice.
    for (float x : {6.3f, 8.4f, 2.0f}) {
      Object* c = w->create("格子");
      c->set_tag("地图格子");
      c->transform().set_position(Vec3(x, 0.5f, 0));
    }
    放机甲(10);
    if (empty) m->召唤僵尸.clear();
    w->step();
    // Counted after the first step, so units that the step itself creates are not taken for
    // summons.
    const auto before = w->find_components<Data_单位主属性>().size();
    忘记音效();
    m->响应_事件响应_按名("ATTACK_ZH");
    w->step();
    const auto made = w->find_components<Data_单位主属性>().size() - before;
    EXPECT_EQ(made, empty ? 0u : 3u);
    EXPECT_EQ(新音效("音效_机甲召唤"), empty ? 0 : 1);
    for (auto* r : w->find_components<Data_单位主属性>()) {
      // Skips the plants, the mech and its proxies, leaving the summoned units.
      if (r->判断_阵营 != 2 || r == d || r->标签 == "根除者伤害判断") continue;
      EXPECT_GE(r->transform().position().x, 10 - 5.0f);
      EXPECT_EQ(r->判断_前进方向, d->判断_前进方向);
    }
  }
}

// Shots as the record carries them; the shot behaviours fly them elsewhere.
TEST_F(机甲, GunStrafesFromShortOfItsUnitAndMissilesKeepTheirTargetThroughASalvo) {
  放机甲(12.5f);
  for (TemplateRef* t : {&m->子弹_枪炮, &m->子弹_导弹}) {
    t->name = "BT_测试浪";
    t->tpl = w->content().find_template("BT_测试浪");
  }
  auto* far = 植物在(-2, 4);
  far->判断_高度 = 0.5f;
  w->step();
  // The aim is written by hand, so the first shot goes to x = 1, the next to 0.7 and the third to
  // 0.4, leaving 0.1.
  m->枪炮攻击位置 = Vec3(1, far->transform().position().y, 0);
  m->枪炮攻击高度 = far->判断_高度;
  忘记音效();
  for (int k = 0; k < 3; ++k) m->响应_事件响应_按名("ATTACK_QP");
  EXPECT_EQ(新音效("音效_机甲枪炮"), 3);
  EXPECT_FLOAT_EQ(m->枪炮攻击位置.x, 1 - 3 * 0.3f);  // the aim walks on towards the plants
  auto shots = w->find_components<Data_子弹主属性>();
  ASSERT_EQ(shots.size(), 3u);
  const Vec3 p = d->transform().position();
  for (size_t k = 0; k < shots.size(); ++k) {
    Data_子弹主属性* b = shots[k];
    const Vec3 from = b->transform().position();
    EXPECT_FLOAT_EQ(from.x, p.x - 7);
    EXPECT_FLOAT_EQ(from.y, p.y + 3);
    EXPECT_FLOAT_EQ(b->攻击_伤害值, d->攻击_伤害值 * 0.2f);
    EXPECT_FLOAT_EQ(b->移动_移动速度, 25);
    EXPECT_FLOAT_EQ(b->判断_高度, 10);
    const Vec2 aim(1 - 0.3f * static_cast<float>(k) - from.x, far->transform().position().y - from.y);
    // For the first shot, from (5.5, 3) to (1, 0), this is about 5.41, or 0.22 s at speed 25. In
    // that time the shot must sink from height 10 to 0.5.
    const float dist = std::sqrt(aim.x * aim.x + aim.y * aim.y);
    EXPECT_NEAR(b->移动_方向.x, aim.x / dist, 1e-5);
    EXPECT_NEAR(b->移动_方向.y, aim.y / dist, 1e-5);
    // It reaches the aim height on arrival.
    EXPECT_NEAR(b->判断_高度 + b->移动_高度速度 * dist / 25, far->判断_高度, 1e-3);
  }

  // Clears the gun's shots so that the counts below see missiles only.
  for (auto* b : shots) w->destroy(&b->object());
  w->step();
  d->判断_当前目标 = Ref<Data_单位主属性>(far);
  for (int k = 0; k < 2; ++k) m->响应_事件响应_按名("ATTACK_DD");
  EXPECT_EQ(d->判断_当前目标.get(), far);
  shots = w->find_components<Data_子弹主属性>();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_FLOAT_EQ(shots[0]->攻击_伤害值, d->攻击_伤害值 * 1.5f);
  EXPECT_FLOAT_EQ(shots[0]->移动_移动速度, 20);
  EXPECT_FLOAT_EQ(shots[0]->transform().position().x, p.x - 2);
  // The target gone, the next missile picks another valid unit, or fires nothing.
  w->destroy(&far->object());
  w->step();
  m->响应_事件响应_按名("ATTACK_DD");
  EXPECT_EQ(w->find_components<Data_子弹主属性>().size(), 2u);
  auto* other = 植物在(0, 2);
  w->step();
  m->响应_事件响应_按名("ATTACK_DD");
  EXPECT_EQ(d->判断_当前目标.get(), other);
  EXPECT_EQ(w->find_components<Data_子弹主属性>().size(), 3u);
}

TEST_F(机甲, BodyShowsItsDamageAtOnceAndDiesOnlyFromDamage) {
  放机甲(12.5f);
  Armature* arm = m->骨架();
  w->step();
  // A fifth of full HP must bring all three slots to look 2 within a single step.
  d->生命值_当前值 = d->生命值_上限值 * 0.2f;
  w->step();
  for (const char* slot : {"身体", "右后脚", "右前脚"}) EXPECT_EQ(arm->display_index(slot), 2) << slot;
  const float hp = d->生命值_当前值;
  w->run_frames(120);
  EXPECT_FLOAT_EQ(d->生命值_当前值, hp);  // no bleed
  d->生命值_当前值 = 0;
  w->step();
  EXPECT_EQ(d->状态机_状态, "death");
}

}  // namespace
}  // namespace lb::test
