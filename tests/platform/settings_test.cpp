#include "platform/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sqlite_killer.h"

namespace lb {
namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Runs SQL on a file directly, the way another tool (or an older build) would.
void raw_sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// A file of seeded random bytes: no database, whatever it pretends to be.
void write_junk(const fs::path& p, unsigned seed, size_t bytes) {
  std::mt19937 rng(seed);
  std::string junk(bytes, '\0');
  for (char& c : junk) c = static_cast<char>(rng());
  std::ofstream(p, std::ios::binary) << junk;
}

int raw_row_count(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.string().c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &st, nullptr);
  int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("lb_settings_" + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    // A missing parent folder must be created by open.
    file_ = dir_ / "save" / "settings.db";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<Settings> open(const fs::path& f = {}) {
    std::string error;
    auto s = Settings::open(f.empty() ? file_ : f, &error);
    EXPECT_TRUE(s) << error;
    return s;
  }

  fs::path dir_, file_;
};

// ---- values ---------------------------------------------------------------

TEST_F(SettingsFile, TypedValuesRoundTripInMemoryAndAcrossReopen) {
  const std::string evil = "x'); DROP TABLE settings; --";
  const std::string with_nul("a\0b", 3);
  auto fill = [&](Settings& s) {
    s.set_int("0", INT_MIN);
    s.set_int("20", INT_MAX);
    s.set_float("音效量", 0.1f);
    s.set_float("neg_zero", 0.0f);
    s.set_float("neg_zero", -0.0f);  // equal to 0 by ==, still a change
    s.set_float("denormal", std::numeric_limits<float>::denorm_min());
    s.set_float("max", FLT_MAX);
    s.set_float("inf", -INFINITY);
    s.set_float("nan", NAN);
    s.set_string("无尽_当前关卡", "第三关");
    s.set_string(evil, evil);
    s.set_string(with_nul, with_nul);
    s.set_string("empty", "");
    // Replaced by another type, then deleted.
    s.set_string("retyped", "old");
    s.set_int("retyped", 5);
    s.set_int("gone", 1);
    s.delete_key("gone");
  };
  auto check = [&](const Settings& s, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(s.get_int("0"), INT_MIN);
    EXPECT_EQ(s.get_int("20"), INT_MAX);
    auto bits = [](float f) { uint32_t u; std::memcpy(&u, &f, 4); return u; };
    EXPECT_EQ(bits(s.get_float("音效量")), bits(0.1f));
    EXPECT_EQ(bits(s.get_float("neg_zero", 1)), bits(-0.0f));
    EXPECT_EQ(s.get_float("denormal"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s.get_float("max"), FLT_MAX);
    EXPECT_EQ(s.get_float("inf"), -INFINITY);
    EXPECT_TRUE(std::isnan(s.get_float("nan")));
    EXPECT_EQ(s.get_string("无尽_当前关卡"), "第三关");
    EXPECT_EQ(s.get_string(evil), evil);
    EXPECT_EQ(s.get_string(with_nul), with_nul);
    EXPECT_TRUE(s.has_key("empty"));
    EXPECT_EQ(s.get_string("empty", "def"), "");

    // A key of another type reads as the default, never as a conversion.
    EXPECT_EQ(s.get_string("0", "def"), "def");
    EXPECT_EQ(s.get_float("20", -1), -1);
    EXPECT_EQ(s.get_int("音效量", -1), -1);
    EXPECT_EQ(s.get_int("无尽_当前关卡", -1), -1);
    EXPECT_EQ(s.get_int("retyped", -1), 5);
    EXPECT_EQ(s.get_string("retyped", "def"), "def");
    EXPECT_FALSE(s.has_key("gone"));
    EXPECT_EQ(s.get_int("gone", -1), -1);
    EXPECT_EQ(s.get_int("never", 42), 42);
  };

  auto mem = Settings::in_memory();
  fill(*mem);
  EXPECT_TRUE(mem->flush());
  check(*mem, "in memory");
  EXPECT_TRUE(mem->path().empty());

  auto s = open();
  fill(*s);
  check(*s, "before reopen");
  EXPECT_EQ(s->path(), file_);
  s.reset();  // no explicit flush: closing must write
  check(*open(), "after reopen");
}

TEST_F(SettingsFile, DeleteAllClearsTheFileAndLaterSetsSurvive) {
  auto s = open();
  for (int i = 0; i <= 20; ++i) s->set_int(std::to_string(i), i);
  s->flush();
  s->delete_all();
  s->set_int("金币", 3);  // same flush as the clear: must come after it
  EXPECT_FALSE(s->has_key("7"));
  s->flush();
  s.reset();
  auto r = open();
  EXPECT_FALSE(r->has_key("7"));
  EXPECT_EQ(r->get_int("金币"), 3);
  EXPECT_EQ(raw_row_count(file_), 1);
}

// ---- when writes reach the disk -------------------------------------------

TEST_F(SettingsFile, WritesWaitForFlushOrTheTickDelay) {
  auto a = open();
  auto seen = [&](const char* key) { return open()->has_key(key); };

  a->set_int("音效量", 7);
  EXPECT_FALSE(seen("音效量"));
  a->tick(10.0);
  a->tick(12.9);
  EXPECT_FALSE(seen("音效量"));
  a->tick(13.0);
  EXPECT_TRUE(seen("音效量"));

  // A change between ticks counts from the tick before it.
  a->set_int("b", 1);
  a->tick(15.9);
  EXPECT_FALSE(seen("b"));
  a->tick(16.1);
  EXPECT_TRUE(seen("b"));

  a->set_int("c", 1);
  EXPECT_FALSE(seen("c"));
  EXPECT_TRUE(a->flush());
  EXPECT_TRUE(seen("c"));
  EXPECT_FALSE(a->has_pending());
}

TEST_F(SettingsFile, ReadsComeFromTheCacheAndFlushesTouchOnlyChangedKeys) {
  auto a = open();
  a->set_int("shared", 1);
  a->flush();
  auto b = open();
  b->set_int("shared", 2);
  b->set_int("from_b", 2);
  b->flush();
  EXPECT_EQ(a->get_int("shared"), 1);  // no read-through to the file
  EXPECT_FALSE(a->has_key("from_b"));

  a->set_int("from_a", 1);
  a->flush();  // must not put back a's stale copy of the other keys
  a.reset();
  b.reset();
  auto r = open();
  EXPECT_EQ(r->get_int("shared"), 2);
  EXPECT_EQ(r->get_int("from_a"), 1);
  EXPECT_EQ(r->get_int("from_b"), 2);
}

// ---- batches --------------------------------------------------------------

TEST_F(SettingsFile, NestedBatchReachesTheDiskOnlyAtTheOutermostCommit) {
  auto a = open();
  a->begin_batch();
  a->set_int("x", 1);
  {
    Settings::Batch inner(*a);
    a->set_int("y", 2);
  }
  a->flush();
  a->tick(0);
  a->tick(100);
  EXPECT_FALSE(open()->has_key("x"));
  EXPECT_FALSE(open()->has_key("y"));
  EXPECT_EQ(a->get_int("y"), 2);  // the cache already has it
  EXPECT_TRUE(a->commit_batch());
  auto r = open();
  EXPECT_EQ(r->get_int("x"), 1);
  EXPECT_EQ(r->get_int("y"), 2);
}

TEST_F(SettingsFile, RolledBackBatchDropsItsChangesOnly) {
  auto a = open();
  a->set_int("k", 1);
  a->flush();
  a->set_int("before", 1);  // pending, not part of any batch

  try {
    Settings::Batch guard(*a);
    a->set_int("k", 2);
    a->delete_all();
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(a->get_int("k"), 1);
  EXPECT_EQ(a->get_int("before"), 1);

  // A rolled-back inner level dooms the whole batch.
  a->begin_batch();
  a->set_int("k", 5);
  a->begin_batch();
  a->set_int("k", 6);
  a->rollback_batch();
  a->set_int("k", 7);
  a->commit_batch();
  EXPECT_EQ(a->get_int("k"), 1);
  EXPECT_FALSE(a->in_batch());

  // An inner commit doesn't end the batch: the outer rollback still undoes it.
  a->begin_batch();
  a->begin_batch();
  a->set_int("k", 8);
  a->commit_batch();
  a->rollback_batch();
  EXPECT_EQ(a->get_int("k"), 1);
  EXPECT_EQ(a->get_int("before"), 1);

  // A batch never committed is not written when the store closes.
  a->begin_batch();
  a->set_int("k", 9);
  a.reset();
  auto r = open();
  EXPECT_EQ(r->get_int("k"), 1);
  EXPECT_EQ(r->get_int("before"), 1);
}

// ---- files that can't be used ---------------------------------------------

TEST_F(SettingsFile, UnusableFileIsRefusedAndLeftUntouched) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"random bytes", [](const fs::path& p) { write_junk(p, 7, 4096); }},
      {"foreign table layout",
       [](const fs::path& p) {
         raw_sql(p, "CREATE TABLE settings (name TEXT, v INTEGER); INSERT INTO settings VALUES ('a', 1);");
       }},
      {"same columns, not strict",
       [](const fs::path& p) {
         raw_sql(p, "CREATE TABLE settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value ANY);"
                    "INSERT INTO settings VALUES ('a', 0, 1);");
       }},
      {"folder in its place", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(file_.parent_path());
    c.make(file_);
    const bool is_file = fs::is_regular_file(file_);
    const std::string bytes = is_file ? read_bytes(file_) : "";
    const auto files = listing(file_.parent_path());

    std::string error;
    EXPECT_EQ(Settings::open(file_, &error), nullptr);
    EXPECT_NE(error.find(file_.string()), std::string::npos) << error;
    if (is_file) {
      EXPECT_EQ(read_bytes(file_), bytes);
    }
    EXPECT_EQ(listing(file_.parent_path()), files);
  }
}

TEST_F(SettingsFile, UnreadableRowsAreSkippedReportedAndKept) {
  fs::create_directories(file_.parent_path());
  raw_sql(file_,
          "CREATE TABLE settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value ANY) STRICT;"
          "INSERT INTO settings VALUES ('ok_int', 0, 5), ('ok_float', 1, 0.5), ('ok_str', 2, '文'),"
          " ('bad_type', 9, 1), ('int_as_text', 0, 'x'), ('int_too_big', 0, 1099511627776),"
          " ('int_as_real', 0, 1.5), ('float_as_text', 1, 'x'), ('str_as_int', 2, 7);");
  const std::vector<std::string> bad = {"bad_type",    "int_as_text",   "int_too_big",
                                        "int_as_real", "float_as_text", "str_as_int"};
  std::vector<std::string> warnings;
  std::string error;
  auto s = Settings::open(file_, &error, [&](const std::string& w) { warnings.push_back(w); });
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->get_int("ok_int"), 5);
  EXPECT_EQ(s->get_float("ok_float"), 0.5f);
  EXPECT_EQ(s->get_string("ok_str"), "文");
  ASSERT_EQ(warnings.size(), bad.size());
  for (const auto& key : bad) {
    EXPECT_FALSE(s->has_key(key)) << key;
    int named = 0;
    for (const auto& w : warnings) named += w.find("'" + key + "'") != std::string::npos;
    EXPECT_EQ(named, 1) << key;
  }

