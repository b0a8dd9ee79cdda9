#include "platform/settings.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <vector>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace lb {

namespace {

// Stored in the type column; never renumber, files on players' disks use these.
enum StoredType : int { kInt = 0, kFloat = 1, kString = 2 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings "
    "(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value ANY) STRICT";

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

bool iequals(const char* a, const char* b) {
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b)
    if ((*a | 0x20) != (*b | 0x20)) return false;
  return *a == *b;
}

// Owns a prepared statement for the length of a scope.
struct Stmt {
  sqlite3_stmt* s = nullptr;
  ~Stmt() { sqlite3_finalize(s); }
};

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Checks an existing settings table matches the layout this code writes; a
// different one belongs to something else and must not be written into.
// Returns an empty string when fine, sets *exists when the table is there and
// *foreign when it is laid out otherwise.
std::string check_layout(sqlite3* db, bool* exists, bool* foreign) {
  *exists = false;
  *foreign = false;
  Stmt list;
  if (sqlite3_prepare_v2(db,
                         "SELECT type, strict FROM pragma_table_list "
                         "WHERE schema = 'main' AND name = 'settings' COLLATE NOCASE",
                         -1, &list.s, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(db);
  int rc = sqlite3_step(list.s);
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW) return sqlite3_errmsg(db);
  *exists = true;
  *foreign = true;  // until the columns are seen to match
  if (!iequals(reinterpret_cast<const char*>(sqlite3_column_text(list.s, 0)), "table"))
    return "'settings' is not a table";
  if (sqlite3_column_int(list.s, 1) != 1) return "table 'settings' is not STRICT";

  Stmt info;
  if (sqlite3_prepare_v2(db, "PRAGMA main.table_info(settings)", -1, &info.s, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(db);
  struct Column { const char* name; const char* type; int pk; };
  static constexpr Column kWant[] = {{"key", "TEXT", 1}, {"type", "INTEGER", 0}, {"value", "ANY", 0}};
  int n = 0;
  while ((rc = sqlite3_step(info.s)) == SQLITE_ROW) {
    if (n >= 3) return "table 'settings' has more than 3 columns";
    auto name = reinterpret_cast<const char*>(sqlite3_column_text(info.s, 1));
    auto type = reinterpret_cast<const char*>(sqlite3_column_text(info.s, 2));
    if (!iequals(name, kWant[n].name) || !iequals(type, kWant[n].type) ||
        sqlite3_column_int(info.s, 5) != kWant[n].pk)
      return std::string("table 'settings' column ") + std::to_string(n + 1) + " is not '" +
             kWant[n].name + " " + kWant[n].type + (kWant[n].pk ? " PRIMARY KEY'" : "'");
    ++n;
  }
  if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
  if (n != 3) return "table 'settings' has " + std::to_string(n) + " columns, not 3";
  *foreign = false;
  return {};
}

bool same_value(const auto& a, const auto& b) {
  if (a.index() != b.index()) return false;
  // Bitwise for floats: -0 must replace 0, and a NaN equals itself.
  if (auto fa = std::get_if<float>(&a)) {
    float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

}  // namespace

std::unique_ptr<Settings> Settings::open(const std::filesystem::path& file, std::string* error,
                                         WarningHandler on_warning) {
  return open_file(file, error, std::move(on_warning), nullptr);
}

std::unique_ptr<Settings> Settings::open_file(const std::filesystem::path& file, std::string* error,
                                              WarningHandler on_warning, bool* unreadable) {
  if (error) error->clear();
  if (unreadable) *unreadable = false;
  std::unique_ptr<Settings> s;
  auto fail = [&](const std::string& why) -> std::unique_ptr<Settings> {
    if (error) *error = "cannot open settings file " + quoted(file) + ": " + why;
    // What the file holds is no settings store (as opposed to a file we may not touch).
    if (unreadable && s && s->db_) {
      int code = sqlite3_extended_errcode(s->db_) & 0xff;
      if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) *unreadable = true;
    }
    return nullptr;
  };

  std::error_code ec;
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return fail("cannot create folder " + quoted(file.parent_path()) + ": " + ec.message());
  }
  if (std::filesystem::is_directory(file, ec)) return fail("it is a folder");

  s.reset(new Settings);
  s->path_ = file;
  int rc = sqlite3_open_v2(file.string().c_str(), &s->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string why = s->db_ ? sqlite3_errmsg(s->db_) : sqlite3_errstr(rc);
    return fail(why);  // the destructor closes the handle; nothing is pending
  }
  sqlite3_extended_result_codes(s->db_, 1);
  // Another copy of the game (or a tool) may hold the write lock for a moment.
  sqlite3_busy_timeout(s->db_, 2000);

  // Read everything before writing anything, so a file we can't understand
  // is left byte for byte as it was.
  bool exists = false, foreign = false;
  if (std::string why = check_layout(s->db_, &exists, &foreign); !why.empty()) {
    if (foreign && unreadable) *unreadable = true;
    return fail(why);
  }

  std::vector<std::string> warnings;
  if (exists) {
    Stmt rows;
    if (sqlite3_prepare_v2(s->db_, "SELECT key, type, value FROM settings", -1, &rows.s, nullptr) !=
        SQLITE_OK)
      return fail(sqlite3_errmsg(s->db_));
    while ((rc = sqlite3_step(rows.s)) == SQLITE_ROW) {
      if (sqlite3_column_type(rows.s, 0) != SQLITE_TEXT) {
        warnings.push_back("skipped a row whose key is not text");
        continue;
      }
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 0)),
                      sqlite3_column_bytes(rows.s, 0));
      int vtype = sqlite3_column_type(rows.s, 2);
      std::optional<Value> v;
      std::string bad;
      switch (sqlite3_column_int64(rows.s, 1)) {
        case kInt:
          if (vtype == SQLITE_INTEGER) {
            int64_t i = sqlite3_column_int64(rows.s, 2);
            if (i >= INT32_MIN && i <= INT32_MAX) v = static_cast<int>(i);
            else bad = "int out of range";
          } else {
            bad = "int type with a non-integer value";
          }
          break;
        case kFloat:
          if (vtype == SQLITE_FLOAT) {
            double d = sqlite3_column_double(rows.s, 2);
            if (std::isinf(d) || std::fabs(d) <= FLT_MAX) v = static_cast<float>(d);
            else bad = "float out of range";
          } else if (vtype == SQLITE_NULL) {
            v = std::nanf("");  // SQLite turns a bound NaN into NULL
          } else {
            bad = "float type with a non-real value";
          }
          break;
        case kString:
          if (vtype == SQLITE_TEXT)
            v = std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 2)),
                            sqlite3_column_bytes(rows.s, 2));
          else
            bad = "string type with a non-text value";
          break;
        default:
          bad = "unknown type " + std::to_string(sqlite3_column_int64(rows.s, 1));
      }
      if (v) s->cache_.insert_or_assign(std::move(key), std::move(*v));
      else warnings.push_back("skipped key '" + key + "': " + bad);
    }
    if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(s->db_));
  }

  if (sqlite3_db_readonly(s->db_, "main") == 1) return fail("it is read-only");

  // WAL keeps a killed process from leaving a half-written commit and lets a
  // second store read while one writes; where WAL isn't possible the rollback
  // journal is just as safe.
  bool wal = false;
  {
    Stmt mode;
    if (sqlite3_prepare_v2(s->db_, "PRAGMA journal_mode=WAL", -1, &mode.s, nullptr) != SQLITE_OK)
      return fail(sqlite3_errmsg(s->db_));
    rc = sqlite3_step(mode.s);
    if (rc == SQLITE_ROW)
      wal = iequals(reinterpret_cast<const char*>(sqlite3_column_text(mode.s, 0)), "wal");
    else if (rc != SQLITE_DONE)
      return fail(sqlite3_errmsg(s->db_));
  }
  if (exec(s->db_, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL") != SQLITE_OK ||
      (!exists && exec(s->db_, kCreateTable) != SQLITE_OK))
    return fail(sqlite3_errmsg(s->db_));

  if (sqlite3_prepare_v2(s->db_, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)",
                         -1, &s->upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(s->db_, "DELETE FROM settings WHERE key = ?1", -1, &s->erase_, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v2(s->db_, "DELETE FROM settings", -1, &s->erase_all_, nullptr) != SQLITE_OK)
    return fail(sqlite3_errmsg(s->db_));

  s->warn_ = std::move(on_warning);
  for (const auto& w : warnings) {
    std::string line = "settings file " + quoted(file) + ": " + w;
    if (s->warn_) {
      s->warn_(line);
    } else if (error) {
      if (!error->empty()) *error += '\n';
      *error += line;
    }
  }
  return s;
}

std::unique_ptr<Settings> Settings::open_or_recover(const std::filesystem::path& file, const WarningHandler& report) {
  std::string error;
  bool unreadable = false;
  std::unique_ptr<Settings> s = open_file(file, &error, report, &unreadable);
  if (s) return s;
  if (unreadable) {
    // Keep what was there under a name no earlier copy has, with its journal beside it,
    // so nothing of the player's is lost; then begin again with a fresh file.
    std::error_code ec;
    char stamp[32] = "unknown";
    std::time_t now = std::time(nullptr);
    if (std::tm tm{}; gmtime_r(&now, &tm)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
      aside = file;
      aside += ".corrupt-" + std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "");
      if (!std::filesystem::exists(aside, ec) && !std::filesystem::exists(aside.string() + "-wal", ec)) break;
    }
    std::filesystem::rename(file, aside, ec);
    if (!ec) {
      for (const char* side : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path from = file.string() + side;
        std::error_code side_ec;
        if (std::filesystem::exists(from, side_ec)) std::filesystem::rename(from, aside.string() + side, side_ec);
      }
      std::string fresh_error;
      s = open_file(file, &fresh_error, report, nullptr);
      if (report)
        report(error + "; kept it as " + quoted(aside) +
               (s ? " and started with fresh settings" : " but cannot start a fresh file (" + fresh_error + "); settings will not be kept this time"));
      if (s) return s;
      return in_memory();
    }
    error += "; cannot move it aside: " + ec.message();
  }
  if (report) report(error + "; settings will not be kept this time");
  return in_memory();
}

