#include "app/desktop/desktop.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/cli.h"
#include "app/desktop/audio_sdl.h"
#include "app/desktop/input_sdl.h"
#include "app/desktop/raster_cache.h"
#include "app/desktop/renderer.h"
#include "app/sim.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace lb::desktop {

namespace {

constexpr int kDefaultW = 1280, kDefaultH = 720;
// The exit code when no window can be opened, so scripts/run can fall back to the demo.
constexpr int kNoWindow = app::kExitNoWindow;

bool headless_driver(const char* name) {
  return name && (SDL_strcmp(name, "offscreen") == 0 || SDL_strcmp(name, "dummy") == 0);
}

// SDL quietly falls back to its offscreen driver when no display opens. A window
// nobody can see is only useful for a counted run (--frames) that writes a screenshot.
bool start_video(bool counted) {
  bool asked_headless = headless_driver(SDL_getenv("SDL_VIDEODRIVER"));
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "lanebattle: cannot open a window: %s (try `lanebattle demo`)\n", SDL_GetError());
    return false;
  }
  if (headless_driver(SDL_GetCurrentVideoDriver()) && !asked_headless) {
    if (!counted) {
      std::fprintf(stderr, "lanebattle: no display to open a window on (try `lanebattle demo`)\n");
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      return false;
    }
    std::fprintf(stderr, "lanebattle: no display; running without a visible window\n");
  }
  return true;
}

// Timing the start from outside: a script sets LB_START_MARK to the wall-clock second it
// launched the game at, and the first present says how long the first frame took to show.
void report_first_frame() {
  const char* mark = std::getenv("LB_START_MARK");
  if (!mark || !*mark) return;
  char* end = nullptr;
  const double at = std::strtod(mark, &end);
  if (end == mark || *end) {
    std::fprintf(stderr, "lanebattle: LB_START_MARK: not a time in seconds: '%s'\n", mark);
    return;
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "lanebattle: first frame shown %.3f s after the start mark\n",
               double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - at);
}

// `audio` outlives the world: sources stop their voices as they go.
int run_loop(const app::SimOptions& o, SDL_Renderer* sdl, SdlAudio& audio, const std::shared_ptr<const Content>& content,
             const std::string& scene, Settings& settings) {
  DesktopHostBridge host;
  WorldOptions wo;
  wo.content = content;
  wo.seed = o.seed;
  wo.settings = &settings;
  wo.host = &host;
  SDL_Window* win = SDL_RenderGetWindow(sdl);
  // The game draws in a fixed 16:9 view fitted to the window, with bars where the shapes differ.
  auto view_now = [&](PointerMap& map) {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(sdl, &ow, &oh);
    if (win) SDL_GetWindowSize(win, &ww, &wh);
    View v = fit_view(ow, oh);
    // Mouse coordinates are in window points, which a high-density display doubles.
    float kx = ww > 0 ? float(ow) / float(ww) : 1, ky = wh > 0 ? float(oh) / float(wh) : 1;
    map = {v.x / kx, v.y / ky, kx, ky};
    return v;
  };
  PointerMap map;
  View view = view_now(map);
  wo.screen_w = view.w;
  wo.screen_h = view.h;
  World world(wo);
  world.audio().set_backend(&audio);
  // Pictures rasterised in earlier runs are read back from the user's cache folder.
  std::optional<RasterCache> raster;
  if (auto dir = RasterCache::default_dir()) raster.emplace(*dir);
  Renderer renderer(sdl);
  if (raster) renderer.set_raster_cache(&*raster);
  // A new size of a picture is drawn from a kept one while it is rasterised beside the game;
  // a screenshot keeps every size exact.
  renderer.set_exact(!o.screenshot.empty());

  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl, &info);
  bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  const double freq = double(SDL_GetPerformanceFrequency());
  // Without vsync the loop paces itself at 60 frames a second; with it, a cap still
  // guards against drivers that claim vsync and don't wait.
  const double min_frame = vsync ? 1.0 / 144.0 : 1.0 / 60.0;

  world.load_scene_now(scene);
  Uint64 last = SDL_GetPerformanceCounter();
  float dt = 1.0f / 60.0f;
  bool saved = false, shot_ok = true;
  for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
    view = view_now(map);
    if (view.w > 0 && view.h > 0) world.set_screen_size(view.w, view.h);
    if (!pump_events(world, map)) break;
    world.step(dt);  // the world caps long frames itself
    renderer.draw(world, view);
    // Read back before presenting: the back buffer is undefined afterwards.
    if (frame + 1 == o.frames && !o.screenshot.empty()) {
      shot_ok = save_renderer_png(sdl, o.screenshot);
      saved = true;
    }
    SDL_RenderPresent(sdl);
    if (frame == 0) report_first_frame();
    if (host.quit_requested) break;
    Uint64 now = SDL_GetPerformanceCounter();
    double spent = double(now - last) / freq;
    if (spent < min_frame) {
      SDL_Delay(Uint32((min_frame - spent) * 1000));
      now = SDL_GetPerformanceCounter();
      spent = double(now - last) / freq;
    }
    dt = float(spent);
    last = now;
  }
  // Closed or quit before the counted end: the screenshot shows the world as it was left.
  if (!o.screenshot.empty() && !saved) {
    renderer.draw(world, view);
    shot_ok = save_renderer_png(sdl, o.screenshot);
  }
  settings.flush();
  return shot_ok ? 0 : 1;  // a screenshot asked for and not written is a failed run
}

