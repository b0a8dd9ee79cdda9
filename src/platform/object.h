#pragma once
// Objects with a transform, tag, layer, active flag and an ordered list of components.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/block_pool.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/res_name.h"

namespace lb {

class World;
class Object;
class BoxCollider;
class Physics;

// Local position, z-rotation (degrees) and scale under an optional parent.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Vec3 local_position() const { return local_pos_; }
  void set_local_position(Vec3 p);
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s);
  float local_rotation() const { return local_rot_; }
  void set_local_rotation(float deg);

  // The world values: a root object's are its own (inline, the common case); under a
  // parent they go through the chain.
  Vec3 position() const;              // world position
  void set_position(Vec3 world_pos);  // keeps the parent; solves for the local position
  void translate(Vec3 d) { set_position(position() + d); }
  Vec3 scale() const;                 // world scale (product of the chain)
  float rotation() const;             // world z-rotation in degrees
  // Maps a point from this transform's local space to world space.
  Vec3 transform_point(Vec3 local) const;
  // `n` points at once, each as transform_point takes it: the chain is walked and each level's
  // turn found once for all of them.
  void transform_points(Vec3* points, int n) const;
  // Their x and y alone (a turn about z leaves them as they are with any z).
  void transform_points(Vec2* points, int n) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  // What drawing asks of the chain for a whole figure, found in one walk: the world scale and
  // rotation as scale() and rotation() give them, and up to four points mapped as
  // transform_points maps them (the same floats, bit for bit).
  struct Chain {
    Vec3 scale;
    float rotation;
  };
  // Inline: a crowd's figures ask it by the hundred a frame, with constant points the caller's own.
  template <int N>
  Chain walk_chain(Vec2 (&points)[N]) const;

  Object& object() const { return owner_; }
  Transform* parent() const;

 private:
  Vec3 position_in_chain() const;
  void set_position_in_chain(Vec3 world_pos);
  Vec3 scale_in_chain() const;
  float rotation_in_chain() const;
  Chain walk_chain_apart(Vec2* points, int n) const;  // walk_chain's way past its depth
  // TurnZ's cosine and sine of `deg` (not 0), as transform_points turns by.
  static float turned_cos(float deg);
  static float turned_sin(float deg);

  Object& owner_;
  Vec3 local_pos_{};
  Vec3 local_scale_{1, 1, 1};
  float local_rot_ = 0;
};

// A component's enabled flag. It reads and writes as a bool; it also counts the
// times it was switched off, so a collider switched off and on again between two
// trigger passes still reports its overlaps anew.
class EnabledFlag {
 public:
  EnabledFlag() = default;
  EnabledFlag(bool on) : on_(on) {}
  EnabledFlag& operator=(bool on) {
    if (on_ && !on) ++switch_offs_;
    on_ = on;
    return *this;
  }
  EnabledFlag& operator=(const EnabledFlag& o) { return *this = o.on_; }
  operator bool() const { return on_; }
  uint32_t switch_offs() const { return switch_offs_; }

 private:
  bool on_ = true;
  uint32_t switch_offs_ = 0;
};

class Component {
 public:
  virtual ~Component() = default;
  // Components come and go with shots, effects and sounds: their blocks are reused.
  static void* operator new(std::size_t n) { return BlockPool::take(n); }
  static void operator delete(void* p, std::size_t n) noexcept { BlockPool::give(p, n); }
  virtual const TypeInfo& type() const = 0;
  // The same, read from what attaching kept (no virtual call): for per-message loops.
  const TypeInfo& type_info() const { return info_ ? *info_ : type(); }

  Object& object() const { return *object_; }
  World& world() const;
  Transform& transform() const;
  EnabledFlag enabled = true;
  bool active_and_enabled() const;
  bool started() const { return started_; }

  // Engine steps; a component overrides the ones it needs.
  virtual void on_wake() {}
  virtual void on_start() {}
  virtual void on_frame() {}
  virtual void on_late() {}
  virtual void on_physics() {}
  virtual void on_trigger_enter(BoxCollider&) {}
  virtual void on_trigger_exit(BoxCollider&) {}
  virtual void on_destroy() {}
  // Engine services that advance in real time each frame (armatures, audio sources).
  virtual void on_advance(float /*real_dt*/) {}

  static void reflect(TypeBuilder&) {}

 private:
  friend class Object;
  friend class World;
  Object* object_ = nullptr;
  uint64_t serial_ = 0;  // creation order across the world
  size_t index_ = 0;     // in the world's creation-order list
  // Its place in the world's list of each step its type overrides (physics, frame, advance, late).
  uint32_t step_index_[4] = {0, 0, 0, 0};
  const TypeInfo* info_ = nullptr;  // its type, read once at attach
  bool woken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  uint8_t hooks_ = hook_all;  // the type's own steps, read once at attach
};

// An object's own lists take their buffers from the block lists, so a list that grows
// past what a freed object left still meets no heap in a steady frame.
using ObjectList = std::vector<Object*, PoolAllocator<Object*>>;
using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
using ColliderPtrList = std::vector<BoxCollider*, PoolAllocator<BoxCollider*>>;

