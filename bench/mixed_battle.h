#pragma once
// The mixed battle: every plant kind and every zombie kind of the content on one field at
// once. The kinds are read from the content (the unit templates a sandbox offers as cards),
// so units added later join by themselves. Plants stand in the five rows from the left,
// one of each kind; the zombies, the kinds taken in turn, walk in from the right. Every
// unit is made too tough to fall to ordinary damage, and whatever dies all the same (blasts
// that spend themselves, instant kills, swallowed units) is made again where it first stood,
// so every measured frame sees the same crowd.
//
// The copy pine cone stays out: it turns into a copy of what it meets, and the copy into a
// copy of its own target, so its chain never settles into a steady field.
#include <memory>
#include <string>
#include <vector>

#include "app/script.h"
#include "battlefield/card_list.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace bench {

inline const std::shared_ptr<lb::Content>& shipped_content() {
  static auto c = lb::Content::load(lb::Content::default_dir());
  return c;
}

struct UnitKinds {
  std::vector<const lb::Template*> plants, zombies;
};

inline UnitKinds unit_kinds(lb::World& w) {
  UnitKinds k;
  for (const lb::Template* t : lb::Data_选卡列表::单位模板(w)) {
    const lb::Data_单位主属性* r = t->prototype<lb::Data_单位主属性>();
    if (r->标签 == "复制松果") continue;
    (r->判断_阵营 == 1 ? k.plants : k.zombies).push_back(t);
  }
  return k;
}

struct MixedBattle {
  static constexpr int kRows = 5;
  static float row_y(int r) { return 4.0f - 2.5f * static_cast<float>(r); }

  struct Slot {
    const lb::Template* kind;
    lb::Vec3 at;
    lb::Ref<lb::Data_单位主属性> unit;
  };

  std::unique_ptr<lb::World> w;
  std::unique_ptr<lb::Settings> settings = lb::Settings::in_memory();
  std::vector<Slot> slots;
  int plant_kinds = 0, zombie_kinds = 0;
  long remade = 0;  // units made again since the battle began

  // `hud`: the front yard's level scene with its cards chosen and the battle started (the
  // screen a player sees); otherwise the bare battlefield without widgets.
  MixedBattle(int zombies, bool hud, int screen_w = 1280, int screen_h = 720) {
    lb::WorldOptions o;
    o.content = shipped_content();
    o.seed = 7;
    o.screen_w = screen_w;
    o.screen_h = screen_h;
    o.settings = settings.get();
    w = std::make_unique<lb::World>(o);
    if (hud) start_level();
    else w->load_scene_now("场景_测试战场");
    // Nothing may end the battle: no mower clears a row, no zombie reaching the house loses it.
    for (int r = 1; r <= kRows; ++r)
      if (lb::Object* m = w->find("割草机_" + std::to_string(r))) w->destroy(m);
    if (lb::Object* line = w->find("失败底线")) w->destroy(line);
    w->step();

    UnitKinds k = unit_kinds(*w);
    plant_kinds = static_cast<int>(k.plants.size());
    zombie_kinds = static_cast<int>(k.zombies.size());
    const int per_row = (plant_kinds + kRows - 1) / kRows;
    const float spacing = per_row > 1 ? 16.8f / static_cast<float>(per_row - 1) : 0;
    for (int i = 0; i < plant_kinds; ++i)
      slots.push_back({k.plants[size_t(i)], lb::Vec3(-8.4f + spacing * static_cast<float>(i / kRows), row_y(i % kRows), 0), {}});
    const int zombies_per_row = (zombies + kRows - 1) / kRows;
    for (int i = 0; i < zombies && zombie_kinds > 0; ++i) {
      float x = 9.0f + 5.0f * static_cast<float>(i / kRows) / static_cast<float>(zombies_per_row);
      slots.push_back({k.zombies[size_t(i % zombie_kinds)], lb::Vec3(x, row_y(i % kRows), 0), {}});
    }
    refill();
    remade = 0;
    w->step();
  }

  // Cards chosen and the start pressed as a player would; the battle runs from 1.75 s on.
  void start_level() {
    settings->set_string("关卡", "1");
    w->load_scene_now("场景_关卡_前院白天");
    lb::app::Script s;
    s.steps.push_back({10, 0, lb::app::ScriptStep::Click, {}, "Canvas/选卡面板/选择卡牌框/卡槽_豌豆射手"});
    s.steps.push_back({20, 0, lb::app::ScriptStep::Click, {}, "Canvas/选卡面板/开始按钮"});
    lb::app::ScriptPlayer player(s);
    for (int f = 0; f < 150; ++f) {
      player.apply(*w, f);
      w->step();
    }
  }

  static void tough(lb::Data_单位主属性* d) {
    if (d) d->生命值_当前值 = d->生命值_上限值 = 1e9f;
  }

  void refill() {
    for (Slot& s : slots) {
      if (s.unit) continue;
      lb::Object* o = w->instantiate(s.kind, s.at);
      auto* d = o ? o->get<lb::Data_单位主属性>() : nullptr;
      tough(d);
      s.unit = lb::Ref<lb::Data_单位主属性>(d);
      ++remade;
    }
  }

  void frame() {
    refill();
    w->step();
  }

  // Counted outside the measured frames.
  int units() const { return static_cast<int>(w->find_components<lb::Data_单位主属性>().size()); }
};

}  // namespace bench
