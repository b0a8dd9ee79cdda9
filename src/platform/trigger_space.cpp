#include "platform/trigger_space.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "platform/list_room.h"

namespace lb {
namespace {

// Box2D stretches a moving proxy's fat box along its displacement; a jump
// longer than this is a teleport and would only bloat the tree.
constexpr float kTeleportDistance = 1.0f;

ColliderId key_a(uint64_t k) { return ColliderId(k >> 32); }
ColliderId key_b(uint64_t k) { return ColliderId(k & 0xffffffffu); }

b2AABB to_b2(const Aabb& b) {
  b2AABB r;
  r.lowerBound.Set(b.min_x, b.min_y);
  r.upperBound.Set(b.max_x, b.max_y);
  return r;
}

// What the tree keeps of a box: the box with a margin beyond Box2D's own, so a unit
// walking a few millimetres a frame leaves it only every few dozen frames and the tree
// is rebuilt around it that rarely. A wider margin makes more candidate pairs for the
// pass to test and more boxes for queries to look at; on a crowded field this one costs
// least. Pairs and queries test the exact boxes.
constexpr float kTreeMargin = 0.1f;
b2AABB tree_box(const Aabb& b) {
  b2AABB r;
  r.lowerBound.Set(b.min_x - kTreeMargin, b.min_y - kTreeMargin);
  r.upperBound.Set(b.max_x + kTreeMargin, b.max_y + kTreeMargin);
  return r;
}

Aabb normalized(Aabb b) {
  if (b.min_x > b.max_x) std::swap(b.min_x, b.max_x);
  if (b.min_y > b.max_y) std::swap(b.min_y, b.max_y);
  return b;
}

void check_layer(int layer) {
  if (layer < 0 || layer >= TriggerSpace::kLayerCount)
    throw std::out_of_range("trigger layer must be 0..31");
}

template <class V>
bool sorted_has(const V& v, ColliderId id) {
  return std::binary_search(v.begin(), v.end(), id);
}

// Calls f(slot index) for each proxy whose fat box touches `box`.
template <typename F>
void query_tree(const b2DynamicTree& tree, const b2AABB& box, F&& f) {
  struct Callback {
    const b2DynamicTree* tree;
    F* f;
    bool QueryCallback(int32 proxy) {
      (*f)(uint32_t(reinterpret_cast<uintptr_t>(tree->GetUserData(proxy))));
      return true;
    }
  } cb{&tree, &f};
  tree.Query(&cb, box);
}

}  // namespace

TriggerSpace::TriggerSpace() {
  std::fill(std::begin(matrix_), std::end(matrix_), ~0u);
}

TriggerSpace::~TriggerSpace() = default;

b2DynamicTree& TriggerSpace::tree(int layer) {
  if (!trees_[layer]) trees_[layer] = std::make_unique<b2DynamicTree>();
  return *trees_[layer];
}

b2AABB TriggerSpace::fat_box(const Slot& s) const { return trees_[s.desc.layer]->GetFatAABB(s.proxy); }

TriggerSpace::Slot* TriggerSpace::find(ColliderId id) {
  uint32_t i = slot_index(id);
  return i == kNoSlot ? nullptr : &slots_[i];
}

const TriggerSpace::Slot* TriggerSpace::find(ColliderId id) const {
  uint32_t i = slot_index(id);
  return i == kNoSlot ? nullptr : &slots_[i];
}

void TriggerSpace::mark_changed(uint32_t slot) {
  Slot& s = slots_[slot];
  if (s.changed) return;
  s.changed = true;
  changed_slots_.push_back(slot);
}

void TriggerSpace::mark_moved(uint32_t slot) {
  mark_changed(slot);
  Slot& s = slots_[slot];
  if (s.moved) return;
  s.moved = true;
  moved_slots_.push_back(slot);
}

ColliderId TriggerSpace::add(const ColliderDesc& desc) {
  check_layer(desc.layer);
  if (next_id_ == 0) throw std::overflow_error("trigger ids exhausted");
  uint32_t index;
  if (!free_slots_.empty()) {
    index = free_slots_.back();
    free_slots_.pop_back();
  } else {
    index = uint32_t(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s = Slot{};
  s.desc = desc;
  s.desc.box = normalized(desc.box);
  s.id = next_id_++;
  s.proxy = tree(s.desc.layer).CreateProxy(tree_box(s.desc.box), reinterpret_cast<void*>(uintptr_t(index)));
  slot_of_.insert(s.id, index);
  ++live_;
  mark_moved(index);
  return s.id;
}

void TriggerSpace::remove(ColliderId id) {
  const uint32_t index = slot_index(id);
  if (index == kNoSlot) return;
  Slot& s = slots_[index];
  trees_[s.desc.layer]->DestroyProxy(s.proxy);
  // Its pairs drop (and so exit) at the next step: their slot no longer
  // holds their id, even if a new collider has taken it.
  free_slots_.push_back(index);
  slot_of_.erase(id);
  --live_;
  s = Slot{};
}

void TriggerSpace::set_box(ColliderId id, const Aabb& box) {
  const uint32_t index = slot_index(id);
  if (index != kNoSlot) set_box_at(index, box);
}

void TriggerSpace::set_box_at(uint32_t index, const Aabb& box) {
  assert(index < slots_.size() && slots_[index].id != 0);
  Slot& s = slots_[index];
  Aabb b = normalized(box);
  if (b == s.desc.box) return;  // a still unit keeps its pairs' status
  mark_changed(index);
  const Aabb& old = s.desc.box;
  b2Vec2 d(0.5f * (b.min_x + b.max_x - old.min_x - old.max_x),
           0.5f * (b.min_y + b.max_y - old.min_y - old.max_y));
  if (!(std::abs(d.x) <= kTeleportDistance && std::abs(d.y) <= kTeleportDistance)) d.SetZero();
  s.desc.box = b;
  // Only a re-inserted proxy can meet new neighbours; small moves stay
  // inside the fat box and are left to the exact test, without asking the tree.
  b2DynamicTree& t = *trees_[s.desc.layer];
  if (t.GetFatAABB(s.proxy).Contains(to_b2(b))) return;
  if (t.MoveProxy(s.proxy, tree_box(b), d)) mark_moved(index);
}

void TriggerSpace::set_layer(ColliderId id, int layer) {
  check_layer(layer);
  const uint32_t index = slot_index(id);
  if (index == kNoSlot || slots_[index].desc.layer == layer) return;
  Slot& s = slots_[index];
  // Each layer has its tree; candidates leave out pairs the matrix forbids, so the
  // collider meets its neighbours anew.
  trees_[s.desc.layer]->DestroyProxy(s.proxy);
  s.desc.layer = layer;
  s.proxy = tree(layer).CreateProxy(tree_box(s.desc.box), reinterpret_cast<void*>(uintptr_t(index)));
  mark_moved(index);
}

void TriggerSpace::set_enabled(ColliderId id, bool enabled) {
  const uint32_t index = slot_index(id);
  if (index == kNoSlot) return;
  Slot& s = slots_[index];
  if (s.desc.enabled == enabled) return;
  s.desc.enabled = enabled;
  if (enabled && !s.renewed) {
    s.renewed = true;
    renewed_ids_.push_back(id);
  }
  mark_changed(index);
}

void TriggerSpace::set_armed(ColliderId id, bool armed) {
  const uint32_t index = slot_index(id);
  if (index == kNoSlot || slots_[index].desc.armed == armed) return;
  slots_[index].desc.armed = armed;
  mark_changed(index);
}

void TriggerSpace::set_body(ColliderId id, bool body) {
  const uint32_t index = slot_index(id);
  if (index == kNoSlot || slots_[index].desc.body == body) return;
  slots_[index].desc.body = body;
  // Pairs between two non-bodies are never candidates: let the tree find them anew.
  mark_moved(index);
}

void TriggerSpace::set_group(ColliderId id, uint64_t group) {
  const uint32_t index = slot_index(id);
  if (index == kNoSlot || slots_[index].desc.group == group) return;
  slots_[index].desc.group = group;
  mark_moved(index);
}

bool TriggerSpace::collides(int a, int b) const {
  check_layer(a);
  check_layer(b);
  return (matrix_[a] >> b) & 1u;
}

void TriggerSpace::set_layer_matrix(int a, int b, bool collide) {
  check_layer(a);
  check_layer(b);
  if (((matrix_[a] >> b) & 1u) == uint32_t(collide)) return;
  matrix_[a] ^= 1u << b;
  if (a != b) matrix_[b] ^= 1u << a;
  matrix_changed_ = true;
  candidates_stale_ = true;
}

void TriggerSpace::set_layer_matrix_row(int layer, uint32_t mask) {
  check_layer(layer);
  for (int i = 0; i < kLayerCount; ++i) set_layer_matrix(layer, i, (mask >> i) & 1u);
}

uint32_t TriggerSpace::layer_matrix_row(int layer) const {
  check_layer(layer);
  return matrix_[layer];
}

const ColliderDesc* TriggerSpace::get(ColliderId id) const {
  const Slot* s = find(id);
  return s ? &s->desc : nullptr;
}

void* TriggerSpace::user(ColliderId id) const {
  const Slot* s = find(id);
  return s ? s->desc.user : nullptr;
}

bool TriggerSpace::may_pair(const Slot& x, const Slot& y) const {
  const ColliderDesc& a = x.desc;
  const ColliderDesc& b = y.desc;
  return a.enabled && b.enabled && a.armed && b.armed && (a.body || b.body) &&
         (a.group == 0 || a.group != b.group) && ((matrix_[a.layer] >> b.layer) & 1u) &&
         overlaps(a.box, b.box);
}

bool TriggerSpace::may_meet(const Slot& x, const Slot& y) const {
  const ColliderDesc& a = x.desc;
  const ColliderDesc& b = y.desc;
  return (a.body || b.body) && (a.group == 0 || a.group != b.group) && ((matrix_[a.layer] >> b.layer) & 1u);
}

TriggerSpace::Pair TriggerSpace::make_pair(uint32_t x, uint32_t y) const {
  ColliderId a = slots_[x].id, b = slots_[y].id;
  if (a > b) {
    std::swap(a, b);
    std::swap(x, y);
  }
  return {(uint64_t(a) << 32) | b, x, y};
}

std::vector<uint64_t> TriggerSpace::pair_keys() const {
  std::vector<uint64_t> keys;
  keys.reserve(pairs_.size());
  for (const Pair& p : pairs_) keys.push_back(p.key);
  return keys;
}

bool TriggerSpace::paired(ColliderId a, ColliderId b) const {
  if (a == b) return false;
  if (a > b) std::swap(a, b);
  const uint64_t key = static_cast<uint64_t>(a) << 32 | b;
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
  return it != pairs_.end() && it->key == key;
}

void TriggerSpace::step(std::vector<TriggerEvent>& out) {
  if (candidates_stale_) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].id != 0) mark_moved(i);
    candidates_stale_ = false;
  }
  // Candidates stay while both sides live and their fat boxes overlap; fat
  // boxes only change where the tree re-inserted a proxy, so querying those
  // finds every new candidate.
  // Kept in place: most candidates stay from one step to the next.
  size_t kept = 0;
  for (const Pair& p : candidates_) {
    const Slot& a = slots_[p.slot_a];
    const Slot& b = slots_[p.slot_b];
    if (a.id != key_a(p.key) || b.id != key_b(p.key)) continue;
    if ((a.changed || b.changed) && !may_meet(a, b)) continue;
    if ((a.moved || b.moved) &&
        !b2TestOverlap(fat_box(a), fat_box(b)))
      continue;
    candidates_[kept++] = p;
  }
  candidates_.resize(kept);
  found_.clear();
  for (uint32_t xi : moved_slots_) {
    const Slot& x = slots_[xi];
    if (x.id == 0 || !x.moved) continue;  // removed since
    // Only the trees of layers this one may pair with.
    const b2AABB fat = fat_box(x);
    for (uint32_t m = matrix_[x.desc.layer]; m; m &= m - 1) {
      int layer = std::countr_zero(m);
      if (!trees_[layer]) continue;
      query_tree(*trees_[layer], fat, [&](uint32_t yi) {
        const Slot& y = slots_[yi];
        // Two moved proxies find each other; let the lower slot add the pair.
        if (yi == xi || (y.moved && yi < xi) || !may_meet(x, y)) return;
        found_.push_back(make_pair(xi, yi));
      });
    }
  }
  if (!found_.empty()) {
    std::sort(found_.begin(), found_.end());
    // A kept candidate may be found again; either copy will do, as its moved
    // side gets it tested below.
    // Merged from the back into the candidates' own list, a kept one ahead of its
    // found copy, so unique() keeps the kept one with its status.
    size_t i = candidates_.size(), j = found_.size();
    make_room(candidates_, i + j);
    candidates_.resize(i + j);
    for (size_t k = i + j; j > 0;) {
      if (i > 0 && candidates_[i - 1].key > found_[j - 1].key) candidates_[--k] = candidates_[--i];
      else candidates_[--k] = found_[--j];
    }
    candidates_.erase(std::unique(candidates_.begin(), candidates_.end(),
                                  [](const Pair& a, const Pair& b) { return a.key == b.key; }),
                      candidates_.end());
  }

