// Records a demo script by playing a level as a simple greedy player would: it chooses the
// plan's cards and starts, then, frame by frame, places the plan's units as soon as their
// card has charged and can be paid for, and between placements chases the sky's sun with the
// pointer. Every input it makes is written out as a step of the demo, so the demo replays
// the same game (seed 1, as the test that plays every demo).
//
//   build/release/record_demo tools/demo_plans/front_yard_night_1.json content/demos/front_yard_night_1.json
//
// A plan (JSON):
//   "scene", "level", "comment"   the demo's own fields
//   "frames"                      the longest it may play; the demo ends a second after the battle
//   "cards"                       unit tags of the chooser's cards ("卡槽_" + tag), in order
//   "plan"                        [{"card": tag, "cell": [column, row], "after": seconds, "replant": bool}]
//                                 placed in order: an entry waits while its card is paid for
//                                 (later ones wait too) and is skipped while it recharges;
//                                 "replant" plants it again when its cell is empty; an
//                                 entry whose cell another plant holds waits, but for an
//                                 upgrade (purple) card, which goes on the plant there; an
//                                 entry the cell refuses is tried again a second later
//   "guards"                      [{"card": tag, "cols": [..]}]: a row that a zombie walks and
//                                 that holds none of that plant gets one first
//   "emergency"                   [{"card": tag, "x": x}]: played on the foremost zombie past x
//   "on_tag"                      [{"card": tag, "tag": unit, "cells": [[c, r], ..]}]: played on
//                                 the first free cell while that unit is on the field
// Plans for levels where the player sends the zombies are written by hand (their steps are few).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/script.h"
#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "battlefield/pickups.h"
#include "battlefield/spawner.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "platform/content.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace lb {
namespace {

using app::ScriptStep;

Vec2 cell_point(int c, int r) { return {-8.4f + 2.1f * static_cast<float>(c - 1), 4.5f - 2.5f * static_cast<float>(r - 1)}; }
int row_of(float y) { return static_cast<int>(std::lround((4.0f - y) / 2.5f)) + 1; }
int column_of(float x) { return static_cast<int>(std::lround((x + 8.4f) / 2.1f)) + 1; }

struct Entry {
  std::string card;
  int c = 0, r = 0;
  float after = 0;
  bool replant = false;
  bool done = false;
  float retry_at = 0;  // refused by its cell: not before then
};
struct Guard {
  std::string card;
  std::vector<int> cols;
};
struct Emergency {
  std::string card;
  float x = 0;
};
struct OnTag {
  std::string card, tag;
  std::vector<std::vector<int>> cells;
};

class Recorder {
 public:
  explicit Recorder(World& w) : w_(w), player_(script_) {}

  void add(int frame, ScriptStep::Kind kind, Vec2 pos, const std::string& text, Json j) {
    ScriptStep s;
    s.frame = frame;
    s.index = static_cast<int>(script_.steps.size());
    s.kind = kind;
    s.pos = pos;
    s.text = text;
    script_.steps.push_back(s);
    j["frame"] = frame;
    steps_.push_back(std::move(j));
  }
  void click(int frame, const std::string& path) { add(frame, ScriptStep::Click, {}, path, {{"click", path}}); }
  void tap(int frame, Vec2 px) { add(frame, ScriptStep::Tap, px, "", {{"tap", {px.x, px.y}}}); }
  void tap_world(int frame, Vec2 p) { add(frame, ScriptStep::TapWorld, p, "", {{"tap_world", {p.x, p.y}}}); }
  void move_world(int frame, Vec2 p) {
    p = {std::round(p.x * 100) / 100, std::round(p.y * 100) / 100};
    add(frame, ScriptStep::MoveWorld, p, "", {{"move_world", {p.x, p.y}}});
  }
  void step(int frame) {
    player_.apply(w_, frame);
    w_.step();
  }
  const std::vector<Json>& steps() const { return steps_; }

 private:
  World& w_;
  app::Script script_;
  app::ScriptPlayer player_;
  std::vector<Json> steps_;
};

// Where a widget of the screen is tapped: canvas units are pixels of the 720-line view.
Vec2 screen_of(World& w, const Object& o) {
  const float k = static_cast<float>(w.screen_height()) / 720.0f;
  const Vec3 p = o.transform().position();
  return {std::round(static_cast<float>(w.screen_width()) / 2 + p.x * k),
          std::round(static_cast<float>(w.screen_height()) / 2 - p.y * k)};
}

// The greedy player: one decision a frame while nothing it did is still landing.
class Player {
 public:
  Player(World& w, Recorder& rec, const Json& plan) : w_(w), rec_(rec), camp_(plan.value("camp", 1)) {
    for (auto& e : plan.value("plan", Json::array()))
      entries_.push_back({e.at("card"), e.at("cell")[0], e.at("cell")[1], e.value("after", 0.0f), e.value("replant", false)});
    for (auto& g : plan.value("guards", Json::array())) guards_.push_back({g.at("card"), g.at("cols").get<std::vector<int>>()});
    for (auto& e : plan.value("emergency", Json::array())) emergencies_.push_back({e.at("card"), e.at("x")});
    for (auto& g : plan.value("on_tag", Json::array()))
      on_tags_.push_back({g.at("card"), g.at("tag"), g.at("cells").get<std::vector<std::vector<int>>>()});
  }

