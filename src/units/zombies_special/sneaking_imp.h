#pragma once
// The sneaking imp: the special walker-eater with no gait factor, hidden from units
// and shots in exactly the frames in which it walks.
#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_潜行小鬼ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_潜行小鬼ai)
 public:
  static void reflect(TypeBuilder& b) { 反射_僵尸字段(b, {}, {}, {.移动速率 = false}); }
  const 僵尸设置& 僵尸参数() const override;
  // Visible again each frame until it takes a step.
  void 行动_每帧() override;
  // A step at its full speed (no gait factor), hidden while it takes it.
  void 行动_行走(float 倍率) override;
};

}  // namespace lb
