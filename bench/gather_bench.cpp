// Cost of one gather over three row lists, as blasts, splashes and auras make it: n
// units per row, each also listed a second time, as stale re-registrations leave them.
#include <benchmark/benchmark.h>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/world.h"

namespace {

void BM_GatherThreeRows(benchmark::State& state) {
  auto c = lb::Content::empty();
  c->finish();
  lb::WorldOptions o;
  o.content = c;
  o.seed = 1;
  lb::World w(o);
  auto* m = w.create("游戏管理器")->add_component<lb::Mannger_游戏管理器>();
  const int n = static_cast<int>(state.range(0));
  for (int row = 1; row <= 3; ++row)
    for (int k = 0; k < n; ++k) {
      auto* d = w.create("单位")->add_component<lb::Data_单位主属性>();
      m->单位集_添加(row, d);
      m->单位集_添加(row == 3 ? 1 : row + 1, d);
    }
  for (auto _ : state) {
    auto got = m->单位集_收集({2, 3, 1});
    benchmark::DoNotOptimize(got.表().data());
  }
  state.SetItemsProcessed(state.iterations() * 6 * n);
}
BENCHMARK(BM_GatherThreeRows)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
