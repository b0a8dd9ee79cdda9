// The members of the zombie pattern with their shipped templates: armour taken at once
// and its hit sounds, the paper's fire and rage, the doors' twins and front-only sounds,
// the trash can's break and hold, the turtle's strike, the slime's falls, the chubby's
// swallow, the boxer's guard, the giants' crush and smash, and the supporters.
#include <cmath>
#include <functional>

#include "battlefield/battle_ui.h"
#include "battlefield/pickups.h"
#include "core/auxiliary_units.h"
#include "effects/status_visual.h"
#include "projectiles/projectile_record.h"
#include "units/zombies_walking/armoured_walkers.h"
#include "units/zombies_walking/cart_riders.h"
#include "units/zombies_walking/giants.h"
#include "units/zombies_walking/paper_door.h"
#include "units/zombies_walking/slime_chubby_boxer.h"
#include "units/zombies_walking/supporters.h"
#include "zombie_fixture.h"

namespace lb::test {

namespace {

using 弹 = 伤害_弹药类型;

void 打(Data_单位主属性* d, float dmg, 弹 am = 弹::特殊弹药, Object* by = nullptr,
       伤害_属性类型 pa = 伤害_属性类型::能量) {
  输出::输出_伤害(by, &d->object(), dmg, 伤害_攻击类型::钝伤, pa, am, false);
}

class 成员 : public 僵尸夹具 {
 public:  // the tables' makers drive it too
  // A zombie far from anything, settled into its first frames.
  AI_僵尸行为* 放僵尸(const std::string& tpl, float x = 5, int row = 1) {
    z = 僵尸(tpl, x, row);
    d = z->记录();
    arm = z->骨架();
    w->run_frames(3);
    忘记音效();
    return z;
  }
  // One frame of walking with the gait at 1; returns the distance covered.
  float 走一帧() {
    float x0 = d->transform().position().x;
    z->移动速率 = 1;
    w->step();
    return std::abs(d->transform().position().x - x0);
  }
  // Steps until the condition holds (at most two seconds); the searches are staggered.
  template <class F>
  bool 等到(F&& f, int n = 120) {
    for (int i = 0; i < n && !f(); ++i) w->step();
    return f();
  }
  bool 等目标() {
    return 等到([&] { return static_cast<bool>(d->判断_当前目标); });
  }
  Object* 攻击者在(float x) {
    Object* o = w->create("攻击者");
    o->transform().set_position(Vec3(x, 0, 0));
    return o;
  }
  // The one-shot effects playing the named armature.
  std::vector<TX_动画特效*> 特效(const std::string& 骨骼) const {
    std::vector<TX_动画特效*> out;
    for (auto* v : w->find_components<TX_动画特效>()) {
      auto* a = v->object().get_in_children<Armature>();
      if (a && a->armature.name == 骨骼 && !v->object().destroy_pending()) out.push_back(v);
    }
    return out;
  }
  AI_僵尸行为* z = nullptr;
  Data_单位主属性* d = nullptr;
  Armature* arm = nullptr;
};

// ---- armour ----

struct 防具例 {
  const char* 模板;
  const char* 槽;
  const char* 掉落图;
};

TEST_F(成员, ArmourTakenAtOnceFallsInOneFrameWithOneSoundAndOneDrop) {
  const 防具例 例[] = {
      {"Obj_路障僵尸", "路障", "图_路障僵尸_路障_2"},
      {"Obj_铁桶僵尸", "铁桶", "图_铁桶僵尸_铁桶_2"},
      {"Obj_橄榄球僵尸", "头盔", "图_橄榄球僵尸_头盔_2"},
      {"Obj_橄榄球巨尸", "头盔", "图_橄榄球巨尸_头盔_2"},
      {"Obj_铁栅门僵尸", "铁栅门", "图_铁栅门僵尸_铁栅门_2"},
      {"Obj_玻璃门僵尸", "铁栅门", "图_玻璃门僵尸_玻璃门_2"},
  };
  for (const 防具例& c : 例) {
    SCOPED_TRACE(c.模板);
    SetUp();
    放僵尸(c.模板);
    const float hp = d->生命值_当前值;
    输出::输出_防具伤害(nullptr, &d->object(), d->防具_上限值, 伤害_攻击类型::钝伤, 伤害_属性类型::能量, 弹::特殊弹药);
    w->step();
    EXPECT_EQ(d->防具_临界状态, 3);
    EXPECT_EQ(arm->display_index(c.槽), -1);
    EXPECT_EQ(新音效("音效_僵尸断肢"), 1);
    EXPECT_EQ(掉落物(c.掉落图).size(), 1u);
    EXPECT_FLOAT_EQ(d->生命值_当前值, hp);
    w->run_frames(10);
    EXPECT_EQ(新音效("音效_僵尸断肢"), 0);
    EXPECT_EQ(掉落物(c.掉落图).size(), 1u);
  }
}

TEST_F(成员, EmptySoundListsPlayNothing) {
  放僵尸("Obj_路障僵尸");
  z->音效_断肢.clear();
  static_cast<AI_头戴防具僵尸*>(z)->音效_防具.clear();
  打(d, 1, 弹::直线弹药);
  d->防具_当前值 = 0;
  d->生命值_当前值 = d->生命值_临界值;
  w->run_frames(3);
  EXPECT_EQ(d->防具_临界状态, 3);
  EXPECT_EQ(d->生命值_临界状态, 2);
  EXPECT_TRUE(新音效表().empty());
}

// A restored unit below its critical HP takes arm and head in its first frame and drops
// nothing; the armoured and paper members sound the arm's loss too, the basic zombie not.
// The head takes the armour with it, and the start-up's step and the frame's own step
// both run in that frame, so a falling piece sounds there as well (the paper silently,
// the can twice: its break and its lid; the turtle keeps its armour).
TEST_F(成员, RestoredWoundedMembersSoundTheirArmByMember) {
  const std::pair<const char*, int> 例[] = {{"Obj_普通僵尸", 1}, {"Obj_路障僵尸", 3}, {"Obj_读报僵尸", 2},
                                            {"Obj_铁栅门僵尸", 3}, {"Obj_垃圾桶僵尸", 4}, {"Obj_乌龟骑手僵尸", 2}};
  for (auto [tpl, sounds] : 例) {
    SCOPED_TRACE(tpl);
    SetUp();
    z = 僵尸(tpl, 5);
    d = z->记录();
    d->无尽创建 = true;
    d->生命值_当前值 = d->生命值_临界值 - 10;
    w->step();
    EXPECT_EQ(d->生命值_临界状态, 2);
    EXPECT_EQ(新音效("音效_僵尸断肢"), sounds);
    EXPECT_TRUE(w->find_components<Data_掉落物主属性>().empty());
  }
}

TEST_F(成员, ArmourShowsItsDamagedLooksOnTheWayDown) {
  放僵尸("Obj_路障僵尸");
  const float A = d->防具_上限值;
  const std::pair<float, int> 步[] = {{A * 0.30f, 0}, {A * 0.05f, 1}, {A * 0.32f, 2}, {A * 0.33f, -1}};
  for (auto [hit, look] : 步) {
    输出::输出_防具伤害(nullptr, &d->object(), hit, 伤害_攻击类型::钝伤, 伤害_属性类型::能量, 弹::特殊弹药);
    w->step();
    EXPECT_EQ(arm->display_index("路障"), look) << hit;
  }
}

struct 受击声例 {
  弹 弹药;
  int 声;
};

TEST_F(成员, ArmourHitSoundsOnlyForMeleeStraightAndLobbedHitsWhileItHolds) {
  const 受击声例 例[] = {{弹::啃食近战, 0}, {弹::常规近战, 1}, {弹::直线弹药, 1},
                         {弹::投掷弹药, 1}, {弹::特殊弹药, 0}, {弹::范围伤害, 0}};
  const std::pair<const char*, const char*> 成员表[] = {{"Obj_路障僵尸", "音效_路障受击"},
                                                       {"Obj_铁桶僵尸", "音效_铁桶受击1"},
                                                       {"Obj_橄榄球僵尸", "音效_头盔受击"},
                                                       {"Obj_垃圾桶僵尸", "音效_垃圾桶受击"},
                                                       {"Obj_橄榄球巨尸", "音效_头盔受击"}};
  for (auto [tpl, clip] : 成员表) {
    for (const 受击声例& c : 例) {
      SCOPED_TRACE(std::string(tpl) + " ammo " + std::to_string(static_cast<int>(c.弹药)));
      SetUp();
      放僵尸(tpl);
      打(d, 1, c.弹药);
      auto made = 新音效表();
      int n = made[clip] + made["音效_铁桶受击2"];
      EXPECT_EQ(n, c.声);
      // Once the armour is gone no hit sounds on it.
      d->防具_当前值 = 0;
      打(d, 1, c.弹药);
      made = 新音效表();
      EXPECT_EQ(made[clip] + made["音效_铁桶受击2"], 0);
    }
  }
}

TEST_F(成员, DoorsSoundOnlyForHitsFromTheFront) {
  for (const char* tpl : {"Obj_铁栅门僵尸", "Obj_玻璃门僵尸"}) {
    SetUp();
    放僵尸(tpl, 5);
    const std::string clip = std::string(tpl) == "Obj_铁栅门僵尸" ? "音效_铁门受击" : "音效_玻璃门受击";
    // Facing −1: the plants, and the front, lie at lower x.
    打(d, 1, 弹::直线弹药, 攻击者在(2));
    EXPECT_EQ(新音效(clip), 1) << tpl;
    打(d, 1, 弹::直线弹药, 攻击者在(8));
    EXPECT_EQ(新音效(clip), 0) << tpl;
  }
}

TEST_F(成员, LosingTheHeadWithArmourOnDropsTheArmourInTheNextFrame) {
  放僵尸("Obj_铁桶僵尸");
  d->生命值_当前值 = d->生命值_临界值;
  w->step();
  EXPECT_EQ(d->生命值_临界状态, 2);
  EXPECT_EQ(d->防具_临界状态, 0);
  EXPECT_EQ(掉落物("图_铁桶僵尸_铁桶_2").size(), 0u);
  w->step();
  EXPECT_EQ(d->防具_临界状态, 3);
  EXPECT_EQ(掉落物("图_铁桶僵尸_铁桶_2").size(), 1u);
}

TEST_F(成员, BleedOutRatesByMember) {
  const std::pair<const char*, float> 例[] = {{"Obj_路障僵尸", 30}, {"Obj_铁桶僵尸", 30}, {"Obj_橄榄球僵尸", 60},
                                              {"Obj_普通巨尸", 60}, {"Obj_胖墩僵尸", 60}, {"Obj_搏击手僵尸", 60},
                                              {"Obj_黑暗骑士僵尸", 60}};
  for (auto [tpl, rate] : 例) {
    SCOPED_TRACE(tpl);
    SetUp();
    放僵尸(tpl);
    d->防具_当前值 = 0;
    d->生命值_当前值 = d->生命值_临界值;
    w->run_frames(2);
    const float hp = d->生命值_当前值;
    w->run_frames(60);
    EXPECT_NEAR(hp - d->生命值_当前值, rate, 0.5f);
  }
}

// ---- paper ----

struct 读报例 {
  const char* 模板;
  float 行走, 啃食, 狂暴;
};

TEST_F(成员, FireBurnsTheWholePaperAndTheRageSpeedsWalkAndBite) {
  const 读报例 例[] = {{"Obj_读报僵尸", 6, 8, 0}, {"Obj_周刊僵尸", 4, 20, 5}};
  for (const 读报例& c : 例) {
    SCOPED_TRACE(c.模板);
    SetUp();
    放僵尸(c.模板);
    const float base = 走一帧();
    ASSERT_GT(base, 0);
    打(d, 1, 弹::直线弹药, nullptr, 伤害_属性类型::火焰);
    EXPECT_FLOAT_EQ(d->防具_当前值, 0);
    EXPECT_EQ(d->防具_临界状态, 0);  // it enrages in the next frame
    w->step();
    EXPECT_EQ(d->防具_临界状态, 3);
    EXPECT_EQ(d->状态机_状态, "fn");
    EXPECT_EQ(arm->display_index("报纸"), -1);
    EXPECT_EQ(新音效("音效_报纸撕裂"), 1);
    EXPECT_EQ(新音效("音效_僵尸断肢"), 0);
    EXPECT_EQ(特效("骨骼_特效_报纸碎片").size(), 1u);  // the paper falling apart
    EXPECT_FLOAT_EQ(d->状态_周刊僵尸狂暴 > 0 ? 5.0f : 0.0f, c.狂暴);
    // In "fn" it neither moves nor bites, until "FN_END".
    EXPECT_FLOAT_EQ(走一帧(), 0);
    z->响应_事件响应_按名("FN_END");
    EXPECT_EQ(d->状态机_状态, "stand_fn");
    w->step();
    EXPECT_EQ(d->状态机_状态, "walk_fn");
    EXPECT_NEAR(走一帧() / base, c.行走, 1e-3);

    // The bite, against the same bite of a plain zombie.
    auto* p = 植物(d->transform().position().x - 0.3f);
    p->生命值_上限值 = p->生命值_当前值 = 100000;
    ASSERT_TRUE(等目标());
    w->step();
    ASSERT_EQ(d->状态机_状态, "attack_fn");
    float hp = p->生命值_当前值;
    w->step();
    const float rage_bite = hp - p->生命值_当前值;
    EXPECT_NEAR(rage_bite, d->攻击_伤害值 * dt * c.啃食, 0.05f);
  }
}

TEST_F(成员, NewspaperArmStaysLostInLaterClips) {
  放僵尸("Obj_读报僵尸");
  d->生命值_当前值 = (d->生命值_上限值 + d->生命值_临界值) / 2;
  w->step();
  ASSERT_EQ(d->生命值_临界状态, 1);
  auto* player = arm->player();
  EXPECT_EQ(player->display_controller(player->find_slot("右手")), std::optional<std::string>("death0"));
  EXPECT_EQ(player->display_controller(player->find_slot("报纸手1")), std::optional<std::string>("null"));
}

TEST_F(成员, RestoredWeeklyWithoutPaperEnragesWithoutRageOrEffect) {
  z = 僵尸("Obj_周刊僵尸", 5);
  d = z->记录();
  d->无尽创建 = true;
  d->防具_当前值 = 0;
  w->step();
  EXPECT_EQ(d->状态机_状态, "fn");
  EXPECT_FLOAT_EQ(d->状态_周刊僵尸狂暴, 0);
  EXPECT_EQ(特效("骨骼_特效_报纸碎片").size(), 0u);
}

// ---- effects shown where they are made ----

struct 特效例 {
  const char* 名;
  const char* 骨骼;
  // Makes the zombie at (5, y) show its effect; returns where the effect belongs.
  std::function<Vec2(成员&, float y)> 触发;
};

TEST_F(成员, TheWalkersEffectsShowAtTheirUnitInEveryRow) {
  const 特效例 表[] = {
      {"the paper falling apart", "骨骼_特效_报纸碎片",
       [](成员& f, float y) {
         f.放僵尸("Obj_读报僵尸");
         f.d->transform().set_position({5, y, 0});
         打(f.d, 1, 弹::直线弹药, nullptr, 伤害_属性类型::火焰);
         f.w->step();
         return Vec2{5, y};
       }},
      {"the chubby's heal", "骨骼_特效_胖墩治疗",
       [](成员& f, float y) {
         f.放僵尸("Obj_胖墩僵尸", 2);
         f.d->transform().set_position({2, y, 0});
         auto* p = f.植物(1.6f);
         p->transform().set_position({1.6f, y, 0});
         p->生命值_临界值 = 50;
         p->生命值_上限值 = p->生命值_当前值 = 100;  // weak enough to be swallowed
         f.d->生命值_当前值 = 300;
         f.等目标();
         f.w->step();
         f.z->响应_事件响应_按名("TS");
         return Vec2{2, y + f.d->判断_高度};
       }},
      {"the mech's summons", "骨骼_特效_根除者召唤",
       [](成员& f, float y) {
         Object* c = f.w->create("格子");
         c->set_tag("地图格子");
         c->transform().set_position(Vec3(8, y + 1, 0));
         f.放僵尸("Obj_根除者僵尸机甲", 10, 3);
         f.d->transform().set_position({10, y, 0});
         f.z->响应_事件响应_按名("ATTACK_ZH");
         return Vec2{8, y};  // every summon stands on the one cell, 1 below its centre
       }},
  };
  for (const 特效例& e : 表) {
    for (int row = 1; row <= 5; ++row) {
      const float y = 5 - 2.5f * static_cast<float>(row);
      SCOPED_TRACE(std::string(e.名) + ", row " + std::to_string(row));
      SetUp();
      const Vec2 at = e.触发(*this, y);
      auto fx = 特效(e.骨骼);
      ASSERT_FALSE(fx.empty());
      w->run_frames(10);
      for (TX_动画特效* v : fx) {
        EXPECT_NEAR(v->transform().position().x, at.x, 0.1f);  // the walker may have stepped on
        EXPECT_NEAR(v->transform().position().y, at.y, 1e-4f) << "it stays where it was made";
      }
    }
  }
}

// ---- doors ----

TEST_F(成员, DoorZombiesPlayTwinStatesWhileTheDoorHoldsThenBaseStates) {
  for (const char* tpl : {"Obj_铁栅门僵尸", "Obj_海盗小鬼盾僵尸"}) {
    SCOPED_TRACE(tpl);
    SetUp();
    放僵尸(tpl);
    EXPECT_EQ(d->状态机_状态, "walk_zl");
    EXPECT_EQ(arm->current(), "walk_zl0");
    // A plant: it eats behind its door.
    植物(d->transform().position().x - 0.3f);
    ASSERT_TRUE(等目标());
    w->step();
    EXPECT_EQ(d->状态机_状态, "attack_zl");
    d->判断_当前目标 = nullptr;
    for (auto& e : *gm->单位集_获取(1))
      if (e && e->判断_阵营 == 1) w->destroy(&e->object());
    w->run_frames(2);
    d->防具_当前值 = 0;
    w->step();
    // The fall sets "stand"; from then on the base states play their own clips.
    EXPECT_EQ(d->防具_临界状态, tpl == std::string("Obj_铁栅门僵尸") ? 3 : 1);
    EXPECT_EQ(d->状态机_状态, "walk");
    EXPECT_EQ(arm->current(), "walk0");
  }
}

// A zombie asks for the entry of its state many times a frame and keeps the last one it
// found; asked in turn for twins, base states and a name of no entry, each answer is the
// entry of the name asked, of that state's class.
TEST_F(成员, StateEntriesAnswerTheNameAskedWhateverWasAskedBefore) {
  放僵尸("Obj_铁栅门僵尸");
  using K = 僵尸状态类;
  const std::pair<const char*, K> 问[] = {{"walk_zl", K::行走},   {"walk", K::行走},    {"attack_zl", K::攻击},
                                          {"no_such_state", K::其他}, {"attack_zl", K::攻击}, {"stand_zl", K::站立},
                                          {"stand", K::站立},     {"walk_zl", K::行走}};
  for (const auto& [名, 类] : 问) {
    SCOPED_TRACE(名);
    const 僵尸状态* e = z->查状态(名);
    if (类 == K::其他) {
      EXPECT_EQ(e, nullptr);
    } else {
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->名, 名);
    }
    EXPECT_EQ(z->状态类别(名), 类);
  }
}

// The state is written straight into the record's name by many steps, often over a name of
// the same length in the same buffer: the entry asked for with the record's own name, each
// time after such a write, is the entry of the name written.
TEST_F(成员, StateEntriesFollowTheNameWrittenIntoTheRecord) {
  放僵尸("Obj_铁栅门僵尸");
  using K = 僵尸状态类;
  const std::pair<const char*, K> 写[] = {{"stand", K::站立},    {"death", K::死亡},     {"stand", K::站立},
                                          {"walk_zl", K::行走},  {"walk_zk", K::其他},   {"attack", K::攻击},
                                          {"attack_zl", K::攻击}, {"stand_zl", K::站立}, {"stand_zm", K::其他},
                                          {"walk", K::行走}};
  for (const auto& [名, 类] : 写) {
    SCOPED_TRACE(名);
    d->状态机_状态 = 名;
    const 僵尸状态* e = z->查状态(d->状态机_状态);
    if (类 == K::其他) {
      EXPECT_EQ(e, nullptr);
    } else {
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->名, 名);
    }
    EXPECT_EQ(z->状态类别(d->状态机_状态), 类);
  }
}

