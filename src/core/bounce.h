#pragma once
// Things thrown up from a unit that fall back, bounce on the unit's ground line and
// fade: the debris a unit throws off and the words a shouting plant throws up. The
// whole object drifts sideways while its picture child rises and falls; both speeds
// are in world units per second before the size factor.
#include "platform/object.h"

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
  bool 弹跳_步骤(const 弹跳设置& s);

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

}  // namespace lb
