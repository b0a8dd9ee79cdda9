#pragma once
// The balloon zombie: a special walker-eater that floats over its row on three
// balloons. Afloat it never eats: it sinks to its base height when nothing is ahead,
// rises over a taller unit in its way and drifts on at 1.5 times its walk; its body
// class follows its height. Piercing hits burst the balloons piece by piece; with the
// last one it falls, lands and walks on as an eater in its "_jp" states. In versus the
// balloons burst past the far base line.
#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_气球僵尸ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_气球僵尸ai)
 public:
  TemplateRef 掉落物_帽子;
  ClipList 音效_气球爆炸;
  float 底线高度 = 0.75f;  // where it sinks to with nothing ahead
  float 气球生命值 = 100;
  float 气球生命值上限 = 100;
  // The falling speed, in height units per second of game time.
  float Y加速度 = 0;
  int 气球临界状态 = 0;  // 0 whole, 1 and 2 pieces lost, 3 gone

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;

  // The fall: a function of game time alone. It drops ½ a t² + c t from the moment it
  // starts, with a and c those of the old per-frame fall at 60 frames a second (0.15
  // a frame added to a speed taken off once a frame), so the curve is that one at any
  // frame rate, and it stands still while the game does.
  static constexpr float 下落加速度 = 0.15f * 60;
  static constexpr float 下落初速 = 0.15f / 2;
  void 行动_下落();
  // The balloons, then the pattern's hat, arm and head, then the fall.
  void 行动_生命值检测() override;
  // A piece dropped off the side while afloat, from the middle once on foot.
  void 掉落帽子() override;
  void 掉落断臂() override;
  void 掉落头部() override;
  // Afloat, its death bursts the balloons left ("death"); on foot it is "death_jp".
  std::string 死亡状态选择() const override;
  void 行动_倒下() override;
  // Only a step on foot starts a meal; "stand" leads only to a walk, and only without a target.
  void 状态改变_攻击() override;
  void 状态改变_移动() override;
  void 状态_行走(const 僵尸状态& s) override;
  void 行动_其他状态(const std::string& 状态) override;
  // The body class from the height, then the pattern's steps.
  void 行动_动画更新() override;
  void 响应_事件响应(const AnimEvent& e) override;
  // Piercing hits lower the balloons by their damage as sent.
  void 事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                      bool 穿透防具, ObjectRef 攻击者) override;
  std::vector<动画要求> 动画需求() const override;

 private:
  void 漂浮();
  void 掉落块(const TemplateRef& 模板, float a, float b, float c);
};

}  // namespace lb
