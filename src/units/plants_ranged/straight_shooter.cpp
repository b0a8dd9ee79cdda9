#include "units/plants_ranged/straight_shooter.h"

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

LB_REGISTER(AI_直线射手)

const 直线射手设置& 直线射手设置::豌豆射手() {
  static const 直线射手设置 s{};
  return s;
}

const 单位行为设置& 睡眠射手行为设置() {
  static const 单位行为设置 s{目标判断形式::射手, false,
                              {{"stand", 时间缩放规则::站立},
                               {"attack", 时间缩放规则::攻击},
                               {"sj", 时间缩放规则::站立},
                               {"xl", 时间缩放规则::站立}},
                              常规可攻击碰撞类型, 0};
  return s;
}

void AI_直线射手::reflect(TypeBuilder& b) {
  AI_单位行为::reflect(b);
  b.field("物体_子弹", &AI_直线射手::物体_子弹).field("音效_攻击", &AI_直线射手::音效_攻击);
}

std::string AI_直线射手::初始状态() {
  if (射手设置().白天睡眠) {
    const Data_单位主属性* d = 记录();
    auto* m = Mannger_游戏管理器::get();
    if (m && m->游戏属性_白天 && d && !d->特性_使用咖啡豆) return "sj";
  }
  return "stand";
}

void AI_直线射手::行动_状态机() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  状态机_目标检查();
  d->判断_当前方向 = d->判断_前进方向;
  // The gate sees the timer as it stood before this frame's growth.
  if (!d->特征_无法攻击 && d->状态机_状态 == "stand") 状态改变_攻击();
  if (d->攻击_间隔 < d->攻击_间隔上限)
    d->攻击_间隔 += world().dt() * d->属性修正_全局速度 * d->属性修正_攻击速度 * 游戏速度();
  if (d->状态机_状态 == "attack" && d->特征_无法攻击) 切换状态("stand", true);
}

void AI_直线射手::响应_事件响应(const AnimEvent& e) {
  if (e.name == "ATTACK") {
    行动_射击();
  } else if (e.name == "ATTACK_END") {
    切换状态("stand");
  } else if (e.name == "XL_END" && 射手设置().白天睡眠) {
    切换状态("stand");
  } else {
    AI_单位行为::响应_事件响应(e);
  }
}

void AI_直线射手::行动_射击() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  const 直线射手设置& s = 射手设置();
  d->攻击_间隔 = world().random().range(s.间隔重置下限, s.间隔重置上限);
  播放音效(音效_攻击);
  发射子弹(物体_子弹, s);
}

Data_子弹主属性* AI_直线射手::发射子弹(const TemplateRef& 模板, const 直线射手设置& s) {
  Data_单位主属性* d = 记录();
  if (!d || !模板) return nullptr;
  const float 方向 = d->判断_当前方向;
  const Vec3 p = transform().position();
  auto* B = 子弹_创建(world(), 模板, Vec3(p.x + 方向 * s.出生偏移.x, p.y + s.出生偏移.y, p.z));
  if (!B) return nullptr;
  Object* o = &B->object();
  {
    float 伤害 = d->攻击_伤害值;
    if (s.伤害形式 == 子弹伤害形式::乘修正) 伤害 *= d->属性修正_伤害值;
    B->攻击_伤害值 = 伤害 * s.伤害倍数;
    B->生命值_上限值 = B->生命值_当前值 = s.命中数;
    if (s.生命周期 > 0) B->生命周期 = s.生命周期;
    B->判断_阵营 = d->判断_阵营;
    if (s.复制行) B->判断_行 = d->判断_行;
    B->移动_方向 = {方向, 0};
    B->移动_移动速度 = s.子弹速度;
    B->判断_高度 = s.子弹高度;
    if (s.高度随机 > 0) B->判断_高度 += world().random().range(-s.高度随机, s.高度随机);
    B->碰撞_碰撞箱上位置 = o->transform().position().x;
  }
  const float 尺寸 = d->属性修正_尺寸;
  o->transform().set_local_scale({尺寸 * 方向, 尺寸, 尺寸});
  return B;
}

}  // namespace lb
