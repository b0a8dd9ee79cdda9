#include "units/zombies_special/sneaking_imp.h"

#include "core/unit_record.h"

namespace lb {

LB_REGISTER(AI_潜行小鬼ai)

const 僵尸设置& AI_潜行小鬼ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 特殊僵尸设置(步态表::无, 0.25f, 1.1f);
    // Small enough that its arm is seen to fall even from a restored imp.
    z.断臂掉落不论恢复 = true;
    return z;
  }();
  return s;
}

void AI_潜行小鬼ai::行动_每帧() {
  if (Data_单位主属性* d = 记录()) d->状态_潜行 = 0;
}

void AI_潜行小鬼ai::行动_行走(float 倍率) {
  // Hidden only by a step that moves it: stunned or frozen stiff in its walk (global
  // speed 0), it stands in plain sight.
  const float x = transform().position().x;
  沿行移动(1, 倍率);
  if (Data_单位主属性* d = 记录(); d && transform().position().x != x) d->状态_潜行 = 1;
}

}  // namespace lb
