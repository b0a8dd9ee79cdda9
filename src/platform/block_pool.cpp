#include "platform/block_pool.h"

#include <new>

#include "platform/memory_checks.h"

namespace lb {

namespace {

// Sizes are rounded up to the grain; larger blocks than the lists hold go to the heap as usual.
constexpr std::size_t kGrain = 16, kClasses = 128;

struct FreeBlock {
  FreeBlock* next;
};

// Zero-initialised and trivially destructible, so a block given back while the thread
// ends (a static world torn down late) still finds the lists, closed, and goes to the heap.
struct Lists {
  FreeBlock* head[kClasses];
  std::size_t waiting;
  bool closed;
};
thread_local Lists t_lists;

struct Drain {
  ~Drain() {
    t_lists.closed = true;
    for (auto*& h : t_lists.head)
      while (h) {
        FreeBlock* n = h->next;
        ::operator delete(static_cast<void*>(h));
        h = n;
      }
    t_lists.waiting = 0;
  }
};
thread_local Drain t_drain;

constexpr bool kPooled = !kMemoryChecked;

}  // namespace

void* BlockPool::take(std::size_t n) {
  const std::size_t c = n ? (n - 1) / kGrain : 0;
  if (!kPooled || c >= kClasses) return ::operator new(n);
  (void)&t_drain;  // its destructor empties the lists when the thread ends
  if (FreeBlock* b = t_lists.head[c]) {
    t_lists.head[c] = b->next;
    --t_lists.waiting;
    return b;
  }
  return ::operator new((c + 1) * kGrain);
}

void BlockPool::give(void* p, std::size_t n) noexcept {
  if (!p) return;
  const std::size_t c = n ? (n - 1) / kGrain : 0;
  if (!kPooled || c >= kClasses || t_lists.closed) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = t_lists.head[c];
  t_lists.head[c] = b;
  ++t_lists.waiting;
}

std::size_t BlockPool::waiting() { return t_lists.waiting; }

}  // namespace lb