  // Unrelated writes leave the skipped rows on disk; an explicit delete removes one.
  s->set_int("new", 1);
  s->delete_key("bad_type");
  s->flush();
  s.reset();
  EXPECT_EQ(raw_row_count(file_), 9);

  // With no handler the store still opens and the error string lists them.
  s = Settings::open(file_, &error);
  ASSERT_TRUE(s);
  EXPECT_NE(error.find("int_as_text"), std::string::npos) << error;
}

// ---- recovering at start-up ------------------------------------------------

// A program must start whatever lies in its settings file: one that holds no store is moved
// aside under a new name (never overwritten, never deleted), said once, and a fresh file opens.
TEST_F(SettingsFile, AFileHoldingNoStoreIsKeptAsideAndAFreshOneOpens) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"random bytes", [](const fs::path& p) { write_junk(p, 11, 8192); }},
      {"a truncated database",
       [](const fs::path& p) {
         raw_sql(p, "CREATE TABLE settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value ANY) STRICT;"
                    "INSERT INTO settings VALUES ('a', 0, 1);");
         std::string bytes = read_bytes(p);
         std::ofstream(p, std::ios::binary) << bytes.substr(0, 100) << std::string(900, '\x7f');
       }},
      {"another program's table",
       [](const fs::path& p) { raw_sql(p, "CREATE TABLE settings (name TEXT, v INTEGER); INSERT INTO settings VALUES ('a', 1);"); }},
      {"same columns, not strict",
       [](const fs::path& p) {
         raw_sql(p, "CREATE TABLE settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value ANY);");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(file_.parent_path());
    c.make(file_);
    const std::string bytes = read_bytes(file_);
    std::vector<std::string> said;
    auto s = Settings::open_or_recover(file_, [&](const std::string& m) { said.push_back(m); });
    ASSERT_TRUE(s);

    // The old bytes under a new name beside it, and the message naming both.
    std::vector<fs::path> aside;
    for (auto& e : fs::directory_iterator(file_.parent_path()))
      if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_bytes(aside[0]), bytes);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(file_.string()), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(aside[0].string()), std::string::npos) << said[0];

    // The fresh store is a real file that keeps what is written.
    s->set_int("新", 3);
    ASSERT_TRUE(s->flush());
    s.reset();
    EXPECT_EQ(open()->get_int("新"), 3);

    // Broken again at once: a second name, the first copy left alone.
    fs::remove(file_);
    c.make(file_);
    said.clear();
    ASSERT_TRUE(Settings::open_or_recover(file_, [&](const std::string& m) { said.push_back(m); }));
    EXPECT_EQ(read_bytes(aside[0]), bytes);
    int copies = 0;
    for (auto& e : fs::directory_iterator(file_.parent_path()))
      copies += e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0;
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(said.size(), 1u);
  }
}

