#pragma once
// Names of parameterised cases. GoogleTest takes only ASCII letters, digits and '_' in
// them, and ctest lists them, so a case is named by its own words, never by its place in
// the list: a name stays the same when cases are added before it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace lb {

// The case's own words as a test name: ASCII letters and digits stay, every run of other
// ASCII characters becomes one '_' (none at either end), and every other character its
// code point ("U7F8E"), so Chinese words keep a distinct name that never changes.
inline std::string 用例名(std::string_view 词) {
  std::string out;
  auto 分隔 = [&] {
    if (!out.empty() && out.back() != '_') out += '_';
  };
  for (size_t i = 0; i < 词.size();) {
    const auto c = static_cast<unsigned char>(词[i]);
    if (c < 0x80) {
      if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += static_cast<char>(c);
      else 分隔();
      ++i;
      continue;
    }
    // One UTF-8 sequence; a broken one still names its bytes.
    const int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    uint32_t cp = n == 1 ? c : c & (0x7Fu >> n);
    for (int k = 1; k < n && i + k < 词.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(词[i + k]) & 0x3Fu);
    char buf[12];
    std::snprintf(buf, sizeof buf, "U%04X", static_cast<unsigned>(cp));
    out += buf;
    i += static_cast<size_t>(n);
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out.empty() ? "unnamed" : out;
}

}  // namespace lb
