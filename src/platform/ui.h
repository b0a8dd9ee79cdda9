#pragma once
// Retained screen widgets under a Canvas, and the Ui service that turns the frame's
// pointer and keyboard snapshot into clicks, drags and typing on them.
//
// Canvas units: origin at the screen centre, x right, y up, and one unit is
// screen_h / reference_height pixels, so a layout keeps its proportions at any height.
// A widget's rect is centred on its transform's world position read as canvas
// coordinates, sized by `size` times the transform's world scale.
//
// Taps go to the topmost raycast-target widget: highest Canvas sort_order first
// (equal orders: the later canvas), then the later in draw order, which is a
// depth-first pre-order walk of the canvas tree (later children over earlier ones).
// The hit widget hands the press to the nearest selectable widget at or above it,
// so a label on a button presses the button while an unrelated widget drawn over a
// button (even a transparent image) blocks it. An open dropdown's list covers the
// whole screen: a press outside its rows only closes it.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/resource_refs.h"
#include "platform/value.h"

namespace lb {

class World;
class Ui;

// A screen rectangle in pixels: top-left corner and size.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // Half-open, so rows that share an edge never both contain a point.
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool operator==(const Rect&) const = default;
};

// A method to call by name on a component of a target object, from content as
// {"target": "path", "component": "TypeName", "method": "name", "arg": 3}.
struct MethodBinding {
  Ref<Object> target;
  std::string component;  // type name; empty = the first component that has the method
  std::string method;
  Value arg;
  bool has_arg = false;

  static MethodBinding to(Component& c, std::string method);
  static MethodBinding to(Component& c, std::string method, Value arg);
  // Calls the method with the fixed argument, or with `event_value` when there is none.
  // A target that is gone, or lacks the method, does nothing.
  void invoke(World& world, const Value& event_value = {}) const;
  Component* find_component() const;
};

void invoke_all(World& world, const std::vector<MethodBinding>& bindings, const Value& event_value = {});

template <>
struct FieldTraits<MethodBinding> {
  static const char* type_name() { return "binding"; }
  static void read(MethodBinding& out, const Json& j, LoadContext& ctx);
  static Json write(const MethodBinding& b);
  static void hash(const MethodBinding& b, Hasher& h);
};

class Canvas : public Component {
  LB_COMPONENT(Canvas)
 public:
  int sort_order = 0;
  float reference_height = 720;
  static void reflect(TypeBuilder& b);

  float pixels_per_unit(const World& w) const;
  Vec2 to_screen(const World& w, Vec2 canvas) const;
  Vec2 to_canvas(const World& w, Vec2 screen) const;
};

class Widget : public Component {
 public:
  Vec2 size{100, 30};
  Color color{1, 1, 1, 1};
  bool raycast_target = true;
  static void reflect(TypeBuilder& b);

  Canvas* canvas() const;  // the nearest canvas at or above the widget
  Rect rect_screen(const World& w) const;
  // The same rect when the nearest canvas is already known.
  Rect rect_screen(const World& w, const Canvas& nearest) const;
};

// A widget that takes presses. `interactable` false still absorbs them.
class Selectable : public Widget {
 public:
  bool interactable = true;
  static void reflect(TypeBuilder& b);

 protected:
  friend class Ui;
  virtual void handle_press(Ui&, Vec2 /*screen*/) {}
  virtual void handle_drag(Ui&, Vec2 /*screen*/) {}
  virtual void handle_click(Ui&) {}
};

class Text : public Widget {
  LB_COMPONENT(Text)
 public:
  std::string text;
  float font_size = 24;
  std::string alignment = "center";  // left, center, right
  static void reflect(TypeBuilder& b);
};

class Image : public Widget {
  LB_COMPONENT(Image)
 public:
  PictureRef picture;
  float fill_amount = 1;
  bool fill_horizontal = false;
  static void reflect(TypeBuilder& b);
};

class Button : public Selectable {
  LB_COMPONENT(Button)
 public:
  std::vector<MethodBinding> on_click;
  static void reflect(TypeBuilder& b);

 protected:
  void handle_click(Ui&) override;
};

class Toggle : public Selectable {
  LB_COMPONENT(Toggle)
 public:
  bool is_on = false;
  std::vector<MethodBinding> on_value_changed;  // called with the new state (bool)
  static void reflect(TypeBuilder& b);

  void set_is_on(bool on);  // calls the bindings when the state changes

 protected:
  void handle_click(Ui&) override;
};

