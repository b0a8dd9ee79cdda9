#include "units/plants_ranged/thorn_shooters.h"

#include "core/game_manager.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "effects/status_visual.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_荆棘射手ai)
LB_REGISTER(AI_荆棘刺王蓟ai)
LB_REGISTER(AI_荆棘剑龙ai)
LB_REGISTER(AI_毒蝎草ai)

namespace {

子弹设置 荆棘(float 高度, float 命中, float 生命周期) {
  子弹设置 b;
  b.伤害形式 = 子弹伤害形式::乘修正;
  b.复制行 = false;
  b.速度 = 15;
  b.高度 = 高度;
  b.命中数 = 命中;
  b.生命周期 = 生命周期;
  return b;
}

// A numbered event: the timer counts from 0 again after each.
射击事件 编号事件(const char* 名, std::vector<子弹设置> 子弹) {
  射击事件 e;
  e.事件 = 名;
  e.子弹 = std::move(子弹);
  e.间隔下限 = e.间隔上限 = 0;
  return e;
}

}  // namespace

const 直线射手设置& AI_荆棘射手ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t;
    t.射击 = {编号事件("ATTACK1", {荆棘(0.9f, 4, 1)}), 编号事件("ATTACK2", {荆棘(0.75f, 4, 1)}),
              编号事件("ATTACK3", {荆棘(0.6f, 4, 1)})};
    return t;
  }();
  return s;
}

const 直线射手设置& AI_荆棘刺王蓟ai::射手设置() const {
  static const 直线射手设置 s = [] {
    // A fan: straight, then drifting up and down across the rows.
    auto 扇 = [](float 出生x, float 高度, float 生命周期) {
      std::vector<子弹设置> v;
      for (float dy : {0.0f, 0.3f, -0.3f}) {
        子弹设置 b = 荆棘(高度, 3, 生命周期);
        b.出生偏移 = {出生x, 0};
        b.方向 = {1, dy};
        v.push_back(b);
      }
      return v;
    };
    直线射手设置 t;
    t.射击 = {编号事件("ATTACK1", 扇(-1, 0.9f, 0.7f)), 编号事件("ATTACK2", 扇(1, 1.1f, 0.6f))};
    return t;
  }();
  return s;
}

// ---- stegosaurus ----

void AI_荆棘剑龙ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("音效_近战", &AI_荆棘剑龙ai::音效_近战);
}

const 直线射手设置& AI_荆棘剑龙ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t;
    t.射击[0].子弹[0].高度 = 1.6f;
    t.射击[0].子弹[0].高度随机 = 0.1f;
    t.可中断状态 = {"attack", "attack_jz"};
    t.状态缩放 = {{"attack_jz", 时间缩放规则::攻击}};
    return t;
  }();
  return s;
}

bool AI_荆棘剑龙ai::判断_目标判断(Data_单位主属性* data) {
  return 判断_射手目标(data) || 判断_目标判断_身后(data);
}

bool AI_荆棘剑龙ai::判断_目标判断_身后(Data_单位主属性* D) {
  if (!判断_共同条件(D)) return false;
  const Data_单位主属性* S = 记录();
  if (D->判断_行 != S->判断_行) return false;
  const float sx = transform().position().x, dx = D->transform().position().x;
  const bool 身后 = S->判断_当前方向 > 0 ? dx < sx - D->判断_厚度 : dx > sx + D->判断_厚度;
  if (!身后 || 距离(D) - D->判断_厚度 > 4 * S->属性修正_尺寸) return false;
  return 判断_更近(D);
}

bool AI_荆棘剑龙ai::判断_目标判断_范围(Data_单位主属性* D) {
  if (!判断_共同条件(D)) return false;
  const Data_单位主属性* S = 记录();
  if (D->判断_行 != S->判断_行) return false;
  const float sx = transform().position().x, dx = D->transform().position().x;
  const bool 身后 = S->判断_当前方向 > 0 ? dx <= sx - D->判断_厚度 : dx >= sx + D->判断_厚度;
  return 身后 && 距离(D) - D->判断_厚度 <= 4.4f * S->属性修正_尺寸;
}

void AI_荆棘剑龙ai::行动_目标集判断() {
  Data_单位主属性* S = 记录();
  if (!S || S->攻击_间隔 < S->攻击_间隔上限 || S->判断_行 == 0) return;
  auto* m = Mannger_游戏管理器::get();
  单位集* list = m ? m->单位集_获取(S->判断_行) : nullptr;
  if (!list) return;
  // Each later entry behind is measured against the one chosen so far: the nearest wins.
  遍历单位集(*list, [&](Data_单位主属性* d) {
    if (判断_目标判断_身后(d)) S->判断_当前目标 = Ref<Data_单位主属性>(d);
    return true;
  });
  if (S->判断_当前目标) return;
  遍历单位集(*list, [&](Data_单位主属性* d) {
    if (!判断_射手目标(d)) return true;
    S->判断_当前目标 = Ref<Data_单位主属性>(d);
    return false;
  });
}

