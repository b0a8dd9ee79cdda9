/*
 * Replays queued pointer and key events into the state one frame reads. The push functions only
 * append to pending_; begin_frame() drops the last frame's edges and text, then applies the queue
 * in order, while held state carries over. Names go through key_name() both when pushed and when
 * asked about, so "a" and "A" are one key.
 */
#include "platform/input.h"

#include "platform/render.h"
#include "platform/world.h"

namespace lb {

std::string Input::key_name(const std::string& key) {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return std::string(1, char(key[0] - 'a' + 'A'));
  return key;
}

void Input::push_pointer_move(Vec2 screen_px) { pending_.push_back({Event::Move, screen_px, false, {}}); }
void Input::push_pointer_button(bool down) { pending_.push_back({Event::Button, {}, down, {}}); }
void Input::push_key(const std::string& key, bool down) { pending_.push_back({Event::Key, {}, down, key_name(key)}); }
void Input::push_text(const std::string& utf8) {
  if (!utf8.empty()) pending_.push_back({Event::Text, {}, false, utf8});
}

void Input::tap(Vec2 screen_px) {
  push_pointer_move(screen_px);
  push_pointer_button(true);
  // Waits in next_frame_, which begin_frame() hands to pending_ only after its replay, so the
  // release takes effect one frame after the press.
  next_frame_.push_back({Event::Button, {}, false, {}});
}

void Input::begin_frame(const World& world) {
  world_ = &world;
  pointer_down_ = pointer_up_ = false;
  keys_down_.clear();
  keys_up_.clear();
  text_.clear();
  for (const Event& e : pending_) {
    switch (e.kind) {
      case Event::Move:
        pointer_ = e.pos;
        break;
      case Event::Button:
        // Repeated presses or releases carry no new edge.
        if (e.down && !pointer_held_) {
          // A press and a release replayed in one frame leave both edges set and pointer_held_
          // false.
          pointer_down_ = pointer_held_ = true;
          // Move to (10, 5), press, move to (30, 5): press_ stays (10, 5) while pointer_ ends at
          // (30, 5).
          press_ = pointer_;
        } else if (!e.down && pointer_held_) {
          pointer_held_ = false;
          pointer_up_ = true;
        }
        break;
      case Event::Key:
        // A down for a key already held is a key repeat, not a new press.
        if (e.down && !keys_held_.count(e.str)) {
          keys_held_.insert(e.str);
          keys_down_.insert(e.str);
        } else if (!e.down && keys_held_.erase(e.str)) {
          keys_up_.insert(e.str);
        }
        break;
      case Event::Text:
        text_ += e.str;
        break;
    }
  }
  pending_ = std::move(next_frame_);
  next_frame_.clear();
}

// Falls back to plain screen pixels before the first begin_frame() and while there is no main
// camera.
Vec2 Input::pointer_world() const {
  if (!world_) return pointer_;
  const Camera* cam = Camera::main_camera(*world_);
  if (!cam) return pointer_;
  return cam->screen_to_world(pointer_, world_->screen_width(), world_->screen_height());
}

bool Input::key_down(const std::string& key) const { return keys_down_.count(key_name(key)) != 0; }
bool Input::key_held(const std::string& key) const { return keys_held_.count(key_name(key)) != 0; }
bool Input::key_up(const std::string& key) const { return keys_up_.count(key_name(key)) != 0; }

}  // namespace lb
