#pragma once
// A field for the special zombies' tests: the shipped templates, armatures, pictures
// and sounds, a game manager, and targets made in code and put in their row lists
// directly (no row areas), with counters for the sounds and debris a frame made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "platform/armature.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/world.h"
#include "shipped_content.h"
#include "zombie_field.h"
#include "units/zombies_special/special_kit.h"

namespace lb::test {

inline std::shared_ptr<Content> 特殊僵尸内容() {
  auto c = Content::empty();
  c->add_layers_json("layers.json", 读内容("layers.json"));
  const std::filesystem::path dir = std::filesystem::path(LB_TEST_DIR) / ".." / "content";
  auto 全部 = [&](const std::string& sub, auto add) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir / sub))
      if (e.path().extension() == ".json") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) add(sub + "/" + n, 读内容(sub + "/" + n));
  };
  c->add_pictures_json("pictures.json", 读内容("pictures.json"));
  全部("pictures", [&](const std::string& f, const Json& j) { c->add_pictures_json(f, j); });
  全部("sounds", [&](const std::string& f, const Json& j) { c->add_sounds_json(f, j); });
  全部("armatures", [&](const std::string& f, const Json& j) { c->add_armature_json(f, j); });
  全部("templates", [&](const std::string& f, const Json& j) { c->add_templates_json(f, j); });
  c->add_templates_json("test_plant.json", Json::parse(测试植物模板));
  c->finish();
  return c;
}

inline const std::shared_ptr<Content>& 共享特殊僵尸内容() {
  static auto c = 特殊僵尸内容();
  return c;
}

class 特殊僵尸夹具 : public 僵尸场地 {
 public:
  float dt = 1.0f / 60.0f;

  // Tests that run a table of cases call it again for a fresh field per case.
  void SetUp() override { 新场(1.0f / 60.0f); }
  void 新场(float 帧时间) {
    dt = 帧时间;
    开场(共享特殊僵尸内容(), 帧时间);
    // The battlefield's base lines.
    gm->地图左底线 = -9.45f;
    gm->地图右底线 = 9.45f;
  }

  template <class T = AI_特殊僵尸行为>
  T* 行为(Data_单位主属性* d) {
    return d->object().get<T>();
  }
  float X(const Data_单位主属性* d) const { return d->transform().position().x; }
  size_t 掉落物数(const std::string& picture) const { return 掉落物(picture).size(); }
  // Frames stepped until the unit is in the given state (0: already), −1 after n.
  int 等到(Data_单位主属性* z, const std::string& 状态, int n = 600) {
    for (int i = 0; i < n; ++i) {
      if (z->状态机_状态 == 状态) return i;
      w->step();
    }
    return -1;
  }
};

}  // namespace lb::test
