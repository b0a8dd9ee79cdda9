#pragma once
// The 2D trigger space: axis-aligned boxes that report when they start and
// stop overlapping. It knows nothing of objects or components; the
// box-collider component maps ids to its owners.
//
// Rules the game relies on:
// - Overlap is strict: boxes that only touch along an edge or at a corner do
//   not overlap, so neighbouring grid cells never pair with each other.
// - A pair forms only when both colliders are enabled and armed, the layer
//   matrix lets their layers collide, at least one of them is a body, and
//   their groups differ. Group 0 is "no group" and never blocks pairing.
//   Queries see a collider that is not armed yet.
// - Every change (box, layer, enabled, armed, body, group, layer matrix, remove) counts at
//   the next step(): step() compares the pairs then with the previous step's.
//   So a layer change between two layers that both collide with the other
//   side fires nothing, and one to a layer that does not collide is an exit.
// - Switching a collider off and on again, even between two steps, makes its
//   overlaps new: a pair that was live reports an exit and then an enter in
//   that step, so enter/exit callbacks stay balanced.
// - remove(): the collider's live pairs are reported as exits at the next
//   step, so game code sees an exit when a collider goes away. get() and
//   user() no longer resolve the removed id, though: its owner may be gone.
// - Queries see changes at once and use contains() and overlaps() below.
//
// Cost: Box2D's dynamic trees (one per layer) keep each box fattened by a margin. step()
// queries the tree only for boxes that left their fat box (or changed body,
// layer or group), keeps as candidates only the pairs whose fat boxes overlap
// and whose body flags, layers and groups let them pair, and runs the exact
// test only on those; a pair whose two sides did not change since the last
// step keeps its status untested.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/block_pool.h"
#include "platform/id_table.h"

class b2DynamicTree;
struct b2AABB;

namespace lb {

struct Aabb {
  float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  constexpr bool operator==(const Aabb&) const = default;
};

// Strict overlap: shared edges and corners do not count.
constexpr bool overlaps(const Aabb& a, const Aabb& b) {
  return a.min_x < b.max_x && b.min_x < a.max_x && a.min_y < b.max_y && b.min_y < a.max_y;
}

// Half-open [min, max) on both axes, so a point on a grid line belongs to
// exactly one of the cells that share it.
constexpr bool contains(const Aabb& a, float x, float y) {
  return a.min_x <= x && x < a.max_x && a.min_y <= y && y < a.max_y;
}

// Our own ids, increasing in creation order and never reused; 0 = none.
using ColliderId = uint32_t;

struct ColliderDesc {
  Aabb box;
  int layer = 0;       // 0..31
  bool body = false;   // a pair needs at least one body: two triggers never pair
  uint64_t group = 0;  // one object tree; 0 = none
  bool enabled = true;
  bool armed = true;   // false: seen by queries, but forms no pairs yet
  void* user = nullptr;
};

// a < b. Per step, events are sorted by pair (a, then b); a pair that exits
// and enters again in one step reports its exit first.
struct TriggerEvent {
  ColliderId a = 0, b = 0;
  bool enter = false;
  // Each side's `user`, or null for a side removed before the step.
  void* user_a = nullptr;
  void* user_b = nullptr;
  // The same pair and direction: the users follow from the ids.
  constexpr bool operator==(const TriggerEvent& o) const { return a == o.a && b == o.b && enter == o.enter; }
};

class TriggerSpace {
 public:
  static constexpr int kLayerCount = 32;

  TriggerSpace();
  ~TriggerSpace();
  // The Box2D tree is not copy-safe, and a moved-from space would be a trap.
  TriggerSpace(const TriggerSpace&) = delete;
  TriggerSpace& operator=(const TriggerSpace&) = delete;

  // Throws std::out_of_range for a layer outside 0..31. A box given with
  // min > max is stored with its ends swapped.
  ColliderId add(const ColliderDesc& desc);
  // The setters and remove() ignore ids that are not live (0, removed).
  void remove(ColliderId id);
  void set_box(ColliderId id, const Aabb& box);
  // For a caller that sets a collider's box every frame: the collider's place, kept from
  // slot_of() while it lives (a place is reused once its collider is removed), saves the
  // search by id.
  static constexpr uint32_t kNoSlot = ~uint32_t(0);
  uint32_t slot_of(ColliderId id) const { return slot_index(id); }  // kNoSlot if not live
  void set_box_at(uint32_t slot, const Aabb& box);
  void set_layer(ColliderId id, int layer);
  void set_enabled(ColliderId id, bool enabled);
  void set_armed(ColliderId id, bool armed);
  void set_body(ColliderId id, bool body);
  void set_group(ColliderId id, uint64_t group);