class Object {
 public:
  Object(World& world, ResName name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  static void* operator new(std::size_t n) { return BlockPool::take(n); }
  static void operator delete(void* p, std::size_t n) noexcept { BlockPool::give(p, n); }

  World& world() const { return world_; }
  // Names are kept once for the program (a template's names are few and repeat), so
  // making or renaming an object copies a pointer and the text stays put.
  const std::string& name() const { return name_.str(); }
  void set_name(std::string_view n) { name_ = ResName(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string_view t);
  int layer() const { return layer_; }
  void set_layer(int layer);
  bool active_self() const { return active_; }
  bool active() const { return active_in_hierarchy_; }  // kept up to date, never walked
  void set_active(bool a);
  bool persistent() const { return persistent_; }
  void set_persistent(bool p) { persistent_ = p; }
  bool destroy_pending() const { return destroy_pending_; }
  uint64_t serial() const { return serial_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Object* parent() const { return parent_; }
  Object* root();
  void set_parent(Object* p, bool keep_world_position = true);
  const ObjectList& children() const { return children_; }
  Object* find_child(const std::string& path);  // "a/b" by names

  ObjectRef ref() { return ObjectRef(this, slot_, gen_); }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return gen_; }

  template <class T, class... A>
  T* add_component(A&&... a);
  Component* add_component(const TypeInfo& type);
  // The first component that is a T. Whether a type is a T is asked once per pair of
  // types and kept, so the frame's lookups cost a table read per component, no cast.
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (is_a<T>(*c)) return static_cast<T*>(c.get());
    return nullptr;
  }
  template <class T>
  static bool is_a(const Component& c) {
    static std::vector<int8_t> known;  // by the component's type index: 0 unknown, 1 yes, -1 no
    const TypeInfo& t = c.info_ ? *c.info_ : c.type();
    if (t.index < known.size() && known[t.index]) return known[t.index] > 0;
    const Component* p = &c;
    bool yes = dynamic_cast<const T*>(p) != nullptr;
    // Room for every type at once: a type first met in a battle grows nothing.
    if (known.size() <= t.index) known.resize(std::max(t.index + 1, TypeRegistry::count()), 0);
    known[t.index] = yes ? 1 : -1;
    return yes;
  }
  template <class T>
  T* get_in_children() {
    if (auto* t = get<T>()) return t;
    for (auto* c : children_)
      if (auto* t = c->get_in_children<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* get_in_parent() {
    for (Object* o = this; o; o = o->parent_)
      if (auto* t = o->get<T>()) return t;
    return nullptr;
  }
  template <class T>
  void get_all_in_children(std::vector<T*>& out) {
    for (auto& c : components_)
      if (is_a<T>(*c)) out.push_back(static_cast<T*>(c.get()));
    for (auto* c : children_) c->get_all_in_children(out);
  }
  const ComponentList& components() const { return components_; }
  // Times this object went from active to inactive in the hierarchy.
  uint32_t switch_offs() const { return switch_offs_; }
  // Changes whenever an object or component joins or leaves this subtree, so a list
  // gathered from it can be kept until then.
  uint64_t subtree_version() const { return subtree_version_; }

 private:
  friend class World;
  friend class ContentBuilder;
  friend class Transform;
  friend class Physics;
  friend class BoxCollider;
  Component* attach(std::unique_ptr<Component> c);
  void notify_activation();
  void update_activity(bool parent_active);
  // Colliders at or below this object read its transform: they need a sync.
  void moved() {
    if (colliders_below_) mark_colliders_dirty();
  }
  void mark_colliders_dirty();
  void add_colliders_below(int n);
  // Under a canvas (or one itself): the UI's cached widget lists are out of date.
  void ui_changed();
  void subtree_changed() {
    for (Object* o = this; o; o = o->parent_) ++o->subtree_version_;
  }

  World& world_;
  ResName name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool active_in_hierarchy_ = true;
  bool colliders_dirty_ = false;  // queued for the physics sync
  bool colliders_stale_ = false;  // its colliders' boxes not brought up to date since it moved
  bool handle_released_ = false;  // destroyed; kept only until the trigger pass reports its exits
  bool persistent_ = false;
  bool destroy_pending_ = false;
  bool destroyed_ = false;
  bool building_ = false;  // being built from content: wakes once the tree is whole
  bool has_canvas_ = false;  // a Canvas was attached here
  uint64_t serial_ = 0;
  size_t index_ = 0;  // in the world's creation-order list
  uint32_t slot_ = 0, gen_ = 0;
  uint32_t switch_offs_ = 0;
  uint64_t subtree_version_ = 0;
  uint32_t colliders_below_ = 0;  // registered colliders of this object and its descendants
  uint32_t collider_layers_ = 0;  // their layers, as bits (widened on a change, never narrowed)
  Transform transform_;
  Object* parent_ = nullptr;
  ObjectList children_;
  ComponentList components_;
  ColliderPtrList colliders_;  // this object's registered colliders
};

inline bool Component::active_and_enabled() const { return enabled && object_ && object_->active(); }
// Read for every unit and candidate in the frame's searches: inline, not a call.
inline World& Component::world() const { return object_->world(); }
inline Transform& Component::transform() const { return object_->transform(); }

inline Vec3 Transform::position() const { return owner_.parent_ ? position_in_chain() : local_pos_; }
inline void Transform::set_position(Vec3 w) {
  if (owner_.parent_) {
    set_position_in_chain(w);
    return;
  }
  set_local_position(w);
}
inline Vec3 Transform::scale() const { return owner_.parent_ ? scale_in_chain() : local_scale_; }
inline float Transform::rotation() const { return owner_.parent_ ? rotation_in_chain() : local_rot_; }

template <int N>
[[gnu::always_inline]] inline Transform::Chain Transform::walk_chain(Vec2 (&points)[N]) const {
  static_assert(N <= 4, "the points are taken four at a time");
  // The points' x and y in a lane each (a level's steps taken lane by lane are the same floats).
  using F4 = float __attribute__((vector_size(16)));
  F4 x{}, y{};
  for (int i = 0; i < N; ++i) x[i] = points[i].x, y[i] = points[i].y;
  // The levels below the root, nearest first: scale and rotation are folded from the root down,
  // as scale_in_chain and rotation_in_chain take them.
  constexpr int kLevels = 8;
  const Transform* below[kLevels];
  int levels = 0;
  const Transform* t = this;
  for (;;) {
    const Vec3 sc = t->local_scale_, pos = t->local_pos_;
    x *= sc.x, y *= sc.y;
    if (t->local_rot_ != 0) [[unlikely]] {
      const float c = turned_cos(t->local_rot_), s = turned_sin(t->local_rot_);
      const F4 tx = x * c - y * s;
      y = x * s + y * c;
      x = tx;
    }
    x += pos.x, y += pos.y;
    const Object* up = t->owner_.parent_;
    if (!up) break;
    if (levels == kLevels) [[unlikely]]  // deeper than a figure goes: walked apart
      return walk_chain_apart(points, N);
    below[levels++] = t;
    t = &up->transform_;
  }
  for (int i = 0; i < N; ++i) points[i] = {x[i], y[i]};
  Chain c{t->local_scale_, t->local_rot_};
  while (levels > 0) {
    const Transform& b = *below[--levels];
    c.scale = {b.local_scale_.x * c.scale.x, b.local_scale_.y * c.scale.y, b.local_scale_.z * c.scale.z};
    c.rotation = b.local_rot_ + c.rotation;
  }
  return c;
}

// A write of the value already there moves nothing: the colliders below need no sync
// (units set their scale and their armature's height every frame).
inline void Transform::set_local_position(Vec3 p) {
  const bool same = std::memcmp(&p, &local_pos_, sizeof p) == 0;
  local_pos_ = p;
  if (!same) owner_.moved();
}
inline void Transform::set_local_scale(Vec3 s) {
  const bool same = std::memcmp(&s, &local_scale_, sizeof s) == 0;
  local_scale_ = s;
  if (!same) owner_.moved();
}
inline void Transform::set_local_rotation(float deg) {
  const bool same = std::memcmp(&deg, &local_rot_, sizeof deg) == 0;
  local_rot_ = deg;
  if (!same) owner_.moved();
}

template <class T, class... A>
T* Object::add_component(A&&... a) {
  return static_cast<T*>(attach(std::make_unique<T>(std::forward<A>(a)...)));
}

// The nearest T on an object or its parents, kept between frames until its tree changes: a
// component or a child joining or leaving a tree moves its root's subtree version (a reparent
// moves the tree left and the tree joined), so the same root, of the same serial and version,
// keeps the answer. Checking it walks the parents only, asking no component.
template <class T>
class KeptInParent {
 public:
  // Inline: the gather asks it for every renderer in every frame.
  [[gnu::always_inline]] T* find(Object& self) {
    Object* root = &self;
    while (Object* p = root->parent()) root = p;
    if (root != root_ || root->serial() != serial_ || root->subtree_version() != version_) {
      found_ = self.get_in_parent<T>();
      root_ = root;
      serial_ = root->serial();
      version_ = root->subtree_version();
    }
    return found_;
  }

 private:
  T* found_ = nullptr;
  const Object* root_ = nullptr;
  uint64_t serial_ = 0, version_ = 0;
};

inline Object* object_of(Object* o) { return o; }
inline Object* object_of(Component* c) { return &c->object(); }
inline Object* object_of(const Component* c) { return &c->object(); }

template <class T>
Ref<T>::Ref(T* p) {
  if (p) {
    Object* o = object_of(p);
    ptr_ = p;
    index_ = o->slot();
    gen_ = o->generation();
  }
}

// A handle to a component, or an empty one.
template <class T>
Ref<T> ref_of(T* p) { return Ref<T>(p); }

}  // namespace lb
