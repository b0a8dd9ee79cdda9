// Cost of a crowded battle frame: 5 rows of 9 peashooters against a horde of basic
// zombies eating the front column, with about 300 peas in flight. Plants and zombies
// are made too tough to die, so every measured frame sees the same crowd: the
// shooters fire, the zombies walk up and bite, the peas fly, hit and flash.
//
// The shooters alone keep few peas in the air (they fire every 1.4 s and their peas
// land within a second), so volleys from the left edge of the rows keep the peas in
// flight near 300, as a lawn full of faster shooters would.
//
// Each iteration builds a fresh battle, plays it for two seconds, then measures one
// second (60 frames); the counters report the CPU time per frame and what was on the
// field at its end (peas still flying, units).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace {

constexpr int kRows = 5, kColumns = 9;
constexpr int kWarmUpFrames = 120, kMeasuredFrames = 60;
constexpr int kVolleyPeas = 275;  // with the shooters' own, about 300 in flight

float row_y(int r) { return 4.0f - 2.5f * static_cast<float>(r); }

const std::shared_ptr<lb::Content>& content() {
  static auto c = lb::Content::load(lb::Content::default_dir());
  return c;
}

struct DenseBattle {
  std::unique_ptr<lb::World> w;
  std::vector<lb::Ref<lb::Data_子弹主属性>> volley;
  int next_row = 0;

  explicit DenseBattle(int zombies) {
    lb::WorldOptions o;
    o.content = content();
    o.seed = 7;
    w = std::make_unique<lb::World>(o);
    w->load_scene_now("场景_测试战场");
    // The mowers would clear the rows at the first bite that got through.
    for (int r = 1; r <= kRows; ++r)
      if (lb::Object* m = w->find("割草机_" + std::to_string(r))) w->destroy(m);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) tough(w->instantiate("Obj_豌豆射手", lb::Vec3(-8.4f + 2.1f * c, row_y(r), 0)));
    for (int i = 0; i < zombies; ++i) {
      int per_row = (zombies + kRows - 1) / kRows;
      float x = 9.0f + 5.0f * static_cast<float>(i / kRows) / static_cast<float>(per_row);
      tough(w->instantiate("Obj_普通僵尸", lb::Vec3(x, row_y(i % kRows), 0)));
    }
    w->step();
  }

  static void tough(lb::Object* o) {
    if (!o) return;
    auto* d = o->get<lb::Data_单位主属性>();
    d->生命值_当前值 = d->生命值_上限值 = 1e9f;
  }

  // Peas from the left edge, one row after another, until the volley is whole again.
  void top_up() {
    std::erase_if(volley, [](const lb::Ref<lb::Data_子弹主属性>& p) { return !p || p->生命值_当前值 <= 0; });
    while (static_cast<int>(volley.size()) < kVolleyPeas) {
      int r = next_row++ % kRows;
      float x = -9.5f + 0.05f * static_cast<float>(next_row % 7);
      lb::Object* o = w->instantiate("BT_子弹_豌豆射手", lb::Vec3(x, row_y(r), 0));
      if (!o) return;
      auto* s = o->get<lb::Data_子弹主属性>();
      s->攻击_伤害值 = 20;
      s->生命值_上限值 = s->生命值_当前值 = 1;
      s->判断_阵营 = 1;
      s->判断_行 = r + 1;
      s->移动_方向 = {1, 0};
      s->移动_移动速度 = 12;
      s->判断_高度 = 1.2f;
      s->碰撞_碰撞箱上位置 = x;
      volley.push_back(lb::Ref<lb::Data_子弹主属性>(s));
    }
  }

  void frame() {
    top_up();
    w->step();
  }

  // Counted outside the measured frames.
  int peas_in_flight() const {
    int n = 0;
    for (auto* p : w->find_components<lb::Data_子弹主属性>()) n += p->生命值_当前值 > 0;
    return n;
  }
  int units() const { return static_cast<int>(w->find_components<lb::Data_单位主属性>().size()); }
};

// Kept out of line so callgrind can count just these frames:
//   --toggle-collect='*measured_frames*'
[[gnu::noinline]] void measured_frames(DenseBattle& b) {
  for (int i = 0; i < kMeasuredFrames; ++i) b.frame();
}

void BM_DenseBattle(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  double peas = 0, units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<DenseBattle>(zombies);
    for (int i = 0; i < kWarmUpFrames; ++i) b->frame();
    state.ResumeTiming();
    measured_frames(*b);
    state.PauseTiming();
    peas += b->peas_in_flight();
    units += b->units();
    b.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["per frame"] =
      benchmark::Counter(kMeasuredFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peas"] = peas / n;
  state.counters["units"] = units / n;
}
// 300 zombies is the dense battle; the four sizes show whether the cost per zombie stays flat.
BENCHMARK(BM_DenseBattle)->ArgName("zombies")->Arg(75)->Arg(150)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace
