#pragma once
// The sun producers: the sunflower makes one sun of 25 each time its production timer
// fills; the twin sunflower (an upgrade over a sunflower) makes two and quickens every
// sunflower-race ally of its camp; the sun-shroom sleeps by day and grows twice, its
// suns worth 15, 25, then 50; the homebody radish pays one large sun as it is planted
// and marks the zombie that eats it. A sun pays its producer's camp by itself as it lands.
#include <string>
#include <vector>

#include "units/plant_pattern.h"
#include "platform/resource_refs.h"

namespace lb {

// Creates a sun at the producer's position plus 偏移 (x along nothing: the caller mirrors
// it), worth 值, for the producer's camp, landing at the producer's y, scaled by the
// producer's size × 缩放. An empty template makes nothing.
Object* 生产阳光(AI_单位行为& 生产者, const TemplateRef& 模板, int 值, Vec2 偏移, float 缩放);

// Whether the battle holds sun back: the sandbox makes none, and the no-sun rule stops
// the production timers.
bool 沙盒模式中();
bool 植物不生产阳光();

// The sunflower, and the production machine the other producers of a timer share:
// "stand" → "attack" on a full timer outside the sandbox; "ATTACK" makes the sun.
class AI_向日葵ai : public AI_植物行为 {
  LB_COMPONENT(AI_向日葵ai)
 public:
  TemplateRef 物体_子弹;  // the sun pickup
  ClipList 音效_攻击;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 状态改变_攻击() override;
  void 响应_攻击() override { 行动_生产(); }
  // The no-sun rule holds the timer.
  float 攻击计时倍率() const override;

  // The sun of one "ATTACK" event.
  virtual void 行动_生产();
  // The factor on the timer's growth (the blast sunflower's night slows it).
  virtual float 生产倍率() const { return 1; }
};

class AI_双子向日葵ai : public AI_向日葵ai {
  LB_COMPONENT(AI_双子向日葵ai)
 public:
  static void reflect(TypeBuilder& b);
  void 行动_生产() override;
  // A sunflower-race ally of its camp anywhere on the field, not itself.
  bool 判断_目标判断_范围(const Data_单位主属性* data) const;
};

// The sun-shroom makes its suns on the sunflower's machine, asleep by day.
class AI_阳光菇ai : public AI_向日葵ai {
  LB_COMPONENT(AI_阳光菇ai)
 public:
  ClipList 音效_长大;
  int 成长层数 = 0;
  float 成长体型 = 0;
  bool 开始成长 = false;
  float 成长时间 = 0;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void on_start() override;
  void 行动_状态机附加() override;
  void 行动_生产() override;
  void 响应_事件响应(const AnimEvent& e) override;
  // The value of the next sun: 15, 25, then 50 as the shroom grows.
  int 阳光值() const;
};

class AI_宅宅萝卜ai : public AI_植物行为 {
  LB_COMPONENT(AI_宅宅萝卜ai)
 public:
  TemplateRef 物体_子弹;
  bool 被吃掉 = false;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void on_start() override;
  void 行动_生命值检测() override;
  // A bite that empties its HP marks the eater for good and removes the radish.
  void 受击(float 伤害, 伤害_攻击类型 攻击, 伤害_属性类型 属性, 伤害_弹药类型 弹药, bool 穿透,
            Data_单位主属性* 攻击者) override;
};

}  // namespace lb
