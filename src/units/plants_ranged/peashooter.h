#pragma once
// The peashooter: the straight shooter as it stands, one pea per attack.
#include "units/plants_ranged/straight_shooter.h"

namespace lb {

class AI_豌豆射手ai : public AI_直线射手 {
  LB_COMPONENT(AI_豌豆射手ai)
 public:
  static void reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }
};

}  // namespace lb