TEST_F(成员, PirateShieldHasNoDamagedLooksAndBreaksInTwoHalves) {
  放僵尸("Obj_海盗小鬼盾僵尸");
  输出::输出_防具伤害(nullptr, &d->object(), d->防具_上限值 * 0.9f, 伤害_攻击类型::钝伤, 伤害_属性类型::能量, 弹::特殊弹药);
  w->step();
  EXPECT_EQ(arm->display_index("铁栅门"), 0);
  EXPECT_EQ(d->防具_临界状态, 0);
  d->防具_当前值 = 0;
  w->step();
  EXPECT_EQ(arm->display_index("铁栅门"), -1);
  EXPECT_EQ(掉落物("图_海盗小鬼_盾片上").size(), 1u);
  EXPECT_EQ(掉落物("图_海盗小鬼_盾片下").size(), 1u);
  EXPECT_EQ(新音效("音效_僵尸断肢"), 1);
}

// ---- trash can ----

TEST_F(成员, TrashCanBreaksAtAQuarterAndTheZombieTurnsThinSmallAndHungry) {
  放僵尸("Obj_垃圾桶僵尸");
  EXPECT_EQ(d->状态机_状态, "walk_t");
  const float base = 0.5f * dt;  // 移动_移动速度 × gait 1 × dt
  EXPECT_NEAR(走一帧(), base * 3.5f, 1e-4);
  const float A = d->防具_上限值;
  d->防具_当前值 = A * 0.26f;
  w->step();
  EXPECT_EQ(d->防具_临界状态, 2);
  d->防具_当前值 = A * 0.25f;
  w->step();
  EXPECT_EQ(d->防具_临界状态, 3);
  EXPECT_EQ(arm->display_index("桶身体"), -1);
  EXPECT_EQ(arm->display_index("桶内部"), -1);
  EXPECT_EQ(arm->display_index("桶盖"), 0);
  int shards = 0;
  for (int k = 1; k <= 5; ++k) shards += static_cast<int>(掉落物("图_垃圾桶僵尸_碎片" + std::to_string(k)).size());
  EXPECT_EQ(shards, 5);
  EXPECT_FLOAT_EQ(d->判断_厚度, 0);
  EXPECT_EQ(d->判断_体型, 1);
  EXPECT_FLOAT_EQ(d->防具_修正_穿刺抗性, 0.75f);
  EXPECT_FALSE(d->防具_特性_穿透抵挡);
  EXPECT_FALSE(d->防具_特性_免疫冰冻);
  w->run_frames(2);
  EXPECT_EQ(d->状态机_状态, "walk");
  // The lid takes the rest: its looks at 17.5 % and 10 %, gone at 0 with its drop.
  const std::pair<float, int> 盖[] = {{0.175f, 1}, {0.1f, 2}, {0.0f, -1}};
  for (auto [f, look] : 盖) {
    d->防具_当前值 = A * f;
    w->step();
    EXPECT_EQ(arm->display_index("桶盖"), look) << f;
  }
  EXPECT_EQ(d->防具_临界状态, 6);
  EXPECT_EQ(掉落物("图_垃圾桶僵尸_盖_2").size(), 1u);
}

