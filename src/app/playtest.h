#pragma once
// The playtest player: plays a level as a simple, competent person would — it collects the
// sky sun, plants sun-makers early, puts shooters and walls in the rows the zombies come
// from, spends instant plants on crowds — with the level's own cards and nothing else, and
// only through the input a person has: card and cell taps and the pointer over the sun.
// What it does is an input script, so a run it wins can be kept as the level's demo.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/script.h"

namespace lb {
class Content;
}

namespace lb::app {

struct PlaytestRun {
  std::string level, scene;
  uint64_t seed = 1;
  std::string outcome;  // "victory", "defeat" or "unfinished"
  int frames = 0;       // the frame the battle ended on (or the last one played)
  int mowers_lost = 0;
  Script script;        // what the player did, frame by frame
};

// Plays one level once. With `plant` false the player fills the bar and starts but plays no
// card (it still collects the sun): a level that such a player does not lose is no level.
// A `prefix` script plays first (a way in through the menus); the player takes over after its
// last step, and the run's script holds both.
PlaytestRun playtest_run(const std::shared_ptr<const Content>& content, const std::string& scene,
                         const std::string& level, uint64_t seed, bool plant = true, int max_frames = 60 * 60 * 15,
                         const Script* prefix = nullptr);

// The scene a level is played in (the one its demo plays it in); empty when none says.
std::string playtest_scene(const Content& content, const std::string& level);
// Every level the content holds that has a scene, in the order of its files and ids.
std::vector<std::string> playtest_levels(const Content& content);

// A script as the demos are written: one step a line.
std::string script_text(const Script& s, const std::string& comment);

struct PlaytestOptions {
  std::filesystem::path content_dir;
  std::vector<std::string> levels;  // empty with `all`: every level
  bool all = false;
  int seeds = 1;
  bool markdown = false;
  bool plant = true;
  std::string record;  // with one level: the first seed's input, written as a demo script
  std::string prefix;  // a script to play first (its scene and level are the run's)
};

// The `playtest` command: a table of level, wins out of N, median end frame and mowers lost.
int playtest_cli(const PlaytestOptions& o);

}  // namespace lb::app
