#include "platform/world.h"

#include <algorithm>
#include <cstdio>
#include <typeinfo>

#include "platform/audio.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace lb {

World::World(WorldOptions opts)
    : opts_(std::move(opts)), random_(opts_.seed), cosmetic_random_(opts_.seed ^ 0x5eed5eedull) {
  live_.push_back(this);
  current_ = this;
  content_ = opts_.content ? opts_.content : Content::empty();
  if (opts_.settings) {
    settings_ = opts_.settings;
  } else {
    owned_settings_ = Settings::in_memory();
    settings_ = owned_settings_.get();
  }
  if (opts_.host) {
    host_ = opts_.host;
  } else {
    auto d = std::make_unique<DesktopHostBridge>();
    d->log = false;
    owned_host_ = std::move(d);
    host_ = owned_host_.get();
  }
  physics_ = std::make_unique<Physics>(*this);
  physics_->set_layers(content_->layers());
  input_ = std::make_unique<Input>();
  audio_ = std::make_unique<Audio>();
  ui_ = std::make_unique<Ui>(*this);
}

World::~World() {
  current_ = this;
  // Tear down without running game hooks that could create objects.
  unloading_ = true;
  for (auto* o : roots()) destroy_now(o);
  free_departed();
  settings_->flush();
  std::erase(live_, this);
  if (current_ == this) current_ = live_.empty() ? nullptr : live_.back();
}

const Content& World::content() const { return *content_; }

// ---- objects ----

Object* World::new_object(ResName name, Object* parent) {
  auto* o = new Object(*this, name);
  if (!spare_components_.empty()) {
    o->components_ = std::move(spare_components_.back());
    spare_components_.pop_back();
  }
  if (!spare_children_.empty()) {
    o->children_ = std::move(spare_children_.back());
    spare_children_.pop_back();
  }
  if (!spare_colliders_.empty()) {
    o->colliders_ = std::move(spare_colliders_.back());
    spare_colliders_.pop_back();
  }
  o->serial_ = next_serial_++;
  o->index_ = objects_.size();
  objects_.push_back(o);
  registry_insert(by_tag_[o->tag_], {o->serial_, o->serial_, o});
  if (parent) o->set_parent(parent, false);
  return o;
}

Object* World::create(ResName name, Object* parent) { return new_object(name, parent); }

void World::free_object(Object* o) {
  // Its components go first, in order, as the object's own end would take them.
  o->components_.clear();
  o->children_.clear();
  // Buffers worth keeping, up to a bound (a scene torn down frees thousands at once). The
  // lists of spares have their room for the bound from the first one kept, so keeping more
  // spares than ever before asks the heap for nothing.
  constexpr size_t kMaxSpares = 4096;
  if (spare_components_.capacity() < kMaxSpares) {
    spare_components_.reserve(kMaxSpares);
    spare_children_.reserve(kMaxSpares);
    spare_colliders_.reserve(kMaxSpares);
  }
  if (o->components_.capacity() && spare_components_.size() < kMaxSpares)
    spare_components_.push_back(std::move(o->components_));
  if (o->children_.capacity() && spare_children_.size() < kMaxSpares) spare_children_.push_back(std::move(o->children_));
  o->colliders_.clear();
  if (o->colliders_.capacity() && spare_colliders_.size() < kMaxSpares)
    spare_colliders_.push_back(std::move(o->colliders_));
  delete o;
}

