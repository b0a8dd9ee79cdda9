// The record's damage and armour-damage receivers, driven through 输出's senders.
#include <cmath>
#include <functional>
#include <set>

#include "unit_test_fixture.h"

namespace lb::test {

using AT = 伤害_攻击类型;
using PA = 伤害_属性类型;
using AM = 伤害_弹药类型;

namespace {

// Passed as 攻击者x in the tables below. NaN never equals itself, so the case loop has to find it
// with std::isnan rather than ==.
constexpr float 无 = NAN;  // no attacker

// Base armour for most cases: 4 points, full. The name matters as much as the points, because a
// record with an empty 防具_名称 is treated as having no armour. Setups call this first and then
// override single fields.
void 路障(Data_单位主属性& r) {
  r.防具_名称 = "路障";
  r.防具_上限值 = r.防具_当前值 = 4;
}

}  // namespace

class 伤害 : public 单位夹具 {};

// One row is one hit on a fresh unit. An empty 设置 keeps the defaults the rows rely on: life 100,
// no armour points and camp 2, so an attacker of camp 1 is an enemy and one of camp 2 a friend.
struct 命中用例 {
  const char* 名称;
  std::function<void(Data_单位主属性&)> 设置;
  float 伤害值;
  AT at;
  PA pa;
  AM am;
  bool 穿透;
  float 攻击者x;  // NaN: no attacker
  int 攻击者阵营;
  float 期望防具;
  float 期望生命;
};

// The unit stands at x 0 facing −1 (toward the plants): an attacker at x < 0 is in
// front, at x > 0 behind.
TEST_F(伤害, 防具与本体阶段) {
  // Armour that covers only the front. Whether it can be bypassed also depends on the ammunition:
  // from behind, straight shots and bites reach the body, while thrown and area damage still meets
  // the armour.
  auto front = [](Data_单位主属性& r) {
    路障(r);
    r.防具_特性_仅前端保护 = true;
  };
  // Without modifiers, 10 damage on 4 armour leaves 0 armour and passes 6 on, so life ends at 94.
  // The other rows change one condition at a time against that result.
  const 命中用例 cases[] = {
      {"无防具", {}, 10, AT::钝伤, PA::能量, AM::直线弹药, false, -3, 1, 0, 90},
      {"防具挡住", 路障, 3, AT::钝伤, PA::能量, AM::直线弹药, false, -3, 1, 1, 100},
      {"防具破碎余伤入体", 路障, 10, AT::钝伤, PA::能量, AM::直线弹药, false, -3, 1, 0, 94},
      {"吸收多余伤害",
       [](auto& r) {
         路障(r);
         // The 6 points left after the armour breaks are swallowed, so life stays at 100 instead
         // of falling to 94.
         r.防具_特性_吸收多余伤害 = true;
       },
       10, AT::钝伤, PA::能量, AM::直线弹药, false, -3, 1, 0, 100},
      {"余伤再乘本体系数",
       [](auto& r) {
         路障(r);
         // What is left over has already been scaled by the armour and is then scaled again by the
         // body: 10 × 0.5 = 5, minus 4 armour leaves 1, × 0.5 = 0.5, so life ends at 99.5.
         r.防具_修正_钝击抗性 = 0.5f;
         r.属性修正_钝击抗性 = 0.5f;
       },
       10, AT::钝伤, PA::能量, AM::直线弹药, false, -3, 1, 0, 99.5f},
      {"穿透跳过防具", 路障, 10, AT::钝伤, PA::能量, AM::直线弹药, true, -3, 1, 4, 90},
      {"无名防具不算防具",
       [](auto& r) {
         路障(r);
         // The 4 points are still there but no longer count: the body takes all 10 and the armour
         // value stays untouched.
         r.防具_名称.clear();
       },
       10, AT::钝伤, PA::能量, AM::直线弹药, false, -3, 1, 4, 90},
      {"前端防具被背后直线击中本体", front, 10, AT::钝伤, PA::能量, AM::直线弹药, false, 3, 1, 4, 90},
      {"前端防具被背后啃食击中本体", front, 10, AT::钝伤, PA::能量, AM::啃食近战, false, 3, 1, 4, 90},
      {"前端防具挡住背后投掷", front, 10, AT::钝伤, PA::能量, AM::投掷弹药, false, 3, 1, 0, 94},
      {"前端防具挡住背后范围伤害", front, 10, AT::钝伤, PA::能量, AM::范围伤害, false, 3, 1, 0, 94},
      {"前端防具挡住正面直线", front, 10, AT::钝伤, PA::能量, AM::直线弹药, false, -3, 1, 0, 94},
      {"同一x算背后", front, 10, AT::钝伤, PA::能量, AM::直线弹药, false, 0, 1, 4, 90},
      {"无攻击者不算背后", front, 10, AT::钝伤, PA::能量, AM::直线弹药, false, 无, 0, 0, 94},
      {"正面物理抗性", [](auto& r) { r.属性修正_正面物理抗性 = 0.5f; }, 10, AT::钝伤, PA::物理, AM::直线弹药,
       false, -3, 1, 0, 95},
      {"背后无正面物理抗性", [](auto& r) { r.属性修正_正面物理抗性 = 0.5f; }, 10, AT::钝伤, PA::物理,
       AM::直线弹药, false, 3, 1, 0, 90},
      {"无攻击者算正面", [](auto& r) { r.属性修正_正面物理抗性 = 0.5f; }, 10, AT::钝伤, PA::物理, AM::直线弹药,
       false, 无, 0, 0, 95},
      {"近战抗性对啃食", [](auto& r) { r.属性修正_近战抗性 = 0.5f; }, 10, AT::钝伤, PA::能量, AM::啃食近战,
       false, -3, 1, 0, 95},
      {"近战抗性对常规近战", [](auto& r) { r.属性修正_近战抗性 = 0.5f; }, 10, AT::钝伤, PA::能量, AM::常规近战,
       false, -3, 1, 0, 95},
      {"近战抗性不管子弹", [](auto& r) { r.属性修正_近战抗性 = 0.5f; }, 10, AT::钝伤, PA::能量, AM::直线弹药,
       false, -3, 1, 0, 90},
      {"毒液", [](auto& r) { r.属性修正_毒液抗性 = 0.5f; }, 10, AT::钝伤, PA::毒液, AM::直线弹药, false, -3, 1,
       0, 95},
      {"魔法", [](auto& r) { r.状态_魔法抗性 = 0.5f; }, 10, AT::钝伤, PA::魔法, AM::直线弹药, false, -3, 1, 0,
       95},
      {"火焰", [](auto& r) { r.属性修正_火焰抗性 = 0.5f; }, 10, AT::钝伤, PA::火焰, AM::直线弹药, false, -3, 1,
       0, 95},
      {"防具火焰系数",
       [](auto& r) {
         路障(r);
         // 10 × 0.5 = 5 against 4 armour lets 1 through. The body's own fire factor is left at its
         // default, so life is 99.
         r.防具_修正_火焰抗性 = 0.5f;
       },
       10, AT::钝伤, PA::火焰, AM::直线弹药, false, -3, 1, 0, 99},
      {"元素", [](auto& r) { r.属性修正_元素抗性 = 0.5f; }, 10, AT::元素, PA::能量, AM::直线弹药, false, -3, 1,
       0, 95},
      {"切割与状态", [](auto& r) {
         // The permanent and the status factor multiply: 8 × 0.5 × 0.5 = 2.
         r.属性修正_切割抗性 = 0.5f;
         r.状态_切割抗性 = 0.5f;
       }, 8, AT::切割, PA::能量, AM::直线弹药, false, -3, 1, 0, 98},
      {"刺穿", [](auto& r) { r.属性修正_穿刺抗性 = 0.25f; }, 8, AT::刺穿, PA::能量, AM::直线弹药, false, -3, 1,
       0, 98},
      {"爆炸", [](auto& r) { r.属性修正_爆炸抗性 = 2; }, 8, AT::爆炸, PA::能量, AM::范围伤害, false, -3, 1, 0,
       84},
      {"伤害抗性与受到伤害",
       [](auto& r) {
         // Both general factors apply to the same hit: 8 × 0.5 × 0.5 = 2.
         r.状态_伤害抗性 = 0.5f;
         r.属性修正_受到伤害 = 0.5f;
       },
       8, AT::钝伤, PA::能量, AM::直线弹药, false, -3, 1, 0, 98},
      {"不受友方伤害", [](auto& r) { r.特性_不受友方伤害 = true; }, 10, AT::钝伤, PA::能量, AM::直线弹药, false,
       -3, 2, 0, 100},
      {"不受友方伤害也护防具",
       [](auto& r) {
         路障(r);
         // The camp check comes before the armour stage, so a friendly hit costs neither armour
         // nor life.
         r.特性_不受友方伤害 = true;
       },
       10, AT::钝伤, PA::能量, AM::直线弹药, false, -3, 2, 4, 100},
      {"敌方照伤", [](auto& r) { r.特性_不受友方伤害 = true; }, 10, AT::钝伤, PA::能量, AM::直线弹药, false, -3,
       1, 0, 90},
      {"无攻击者无阵营", [](auto& r) { r.特性_不受友方伤害 = true; }, 10, AT::钝伤, PA::能量, AM::直线弹药,
       false, 无, 0, 0, 90},
      {"无敌", [](auto& r) { r.特征_无敌 = true; }, 10, AT::钝伤, PA::能量, AM::直线弹药, false, -3, 1, 0, 100},
      {"免疫伤害",
       [](auto& r) {
         路障(r);
         r.状态_免疫伤害 = true;
       },
       10, AT::钝伤, PA::能量, AM::直线弹药, false, -3, 1, 4, 100},
      {"生命无下限", {}, 150, AT::钝伤, PA::能量, AM::直线弹药, false, -3, 1, 0, -50},
  };
  for (const auto& c : cases) {
    auto* d = 单位({0, 0}, c.设置);
    // A null attacker has neither side nor camp: the hit counts as frontal, and friendly-fire
    // protection does not stop it.
    Object* x = std::isnan(c.攻击者x) ? nullptr : 攻击者(c.攻击者x, c.攻击者阵营);
    打(d, c.伤害值, c.at, c.pa, c.am, c.穿透, x);
    EXPECT_FLOAT_EQ(d->防具_当前值, c.期望防具) << c.名称;
    EXPECT_FLOAT_EQ(d->生命值_当前值, c.期望生命) << c.名称;
  }
}

TEST_F(伤害, 已销毁的攻击者等于没有攻击者) {
  auto* d = 单位({0, 0}, [](auto& r) {
    路障(r);
    r.防具_特性_仅前端保护 = true;
    r.特性_不受友方伤害 = true;
  });
  Object* x = 攻击者(3, 2);  // behind and of the same camp while it lives
  // The reference is taken while the attacker lives, so that a stale one can be sent after its
  // destruction.
  ObjectRef stale = x->ref();
  w->destroy(x);
  w->step();
  ASSERT_FALSE(stale);
  // Armour and life are set again after the frame, so the expected values depend on the hit alone:
  // 10 − 4 leaves 6 for the body.
  d->防具_当前值 = 4;
  d->生命值_当前值 = 100;
  // The event is sent directly because the receiver must get the stale reference itself, not a
  // null pointer.
  w->send(&d->object(), "事件响应_伤害", 10.0f, AT::钝伤, PA::物理, AM::直线弹药, false, stale);
  // Not from behind: the front armour takes it; no camp: friendly fire does not apply.
  EXPECT_FLOAT_EQ(d->防具_当前值, 0);
  EXPECT_FLOAT_EQ(d->生命值_当前值, 94);
}

TEST_F(伤害, 双倍抗性的子弹把系数序列用两次) {
  auto* d = 单位({0, 0}, [](auto& r) { r.属性修正_钝击抗性 = 0.5f; });
  Object* shot = w->create("子弹");
  // The flag is read from the attacking object's bullet record, so the shot itself is passed as
  // the attacker.
  shot->add_component<测试子弹记录>()->特性_双倍抗性 = true;
  // The factor is applied twice: 100 × 0.5 × 0.5 = 25.
  打(d, 100, AT::钝伤, PA::能量, AM::直线弹药, false, shot);
  EXPECT_FLOAT_EQ(d->生命值_当前值, 75);

  auto* armoured = 单位({0, 0}, [](auto& r) {
    路障(r);
    // Far above the cap of 4, so the armour survives and shows the full 25 points it lost.
    r.防具_当前值 = 100;
    r.防具_修正_钝击抗性 = 0.5f;
  });
  打(armoured, 100, AT::钝伤, PA::能量, AM::直线弹药, false, shot);
  EXPECT_FLOAT_EQ(armoured->防具_当前值, 75);
}

TEST_F(伤害, 宇宙坚果用能量吸收一次重击) {
  auto* nut = 单位({0, 0}, [](auto& r) {
    r.标签 = "宇宙坚果";
    r.设置阵营(1);
    r.生命值_当前值 = 10000;
    r.宇宙能量_上限值 = 1;
    r.宇宙能量_当前值 = 1;
  });
  w->step();
  // Just below the size that spends a charge: 999 lands in full, while the 1000 further down is
  // absorbed.
  打(nut, 999);
  EXPECT_FLOAT_EQ(nut->生命值_当前值, 9001);
  打(nut, 1000, AT::钝伤, PA::能量, AM::啃食近战);  // a bite is never absorbed
  EXPECT_FLOAT_EQ(nut->生命值_当前值, 8001);
  EXPECT_EQ(nut->宇宙能量_当前值, 1);

  // This hit costs the one charge instead of life and starts the shield, seen as 状态_宇宙坚果BUFF at 2.
  打(nut, 1000);
  EXPECT_FLOAT_EQ(nut->生命值_当前值, 8001);
  EXPECT_EQ(nut->宇宙能量_当前值, 0);
  EXPECT_FLOAT_EQ(nut->状态_宇宙坚果BUFF, 2);

  // While the shield runs no charge is spent, and until the next status pass the hit lands.
  nut->宇宙能量_当前值 = 1;
  打(nut, 1000);
  EXPECT_EQ(nut->宇宙能量_当前值, 1);
  EXPECT_FLOAT_EQ(nut->生命值_当前值, 7001);
  w->step();
  // The frame before this has run the status pass, so now even 5000 takes nothing.
  打(nut, 5000);
  EXPECT_FLOAT_EQ(nut->生命值_当前值, 7001);
}

TEST_F(伤害, 燃爆椰子树不受己方燃爆单位伤害) {
  auto* tree = 单位({0, 0}, [](auto& r) {
    r.标签 = "燃爆椰子树";
    r.设置阵营(1);
  });
  // Only the burning attacker of the tree's own camp is ignored. The one of camp 2 and the plain
  // ally below each take 10, which gives 80.
  for (int camp : {1, 2}) {
    Object* x = 攻击者(-1, camp);
    x->get<Data_单位主属性>()->种族_燃爆 = true;
    打(tree, 10, AT::爆炸, PA::火焰, AM::范围伤害, false, x);
  }
  Object* plain = 攻击者(-1, 1);
  打(tree, 10, AT::爆炸, PA::火焰, AM::范围伤害, false, plain);
  EXPECT_FLOAT_EQ(tree->生命值_当前值, 80);
}

TEST_F(伤害, 法老王的保护把生命停在1) {
  struct 用例 {
    float 法老王;
    float 临界;
    float 期望;
  };
  // 5 − 10 would leave −5. Life is held at 1 only when both the buff and the critical value are
  // set; with either at 0 the hit goes through.
  for (auto c : {用例{1, 1, 1}, 用例{0, 1, -5}, 用例{1, 0, -5}}) {
    auto* d = 单位({0, 0}, [&](auto& r) {
      r.生命值_当前值 = 5;
      r.生命值_临界值 = c.临界;
      r.状态_法老王BUFF = c.法老王;
    });
    打(d, 10);
    EXPECT_FLOAT_EQ(d->生命值_当前值, c.期望) << c.法老王 << " " << c.临界;
  }
}

// ---- forwarding ----

TEST_F(伤害, 受保护的单位把命中原样转给保护者) {
  auto* guard = 单位({1, 0});
  auto* hook = guard->object().add_component<测试钩子>();
  auto* plant = 单位({0, 0}, [&](auto& r) {
    r.替受伤害 = Ref<Data_单位主属性>(guard);
    r.特征_无敌 = true;  // forwarding comes before any protection of its own
  });
  Object* x = 攻击者(-3);
  // Damage, types and the piercing flag all differ from the usual hit of these tests, so a value
  // replaced on the way to the protector would show up in the hook's record.
  打(plant, 7, AT::刺穿, PA::毒液, AM::投掷弹药, true, x);
  EXPECT_FLOAT_EQ(plant->生命值_当前值, 100);
  EXPECT_FLOAT_EQ(guard->生命值_当前值, 93);
  ASSERT_EQ(hook->命中记录.size(), 1u);
  const auto& h = hook->命中记录[0];
  EXPECT_FLOAT_EQ(h.伤害值, 7);
  EXPECT_EQ(h.攻击类型, AT::刺穿);
  EXPECT_EQ(h.属性类型, PA::毒液);
  EXPECT_EQ(h.弹药类型, AM::投掷弹药);
  EXPECT_TRUE(h.穿透);
  EXPECT_TRUE(h.攻击者 == x);
}

TEST_F(伤害, 判定点在没有保护者时把伤害交给主人) {
  auto* owner = 单位({0, 0});
  auto* guard = 单位({1, 0});
  // With both references set, 替受伤害 wins over 替受伤害_判定点. As each target is destroyed the hit falls
  // to the next: guard, then owner, then the proxy itself.
  auto* proxy = 单位({2, 0}, [&](auto& r) {
    r.替受伤害_判定点 = Ref<Data_单位主属性>(owner);
    r.替受伤害 = Ref<Data_单位主属性>(guard);
  });
  打(proxy, 10);
  EXPECT_FLOAT_EQ(guard->生命值_当前值, 90);
  EXPECT_FLOAT_EQ(owner->生命值_当前值, 100);

  // A protector that is gone is never forwarded to.
  w->destroy(&guard->object());
  w->step();
  打(proxy, 10);
  EXPECT_FLOAT_EQ(owner->生命值_当前值, 90);
  EXPECT_FLOAT_EQ(proxy->生命值_当前值, 100);

  w->destroy(&owner->object());
  w->step();
  打(proxy, 10);
  EXPECT_FLOAT_EQ(proxy->生命值_当前值, 90);
}

TEST_F(伤害, 保护链成环时停下) {
  auto* a = 单位({0, 0});
  auto* b = 单位({1, 0});
  auto* hook = b->object().add_component<测试钩子>();
  // The loop runs through both kinds of reference, a to b by 替受伤害 and b back to a by 替受伤害_判定点, so
  // the hop limit has to cover both.
  a->替受伤害 = Ref<Data_单位主属性>(b);
  b->替受伤害_判定点 = Ref<Data_单位主属性>(a);
  打(a, 10);
  EXPECT_FLOAT_EQ(a->生命值_当前值, 100);
  EXPECT_FLOAT_EQ(b->生命值_当前值, 100);
  EXPECT_GE(hook->命中记录.size(), 1u);
  // The bound leaves the exact hop limit open. What must hold is that forwarding ends and the hit
  // is then dropped, with no life lost on either unit.
  EXPECT_LE(hook->命中记录.size(), 8u);

  auto* self = 单位({2, 0});
  self->替受伤害 = Ref<Data_单位主属性>(self);
  打(self, 10);
  EXPECT_FLOAT_EQ(self->生命值_当前值, 100);

  // A later, unrelated hit still travels: the hop count does not leak.
  auto* guard = 单位({3, 0});
  auto* plant = 单位({4, 0}, [&](auto& r) { r.替受伤害 = Ref<Data_单位主属性>(guard); });
  打(plant, 10);
  EXPECT_FLOAT_EQ(guard->生命值_当前值, 90);
}

// ---- armour damage ----

struct 防具伤害用例 {
  const char* 名称;
  std::function<void(Data_单位主属性&)> 设置;
  float 伤害值;
  AT at;
  PA pa;
  int 攻击者阵营;
  float 期望防具;
};

TEST_F(伤害, 防具伤害只伤防具) {
  auto armour = [](Data_单位主属性& r) {
    路障(r);
    // 20 points leave room to tell the factors apart without the armour running out.
    r.防具_当前值 = 20;
  };
  // Runs the armour setup first, so that the extra setup can override its fields. Both are
  // captured by copy, because the returned function is stored in the table and called later.
  auto with = [armour](std::function<void(Data_单位主属性&)> more) {
    return [armour, more](Data_单位主属性& r) {
      armour(r);
      more(r);
    };
  };
  const 防具伤害用例 cases[] = {
      {"无防具也照扣", {}, 5, AT::钝伤, PA::能量, 1, -5},
      {"切割无状态系数", with([](auto& r) {
         // Only the armour factor counts: 10 × 0.5 = 5 leaves 15. If the status factor applied
         // too, 17.5 would remain.
         r.防具_修正_切割抗性 = 0.5f;
         r.状态_切割抗性 = 0.5f;
       }), 10, AT::切割, PA::能量, 1, 15},
      {"刺穿无状态系数", with([](auto& r) { r.状态_穿刺抗性 = 0.5f; }), 10, AT::刺穿, PA::能量, 1, 10},
      {"钝伤含状态系数", with([](auto& r) {
         // Blunt damage does use both: 10 × 0.5 × 2 = 10, so 20 falls to 10.
         r.防具_修正_钝击抗性 = 0.5f;
         r.状态_钝击抗性 = 2;
       }), 10, AT::钝伤, PA::能量, 1, 10},
      {"火焰无防具系数", with([](auto& r) {
         // The zero would cancel the hit if it were used. Only the status factor applies: 10 × 0.5
         // = 5.
         r.防具_修正_火焰抗性 = 0;
         r.状态_火焰抗性 = 0.5f;
       }), 10, AT::钝伤, PA::火焰, 1, 15},
      {"物理", with([](auto& r) {
         // 20 × 0.5 × 0.5 = 5, which leaves 15.
         r.防具_修正_物理抗性 = 0.5f;
         r.状态_防具物理抗性 = 0.5f;
       }), 20, AT::元素, PA::物理, 1, 15},
      {"超出不入体", armour, 50, AT::钝伤, PA::能量, 1, -30},
      {"无敌", with([](auto& r) { r.特征_无敌 = true; }), 10, AT::钝伤, PA::能量, 1, 20},
      {"友方", with([](auto& r) { r.特性_不受友方伤害 = true; }), 10, AT::钝伤, PA::能量, 2, 20},
      {"不转给保护者", with([](auto& r) { r.替受伤害 = Ref<Data_单位主属性>(&r); }), 10, AT::钝伤, PA::能量, 1,
       10},
  };
  for (const auto& c : cases) {
    auto* d = 单位({0, 0}, c.设置);
    输出::输出_防具伤害(攻击者(-1, c.攻击者阵营), &d->object(), c.伤害值, c.at, c.pa, AM::直线弹药);
    EXPECT_FLOAT_EQ(d->防具_当前值, c.期望防具) << c.名称;
    EXPECT_FLOAT_EQ(d->生命值_当前值, 100) << c.名称;
  }
}

// ---- kills by eating ----

TEST_F(伤害, 第20次啃食击杀解锁对方的霸王蕉卡) {
  开启战斗();
  // The views handed to the UI hold pointers into these cards, so the cards must stay in place for
  // the rest of the test.
  struct 卡 {
    bool 无法使用;
    int 价格;
    PictureRef 图像{"锁"}, 图像2{"霸王蕉"};
  };
  // On a locked card the price doubles as the kill counter: 18 goes to 19, and the twentieth kill
  // replaces it with the real price of 300.
  卡 banana{true, 18}, open_banana{false, 100}, pea{true, 5}, zombie_side{true, 18};
  auto view = [&](卡& k, const char* tpl) {
    return 卡槽视图{content->find_template(tpl), &k.无法使用, &k.价格, &k.图像, &k.图像2};
  };
  // The cards are indexed by camp. Eating units of camp 2 advances the locked 霸王蕉 card of side 1,
  // while the same card of side 2 stays at 18.
  ui.卡[1] = {view(banana, "Obj_霸王蕉"), view(open_banana, "Obj_霸王蕉"), view(pea, "Obj_豌豆射手")};
  ui.卡[2] = {view(zombie_side, "Obj_霸王蕉")};

  auto eat = [&](Data_单位主属性* d, float bite) { 打(d, bite, AT::钝伤, PA::物理, AM::啃食近战); };
  auto* z1 = 单位({0, 0}, [](auto& r) { r.生命值_临界值 = 20; });
  eat(z1, 50);  // above critical: no kill yet
  EXPECT_EQ(banana.价格, 18);
  // 50 − 40 = 10 is below the critical value of 20, so this bite is the kill.
  eat(z1, 40);
  EXPECT_EQ(banana.价格, 19);
  EXPECT_TRUE(z1->判断_已死亡);
  eat(z1, 40);  // counted once per unit
  EXPECT_EQ(banana.价格, 19);

  auto* shot_dead = 单位({0, 0});
  打(shot_dead, 200);  // killed by a shot: not counted
  eat(shot_dead, 1);   // eaten afterwards: counted, since it was not counted before
  EXPECT_EQ(banana.价格, 300);
  EXPECT_FALSE(banana.无法使用);
  EXPECT_EQ(banana.图像.name, "霸王蕉");
  EXPECT_EQ(open_banana.价格, 100);
  EXPECT_EQ(pea.价格, 5);
  EXPECT_EQ(zombie_side.价格, 18);
}

TEST_F(伤害, 没有战斗界面时啃食击杀只记下已死亡) {
  // 开启战斗 is not called here, so there are no cards to advance, but the death must still be
  // recorded.
  auto* d = 单位({0, 0});
  打(d, 200, AT::钝伤, PA::物理, AM::啃食近战);
  EXPECT_TRUE(d->判断_已死亡);
}

// ---- challenge "病毒性扩散" ----

class 病毒性扩散 : public 伤害 {
 protected:
  void SetUp() override {
    // The base fixture is set up first; the battle is then opened, and the UI's tag selects the
    // challenge.
    伤害::SetUp();
    开启战斗();
    ui.标签 = "病毒性扩散";
  }
  // Cells are found by their tag. They all stand at x 0, yet the zombie at x 5 below still uses
  // them: the range that matters is the distance in y.
  void 格子(float y) {
    Object* o = w->create("格子");
    o->set_tag("地图格子");
    o->transform().set_position(Vec3(0, y, 0));
  }
};

TEST_F(病毒性扩散, 倒下的僵尸分裂成两个并消失) {
  格子(1);
  格子(2);
  格子(8);  // more than 4 away in y
  auto* z = 单位({5, 3}, [](auto& r) {
    r.标签 = "普通僵尸";
    r.判断_前进方向 = -1;
  });
  Ref<Data_单位主属性> rz(z);
  打(z, 150);
  auto made = 按标签("普通小鬼");
  ASSERT_EQ(made.size(), 2u);
  for (auto* m : made) {
    Vec3 p = m->transform().position();
    EXPECT_FLOAT_EQ(p.x, 5.1f);
    // Each imp stands 1 below a cell in range: the cells at 1 and 2 give 0 and 1. The cell at 8 is
    // 5 away from the zombie's y of 3 and would give 7.
    EXPECT_TRUE(p.y == 0 || p.y == 1) << p.y;
    EXPECT_EQ(m->判断_阵营, 2);
    EXPECT_FLOAT_EQ(m->判断_前进方向, -1);
  }
  EXPECT_EQ(数标签("特效_召唤"), 2);
  // Destruction is only requested during the hit; the reference goes dead after the next frame.
  EXPECT_TRUE(z->object().destroy_pending());
  w->step();
  EXPECT_FALSE(rz);
}

struct 分裂用例 {
  const char* 名称;
  std::function<void(Data_单位主属性&)> 设置;
  float 伤害值;
  int 普通僵尸;
  int 普通小鬼;
  bool 消失;
};

TEST_F(病毒性扩散, 谁会分裂) {
  格子(0);
  const 分裂用例 cases[] = {
      {"别的僵尸分裂成普通僵尸", [](auto& r) { r.标签 = "路障僵尸"; }, 150, 2, 0, true},
      {"普通小鬼不分裂", [](auto& r) { r.标签 = "普通小鬼"; }, 150, 0, 0, false},
      {"植物阵营不分裂",
       [](auto& r) {
         r.标签 = "普通僵尸";
         r.设置阵营(1);
       },
       150, 0, 0, false},
      {"临界之上不分裂", [](auto& r) { r.标签 = "普通僵尸"; }, 10, 0, 0, false},
      {"在临界值上就分裂",
       [](auto& r) {
         r.标签 = "普通僵尸";
         // 100 − 10 lands exactly on 90, so reaching the critical value is enough.
         r.生命值_临界值 = 90;
       },
       10, 0, 2, true},
      {"免疫时也分裂",
       [](auto& r) {
         r.标签 = "普通僵尸";
         r.状态_免疫伤害 = true;
         // The hit itself takes nothing, but the split check still runs and finds life already at
         // or below critical.
         r.生命值_当前值 = 0;
       },
       10, 0, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.名称);
    auto* d = 单位({0, 0}, c.设置);
    // The rows share one world, so only differences are compared. The unit itself is left out of
    // the count before the hit and added back below if it stays. This relies on 按标签 skipping units
    // whose destruction is pending.
    size_t zombies = 按标签("普通僵尸").size() - (d->标签 == "普通僵尸" ? 1 : 0);
    size_t imps = 按标签("普通小鬼").size() - (d->标签 == "普通小鬼" ? 1 : 0);
    打(d, c.伤害值);
    size_t zombies_after = 按标签("普通僵尸").size(), imps_after = 按标签("普通小鬼").size();
    EXPECT_EQ(d->object().destroy_pending(), c.消失);
    EXPECT_EQ(zombies_after - zombies, size_t(c.普通僵尸) + (d->标签 == "普通僵尸" && !c.消失 ? 1 : 0));
    EXPECT_EQ(imps_after - imps, size_t(c.普通小鬼) + (d->标签 == "普通小鬼" && !c.消失 ? 1 : 0));
  }
}

TEST_F(病毒性扩散, 同一帧的每次命中都再分裂) {
  格子(0);
  auto* z = 单位({0, 0}, [](auto& r) { r.标签 = "普通僵尸"; });
  打(z, 150);
  // No frame runs between the hits, so the zombie is still there to receive the second one
  // although it is already due to vanish: 2 + 2 imps.
  打(z, 1);
  EXPECT_EQ(按标签("普通小鬼").size(), 4u);
}

TEST_F(病毒性扩散, 转给保护者后也分裂) {
  格子(0);
  auto* guard = 单位({1, 0}, [](auto& r) { r.标签 = "普通小鬼"; });
  auto* z = 单位({0, 0}, [&](auto& r) {
    r.标签 = "普通僵尸";
    // The guard takes the damage, yet the zombie's own life is checked afterwards, and at 0 it
    // splits. The guard carries the imp tag, which never splits, so it adds only itself to the
    // count.
    r.生命值_当前值 = 0;
    r.替受伤害 = Ref<Data_单位主属性>(guard);
  });
  打(z, 10);
  EXPECT_FLOAT_EQ(guard->生命值_当前值, 90);
  EXPECT_EQ(按标签("普通小鬼").size(), 3u);  // the guard and two new ones
}

TEST_F(病毒性扩散, 附近没有格子时只消失) {
  // 10 away in y is out of range, so there is no place to spawn: no imps and no summoning effect,
  // but the zombie is still removed.
  格子(10);
  auto* z = 单位({0, 0}, [](auto& r) { r.标签 = "普通僵尸"; });
  打(z, 150);
  EXPECT_TRUE(z->object().destroy_pending());
  EXPECT_EQ(按标签("普通小鬼").size(), 0u);
  EXPECT_EQ(数标签("特效_召唤"), 0);
}

}  // namespace lb::test
