/*
 * Links an armature to its object: frame events go through a listener to the virtual handler,
 * which by default destroys the object on "DEATH".
 */
#include "effects/effect_armature.h"

#include "platform/armature.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {

// ---- frame events ----

void 帧事件组件::反射事件(TypeBuilder& b) {
  b.method("响应_事件响应", &帧事件组件::响应_事件响应_按名);
}

void 帧事件组件::订阅事件() {
  Armature* arm = 骨架();
  // The flag is set only once an armature exists, so an early call can be repeated, and repeats
  // never add a second listener.
  if (!arm || 已订阅_) return;
  已订阅_ = true;
  arm->add_listener(this, [this](const AnimEvent& e) {
    if (e.kind == AnimEvent::Frame) 响应_事件响应(e);
  });
}

void 帧事件组件::排序(int 偏移) {
  SortingGroup* g = 组_.find(object(), 骨架());
  // At y 1.5 with offset 1000 this gives 850; a lower object gets a higher order.
  if (g) g->sorting_order = static_cast<int>(-100.0f * transform().position().y) + 偏移;
}

void 帧事件组件::销毁() {
  if (!object().destroy_pending()) world().destroy(&object());
}

void 帧事件组件::响应_事件响应(const AnimEvent& e) {
  if (e.name == "DEATH") 销毁();
}

void 帧事件组件::响应_事件响应_按名(const std::string& 事件) {
  Armature* arm = 骨架();
  响应_事件响应(AnimEvent{AnimEvent::Frame, 事件, arm ? std::string_view(arm->current()) : std::string_view()});
}

// ---- armature effects ----

void 骨架特效::reflect(TypeBuilder& b) {
  b.field("Data_Arm", &骨架特效::Data_Arm).field("动画", &骨架特效::动画);
  反射事件(b);
}

Armature* 骨架特效::骨架() const {
  if (auto* a = Data_Arm.get()) return a;
  // A failed search is kept as well, until the subtree changes.
  if (object().subtree_version() != 树版本_) {
    树骨架_ = object().get_in_children<Armature>();
    树版本_ = object().subtree_version();
  }
  return 树骨架_;
}

void 骨架特效::启动动画() {
  if (Armature* arm = 骨架()) arm->play(动画, -1);
  订阅事件();
}

}  // namespace lb
