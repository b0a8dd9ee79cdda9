#pragma once
// Three walkers that each change one piece of the pattern. The slime falls into a
// fake death at 0 HP and comes back twice; a burning slime dies for good. The chubby
// swallows a small, weakened target whole and heals by it. The boxer raises its guard
// and punches once per loop of its attack clip instead of biting.
#include "units/zombies_walking/zombie_pattern.h"

namespace lb {

class AI_史莱姆僵尸ai : public AI_僵尸行为 {
  LB_COMPONENT(AI_史莱姆僵尸ai)
 public:
  float 复活时间 = 0;     // revival countdown, scaled by the slime's speed modifiers
  bool 死亡状态 = false;  // the fake-death clip has reached its end

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  void 行动_生命值检测() override;
  void 行动_每帧() override;
  void 行动_其他状态(const std::string& 状态) override;
  void 行动_行走(float 倍率) override;
  void 响应_事件响应(const AnimEvent& e) override;
  // Fire ignites the slime; a slime found at 0 HP while ignited dies for good.
  void 事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                      bool 穿透防具, ObjectRef 攻击者) override;
  std::vector<动画要求> 动画需求() const override;
};

class AI_胖墩僵尸ai : public AI_僵尸行为 {
  LB_COMPONENT(AI_胖墩僵尸ai)
 public:
  TemplateRef 特效_治疗;
  ClipList 音效_治疗;

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  void 状态_攻击(const 僵尸状态& s) override;
  void 响应_事件响应(const AnimEvent& e) override;
  // Small enough and weak enough to be swallowed whole.
  static bool 可吞噬(const Data_单位主属性& u);
  std::vector<动画要求> 动画需求() const override;

 private:
  void 吞噬();
};

class AI_搏击手僵尸ai : public AI_僵尸行为 {
  LB_COMPONENT(AI_搏击手僵尸ai)
 public:
  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  void 响应_事件响应(const AnimEvent& e) override;
  std::vector<动画要求> 动画需求() const override;
};

}  // namespace lb
