// Seeded random play on every battle scene of the content with every unit of the content:
// taps, world taps, pointer moves and drags, keys, typed text, clicks on whatever widgets
// are showing, scene switches, units dropped onto the rows and units removed at random.
// It asserts only that the run reaches its last frame and that the world stays sound
// after every frame: row lists and unit records hold live units or empty handles, the
// managers' handles lead to live objects and money stays within its caps. Under the
// sanitizer preset every read of a freed object fails the run as well.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "battlefield/card_list.h"
#include "battlefield/cards.h"
#include "battlefield/grid.h"
#include "core/row_trigger.h"
#include "platform/random.h"
#include "scenario_fixture.h"
#include "case_names.h"

namespace lb {
namespace {

constexpr int kFrames = 3000;
constexpr uint64_t kInputSeed = 20260418;
constexpr size_t kUnitCap = 60;  // live units above this lose one before another arrives

bool 含游戏管理器(const std::vector<TemplateNode>& nodes) {
  for (const TemplateNode& n : nodes) {
    for (const ComponentSpec& c : n.components)
      if (c.type == &Mannger_游戏管理器::static_type()) return true;
    if (含游戏管理器(n.children)) return true;
  }
  return false;
}

// The scenes of the scene list that hold a battle's game manager, by their file's name
// (test names take ASCII only).
struct 战斗场景 {
  std::string 名称, 文件名;
};
void PrintTo(const 战斗场景& s, std::ostream* os) { *os << s.名称; }
std::vector<战斗场景> 战斗场景表() {
  std::vector<战斗场景> out;
  const Content& c = *发行内容();
  for (const std::string& name : c.scene_list()) {
    const SceneDef* s = c.find_scene(name);
    if (!s || !含游戏管理器(s->objects)) continue;
    out.push_back({name, 用例名(std::filesystem::path(s->file).stem().string())});
  }
  return out;
}

// Keys by the input's names: the named ones, letters, digits and brackets.
std::vector<std::string> 按键表() {
  std::vector<std::string> k = {"Escape", "Space", "Return", "Backspace", "Up", "Down", "Left", "Right", "[", "]"};
  for (char c = 'A'; c <= 'Z'; ++c) k.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) k.emplace_back(1, c);
  return k;
}

const char* const 文字表[] = {"1", "25", "-3.5", "0.", "abc", "99999999", "1e9", "阳光", " "};

class 混战 : public 整局测试, public ::testing::WithParamInterface<战斗场景> {
 protected:
  Random rng{kInputSeed};
  std::vector<std::string> keys = 按键表();
  std::vector<std::pair<std::string, int>> held_keys;  // key, frame to release
  int button_release = -1;                              // frame a held pointer is let go
  int frame = 0;
  int left_scene_at = -1;       // the frame the battle scene was left, -1 while in it
  int stopped_for = 0;          // frames in a row the begun battle has stood still
  int choosing_for = 0;         // frames in a row the cards have been being chosen
  int pointer_busy_until = 0;   // a widget click is landing until this frame
  Ref<Mannger_UI管理器> chooser_of;  // the battle whose start buttons were pressed
  std::array<bool, 2> started{};    // by camp
  struct Tally {
    int in_battle = 0, running = 0, clicks = 0, taps = 0, switches = 0, spawns = 0, removals = 0;
  } tally;

  template <class T>
  T& pick(std::vector<T>& v) { return v[static_cast<size_t>(rng.range(0, static_cast<int>(v.size())))]; }
  bool chance(float p) { return rng.value() < p; }
  Vec2 random_screen() {
    return {rng.range(0.0f, static_cast<float>(w->screen_width())), rng.range(0.0f, static_cast<float>(w->screen_height()))};
  }

  // Live objects and components, by address: a handle that reads as alive must lead to one.
  std::unordered_set<const void*> live;
  void 收集存活() {
    live.clear();
    for (Object* o : w->objects()) {
      if (!o) continue;
      live.insert(o);
      for (auto& c : o->components()) live.insert(c.get());
    }
  }
  template <class T>
  bool 有效(const Ref<T>& r) const { return !r.alive() || live.count(r.raw_unchecked()) != 0; }

  // The world's invariants after a frame; false (with a failure) on the first broken one.
  bool 检查() {
    收集存活();
    auto fail = [&](const std::string& what) {
      ADD_FAILURE() << GetParam().名称 << " (now in " << w->scene_name() << "), frame " << frame << ": " << what;
      return false;
    };
    if (!有效(Mannger_游戏管理器::GetMannger)) return fail("the game manager's handle leads to a destroyed object");
    if (!有效(Mannger_UI管理器::GetMannger)) return fail("the UI manager's handle leads to a destroyed object");
    if (Mannger_游戏管理器* m = gm()) {
      const 单位集* lists[] = {&m->Obj总单位集,         m->单位集_获取(1), m->单位集_获取(2), m->单位集_获取(3),
                               m->单位集_获取(4), m->单位集_获取(5), m->单位集_获取(6)};
      for (size_t i = 0; i < std::size(lists); ++i)
        for (const auto& e : *lists[i]) {
          if (!有效(e)) return fail("row list " + std::to_string(i) + " holds a handle to a destroyed unit");
          if (e && e->object().destroy_pending()) return fail("row list " + std::to_string(i) + " holds a unit past its destruction");
        }
    }
    for (Data_单位主属性* d : w->find_components<Data_单位主属性>(true)) {
      bool ok = 有效(d->判断_当前目标) && 有效(d->替受伤害) && 有效(d->替受伤害_判定点) && 有效(d->Data_Arm);
      for (const auto& r : d->承载单位) ok = ok && 有效(r);
      if (!ok) return fail("unit " + d->标签 + " holds a handle to a destroyed object");
    }
    if (Mannger_UI管理器* u = ui()) {
      for (int camp : {1, 2}) {
        int money = u->资源(camp);
        if (money < 0 || money > Mannger_UI管理器::资源上限)
          return fail("camp " + std::to_string(camp) + " has " + std::to_string(money) + " money");
      }
    }
    return true;
  }