std::unique_ptr<Settings> Settings::in_memory() { return std::unique_ptr<Settings>(new Settings); }

Settings::~Settings() {
  if (batch_depth_ > 0) {
    batch_depth_ = 1;
    rollback_batch();
  }
  flush();
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_finalize(erase_all_);
  sqlite3_close(db_);
}

int Settings::get_int(const std::string& key, int def) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return def;
  auto p = std::get_if<int>(&it->second);
  return p ? *p : def;
}

float Settings::get_float(const std::string& key, float def) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return def;
  auto p = std::get_if<float>(&it->second);
  return p ? *p : def;
}

std::string Settings::get_string(const std::string& key, std::string def) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return def;
  auto p = std::get_if<std::string>(&it->second);
  return p ? *p : def;
}

bool Settings::has_key(const std::string& key) const { return cache_.count(key) != 0; }

void Settings::set_int(const std::string& key, int value) { put(key, value); }
void Settings::set_float(const std::string& key, float value) { put(key, value); }
void Settings::set_string(const std::string& key, std::string value) { put(key, std::move(value)); }

void Settings::put(const std::string& key, Value v) {
  auto it = cache_.find(key);
  // Sliders and per-frame code set the same value over and over; the cache
  // already equals disk plus pending, so an unchanged value needs no write.
  if (it != cache_.end() && same_value(it->second, v)) return;
  if (it != cache_.end()) it->second = v;
  else cache_.emplace(key, v);
  pending_.insert_or_assign(key, std::move(v));
  touched();
}

