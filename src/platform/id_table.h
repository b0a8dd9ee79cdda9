#pragma once
// Values by id, for ids that are handed out in increasing order and never reused (the
// trigger space's colliders): a table indexed by id would keep an entry for every id ever
// handed out, growing all through a battle however few are alive, and a table of pages
// would keep every page an old, long-lived id sits in. This one is an open table of the
// live ids only: it grows when more are alive at once than ever before, never with the
// ids' count.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lb {

template <class T>
class IdTable {
 public:
  explicit IdTable(T none) : none_(none), entries_(kFirstRoom) {}

  // `none` for an id not in the table.
  T get(uint32_t id) const {
    for (size_t i = home(id);; i = (i + 1) & mask()) {
      const Entry& e = entries_[i];
      if (e.id == id) return e.value;
      if (e.id == kFree) return none_;
    }
  }

  // `id` must not be in the table yet (nor be ~0u).
  void insert(uint32_t id, T v) {
    // At most half full, so a search meets a free entry soon.
    if (2 * (count_ + 1) > entries_.size()) {
      std::vector<Entry> old(entries_.size() * 2);
      old.swap(entries_);
      for (const Entry& e : old)
        if (e.id != kFree) place(e);
    }
    place({id, v});
    ++count_;
  }

  void erase(uint32_t id) {
    size_t i = home(id);
    for (; entries_[i].id != id; i = (i + 1) & mask())
      if (entries_[i].id == kFree) return;
    --count_;
    // Entries after the freed one move back into it unless they sit at or after their own
    // home, so every search still meets its id before a free entry.
    for (size_t j = (i + 1) & mask(); entries_[j].id != kFree; j = (j + 1) & mask()) {
      const size_t h = home(entries_[j].id);
      const bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
      if (stays) continue;
      entries_[i] = entries_[j];
      i = j;
    }
    entries_[i] = Entry{};
  }

  size_t size() const { return count_; }
  // Entries the table has room for (tests).
  size_t room() const { return entries_.size(); }

 private:
  static constexpr uint32_t kFree = ~uint32_t(0);
  static constexpr size_t kFirstRoom = 64;
  struct Entry {
    uint32_t id = kFree;
    T value{};
  };

  size_t mask() const { return entries_.size() - 1; }
  // Consecutive ids spread over the table (Fibonacci hashing): the dense run of the
  // newest ids never piles up on the old ones still alive.
  size_t home(uint32_t id) const { return size_t((uint64_t(id) * 0x9E3779B97F4A7C15ull) >> 32) & mask(); }
  void place(const Entry& e) {
    size_t i = home(e.id);
    while (entries_[i].id != kFree) i = (i + 1) & mask();
    entries_[i] = e;
  }

  T none_;
  std::vector<Entry> entries_;  // a power of two long
  size_t count_ = 0;
};

}  // namespace lb