TEST_F(成员, TrashCanStandsAtAPlantWithoutEatingAndPushesPastWhenItCannotAttack) {
  放僵尸("Obj_垃圾桶僵尸", 2);
  auto* p = 植物(1.5f);
  ASSERT_TRUE(等目标());
  w->step();
  EXPECT_EQ(d->状态机_状态, "attack_t");
  int bites = 0;
  for (int i = 0; i < 120; ++i) {
    w->step();
    bites += 新音效({"音效_僵尸啃食1", "音效_僵尸啃食2"});
  }
  EXPECT_FLOAT_EQ(p->生命值_当前值, p->生命值_上限值);
  // Bite sounds and flashes on each "ATTACK", without damage.
  EXPECT_GT(bites, 0);

  SetUp();
  放僵尸("Obj_垃圾桶僵尸", 2);
  植物(1.5f);
  d->状态_无法攻击 = true;
  float x0 = d->transform().position().x;
  w->run_frames(180);
  EXPECT_EQ(d->状态机_状态, "walk_t");
  EXPECT_LT(d->transform().position().x, x0 - 0.3f);
}

TEST_F(成员, TrashCanHoldCountdownKeepsItInPlaceWithoutATarget) {
  z = 僵尸("Obj_垃圾桶僵尸", 5);
  d = z->记录();
  static_cast<AI_垃圾桶僵尸ai*>(z)->受伤 = 1;
  w->run_frames(3);
  EXPECT_EQ(d->状态机_状态, "attack_t");
  w->run_frames(40);
  EXPECT_EQ(d->状态机_状态, "attack_t");
  w->run_frames(30);
  EXPECT_EQ(d->状态机_状态, "walk_t");
}

