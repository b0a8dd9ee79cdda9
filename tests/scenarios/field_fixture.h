#pragma once
// The shipped empty battlefield the scenario fights stand on ("场景_测试战场"): the shipped
// content loaded once, its rows' base lines and columns, and a world on it stepped at the
// fixed frame time.
#include <cstdint>
#include <memory>

#include "platform/content.h"
#include "platform/world.h"

namespace lb {

inline std::shared_ptr<const Content> 发行内容() {
  static std::shared_ptr<const Content> c = Content::load(Content::default_dir());
  return c;
}

namespace 测试场 {

constexpr float dt = 1.0f / 60.0f;
// The base line of row r (rows from the top) and the centre of column c.
inline float 行y(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }
inline float 列x(int c) { return -8.4f + 2.1f * static_cast<float>(c - 1); }

inline std::unique_ptr<World> 测试战场(uint64_t seed) {
  WorldOptions o;
  o.content = 发行内容();
  o.seed = seed;
  o.frame_dt = dt;
  auto w = std::make_unique<World>(o);
  w->load_scene_now("场景_测试战场");
  return w;
}

}  // namespace 测试场
}  // namespace lb
