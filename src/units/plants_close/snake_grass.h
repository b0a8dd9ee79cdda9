#pragma once
// The snake grass: a biter that grows up to three heads, one per further snake-grass
// card played onto it, each multiplying its venomous bite. Killed, it flees to the cell
// behind it and stands there whole; where that cell holds a plant, or the field ends,
// it gives up a head instead and stands up again in place. Only a one-headed grass with
// nowhere to go dies.
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AI_蛇草ai : public AI_植物行为 {
  LB_COMPONENT(AI_蛇草ai)
 public:
  ClipList 音效_攻击;
  ClipList 音效_逃跑;

  // How far behind it the cell it flees to lies.
  static constexpr float 逃跑距离 = 3;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;

  // Shows the heads the record's 状态_蛇草头 counts (1 to 3); any other count changes
  // nothing. The grid calls it when a card adds a head.
  void 头改变();

  void 创建附加() override;
  void 响应_攻击() override;
  void 受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, Data_单位主属性*) override;

 private:
  // Moves it onto the free cell behind it, whole; false when there is none.
  bool 逃跑(Data_单位主属性& d);
};

}  // namespace lb
