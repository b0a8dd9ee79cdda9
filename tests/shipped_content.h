#pragma once
// Reads one file of the shipped content, for fixtures that load only what they need.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/reflect.h"

namespace lb {

inline Json 读内容(const std::string& rel) {
  std::ifstream f(std::string(LB_TEST_DIR) + "/../content/" + rel);
  return Json::parse(f);
}

// Every shot and effect with their armatures, pictures and sounds: shots name their
// fire forms, status visuals and effects, so fixtures that load a shooter need them all.
inline void 加载射弹内容(Content& c) {
  const std::filesystem::path dir = std::filesystem::path(LB_TEST_DIR) / ".." / "content";
  std::vector<std::string> arms;
  for (auto& e : std::filesystem::directory_iterator(dir / "armatures")) {
    const std::string n = e.path().filename().string();
    if (n.rfind("shot_", 0) == 0 || n.rfind("effect_", 0) == 0) arms.push_back(n);
  }
  std::sort(arms.begin(), arms.end());
  for (auto& n : arms) c.add_armature_json("armatures/" + n, 读内容("armatures/" + n));
  for (const char* f : {"pictures/shots.json", "pictures/effects.json"}) c.add_pictures_json(f, 读内容(f));
  c.add_sounds_json("sounds/shots.json", 读内容("sounds/shots.json"));
  for (const char* f : {"templates/shots.json", "templates/effects.json"}) c.add_templates_json(f, 读内容(f));
}

}  // namespace lb
