#pragma once
// The straight shooter: the plant pattern with a shooter's table. It holds its cell, waits
// for its attack interval, takes the first enemy ahead in its row, plays its attack and
// fires its shots from its template on the animation's firing events, filling each shot's
// record. Every shooter of the plant camp derives from AI_直线射手 and starts its table from
// the peashooter's (射手设置); what a member does beyond the table it adds through the
// pattern's hooks, never by copying the machine:
//   判断_目标判断 / 行动_目标集判断   a test or search the table does not express
//   状态改变_攻击                      the gate (which state an attack enters, and when)
//   行动_状态机附加                    its own states, after the common steps of each frame
//   响应_事件响应                      its own frame events (call the base for the rest)
//   选择弹药 / 射击音效 / 行动_射击   what one firing event fires (another template, a jam)
//   子弹填充                           fields of a shot the table does not set (a lob's target)
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

// The peashooter's table: searches its row while the attack is ready and takes the first
// enemy ahead within reach (measured in float), fires one pea on "ATTACK", and returns to
// "stand" on "ATTACK_END"; "stand" plays at the resting rate, "attack" at the attack rate.
植物设置 射手设置();
// The same for a mushroom that sleeps by day: "sj" and "xl" rest too, "XL_END" wakes it.
植物设置 睡眠射手设置();

class AI_直线射手 : public AI_植物行为 {
  LB_COMPONENT(AI_直线射手)
 public:
  TemplateRef 物体_子弹;
  ClipList 音效_攻击;

  // The skeleton's fields and its ammunition: no shooter has the walls' bite freeze.
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  const TemplateRef& 射击模板() const override { return 物体_子弹; }
  const ClipList& 射击音效(const 射击事件&) const override { return 音效_攻击; }
};

// A member that is its settings table and nothing else.
#define LB_直线射手成员(Name)                                          \
  class Name : public AI_直线射手 {                                      \
    LB_COMPONENT(Name)                                                  \
   public:                                                              \
    static void reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }    \
    const 植物设置& 植物参数() const override;                          \
  };

}  // namespace lb
