#include "units/zombies_special/ray_fire.h"

#include "core/unit_record.h"

namespace lb {

LB_REGISTER(AI_Z射线僵尸ai)
LB_REGISTER(AI_火龙小鬼ai)

// ---- the Z-ray zombie ----

const 僵尸设置& AI_Z射线僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 特殊僵尸设置(步态表::一二, 0.6f, 2.0f);
    // The unit it froze is hidden from everyone else, not from the ray that holds it.
    z.骨架.僵尸目标.Z射线例外 = true;
    z.断头槽位 = {{"头部", -1, "null"}, {"嘴", -1, "null"}, {"Z头盔", -1, "null"}};
    return z;
  }();
  return s;
}

void AI_Z射线僵尸ai::状态_攻击(const 僵尸状态& s) {
  Data_单位主属性* d = 记录();
  if (d->特征_无法攻击 || !d->判断_当前目标) d->状态机_状态 = s.回落;
}

void AI_Z射线僵尸ai::射击() {
  Data_单位主属性* d = 记录();
  // The gun sounds on every shot, aimed or not, and whatever the zombie has lost.
  播放音效(音效_攻击);
  Data_单位主属性* t = d->判断_当前目标.get();
  if (!t) return;
  if (!t->判断_Boss) 输出::输出_状态(&t->object(), "Z射线", 冻结时间);
  输出::输出_状态(&t->object(), "受伤", 0.1f);
  输出::输出_伤害(&object(), &t->object(), d->攻击_伤害值 * d->属性修正_伤害值, 伤害_攻击类型::元素,
                  伤害_属性类型::能量, 伤害_弹药类型::特殊弹药, false);
}

void AI_Z射线僵尸ai::响应_事件响应(const AnimEvent& e) {
  if (!记录()) return;
  if (e.name == "ATTACK") 射击();
  else AI_特殊僵尸行为::响应_事件响应(e);
}

// ---- the fire-dragon imp ----

const 僵尸设置& AI_火龙小鬼ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 特殊僵尸设置(步态表::无, 0.65f, 1.5f);
    // Its flame reaches along the ground and just above it, not down to low plants.
    z.骨架.僵尸目标.碰撞类型 = 碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低空);
    // Small enough that its arm is seen to fall even from a restored imp.
    z.断臂掉落不论恢复 = true;
    // The flame goes with the head that breathes it.
    z.断头槽位 = {{"头部", -1, "null"}, {"帽子", -1, "null"}, {"嘴", -1, "null"}, {"火焰", -1, "null"}};
    // One blow of fire per swing, its sound first; a swing once started runs to its end.
    z.挥击攻击(僵尸设置::打击音效::先, {伤害_攻击类型::元素, 伤害_属性类型::火焰, 伤害_弹药类型::特殊弹药}, 动画要求::单次);
    return z;
  }();
  return s;
}

void AI_火龙小鬼ai::行动_行走(float 倍率) { 沿行移动(1, 倍率); }

}  // namespace lb
