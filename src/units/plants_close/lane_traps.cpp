#include "units/plants_close/lane_traps.h"

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "effects/status_visual.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_土豆地雷ai)
LB_REGISTER(AI_油糊地衣ai)
LB_REGISTER(AI_毒樟木ai)

namespace {

constexpr uint32_t 碰撞_地雷 = 碰撞_锤击 | 碰撞类型位(单位_碰撞类型::地底);

// What sets the mine off: either side, within its reach of the unit's body.
目标判定 地雷触发判定() {
  return 目标判定{.高于临界 = true, .碰撞类型 = 碰撞_地雷, .前方 = 前方判定::无, .距离 = 距离度量::平面间隙};
}

// What its blast reaches: twice the trigger's reach, every unit alive.
const 目标判定& 地雷爆炸判定() {
  static const 目标判定 t = [] {
    目标判定 r = 地雷触发判定();
    r.高于临界 = false;
    r.范围倍数 = 2;
    r.行差 = 任意行;  // it walks its own row's list only
    return r;
  }();
  return t;
}

}  // namespace

// ---- potato mine ----

void AI_土豆地雷ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_土豆地雷ai::音效_攻击).field("音效_出土", &AI_土豆地雷ai::音效_出土);
}

const 植物设置& AI_土豆地雷ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    // Armed, it waits for a target; its arming time runs in every state and is never reset.
    t.门槛 = 搜索门槛::状态;
    t.搜索状态 = {"stand_tz"};
    t.待机状态 = {"stand_tz"};
    t.目标 = 地雷触发判定();
    t.结束事件 = {{"TZ", "stand_tz"}};
    t.醒来事件 = false;
    t.休息状态 = {"stand", "tz", "stand_tz"};
    t.状态层偏移 = {{"attack", 100}};
    t.攻击动画 = false;
    t.附加动画 = {{"tz0", {"TZ"}, 动画要求::单次}, {"stand_tz0", {}, 动画要求::循环}, {"attack0", {"DEATH"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_土豆地雷ai::生命_终结() {
  // Only a mine not yet armed, or unable to act, is lost without its blast.
  Data_单位主属性* d = 记录();
  if ((d->攻击_间隔 < d->攻击_间隔上限 || d->特征_无法攻击) && !object().destroy_pending()) world().destroy(&object());
}

void AI_土豆地雷ai::行动_计时已满() {
  if (记录()->状态机_状态 != "stand") return;
  切换状态("tz");
  播放音效(音效_出土);
}

void AI_土豆地雷ai::状态改变_攻击() {
  Data_单位主属性* S = 记录();
  if (!S || S->状态机_状态 != "stand_tz") return;
  if (!S->判断_当前目标 && S->生命值_当前值 > 0) return;
  切换状态("attack");
  S->生命值_当前值 = 0;
  播放音效(音效_攻击);
  // Its raw damage: the damage modifier does not reach the mine's blast, which thaws.
  for (Data_单位主属性* u : 收集(地雷爆炸判定(), 搜索行集::本行))
    植物打击(object(), *u, S->攻击_伤害值, {伤害_攻击类型::爆炸, 伤害_属性类型::物理, 伤害_弹药类型::范围伤害},
             打击形式::爆炸, {.解冻 = true});
}

bool AI_土豆地雷ai::判断_目标判断_范围伤害(const Data_单位主属性* u) const { return 判断_按判定(u, 地雷爆炸判定()); }

// ---- oil lichen ----

void 行减益植物::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("物体_BUFF", &行减益植物::物体_BUFF).field("音效_攻击", &行减益植物::音效_攻击);
}

const 植物设置& AI_油糊地衣ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.门槛 = 搜索门槛::状态;
    t.搜索状态 = {"stand"};
    t.目标.碰撞类型 = 碰撞_地面陷阱;
    t.目标.前方 = 前方判定::无;
    return t;
  }();
  return s;
}

void AI_油糊地衣ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  S->攻击_间隔 = 0;
  for (Data_单位主属性* u : 收集(植物参数().目标)) {
    if (u->特性_免疫黏糊 || u->特性_免疫负面效果) continue;
    // Oil sits low on the body.
    状态特效_附加(world(), 物体_BUFF, *u, "油糊地衣油糊", 9999, u->判断_身高 * u->属性修正_尺寸 * 0.25f);
  }
  播放音效(音效_攻击);
}

// ---- camphor ----

const 植物设置& AI_毒樟木ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.门槛 = 搜索门槛::攻击就绪;
    return t;
  }();
  return s;
}

void AI_毒樟木ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  S->攻击_间隔 = world().random().range(-0.1f, 0.1f);
  播放音效(音效_攻击);
  for (Data_单位主属性* u : 收集(植物参数().目标)) {
    if (!u->判断_生物 || u->特性_免疫负面效果) continue;
    植物_施加状态(world(), *u, 物体_BUFF, "毒樟木毒素", 5);
  }
}

}  // namespace lb
