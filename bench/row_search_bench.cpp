// Cost of one zombie's repeating target search in a crowded row: 9 peashooters at the
// left and N basic zombies of the zombie's own side listed with them, as a horde in one
// row leaves the list. Every zombie of the row searches once per iteration; the counter
// is the time of one search. A flat figure across N means the search does not pay for
// the zombie's own side.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/behaviour.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/world.h"

namespace {

const std::shared_ptr<lb::Content>& content() {
  static auto c = lb::Content::load(lb::Content::default_dir());
  return c;
}

void BM_RowSearch(benchmark::State& state) {
  lb::WorldOptions o;
  o.content = content();
  o.seed = 7;
  lb::World w(o);
  auto* m = w.create("游戏管理器")->add_component<lb::Mannger_游戏管理器>();
  auto put = [&](const char* tpl, float x) {
    lb::Object* u = w.instantiate(tpl, lb::Vec3(x, 0, 0));
    auto* d = u->get<lb::Data_单位主属性>();
    d->判断_行 = 1;
    m->单位集_添加(1, d);
    return u->get<lb::AI_单位行为>();
  };
  for (int c = 0; c < 9; ++c) put("Obj_豌豆射手", -8.4f + 2.1f * static_cast<float>(c));
  const int zombies = static_cast<int>(state.range(0));
  std::vector<lb::AI_单位行为*> horde;
  for (int i = 0; i < zombies; ++i) horde.push_back(put("Obj_普通僵尸", 9.0f + 5.0f * static_cast<float>(i) / zombies));
  w.step();
  for (auto _ : state)
    for (lb::AI_单位行为* z : horde) z->行动_目标集判断();
  state.counters["per search"] = benchmark::Counter(static_cast<double>(state.iterations()) * zombies,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RowSearch)->ArgName("zombies")->Arg(15)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace
