#pragma once
// The game's fixed 16:9 view and where it sits in a window of any shape: centred,
// as large as fits, with bars on the sides that are left over.

namespace lb::app {

// Where the view sits in a window, in the window's pixels.
struct View {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const View&) const = default;
};

// The largest 16:9 area centred in a window of that size.
View fit_view(int window_w, int window_h);

// "WxH" as two positive sizes; false when the text is not one.
bool parse_window_size(const char* text, int& w, int& h);

}  // namespace lb::app
