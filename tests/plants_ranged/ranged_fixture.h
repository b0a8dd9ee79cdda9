#pragma once
// The shipped ranged plants on rows laid out as in the battle scenes: plants made from
// their templates or placed from their cards on a grid cell, plain target units that the
// row areas register, and every shot a frame makes noted as it stood when made.
// Frames are 1/60 s, the seed is fixed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "battlefield/grid.h"
#include "core/game_manager.h"
#include "core/row_trigger.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

constexpr float 远程帧 = 1.0f / 60.0f;
// Row r's base line and column c's centre, as the battle scenes lay them out.
inline float 基线(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }
inline float 列x(int c) { return -8.4f + 2.1f * static_cast<float>(c - 1); }

// A shot as it stood right after its shooter made it, before its first step.
struct 记弹 {
  uint64_t 帧号;
  std::string 标签;
  Vec3 位置, 缩放;
  Vec2 方向;
  float 伤害, 命中, 速度, 高度, 生命周期;
  int 阵营, 行;
};

class 远程夹具 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;
  Mannger_UI管理器* ui = nullptr;
  Object* 卡牌框 = nullptr;
  std::vector<记弹> 弹;
  std::set<uint64_t> 已见_;

  static std::shared_ptr<const Content> 内容() {
    static std::shared_ptr<const Content> c = Content::load(Content::default_dir());
    return c;
  }
  const Data_单位主属性& 模板记录(const std::string& 标签) const {
    return *w->content().find_template("Obj_" + 标签)->prototype<Data_单位主属性>();
  }

  void SetUp() override { 重建(); }
  void 重建(uint64_t seed = 3) {
    w.reset();
    WorldOptions o;
    o.content = 内容();
    o.seed = seed;
    o.frame_dt = 远程帧;
    w = std::make_unique<World>(o);
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
    ui = w->create("UI管理器")->add_component<Mannger_UI管理器>();
    ui->阳光降落_冷却上限 = 0;  // no sky sun
    ui->资源_阳光 = ui->资源_阳光2 = 5000;
    卡牌框 = w->create("卡牌框");
    ui->UI_卡牌框 = 卡牌框->ref();
    for (int r = 1; r <= 5; ++r) {
      Object* row = w->create("行");
      row->set_layer(w->layer("行区域"));
      row->transform().set_position({1, 基线(r), 0});
      row->add_component<Data_行单位集主属性>()->序号 = r;
      row->add_component<BoxCollider>()->size = {28, 0.8f};
    }
    弹.clear();
    已见_.clear();
  }

  Data_单位主属性* 种(const std::string& 标签, Vec2 p, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Object* o = w->instantiate("Obj_" + 标签, Vec3(p));
    EXPECT_NE(o, nullptr) << 标签;
    if (!o) return nullptr;
    auto* d = o->get<Data_单位主属性>();
    if (setup) setup(*d);
    return d;
  }

  // The plant's shipped card, charged in camp 1's bar, selected and played on a fresh
  // cell at (column, row): the cell places the unit the card names.
  Data_单位主属性* 从卡种(const std::string& 标签, int 列, int 行) {
    const Template* card = w->content().find_template("卡槽_" + 标签);
    EXPECT_NE(card, nullptr) << 标签;
    if (!card) return nullptr;
    Object* ko = w->instantiate(card, Vec3{}, 卡牌框);
    auto* k = ko->get<Data_卡槽>();
    k->模式_选卡框 = false;
    k->模式_战斗框 = true;
    k->阵营 = 1;
    Object* go = w->instantiate("Obj_地图格子", Vec3(列x(列), 基线(行) + 0.5f, 0));
    auto* g = go ? go->get<Data_地图格子>() : nullptr;
    EXPECT_NE(g, nullptr);
    if (!g) return nullptr;
    w->step();  // the cell's box joins the trigger space
    ui->当前选择卡槽(1) = Ref<Data_卡槽>(k);
    k->选中 = true;
    g->点击();
    步();  // the new unit starts
    Data_单位主属性* placed = nullptr;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->标签 == 标签 && !d->object().destroy_pending()) placed = d;
    return placed;
  }

  // A walker-like unit standing 0.3 below the base line, as walkers do.
  Data_单位主属性* 靶(float x, int 行, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Object* o = w->create("靶");
    o->set_tag("单位");
    o->set_layer(w->layer("待注册单位"));
    o->transform().set_position({x, 基线(行) - 0.3f, 0});
    auto* d = o->add_component<Data_单位主属性>();
    auto* c = o->add_component<BoxCollider>();
    c->size = {0.6f, 1};
    c->offset = {0, 0.5f};
    c->body = true;
    d->生命值_上限值 = d->生命值_当前值 = 100000;
    d->设置阵营(2);
    d->判断_前进方向 = d->判断_当前方向 = -1;
    d->属性修正_Y碰撞体 = 1;
    if (setup) setup(*d);
    return d;
  }

  void 跑(float 秒) {
    const int n = static_cast<int>(秒 / 远程帧 + 0.5f);
    for (int i = 0; i < n; ++i) 步();
  }
  void 步() {
    w->step();
    for (auto* s : w->find_components<Data_子弹主属性>()) {
      Object& o = s->object();
      if (!已见_.insert(o.serial()).second) continue;
      弹.push_back({w->frame(), o.tag(), o.transform().position(), o.transform().local_scale(), s->移动_方向,
                    s->攻击_伤害值, s->生命值_当前值, s->移动_移动速度, s->判断_高度, s->生命周期, s->判断_阵营,
                    s->判断_行});
    }
  }
  template <class F>
  bool 跑到(F&& done, float 上限秒) {
    for (int i = 0; i < static_cast<int>(上限秒 / 远程帧) && !done(); ++i) 步();
    return done();
  }
  // Frames from now until the state is entered (−1: not within the limit).
  bool 等状态(Data_单位主属性* d, const std::string& s, float 上限秒 = 10) {
    return 跑到([&] { return d->状态机_状态 == s; }, 上限秒);
  }
  float 失血(const Data_单位主属性* d) const { return d->生命值_上限值 - d->生命值_当前值; }
};

}  // namespace lb
