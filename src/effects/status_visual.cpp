/*
 * Keeps an animation over a unit for as long as one of its status timers is above 0, and runs two
 * effects that need no unit. A creator instantiates the template and sends it the unit and a
 * height; from then on the visual reads the timer each frame and either moves onto the unit or
 * destroys itself. It only reads the timer, so creators must test the old value before they write
 * or send a new one.
 */
#include "effects/status_visual.h"

#include "core/game_manager.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {

// The timer is a pointer to member, so the one shared follow step can read a different field for
// each class.
#define LB_定义状态特效(类, 计时字段, 偏移)                          \
  LB_REGISTER(类)                                                  \
  const 状态特效设置& 类::设置() const {                           \
    static const 状态特效设置 s{&Data_单位主属性::计时字段, 偏移}; \
    return s;                                                      \
  }
LB_状态特效成员表(LB_定义状态特效)
#undef LB_定义状态特效

LB_REGISTER(TX_动画特效)
LB_REGISTER(TX_毁灭菇光芒)

// ---- status visuals ----

void TX_状态特效::reflect(TypeBuilder& b) {
  骨架特效::reflect(b);
  b.field("Data_主属性", &TX_状态特效::Data_主属性).field("高度", &TX_状态特效::高度);
  b.receiver(消息_设置跟随, &TX_状态特效::设置跟随);
}

// A null unit leaves the handle empty, and the next follow step then destroys the visual.
void TX_状态特效::设置跟随(ObjectRef 单位, float h) {
  Data_主属性 = Ref<Data_单位主属性>(单位 ? 单位->get<Data_单位主属性>() : nullptr);
  高度 = h;
}

const float* TX_状态特效::计时() const {
  const Data_单位主属性* d = Data_主属性.get();
  return d ? &(d->*设置().计时) : nullptr;
}

void TX_状态特效::on_start() {
  启动动画();
  行动_跟随();
}

void TX_状态特效::on_frame() { 行动_跟随(); }

void TX_状态特效::行动_跟随() {
  if (object().destroy_pending()) return;
  const 状态特效设置& s = 设置();
  排序(s.层偏移);
  // The negated test below also ends the visual on a NaN timer, which "<= 0" would let live on.
  Data_单位主属性* d = Data_主属性.get();
  // A unit destroyed this frame still reads as there; it is gone by the next one.
  if (!d || !(d->*s.计时 > 0)) {
    销毁();
    return;
  }
  Vec3 p = d->transform().position();
  transform().set_position(Vec3(p.x, p.y + d->判断_高度 + 高度, p.z));
}

float 状态特效_头顶高度(const Data_单位主属性& 单位) { return 单位.判断_身高 * 单位.属性修正_尺寸; }

Object* 状态特效_创建(World& w, const TemplateRef& 模板, Data_单位主属性& 单位, std::optional<float> 高度) {
  if (!模板) return nullptr;
  // Where the template puts it: its first follow step moves it onto the unit.
  Object* fx = w.instantiate(模板.get(), 模板.get()->root.position);
  // The follow message overwrites 高度, so without a given height the template's own value is read
  // first and sent back.
  if (!高度)
    if (auto* v = fx ? fx->get<TX_状态特效>() : nullptr) 高度 = v->高度;
  if (高度) 状态特效_设置跟随(fx, 单位, *高度);
  return fx;
}

Object* 状态特效_附加(World& w, const TemplateRef& 模板, Data_单位主属性& 单位, std::string_view 状态, float 时间,
                     float 高度) {
  Object* fx = nullptr;
  const 状态号 号 = 状态号::按名(状态);
  const float* 计时 = 单位.状态字段(号);
  // With 3 s left no second visual is made: the running one reads the same field and simply lasts
  // longer. A status without a field gets no visual but is still sent.
  if (计时 && *计时 <= 0) fx = 状态特效_创建(w, 模板, 单位, 高度);
  输出::输出_状态(&单位.object(), 号, 时间);
  return fx;
}

Object* 状态特效_附加(World& w, const TemplateRef& 模板, Data_单位主属性& 单位, float Data_单位主属性::*计时,
                     float 时间, float 高度) {
  Object* fx = 单位.*计时 <= 0 ? 状态特效_创建(w, 模板, 单位, 高度) : nullptr;
  单位.*计时 = 时间;
  return fx;
}

// ---- one-shot visuals ----

void TX_动画特效::reflect(TypeBuilder& b) { 骨架特效::reflect(b); }

void TX_动画特效::on_start() {
  启动动画();
  on_frame();
}

void TX_动画特效::on_frame() { 排序(1000); }

void TX_毁灭菇光芒::reflect(TypeBuilder& b) {
  b.field("Data", &TX_毁灭菇光芒::Data).field("透明度", &TX_毁灭菇光芒::透明度);
}

void TX_毁灭菇光芒::on_frame() {
  if (object().destroy_pending()) return;
  // At game speed 2 and a dt of 0.02 a frame takes off 0.02, so the glow is gone after about 50
  // frames.
  透明度 -= 0.5f * world().dt() * Mannger_游戏管理器::当前游戏速度();
  SpriteRenderer* s = Data.get();
  if (!s) s = object().get_in_children<SpriteRenderer>();
  if (s) s->color = Color(s->color.r, s->color.g, s->color.b, 透明度);
  if (透明度 <= 0) world().destroy(&object());
}

}  // namespace lb