namespace {
constexpr uint8_t kStepHooks[4] = {hook_physics, hook_frame, hook_advance, hook_late};

// Whether a component is a canvas or a widget, worked out once per class rather than by
// casts per component made: kept by its type's index and checked against its class
// (a class with no type of its own shares its base's index). One table per thread, as
// worlds are built on more than one.
constexpr uint8_t kIsCanvas = 1, kIsWidget = 2;
uint8_t ui_kind(const Component* c, const TypeInfo& type) {
  thread_local std::vector<std::pair<const std::type_info*, uint8_t>> known;
  const std::type_info* cls = &typeid(*c);
  const size_t i = type.index;
  if (i < known.size() && known[i].first == cls) return known[i].second;
  const uint8_t kind = (dynamic_cast<const Canvas*>(c) ? kIsCanvas : 0) | (dynamic_cast<const Widget*>(c) ? kIsWidget : 0);
  // Room for every type at its first use: a kind first seen in a battle needs none.
  if (i >= known.size()) known.resize(std::max(i + 1, TypeRegistry::count()), {nullptr, 0});
  known[i] = {cls, kind};
  return kind;
}
}  // namespace

void World::on_component_attached(Component* c) {
  c->serial_ = next_serial_++;
  c->info_ = &c->type();
  c->hooks_ = c->info_->hooks;
  c->index_ = components_.size();
  components_.push_back(c);
  for (int k = 0; k < 4; ++k)
    if (c->hooks_ & kStepHooks[k]) {
      c->step_index_[k] = static_cast<uint32_t>(steppers_[k].size());
      steppers_[k].push_back(c);
    }
  register_component(c);
  if (const uint8_t kind = ui_kind(c, *c->info_)) {
    if (kind & kIsCanvas) c->object_->has_canvas_ = true;
    c->object_->ui_changed();
  }
  pending_start_.push_back(c);
  // Components added from code wake at once; trees built from content wake when whole.
  if (!c->object().building_ && c->object().active()) {
    c->woken_ = true;
    c->on_wake();
  }
}

void World::wake_tree(Object* o) {
  if (!o->active()) return;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (!c->woken_) {
      c->woken_ = true;
      c->on_wake();
    }
  }
  for (size_t i = 0; i < o->children_.size(); ++i) wake_tree(o->children_[i]);
}

Object* World::instantiate(const Template* t, Vec3 position, Object* parent) {
  if (!t) return nullptr;
  // A context per depth (a wake step may instantiate more), kept with its buffers.
  if (contexts_in_use_ == contexts_.size()) contexts_.push_back(std::make_unique<LoadContext>());
  LoadContext& ctx = *contexts_[contexts_in_use_++];
  struct Release {
    size_t& n;
    ~Release() { --n; }
  } release{contexts_in_use_};
  ctx.reset(content_.get(), t->file);
  Object* o = nullptr;
  try {
    o = ContentBuilder::build(*this, t->root, parent, ctx, t->name);
    ctx.root = o;
    ctx.run_fixups();
  } catch (const ContentError& e) {
    // Content is checked at load; a fault here means a template changed under us.
    std::fprintf(stderr, "lanebattle: %s\n", e.what());
    if (o) destroy_now(o);
    return nullptr;
  }
  if (parent) o->transform().set_local_position(position);
  else o->transform().set_position(position);
  ContentBuilder::finish_building(o);
  wake_tree(o);
  return o;
}

Object* World::instantiate(const std::string& name, Vec3 position, Object* parent) {
  return instantiate(content_->find_template(name), position, parent);
}

void World::destroy(Object* o, float delay) {
  if (!o || o->destroyed_) return;
  if (delay <= 0) {
    if (o->destroy_pending_) return;
    o->destroy_pending_ = true;
    o->ui_changed();
    pending_destroy_.push_back({o->ref(), time_});
  } else {
    pending_destroy_.push_back({o->ref(), time_ + delay});
  }
}

void World::discard(Object* o) { discard_trees(&o, 1); }

void World::discard(const std::vector<Object*>& roots) { discard_trees(roots.data(), roots.size()); }

