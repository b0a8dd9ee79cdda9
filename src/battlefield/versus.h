#pragma once
// Versus on one keyboard: each camp has a card cursor over its bar and a cell cursor over
// its part of the grid. Camp 1 moves them with Q/E and W/A/S/D and places with Space;
// camp 2 with [/] and the arrow keys, placing with Return. The manager's ready buttons,
// start, income, score lamps and results are in versus.cpp too.
#include "platform/object.h"

namespace lb {

class Data_卡槽;

// The card cursor: a marker over child 位置 of its camp's bar.
class Data_PVP卡槽选择框 : public Component {
  LB_COMPONENT(Data_PVP卡槽选择框)
 public:
  int 阵营 = 1;  // 1 camp 1, any other value camp 2
  Ref<Object> 卡槽框;
  int 位置 = 0;
  static void reflect(TypeBuilder& b);

  // The bar card under the cursor, or null when the bar has no child there.
  Data_卡槽* 当前卡槽() const;
  void on_frame() override;
};

// The cell cursor: a marker over the grid cell 地块 of its camp.
class Data_PVP选择地块 : public Component {
  LB_COMPONENT(Data_PVP选择地块)
 public:
  Ref<Object> 地块;
  int 阵营 = 1;  // 1 camp 1, any other value camp 2
  static void reflect(TypeBuilder& b);
  void on_frame() override;

 private:
  void 移动();
  void 放置();
};

}  // namespace lb