class Slider : public Selectable {
  LB_COMPONENT(Slider)
 public:
  float min_value = 0;
  float max_value = 1;
  float value = 0;
  bool whole_numbers = false;
  std::vector<MethodBinding> on_value_changed;  // called with the new value (float)
  static void reflect(TypeBuilder& b);

  // Clamps (and rounds for whole numbers); calls the bindings only on a change.
  void set_value(float v);
  void set_value_without_notify(float v);
  float normalized() const;  // 0..1 along the bar

 protected:
  void handle_press(Ui&, Vec2 screen) override;
  void handle_drag(Ui&, Vec2 screen) override;

 private:
  float clamp_value(float v) const;
};

class Dropdown : public Selectable {
  LB_COMPONENT(Dropdown)
 public:
  std::vector<std::string> options;
  int value = 0;
  std::vector<MethodBinding> on_value_changed;  // called with the new index (int)
  static void reflect(TypeBuilder& b);

  bool expanded() const;
  void set_expanded(bool e);
  // Row i of the open list: the dropdown's own size, stacked downwards from just below it.
  Rect option_rect_screen(const World& w, int i) const;
  int option_at(const World& w, Vec2 screen) const;  // -1 when no row is there
  void set_value(int v);  // clamped to the options; calls the bindings on a change

 protected:
  void handle_click(Ui&) override;
};

class InputField : public Selectable {
  LB_COMPONENT(InputField)
 public:
  std::string text;
  int character_limit = 0;                // characters, not bytes; 0 = no limit
  std::string content_type = "standard";  // standard, integer, decimal
  std::vector<MethodBinding> on_value_changed;  // called with the text
  std::vector<MethodBinding> on_end_edit;       // called with the text
  static void reflect(TypeBuilder& b);

  bool focused() const;
  // Appends what the limit and content type allow; true when anything was added.
  bool append(const std::string& utf8);
  bool backspace();  // removes the last character

 protected:
  void handle_click(Ui&) override;
  bool accepts(uint32_t code_point) const;
};

class Ui {
 public:
  explicit Ui(World& world) : world_(world) {}

  // Once a frame, right after the input snapshot.
  void process(World& world);

  Widget* pressed() const { return pressed_.get(); }
  Widget* hovered() const { return hovered_.get(); }
  bool pointer_over_ui() const { return over_ui_; }
  InputField* focused() const { return focused_.get(); }
  Dropdown* expanded_dropdown() const { return expanded_.get(); }

  // Gives focus (the previous field ends its edit); null just ends the current edit.
  void focus(InputField* field);
  void set_expanded(Dropdown* d);  // null closes the open list

  // Active widgets of active, enabled canvases, back to front.
  std::vector<Widget*> draw_order(const World& w) const;
  // The same into `out` (cleared first), so a caller drawing every frame keeps its buffer.
  void draw_order(const World& w, std::vector<Widget*>& out) const;
  // The topmost raycast-target widget at a screen point, ignoring any open list.
  Widget* raycast(const World& w, Vec2 screen) const;

  // Scripted clicks go through the pointer like a player's: they land over the next frames.
  static Vec2 screen_point(const World& w, const Widget& widget);
  void click(World& w, const Widget& widget);
  void click_option(World& w, const Dropdown& d, int i);

 private:
  // Every widget of the canvas's tree in draw order, switched on or not. The walk is
  // kept until a canvas tree changes (World::ui_version), so the hover test each
  // frame only reads rects.
  const std::vector<Widget*>& widgets_of(const World& w, const Canvas* c) const;
  // Drawn canvases, back to front, into canvases_.
  void visible_canvases(const World& w) const;
  static Selectable* handler_of(Widget* hit);
  void press(World& w, Vec2 at);
  void release(World& w, Vec2 at);
  void edit_focused(World& w);

  World& world_;
  Ref<Selectable> pressed_;
  int pressed_option_ = -1;  // the row pressed in the open list
  Ref<Widget> hovered_;
  Ref<InputField> focused_;
  Ref<Dropdown> expanded_;
  bool over_ui_ = false;
  bool press_on_ui_ = false;  // this frame's press landed on a widget or an open list
  struct CanvasWidgets {
    const Canvas* canvas;
    std::vector<Widget*> widgets;
  };
  mutable std::vector<CanvasWidgets> widgets_;
  mutable uint64_t widgets_version_ = ~uint64_t(0);
  mutable std::vector<Canvas*> canvases_;
};

}  // namespace lb
