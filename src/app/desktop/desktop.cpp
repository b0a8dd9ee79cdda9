#include "app/desktop/desktop.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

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
// launched the game at, and the first present says how long the first frame took to show,
// and when each wait of the start ended on the way.
class StartMarks {
 public:
  StartMarks() {
    const char* mark = std::getenv("LB_START_MARK");
    if (!mark || !*mark) return;
    char* end = nullptr;
    const double at = std::strtod(mark, &end);
    if (end == mark || *end) {
      std::fprintf(stderr, "lanebattle: LB_START_MARK: not a time in seconds: '%s'\n", mark);
      return;
    }
    at_ = at;
    on_ = true;
  }
  // Safe from any thread: each stage is written once, by one thread.
  void mark(int stage) {
    if (on_ && stage >= 0 && stage < kStages) since_[stage] = now() - at_;
  }
  void report_shown() {
    if (!on_) return;
    std::fprintf(stderr, "lanebattle: first frame shown %.3f s after the start mark (", now() - at_);
    for (int i = 0; i < kStages; ++i) std::fprintf(stderr, "%s%s %.3f", i ? ", " : "", kNames[i], since_[i].load());
    std::fprintf(stderr, ")\n");
  }
  enum Stage { kVideo, kContent, kWindow, kRenderer, kAudio, kReady, kWorld, kDrawn, kStages };

 private:
  static double now() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  }
  static constexpr const char* kNames[kStages] = {"video", "content", "window", "renderer",
                                                   "sound", "ready",   "world",  "drawn"};
  bool on_ = false;
  double at_ = 0;
  std::atomic<double> since_[kStages] = {};
};

StartMarks& start_marks() {
  static StartMarks marks;
  return marks;
}

// The note in the picture cache that keeps what the last start's first frame asked of the
// text cache.
constexpr const char* kFirstTexts = "first-frame-texts";
constexpr size_t kFirstTextsMax = 1 << 20;

// What a thread makes of the first frame while the window opens: its texts, and its pictures
// read back from the picture cache (`raster`, or null without one).
struct MadeAhead {
  RasterCache* raster = nullptr;
  std::future<TextsAhead> texts;  // the pictures are in `raster` once it is ready
};

// `audio` outlives the world: sources stop their voices as they go.
int run_loop(const app::SimOptions& o, SDL_Renderer* sdl, SdlAudio& audio, const std::shared_ptr<const Content>& content,
             const std::string& scene, Settings& settings, MadeAhead& made) {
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
  // The text maker is done before the renderer opens fonts of its own.
  TextsAhead ahead = made.texts.valid() ? made.texts.get() : TextsAhead{};
  const std::vector<TextAsk> last_first_texts = ahead.asks();
  RasterCache* raster = made.raster;
  Renderer renderer(sdl);
  // Pictures rasterised in earlier runs are read back from the user's cache folder.
  if (raster) {
    renderer.set_raster_cache(raster);
    raster->remember(true);
  }
  renderer.text().take(std::move(ahead));
  renderer.text().remember(true);
  // What this start's first frame asked for, kept for the next start when it changed.
  auto keep_first_frame = [&] {
    TextCache& texts = renderer.text();
    texts.remember(false);
    texts.drop_ahead();
    if (!raster) return;
    if (texts.remembered() != last_first_texts) raster->store_note(kFirstTexts, encode_text_asks(texts.remembered()));
    raster->remember(false);
    raster->drop_preloaded();
  };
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
  start_marks().mark(StartMarks::kWorld);
  Uint64 last = SDL_GetPerformanceCounter();
  float dt = 1.0f / 60.0f;
  bool saved = false, shot_ok = true;
  for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
    view = view_now(map);
    if (view.w > 0 && view.h > 0) world.set_screen_size(view.w, view.h);
    if (!pump_events(world, map)) break;
    world.step(dt);  // the world caps long frames itself
    renderer.draw(world, view);
    if (frame == 0) start_marks().mark(StartMarks::kDrawn);
    // Read back before presenting: the back buffer is undefined afterwards.
    if (frame + 1 == o.frames && !o.screenshot.empty()) {
      shot_ok = save_renderer_png(sdl, o.screenshot);
      saved = true;
    }
    SDL_RenderPresent(sdl);
    if (frame == 0) {
      start_marks().report_shown();
      keep_first_frame();
    }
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

// Opens the sound device on a thread of its own and owns the backend it makes. Where the
// device does not open, quitting the audio subsystem waits for SDL's device watcher (up to a
// tenth of a second): the thread does that after handing the silent backend over, so the
// first frame does not wait for it.
class AudioOpening {
 public:
  explicit AudioOpening(std::filesystem::path sounds_dir) : handed_(promise_.get_future()) {
    thread_ = std::thread([this, dir = std::move(sounds_dir)] {
      auto opened = std::make_unique<SdlAudio>(dir, /*defer_quit=*/true);
      SdlAudio* backend = opened.get();
      promise_.set_value(std::move(opened));
      backend->quit_unopened();
      SDL_TLSCleanup();  // SDL's per-thread state of a thread SDL did not start would outlive it
    });
  }
  // Joined before the backend goes, and before the window's subsystems quit (the caller
  // declares this after its window).
  ~AudioOpening() {
    thread_.join();
    get();
  }
  AudioOpening(const AudioOpening&) = delete;
  AudioOpening& operator=(const AudioOpening&) = delete;

  // Waits for the backend; the same one on every call.
  SdlAudio* get() {
    if (handed_.valid()) backend_ = handed_.get();
    return backend_.get();
  }

 private:
  std::promise<std::unique_ptr<SdlAudio>> promise_;
  std::future<std::unique_ptr<SdlAudio>> handed_;
  std::unique_ptr<SdlAudio> backend_;
  std::thread thread_;
};

}  // namespace