  void frame(Mannger_UI管理器& ui, int f, float t) {
    ui_ = &ui;
    f_ = f;
    if (pending_) {
      // A card the cell refused is still in hand: a second tap lets it go.
      if (pending_->选中) {
        rec_.tap(f, screen_of(w_, pending_->object()));
        busy_until_ = f + 3;
        if (pending_entry_) pending_entry_->retry_at = t + 1;
      }
      pending_ = nullptr;
      pending_entry_ = nullptr;
      return;
    }
    if (emergency() || on_tag() || guard() || planned(t)) return;
    if (f % 3 == 0) chase_sun();
  }
  bool busy(int f) const { return f < busy_until_; }

 private:
  Data_卡槽* card_of(const std::string& tag) const {
    for (auto& c : ui_->卡牌框集_of(camp_))
      if (c && c->卡标签() == tag) return c.get();
    return nullptr;
  }
  bool usable(const Data_卡槽* c) const { return c && c->已充能() && ui_->资源(camp_) >= c->资源_价格; }
  std::vector<Data_单位主属性*> units() const {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w_.find_components<Data_单位主属性>())
      if (!d->object().destroy_pending() && d->生命值_当前值 > 0) out.push_back(d);
    return out;
  }
  bool zombie(const Data_单位主属性& d) const { return d.判断_阵营 == 2 && !d.判断_障碍物; }
  // The units standing on the cell: a base (a lily pad, a pea field) and the plant it carries.
  std::vector<const Data_单位主属性*> on_cell(int c, int r) const {
    const Vec2 p = cell_point(c, r);
    std::vector<const Data_单位主属性*> out;
    for (auto* d : units())
      if (d->判断_占据格子 && std::abs(d->transform().position().x - p.x) < 0.6f &&
          std::abs(d->transform().position().y - (p.y - 0.5f)) < 0.6f)
        out.push_back(d);
    return out;
  }
  const Data_单位主属性* occupant(int c, int r) const {
    auto all = on_cell(c, r);
    return all.empty() ? nullptr : all.front();
  }
  bool holds(int c, int r, const std::string& tag) const {
    for (auto* d : on_cell(c, r))
      if (d->标签 == tag) return true;
    return false;
  }
  // Nothing but bases stands there, so a plant may go on top.
  bool open(int c, int r) const {
    for (auto* d : on_cell(c, r))
      if (!d->种植判断_底座) return false;
    return true;
  }
  bool place(Data_卡槽* card, int c, int r) {
    rec_.tap(f_, screen_of(w_, card->object()));
    rec_.tap_world(f_ + 3, cell_point(c, r));
    pending_ = card;
    busy_until_ = f_ + 8;
    return true;
  }

