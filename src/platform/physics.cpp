#include "platform/physics.h"

#include <algorithm>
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

void BoxCollider::set_enabled(bool on) {
  enabled = on;
  world().physics().notify_enabled(this, on && object().active());
}

void BoxCollider::on_wake() { world().physics().add(this); }
void BoxCollider::on_destroy() { world().physics().remove(this); }

// ---- Physics ----

Physics::Physics(World& w) : world_(w) { colliders_.push_back(nullptr); }
Physics::~Physics() = default;

void Physics::set_layers(const LayerTable& t) {
  for (int i = 0; i < 32; ++i)
    space_.set_layer_matrix_row(i, t.collides[i]);
}

void Physics::add(BoxCollider* c) {
  // Registered at the next sync, so fields a creator sets right after creation count.
  if (!c->id_ && std::find(pending_.begin(), pending_.end(), c) == pending_.end()) pending_.push_back(c);
}

void Physics::register_now(BoxCollider* c) {
  ColliderDesc d;
  d.box = c->world_box();
  d.layer = c->object().layer();
  d.body = c->body;
  d.group = c->object().root()->serial();
  d.enabled = c->active_and_enabled();
  d.user = c;
  c->known_active_ = d.enabled;
  c->known_body_ = c->body;
  c->id_ = space_.add(d);
  if (colliders_.size() <= c->id_) colliders_.resize(c->id_ + 1, nullptr);
  colliders_[c->id_] = c;
}

void Physics::remove(BoxCollider* c) {
  pending_.erase(std::remove(pending_.begin(), pending_.end(), c), pending_.end());
  if (!c->id_) return;
  space_.remove(c->id_);
  colliders_[c->id_] = nullptr;
  c->id_ = 0;
}

void Physics::notify_enabled(BoxCollider* c, bool on) {
  if (!c->id_) return;  // not registered yet: it starts in its current state
  c->known_active_ = on;
  space_.set_enabled(c->id_, on);
}

void Physics::sync() {
  if (!pending_.empty()) {
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto* c : batch) register_now(c);
  }
  for (size_t i = 1; i < colliders_.size(); ++i) {
    BoxCollider* c = colliders_[i];
    if (!c) continue;
    if (c->body != c->known_body_) {
      // Rare (a collider made a body after creation): register it afresh.
      remove(c);
      register_now(c);
      continue;
    }
    const ColliderDesc* d = space_.get(c->id_);
    bool on = c->active_and_enabled();
    if (on != c->known_active_) notify_enabled(c, on);
    int layer = c->object().layer();
    if (d->layer != layer) space_.set_layer(c->id_, layer);
    uint64_t group = c->object().root()->serial();
    if (d->group != group) space_.set_group(c->id_, group);
    if (on) space_.set_box(c->id_, c->world_box());
  }
}

void Physics::trigger_pass() {
  sync();
  events_.clear();
  space_.step(events_);
  for (const TriggerEvent& e : events_) {
    // Events naming a collider that has gone since are dropped.
    BoxCollider* a = e.a < colliders_.size() ? colliders_[e.a] : nullptr;
    BoxCollider* b = e.b < colliders_.size() ? colliders_[e.b] : nullptr;
    if (!a || !b) continue;
    ObjectRef ra = a->object().ref(), rb = b->object().ref();
    auto notify = [&](BoxCollider* self, BoxCollider* other, const ObjectRef& self_ref) {
      Object* o = self_ref.get();
      if (!o) return;
      auto& comps = o->components();
      for (size_t i = 0; i < comps.size(); ++i) {
        Component* comp = comps[i].get();
        if (!comp->enabled) continue;
        if (e.enter) comp->on_trigger_enter(*other);
        else comp->on_trigger_exit(*other);
      }
      (void)self;
    };
    notify(a, b, ra);
    if (colliders_[e.a] && colliders_[e.b]) notify(b, a, rb);
  }
}

std::vector<BoxCollider*> Physics::overlap_point(Vec2 p, uint32_t mask) {
  sync();
  scratch_.clear();
  space_.query_point(p.x, p.y, mask, scratch_);
  std::vector<BoxCollider*> out;
  for (ColliderId id : scratch_)
    if (colliders_[id]) out.push_back(colliders_[id]);
  return out;
}

std::vector<BoxCollider*> Physics::overlap_box(Vec2 c, Vec2 s, uint32_t mask) {
  sync();
  scratch_.clear();
  space_.query_box({c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2}, mask, scratch_);
  std::vector<BoxCollider*> out;
  for (ColliderId id : scratch_)
    if (colliders_[id]) out.push_back(colliders_[id]);
  return out;
}

BoxCollider* Physics::overlap_point_first(Vec2 p, uint32_t mask) {
  auto all = overlap_point(p, mask);
  return all.empty() ? nullptr : all.front();
}

}  // namespace lb
