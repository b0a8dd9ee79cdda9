#pragma once
// The pointer and keyboard as one snapshot per frame. Backends and scripted runs push
// events at any time; they take effect, in order, when the next frame begins, so every
// component of a frame sees the same edges.
#include <set>
#include <string>
#include <vector>

#include "platform/math.h"

namespace lb {

class World;

class Input {
 public:
  // ---- events (applied at the next begin_frame) ----
  void push_pointer_move(Vec2 screen_px);
  void push_pointer_button(bool down);
  // Names: "Escape", "Space", "Return", "Backspace", "Up", "Down", "Left", "Right",
  // "A".."Z", "0".."9", "[", "]". A single lower-case letter is taken as its capital.
  void push_key(const std::string& key, bool down);
  void push_text(const std::string& utf8);  // typed characters
  // Move and press now, release one frame later: a tap the frame loop sees as a click.
  void tap(Vec2 screen_px);

  // Applies the pending events: the start of every frame, before anything else runs.
  void begin_frame(const World& world);

  // ---- the frame's snapshot ----
  Vec2 pointer_screen() const { return pointer_; }  // pixels, origin top-left, y down
  Vec2 pointer_world() const;                       // through the main camera
  // Where the last press happened (differs from pointer_screen when a press and a
  // move arrive within one frame).
  Vec2 press_screen() const { return press_; }
  bool pointer_down() const { return pointer_down_; }  // went down this frame
  bool pointer_held() const { return pointer_held_; }
  bool pointer_up() const { return pointer_up_; }  // released this frame

  bool key_down(const std::string& key) const;
  bool key_held(const std::string& key) const;
  bool key_up(const std::string& key) const;
  const std::string& text() const { return text_; }  // characters typed this frame

 private:
  struct Event {
    enum Kind { Move, Button, Key, Text } kind;
    Vec2 pos;
    bool down = false;
    std::string str;
  };
  static std::string key_name(const std::string& key);

  std::vector<Event> pending_;
  std::vector<Event> next_frame_;  // a tap's release
  const World* world_ = nullptr;
  Vec2 pointer_, press_;
  bool pointer_down_ = false, pointer_held_ = false, pointer_up_ = false;
  std::set<std::string> keys_down_, keys_held_, keys_up_;
  std::string text_;
};

}  // namespace lb