  // Symmetric 32x32 layer matrix, all true at first. Changes count at the
  // next step, like any other.
  bool collides(int a, int b) const;
  void set_layer_matrix(int a, int b, bool collide);
  // Bit i of mask: `layer` collides with layer i. Column `layer` follows.
  void set_layer_matrix_row(int layer, uint32_t mask);
  uint32_t layer_matrix_row(int layer) const;

  // Null for ids that are not live. The pointer is valid until the next
  // add() or remove().
  const ColliderDesc* get(ColliderId id) const;
  void* user(ColliderId id) const;
  size_t size() const { return live_; }
  // Pairs live as of the last step as keys (a << 32 | b), ascending.
  std::vector<uint64_t> pair_keys() const;
  // Whether the two colliders were a live pair at the last step (either order).
  bool paired(ColliderId a, ColliderId b) const;

  // One trigger pass: compares the overlapping pairs now with the last
  // pass's and appends the enter and exit events to `out`.
  void step(std::vector<TriggerEvent>& out);
  // Same result by testing every pair: the reference for tests and the
  // baseline for the benchmark. Both may be mixed on one space.
  void step_brute_force(std::vector<TriggerEvent>& out);

  // Every enabled collider containing the point / overlapping the box whose
  // layer is in layer_mask (bit i = layer i; ~0u = all), in ascending id
  // order whatever the tree's shape. Appends to `out`; sees changes at once.
  // With `disabled_too`, switched-off colliders count as well (for callers
  // that check the state themselves).
  void query_point(float x, float y, uint32_t layer_mask, std::vector<ColliderId>& out,
                   bool disabled_too = false) const;
  void query_box(const Aabb& box, uint32_t layer_mask, std::vector<ColliderId>& out,
                 bool disabled_too = false) const;
  // The same searches giving each collider's `user` instead of its id, in the same order.
  void query_point_users(float x, float y, uint32_t layer_mask, std::vector<void*>& out,
                         bool disabled_too = false) const;
  void query_box_users(const Aabb& box, uint32_t layer_mask, std::vector<void*>& out,
                       bool disabled_too = false) const;

 private:
  struct Slot {
    ColliderDesc desc;
    ColliderId id = 0;  // 0 = free slot
    int32_t proxy = -1;
    bool moved = false;    // new or re-inserted in the tree since the last step
    bool changed = false;  // anything a pair depends on, since the last step
    bool renewed = false;  // switched back on since the last step
  };
  // A pair remembers its slots so a step reaches both sides without a lookup.
  struct Pair {
    uint64_t key;  // a << 32 | b
    uint32_t slot_a, slot_b;
    bool live = false;  // passed the exact test at the last step
    bool operator<(const Pair& o) const { return key < o.key; }
  };

  Slot* find(ColliderId id);
  const Slot* find(ColliderId id) const;
  void mark_changed(uint32_t slot);
  void mark_moved(uint32_t slot);
  bool may_pair(const Slot& x, const Slot& y) const;
  // What never changes while neither side does: body, layers and groups. Pairs that
  // fail it are never candidates, so pairs the layer matrix forbids cost nothing.
  bool may_meet(const Slot& x, const Slot& y) const;
  Pair make_pair(uint32_t x, uint32_t y) const;
  void finish_step(std::vector<Pair>& next, std::vector<TriggerEvent>& out);

  b2DynamicTree& tree(int layer);  // made on first use
  b2AABB fat_box(const Slot& s) const;
  // One tree per layer: a moved collider only visits the layers it may pair with.
  std::unique_ptr<b2DynamicTree> trees_[kLayerCount];
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_slots_;
  // Slot by id, for the live ids (kNoSlot for the others).
  uint32_t slot_index(ColliderId id) const { return slot_of_.get(id); }
  IdTable<uint32_t> slot_of_{kNoSlot};
  size_t live_ = 0;
  // Pairs with a body whose fat boxes overlap, as the tree saw them at the
  // last step: the only ones the exact test has to look at.
  std::vector<Pair> candidates_;
  std::vector<Pair> pairs_;  // live as of the last step; both sorted by key
  std::vector<uint32_t> moved_slots_, changed_slots_;
  // Few at a time, and first needed late in a battle: from the block lists.
  std::vector<ColliderId, PoolAllocator<ColliderId>> renewed_ids_;
  std::vector<Pair> found_, next_;  // scratch, kept to save allocations
  // A query's finds as (id << 32 | slot), sorted: id order, each with its place. With
  // `point`, the colliders containing the box's lower corner.
  void gather(const Aabb& box, bool point, uint32_t layer_mask, bool disabled_too) const;
  mutable std::vector<uint64_t> found_keys_;
  uint32_t matrix_[kLayerCount];
  ColliderId next_id_ = 1;
  bool matrix_changed_ = false;
  bool candidates_stale_ = false;  // after step_brute_force()
};

}  // namespace lb
