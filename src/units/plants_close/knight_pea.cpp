/*
 * Chooses one of three moves by the gap along x, then lets the clip of the chosen state carry it
 * out. The gap names the state "attack", "dj" or "spell"; DJ is caught here for the shield dash,
 * while the other events go through the base, which fires the pea described in the settings table.
 */
#include "units/plants_close/knight_pea.h"

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_骑士豌豆ai)

namespace {

constexpr 伤害三元组 k近战{伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::常规近战};
constexpr 伤害三元组 k盾击{伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::常规近战};

const 目标判定& 盾击判定() {
  static const 目标判定 t = [] {
    目标判定 r;
    r.距离 = 距离度量::X间隙;
    r.固定范围 = AI_骑士豌豆ai::盾击范围;  // not scaled by size
    return r;
  }();
  return t;
}

}  // namespace

void AI_骑士豌豆ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("物体_子弹", &AI_骑士豌豆ai::物体_子弹)
      .field("音效_近战", &AI_骑士豌豆ai::音效_近战)
      .field("音效_攻击", &AI_骑士豌豆ai::音效_攻击)
      .field("音效_盾击", &AI_骑士豌豆ai::音效_盾击)
      .field("音效_铁桶", &AI_骑士豌豆ai::音效_铁桶)
      .field("技能_间隔", &AI_骑士豌豆ai::技能_间隔)
      .field("技能_间隔上限", &AI_骑士豌豆ai::技能_间隔上限);
  反射_受击(b);
}

const 植物设置& AI_骑士豌豆ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 近战设置(距离度量::X间隙, 距离度量::X间隙, 搜索门槛::总是);
    t.技能计时 = true;
    // The pea it shoots at enemies out of sword's reach: its damage as it stands, larger
    // than the plant.
    射击事件 豌豆;
    豌豆.事件 = "SPELL";
    豌豆.子弹[0].速度 = 16;
    豌豆.子弹[0].高度 = 1.5f;
    豌豆.子弹[0].缩放 = 1.25f;
    t.射击 = {豌豆};
    t.结束事件 = {{"ATTACK_END", "stand", "attack"}, {"DJ_END", "stand"}, {"SPELL_END", "stand"}};
    t.行动状态 = {"attack", "dj", "spell"};
    t.外观.形式 = 外观形式::血段;
    for (int i = 0; i < 3; ++i) t.外观.血段槽[static_cast<size_t>(i)] = {{"盾牌", i}, {"头盔", i}};
    t.附加动画 = {{"dj0", {"DJ", "DJ_END"}, 动画要求::单次}, {"spell0", {"SPELL", "SPELL_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

// A gap of 5 gives "spell"; 3 gives "attack" even with the skill ready; 2 gives "dj" if the skill
// is ready, otherwise "attack". Both limits are inclusive, so exactly 4.5 is still a cut.
std::string AI_骑士豌豆ai::选择招式(float 间隙) const {
  if (间隙 > 近战距离) return "spell";
  return 技能_间隔 >= 技能_间隔上限 && 间隙 <= 盾击距离 ? "dj" : "attack";
}

void AI_骑士豌豆ai::状态改变_攻击() {
  if (!判断_攻击就绪()) return;
  切换状态(选择招式(度量(记录()->判断_当前目标.get(), 距离度量::X间隙)), true);
}

void AI_骑士豌豆ai::响应_事件响应(const AnimEvent& e) {
  if (!记录()) return;
  if (e.name == "DJ") 盾击();
  else AI_植物行为::响应_事件响应(e);
}

void AI_骑士豌豆ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  // The timer restarts half full: with a limit of 2 it resumes at 1. This precedes the target
  // check, so a cut that misses costs the same wait.
  S->攻击_间隔 = S->攻击_间隔上限 * 0.5f;
  Data_单位主属性* T = S->判断_当前目标.get();
  // A target that has gone or stepped back out of sword's reach is not cut.
  if (!T || 度量(T, 距离度量::X间隙) > 近战距离) return;
  播放音效(音效_近战);
  播放音效(音效_攻击);
  植物打击(object(), *T, S->攻击_伤害值 * S->属性修正_伤害值 * 1.5f, k近战);
}

void AI_骑士豌豆ai::盾击() {
  Data_单位主属性* S = 记录();
  技能_间隔 = 0;
  播放音效(音效_盾击);
  // The dash is chosen at a gap of up to 2.5 but reaches 3, so a target that steps back a little
  // during the clip is still hit.
  for (Data_单位主属性* u : 收集(盾击判定())) {
    输出::输出_伤害(&object(), &u->object(), S->攻击_伤害值 * S->属性修正_伤害值, k盾击.攻击类型, k盾击.属性类型, k盾击.弹药类型,
                     false);
    // Units that cannot be pushed back escape the stun too, but still take the damage and the
    // brief "受伤".
    if (判断_可击退(*u)) {
      植物_击退(*u, 5, S->判断_当前方向);
      输出::输出_状态(&u->object(), "眩晕", 1);
    }
    输出::输出_状态(&u->object(), "受伤", 0.1f);
  }
}

void AI_骑士豌豆ai::受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, Data_单位主属性*) {
  if (弹药可闻(弹药类型)) 播放音效(音效_铁桶);
}

}  // namespace lb