void AI_荆棘剑龙ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标 || d->攻击_间隔 < d->攻击_间隔上限) return;
  const float sx = transform().position().x, tx = d->判断_当前目标->transform().position().x;
  const bool 前方 = d->判断_当前方向 > 0 ? tx >= sx : tx <= sx;
  切换状态(前方 ? "attack" : "attack_jz", true);
}

void AI_荆棘剑龙ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "ATTACK_JZ") {
    行动_尾击();
    return;
  }
  AI_直线射手::响应_事件响应(e);
}

void AI_荆棘剑龙ai::行动_尾击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  重置攻击间隔(-0.1f, 0.1f);
  播放音效(音效_近战);
  auto* m = Mannger_游戏管理器::get();
  if (!m) return;
  const float 伤害 = 6 * S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : m->单位集_收集({S->判断_行}, [&](Data_单位主属性* u) { return 判断_目标判断_范围(u); })) {
    // A shield that guards the front only is struck too, and the blow then pierces it.
    const bool 前盾 = u->防具_特性_仅前端保护;
    if (前盾)
      输出::输出_防具伤害(&object(), &u->object(), 伤害, 伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::常规近战);
    输出::输出_伤害(&object(), &u->object(), 伤害, 伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::常规近战, 前盾);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
  }
}

// ---- scorpion grass ----

void AI_毒蝎草ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("物体_BUFF", &AI_毒蝎草ai::物体_BUFF).field("音效_近战", &AI_毒蝎草ai::音效_近战);
}

const 直线射手设置& AI_毒蝎草ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t;
    子弹设置& b = t.射击[0].子弹[0];
    b.伤害形式 = 子弹伤害形式::乘修正;
    b.速度 = 15;
    b.命中数 = 3;
    t.搜索需满间隔 = false;
    t.搜索取首个 = false;
    t.可中断状态 = {"attack", "attack_jz"};
    t.状态缩放 = {{"attack_jz", 时间缩放规则::攻击}};
    return t;
  }();
  return s;
}

bool AI_毒蝎草ai::判断_目标判断(Data_单位主属性* D) {
  if (!判断_共同条件(D) || !(D->生命值_当前值 > D->生命值_临界值)) return false;
  const Data_单位主属性* S = 记录();
  const float sx = transform().position().x, dx = D->transform().position().x;
  if (!(S->判断_当前方向 > 0 ? dx >= sx : dx <= sx)) return false;
  if (距离(D) - D->判断_厚度 > S->攻击_范围 * S->属性修正_尺寸) return false;
  if (D->判断_行 != S->判断_行) return false;
  return 判断_更近(D);
}

bool AI_毒蝎草ai::判断_目标判断_范围(Data_单位主属性* D) {
  if (!判断_共同条件(D) || !(D->生命值_当前值 > D->生命值_临界值)) return false;
  const Data_单位主属性* S = 记录();
  const float sx = transform().position().x, dx = D->transform().position().x;
  if (!(S->判断_当前方向 > 0 ? dx >= sx : dx <= sx)) return false;
  return 距离(D) - D->判断_厚度 <= 4 * S->属性修正_尺寸 && D->判断_行 == S->判断_行;
}

void AI_毒蝎草ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标 || d->攻击_间隔 < d->攻击_间隔上限) return;
  const Data_单位主属性* T = d->判断_当前目标.get();
  // Not scaled by size.
  切换状态(距离(T) - T->判断_厚度 < 4 ? "attack_jz" : "attack", true);
}

void AI_毒蝎草ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "ATTACK_JZ") {
    行动_蛰刺();
    return;
  }
  AI_直线射手::响应_事件响应(e);
}

void AI_毒蝎草ai::行动_蛰刺() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  // About half an interval to the next attack.
  S->攻击_间隔 = 0.5f * S->攻击_间隔上限 + world().random().range(-0.1f, 0.1f);
  播放音效(音效_近战);
  auto* m = Mannger_游戏管理器::get();
  if (!m) return;
  const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : m->单位集_收集({S->判断_行}, [&](Data_单位主属性* u) { return 判断_目标判断_范围(u); })) {
    输出::输出_伤害(&object(), &u->object(), 伤害, 伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::常规近战, false);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
    // Machines take the sting but no toxin; a second sting renews the toxin's time.
    if (u->判断_生物) 状态特效_附加(world(), 物体_BUFF, *u, "毒蝎草毒素", 5, 状态特效_头顶高度(*u));
  }
}

}  // namespace lb