  // A found pair always has a moved, hence changed, side: it gets tested.
  make_room(next_, candidates_.size());
  next_.resize(candidates_.size());
  size_t live = 0;
  for (Pair& p : candidates_) {
    const Slot& a = slots_[p.slot_a];
    const Slot& b = slots_[p.slot_b];
    if (matrix_changed_ || a.changed || b.changed) p.live = may_pair(a, b);
    if (p.live) next_[live++] = p;
  }
  next_.resize(live);
  finish_step(next_, out);
}

void TriggerSpace::step_brute_force(std::vector<TriggerEvent>& out) {
  next_.clear();
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].id == 0) continue;
    for (uint32_t j = i + 1; j < slots_.size(); ++j)
      if (slots_[j].id != 0 && may_pair(slots_[i], slots_[j])) next_.push_back(make_pair(i, j));
  }
  std::sort(next_.begin(), next_.end());
  // The moves and changes are forgotten below, so a later step() must
  // start over.
  candidates_.clear();
  candidates_stale_ = true;
  finish_step(next_, out);
}

void TriggerSpace::finish_step(std::vector<Pair>& next, std::vector<TriggerEvent>& out) {
  std::sort(renewed_ids_.begin(), renewed_ids_.end());
  // Each side's user while its slot still holds it (not for a side removed since).
  auto user_at = [&](uint32_t slot, ColliderId id) { return slots_[slot].id == id ? slots_[slot].desc.user : nullptr; };
  auto emit = [&](const Pair& p, bool enter) {
    const ColliderId a = key_a(p.key), b = key_b(p.key);
    out.push_back({a, b, enter, user_at(p.slot_a, a), user_at(p.slot_b, b)});
  };
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < next.size()) {
    if (j == next.size() || (i < pairs_.size() && pairs_[i].key < next[j].key)) {
      emit(pairs_[i++], false);
    } else if (i == pairs_.size() || next[j].key < pairs_[i].key) {
      emit(next[j++], true);
    } else {
      uint64_t k = next[j].key;
      if (!renewed_ids_.empty() &&
          (sorted_has(renewed_ids_, key_a(k)) || sorted_has(renewed_ids_, key_b(k)))) {
        emit(next[j], false);
        emit(next[j], true);
      }
      ++i;
      ++j;
    }
  }
  pairs_.swap(next);

  for (uint32_t slot : moved_slots_) slots_[slot].moved = false;
  for (uint32_t slot : changed_slots_) slots_[slot].changed = false;
  changed_slots_.clear();
  matrix_changed_ = false;
  for (ColliderId id : renewed_ids_)
    if (Slot* s = find(id)) s->renewed = false;
  moved_slots_.clear();
  renewed_ids_.clear();
}

