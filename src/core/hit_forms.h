#pragma once
// The forms of a hit that every attacker shares, shot or unit, plant or zombie: the
// triple a hit carries besides its damage, the armour-first hit, and the reach along a
// row (how far a unit's near side lies from a point).
#include "core/output.h"

namespace lb {

class Data_单位主属性;

// What one hit carries besides its damage.
struct 伤害三元组 {
  伤害_攻击类型 攻击类型 = 伤害_攻击类型::钝伤;
  伤害_属性类型 属性类型 = 伤害_属性类型::物理;
  伤害_弹药类型 弹药类型 = 伤害_弹药类型::直线弹药;
};

// The armour-first hit. With 先防具 (the attacker's rule for this unit: front-only
// armour, partial armour, a blast), the armour takes its damage first, 防具倍数 × the
// damage with 防具三元组 (the hit's own triple when none), and the body hit after it
// carries 穿透 as its pierce flag; otherwise the body takes the hit alone, without the
// flag. Whether the armour is still up is not asked: the flags alone decide.
void 输出_防具优先伤害(Object* 攻击者, Object* 目标, float 伤害值, const 伤害三元组& 三元组, bool 先防具,
                      bool 穿透 = true, const 伤害三元组* 防具三元组 = nullptr, float 防具倍数 = 1);

// How far the unit's near side lies from x along the row: |Δx| minus its thickness.
float 横向距离(float x, const Data_单位主属性& 单位);

}  // namespace lb