  bool emergency() {
    for (const Emergency& e : emergencies_) {
      Data_卡槽* card = card_of(e.card);
      if (!usable(card)) continue;
      const Data_单位主属性* foe = nullptr;
      for (auto* d : units()) {
        const float x = d->transform().position().x;
        if (zombie(*d) && x < e.x && x > -10 && (!foe || x < foe->transform().position().x)) foe = d;
      }
      if (!foe) continue;
      const int r = std::clamp(row_of(foe->transform().position().y), 1, 5);
      for (int dc : {0, 1, -1, 2}) {
        const int c = std::clamp(column_of(foe->transform().position().x) + dc, 1, 9);
        // Open water takes no land plant; a cell further along may be dry.
        if (!occupant(c, r) && !判断_水路(w_, cell_point(c, r) - Vec2{0, 0.5f})) return place(card, c, r);
      }
    }
    return false;
  }
  bool on_tag() {
    for (const OnTag& g : on_tags_) {
      Data_卡槽* card = card_of(g.card);
      if (!usable(card)) continue;
      bool out = false;
      for (auto* d : units()) out |= d->标签 == g.tag && d->transform().position().x < 13;
      if (!out) continue;
      for (auto& c : g.cells)
        if (!occupant(c[0], c[1])) return place(card, c[0], c[1]);
    }
    return false;
  }
  bool guard() {
    for (const Guard& g : guards_) {
      Data_卡槽* card = card_of(g.card);
      if (!usable(card)) continue;
      for (int r = 1; r <= 5; ++r) {
        bool walked = false, guarded = false;
        for (auto* d : units()) {
          if (row_of(d->transform().position().y) != r) continue;
          walked |= zombie(*d) && d->transform().position().x < 9.5f;
          guarded |= d->判断_阵营 == 1 && d->标签 == g.card;
        }
        if (!walked || guarded) continue;
        for (int c : g.cols)
          if (!occupant(c, r)) return place(card, c, r);
      }
    }
    return false;
  }
  bool planned(float t) {
    for (Entry& e : entries_) {
      const bool there = holds(e.c, e.r, e.card);
      if (e.done && e.replant && !there && open(e.c, e.r)) e.done = false;
      if (e.done || t < e.after || t < e.retry_at) continue;
      if (there) {
        e.done = true;
        continue;
      }
      Data_卡槽* card = card_of(e.card);
      if (!card) {
        e.done = true;
        continue;
      }
      // A cell another plant has taken waits (a base goes under the plant there, an upgrade
      // onto it).
      if (!card->种植_底座 && !card->紫卡 && !open(e.c, e.r)) continue;
      if (!card->已充能()) continue;
      if (ui_->资源(camp_) < card->资源_价格) return false;  // saves up for it
      place(card, e.c, e.r);
      pending_entry_ = &e;
      return true;
    }
    return false;
  }
  // The pointer goes to the sky's sun that would fade first.
  void chase_sun() {
    const 拾取物* best = nullptr;
    for (auto* s : w_.find_components<Data_阳光>())
      if (!s->拾取状态 && !s->object().destroy_pending() && s->从天而降 && s->transform().position().y < 7 &&
          (!best || s->生命周期 < best->生命周期))
        best = s;
    if (best) rec_.move_world(f_, best->transform().position().xy());
  }

  World& w_;
  Recorder& rec_;
  int camp_;
  std::vector<Entry> entries_;
  std::vector<Guard> guards_;
  std::vector<Emergency> emergencies_;
  std::vector<OnTag> on_tags_;
  Mannger_UI管理器* ui_ = nullptr;
  int f_ = 0, busy_until_ = 0;
  Data_卡槽* pending_ = nullptr;
  Entry* pending_entry_ = nullptr;  // the plan's entry pending_ was tapped for
};

int run(const char* plan_file, const char* out_file) {
  std::ifstream in(plan_file);
  if (!in) {
    std::fprintf(stderr, "record_demo: cannot read %s\n", plan_file);
    return 2;
  }
  const Json plan = Json::parse(in);
  const std::string scene = plan.at("scene"), level = plan.at("level");
  int frames = plan.at("frames");

  auto settings = Settings::in_memory();
  settings->set_string("关卡", level);
  WorldOptions o;
  o.content = Content::load(Content::default_dir());
  o.seed = 1;
  o.settings = settings.get();
  World w(o);
  w.load_scene_now(scene);
  Recorder rec(w);
  Player player(w, rec, plan);

  // The cards at frame 10, three frames apart, then the start button.
  int k = 0;
  for (const auto& c : plan.at("cards")) rec.click(10 + 3 * k++, "Canvas/选卡面板/选择卡牌框/卡槽_" + c.get<std::string>());
  const int start = 10 + 3 * k + 5;
  rec.click(start, "Canvas/选卡面板/开始按钮");
  bool won = false;
  for (int f = 0; f < frames; ++f) {
    Mannger_UI管理器* ui = Mannger_UI管理器::get();
    if (f > start && ui && ui->开始战斗 && !ui->游戏结束 && !player.busy(f))
      player.frame(*ui, f, static_cast<float>(f - start) / 60.0f);
    rec.step(f);
    if (ui && ui->游戏结束) {
      auto* sp = w.find_component<Data_刷怪器>();
      won = sp && sp->已胜利();
      std::printf("%s: %s at frame %d\n", level.c_str(), won ? "victory" : "defeat", f);
      frames = f + 60;
      break;
    }
  }
  std::ofstream out(out_file);
  Json head = {{"comment", plan.value("comment", "")}, {"scene", scene}, {"level", level}, {"frames", frames}};
  std::string h = head.dump();
  h.pop_back();
  out << h << ", \"steps\": [\n";
  const auto& steps = rec.steps();
  for (size_t i = 0; i < steps.size(); ++i) out << "  " << steps[i].dump() << (i + 1 < steps.size() ? ",\n" : "\n");
  out << "]}\n";
  return won ? 0 : 1;
}

}  // namespace
}  // namespace lb

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: record_demo PLAN.json DEMO.json\n");
    return 4;
  }
  return lb::run(argv[1], argv[2]);
}
