#pragma once
// Unit lists borrowed from a kept stack, for gathers made every frame.
#include <cstddef>
#include <utility>
#include <vector>

namespace lb {

class Data_单位主属性;

// A list of units borrowed from a kept stack and handed back when it ends: the gathers
// units make every frame reuse one another's buffers instead of allocating their own.
// Borrowed lists nest freely (a gather made while walking another takes its own).
class 借用单位表 {
 public:
  借用单位表() {
    auto& p = 池();
    if (!p.empty()) {
      v_ = std::move(p.back());
      p.pop_back();
    }
  }
  ~借用单位表() {
    if (v_.capacity() == 0) return;
    v_.clear();
    池().push_back(std::move(v_));
  }
  借用单位表(借用单位表&& o) noexcept : v_(std::move(o.v_)) {}
  借用单位表(const 借用单位表&) = delete;
  借用单位表& operator=(const 借用单位表&) = delete;
  借用单位表& operator=(借用单位表&&) = delete;

  std::vector<Data_单位主属性*>& 表() { return v_; }
  const std::vector<Data_单位主属性*>& 表() const { return v_; }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }
  size_t size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  Data_单位主属性* operator[](size_t i) const { return v_[i]; }

 private:
  static std::vector<std::vector<Data_单位主属性*>>& 池() {
    thread_local std::vector<std::vector<Data_单位主属性*>> p;
    return p;
  }
  std::vector<Data_单位主属性*> v_;
};

}  // namespace lb