void World::discard_trees(Object* const* roots, size_t n) {
  // Nothing of these trees ever woke, so nothing hears of their end: the components waiting
  // for their start leave that list in one pass, and a child need not leave the list of a
  // parent that goes with it. The handles are freed in the same order as discarding each tree in
  // turn, and the objects freed in the order they went, those with colliders last.
  discarding_ = true;
  for (size_t i = 0; i < n; ++i)
    if (roots[i] && !roots[i]->destroyed_) destroy_now(roots[i]);
  discarding_ = false;
  if (discarded_unstarted_) std::erase_if(pending_start_, [](const Component* c) { return c->destroyed_; });
  discarded_unstarted_ = false;
  for (Object* o : discarded_) free_object(o);
  discarded_.clear();
  free_departed();
}

void World::destroy_now(Object* o) {
  if (!o || o->destroyed_) return;
  o->ui_changed();
  o->destroyed_ = true;
  o->destroy_pending_ = true;
  // Children first, then the object's own components in order. The children are taken
  // from a copy (their hooks may change the list), kept in one buffer across depths.
  const size_t mark = doomed_.size();
  doomed_.insert(doomed_.end(), o->children_.begin(), o->children_.end());
  const size_t end = doomed_.size();
  for (size_t i = mark; i < end; ++i) destroy_now(doomed_[i]);
  doomed_.resize(mark);
  // Partners of its colliders hear their exit at the next trigger pass.
  bool keep = !o->colliders_.empty();
  for (auto& c : o->components_) {
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    if (c->woken_) c->on_destroy();
  }
  // Its calls read as empty handles from here on and are pruned as they come due.
  bool pending = false;
  for (auto& c : o->components_) {
    Component* raw = c.get();
    if (raw->index_ < components_.size() && components_[raw->index_] == raw) components_[raw->index_] = nullptr;
    for (int k = 0; k < 4; ++k)
      if (raw->hooks_ & kStepHooks[k]) {
        auto& list = steppers_[k];
        if (raw->step_index_[k] < list.size() && list[raw->step_index_[k]] == raw) list[raw->step_index_[k]] = nullptr;
      }
    unregister_component(raw);
    pending = pending || !raw->started_;
  }
  if (pending && discarding_) discarded_unstarted_ = true;
  else if (pending)
    for (auto& c : o->components_) std::erase(pending_start_, c.get());
  if (o->index_ < objects_.size() && objects_[o->index_] == o) objects_[o->index_] = nullptr;
  list_holes_ += 1 + o->components_.size();
  if (auto it = by_tag_.find(o->tag_); it != by_tag_.end()) registry_remove(it->second, o->serial_, o->serial_);
  if (o->colliders_dirty_) physics_->unqueue_dirty(o);
  if (o->parent_) {
    if (!discarding_ || !o->parent_->destroyed_) {
      auto& sib = o->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
      o->parent_->subtree_changed();
    }
    o->parent_ = nullptr;
  }
  o->children_.clear();
  HandleTable::release(o->slot_);
  o->handle_released_ = true;
  if (keep) departed_.push_back(o);
  else if (discarding_) discarded_.push_back(o);
  else free_object(o);
}

void World::free_departed() {
  for (Object* o : departed_) free_object(o);
  departed_.clear();
}

// ---- the registry ----

void World::registry_insert(RegistryList& v, RegistryEntry e) {
  // A list starts with room for a few, as the block lists' first runs do: a kind that comes
  // and goes a few at a time never outgrows it.
  constexpr size_t kFirstRoom = 16;
  if (v.capacity() == 0) v.reserve(kFirstRoom);
  auto before = [](const RegistryEntry& a, const RegistryEntry& b) {
    return a.object_serial != b.object_serial ? a.object_serial < b.object_serial : a.serial < b.serial;
  };
  if (v.empty() || before(v.back(), e)) v.push_back(e);
  else v.insert(std::upper_bound(v.begin(), v.end(), e, before), e);
}

