// SDL events pushed into SDL's own queue reach widgets through the event pump, the
// way a player's mouse and keyboard do.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <cstdio>
#include <string>
#include <vector>

#include "app/desktop/input_sdl.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb::desktop {
namespace {

// The prefix keeps the type in the string, so a test that expects "i:7" also fails if the handler
// gets the float 7, which gives "f:7.00". A value of no listed type gives "none".
std::string describe(const Value& v) {
  char buf[64];
  if (auto* i = std::get_if<int>(&v)) return "i:" + std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) {
    // Two decimals hide float rounding in a dragged slider's value. The longest float prints 39
    // digits before the point, so prefix, sign and decimals still fit the 64 bytes.
    std::snprintf(buf, sizeof buf, "f:%.2f", *f);
    return buf;
  }
  if (auto* s = std::get_if<std::string>(&v)) return "s:" + *s;
  if (auto* b = std::get_if<bool>(&v)) return std::string("b:") + (*b ? "1" : "0");
  return "none";
}

// Records what widget callbacks deliver, as text. Both handlers append to one list, so comparing
// the whole list checks the order between them and that nothing extra came.
class DeskProbe : public Component {
  LB_COMPONENT(DeskProbe)
 public:
  std::vector<std::string> got;
  void take(Value v) { got.push_back(describe(v)); }
  void take_end(Value v) { got.push_back("end " + describe(v)); }
  // These names are the strings the tests hand to MethodBinding::to, so the two must change
  // together.
  static void reflect(TypeBuilder& b) { b.method("take", &DeskProbe::take).method("take_end", &DeskProbe::take_end); }
};
LB_REGISTER(DeskProbe)

// 1280 x 720 with the default canvas: canvas (0, 0) is pixel (640, 360), one unit one pixel.
class Pump : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before SDL_Init, which picks the video driver from it; the last argument 0 leaves a
    // driver already chosen in the environment as it is.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // SDL may turn text input on while video starts. Off here, a later active state comes from the
    // pump.
    SDL_StopTextInput();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    canvas = w.create("Canvas");
    canvas->add_component<Canvas>();
  }
  void TearDown() override { SDL_Quit(); }

  template <class T>
  T* add(Vec2 pos, Vec2 size) {
    Object* o = w.create("W", canvas);
    o->transform().set_position(pos);
    T* t = o->add_component<T>();
    t->size = size;
    return t;
  }
  // Canvas y grows upwards and pixel y downwards: canvas (100, 50) is pixel (740, 310). Holds only
  // while the screen is 1280 x 720.
  static Vec2 px(Vec2 canvas_pos) { return {640 + canvas_pos.x, 360 - canvas_pos.y}; }

  // SDL copies the event into its queue, so a local one will do. A failed ASSERT leaves only this
  // helper; the calling test runs on.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Any type but motion is filled in as a button event. Positions are cut to whole pixels, so a
  // test should pick points that come out whole.
  static void mouse(Uint32 type, Vec2 at, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = int(at.x);
      e.motion.y = int(at.y);
    } else {
      e.button.button = button;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = int(at.x);
      e.button.y = int(at.y);
    }
    push(e);
  }
  static void key(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = k;
    push(e);
  }
  static void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a fixed 32-byte array, so a text of more than 31 bytes would arrive cut
    // short.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    push(e);
  }
  // What the window loop does each frame.
  bool frame() {
    // Pumping comes first so that the step sees this frame's events. The world steps even when the
    // pump says to stop.
    bool keep = pump_events(w);
    w.step();
    return keep;
  }
  // Press and release go into separate frames, as in a player's slower click.
  void click(Vec2 at) {
    mouse(SDL_MOUSEMOTION, at);
    mouse(SDL_MOUSEBUTTONDOWN, at);
    frame();
    mouse(SDL_MOUSEBUTTONUP, at);
    frame();
  }

  World w;
  // Its initialiser uses w, so it must stay declared after it.
  DeskProbe* probe = w.create("Probe")->add_component<DeskProbe>();
  Object* canvas = nullptr;
};

