#include "units/zombies_special/hotdog_imp.h"

#include <algorithm>

#include "core/unit_record.h"

namespace lb {

LB_REGISTER(AI_热狗小鬼ai)

void AI_热狗小鬼ai::reflect(TypeBuilder& b) {
  反射_僵尸字段(b);
  b.field("速度", &AI_热狗小鬼ai::速度);
}

const 僵尸设置& AI_热狗小鬼ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 特殊僵尸设置(步态表::零一, 0.25f, 1.1f);
    z.肢体 = 肢体形式::仅断头;
    z.断头槽位 = {{"头部", -1, "null"}, {"嘴", -1, "null"}};
    z.啃食阶段上限 = 0;  // headless, it strikes nothing
    // A blunt blow per swing, its sound first; the swing runs to its end.
    z.挥击攻击(僵尸设置::打击音效::先, {伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::常规近战}, 动画要求::单次);
    z.因子状态 = "attack";
    return z;
  }();
  return s;
}

bool AI_热狗小鬼ai::判断_目标判断_范围(Data_单位主属性* D) {
  const Data_单位主属性* S = 记录();
  if (!S || !D || D == S->判断_当前目标.get()) return false;
  if (!判断_共同条件(D)) return false;
  const float sx = transform().position().x, dx = D->transform().position().x;
  const bool ahead = S->判断_当前方向 > 0 ? dx >= sx - D->判断_厚度 : dx <= sx + D->判断_厚度;
  if (!ahead) return false;
  // The size widens the reach by three times itself, added, not multiplied.
  if (距离(D) - D->判断_厚度 > S->攻击_范围 + S->属性修正_尺寸 * 3) return false;
  return D->判断_行 == S->判断_行;
}

void AI_热狗小鬼ai::状态_攻击(const 僵尸状态& s) {
  // The swing: a lost target does not end it; its "ATTACK_END" does.
  AI_特殊僵尸行为::状态_攻击(s);
  Data_单位主属性* d = 记录();
  if (d->特征_无法攻击 || 速度 <= 0) return;
  速度 = std::max(0.0f, 速度 - 冲刺减速 * d->属性修正_移动速度 * d->属性修正_全局速度 * 游戏帧时间());
  Data_单位主属性* t = d->判断_当前目标.get();
  const bool 阻挡 = t && t->特性_跨越阻挡;
  if (阻挡 && 阻挡前止步(*t)) return;
  快速行进(速度);
  // Clamped after the step too, so a fast dash never shows it inside the blocker.
  if (阻挡) 阻挡前止步(*t);
}

void AI_热狗小鬼ai::冲撞() {
  Data_单位主属性* d = 记录();
  速度 = 冲刺初速;
  if (!行动_打击()) return;
  // Read again after the strike: the blow may have sent the target away. A blocker
  // takes the blow alone.
  Data_单位主属性* t = d->判断_当前目标.get();
  if (!t || t->特性_跨越阻挡) return;
  const float 伤害 = d->攻击_伤害值 * d->属性修正_伤害值;
  const 伤害三元组& k = 僵尸参数().打击三元组;
  for (Data_单位主属性* u : 本行收集([this](Data_单位主属性* c) { return 判断_目标判断_范围(c); })) {
    输出::输出_伤害(&object(), &u->object(), 伤害, k.攻击类型, k.属性类型, k.弹药类型, false);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
  }
}

void AI_热狗小鬼ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK") 冲撞();
  else AI_特殊僵尸行为::响应_事件响应(e);  // the swing's end, the gait and the death
}

}  // namespace lb
