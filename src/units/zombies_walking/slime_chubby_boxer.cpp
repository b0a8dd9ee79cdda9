/*
 * Adds extra states to three walkers and lets clip events move them along. Each names its states
 * in 僵尸参数, enters them from a health check, an attack step or the swing settings, and leaves them
 * when an event arrives or, for the slime's fake death, when a timer has also run out. 动画需求 lists
 * the events those clips must carry, because a missing one would leave the unit stuck in its
 * state. Events a class does not know go on to the shared walker handler.
 */
#include "units/zombies_walking/slime_chubby_boxer.h"

#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_史莱姆僵尸ai)
LB_REGISTER(AI_胖墩僵尸ai)
LB_REGISTER(AI_搏击手僵尸ai)

// ---- slime ----

void AI_史莱姆僵尸ai::reflect(TypeBuilder& b) {
  using Z = AI_史莱姆僵尸ai;
  b.field("Data_主属性", &AI_单位行为::Data_主属性)
      .field("音效_攻击", &Z::音效_攻击)
      .field("音效_攻击障碍", &Z::音效_攻击障碍)
      .field("音效_吞噬", &Z::音效_吞噬)
      .field("音效_倒地", &Z::音效_倒地)
      .field("状态机_当前动画", &AI_单位行为::状态机_当前动画)
      .field("复活时间", &Z::复活时间)
      .field("死亡状态", &Z::死亡状态);
  反射_调用(b);
  反射_防具受击(b);
}

const 僵尸设置& AI_史莱姆僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z;
    僵尸状态 fake = 僵尸设置::自有状态("death_fh", 时间缩放规则::死亡);
    僵尸状态 rise = 僵尸设置::自有状态("fh", 时间缩放规则::站立);
    z.状态表.push_back(fake);
    z.状态表.push_back(rise);
    z.肢体 = 肢体形式::无;
    z.啃食阶段上限 = 2;  // the stage counts fake deaths: it bites until the last one
    z.步态.clear();
    return z;
  }();
  return s;
}

void AI_史莱姆僵尸ai::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d || d->生命值_当前值 > 0) return;
  // Stages up to 2 give the fake death, and higher ones the real one. The stage is raised by the
  // "SW" event and not here, so checking again at 0 HP does not count the same fall twice.
  if (d->生命值_临界状态 <= 2) {
    d->状态机_状态 = "death_fh";
  } else {
    切换槽位({{"头部", -1, "null"}, {"嘴", -1, "null"}});
    d->状态机_状态 = "death";
    d->生命值_临界状态 = 4;
  }
}

void AI_史莱姆僵尸ai::行动_每帧() {
  Data_单位主属性* d = 记录();
  // A frozen or slowed slime takes longer to come back.
  if (复活时间 > 0) 复活时间 -= 游戏帧时间() * d->属性修正_全局速度 * d->属性修正_移动速度;
}

void AI_史莱姆僵尸ai::行动_其他状态(const std::string& 状态) {
  Data_单位主属性* d = 记录();
  // The clip's end and the timer are both required, and whichever comes last lets the slime rise.
  if (状态 == "death_fh" && 死亡状态 && 复活时间 <= 0) {
    d->状态机_状态 = "fh";
    // Health must be refilled along with the state change, or the next health check would find 0
    // HP and send it down again.
    d->生命值_当前值 = d->生命值_上限值;
    // Cleared so that the next fake death waits for its own "SW_END".
    死亡状态 = false;
  }
}

void AI_史莱姆僵尸ai::行动_行走(float 倍率) {
  // It glides: no gait factor.
  沿行移动(1, 倍率);
}

void AI_史莱姆僵尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "SW") {
    复活时间 = 6;
    d->生命值_临界状态 += 1;
    // The raised stage doubles as the head's display index: going from stage 1 to 2 shows index 2.
    切换槽位({{"头部", d->生命值_临界状态, "null"}});
  } else if (e.name == "SW_END") {
    死亡状态 = true;
  } else if (e.name == "FH") {
    d->状态机_状态 = "stand";
  } else {
    AI_僵尸行为::响应_事件响应(e);
  }
}

