/*
 * Turns the frame's input into presses, drags, clicks and typing on widgets, and passes the
 * results to game code through bindings that call component methods by name. Ui::process drives
 * it: a press picks a Selectable by raycast and keeps it in pressed_, and a release clicks it only
 * if the pointer still resolves to it. The widget then stores its new value and calls invoke_all,
 * which ends in World::call. Raycasting and drawing share widget lists kept per canvas until
 * World::ui_version changes. Handlers run in the middle of this, so state is settled before they
 * are called.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/world.h"

namespace lb {

namespace {

// Decodes one UTF-8 sequence at s[i]; advances i. Malformed bytes decode as themselves
// one at a time so a bad byte never swallows the text after it.
uint32_t next_code_point(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length: 0xE2 >> 4 is 0xE, so 3 bytes. A continuation byte
  // such as 0xA9 matches no pattern and gives 0.
  int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits, then each following byte adds six: C3 A9 starts as 3, and
  // (3 << 6) | 0x29 is 0xE9.
  uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) {
      // Moves past the lead byte only, so the byte that broke the sequence is decoded in its own
      // right by the next call.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += len;
  return cp;
}

// Counts the bytes that start a character by skipping continuation bytes (10xxxxxx), so C3 A9
// counts as one.
size_t count_characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void hash_value(const Value& v, Hasher& h) {
  // The alternative's index goes in first, so an int and a float with the same bits hash
  // differently and an empty value still leaves a mark.
  h.pod(uint64_t(v.index()));
  std::visit([&](const auto& x) {
    using T = std::decay_t<decltype(x)>;
    if constexpr (std::is_same_v<T, std::monostate>) {
    } else if constexpr (std::is_same_v<T, std::string>) {
      h.str(x);
    } else if constexpr (std::is_same_v<T, ObjectRef>) {
      // The serial stands in for the pointer, whose address would differ between runs; an empty
      // handle hashes as 0.
      h.pod(uint64_t(x ? x->serial() : 0));
    } else {
      h.pod(x);
    }
  }, v);
}

}  // namespace

// ---- bindings ----

MethodBinding MethodBinding::to(Component& c, std::string method) {
  // Keeps a handle and a type name rather than the component itself, which is looked up again at
  // each call. With two components of one type on the object, the first is the one called.
  MethodBinding b;
  b.target = c.object().ref();
  b.component = c.type().name;
  b.method = std::move(method);
  return b;
}

MethodBinding MethodBinding::to(Component& c, std::string method, Value arg) {
  MethodBinding b = to(c, std::move(method));
  b.arg = std::move(arg);
  // The flag, not the value, marks a fixed argument, so even an empty Value given here replaces
  // the event's value.
  b.has_arg = true;
  return b;
}

// A named component is returned even if it lacks the method; World::call then finds no such method
// and does nothing. The load check therefore tests for the method separately.
Component* MethodBinding::find_component() const {
  Object* o = target.get();
  if (!o) return nullptr;
  for (auto& c : o->components()) {
    if (component.empty() ? c->type().method(method) != nullptr : c->type().name == component)
      return c.get();
  }
  return nullptr;
}

void MethodBinding::invoke(World& world, const Value& event_value) const {
  if (Component* c = find_component()) world.call(c, method, has_arg ? arg : event_value);
}

void invoke_all(World& world, const std::vector<MethodBinding>& bindings, const Value& event_value) {
  // A handler may rewrite the list it was called from (a menu rebinding its buttons).
  std::vector<MethodBinding> copy = bindings;
  // Each target is resolved when its turn comes, so a handler that frees a later target merely
  // empties that later call.
  for (const auto& b : copy) b.invoke(world, event_value);
}

void FieldTraits<MethodBinding>::read(MethodBinding& out, const Json& j, LoadContext& ctx) {
  // Starts from a blank binding, so optional keys absent from the JSON do not keep values from an
  // earlier read.
  out = MethodBinding{};
  if (!j.is_object()) ctx.fail("expected a binding {\"target\", \"method\"}");
  for (auto& [k, v] : j.items())
    if (k != "target" && k != "component" && k != "method" && k != "arg")
      ctx.fail("a binding has no key '" + k + "'");
  if (!j.contains("target") || !j.at("target").is_string()) ctx.fail("a binding needs a \"target\" path");
  if (!j.contains("method") || !j.at("method").is_string() || j.at("method").get<std::string>().empty())
    ctx.fail("a binding needs a \"method\" name");
  out.method = j.at("method").get<std::string>();
  if (j.contains("component")) {
    if (!j.at("component").is_string()) ctx.fail("a binding's \"component\" is a type name");
    out.component = j.at("component").get<std::string>();
    // An empty name is accepted and means the same as leaving the key out: the first component
    // that has the method.
    if (!out.component.empty() && !TypeRegistry::find(out.component))
      ctx.fail("no component type named '" + out.component + "'");
  }
  if (j.contains("arg")) {
    const Json& a = j.at("arg");
    // The JSON number's own kind picks the alternative: 3 becomes an int and 3.0 a float. A whole
    // number that read_integer refuses does not fall back to float but ends in the error below.
    int i = 0;
    float f = 0;
    if (a.is_boolean()) out.arg = a.get<bool>();
    else if (a.is_number_integer() && !read_integer(a, i)) out.arg = i;
    else if (a.is_number_float() && !read_finite(a, f)) out.arg = f;
    else if (a.is_string()) out.arg = a.get<std::string>();
    else if (a.is_object() && a.size() == 1 && a.contains("object")) out.arg = ObjectRef{};
    else ctx.fail("a binding's \"arg\" is a number (a whole one within an int, or a finite one), a string, true/false or {\"object\": path}");
    out.has_arg = true;
  }
  // The target is read before the check below is queued, so the path's own fixup stands ahead of
  // it in the list.
  FieldTraits<Ref<Object>>::read(out.target, j.at("target"), ctx);
  // An object argument (a button handing over its own label) is a path like the target.
  if (auto* obj = std::get_if<ObjectRef>(&out.arg)) FieldTraits<Ref<Object>>::read(*obj, j.at("arg").at("object"), ctx);
  // Checked once the path is resolved, so a misspelt method fails at load, not at the click.
  MethodBinding* dst = &out;
  LoadContext* c = &ctx;
  // The key and object name are copied because they describe the field being read now. The binding
  // and the context are held by pointer, so both must stay where they are until the fixups have
  // run.
  std::string key = ctx.key(), object = ctx.object;
  ctx.fixups.push_back([dst, c, key, object] {
    if (!dst->target) return;  // the path's own fixup reports that
    if (!dst->find_component() || !dst->find_component()->type().method(dst->method)) {
      std::string who = dst->component.empty() ? "component" : dst->component;
      throw ContentError(c->file, object, key,
                         "the target '" + dst->target->name() + "' has no " + who + " with a method '" + dst->method + "'");
    }
    // A method with no argument description is not checked further, nor is a binding that passes
    // on the event's value.
    const MethodArg* param = dst->find_component()->type().method_arg(dst->method);
    if (!param || !dst->has_arg) return;
    bool text = std::holds_alternative<std::string>(dst->arg);
    // A text parameter needs a string, while a number parameter refuses only strings, so 3, 0.5
    // and true all pass.
    if ((param->param == MethodArg::text && !text) || (param->param == MethodArg::number && text))
      throw ContentError(c->file, object, key,
                         "'" + dst->method + "' takes " + (param->param == MethodArg::text ? "a string" : "a number") +
                             ", not the \"arg\" given");
    // When uses are being gathered, an argument that names something is noted with its prefix
    // joined on: prefix "a/" and argument "b" give "a/b".
    if (param->names != NameKind::none && c->uses)
      c->uses->push_back({param->names, param->prefix + std::get<std::string>(dst->arg), c->file, object, key + ".arg"});
  });
}

Json FieldTraits<MethodBinding>::write(const MethodBinding& b) {
  Json j = Json::object();
  j["target"] = FieldTraits<Ref<Object>>::write(b.target);
  if (!b.component.empty()) j["component"] = b.component;
  j["method"] = b.method;
  if (b.has_arg) {
    // Writes the kinds that read accepts; an empty value, a vector or a color adds no "arg" key.
    std::visit([&](const auto& x) {
      using T = std::decay_t<decltype(x)>;
      if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                    std::is_same_v<T, std::string>)
        j["arg"] = x;
      else if constexpr (std::is_same_v<T, ObjectRef>)
        j["arg"] = Json{{"object", FieldTraits<Ref<Object>>::write(x)}};
    }, b.arg);
  }
  return j;
}

void FieldTraits<MethodBinding>::hash(const MethodBinding& b, Hasher& h) {
  FieldTraits<Ref<Object>>::hash(b.target, h);
  h.str(b.component);
  h.str(b.method);
  h.pod(b.has_arg);
  hash_value(b.arg, h);
}

// ---- Canvas and Widget ----

void Canvas::reflect(TypeBuilder& b) {
  b.field("sort_order", &Canvas::sort_order).field("reference_height", &Canvas::reference_height);
}

float Canvas::pixels_per_unit(const World& w) const {
  // At a screen height of 1080 and a reference of 720 one unit is 1.5 pixels. A reference of zero
  // or less falls back to one pixel per unit instead of dividing by it.
  return reference_height > 0 ? w.screen_height() / reference_height : 1.0f;
}

Vec2 Canvas::to_screen(const World& w, Vec2 c) const {
  float k = pixels_per_unit(w);
  // Screen y grows downwards, so canvas y is subtracted. On 1920x1080 with 1.5 pixels per unit,
  // (100, 50) lands at (960 + 150, 540 - 75) = (1110, 465).
  return {w.screen_width() * 0.5f + c.x * k, w.screen_height() * 0.5f - c.y * k};
}

// The exact inverse of to_screen: (1110, 465) in that example comes back as (100, 50). A change to
// one needs the same change in the other.
Vec2 Canvas::to_canvas(const World& w, Vec2 s) const {
  float k = pixels_per_unit(w);
  return {(s.x - w.screen_width() * 0.5f) / k, (w.screen_height() * 0.5f - s.y) / k};
}

void Widget::reflect(TypeBuilder& b) {
  b.field("size", &Widget::size).field("color", &Widget::color).field("raycast_target", &Widget::raycast_target);
}

Canvas* Widget::canvas() const { return object().get_in_parent<Canvas>(); }

Rect Widget::rect_screen(const World& w) const {
  // A widget outside any canvas lays out as if under a default one.
  static const Canvas fallback;
  const Canvas* cv = canvas();
  return rect_screen(w, cv ? *cv : fallback);
}

Rect Widget::rect_screen(const World& w, const Canvas& cv) const {
  float k = cv.pixels_per_unit(w);
  Vec3 pos = transform().position();
  Vec3 sc = transform().scale();
  // The scale's sign is dropped because a mirrored widget would otherwise get a negative size, and
  // Rect::contains would never match. Size 100x30 at scale (-2, 1) and 1.5 pixels per unit gives
  // 300x45.
  float pw = size.x * std::fabs(sc.x) * k, ph = size.y * std::fabs(sc.y) * k;
  Vec2 c = cv.to_screen(w, pos.xy());
  return {c.x - pw * 0.5f, c.y - ph * 0.5f, pw, ph};
}

void Selectable::reflect(TypeBuilder& b) {
  // Each derived widget calls its base's reflect first; without it the inherited fields would be
  // missing from the type, and so from World::state_hash.
  Widget::reflect(b);
  b.field("interactable", &Selectable::interactable);
}

void Text::reflect(TypeBuilder& b) {
  Widget::reflect(b);
  b.field("text", &Text::text).field("font_size", &Text::font_size).field("alignment", &Text::alignment);
}

void Image::reflect(TypeBuilder& b) {
  Widget::reflect(b);
  b.field("picture", &Image::picture)
      .field("fill_amount", &Image::fill_amount)
      .field("fill_horizontal", &Image::fill_horizontal);
}

// ---- Button, Toggle ----

void Button::reflect(TypeBuilder& b) {
  Selectable::reflect(b);
  b.field("on_click", &Button::on_click);
}

// A click carries no value, so a binding without a fixed argument passes an empty Value, which
// value_as turns into the parameter type's default.
void Button::handle_click(Ui&) { invoke_all(world(), on_click); }

void Toggle::reflect(TypeBuilder& b) {
  Selectable::reflect(b);
  b.field("is_on", &Toggle::is_on).field("on_value_changed", &Toggle::on_value_changed);
  // World::call looks methods up by registered name, so this line is what lets a binding reach
  // set_is_on.
  b.method("set_is_on", &Toggle::set_is_on);
}

void Toggle::set_is_on(bool on) {
  // Stopping on an unchanged state also ends the loop when two toggles set each other through
  // their bindings. The new state is stored before the handlers run, so they read it.
  if (on == is_on) return;
  is_on = on;
  invoke_all(world(), on_value_changed, Value(on));
}

void Toggle::handle_click(Ui&) { set_is_on(!is_on); }

// ---- Slider ----

void Slider::reflect(TypeBuilder& b) {
  Selectable::reflect(b);
  b.field("min_value", &Slider::min_value)
      .field("max_value", &Slider::max_value)
      .field("value", &Slider::value)
      .field("whole_numbers", &Slider::whole_numbers)
      .field("on_value_changed", &Slider::on_value_changed);
  b.method("set_value", &Slider::set_value);
}

float Slider::clamp_value(float v) const {
  // The ends may be given in reverse, while std::clamp needs them in order.
  float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  v = std::clamp(v, lo, hi);
  // Rounding can step outside the range, so the result is clamped again to the whole numbers
  // inside it: in 0.5 to 3.5, the value 3.5 rounds to 4 and comes back to 3.
  if (whole_numbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

void Slider::set_value_without_notify(float v) { value = clamp_value(v); }

void Slider::set_value(float v) {
  v = clamp_value(v);
  // Compared after clamping, so dragging on past the end of the bar calls nothing more.
  if (v == value) return;
  value = v;
  invoke_all(world(), on_value_changed, Value(v));
}

float Slider::normalized() const {
  // Equal ends would divide by zero and read as 0. Reversed ends work: from 10 to 0, the value 2.5
  // gives -7.5 / -10 = 0.75.
  return max_value == min_value ? 0.0f : std::clamp((value - min_value) / (max_value - min_value), 0.0f, 1.0f);
}

// The value jumps to the pointer at once; Ui::process sends no drag in the frame of the press.
void Slider::handle_press(Ui& ui, Vec2 screen) { handle_drag(ui, screen); }

void Slider::handle_drag(Ui&, Vec2 screen) {
  Rect r = rect_screen(world());
  // The pointer may leave the bar during a drag, so the fraction is clamped. With the bar at x 100
  // and 200 wide, x 150 gives 0.25, which is 2 on a 0 to 8 slider.
  float t = r.w > 0 ? std::clamp((screen.x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
  set_value(min_value + t * (max_value - min_value));
}

// ---- Dropdown ----

void Dropdown::reflect(TypeBuilder& b) {
  Selectable::reflect(b);
  b.field("options", &Dropdown::options).field("value", &Dropdown::value).field("on_value_changed", &Dropdown::on_value_changed);
  b.method("set_value", &Dropdown::set_value);
}

// The open state lives in Ui as a single handle, so opening one dropdown closes whichever was open
// before.
bool Dropdown::expanded() const { return world().ui().expanded_dropdown() == this; }

void Dropdown::set_expanded(bool e) {
  Ui& ui = world().ui();
  if (e) ui.set_expanded(this);
  else if (expanded()) ui.set_expanded(nullptr);
}

Rect Dropdown::option_rect_screen(const World& w, int i) const {
  Rect r = rect_screen(w);
  // Pixel y grows downwards: for a dropdown at y 100 and 30 high, row 0 starts at 130 and row 1 at
  // 160.
  r.y += r.h * float(i + 1);
  return r;
}

int Dropdown::option_at(const World& w, Vec2 screen) const {
  for (int i = 0; i < int(options.size()); ++i)
    if (option_rect_screen(w, i).contains(screen)) return i;
  return -1;
}

void Dropdown::set_value(int v) {
  // With no options the clamp below would have the bounds 0 and -1, out of order.
  if (options.empty()) return;
  v = std::clamp(v, 0, int(options.size()) - 1);
  if (v == value) return;
  value = v;
  invoke_all(world(), on_value_changed, Value(v));
}

// Through the pointer this only opens: Ui::release sends no click while a list is open, and a
// press on an open dropdown's own head has already closed it in Ui::press.
void Dropdown::handle_click(Ui&) { set_expanded(!expanded()); }

// ---- InputField ----

void InputField::reflect(TypeBuilder& b) {
  Selectable::reflect(b);
  b.field("text", &InputField::text)
      .field("character_limit", &InputField::character_limit)
      .field("content_type", &InputField::content_type)
      .field("on_value_changed", &InputField::on_value_changed)
      .field("on_end_edit", &InputField::on_end_edit);
}

bool InputField::focused() const { return world().ui().focused() == this; }

bool InputField::accepts(uint32_t cp) const {
  if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) return false;  // control keys arrive as keys
  if (content_type == "integer" || content_type == "decimal") {
    if (cp >= '0' && cp <= '9') return true;
    // The answer depends on the text so far: a minus only comes first and a point only once, so
    // "-1.5" refuses a second point. append must therefore add each character before testing the
    // next.
    if (cp == '-') return text.empty();
    if (cp == '.' && content_type == "decimal") return text.find('.') == std::string::npos;
    return false;
  }
  return true;
}

bool InputField::append(const std::string& utf8) {
  bool changed = false;
  size_t n = count_characters(text);
  for (size_t i = 0; i < utf8.size();) {
    size_t start = i;
    uint32_t cp = next_code_point(utf8, i);
    // The limit counts the text already there: with a limit of 3 and "ab" in the field, typing
    // "cde" adds only "c".
    if (character_limit > 0 && n >= size_t(character_limit)) break;
    // A refused character is skipped without ending the run, so "1a2" typed into an integer field
    // adds "12".
    if (!accepts(cp)) continue;
    text.append(utf8, start, i - start);
    ++n;
    changed = true;
  }
  return changed;
}

bool InputField::backspace() {
  if (text.empty()) return false;
  // Steps back over continuation bytes to the lead byte, so a character goes whole: 61 C3 A9 is
  // cut at index 1 and leaves 61.
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
  return true;
}

void InputField::handle_click(Ui& ui) { ui.focus(this); }

// ---- Ui ----

void Ui::focus(InputField* field) {
  InputField* old = focused_.get();
  if (old == field) return;
  // Focus moves before on_end_edit is called, so the handlers see the new focus and may change it
  // again.
  focused_ = Ref<InputField>(field);
  if (old) invoke_all(old->world(), old->on_end_edit, Value(old->text));
}

void Ui::set_expanded(Dropdown* d) { expanded_ = Ref<Dropdown>(d); }

namespace {
// A destroyed object stays in the tree until the end of the frame; this drops it from drawing and
// hits at once.
bool drawable(const Object& o) { return !o.destroy_pending(); }

// Widgets below a canvas stop at another canvas, which draws them itself. Kept whether
// switched on or not: the enabled flags are read at each use.
void collect(Object* o, const Canvas* canvas, std::vector<Widget*>& out) {
  // An inactive object hides its whole subtree. Its own flag is enough, as the walk starts at a
  // canvas already known to be active and stops at the first inactive object.
  if (!o->active_self() || !drawable(*o)) return;
  // The whole component list is searched for another canvas before any widget is taken, since a
  // widget may sit ahead of the canvas on the same object.
  for (auto& c : o->components()) {
    if (auto* cv = dynamic_cast<const Canvas*>(c.get()); cv && cv != canvas) return;  // its own canvas
  }
  for (auto& c : o->components())
    if (auto* w = dynamic_cast<Widget*>(c.get())) out.push_back(w);
  for (Object* ch : o->children()) collect(ch, canvas, out);
}
}  // namespace

void Ui::visible_canvases(const World& w) const {
  // The list is one shared buffer, so nothing may call this again while walking it.
  canvases_.clear();
  for (Canvas* c : w.components_of<Canvas>()) {
    if (!c->enabled || !c->object().active() || !drawable(c->object())) continue;
    // By sort order, equal orders keeping their registry order.
    auto at = canvases_.end();
    while (at != canvases_.begin() && (*(at - 1))->sort_order > c->sort_order) --at;
    canvases_.insert(at, c);
  }
}

const std::vector<Widget*>& Ui::widgets_of(const World& w, const Canvas* c) const {
  // Any change of version drops the lists of all canvases, which also discards pointers to widgets
  // that have gone.
  if (widgets_version_ != w.ui_version()) {
    widgets_.clear();
    widgets_version_ = w.ui_version();
  }
  for (auto& e : widgets_)
    if (e.canvas == c) return e.widgets;
  // An entry is added even for a canvas without widgets, so it is not walked again. Adding one may
  // move the others: a returned reference holds only until the next call, and callers finish one
  // canvas before asking for another.
  widgets_.push_back({c, {}});
  collect(&c->object(), c, widgets_.back().widgets);
  return widgets_.back().widgets;
}

std::vector<Widget*> Ui::draw_order(const World& w) const {
  std::vector<Widget*> out;
  draw_order(w, out);
  return out;
}

void Ui::draw_order(const World& w, std::vector<Widget*>& out) const {
  out.clear();
  visible_canvases(w);
  for (Canvas* c : canvases_)
    for (Widget* wd : widgets_of(w, c))
      if (wd->enabled) out.push_back(wd);
}

Widget* Ui::raycast(const World& w, Vec2 screen) const {
  visible_canvases(w);
  // Both lists run back to front, so walking them in reverse makes the first match the topmost.
  for (auto c = canvases_.rbegin(); c != canvases_.rend(); ++c) {
    const std::vector<Widget*>& list = widgets_of(w, *c);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if ((*it)->enabled && (*it)->raycast_target && (*it)->rect_screen(w, **c).contains(screen)) return *it;
  }
  return nullptr;
}

// A disabled selectable is passed over and the search goes on upwards, but a non-interactable one
// is returned, so that it absorbs the press.
Selectable* Ui::handler_of(Widget* hit) {
  for (Object* o = hit ? &hit->object() : nullptr; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled) return s;
  return nullptr;
}

void Ui::press(World& w, Vec2 at) {
  pressed_ = nullptr;
  pressed_option_ = -1;
  press_on_ui_ = true;
  if (Dropdown* d = expanded_.get()) {
    int row = d->option_at(w, at);
    if (row < 0 || !d->interactable) {
      // Returns with pressed_ empty, so the press that closes a list does not also click what lies
      // under it.
      set_expanded(nullptr);
      return;
    }
    pressed_ = Ref<Selectable>(d);
    pressed_option_ = row;
    return;
  }
  Widget* hit = raycast(w, at);
  press_on_ui_ = hit != nullptr;
  Selectable* s = handler_of(hit);
  // Pressing anything but the focused field ends its edit, even empty space or a non-interactable
  // widget. It comes before the interactable test, so an on_end_edit handler that switches that
  // off stops this press.
  if (InputField* f = focused_.get(); f && f != s) focus(nullptr);
  if (!s || !s->interactable) return;
  pressed_ = Ref<Selectable>(s);
  s->handle_press(*this, at);
}

void Ui::release(World& w, Vec2 at) {
  Selectable* s = pressed_.get();
  int row = pressed_option_;
  // Cleared before any handler runs, so a click's bindings see no widget as pressed.
  pressed_ = nullptr;
  pressed_option_ = -1;
  if (!s || !s->interactable || !s->active_and_enabled()) return;
  if (row >= 0) {
    // A row is only ever stored together with a dropdown in press, which makes the cast valid.
    auto* d = static_cast<Dropdown*>(s);
    // Letting go on another row, or off the list, picks nothing and leaves the list open.
    if (!d->expanded() || d->option_at(w, at) != row) return;
    // The list closes first, so a handler called by set_value may open another one without having
    // it closed again.
    d->set_expanded(false);
    d->set_value(row);
    return;
  }
  // Compares the handler, not the widget hit, so a press on a button's label released on its bare
  // face still clicks. Sliding off cancels.
  if (expanded_ || handler_of(raycast(w, at)) != s) return;
  s->handle_click(*this);
}

void Ui::edit_focused(World& w) {
  InputField* f = focused_.get();
  Input& in = w.input();
  // Comparing with the earlier text gives at most one change call per frame; a character typed and
  // erased in the same frame gives none.
  std::string before = f->text;
  if (f->interactable) {
    f->append(in.text());
    if (in.key_down("Backspace")) f->backspace();
  }
  if (f->text != before) invoke_all(w, f->on_value_changed, Value(f->text));
  // The change handler may have moved the focus, so it is checked again before Return ends the
  // edit.
  if (focused_.get() == f && in.key_down("Return")) focus(nullptr);
}

// World::step calls this right after Input::begin_frame and before starts, physics and frame
// hooks, so those see the frame's clicks already handled.
void Ui::process(World& w) {
  // Widgets switched off or destroyed since the last frame let go of the pointer.
  if (auto* s = pressed_.get(); s && (!s->active_and_enabled() || s->object().destroy_pending())) pressed_ = nullptr;
  if (auto* d = expanded_.get(); d && (!d->active_and_enabled() || d->object().destroy_pending())) expanded_ = nullptr;
  // Cleared directly, not through focus, so a field that was switched off or destroyed does not
  // call on_end_edit.
  if (auto* f = focused_.get(); f && (!f->active_and_enabled() || f->object().destroy_pending())) focused_ = nullptr;

  // Press, drag and release are handled in that order within one call, so a tap that goes down and
  // up in a single frame still clicks.
  Input& in = w.input();
  press_on_ui_ = false;
  if (in.pointer_down()) press(w, in.press_screen());
  if (in.pointer_held())
    if (Selectable* s = pressed_.get(); s && pressed_option_ < 0 && !in.pointer_down()) s->handle_drag(*this, in.pointer_screen());
  if (in.pointer_up()) release(w, in.pointer_screen());
  // Tested after the clicks, so a field focused in this frame also takes this frame's typing.
  if (focused_) edit_focused(w);

  // Measured after the clicks, so a tap that opened a list or hid a panel counts as
  // what the player now sees; a press on the UI counts for its whole frame.
  Widget* top = raycast(w, in.pointer_screen());
  hovered_ = Ref<Widget>(top);
  // The pressed widget counts too, so a drag that began on a slider stays on the UI after the
  // pointer leaves it.
  over_ui_ = top || expanded_ || pressed_ || press_on_ui_;
}

Vec2 Ui::screen_point(const World& w, const Widget& widget) { return widget.rect_screen(w).center(); }

// The tap lands on the widget's centre and goes through the normal raycast, so a widget covered at
// that point does not get the click.
void Ui::click(World& w, const Widget& widget) { w.input().tap(screen_point(w, widget)); }

// The row can only be picked if the list is open when the tap lands; otherwise the tap goes to
// whatever is at that point.
void Ui::click_option(World& w, const Dropdown& d, int i) { w.input().tap(d.option_rect_screen(w, i).center()); }

LB_REGISTER(Canvas)
LB_REGISTER(Text)
LB_REGISTER(Image)
LB_REGISTER(Button)
LB_REGISTER(Toggle)
LB_REGISTER(Slider)
LB_REGISTER(Dropdown)
LB_REGISTER(InputField)

}  // namespace lb
