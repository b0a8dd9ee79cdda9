#pragma once
// Least stand-ins for the special plants the battle HUD taps, until their own
// behaviours exist: they hold still, keep the record's state as their shown animation
// and offer the operations and fields the tap relies on.
#include <vector>

#include "core/behaviour.h"
#include "platform/resource_refs.h"

namespace lb {

// Remembers the state it last showed even without an armature, since the beard
// vine's release of its allies depends on the animation being shown.
class 特殊植物替身 : public AI_单位行为 {
 public:
  const 单位行为设置& 设置() const override { return 单位行为设置::被动(); }
  void 行动_状态机() override {}
  void 行动_动画更新() override;
};

// The beard vine: a tap switches it between "spell" and "stand".
class AI_美须藤ai : public 特殊植物替身 {
  LB_COMPONENT(AI_美须藤ai)
 public:
  static void reflect(TypeBuilder& b);
  // While its shown animation is "spell": every ally whose protector is this vine takes
  // its own damage again. Otherwise nothing.
  void 取消护盾();
};

// The carrot triceratops: a tap switches its defensive stance "df" on and off.
class AI_胡萝卜角龙ai : public 特殊植物替身 {
  LB_COMPONENT(AI_胡萝卜角龙ai)
 public:
  TemplateRef 物体_状态切换;
  std::vector<ClipRef> 音效_状态切换;
  static void reflect(TypeBuilder& b);
};

}  // namespace lb
