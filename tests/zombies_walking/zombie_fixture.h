/*
 * Supplies zombie tests with one shared Content and a fresh field per test. The content is
 * assembled from the shipped JSON files plus inline JSON for a bucket-wearing zombie, whose
 * template attaches the armoured AI class by component name and fills its fields by their
 * reflected names. SetUp opens a field on that content, and the helpers then place zombies and
 * count debris by picture.
 */
#pragma once
// A small field for the zombie pattern's tests: the shipped zombie templates and
// debris, a game manager, targets made in code and registered in their row lists
// directly (no row areas), and counters for the sounds and debris a frame made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
#include "units/zombies_walking/basic_zombie.h"
#include "shipped_content.h"
#include "zombie_field.h"

namespace lb::test {

// An armoured member as later families build it: the pattern with a bucket slot,
// its debris and hit sounds, and the hit-sound hook registered.
class 测试铁桶ai : public AI_僵尸行为 {
  LB_COMPONENT(测试铁桶ai)
 public:
  TemplateRef 掉落物_铁桶;
  ClipList 音效_铁桶;
  // The strings given to field() are the keys the inline unit template uses for its bucket debris
  // and hit sounds, so rename both together.
  static void reflect(TypeBuilder& b) {
    反射_僵尸字段(
        b, [](TypeBuilder& t) { t.field("掉落物_铁桶", &测试铁桶ai::掉落物_铁桶); },
        [](TypeBuilder& t) { t.field("音效_铁桶", &测试铁桶ai::音效_铁桶); });
    反射_防具受击(b);
  }
  // Built on the first call and then shared by every instance, so nothing that varies per unit
  // belongs here.
  const 僵尸设置& 僵尸参数() const override {
    static const 僵尸设置 s = [] {
      僵尸设置 z;
      // With 100 armour points, a hit of 34 leaves 66 and shows display 1, 67 leaves 33 and shows
      // display 2, and 100 hides the slot.
      z.防具阶段表 = 僵尸设置::三段防具("铁桶");
      z.防具高度 = 2.4f;
      // A restored zombie sounds its arm loss too, so one restored with armour, arm and head gone
      // makes three sounds where the basic zombie makes one.
      z.断臂声不论恢复 = true;
      // Losing the head empties the armour in that frame; its stages and the falling bucket follow
      // in the next.
      z.断头卸甲 = true;
      return z;
    }();
    return s;
  }
  const TemplateRef* 防具掉落物() const override { return &掉落物_铁桶; }
  const ClipList* 防具受击音效() const override { return &音效_铁桶; }
};

inline std::shared_ptr<Content> 僵尸内容() {
  auto c = Content::empty();
  c->add_layers_json("layers.json", 读内容("layers.json"));
  c->add_pictures_json("pictures/world.json", 读内容("pictures/world.json"));
  c->add_pictures_json("pictures/zombies.json", 读内容("pictures/zombies.json"));
  c->add_sounds_json("sounds/world.json", 读内容("sounds/world.json"));
  c->add_sounds_json("sounds/zombies.json", 读内容("sounds/zombies.json"));
  c->add_armature_json("armatures/lawnmower.json", 读内容("armatures/lawnmower.json"));
  c->add_armature_json("armatures/zombie_普通僵尸.json", 读内容("armatures/zombie_普通僵尸.json"));
  c->add_armature_json("armatures/zombie_普通小鬼.json", 读内容("armatures/zombie_普通小鬼.json"));
  c->add_templates_json("templates/world.json", 读内容("templates/world.json"));
  加载射弹内容(*c);  // the splash is an effect
  c->add_templates_json("templates/zombies.json", 读内容("templates/zombies.json"));
  // Every walking zombie, and the brains pickup the vendor drops.
  c->add_pictures_json("pictures/pickups.json", 读内容("pictures/pickups.json"));
  c->add_sounds_json("sounds/ui.json", 读内容("sounds/ui.json"));
  c->add_templates_json("templates/pickups.json", 读内容("templates/pickups.json"));
  c->add_pictures_json("pictures/zombies_walkers.json", 读内容("pictures/zombies_walkers.json"));
  c->add_sounds_json("sounds/zombies_walkers.json", 读内容("sounds/zombies_walkers.json"));
  for (const auto& e : std::filesystem::directory_iterator(std::string(LB_TEST_DIR) + "/../content/armatures")) {
    const std::string f = e.path().filename().string();
    // Both excluded files were added by name above, and skipping them here keeps them from being
    // added twice.
    if (f.rfind("zombie_", 0) == 0 && f != "zombie_普通僵尸.json" && f != "zombie_普通小鬼.json")
      c->add_armature_json("armatures/" + f, 读内容("armatures/" + f));
  }
  for (const auto& e : std::filesystem::directory_iterator(std::string(LB_TEST_DIR) + "/../content/templates")) {
    const std::string f = e.path().filename().string();
    // The trailing underscore leaves out zombies.json, which is already loaded. Directory order is
    // unspecified, so no file picked up here may count on another coming first.
    if (f.rfind("zombies_", 0) == 0) c->add_templates_json("templates/" + f, 读内容("templates/" + f));
  }
  c->add_pictures_json("test_pictures.json", Json::parse(R"({"图_测试铁桶": {"shape": "rect", "label": "铁桶"}})"));
  c->add_sounds_json("test_sounds.json", Json::parse(R"({"音效_测试铁桶": {"length": 0.3}})"));
  // The bucket slot repeats one picture three times because tests tell the stages apart by display
  // index. The only clip event is DEATH, at the end of death0.
  c->add_armature_json("test_bucket.json", Json::parse(R"({"name": "骨骼_测试铁桶",
    "slots": [{"name": "右手", "displays": ["图_普通僵尸_右手", "图_普通僵尸_断臂"]},
              {"name": "头部", "displays": ["图_普通僵尸_头"]}, {"name": "嘴", "displays": ["图_普通僵尸_嘴"]},
              {"name": "铁桶", "displays": ["图_普通僵尸_头", "图_普通僵尸_头", "图_普通僵尸_头"]}],
    "clips": [{"name": "stand0", "duration": 1, "play_count": 0}, {"name": "walk0", "duration": 1, "play_count": 0},
              {"name": "attack0", "duration": 1, "play_count": 0},
              {"name": "death0", "duration": 1, "play_count": 1, "events": [{"name": "DEATH", "time": 1}]}]})"));
  c->add_templates_json("test_units.json", Json::parse(R"({
    "掉落物_测试铁桶": {"extends": "掉落物_基础",
      "children": [{"name": "图像", "components": {"SpriteRenderer": {"picture": "图_测试铁桶"}}}]},
    "Obj_测试铁桶僵尸": {"extends": "僵尸模板_基础",
      "components": {
        "Data_单位主属性": {"标签": "测试铁桶僵尸", "生命值_上限值": 270, "生命值_当前值": 270, "生命值_临界值": 70,
                            "攻击_伤害值": 100, "攻击_范围": 0.4, "移动_移动速度": 0.5, "判断_厚度": 0.25,
                            "防具_名称": "铁桶", "防具_上限值": 100, "防具_当前值": 100},
        "测试铁桶ai": {"Data_主属性": "", "掉落物_胳膊": "掉落物_手臂", "掉落物_头部": "掉落物_头",
                       "掉落物_铁桶": "掉落物_测试铁桶", "音效_断肢": ["音效_僵尸断肢"], "音效_铁桶": ["音效_测试铁桶"]}},
      "children": [{"name": "Arm", "components": {"Armature": {"armature": "骨骼_测试铁桶"}}}]},
    "BT_测试浪": {"components": {"Data_子弹主属性": {}}}
  })"));
  c->add_templates_json("test_plant.json", Json::parse(测试植物模板));
  // Comes after the last add call; put new content above it.
  c->finish();
  return c;
}

// The function-local static loads and parses the files once per test program. All tests share the
// result, so none may change it.
inline const std::shared_ptr<Content>& 共享僵尸内容() {
  static auto c = 僵尸内容();
  return c;
}

class 僵尸夹具 : public 僵尸场地 {
 protected:
  static constexpr float dt = 1.0f / 60.0f;

  // Tests that run a table of cases call it again for a fresh field per case.
  void SetUp() override { 开场(共享僵尸内容(), dt); }

  // Looks the AI up by its base class, so basic and bucket templates both work. Fetch the pointer
  // again after each SetUp.
  AI_僵尸行为* 僵尸(const std::string& tpl, float x, int row = 1) {
    return 放(tpl, x, row)->object().get<AI_僵尸行为>();
  }
  size_t 手臂数() const { return 掉落物("图_掉落物_手臂").size(); }
  size_t 头数() const { return 掉落物("图_掉落物_头").size(); }
};

}  // namespace lb::test
