#include "core/output.h"

#include "platform/world.h"

namespace lb {

namespace {
ObjectRef 引用(Object* o) { return o ? o->ref() : ObjectRef{}; }
}  // namespace

void 输出::输出_伤害(Object* 攻击者, Object* 被攻击者, float 伤害值, 伤害_攻击类型 伤害攻击类型,
                      伤害_属性类型 伤害属性类型, 伤害_弹药类型 伤害弹药类型, bool 穿透防具) {
  if (!被攻击者) return;
  被攻击者->world().send(被攻击者, 消息_伤害, 伤害值, 伤害攻击类型, 伤害属性类型, 伤害弹药类型, 穿透防具,
                         引用(攻击者));
}

void 输出::输出_防具伤害(Object* 攻击者, Object* 被攻击者, float 伤害值, 伤害_攻击类型 伤害攻击类型,
                          伤害_属性类型 伤害属性类型, 伤害_弹药类型 伤害弹药类型) {
  if (!被攻击者) return;
  被攻击者->world().send(被攻击者, 消息_防具伤害, 伤害值, 伤害攻击类型, 伤害属性类型, 伤害弹药类型, 引用(攻击者));
}

void 输出::输出_状态(Object* 目标, const std::string& 状态, float 时间) {
  if (!目标) return;
  目标->world().send(目标, 消息_状态, 状态, 时间);
}

}  // namespace lb
