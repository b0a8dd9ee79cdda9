#pragma once
// The straight shooter: a plant that holds its cell, waits for its attack interval,
// takes the first enemy ahead in its row, plays its attack and fires its shots from its
// template on the animation's firing events, filling each shot's record. Every shooter
// of the plant camp derives from AI_直线射手 and gives its own settings table; what a
// member does beyond the table it adds through the hooks below, never by copying the
// machine:
//   判断_目标判断 / 行动_目标集判断   the target test and the search
//   状态改变_攻击                      the gate (which state an attack enters, and when)
//   行动_附加状态                      its own states, after the common steps of each frame
//   响应_事件响应                      its own frame events (call the base for the rest)
//   行动_射击                          what one firing event does (a jam, a choice of shot)
//   子弹填充                           fields of a shot the table does not set (a lob's target)
#include <string>
#include <utility>
#include <vector>

#include "core/behaviour.h"
#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class Data_子弹主属性;

// The animation speed of a state: a skeleton rule with its own random range and a factor.
struct 射手状态缩放 {
  std::string 状态;
  时间缩放规则 规则 = 时间缩放规则::攻击;
  float 随机下限 = 0.8f;
  float 随机上限 = 1.2f;
  float 倍数 = 1;
};

// What a shooter is made of. The defaults are the peashooter.
struct 直线射手设置 {
  std::vector<射击事件> 射击 = std::vector<射击事件>(1);
  // Frame events that only set a state.
  std::vector<std::pair<std::string, std::string>> 状态事件{{"ATTACK_END", "stand"}};
  std::vector<std::string> 门状态{"stand"};       // states in which the gate runs
  std::vector<std::string> 可中断状态{"attack"};  // states that being unable to attack ends
  std::string 攻击状态 = "attack";                // the state the gate enters
  bool 复制朝向 = true;    // each frame the facing follows the marching direction
  bool 计时增长 = true;    // the attack timer fills each frame (the gatling pea has none)
  bool 门需满间隔 = true;  // the gate waits for a full timer
  bool 搜索需满间隔 = true;  // the search waits for a full timer
  bool 搜索取首个 = true;    // the search stops at the first passing unit; else every passing
                              // unit becomes the target in turn (tests that keep the nearest)
  bool 判断朝前 = true;      // targets must lie ahead; the split pea takes either side
  bool 白天睡眠 = false;     // mushrooms: asleep by day until a coffee bean wakes them
  // States whose animation speed is the shooter's own; the others follow the skeleton.
  std::vector<射手状态缩放> 状态缩放;

  static const 直线射手设置& 豌豆射手();
  // The first firing event's first shot (the shooter's usual shot).
  const 子弹设置& 主子弹() const;
};

// The skeleton's table for sleeping shooters: "sj" and "xl" play at the stand rate.
const 单位行为设置& 睡眠射手行为设置();

class AI_直线射手 : public AI_单位行为 {
  LB_COMPONENT(AI_直线射手)
 public:
  TemplateRef 物体_子弹;
  std::vector<ClipRef> 音效_攻击;

  static void reflect(TypeBuilder& b);
  virtual const 直线射手设置& 射手设置() const { return 直线射手设置::豌豆射手(); }

  std::string 初始状态() override;
  // Target drop, facing copy, gate, timer growth, being unable to attack, then the
  // member's own states.
  void 行动_状态机() override;
  void 状态改变_攻击() override;
  bool 判断_目标判断(Data_单位主属性* data) override;
  void 行动_目标集判断() override;
  void 响应_事件响应(const AnimEvent& e) override;
  std::optional<float> 状态时间缩放值(const std::string& 状态) override;

  // The member's own states, run last in each frame's state machine.
  virtual void 行动_附加状态() {}
  // The attack timer's growth, run each frame when the table lets the timer grow; a
  // member that stops it in some states, or counts more with it, overrides it.
  virtual void 行动_间隔计时();
  // One firing event: restart the timer, play a sound, fire its shots. Fires whatever
  // the state or target now are.
  virtual void 行动_射击(const 射击事件& e);
  // Fires the shots of an event from a template (none for an empty template).
  void 发射子弹组(const TemplateRef& 模板, const 射击事件& e);
  // Creates the template by the shot's settings and fills its record. Returns the new
  // shot's record (null for an empty template or one without a record).
  Data_子弹主属性* 发射子弹(const TemplateRef& 模板, const 子弹设置& s);
  // Called on each shot after the common fill, before its scale is set.
  virtual void 子弹填充(Data_子弹主属性& 子弹, const 子弹设置& s) {
    (void)子弹;
    (void)s;
  }
  // The timer restart of an event.
  void 重置攻击间隔(float 下限, float 上限);
  bool 在状态(const std::vector<std::string>& 状态集) const;
  // True with no target held or for the held one; else only for a unit strictly nearer
  // than the held one, both measured as centre distance less their own thickness.
  bool 判断_更近(const Data_单位主属性* data) const;
};

// A member that is its settings table and nothing else.
#define LB_直线射手成员(Name)                                          \
  class Name : public AI_直线射手 {                                      \
    LB_COMPONENT(Name)                                                  \
   public:                                                              \
    static void reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }    \
    const 直线射手设置& 射手设置() const override;                      \
  };

}  // namespace lb
