#include "units/zombies_special/ninja.h"

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_忍者僵尸ai)

void AI_忍者僵尸ai::reflect(TypeBuilder& b) {
  using N = AI_忍者僵尸ai;
  反射_僵尸字段(
      b, [](TypeBuilder& t) { t.field("物体_特效", &N::物体_特效); },
      [](TypeBuilder& t) { t.field("音效_跳跃", &N::音效_跳跃).field("音效_烟雾", &N::音效_烟雾); });
  b.field("烟雾弹", &N::烟雾弹).field("跳跃速率", &N::跳跃速率).field("无法跳跃", &N::无法跳跃);
  反射_防具受击(b);
}

const 僵尸设置& AI_忍者僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 特殊僵尸设置(步态表::一二, 0.6f, 2.0f);
    z.骨架.僵尸目标.前方 = 僵尸目标选项::前方规则::无余量;
    z.断臂槽位 = {{"右手", 1, "death0"}, {"刀", -1, "null"}};  // the blade goes with the arm
    z.断头槽位 = {{"头部", -1, "null"}};
    using K = 僵尸状态类;
    // The run counts as a walk (it may turn to a strike), at four times the speed.
    僵尸状态 jump = 僵尸设置::自有状态("jump", 时间缩放规则::行走);
    jump.倍率 = 8;  // the leap at eight times the walk
    z.状态表 = {僵尸设置::状态("stand", K::站立), 僵尸设置::状态("walk", K::行走),
                僵尸设置::状态("run", K::行走, 4),   jump,
                僵尸设置::状态("attack", K::攻击),  僵尸设置::状态("death", K::死亡)};
    // One cut per swing, its sound after the blow.
    z.挥击攻击(僵尸设置::打击音效::后, {伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::常规近战}, 动画要求::单次);
    // The leap's factor lasts only while it leaps.
    z.因子状态 = "jump";
    return z;
  }();
  return s;
}

void AI_忍者僵尸ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  Data_单位主属性* t = d ? d->判断_当前目标.get() : nullptr;
  if (!t) return;
  if (!t->判断_障碍物 || 无法跳跃) AI_特殊僵尸行为::状态改变_攻击();
  else if (d->状态机_状态 != "jump") 切换状态("jump", true);
}

void AI_忍者僵尸ai::行动_挥击开始() {
  Data_单位主属性* d = 记录();
  if (d->状态_忍者隐身 > 0) d->状态_忍者隐身 = 0;
}

void AI_忍者僵尸ai::状态_行走(const 僵尸状态& s) {
  Data_单位主属性* d = 记录();
  无法跳跃 = false;
  if (s.名 != "run") {
    AI_特殊僵尸行为::状态_行走(s);
    return;
  }
  if (d->特征_无法移动 || (d->特征_无法攻击 && d->判断_当前目标)) d->状态机_状态 = "stand";
  else 沿行移动(1, s.倍率);  // no gait: a sprint
}

void AI_忍者僵尸ai::行动_其他状态(const std::string& 状态) {
  if (状态 != "jump") return;
  Data_单位主属性* d = 记录();
  if (d->特征_无法移动 || (d->特征_无法攻击 && d->判断_当前目标)) {
    d->状态机_状态 = "stand";
    return;
  }
  快速行进(d->移动_移动速度 * 查状态("jump")->倍率 * 跳跃速率);
  Data_单位主属性* t = d->判断_当前目标.get();
  if (t && t->特性_跨越阻挡 && 阻挡前止步(*t)) {
    无法跳跃 = true;
    d->状态机_状态 = "stand";
  }
  // Once past the obstacle it lies behind and is dropped.
  状态机_目标检查();
}

void AI_忍者僵尸ai::结束动作() {
  Data_单位主属性* d = 记录();
  d->状态机_状态 = d->状态_忍者隐身 > 0 ? "run" : "stand";
}

void AI_忍者僵尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK_END" || e.name == "JUMP_END") {
    // Never out of its death.
    if (状态类别(d->状态机_状态) != 僵尸状态类::死亡) 结束动作();
  } else if (e.name == "JUMP1") {
    跳跃速率 = 1;
  } else if (e.name == "JUMP0") {
    跳跃速率 = 0;
  } else if (e.name == "JUMP") {
    播放音效(音效_跳跃);
  } else {
    AI_特殊僵尸行为::响应_事件响应(e);
  }
}

void AI_忍者僵尸ai::事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, ObjectRef) {
  Data_单位主属性* d = 记录();
  if (!d || d->判断_当前目标 || d->生命值_临界状态 > 1 || d->状态_忍者隐身 > 0 || !烟雾弹) return;
  烟雾弹 = false;
  d->状态_忍者隐身 = 1;
  d->状态_免疫伤害 = false;
  播放音效(音效_烟雾);
  创建特效(物体_特效);
  d->状态机_状态 = "run";
}

std::vector<动画要求> AI_忍者僵尸ai::动画需求() const {
  std::vector<动画要求> out = AI_特殊僵尸行为::动画需求();
  for (动画要求& r : out)
    if (r.动画 == "run0") r.事件.clear();  // a sprint with no gait
  设动画要求(out, "jump0", {"JUMP1", "JUMP0", "JUMP", "JUMP_END"});
  return out;
}

}  // namespace lb
