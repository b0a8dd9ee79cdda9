#include "units/plants_ranged/thorn_shooters.h"

#include "core/unit_record.h"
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

// Numbered events in its attack clip, in place of "ATTACK".
植物设置 编号射手(std::vector<射击事件> 射击) {
  植物设置 t = 射手设置();
  动画要求 攻击{"attack0", {"ATTACK_END"}};
  for (const 射击事件& e : 射击) 攻击.事件.push_back(e.事件);
  t.射击 = std::move(射击);
  t.攻击动画 = false;
  t.附加动画 = {攻击};
  return t;
}

// The stegosaurus's enemies behind it, clear of their bodies: its tail's reach.
const 目标判定& 身后判定() {
  static const 目标判定 t{.前方 = 前方判定::身后, .距离 = 距离度量::平面间隙, .尺寸范围 = 4.0f, .单精度 = true, .近者 = 距离度量::平面间隙};
  return t;
}

const 目标判定& 尾击判定() {
  static const 目标判定 t{.前方 = 前方判定::身后含界, .距离 = 距离度量::平面间隙, .尺寸范围 = 4.4f, .单精度 = true};
  return t;
}

// The scorpion grass's tests: live enemies above their critical HP ahead in its row, the
// nearest in reach, and those its sting reaches.
目标判定 毒蝎判定() {
  return 目标判定{.高于临界 = true, .须存活 = true, .距离 = 距离度量::平面间隙, .单精度 = true};
}

const 目标判定& 蛰刺判定() {
  static const 目标判定 t = [] {
    目标判定 r = 毒蝎判定();
    r.尺寸范围 = 4.0f;
    return r;
  }();
  return t;
}

}  // namespace

const 植物设置& AI_荆棘射手ai::植物参数() const {
  static const 植物设置 s =
      编号射手({编号事件("ATTACK1", {荆棘(0.9f, 4, 1)}), 编号事件("ATTACK2", {荆棘(0.75f, 4, 1)}),
                编号事件("ATTACK3", {荆棘(0.6f, 4, 1)})});
  return s;
}

const 植物设置& AI_荆棘刺王蓟ai::植物参数() const {
  static const 植物设置 s = [] {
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
    return 编号射手({编号事件("ATTACK1", 扇(-1, 0.9f, 0.7f)), 编号事件("ATTACK2", 扇(1, 1.1f, 0.6f))});
  }();
  return s;
}

// ---- stegosaurus ----

void AI_荆棘剑龙ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("音效_近战", &AI_荆棘剑龙ai::音效_近战);
}

const 植物设置& AI_荆棘剑龙ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 射手设置();
    t.射击[0].子弹[0].高度 = 1.6f;
    t.射击[0].子弹[0].高度随机 = 0.1f;
    t.可中断状态 = {"attack", "attack_jz"};
    t.行动状态 = {"attack", "attack_jz"};
    t.附加动画 = {{"attack_jz0", {"ATTACK_JZ", "ATTACK_END"}}};
    return t;
  }();
  return s;
}

bool AI_荆棘剑龙ai::判断_自有目标(Data_单位主属性* data) {
  return 判断_表目标(data) || 判断_目标判断_身后(data);
}

bool AI_荆棘剑龙ai::判断_目标判断_身后(Data_单位主属性* D) { return 判断_按判定(D, 身后判定()); }

bool AI_荆棘剑龙ai::判断_目标判断_范围(Data_单位主属性* D) { return 判断_按判定(D, 尾击判定()); }

void AI_荆棘剑龙ai::行动_目标集判断() {
  Data_单位主属性* S = 记录();
  if (!S || S->攻击_间隔 < S->攻击_间隔上限) return;
  // Each later entry behind is measured against the one chosen so far: the nearest wins.
  搜索目标([this](Data_单位主属性* d) { return 判断_目标判断_身后(d); }, false);
  if (S->判断_当前目标) return;
  搜索目标([this](Data_单位主属性* d) { return 判断_表目标(d); }, true);
}

void AI_荆棘剑龙ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!判断_攻击就绪()) return;
  切换状态(判断_前方(d->判断_当前目标.get(), 前方判定::严格) ? "attack" : "attack_jz", true);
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
  // A shield that guards the front only is struck too, and the blow then pierces it.
  const float 伤害 = 6 * S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : 收集(尾击判定(), 搜索行集::本行))
    植物打击(object(), *u, 伤害, {伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::常规近战}, 打击形式::护甲优先);
}

// ---- scorpion grass ----

void AI_毒蝎草ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("物体_BUFF", &AI_毒蝎草ai::物体_BUFF).field("音效_近战", &AI_毒蝎草ai::音效_近战);
}

const 植物设置& AI_毒蝎草ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 射手设置();
    子弹设置& b = t.射击[0].子弹[0];
    b.伤害形式 = 子弹伤害形式::乘修正;
    b.速度 = 15;
    b.命中数 = 3;
    // It keeps looking for the nearest enemy, timer full or not.
    t.门槛 = 搜索门槛::总是;
    t.顺序 = 搜索顺序::最近;
    t.目标 = 毒蝎判定();
    t.目标.近者 = 距离度量::平面间隙;
    t.可中断状态 = {"attack", "attack_jz"};
    t.行动状态 = {"attack", "attack_jz"};
    t.附加动画 = {{"attack_jz0", {"ATTACK_JZ", "ATTACK_END"}}};
    return t;
  }();
  return s;
}

bool AI_毒蝎草ai::判断_目标判断_范围(Data_单位主属性* D) { return 判断_按判定(D, 蛰刺判定()); }

void AI_毒蝎草ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!判断_攻击就绪()) return;
  // Not scaled by size.
  切换状态(度量(d->判断_当前目标.get(), 距离度量::平面间隙) < 4 ? "attack_jz" : "attack", true);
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
  const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : 收集(蛰刺判定(), 搜索行集::本行)) {
    植物打击(object(), *u, 伤害, {伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::常规近战});
    // Machines take the sting but no toxin; a second sting renews the toxin's time.
    if (u->判断_生物) 植物_施加状态(world(), *u, 物体_BUFF, "毒蝎草毒素", 5);
  }
}

}  // namespace lb