  // ---- the inputs ----

  void 按下松开() {
    for (auto it = held_keys.begin(); it != held_keys.end();) {
      if (it->second <= frame) {
        w->input().push_key(it->first, false);
        it = held_keys.erase(it);
      } else {
        ++it;
      }
    }
    if (button_release == frame) {
      w->input().push_pointer_button(false);
      button_release = -1;
    }
  }

  void 点控件() {
    std::vector<Selectable*> targets;
    for (Widget* wd : w->ui().draw_order(*w))
      if (auto* s = dynamic_cast<Selectable*>(wd)) targets.push_back(s);
    if (targets.empty()) return;
    Selectable* s = pick(targets);
    if (auto* d = dynamic_cast<Dropdown*>(s); d && d->expanded() && !d->options.empty()) {
      w->ui().click_option(*w, *d, rng.range(0, static_cast<int>(d->options.size())));
      ++tally.clicks;
      pointer_busy_until = frame + 3;
    } else {
      点(*s);
    }
  }

  void 点世界() {
    Camera* cam = Camera::main_camera(*w);
    if (!cam) return;
    std::vector<Data_地图格子*> cells = w->find_components<Data_地图格子>();
    Vec2 p = cam->screen_to_world(random_screen(), w->screen_width(), w->screen_height());
    if (!cells.empty()) {
      Vec3 c = pick(cells)->transform().position();
      p = {c.x, c.y};
    }
    w->input().tap(cam->world_to_screen(p, w->screen_width(), w->screen_height()));
    ++tally.taps;
  }

  void 输入() {
    Input& in = w->input();
    if (chance(0.03f)) {
      const std::string& k = pick(keys);
      in.push_key(k, true);
      held_keys.emplace_back(k, frame + rng.range(1, 20));
    }
    if (chance(0.01f)) in.push_text(文字表[rng.range(0, static_cast<int>(std::size(文字表)))]);
    // A widget click lands over the next frames; the pointer stays on it till then.
    if (frame < pointer_busy_until || button_release >= 0) return;
    // A battle not yet under way gets a player's attention first: each camp's chooser has
    // its cards picked until its start button takes presses, then that button is pressed,
    // once (a second press takes a camp's readiness back).
    if (Mannger_UI管理器* u = ui(); u && !u->开始战斗 && chance(0.15f)) {
      if (chooser_of.get() != u) chooser_of = Ref<Mannger_UI管理器>(u), started = {false, false};
      const int first = rng.range(0, 2);
      for (int k = 0; k < 2; ++k) {
        const int camp = (first + k) % 2;
        Button* start = (camp == 0 ? u->开始战斗按钮 : u->开始战斗按钮2).get();
        Object* chooser = (camp == 0 ? u->UI_总选卡框 : u->UI_总选卡框2).get();
        if (!start || !start->object().active() || started[camp]) continue;
        if (start->interactable) {
          started[camp] = true;
          return 点(*start);
        }
        std::vector<Selectable*> cards;
        if (chooser && chooser->active()) chooser->get_all_in_children(cards);
        std::erase_if(cards, [](Selectable* c) { return !c->object().active() || !c->interactable; });
        if (!cards.empty()) return 点(*pick(cards));
      }
    }
    // Then any widget showing: more while a begun battle stands still (paused, ended), seldom
    // while the cards are being chosen (a stray click there takes a chosen card back).
    const bool begun = !ui() || ui()->开始战斗;
    if (chance(!begun ? 0.005f : 速度() > 0 ? 0.03f : 0.12f)) return 点控件();
    if (chance(0.08f)) in.tap(random_screen()), ++tally.taps;
    if (chance(0.08f)) 点世界();
    if (chance(0.15f)) in.push_pointer_move(random_screen());
    if (chance(0.01f)) {
      in.push_pointer_move(random_screen());
      in.push_pointer_button(true);
      button_release = frame + rng.range(1, 30);
    }
  }

  void 点(const Widget& wd) {
    w->ui().click(*w, wd);
    ++tally.clicks;
    pointer_busy_until = frame + 3;
  }

  // ---- the world ----

  std::vector<const Template*> units;
  size_t next_unit = 0;
  std::vector<int> spawned;
  int spawn_every = 1;

