#pragma once
// Two special walkers that strike on their "ATTACK" events instead of biting.
//  - The Z-ray zombie's ray freezes its target for 2 s: the target can neither move
//    nor attack and is hidden from every other unit and shot, while the ray zombie
//    keeps it in sight and shoots it again, renewing the freeze. Bosses take the hit
//    but are not frozen. Headless, it fires on until it has bled out.
//  - The fire-dragon imp breathes one fire hit per swing on units on the ground or
//    low in the air; a swing once started runs to its "ATTACK_END".
#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_Z射线僵尸ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_Z射线僵尸ai)
 public:
  static constexpr float 冻结时间 = 2;  // seconds of the ray's freeze, renewed by each shot

  static void reflect(TypeBuilder& b) { 反射_僵尸字段(b); }
  const 僵尸设置& 僵尸参数() const override;

  // Nothing per frame: the shots come from "ATTACK".
  void 状态_攻击(const 僵尸状态& s) override;
  void 响应_事件响应(const AnimEvent& e) override;

 private:
  void 射击();
};

class AI_火龙小鬼ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_火龙小鬼ai)
 public:
  static void reflect(TypeBuilder& b) { 反射_僵尸字段(b, {}, {}, {.移动速率 = false}); }
  const 僵尸设置& 僵尸参数() const override;

  // Full speed, no gait factor.
  void 行动_行走(float 倍率) override;
};

}  // namespace lb
