#pragma once
// The camera manager: knocks the camera off its rest position for a shake and eases
// it back in real time, so shakes still settle while the game is paused.
#include "platform/object.h"

namespace lb {

class Camera;

class Mannger_镜头管理器 : public Component {
  LB_COMPONENT(Mannger_镜头管理器)
 public:
  static inline Ref<Mannger_镜头管理器> GetMannger;
  static Mannger_镜头管理器* get() { return GetMannger.get(); }

  Vec3 位置{};  // the camera's rest position, taken at creation

  static void reflect(TypeBuilder& b);

  // Jumps the camera a up or down from its rest position (at random); shakes never add up.
  void 震动(float a);
  // The scene's camera shakes, when the scene has a camera manager.
  static void 震动当前(float a) {
    if (auto* m = get()) m->震动(a);
  }

  void on_wake() override;
  void on_start() override;
  void on_frame() override;

 private:
  // The camera on this object, else the scene's main camera.
  Transform* 镜头();
};

}  // namespace lb
