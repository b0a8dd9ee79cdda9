#pragma once
// Walkers that hold their armour in front of them. The newspaper and weekly zombies
// read a paper; when it is gone they rage ("fn") and from then on walk and bite
// several times faster in the "_fn" states. The iron-gate, glass-door and pirate-imp
// zombies carry a door and play the "_zl" twins of the base states while it holds.
#include "units/zombies_walking/zombie_pattern.h"

namespace lb {

class AI_读报僵尸ai : public AI_僵尸行为 {
  LB_COMPONENT(AI_读报僵尸ai)
 public:
  TemplateRef 掉落物_眼镜;
  TemplateRef 特效_报纸;  // the paper falling apart: a plain effect, not debris
  ClipList 音效_愤怒;
  ClipList 音效_报纸;

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  void 状态改变_攻击() override;
  void 状态改变_移动() override;
  void 防具_阶段到达(int 阶段, const 防具阶段& s) override;
  void 行动_断头() override;
  void 响应_事件响应(const AnimEvent& e) override;
  // Fire burns the whole paper: the zombie enrages in the next frame.
  void 事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                      bool 穿透防具, ObjectRef 攻击者) override;
  std::vector<动画要求> 动画需求() const override;

 protected:
  // The "_fn" factors and the rage's immunity, per member.
  static 僵尸设置 读报设置(float 行走倍率, float 啃食倍率);
  virtual float 狂暴时间() const { return 0; }
};

// The weekly magazine zombie: a faster bite, a slower walk, and 5 s without damage
// once its paper is gone.
class AI_周刊僵尸ai : public AI_读报僵尸ai {
  LB_COMPONENT(AI_周刊僵尸ai)
 public:
  static void reflect(TypeBuilder& b) { AI_读报僵尸ai::reflect(b); }
  const 僵尸设置& 僵尸参数() const override;

 protected:
  float 狂暴时间() const override { return 5; }
};

// The door classes' shared steps: the twins while the door holds, the door's fall
// ending in "stand", and the head and arm of the pattern.
class AI_持门僵尸 : public AI_僵尸行为 {
 public:
  const 僵尸设置& 僵尸参数() const override;

 protected:
  static 僵尸设置 持门设置(std::vector<防具阶段> 门);
};

class AI_铁栅门僵尸ai : public AI_持门僵尸 {
  LB_COMPONENT(AI_铁栅门僵尸ai)
 public:
  TemplateRef 掉落物_铁门;
  ClipList 音效_铁门;

  static void reflect(TypeBuilder& b);
  void 防具_阶段到达(int 阶段, const 防具阶段& s) override;
  const ClipList* 防具受击音效() const override { return &音效_铁门; }
  // Only hits that strike the door from the front sound on it.
  bool 受击可闻(伤害_弹药类型 弹药类型, Object* 攻击者) const override;
};

// The same behaviour with a glass door.
class AI_玻璃门僵尸ai : public AI_铁栅门僵尸ai {
  LB_COMPONENT(AI_玻璃门僵尸ai)
 public:
  static void reflect(TypeBuilder& b) { AI_铁栅门僵尸ai::reflect(b); }
};

// The pirate imp's shield has no damaged looks; at 0 it breaks in two halves.
class AI_海盗小鬼盾僵尸ai : public AI_持门僵尸 {
  LB_COMPONENT(AI_海盗小鬼盾僵尸ai)
 public:
  TemplateRef 掉落物_铁门1;
  TemplateRef 掉落物_铁门2;

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  void 防具_阶段到达(int 阶段, const 防具阶段& s) override;
};

}  // namespace lb