void TriggerSpace::gather(const Aabb& box, bool point, uint32_t layer_mask, bool disabled_too) const {
  found_keys_.clear();
  const Aabb b = normalized(box);
  for (uint32_t m = layer_mask; m; m &= m - 1) {
    int layer = std::countr_zero(m);
    if (!trees_[layer]) continue;
    query_tree(*trees_[layer], to_b2(b), [&](uint32_t index) {
      const ColliderDesc& d = slots_[index].desc;
      if ((d.enabled || disabled_too) && (point ? contains(d.box, b.min_x, b.min_y) : overlaps(d.box, b)))
        found_keys_.push_back(uint64_t(slots_[index].id) << 32 | index);
    });
  }
  std::sort(found_keys_.begin(), found_keys_.end());
}

void TriggerSpace::query_point(float x, float y, uint32_t layer_mask,
                               std::vector<ColliderId>& out, bool disabled_too) const {
  gather({x, y, x, y}, true, layer_mask, disabled_too);
  for (uint64_t k : found_keys_) out.push_back(key_a(k));
}

void TriggerSpace::query_box(const Aabb& box, uint32_t layer_mask,
                             std::vector<ColliderId>& out, bool disabled_too) const {
  gather(box, false, layer_mask, disabled_too);
  for (uint64_t k : found_keys_) out.push_back(key_a(k));
}

void TriggerSpace::query_point_users(float x, float y, uint32_t layer_mask, std::vector<void*>& out,
                                     bool disabled_too) const {
  gather({x, y, x, y}, true, layer_mask, disabled_too);
  for (uint64_t k : found_keys_) out.push_back(slots_[key_b(k)].desc.user);
}

void TriggerSpace::query_box_users(const Aabb& box, uint32_t layer_mask, std::vector<void*>& out,
                                   bool disabled_too) const {
  gather(box, false, layer_mask, disabled_too);
  for (uint64_t k : found_keys_) out.push_back(slots_[key_b(k)].desc.user);
}

}  // namespace lb
