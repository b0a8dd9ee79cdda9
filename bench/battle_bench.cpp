// Cost of whole battle frames: the front-yard demo played headless, so later work
// can see what units, shots and the trigger pass cost together.
#include <benchmark/benchmark.h>

#include "app/sim.h"
#include "platform/content.h"

namespace {

void BM_DemoFrames(benchmark::State& state) {
  static auto content = lb::Content::load(lb::Content::default_dir());
  lb::app::SimOptions o;
  o.content = content;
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

}  // namespace
