/*
 * Runs three close-range plants whose settings tell the shared pattern how to search, time and
 * animate, while clip events decide when a strike lands. A state change starts a clip, an event in
 * it triggers the damage or status, and an end event leads back to "stand". Event names a plant
 * does not handle itself go to the base class. All three work on 攻击_间隔, but differently: the
 * radish and the rogue flower zero it when they strike, whereas the chomper moves it back only
 * after a swallow and uses it as its chewing clock.
 */
#include "units/plants_close/melee_strikers.h"

#include <string>

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_急救萝卜ai)
LB_REGISTER(AI_大嘴花ai)
LB_REGISTER(AI_无赖花ai)

namespace {

constexpr 伤害三元组 k钝击{伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::常规近战};

}  // namespace

// ---- first-aid radish ----

void AI_急救萝卜ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_落地", &AI_急救萝卜ai::音效_落地).field("音效_攻击", &AI_急救萝卜ai::音效_攻击);
}

const 植物设置& AI_急救萝卜ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 近战设置(距离度量::平面间隙, 距离度量::平面间隙, 搜索门槛::总是);
    t.创建 = 植物创建形式::入场搜索;
    t.顺序 = 搜索顺序::首个近者;
    t.目标.高于临界 = true;
    t.目标.前方 = 前方判定::宽松;
    t.结束事件 = {{"ATTACK_END", "stand"}, {"REDY_END", "stand"}};
    t.休息状态 = {"stand", "redy"};
    t.附加动画 = {{"redy0", {"REDY", "REDY_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_急救萝卜ai::响应_事件响应(const AnimEvent& e) {
  // The landing event only makes a sound and stops here; the strike comes through the base
  // handling.
  if (e.name == "REDY") 播放音效(音效_落地);
  else AI_植物行为::响应_事件响应(e);
}

void AI_急救萝卜ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  // Cleared before the target is looked up, so a strike whose target has vanished still costs a
  // full interval.
  S->攻击_间隔 = 0;
  播放音效(音效_攻击);
  if (Data_单位主属性* T = S->判断_当前目标.get()) {
    // The damage modifier counts twice: a strengthened radish hits four times as hard.
    const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值 * S->属性修正_伤害值;
    植物打击(object(), *T, 伤害, {伤害_攻击类型::元素, 伤害_属性类型::能量, 伤害_弹药类型::常规近战});
  }
}

// ---- chomper ----

void AI_大嘴花ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_大嘴花ai::音效_攻击)
      .field("音效_咀嚼", &AI_大嘴花ai::音效_咀嚼)
      .field("音效_吞噬", &AI_大嘴花ai::音效_吞噬);
}

const 植物设置& AI_大嘴花ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 近战设置(距离度量::X间隙, 距离度量::X间隙, 搜索门槛::攻击就绪);
    // It attacks whenever it has a target; only chewing waits for the timer.
    t.门需满间隔 = false;
    t.计时 = 计时规则::仅状态;
    t.计时状态 = "jj";
    t.结束事件 = {{"ATTACK_END", "stand", "attack"}, {"JJ_END", "stand"}};
    t.行动状态 = {"attack", "jj", "jj_end"};
    t.附加动画 = {{"attack0", {"ATTACK_TS"}, 动画要求::单次},
                  {"jj0", {}, 动画要求::循环},
                  {"jj_end0", {"JJ_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

// Sizes outside 0 to 2 give 0, meaning no chewing. The swallow checks that range first, so it
// never gets the default.
float AI_大嘴花ai::咀嚼时间(int 体型) {
  switch (体型) {
    case 0: return 6;
    case 1: return 12;
    case 2: return 30;
    default: return 0;
  }
}

void AI_大嘴花ai::行动_状态机附加() {
  Data_单位主属性* d = 记录();
  // Chewing loops until the timer is full again; the closing clip then sends "JJ_END", which
  // returns the plant to "stand".
  if (d->状态机_状态 == "jj" && d->攻击_间隔 >= d->攻击_间隔上限) 切换状态("jj_end");
}

void AI_大嘴花ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK_TS") {
    // A timer below its limit means the attack just made was a swallow, since a bite leaves the
    // timer alone. The swallow must therefore have set it back before this event arrives.
    if (d->攻击_间隔 < d->攻击_间隔上限) 切换状态("jj");
  } else if (e.name == "ATTACK_SOUND") {
    播放音效(音效_攻击);
  } else if (e.name == "JJ_SOUND") {
    播放音效(音效_咀嚼);
  } else if (e.name == "TS_SOUND") {
    播放音效(音效_吞噬);
  } else {
    AI_植物行为::响应_事件响应(e);
  }
}

void AI_大嘴花ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  Data_单位主属性* T = S ? S->判断_当前目标.get() : nullptr;
  if (!T) return;
  // A unit at or below its critical HP, outside sizes 0 to 2 or immune to negative effects is
  // bitten instead.
  if (T->生命值_当前值 > T->生命值_临界值 && T->判断_体型 >= 0 && T->判断_体型 <= 2 && !T->特性_免疫负面效果) {
    // Swallowed whole: the unit is simply gone, without a damage message.
    if (!T->object().destroy_pending()) world().destroy(&T->object());
    // Sets the timer back by exactly the chewing time. With a limit of 10, a size 2 unit gives 10
    // - 30 = -20, so negative values are normal here and 30 must pass before chewing ends.
    S->攻击_间隔 = S->攻击_间隔上限 - 咀嚼时间(T->判断_体型);
    return;
  }
  植物打击(object(), *T, S->攻击_伤害值 * S->属性修正_伤害值,
           {伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::啃食近战});
}

