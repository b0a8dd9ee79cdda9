#include "units/plants_ranged/lane_strikes.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "platform/world.h"
#include "units/plants_ranged/mushrooms.h"

namespace lb {

LB_REGISTER(AI_雷蘑菇ai)
LB_REGISTER(AI_黏液菇ai)
LB_REGISTER(AI_大喷菇ai)
LB_REGISTER(AI_鼓风草ai)

using A = 伤害_攻击类型;
using P = 伤害_属性类型;
using W = 伤害_弹药类型;

void 行打击_命中(Object* 攻击者, Data_单位主属性& u, float 伤害值, const 伤害三元组& t) {
  子弹_防具优先伤害(攻击者, u, 伤害值, t, true);
  输出::输出_状态(&u.object(), "受伤", 0.1f);
}

namespace {

// A strike's shooter table: events that fire no shot, the timer restarting in ±r.
直线射手设置 打击射手(const char* 事件, float r, bool 睡眠) {
  直线射手设置 s;
  射击事件& e = s.射击.front();
  e.事件 = 事件;
  e.子弹.clear();
  e.间隔下限 = -r;
  e.间隔上限 = r;
  s.白天睡眠 = 睡眠;
  return s;
}

}  // namespace

// ---- thunder mushroom ----

void AI_雷蘑菇ai::reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }

const 直线射手设置& AI_雷蘑菇ai::射手设置() const {
  static const 直线射手设置 s = 打击射手("ATTACK", 0.05f, true);
  return s;
}

const 单位行为设置& AI_雷蘑菇ai::设置() const {
  static const 单位行为设置 s = 蘑菇行为({"stand", "sj", "xl"}, {"attack"});
  return s;
}

bool AI_雷蘑菇ai::判断_目标判断(Data_单位主属性* u) {
  const Data_单位主属性* S = 记录();
  if (!S || !u || !(u->生命值_当前值 > 0) || u->判断_阵营 == S->判断_阵营 || u->特性_无法被单位检测) return false;
  constexpr uint32_t 可打击 = 常规可攻击碰撞类型 | 碰撞类型位(单位_碰撞类型::飞行);
  if (!子弹_碰撞类型符合(u->判断_碰撞类型, 可打击)) return false;
  const float dx = std::fabs(u->transform().position().x - transform().position().x);
  if (dx - u->判断_厚度 > S->攻击_范围 * S->属性修正_尺寸 || std::abs(u->判断_行 - S->判断_行) > 1) return false;
  const Data_单位主属性* T = S->判断_当前目标.get();
  return !T || T == u || 距离(u) - u->判断_厚度 < 距离(T) - T->判断_厚度;
}

void AI_雷蘑菇ai::行动_目标集判断() {
  Data_单位主属性* S = 记录();
  auto* m = Mannger_游戏管理器::get();
  if (!S || !m || S->攻击_间隔 < S->攻击_间隔上限 || S->判断_行 == 0) return;
  const int r = S->判断_行;
  for (Data_单位主属性* u : m->单位集_收集({r, r + 1, r - 1}))
    if (判断_目标判断(u)) S->判断_当前目标 = Ref<Data_单位主属性>(u);
}

void AI_雷蘑菇ai::行动_射击(const 射击事件& e) {
  Data_单位主属性* S = 记录();
  if (!S) return;
  重置攻击间隔(e.间隔下限, e.间隔上限);
  Data_单位主属性* T = S->判断_当前目标.get();
  if (!T) return;
  world().instantiate(物体_子弹.get(), T->transform().position());
  行打击_命中(&object(), *T, S->攻击_伤害值 * S->属性修正_伤害值, {A::元素, P::闪电, W::特殊弹药});
  播放音效(音效_攻击);
}

// ---- slime and big puff mushrooms ----

void 喷射菇::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("音效_发射", &喷射菇::音效_发射);
}

const 直线射手设置& 喷射菇::射手设置() const {
  static const 直线射手设置 s = 打击射手("ATTACK", 0.05f, true);
  return s;
}

const 单位行为设置& 喷射菇::设置() const {
  static const 单位行为设置 s = 蘑菇行为({"stand", "sj", "xl"}, {"attack"});
  return s;
}

void 喷射菇::行动_射击(const 射击事件& e) {
  Data_单位主属性* S = 记录();
  auto* m = Mannger_游戏管理器::get();
  if (!S) return;
  重置攻击间隔(e.间隔下限, e.间隔上限);
  播放音效(音效_发射);
  if (!m) return;
  const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : m->单位集_收集({S->判断_行})) {
    if (!判断_目标判断(u)) continue;
    行打击_命中(&object(), *u, 伤害, {A::元素, P::毒液, W::直线弹药});
    播放音效(音效_攻击);
    行动_命中后(*u);
  }
}

void 喷射菇::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* S = 记录();
  if (e.name != "YW" || !S) {
    AI_直线射手::响应_事件响应(e);
    return;
  }
  // The spray's picture, at the mouth.
  const float 尺寸 = S->属性修正_尺寸, 方向 = S->判断_当前方向;
  const Vec3 p = transform().position();
  if (Object* o = world().instantiate(物体_子弹.get(), Vec3(p.x + 方向 * 1.5f * 尺寸, p.y + 0.9f * 尺寸, p.z)))
    o->transform().set_local_scale({尺寸 * 方向, 尺寸 * world().random().range(0.8f, 1.2f), 尺寸});
}

void AI_黏液菇ai::行动_命中后(Data_单位主属性& u) {
  if (!u.特性_免疫黏糊 && !u.特性_免疫负面效果) 输出::输出_状态(&u.object(), "黏糊", 4);
}

// ---- blower grass ----

const 直线射手设置& AI_鼓风草ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t = 打击射手("ATTACK_PLAY", 0.1f, false);
    t.判断朝前 = false;  // it blows both ways
    return t;
  }();
  return s;
}

void AI_鼓风草ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "ATTACK") 行动_吹风();
  else AI_直线射手::响应_事件响应(e);
}

void AI_鼓风草ai::行动_吹风() {
  Data_单位主属性* S = 记录();
  auto* m = Mannger_游戏管理器::get();
  if (!S) return;
  S->状态_冰冻 = 0;
  if (!m) return;
  const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : m->单位集_收集({S->判断_行})) {
    if (!判断_目标判断(u)) continue;
    行打击_命中(&object(), *u, 伤害, {A::元素, P::火焰, W::范围伤害});
    if (u->状态_冰冻 > 0) {
      u->状态_冰冻 = 0;
      u->状态_冻结 = 0;
    }
  }
}

}  // namespace lb
