#pragma once
// Headless runs: a scene, a level id, a seed and a script of inputs, frame by frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace lb {
class World;
class Content;
class Settings;
}  // namespace lb

namespace lb::app {

struct SimOptions {
  std::string scene;
  std::string level;   // stored as the current level id before the scene loads
  uint64_t seed = 1;
  std::string script;  // file; empty = no input
  int frames = -1;     // -1: the script's own count, else 600
  bool print_hash = false;
  bool verbose = false;  // print progress lines as the game reports them
  std::string screenshot;
  int window_w = 0, window_h = 0;  // 0: 1280 x 720; the 16:9 view is fitted inside
  std::filesystem::path content_dir;
  std::filesystem::path data_dir;  // empty: settings in memory only
  std::shared_ptr<const Content> content;  // preloaded content (tests)
};

struct SimResult {
  int frames = 0;
  uint64_t hash = 0;
  std::string scene;
  std::string outcome;
  bool screenshot_written = false;  // when one was asked for
};

// Game layers report progress lines and a final outcome through these hooks.
struct SimReporter {
  std::function<void(World&, const std::function<void(const std::string&)>&)> per_frame;
  std::function<std::string(World&)> outcome;
};
void set_sim_reporter(SimReporter r);

// Throws ContentError on bad content or a bad script, or when the scene or level it is asked
// for doesn't exist.
SimResult run_sim(const SimOptions& o);

// The settings a run keeps in data_dir/settings.db (in memory when data_dir is empty). A file
// that can't be used is dealt with as Settings::open_or_recover does, and stderr hears about it
// and about each row that can't be read.
std::unique_ptr<Settings> open_settings(const std::filesystem::path& data_dir);

// Fails with ContentError when the content has no such level (naming the ones it has); `where`
// is the flag or the script file the id came from.
void check_level(const Content& content, const std::string& level, const std::string& where);

// Screenshots need the front end; it sets this when it is linked in.
// A window size of 0 takes the world's own screen size; any other size draws the
// fitted view inside it, with bars.
using ScreenshotFn = std::function<bool(World&, const std::string& file, int window_w, int window_h)>;
void set_screenshot_fn(ScreenshotFn f);
bool take_screenshot(World& w, const std::string& file, int window_w = 0, int window_h = 0);

}  // namespace lb::app