void World::registry_remove(RegistryList& v, uint64_t object_serial, uint64_t serial) {
  RegistryEntry key{object_serial, serial, nullptr};
  auto it = std::lower_bound(v.begin(), v.end(), key, [](const RegistryEntry& a, const RegistryEntry& b) {
    return a.object_serial != b.object_serial ? a.object_serial < b.object_serial : a.serial < b.serial;
  });
  if (it == v.end() || it->object_serial != object_serial || it->serial != serial || !it->ptr) return;
  it->ptr = nullptr;
  // The last entry simply goes; holes elsewhere close at the end of the frame.
  if (&*it == &v.back()) {
    while (!v.empty() && !v.back().ptr) v.pop_back();
    return;
  }
  for (auto& [bucket, holes] : buckets_with_holes_)
    if (bucket == &v) {
      ++holes;
      return;
    }
  buckets_with_holes_.push_back({&v, 1});
}

void World::register_component(Component* c) {
  size_t i = c->type().index;
  if (by_type_.size() <= i) by_type_.resize(std::max(i + 1, TypeRegistry::count()));
  registry_insert(by_type_[i], {c->object_->serial_, c->serial_, static_cast<void*>(c)});
}

void World::unregister_component(Component* c) {
  size_t i = c->type().index;
  if (i < by_type_.size()) registry_remove(by_type_[i], c->object_->serial_, c->serial_);
}

const World::RegistryList* World::bucket(const TypeInfo& t) const {
  return t.index < by_type_.size() ? &by_type_[t.index] : nullptr;
}

RegistryView<Object, Object, World::RegistryList> World::tagged(const std::string& tag) const {
  auto it = by_tag_.find(tag);
  return RegistryView<Object, Object, RegistryList>(it == by_tag_.end() ? nullptr : &it->second);
}

void World::retag(Object* o, const std::string& old_tag, const std::string& new_tag) {
  if (auto it = by_tag_.find(old_tag); it != by_tag_.end()) registry_remove(it->second, o->serial_, o->serial_);
  registry_insert(by_tag_[new_tag], {o->serial_, o->serial_, o});
}

// Every reader skips the holes, so a list is closed up only once they make up a good part
// of it (or when the scene goes): a frame that destroys a few objects does not walk every
// component of the world. A list with holes is closed up too once it is three quarters
// full, so holes never make it grow; one still over half full after that has its room
// doubled. A list then grows only as its live entries reach new heights, and is closed up
// at most once per quarter of its room filled.
namespace {
template <class V>
bool near_full(const V& v) {
  return !v.empty() && v.size() * 4 >= v.capacity() * 3;
}
template <class V>
void keep_room(V& v) {
  if (v.size() * 2 > v.capacity()) v.reserve(v.capacity() * 2);
}
}  // namespace

void World::compact_lists(bool all) {
  auto worth = [all](size_t holes, size_t size) { return all || (holes >= 64 && holes * 4 >= size); };
  std::erase_if(buckets_with_holes_, [&](const HoleCount& b) {
    RegistryList& v = *b.first;
    if (!worth(b.second, v.size()) && !near_full(v)) return false;
    std::erase_if(v, [](const RegistryEntry& e) { return !e.ptr; });
    keep_room(v);
    return true;
  });
  if (list_holes_ == 0) return;
  bool full = near_full(objects_) || near_full(components_);
  for (int k = 0; k < 4; ++k) full = full || near_full(steppers_[k]);
  if (!full && !worth(list_holes_, components_.size() + objects_.size())) return;
  list_holes_ = 0;
  std::erase(components_, nullptr);
  std::erase(objects_, nullptr);
  keep_room(components_);
  keep_room(objects_);
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->index_ = i;
  for (int k = 0; k < 4; ++k) {
    auto& list = steppers_[k];
    std::erase(list, nullptr);
    keep_room(list);
    for (size_t i = 0; i < list.size(); ++i) list[i]->step_index_[k] = static_cast<uint32_t>(i);
  }
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = i;
}

