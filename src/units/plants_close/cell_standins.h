#pragma once
// The plants a grid cell calls into when a card lands on them: the snake grass (heads),
// the blast coconut tree (coconuts). The pea godfather, which buffs new peas, fights with
// the pea family, and the melon mortar, which the cell loads, with the lobbers. Only what
// the cell relies on is here; the plants' own fighting comes with their families.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/resource_refs.h"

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

class AI_燃爆椰子树ai : public 格子植物替身 {
  LB_COMPONENT(AI_燃爆椰子树ai)
 public:
  int 椰子 = 0;  // coconuts loaded
  TemplateRef 物体_爆炸;
  std::vector<ClipRef> 音效_死亡;
  static void reflect(TypeBuilder& b);
  // One coconut blows up over its own row and the rows above and below.
  void 椰子爆炸();
  // Whom a coconut blast hits.
  bool 判断_目标判断_椰子(const Data_单位主属性* data) const;
};


}  // namespace lb
