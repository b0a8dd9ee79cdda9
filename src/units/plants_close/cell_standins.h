#pragma once
// The plants a grid cell calls into when a card lands on them, until their families
// are built: the snake grass (heads). The pea godfather, which buffs new peas, fights
// with the pea family, the melon mortar, which the cell loads, with the lobbers, and the
// blast coconut tree, which the cell feeds, with the blast plants. Only what the cell
// relies on is here; the plants' own fighting comes with their families.
#include "platform/object.h"

namespace lb {

class Data_单位主属性;

// Shared start-up: a behaviour whose record is not set uses the one on its own object.
class 格子植物替身 : public Component {
 public:
  Ref<Data_单位主属性> Data_主属性;
  static void reflect(TypeBuilder& b);
  void on_wake() override;
};

class AI_蛇草ai : public 格子植物替身 {
  LB_COMPONENT(AI_蛇草ai)
 public:
  static void reflect(TypeBuilder& b);
  // Shows as many heads (slots "头1" to "头3") as the record's 状态_蛇草头 says, for 1 to 3.
  void 头改变();
};

}  // namespace lb
