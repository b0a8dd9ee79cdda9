#pragma once
// The game's seeded random source with platform-independent range rules:
// a float range includes both ends, an integer range excludes its upper end.
#include <cstdint>

namespace lb {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t next_u64();
  // Uniform in [lo, hi], both ends reachable.
  float range(float lo, float hi);
  // Uniform in [lo, hi); returns lo when hi <= lo.
  int range(int lo, int hi);
  float value() { return range(0.0f, 1.0f); }
  uint64_t state() const { return s_[0] ^ s_[1] ^ s_[2] ^ s_[3]; }

 private:
  uint64_t s_[4];
};

}  // namespace lb