TEST_F(成员, RestoredTrashCanWithBrokenCanIsThinAtOnceWithoutShards) {
  z = 僵尸("Obj_垃圾桶僵尸", 5);
  d = z->记录();
  d->无尽创建 = true;
  d->防具_当前值 = d->防具_上限值 * 0.2f;
  w->step();
  EXPECT_EQ(d->防具_临界状态, 3);
  EXPECT_FLOAT_EQ(d->判断_厚度, 0);
  EXPECT_EQ(d->判断_体型, 1);
  EXPECT_EQ(掉落物("图_垃圾桶僵尸_碎片1").size(), 0u);
}

// ---- turtle rider ----

TEST_F(成员, TurtleStrikeHitsEveryEnemyAheadInReachAndPiercesFrontArmour) {
  放僵尸("Obj_乌龟骑手僵尸", 3);
  const float reach = d->攻击_范围 * 1.25f;
  auto* near = 植物(3 - 0.5f, 1, 0.3f);
  auto* behind_target = 植物(3 - reach + 0.1f, 1, 0.3f);  // beyond the target, still in reach
  auto* shielded = 植物(3 - 0.8f, 1, 0.3f);
  shielded->防具_上限值 = shielded->防具_当前值 = 1000;
  shielded->防具_特性_仅前端保护 = true;
  auto* far = 植物(3 - reach - 0.6f, 1, 0.3f);
  auto* other_row = 植物(3 - 0.5f, 2, 0.3f);
  ASSERT_TRUE(等目标());
  const float dmg = d->攻击_伤害值;
  z->响应_事件响应_按名("ATTACK");
  EXPECT_FLOAT_EQ(near->生命值_当前值, 300 - dmg);
  EXPECT_FLOAT_EQ(behind_target->生命值_当前值, 300 - dmg);
  EXPECT_FLOAT_EQ(shielded->防具_当前值, 1000 - dmg);  // the armour hit
  EXPECT_FLOAT_EQ(shielded->生命值_当前值, 300 - dmg);  // and the piercing one
  EXPECT_FLOAT_EQ(far->生命值_当前值, 300);
  EXPECT_FLOAT_EQ(other_row->生命值_当前值, 300);
  z->响应_事件响应_按名("ATTACK_END");
  EXPECT_EQ(d->状态机_状态, "stand");
}

