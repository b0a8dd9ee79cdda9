#include "core/auxiliary_units.h"

#include <cmath>

#include "core/battle_link.h"
#include "core/debris_drop.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "platform/armature.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_破碎障碍物)
LB_REGISTER(AI_Z科技旗帜ai)
LB_REGISTER(AI_墓碑ai)
LB_REGISTER(AI_路障ai)
LB_REGISTER(AI_替受伤害跟随ai)
LB_REGISTER(AI_玉米狗窝ai)
LB_REGISTER(AI_空格ai)

障碍物阶段界限 障碍物阶段(const Data_单位主属性& d) {
  const float c = d.生命值_临界值, span = d.生命值_上限值 - d.生命值_临界值;
  return {c + 0.66f * span, c + 0.33f * span, c};
}

namespace {

// Obstacles face their march and keep a lively idle; they never search for targets.
const 单位行为设置& 障碍物设置(bool 站立缩放) {
  static const 单位行为设置 有缩放{目标判断形式::无, true, {{"stand", 时间缩放规则::站立}}, 常规可攻击碰撞类型, 0};
  static const 单位行为设置 无缩放{目标判断形式::无, true, {}, 常规可攻击碰撞类型, 0};
  return 站立缩放 ? 有缩放 : 无缩放;
}

}  // namespace

// ---- flag and tombstone ----

void AI_破碎障碍物::reflect(TypeBuilder& b) {
  using B = AI_破碎障碍物;
  AI_单位行为::reflect(b);
  b.field("掉落物_碎片1", &B::掉落物_碎片1)
      .field("掉落物_碎片2", &B::掉落物_碎片2)
      .field("掉落物_碎片3", &B::掉落物_碎片3)
      .field("掉落物_碎片4", &B::掉落物_碎片4)
      .field("音效_受伤", &B::音效_受伤)
      .field("音效_死亡", &B::音效_死亡);
  b.receiver("事件响应_伤害", &B::事件响应_伤害);
}

const 单位行为设置& AI_破碎障碍物::设置() const { return 障碍物设置(true); }

void AI_破碎障碍物::显示阶段(int 阶段) {
  Data_单位主属性* d = 记录();
  if (Armature* arm = 骨架()) arm->set_display_index(阶段槽位(), 阶段);
  d->生命值_临界状态 = 阶段;
}

void AI_破碎障碍物::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  // Already falling this frame: the start-up and the first frame both run this step,
  // and a flag must not pay twice.
  if (!d || object().destroy_pending()) return;
  const 障碍物阶段界限 g = 障碍物阶段(*d);
  const float hp = d->生命值_当前值;
  const int s = d->生命值_临界状态;
  // Both ways: a healed obstacle looks whole again. At or below the critical HP the
  // last stage stays.
  if ((s == 1 || s == 2) && hp > g.上界) {
    显示阶段(0);
  } else if (s != 1 && s <= 2 && hp > g.下界 && hp <= g.上界) {
    显示阶段(1);
  } else if (s != 2 && hp > g.临界 && hp <= g.下界) {
    显示阶段(2);
  }

  if (hp > 0) return;
  // A board restored in endless mode comes back without a shower of old debris.
  if (!d->无尽创建 && d->生命值_临界状态 <= 2) {
    播放音效(音效_死亡);
    d->生命值_临界状态 = 3;
    单位掉落碎块(*this, {&掉落物_碎片1, &掉落物_碎片2, &掉落物_碎片3, &掉落物_碎片4},
                 d->判断_当前方向 == 0 ? 1.0f : d->判断_当前方向);
  }
  被摧毁();
  world().destroy(&object());
}

void AI_破碎障碍物::事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, ObjectRef) {
  if (弹药可闻(弹药类型)) 播放音效(音效_受伤);
}

void AI_Z科技旗帜ai::被摧毁() {
  Data_单位主属性* d = 记录();
  战斗接口::当前().分数_增加(d->判断_阵营 == 1 ? 1 : 2);
}

// ---- road cone ----

const 单位行为设置& AI_路障ai::设置() const { return 障碍物设置(false); }

void AI_路障ai::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  const 障碍物阶段界限 g = 障碍物阶段(*d);
  Armature* arm = 骨架();
  // Wear only goes down; one heavy hit may pass both thresholds in one frame.
  if (d->生命值_临界状态 == 0 && d->生命值_当前值 <= g.上界) {
    if (arm) arm->set_display_index("路障", 1);
    d->生命值_临界状态 = 1;
  }
  if (d->生命值_临界状态 == 1 && d->生命值_当前值 <= g.下界) {
    if (arm) arm->set_display_index("路障", 2);
    d->生命值_临界状态 = 2;
  }
  if (d->生命值_当前值 <= 0 && !object().destroy_pending()) world().destroy(&object());
}

// ---- damage proxy ----

void AI_替受伤害跟随ai::reflect(TypeBuilder& b) { b.field("目标", &AI_替受伤害跟随ai::目标); }

void AI_替受伤害跟随ai::on_frame() {
  Object* t = 目标.get();
  if (!t) {
    if (!object().destroy_pending()) world().destroy(&object());
    return;
  }
  // Only x follows: the proxy keeps the row it was put on.
  const Vec3 p = transform().position();
  transform().set_position(Vec3(t->transform().position().x, p.y, 0));
}

// ---- kennel ----

void AI_玉米狗窝ai::reflect(TypeBuilder& b) {
  b.field("Data_主属性", &AI_玉米狗窝ai::Data_主属性).field("主人", &AI_玉米狗窝ai::主人);
}

void AI_玉米狗窝ai::on_start() {
  if (!Data_主属性)
    if (auto* d = object().get<Data_单位主属性>()) Data_主属性 = Ref<Data_单位主属性>(d);
  行动_帧步骤();
}

void AI_玉米狗窝ai::on_frame() { 行动_帧步骤(); }

void AI_玉米狗窝ai::行动_帧步骤() {
  Data_单位主属性* d = Data_主属性.get();
  SortingGroup* g = nullptr;
  if (d)
    if (Armature* arm = d->Data_Arm.get()) g = arm->object().get<SortingGroup>();
  if (!g) g = object().get_in_children<SortingGroup>();
  // One above a unit standing at the same y, so the dog shows inside its kennel.
  if (g) g->sorting_order = static_cast<int>(-100.0f * transform().position().y) + 1;
  if ((!主人 || (d && d->生命值_当前值 <= 0)) && !object().destroy_pending()) world().destroy(&object());
}

void AI_玉米狗窝ai::on_destroy() {
  // A kennel that goes takes its dog with it (a scene unload takes both anyway).
  if (world().unloading()) return;
  if (Object* dog = 主人.get(); dog && !dog->destroy_pending()) world().destroy(dog);
}

// ---- placeholder ----

void AI_空格ai::reflect(TypeBuilder& b) { b.field("主人", &AI_空格ai::主人); }

void AI_空格ai::on_frame() {
  if (!主人 && !object().destroy_pending()) world().destroy(&object());
}

}  // namespace lb