TEST_F(Pump, LeftClickPressesAButtonAndOtherButtonsDoNot) {
  auto* b = add<Button>({100, 50}, {120, 40});
  b->on_click.push_back(MethodBinding::to(*probe, "take", 7));
  Vec2 at = px({100, 50});
  mouse(SDL_MOUSEBUTTONDOWN, at, SDL_BUTTON_RIGHT);
  mouse(SDL_MOUSEBUTTONUP, at, SDL_BUTTON_RIGHT);
  frame();
  frame();
  EXPECT_TRUE(probe->got.empty());
  click(at);
  EXPECT_EQ(probe->got, std::vector<std::string>{"i:7"});
  // A press and release that arrive within one frame still click, at the button's own position.
  mouse(SDL_MOUSEMOTION, {5, 5});
  // No motion to the button comes first: the pointer was last at (5, 5), so the click depends on
  // the position in the button events.
  mouse(SDL_MOUSEBUTTONDOWN, at);
  mouse(SDL_MOUSEBUTTONUP, at);
  frame();
  EXPECT_EQ(probe->got.size(), 2u);
  click(px({300, 50}));  // beside the button
  EXPECT_EQ(probe->got.size(), 2u);
}

TEST_F(Pump, ClicksInAWindowWithBarsLandInTheView) {
  // An 800 x 600 window: the view is 800 x 450, 75 px down; a window of half-size
  // points on a doubled display maps each point to two pixels.
  struct Case {
    PointerMap map;
    int view_w, view_h;
  } cases[] = {{{0, 75, 1, 1}, 800, 450}, {{0, 37.5f, 2, 2}, 800, 450}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.map.scale_x);
    probe->got.clear();
    w.set_screen_size(k.view_w, k.view_h);
    auto* b = add<Button>({0, 0}, {100, 60});  // the view's middle: pixel (400, 225)
    b->on_click.push_back(MethodBinding::to(*probe, "take", 1));
    // The way back from view to window: 400 and 225 give (400, 300) in the first case and (200,
    // 150) in the second, both whole numbers.
    Vec2 window{400 / k.map.scale_x + k.map.x0, 225 / k.map.scale_y + k.map.y0};
    for (bool down : {true, false}) {
      mouse(SDL_MOUSEMOTION, window);
      mouse(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, window);
      ASSERT_TRUE(pump_events(w, k.map));
      w.step();
    }
    EXPECT_EQ(probe->got, std::vector<std::string>{"i:1"});
    EXPECT_EQ(w.input().pointer_screen(), (Vec2{400, 225}));
    // The next case puts its button on the same spot, so this one is taken out of the way.
    b->object().set_active(false);
  }
}

TEST_F(Pump, DraggingASliderFollowsThePointer) {
  auto* s = add<Slider>({0, 0}, {200, 20});  // pixels 540..740
  s->on_value_changed.push_back(MethodBinding::to(*probe, "take"));
  mouse(SDL_MOUSEMOTION, {560, 360});
  mouse(SDL_MOUSEBUTTONDOWN, {560, 360});
  frame();
  // The bar starts at pixel 540 and is 200 long: (560 - 540) / 200 = 0.1, and 690 gives 0.75.
  // Pixel 900 would give 1.8 and is held at 1.
  EXPECT_NEAR(s->value, 0.1f, 1e-4);
  mouse(SDL_MOUSEMOTION, {690, 365});
  frame();
  EXPECT_NEAR(s->value, 0.75f, 1e-4);
  mouse(SDL_MOUSEMOTION, {900, 300});  // past the end, off the bar: still held
  frame();
  EXPECT_EQ(s->value, 1.0f);
  mouse(SDL_MOUSEBUTTONUP, {900, 300});
  frame();
  mouse(SDL_MOUSEMOTION, {560, 360});  // released: moving no longer drags
  frame();
  EXPECT_EQ(s->value, 1.0f);
  // One report for each change: neither the release nor the motion after it adds an entry.
  EXPECT_EQ(probe->got, (std::vector<std::string>{"f:0.10", "f:0.75", "f:1.00"}));
}

