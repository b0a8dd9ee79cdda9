#pragma once
// Reading back what an offscreen frame drew: pixels, regions and colour checks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/math.h"

namespace lb::desktop {

struct Rgb {
  int r, g, b;
};

class Frame {
 public:
  explicit Frame(SDL_Surface* s) : s_(s) {}
  ~Frame() {
    if (s_) SDL_FreeSurface(s_);
  }
  Frame(const Frame&) = delete;
  bool ok() const { return s_ != nullptr; }
  Rgb at(int x, int y) const {
    Uint32 p = static_cast<const Uint32*>(s_->pixels)[y * (s_->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(p, s_->format, &r, &g, &b);
    return {r, g, b};
  }
  Rgb at(Vec2 p) const { return at(int(p.x), int(p.y)); }
  // Pixels inside [x0, x1) x [y0, y1) that differ from `bg` by more than a little.
  int differing(int x0, int y0, int x1, int y1, Rgb bg) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, s_->h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, s_->w); ++x) {
        Rgb c = at(x, y);
        n += std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 24;
      }
    return n;
  }
  // Pixels inside [x0, x1) x [y0, y1) within `tol` of `c` on every channel.
  int matching(int x0, int y0, int x1, int y1, Rgb c, int tol = 6) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, s_->h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, s_->w); ++x) {
        Rgb p = at(x, y);
        n += std::abs(p.r - c.r) <= tol && std::abs(p.g - c.g) <= tol && std::abs(p.b - c.b) <= tol;
      }
    return n;
  }
  int width() const { return s_->w; }
  int height() const { return s_->h; }
  std::string pixels_hash() const {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < s_->h; ++y)
      for (int x = 0; x < s_->w; ++x) {
        Rgb c = at(x, y);
        h = (h ^ uint64_t(c.r << 16 | c.g << 8 | c.b)) * 1099511628211ull;
      }
    return std::to_string(h);
  }

 private:
  SDL_Surface* s_;
};

inline ::testing::AssertionResult near(Rgb got, Rgb want, int tol = 3) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

}  // namespace lb::desktop