TEST_F(成员, TurtleDeathKillsTheRiderThroughItsOwnClip) {
  放僵尸("Obj_乌龟骑手僵尸");
  d->防具_当前值 = 0;
  w->step();
  EXPECT_EQ(d->状态机_状态, "death_wg");
  EXPECT_EQ(arm->current(), "death_wg0");
  EXPECT_EQ(掉落物("图_乌龟骑手_帽子").size(), 0u);
  z->响应_事件响应_按名("DEATH_QS");
  w->step();
  EXPECT_EQ(掉落物("图_乌龟骑手_帽子").size(), 1u);
  EXPECT_EQ(d->状态机_状态, "death_wg");  // its own clip plays to the end
  EXPECT_EQ(arm->current(), "death_wg0");
}

// ---- slime ----

TEST_F(成员, SlimeFallsThreeTimesAndRevivesTwiceNeverWhileFrozen) {
  放僵尸("Obj_史莱姆僵尸");
  auto* s = static_cast<AI_史莱姆僵尸ai*>(z);
  int revivals = 0;
  for (int fall = 1; fall <= 3; ++fall) {
    SCOPED_TRACE(fall);
    d->生命值_当前值 = 0;
    w->step();
    ASSERT_EQ(d->状态机_状态, "death_fh");
    // Let the fake-death clip run out; frozen, the slime does not come back.
    for (int i = 0; i < 120 && !s->死亡状态; ++i) w->step();
    ASSERT_TRUE(s->死亡状态 || d->状态机_状态 == "death");
    if (fall == 3) break;
    EXPECT_EQ(d->生命值_临界状态, fall);
    输出::输出_状态(&d->object(), "冻结", 10);
    w->run_frames(60 * 10 - 5);
    EXPECT_EQ(d->状态机_状态, "death_fh");
    for (int i = 0; i < 60 * 7 && d->状态机_状态 != "stand" && d->状态机_状态 != "walk"; ++i) w->step();
    EXPECT_TRUE(d->状态机_状态 == "stand" || d->状态机_状态 == "walk");
    EXPECT_FLOAT_EQ(d->生命值_当前值, d->生命值_上限值);
    ++revivals;
  }
  EXPECT_EQ(revivals, 2);
  w->step();
  EXPECT_EQ(d->状态机_状态, "death");
  EXPECT_EQ(d->生命值_临界状态, 4);
}

TEST_F(成员, FireAtZeroHpEndsTheSlimeForGood) {
  放僵尸("Obj_史莱姆僵尸");
  打(d, 1000, 弹::直线弹药, nullptr, 伤害_属性类型::火焰);
  EXPECT_GT(d->状态_史莱姆点燃, 0);
  EXPECT_EQ(d->生命值_临界状态, 3);
  w->step();
  EXPECT_EQ(d->状态机_状态, "death");
}

// ---- chubby ----

struct 吞噬例 {
  int 体型;
  float 超出临界;  // target HP above its critical value
  bool 吞;
};

