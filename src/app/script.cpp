#include "app/script.h"

#include <algorithm>
#include <fstream>

#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb::app {

Script load_script(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ContentError(file.string(), "", "", "cannot be read");
  Json j;
  try {
    j = Json::parse(in);
  } catch (const Json::parse_error& e) {
    throw ContentError(file.string(), "", "", std::string("not valid JSON: ") + e.what());
  }
  return parse_script(j, file.string());
}

Script parse_script(const Json& j, const std::string& file) {
  Script s;
  s.file = file;
  if (!j.is_object()) throw ContentError(file, "", "", "expected an object with \"steps\"");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "scene" && it->is_string()) s.scene = it->get<std::string>();
    else if (k == "level" && it->is_string()) s.level = it->get<std::string>();
    else if (k == "frames" && it->is_number_integer() && it->get<int>() >= 0) s.frames = it->get<int>();
    else if (k == "steps" && it->is_array()) continue;
    else if (k == "comment") continue;
    else throw ContentError(file, "", k, k == "scene" || k == "level" || k == "frames" || k == "steps" ? "wrong type" : "unknown key");
  }
  static const std::pair<const char*, ScriptStep::Kind> kinds[] = {
      {"tap", ScriptStep::Tap},   {"tap_world", ScriptStep::TapWorld}, {"move", ScriptStep::Move},
      {"move_world", ScriptStep::MoveWorld}, {"key", ScriptStep::Key}, {"key_down", ScriptStep::KeyDown},
      {"key_up", ScriptStep::KeyUp}, {"click", ScriptStep::Click}, {"text", ScriptStep::Text}};
  int index = 0;
  for (auto& st : j.value("steps", Json::array())) {
    std::string where = "steps[" + std::to_string(index++) + "]";
    if (!st.is_object()) throw ContentError(file, where, "", "expected an object");
    ScriptStep step;
    if (!st.contains("frame") || !st["frame"].is_number_integer() || st["frame"].get<int>() < 0)
      throw ContentError(file, where, "frame", "expected a frame number of 0 or more");
    step.frame = st["frame"].get<int>();
    int found = 0;
    for (auto it = st.begin(); it != st.end(); ++it) {
      if (it.key() == "frame" || it.key() == "comment") continue;
      auto k = std::find_if(std::begin(kinds), std::end(kinds), [&](auto& p) { return it.key() == p.first; });
      if (k == std::end(kinds)) throw ContentError(file, where, it.key(), "unknown key");
      ++found;
      step.kind = k->second;
      bool positional = step.kind == ScriptStep::Tap || step.kind == ScriptStep::TapWorld ||
                        step.kind == ScriptStep::Move || step.kind == ScriptStep::MoveWorld;
      if (positional) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
          throw ContentError(file, where, it.key(), "expected [x, y]");
        step.pos = {(*it)[0].get<float>(), (*it)[1].get<float>()};
      } else {
        if (!it->is_string()) throw ContentError(file, where, it.key(), "expected a string");
        step.text = it->get<std::string>();
      }
    }
    if (found != 1) throw ContentError(file, where, "", "expected exactly one action");
    s.steps.push_back(step);
  }
  std::stable_sort(s.steps.begin(), s.steps.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
  return s;
}

namespace {
Vec2 world_to_screen(World& w, Vec2 p) {
  if (auto* cam = Camera::main_camera(w)) return cam->world_to_screen(p, w.screen_width(), w.screen_height());
  return p;
}
}  // namespace

void ScriptPlayer::apply(World& w, int frame) {
  Input& in = w.input();
  for (auto& k : release_next_) in.push_key(k, false);
  release_next_.clear();
  while (next_ < script_.steps.size() && script_.steps[next_].frame <= frame) {
    const ScriptStep& s = script_.steps[next_++];
    switch (s.kind) {
      case ScriptStep::Tap: in.tap(s.pos); break;
      case ScriptStep::TapWorld: in.tap(world_to_screen(w, s.pos)); break;
      case ScriptStep::Move: in.push_pointer_move(s.pos); break;
      case ScriptStep::MoveWorld: in.push_pointer_move(world_to_screen(w, s.pos)); break;
      case ScriptStep::Key:
        in.push_key(s.text, true);
        release_next_.push_back(s.text);
        break;
      case ScriptStep::KeyDown: in.push_key(s.text, true); break;
      case ScriptStep::KeyUp: in.push_key(s.text, false); break;
      case ScriptStep::Text: in.push_text(s.text); break;
      case ScriptStep::Click: {
        Object* o = w.find(s.text);
        Widget* wd = o ? o->get<Widget>() : nullptr;
        if (!wd) {
          std::fprintf(stderr, "lanebattle: %s: frame %d: no widget at '%s'\n", script_.file.c_str(), s.frame,
                       s.text.c_str());
          break;
        }
        w.ui().click(w, *wd);
        break;
      }
    }
  }
}

}  // namespace lb::app
