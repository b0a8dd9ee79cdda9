/*
 * Fits the 16:9 view into a window and parses window sizes given as text.
 */
#include "app/view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lb::app {

View fit_view(int window_w, int window_h) {
  if (window_w <= 0 || window_h <= 0) return {};
  // Whichever side is short for 16:9 sets the size.
  int w = window_w, h = int(std::lround(window_w * 9.0 / 16.0));
  // A 2000x900 window would need height 1125, so height becomes 900, width 1600 and each side bar
  // 200.
  if (h > window_h) h = window_h, w = int(std::lround(window_h * 16.0 / 9.0));
  w = std::clamp(w, 1, window_w);
  h = std::clamp(h, 1, window_h);
  return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

bool parse_window_size(const char* text, int& w, int& h) {
  int a = 0, b = 0, used = 0;
  // %n isn't counted in the result; it marks where parsing stopped, so trailing text is refused.
  if (!text || std::sscanf(text, "%dx%d%n", &a, &b, &used) != 2 || text[used] != '\0') return false;
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  w = a, h = b;
  return true;
}

}  // namespace lb::app