TEST_F(成员, ChubbySwallowsOnlySmallWeakenedTargets) {
  const 吞噬例 例[] = {{1, 500, true}, {1, 501, false}, {0, 100, true}, {2, 100, false}};
  for (const 吞噬例& c : 例) {
    SCOPED_TRACE(std::to_string(c.体型) + " " + std::to_string(c.超出临界));
    SetUp();
    放僵尸("Obj_胖墩僵尸", 2);
    auto* p = 植物(1.6f);
    p->判断_体型 = c.体型;
    p->生命值_临界值 = 50;
    p->生命值_上限值 = p->生命值_当前值 = 50 + c.超出临界;
    d->生命值_当前值 = 300;
    ASSERT_TRUE(等目标());
    w->step();
    EXPECT_EQ(d->状态机_状态, c.吞 ? "ts" : "attack");
    if (!c.吞) continue;
    Object* po = &p->object();
    ObjectRef pref = po->ref();
    z->响应_事件响应_按名("TS");
    w->step();
    EXPECT_FALSE(pref.get());
    EXPECT_FLOAT_EQ(d->生命值_当前值, std::min(d->生命值_上限值, 900.0f));
    z->响应_事件响应_按名("TS_END");
    EXPECT_EQ(d->状态机_状态, "stand");
  }
}

TEST_F(成员, ChubbyGrowsOnceOnTheRadish) {
  放僵尸("Obj_胖墩僵尸", 2);
  const float M = d->生命值_上限值, s = d->属性修正_尺寸;
  for (int k = 0; k < 2; ++k) {
    auto* p = 植物(1.6f);
    p->标签 = "宅宅萝卜";
    p->生命值_当前值 = 100;
    d->生命值_当前值 = 200;
    ASSERT_TRUE(等目标());
    w->step();
    ASSERT_EQ(d->状态机_状态, "ts");
    z->响应_事件响应_按名("TS");
    z->响应_事件响应_按名("TS_END");
    w->step();
    EXPECT_FLOAT_EQ(d->生命值_上限值, M * 1.5f);
    EXPECT_FLOAT_EQ(d->生命值_当前值, M * 1.5f);
    EXPECT_FLOAT_EQ(d->属性修正_尺寸, s * 1.25f);
  }
}

// ---- boxer ----

TEST_F(成员, BoxerRaisesItsGuardPunchesEachLoopAndLowersItWhenTheTargetIsGone) {
  放僵尸("Obj_搏击手僵尸", 2);
  auto* p = 植物(1.6f);
  p->生命值_上限值 = p->生命值_当前值 = 100000;
  ASSERT_TRUE(等目标());
  w->step();
  EXPECT_EQ(d->状态机_状态, "attack_redy");
  for (int i = 0; i < 60 && d->状态机_状态 != "attack"; ++i) w->step();
  ASSERT_EQ(d->状态机_状态, "attack");
  忘记音效();
  const float hp = p->生命值_当前值;
  int punches = 0;
  for (int i = 0; i < 60 * 3; ++i) {
    w->step();
    punches += 新音效("音效_出拳");
  }
  EXPECT_GE(punches, 2);
  EXPECT_FLOAT_EQ(hp - p->生命值_当前值, punches * d->攻击_伤害值);
  EXPECT_EQ(d->状态机_状态, "attack");
  w->destroy(&p->object());
  for (int i = 0; i < 120 && d->状态机_状态 == "attack"; ++i) w->step();
  EXPECT_EQ(d->状态机_状态, "stand_redy");
  for (int i = 0; i < 120 && d->状态机_状态 == "stand_redy"; ++i) w->step();
  EXPECT_TRUE(d->状态机_状态 == "stand" || d->状态机_状态 == "walk");
}

TEST_F(成员, BoxerNeverTargetsLowOrFlatUnits) {
  for (auto cls : {单位_碰撞类型::低矮, 单位_碰撞类型::伏地}) {
    SetUp();
    放僵尸("Obj_搏击手僵尸", 2);
    植物(1.6f)->判断_碰撞类型 = cls;
    w->run_frames(60);
    EXPECT_FALSE(d->判断_当前目标);
  }
}

// ---- giants ----

struct 碾压例 {
  const char* 模板;
  bool 占格, 特性免疫, 状态免疫;
  bool 碾;
};

TEST_F(成员, GiantCrushWritesZeroPastEveryGuardUnlessImmune) {
  const 碾压例 例[] = {
      {"Obj_普通巨尸", true, false, false, true},   {"Obj_普通巨尸", false, false, false, false},
      {"Obj_普通巨尸", true, true, false, false},   {"Obj_普通巨尸", true, false, true, false},
      {"Obj_橄榄球巨尸", true, false, true, false}, {"Obj_深海巨尸", true, false, true, true},
      {"Obj_深海巨尸", true, true, false, false},
  };
  for (const 碾压例& c : 例) {
    SCOPED_TRACE(std::string(c.模板) + (c.占格 ? " cell" : "") + (c.特性免疫 ? " trait" : "") + (c.状态免疫 ? " guard" : ""));
    SetUp();
    放僵尸(c.模板, 2);
    auto* p = 植物(1.0f);
    p->生命值_上限值 = p->生命值_当前值 = 10000;
    p->判断_占据格子 = c.占格;
    p->特性_免疫碾压秒杀 = c.特性免疫;
    if (c.状态免疫) p->状态_美须藤守护 = 100;  // a guard that grants the status immunity
    p->特征_无敌 = true;  // invincible and forwarding its hits elsewhere: the crush passes both
    auto* other = 植物(-3);
    p->替受伤害 = Ref<Data_单位主属性>(other);
    ASSERT_TRUE(等目标());
    ASSERT_EQ(d->判断_当前目标.get(), p);
    z->响应_事件响应_按名("ATTACK");
    if (c.碾) EXPECT_LE(p->生命值_当前值, 0);
    else EXPECT_GT(p->生命值_当前值, 0);
  }
}

TEST_F(成员, SmashAroundTheTargetIsMeasuredFromTheTargetInTheGiantsRowOnly) {
  放僵尸("Obj_普通巨尸", 2);
  const float half = d->攻击_范围 * 0.5f;
  auto* t = 植物(0.8f);
  t->判断_占据格子 = true;
  auto* by_target = 植物(0.8f - half + 0.1f);  // near the target, far from the giant
  by_target->判断_占据格子 = true;
  auto* loose = 植物(0.8f - 0.2f);  // near, but it holds no cell
  auto* beyond = 植物(0.8f - half - 0.5f);
  beyond->判断_占据格子 = true;
  auto* next_row = 植物(0.8f, 2);
  next_row->判断_占据格子 = true;
  ASSERT_TRUE(等目标());
  ASSERT_EQ(d->判断_当前目标.get(), t);
  z->响应_事件响应_按名("ATTACK");
  EXPECT_LE(t->生命值_当前值, 0);
  EXPECT_LE(by_target->生命值_当前值, 0);
  EXPECT_GT(loose->生命值_当前值, 0);
  EXPECT_FLOAT_EQ(beyond->生命值_当前值, 300);
  EXPECT_FLOAT_EQ(next_row->生命值_当前值, 300);
}