TEST_F(Pump, TypingGoesToTheFocusedFieldOnly) {
  auto* f = add<InputField>({0, 0}, {200, 40});
  f->on_value_changed.push_back(MethodBinding::to(*probe, "take"));
  f->on_end_edit.push_back(MethodBinding::to(*probe, "take_end"));
  text("忽略");  // nothing has focus
  frame();
  EXPECT_EQ(f->text, "");
  EXPECT_FALSE(SDL_IsTextInputActive());

  click(px({0, 0}));
  ASSERT_TRUE(f->focused());
  // The pump runs before the step within a frame, so focus changed by a step shows in SDL's text
  // input after the next pump.
  frame();
  EXPECT_TRUE(SDL_IsTextInputActive());  // the pump follows the focus
  text("你好");
  text("a");
  // Letter keys belong to the field while it takes text, not to the game's shortcuts.
  key(SDLK_q, true);
  frame();
  EXPECT_EQ(f->text, "你好a");
  EXPECT_FALSE(w.input().key_down("Q"));
  key(SDLK_q, false);
  // One Backspace removes a whole character, though each of these Chinese ones is three bytes long
  // in UTF-8.
  key(SDLK_BACKSPACE, true);
  frame();
  EXPECT_EQ(f->text, "你好");
  key(SDLK_BACKSPACE, true, true);  // held down: the repeat deletes again
  frame();
  EXPECT_EQ(f->text, "你");
  key(SDLK_BACKSPACE, false);
  key(SDLK_RETURN, true);
  frame();
  EXPECT_FALSE(f->focused());
  frame();
  EXPECT_FALSE(SDL_IsTextInputActive());
  key(SDLK_RETURN, false);
  key(SDLK_q, true);  // with no field focused the key is the game's again
  frame();
  EXPECT_TRUE(w.input().key_down("Q"));
  // The two texts typed in one frame come as a single change, "你好a", and the end of editing
  // follows the last change.
  EXPECT_EQ(probe->got, (std::vector<std::string>{"s:你好a", "s:你好", "s:你", "end s:你"}));
}

TEST_F(Pump, PickingADropdownEntry) {
  auto* d = add<Dropdown>({0, 100}, {160, 30});
  d->options = {"简单", "普通", "困难"};
  d->on_value_changed.push_back(MethodBinding::to(*probe, "take"));
  click(px({0, 100}));
  ASSERT_TRUE(d->expanded());
  // Entries count from 0, so 2 is the third. The rectangle is already in screen pixels and needs
  // no px().
  click(d->option_rect_screen(w, 2).center());
  EXPECT_FALSE(d->expanded());
  EXPECT_EQ(d->value, 2);
  EXPECT_EQ(probe->got, std::vector<std::string>{"i:2"});
}

TEST_F(Pump, KeysUseTheEngineNames) {
  struct Case {
    SDL_Keycode key;
    const char* name;
  } cases[] = {
      {SDLK_ESCAPE, "Escape"}, {SDLK_SPACE, "Space"}, {SDLK_RETURN, "Return"}, {SDLK_KP_ENTER, "Return"},
      {SDLK_BACKSPACE, "Backspace"}, {SDLK_q, "Q"}, {SDLK_e, "E"}, {SDLK_w, "W"}, {SDLK_a, "A"},
      {SDLK_s, "S"}, {SDLK_d, "D"}, {SDLK_z, "Z"}, {SDLK_0, "0"}, {SDLK_9, "9"}, {SDLK_KP_0, "0"},
      {SDLK_KP_5, "5"}, {SDLK_LEFTBRACKET, "["}, {SDLK_RIGHTBRACKET, "]"}, {SDLK_UP, "Up"},
      {SDLK_DOWN, "Down"}, {SDLK_LEFT, "Left"}, {SDLK_RIGHT, "Right"}, {SDLK_F1, ""}, {SDLK_LSHIFT, ""},
  };
  // Keypad Enter and digits share the main keys' names; a key the game has no name for gives an
  // empty string.
  for (const Case& k : cases) EXPECT_EQ(key_name(k.key), k.name) << SDL_GetKeyName(k.key);

  key(SDLK_ESCAPE, true);
  frame();
  EXPECT_TRUE(w.input().key_down("Escape"));
  key(SDLK_ESCAPE, true, true);  // a repeat is not a new press
  frame();
  // key_down holds only for the frame of the press, while key_held lasts until the release.
  EXPECT_FALSE(w.input().key_down("Escape"));
  EXPECT_TRUE(w.input().key_held("Escape"));
  key(SDLK_ESCAPE, false);
  frame();
  EXPECT_TRUE(w.input().key_up("Escape"));
}

TEST_F(Pump, ClosingTheWindowEndsTheLoop) {
  EXPECT_TRUE(frame());
  SDL_Event e{};
  e.type = SDL_QUIT;
  push(e);
  EXPECT_FALSE(frame());
  // Cleared so that nothing of the quit event remains in the union when the window event is filled
  // in.
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  push(e);
  EXPECT_FALSE(frame());
}

}  // namespace
}  // namespace lb::desktop
