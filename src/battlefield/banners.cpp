#include "battlefield/banners.h"

#include "core/sound_player.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Data_字幕)

void Data_字幕::reflect(TypeBuilder& b) {
  b.field("音效_警告音", &Data_字幕::音效_警告音)
      .field("图像", &Data_字幕::图像)
      .field("字幕", &Data_字幕::字幕)
      .field("生命周期", &Data_字幕::生命周期)
      .field("初始位置", &Data_字幕::初始位置)
      .field("警告音", &Data_字幕::警告音)
      .field("加速度", &Data_字幕::加速度);
}

void Data_字幕::on_start() {
  初始位置 = transform().position();
  // A banner without a picture shows nothing but still runs out its life.
  if (auto* r = 字幕.get()) r->picture = 图像;
}

void Data_字幕::on_frame() {
  // Real time: banners play out the same while the game is paused or sped up.
  float dt = world().dt();
  加速度 += 4 * dt;
  Vec3 s = transform().local_scale();
  float d = 10 * dt * 加速度;
  s = {s.x - d, s.y - d, s.z - d};
  if (s.x < 静止尺寸) {
    s = {静止尺寸, 静止尺寸, 静止尺寸};
    Random& r = world().cosmetic_random();
    float a = r.range(-颤动幅度, 颤动幅度);
    float b = r.range(-颤动幅度, 颤动幅度);
    transform().set_position(初始位置 + Vec3{a, b, 0});
    if (警告音) {
      警告音 = false;
      输出_随机音效(world(), 音效_警告音);
    }
  }
  transform().set_local_scale(s);

  生命周期 -= 6 * dt;
  if (生命周期 <= 1) {
    if (auto* r = 字幕.get()) r->color.a = 生命周期 > 0 ? 生命周期 : 0;
  }
  if (生命周期 <= 0) world().destroy(&object());
}

}  // namespace lb
