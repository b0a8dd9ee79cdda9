#pragma once
// The windowed game: `lanebattle play`.
namespace lb::app {
struct SimOptions;
}

namespace lb::desktop {

// Opens the window and runs the game until the window closes, the game asks to
// quit, or opts.frames frames have passed (then opts.screenshot, if set, gets the
// last frame). Returns the program's exit code: 0, 1 when the screenshot could not be
// written, 2 for bad content or an unknown scene or level, 3 when no window could be opened.
int run_window(const app::SimOptions& opts);

}  // namespace lb::desktop
