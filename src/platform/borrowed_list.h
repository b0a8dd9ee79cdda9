#pragma once
// Lists borrowed from a kept stack, for queries and gathers made every frame.
#include <cstddef>
#include <utility>
#include <vector>

namespace lb {

// A list borrowed from a kept stack (one per element type and thread) and handed back when
// it ends: what units ask every frame reuses one another's buffers instead of allocating.
// Borrowed lists nest freely (one made while walking another takes its own).
template <class T>
class BorrowedList {
 public:
  BorrowedList() {
    auto& p = spare();
    if (!p.empty()) {
      v_ = std::move(p.back());
      p.pop_back();
    }
  }
  ~BorrowedList() {
    if (v_.capacity() == 0) return;
    v_.clear();
    spare().push_back(std::move(v_));
  }
  BorrowedList(BorrowedList&& o) noexcept : v_(std::move(o.v_)) {}
  BorrowedList(const BorrowedList&) = delete;
  BorrowedList& operator=(const BorrowedList&) = delete;
  BorrowedList& operator=(BorrowedList&&) = delete;

  std::vector<T>& list() { return v_; }
  const std::vector<T>& list() const { return v_; }
  operator const std::vector<T>&() const { return v_; }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }
  size_t size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  T front() const { return v_.front(); }
  T operator[](size_t i) const { return v_[i]; }

 private:
  // Room from the start for more lists than gathers nest (24 bytes each), so a frame that
  // hands back more at once than any before does not grow the stack.
  static std::vector<std::vector<T>>& spare() {
    thread_local std::vector<std::vector<T>> p = [] {
      std::vector<std::vector<T>> v;
      v.reserve(16);
      return v;
    }();
    return p;
  }
  std::vector<T> v_;
};

}  // namespace lb
