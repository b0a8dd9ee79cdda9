#pragma once
// Box triggers over the trigger space: the collider component and the world's pass
// that turns overlap changes into enter and exit callbacks, plus overlap queries.
#include <vector>

#include "platform/object.h"
#include "platform/trigger_space.h"

namespace lb {

class World;
struct LayerTable;

class BoxCollider : public Component {
  LB_COMPONENT(BoxCollider)
 public:
  Vec2 size{1, 1};    // local units, under the object's scale
  Vec2 offset{0, 0};
  bool body = false;  // units, shots and moving world objects; two non-bodies never pair
  static void reflect(TypeBuilder& b);

  // Switching a collider off and on makes its overlaps report as new enters.
  void set_enabled(bool on);
  bool is_enabled() const { return enabled; }
  // The collider's box in world units (mirrored scales give positive sizes).
  Aabb world_box() const;
  Vec2 world_center() const;
  Vec2 world_size() const;
  ColliderId id() const { return id_; }

  void on_wake() override;
  void on_destroy() override;

 private:
  friend class Physics;
  ColliderId id_ = 0;
  bool known_active_ = false;
  bool known_body_ = false;
};

class Physics {
 public:
  explicit Physics(World& w);
  ~Physics();
  void set_layers(const LayerTable& t);

  void add(BoxCollider* c);
  void remove(BoxCollider* c);
  void notify_enabled(BoxCollider* c, bool on);
  // Brings boxes, layers and active flags up to date; queries do this themselves.
  void sync();
  // One trigger pass: enter and exit callbacks on the components of both objects.
  void trigger_pass();

  // Every collider at the point / overlapping the box, in creation order.
  std::vector<BoxCollider*> overlap_point(Vec2 p, uint32_t layer_mask = ~0u);
  std::vector<BoxCollider*> overlap_box(Vec2 center, Vec2 size, uint32_t layer_mask = ~0u);
  BoxCollider* overlap_point_first(Vec2 p, uint32_t layer_mask = ~0u);
  TriggerSpace& space() { return space_; }

 private:
  World& world_;
  TriggerSpace space_;
  std::vector<TriggerEvent> events_;
  std::vector<ColliderId> scratch_;
  void register_now(BoxCollider* c);
  std::vector<BoxCollider*> colliders_;  // index = id (ids grow, never reused)
  std::vector<BoxCollider*> pending_;
};

}  // namespace lb
