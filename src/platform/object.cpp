/*
 * Places objects in a tree and keeps what hangs on that tree in step. Transform maps points by
 * climbing from an object through its parents, and back by descending from the root. Object
 * changes its own state first and then passes the effect on: activity goes down to the children,
 * collider counts and canvas changes go up through the parents, and physics and the world are told
 * of stale colliders, tags, woken trees and new components.
 */
#include "platform/object.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/world.h"

namespace lb {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A turn by `deg` degrees about z, its sine and cosine found once for many points.
struct TurnZ {
  float c = 1, s = 0;
  // False at exactly zero degrees, where points pass through untouched and no sine or cosine is
  // computed.
  bool any = false;
  explicit TurnZ(float deg) {
    if (deg == 0) return;
    c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    any = true;
  }
  Vec3 operator()(Vec3 v) const {
    if (!any) return v;
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
  }
  Vec2 operator()(Vec2 v) const {
    if (!any) return v;
    return {v.x * c - v.y * s, v.x * s + v.y * c};
  }
};

Vec3 rotate_z(Vec3 v, float deg) { return TurnZ(deg)(v); }

// One level of the chain: scaled, turned, moved.
Vec3 place_in_parent(Vec3 l, Vec3 scale, const TurnZ& turn, Vec3 pos) {
  Vec3 s{l.x * scale.x, l.y * scale.y, l.z * scale.z};
  return turn(s) + pos;
}
// Its x and y, which a level finds without the point's z.
Vec2 place_in_parent(Vec2 l, Vec3 scale, const TurnZ& turn, Vec3 pos) {
  return turn(Vec2{l.x * scale.x, l.y * scale.y}) + pos.xy();
}

// Takes all points through one level before climbing to the next, so each level's sine and cosine
// are computed once however many points there are.
template <class V>
void chain_points(const Transform* t, V* points, int n) {
  for (; t; t = t->parent()) {
    const TurnZ turn(t->local_rotation());
    const Vec3 scale = t->local_scale(), pos = t->local_position();
    for (int i = 0; i < n; ++i) points[i] = place_in_parent(points[i], scale, turn, pos);
  }
}
}  // namespace

// ---- Transform ----

Transform* Transform::parent() const {
  Object* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::transform_point(Vec3 l) const {
  Vec3 p = place_in_parent(l, local_scale_, TurnZ(local_rot_), local_pos_);
  if (auto* t = parent()) return t->transform_point(p);
  return p;
}

void Transform::transform_points(Vec3* points, int n) const { chain_points(this, points, n); }

void Transform::transform_points(Vec2* points, int n) const { chain_points(this, points, n); }

Transform::Chain Transform::walk_chain_apart(Vec2* points, int n) const {
  transform_points(points, n);
  return {scale(), rotation()};
}

// Read from TurnZ so that they match what the point functions use, exactly 1 and 0 at zero
// degrees.
float Transform::turned_cos(float deg) { return TurnZ(deg).c; }
float Transform::turned_sin(float deg) { return TurnZ(deg).s; }

// Undoes the parents' levels first, then this one in the reverse order of place_in_parent(): move,
// turn, scale. Without a parent, at position (10, 0), rotation 90 and scale 2, the world point
// (10, 4) becomes (0, 4), then (4, 0), then (2, 0).
Vec3 Transform::inverse_transform_point(Vec3 w) const {
  Vec3 p = parent() ? parent()->inverse_transform_point(w) : w;
  Vec3 d = rotate_z(p - local_pos_, -local_rot_);
  // A zero scale flattens its axis and the coordinate cannot be recovered, so it comes back as 0
  // instead of an infinity or NaN.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(d.x, local_scale_.x), div(d.y, local_scale_.y), div(d.z, local_scale_.z)};
}

// Uses parent() unchecked, as the other _in_chain functions do: call them only on an object that
// has a parent.
Vec3 Transform::position_in_chain() const { return parent()->transform_point(local_pos_); }

void Transform::set_position_in_chain(Vec3 w) { set_local_position(parent()->inverse_transform_point(w)); }

Vec3 Transform::scale_in_chain() const {
  Vec3 s = local_scale_;
  Vec3 ps = parent()->scale();
  return {s.x * ps.x, s.y * ps.y, s.z * ps.z};
}

// Degrees are summed without wrapping: 270 under a parent at 180 gives 450.
float Transform::rotation_in_chain() const { return local_rot_ + parent()->rotation(); }

// ---- Object ----

Object::Object(World& world, ResName name) : world_(world), name_(name), transform_(*this) {
  slot_ = HandleTable::acquire();
  gen_ = HandleTable::generation(slot_);
}

Object::~Object() {
  if (!handle_released_) HandleTable::release(slot_);
}

void Object::set_layer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  if (colliders_.empty()) return;
  world_.physics().add_layers(this, Physics::layer_bit(layer));
  mark_colliders_dirty();
}

