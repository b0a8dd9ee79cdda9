#include "units/plants_close/bite_reactive.h"

#include "core/unit_record.h"
#include "effects/control_effects.h"
#include "platform/world.h"
#include "units/plants_close/walls.h"

namespace lb {

LB_REGISTER(AI_恶魔坚果墙ai)
LB_REGISTER(AI_大蒜ai)
LB_REGISTER(AI_沉默苹果ai)
LB_REGISTER(AI_魅惑菇ai)

// ---- demon wall nut ----

void AI_恶魔坚果墙ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("物体_BUFF", &AI_恶魔坚果墙ai::物体_BUFF);
  反射_受击(b);
}

const 植物设置& AI_恶魔坚果墙ai::植物参数() const {
  static const 植物设置 s = [] {
    段外观 L;
    L.形式 = 外观形式::血段;
    L.单向 = true;  // healing never mends its looks
    L.血段槽 = {std::vector<槽位显示>{{"身体1", 0}}, {{"身体1", 1}}, {{"身体1", 2}}};
    植物设置 t = 墙设置(L);
    // Melee strikes freeze it too.
    t.冻结弹药 |= 弹药位(伤害_弹药类型::常规近战);
    return t;
  }();
  return s;
}

void AI_恶魔坚果墙ai::受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, Data_单位主属性* a) {
  if (弹药类型 != 伤害_弹药类型::啃食近战 && 弹药类型 != 伤害_弹药类型::常规近战) return;
  if (!a) return;
  植物_施加状态(world(), *a, 物体_BUFF, "恶魔坚果墙诅咒", 10, !a->特性_非实体单位);
}

// ---- garlic ----

void AI_大蒜ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("特效_大蒜", &AI_大蒜ai::特效_大蒜);
  反射_受击(b);
}

const 植物设置& AI_大蒜ai::植物参数() const {
  static const 植物设置 s = [] {
    段外观 L;
    L.形式 = 外观形式::血段;
    L.低段需高于临界 = true;
    for (int i = 0; i < 3; ++i) L.血段槽[static_cast<size_t>(i)] = {{"身体", i}, {"嘴", i}};
    植物设置 t = 墙设置(L);
    t.冻结弹药 = 0;  // garlic never freezes
    return t;
  }();
  return s;
}

void AI_大蒜ai::受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, Data_单位主属性* a) {
  if (弹药类型 != 伤害_弹药类型::啃食近战) return;
  if (!a || !a->特性_可被大蒜换行 || a->状态_大蒜晕眩 > 0) return;
  // Chewing time adds up bite by bite in game time, and stays on the biter for its next garlic.
  a->状态_大蒜 += 游戏帧时间();
  if (a->状态_大蒜 < 0.6f) return;
  a->状态_大蒜 = 0.6f;
  a->状态_大蒜晕眩 = 1;
  if (Data_单位主属性* self = 记录()) TX_大蒜换行::创建(world(), 特效_大蒜, *self, *a);
}

// ---- silence apple ----

void AI_沉默苹果ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("被吃掉", &AI_沉默苹果ai::被吃掉);
  反射_受击(b);
}

const 植物设置& AI_沉默苹果ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 墙设置({});
    t.冻结弹药 = 0;
    return t;
  }();
  return s;
}

void AI_沉默苹果ai::受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, Data_单位主属性* a) {
  const Data_单位主属性* self = 记录();
  // Only the bite that eats it up; the record has applied it already.
  if (被吃掉 || 弹药类型 != 伤害_弹药类型::啃食近战 || !self || self->生命值_当前值 > 0) return;
  if (!a || a->特性_免疫食物中毒) return;
  a->状态_沉默苹果沉默 = 1;
  被吃掉 = true;
  if (!object().destroy_pending()) world().destroy(&object());
}

// ---- charm-shroom ----

void AI_魅惑菇ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_魅惑菇ai::音效_攻击).field("音效_魅惑", &AI_魅惑菇ai::音效_魅惑).field("魅惑", &AI_魅惑菇ai::魅惑);
  反射_受击(b);
}

const 植物设置& AI_魅惑菇ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::睡眠监听;
    t.有状态机 = false;  // it only faces forward
    t.行动状态 = {};
    t.攻击动画 = false;
    return t;
  }();
  return s;
}

void AI_魅惑菇ai::受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, Data_单位主属性* a) {
  const Data_单位主属性* self = 记录();
  if (!self || self->状态机_状态 != "stand" || 魅惑 || 弹药类型 != 伤害_弹药类型::啃食近战) return;
  if (!a || a->特性_免疫食物中毒) return;
  播放音效(音效_攻击);
  播放音效(音效_魅惑);
  输出::输出_状态(&a->object(), "魅惑", 1);
  魅惑 = true;
  // Its row, target and state stay; it now fights for the mushroom's camp and walks its way.
  a->设置阵营(self->判断_阵营);
  a->判断_前进方向 = self->判断_前进方向;
  if (!object().destroy_pending()) world().destroy(&object());
}

}  // namespace lb
