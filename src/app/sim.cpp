/*
 * Plays one headless battle run and reports how it ended. run_sim gathers content, script, scene
 * and level, stores the level id in the settings, builds a world on them, then alternates scripted
 * input and world steps until the frame count is reached. The reporter and screenshot hooks are
 * process-wide and are set from outside; without them a run still works, but gives no outcome text
 * and no picture.
 */
#include "app/sim.h"

#include <cstdio>

#include "app/script.h"
#include "app/view.h"
#include "battlefield/level_data.h"
#include "platform/content.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace lb::app {

namespace {
// The static is built on first use, so a hook can be set during start-up whatever the
// initialisation order of other files.
SimReporter& reporter() {
  static SimReporter r;
  return r;
}
ScreenshotFn& screenshot_fn() {
  static ScreenshotFn f;
  return f;
}
}  // namespace

void set_sim_reporter(SimReporter r) { reporter() = std::move(r); }
void set_screenshot_fn(ScreenshotFn f) { screenshot_fn() = std::move(f); }

bool take_screenshot(World& w, const std::string& file, int window_w, int window_h) {
  if (!screenshot_fn()) {
    std::fprintf(stderr, "lanebattle: screenshots need the desktop front end\n");
    return false;
  }
  return screenshot_fn()(w, file, window_w, window_h);
}

std::unique_ptr<Settings> open_settings(const std::filesystem::path& data_dir) {
  if (data_dir.empty()) return Settings::in_memory();
  return Settings::open_or_recover(data_dir / "settings.db",
                                   [](const std::string& m) { std::fprintf(stderr, "lanebattle: %s\n", m.c_str()); });
}

void check_level(const Content& content, const std::string& level, const std::string& where) {
  // An empty id passes, meaning no level was asked for.
  if (level.empty() || content.find_level(前缀_刷怪器 + level)) return;
  throw ContentError(where, "", "", "no level '" + level + "' (known levels: " + 关卡编号列表(content) + ")");
}

SimResult run_sim(const SimOptions& o) {
  std::shared_ptr<const Content> content = o.content;
  if (!content) content = Content::load(o.content_dir.empty() ? Content::default_dir() : o.content_dir);
  Script script;
  if (!o.script.empty()) {
    script = load_script(o.script);
    // A shipped demo is checked against the content as it is played (loading the content
    // reads no demo); a script of one's own is played as it stands.
    std::error_code ec;
    // With ec a path that can't be resolved compares as false instead of throwing, and the script
    // then plays unchecked.
    if (!content->dir().empty() &&
        std::filesystem::equivalent(std::filesystem::path(o.script).parent_path(), content->dir() / "demos", ec))
      check_script(script, *content, Problems());
  }
  std::string scene = !o.scene.empty() ? o.scene : script.scene;
  if (scene.empty() && !content->scene_list().empty()) scene = content->scene_list().front();
  if (!content->find_scene(scene))
    throw ContentError(!o.scene.empty() || o.script.empty() ? "--scene" : o.script, "", o.scene.empty() ? "scene" : "",
                       "no scene named '" + scene + "'");
  std::string level = !o.level.empty() ? o.level : script.level;
  check_level(*content, level, !o.level.empty() ? "--level" : o.script + ": 'level'");

  std::unique_ptr<Settings> settings = open_settings(o.data_dir);
  // This must precede load_scene_now, because scene code reads the level id from the settings as
  // it starts.
  if (!level.empty()) settings->set_string("关卡", level);

  WorldOptions wo;
  wo.content = content;
  wo.seed = o.seed;
  // The world gets a bare pointer; settings is declared before world and so is destroyed after it.
  wo.settings = settings.get();
  if (o.window_w > 0 && o.window_h > 0) {
    View v = fit_view(o.window_w, o.window_h);
    wo.screen_w = v.w;
    wo.screen_h = v.h;
  }
  World world(wo);
  world.load_scene_now(scene);

  // An explicit 0 runs no frames, while a script count of 0 falls through to 600.
  int frames = o.frames >= 0 ? o.frames : (script.frames > 0 ? script.frames : 600);
  ScriptPlayer player(script);
  auto print = [&](const std::string& line) {
    if (o.verbose) std::printf("%s\n", line.c_str());
  };
  SimResult r;
  for (int f = 0; f < frames; ++f) {
    player.apply(world, f);
    world.step();
    if (reporter().per_frame) reporter().per_frame(world, print);
    r.frames = f + 1;
  }
  r.scene = world.scene_name();
  // The hash is taken before the outcome hook and the screenshot, so neither can alter it.
  r.hash = world.state_hash();
  if (reporter().outcome) r.outcome = reporter().outcome(world);
  if (!o.screenshot.empty()) r.screenshot_written = take_screenshot(world, o.screenshot, o.window_w, o.window_h);
  settings->flush();
  return r;
}

}  // namespace lb::app
