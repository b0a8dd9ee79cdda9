#pragma once
// A row area of the battle scene: every unit that enters it joins its row's list.
#include "platform/object.h"

namespace lb {

class Data_行单位集主属性 : public Component {
  LB_COMPONENT(Data_行单位集主属性)
 public:
  int 序号 = 1;  // the row this area registers

  static void reflect(TypeBuilder& b);
  // The layer matrix reports only units not yet registered (new ones and those on
  // layer 11), so each registration adds one entry.
  void on_trigger_enter(BoxCollider& other) override;
};

}  // namespace lb
