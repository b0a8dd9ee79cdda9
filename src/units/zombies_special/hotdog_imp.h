#pragma once
// The hot-dog imp: each swing strikes its target once, splashes the other enemies of
// its row within its reach plus three times its size, and launches it in a dash that
// slows quickly and carries it through the target, unless the target stops crossings.
// It has no arm stage: it only loses its head.
#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_热狗小鬼ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_热狗小鬼ai)
 public:
  float 速度 = 0;  // the dash, world units per second before modifiers

  static constexpr float 冲刺初速 = 20;
  static constexpr float 冲刺减速 = 75;  // per second

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;

  // The splash: every other enemy of the row ahead within 攻击_范围 + 3 × size.
  bool 判断_目标判断_范围(Data_单位主属性* data);

  // The dash lives only in the swing that launched it.
  float* 状态因子() override { return &速度; }
  void 状态_攻击(const 僵尸状态& s) override;
  void 响应_事件响应(const AnimEvent& e) override;

 private:
  void 冲撞();
};

}  // namespace lb
