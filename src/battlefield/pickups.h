#pragma once
// Money pickups: sun pays the camp its 阵营 names, brains always pay camp 2. A pickup
// falls from the sky or pops out of a producer, lies at its landing height, is collected
// under the pointer (or by itself when a popped one lands), flies to its camp's counter
// and disappears; left alone it fades out.
#include <vector>

#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class SpriteRenderer;

// What sun and brains share; they differ only in the camp they pay.
class 拾取物 : public Component {
 public:
  bool 拾取状态 = false;
  int 阳光值 = 0;
  float 尺寸 = 1;
  float X速度 = 0, Y速度 = 0;
  float Y落点 = 0;
  float 生命周期 = 4;
  bool 从天而降 = false;
  ClipList 音效_拾取;
  Ref<SpriteRenderer> 光芒;
  Ref<SpriteRenderer> 阳光内核;

  static void reflect(TypeBuilder& b);

  // The camp whose money this pickup adds to: 1 for 资源_阳光, 2 for 资源_阳光2.
  virtual int 付款阵营() const = 0;

  // Collects once: pays the camp and plays the pickup sound.
  void 拾取阳光();

  void on_start() override;
  void on_frame() override;

 private:
  void 飞向阳光框();
  void 下落();
};

class Data_阳光 : public 拾取物 {
  LB_COMPONENT(Data_阳光)
 public:
  int 阵营 = 1;
  static void reflect(TypeBuilder& b);
  int 付款阵营() const override { return 阵营 == 1 ? 1 : 2; }
};

class Data_脑子 : public 拾取物 {
  LB_COMPONENT(Data_脑子)
 public:
  static void reflect(TypeBuilder& b);
  int 付款阵营() const override { return 2; }
};

}  // namespace lb
