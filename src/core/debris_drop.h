#pragma once
// Debris a unit sheds: a piece made at the unit, its picture scaled by the unit's size
// and facing and raised on its body, landing on the unit's y, and the piece tables of
// the units that break into several (a coffin, a stall, a mech, a flag, a can's shards).
#include <initializer_list>

#include "platform/resource_refs.h"

namespace lb {

class AI_单位行为;
class Data_掉落物主属性;

// One piece of template 模板, created at the unit's position with no rotation; its
// picture gets the scale (size × facing, size, size) and the local position
// (x, 判断_高度 + size × 高度); it lands on the unit's y. Null without a template.
Data_掉落物主属性* 单位掉落(AI_单位行为& 单位, const TemplateRef& 模板, float 高度, float x);

// A value of a piece table: fixed, or drawn from [下, 上] as the piece falls.
struct 碎片值 {
  float 下 = 0, 上 = 0;
  bool 随机 = false;
  constexpr 碎片值(float v = 0) : 下(v), 上(v) {}
  static constexpr 碎片值 区间(float a, float b) {
    碎片值 v(a);
    v.上 = b;
    v.随机 = true;
    return v;
  }
};

// One row of a piece table: the template, its x on the body (times the table's x
// factor) and its height on the body (times the unit's size).
struct 碎片 {
  const TemplateRef* 模板;
  碎片值 x;
  碎片值 高度;
};

// The pieces fall in the table's order; a piece's random x is drawn before its random
// height, and both are drawn whether or not its template is set.
void 单位掉落碎片(AI_单位行为& 单位, std::initializer_list<碎片> 表, float x系数 = 1);

// A small body that breaks up (a flag, a tombstone, a stall, a coffin): its pieces, up to
// six, fall at one layout: the top middle (0, 1.1), the front and back sides (±0.25, 0.8),
// the top front and back (±0.25, 1.4) and the foot (0, 0.6), x times x系数.
void 单位掉落碎块(AI_单位行为& 单位, std::initializer_list<const TemplateRef*> 模板, float x系数);

}  // namespace lb
