#include "platform/block_pool.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "platform/memory_checks.h"

namespace lb {

namespace {

// Sizes are rounded up to the grain; larger blocks than the lists hold go to the heap as usual.
constexpr std::size_t kGrain = 16, kClasses = 128;
// A list that runs dry is refilled with a run of blocks cut from one heap allocation, as many
// as the size has had so far (at least kFirstRun, at most kRunBytes' worth): a crowd that keeps
// reaching new heights meets the heap a few times, not once per object. The bound is high
// enough that a battle's largest kinds (a thousand units' objects and parts) still double
// their runs, rather than meeting the heap again for every 64 KB of new blocks.
constexpr std::size_t kFirstRun = 8, kRunBytes = 512 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Zero-initialised and trivially destructible, so a block given back while the thread
// ends (a static world torn down late) still finds the lists, closed, and goes to the
// shared lists.
struct Lists {
  FreeBlock* head[kClasses];
  std::size_t cut[kClasses];  // blocks of each size this thread has cut from runs
  // The newest run's blocks not yet handed out: taken from its front as the list runs dry,
  // so the pages of a large run are touched only as blocks are used.
  char* fresh[kClasses];
  char* fresh_end[kClasses];
  std::size_t waiting;
  bool closed;
};
thread_local Lists t_lists;

// Blocks live in runs that are never handed back to the heap (a block may be given back
// on another thread, or after its thread's lists are gone). A thread that ends leaves its
// waiting blocks here, and a thread whose list runs dry takes them before cutting a run.
struct Shared {
  std::mutex m;
  FreeBlock* head[kClasses] = {};
  std::size_t count[kClasses] = {};
};
Shared& shared() {
  static Shared* s = new Shared;  // never destroyed: threads may end after static teardown
  return *s;
}

void push_shared(std::size_t c, FreeBlock* first, FreeBlock* last, std::size_t n) {
  Shared& s = shared();
  std::lock_guard<std::mutex> lock(s.m);
  last->next = s.head[c];
  s.head[c] = first;
  s.count[c] += n;
}

struct Drain {
  ~Drain() {
    t_lists.closed = true;
    for (std::size_t c = 0; c < kClasses; ++c) {
      // The newest run's untouched blocks go after the given-back ones, as they wait here.
      const std::size_t size = (c + 1) * kGrain;
      FreeBlock** tail = &t_lists.head[c];
      while (*tail) tail = &(*tail)->next;
      for (char* p = t_lists.fresh[c]; p && p < t_lists.fresh_end[c]; p += size) {
        auto* b = reinterpret_cast<FreeBlock*>(p);
        b->next = nullptr;
        *tail = b;
        tail = &b->next;
      }
      t_lists.fresh[c] = t_lists.fresh_end[c] = nullptr;
      FreeBlock* h = t_lists.head[c];
      if (!h) continue;
      std::size_t n = 1;
      FreeBlock* last = h;
      for (; last->next; last = last->next) ++n;
      push_shared(c, h, last, n);
      t_lists.head[c] = nullptr;
    }
    t_lists.waiting = 0;
  }
};
thread_local Drain t_drain;

constexpr bool kPooled = !kMemoryChecked;

// A block for this thread's empty list of class c: the newest run's untouched ones first,
// then the shared lists' blocks, else one from a new run.
FreeBlock* refill(std::size_t c) {
  const std::size_t size = (c + 1) * kGrain;
  if (t_lists.fresh[c] == t_lists.fresh_end[c]) {
    Shared& s = shared();
    {
      std::lock_guard<std::mutex> lock(s.m);
      if (FreeBlock* h = s.head[c]) {
        t_lists.head[c] = h;
        t_lists.waiting += s.count[c];
        s.head[c] = nullptr;
        s.count[c] = 0;
        return h;
      }
    }
    const std::size_t n = std::max<std::size_t>(1, std::min(std::max(kFirstRun, t_lists.cut[c]), kRunBytes / size));
    auto* run = static_cast<char*>(::operator new(n * size));
    t_lists.fresh[c] = run;
    t_lists.fresh_end[c] = run + n * size;
    t_lists.cut[c] += n;
    t_lists.waiting += n;
  }
  // Handed to the list alone, so take() finds it there as it finds a given-back block.
  auto* b = reinterpret_cast<FreeBlock*>(t_lists.fresh[c]);
  t_lists.fresh[c] += size;
  b->next = nullptr;
  t_lists.head[c] = b;
  return b;
}

}  // namespace

void* BlockPool::take(std::size_t n) {
  const std::size_t c = n ? (n - 1) / kGrain : 0;
  if (!kPooled || c >= kClasses) return ::operator new(n);
  (void)&t_drain;  // its destructor hands the lists on when the thread ends
  FreeBlock* b = t_lists.head[c];
  if (!b) b = refill(c);
  t_lists.head[c] = b->next;
  --t_lists.waiting;
  return b;
}

void BlockPool::give(void* p, std::size_t n) noexcept {
  if (!p) return;
  const std::size_t c = n ? (n - 1) / kGrain : 0;
  if (!kPooled || c >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  if (t_lists.closed) {
    push_shared(c, b, b, 1);
    return;
  }
  b->next = t_lists.head[c];
  t_lists.head[c] = b;
  ++t_lists.waiting;
}

std::size_t BlockPool::waiting() { return t_lists.waiting; }

}  // namespace lb