Object* World::find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (auto* o : objects_) {
    if (!o || o->destroyed_ || o->parent_ || o->name_ != first) continue;
    if (slash == std::string::npos) return o;
    if (auto* c = o->find_child(path.substr(slash + 1))) return c;
  }
  return nullptr;
}

Object* World::find_with_tag(const std::string& tag) const {
  for (Object* o : tagged(tag))
    if (!o->destroyed_ && o->active()) return o;
  return nullptr;
}

std::vector<Object*> World::find_all_with_tag(const std::string& tag) const {
  std::vector<Object*> out;
  for (Object* o : tagged(tag))
    if (!o->destroyed_ && o->active()) out.push_back(o);
  return out;
}

std::vector<Object*> World::roots() const {
  std::vector<Object*> out;
  for (auto* o : objects_)
    if (o && !o->parent_) out.push_back(o);
  return out;
}

// ---- messages and calls ----

void World::send_values(Object* target, std::string_view name, const Value* args, size_t n) {
  if (!target || target->destroyed_) return;
  // A name no type receives reaches nobody.
  uint32_t id = MessageNames::find(name);
  if (id == MessageNames::none) return;
  send_message(target, id, args, n);
}

void World::send_message(Object* target, uint32_t id, const Value* args, size_t n) {
  if (!target || target->destroyed_) return;
  ObjectRef keep = target->ref();
  auto& comps = target->components_;
  for (size_t i = 0; i < comps.size() && keep; ++i) {
    Component* c = comps[i].get();
    if (const Receiver* r = c->info_->receiver(id)) (*r)(*c, args, n);
  }
}

bool World::call(Component* c, std::string_view method, const Value& arg) {
  if (!c || c->destroyed_) return false;
  const Method* m = c->type().method(method);
  if (!m) return false;
  (*m)(*c, arg);
  return true;
}

namespace {
// The method and the type's own (lasting) name of it, or null.
const std::pair<const std::string, Method>* method_entry(const Component* c, std::string_view method) {
  if (!c) return nullptr;
  auto& methods = c->type().methods;
  auto it = methods.find(method);
  return it == methods.end() ? nullptr : &*it;
}
}  // namespace

void World::invoke(Component* c, std::string_view method, float delay, Value arg) {
  auto* m = method_entry(c, method);
  if (!m) return;
  calls_.push_back({Ref<Component>(c), m->first, &m->second, time_ + std::max(0.0f, delay), -1.0f, std::move(arg),
                    next_call_order_++});
}

void World::invoke_repeating(Component* c, std::string_view method, float first_delay, float period) {
  auto* m = method_entry(c, method);
  if (!m) return;
  calls_.push_back({Ref<Component>(c), m->first, &m->second, time_ + std::max(0.0f, first_delay), std::max(0.0f, period),
                    Value{}, next_call_order_++});
}

void World::cancel_invoke(Component* c, std::string_view method) {
  for (auto& call : calls_)
    if (call.target.raw_unchecked() == c && (method.empty() || call.method == method)) {
      call.cancelled = true;
      calls_to_sweep_ = true;
    }
}

bool World::is_invoking(Component* c, std::string_view method) const {
  for (auto& call : calls_)
    if (!call.cancelled && call.target.raw_unchecked() == c && call.target && (method.empty() || call.method == method))
      return true;
  return false;
}