  void 放单位() {
    Mannger_游戏管理器* m = gm();
    if (!m || units.empty()) return;
    std::vector<Data_单位主属性*> alive;
    遍历单位集(m->Obj总单位集, [&](Data_单位主属性* d) {
      if (!d->object().destroy_pending()) alive.push_back(d);
    });
    if (alive.size() >= kUnitCap) w->destroy(&pick(alive)->object());
    std::vector<Data_行单位集主属性*> rows = w->find_components<Data_行单位集主属性>();
    if (rows.empty()) return;
    // Plants on a cell or the left half, zombies on the right half: a zombie dropped at the
    // house would end the battle at once.
    const size_t k = next_unit;
    const Data_单位主属性* r = units[k]->prototype<Data_单位主属性>();
    const bool camp1 = r && r->判断_阵营 == 1;
    std::vector<Data_地图格子*> cells = w->find_components<Data_地图格子>();
    Vec3 at{camp1 ? rng.range(m->地图左底线, 0.0f) : rng.range(0.3f * m->地图右底线, m->地图右底线),
            pick(rows)->transform().position().y, 0};
    if (camp1 && !cells.empty() && chance(0.5f)) {
      Vec3 p = pick(cells)->transform().position();
      at = {p.x, p.y - 0.5f, p.z};  // where planting puts a unit
    }
    Object* o = w->instantiate(units[k], at);
    ASSERT_NE(o, nullptr) << units[k]->name;
    if (auto* d = o->get<Data_单位主属性>()) d->判断_前进方向 = (camp1 ? 1.0f : -1.0f) * (chance(0.15f) ? -1 : 1);
    ++spawned[k];
    ++tally.spawns;
    next_unit = (next_unit + 1) % units.size();
  }

  void 移除单位() {
    Mannger_游戏管理器* m = gm();
    if (!m) return;
    std::vector<Data_单位主属性*> alive;
    遍历单位集(m->Obj总单位集, [&](Data_单位主属性* d) { alive.push_back(d); });
    if (alive.empty()) return;
    w->destroy(&pick(alive)->object(), chance(0.5f) ? 0.0f : rng.range(0.0f, 1.0f));
    ++tally.removals;
  }

  void 换场景(const std::string& battle) {
    const bool in_battle = w->scene_name() == battle;
    if (!in_battle && left_scene_at < 0) left_scene_at = frame;
    if (in_battle) left_scene_at = -1;
    // Choosing cards is no standstill, though it may not take forever either.
    const bool begun = !ui() || ui()->开始战斗;
    stopped_for = in_battle && begun && 速度() <= 0 ? stopped_for + 1 : 0;
    choosing_for = in_battle && !begun ? choosing_for + 1 : 0;
    // Away for a while (a menu, another scene), stopped there (paused, lost, won) or stuck in
    // the chooser (hidden, say): start again.
    if ((!in_battle && frame - left_scene_at > 120) || stopped_for > 300 || choosing_for > 900) {
      stopped_for = choosing_for = 0;
      w->load_scene(battle);
      ++tally.switches;
    } else if (chance(1.0f / 900)) {
      std::vector<std::string> scenes = w->content().scene_list();
      w->load_scene(chance(0.5f) ? battle : pick(scenes));
      ++tally.switches;
    }
  }
};

TEST_P(混战, RunsToTheEndWithTheWorldSound) {
  const 战斗场景& scene = GetParam();
  开场(scene.名称, 7, false);
  units = Data_选卡列表::单位模板(*w);
  ASSERT_FALSE(units.empty()) << "the content has no units";
  spawned.assign(units.size(), 0);
  // Each unit arrives a few times over the run, however many the content holds.
  spawn_every = std::clamp(kFrames / (4 * static_cast<int>(units.size())), 1, 40);

  for (frame = 0; frame < kFrames; ++frame) {
    按下松开();
    输入();
    const bool in_battle = w->scene_name() == scene.名称;
    if (in_battle && frame % spawn_every == 0) {
      放单位();
      if (HasFatalFailure()) return;
    }
    if (in_battle && chance(1.0f / 45)) 移除单位();
    换场景(scene.名称);
    w->step();
    if (in_battle) ++tally.in_battle, tally.running += 速度() > 0;
    if (!检查()) return;
  }

  for (size_t k = 0; k < units.size(); ++k) EXPECT_GT(spawned[k], 0) << units[k]->name << " never joined the battle";
  // The end state's hash pins the whole run: a refactoring that keeps behaviour keeps it.
  std::printf("%s: %d frames, %d in the battle scene (%d running), %d units placed, %d removed, %d clicks, %d taps, %d scene switches, end state %016llx\n",
              scene.名称.c_str(), kFrames, tally.in_battle, tally.running, tally.spawns, tally.removals, tally.clicks,
              tally.taps, tally.switches, static_cast<unsigned long long>(w->state_hash()));
}

INSTANTIATE_TEST_SUITE_P(每个战斗场景, 混战, ::testing::ValuesIn(战斗场景表()),
                         [](const ::testing::TestParamInfo<战斗场景>& info) { return info.param.文件名; });

}  // namespace
}  // namespace lb
