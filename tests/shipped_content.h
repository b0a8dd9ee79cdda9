#pragma once
// Reads one file of the shipped content, for fixtures that load only what they need.
#include <fstream>
#include <string>

#include "platform/reflect.h"

namespace lb {

inline Json 读内容(const std::string& rel) {
  std::ifstream f(std::string(LB_TEST_DIR) + "/../content/" + rel);
  return Json::parse(f);
}

}  // namespace lb
