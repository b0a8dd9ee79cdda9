/*
 * Turns one hit into armour and body damage messages, and measures reach along a row.
 */
#include "core/hit_forms.h"

#include <cmath>

#include "core/unit_record.h"

namespace lb {

void 输出_防具优先伤害(Object* 攻击者, Object* 目标, float 伤害值, const 伤害三元组& t, bool 先防具, bool 穿透,
                      const 伤害三元组* 防具三元组, float 防具倍数) {
  if (先防具) {
    const 伤害三元组& a = 防具三元组 ? *防具三元组 : t;
    输出::输出_防具伤害(攻击者, 目标, 伤害值 * 防具倍数, a.攻击类型, a.属性类型, a.弹药类型);
  }
  // With the pierce flag, the body message skips the armour instead of charging it twice.
  输出::输出_伤害(攻击者, 目标, 伤害值, t.攻击类型, t.属性类型, t.弹药类型, 先防具 && 穿透);
}

float 横向距离(float x, const Data_单位主属性& 单位) {
  return std::fabs(x - 单位.transform().position().x) - 单位.判断_厚度;
}

}  // namespace lb
