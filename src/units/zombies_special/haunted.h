#pragma once
// The haunted zombie and its ghost. The zombie is the special walker-eater without
// limb stages; the first frame its HP is empty it lets out a ghost, a unit of its own
// in the zombie's camp and facing its way. The ghost never eats and holds no target:
// it floats on along its row at its full speed, and on every "ATTACK" of its floating
// clip it haunts each enemy of its row within its reach, on either side, for 1 s,
// which halves their speed, and halves its own while it haunts anyone.
#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_闹鬼僵尸ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_闹鬼僵尸ai)
 public:
  TemplateRef 单位_幽灵;  // the ghost unit

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  // The ghost, once, where the zombie fell.
  void 行动_倒下() override;
};

class AI_闹鬼幽灵ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_闹鬼幽灵ai)
 public:
  static constexpr float 闹鬼时间 = 1;  // seconds of each haunting

  static void reflect(TypeBuilder& b) { AI_单位行为::reflect(b); }
  const 僵尸设置& 僵尸参数() const override;
  std::string 初始状态() override { return "yl_stand"; }

  // The haunting test: the zombie test without the facing test and the nearest rule.
  const 目标判定* 目标表() const override { return &设置().僵尸判定(); }
  // It takes no target, so it never turns to eat nor starts a walk of its own.
  void 状态改变_攻击() override {}
  void 状态改变_移动() override {}
  // Floats at its full speed: no gait.
  void 行动_行走(float 倍率) override;
  void 响应_事件响应(const AnimEvent& e) override;
  std::vector<动画要求> 动画需求() const override;

 private:
  void 闹鬼();
};

}  // namespace lb
