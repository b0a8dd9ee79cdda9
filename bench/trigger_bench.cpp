// Trigger pass cost on a battle-sized field: 5 rows x 9 cells of still row
// and cell triggers, and N unit and shot bodies walking along the rows (or,
// in the second pair of runs, mostly standing in their cells).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/trigger_space.h"

namespace {

constexpr int kRows = 5, kCells = 9;
constexpr int kRowLayer = 0, kCellLayer = 1, kUnitLayer = 2, kShotLayer = 3;

struct Walker {
  lb::ColliderId id;
  float x, y, half, speed;
};

struct Field {
  lb::TriggerSpace space;
  std::vector<Walker> walkers;

  // Of the bodies, `moving_percent` walk; the rest stand where they are.
  Field(int bodies, int moving_percent) {
    space.set_layer_matrix(kUnitLayer, kUnitLayer, false);
    space.set_layer_matrix(kShotLayer, kShotLayer, false);
    space.set_layer_matrix(kShotLayer, kCellLayer, false);
    for (int r = 0; r < kRows; ++r) {
      lb::ColliderDesc row;
      row.box = {0, float(r), float(kCells), float(r + 1)};
      row.layer = kRowLayer;
      space.add(row);
      for (int c = 0; c < kCells; ++c) {
        lb::ColliderDesc cell;
        cell.box = {float(c), float(r), float(c + 1), float(r + 1)};
        cell.layer = kCellLayer;
        space.add(cell);
      }
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> along(-1.0f, float(kCells + 1));
    std::uniform_int_distribution<int> row_of(0, kRows - 1);
    for (int i = 0; i < bodies; ++i) {
      bool shot = i % 3 == 0;  // shots fly right, units walk left
      bool moving = i % 100 < moving_percent;
      Walker w{0, along(rng), float(row_of(rng)) + 0.5f, shot ? 0.1f : 0.3f,
               !moving ? 0.0f : shot ? 0.12f : -0.02f};
      lb::ColliderDesc d;
      d.box = box(w);
      d.layer = shot ? kShotLayer : kUnitLayer;
      d.body = true;
      w.id = space.add(d);
      walkers.push_back(w);
    }
  }

  static lb::Aabb box(const Walker& w) {
    return {w.x - w.half, w.y - w.half, w.x + w.half, w.y + w.half};
  }

  void move() {
    for (Walker& w : walkers) {
      if (w.speed == 0) continue;
      w.x += w.speed;
      if (w.x > kCells + 1) w.x = -1;  // leaves the field, comes back as a new one
      if (w.x < -1) w.x = float(kCells + 1);
      space.set_box(w.id, box(w));
    }
  }
};

template <bool kBrute>
void step_field(benchmark::State& state) {
  Field field(int(state.range(0)), int(state.range(1)));
  std::vector<lb::TriggerEvent> events;
  size_t total = 0;
  for (auto _ : state) {
    field.move();
    events.clear();
    if (kBrute)
      field.space.step_brute_force(events);
    else
      field.space.step(events);
    total += events.size();
    benchmark::DoNotOptimize(events.data());
  }
  state.counters["pairs"] = double(field.space.pair_keys().size());
  state.counters["events/step"] = double(total) / double(state.iterations());
}

void BM_TriggerStep(benchmark::State& state) { step_field<false>(state); }
void BM_TriggerStepBruteForce(benchmark::State& state) { step_field<true>(state); }

// Args: bodies, percent of them moving.
void field_args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"bodies", "moving%"});
  for (int moving : {100, 10})
    for (int bodies : {100, 300, 600}) b->Args({bodies, moving});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_TriggerStep)->Apply(field_args);
BENCHMARK(BM_TriggerStepBruteForce)->Apply(field_args);

}  // namespace
