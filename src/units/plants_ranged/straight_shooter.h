#pragma once
// The straight shooter: a plant that holds its cell, waits for its attack interval,
// takes the first enemy ahead in its row, plays its attack and fires one shot from its
// template on the animation's "ATTACK" event, filling the shot's record. Every shooter
// of the plant camp derives from AI_直线射手 and gives its own fill table.
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "platform/resource_refs.h"

namespace lb {

class Data_子弹主属性;

// The shot's damage: the shooter's damage as it stands, or times its damage modifier.
enum class 子弹伤害形式 { 原始, 乘修正 };

// How a shooter fills each shot it fires.
struct 直线射手设置 {
  float 子弹速度 = 12;
  float 子弹高度 = 1.2f;
  float 高度随机 = 0;  // the height is spread by a random value in [−a, a]
  float 命中数 = 1;    // hits left of a new shot (and its starting hits)
  float 生命周期 = 0;  // above 0: the shot's lifetime; else the template's stays
  子弹伤害形式 伤害形式 = 子弹伤害形式::原始;
  float 伤害倍数 = 1;
  bool 复制行 = true;       // camp and row, or camp only (the row keeps the template's value)
  Vec2 出生偏移{1, 0};      // from the shooter's position, x along its facing; not scaled by size
  float 间隔重置下限 = -0.1f;  // the timer restarts at a random value in this range
  float 间隔重置上限 = 0.1f;
  bool 白天睡眠 = false;    // mushrooms: asleep by day until a coffee bean wakes them

  static const 直线射手设置& 豌豆射手();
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
  void 行动_状态机() override;
  void 响应_事件响应(const AnimEvent& e) override;

  // The "ATTACK" event: restart the timer, play a sound, fire one shot. Fires whatever
  // the state or target now are.
  virtual void 行动_射击();
  // Creates the template ahead of the shooter and fills its record by the table.
  // Returns the new shot's record (null for an empty template or one without a record).
  Data_子弹主属性* 发射子弹(const TemplateRef& 模板, const 直线射手设置& s);
};

}  // namespace lb