TEST_F(SettingsFile, AFileThatMayNotBeTouchedLeavesTheStoreInMemory) {
  // A folder where the file should be is nothing to move aside.
  fs::create_directories(file_ / "inside");
  const auto files = listing(file_.parent_path());
  std::vector<std::string> said;
  auto s = Settings::open_or_recover(file_, [&](const std::string& m) { said.push_back(m); });
  ASSERT_TRUE(s);
  s->set_int("a", 1);
  EXPECT_EQ(s->get_int("a"), 1);
  EXPECT_TRUE(s->flush());
  EXPECT_EQ(listing(file_.parent_path()), files);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(file_.string()), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("not be kept"), std::string::npos) << said[0];
}

TEST_F(SettingsFile, RecoveringReportsEveryRowItCannotRead) {
  fs::create_directories(file_.parent_path());
  raw_sql(file_,
          "CREATE TABLE settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value ANY) STRICT;"
          "INSERT INTO settings VALUES ('好', 0, 5), ('坏一', 9, 1), ('坏二', 2, 7);");
  std::vector<std::string> said;
  auto s = Settings::open_or_recover(file_, [&](const std::string& m) { said.push_back(m); });
  ASSERT_TRUE(s);
  EXPECT_EQ(s->get_int("好"), 5);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_NE(said[0].find("'坏一'"), std::string::npos) << said[0];
  EXPECT_NE(said[1].find("'坏二'"), std::string::npos) << said[1];
  EXPECT_EQ(raw_row_count(file_), 3);  // nothing moved, nothing lost
}

