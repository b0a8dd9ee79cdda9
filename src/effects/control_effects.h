#pragma once
// Effects that take hold of units: the lane change that moves a zombie which bit a
// garlic into a neighbouring row, the pulling field that holds captured units and
// draws them into its centre, and the soul that flies back to the pepper that killed
// its unit. The two that move units take them out of their row lists and hand them
// back to the row areas through the re-register layer, each unit listed once.
#include <functional>
#include <string>
#include <vector>

#include "effects/effect_armature.h"
#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class Data_单位主属性;
class World;

// Takes the unit out of its row: every entry of it in the list of its row goes, and its
// row becomes 0 until a row area registers it again.
void 控制_移出行(Data_单位主属性& 单位);
// Hands the unit back to the row areas: out of its row if still listed, then onto the
// re-register layer, so the area it stands in lists it once.
void 控制_释放(Data_单位主属性& 单位);

// A dazed zombie slides to the row above or below once its garlic countdown falls to
// 0.3, and is released when the countdown runs out.
class TX_大蒜换行 : public Component {
  LB_COMPONENT(TX_大蒜换行)
 public:
  float 目标Y = 0;
  Ref<Data_单位主属性> 目标;
  ClipList 音效_大蒜;  // as the move begins
  Vec2 位置{0, 0};                 // where the unit stood when it was dazed

  static void reflect(TypeBuilder& b);
  void on_start() override;
  void on_frame() override;

  // What the garlic does once a biter's countdown is full: dazes it and makes the
  // change at (the garlic's x, the biter's y). Null for an empty template.
  static TX_大蒜换行* 创建(World& w, const TemplateRef& 模板, const Data_单位主属性& 大蒜, Data_单位主属性& 单位);
};

// Holds its captured units (speed 0 while 状态_电磁 runs) and pulls all but the
// metal-bound ones into its centre until its clip's "DEATH" event releases them.
class TX_磁暴红莓电磁 : public 骨架特效 {
  LB_COMPONENT(TX_磁暴红莓电磁)
 public:
  // The captured units, filled by the creator; from the block lists, so each pull takes the
  // buffer the last one gave back.
  std::vector<Ref<Data_单位主属性>, PoolAllocator<Ref<Data_单位主属性>>> Obj;

  static void reflect(TypeBuilder& b);
  void on_start() override;
  void on_frame() override;
  void 响应_事件响应(const AnimEvent& e) override;
  std::vector<所需片段> 所需动画() const override { return {{动画, {"DEATH"}}}; }

  // What the magnet berry does on its attack: the field at its own position, capturing
  // every live unit of its row, the row below and the row above (in that order) that
  // passes `捕获`, each once.
  static TX_磁暴红莓电磁* 创建(World& w, const TemplateRef& 模板, const Data_单位主属性& 红莓,
                             const std::function<bool(Data_单位主属性*)>& 捕获);
};

// Flies, speeding up, to the point above its pepper; arriving it adds its strength to
// the pepper's soul store (up to 10) and shows its effect. The pepper is any component
// with a float field "灵魂" on an object with the pepper's unit record.
class TX_幽灵辣椒灵魂 : public Component {
  LB_COMPONENT(TX_幽灵辣椒灵魂)
 public:
  Ref<Component> 目标;  // the pepper's behaviour
  TemplateRef 物体_特效;
  ClipList 音效_灵魂;
  float 强度 = 0;
  float speed = 4;

  static constexpr float 灵魂上限 = 10;

  static void reflect(TypeBuilder& b);
  void on_frame() override;
  // One step of flight; the creator runs it once at once.
  void 行动_帧步骤();

  // What the pepper does for a unit it killed: the soul above that unit, aimed at the
  // pepper, one step flown, its strength by the unit's build (0.5, 1, or 2 above 1).
  static TX_幽灵辣椒灵魂* 创建(World& w, const TemplateRef& 模板, Component& 辣椒, const Data_单位主属性& 死者);
};

}  // namespace lb
