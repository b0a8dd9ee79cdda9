// Starting the game: loading the shipped content as every start does, and a headless start to the
// first frame of the first scene of the list (the main menu), content load included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/sim.h"
#include "platform/content.h"

namespace {

std::filesystem::path content_dir() { return std::filesystem::path(LB_SOURCE_DIR) / "content"; }

// A start keeps its content until the program ends, so freeing it is timed apart: the
// `free_ms` counter (wall, a load's average) is what the end of a run pays for it.
void BM_ContentLoad(benchmark::State& state) {
  size_t templates = 0;
  double freeing = 0;
  for (auto _ : state) {
    auto c = lb::Content::load(content_dir());
    templates = c->template_names().size();
    benchmark::DoNotOptimize(c.get());
    state.PauseTiming();
    const auto from = std::chrono::steady_clock::now();
    c.reset();
    freeing += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
    state.ResumeTiming();
  }
  state.counters["templates"] = double(templates);
  state.counters["free_ms"] = benchmark::Counter(freeing, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ContentLoad)->Unit(benchmark::kMillisecond);

void BM_StartToFirstMenuFrame(benchmark::State& state) {
  for (auto _ : state) {
    lb::app::SimOptions o;
    o.content_dir = content_dir();
    o.frames = 1;
    lb::app::SimResult r = lb::app::run_sim(o);
    benchmark::DoNotOptimize(r.hash);
  }
}
BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond);

}  // namespace
