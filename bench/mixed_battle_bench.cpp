// Cost of a frame of the mixed battle (mixed_battle.h): every plant and zombie kind of the
// content at once, at 100, 300 and 1000 zombies. Each iteration builds a fresh battle, plays
// it for two seconds, then measures one second (60 frames). Counters: `per frame` CPU time,
// `allocs` heap allocations per measured frame (the units made again included), `remade`
// units made again per frame, `units` on the field at the end, and the kinds the content has.
#include "alloc_counter.h"

#include <benchmark/benchmark.h>

#include "mixed_battle.h"

namespace {

constexpr int kWarmUpFrames = 120, kMeasuredFrames = 60;

// Kept out of line so callgrind can count just these frames.
[[gnu::noinline]] void measured_frames(bench::MixedBattle& b) {
  for (int i = 0; i < kMeasuredFrames; ++i) b.frame();
}

void BM_MixedBattle(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  double units = 0, allocs = 0, remade = 0, plants = 0, kinds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<bench::MixedBattle>(zombies, false);
    for (int i = 0; i < kWarmUpFrames; ++i) b->frame();
    long a0 = bench::allocations(), r0 = b->remade;
    state.ResumeTiming();
    measured_frames(*b);
    state.PauseTiming();
    allocs += double(bench::allocations() - a0);
    remade += double(b->remade - r0);
    units += b->units();
    plants = b->plant_kinds;
    kinds = b->zombie_kinds;
    b.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["per frame"] =
      benchmark::Counter(kMeasuredFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs"] = allocs / n / kMeasuredFrames;
  state.counters["remade"] = remade / n / kMeasuredFrames;
  state.counters["units"] = units / n;
  state.counters["plant kinds"] = plants;
  state.counters["zombie kinds"] = kinds;
}
BENCHMARK(BM_MixedBattle)->ArgName("zombies")->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
