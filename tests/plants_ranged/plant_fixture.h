#pragma once
// A bare field for one plant at a time over the shipped content: a game manager, units
// put straight into the row lists (no row areas, so nothing moves between rows), plain
// enemies built in code, and the shots the frames make. Frames are 1/60 s, seed fixed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/row_trigger.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

class 植物夹具 : public ::testing::Test {
 public:
  static constexpr float 帧 = 1.0f / 60.0f;
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;
  std::set<uint64_t> 已见弹;
  std::vector<Data_子弹主属性*> 新弹;  // shots first seen in the last 跑

  static std::shared_ptr<const Content> 内容() {
    static std::shared_ptr<const Content> c = Content::load(Content::default_dir());
    return c;
  }

  void SetUp() override {
    w.reset();
    WorldOptions o;
    o.content = 内容();
    o.seed = 7;
    o.frame_dt = 帧;
    w = std::make_unique<World>(o);
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
    gm->游戏属性_白天 = false;
    已见弹.clear();
    新弹.clear();
  }
  void TearDown() override { w.reset(); }

  // Row r's base line, as the battle scenes lay the rows out.
  static float 基线(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }
  static float 列(int c) { return -8.4f + 2.1f * static_cast<float>(c - 1); }
  // The scenes' thin row areas, for units that must find their row themselves.
  void 行区域() {
    for (int r = 1; r <= 5; ++r) {
      Object* row = w->create("行");
      row->set_layer(w->layer("行区域"));
      row->transform().set_position({1, 基线(r), 0});
      row->add_component<Data_行单位集主属性>()->序号 = r;
      row->add_component<BoxCollider>()->size = {28, 0.8f};
    }
  }

  // The plant of a template at p, listed in `行`.
  Data_单位主属性* 植物(const std::string& 模板, Vec2 p, int 行, int 阵营 = 1) {
    Object* o = w->instantiate(模板, Vec3(p));
    EXPECT_TRUE(o) << 模板;
    if (!o) return nullptr;
    auto* d = o->get<Data_单位主属性>();
    d->判断_行 = 行;
    d->设置阵营(阵营);
    if (阵营 == 2) d->判断_前进方向 = d->判断_当前方向 = -1;
    gm->单位集_添加(行, d);
    return d;
  }

  // A plain unit (an enemy of camp 1 by default) at p in `行`.
  Data_单位主属性* 靶(Vec2 p, int 行, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Object* o = w->create("靶");
    o->set_tag("单位");
    o->transform().set_position({p.x, p.y, 0});
    auto* d = o->add_component<Data_单位主属性>();
    d->生命值_上限值 = d->生命值_当前值 = 100000;
    d->设置阵营(2);
    d->判断_行 = 行;
    d->判断_前进方向 = d->判断_当前方向 = -1;
    if (setup) setup(*d);
    gm->单位集_添加(行, d);
    return d;
  }

  // Steps frames, collecting the shots they made.
  void 跑(float 秒) {
    新弹.clear();
    const int n = static_cast<int>(秒 / 帧 + 0.5f);
    for (int i = 0; i < n; ++i) {
      w->step();
      for (auto* s : w->find_components<Data_子弹主属性>())
        if (已见弹.insert(s->object().serial()).second) 新弹.push_back(s);
    }
  }
  // Steps until `done` holds, at most `limit` seconds; whether it held.
  bool 跑到(const std::function<bool()>& done, float limit) {
    for (int i = 0; i < static_cast<int>(limit / 帧) && !done(); ++i) 跑(帧);
    return done();
  }
  size_t 弹数() const { return 已见弹.size(); }
};

}  // namespace lb
