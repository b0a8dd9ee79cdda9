// Cost of a frame of the mixed battle (mixed_battle.h): every plant and zombie kind of the
// content at once, at 100, 300 and 1000 zombies. Each iteration builds a fresh battle, plays
// it for two seconds, then measures one second (60 frames). Counters: `per frame` CPU time,
// `allocs` heap allocations per measured frame (the units made again included), `allocs next`
// the same over the second after it (untimed: whether the field has stopped reaching new
// sizes), `allocs late` the same over a second once the field has filled (from the eighth
// second on, untimed), `remade` units made again per frame, `units` on the field at the end, and the kinds
// the content has.
#include "alloc_counter.h"

#include <benchmark/benchmark.h>

#include "mixed_battle.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(x)
#endif

namespace {

constexpr int kWarmUpFrames = 120, kMeasuredFrames = 60;
// The field fills until about the fifth second; the late window starts at the eighth.
constexpr int kLateStartFrame = 480;

// Kept out of line so callgrind can count just these frames. Under callgrind the counts
// are zeroed before them and dumped after (a file of its own, `<out>.2`), so a profile
// of the measured frames alone needs no filter.
[[gnu::noinline]] void measured_frames(bench::MixedBattle& b) {
  CALLGRIND_ZERO_STATS;
  for (int i = 0; i < kMeasuredFrames; ++i) b.frame();
  CALLGRIND_DUMP_STATS_AT("measured frames");
}

void BM_MixedBattle(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  double units = 0, allocs = 0, allocs_next = 0, allocs_late = 0, remade = 0, plants = 0, kinds = 0;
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
    const long a1 = bench::allocations();
    for (int i = 0; i < kMeasuredFrames; ++i) b->frame();
    allocs_next += double(bench::allocations() - a1);
    for (int f = kWarmUpFrames + 2 * kMeasuredFrames; f < kLateStartFrame; ++f) b->frame();
    const long a2 = bench::allocations();
    for (int i = 0; i < kMeasuredFrames; ++i) b->frame();
    allocs_late += double(bench::allocations() - a2);
    plants = b->plant_kinds;
    kinds = b->zombie_kinds;
    b.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["per frame"] =
      benchmark::Counter(kMeasuredFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs"] = allocs / n / kMeasuredFrames;
  state.counters["allocs next"] = allocs_next / n / kMeasuredFrames;
  state.counters["allocs late"] = allocs_late / n / kMeasuredFrames;
  state.counters["remade"] = remade / n / kMeasuredFrames;
  state.counters["units"] = units / n;
  state.counters["plant kinds"] = plants;
  state.counters["zombie kinds"] = kinds;
}
BENCHMARK(BM_MixedBattle)->ArgName("zombies")->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
