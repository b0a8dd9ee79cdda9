// The armature check that content runs as it loads: the shipped zombies pass it, and an
// armature that lacks a clip a state enters, an event a state waits for, or the looping
// or playing once a clip must do is named, with the template and the clip.
#include "zombie_fixture.h"

namespace lb::test {
namespace {

TEST(骨架检查, ShippedZombiesCarryEveryClipAndEventTheirBehavioursWaitFor) {
  std::vector<std::string> errors;
  Content::load_collecting(Content::default_dir(), errors);
  for (auto& e : errors) ADD_FAILURE() << e;
}

struct 缺陷例 {
  const char* 说明;
  Json 剪辑;  // the boxer's clips, one of them broken
  const char* 报错含;
};

TEST(骨架检查, NamesTheClipAndEventThatWouldStallTheUnit) {
  Json good = 读内容("armatures/zombie_搏击手僵尸.json");
  auto with = [&](const std::string& clip, const std::function<void(Json&)>& edit) {
    Json a = good;
    for (auto& c : a["clips"])
      if (c["name"] == clip) edit(c);
    return a;
  };
  const 缺陷例 例[] = {
      {"missing clip", with("stand_redy0", [](Json& c) { c["name"] = "stand_redy"; }), "has no clip 'stand_redy0'"},
      {"missing event", with("attack_redy0", [](Json& c) { c["events"] = Json::array(); }), "lacks the event 'REDY_END'"},
      {"attack must loop", with("attack0", [](Json& c) { c["play_count"] = 1; }), "'attack0' must loop"},
      {"guard must end", with("stand_redy0", [](Json& c) { c["play_count"] = 0; }), "'stand_redy0' must play once"},
  };
  for (const 缺陷例& k : 例) {
    SCOPED_TRACE(k.说明);
    auto bad = Content::empty();
    bad->add_layers_json("layers.json", 读内容("layers.json"));
    bad->add_pictures_json("pictures/zombies_walkers.json", 读内容("pictures/zombies_walkers.json"));
    bad->add_pictures_json("pictures/world.json", 读内容("pictures/world.json"));
    bad->add_pictures_json("pictures/zombies.json", 读内容("pictures/zombies.json"));
    bad->add_sounds_json("sounds/world.json", 读内容("sounds/world.json"));
    bad->add_sounds_json("sounds/zombies.json", 读内容("sounds/zombies.json"));
    bad->add_sounds_json("sounds/zombies_walkers.json", 读内容("sounds/zombies_walkers.json"));
    bad->add_armature_json("armatures/lawnmower.json", 读内容("armatures/lawnmower.json"));
    bad->add_armature_json("armatures/zombie_普通僵尸.json", 读内容("armatures/zombie_普通僵尸.json"));
    bad->add_armature_json("armatures/zombie_普通小鬼.json", 读内容("armatures/zombie_普通小鬼.json"));
    bad->add_armature_json("armatures/zombie_搏击手僵尸.json", k.剪辑);
    bad->add_templates_json("templates/world.json", 读内容("templates/world.json"));
    加载射弹内容(*bad);  // the splash is an effect
    Json t = 读内容("templates/zombies_slime_chubby_boxer.json");
    bad->add_templates_json("templates/zombies.json", 读内容("templates/zombies.json"));
    bad->add_templates_json("templates/zombies_debris.json", 读内容("templates/zombies_debris.json"));
    bad->add_templates_json("templates/boxer.json", Json{{"Obj_搏击手僵尸", t["Obj_搏击手僵尸"]}});
    try {
      bad->finish();
      ADD_FAILURE() << "the broken armature loaded";
    } catch (const ContentError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find(k.报错含), std::string::npos) << m;
      EXPECT_NE(m.find("Obj_搏击手僵尸"), std::string::npos) << m;
      EXPECT_NE(m.find("AI_搏击手僵尸ai"), std::string::npos) << m;
    }
  }
}

}  // namespace
}  // namespace lb::test