// The window, its renderer and the video subsystem, given back however the start ends.
struct OpenWindow {
  bool video = false;
  SDL_Window* win = nullptr;
  SDL_Renderer* sdl = nullptr;
  ~OpenWindow() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (win) SDL_DestroyWindow(win);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

}  // namespace

int run_window(const app::SimOptions& o) {
  // Loading the content and opening the window, its renderer and the sound device are the
  // start's longest waits and need nothing of each other: the content loads on its own
  // thread meanwhile. Content touches no SDL state, and nothing reads it before it is in.
  const std::filesystem::path content_dir =
      o.content ? o.content->dir() : o.content_dir.empty() ? Content::default_dir() : o.content_dir;
  std::future<std::shared_ptr<Content>> loading;
  if (!o.content) loading = std::async(std::launch::async, [content_dir] { return Content::load(content_dir); });
  std::shared_ptr<const Content> content = o.content;
  std::string scene = o.scene;
  std::unique_ptr<Settings> settings;
  // Waits for the content and checks what the command asked of it: 0 when all is well, else the
  // exit code, with the faults said on stderr. Bad content outranks a missing window, as it did
  // when the content loaded first.
  auto content_ready = [&]() -> int {
    if (loading.valid()) {
      try {
        content = loading.get();
      } catch (const ContentError& e) {
        for (auto& m : e.all()) std::fprintf(stderr, "lanebattle: %s\n", m.c_str());
        return app::kExitContent;
      }
    }
    if (scene.empty() && !content->scene_list().empty()) scene = content->scene_list().front();
    if (!content->find_scene(scene)) {
      std::fprintf(stderr, "lanebattle: no scene named '%s'\n", scene.c_str());
      return app::kExitContent;
    }
    try {
      app::check_level(*content, o.level, "--level");
    } catch (const ContentError& e) {
      std::fprintf(stderr, "lanebattle: %s\n", e.what());
      return app::kExitContent;
    }
    settings = app::open_settings(o.data_dir.empty() ? default_data_dir() : o.data_dir);
    if (!o.level.empty()) settings->set_string("关卡", o.level);
    return 0;
  };

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  OpenWindow w;
  if (!start_video(o.frames >= 0)) {
    int bad = content_ready();
    return bad ? bad : kNoWindow;
  }
  w.video = true;
  // The sound device opens beside the window and its renderer too: where there is no sound
  // card SDL probes its drivers for about a tenth of a second. Its libraries are hushed on
  // stderr while it opens, so every line of ours waits for it.
  std::future<std::unique_ptr<SdlAudio>> audio_opening =
      std::async(std::launch::async, [content_dir] {
        auto opened = std::make_unique<SdlAudio>(content_dir / "sounds");
        SDL_TLSCleanup();  // SDL's per-thread state of a thread SDL did not start would outlive it
        return opened;
      });
  std::unique_ptr<SdlAudio> audio;
  auto audio_ready = [&] {
    if (audio_opening.valid()) audio = audio_opening.get();
  };
  int win_w = o.window_w > 0 ? o.window_w : kDefaultW, win_h = o.window_h > 0 ? o.window_h : kDefaultH;
  w.win = SDL_CreateWindow("草地防线", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, win_w, win_h,
                           SDL_WINDOW_RESIZABLE);
  if (!w.win) {
    std::string why = SDL_GetError();
    audio_ready();
    if (int bad = content_ready()) return bad;
    std::fprintf(stderr, "lanebattle: cannot open a window: %s\n", why.c_str());
    return kNoWindow;
  }
  SDL_SetWindowMinimumSize(w.win, 480, 270);
  w.sdl = SDL_CreateRenderer(w.win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!w.sdl) w.sdl = SDL_CreateRenderer(w.win, -1, SDL_RENDERER_SOFTWARE);
  if (!w.sdl) {
    std::string why = SDL_GetError();
    audio_ready();
    if (int bad = content_ready()) return bad;
    std::fprintf(stderr, "lanebattle: cannot draw in the window: %s\n", why.c_str());
    return 1;
  }
  // SDL starts with text input on; it follows the focused input field from here.
  SDL_StopTextInput();
  audio_ready();
  if (int bad = content_ready()) return bad;
  try {
    return run_loop(o, w.sdl, *audio, content, scene, *settings);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "lanebattle: %s\n", e.what());
    return app::kExitContent;
  }
}

namespace {
// Linking the front end in is what gives the program its window and its screenshots.
const bool registered [[maybe_unused]] = [] {
  app::play_fn() = run_window;
  app::set_screenshot_fn([](World& w, const std::string& file, int window_w, int window_h) {
    return save_screenshot(w, file, window_w, window_h);
  });
  return true;
}();
}  // namespace

}  // namespace lb::desktop
