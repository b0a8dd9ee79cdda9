#include "core/bounce.h"

#include <algorithm>
#include <optional>

#include "core/game_manager.h"
#include "platform/world.h"

namespace lb {

namespace {
// The picture's world position, read and written three times a frame for every drop. A
// picture straight under an unturned root (every drop the game makes) takes the chain's
// own arithmetic here, the same operations in the same order on the same values: scale,
// then the root's offset; back again by the offset taken off and the scale divided out
// (0 on a flat axis). Any other picture goes through its chain.
class 图像坐标 {
 public:
  图像坐标(Transform& pic, const Object& root)
      : pic_(pic),
        直属_(pic.object().parent() == &root && !root.parent() && root.transform().local_rotation() == 0),
        父缩放_(root.transform().local_scale()),
        父位置_(root.transform().local_position()) {}

  Vec3 get() const {
    if (!直属_) return pic_.position();
    const Vec3 l = pic_.local_position();
    return Vec3(l.x * 父缩放_.x, l.y * 父缩放_.y, l.z * 父缩放_.z) + 父位置_;
  }
  void set(Vec3 w) {
    if (!直属_) {
      pic_.set_position(w);
      return;
    }
    const Vec3 d = w - 父位置_;
    pic_.set_local_position(Vec3(除(d.x, 父缩放_.x), 除(d.y, 父缩放_.y), 除(d.z, 父缩放_.z)));
  }

 private:
  static float 除(float a, float b) { return b == 0 ? 0.0f : a / b; }
  Transform& pic_;
  const bool 直属_;
  const Vec3 父缩放_, 父位置_;  // the root's, read once it has drifted this frame
};
}  // namespace

void 弹跳物体::reflect(TypeBuilder& b) {
  using D = 弹跳物体;
  b.field("图像", &D::图像)
      .field("尺寸", &D::尺寸)
      .field("Y落点", &D::Y落点)
      .field("Y速度", &D::Y速度)
      .field("Y厚度", &D::Y厚度)
      .field("X速度", &D::X速度)
      .field("R速度", &D::R速度)
      .field("生命周期", &D::生命周期)
      .field("落地次数", &D::落地次数);
}

bool 弹跳物体::弹跳_步骤(const 弹跳设置& s) {
  if (已结束_) return false;
  World& w = world();
  Object* pic = 图像.get();
  float dt = w.dt();
  float 游戏dt = dt * Mannger_游戏管理器::当前游戏速度();
  Transform& t = transform();

  弹跳_排序(static_cast<int>(-100.0f * t.position().y) + 100);

  t.translate(Vec3(X速度 * 尺寸 * 游戏dt, 0, 0));
  // Only the picture moves from here on: its parent's values hold for the rest of the step.
  std::optional<图像坐标> 图像点;
  if (pic) {
    Transform& pt = pic->transform();
    图像点.emplace(pt, object());
    图像点->set(图像点->get() + Vec3(0, Y速度 * 尺寸 * 游戏dt, 0));
    if (s.旋转图像) pt.set_local_rotation(pt.local_rotation() + R速度 * 游戏dt);
  }

  Y速度 -= 16.0f * 游戏dt;
  // The drift and spin settle in raw frame time, so they ease off during a pause too.
  float k = std::clamp(3.0f * dt, 0.0f, 1.0f);
  X速度 -= X速度 * k;
  R速度 -= R速度 * k;

  生命周期 -= 1.5f * 游戏dt;
  if (生命周期 <= 1) 弹跳_透明度(生命周期);
  if (生命周期 <= 0) {
    已结束_ = true;
    w.destroy(&object());
    if (!s.结束后继续) return false;
  }

  if (!pic) return !已结束_;
  float 地面 = Y落点 + Y厚度 * 尺寸;
  // Read once for the test and the landing.
  const Vec3 图像位置 = 图像点->get();
  if (图像位置.y >= 地面) return !已结束_;
  图像点->set(Vec3(图像位置.x, 地面, 0));
  if (!已结束_ && 弹跳_落地(t.position())) {
    已结束_ = true;
    w.destroy(&object());
    return false;
  }
  ++落地次数;
  if (落地次数 == 1) Y速度 = 3;
  else if (落地次数 == 2) Y速度 = 1.5f;
  else if (s.三次落地后静止) Y速度 = 0;
  return !已结束_;
}

}  // namespace lb
