#pragma once
// Straight shooters with one mechanism of their own: the ice flower chills everything
// around it once a second on the engine clock (its own camp too, and while paused), the
// copy pine cone turns the still, normally planted allies around it into cones as it
// arrives (and they do the same), and the cosmic apple spends a cosmic energy on each
// heavy spell shot, showing what it has left on three lights.
#include "units/plants_ranged/straight_shooter.h"

namespace lb {

class AI_冰花ai : public AI_直线射手 {
  LB_COMPONENT(AI_冰花ai)
 public:
  double 冰冻间隔 = 0;  // engine-clock time of the next pulse

  static void reflect(TypeBuilder& b);
  void on_start() override;
  // The pulse, when due, then the usual search.
  void 行动_目标集判断() override;
  // Whom the pulse chills: no camp test.
  bool 判断_目标判断_范围(Data_单位主属性* data);
};

class AI_复制松果ai : public AI_直线射手 {
  LB_COMPONENT(AI_复制松果ai)
 public:
  static void reflect(TypeBuilder& b);
  // "redy" as it arrives; "stand" when the endless save restores it.
  const 植物设置& 植物参数() const override;
  void 响应_事件响应(const AnimEvent& e) override;
  // Turns the allies it may convert into cones.
  void 行动_变形();
  bool 判断_目标判断_变形(Data_单位主属性* data);
};

class AI_宇宙苹果ai : public AI_直线射手 {
  LB_COMPONENT(AI_宇宙苹果ai)
 public:
  TemplateRef 物体_子弹2;  // the spell shot

  static void reflect(TypeBuilder& b);
  // Its energy shows on its three lights; both shots fly 1.2 above their template's height.
  const 植物设置& 植物参数() const override;
  // A spell attack while it has energy, else a normal one.
  void 状态改变_攻击() override;
  // The spell spends one energy and fires the spell shot.
  void 行动_射击(const 射击事件& e) override;
  弹药 选择弹药(const 射击事件& e) override;
};

}  // namespace lb
