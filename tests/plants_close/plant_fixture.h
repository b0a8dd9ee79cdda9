#pragma once
// A small field for the close-range plants: a headless world with a game manager and
// the shipped plant templates with their armatures, pictures and sounds; enemies are
// plain unit records built in code and put straight into a row list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/world.h"
#include "shipped_content.h"

namespace lb::test {

constexpr float 帧 = 1.0f / 60.0f;

// The shipped content of the plants, and `extra` templates and armatures in JSON.
inline std::shared_ptr<Content> 植物内容(const std::string& 额外模板 = "{}", const std::string& 额外骨骼 = "") {
  const std::filesystem::path dir = Content::default_dir();
  auto 读 = [&](const std::filesystem::path& f) {
    std::ifstream in(dir / f);
    return Json::parse(in);
  };
  auto c = Content::empty();
  c->add_layers_json("layers.json", 读("layers.json"));
  c->add_pictures_json("pictures/plants_close.json", 读("pictures/plants_close.json"));
  c->add_sounds_json("sounds/plants_close.json", 读("sounds/plants_close.json"));
  for (const auto& e : std::filesystem::directory_iterator(dir / "armatures")) {
    const std::string n = e.path().filename().string();
    if (n.rfind("plant_", 0) == 0) c->add_armature_json("armatures/" + n, 读("armatures/" + n));
  }
  if (!额外骨骼.empty()) c->add_armature_json("extra_armature.json", Json::parse(额外骨骼));
  c->add_templates_json("templates/plants_close.json", 读("templates/plants_close.json"));
  加载射弹内容(*c);  // the status visuals and effects the plants make
  // The pea, which the knight pea's shot is made from.
  c->add_armature_json("armatures/pea_shot.json", 读("armatures/pea_shot.json"));
  c->add_pictures_json("pictures/projectiles.json", 读("pictures/projectiles.json"));
  c->add_sounds_json("sounds/projectiles.json", 读("sounds/projectiles.json"));
  c->add_templates_json("templates/projectiles.json", 读("templates/projectiles.json"));
  c->add_templates_json("extra.json", Json::parse(额外模板));
  c->finish();
  return c;
}

class 植物夹具 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;

  virtual std::shared_ptr<Content> 内容() {
    static std::shared_ptr<Content> c = 植物内容();
    return c;
  }

  void 新世界(float dt = 帧, uint64_t seed = 7) {
    WorldOptions o;
    o.content = 内容();
    o.frame_dt = dt;
    o.seed = seed;
    w = std::make_unique<World>(o);
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
  }
  void SetUp() override { 新世界(); }

  // A plant from its template in row 1 (or `row`), before its start-up.
  Data_单位主属性* 植物(const std::string& 模板, Vec2 p = {0, 0}, int row = 1,
                        const std::function<void(Data_单位主属性&)>& setup = {}) {
    Object* o = w->instantiate(模板, Vec3(p));
    if (!o) return nullptr;
    auto* d = o->get<Data_单位主属性>();
    d->判断_行 = row;
    if (setup) setup(*d);
    return d;
  }

  // An enemy record in the row list, standing still.
  Data_单位主属性* 敌人(float x, const std::function<void(Data_单位主属性&)>& setup = {}, int row = 1,
                        float y = 0) {
    Object* o = w->create("敌人");
    o->set_tag("单位");
    o->transform().set_position({x, y, 0});
    auto* d = o->add_component<Data_单位主属性>();
    d->生命值_上限值 = d->生命值_当前值 = 10000;
    d->设置阵营(2);
    d->判断_前进方向 = d->判断_当前方向 = -1;
    d->判断_行 = row;
    if (setup) setup(*d);
    gm->单位集_添加(row, d);
    return d;
  }

  static Armature* 骨骼(Data_单位主属性* d) { return d->Data_Arm.get(); }
};

}  // namespace lb::test
