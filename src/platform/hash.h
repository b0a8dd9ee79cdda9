#pragma once
// FNV-1a over the bytes of values: the world-state hash for determinism checks.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lb {

class Hasher {
 public:
  void bytes(const void* p, size_t n) {
    auto* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ c[i]) * 1099511628211ull;
  }
  template <class T>
  void pod(const T& v) { bytes(&v, sizeof v); }
  void str(std::string_view s) { uint64_t n = s.size(); pod(n); bytes(s.data(), s.size()); }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

}  // namespace lb
