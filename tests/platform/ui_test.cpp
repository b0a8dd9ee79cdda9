/*
 * Drives a World frame by frame with made-up pointer, key and text input and checks which widget
 * reacts and what its bindings pass on. A UiProbe is the target of those bindings: its methods
 * append strings to one log, which the tests compare with an expected list, so the order, the
 * number and the type of the calls all count. Rig builds a world, a probe and widgets under a
 * canvas, and input pushed into it takes effect when the next frame runs. A click needs two
 * frames, one for the press and one for the release. The last tests read Input without widgets,
 * then load the same bindings from JSON content.
 */
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {
namespace {

// Records every call as "kind:value" so tests can see what type a binding passed.
std::string describe(const Value& v) {
  // Used by the float branch alone; %g drops trailing zeros, so 10.0f reads "f:10" and 2.5f reads
  // "f:2.5".
  char buf[64];
  // get_if matches the exact alternative held, so a toggle that passed int 1 instead of true would
  // log "i:1" and fail against "b:1".
  if (auto* b = std::get_if<bool>(&v)) return std::string("b:") + (*b ? "1" : "0");
  if (auto* i = std::get_if<int>(&v)) return "i:" + std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) { std::snprintf(buf, sizeof buf, "f:%g", *f); return buf; }
  if (auto* s = std::get_if<std::string>(&v)) return "s:" + *s;
  // The ref is tested before it is followed, because its object may have been destroyed since the
  // value was made.
  if (auto* o = std::get_if<ObjectRef>(&v)) return "o:" + (*o ? (*o)->name() : std::string("gone"));
  // Reached when the value holds none of the types above, as with a binding that has no argument
  // and whose event supplies none.
  return "none";
}

// Target for the bindings under test. The three methods share one log, so calls made through
// different methods can be checked for their order too.
class UiProbe : public Component {
  LB_COMPONENT(UiProbe)
 public:
  std::vector<std::string> got;
  void take(Value v) { got.push_back(describe(v)); }
  // The prefix keeps the end of an edit apart from a value change carrying the same text: "end
  // s:hi" against "s:hi".
  void take_end(Value v) { got.push_back("end " + describe(v)); }
  // Takes a plain int rather than a Value, so a binding to it has to unpack its argument for a
  // typed parameter.
  void take_int(int v) { got.push_back("int " + std::to_string(v)); }
  // Bindings find methods by these strings, both in MethodBinding::to and in the JSON of the
  // content test, so renaming one here means renaming it there.
  static void reflect(TypeBuilder& b) {
    b.method("take", &UiProbe::take).method("take_end", &UiProbe::take_end).method("take_int", &UiProbe::take_int);
  }
};
LB_REGISTER(UiProbe)

using Log = std::vector<std::string>;

// 1280x720 with the default reference height: one canvas unit is one pixel and
// canvas (0, 0) is screen (640, 360).
struct Rig {
  // Must stay declared before probe: members are initialised in declaration order, and probe is
  // created inside this world.
  World w;
  UiProbe* probe = w.create("Probe")->add_component<UiProbe>();

  // Makes a separate top-level canvas on each call, so a test that wants two widgets on one canvas
  // has to keep the returned object.
  Object* canvas(int order = 0) {
    Object* o = w.create("Canvas");
    o->add_component<Canvas>()->sort_order = order;
    return o;
  }
  template <class T>
  T* add(Object* parent, Vec2 pos, Vec2 size = {100, 30}) {
    // The position is relative to the parent and marks the widget's centre. At (0, 0) on a canvas,
    // the default 100x30 covers screen x 590..690 and y 345..375.
    Object* o = w.create("W", parent);
    o->transform().set_position(pos);
    T* t = o->add_component<T>();
    t->size = size;
    return t;
  }
  // A button that reports its id when clicked.
  Button* button(Object* parent, int id, Vec2 pos = {}) {
    Button* b = add<Button>(parent, pos);
    // The id is stored in the binding as an int, so a click on button 1 logs "i:1".
    b->on_click.push_back(MethodBinding::to(*probe, "take", id));
    return b;
  }
  // Canvas y grows upwards and screen y downwards, hence the minus: canvas (300, 200) is screen
  // (940, 160). Holds just for the 1280x720 set-up described above.
  Vec2 at(Vec2 canvas_pos) const { return {640 + canvas_pos.x, 360 - canvas_pos.y}; }
  void click(const Widget& widget) {
    // This only queues the click. The press lands in the first of the two frames and the release
    // in the second, which is when on_click runs.
    w.ui().click(w, widget);
    w.run_frames(2);
  }
  // Unlike click, this aims at a place and not at a widget, so it also serves for taps on empty
  // space.
  void tap(Vec2 canvas_pos) {
    w.input().tap(at(canvas_pos));
    w.run_frames(2);
  }
};

// Classes with no type of their own, sharing their base's: what makes a canvas or a widget
// is the class, not the type.
struct TextOfItsOwn : Text {};
struct ProbeOfItsOwn : UiProbe {};

// Attaching a canvas or a widget under a canvas marks the tree changed; anything else does
// not, whatever kinds were attached before it.
TEST(Ui, OnlyCanvasesAndWidgetsMarkTheirTreeChangedWhateverCameBefore) {
  // A way to attach one component, and whether doing so under a canvas must raise the world's
  // ui_version.
  struct Kind {
    const char* name;
    Component* (*add)(Object*);
    bool ui;
  };
  // The lambdas spell out their return type because a lambda returning Text* would not convert to
  // a pointer to a function returning Component*.
  const Kind kinds[] = {
      {"text", [](Object* o) -> Component* { return o->add_component<Text>(); }, true},
      {"probe", [](Object* o) -> Component* { return o->add_component<UiProbe>(); }, false},
      {"a text class of its own", [](Object* o) -> Component* { return o->add_component<TextOfItsOwn>(); }, true},
      {"a probe class of its own", [](Object* o) -> Component* { return o->add_component<ProbeOfItsOwn>(); }, false},
      {"button", [](Object* o) -> Component* { return o->add_component<Button>(); }, true},
      {"sprite", [](Object* o) -> Component* { return o->add_component<SpriteRenderer>(); }, false},
      {"canvas", [](Object* o) -> Component* { return o->add_component<Canvas>(); }, true},
  };
  Rig r;
  Object* top = r.canvas();
  // Each kind after each other kind, twice over.
  for (int round = 0; round < 2; ++round)
    for (const Kind& before : kinds)
      for (const Kind& k : kinds) {
        SCOPED_TRACE(std::string(before.name) + " then " + k.name);
        // Goes on an object of its own, so the attach measured below differs from the others only
        // in what was attached before it.
        before.add(r.w.create("before", top));
        Object* o = r.w.create("o", top);
        // Read after the object is created, so the comparison covers the attach alone and not the
        // making of the object.
        const uint64_t v = r.w.ui_version();
        k.add(o);
        // Asks only that the version grows; by how much is left open.
        if (k.ui) EXPECT_GT(r.w.ui_version(), v);
        else EXPECT_EQ(r.w.ui_version(), v);
      }
  // A canvas of its own makes its tree a canvas tree.
  Object* lone = r.w.create("lone");
  lone->add_component<Canvas>();
  // The child is made while it is still a plain object, and the version is read after that, so the
  // growth must come from the text class attached last.
  Object* child = r.w.create("child", lone);
  const uint64_t v = r.w.ui_version();
  child->add_component<TextOfItsOwn>();
  EXPECT_GT(r.w.ui_version(), v);
}

TEST(Ui, RectMapsCanvasUnitsToPixels) {
  Rig r;
  r.w.set_screen_size(1280, 720);
  Object* c = r.canvas();
  c->get<Canvas>()->reference_height = 360;  // two pixels a unit
  Image* img = r.add<Image>(c, {100, 50});
  img->object().transform().set_local_scale({2, 1, 1});
  // 720 pixels over 360 units gives 2 pixels a unit. The centre (100, 50) lands on (640 + 200, 360
  // - 100) = (840, 260). The width is 100 * scale 2 * 2 = 400 and the height 30 * 2 = 60, so the
  // top left corner is (640, 230).
  EXPECT_EQ(img->rect_screen(r.w), (Rect{640, 230, 400, 60}));
  EXPECT_EQ(Ui::screen_point(r.w, *img), (Vec2{840, 260}));
}

// A pointer script over one button at canvas (0, 0): each step is applied, then a frame runs.
struct PointerStep {
  // PressRelease puts both edges into a single frame, while Press and Release each take a frame of
  // their own.
  enum { Press, Move, Release, PressRelease, PressLeave } what;  // PressLeave: press, then move away
  // Where the pointer goes before the step's button events. For PressLeave it is the place of the
  // press, not where the frame ends.
  bool on_button;
};

TEST(Ui, ButtonFiresOnPressAndReleaseOverItWhileInteractable) {
  using S = PointerStep;
  struct Case {
    const char* label;
    bool interactable;
    std::vector<S> steps;
    Log expected;
  } cases[] = {
      {"click", true, {{S::Press, true}, {S::Release, true}}, {"i:1"}},
      {"press and release in one frame", true, {{S::PressRelease, true}}, {"i:1"}},
      {"two clicks", true, {{S::Press, true}, {S::Release, true}, {S::Press, true}, {S::Release, true}}, {"i:1", "i:1"}},
      {"not interactable", false, {{S::Press, true}, {S::Release, true}}, {}},
      {"released elsewhere", true, {{S::Press, true}, {S::Move, false}, {S::Release, false}}, {}},
      {"pressed elsewhere, released over it", true, {{S::Press, false}, {S::Move, true}, {S::Release, true}}, {}},
      {"dragged off and back", true, {{S::Press, true}, {S::Move, false}, {S::Move, true}, {S::Release, true}}, {"i:1"}},
      {"left in the frame it was pressed, released over it", true, {{S::PressLeave, true}, {S::Move, true}, {S::Release, true}}, {"i:1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new world for each case, so no held pointer or log entry carries over.
    Rig r;
    Button* b = r.button(r.canvas(), 1);
    b->interactable = c.interactable;
    Input& in = r.w.input();
    for (const S& s : c.steps) {
      // The move is queued ahead of the button events, so a press or release counts at the new
      // place. (300, 200) is well outside the button, which reaches 50 units sideways and 15 up
      // and down.
      in.push_pointer_move(r.at(s.on_button ? Vec2{0, 0} : Vec2{300, 200}));
      if (s.what == S::Press || s.what == S::PressRelease || s.what == S::PressLeave) in.push_pointer_button(true);
      // By the end of this frame the pointer is already away, yet the press must still belong to
      // the button it went down on.
      if (s.what == S::PressLeave) in.push_pointer_move(r.at({300, 200}));
      if (s.what == S::Release || s.what == S::PressRelease) in.push_pointer_button(false);
      r.w.step();
    }
    EXPECT_EQ(r.probe->got, c.expected);
    // Every script ends with a release, so no widget may still hold the press, also where nothing
    // fired.
    EXPECT_EQ(r.w.ui().pressed(), nullptr);
  }
}

TEST(Ui, ScriptedClickLandsOverTheNextTwoFrames) {
  Rig r;
  Button* b = r.button(r.canvas(), 1);
  r.w.ui().click(r.w, *b);
  r.w.step();
  // After the press frame the button is held but has not fired; the log fills in the release
  // frame.
  EXPECT_EQ(r.w.ui().pressed(), b);
  EXPECT_TRUE(r.w.ui().pointer_over_ui());
  EXPECT_TRUE(r.probe->got.empty());
  r.w.step();
  EXPECT_EQ(r.probe->got, Log{"i:1"});
  EXPECT_EQ(r.w.ui().pressed(), nullptr);
}

TEST(Ui, BindingsRunInOrderAndSkipGoneTargets) {
  Rig r;
  UiProbe* other = r.w.create("Other")->add_component<UiProbe>();
  Button* b = r.button(r.canvas(), 1);
  // Put in front of the existing binding, so the list no longer matches the order in which the
  // bindings were added.
  b->on_click.insert(b->on_click.begin(), MethodBinding::to(*other, "take", 0));
  b->on_click.push_back(MethodBinding::to(*r.probe, "take_int", 2));
  // The empty {} is the argument, and a button click supplies no value of its own, so the probe
  // logs "none".
  b->on_click.push_back(MethodBinding{r.probe->object().ref(), "", "take", {}, false});  // first with the method
  r.click(*b);
  EXPECT_EQ(other->got, Log{"i:0"});
  EXPECT_EQ(r.probe->got, (Log{"i:1", "int 2", "none"}));

  r.w.destroy(&other->object());
  // The destroyed target's binding stays in on_click; this frame runs before the next click so
  // that the click meets a target already gone.
  r.w.step();
  r.probe->got.clear();
  r.click(*b);
  // The dead binding is first in the list, so this also shows that skipping it does not stop the
  // ones behind it.
  EXPECT_EQ(r.probe->got, (Log{"i:1", "int 2", "none"}));
}

TEST(Ui, TopmostWidgetTakesTheTap) {
  struct Case {
    const char* label;
    std::function<void(Rig&)> build;  // widgets over canvas (0, 0); buttons report their id
    Log expected;
    // Checked apart from the log, because an empty log has two meanings: a transparent image takes
    // the tap and gives true, bare canvas gives false.
    bool over_ui;
  } cases[] = {
      {"higher canvas order, made first",
       [](Rig& r) { r.button(r.canvas(5), 1); r.button(r.canvas(0), 2); }, {"i:1"}, true},
      {"higher canvas order, made last",
       [](Rig& r) { r.button(r.canvas(0), 1); r.button(r.canvas(5), 2); }, {"i:2"}, true},
      {"later sibling over earlier",
       [](Rig& r) { Object* c = r.canvas(); r.button(c, 1); r.button(c, 2); }, {"i:2"}, true},
      {"later sibling over an earlier one's child",
       [](Rig& r) {
         // Drawing goes through a widget's children before its next sibling: 1, then 11, then 2.
         // Button 2 is therefore on top although 11 is nested deeper.
         Object* c = r.canvas();
         Button* a = r.button(c, 1);
         r.button(&a->object(), 11);
         r.button(c, 2);
       }, {"i:2"}, true},
      {"child over its parent",
       [](Rig& r) { Button* a = r.button(r.canvas(), 1); r.button(&a->object(), 11); }, {"i:11"}, true},
      {"transparent image blocks the button under it",
       [](Rig& r) {
         Object* c = r.canvas();
         r.button(c, 1);
         // Alpha 0 hides the image but does not take it out of the hit test; clearing
         // raycast_target, as in the next case, does.
         r.add<Image>(c, {0, 0})->color = {1, 1, 1, 0};
       }, {}, true},
      {"image that is no raycast target lets it through",
       [](Rig& r) {
         Object* c = r.canvas();
         r.button(c, 1);
         r.add<Image>(c, {0, 0})->raycast_target = false;
       }, {"i:1"}, true},
      {"inactive button on top lets it through",
       [](Rig& r) {
         Object* c = r.canvas();
         r.button(c, 1);
         r.button(c, 2)->object().set_active(false);
       }, {"i:1"}, true},
      {"label on a button presses the button",
       [](Rig& r) { Button* a = r.button(r.canvas(), 1); r.add<Text>(&a->object(), {0, 0}); }, {"i:1"}, true},
      {"blocked by a higher canvas's panel",
       [](Rig& r) { r.button(r.canvas(0), 1); r.add<Image>(r.canvas(1), {0, 0}, {500, 500}); }, {}, true},
      {"inactive canvas",
       [](Rig& r) {
         r.button(r.canvas(0), 1);
         // Order 9 would put this canvas above the other one if it were active.
         Object* hidden = r.canvas(9);
         r.button(hidden, 3);
         hidden->set_active(false);
       }, {"i:1"}, true},
      {"nothing there", [](Rig& r) { r.button(r.canvas(), 1, {300, 0}); }, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r;
    c.build(r);
    r.w.input().tap(r.at({0, 0}));
    r.w.step();
    // Read in the press frame, when game code would decide whether the tap is its own; the click
    // itself is complete one frame later.
    EXPECT_EQ(r.w.ui().pointer_over_ui(), c.over_ui);
    r.w.step();
    EXPECT_EQ(r.probe->got, c.expected);
  }
}

// The hover is read every frame while the pointer rests: whatever changed in the trees
// since the last frame counts at once. Two buttons over canvas (0, 0), "top" over "low",
// and one more ("spare") drawn nowhere until a case moves it in.
TEST(Ui, HoverFollowsEveryChangeToTheTreesBetweenFrames) {
  struct Case {
    const char* label;
    // Edits the trees between two frames. The pointer is not touched, so a different hover can
    // come only from the edit.
    std::function<void(Rig&, Object* canvas, Button* top, Button* low, Button* spare)> change;
    const char* hovered;  // the button's name, or "" for none
  } cases[] = {
      {"nothing changes", [](Rig&, Object*, Button*, Button*, Button*) {}, "top"},
      {"top switched off", [](Rig&, Object*, Button* t, Button*, Button*) { t->object().set_active(false); }, "low"},
      {"top's component disabled", [](Rig&, Object*, Button* t, Button*, Button*) { t->enabled = false; }, "low"},
      {"top destroyed", [](Rig& r, Object*, Button* t, Button*, Button*) { r.w.destroy(&t->object()); }, "low"},
      {"top no raycast target", [](Rig&, Object*, Button* t, Button*, Button*) { t->raycast_target = false; }, "low"},
      {"top moved away", [](Rig&, Object*, Button* t, Button*, Button*) { t->transform().set_position({300, 0, 0}); },
       "low"},
      {"top taken out of the canvas",
       [](Rig& r, Object*, Button* t, Button*, Button*) { t->object().set_parent(r.w.create("Elsewhere")); }, "low"},
      {"top made a child of low: still drawn after it",
       [](Rig&, Object*, Button* t, Button* l, Button*) { t->object().set_parent(&l->object()); }, "top"},
      {"low made a child of top: now over it",
       [](Rig&, Object*, Button* t, Button* l, Button*) { l->object().set_parent(&t->object()); }, "low"},
      {"spare moved into the canvas",
       [](Rig&, Object* c, Button*, Button*, Button* s) { s->object().set_parent(c); }, "spare"},
      {"a new button made on top", [](Rig& r, Object* c, Button*, Button*, Button*) {
         r.button(c, 9)->object().set_name("new");
       }, "new"},
      {"a widget added to a new child of top",
       [](Rig& r, Object*, Button* t, Button*, Button*) {
         Object* o = r.w.create("new", &t->object());
         o->add_component<Image>();
       }, "new"},
      {"the canvas switched off", [](Rig&, Object* c, Button*, Button*, Button*) { c->set_active(false); }, ""},
      {"the canvas switched off and on", [](Rig&, Object* c, Button*, Button*, Button*) {
         // Both switches happen between two frames, so the canvas must end up as if it had not
         // been touched.
         c->set_active(false);
         c->set_active(true);
       }, "top"},
      {"a canvas put on top's object: it draws on its own, later",
       [](Rig&, Object*, Button* t, Button*, Button*) { t->object().add_component<Canvas>()->sort_order = -1; },
       "low"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r;
    Object* canvas = r.canvas();
    Button* low = r.button(canvas, 1);
    low->object().set_name("low");
    Button* top = r.button(canvas, 2);
    top->object().set_name("top");
    // Its parent has no canvas, so it is not drawn or hit, although its position matches the
    // others. Once moved in, it becomes the canvas's last child and lies on top.
    Button* spare = r.button(r.w.create("Offstage"), 3);
    spare->object().set_name("spare");
    r.w.input().push_pointer_move(r.at({0, 0}));
    r.w.step();
    // Fatal, because a case proves nothing unless top was hovered before the change.
    ASSERT_EQ(r.w.ui().hovered(), top);
    c.change(r, canvas, top, low, spare);
    r.w.step();
    Widget* h = r.w.ui().hovered();
    EXPECT_EQ(h ? h->object().name() : std::string(), c.hovered);
    // The drawn list agrees with the hover: the hovered widget is drawn last of those there.
    std::vector<Widget*> drawn = r.w.ui().draw_order(r.w);
    // Spare belongs in the draw list in the one case that moves it into the canvas, and must be
    // missing from it in the others.
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), spare) != drawn.end(), std::string(c.hovered) == "spare");
  }
}

TEST(Ui, ToggleFlipsAndReportsTheState) {
  Rig r;
  Toggle* t = r.add<Toggle>(r.canvas(), {0, 0});
  // No argument is given here, so the probe receives the value the event supplies, the toggle's
  // new state as a bool.
  t->on_value_changed.push_back(MethodBinding::to(*r.probe, "take"));
  r.click(*t);
  r.click(*t);
  EXPECT_FALSE(t->is_on);
  EXPECT_EQ(r.probe->got, (Log{"b:1", "b:0"}));
}

TEST(Ui, SliderFollowsThePressedPointerAndReportsFloats) {
  Rig r;
  // 200 wide at canvas (0, 0): screen x 540..740.
  Slider* s = r.add<Slider>(r.canvas(), {0, 0}, {200, 20});
  s->max_value = 10;
  s->on_value_changed.push_back(MethodBinding::to(*r.probe, "take"));
  Input& in = r.w.input();
  // Runs a frame per move, so each position is seen on its own instead of just the last one.
  auto move = [&](float x) { in.push_pointer_move({x, 360}); r.w.step(); };
  in.push_pointer_move({590, 360});
  in.push_pointer_button(true);
  r.w.step();
  // The pointer is 50 pixels into a track of 200, a quarter of the range 0..10, and the press
  // alone sets the value without a drag.
  EXPECT_EQ(s->value, 2.5f);
  // (690 - 540) / 200 * 10 = 7.5.
  move(690);
  move(900);  // past the end: clamped
  move(900);  // no change, no call
  // Left of the track, so the value is clamped to the minimum, 0.
  move(100);
  in.push_pointer_button(false);
  r.w.step();
  move(640);  // released: the slider no longer follows
  EXPECT_EQ(s->value, 0.0f);
  EXPECT_EQ(r.probe->got, (Log{"f:2.5", "f:7.5", "f:10", "f:0"}));

  r.probe->got.clear();
  s->whole_numbers = true;
  // (592 - 540) / 200 * 10 = 2.6. Press and release share one frame here, and the value must still
  // be taken.
  in.push_pointer_move({592, 360});  // 2.6 rounds to 3
  in.push_pointer_button(true);
  in.push_pointer_button(false);
  r.w.step();
  s->set_value(3);  // unchanged: silent
  // Clamped to 0, which differs from 3 and so is reported. Whole numbers still arrive as floats.
  s->set_value(-4);
  EXPECT_EQ(r.probe->got, (Log{"f:3", "f:0"}));
}

TEST(Ui, DropdownOpensPicksARowAndCloses) {
  Rig r;
  Object* c = r.canvas();
  Dropdown* d = r.add<Dropdown>(c, {0, 100}, {200, 30});
  d->options = {"easy", "normal", "hard", "insane"};
  d->on_value_changed.push_back(MethodBinding::to(*r.probe, "take"));
  // A button where the list's second row opens: the open list must cover it.
  r.button(c, 9, {0, 40});

  // With its centre at canvas y 100 the head spans screen y 245..275. Row i starts at head.y + 30
  // * (i + 1), so row 1 covers 305..335, right around the button at canvas (0, 40).
  Rect head = d->rect_screen(r.w);
  EXPECT_EQ(d->option_rect_screen(r.w, 0), (Rect{head.x, head.y + 30, 200, 30}));
  EXPECT_EQ(d->option_rect_screen(r.w, 2), (Rect{head.x, head.y + 90, 200, 30}));

  r.click(*d);
  // Fatal, since the row clicks below mean nothing while the list is closed.
  ASSERT_TRUE(d->expanded());
  r.w.ui().click_option(r.w, *d, 1);  // over the button: the list takes it
  r.w.run_frames(2);
  EXPECT_EQ(d->value, 1);
  EXPECT_FALSE(d->expanded());

  r.click(*d);
  r.w.ui().click_option(r.w, *d, 2);
  r.w.run_frames(2);
  EXPECT_EQ(d->value, 2);

  r.click(*d);
  r.w.ui().click_option(r.w, *d, 2);  // the same row again: no change, no call
  r.w.run_frames(2);

  r.click(*d);
  // The list spans canvas x -100..100, so this point misses both the head and the rows.
  r.tap({400, -200});  // elsewhere: closes and picks nothing
  EXPECT_FALSE(d->expanded());
  EXPECT_EQ(d->value, 2);
  // Four openings but two calls: picking the current row and closing from outside stay silent.
  // Button 9 would have logged "i:9".
  EXPECT_EQ(r.probe->got, (Log{"i:1", "i:2"}));
}

TEST(Ui, DropdownListSwallowsTheTapThatClosesIt) {
  Rig r;
  Object* c = r.canvas();
  Dropdown* d = r.add<Dropdown>(c, {0, 100}, {200, 30});
  d->options = {"a"};
  r.button(c, 9, {0, -100});
  // The first spot shows that the button under the tap does not fire, the second that the tap
  // counts as UI even where no widget lies.
  for (Vec2 spot : {Vec2{0, -100}, Vec2{500, -300}}) {  // over the button, over nothing
    r.click(*d);
    ASSERT_TRUE(d->expanded());
    r.w.input().tap(r.at(spot));
    r.w.step();
    EXPECT_TRUE(r.w.ui().pointer_over_ui());  // game code must not take it as a tap either
    r.w.step();
    EXPECT_FALSE(d->expanded());
  }
  EXPECT_TRUE(r.probe->got.empty());
}

// Adds a text field whose changes and end of edit both go to the probe. The Rig base is built
// first, so canvas() and probe are ready for the initialisers here, and c must stay declared
// before f.
struct FieldRig : Rig {
  Object* c = canvas();
  InputField* f = add<InputField>(c, {0, -100});
  FieldRig() {
    f->on_value_changed.push_back(MethodBinding::to(*probe, "take"));
    f->on_end_edit.push_back(MethodBinding::to(*probe, "take_end"));
  }
  void type(const std::string& s) {
    // The whole string goes in at once and is handled in one frame, so it gives at most one value
    // change, not one per character.
    w.input().push_text(s);
    w.step();
  }
  void key(const char* k) {
    w.input().push_key(k, true);
    // Released in the same frame, because a key still held would make the next push of the same
    // name a repeat and not a new press.
    w.input().push_key(k, false);
    w.step();
  }
};

TEST(Ui, InputFieldTypesWithinTheLimitAndBacksOverWholeCharacters) {
  FieldRig r;
  r.f->character_limit = 3;
  r.type("a");  // not focused yet
  EXPECT_EQ(r.f->text, "");
  r.click(*r.f);
  ASSERT_EQ(r.w.ui().focused(), r.f);
  // In UTF-8 the third character takes three bytes, so the text kept is 3 characters but 5 bytes.
  // The fourth is dropped, and what fits before it is kept.
  r.type("ab中文");  // the limit counts characters, not bytes
  EXPECT_EQ(r.f->text, "ab中");
  // Must remove all three bytes of the last character; taking one would leave broken UTF-8.
  r.key("Backspace");
  EXPECT_EQ(r.f->text, "ab");
  r.type("€x");
  // Return ends the edit: on_end_edit runs with the final text and the focus is dropped, so the
  // "z" below goes nowhere.
  r.key("Return");
  EXPECT_EQ(r.w.ui().focused(), nullptr);
  r.type("z");
  EXPECT_EQ(r.f->text, "ab€");
  EXPECT_EQ(r.probe->got, (Log{"s:ab中", "s:ab", "s:ab€", "end s:ab€"}));
}

TEST(Ui, InputFieldFiltersByContentType) {
  const struct {
    // The integer type keeps a minus at the front only and drops the dot, so "-1a2-3.5" becomes
    // "-1235". The decimal type keeps the first dot and drops later ones: "-1.2.3-" becomes
    // "-1.23".
    const char* type;
    const char* typed;
    const char* kept;
  } cases[] = {
      {"standard", "a\tb -1", "ab -1"},
      {"integer", "-1a2-3.5", "-1235"},
      {"decimal", "-1.2.3-", "-1.23"},
      {"decimal", "x.5", ".5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.typed);
    FieldRig r;
    r.f->content_type = c.type;
    r.click(*r.f);
    r.type(c.typed);
    EXPECT_EQ(r.f->text, c.kept);
  }
}

TEST(Ui, ClickingElsewhereEndsTheEdit) {
  FieldRig r;
  // Has no bindings, so the log shows the first field's events alone.
  InputField* g = r.add<InputField>(r.c, {0, 100});
  r.click(*r.f);
  r.type("hi");
  r.click(*g);  // focus moves: the first field ends its edit
  EXPECT_EQ(r.w.ui().focused(), g);
  r.type("x");
  r.tap({500, 0});  // empty space
  EXPECT_EQ(r.w.ui().focused(), nullptr);
  EXPECT_EQ(r.f->text, "hi");
  EXPECT_EQ(g->text, "x");
  EXPECT_EQ(r.probe->got, (Log{"s:hi", "end s:hi"}));
}

TEST(Input, KeyAndPointerEdgesOverFrames) {
  World w;
  Input& in = w.input();
  // Events pushed before one frame, and what key "Q" must read after it.
  struct Frame {
    std::function<void()> push;
    bool down, held, up;
  };
  // One world runs through the whole list, so each row starts from the key state the row before
  // left behind; the order matters.
  const Frame frames[] = {
      {[&] { in.push_key("q", true); }, true, true, false},  // lower case names the same key
      {[] {}, false, true, false},
      {[&] { in.push_key("Q", true); }, false, true, false},  // a repeat is no new press
      {[&] { in.push_key("Q", false); }, false, false, true},
      {[] {}, false, false, false},
      {[&] { in.push_key("Q", true); in.push_key("Q", false); }, true, false, true},
      {[] {}, false, false, false},
  };
  int n = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE(n++);
    f.push();
    w.step();
    EXPECT_EQ(in.key_down("Q"), f.down);
    EXPECT_EQ(in.key_held("Q"), f.held);
    EXPECT_EQ(in.key_up("Q"), f.up);
    // Not pushed in any row, so this catches events landing on the wrong key.
    EXPECT_FALSE(in.key_held("E"));
  }

  // One call queues both edges: the press shows in the next frame and the release in the one
  // after, with held already false there.
  in.tap({10, 20});
  in.push_text("ab");
  w.step();
  EXPECT_TRUE(in.pointer_down() && in.pointer_held() && !in.pointer_up());
  EXPECT_EQ(in.pointer_screen(), (Vec2{10, 20}));
  EXPECT_EQ(in.text(), "ab");
  w.step();
  EXPECT_TRUE(!in.pointer_down() && !in.pointer_held() && in.pointer_up());
  // Text lasts for a single frame; left in place, it would be typed again.
  EXPECT_EQ(in.text(), "");
  w.step();
  EXPECT_FALSE(in.pointer_up());
}

TEST(Input, PointerWorldGoesThroughTheMainCamera) {
  World w;
  Input& in = w.input();
  in.push_pointer_move({0, 0});
  w.step();
  EXPECT_EQ(in.pointer_world(), (Vec2{0, 0}));  // no camera: screen units
  Object* cam = w.create("Camera");
  // The size is half the visible height, so 10 units fill 720 pixels.
  cam->add_component<Camera>()->size = 5;  // 72 pixels a unit on 720
  cam->transform().set_position({10, 0, -10});
  in.push_pointer_move({640 - 72, 360 - 144});
  w.step();
  // 72 pixels left of the centre is one unit and 144 above it is two: (10 - 1, 0 + 2).
  EXPECT_EQ(in.pointer_world(), (Vec2{9, 2}));
}

TEST(Ui, BindingsLoadFromContent) {
  // Builds content with one template: a canvas with a button "Play", which carries the given
  // binding, and a sibling "Probe" to receive the call.
  auto content_with = [](const Json& button) {
    auto c = Content::empty();
    c->add_templates_json("menu.json", {{"Menu", {
        {"components", {{"Canvas", Json::object()}}},
        {"children", {
            {{"name", "Play"}, {"components", {{"Button", {{"on_click", Json::array({button})}}}}}},
            {{"name", "Probe"}, {"components", {{"UiProbe", Json::object()}}}},
        }},
    }}});
    c->finish();
    return c;
  };
  std::shared_ptr<Content> content = content_with({{"target", "Probe"}, {"component", "UiProbe"}, {"method", "take"}, {"arg", 7}});
  WorldOptions o;
  o.content = content;
  World w(o);
  Object* menu = w.instantiate("Menu", {});
  ASSERT_NE(menu, nullptr);
  w.ui().click(w, *menu->find_child("Play")->get<Button>());
  w.run_frames(2);
  // The target was given by name, and it must resolve to the child of this very instance.
  EXPECT_EQ(menu->find_child("Probe")->get<UiProbe>()->got, Log{"i:7"});

  // An object argument: a button hands over one of its widgets (its label), by path.
  {
    // No component is named here, so the method is looked up among those on the target object.
    auto c = content_with({{"target", "Probe"}, {"method", "take"}, {"arg", {{"object", "Play"}}}});
    WorldOptions oo;
    oo.content = c;
    World w2(oo);
    Object* m2 = w2.instantiate("Menu", {});
    Button* play = m2->find_child("Play")->get<Button>();
    w2.ui().click(w2, *play);
    w2.run_frames(2);
    EXPECT_EQ(m2->find_child("Probe")->get<UiProbe>()->got, Log{"o:Play"});
    // Writing the binding back must give the path form again, not the object it was resolved to.
    EXPECT_EQ(FieldTraits<MethodBinding>::write(play->on_click[0]).at("arg"), Json({{"object", "Play"}}));
  }

  // Bindings that must be refused. A null argument and the misspelt key "args" count as errors
  // too, rather than being read as no argument.
  const struct {
    Json binding;
    const char* error_mentions;
  } faults[] = {
      {{{"target", "Probe"}, {"method", "tkae"}}, "tkae"},
      {{{"target", "Nowhere"}, {"method", "take"}}, "Nowhere"},
      {{{"target", "Probe"}, {"component", "Button"}, {"method", "take"}}, "Button"},
      {{{"target", "Probe"}, {"method", "take"}, {"arg", nullptr}}, "arg"},
      {{{"target", "Probe"}, {"method", "take"}, {"args", 1}}, "args"},
      {{{"method", "take"}}, "target"},
      {{{"target", "Probe"}, {"method", "take"}, {"arg", {{"object", "Nowhere"}}}}, "Nowhere"},
      {{{"target", "Probe"}, {"method", "take"}, {"arg", {{"objekt", "Play"}}}}, "arg"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.binding.dump());
    try {
      // No world is made here, so the error has to come from loading the content and not from a
      // later click.
      content_with(f.binding);
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      // Checks that the message names the faulty part and leaves its wording free.
      EXPECT_NE(std::string(e.what()).find(f.error_mentions), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace lb
