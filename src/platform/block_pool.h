#pragma once
// Blocks for the objects and components the world makes and destroys all through a
// battle (shots, effects, one-shot sounds, units made again): a freed block waits in a
// list of its size for the next object or component of that size, so a steady frame
// makes them without going to the heap. Each thread keeps its own lists; a list that runs
// dry is refilled with a run of blocks from one heap allocation, and runs are never handed
// back (a thread that ends leaves its blocks to the others).
#include <cstddef>

namespace lb {

class BlockPool {
 public:
  static void* take(std::size_t n);
  static void give(void* p, std::size_t n) noexcept;
  // Blocks waiting in this thread's lists (tests and benchmarks).
  static std::size_t waiting();
};

// An allocator over the block lists, for the small lists a template's copy fills (a
// unit's sound lists): a copy made again takes the blocks the last one gave back.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::give(p, n * sizeof(T)); }
  friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }
};

}  // namespace lb
