#pragma once
// Plants that strike everything around them over three rows at once, on both sides, with
// no shot: the "ATTACK" frame event of the attack clip lands the hit.
//  - The dandelion blows its seed head: every enemy within 1.1 × its reach is hurt and,
//    unless it is a boss, a machine or immune, stunned with pollen for 4 s. It then
//    stands bare ("stand_tz") until its timer has filled again, regrows ("sz") and only
//    then may blow again.
//  - The gloom-shroom (an upgrade over a big puff mushroom; sleeps by day) sprays fumes
//    that hit twice as hard on poisoned enemies and reach the body behind front-only or
//    partial armour as well as the armour.
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AI_蒲公英ai : public AI_植物行为 {
  LB_COMPONENT(AI_蒲公英ai)
 public:
  ClipList 音效_攻击;  // one clip per burst

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  bool 判断_搜索许可() override;
  // The burst's wider test: the same as the search's at 1.1 × the reach.
  bool 判断_目标判断_范围(const Data_单位主属性* d) const;
  // Bare with its timer full again: it starts to regrow.
  void 行动_计时已满() override;
  void 响应_攻击() override;
};

class AI_忧郁菇ai : public AI_植物行为 {
  LB_COMPONENT(AI_忧郁菇ai)
 public:
  ClipList 音效_攻击;  // one clip per enemy hit

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  bool 判断_搜索许可() override;
  void 响应_攻击() override;
};

}  // namespace lb
