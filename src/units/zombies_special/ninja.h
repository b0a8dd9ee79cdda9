#pragma once
// The ninja zombie: it strikes once per swing, leaps over obstacles, and the first hit
// it takes with no target sets off its one smoke bomb: invisible, it runs at four
// times its walking speed (six with the stealth's haste) until it strikes.
#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_忍者僵尸ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_忍者僵尸ai)
 public:
  TemplateRef 物体_特效;  // the smoke
  ClipList 音效_跳跃;
  ClipList 音效_烟雾;
  bool 烟雾弹 = true;
  float 跳跃速率 = 0;   // set by the leap's frame events
  bool 无法跳跃 = false;  // the last leap met a unit that stops crossings

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;

  // A swing at a target it cannot leap, else a leap.
  void 状态改变_攻击() override;
  // Striking shows it: the stealth ends for good.
  void 行动_挥击开始() override;
  float* 状态因子() override { return &跳跃速率; }
  void 状态_行走(const 僵尸状态& s) override;
  void 行动_其他状态(const std::string& 状态) override;
  void 响应_事件响应(const AnimEvent& e) override;
  // The smoke bomb, on any hit while it has no target.
  void 事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                      bool 穿透防具, ObjectRef 攻击者) override;
  std::vector<动画要求> 动画需求() const override;

 private:
  void 结束动作();  // after a strike or a leap: run while invisible, else stand
};

}  // namespace lb
