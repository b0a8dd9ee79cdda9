/*
 * Keeps the camera at a rest position read once at start: a shake sets it off that point, and each
 * later frame closes part of the gap.
 */
#include "core/camera_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/render.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Mannger_镜头管理器)

void Mannger_镜头管理器::reflect(TypeBuilder& b) {
  b.field("位置", &Mannger_镜头管理器::位置);
  b.method("震动", &Mannger_镜头管理器::震动);
}

Transform* Mannger_镜头管理器::镜头() {
  if (object().get<Camera>()) return &transform();
  if (auto* c = Camera::main_camera(world())) return &c->transform();
  return nullptr;
}

void Mannger_镜头管理器::on_wake() { GetMannger = Ref<Mannger_镜头管理器>(this); }

void Mannger_镜头管理器::on_start() {
  if (auto* t = 镜头()) 位置 = t->position();
}

void Mannger_镜头管理器::on_frame() {
  Transform* t = 镜头();
  if (!t) return;
  Vec3 p = t->position();
  Vec3 d = 位置 - p;
  // Closer than 0.00001 units counts as arrived, which ends the easing's ever smaller steps.
  if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) return;
  // Raw frame time: the camera settles during a pause too.
  float k = std::clamp(5.0f * world().dt(), 0.0f, 1.0f);
  // At a dt of 0.02 a tenth of the gap closes; from 0.2 up, k is clamped to 1 and the camera lands
  // without overshooting.
  t->set_position(p + d * k);
}

void Mannger_镜头管理器::震动(float a) {
  Transform* t = 镜头();
  if (!t) return;
  // Cosmetic: the shake must not disturb the game's own random sequence.
  float r = world().cosmetic_random().range(-1.0f, 1.0f);
  if (r > 1e-5f) t->set_position(位置 + Vec3(0, a, 0));
  else if (r < -1e-5f) t->set_position(位置 - Vec3(0, a, 0));
  else t->set_position(位置);
}

}  // namespace lb
