#pragma once
// Walkers whose armour is something they travel with. The trash-can zombie pushes a
// can: while it is whole it hurries in "walk_t" and stands at a target in
// "attack_t" without eating; the can breaks at a quarter of the armour, the lid
// takes the rest, and the zombie goes on as a thin, small eater. The turtle rider
// strikes every enemy ahead in reach on each "ATTACK" and dies with its turtle.
#include "units/zombies_walking/zombie_pattern.h"

namespace lb {

class AI_垃圾桶僵尸ai : public AI_僵尸行为 {
  LB_COMPONENT(AI_垃圾桶僵尸ai)
 public:
  TemplateRef 掉落物_盖子;
  TemplateRef 掉落物_碎片1, 掉落物_碎片2, 掉落物_碎片3, 掉落物_碎片4, 掉落物_碎片5;
  ClipList 音效_铁桶;
  float 受伤 = 0;  // hold countdown in game seconds, from the template

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  void 行动_生命值检测() override;
  void 状态改变_攻击() override;
  void 状态改变_移动() override;
  void 状态_行走(const 僵尸状态& s) override;
  void 状态_攻击(const 僵尸状态& s) override;
  void 防具_阶段到达(int 阶段, const 防具阶段& s) override;
  const TemplateRef* 防具掉落物() const override { return &掉落物_盖子; }
  const ClipList* 防具受击音效() const override { return &音效_铁桶; }

 private:
  bool 有桶() const;
};

class AI_乌龟骑手僵尸ai : public AI_僵尸行为 {
  LB_COMPONENT(AI_乌龟骑手僵尸ai)
 public:
  TemplateRef 掉落物_帽子;

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  // The hat in place of the arm, and the head, both thrown back off the turtle.
  void 掉落断臂() override;
  void 掉落头部() override;
  // The turtle's death, once begun, keeps its own clip to the end.
  std::string 死亡状态选择() const override;
  void 防具_阶段到达(int 阶段, const 防具阶段& s) override;
  void 响应_事件响应(const AnimEvent& e) override;
  // Caught by a strike: the zombie test without the nearest rule, 1.25 times the reach.
  bool 判断_目标判断_范围(Data_单位主属性* u);
  std::vector<动画要求> 动画需求() const override;
};

}  // namespace lb
