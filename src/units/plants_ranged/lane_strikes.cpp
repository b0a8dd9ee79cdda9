#include "units/plants_ranged/lane_strikes.h"

#include "core/output.h"
#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_雷蘑菇ai)
LB_REGISTER(AI_黏液菇ai)
LB_REGISTER(AI_大喷菇ai)
LB_REGISTER(AI_鼓风草ai)

using A = 伤害_攻击类型;
using P = 伤害_属性类型;
using W = 伤害_弹药类型;

namespace {

// The hit every lane strike deals: armour first for partial armour, then the flash.
constexpr 打击选项 局部护甲优先{.含局部 = true};

// A strike's shooter table: events that fire no shot, the timer restarting in ±r.
植物设置 打击射手(const char* 事件, float r, bool 睡眠) {
  植物设置 s = 睡眠 ? 睡眠射手设置() : 射手设置();
  射击事件& e = s.射击.front();
  e.事件 = 事件;
  e.子弹.clear();
  e.间隔下限 = -r;
  e.间隔上限 = r;
  return s;
}

}  // namespace

// ---- thunder mushroom ----

void AI_雷蘑菇ai::reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }

const 植物设置& AI_雷蘑菇ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 打击射手("ATTACK", 0.05f, true);
    // The nearest enemy in its row or the next, either side within its reach along x, fliers too.
    t.行 = 搜索行集::三行;
    t.顺序 = 搜索顺序::最近;
    t.目标.碰撞类型 = 常规可攻击碰撞类型 | 碰撞类型位(单位_碰撞类型::飞行);
    t.目标.前方 = 前方判定::无;
    t.目标.距离 = 距离度量::X间隙;
    t.目标.行差 = 2;
    t.目标.近者 = 距离度量::平面间隙;
    return t;
  }();
  return s;
}

void AI_雷蘑菇ai::行动_射击(const 射击事件& e) {
  Data_单位主属性* S = 记录();
  if (!S) return;
  重置攻击间隔(e.间隔下限, e.间隔上限);
  Data_单位主属性* T = S->判断_当前目标.get();
  if (!T) return;
  world().instantiate(物体_子弹.get(), T->transform().position());
  植物打击(object(), *T, S->攻击_伤害值 * S->属性修正_伤害值, {A::元素, P::闪电, W::特殊弹药}, 打击形式::护甲优先,
           局部护甲优先);
  播放音效(音效_攻击);
}

// ---- slime and big puff mushrooms ----

void 喷射菇::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("音效_发射", &喷射菇::音效_发射);
}

const 植物设置& 喷射菇::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 打击射手("ATTACK", 0.05f, true);
    t.附加动画 = {{"attack0", {"YW"}}};
    return t;
  }();
  return s;
}

void 喷射菇::行动_射击(const 射击事件& e) {
  Data_单位主属性* S = 记录();
  if (!S) return;
  重置攻击间隔(e.间隔下限, e.间隔上限);
  播放音效(音效_发射);
  const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : 收集(植物参数().目标, 搜索行集::本行)) {
    植物打击(object(), *u, 伤害, {A::元素, P::毒液, W::直线弹药}, 打击形式::护甲优先, 局部护甲优先);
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

const 植物设置& AI_鼓风草ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 打击射手("ATTACK_PLAY", 0.1f, false);
    t.目标.前方 = 前方判定::无;  // it blows both ways
    t.附加动画 = {{"attack0", {"ATTACK_PLAY"}}};
    return t;
  }();
  return s;
}

void AI_鼓风草ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  S->状态_冰冻 = 0;
  const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : 收集(植物参数().目标, 搜索行集::本行))
    植物打击(object(), *u, 伤害, {A::元素, P::火焰, W::范围伤害}, 打击形式::护甲优先,
             {.含局部 = true, .解冻 = true});
}

}  // namespace lb
