#pragma once
// The menu screens' fixture: in-memory settings, a recording host, a world over the
// content a test builds, scene entry and the button tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {

class 菜单夹具 : public ::testing::Test {
 protected:
  std::unique_ptr<Settings> settings = Settings::in_memory();
  RecordingHostBridge host;
  std::unique_ptr<World> w;

  // A world over the finished content, on the fixture's settings and host.
  void 开(std::shared_ptr<const Content> c) {
    WorldOptions opts;
    opts.content = std::move(c);
    opts.settings = settings.get();
    opts.host = &host;
    w = std::make_unique<World>(opts);
  }
  void TearDown() override { w.reset(); }

  void 进入(const std::string& scene) {
    w->load_scene_now(scene);
    w->step();
  }
  // What a tap on the button does: its bindings in their order, then the frame in
  // which a requested scene load happens.
  void 点击(const std::string& path) {
    Object* o = w->find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_NE(o->get<Button>(), nullptr) << path;
    invoke_all(*w, o->get<Button>()->on_click);
    w->step();
  }
};

}  // namespace lb
