#pragma once
// The three messages units, shots and effects act on one another with, the damage
// vocabulary they carry, and the static senders that build them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

// Values are stored as 32-bit ints in content and in message payloads; keep the order.
enum class 伤害_攻击类型 : int32_t { 切割, 刺穿, 钝伤, 爆炸, 元素 };
enum class 伤害_属性类型 : int32_t { 能量, 音波, 物理, 毒液, 魔法, 火焰, 闪电, 暗影 };
enum class 伤害_弹药类型 : int32_t { 啃食近战, 常规近战, 直线弹药, 投掷弹药, 特殊弹药, 范围伤害 };
enum class 单位_碰撞类型 : int32_t { 地面, 低矮, 伏地, 地底, 低空, 飞行, 无 };

// Message names, delivered by method name to every component of the target object.
inline constexpr const char* 消息_伤害 = "事件响应_伤害";
inline constexpr const char* 消息_防具伤害 = "事件响应_防具伤害";
inline constexpr const char* 消息_状态 = "事件响应_状态";

// A status message name found once in the record's vocabulary, so a sender that sends it
// often passes its number instead of a string: `static const 状态号 k冰冻("冰冻");`.
// A name outside the vocabulary keeps 编号 -1 and changes nothing where it arrives.
struct 状态号 {
  explicit 状态号(std::string_view 名称);
  // The same as 状态号(名称), for senders that pass a name each time: the number of a
  // name met before at the same address, with the same bytes, is taken from a small table
  // kept per thread instead of being looked up again.
  static 状态号 按名(std::string_view 名称);
  std::string_view 名称;  // refers to the name it was made from
  int 编号 = -1;

 private:
  状态号(std::string_view 名称_, int 编号_) : 名称(名称_), 编号(编号_) {}
};

class 输出 {
 public:
  // "事件响应_伤害": damage, attack type, attribute, delivery, pierce-armour flag, attacker.
  // Senders pass the unit's object, not its record. A null target does nothing.
  static void 输出_伤害(Object* 攻击者, Object* 被攻击者, float 伤害值, 伤害_攻击类型 伤害攻击类型,
                        伤害_属性类型 伤害属性类型, 伤害_弹药类型 伤害弹药类型, bool 穿透防具);
  // "事件响应_防具伤害": the same without the pierce flag; armour only.
  static void 输出_防具伤害(Object* 攻击者, Object* 被攻击者, float 伤害值, 伤害_攻击类型 伤害攻击类型,
                            伤害_属性类型 伤害属性类型, 伤害_弹药类型 伤害弹药类型);
  // "事件响应_状态": status name and seconds. The record takes the status by its number;
  // any other receiver of the message gets the name as usual.
  static void 输出_状态(Object* 目标, std::string_view 状态, float 时间);
  static void 输出_状态(Object* 目标, const 状态号& 状态, float 时间);
  // The one-shot sound player (body in sound_player.cpp): plays the clip once,
  // at most eight copies of one clip at a time; an empty clip plays nothing.
  static void 输出_音效(const ClipRef& 声音);
};

}  // namespace lb
