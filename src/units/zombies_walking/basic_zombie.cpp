/*
 * Builds each class's settings once, on first use, and hands the same object to every instance.
 */
#include "units/zombies_walking/basic_zombie.h"

namespace lb {

LB_REGISTER(AI_普通僵尸ai)
LB_REGISTER(AI_普通小鬼ai)

const 僵尸设置& AI_普通僵尸ai::僵尸参数() const {
  static const 僵尸设置 s;
  return s;
}

const 僵尸设置& AI_普通小鬼ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z;
    z.手臂高度 = 0.25f;
    z.头部高度 = 1.1f;
    return z;
  }();
  return s;
}

}  // namespace lb
