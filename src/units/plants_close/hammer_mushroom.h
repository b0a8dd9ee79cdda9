#pragma once
// The hammer mushroom: sleeps by day, takes the first enemy in reach of its own row and
// smashes every ground enemy of the row within 1.2 × its reach; small ones take half
// again as much and are stunned.
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AI_大锤菇ai : public AI_植物行为 {
  LB_COMPONENT(AI_大锤菇ai)
 public:
  ClipList 音效_攻击;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // The smash's wider test.
  bool 判断_目标判断_范围(const Data_单位主属性* d) const;
  void 响应_攻击() override;
};

}  // namespace lb
