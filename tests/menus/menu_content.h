#pragma once
// What the menu tests load: the menus' pictures, music and templates with the main menu,
// level select and challenge select scenes; stand-ins for the scenes they lead to; and
// levels without waves, whose ids are all the select screens read.
#include <string>
#include <vector>

#include "platform/content.h"
#include "shipped_content.h"

namespace lb {

inline Json 空场景(const std::string& name) {
  Json j = Json::parse(R"({"objects": [{"name": "占位"}]})");
  j["name"] = name;
  return j;
}

inline void 加载菜单内容(Content& c, const Json& 关卡选择 = 读内容("scenes/level_select.json")) {
  c.add_layers_json("layers.json", 读内容("layers.json"));
  for (const char* f : {"pictures/almanac.json", "pictures/menus.json", "pictures/level_select.json"})
    c.add_pictures_json(f, 读内容(f));
  c.add_sounds_json("sounds/music.json", 读内容("sounds/music.json"));
  for (const char* f : {"templates/almanac.json", "templates/menus.json", "templates/level_select.json"})
    c.add_templates_json(f, 读内容(f));
  c.add_scene_json("scenes/main_menu.json", 读内容("scenes/main_menu.json"));
  c.add_scene_json("scenes/level_select.json", 关卡选择);
  c.add_scene_json("scenes/challenge_select.json", 读内容("scenes/challenge_select.json"));
}

inline void 加载空场景(Content& c, const std::vector<std::string>& names) {
  for (const std::string& n : names) c.add_scene_json("scenes/" + n + ".json", 空场景(n));
}

inline void 加载空关卡(Content& c, const std::vector<std::string>& ids) {
  for (const std::string& id : ids) c.add_level_json("levels/test.json", "刷怪器_" + id, Json::parse(R"({"最大波数": 0})"));
}

}  // namespace lb
