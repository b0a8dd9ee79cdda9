// Where long texts break: at a width measured in characters here, so every case
// shows exactly which character starts each line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/text.h"

namespace lb::desktop {
namespace {

// Lines `width` code points wide.
std::vector<std::string> wrap(const std::string& text, size_t width) {
  return wrap_lines(text, true, [&](const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return std::min(n, width);
  });
}

TEST(TextWrap, LinesNeverStartWithClosingPunctuationNorEndWithOpening) {
  struct Case {
    const char* text;
    size_t width;
    std::vector<std::string> lines;
  } cases[] = {
      {"一二三四五六", 3, {"一二三", "四五六"}},
      {"一二三。四五", 3, {"一二", "三。四", "五"}},          // 三 comes down with its 。
      {"一二三，。四五", 3, {"一二", "三，。", "四五"}},       // two closers in a row
      {"一二（三四", 3, {"一二", "（三四"}},                   // an opener stays with what it opens
      {"植物。", 2, {"植", "物。"}},
      {"草地上的植物在它看来都是午饭。", 7, {"草地上的植物在", "它看来都是午", "饭。"}},
      {"生命值：270（70 时失去手臂）", 6, {"生命值：", "270（70", "时失去手臂）"}},  // numbers stay whole
      {"生命值 270 点", 5, {"生命值", "270 点"}},
      {"。。。。", 2, {"。。", "。。"}},                       // nothing else to move: a line keeps its text
      {"第一行\n。第二行", 10, {"第一行", "。第二行"}},          // hard breaks are the author's
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(wrap(k.text, k.width), k.lines);
  }
}

TEST(TextWrap, WithoutAWidthOnlyHardBreaksSplit) {
  std::vector<std::string> want{"一二三。四五", "六"};
  EXPECT_EQ(wrap_lines("一二三。四五\n六", false, [](const std::string&) { return size_t(1); }), want);
}

}  // namespace
}  // namespace lb::desktop
