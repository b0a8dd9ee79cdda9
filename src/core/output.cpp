#include "core/output.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

namespace {
ObjectRef 引用(Object* o) { return o ? o->ref() : ObjectRef{}; }

// The message names as numbers, found once.
uint32_t 消息号(const char* 名称) { return MessageNames::intern(名称); }

// A name's number kept by the address and length it came with, and its bytes, so a buffer
// that later holds another name is looked up again. Longer names are not kept.
struct 已知名 {
  const char* 位置 = nullptr;
  size_t 长 = static_cast<size_t>(-1);  // matches no name until one is kept
  int 编号 = -1;
  char 字节[48];
};
constexpr size_t k已知名数 = 32;
thread_local 已知名 t已知名[k已知名数];
}  // namespace

状态号 状态号::按名(std::string_view 名称) {
  const auto a = reinterpret_cast<uintptr_t>(名称.data());
  已知名& e = t已知名[((a >> 3) ^ (a >> 9) ^ 名称.size()) % k已知名数];
  if (e.位置 == 名称.data() && e.长 == 名称.size() && std::memcmp(e.字节, 名称.data(), 名称.size()) == 0)
    return 状态号(名称, e.编号);
  状态号 r(名称);
  if (名称.size() <= sizeof e.字节) {
    e.位置 = 名称.data();
    e.长 = 名称.size();
    e.编号 = r.编号;
    std::memcpy(e.字节, 名称.data(), 名称.size());
  }
  return r;
}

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
  输出_状态(目标, 状态号::按名(状态), 时间);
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
  // The values are made only for a receiver other than the record (most targets have none).
  std::optional<std::array<Value, 2>> v;
  auto& comps = 目标->components();
  for (size_t i = 0; i < comps.size() && keep; ++i) {
    Component* c = comps[i].get();
    const TypeInfo& t = c->type_info();
    if (&t == &record) {
      static_cast<Data_单位主属性*>(c)->状态_接收(状态, 时间);
    } else if (const Receiver* r = t.receiver(消息)) {
      if (!v) v.emplace(std::array<Value, 2>{Value(std::string(状态.名称)), Value(时间)});
      (*r)(*c, v->data(), 2);
    }
  }
}

}  // namespace lb
