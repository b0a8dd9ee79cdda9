#include "app/sim.h"

#include <cstdio>

#include "app/script.h"
#include "app/view.h"
#include "platform/content.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace lb::app {

namespace {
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

SimResult run_sim(const SimOptions& o) {
  std::shared_ptr<const Content> content = o.content;
  if (!content) content = Content::load(o.content_dir.empty() ? Content::default_dir() : o.content_dir);
  Script script;
  if (!o.script.empty()) script = load_script(o.script);
  std::string scene = !o.scene.empty() ? o.scene : script.scene;
  if (scene.empty() && !content->scene_list().empty()) scene = content->scene_list().front();
  if (!content->find_scene(scene)) throw ContentError(o.script.empty() ? "--scene" : o.script, "", "scene", "no scene named '" + scene + "'");

  std::unique_ptr<Settings> settings;
  if (!o.data_dir.empty()) {
    std::string err;
    settings = Settings::open(o.data_dir / "settings.db", &err);
    if (!settings) throw ContentError((o.data_dir / "settings.db").string(), "", "", err);
  } else {
    settings = Settings::in_memory();
  }
  std::string level = !o.level.empty() ? o.level : script.level;
  if (!level.empty()) settings->set_string("关卡", level);

  WorldOptions wo;
  wo.content = content;
  wo.seed = o.seed;
  wo.settings = settings.get();
  if (o.window_w > 0 && o.window_h > 0) {
    View v = fit_view(o.window_w, o.window_h);
    wo.screen_w = v.w;
    wo.screen_h = v.h;
  }
  World world(wo);
  world.load_scene_now(scene);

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
  r.hash = world.state_hash();
  if (reporter().outcome) r.outcome = reporter().outcome(world);
  if (!o.screenshot.empty()) take_screenshot(world, o.screenshot, o.window_w, o.window_h);
  settings->flush();
  return r;
}

}  // namespace lb::app
