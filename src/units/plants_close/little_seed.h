#pragma once
// The little seed grows until its timer is full, then turns into a unit drawn at random
// from the cards of its camp's bar: a basic card, usable, of price 300 or less, whose
// unit occupies a cell as an ordinary plant and is no seed. The unit is made where the
// seed stands, straight from the card's template: nothing is paid, no card recharges,
// and no placement rule is asked. Once grown it can no longer be hit, and it lives on
// at 0 HP until it has turned.
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AI_小种子ai : public AI_植物行为 {
  LB_COMPONENT(AI_小种子ai)
 public:
  ClipList 音效_攻击;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // Grown: into the attack with no target; nothing can reach it from then on.
  void 状态改变_攻击() override;
  // Lost at 0 HP only while still growing or unable to act.
  void 生命_终结() override;
  // "ATTACK" turns it, "ATTACK_END" removes it.
  void 响应_攻击() override;
  void 响应_事件响应(const AnimEvent& e) override;
  // The templates it may turn into, in the order of its bar.
  std::vector<const Template*> 候选() const;
};

}  // namespace lb
