#pragma once
// A resource name kept once for the whole program: copying one copies a pointer, so a
// template's copy that names clips, pictures or armatures makes no string. Names are
// few (those the content and the code use) and live as long as the program.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace lb {

class ResName {
 public:
  ResName() = default;
  ResName(std::string_view s) : s_(s.empty() ? &none() : &intern(s)) {}
  ResName(const std::string& s) : ResName(std::string_view(s)) {}
  ResName(const char* s) : ResName(std::string_view(s ? s : "")) {}

  const std::string& str() const { return *s_; }
  operator const std::string&() const { return *s_; }
  operator std::string_view() const { return *s_; }
  bool empty() const { return s_->empty(); }
  size_t size() const { return s_->size(); }
  const char* c_str() const { return s_->c_str(); }
  const char* data() const { return s_->data(); }

  // One text, one record: equal names are the same pointer.
  friend bool operator==(const ResName& a, const ResName& b) { return a.s_ == b.s_; }
  friend bool operator==(const ResName& a, std::string_view b) { return *a.s_ == b; }
  friend bool operator==(const ResName& a, const std::string& b) { return *a.s_ == b; }
  friend bool operator==(const ResName& a, const char* b) { return *a.s_ == std::string_view(b); }
  friend auto operator<=>(const ResName& a, const ResName& b) { return *a.s_ <=> *b.s_; }

  friend std::ostream& operator<<(std::ostream& os, const ResName& n) { return os << *n.s_; }

  friend std::string operator+(const std::string& a, const ResName& b) { return a + *b.s_; }
  friend std::string operator+(std::string&& a, const ResName& b) { return std::move(a) + *b.s_; }
  friend std::string operator+(const char* a, const ResName& b) { return a + *b.s_; }
  friend std::string operator+(const ResName& a, const std::string& b) { return *a.s_ + b; }
  friend std::string operator+(const ResName& a, const char* b) { return *a.s_ + b; }

 private:
  static const std::string& none();
  static const std::string& intern(std::string_view s);  // thread-safe; never freed
  const std::string* s_ = &none();
};

}  // namespace lb
