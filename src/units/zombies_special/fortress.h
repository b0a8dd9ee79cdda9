#pragma once
// The fortress robot and its shield unit. The fortress is the heaviest Z-tech machine:
// it walks with a heavy gait that shakes the camera, strikes its target with an
// explosive blow whose blast splashes 30 % onto the enemies of its row close around
// the target, and carries a shield unit of its own in front of it. The shield unit has
// its own record and HP: the fortress makes it at its creation, keeps it on its own
// spot every frame, and takes it down when it breaks down or is destroyed.
#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_Z科技堡垒机器人ai : public AI_机械僵尸行为 {
  LB_COMPONENT(AI_Z科技堡垒机器人ai)
 public:
  TemplateRef 物体_子弹;  // the blast shown on the target at each blow
  TemplateRef 物体_护盾;  // the shield unit
  ClipList 音效_脚步;
  Ref<Data_单位主属性> 护盾;  // the shield unit's record; empty once it is gone

  static constexpr float 溅射比例 = 0.3f;   // of the blow, onto each enemy near the target
  static constexpr float 溅射范围 = 1.25f;  // around the target, not scaled by size
  static constexpr float 脚步震动 = 0.075f;

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;

  // Its shield unit, before its first frame step.
  void 创建附加() override;
  // The pattern's, then the shield kept on its spot in every state.
  void 行动_状态机() override;
  // The shield falls with it, then the pieces.
  void 行动_损坏() override;
  std::vector<碎片> 碎片表() const override;
  void 响应_事件响应(const AnimEvent& e) override;
  std::vector<动画要求> 动画需求() const override;
  // Destroyed by any means, it takes its shield unit with it.
  void on_destroy() override;

  // The splash test: another live, detectable enemy of its row on the ground, low or
  // low in the air, within 溅射范围 of the target (its thickness as slack).
  bool 判断_目标判断_范围(Data_单位主属性* data);
  // The blow on the target, its blast and the splash around it.
  void 打击();

 private:
  void 护盾跟随();
};

class AI_Z科技堡垒机器人护盾ai : public AI_单位行为, public 骨架需求 {
  LB_COMPONENT(AI_Z科技堡垒机器人护盾ai)
 public:
  static void reflect(TypeBuilder& b) { AI_单位行为::reflect(b); }
  const 单位行为设置& 设置() const override;
  std::string 初始状态() override { return "hd"; }
  // Its damaged look at half its HP; at 0 HP it is gone at once, and restored by the
  // endless save it leaves to the shield its restored fortress makes.
  void 行动_生命值检测() override;
  // It has no states to run.
  void 行动_状态机() override {}
  // Its clip plays at its own pace, paused game or not.
  std::optional<float> 状态时间缩放值(const std::string& 状态) override;
  std::vector<动画要求> 动画需求() const override;
};

}  // namespace lb