void Settings::delete_key(const std::string& key) {
  cache_.erase(key);
  // Recorded even when not cached: the file may hold a row we skipped at open.
  pending_.insert_or_assign(key, std::nullopt);
  touched();
}

void Settings::delete_all() {
  cache_.clear();
  pending_.clear();
  clear_all_pending_ = true;
  touched();
}

void Settings::touched() {
  // Dated by the last tick; with no tick yet the next tick dates it.
  if (!pending_since_) pending_since_ = last_tick_;
}

bool Settings::flush() {
  if (batch_depth_ > 0 || !has_pending()) return true;
  if (!write_pending()) {
    pending_since_ = last_tick_;  // try again after another delay, not every frame
    return false;
  }
  pending_.clear();
  clear_all_pending_ = false;
  pending_since_.reset();
  last_error_.clear();
  return true;
}

void Settings::tick(double now_seconds) {
  last_tick_ = now_seconds;
  if (!has_pending()) return;
  // A clock that went backwards (a new session's clock) restarts the wait.
  if (!pending_since_ || now_seconds < *pending_since_) pending_since_ = now_seconds;
  if (now_seconds - *pending_since_ >= kFlushDelay) flush();
}

bool Settings::write_pending() {
  if (!db_) return true;
  auto step = [&](sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
  };
  bool ok = exec(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
  if (ok && clear_all_pending_) ok = step(erase_all_);
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    // Bound, never spliced into SQL: keys come from game data and may hold anything.
    if (!it->second) {
      sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      ok = step(erase_);
      continue;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const Value& v = *it->second;
    if (auto i = std::get_if<int>(&v)) {
      sqlite3_bind_int(upsert_, 2, kInt);
      sqlite3_bind_int(upsert_, 3, *i);
    } else if (auto f = std::get_if<float>(&v)) {
      sqlite3_bind_int(upsert_, 2, kFloat);
      // Every float is exactly a double, so this reads back bit for bit.
      sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
      const auto& str = std::get<std::string>(v);
      sqlite3_bind_int(upsert_, 2, kString);
      sqlite3_bind_text(upsert_, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
    }
    ok = step(upsert_);
  }
  if (ok) ok = exec(db_, "COMMIT") == SQLITE_OK;
  if (ok) return true;

  last_error_ = "cannot write settings file " + quoted(path_) + ": " + sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
  warn(last_error_);
  return false;
}

void Settings::warn(const std::string& msg) {
  if (warn_) warn_(msg);
  else std::fprintf(stderr, "%s\n", msg.c_str());  // a lost save must not pass silently
}

void Settings::begin_batch() {
  if (batch_depth_++ > 0) return;
  before_batch_ = {cache_, pending_, clear_all_pending_};
  batch_doomed_ = false;
}

bool Settings::commit_batch() {
  if (batch_depth_ == 0) return true;
  if (--batch_depth_ > 0) return true;
  if (batch_doomed_) {
    rollback_batch_now();
    return true;
  }
  before_batch_ = {};
  return flush();
}

void Settings::rollback_batch() {
  if (batch_depth_ == 0) return;
  batch_doomed_ = true;
  if (--batch_depth_ == 0) rollback_batch_now();
}

void Settings::rollback_batch_now() {
  cache_ = std::move(before_batch_.cache);
  pending_ = std::move(before_batch_.pending);
  clear_all_pending_ = before_batch_.clear_all;
  before_batch_ = {};
  batch_doomed_ = false;
  if (!has_pending()) pending_since_.reset();
}

Settings::Batch::Batch(Settings& s) : s_(s), exceptions_(std::uncaught_exceptions()) {
  s_.begin_batch();
}

Settings::Batch::~Batch() {
  if (std::uncaught_exceptions() > exceptions_) s_.rollback_batch();
  else s_.commit_batch();
}

std::filesystem::path default_data_dir() {
  // The XDG rules say a relative value is to be ignored.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x && std::filesystem::path(x).is_absolute())
    return std::filesystem::path(x) / "lanebattle";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".local" / "share" / "lanebattle";
#ifdef _WIN32
  if (const char* a = std::getenv("APPDATA"); a && *a) return std::filesystem::path(a) / "lanebattle";
#else
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
    return std::filesystem::path(pw->pw_dir) / ".local" / "share" / "lanebattle";
#endif
  return std::filesystem::path("lanebattle");
}

}  // namespace lb