// A unit that, when hit, puts a fresh unit into the row: the smash's walk must not see it.
class 测试召唤者 : public Component {
  LB_COMPONENT(测试召唤者)
 public:
  static void reflect(TypeBuilder& b) { b.receiver("事件响应_伤害", &测试召唤者::事件响应_伤害); }
  void 事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, ObjectRef) {
    if (已召唤) return;
    已召唤 = true;
    Object* o = world().instantiate("Obj_测试植物", transform().position() + Vec3(-0.1f, 0, 0));
    新 = o->get<Data_单位主属性>();
    新->判断_行 = 1;
    新->判断_占据格子 = true;
    Mannger_游戏管理器::get()->单位集_添加(1, 新);
  }
  bool 已召唤 = false;
  Data_单位主属性* 新 = nullptr;
};
LB_REGISTER(测试召唤者)

TEST_F(成员, SmashWalksASnapshotSoUnitsAddedByItsHitsAreLeftAlone) {
  放僵尸("Obj_普通巨尸", 2);
  auto* t = 植物(0.8f);
  t->判断_占据格子 = true;
  auto* s = 植物(0.7f);
  s->判断_占据格子 = true;
  s->特性_免疫碾压秒杀 = true;
  auto* hook = s->object().add_component<测试召唤者>();
  ASSERT_TRUE(等目标());
  ASSERT_EQ(d->判断_当前目标.get(), t);
  z->响应_事件响应_按名("ATTACK");
  ASSERT_TRUE(hook->新);
  EXPECT_FLOAT_EQ(hook->新->生命值_当前值, 300);
}

TEST_F(成员, HeadlessGiantSmashesNothing) {
  放僵尸("Obj_普通巨尸", 2);
  auto* t = 植物(0.8f);
  t->判断_占据格子 = true;
  ASSERT_TRUE(等目标());
  d->生命值_当前值 = d->生命值_临界值;
  w->step();
  ASSERT_EQ(d->生命值_临界状态, 3);
  z->响应_事件响应_按名("ATTACK");
  EXPECT_FLOAT_EQ(t->生命值_当前值, 300);
}

TEST_F(成员, GiantHeadLooksFollowTheHpBandBothWays) {
  放僵尸("Obj_普通巨尸");
  const float M = d->生命值_上限值, C = d->生命值_临界值;
  const std::pair<float, int> 步[] = {{0.5f, 1}, {0.2f, 2}, {0.9f, 0}, {0.34f, 1}, {0.1f, 2}};
  for (auto [f, look] : 步) {
    d->生命值_当前值 = C + (M - C) * f;
    w->step();
    EXPECT_EQ(d->生命值_临界状态, look) << f;
    EXPECT_EQ(arm->display_index("头部"), look) << f;
  }
}

// In water the deep-sea giant's smash throws a wave and splashes; its fall there is a
// splash that removes it at once, or its death clip's end without a splash.
TEST_F(成员, DeepSeaGiantInWaterThrowsAWaveSplashesAndSinksAtOnce) {
  放僵尸("Obj_深海巨尸", 2);
  auto* g = static_cast<AI_深海巨尸ai*>(z);
  g->物体_子弹.name = "BT_测试浪";
  g->物体_子弹.tpl = w->content().find_template("BT_测试浪");
  gm->特效_水花.name = "TX_特效_水花";
  gm->特效_水花.tpl = w->content().find_template("TX_特效_水花");
  d->水域_进入();
  auto* t = 植物(1.0f);
  t->判断_占据格子 = true;
  t->状态_美须藤守护 = 100;  // a guard the other giants respect
  ASSERT_TRUE(等目标());
  w->step();
  忘记音效();
  z->响应_事件响应_按名("ATTACK");
  auto shots = w->find_components<Data_子弹主属性>();
  ASSERT_EQ(shots.size(), 1u);
  Data_子弹主属性* b = shots[0];
  EXPECT_FLOAT_EQ(b->攻击_伤害值, d->攻击_伤害值 * 0.2f);
  EXPECT_FLOAT_EQ(b->移动_移动速度, 9);
  EXPECT_EQ(b->移动_方向, Vec2(-1, 0));
  EXPECT_FLOAT_EQ(b->生命周期, 1);
  EXPECT_EQ(b->判断_阵营, 2);
  EXPECT_EQ(b->判断_行, 1);
  EXPECT_FLOAT_EQ(b->object().transform().position().x, d->transform().position().x - 1);
  EXPECT_EQ(新音效({"音效_水花1", "音效_水花2"}), 1);
  EXPECT_EQ(新音效("音效_巨尸砸地"), 0);
  EXPECT_LE(t->生命值_当前值, 0);  // the guard does not stop this giant's crush

  ObjectRef self = d->object().ref();
  z->响应_事件响应_按名("DEATH_SOUND");
  w->step();
  EXPECT_FALSE(self.get());

  // Without a splash template it ends the slow way, on its death clip's "DEATH".
  SetUp();
  放僵尸("Obj_深海巨尸", 2);
  d->水域_进入();
  self = d->object().ref();
  z->响应_事件响应_按名("DEATH_SOUND");
  w->step();
  EXPECT_TRUE(self.get());
}

TEST_F(成员, FootballGiantRagesTenSecondsWhenItsHelmetFalls) {
  放僵尸("Obj_橄榄球巨尸");
  d->防具_当前值 = 0;
  w->step();
  EXPECT_FLOAT_EQ(std::round(d->状态_橄榄球巨尸狂暴), 10);
  EXPECT_EQ(掉落物("图_橄榄球巨尸_头盔_2").size(), 1u);
}

// ---- supporters ----

