#include "platform/armature.h"

#include "platform/memory_checks.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Armature)

void Armature::reflect(TypeBuilder& b) {
  b.field("armature", &Armature::armature)
      .field("animation", &Armature::animation)
      .field("time_scale", &Armature::time_scale)
      .field("color", &Armature::color);
}

// What an armature that ends leaves for the next one: its player and its lists' buffers.
// Units, shots and effects carry armatures and come and go all through a battle.
struct Armature::Kept {
  std::unique_ptr<AnimPlayer> player;
  std::vector<Listener, PoolAllocator<Listener>> listeners;
  AnimEventList events, delivering;
};

namespace {
constexpr size_t kMaxKept = 1024;
constexpr bool kKeep = !kMemoryChecked;
}  // namespace

// Per thread, and never destroyed: an armature of a world torn down after the thread's
// own objects still finds it.
static thread_local std::vector<Armature::Kept>* t_kept = new std::vector<Armature::Kept>;

Armature::~Armature() {
  if (!kKeep || (!player_ && listeners_.capacity() == 0 && events_.capacity() == 0)) return;
  if (t_kept->size() >= kMaxKept) return;
  listeners_.clear();
  events_.clear();
  delivering_.clear();
  // Room for all at once: the list never grows in a steady frame.
  if (t_kept->capacity() == 0) t_kept->reserve(kMaxKept);
  t_kept->push_back(Kept{std::move(player_), std::move(listeners_), std::move(events_), std::move(delivering_)});
}

void Armature::ensure_player() {
  if (player_ || !armature.def) return;
  if (!t_kept->empty()) {
    Kept& k = t_kept->back();
    if (k.player) {
      player_ = std::move(k.player);
      player_->reset(armature.def);
    }
    if (listeners_.empty() && listeners_.capacity() == 0) listeners_ = std::move(k.listeners);
    if (events_.empty() && events_.capacity() == 0) events_ = std::move(k.events);
    if (delivering_.empty() && delivering_.capacity() == 0) delivering_ = std::move(k.delivering);
    t_kept->pop_back();
  }
  if (!player_) player_ = std::make_unique<AnimPlayer>(armature.def);
}

void Armature::on_wake() {
  ensure_player();
  if (player_) {
    player_->set_time_scale(time_scale);
    if (!animation.empty()) player_->play(animation);
  }
}

bool Armature::play(const std::string& clip, int plays) {
  ensure_player();
  return player_ && player_->play(clip, plays);
}

bool Armature::fade_in(const std::string& clip, float fade, int plays) {
  ensure_player();
  return player_ && player_->fade_in(clip, fade, plays);
}

void Armature::set_time_scale(float s) {
  time_scale = s;
  if (player_) player_->set_time_scale(s);
}

const std::string& Armature::current() const {
  static const std::string none;
  return player_ ? player_->current() : none;
}

void Armature::set_display_index(const std::string& slot, int index) {
  ensure_player();
  if (!player_) return;
  int s = player_->find_slot(slot);
  if (s >= 0) player_->set_display_index(s, index);
}

int Armature::display_index(const std::string& slot) const {
  if (!player_) return -1;
  int s = player_->find_slot(slot);
  return s >= 0 ? player_->display_index(s) : -1;
}

void Armature::set_display_controller(const std::string& slot, std::optional<std::string> controller) {
  ensure_player();
  if (!player_) return;
  int s = player_->find_slot(slot);
  if (s >= 0) player_->set_display_controller(s, std::move(controller));
}

void Armature::add_listener(Component* owner, AnimListener fn) {
  listeners_.push_back({Ref<Component>(owner), owner, std::move(fn)});
}

void Armature::remove_listeners(Component* owner) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.raw == owner; });
}

void Armature::on_advance(float dt) {
  // The tint reaches every renderer below the armature.
  if (sprites_version_ != object().subtree_version()) {
    sprites_.clear();
    object().get_all_in_children(sprites_);
    sprites_version_ = object().subtree_version();
  }
  for (auto* s : sprites_) s->tint = color;
  if (!player_) return;
  player_->set_time_scale(time_scale);
  events_.clear();
  player_->advance(dt, events_);
  if (!events_.empty()) deliver();
}

void Armature::deliver() {
  if (events_.empty()) return;
  // The events go to a kept list of their own: listeners may make more, and neither
  // list gives its buffer away.
  AnimEventList& events = delivering_;
  events.swap(events_);
  events_.clear();
  ObjectRef self = object().ref();
  for (const AnimEvent& e : events) {
    // Listeners may add or remove listeners, or destroy objects; go by index.
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (!self) return;
      if (!listeners_[i].owner) continue;
      AnimListener fn = listeners_[i].fn;
      fn(e);
    }
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
  }
  events.clear();
}

}  // namespace lb
