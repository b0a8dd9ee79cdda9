#include "units/plants_close/area_strikers.h"

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_蒲公英ai)
LB_REGISTER(AI_忧郁菇ai)

namespace {

// Around the plant: its row and the rows next to it, on either side of it.
目标判定 周围判定(距离度量 m, double 倍数) {
  return 目标判定{.前方 = 前方判定::无, .距离 = m, .范围倍数 = 倍数, .行差 = 2};
}

const 目标判定& 吹散范围() {
  static const 目标判定 t = 周围判定(距离度量::平面距离, 1.1);
  return t;
}

// Both search only with a full timer and a row of their own: a plant taken out of its row
// would otherwise gather the row next to row 0 as if it stood there.
bool 就绪且在行(const Data_单位主属性* d) { return d && d->判断_行 != 0 && d->攻击_间隔 >= d->攻击_间隔上限; }

植物设置 周围打击设置(距离度量 m) {
  植物设置 t;
  t.门槛 = 搜索门槛::自定;
  t.行 = 搜索行集::三行;
  t.目标 = 周围判定(m, 1);
  return t;
}

}  // namespace

// ---- dandelion ----

void AI_蒲公英ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_蒲公英ai::音效_攻击);
}

const 植物设置& AI_蒲公英ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 周围打击设置(距离度量::平面距离);
    // Its seeds gone, it stands bare until it has regrown.
    t.结束事件 = {{"ATTACK_END", "stand_tz"}, {"SZ_END", "stand"}};
    t.休息状态 = {"stand", "stand_tz", "sz"};
    t.附加动画 = {{"stand_tz0", {}, 动画要求::循环}, {"sz0", {"SZ_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

bool AI_蒲公英ai::判断_搜索许可() { return 就绪且在行(记录()); }

bool AI_蒲公英ai::判断_目标判断_范围(const Data_单位主属性* d) const { return 判断_按判定(d, 吹散范围()); }

void AI_蒲公英ai::行动_计时已满() {
  Data_单位主属性* d = 记录();
  if (d && d->状态机_状态 == "stand_tz") 切换状态("sz");
}

void AI_蒲公英ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  S->攻击_间隔 = world().random().range(-0.1f, 0.1f);
  播放音效(音效_攻击);
  const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : 收集(吹散范围())) {
    植物打击(object(), *u, 伤害, {伤害_攻击类型::爆炸, 伤害_属性类型::物理, 伤害_弹药类型::范围伤害});
    if (!u->判断_Boss && !u->特性_免疫负面效果 && !u->判断_机械) 输出::输出_状态(&u->object(), "蒲公英花粉", 4);
  }
}

// ---- gloom-shroom ----

void AI_忧郁菇ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_忧郁菇ai::音效_攻击);
}

const 植物设置& AI_忧郁菇ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 周围打击设置(距离度量::X间隙);
    t.创建 = 植物创建形式::睡眠搜索;
    return t;
  }();
  return s;
}

bool AI_忧郁菇ai::判断_搜索许可() { return 就绪且在行(记录()); }

void AI_忧郁菇ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  S->攻击_间隔 = world().random().range(-0.05f, 0.05f);
  for (Data_单位主属性* u : 收集(植物参数().目标)) {
    // Poison eats deeper where the fumes find it already at work.
    const float 伤害 = (u->状态_中毒 ? 2.0f : 1.0f) * S->攻击_伤害值 * S->属性修正_伤害值;
    植物打击(object(), *u, 伤害, {伤害_攻击类型::元素, 伤害_属性类型::毒液, 伤害_弹药类型::直线弹药},
             打击形式::护甲优先, true);
    播放音效(音效_攻击);
  }
}

}  // namespace lb
