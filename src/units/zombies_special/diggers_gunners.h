#pragma once
// Three special walker-eaters that change their way mid-battle: the miner digs under
// the field to the far base line, surfaces and turns back; the military-map zombie
// walks behind its map until fire or wear takes it, then rages and turns gunner; the
// teleport zombie arrives glowing and immune and jumps forward at the first hit.
#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_矿工僵尸ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_矿工僵尸ai)
 public:
  ClipList 音效_挖掘;
  ClipList 音效_冒出;
  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;

  // It starts underground, facing its march.
  std::string 初始状态() override;
  // While it digs only its critical HP counts: it surfaces, nothing more.
  void 行动_生命值检测() override;
  void 行动_其他状态(const std::string& 状态) override;
  void 响应_事件响应(const AnimEvent& e) override;
  std::vector<动画要求> 动画需求() const override;

 private:
  void 冒出();
};

class AI_军图僵尸ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_军图僵尸ai)
 public:
  TemplateRef 掉落物_眼镜;
  TemplateRef 掉落物_枪;
  TemplateRef 特效_报纸;
  ClipList 音效_机枪;
  ClipList 音效_愤怒;
  ClipList 音效_报纸;
  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;

  // With the map the standard test; without it the gunner's, five times the reach.
  bool 判断_自有目标(Data_单位主属性* data) override;
  const 目标判定* 目标表() const override { return nullptr; }
  bool 判断_目标判断_远程(Data_单位主属性* data);
  void 状态改变_攻击() override;
  void 状态改变_移动() override;
  void 状态_攻击(const 僵尸状态& s) override;
  void 防具_阶段到达(int 阶段, const 防具阶段& s) override;
  void 行动_断臂() override;
  void 行动_断头() override;
  void 响应_事件响应(const AnimEvent& e) override;
  // Any fire burns the whole map at once.
  void 事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                      bool 穿透防具, ObjectRef 攻击者) override;
  std::vector<动画要求> 动画需求() const override;

 private:
  bool 有地图() const;
  // The target's distance less its thickness, within the gunner's firing stop.
  bool 可开火(const Data_单位主属性& 目标) const;
};

class AI_Z科技传送僵尸ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_Z科技传送僵尸ai)
 public:
  TemplateRef 特效_传送;
  TemplateRef 掉落物_铁桶;
  ClipList 音效_传送;
  ClipList 音效_铁桶;
  bool 传送 = true;  // the teleporter is still charged
  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  const TemplateRef* 防具掉落物() const override { return &掉落物_铁桶; }
  const ClipList* 防具受击音效() const override { return &音效_铁桶; }
  // The first damage message fires the teleporter; the bucket rings as any armour does.
  void 事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                      bool 穿透防具, ObjectRef 攻击者) override;
};

}  // namespace lb