void World::run_due_calls() {
  // Each call fires at most once per frame, in order of due time, then of scheduling.
  std::vector<size_t>& due = due_calls_;
  due.clear();
  for (size_t i = 0; i < calls_.size(); ++i)
    if (!calls_[i].cancelled && calls_[i].due <= time_ + 1e-9) due.push_back(i);
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
    return calls_[a].order < calls_[b].order;
  });
  for (size_t i : due) {
    // Calls may schedule (append) or cancel others but nothing leaves the list
    // before the sweep below, so each due call keeps its index.
    auto it = calls_.begin() + static_cast<std::ptrdiff_t>(i);
    if (it->cancelled) continue;
    Component* c = it->target.get();
    if (!c || c->destroyed_) {
      it->cancelled = true;
      calls_to_sweep_ = true;
      continue;
    }
    // The call runs on copies: it may schedule more and move the list.
    const Method* fn = it->fn;
    if (it->period < 0) {
      it->cancelled = true;
      calls_to_sweep_ = true;
      Value arg = std::move(it->arg);
      (*fn)(*c, arg);
    } else {
      it->due += it->period > 0 ? it->period : dt_;
      (*fn)(*c, Value{});
    }
  }
  if (!calls_to_sweep_) return;
  calls_to_sweep_ = false;
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled || !c.target; }),
               calls_.end());
}

// ---- the frame ----

void World::run_pending_starts() {
  if (pending_start_.empty()) return;
  // The lists swap buffers instead of making new ones: components that wait (inactive
  // panels) stay queued for many frames.
  std::vector<Component*>& batch = start_batch_;
  std::vector<Component*>& keep = start_keep_;
  batch.swap(pending_start_);
  keep.clear();
  for (size_t i = 0; i < batch.size(); ++i) {
    Component* c = batch[i];
    if (c->destroyed_ || c->started_) continue;
    if (!c->woken_ || !c->active_and_enabled()) { keep.push_back(c); continue; }
    c->started_ = true;
    c->on_start();
  }
  // Starts queued while running these go after the ones still waiting.
  if (!keep.empty()) {
    keep.insert(keep.end(), pending_start_.begin(), pending_start_.end());
    pending_start_.swap(keep);
  }
  batch.clear();
  // The batch's buffer, as large as the longest queue so far, goes back to an empty queue,
  // so the queue's room does not go round three buffers that must each grow to it.
  if (pending_start_.empty() && pending_start_.capacity() < batch.capacity()) pending_start_.swap(batch);
}

// One step over the components that override it, in creation order; components made
// during the pass join the list past its end and wait for the next one.
template <int Step, class F>
void World::run_step(F&& each) {
  auto& list = steppers_[Step];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c && !c->destroyed_ && c->active_and_enabled()) each(c);
  }
}

void World::run_physics_step() {
  in_physics_ = true;
  run_step<0>([](Component* c) {
    if (c->started_) c->on_physics();
  });
  physics_->trigger_pass();
  free_departed();
  // Creation steps belong to the frame, not to the physics step: they see the frame time.
  in_physics_ = false;
  run_pending_starts();
}

void World::step() { step(opts_.frame_dt); }

void World::step(float dt) {
  current_ = this;
  in_frame_ = true;
  dt_ = std::min(dt, 1.0f / 3.0f);
  time_ += dt_;

  input_->begin_frame(*this);  // 1
  ui_->process(*this);
  run_pending_starts();        // 2
  physics_accum_ += dt_;       // 3
  int steps = 0;
  while (physics_accum_ + 1e-7 >= opts_.fixed_dt && steps < opts_.max_physics_steps) {
    physics_accum_ -= opts_.fixed_dt;
    run_physics_step();
    ++steps;
  }
  if (steps == opts_.max_physics_steps && physics_accum_ > opts_.fixed_dt) physics_accum_ = 0;

  // 4: objects made during this pass start next frame
  run_step<1>([](Component* c) {
    if (c->started_) c->on_frame();
  });
  const float real_dt = dt_;  // 5
  run_step<2>([real_dt](Component* c) {
    if (c->woken_) c->on_advance(real_dt);
  });
  run_due_calls();  // 6
  run_step<3>([](Component* c) {  // 7
    if (c->started_) c->on_late();
  });
  end_of_frame();  // 8
  host_->tick(time_);
  settings_->tick(time_);
  ++frame_;
  in_frame_ = false;
}

