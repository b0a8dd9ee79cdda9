#pragma once
// The field every zombie test stands on: a world from a content set, a game manager,
// units put in their row lists directly (as a row area would), and counters for the
// sounds and debris the frames made.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb::test {

// "Obj_测试植物": a plant-camp unit with a body box, HP 300 and thickness 0.3.
inline constexpr const char* 测试植物模板 = R"({
  "Obj_测试植物": {"tag": "单位", "layer": "待注册单位",
    "components": {
      "Data_单位主属性": {"判断_阵营": 1, "判断_前进方向": 1, "判断_当前方向": 1,
                          "生命值_上限值": 300, "生命值_当前值": 300, "判断_厚度": 0.3},
      "BoxCollider": {"size": [0.6, 1], "offset": [0, 0.5], "body": true}}}
})";

class 僵尸场地 : public ::testing::Test {
 public:
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;

  // A fresh world (tables of cases make one per case).
  void 开场(const std::shared_ptr<Content>& 内容, float 帧时间) {
    w.reset();
    已见音效_ = 0;
    WorldOptions o;
    o.content = 内容;
    o.seed = 7;
    o.frame_dt = 帧时间;
    w = std::make_unique<World>(o);
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
    gm->游戏属性_游戏速度 = 1;
  }
  void TearDown() override { w.reset(); }

  // A unit from a template, already in row r's list.
  Data_单位主属性* 放(const std::string& tpl, float x, int row = 1) {
    Object* o = w->instantiate(tpl, Vec3(x, 0, 0));
    auto* d = o->get<Data_单位主属性>();
    d->判断_行 = row;
    gm->单位集_添加(row, d);
    return d;
  }
  // The fixture's "Obj_测试植物", with its thickness.
  Data_单位主属性* 植物(float x, int row = 1, float 厚度 = 0.3f) {
    auto* d = 放("Obj_测试植物", x, row);
    d->判断_厚度 = 厚度;
    return d;
  }

  // Sounds started since the last call, counted by clip name.
  std::map<std::string, int> 新音效表() {
    std::map<std::string, int> out;
    uint64_t top = 已见音效_;
    for (Object* o : w->find_all_with_tag("音效")) {
      if (!o || o->serial() <= 已见音效_) continue;
      top = std::max(top, o->serial());
      if (auto* s = o->get<AudioSource>()) ++out[s->clip.name];
    }
    已见音效_ = top;
    return out;
  }
  // Sounds started since the last call, of any of the given clips.
  int 新音效(std::initializer_list<std::string> clips) {
    auto made = 新音效表();
    int n = 0;
    for (const std::string& c : clips) n += made[c];
    return n;
  }
  int 新音效(const std::string& clip) { return 新音效({clip}); }
  // Forgets the sounds made so far.
  void 忘记音效() { 新音效表(); }
  // Live debris whose picture shows the given picture.
  std::vector<Data_掉落物主属性*> 掉落物(const std::string& picture) const {
    std::vector<Data_掉落物主属性*> out;
    for (auto* p : w->find_components<Data_掉落物主属性>()) {
      Object* pic = p->图像.get();
      auto* s = pic ? pic->get<SpriteRenderer>() : nullptr;
      if (s && s->picture.name == picture) out.push_back(p);
    }
    return out;
  }

 private:
  uint64_t 已见音效_ = 0;
};

}  // namespace lb::test