void Object::set_tag(std::string_view t) {
  if (t == tag_) return;  // most objects keep the default: no string made
  std::string nt(t);
  // retag() needs the old tag as well as the new one, so tag_ is replaced only afterwards.
  world_.retag(this, tag_, nt);
  tag_ = std::move(nt);
}

void Object::mark_colliders_dirty() {
  // Keeps the object from being queued again while its earlier mark still stands.
  if (colliders_stale_) return;
  colliders_stale_ = true;
  world_.physics().queue_dirty(this);
}

// Counts on this object and all its ancestors; a negative n takes a departing subtree off again.
void Object::add_colliders_below(int n) {
  for (Object* o = this; o; o = o->parent_) o->colliders_below_ += n;
}

// Only the nearest canvas at or above this object matters; outside a canvas the version stays as
// it is.
void Object::ui_changed() {
  for (Object* o = this; o; o = o->parent_)
    if (o->has_canvas_) {
      ++world_.ui_version_;
      return;
    }
}

void Object::update_activity(bool parent_active) {
  bool now = active_ && parent_active;
  // Children depend only on this combined state, so when it is unchanged the whole subtree below
  // can be skipped.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  if (!now) ++switch_offs_;
  if (!colliders_.empty()) mark_colliders_dirty();
  for (Object* c : children_) c->update_activity(now);
}

void Object::set_active(bool a) {
  if (active_ == a) return;
  bool was = active();
  active_ = a;
  ui_changed();
  update_activity(parent_ ? parent_->active_in_hierarchy_ : true);
  // Comes last, so the subtree already carries its new activity when it is woken, and only if
  // active() really went from false to true.
  if (!was && active()) notify_activation();
}

void Object::notify_activation() { world_.wake_tree(this); }

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// p may be null, which makes this a root, but must not be this object or one below it: the walks
// along parent_ end only at a null parent.
void Object::set_parent(Object* p, bool keep_world_position) {
  if (p == parent_) return;
  ui_changed();  // the tree it leaves
  // Read while the old chain is still linked; after the move it would give the place under the new
  // parent.
  Vec3 wp = transform_.position();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_->subtree_changed();
  }
  // Starts at the old parent, as this object's own count does not change. Moving a subtree with 3
  // colliders takes 3 off each old ancestor and adds 3 to each new one, so a shared ancestor ends
  // where it began.
  if (parent_ && colliders_below_) parent_->add_colliders_below(-int(colliders_below_));
  parent_ = p;
  if (p) {
    p->children_.push_back(this);
    p->subtree_changed();
    if (colliders_below_) p->add_colliders_below(int(colliders_below_));
    if (colliders_below_) world_.physics().add_layers(p, collider_layers_);
  }
  update_activity(p ? p->active_in_hierarchy_ : true);
  ui_changed();  // the tree it joins
  // The colliders below change their tree (group) and perhaps their world box.
  if (colliders_below_) mark_colliders_dirty();
  if (keep_world_position) transform_.set_position(wp);
}

// Empty parts and "." stay where they are, so "a//b/" finds the same object as "a/b", an empty
// path gives this object and a leading slash does not go to the root. Among children of the same
// name the first wins; a missing child, or ".." above the root, gives null.
Object* Object::find_child(const std::string& path) {
  Object* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    // A view of the part: a path is walked without making strings.
    std::string_view part = std::string_view(path).substr(start, slash == std::string::npos ? std::string_view::npos : slash - start);
    if (!part.empty() && part != ".") {
      if (part == "..") {
        cur = cur->parent_;
      } else {
        Object* next = nullptr;
        for (auto* c : cur->children_)
          if (c->name_ == part) { next = c; break; }
        cur = next;
      }
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur;
}

Component* Object::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Set before the world hears of the component, so it can already reach its object. The list owns
  // it from here on; the returned pointer is only borrowed.
  raw->object_ = this;
  components_.push_back(std::move(c));
  subtree_changed();
  world_.on_component_attached(raw);
  return raw;
}

Component* Object::add_component(const TypeInfo& type) { return attach(type.create()); }

}  // namespace lb
