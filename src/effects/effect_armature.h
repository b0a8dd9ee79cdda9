#pragma once
// The parts armature effects and shots share: frame events of the armature reach the
// object ("DEATH" ends it), and its sorting group draws above the units of its row.
// An armature effect also plays the clip its template names.
#include <string>

#include "effects/clip_needs.h"
#include "platform/anim_player.h"
#include "platform/object.h"
#include "platform/sorting_lookup.h"

namespace lb {

class Armature;

class 帧事件组件 : public Component {
 public:
  // The armature whose events arrive: the named one, else the first in the tree.
  virtual Armature* 骨架() const = 0;
  // Frame events: "DEATH" destroys the object; others are ignored.
  virtual void 响应_事件响应(const AnimEvent& e);
  void 响应_事件响应_按名(const std::string& 事件);
  // Binds 响应_事件响应 by name, for animation bindings and scripted calls.
  static void 反射事件(TypeBuilder& b);
  // Clips (with their events) the component plays, for the content check; an empty
  // clip name is skipped. One chain of single bases keeps the engine's type lookups cheap.
  virtual std::vector<所需片段> 所需动画() const { return {}; }

 protected:
  void 订阅事件();
  // Sorting order of the armature's sorting group: the integer part of −100 × the
  // object's y, plus the offset.
  void 排序(int 偏移);
  void 销毁();

 private:
  bool 已订阅_ = false;
  SortingGroupLookup 组_;  // the group 排序 writes
};

class 骨架特效 : public 帧事件组件 {
 public:
  Ref<Armature> Data_Arm;
  std::string 动画;  // the clip to play

  static void reflect(TypeBuilder& b);
  Armature* 骨架() const override;
  std::vector<所需片段> 所需动画() const override { return {{动画, {}}}; }

 private:
  // Without Data_Arm, the armature found in the tree, kept until the tree changes.
  mutable Armature* 树骨架_ = nullptr;
  mutable uint64_t 树版本_ = ~uint64_t{0};

 protected:
  // Plays 动画 with the clip's own play count and listens to its frame events.
  void 启动动画();
};

}  // namespace lb
