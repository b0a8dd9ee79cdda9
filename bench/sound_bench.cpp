// Rendering the shipped sound: every effect (what the desktop renders on each clip's first play)
// and a piece of music on the game's own synthesiser (FluidSynth's speed is the library's).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/audio_music.h"
#include "platform/audio_recipe.h"
#include "platform/content.h"

namespace {

const lb::Content& shipped() {
  static auto c = lb::Content::load(std::filesystem::path(LB_SOURCE_DIR) / "content");
  return *c;
}

void BM_EveryEffect(benchmark::State& state) {
  size_t samples = 0;
  for (auto _ : state)
    for (const lb::ClipInfo* c : shipped().clips())
      if (c->recipe) {
        auto s = lb::render_sound(*c->recipe, c->length, c->pitch, 44100);
        samples += s.size();
        benchmark::DoNotOptimize(s.data());
      }
  state.counters["samples/s"] = benchmark::Counter(double(samples), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EveryEffect)->Unit(benchmark::kMillisecond);

void BM_PieceOnOwnSynth(benchmark::State& state) {
  const lb::ClipInfo* c = shipped().find_clip("音乐_前院白天");
  lb::MusicSynth synth("/nonexistent/no.sf2", [](const std::string&) {});
  for (auto _ : state) {
    lb::MusicPcm pcm;
    synth.render(*c->score, pcm, 44100);
    benchmark::DoNotOptimize(pcm.body.data());
  }
}
BENCHMARK(BM_PieceOnOwnSynth)->Unit(benchmark::kMillisecond);

}  // namespace
