#include "app/desktop/input_sdl.h"

#include "platform/input.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb::desktop {

std::string key_name(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, char('A' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, char('0' + (k - SDLK_0)));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return std::string(1, char('1' + (k - SDLK_KP_1)));
  switch (k) {
    case SDLK_KP_0: return "0";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Return";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_LEFTBRACKET: return "[";
    case SDLK_RIGHTBRACKET: return "]";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    default: return "";
  }
}

namespace {

// Keys that type characters; while a field takes text they belong to the field,
// not to the game's shortcuts (typing a name must not fire "Q" or "Space").
bool types_text(SDL_Keycode k) {
  return (k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9) || k == SDLK_SPACE ||
         k == SDLK_LEFTBRACKET || k == SDLK_RIGHTBRACKET || (k >= SDLK_KP_1 && k <= SDLK_KP_9) ||
         k == SDLK_KP_0;
}

}  // namespace

bool feed_event(World& w, const SDL_Event& e, const PointerMap& map) {
  Input& in = w.input();
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      return e.window.event != SDL_WINDOWEVENT_CLOSE;
    case SDL_MOUSEMOTION:
      in.push_pointer_move(map.to_view(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      // The button event carries its own position; a press without a motion before it still lands there.
      in.push_pointer_move(map.to_view(float(e.button.x), float(e.button.y)));
      in.push_pointer_button(e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      SDL_Keycode k = e.key.keysym.sym;
      std::string name = key_name(k);
      if (name.empty()) break;
      if (SDL_IsTextInputActive() && types_text(k)) break;
      bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.repeat) {
        // The engine ignores repeats of a held key; a held Backspace should keep deleting.
        if (name == "Backspace" && w.ui().focused()) {
          in.push_key(name, false);
          in.push_key(name, true);
        }
        break;
      }
      in.push_key(name, down);
      break;
    }
    case SDL_TEXTINPUT:
      in.push_text(e.text.text);
      break;
    default:
      break;
  }
  return true;
}

void sync_text_input(World& w) {
  bool want = w.ui().focused() != nullptr;
  if (want == bool(SDL_IsTextInputActive())) return;
  if (want) SDL_StartTextInput();
  else SDL_StopTextInput();
}

bool pump_events(World& w, const PointerMap& map) {
  sync_text_input(w);
  bool keep = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) keep = feed_event(w, e, map) && keep;
  return keep;
}

}  // namespace lb::desktop
