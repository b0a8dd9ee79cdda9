#include "units/zombies_special/haunted.h"

#include "core/output.h"
#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_闹鬼僵尸ai)
LB_REGISTER(AI_闹鬼幽灵ai)

// ---- the haunted zombie ----

void AI_闹鬼僵尸ai::reflect(TypeBuilder& b) {
  反射_僵尸字段(
      b, [](TypeBuilder& t) { t.field("单位_幽灵", &AI_闹鬼僵尸ai::单位_幽灵); }, {}, {.肢体 = false});
}

const 僵尸设置& AI_闹鬼僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 特殊僵尸设置(步态表::一二, 0.6f, 2.0f);
    z.肢体 = 肢体形式::仅死亡;
    z.啃食阶段上限 = 0;  // it bites while it lives
    return z;
  }();
  return s;
}

void AI_闹鬼僵尸ai::行动_倒下() {
  Data_单位主属性* d = 记录();
  if (!d || !单位_幽灵) return;
  Object* o = world().instantiate(单位_幽灵.get(), transform().position());
  if (!o) return;
  o->transform().set_local_rotation(0);
  // The ghost finds its row through the row area it appears in, like any new unit.
  if (auto* g = o->get<Data_单位主属性>()) {
    g->判断_前进方向 = d->判断_前进方向;
    g->设置阵营(d->判断_阵营);
  }
}

// ---- the ghost ----

const 僵尸设置& AI_闹鬼幽灵ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 特殊僵尸设置(步态表::无, 0, 0);
    z.骨架.形式 = 目标判断形式::无;
    z.骨架.无检测仍错时 = true;
    z.骨架.僵尸目标.前方 = 僵尸目标选项::前方规则::不限;
    z.骨架.僵尸目标.最近规则 = false;
    using K = 僵尸状态类;
    // Held back by a stun, it floats on in the same state once it is free again.
    僵尸状态 飘 = 僵尸设置::状态("yl_stand", K::行走, 1, "yl_stand");
    飘.缩放 = 时间缩放规则::站立;
    z.状态表 = {飘, 僵尸设置::状态("yl_death", K::死亡)};
    z.肢体 = 肢体形式::仅死亡;
    z.死亡状态 = "yl_death";
    return z;
  }();
  return s;
}

void AI_闹鬼幽灵ai::行动_行走(float 倍率) { 沿行移动(1, 倍率); }

void AI_闹鬼幽灵ai::闹鬼() {
  bool 闹到 = false;
  // Its test is the zombies' target test, which refuses its own camp.
  for (Data_单位主属性* u : 本行敌方收集([this](Data_单位主属性* c) { return 判断_目标判断(c); })) {
    输出::输出_状态(&u->object(), "闹鬼幽灵", 闹鬼时间);
    闹到 = true;
  }
  if (闹到) 输出::输出_状态(&object(), "闹鬼幽灵", 闹鬼时间);
}

void AI_闹鬼幽灵ai::响应_事件响应(const AnimEvent& e) {
  if (!记录()) return;
  if (e.name == "ATTACK") 闹鬼();
  else if (e.name == "DEATH") AI_单位行为::响应_事件响应(e);
}

std::vector<动画要求> AI_闹鬼幽灵ai::动画需求() const {
  return {{"yl_stand0", {"ATTACK"}, 动画要求::循环}, {"yl_death0", {"DEATH"}, 动画要求::单次}};
}

}  // namespace lb
