/*
 * Puts one hammer test to two uses: at plain reach it picks the target for the search, and at 1.2
 * times the reach it gathers afresh everyone the smash hits.
 */
#include "units/plants_close/hammer_mushroom.h"

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_大锤菇ai)

namespace {

目标判定 锤击判定(double 倍数) {
  return 目标判定{.碰撞类型 = 碰撞_锤击, .范围倍数 = 倍数};
}

// One smash reaches every enemy of the row within 1.2 × the reach, the target or not.
const 目标判定& 锤击范围() {
  static const 目标判定 t = 锤击判定(1.2);
  return t;
}

}  // namespace

void AI_大锤菇ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_大锤菇ai::音效_攻击);
}

const 植物设置& AI_大锤菇ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::睡眠搜索;
    t.目标 = 锤击判定(1);
    return t;
  }();
  return s;
}

bool AI_大锤菇ai::判断_目标判断_范围(const Data_单位主属性* d) const {
  return 判断_按判定(d, 锤击范围());
}

void AI_大锤菇ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  // Restarting slightly off zero lets mushrooms that struck together drift out of step.
  S->攻击_间隔 = world().random().range(-0.05f, 0.05f);
  播放音效(音效_攻击);
  for (Data_单位主属性* d : 收集(锤击范围())) {
    const bool 小 = d->判断_体型 < 2;
    // With damage 100 and a modifier of 1.2, body size 1 takes 180 and size 2 takes 120.
    const float 伤害 = S->攻击_伤害值 * (小 ? 1.5f : 1.0f) * S->属性修正_伤害值;
    输出::输出_伤害(&object(), &d->object(), 伤害, 伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::常规近战,
                     false);
    if (小) 输出::输出_状态(&d->object(), "眩晕", 2);
    输出::输出_状态(&d->object(), "受伤", 0.1f);
  }
}

}  // namespace lb
