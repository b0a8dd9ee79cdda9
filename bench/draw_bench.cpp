// Cost of drawing the mixed battle (mixed_battle.h) with its HUD, the front yard's level
// screen at 1920 x 1080, with the desktop renderer:
//   BM_DrawSteady/gl:G/zombies:N   one frame drawn by a renderer that has drawn the battle
//                                  before (its pictures rasterised), the world stepping one
//                                  frame between draws outside the timing
//   BM_DrawFirst/gl:G/zombies:N    a new renderer's first frame of the battle
// exact:0 draws as the game's window does (a size not kept yet drawn from a kept one while a
// worker thread rasterises it: its time is not on the timed thread), exact:1 as screenshots do.
// gl:1 draws with SDL's OpenGL renderer in a hidden window (it needs a display, such as
// Xvfb; without one the benchmark is skipped), gl:0 with the software renderer that writes
// screenshots. Timed is the CPU side: building the frame and handing it to the driver (SDL's
// queued commands flushed), and for the software renderer its drawing of the pixels too (see
// draw_frame). Counters: `per frame` CPU
// time, `allocs` heap allocations per drawn frame, `rss MB` the process's resident memory
// after the run, `textures` the renderer keeps, `rasterised` SVGs rasterised per steady frame
// (by the worker too), `at once` of those rasterised on the drawing thread, `stand-ins` copies
// drawn from another size of their picture per frame, `waits` copies not drawn while the worker
// made their picture's first size,
// `gl quads` and `gl draws` the copies the renderer's own GL batch drew a frame and its draw calls.
//
// Under callgrind only the timed draws are instrumented and counted (the battle's steps, the
// warm-up draws, the warm cache's filling and SDL's presents run uninstrumented), so the total
// of a run of one steady benchmark is its 60 draws, of a first frame's its 3:
//   valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no ... bench_draw_bench
//       --benchmark_filter='DrawSteady/gl:1/zombies:300'
// Its first 20 draws are dumped on their own too (the `.1` file, with --separate-threads=yes
// the drawing thread's `-01` one), for a run too slow to finish under callgrind (llvmpipe).
#include "alloc_counter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>

#include "app/desktop/raster_cache.h"
#include "app/desktop/renderer.h"
#include "mixed_battle.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr int kWarmUpFrames = 60, kWarmUpDraws = 60;

double rss_mb() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A target to draw on: a hidden GL window or a software surface.
struct Target {
  SDL_Window* win = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;

  explicit Target(bool gl) {
    if (gl) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
      // Asking for a driver turns SDL's batching off unless it is asked for too; the game
      // asks for none and so batches.
      SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
      win = SDL_CreateWindow("draw_bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
      if (win) sdl = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
      SDL_RendererInfo info{};
      if (sdl && (SDL_GetRendererInfo(sdl, &info) != 0 || std::string(info.name) != "opengl")) {
        SDL_DestroyRenderer(sdl);
        sdl = nullptr;
      }
    } else {
      surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
      if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
    }
  }
  ~Target() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (win) SDL_DestroyWindow(win);
    if (surface) SDL_FreeSurface(surface);
  }
};

bench::MixedBattle& battle(int zombies) {
  static std::map<int, std::unique_ptr<bench::MixedBattle>> made;
  auto& b = made[zombies];
  if (!b) {
    b = std::make_unique<bench::MixedBattle>(zombies, true, kW, kH);
    for (int i = 0; i < kWarmUpFrames; ++i) b->frame();
  }
  return *b;
}

// The software renderer draws its pixels when its commands are flushed, so that is timed
// with it; SDL's GL renderer hands its commands to the driver there (the renderer's own GL
// batch hands its quads over while it draws, so both ways are flushed to compare alike),
// whose rasterising (the GPU's work, or Mesa's threads without one) stays out of the CPU
// side measured.
[[gnu::noinline]] void draw_frame(lb::desktop::Renderer& r, lb::World& w, SDL_Renderer* sdl) {
  r.draw(w, lb::desktop::View{0, 0, kW, kH});
  SDL_RenderFlush(sdl);
}

