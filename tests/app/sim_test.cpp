// The headless program: shipped content validates, and scripted runs are deterministic.
#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>

#include <unistd.h>

#include "app/cli.h"
#include "app/desktop/renderer.h"
#include "app/script.h"
#include "app/sim.h"
#include "app/view.h"
#include "platform/content.h"
#include "platform/content_check.h"

namespace lb::app {
namespace {

// Load problems are gathered into a list and each becomes its own test failure, so one run reports
// all that were collected.
TEST(ShippedContent, ValidatesWithoutErrors) {
  std::vector<std::string> errors;
  Content::load_collecting(Content::default_dir(), errors);
  for (auto& e : errors) ADD_FAILURE() << e;
}

// Plays the shipped demo with the frame limit left at its default; the tests that want a shorter
// run build their own options and set frames.
SimResult run(uint64_t seed) {
  SimOptions o;
  o.content_dir = Content::default_dir();
  o.script = (Content::default_dir() / "demos" / "demo.json").string();
  o.seed = seed;
  return run_sim(o);
}

// Seed 7 is played twice and seed 8 once. The frame check keeps two runs that never advanced from
// passing as equal.
TEST(Sim, SameSeedAndScriptGiveTheSameHashAndAnotherSeedDiffers) {
  SimResult a = run(7), b = run(7), c = run(8);
  EXPECT_GT(a.frames, 0);
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_NE(a.hash, c.hash);
}

// The front-yard demo's whole play, recorded: work on the engine (speed, bookkeeping)
// must leave it exactly as it was. A change to the rules or to the shipped content that
// alters the play records the new outcome here on purpose.
TEST(Sim, FrontYardDemoPlaysToItsRecordedState) {
  SimResult r = run(1);
  EXPECT_EQ(r.frames, 7500);
  EXPECT_EQ(r.outcome, "victory");
  // A mismatch prints the actual hash in hex, the form of the recorded literal.
  EXPECT_EQ(r.hash, 0x2c2cfe5ec6c7c5b3ull) << std::hex << r.hash;
}

// Each document breaks one rule: a misspelt action, a missing frame, a tap with one coordinate,
// two actions in a step, a negative length. The expected text is matched as a substring, so a
// message may say more, but it must name the file and the offending step or key.
TEST(Script, BadStepsNameFileStepAndKey) {
  struct Case {
    const char* json;
    const char* expect;
  } cases[] = {
      {R"({"steps": [{"frame": 1, "tapp": [0, 0]}]})", "s.json: steps[0]: 'tapp': unknown key"},
      {R"({"steps": [{"tap": [0, 0]}]})", "s.json: steps[0]: 'frame'"},
      {R"({"steps": [{"frame": 2, "tap": [0]}]})", "s.json: steps[0]: 'tap': expected [x, y]"},
      {R"({"steps": [{"frame": 2, "key": "A", "text": "b"}]})", "s.json: steps[0]: expected exactly one action"},
      {R"({"frames": -3})", "s.json: 'frames': wrong type"},
  };
  for (auto& k : cases) {
    try {
      parse_script(Json::parse(k.json), "s.json");
      // Reached only when parsing did not throw. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << "accepted " << k.json;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(k.expect), std::string::npos) << e.what();
    }
  }
}

// The JSON reader stops at a NUL byte; a file with one and more after it is refused whole,
// a demo script as much as a content file, naming the file.
TEST(Script, NothingMayFollowTheDocument) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lb_trailing_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const char* name : {"script.json", "pictures.json"}) {
    const std::filesystem::path f = dir / name;
    {
      // The inner scope closes the stream, so the whole file is on disk before it is read back.
      std::ofstream out(f, std::ios::binary);
      const std::string doc = R"({"steps": []})";
      out.write(doc.data(), static_cast<std::streamsize>(doc.size()));
      // The document is 13 bytes long, at offsets 0 to 12, so this NUL sits at offset 13, the
      // number the error must give.
      out.put('\0');
      out << "garbage{";
    }
    try {
      if (std::string(name) == "script.json") {
        load_script(f);
      } else {
        read_content_file(f);
      }
      ADD_FAILURE() << name << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(f.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("NUL byte at byte 13"), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(Sim, HeadlessRunsReadAndRasteriseNoPicture) {
  // The test compares counter readings taken before and after the run, so pictures drawn earlier
  // in the same process do not matter.
  desktop::ArtCounters before = desktop::art_counters();
  SimOptions o;
  o.content_dir = Content::default_dir();
  o.script = (Content::default_dir() / "demos" / "demo.json").string();
  o.frames = 900;
  run_sim(o);
  desktop::ArtCounters after = desktop::art_counters();
  EXPECT_EQ(after.files_read, before.files_read);
  EXPECT_EQ(after.rasterised, before.rasterised);
  // Only a screenshot draws, and then it reads the art.
  std::filesystem::path shot = std::filesystem::temp_directory_path() / ("lb_sim_shot_" + std::to_string(getpid()) + ".png");
  o.screenshot = shot.string();
  // The options are reused with a picture requested, and the earlier reading is now the baseline
  // that the count must exceed.
  o.frames = 30;
  run_sim(o);
  EXPECT_GT(desktop::art_counters().rasterised, after.rasterised);
  EXPECT_TRUE(std::filesystem::exists(shot));
  std::filesystem::remove(shot);
}

// The shipped content without any slot track or picture file.
std::filesystem::path content_without_art() {
  namespace fs = std::filesystem;
  // Works on a scratch copy, cleared first in case an older one remains; the caller removes the
  // returned directory.
  fs::path dir = fs::temp_directory_path() / ("lb_no_art_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::copy(Content::default_dir(), dir, fs::copy_options::recursive);
  for (auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    bool armature = e.path().parent_path().filename() == "armatures";
    // Pictures may be described in a pictures directory or in a single pictures.json, and both
    // forms are stripped.
    bool pictures = e.path().parent_path().filename() == "pictures" || e.path().filename() == "pictures.json";
    if (!armature && !pictures) continue;
    Json j;
    // The temporary stream closes at the end of this statement, before the same path is opened for
    // writing below.
    std::ifstream(e.path()) >> j;
    if (armature)
      for (auto& c : j["clips"]) c.erase("tracks");
    if (pictures)
      for (auto& [name, p] : j.items()) p.erase("file");
    std::ofstream(e.path()) << j.dump(1);
  }
  return dir;
}

TEST(Sim, TracksAndDrawingsNeverChangeTheGame) {
  std::filesystem::path bare = content_without_art();
  auto play = [](const std::filesystem::path& dir) {
    SimOptions o;
    o.content_dir = dir;
    // Both runs take the script from the shipped content and the same default seed, so the content
    // directory is the only difference between them.
    o.script = (Content::default_dir() / "demos" / "demo.json").string();
    o.frames = 2400;
    return run_sim(o);
  };
  SimResult with_art = play(Content::default_dir()), without = play(bare);
  std::filesystem::remove_all(bare);
  EXPECT_EQ(with_art.hash, without.hash);
  EXPECT_EQ(with_art.outcome, without.outcome);
}

TEST(Cli, TheScenesAreListedByTheirCommandAndInTheHelp) {
  auto out_of = [](std::vector<std::string> args) {
    // The argument pointers refer into args, which the lambda holds by value, so they stay valid
    // throughout the call.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    int rc = run_cli(int(argv.size()), argv.data());
    // Capture ends here, before the exit code is checked, so a failure message is not swallowed
    // into the captured output.
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0);
    return out;
  };
  std::string listed = out_of({"lanebattle", "scenes"}), help = out_of({"lanebattle", "--help"});
  std::ifstream index(Content::default_dir() / "scenes" / "index.json");
  Json names = Json::parse(index);
  // An empty or nearly empty index would let the loop below pass without checking much.
  ASSERT_GT(names.size(), 3u);
  for (size_t i = 0; i < names.size(); ++i) {
    std::string n = names[i].get<std::string>();
    // The listing must show each scene's position in the index, counted from 0, then two spaces
    // and the name; the help need only contain the name.
    EXPECT_NE(listed.find(std::to_string(i) + "  " + n), std::string::npos) << n;
    EXPECT_NE(help.find(n), std::string::npos) << n;
  }
}

// The view is the largest 16:9 rectangle, centred, with sizes rounded to the nearest pixel. For
// 1280x560 the width is 560 * 16 / 9 = 995.6, so 996, leaving (1280 - 996) / 2 = 142 on the left.
// For 300x1000 the height 168.75 becomes 169 and the top offset 415.5 drops to 415. A window of
// zero width gives an all-zero view.
TEST(View, TheSixteenByNineViewFitsAnyWindow) {
  struct Case {
    int w, h;
    View v;
  } cases[] = {{1280, 720, {0, 0, 1280, 720}}, {1920, 1080, {0, 0, 1920, 1080}}, {800, 600, {0, 75, 800, 450}},
               {1280, 560, {142, 0, 996, 560}}, {480, 270, {0, 0, 480, 270}},    {300, 1000, {0, 415, 300, 169}},
               {0, 720, {0, 0, 0, 0}}};
  for (const Case& k : cases) EXPECT_EQ(fit_view(k.w, k.h), k.v) << k.w << "x" << k.h;
}

// Both numbers must be positive and joined by a bare x, with nothing missing, spaced or trailing.
// The outputs are compared only for accepted text, so their values after a refusal are not fixed
// here.
TEST(View, WindowSizesReadAsWidthByHeight) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {{"800x600", true, 800, 600}, {"1280x560", true, 1280, 560}, {"800", false, 0, 0},
               {"800x", false, 0, 0},       {"0x600", false, 0, 0},        {"800x600x2", false, 0, 0},
               {"-5x10", false, 0, 0},      {"800 x 600", false, 0, 0}};
  for (const Case& k : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(parse_window_size(k.text, w, h), k.ok) << k.text;
    if (k.ok) EXPECT_EQ(w, k.w) << k.text;
    if (k.ok) EXPECT_EQ(h, k.h) << k.text;
  }
}

}  // namespace
}  // namespace lb::app
