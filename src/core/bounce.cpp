/*
 * Registers a bouncing thing's fields by name; the motion that uses them is a template in the
 * header.
 */
#include "core/bounce.h"

namespace lb {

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

}  // namespace lb
