/*
 * Turns demo files into input steps ordered by frame, checks them against the content and feeds
 * them to a world's input. parse_script throws at the first thing wrong, while check_script adds
 * what it finds to a list of problems. ScriptPlayer::apply gives the steps that are due through
 * apply_step, which the playtest player calls as well, so a step acts the same in both. Keys
 * pressed for one frame are handed back in a list, and the caller must release them at the start
 * of the next.
 */
#include "app/script.h"

#include <algorithm>
#include <fstream>

#include "battlefield/level_data.h"
#include "platform/content.h"
#include "platform/content_check.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb::app {

Script load_script(const std::filesystem::path& file) { return parse_script(read_content_file(file), file.string()); }

Script parse_script(const Json& j, const std::string& file) {
  Script s;
  s.file = file;
  if (!j.is_object()) throw ContentError(file, "", "", "expected an object with \"steps\"");
  // Walks the keys instead of asking for known ones, so a misspelt key is an error and not
  // silently ignored. The steps are only checked for being an array here and are read further
  // down.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "scene" && it->is_string()) s.scene = it->get<std::string>();
    else if (k == "level" && it->is_string()) s.level = it->get<std::string>();
    else if (k == "frames" && check_integer(*it, s.frames, 0).empty()) continue;
    else if (k == "steps" && it->is_array()) continue;
    else if (k == "comment") continue;
    else throw ContentError(file, "", k, k == "scene" || k == "level" || k == "frames" || k == "steps" ? "wrong type" : "unknown key");
  }
  static const std::pair<const char*, ScriptStep::Kind> kinds[] = {
      {"tap", ScriptStep::Tap},   {"tap_world", ScriptStep::TapWorld}, {"move", ScriptStep::Move},
      {"move_world", ScriptStep::MoveWorld}, {"key", ScriptStep::Key}, {"key_down", ScriptStep::KeyDown},
      {"key_up", ScriptStep::KeyUp}, {"click", ScriptStep::Click}, {"text", ScriptStep::Text}};
  int index = 0;
  // Lets the loop run zero times when the file has no steps; static, because the loop holds a
  // reference to it.
  static const Json no_steps = Json::array();
  auto steps = j.find("steps");
  for (auto& st : steps != j.end() ? *steps : no_steps) {
    std::string where = "steps[" + std::to_string(index++) + "]";
    if (!st.is_object()) throw ContentError(file, where, "", "expected an object");
    ScriptStep step;
    // Keeps the place in the file, which the sort at the end may change, so messages can point to
    // the step as written.
    step.index = index - 1;
    if (!st.contains("frame") || !check_integer(st["frame"], step.frame, 0).empty())
      throw ContentError(file, where, "frame", "expected a frame number of 0 or more");
    int found = 0;
    for (auto it = st.begin(); it != st.end(); ++it) {
      if (it.key() == "frame" || it.key() == "comment") continue;
      auto k = std::find_if(std::begin(kinds), std::end(kinds), [&](auto& p) { return it.key() == p.first; });
      if (k == std::end(kinds)) throw ContentError(file, where, it.key(), "unknown key");
      // Counts every key other than frame and comment. A step with both a tap and a key reaches 2
      // and one with just a frame stays at 0; both are refused below.
      ++found;
      step.kind = k->second;
      bool positional = step.kind == ScriptStep::Tap || step.kind == ScriptStep::TapWorld ||
                        step.kind == ScriptStep::Move || step.kind == ScriptStep::MoveWorld;
      if (positional) {
        // read_finite yields a true value on failure, and on success has stored the coordinate, so
        // the test also fills step.pos.
        if (!it->is_array() || it->size() != 2 || read_finite((*it)[0], step.pos.x) || read_finite((*it)[1], step.pos.y))
          throw ContentError(file, where, it.key(), "expected [x, y]");
      } else {
        if (!it->is_string()) throw ContentError(file, where, it.key(), "expected a string");
        step.text = it->get<std::string>();
      }
    }
    if (found != 1) throw ContentError(file, where, "", "expected exactly one action");
    s.steps.push_back(step);
  }
  // Playback stops at the first step that lies ahead, so the list must be in frame order. Stable,
  // so two steps on frame 10 run as written.
  std::stable_sort(s.steps.begin(), s.steps.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
  return s;
}

namespace {

// Makes an instance of each component, because dynamic_cast needs an object to tell whether its
// type derives from Widget.
bool has_widget(const TemplateNode& n) {
  for (auto& spec : n.components) {
    auto c = spec.type->create();
    if (dynamic_cast<Widget*>(c.get())) return true;
  }
  return false;
}

// Whether parts[i..] can name a widget below one of `level`: each part an object of the
// scene, or the root of a template (what the game creates at run time comes from templates).
bool names_widget(const std::vector<const TemplateNode*>& level, const std::vector<const TemplateNode*>& made,
                  const std::vector<std::string>& parts, size_t i) {
  // Only the last part has to carry a widget. Template roots are tried at each depth next to the
  // real children, so "A/B" passes when A is a scene object and B the root of a template.
  auto try_node = [&](const TemplateNode* n) {
    if (n->name != parts[i]) return false;
    if (i + 1 == parts.size()) return has_widget(*n);
    std::vector<const TemplateNode*> below;
    for (auto& c : n->children) below.push_back(&c);
    return names_widget(below, made, parts, i + 1);
  };
  return std::any_of(level.begin(), level.end(), try_node) || std::any_of(made.begin(), made.end(), try_node);
}

}  // namespace

