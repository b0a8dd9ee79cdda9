#pragma once
// The armature component: plays clips from content in real time scaled by its time
// scale, delivers frame and completion events to listeners, holds slots and a tint.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim_player.h"
#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class SpriteRenderer;
class SortingGroup;
using AnimListener = std::function<void(const AnimEvent&)>;

class Armature : public Component {
  LB_COMPONENT(Armature)
 public:
  ArmatureRef armature;
  std::string animation;  // played at wake when set
  float time_scale = 1;
  Color color{1, 1, 1, 1};  // tint of the armature and its child renderers
  static void reflect(TypeBuilder& b);
  // Drawn mirrored in x without turning the object: figures that only show (a level's
  // enemy preview). Only drawing reads it, so it is no part of the game's state.
  bool draw_mirrored = false;
  // The sorting group over it, kept for drawing's gather.
  KeptInParent<SortingGroup> sorting_group;

  bool play(const std::string& clip, int plays = -1);
  bool fade_in(const std::string& clip, float fade = -1, int plays = -1);
  void set_time_scale(float s);
  const std::string& current() const;
  bool is_playing() const { return player_ && player_->is_playing(); }
  bool is_completed() const { return player_ && player_->is_completed(); }
  AnimPlayer* player() { return player_.get(); }
  const AnimPlayer* player() const { return player_.get(); }

  // Slots by name; unknown names do nothing.
  void set_display_index(const std::string& slot, int index);
  int display_index(const std::string& slot) const;
  void set_display_controller(const std::string& slot, std::optional<std::string> controller);

  // The listener lives as long as its owner component.
  void add_listener(Component* owner, AnimListener fn);
  void remove_listeners(Component* owner);

  void on_wake() override;
  void on_advance(float real_dt) override;
  ~Armature() override;
  struct Kept;  // what an ended armature leaves for the next (armature.cpp)

 private:
  void ensure_player();
  void deliver();
  struct Listener {
    Ref<Component> owner;
    Component* raw;
    AnimListener fn;
  };
  std::unique_ptr<AnimPlayer> player_;
  std::vector<Listener, PoolAllocator<Listener>> listeners_;
  AnimEventList events_, delivering_;
  // The renderers below, gathered again only when the subtree changes.
  std::vector<SpriteRenderer*> sprites_;
  uint64_t sprites_version_ = ~uint64_t(0);
};

}  // namespace lb
