#pragma once
// Generation-checked handles. A handle stays valid through the frame in which its
// object is destroyed and compares equal to an empty handle once that frame ends.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace lb {

class Object;
class Component;

// One process-wide table of slots, so a handle can be checked without knowing its
// world and a handle kept across a world's end (a static singleton) simply goes empty.
class HandleTable {
 public:
  static uint32_t acquire();
  static void release(uint32_t index);  // bumps the generation: old handles go empty
  static uint32_t generation(uint32_t index) { return gens_[index]; }

 private:
  static inline std::vector<uint32_t> gens_{0};
  static inline std::vector<uint32_t> free_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* ptr, uint32_t index, uint32_t gen) : ptr_(ptr), index_(index), gen_(gen) {}
  // Builds a handle to a live object or component (empty for null).
  explicit Ref(T* ptr);
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.raw_unchecked()), index_(o.slot()), gen_(o.generation()) {}

  T* get() const { return alive() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return alive(); }
  bool alive() const { return index_ != 0 && HandleTable::generation(index_) == gen_; }

  friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }
  template <class U>
  bool operator==(const Ref<U>& o) const {
    bool a = alive(), b = o.alive();
    if (!a || !b) return a == b;
    return static_cast<const void*>(ptr_) == static_cast<const void*>(o.raw_unchecked());
  }
  bool operator==(const T* p) const { return get() == p; }

  uint32_t slot() const { return index_; }
  uint32_t generation() const { return gen_; }
  T* raw_unchecked() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

using ObjectRef = Ref<Object>;

inline uint32_t HandleTable::acquire() {
  if (!free_.empty()) {
    uint32_t i = free_.back();
    free_.pop_back();
    return i;
  }
  gens_.push_back(1);
  // Never more slots free than there are: room for them grows with the table, not as a
  // frame frees more objects than any frame before.
  if (free_.capacity() < gens_.capacity()) free_.reserve(gens_.capacity());
  return static_cast<uint32_t>(gens_.size() - 1);
}

inline void HandleTable::release(uint32_t index) {
  ++gens_[index];
  free_.push_back(index);
}

}  // namespace lb
