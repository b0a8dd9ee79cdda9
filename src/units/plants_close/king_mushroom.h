#pragma once
// The king mushroom sleeps by day like the other mushrooms. Planted (not brought back by
// the endless save), it summons its guard on each free ground cell beside it: right,
// left, below and above. Awake, each time its timer fills while a mushroom of its camp
// stands anywhere on the field, it raises the damage of every mushroom of its camp for
// 10 s. The guard mushroom's card goes only near a king.
#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AI_国王菇ai : public AI_植物行为 {
  LB_COMPONENT(AI_国王菇ai)
 public:
  TemplateRef 物体_BUFF;
  TemplateRef 物体_召唤物;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // A mushroom of its camp, an ordinary plant and detectable, anywhere on the field.
  bool 判断_自有目标(Data_单位主属性* d) override;
  const 目标判定* 目标表() const override { return nullptr; }
  // Who the buff reaches: the same, and a body.
  bool 判断_目标判断_范围(const Data_单位主属性* d) const;
  // The summons on the neighbouring cells, once, unless brought back by the endless save.
  void 创建附加() override;
  // One summon at a unit's ground point, unless an ordinary plant already stands there.
  void 召唤(Vec2 位置);
  // The buff pass.
  void 响应_攻击() override;
};

}  // namespace lb
