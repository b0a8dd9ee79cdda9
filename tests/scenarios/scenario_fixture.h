#pragma once
// Whole-game runs over the shipped content: a world with in-memory or file settings and a
// recording host, driven frame by frame by an input script or by clicks and keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/script.h"
#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "field_fixture.h"

namespace lb {

class 整局测试 : public ::testing::Test {
 public:
  static constexpr float kDt = 1.0f / 60.0f;
  std::unique_ptr<Settings> settings = Settings::in_memory();
  RecordingHostBridge host;
  // Runs on the desktop's own host instead of the recording one (set before 开场).
  bool 桌面宿主 = false;
  std::unique_ptr<World> w;

  void TearDown() override { w.reset(); }

  // Loads the scene and runs its first frame (the battle sets itself up there); a script
  // that starts at frame 0 asks for no frame.
  void 开场(const std::string& scene, uint64_t seed = 1, bool 走一帧 = true) {
    w.reset();
    WorldOptions o;
    o.content = 发行内容();
    o.frame_dt = kDt;
    o.seed = seed;
    o.settings = settings.get();
    o.host = 桌面宿主 ? nullptr : &host;
    w = std::make_unique<World>(o);
    w->load_scene_now(scene);
    if (走一帧) w->step();
  }

  Mannger_UI管理器* ui() const { return Mannger_UI管理器::get(); }
  Mannger_游戏管理器* gm() const { return Mannger_游戏管理器::get(); }
  float 速度() const { return gm() ? gm()->游戏属性_游戏速度 : -1; }

  void 运行秒(float s) { w->run_frames(static_cast<int>(s / kDt + 0.5f)); }
  template <class F>
  bool 运行直到(F&& done, float limit) {
    for (int i = 0; i < static_cast<int>(limit / kDt) && !done(); ++i) w->step();
    return done();
  }

  Object* 找(const std::string& path) const { return w->find(path); }
  bool 显示中(const std::string& path) const {
    Object* o = 找(path);
    return o && o->active();
  }
  // A click through the pointer, as a player's: it lands over the next frames.
  void 点击(const std::string& path) {
    Object* o = 找(path);
    ASSERT_NE(o, nullptr) << path;
    auto* wd = o->get<Widget>();
    ASSERT_NE(wd, nullptr) << path;
    w->ui().click(*w, *wd);
    w->run_frames(3);
  }
  // The chooser's cards clicked as a player fills the bar: `first` in that order, then the
  // chooser's own order until every frame holds a card (a card on another page is turned to).
  void 选满(const std::vector<std::string>& first = {}) {
    Object* box = ui()->UI_选择卡牌框.get();
    ASSERT_NE(box, nullptr);
    auto 满 = [&] {
      for (auto& r : ui()->UI_卡牌框集)
        if (Data_卡槽* c = r.get(); c && !c->资源_单位) return false;
      return true;
    };
    std::vector<Object*> order;
    for (const std::string& n : first) order.push_back(box->find_child(n));
    for (Object* c : box->children()) order.push_back(c);
    for (Object* c : order) {
      auto* slot = c ? c->get<Data_卡槽>() : nullptr;
      if (!slot || slot->选中 || 满()) continue;
      if (!c->active()) w->send(box, "reveal", ObjectRef(c));
      auto* wd = c->get<Widget>();
      ASSERT_NE(wd, nullptr);
      w->ui().click(*w, *wd);
      w->run_frames(3);
    }
    ASSERT_TRUE(满());
  }
  // A key pressed for one frame and released on the next.
  void 按键(const std::string& key) {
    w->input().push_key(key, true);
    w->step();
    w->input().push_key(key, false);
    w->step();
  }
  // Taps a world point (a grid cell).
  void 点世界(Vec2 p) {
    Camera* cam = Camera::main_camera(*w);
    ASSERT_NE(cam, nullptr);
    w->input().tap(cam->world_to_screen(p, w->screen_width(), w->screen_height()));
    w->run_frames(3);
  }
  std::vector<Data_单位主属性*> 阵营单位(int camp) const {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->判断_阵营 == camp && !d->object().destroy_pending() && d->object().tag() == "单位") out.push_back(d);
    return out;
  }
  std::vector<Data_单位主属性*> 单位(const std::string& tag) const {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->标签 == tag && !d->object().destroy_pending()) out.push_back(d);
    return out;
  }
};

// Plays a script into a world from its first frame, up to any later frame.
class 剧本 {
 public:
  explicit 剧本(const std::string& file) : script_(app::load_script(file)), player_(script_) {}
  const app::Script& script() const { return script_; }
  void 到(World& w, int frame) {
    while (frame_ < frame) {
      player_.apply(w, frame_);
      w.step();
      ++frame_;
    }
  }
  // Plays on until `done` holds, at most up to frame `limit`; whether it held.
  template <class F>
  bool 直到(World& w, F&& done, int limit) {
    while (!done() && frame_ < limit) 到(w, frame_ + 1);
    return done();
  }
  int 帧() const { return frame_; }

 private:
  app::Script script_;
  app::ScriptPlayer player_;
  int frame_ = 0;
};

inline std::string 剧本文件(const std::string& name) { return std::string(LB_TEST_DIR) + "/scenarios/scripts/" + name; }

}  // namespace lb
