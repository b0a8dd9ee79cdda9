#include "platform/physics.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/content.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(BoxCollider)

void BoxCollider::reflect(TypeBuilder& b) {
  b.field("size", &BoxCollider::size).field("offset", &BoxCollider::offset).field("body", &BoxCollider::body);
}

Vec2 BoxCollider::world_center() const { return transform().transform_point(Vec3(offset)).xy(); }

Vec2 BoxCollider::world_size() const {
  Vec3 s = transform().scale();
  return {std::fabs(size.x * s.x), std::fabs(size.y * s.y)};
}

Aabb BoxCollider::world_box() const {
  Vec2 c = world_center(), s = world_size();
  // A size of NaN or a zero scale still yields a valid, empty box.
  float hx = std::isfinite(s.x) ? s.x / 2 : 0, hy = std::isfinite(s.y) ? s.y / 2 : 0;
  if (!std::isfinite(c.x) || !std::isfinite(c.y)) c = {0, 0};
  return {c.x - hx, c.y - hy, c.x + hx, c.y + hy};
}

void BoxCollider::set_enabled(bool on) { enabled = on; }


void BoxCollider::on_wake() { world().physics().add(this); }
void BoxCollider::on_start() { world().physics().notify_started(this); }
void BoxCollider::on_destroy() { world().physics().remove(this); }

// ---- Physics ----

Physics::Physics(World& w) : world_(w) {}
Physics::~Physics() = default;

void Physics::set_layers(const LayerTable& t) {
  for (int i = 0; i < 32; ++i)
    space_.set_layer_matrix_row(i, t.collides[i]);
}

void Physics::add(BoxCollider* c) {
  // Registered at the next sync, so fields a creator sets right after creation count.
  if (c->id_ || c->pending_) return;
  c->pending_ = true;
  pending_.push_back(c);
}

void Physics::register_now(BoxCollider* c) {
  Object& o = c->object();
  ColliderDesc d;
  d.box = c->world_box();
  d.layer = o.layer();
  d.body = c->body;
  d.group = o.root()->serial();
  d.enabled = c->active_and_enabled();
  d.armed = c->started();
  d.user = c;
  c->known_on_ = d.enabled;
  c->known_body_ = c->body;
  c->known_size_ = c->size;
  c->known_offset_ = c->offset;
  c->known_offs_ = c->enabled.switch_offs() + o.switch_offs();
  c->known_layer_ = d.layer;
  c->known_group_ = d.group;
  c->id_ = space_.add(d);
  c->slot_ = space_.slot_of(c->id_);
  c->live_index_ = live_.size();
  live_.push_back(c);
  o.colliders_.push_back(c);
  o.add_colliders_below(1);
  add_layers(&o, layer_bit(d.layer));
}

void Physics::remove(BoxCollider* c) {
  if (c->pending_) {
    c->pending_ = false;
    std::erase(pending_, c);
  }
  if (!c->id_) return;
  space_.remove(c->id_);
  // The collider stays known by its id until the pass has told its partners.
  departed_.push_back({c->id_, c});
  live_[c->live_index_] = nullptr;
  ++live_holes_;
  Object& o = c->object();
  std::erase(o.colliders_, c);
  o.add_colliders_below(-1);
  c->id_ = 0;
  c->slot_ = TriggerSpace::kNoSlot;
}

void Physics::notify_started(BoxCollider* c) {
  if (c->id_) space_.set_armed(c->id_, true);
}

void Physics::queue_dirty(Object* o) {
  // Called once each time the object turns stale; it stays in dirty_ until the pass.
  if (!o->colliders_dirty_) {
    o->colliders_dirty_ = true;
    dirty_.push_back(o);
  }
  for (uint32_t m = o->collider_layers_; m; m &= m - 1) dirty_by_layer_[std::countr_zero(m)].push_back(o);
  dirty_layers_ |= o->collider_layers_;
}

void Physics::unqueue_dirty(Object* o) {
  std::erase(dirty_, o);
  for (uint32_t m = o->collider_layers_ & dirty_layers_; m; m &= m - 1)
    std::erase(dirty_by_layer_[std::countr_zero(m)], o);
  o->colliders_dirty_ = false;
  o->colliders_stale_ = false;
}