void AI_史莱姆僵尸ai::事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型, bool, ObjectRef) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (属性类型 == 伤害_属性类型::火焰) 输出::输出_状态(&object(), "史莱姆点燃", 2);
  // The record has applied the hit already; a burning slime at 0 HP ends here.
  if (d->生命值_当前值 <= 0 && d->状态_史莱姆点燃 > 0) d->生命值_临界状态 = 3;
}

std::vector<动画要求> AI_史莱姆僵尸ai::动画需求() const {
  auto out = AI_僵尸行为::动画需求();
  设动画要求(out, "death_fh0", {"SW", "SW_END"}, 动画要求::单次);
  // "FH" is what returns a risen slime to "stand".
  设动画要求(out, "fh0", {"FH"}, 动画要求::单次);
  return out;
}

// ---- chubby ----

void AI_胖墩僵尸ai::reflect(TypeBuilder& b) {
  using Z = AI_胖墩僵尸ai;
  b.field("Data_主属性", &AI_单位行为::Data_主属性)
      .field("掉落物_头部", &Z::掉落物_头部)
      .field("特效_治疗", &Z::特效_治疗)
      .field("音效_攻击", &Z::音效_攻击)
      .field("音效_攻击障碍", &Z::音效_攻击障碍)
      .field("音效_吞噬", &Z::音效_吞噬)
      .field("音效_治疗", &Z::音效_治疗)
      .field("音效_断肢", &Z::音效_断肢)
      .field("音效_倒地", &Z::音效_倒地)
      .field("状态机_当前动画", &AI_单位行为::状态机_当前动画)
      .field("移动速率", &Z::移动速率);
  反射_调用(b);
}

const 僵尸设置& AI_胖墩僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z;
    僵尸状态 ts = 僵尸设置::自有状态("ts", 时间缩放规则::攻击);
    z.状态表.push_back(ts);
    z.肢体 = 肢体形式::血段头部;
    z.头部高度 = 2.2f;
    z.流血速度 = 60;
    z.啃食阶段上限 = 2;
    return z;
  }();
  return s;
}

bool AI_胖墩僵尸ai::可吞噬(const Data_单位主属性& u) {
  // The health limit is the unit's critical value plus 500: with a critical value of 100, 600 can
  // be swallowed and 601 cannot.
  return u.判断_体型 <= 1 && u.生命值_当前值 <= u.生命值_临界值 + 500;
}

void AI_胖墩僵尸ai::状态_攻击(const 僵尸状态& s) {
  Data_单位主属性* d = 记录();
  Data_单位主属性* t = d->判断_当前目标.get();
  // Tested before the head, so even a headless zombie leaves the attack state when its target is
  // gone.
  if (d->特征_无法攻击 || !t) {
    d->状态机_状态 = s.回落;
    return;
  }
  if (!有头()) return;
  // Asked again on each pass, so a target too healthy at first is bitten until it drops to the
  // limit and is then swallowed.
  if (可吞噬(*t)) d->状态机_状态 = "ts";
  else 行动_啃食(s.倍率);
}

void AI_胖墩僵尸ai::吞噬() {
  Data_单位主属性* d = 记录();
  Data_单位主属性* t = d->判断_当前目标.get();
  // Tested again: the target may have healed or grown since the swallow began.
  if (!t || !有头() || !可吞噬(*t)) return;
  if (t->标签 == "宅宅萝卜") {
    if (d->状态_吃了宅宅萝卜 <= 0) {
      // It grows once; later ones only heal it.
      d->状态_吃了宅宅萝卜 = 1;
      // A maximum of 1000 becomes 1500. The raise comes before the heal below, which therefore
      // fills the new maximum.
      d->生命值_上限值 *= 1.5f;
      d->属性修正_尺寸 *= 1.25f;
    }
    d->生命值_当前值 = d->生命值_上限值;
  } else {
    // May overshoot, and the cap further down corrects it: 700 of 1000 becomes 1300, then 1000.
    d->生命值_当前值 += 600;
  }
  // The target is removed outright, not damaged. Its tag has to be read before this point.
  world().destroy(&t->object());
  播放音效(音效_吞噬);
  播放音效(音效_治疗);
  if (d->生命值_当前值 > d->生命值_上限值) d->生命值_当前值 = d->生命值_上限值;
  创建特效(特效_治疗, Vec3(0, d->判断_高度, 0));
}

