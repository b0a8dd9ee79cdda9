#pragma once
// The enemy preview: the level's zombie kinds standing at the field's right edge while the
// player chooses cards. It is level data ("僵尸预览_" + id): a list of armatures and where
// they stand; each one plays its standing clip.
#include <string>

#include "platform/object.h"

namespace lb {

class World;

class Data_僵尸预览 : public Component {
  LB_COMPONENT(Data_僵尸预览)
 public:
  static void reflect(TypeBuilder&) {}
  // Every child with an armature stands ("stand_zl0" for the gate zombie, which holds its gate).
  void on_start() override;
};

// Builds the preview "僵尸预览_" + id under parent, at local position zero and local scale 0.8.
// Entries naming an armature that does not exist are left out. Null when there is no such preview.
Object* 创建僵尸预览(World& w, const std::string& 关卡id, Object* parent);

}  // namespace lb