// ---- a killed process -----------------------------------------------------

std::string save_key(int i) { return i % 10 == 0 ? "无尽_格子" + std::to_string(i) : std::to_string(i); }

// Writes the old endless save, then the new one in a batch, dying before the
// kill_at-th file operation of the commit (0: just before commit_batch). When
// the commit finishes first, reports its operation count and dies right after.
[[noreturn]] void child_saves(const fs::path& file, long kill_at, int report_fd) {
  killer::install();
  auto s = Settings::open(file);
  if (!s) _exit(2);
  for (int i = 0; i < 200; ++i) s->set_int(save_key(i), i);
  if (!s->flush()) _exit(3);

  killer::armed = true;
  killer::kill_at = kill_at;
  s->begin_batch();
  for (int i = 0; i < 200; ++i) {
    if (i % 2) s->set_int(save_key(i), 1000 + i);
    else s->set_string(save_key(i), "新" + std::to_string(i));
  }
  s->flush();  // both must wait for the commit
  s->tick(1e6);
  s->tick(2e6);
  if (kill_at == 0) raise(SIGKILL);
  if (!s->commit_batch()) _exit(4);
  (void)!write(report_fd, &killer::count, sizeof killer::count);
  raise(SIGKILL);
  _exit(5);
}

enum class Saved { Old, New, Mixed };

