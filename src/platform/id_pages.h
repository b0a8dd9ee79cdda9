#pragma once
// Values by id, for ids handed out in increasing order and never reused (the trigger
// space's colliders): a table indexed by id would keep an entry for every id ever handed
// out, growing all through a battle however few of them are alive. Here ids sit in pages
// of 256, found by page number in a small open table; a page whose ids have all been
// handed out and cleared goes to a spare list for the next ids. So the table holds the
// pages the live ids are in, however old the oldest of them (a plant standing from the
// start keeps only its own page).
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lb {

template <class T>
class IdPages {
 public:
  static constexpr uint32_t kPageBits = 8, kPageSize = 1u << kPageBits;

  explicit IdPages(T none) : none_(none), slots_(kFirstRoom) {}
  ~IdPages() {
    for (const Entry& e : slots_)
      if (e.number != kFree) delete e.page;
    while (Page* p = spare_) {
      spare_ = p->next_spare;
      delete p;
    }
  }
  IdPages(const IdPages&) = delete;
  IdPages& operator=(const IdPages&) = delete;

  // `none` for an id never set, cleared, or on a page given back.
  T get(uint32_t id) const {
    const Page* p = find(id >> kPageBits);
    return p ? p->at[id & (kPageSize - 1)] : none_;
  }

  // Ids come in increasing order: `id` is on the newest page or beyond it.
  void set(uint32_t id, T v) {
    const uint32_t number = id >> kPageBits;
    assert(!newest_ || number >= newest_number_);
    if (!newest_ || number != newest_number_) {
      // The newest page has handed out all its ids: once they are all cleared it may go.
      if (newest_ && newest_->live == 0) release(newest_number_);
      newest_ = take();
      newest_number_ = number;
      insert(number, newest_);
    }
    T& slot = newest_->at[id & (kPageSize - 1)];
    newest_->live += (slot == none_) - (v == none_);
    slot = v;
  }

  void clear(uint32_t id) {
    const uint32_t number = id >> kPageBits;
    Page* p = find(number);
    if (!p) return;
    T& slot = p->at[id & (kPageSize - 1)];
    if (slot == none_) return;
    slot = none_;
    // The newest page still has ids to hand out; set() looks at it when it moves on.
    if (--p->live == 0 && p != newest_) release(number);
  }

  // Pages in the table (tests).
  size_t pages() const { return count_; }

 private:
  static constexpr uint32_t kFree = ~uint32_t(0);
  static constexpr size_t kFirstRoom = 16;

  struct Page {
    T at[kPageSize];
    uint32_t live = 0;  // entries not `none`
    Page* next_spare = nullptr;
  };
  struct Entry {
    uint32_t number = kFree;  // page number, kFree for an empty entry
    Page* page = nullptr;
  };

  // Page numbers are mostly consecutive, so a number is its own hash: the pages in use
  // seldom meet, and an old page still in use only nudges a newer one along.
  size_t mask() const { return slots_.size() - 1; }
  Page* find(uint32_t number) const {
    for (size_t i = number & mask();; i = (i + 1) & mask()) {
      const Entry& e = slots_[i];
      if (e.number == number) return e.page;
      if (e.number == kFree) return nullptr;
    }
  }
  void insert(uint32_t number, Page* p) {
    // At most half full, so a search always meets an empty entry.
    if (2 * (count_ + 1) > slots_.size()) {
      std::vector<Entry> old(slots_.size() * 2);
      old.swap(slots_);
      for (const Entry& e : old)
        if (e.number != kFree) place(e);
    }
    place({number, p});
    ++count_;
  }
  void place(const Entry& e) {
    size_t i = e.number & mask();
    while (slots_[i].number != kFree) i = (i + 1) & mask();
    slots_[i] = e;
  }
  void release(uint32_t number) {
    size_t i = number & mask();
    while (slots_[i].number != number) i = (i + 1) & mask();
    Page* p = slots_[i].page;
    p->next_spare = spare_;
    spare_ = p;
    --count_;
    // Entries after the freed one move back into it unless they already sit at or
    // after their own place, so every search still meets its page before a gap.
    for (size_t j = (i + 1) & mask(); slots_[j].number != kFree; j = (j + 1) & mask()) {
      const size_t home = slots_[j].number & mask();
      const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (stays) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i] = Entry{};
  }
  Page* take() {
    Page* p = spare_;
    if (p) spare_ = p->next_spare;
    else p = new Page;
    for (T& v : p->at) v = none_;
    p->live = 0;
    p->next_spare = nullptr;
    return p;
  }

  T none_;
  std::vector<Entry> slots_;  // a power of two long
  size_t count_ = 0;
  Page* newest_ = nullptr;  // the page the latest id went to
  uint32_t newest_number_ = 0;
  Page* spare_ = nullptr;
};

}  // namespace lb
