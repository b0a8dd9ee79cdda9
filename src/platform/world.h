#pragma once
// The world: owns the objects, runs the frame in its fixed order, delivers messages
// by method name, schedules delayed and repeating calls and loads scenes.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object.h"
#include "platform/random.h"
#include "platform/value.h"

namespace lb {

class Content;
class Template;
class Settings;
class Physics;
class Input;
class Audio;
class HostBridge;
class Ui;
class Armature;
class LoadContext;

// A view of registry entries that skips the ones removed this frame.
template <class T, class Base, class List>
class RegistryView {
  using Entry = typename List::value_type;

 public:
  explicit RegistryView(const List* v) : v_(v) {}
  class iterator {
   public:
    iterator(const Entry* p, const Entry* end) : p_(p), end_(end) { skip(); }
    T* operator*() const { return static_cast<T*>(static_cast<Base*>(p_->ptr)); }
    iterator& operator++() {
      ++p_;
      skip();
      return *this;
    }
    bool operator!=(const iterator& o) const { return p_ != o.p_; }
    bool operator==(const iterator& o) const { return p_ == o.p_; }

   private:
    void skip() {
      while (p_ != end_ && !p_->ptr) ++p_;
    }
    const Entry* p_;
    const Entry* end_;
  };
  iterator begin() const { return v_ ? iterator(v_->data(), v_->data() + v_->size()) : iterator(nullptr, nullptr); }
  iterator end() const { return v_ ? iterator(v_->data() + v_->size(), v_->data() + v_->size()) : iterator(nullptr, nullptr); }
  bool empty() const { return begin() == end(); }

