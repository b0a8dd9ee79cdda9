#pragma once
// A battle scene built from a small content set: a world with in-memory settings and a
// recording host, the scene's first frame run, the managers at hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battlefield/battle_ui.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "shipped_content.h"

namespace lb {

class 战场夹具 : public ::testing::Test {
 protected:
  std::unique_ptr<Settings> 存储 = Settings::in_memory();
  RecordingHostBridge 桥;
  std::unique_ptr<World> w;
  Mannger_UI管理器* m = nullptr;
  Mannger_游戏管理器* gm = nullptr;

  void TearDown() override { w.reset(); }

  // The shipped layers and grid cell, the test's templates and its scene.
  static std::shared_ptr<Content> 内容(const Json& templates, const Json& scene) {
    auto c = Content::empty();
    c->add_layers_json("layers.json", 读内容("layers.json"));
    c->add_templates_json("templates/grid.json", 读内容("templates/grid.json"));
    c->add_templates_json("t.json", templates);
    c->add_scene_json("s.json", scene);
    return c;
  }
  // The world over the content, made once.
  World& 世界(std::shared_ptr<const Content> c) {
    if (!w) {
      WorldOptions o;
      o.content = std::move(c);
      o.settings = 存储.get();
      o.host = &桥;
      o.frame_dt = 1.0f / 60;
      w = std::make_unique<World>(o);
    }
    return *w;
  }
  // Loads the scene and runs its first frame (the manager sets itself up there).
  void 建(std::shared_ptr<const Content> c, const std::string& scene) {
    世界(std::move(c)).load_scene_now(scene);
    w->step();
    m = Mannger_UI管理器::get();
    gm = Mannger_游戏管理器::get();
  }

  // The whole set-up of a test of one scene: its templates and scene, loaded and started.
  void 建(const Json& templates, const Json& scene, const std::string& name) {
    auto c = 内容(templates, scene);
    c->finish();
    建(c, name);
    ASSERT_TRUE(m && gm);
  }

  Object* 找(const std::string& path) const { return w->find(path); }
  std::vector<Data_单位主属性*> 单位(const std::string& tag) const {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->标签 == tag && !d->object().destroy_pending()) out.push_back(d);
    return out;
  }
};

}  // namespace lb
