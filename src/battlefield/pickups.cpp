#include "battlefield/pickups.h"

#include <algorithm>

#include "battlefield/battle_ui.h"
#include "core/battle_link.h"
#include "core/game_manager.h"
#include "core/sound_player.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void 拾取物::reflect(TypeBuilder& b) {
  b.field("拾取状态", &拾取物::拾取状态)
      .field("阳光值", &拾取物::阳光值)
      .field("尺寸", &拾取物::尺寸)
      .field("X速度", &拾取物::X速度)
      .field("Y速度", &拾取物::Y速度)
      .field("Y落点", &拾取物::Y落点)
      .field("生命周期", &拾取物::生命周期)
      .field("从天而降", &拾取物::从天而降)
      .field("音效_拾取", &拾取物::音效_拾取)
      .field("光芒", &拾取物::光芒)
      .field("阳光内核", &拾取物::阳光内核)
      .method("拾取阳光", &拾取物::拾取阳光);
}

void Data_阳光::reflect(TypeBuilder& b) {
  拾取物::reflect(b);
  b.field("阵营", &Data_阳光::阵营);
}

void Data_脑子::reflect(TypeBuilder& b) { 拾取物::reflect(b); }

LB_REGISTER(Data_阳光)
LB_REGISTER(Data_脑子)

// Creators fill value, size, landing height and origin right after instantiating, so
// the launch velocity is chosen at the first frame, not at wake.
void 拾取物::on_start() {
  if (从天而降) {
    Y速度 = -1;
    X速度 = 0;
  } else {
    // A whole number from -3 to 2, both included (the integer range excludes its upper end).
    X速度 = static_cast<float>(world().random().range(-3, 3));
    Y速度 = 8;
  }
}

void 拾取物::拾取阳光() {
  if (拾取状态) return;
  拾取状态 = true;
  战斗接口::当前().资源_增加(付款阵营(), 阳光值);
  输出_随机音效(world(), 音效_拾取);
}

void 拾取物::on_frame() {
  World& w = world();
  const float 游戏帧 = w.dt() * Mannger_游戏管理器::当前游戏速度();
  if (auto* halo = 光芒.get()) {
    Transform& t = halo->transform();
    t.set_local_rotation(t.local_rotation() - 50.0f * 游戏帧);
  }
  if (拾取状态) 飞向阳光框();
  else 下落();
}

// The flight to the counter runs in real time, so it ends even on a paused field.
void 拾取物::飞向阳光框() {
  auto* m = Mannger_UI管理器::get();
  if (!m) return;
  Text* counter = m->阳光框(付款阵营());
  Camera* cam = Camera::main_camera(world());
  if (!counter || !cam || !counter->canvas()) return;
  World& w = world();
  Vec2 screen = counter->rect_screen(w).center();
  Vec2 goal = cam->screen_to_world(screen, w.screen_width(), w.screen_height());
  Vec3 p = transform().position();
  Vec3 target(goal.x, goal.y, 0);
  float k = clamp01(3.0f * w.dt());
  p = p + (target - p) * k;
  transform().set_position(p);
  if ((target - p).length() <= 1.0f && !object().destroy_pending()) w.destroy(&object());
}

void 拾取物::下落() {
  World& w = world();
  const float dt = w.dt();
  const float 游戏帧 = dt * Mannger_游戏管理器::当前游戏速度();
  Vec3 p = transform().position();
  p.x += X速度 * 尺寸 * 游戏帧;
  p.y += Y速度 * 尺寸 * 游戏帧;
  bool 落地 = p.y < Y落点;
  if (落地) {
    p.y = Y落点;
    p.z = 0;
  }
  transform().set_position(p);
  if (落地 && !从天而降) 拾取阳光();

  if (!从天而降) {
    Y速度 -= 20.0f * 游戏帧;
    X速度 -= X速度 * clamp01(2.0f * dt);
  }

  生命周期 -= 0.3f * 游戏帧;
  if (生命周期 <= 1) {
    Color c(1, 1, 1, std::max(生命周期, 0.0f));
    if (auto* s = 光芒.get()) s->color = c;
    if (auto* s = 阳光内核.get()) s->color = c;
  }
  if (生命周期 <= 0 && !object().destroy_pending()) w.destroy(&object());
}

}  // namespace lb