 private:
  const List* v_;
};

struct WorldOptions {
  float frame_dt = 1.0f / 60.0f;  // headless frame time; the desktop passes measured times
  float fixed_dt = 0.02f;
  int max_physics_steps = 4;
  uint64_t seed = 1;
  std::shared_ptr<const Content> content;  // empty: a world with no content (tests)
  Settings* settings = nullptr;            // empty: an in-memory store owned by the world
  HostBridge* host = nullptr;              // empty: the logging desktop stand-in
  int screen_w = 1280, screen_h = 720;
};

class World {
 public:
  explicit World(WorldOptions opts = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world whose frame ran last, or the newest live one (for static helpers such as
  // the one-shot sound player). Never a world that has ended.
  static World* current() { return current_; }

  // ---- objects ----
  Object* create(ResName name, Object* parent = nullptr);
  // Builds the template's tree, applies its values, resolves references, wakes it.
  // With a parent the position is local to it (UI frames laid out under a bar), else
  // world. An empty template creates nothing and returns null.
  Object* instantiate(const Template* t, Vec3 position, Object* parent = nullptr);
  Object* instantiate(const std::string& template_name, Vec3 position, Object* parent = nullptr);
  // Removes a tree that was built and never woken (content checks build every template in
  // one scratch world), at once and without destroy hooks.
  void discard(Object* o);
  // The same for several trees, in their order, with the world's lists swept once for all of
  // them (the handles freed in the same order as discarding each in turn).
  void discard(const std::vector<Object*>& roots);
  // Deferred to the end of this frame, or of the first frame after `delay` engine seconds.
  void destroy(Object* o, float delay = 0);
  void destroy(const ObjectRef& r, float delay = 0) { destroy(r.get(), delay); }

  Object* find(const std::string& path) const;  // "Root/Child" by names, first match
  Object* find_with_tag(const std::string& tag) const;
  std::vector<Object*> find_all_with_tag(const std::string& tag) const;

  // The registry, kept on creation and destruction, so per-frame code never scans the
  // world. Every live component of exactly type T (active or not), in the order
  // find_components gives: object creation order, then component order.
  struct RegistryEntry {
    uint64_t object_serial, serial;
    void* ptr;  // the Component* or Object*; null once removed, until the end of the frame
  };
  // From the block lists while small: a kind first seen in a frame, or one growing, takes
  // the room another list gave back as it grew.
  using RegistryList = std::vector<RegistryEntry, PoolAllocator<RegistryEntry>>;
  template <class T>
  RegistryView<T, Component, RegistryList> components_of() const {
    return RegistryView<T, Component, RegistryList>(bucket(T::static_type()));
  }
  // Every live object with the tag (active or not), in creation order.
  RegistryView<Object, Object, RegistryList> tagged(const std::string& tag) const;
  template <class T>
  T* find_component() const {
    for (auto* o : objects_)
      if (o && !o->destroyed_ && o->active())
        if (auto* t = o->get<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_components(bool include_inactive = false) const {
    std::vector<T*> out;
    for (auto* o : objects_)
      if (o && !o->destroyed_ && (include_inactive || o->active()))
        for (auto& c : o->components())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Every live object in creation order (entries may be null after destruction).
  const std::vector<Object*>& objects() const { return objects_; }
  std::vector<Object*> roots() const;

  // ---- messages ----
  // Names are looked up as given (a literal makes no string), once a send: each
  // component's type then answers by the name's number. Delivery is synchronous, in
  // component order, and goes on to every receiver while the target lives.
  template <class... A>
  void send(Object* target, std::string_view name, A&&... args) {
    Value vals[] = {to_value(std::forward<A>(args))..., Value{}};
    send_values(target, name, vals, sizeof...(A));
  }
  void send_values(Object* target, std::string_view name, const Value* args, size_t n);
  // The same by the name's number (MessageNames::intern), for senders that resolve it once.
  void send_message(Object* target, uint32_t message_id, const Value* args, size_t n);
  // Calls a method by name on one component; false when the component lacks it.
  bool call(Component* c, std::string_view method, const Value& arg = {});

  // ---- delayed and repeating calls (engine time) ----
  // Names are views: a literal makes no string per call.
  void invoke(Component* c, std::string_view method, float delay, Value arg = {});
  void invoke_repeating(Component* c, std::string_view method, float first_delay, float period);
  void cancel_invoke(Component* c, std::string_view method = {});
  bool is_invoking(Component* c, std::string_view method = {}) const;

  // ---- the frame ----
  void step();          // one frame of the configured frame time
  void step(float dt);  // one frame of a measured time (capped at 1/3 s)
  void run_frames(int n) { for (int i = 0; i < n; ++i) step(); }
  // Inside a physics step (and its trigger callbacks) this is the fixed step; the
  // creation steps run after a physics step see the frame time.
  float dt() const { return in_physics_ ? opts_.fixed_dt : dt_; }
  float fixed_dt() const { return opts_.fixed_dt; }
  bool in_physics_step() const { return in_physics_; }
  double time() const { return time_; }  // engine seconds since the world began
  uint64_t frame() const { return frame_; }

  // ---- scenes ----
  void load_scene(const std::string& name);  // at the end of the frame
  void load_scene(int index);
  void load_scene_now(const std::string& name);  // outside a frame: set-up and tests
  const std::string& scene_name() const { return scene_name_; }
  // Scenes instantiated since the world began: a drawer tells a scene's first frames by it.
  uint64_t scenes_loaded() const { return scenes_loaded_; }
  int scene_index() const;
  bool unloading() const { return unloading_; }
  bool scene_load_pending() const { return !pending_scene_.empty(); }

  // ---- services ----
  Random& random() { return random_; }
  Random& cosmetic_random() { return cosmetic_random_; }
  const Content& content() const;
  bool has_content() const { return content_ != nullptr; }
  Settings& settings() { return *settings_; }
  Physics& physics() { return *physics_; }
  Input& input() { return *input_; }
  Audio& audio() { return *audio_; }
  HostBridge& host() { return *host_; }
  Ui& ui() { return *ui_; }
  // Bumped whenever a canvas tree changes shape, activity or widgets; the UI caches by it.
  uint64_t ui_version() const { return ui_version_; }
  int screen_width() const { return opts_.screen_w; }
  int screen_height() const { return opts_.screen_h; }
  void set_screen_size(int w, int h) { opts_.screen_w = w; opts_.screen_h = h; }

  // Layers by name, from the content's layer table (numbers as strings also work).
  int layer(const std::string& name) const;
  uint32_t layer_mask(std::initializer_list<const char*> names) const;

  // A hash of the whole world state: objects, transforms and every reflected field.
  uint64_t state_hash() const;

 private:
  friend class Object;
  friend class Component;
  friend class Scene;
  friend class ContentBuilder;

  // A delayed or repeating call. Its method is found when it is scheduled; the name stays
  // for cancel_invoke and is_invoking.
  struct Call {
    Ref<Component> target;
    std::string_view method;  // the type's own name of the method: no copy per call
    const Method* fn;
    double due;
    float period;  // < 0: once
    Value arg;
    uint64_t order;
    bool cancelled = false;
  };
  struct PendingDestroy {
    ObjectRef obj;
    double due;
  };

  Object* new_object(ResName name, Object* parent);
  // Deletes a destroyed object, keeping its name's and lists' buffers for the next one.
  void free_object(Object* o);
  void on_component_attached(Component* c);
  void wake_tree(Object* o);
  void run_pending_starts();
  void run_physics_step();
  void run_due_calls();
  template <int Step, class F>
  void run_step(F&& each);
  void end_of_frame();
  void destroy_now(Object* o);
  void free_departed();
  void discard_trees(Object* const* roots, size_t n);
  void retag(Object* o, const std::string& old_tag, const std::string& new_tag);
  const RegistryList* bucket(const TypeInfo& t) const;
  void register_component(Component* c);
  void unregister_component(Component* c);
  static void registry_insert(RegistryList& v, RegistryEntry e);
  void registry_remove(RegistryList& v, uint64_t object_serial, uint64_t serial);
  void compact_lists(bool all);
  void unload_scene();
  void instantiate_scene(const std::string& name);

  static inline World* current_ = nullptr;
  static inline std::vector<World*> live_;
  WorldOptions opts_;
  std::shared_ptr<const Content> content_;
  std::unique_ptr<Settings> owned_settings_;
  Settings* settings_ = nullptr;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<HostBridge> owned_host_;
  HostBridge* host_ = nullptr;
  std::unique_ptr<Ui> ui_;
  Random random_;
  Random cosmetic_random_;

  std::vector<Object*> objects_;            // creation order; null after removal
  std::vector<Component*> components_;      // creation order; null after removal
  // The components whose type overrides each step (physics, frame, advance, late), in
  // creation order, so a step visits only those; null after removal, like components_.
  std::vector<Component*> steppers_[4];
  size_t list_holes_ = 0;  // nulls in objects_ and components_
  // Destroyed objects whose colliders may still owe their partners an exit: kept
  // (their handles already empty) until the next trigger pass has reported it.
  std::vector<Object*> departed_;
  std::deque<RegistryList> by_type_;  // index: TypeInfo::index; grows without moving

  std::unordered_map<std::string, RegistryList> by_tag_;
  using HoleCount = std::pair<RegistryList*, size_t>;
  std::vector<HoleCount, PoolAllocator<HoleCount>> buckets_with_holes_;  // and how many
  std::vector<Component*> pending_start_;
  std::vector<Component*> start_batch_, start_keep_;  // run_pending_starts' spare buffers
  std::vector<Call> calls_;
  // Set when a call is cancelled or done: the list is swept only then. Calls of gone
  // targets wait until they come due (they are dropped there) and are never run.
  bool calls_to_sweep_ = false;
  std::vector<size_t> due_calls_;                    // run_due_calls' spare buffer
  std::vector<PendingDestroy> pending_destroy_;
  std::vector<PendingDestroy> destroy_later_;        // end_of_frame's spare buffers
  std::vector<ObjectRef, PoolAllocator<ObjectRef>> destroy_now_;
  std::vector<Object*> doomed_;  // destroy_now's copies of children lists, one stretch per depth
  // While discard removes trees that never woke: the objects to free once the lists are swept,
  // and whether any component still waited for its start.
  bool discarding_ = false;
  bool discarded_unstarted_ = false;
  std::vector<Object*> discarded_;
  // Buffers of freed objects, handed to new ones: a steady frame's objects grow no lists.
  std::vector<ComponentList> spare_components_;
  std::vector<ObjectList> spare_children_;
  std::vector<ColliderPtrList> spare_colliders_;
  // Load contexts kept for instantiate (one per nesting depth), with their buffers.
  std::vector<std::unique_ptr<LoadContext>> contexts_;
  size_t contexts_in_use_ = 0;
  uint64_t next_serial_ = 1;
  uint64_t next_call_order_ = 1;
  double time_ = 0;
  double physics_accum_ = 0;
  float dt_ = 0;
  uint64_t frame_ = 0;
  uint64_t ui_version_ = 0;
  bool in_frame_ = false;
  bool in_physics_ = false;
  bool unloading_ = false;
  std::string scene_name_;
  uint64_t scenes_loaded_ = 0;
  std::string pending_scene_;
};

}  // namespace lb
