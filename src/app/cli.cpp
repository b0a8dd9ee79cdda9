/*
 * Turns the command line into an options struct and hands it to the matching run, whose result
 * becomes the exit code. run_cli declares the subcommands, parses once, then tests them one after
 * another; when none of the tested ones was given, the demo runs. Validators reject malformed
 * values during the parse, so such a mistake ends as a usage error before content is loaded for a
 * run. The window front end is reached only through the function stored in play_fn, which lets a
 * build do without it.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "app/playtest.h"
#include "app/sim.h"
#include "app/sounds.h"
#include "app/view.h"
#include "platform/content.h"
#include "platform/content_check.h"

namespace lb::app {

namespace {

// Shown below the help text, so a change to what the commands return has to be made here too.
const char* const kExitCodes =
    "Exit codes:\n"
    "  0  done\n"
    "  1  the run failed (a screenshot could not be written; this build has no window)\n"
    "  2  content error: a content file or input script is malformed, or names a scene or level\n"
    "     the content lacks (every fault is listed on stderr)\n"
    "  3  no display to open a window on (play)\n"
    "  4  bad command line (an unknown option, or a value of the wrong form)\n";

// A whole number on the command line: digits only, up to `max`, or a plain message saying what
// the option expects.
CLI::Validator whole_number(uint64_t max, const std::string& what) {
  // CLI11 takes an empty string from a validator as acceptance and other text as the error
  // message.
  return CLI::Validator(
      [max, what](std::string& s) -> std::string {
        uint64_t v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars takes no sign or leading space, and the `end` test refuses trailing text:
        // "12x" parses as 12 but stops at the x. A number too large for 64 bits is reported
        // through `ec`.
        if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v > max)
          return "expected " + what + ", not '" + s + "'";
        return "";
      },
      "N");
}
const CLI::Validator& frames_value() {
  // The bound is INT_MAX so that an accepted value fits an int.
  static const CLI::Validator v = whole_number(INT_MAX, "a whole number of frames from 0 to " + std::to_string(INT_MAX));
  return v;
}
const CLI::Validator& seed_value() {
  // With this bound `v > max` cannot be true; larger numbers are refused by the range error of
  // from_chars.
  static const CLI::Validator v = whole_number(UINT64_MAX, "a whole number from 0 to " + std::to_string(UINT64_MAX));
  return v;
}
// The folder a screenshot goes to must be there, so a long run is not wasted.
const CLI::Validator& screenshot_path() {
  static const CLI::Validator v(
      [](std::string& s) -> std::string {
        // A bare name such as "shot.png" has an empty parent path, meaning the current folder, and
        // passes without a folder test. "out/shot.png" needs `out` to exist already, as no folder
        // is created here.
        std::filesystem::path dir = std::filesystem::path(s).parent_path();
        std::error_code ec;
        if (s.empty() || std::filesystem::is_directory(s, ec)) return "expected a PNG file name, not '" + s + "'";
        if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) return "no folder '" + dir.string() + "' to write '" + s + "' in";
        return "";
      },
      "FILE.png");
  return v;
}

// Faults arrive in two ways: load_collecting adds them to `errors`, and a ContentError it throws
// carries its own list. Both are joined before printing, so one run shows them together.
int check_content(const std::filesystem::path& dir) {
  std::vector<std::string> errors;
  try {
    Content::load_collecting(dir, errors);
  } catch (const ContentError& e) {
    for (auto& m : e.all()) errors.push_back(m);
  }
  for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!errors.empty()) {
    std::fprintf(stderr, "check-content: %zu error(s)\n", errors.size());
    return kExitContent;
  }
  std::printf("content ok: %s\n", dir.c_str());
  return kExitOk;
}

// Results are printed before the screenshot is judged, so a failed picture still leaves the scene,
// frame count and hash on stdout. Only ContentError is turned into an exit code; other exceptions
// go on to the caller.
int sim(const SimOptions& o) {
  try {
    SimResult r = run_sim(o);
    std::printf("scene: %s\nframes: %d\n", r.scene.c_str(), r.frames);
    if (!r.outcome.empty()) std::printf("outcome: %s\n", r.outcome.c_str());
    // Padded to 16 hex digits, the full width of 64 bits, so hashes of different runs line up. The
    // cast matches the `%llx` format.
    if (o.print_hash) std::printf("hash: %016llx\n", static_cast<unsigned long long>(r.hash));
    if (!o.screenshot.empty() && !r.screenshot_written) return kExitFailed;
    return kExitOk;
  } catch (const ContentError& e) {
    for (auto& m : e.all()) std::fprintf(stderr, "lanebattle: %s\n", m.c_str());
    return kExitContent;
  }
}

// The scene list as `scenes/index.json` orders it, read without loading the rest.
std::vector<std::string> scene_names(const std::filesystem::path& dir) {
  // A missing or malformed index gives an empty or partial list and no exception. run_cli calls
  // this for its help text before it parses anything, so a throw here would stop even commands
  // that need no scene list.
  std::vector<std::string> names;
  try {
    std::error_code ec;
    if (!std::filesystem::exists(dir / "scenes" / "index.json", ec)) return names;
    Json j = read_content_file(dir / "scenes" / "index.json");
    if (j.is_array())
      for (auto& n : j)
        if (n.is_string()) names.push_back(n.get<std::string>());
  } catch (const ContentError&) {
  }
  return names;
}

// Without names the whole section is left out, heading included.
std::string scenes_help(const std::filesystem::path& dir) {
  std::vector<std::string> names = scene_names(dir);
  if (names.empty()) return "";
  std::string out = "\nScenes (for --scene; `lanebattle scenes` lists them too):\n";
  for (auto& n : names) out += "  " + n + "\n";
  return out;
}

// Unlike the help text, this treats an empty list as a content error. The numbers count from 0.
int list_scenes(const std::filesystem::path& dir) {
  std::vector<std::string> names = scene_names(dir);
  if (names.empty()) {
    std::fprintf(stderr, "lanebattle: no scene list in %s\n", (dir / "scenes" / "index.json").c_str());
    return kExitContent;
  }
  for (size_t i = 0; i < names.size(); ++i) std::printf("%zu  %s\n", i, names[i].c_str());
  return 0;
}

// --window WxH: the window's size (the game's 16:9 view is fitted inside it).
CLI::Option* add_window_option(CLI::App* cmd, SimOptions& o) {
  // The callback keeps a reference to `o`, so the options must outlive the parse. Its
  // ValidationError is a ParseError, which run_cli turns into the usage exit code.
  return cmd
      ->add_option_function<std::string>(
          "--window",
          [&o](const std::string& v) {
            if (!parse_window_size(v.c_str(), o.window_w, o.window_h))
              throw CLI::ValidationError("--window", "expected WIDTHxHEIGHT, e.g. 1280x720");
          },
          "window size WxH (the 16:9 view is fitted inside, with bars)")
      ->type_name("WxH");
}

}  // namespace

// The desktop front end registers itself here when it is linked in.
std::function<int(const SimOptions&)>& play_fn() {
  // Being local to the function, the static is created on the first call. A front end can
  // therefore register during static initialisation, whatever order the source files are
  // initialised in. It stays empty when nobody registers.
  static std::function<int(const SimOptions&)> f;
  return f;
}

int run_cli(int argc, char** argv) {
  CLI::App app{"lanebattle: a two-camp lane battle"};
  // Lets options a subcommand does not know reach the parent, so `lanebattle sim --content DIR`
  // works as well as `lanebattle --content DIR sim`. Subcommands inherit this when they are
  // created, so it has to come before them.
  app.fallthrough();
  std::string content_dir, data_dir;
  app.add_option("--content", content_dir, "content folder (default: the shipped one)");
  app.add_option("--data-dir", data_dir, "where stored settings live (default: the user's data folder)");

  auto* check = app.add_subcommand("check-content", "validate every content file");
  auto* scenes = app.add_subcommand("scenes", "list the scenes that --scene takes, in order");
  // The scene list is read from the default folder because --content has not been parsed at this
  // point.
  app.footer(kExitCodes + scenes_help(Content::default_dir()));

  SoundsOptions sounds;
  auto* soundsc = app.add_subcommand("sounds", "write every effect and piece of music as a WAV file");
  soundsc->add_option("--render", sounds.render_dir, "the folder to write them to")->required();
  soundsc->add_option("--clip", sounds.clips, "only this clip (repeatable)");

  // sim, demo and play each fill their own SimOptions, so a value bound for one cannot leak into
  // another. CLI11 writes through references to these variables, which is why they live in this
  // function until the parse is over.
  SimOptions so;
  auto* simc = app.add_subcommand("sim", "run a scene headless from a script of inputs");
  simc->add_option("--scene", so.scene, "scene name (see `lanebattle scenes`)");
  simc->add_option("--level", so.level, "level id (its waves are level data \"刷怪器_\" + id)");
  simc->add_option("--seed", so.seed, "random seed, a whole number 0 or more")->check(seed_value());
  simc->add_option("--script", so.script, "input script (JSON)")->check(CLI::ExistingFile);
  simc->add_option("--frames", so.frames, "frames to run (default: the script's count, else 600)")->check(frames_value());
  simc->add_flag("--hash", so.print_hash, "print the world-state hash");
  simc->add_flag("--verbose,-v", so.verbose, "print progress as it happens");
  simc->add_option("--screenshot", so.screenshot, "write a PNG of the last frame")->check(screenshot_path());
  add_window_option(simc, so);

  SimOptions demo;
  auto* democ = app.add_subcommand("demo", "play the demo level headless and print its progress");
  democ->add_option("--seed", demo.seed, "random seed, a whole number 0 or more")->check(seed_value());

  SimOptions play;
  auto* playc = app.add_subcommand("play", "open the game in a window");
  playc->add_option("--seed", play.seed, "random seed, a whole number 0 or more")->check(seed_value());
  playc->add_option("--scene", play.scene, "start in this scene (see `lanebattle scenes`)");
  playc->add_option("--level", play.level, "store this level id before the first scene loads");
  playc->add_option("--frames", play.frames, "quit after this many frames")->check(frames_value());
  playc->add_option("--screenshot", play.screenshot, "write a PNG after the last frame")->check(screenshot_path());
  add_window_option(playc, play);

  PlaytestOptions pt;
  std::string pt_level;
  auto* ptc = app.add_subcommand("playtest", "play levels as a simple competent player would, over several seeds");
  ptc->add_option("--level", pt_level, "the level id to play");
  ptc->add_flag("--all", pt.all, "every level the content holds");
  ptc->add_option("--seeds", pt.seeds, "how many seeds (1 to N) to play each level with")->check(CLI::Range(1, 1000));
  ptc->add_flag("--markdown", pt.markdown, "print the table as Markdown");
  // The flag works in reverse: giving it clears pt.plant, and leaving it out keeps the default.
  ptc->add_flag("--no-cards", [&pt](int64_t) { pt.plant = false; }, "fill the bar and start, but play no card");
  ptc->add_option("--record", pt.record, "write the first seed's input as a demo script (one --level)");
  ptc->add_option("--prefix", pt.prefix, "a script to play first (a way in through the menus); the player takes over after it")
      ->check(CLI::ExistingFile);

  // No subcommand at all is allowed and leads to the demo at the end; two in one call are refused.
  app.require_subcommand(0, 1);
  // parse also throws for --help. app.exit prints the fitting text and returns 0 for help, and its
  // various non-zero codes are folded into kExitUsage.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help is a success; every other complaint shares one code.
    return app.exit(e) == 0 ? kExitOk : kExitUsage;
  }
  std::filesystem::path dir = content_dir.empty() ? Content::default_dir() : std::filesystem::path(content_dir);

  // A subcommand converts to true when it was given on the command line.
  if (*check) return check_content(dir);
  if (*scenes) return list_scenes(dir);
  if (*soundsc) {
    sounds.content_dir = dir;
    return render_sounds(sounds);
  }
  if (*simc) {
    so.content_dir = dir;
    so.data_dir = data_dir;
    return sim(so);
  }
  if (*ptc) {
    pt.content_dir = dir;
    // --level holds a single id; it joins the list only when set, so an empty id is never passed
    // on as a level.
    if (!pt_level.empty()) pt.levels.push_back(pt_level);
    return playtest_cli(pt);
  }
  if (*playc) {
    play.content_dir = dir;
    play.data_dir = data_dir;
    // Tested before the call because calling an empty std::function throws.
    if (!play_fn()) {
      std::fprintf(stderr, "lanebattle: this build has no window front end\n");
      return kExitFailed;
    }
    return play_fn()(play);
  }
  // The demo (also the default): the first scene with the demo script, printed as it goes.
  demo.content_dir = dir;
  // `demo` has no test of its own above: both it and a bare `lanebattle` arrive here, the bare
  // call with the default seed.
  demo.data_dir = data_dir;
  demo.verbose = true;
  demo.print_hash = true;
  std::filesystem::path script = dir / "demos" / "demo.json";
  // The script is optional; without the file the demo still runs, with no script set.
  if (std::filesystem::exists(script)) demo.script = script.string();
  return sim(demo);
}

}  // namespace lb::app
