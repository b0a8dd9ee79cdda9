#pragma once
// The basic zombie and the basic imp: the zombie pattern with no armour; the
// imp is smaller, so its arm and head fall from lower on the body.
#include "units/zombies_walking/zombie_pattern.h"

namespace lb {

class AI_普通僵尸ai : public AI_僵尸行为 {
  LB_COMPONENT(AI_普通僵尸ai)
 public:
  static void reflect(TypeBuilder& b) { 反射_僵尸字段(b); }
  const 僵尸设置& 僵尸参数() const override;
};

class AI_普通小鬼ai : public AI_僵尸行为 {
  LB_COMPONENT(AI_普通小鬼ai)
 public:
  static void reflect(TypeBuilder& b) { 反射_僵尸字段(b); }
  const 僵尸设置& 僵尸参数() const override;
};

}  // namespace lb
