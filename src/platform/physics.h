#pragma once
// Box triggers over the trigger space: the collider component and the world's pass
// that turns overlap changes into enter and exit callbacks, plus overlap queries.
//
// Only what changed is brought up to date: an object whose transform, layer, parent
// or activity changes queues itself (when it has colliders at or below it), and the
// queue is worked off before each pass; a query first brings up to date only the queued
// objects with colliders in the layers it asks for (per layer lists of the queue), since
// the others' boxes cannot change what it finds. Each pass also compares
// every collider's size and offset with what it last synced. A collider switched off
// and on again between two passes, by set_enabled, by writing `enabled` or by its
// object's activity, reports exit and then enter. A collider pairs only once its
// creation step has run (queries see it at once). A destroyed collider's partners
// hear their exit at the next pass; `other` is then the destroyed collider, whose
// object's handles are already empty.
#include <utility>
#include <vector>

#include "platform/borrowed_list.h"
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

  // Switching a collider off and on makes its overlaps report as new enters
  // (writing `enabled` does the same).
  void set_enabled(bool on);
  // Size and offset written through these count for queries at once; written directly
  // they count at the next pass (and for queries once the object moves).
  void set_size(Vec2 s) {
    const bool same = s == size;
    size = s;
    if (!same) object().mark_colliders_dirty();
  }
  void set_offset(Vec2 o) {
    const bool same = o == offset;
    offset = o;
    if (!same) object().mark_colliders_dirty();
  }
  bool is_enabled() const { return enabled; }
  // The collider's box in world units (mirrored scales give positive sizes).
  Aabb world_box() const;
  Vec2 world_center() const;
  Vec2 world_size() const;
  ColliderId id() const { return id_; }

  void on_wake() override;
  void on_start() override;
  void on_destroy() override;

 private:
  friend class Physics;
  ColliderId id_ = 0;
  size_t live_index_ = 0;  // in Physics::live_
  uint32_t known_offs_ = 0;
  uint32_t slot_ = TriggerSpace::kNoSlot;  // its place in the space while registered
  Vec2 known_size_, known_offset_;  // as last brought into the space
  int known_layer_ = 0;
  uint64_t known_group_ = 0;
  bool pending_ = false;
  bool known_on_ = false;
  bool known_body_ = false;
};

// The colliders a query found, in a list borrowed from a kept stack and handed back when
// it ends: the queries units make every frame allocate nothing once the stack is warm.
using ColliderList = BorrowedList<BoxCollider*>;

class Physics {
 public:
  explicit Physics(World& w);
  ~Physics();
  void set_layers(const LayerTable& t);

  void add(BoxCollider* c);
  void remove(BoxCollider* c);
  void notify_started(BoxCollider* c);
  // An object whose colliders (at or below it) need their box, layer and group again.
  void queue_dirty(Object* o);
  void unqueue_dirty(Object* o);
  // Colliders of these layers now sit at or below `o` (registered, moved in, or their
  // object changed layer): `o` and its parents list them, and a queued one is queued
  // for those layers too.
  void add_layers(Object* o, uint32_t bits);
  // A layer as a bit of a mask; a layer out of range stands for every layer, so
  // every query meets it (and the space's own check reports it).
  static uint32_t layer_bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : ~0u; }
  // Brings boxes, layers, groups and on/off states up to date; the pass does this itself.
  void sync();
  // One trigger pass: enter and exit callbacks on the components of both objects.
  void trigger_pass();

  // Every collider at the point / overlapping the box, in creation order.
  ColliderList overlap_point(Vec2 p, uint32_t layer_mask = ~0u);
  ColliderList overlap_box(Vec2 center, Vec2 size, uint32_t layer_mask = ~0u);
  BoxCollider* overlap_point_first(Vec2 p, uint32_t layer_mask = ~0u);
  // Whether overlap_point would find a collider of an object tagged `tag`; without any
  // such object it answers without the search.
  bool tagged_at_point(Vec2 p, const std::string& tag, uint32_t layer_mask = ~0u);
  // Registers the colliders made since the last sync, as every search does first.
  void register_new() { register_pending(); }
  // For a search that wants only a few known objects' colliders, without asking the
  // tree: bring_up_to_date gives the colliders at and below the object their boxes now
  // (the rest of the queue waits for the pass); then at_point tells, for each collider of
  // the object, whether overlap_point would list it.
  void bring_up_to_date(Object* o);
  bool at_point(const BoxCollider& c, Vec2 p, uint32_t layer_mask = ~0u) const;
  // An object's registered colliders, in registration order.
  static const ColliderPtrList& colliders_of(const Object& o) { return o.colliders_; }
  TriggerSpace& space() { return space_; }

 private:
  void register_now(BoxCollider* c);
  // New colliders, then the queued objects with colliders in `layers`: what a query
  // of those layers needs.
  void sync_changed(uint32_t layers = ~0u);
  void register_pending();
  void sync_tree(Object* o);
  void sync_collider(BoxCollider* c);
  // On/off and body flags, which are plain fields: compared once per pass.
  void sync_states();
  ColliderList collect(const std::vector<void*>& found) const;

  World& world_;
  TriggerSpace space_;
  std::vector<TriggerEvent> events_;
  std::vector<void*> scratch_;  // a query's colliders, as the space's users
  std::vector<BoxCollider*> live_;       // registered, in id order; null after removal
  size_t live_holes_ = 0;
  std::vector<BoxCollider*> pending_;
  std::vector<BoxCollider*> batch_;  // the pending colliders being registered
  std::vector<Object*> dirty_;
  // The queued objects again, by the layers of their colliders; an object brought up to
  // date early stays in dirty_ (no longer stale) until the pass.
  std::vector<Object*> dirty_by_layer_[32];
  uint32_t dirty_layers_ = 0;  // which of those lists hold entries
  // Removed since the last pass; their exits are owed, so the pass still finds them by id.
  std::vector<std::pair<ColliderId, BoxCollider*>> departed_;
  // A registered collider by id: the space's, or one departed since the last pass.
  BoxCollider* collider_of(ColliderId id) const;
};

}  // namespace lb
