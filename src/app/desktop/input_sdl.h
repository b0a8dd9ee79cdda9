#pragma once
// SDL events into the engine's input model: the left mouse button is the primary
// pointer button, keys by the engine's names, typed text while an input field has focus.
#include <SDL.h>

#include <string>

#include "platform/math.h"

namespace lb {
class World;
}

namespace lb::desktop {

// The engine's name for a key ("Escape", "Space", "A", "7", "[", "Up", ...); empty
// for keys the game has no name for.
std::string key_name(SDL_Keycode key);

// Where the game's view lies in the window's mouse coordinates: a pointer at
// (x, y) is at ((x - x0) * scale_x, (y - y0) * scale_y) in the view's pixels.
struct PointerMap {
  float x0 = 0, y0 = 0;
  float scale_x = 1, scale_y = 1;
  Vec2 to_view(float x, float y) const { return {(x - x0) * scale_x, (y - y0) * scale_y}; }
};

// Hands one event to the world's input. Returns false when it asks the program to
// quit (the window closed).
bool feed_event(World& w, const SDL_Event& e, const PointerMap& map = {});

// Starts SDL text input while an input field has focus and stops it otherwise, so
// typing reaches the field and the on-screen keyboard or IME follows the focus.
void sync_text_input(World& w);

// Polls every pending event into the world's input (after syncing text input).
// Returns false when the program should quit.
bool pump_events(World& w, const PointerMap& map = {});

}  // namespace lb::desktop
