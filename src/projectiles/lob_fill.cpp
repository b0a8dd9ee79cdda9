#include "projectiles/lob_fill.h"

#include <cmath>

#include "projectiles/lob_shot.h"
#include "projectiles/projectile_record.h"

namespace lb {

void 投掷_抛起(Data_子弹主属性& S, float 高度, float k) {
  S.判断_速度倍率 = k;
  S.判断_高度 = 高度;
  // Under gravity g the height is back at 0 at scaled time 1 when it rises at g / 2 − H.
  const auto* lob = S.object().get<BAI_投掷子弹>();
  const float g = lob ? lob->设置().重力 : 投掷子弹设置::西瓜().重力;
  S.移动_高度速度 = g / 2 - 高度;
}

void 投掷_瞄准(Data_子弹主属性& S, float 起点x, float 瞄准x, float 方向, float k) {
  S.移动_移动速度 = k * 0.95f * std::fabs(瞄准x - 起点x);
  S.移动_方向 = {方向, 0};
}

}  // namespace lb