Saved saved_state(const Settings& s) {
  int old_n = 0, new_n = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string k = save_key(i);
    old_n += s.get_int(k, -1) == i;
    new_n += i % 2 ? s.get_int(k, -1) == 1000 + i : s.get_string(k) == "新" + std::to_string(i);
  }
  return old_n == 200 ? Saved::Old : new_n == 200 ? Saved::New : Saved::Mixed;
}

TEST_F(SettingsFile, KilledDuringABatchLeavesAllOldOrAllNew) {
  // Returns the state found on disk and, when the commit finished, its op count.
  auto run = [&](long kill_at, long* ops) {
    const fs::path file = dir_ / ("kill_" + std::to_string(kill_at)) / "settings.db";
    const long reported = killer::run_in_killed_child([&](int fd) { child_saves(file, kill_at, fd); });
    if (ops) *ops = reported;
    std::string error;
    auto s = Settings::open(file, &error);
    EXPECT_TRUE(s) << error;
    return s ? saved_state(*s) : Saved::Mixed;
  };

  long ops = -1;
  EXPECT_EQ(run(std::numeric_limits<long>::max(), &ops), Saved::New);  // killed right after commit
  ASSERT_GT(ops, 0);
  EXPECT_EQ(run(0, nullptr), Saved::Old);  // killed before commit

  // Every file operation of the commit as the kill point: old until the commit
  // is published, new from then on, never a mix.
  Saved prev = Saved::Old;
  for (long k = 1; k <= ops; ++k) {
    SCOPED_TRACE("killed before file operation " + std::to_string(k) + " of " + std::to_string(ops));
    long finished = -1;
    Saved now = run(k, &finished);
    EXPECT_NE(now, Saved::Mixed);
    EXPECT_FALSE(prev == Saved::New && now == Saved::Old);
    EXPECT_EQ(finished, -1);
    prev = now;
  }
  EXPECT_EQ(run(1, nullptr), Saved::Old);
}

// ---- data folder ----------------------------------------------------------

TEST(SettingsDataDir, FollowsXdgThenHome) {
  struct Env {
    std::string name;
    std::optional<std::string> old;
    explicit Env(std::string n) : name(std::move(n)) {
      if (const char* v = std::getenv(name.c_str())) old = v;
    }
    ~Env() { old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str()); }
  };
  Env xdg("XDG_DATA_HOME"), home("HOME");
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* want;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/lanebattle"},
      {nullptr, "/home/p/.local/share/lanebattle"},
      {"", "/home/p/.local/share/lanebattle"},
      {"relative/dir", "/home/p/.local/share/lanebattle"},  // XDG says ignore relative values
  };
  setenv("HOME", "/home/p", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(default_data_dir(), fs::path(c.want));
  }
}

}  // namespace
}  // namespace lb
