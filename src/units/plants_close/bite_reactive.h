#pragma once
// Plants that act only when they are hit: the demon wall nut curses whoever bites or
// strikes it, the garlic sends a zombie that has chewed on it for 0.6 s to another row,
// the silence apple silences for good the zombie that eats it up, and the charm-shroom
// turns the first zombie that bites it into a fighter of its own camp.
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AI_恶魔坚果墙ai : public AI_植物行为 {
  LB_COMPONENT(AI_恶魔坚果墙ai)
 public:
  TemplateRef 物体_BUFF;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, Data_单位主属性* 攻击者) override;
};

class AI_大蒜ai : public AI_植物行为 {
  LB_COMPONENT(AI_大蒜ai)
 public:
  TemplateRef 特效_大蒜;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, Data_单位主属性* 攻击者) override;
};

class AI_沉默苹果ai : public AI_植物行为 {
  LB_COMPONENT(AI_沉默苹果ai)
 public:
  bool 被吃掉 = false;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, Data_单位主属性* 攻击者) override;
};

class AI_魅惑菇ai : public AI_植物行为 {
  LB_COMPONENT(AI_魅惑菇ai)
 public:
  ClipList 音效_攻击;
  ClipList 音效_魅惑;
  bool 魅惑 = false;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, Data_单位主属性* 攻击者) override;
};

}  // namespace lb