TEST_F(成员, KnightGuardsItselfAndAlliesAroundOncePerSecond) {
  放僵尸("Obj_黑暗骑士僵尸", 3, 2);
  auto* same_row = 放("Obj_普通僵尸", 3.5f, 2);
  auto* row_above = 放("Obj_普通僵尸", 3.2f, 1);
  auto* two_rows = 放("Obj_普通僵尸", 3.2f, 4);
  auto* far = 放("Obj_普通僵尸", 3 + d->攻击_范围 * 2.25f + 1, 2);
  auto* enemy = 植物(2.5f, 2);
  int renewals = 0;
  float last = 0;
  for (int i = 0; i < 60 * 3; ++i) {
    w->step();
    if (d->状态_黑暗骑士守护 > last + 0.5f) ++renewals;
    last = d->状态_黑暗骑士守护;
  }
  EXPECT_GT(d->状态_黑暗骑士守护, 0);
  EXPECT_GT(same_row->状态_黑暗骑士守护, 0);
  EXPECT_GT(row_above->状态_黑暗骑士守护, 0);
  EXPECT_FLOAT_EQ(two_rows->状态_黑暗骑士守护, 0);
  EXPECT_FLOAT_EQ(far->状态_黑暗骑士守护, 0);
  EXPECT_FLOAT_EQ(enemy->状态_黑暗骑士守护, 0);
  EXPECT_GE(renewals, 2);
  EXPECT_LE(renewals, 4);
  // One guard visual per guarded unit: a renewal makes no second one.
  EXPECT_EQ(w->find_components<TX_黑暗骑士守护Buff>().size(), 3u);
}

TEST_F(成员, KnightHeadStaysLostInLaterClips) {
  放僵尸("Obj_黑暗骑士僵尸");
  d->生命值_当前值 = d->生命值_临界值;
  w->step();
  ASSERT_EQ(d->生命值_临界状态, 3);
  auto* player = arm->player();
  EXPECT_EQ(player->display_controller(player->find_slot("头部")), std::optional<std::string>("null"));
  EXPECT_EQ(掉落物("图_黑暗骑士_残躯").size(), 1u);
}

TEST_F(成员, PharaohBuffsUpToThreeAlliesButNeverAPharaoh) {
  auto* ph = 放("Obj_法老王僵尸", 5, 1);
  auto* ai = ph->object().get<AI_法老王僵尸ai>();
  std::vector<Data_单位主属性*> allies;
  for (int k = 0; k < 4; ++k) allies.push_back(放("Obj_普通僵尸", 4.5f - 0.5f * k, 1));
  auto* other_ph = 放("Obj_法老王僵尸", 4.8f, 1);
  w->run_frames(3);
  for (auto* a : allies) a->状态_无法移动 = true;
  ai->响应_事件响应_按名("REDY_END");
  ph->攻击_间隔 = ph->攻击_间隔上限;
  ASSERT_TRUE(等到([&] { return static_cast<bool>(ph->判断_当前目标); }));
  ai->响应_事件响应_按名("ATTACK");
  int buffed = 0;
  for (auto* a : allies) buffed += a->状态_法老王BUFF > 0;
  EXPECT_EQ(buffed, 3);
  EXPECT_EQ(w->find_components<TX_法老王Buff>().size(), 3u);
  EXPECT_FLOAT_EQ(other_ph->状态_法老王BUFF, 0);
  EXPECT_FLOAT_EQ(ph->攻击_间隔, 0);
}

TEST_F(成员, ARestoredPharaohSkipsItsCoffinOnlyInItsRestoredFrame) {
  struct 例 {
    const char* 名;
    bool restored;
    int 死于帧;  // the frame its HP drops to 0 in, 0 the first
    int 碎片;
  };
  const 例 表[] = {
      {"placed, dead at once", false, 0, 6},
      {"restored, dead in its restored frame", true, 0, 0},
      {"restored, dead a second later", true, 60, 6},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.名);
    SetUp();
    auto* ph = 放("Obj_法老王僵尸", 5, 1);
    ph->无尽创建 = e.restored;
    w->run_frames(e.死于帧);
    ph->生命值_当前值 = 0;
    w->run_frames(4);
    int shards = 0;
    for (int k = 1; k <= 6; ++k) shards += static_cast<int>(掉落物("图_法老王_碎片" + std::to_string(k)).size());
    EXPECT_EQ(shards, e.碎片);
    EXPECT_EQ(ph->状态机_状态, "death");
  }
}

TEST_F(成员, VendorMakesBrainsOutsideTheSandboxAndIsGoneAtZeroHp) {
  auto* v = 放("Obj_脑子商贩", 5, 1);
  auto* ai = v->object().get<AI_脑子商贩ai>();
  w->run_frames(2);
  v->攻击_间隔 = v->攻击_间隔上限;
  w->step();
  EXPECT_EQ(v->状态机_状态, "attack");
  ai->响应_事件响应_按名("ATTACK");
  auto brains = w->find_components<Data_脑子>();
  ASSERT_EQ(brains.size(), 1u);
  EXPECT_EQ(brains[0]->阳光值, 25);
  EXPECT_FLOAT_EQ(v->攻击_间隔, 0);

  ASSERT_TRUE(等到([&] { return v->状态机_状态 == "stand"; }));
  // While plants make no sun, the stall's interval waits where it is.
  gm->游戏规则_植物不生产阳光 = true;
  v->攻击_间隔 = 3;
  w->run_frames(60);
  EXPECT_FLOAT_EQ(v->攻击_间隔, 3);
  gm->游戏规则_植物不生产阳光 = false;
  w->run_frames(60);
  EXPECT_NEAR(v->攻击_间隔, 4, 0.3f);

  ObjectRef self = v->object().ref();
  v->生命值_当前值 = 0;
  w->step();
  EXPECT_FALSE(self.get());
  EXPECT_EQ(掉落物("图_脑子商贩_碎片1").size(), 1u);
}

TEST_F(成员, VendorIsSilentInTheSandbox) {
  auto* ui = w->create("UI管理器")->add_component<Mannger_UI管理器>();
  ui->沙盒模式 = true;
  auto* v = 放("Obj_脑子商贩", 5, 1);
  w->run_frames(2);
  v->攻击_间隔 = v->攻击_间隔上限;
  w->run_frames(60);
  EXPECT_EQ(v->状态机_状态, "stand");
  EXPECT_TRUE(w->find_components<Data_脑子>().empty());
}

}  // namespace

}  // namespace lb::test
