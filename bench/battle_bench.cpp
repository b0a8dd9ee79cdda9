// Cost of whole battle frames: the front-yard demo played headless, so later work
// can see what units, shots and the trigger pass cost together.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/script.h"
#include "app/sim.h"
#include "platform/content.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace {

const std::shared_ptr<lb::Content>& content() {
  static auto c = lb::Content::load(lb::Content::default_dir());
  return c;
}

void BM_DemoFrames(benchmark::State& state) {
  lb::app::SimOptions o;
  o.content = content();
  o.script = (lb::Content::default_dir() / "demos" / "demo.json").string();
  o.frames = static_cast<int>(state.range(0));
  for (auto _ : state) {
    lb::app::SimResult r = lb::app::run_sim(o);
    benchmark::DoNotOptimize(r.hash);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Set-up and card choice only, then the middle of the level with waves on the field.
BENCHMARK(BM_DemoFrames)->Arg(600)->Arg(4800)->Unit(benchmark::kMillisecond);

// The whole demo as `sim` plays it, start-up (world and scene) left out of the time.
// "x real time" is engine seconds (frames / 60) per CPU second.
struct DemoRun {
  lb::app::Script script = lb::app::load_script(lb::Content::default_dir() / "demos" / "demo.json");
  std::unique_ptr<lb::Settings> settings = lb::Settings::in_memory();
  std::unique_ptr<lb::World> world;
  DemoRun() {
    if (!script.level.empty()) settings->set_string("关卡", script.level);
    lb::WorldOptions wo;
    wo.content = content();
    wo.settings = settings.get();
    world = std::make_unique<lb::World>(wo);
    world->load_scene_now(script.scene);
  }
};

// Out of line so callgrind can count just the frames: --toggle-collect='*play_demo*'
[[gnu::noinline]] void play_demo(DemoRun& run) {
  lb::app::ScriptPlayer player(run.script);
  for (int f = 0; f < run.script.frames; ++f) {
    player.apply(*run.world, f);
    run.world->step();
  }
}

void BM_DemoRealTime(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<DemoRun>();
    frames = run->script.frames;
    state.ResumeTiming();
    play_demo(*run);
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["x real time"] =
      benchmark::Counter(frames / 60.0, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["per frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DemoRealTime)->Unit(benchmark::kMillisecond);

}  // namespace