// ---- rogue flower ----

void AI_无赖花ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_无赖花ai::音效_攻击)
      .field("音效_沙子", &AI_无赖花ai::音效_沙子)
      .field("音效_音波", &AI_无赖花ai::音效_音波)
      .field("技能_间隔", &AI_无赖花ai::技能_间隔)
      .field("技能_间隔上限", &AI_无赖花ai::技能_间隔上限);
}

namespace {

const 目标判定& 音波判定() {
  static const 目标判定 t{.范围倍数 = 1.2};
  return t;
}

}  // namespace

const 植物设置& AI_无赖花ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 近战设置(距离度量::平面距离, 距离度量::X间隙, 搜索门槛::攻击就绪);
    t.技能计时 = true;
    t.结束事件 = {{"ATTACK_END", "stand"}, {"SPELL_END", "stand"}};
    t.行动状态 = {"attack", "spell1", "spell2", "spell3"};
    t.附加动画 = {{"spell10", {"SPELL1", "SPELL_END"}, 动画要求::单次},
                  {"spell20", {"SPELL2", "SPELL_END"}, 动画要求::单次},
                  {"spell30", {"SPELL3", "SPELL_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

bool AI_无赖花ai::判断_目标判断_范围(const Data_单位主属性* d) const {
  // Units above size 2 are untouched by the wave even when they stand within its widened reach.
  return d && d->判断_体型 <= 2 && 判断_按判定(d, 音波判定());
}

int AI_无赖花ai::技能计时次数() const { return 记录()->状态_小弟芽BUFF > 0 ? 2 : 1; }

void AI_无赖花ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!判断_攻击就绪() || d->状态机_状态 == "attack") return;
  // The random upper bound is exclusive, so the draw is 1, 2 or 3, matching the three spell
  // states.
  if (技能_间隔 >= 技能_间隔上限)
    切换状态("spell" + std::to_string(world().random().range(1, 4)), true);
  else
    切换状态("attack", true);
}

void AI_无赖花ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  // An ordinary hit spends only the attack timer; 技能_间隔 keeps its progress towards the next spell.
  S->攻击_间隔 = 0;
  if (Data_单位主属性* T = S->判断_当前目标.get()) {
    播放音效(音效_攻击);
    植物打击(object(), *T, S->攻击_伤害值 * S->属性修正_伤害值, k钝击);
  }
}

void AI_无赖花ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* S = 记录();
  if (!S) return;
  const bool 施法 = e.name == "SPELL1" || e.name == "SPELL2" || e.name == "SPELL3";
  if (!施法) return AI_植物行为::响应_事件响应(e);
  // A cast spends both timers, also when the target vanished before it.
  S->攻击_间隔 = 0;
  技能_间隔 = 0;
  // May be null: the sand and the heavy blow then do nothing more, while the wave searches the row
  // itself and needs no target.
  Data_单位主属性* T = S->判断_当前目标.get();
  const float 方向 = S->判断_当前方向;
  if (e.name == "SPELL1") {
    if (!T) return;
    播放音效(音效_沙子);
    输出::输出_状态(&T->object(), "受伤", 0.1f);
    输出::输出_状态(&T->object(), "沙子", 5);
  } else if (e.name == "SPELL2") {
    播放音效(音效_音波);
    for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::本行)) {
      // A unit that cannot be knocked back also escapes the stun and the hurt status.
      if (!判断_目标判断_范围(u) || !判断_可击退(*u)) continue;
      植物_击退(*u, 3, 方向);
      输出::输出_状态(&u->object(), "眩晕", 2);
      输出::输出_状态(&u->object(), "受伤", 0.1f);
    }
  } else {
    if (!T) return;
    播放音效(音效_攻击);
    // Half as strong again as an ordinary hit: damage 40 with a modifier of 1 lands as 60.
    植物打击(object(), *T, S->攻击_伤害值 * S->属性修正_伤害值 * 1.5f, k钝击);
    if (判断_可击退(*T)) 植物_击退(*T, 5, 方向);
  }
}

}  // namespace lb
