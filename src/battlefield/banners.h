#pragma once
// A banner across the field ("准备", "安放", "植物!", the huge wave, the final wave): it
// drops from large to its resting size, trembles there, fades and goes, all in real time
// so it plays the same at any game speed.
#include <vector>

#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class SpriteRenderer;

class Data_字幕 : public Component {
  LB_COMPONENT(Data_字幕)
 public:
  static constexpr float 静止尺寸 = 1.5f;
  static constexpr float 颤动幅度 = 0.05f;

  ClipList 音效_警告音;
  PictureRef 图像;
  Ref<SpriteRenderer> 字幕;
  float 生命周期 = 2;
  Vec3 初始位置{};
  bool 警告音 = false;
  float 加速度 = 0;

  static void reflect(TypeBuilder& b);
  void on_start() override;
  void on_frame() override;
};

}  // namespace lb