void BM_DrawSteady(benchmark::State& state) {
  const bool gl = state.range(0) != 0, exact = state.range(2) != 0;
  Target t(gl);
  if (!t.sdl) {
    state.SkipWithError("no OpenGL renderer here (no display?)");
    return;
  }
  bench::MixedBattle& b = battle(static_cast<int>(state.range(1)));
  lb::desktop::Renderer r(t.sdl);
  r.set_software_target(t.surface);
  r.set_exact(exact);
  // LB_SOFT_THREADS=N: the software renderer's quads filled on N threads (at first as many as
  // the process may run on, at most four).
  if (const char* n = std::getenv("LB_SOFT_THREADS")) r.set_software_threads(std::atoi(n));
  // A second of play drawn first: the pictures at the sizes this battle draws them.
  for (int i = 0; i < kWarmUpDraws; ++i) {
    b.frame();
    draw_frame(r, *b.w, t.sdl);
    SDL_RenderPresent(t.sdl);
  }
  long allocs = 0;
  const long rasterised0 = lb::desktop::art_counters().rasterised;
  const long stand_ins0 = lb::desktop::art_counters().stand_ins;
  const long at_once0 = lb::desktop::art_counters().at_once, waits0 = lb::desktop::art_counters().waits;
  const long quads0 = r.gl_quads(), draws0 = r.gl_draws();
  int drawn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.frame();
    long a0 = bench::allocations();
    state.ResumeTiming();
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    draw_frame(r, *b.w, t.sdl);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
    state.PauseTiming();
    allocs += bench::allocations() - a0;
    if (++drawn == 20) CALLGRIND_DUMP_STATS_AT("20 steady draws");
    SDL_RenderPresent(t.sdl);
    state.ResumeTiming();
  }
  state.counters["per frame"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs"] = double(allocs) / double(state.iterations());
  state.counters["rasterised"] =
      double(lb::desktop::art_counters().rasterised - rasterised0) / double(state.iterations());
  state.counters["stand-ins"] =
      double(lb::desktop::art_counters().stand_ins - stand_ins0) / double(state.iterations());
  state.counters["at once"] = double(lb::desktop::art_counters().at_once - at_once0) / double(state.iterations());
  state.counters["waits"] = double(lb::desktop::art_counters().waits - waits0) / double(state.iterations());
  state.counters["gl quads"] = double(r.gl_quads() - quads0) / double(state.iterations());
  state.counters["gl draws"] = double(r.gl_draws() - draws0) / double(state.iterations());
  state.counters["rss MB"] = rss_mb();
  state.counters["textures"] = double(r.art_textures() + r.shape_textures());
  state.counters["units"] = b.units();
  // LB_DRAW_PNG=prefix: one more frame drawn after the run and written as prefix_gl_zombies_exact.png,
  // to compare two builds' pixels (with exact:1 a frame's pixels depend on nothing but the battle).
  if (const char* png = std::getenv("LB_DRAW_PNG")) {
    b.frame();
    draw_frame(r, *b.w, t.sdl);
    lb::desktop::save_renderer_png(t.sdl, std::string(png) + "_" + std::to_string(state.range(0)) + "_" +
                                              std::to_string(state.range(1)) + "_" + std::to_string(state.range(2)) + ".png");
  }
}

void BM_DrawFirst(benchmark::State& state) {
  const bool gl = state.range(0) != 0, exact = state.range(2) != 0;
  Target t(gl);
  if (!t.sdl) {
    state.SkipWithError("no OpenGL renderer here (no display?)");
    return;
  }
  bench::MixedBattle& b = battle(static_cast<int>(state.range(1)));
  long draws = 0;
  for (auto _ : state) {
    lb::desktop::Renderer r(t.sdl);
    r.set_software_target(t.surface);
    r.set_exact(exact);
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    draw_frame(r, *b.w, t.sdl);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
    state.PauseTiming();
    draws += r.gl_draws();
    SDL_RenderPresent(t.sdl);
    state.ResumeTiming();
  }
  state.counters["gl draws"] = double(draws) / double(state.iterations());
  state.counters["rss MB"] = rss_mb();
}

// The first frame with the pictures' disk cache in a folder of its own: cache:1 warm (filled
// by an earlier renderer, as in a later run of the game), cache:0 cold (emptied before each
// frame, so the frame rasterises and writes every picture). Counters: `hits`, `stored`.
void BM_DrawFirstCached(benchmark::State& state) {
  const bool gl = state.range(0) != 0, warm = state.range(2) != 0;
  Target t(gl);
  if (!t.sdl) {
    state.SkipWithError("no OpenGL renderer here (no display?)");
    return;
  }
  bench::MixedBattle& b = battle(static_cast<int>(state.range(1)));
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lb_draw_bench_raster_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  if (warm) {
    lb::desktop::RasterCache fill(dir);
    lb::desktop::Renderer r(t.sdl);
    r.set_software_target(t.surface);
    r.set_raster_cache(&fill);
    draw_frame(r, *b.w, t.sdl);
  }
  long hits = 0, stored = 0, draws = 0;
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      std::filesystem::remove_all(dir);
      state.ResumeTiming();
    }
    lb::desktop::RasterCache cache(dir);
    lb::desktop::Renderer r(t.sdl);
    r.set_software_target(t.surface);
    r.set_raster_cache(&cache);
    r.set_exact(false);
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    draw_frame(r, *b.w, t.sdl);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
    state.PauseTiming();
    draws += r.gl_draws();
    r.finish_pictures();  // the sizes it queued are stored before the next frame counts
    hits += cache.counters().hits;
    stored += cache.counters().stored;
    SDL_RenderPresent(t.sdl);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
  state.counters["hits"] = double(hits) / double(state.iterations());
  state.counters["stored"] = double(stored) / double(state.iterations());
  state.counters["gl draws"] = double(draws) / double(state.iterations());
  state.counters["rss MB"] = rss_mb();
}

BENCHMARK(BM_DrawSteady)->ArgNames({"gl", "zombies", "exact"})->ArgsProduct({{1, 0}, {300, 1000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_DrawFirst)->ArgNames({"gl", "zombies", "exact"})->ArgsProduct({{1, 0}, {300}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawFirstCached)->ArgNames({"gl", "zombies", "cache"})->ArgsProduct({{1, 0}, {300}, {1, 0}})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
