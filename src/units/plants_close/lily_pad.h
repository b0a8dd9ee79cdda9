#pragma once
// The lily pad: a water base, the only ground a land plant has on the pool. A unit that
// starts on it is carried (its record climbs on: it may be in water and stands at the
// pad's height); the pad drops a unit that is gone or has moved more than 1 away, shows
// whether it carries a small or a big load, and, when it dies, lets what it carried
// sink unless it swims by nature.
#include "units/plant_pattern.h"

namespace lb {

class AI_睡莲ai : public AI_植物行为 {
  LB_COMPONENT(AI_睡莲ai)
 public:
  static void reflect(TypeBuilder& b) { AI_植物行为::reflect(b); }
  const 植物设置& 植物参数() const override;
  // The carrying upkeep, then the pattern's animation step.
  void 行动_动画更新() override;
  void on_destroy() override;
};

}  // namespace lb
