#include "platform/res_name.h"

#include <mutex>
#include <unordered_set>

namespace lb {

namespace {
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Pool {
  std::mutex m;
  // Nodes keep their place, so a name's address holds while the set grows.
  std::unordered_set<std::string, NameHash, std::equal_to<>> names;
};
// Never destroyed: names held by objects of static lifetime stay good at exit.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}
}  // namespace

const std::string& ResName::none() {
  static const std::string* s = new std::string;
  return *s;
}

const std::string& ResName::intern(std::string_view s) {
  Pool& p = pool();
  std::lock_guard<std::mutex> lock(p.m);
  auto it = p.names.find(s);
  if (it == p.names.end()) it = p.names.emplace(s).first;
  return *it;
}

}  // namespace lb