// Adds to problems and carries on, so one pass can report a wrong scene, a wrong level and several
// bad clicks.
void check_script(const Script& s, const Content& content, const Problems& problems) {
  if (!s.scene.empty() && !content.has_scene(s.scene))
    problems.add(ContentError(s.file, "", "scene", "no scene named '" + s.scene + "'"));
  if (!s.level.empty() && !content.find_level(前缀_刷怪器 + s.level))
    problems.add(ContentError(s.file, "", "level", "no level '" + s.level + "' (known levels: " + 关卡编号列表(content) + ")"));
  std::vector<const TemplateNode*> roots, made;
  // Takes the roots of all scenes, not just the script's own, so a click made after a change of
  // scene passes too.
  for (auto& n : content.scene_names())
    if (const SceneDef* d = content.find_scene(n))
      for (auto& o : d->objects) roots.push_back(&o);
  for (auto& n : content.template_names()) made.push_back(&content.find_template(n)->root);
  for (size_t i = 0; i < s.steps.size(); ++i) {
    const ScriptStep& st = s.steps[i];
    if (st.kind != ScriptStep::Click) continue;
    std::vector<std::string> parts;
    bool checkable = true;
    // Splits at slashes; b is the next slash or, through min, the end of the text, so the loop
    // also ends on an empty text. Empty parts and "." are dropped: "a//b" and "a/./b" both give a,
    // b.
    for (size_t a = 0, b; a <= st.text.size(); a = b + 1) {
      b = std::min(st.text.find('/', a), st.text.size());
      std::string part = st.text.substr(a, b - a);
      // Names alone do not settle where ".." leads, so such a path is left unchecked.
      if (part == "..") checkable = false;
      if (!part.empty() && part != ".") parts.push_back(part);
    }
    if (checkable && (parts.empty() || !names_widget(roots, made, parts, 0)))
      problems.add(ContentError(s.file, "steps[" + std::to_string(st.index) + "]", "click",
                                "no widget at '" + st.text + "' in any scene"));
  }
}

namespace {

// Every input script under content/demos/ is checked with the rest of the content when the
// folder is checked whole; a start of the game reads none of them (sim checks the one it plays).
const bool demos_checked [[maybe_unused]] = [] {
  // The constant exists so that this registration runs during static initialisation.
  Content::register_check([](const Content& content, const Problems& problems) {
    if (content.dir().empty()) return;
    std::error_code ec;
    std::filesystem::path dir = content.dir() / "demos";
    if (!std::filesystem::is_directory(dir, ec)) return;
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
      if (e.path().extension() == ".json") files.push_back(e.path());
    // Sorted so that problems come out in the same order wherever the check runs.
    std::sort(files.begin(), files.end());
    for (auto& f : files) problems.guard([&] { check_script(load_script(f), content, problems); });
  }, false);
  return true;
}();

// Uses the camera as it stands when the step is applied, so one world point can map to different
// screen points as the view moves. Without a main camera the point passes unchanged.
Vec2 world_to_screen(World& w, Vec2 p) {
  if (auto* cam = Camera::main_camera(w)) return cam->world_to_screen(p, w.screen_width(), w.screen_height());
  return p;
}
}  // namespace

// Call it once a frame, before the world steps. Keys from the last call go up first, so a Key step
// is held for one frame. Steps from skipped frames are given late and not lost: after a jump from
// 5 to 8, those of 6 and 7 run on 8.
void ScriptPlayer::apply(World& w, int frame) {
  Input& in = w.input();
  for (auto& k : release_next_) in.push_key(k, false);
  release_next_.clear();
  while (next_ < script_.steps.size() && script_.steps[next_].frame <= frame) {
    const ScriptStep& s = script_.steps[next_++];
    apply_step(w, s, script_.file, release_next_);
  }
}

void apply_step(World& w, const ScriptStep& s, const std::string& file, std::vector<std::string>& release_next) {
  Input& in = w.input();
  switch (s.kind) {
    case ScriptStep::Tap: in.tap(s.pos); break;
    case ScriptStep::TapWorld: in.tap(world_to_screen(w, s.pos)); break;
    case ScriptStep::Move: in.push_pointer_move(s.pos); break;
    case ScriptStep::MoveWorld: in.push_pointer_move(world_to_screen(w, s.pos)); break;
    case ScriptStep::Key:
      in.push_key(s.text, true);
      // Only the press happens here; a caller that ignores this list leaves the key down.
      release_next.push_back(s.text);
      break;
    case ScriptStep::KeyDown: in.push_key(s.text, true); break;
    case ScriptStep::KeyUp: in.push_key(s.text, false); break;
    case ScriptStep::Text: in.push_text(s.text); break;
    case ScriptStep::Click: {
      Object* o = w.find(s.text);
      Widget* wd = o ? o->get<Widget>() : nullptr;
      // A click that finds no widget is reported and skipped, and the script plays on.
      if (!wd) {
        std::fprintf(stderr, "lanebattle: %s: frame %d: no widget at '%s'\n", file.c_str(), s.frame, s.text.c_str());
        break;
      }
      // A widget out of sight (a card on another page of a chooser) is first brought into view
      // by whichever ancestor hides it, as a player would turn the page.
      for (Object* a = o->parent(); a && !o->active(); a = a->parent()) w.send(a, "reveal", ObjectRef(o));
      // Tested again, since none of the ancestors may have brought it into view.
      if (!o->active()) {
        std::fprintf(stderr, "lanebattle: %s: frame %d: the widget at '%s' is hidden\n", file.c_str(), s.frame,
                     s.text.c_str());
        break;
      }
      // Goes to the widget itself and not to a point on the screen, so a recorded click does not
      // depend on where the widget lies.
      w.ui().click(w, *wd);
      break;
    }
  }
}

}  // namespace lb::app