void World::end_of_frame() {
  // Destroy hooks may destroy more; keep going until nothing due is left.
  for (int guard = 0; guard < 64 && !pending_destroy_.empty(); ++guard) {
    auto& now = destroy_now_;
    std::vector<PendingDestroy>& rest = destroy_later_;
    now.clear();
    rest.clear();
    for (auto& p : pending_destroy_) {
      if (!p.obj) continue;
      if (p.due <= time_ + 1e-9) now.push_back(p.obj);
      else rest.push_back(p);
    }
    pending_destroy_.swap(rest);
    if (now.empty()) break;
    for (auto& r : now) destroy_now(r.get());
  }
  // Compact the creation-order lists now that nothing iterates them.
  compact_lists(false);
  if (!pending_scene_.empty()) {
    std::string name;
    name.swap(pending_scene_);
    unload_scene();
    instantiate_scene(name);
  }
}

// ---- scenes ----

void World::load_scene(const std::string& name) {
  if (!content_->find_scene(name)) {
    std::fprintf(stderr, "lanebattle: no scene named '%s'\n", name.c_str());
    return;
  }
  pending_scene_ = name;
}

void World::load_scene(int index) {
  auto& list = content_->scene_list();
  if (index < 0 || index >= static_cast<int>(list.size())) {
    std::fprintf(stderr, "lanebattle: no scene with index %d\n", index);
    return;
  }
  load_scene(list[static_cast<size_t>(index)]);
}

void World::load_scene_now(const std::string& name) {
  if (!content_->find_scene(name)) {
    std::fprintf(stderr, "lanebattle: no scene named '%s'\n", name.c_str());
    return;
  }
  current_ = this;
  unload_scene();
  instantiate_scene(name);
}

int World::scene_index() const {
  auto& list = content_->scene_list();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == scene_name_) return static_cast<int>(i);
  return -1;
}

void World::unload_scene() {
  unloading_ = true;
  for (auto* o : roots())
    if (!o->persistent_) destroy_now(o);
  for (auto& p : pending_destroy_)
    if (p.obj && !p.obj->persistent_) p.obj = {};
  compact_lists(true);
  unloading_ = false;
  settings_->flush();
}

void World::instantiate_scene(const std::string& name) {
  const SceneDef* s = content_->find_scene(name);
  if (!s) return;
  scene_name_ = name;
  ++scenes_loaded_;
  LoadContext ctx;
  ctx.content = content_.get();
  ctx.file = s->file;
  std::vector<Object*> made;
  try {
    for (auto& node : s->objects) {
      Object* o = ContentBuilder::build(*this, node, nullptr, ctx, node.name);
      made.push_back(o);
      ctx.scene_roots.push_back(o);
    }
    ctx.run_fixups();
  } catch (const ContentError& e) {
    std::fprintf(stderr, "lanebattle: %s\n", e.what());
  }
  for (auto* o : made) ContentBuilder::finish_building(o);
  for (auto* o : made) wake_tree(o);
}

// ---- layers and hashing ----

int World::layer(const std::string& name) const {
  int l = content_->layers().find(name);
  return l < 0 ? 0 : l;
}

uint32_t World::layer_mask(std::initializer_list<const char*> names) const {
  uint32_t m = 0;
  for (const char* n : names) {
    int l = content_->layers().find(n);
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

uint64_t World::state_hash() const {
  Hasher h;
  h.pod(frame_);
  h.pod(random_.state());
  for (auto* o : objects_) {
    if (!o || o->destroyed_) continue;
    h.pod(o->serial_);
    h.str(o->name_.str());
    h.str(o->tag_);
    h.pod(o->layer_);
    h.pod(o->active_);
    h.pod(o->transform_.position());
    h.pod(o->transform_.scale());
    h.pod(o->transform_.rotation());
    for (auto& c : o->components_) {
      h.str(c->type().name);
      h.pod(static_cast<bool>(c->enabled));
      for (auto& f : c->type().fields) f.hash(*c, h);
    }
  }
  return h.value();
}

}  // namespace lb
