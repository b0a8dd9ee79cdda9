#pragma once
// Walls and shells: passive plants that stand in the way and show their wear by HP
// band (the nuts, the pumpkin shell) or by armour stage (the big shield fern). Bites
// freeze their animation for half a second. The cosmic nut lights a lamp per cosmic
// charge and shows its shield; the pumpkin shell is drawn in two layers around the
// plant it covers and carries that plant's blocking trait.
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class Armature;

// The walls' table: passive, "stand" only, frozen by bites, looks by the given bands.
植物设置 墙设置(段外观 外观);

class AI_坚果墙ai : public AI_植物行为 {
  LB_COMPONENT(AI_坚果墙ai)
 public:
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
};

class AI_高坚果ai : public AI_植物行为 {
  LB_COMPONENT(AI_高坚果ai)
 public:
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
};

class AI_宇宙坚果ai : public AI_植物行为 {
  LB_COMPONENT(AI_宇宙坚果ai)
 public:
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // The shield and the lamps, then the pattern's HP check.
  void 行动_生命值检测() override;
};

class AI_南瓜罩ai : public AI_植物行为 {
  LB_COMPONENT(AI_南瓜罩ai)
 public:
  TemplateRef 物体_内部;
  Ref<Armature> B_Arm;  // the inner layer's armature

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void on_start() override;
  void on_destroy() override;
  void 外观_段切换(int 段, const std::vector<槽位显示>& 槽位) override;
  void 行动_动画更新() override;
  void 行动_层更新() override;
  // Whether a unit standing at its position blocks vaulting.
  bool 判断_覆盖跨越阻挡() const;
};

class AI_大盾蕨ai : public AI_植物行为 {
  LB_COMPONENT(AI_大盾蕨ai)
 public:
  ClipList 音效_铁桶;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, Data_单位主属性*) override;
};

}  // namespace lb
