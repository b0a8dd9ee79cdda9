// Cost of shots in flight and of the row gathers their hits make: a volley of peas
// crossing a row of zombies (every shot's physics step, swept box and contacts), and
// the area search a splash runs over a crowded row whose lists hold repeats.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "projectiles/hit_rules.h"
#include "projectiles/projectile_record.h"

namespace {

using lb::Json;

std::shared_ptr<lb::Content> 内容() {
  auto c = lb::Content::empty();
  std::ifstream f(lb::Content::default_dir() / "layers.json");
  c->add_layers_json("layers.json", Json::parse(f));
  c->add_armature_json("a.json", Json::parse(R"({"name": "骨骼_基准弹", "clips": [
      {"name": "zd_stand", "duration": 0.5, "play_count": 0},
      {"name": "zd_death", "duration": 0.3, "play_count": 1, "events": [{"name": "DEATH", "time": 0.3}]}]})"));
  c->add_templates_json("t.json", Json::parse(R"({"BT_基准豌豆": {"layer": "子弹", "components": {
      "Data_子弹主属性": {"Data_Arm": "Arm"},
      "BoxCollider": {"size": [0.3, 0.6], "offset": [0, 0.3], "body": true},
      "BAI_豌豆射手子弹ai": {"Data_主属性": ""}},
    "children": [{"name": "Arm", "components": {"Armature": {"armature": "骨骼_基准弹"}, "SortingGroup": {}}}]}})"));
  c->finish();
  return c;
}

struct 战场 {
  std::unique_ptr<lb::World> w;
  lb::Mannger_游戏管理器* gm = nullptr;
  explicit 战场(int 僵尸数) {
    static auto c = 内容();
    lb::WorldOptions o;
    o.content = c;
    w = std::make_unique<lb::World>(o);
    gm = w->create("游戏管理器")->add_component<lb::Mannger_游戏管理器>();
    for (int i = 0; i < 僵尸数; ++i) {
      lb::Object* u = w->create("僵尸");
      u->set_layer(w->layer("单位"));
      u->transform().set_position({-8.0f + 16.0f * i / 僵尸数, 0, 0});
      auto* d = u->add_component<lb::Data_单位主属性>();
      d->设置阵营(2);
      d->判断_行 = 1;
      d->生命值_当前值 = d->生命值_上限值 = 1e9f;
      auto* b = u->add_component<lb::BoxCollider>();
      b->size = {0.6f, 1};
      b->offset = {0, 0.5f};
      b->body = true;
      // A stale second entry for every other unit, as re-registrations leave them.
      gm->单位集_添加(1, d);
      if (i % 2 == 0) gm->单位集_添加(1, d);
    }
  }
};

// A volley of peas every 10 frames across the row; frames per iteration: 60.
void BM_PeaVolley(benchmark::State& state) {
  战场 f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) {
      if (i % 10 == 0)
        for (int k = 0; k < 20; ++k) {
          lb::Object* o = f.w->instantiate("BT_基准豌豆", lb::Vec3(-10.0f + 0.1f * k, 0, 0));
          auto* s = o->get<lb::Data_子弹主属性>();
          s->攻击_伤害值 = 1;
          s->生命值_上限值 = s->生命值_当前值 = 3;
          s->判断_阵营 = 1;
          s->移动_方向 = {1, 0};
          s->移动_移动速度 = 12;
          s->碰撞_碰撞箱上位置 = o->transform().position().x;
          s->生命周期 = 1.5f;
        }
      f.w->step();
    }
  }
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_PeaVolley)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

// One splash's search of a row of N units (N + N/2 entries).
void BM_AreaSearch(benchmark::State& state) {
  战场 f(static_cast<int>(state.range(0)));
  f.w->step();
  for (auto _ : state) {
    auto list = lb::子弹_范围搜索(1, 0, 4.5f, true, [](lb::Data_单位主属性* d) { return d->生命值_当前值 > 0; });
    benchmark::DoNotOptimize(list.表().data());
  }
}
BENCHMARK(BM_AreaSearch)->Arg(10)->Arg(40)->Arg(160);

}  // namespace