void Physics::add_layers(Object* o, uint32_t bits) {
  // A parent's bits hold its children's, so the walk stops at the first that has them all.
  for (; o; o = o->parent_) {
    const uint32_t fresh = bits & ~o->collider_layers_;
    if (!fresh) return;
    o->collider_layers_ |= fresh;
    if (!o->colliders_stale_) continue;
    for (uint32_t m = fresh; m; m &= m - 1) dirty_by_layer_[std::countr_zero(m)].push_back(o);
    dirty_layers_ |= fresh;
  }
}

void Physics::sync_collider(BoxCollider* c) {
  Object& o = c->object();
  c->known_size_ = c->size;
  c->known_offset_ = c->offset;
  // Most syncs are moves: the layer and the tree seldom change, so they are compared here.
  if (o.layer() != c->known_layer_) {
    space_.set_layer(c->id_, o.layer());
    c->known_layer_ = o.layer();
  }
  if (const uint64_t group = o.root()->serial(); group != c->known_group_) {
    space_.set_group(c->id_, group);
    c->known_group_ = group;
  }
  space_.set_box_at(c->slot_, c->world_box());
}

void Physics::sync_tree(Object* o) {
  for (BoxCollider* c : o->colliders_) sync_collider(c);
  for (Object* ch : o->children_)
    if (ch->colliders_below_) sync_tree(ch);
}

void Physics::register_pending() {
  if (pending_.empty()) return;
  // Swapped, not moved: both lists keep their buffers for the next colliders.
  batch_.swap(pending_);
  for (auto* c : batch_) {
    c->pending_ = false;
    register_now(c);
  }
  batch_.clear();
}

void Physics::sync_changed(uint32_t layers) {
  register_pending();
  // Callbacks cannot run in here, so the queue holds still while it is worked off.
  if (layers != ~0u) {
    // A query meets only colliders of its layers, where they are now or where the space
    // last had them: both layers are in the object's bits, so the rest can wait.
    for (uint32_t m = layers & dirty_layers_; m; m &= m - 1) {
      auto& list = dirty_by_layer_[std::countr_zero(m)];
      for (Object* o : list)
        if (o->colliders_stale_) {
          o->colliders_stale_ = false;
          if (o->colliders_below_) sync_tree(o);
        }
      list.clear();
    }
    dirty_layers_ &= ~layers;
    return;
  }
  if (dirty_.empty()) return;
  for (Object* o : dirty_) {
    o->colliders_dirty_ = false;
    if (o->colliders_stale_) {
      o->colliders_stale_ = false;
      if (o->colliders_below_) sync_tree(o);
    }
  }
  dirty_.clear();
  for (uint32_t m = dirty_layers_; m; m &= m - 1) dirty_by_layer_[std::countr_zero(m)].clear();
  dirty_layers_ = 0;
}

void Physics::sync_states() {
  for (BoxCollider* c : live_) {
    if (!c) continue;
    const Object& o = c->object();
    bool on = c->enabled && o.active();
    uint32_t offs = c->enabled.switch_offs() + o.switch_offs();
    if (offs != c->known_offs_) {
      // Switched off since the last pass, perhaps on again: its overlaps start over.
      c->known_offs_ = offs;
      if (c->known_on_) space_.set_enabled(c->id_, false);
      c->known_on_ = false;
    }
    if (on != c->known_on_) {
      space_.set_enabled(c->id_, on);
      c->known_on_ = on;
    }
    if (c->body != c->known_body_) {
      space_.set_body(c->id_, c->body);
      c->known_body_ = c->body;
    }
    if (!(c->size == c->known_size_) || !(c->offset == c->known_offset_)) sync_collider(c);
  }
}

void Physics::sync() {
  sync_changed();
  sync_states();
}

void Physics::trigger_pass() {
  sync();
  events_.clear();
  space_.step(events_);
  for (const TriggerEvent& e : events_) {
    BoxCollider* a = e.user_a ? static_cast<BoxCollider*>(e.user_a) : collider_of(e.a);
    BoxCollider* b = e.user_b ? static_cast<BoxCollider*>(e.user_b) : collider_of(e.b);
    if (!a || !b) continue;
    // A destroyed side's handle is empty: only its partner hears of the pair.
    ObjectRef ra = a->object().ref(), rb = b->object().ref();
    auto notify = [&](BoxCollider* other, const ObjectRef& self_ref) {
      Object* o = self_ref.get();
      if (!o) return;
      auto& comps = o->components();
      for (size_t i = 0; i < comps.size(); ++i) {
        Component* comp = comps[i].get();
        // No callback reaches a component before its creation step.
        if (!comp->enabled || !comp->started()) continue;
        if (e.enter) comp->on_trigger_enter(*other);
        else comp->on_trigger_exit(*other);
      }
    };
    notify(b, ra);
    notify(a, rb);
  }
  departed_.clear();
  if (live_holes_ > 64 && live_holes_ * 2 > live_.size()) {
    std::erase(live_, nullptr);
    for (size_t i = 0; i < live_.size(); ++i) live_[i]->live_index_ = i;
    live_holes_ = 0;
  }
}

BoxCollider* Physics::collider_of(ColliderId id) const {
  if (void* u = space_.user(id)) return static_cast<BoxCollider*>(u);
  for (const auto& [gone, c] : departed_)
    if (gone == id) return c;
  return nullptr;
}

ColliderList Physics::collect(const std::vector<void*>& found) const {
  ColliderList out;
  for (void* u : found)
    if (auto* c = static_cast<BoxCollider*>(u); c && c->active_and_enabled()) out.list().push_back(c);
  return out;
}

ColliderList Physics::overlap_point(Vec2 p, uint32_t mask) {
  sync_changed(mask);
  scratch_.clear();
  space_.query_point_users(p.x, p.y, mask, scratch_, true);
  return collect(scratch_);
}

ColliderList Physics::overlap_box(Vec2 c, Vec2 s, uint32_t mask) {
  sync_changed(mask);
  scratch_.clear();
  space_.query_box_users({c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2}, mask, scratch_, true);
  return collect(scratch_);
}

bool Physics::tagged_at_point(Vec2 p, const std::string& tag, uint32_t mask) {
  register_pending();  // as the search would, so later passes see the same registry
  const auto tagged = world_.tagged(tag);
  if (tagged.empty()) return false;
  // Only colliders of the tag answer, so only theirs need their boxes now: the rest of
  // the queue waits for the pass.
  for (Object* o : tagged) {
    if (o->colliders_.empty()) continue;
    for (Object* a = o; a; a = a->parent_)
      if (a->colliders_stale_) {
        for (BoxCollider* c : o->colliders_) sync_collider(c);
        break;
      }
  }
  scratch_.clear();
  space_.query_point_users(p.x, p.y, mask, scratch_, true);
  for (void* u : scratch_)
    if (auto* c = static_cast<BoxCollider*>(u); c && c->active_and_enabled() && c->object().tag() == tag) return true;
  return false;
}

void Physics::bring_up_to_date(Object* o) {
  register_pending();  // as the search would, so later passes see the same registry
  if (!o->colliders_below_) return;
  for (Object* a = o; a; a = a->parent_)
    if (a->colliders_stale_) {
      // It stays queued: the pass syncs it again, to the same box unless it moves on.
      sync_tree(o);
      return;
    }
  for (Object* ch : o->children_)
    if (ch->colliders_below_) bring_up_to_date(ch);
}

bool Physics::at_point(const BoxCollider& c, Vec2 p, uint32_t mask) const {
  // What the query and collect below test, for one collider.
  const ColliderDesc* d = c.id_ ? space_.get(c.id_) : nullptr;
  return d && ((mask >> d->layer) & 1u) && contains(d->box, p.x, p.y) && c.active_and_enabled();
}

BoxCollider* Physics::overlap_point_first(Vec2 p, uint32_t mask) {
  auto all = overlap_point(p, mask);
  return all.empty() ? nullptr : all.front();
}

}  // namespace lb
