#pragma once
// The magnetic-storm crawler: a tracked Z-tech machine that rolls along its row and
// halts in front of an enemy close ahead, but never bites. Whenever its attack timer
// is full and an enemy is within reach in its own row or a row beside it, ahead or
// behind, it starts its storm, and on the storm's "ATTACK" a bolt strikes every enemy
// in reach of the three rows at once: lightning damage (past armour that guards only
// the front or a part) and a short stun for all but bosses, machines and the immune.
// Steel spikes that burst its tracks leave it standing for good, still striking. Once
// broken down it stays down: neither its search nor a burst track wakes it.
#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_Z科技磁暴履带车ai : public AI_机械僵尸行为 {
  LB_COMPONENT(AI_Z科技磁暴履带车ai)
 public:
  TemplateRef 物体_子弹;  // one bolt's picture, drawn along its up axis, 3.8 long at scale 1
  TemplateRef 物体_特效;  // the flash on each struck enemy
  ClipList 音效_爆胎;

  static constexpr float 停止距离 = 1.5f;  // the halt's reach along x, times the size
  static constexpr float 闪电长度 = 3.8f;  // the bolt picture's length at scale 1
  static constexpr float 发射高度 = 2.6f;  // the coil the bolts leave from, times the size
  static constexpr float 晕眩时间 = 0.5f;

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;

  // The storm's test: an enemy within reach along x in its row or a row beside it, on
  // either side.
  bool 判断_目标判断_范围(Data_单位主属性* data);
  // The halt target, then the storm's start when the timer is full.
  void 行动_目标集判断() override;
  // A target halts it: it never turns to a bite.
  void 状态改变_攻击() override;
  // The attack timer fills in every state.
  void 行动_每帧() override;
  // Without a halt target it keeps rolling while it strikes.
  void 状态_攻击(const 僵尸状态& s) override;
  // "bt": the tracks burst.
  void 行动_其他状态(const std::string& 状态) override;
  void 响应_事件响应(const AnimEvent& e) override;
  std::vector<动画要求> 动画需求() const override;

  // The storm: a bolt, a flash and the hit on every enemy of the three rows in reach.
  void 磁暴();
};

}  // namespace lb
