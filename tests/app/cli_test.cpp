// The command line: values of the wrong form and names the content lacks are refused with a
// plain message and a documented exit code, and a corrupt settings file never stops a run.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/cli.h"
#include "platform/content.h"
#include "platform/settings.h"

namespace lb::app {
namespace {

namespace fs = std::filesystem;

// Runs the program inside the test process through run_cli and judges it as a shell would, by its
// exit code, stdout and stderr. Tests that need files build them in a TempDir: a broken copy of
// the shipped content, a tiny content folder, or a damaged settings database. They then run the
// command and look at what it left on disk. The output capture belongs to the whole process, so
// calls to cli must follow one another and never overlap.
struct Outcome {
  int code = -1;
  std::string out, err;
};

// Takes the arguments by value because it adds the program's name and hands run_cli writable
// pointers into its own copies; the caller's list stays as it was.
Outcome cli(std::vector<std::string> args) {
  args.insert(args.begin(), "lanebattle");
  std::vector<char*> argv;
  // The name has to be inserted before this loop: a later insert could move the strings and leave
  // these pointers dangling.
  for (auto& a : args) argv.push_back(a.data());
  Outcome r;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  r.code = run_cli(static_cast<int>(argv.size()), argv.data());
  // Fetching the text also ends the capture. GoogleTest allows one capture per stream at a time,
  // so both must be ended before the next call.
  r.out = ::testing::internal::GetCapturedStdout();
  r.err = ::testing::internal::GetCapturedStderr();
  return r;
}

struct TempDir {
  fs::path path;
  // The process id and the tag keep test programs running side by side out of each other's folder;
  // leftovers under the same name are cleared first.
  explicit TempDir(const std::string& tag) : path(fs::temp_directory_path() / ("lb_cli_" + std::to_string(getpid()) + "_" + tag)) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

TEST(CommandLine, BadValuesAndUnknownNamesAreRefusedWithTheirExitCode) {
  TempDir tmp("values");
  const std::string missing = (tmp.path / "no_such_folder" / "shot.png").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;  // on stderr
  } cases[] = {
      {{"sim", "--frames", "abc"}, kExitUsage, "--frames: expected a whole number of frames from 0 to 2147483647, not 'abc'"},
      {{"sim", "--frames", "-5"}, kExitUsage, "--frames: expected a whole number of frames"},
      {{"sim", "--frames", "99999999999"}, kExitUsage, "--frames: expected a whole number of frames"},
      {{"sim", "--seed", "-1"}, kExitUsage, "--seed: expected a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"sim", "--seed", "18446744073709551616"}, kExitUsage, "--seed: expected a whole number"},
      {{"demo", "--seed", "x"}, kExitUsage, "--seed: expected a whole number"},
      {{"play", "--frames", "1.5"}, kExitUsage, "--frames: expected a whole number of frames"},
      {{"sim", "--frames", "1", "--screenshot", missing}, kExitUsage, "no folder"},
      {{"sim", "--no-such-flag"}, kExitUsage, "--no-such-flag"},
      // A folder that is there but takes no files (even for root): the run fails at the end.
      {{"sim", "--frames", "1", "--screenshot", "/proc/lb_shot.png"}, kExitFailed, "cannot write /proc/lb_shot.png"},
      {{"sim", "--frames", "1", "--level", "999"}, kExitContent, "--level: no level '999' (known levels: 1"},
      {{"sim", "--frames", "1", "--scene", "场景_没有"}, kExitContent, "no scene named '场景_没有'"},
  };
  for (auto& c : cases) {
    std::string line;
    for (auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    Outcome r = cli(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // A refusal is said once, and never as a range of 300 digits.
    EXPECT_EQ(r.err.find("179769313486231570814527"), std::string::npos);
  }
  // A seed at the top of its range is a seed.
  EXPECT_EQ(cli({"sim", "--frames", "1", "--seed", "18446744073709551615"}).code, kExitOk);
}

TEST(CommandLine, HelpListsTheExitCodes) {
  Outcome r = cli({"--help"});
  EXPECT_EQ(r.code, kExitOk);
  for (const char* line : {"Exit codes:", "0  done", "1  the run failed", "2  content error", "3  no display", "4  bad command line"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
}

TEST(CommandLine, BrokenContentExitsWithTheContentCodeListingEveryFault) {
  TempDir tmp("content");
  fs::copy(Content::default_dir(), tmp.path / "content", fs::copy_options::recursive);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // first run reads it. Both entries are wrong, so a loader stopping at the first fault would fail
  // here.
  std::ofstream(tmp.path / "content" / "sounds" / "ui.json") << R"({"音效_拾取阳光": 1, "音效_拾取脑子": null})";
  const std::string dir = (tmp.path / "content").string();
  for (auto args : {std::vector<std::string>{"--content", dir, "check-content"},
                    std::vector<std::string>{"--content", dir, "sim", "--frames", "1"}}) {
    Outcome r = cli(args);
    EXPECT_EQ(r.code, kExitContent);
    EXPECT_NE(r.err.find("sounds/ui.json: 音效_拾取阳光: expected a clip"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("sounds/ui.json: 音效_拾取脑子: expected a clip"), std::string::npos) << r.err;
  }
}

// ---- a corrupt settings file ----

std::string junk_file(const fs::path& p) {
  std::mt19937 rng(3);
  std::string junk(6000, '\0');
  for (char& c : junk) c = static_cast<char>(rng());
  // The program has not run yet, so its data folder has to be made here.
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << junk;
  return junk;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The corrupt file's new name in the folder, or empty.
fs::path kept_aside(const fs::path& dir) {
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) return e.path();
  return {};
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Counts matches that do not overlap, stepping past each one: "aa" is found twice in "aaaa". An
  // empty what would never advance, so it must not be passed.
  for (size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
  return n;
}

TEST(CorruptSettings, TheHeadlessRunsStartWithFreshSettingsAndKeepTheOldFile) {
  TempDir tmp("settings");
  // A small content folder of one scene, so the demo entry point (which plays the first
  // scene when there is no demo script) runs quickly.
  fs::path content = tmp.path / "content";
  fs::create_directories(content / "scenes");
  std::ofstream(content / "scenes" / "index.json") << R"(["空"])";
  std::ofstream(content / "scenes" / "empty.json") << R"({"name": "空", "objects": [{"name": "物"}]})";
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"sim --data-dir", {"--content", content.string(), "--data-dir", (tmp.path / "sim").string(), "sim", "--frames", "3"}},
      {"demo --data-dir", {"--content", content.string(), "--data-dir", (tmp.path / "demo").string(), "demo"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Element 3 is the value after --data-dir, so a case must keep that order. The program's name
    // that cli puts in front goes into its own copy and does not shift it.
    fs::path data = c.args[3];
    const std::string old = junk_file(data / "settings.db");
    Outcome r = cli(c.args);
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_NE(r.out.find("scene: 空"), std::string::npos) << r.out;
    fs::path aside = kept_aside(data);
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(read_file(aside), old);
    // The closing quote tells the original path from the set-aside one, which goes on with
    // .corrupt- after settings.db. Only the mention of the original counts, and it must come
    // exactly once.
    EXPECT_EQ(count(r.err, (data / "settings.db").string() + "'"), 1u) << r.err;
    EXPECT_NE(r.err.find(aside.string()), std::string::npos) << r.err;
    // The fresh file is a working store.
    std::string error;
    EXPECT_TRUE(Settings::open(data / "settings.db", &error)) << error;
  }
}

TEST(CorruptSettings, RowsThatCannotBeReadAreReportedOnStderr) {
  TempDir tmp("rows");
  fs::path file = tmp.path / "data" / "settings.db";
  // Creates the store with its table and drops it at once, so that rows can be put in by hand.
  ASSERT_TRUE(Settings::open(file));
  // Rows an older or newer build could have written: a type this one doesn't know, a text int.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  // Each bad row differs from '好' in one value: '坏一' has 9 for 0 in the second, '坏二' a text for a
  // number in the third. The good row shows that a readable one draws no message.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES ('好', 0, 1), ('坏一', 9, 1), ('坏二', 0, 'x')", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  Outcome r = cli({"--data-dir", (tmp.path / "data").string(), "sim", "--frames", "1"});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  EXPECT_EQ(count(r.err, "'坏一'"), 1u) << r.err;
  EXPECT_EQ(count(r.err, "'坏二'"), 1u) << r.err;
  EXPECT_EQ(r.err.find("'好'"), std::string::npos) << r.err;
  EXPECT_TRUE(kept_aside(tmp.path / "data").empty());  // a readable file stays where it is
}

}  // namespace
}  // namespace lb::app

namespace lb::app {
namespace {

// The WAV header's channels, rate and frames.
struct WavShape {
  int channels = 0, rate = 0;
  size_t frames = 0;
};
WavShape wav_shape(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::vector<unsigned char> h(44);
  f.read(reinterpret_cast<char*>(h.data()), 44);
  // A file that is absent or shorter than 44 bytes gives the all-zero shape, so the caller's
  // expectations fail with plain numbers.
  if (!f || std::string(h.begin(), h.begin() + 4) != "RIFF") return {};
  auto u16 = [&](size_t at) { return int(h[at] | h[at + 1] << 8); };
  // Little-endian, lowest byte first: the bytes 44 AC 00 00 give 68 + 172 * 256 = 44100. They are
  // held unsigned, so none above 127 turns negative.
  auto u32 = [&](size_t at) { return size_t(h[at]) | size_t(h[at + 1]) << 8 | size_t(h[at + 2]) << 16 | size_t(h[at + 3]) << 24; };
  WavShape s{u16(22), int(u32(24)), 0};
  // Two bytes a sample: two seconds of stereo at 44100 take 352800 data bytes, and dividing by 4
  // gives 88200 frames.
  s.frames = u32(40) / size_t(2 * s.channels);
  return s;
}

TEST(CommandLine, SoundsRenderWritesEveryEffectAndPieceAsWav) {
  TempDir tmp("sounds");
  const fs::path content = tmp.path / "content", out = tmp.path / "wav";
  fs::create_directories(content / "sounds" / "recipes");
  fs::create_directories(content / "sounds" / "scores");
  std::ofstream(content / "sounds" / "recipes" / "k.json") << R"({"pop": {"wave": "sine", "freq": 500, "sustain": 0.01, "decay": 0.1}})";
  std::ofstream(content / "sounds" / "scores" / "tune.json")
      << R"({"tempo": 240, "key": "c major", "tracks": [{"name": "keys", "program": 0, "notes": "c4:4 | g4:4 |"}]})";
  std::ofstream(content / "sounds" / "f.json")
      << R"({"音效_短": {"recipe": "pop"}, "音效_长": {"length": 0.5, "recipe": "pop", "pitch": 5}, "音乐_曲": {"score": "tune"}})";
  Outcome r = cli({"--content", content.string(), "sounds", "--render", out.string()});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_NE(r.out.find("wrote 2 effect(s) and 1 piece(s)"), std::string::npos) << r.out;
  WavShape s = wav_shape(out / "音效_短.wav"), l = wav_shape(out / "音效_长.wav"), m = wav_shape(out / "音乐_曲.wav");
  EXPECT_EQ(s.channels, 1);
  EXPECT_EQ(s.rate, 44100);
  // The clip lasts its sustain and decay, 0.01 + 0.1 s, which is 4851 frames; the 0.5 rounds to
  // the nearest before the cast cuts the fraction off.
  EXPECT_EQ(s.frames, size_t(0.11 * 44100 + 0.5));
  // The entry's own length of 0.5 s gives 22050 frames and wins over the recipe's 0.11 s.
  EXPECT_EQ(l.frames, size_t(0.5 * 44100 + 0.5));
  EXPECT_EQ(m.channels, 2);
  EXPECT_EQ(m.frames, size_t(2 * 44100));  // one pass of the loop: 8 beats at 240

  // Emptied, so that a 音效_短.wav left from the first render can't be taken for one the --clip run
  // wrote.
  fs::remove_all(out);
  r = cli({"--content", content.string(), "sounds", "--render", out.string(), "--clip", "音效_长"});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_TRUE(fs::exists(out / "音效_长.wav"));
  EXPECT_FALSE(fs::exists(out / "音效_短.wav"));
  r = cli({"--content", content.string(), "sounds", "--render", out.string(), "--clip", "音效_无"});
  EXPECT_EQ(r.code, kExitContent);
  EXPECT_NE(r.err.find("no clip named '音效_无'"), std::string::npos) << r.err;
  EXPECT_EQ(cli({"--content", content.string(), "sounds"}).code, kExitUsage);
}

}  // namespace
}  // namespace lb::app
