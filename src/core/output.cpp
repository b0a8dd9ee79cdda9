#include "core/output.h"

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

namespace {
ObjectRef 引用(Object* o) { return o ? o->ref() : ObjectRef{}; }

// The message names as numbers, found once.
uint32_t 消息号(const char* 名称) { return MessageNames::intern(名称); }
}  // namespace

void 输出::输出_伤害(Object* 攻击者, Object* 被攻击者, float 伤害值, 伤害_攻击类型 伤害攻击类型,
                      伤害_属性类型 伤害属性类型, 伤害_弹药类型 伤害弹药类型, bool 穿透防具) {
  if (!被攻击者) return;
  static const uint32_t 消息 = 消息号(消息_伤害);
  const Value v[] = {伤害值, static_cast<int>(伤害攻击类型), static_cast<int>(伤害属性类型),
                     static_cast<int>(伤害弹药类型), 穿透防具, 引用(攻击者)};
  被攻击者->world().send_message(被攻击者, 消息, v, 6);
}

void 输出::输出_防具伤害(Object* 攻击者, Object* 被攻击者, float 伤害值, 伤害_攻击类型 伤害攻击类型,
                          伤害_属性类型 伤害属性类型, 伤害_弹药类型 伤害弹药类型) {
  if (!被攻击者) return;
  static const uint32_t 消息 = 消息号(消息_防具伤害);
  const Value v[] = {伤害值, static_cast<int>(伤害攻击类型), static_cast<int>(伤害属性类型),
                     static_cast<int>(伤害弹药类型), 引用(攻击者)};
  被攻击者->world().send_message(被攻击者, 消息, v, 5);
}

void 输出::输出_状态(Object* 目标, std::string_view 状态, float 时间) {
  if (!目标) return;
  输出_状态(目标, 状态号(状态), 时间);
}

// The message goes to every component that receives it, in component order, while the
// target lives; the record (a unit's first component) takes it by number, without the
// name's string or a search of its table.
void 输出::输出_状态(Object* 目标, const 状态号& 状态, float 时间) {
  if (!目标) return;
  ObjectRef keep = 目标->ref();
  if (!keep) return;
  static const uint32_t 消息 = 消息号(消息_状态);
  const TypeInfo& record = Data_单位主属性::static_type();
  Value v[2];
  bool 已装 = false;
  auto& comps = 目标->components();
  for (size_t i = 0; i < comps.size() && keep; ++i) {
    Component* c = comps[i].get();
    if (&c->type() == &record) {
      static_cast<Data_单位主属性*>(c)->状态_接收(状态, 时间);
    } else if (const Receiver* r = c->type().receiver(消息)) {
      if (!已装) {
        v[0] = std::string(状态.名称);
        v[1] = 时间;
        已装 = true;
      }
      (*r)(*c, v, 2);
    }
  }
}

}  // namespace lb