int run_window(const app::SimOptions& o) {
  // Loading the content and opening the window, its renderer and the sound device are the
  // start's longest waits and need nothing of each other: the content loads on its own
  // thread meanwhile. Content touches no SDL state, and nothing reads it before it is in.
  // So are the first frame's texts, as the last start's first frame asked for them, with
  // fonts of their own (FreeType and SDL_ttf need nothing of the window either), and its
  // pictures read back from the picture cache.
  std::optional<RasterCache> raster;
  if (auto dir = RasterCache::default_dir()) raster.emplace(*dir);
  MadeAhead made;
  if (raster) {
    made.raster = &*raster;
    // One thread for both: they are done long before the renderer is up, and a thread of
    // their own each would only add its own heap.
    made.texts = std::async(std::launch::async, [cache = &*raster] {
      std::optional<std::string> note = cache->load_note(kFirstTexts, kFirstTextsMax);
      TextsAhead made = TextCache::make_ahead(TextCache::default_font_path(),
                                              note ? decode_text_asks(*note) : std::vector<TextAsk>{});
      cache->preload_remembered();
      SDL_TLSCleanup();  // as the sound device's thread
      return made;
    });
  }
  const std::filesystem::path content_dir =
      o.content ? o.content->dir() : o.content_dir.empty() ? Content::default_dir() : o.content_dir;
  std::future<std::shared_ptr<Content>> loading;
  start_marks();
  if (!o.content)
    loading = std::async(std::launch::async, [content_dir] {
      auto loaded = Content::load(content_dir);
      start_marks().mark(StartMarks::kContent);
      return loaded;
    });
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
  start_marks().mark(StartMarks::kVideo);
  // The sound device opens beside the window and its renderer too: where there is no sound
  // card SDL probes its drivers for about a tenth of a second. Its libraries are hushed on
  // stderr while it opens, so every line of ours waits for it.
  AudioOpening audio_opening(content_dir / "sounds");
  SdlAudio* audio = nullptr;
  auto audio_ready = [&] {
    if (!audio) audio = audio_opening.get();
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
  start_marks().mark(StartMarks::kWindow);
  w.sdl = SDL_CreateRenderer(w.win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!w.sdl) w.sdl = SDL_CreateRenderer(w.win, -1, SDL_RENDERER_SOFTWARE);
  if (!w.sdl) {
    std::string why = SDL_GetError();
    audio_ready();
    if (int bad = content_ready()) return bad;
    std::fprintf(stderr, "lanebattle: cannot draw in the window: %s\n", why.c_str());
    return 1;
  }
  start_marks().mark(StartMarks::kRenderer);
  // SDL starts with text input on; it follows the focused input field from here.
  SDL_StopTextInput();
  audio_ready();
  start_marks().mark(StartMarks::kAudio);
  if (int bad = content_ready()) return bad;
  start_marks().mark(StartMarks::kReady);
  try {
    return run_loop(o, w.sdl, *audio, content, scene, *settings, made);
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
