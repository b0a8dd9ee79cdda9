#pragma once
// Scripted input for headless runs: taps, keys, widget clicks and typed text at frames.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/reflect.h"

namespace lb {
class World;
class Content;
class Problems;
}

namespace lb::app {

struct ScriptStep {
  int frame = 0;
  int index = 0;  // its place in the file's list (steps are sorted by frame)
  enum Kind { Tap, TapWorld, Move, MoveWorld, Key, KeyDown, KeyUp, Click, Text } kind = Tap;
  Vec2 pos{};
  std::string text;  // key name, widget path or typed text
};

struct Script {
  std::string file;
  std::string scene;  // optional: the scene the script was written for
  std::string level;  // optional: the level id it plays
  int frames = 0;     // optional: how long it runs
  std::vector<ScriptStep> steps;  // sorted by frame, stable
};

// Throws ContentError naming the file, the step and the key.
Script load_script(const std::filesystem::path& file);
Script parse_script(const Json& j, const std::string& file);
// Checks what a script names against content: its scene, its level and the widgets it
// clicks (each must be reachable in some scene, through templates the game creates there).
void check_script(const Script& s, const Content& content, const Problems& problems);

// Feeds one step into the world's input as a player's hand would (a widget click taps the
// widget's point, turning a chooser's page first); a `key` press is released by the next
// frame's apply, through `release_next`. `file` names the script in what stderr hears.
void apply_step(World& w, const ScriptStep& s, const std::string& file, std::vector<std::string>& release_next);

// Feeds the steps due at `frame` into the world's input (before the world steps).
class ScriptPlayer {
 public:
  explicit ScriptPlayer(const Script& s) : script_(s) {}
  void apply(World& w, int frame);
  bool done() const { return next_ >= script_.steps.size(); }

 private:
  const Script& script_;
  size_t next_ = 0;
  std::vector<std::string> release_next_;
};

}  // namespace lb::app
