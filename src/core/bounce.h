#pragma once
// Things thrown up from a unit that fall back, bounce on the unit's ground line and
// fade: the debris a unit throws off and the words a shouting plant throws up. The
// whole object drifts sideways while its picture child rises and falls; both speeds
// are in world units per second before the size factor.
#include <algorithm>
#include <optional>

#include "core/game_manager.h"
#include "platform/object.h"
#include "platform/world.h"

namespace lb {

// What the kinds of bouncing thing do differently.
struct 弹跳设置 {
  bool 旋转图像 = true;        // the spin speed turns the picture (the words only ease it)
  bool 三次落地后静止 = true;  // from the third landing on the vertical speed is 0, else kept
  bool 结束后继续 = false;     // the step that ends the life still lands the picture
};

class 弹跳物体 : public Component {
 public:
  Ref<Object> 图像;      // the child holding the picture; it moves up and down
  float 尺寸 = 0;        // size factor of every motion and of the landing offset
  float Y落点 = 0;       // world y of the ground line
  float Y速度 = 0;       // of the picture, before 尺寸
  float Y厚度 = 0;       // the picture's foot above the ground line, before 尺寸
  float X速度 = 0;       // of the whole object, before 尺寸
  float R速度 = 0;       // spin, degrees per second
  float 生命周期 = 0;    // drained at 1.5 per second of game time; the last 1 is the fade
  int 落地次数 = 0;

  static void reflect(TypeBuilder& b);

 protected:
  // One frame of the motion: drift, rise or fall under gravity 16, the drift and spin
  // easing off in real time (so they settle through a pause), the life and its fade,
  // then the landing with its two bounces (3, then 1.5). Returns false once ended.
  bool 弹跳_步骤(const 弹跳设置& s) { return 弹跳_步骤(*this, s); }
  // The same with the hooks of `D`: a final kind has them called directly (and inlined).
  template <class D>
  bool 弹跳_步骤(D& self, const 弹跳设置& s);

  // ---- what each kind draws ----
  virtual void 弹跳_排序(int 顺序) = 0;
  virtual void 弹跳_透明度(float a) = 0;
  // The picture has just touched the ground line at the object's position; true ends
  // it there (debris sinks in water).
  virtual bool 弹跳_落地(Vec3 位置) {
    (void)位置;
    return false;
  }

 private:
  bool 已结束_ = false;
};

namespace 弹跳细节 {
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
}  // namespace 弹跳细节

template <class D>
bool 弹跳物体::弹跳_步骤(D& self, const 弹跳设置& s) {
  if (已结束_) return false;
  World& w = world();
  Object* pic = 图像.get();
  float dt = w.dt();
  float 游戏dt = dt * Mannger_游戏管理器::当前游戏速度();
  Transform& t = transform();

  self.弹跳_排序(static_cast<int>(-100.0f * t.position().y) + 100);

  t.translate(Vec3(X速度 * 尺寸 * 游戏dt, 0, 0));
  // Only the picture moves from here on: its parent's values hold for the rest of the step.
  std::optional<弹跳细节::图像坐标> 图像点;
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
  if (生命周期 <= 1) self.弹跳_透明度(生命周期);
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
  if (!已结束_ && self.弹跳_落地(t.position())) {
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
