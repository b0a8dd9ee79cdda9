#pragma once
// The world objects of a battle scene besides the units: the failure line at the
// plant camp's end, the water rows, one lawnmower per row, the field boundary, and
// the falling debris a unit throws off (arms, heads, armour pieces).
#include <string>
#include <vector>

#include "core/bounce.h"
#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class Armature;
class BoxCollider;
class SpriteRenderer;
class World;

// Tag of the water-row objects; the lawnmower and the debris look for it under them.
inline constexpr const char* 标签_水路 = "水路";

// Whether any collider at the point belongs to an object tagged "水路".
bool 判断_水路(World& w, Vec2 点);

// Creates the game manager's splash effect (when it has one) at (x, y − 0.25) with the
// given scale, after one of its splash sounds.
void 生成水花(World& w, Vec3 位置, float 尺寸);

// Ends the battle when a healthy zombie-camp unit reaches it while the game runs.
class Data_失败底线 : public Component {
  LB_COMPONENT(Data_失败底线)
 public:
  static void reflect(TypeBuilder& b);
  void on_trigger_enter(BoxCollider& other) override;
};

// A water row: units inside it are in water (the record decides about drowning).
class Data_水路判断 : public Component {
  LB_COMPONENT(Data_水路判断)
 public:
  static void reflect(TypeBuilder& b);
  void on_trigger_enter(BoxCollider& other) override;
  void on_trigger_exit(BoxCollider& other) override;
};

// Rests until the first enemy walker touches it, then drives along its row killing
// every enemy walker in its way; sinks in water, ends at the field boundary.
class Wj_割草机 : public Component {
  LB_COMPONENT(Wj_割草机)
 public:
  ClipList 音效_攻击;  // start sounds
  Ref<Armature> Data_Arm;           // "stand0" at rest, "walk0" while driving
  bool 启动 = false;
  int 阵营 = 1;                     // it kills units of the other camps
  float 速度 = 6;                   // world units per second

  static constexpr float 最高速度 = 6;

  static void reflect(TypeBuilder& b);
  void on_start() override;
  void on_frame() override;
  void on_trigger_enter(BoxCollider& other) override;

 private:
  bool 已沉没_ = false;
};

// Destroys whatever enters it: units, shots and lawnmowers leaving the field.
class Wj_边界 : public Component {
  LB_COMPONENT(Wj_边界)
 public:
  static void reflect(TypeBuilder& b);
  void on_trigger_enter(BoxCollider& other) override;
};

// A piece a unit throws off: the whole piece drifts along x while its picture rises,
// falls, spins, bounces twice on the unit's ground line and fades out; one that lands
// in water sinks with a splash.
class Data_掉落物主属性 final : public 弹跳物体 {
  LB_COMPONENT(Data_掉落物主属性)
  friend class 弹跳物体;  // its step calls the hooks below directly

 public:
  Data_掉落物主属性() { 生命周期 = 3; }
  static void reflect(TypeBuilder& b);
  void on_start() override;
  void on_frame() override;

 private:
  void 弹跳_排序(int 顺序) override;
  void 弹跳_透明度(float a) override;
  bool 弹跳_落地(Vec3 位置) override;
  // Read every frame: the kept renderer is checked here, found again out of line.
  SpriteRenderer* 精灵() const {
    Object* pic = 图像.get();
    if (!pic) return nullptr;
    if (图像.slot() == 精灵槽_ && 图像.generation() == 精灵代_ && pic->subtree_version() == 精灵版本_) return 精灵_;
    return 精灵找回(*pic);
  }
  SpriteRenderer* 精灵找回(Object& pic) const;
  // The picture's renderer, found again only when the picture's subtree changes.
  mutable SpriteRenderer* 精灵_ = nullptr;
  mutable uint32_t 精灵槽_ = 0, 精灵代_ = 0;  // the handle of the picture it was found under
  mutable uint64_t 精灵版本_ = 0;
};

}  // namespace lb
