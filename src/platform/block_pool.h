#pragma once
// Blocks for the objects and components the world makes and destroys all through a
// battle (shots, effects, one-shot sounds, units made again): a freed block waits in a
// list of its size for the next object or component of that size, so a steady frame
// makes them without going to the heap. Each thread keeps its own lists.
#include <cstddef>

namespace lb {

class BlockPool {
 public:
  static void* take(std::size_t n);
  static void give(void* p, std::size_t n) noexcept;
  // Blocks waiting in this thread's lists (tests and benchmarks).
  static std::size_t waiting();
};

}  // namespace lb