void AI_胖墩僵尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "TS") {
    吞噬();
  } else if (e.name == "TS_END") {
    // Ends the swallow whether or not "TS" found something to eat.
    切换状态("stand", true);
  } else {
    AI_僵尸行为::响应_事件响应(e);
  }
}

std::vector<动画要求> AI_胖墩僵尸ai::动画需求() const {
  auto out = AI_僵尸行为::动画需求();
  设动画要求(out, "ts0", {"TS", "TS_END"}, 动画要求::单次);
  return out;
}

// ---- boxer ----

void AI_搏击手僵尸ai::reflect(TypeBuilder& b) {
  using Z = AI_搏击手僵尸ai;
  b.field("Data_主属性", &AI_单位行为::Data_主属性)
      .field("掉落物_头部", &Z::掉落物_头部)
      .field("音效_攻击", &Z::音效_攻击)
      .field("音效_倒地", &Z::音效_倒地)
      .field("音效_断肢", &Z::音效_断肢)
      .field("状态机_当前动画", &AI_单位行为::状态机_当前动画)
      .field("移动速率", &Z::移动速率);
  反射_调用(b);
}

const 僵尸设置& AI_搏击手僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z;
    // It squares up only to what stands on the ground or floats low.
    z.骨架.可攻击碰撞类型 = 碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低空);
    // Raising and lowering the guard are separate states, timed like attacks so they keep pace
    // with the punches.
    for (const char* n : {"attack_redy", "stand_redy"}) {
      僵尸状态 g = 僵尸设置::自有状态(n, 时间缩放规则::攻击);
      z.状态表.push_back(g);
    }
    z.肢体 = 肢体形式::血段头部;
    z.头部高度 = 2.4f;
    z.流血速度 = 60;
    z.啃食阶段上限 = 2;
    // No bite: it raises its guard, then punches once per loop of its attack clip while
    // a target is held, and lowers its guard once none is.
    z.挥击攻击(僵尸设置::打击音效::先, {伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::常规近战},
               动画要求::循环);  // the punches loop
    z.挥击开始 = "attack_redy";
    z.挥击结束 = "stand_redy";
    z.挥击续打 = true;
    // Redirects the end of the punching: without a target "attack" now falls back to "stand_redy".
    // The full round is "attack_redy", "REDY_END", "attack", "stand_redy", "STAND_REDY_END",
    // "stand".
    for (僵尸状态& st : z.状态表)
      if (st.名 == "attack") st.回落 = "stand_redy";
    return z;
  }();
  return s;
}

void AI_搏击手僵尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "REDY_END") {
    d->状态机_状态 = "attack";
  } else if (e.name == "STAND_REDY_END") {
    d->状态机_状态 = "stand";
  } else {
    AI_僵尸行为::响应_事件响应(e);
  }
}

std::vector<动画要求> AI_搏击手僵尸ai::动画需求() const {
  auto out = AI_僵尸行为::动画需求();
  // The guard clips play once and their end events are the way out of both states, unlike the
  // looping punch clip.
  设动画要求(out, "attack_redy0", {"REDY_END"}, 动画要求::单次);
  设动画要求(out, "stand_redy0", {"STAND_REDY_END"}, 动画要求::单次);
  return out;
}

}  // namespace lb
