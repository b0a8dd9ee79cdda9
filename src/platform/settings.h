#pragma once
// Persistent key-value state (volumes, currency, unlocks, the endless-mode save)
// kept in one SQLite file. Reads come from an in-memory cache; writes are
// batched so a frame that touches dozens of keys costs one transaction.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace lb {

class Settings {
 public:
  // Receives problems that don't stop the store: skipped rows at open, failed flushes.
  using WarningHandler = std::function<void(const std::string&)>;

  // Pending changes this old (seconds of the clock given to tick) get written.
  static constexpr double kFlushDelay = 3.0;

  // Opens or creates the file, creating parent directories. On failure returns
  // nullptr, puts a message naming the file in *error and leaves the file as it
  // was. Rows that can't be read are skipped and reported to on_warning, or,
  // with no handler, listed in *error while the store still opens.
  static std::unique_ptr<Settings> open(const std::filesystem::path& file,
                                        std::string* error = nullptr,
                                        WarningHandler on_warning = {});
  // The store a program runs on, never null. A file that holds no settings store (corrupt,
  // no database, another program's table) is kept aside under a new name beside it (never
  // overwritten, never deleted) and a fresh file opens in its place; where no file can be
  // used at all (a read-only folder, a locked file) the store lives in memory. `report`
  // hears each of these once, naming the files, and every row that can't be read.
  static std::unique_ptr<Settings> open_or_recover(const std::filesystem::path& file, const WarningHandler& report);
  // A store with no file: flush only forgets what is pending.
  static std::unique_ptr<Settings> in_memory();

  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;
  // Drops a batch still open (it was never committed), then flushes.
  ~Settings();

  // A missing key, or one holding another type, gives def.
  int get_int(const std::string& key, int def = 0) const;
  float get_float(const std::string& key, float def = 0) const;
  std::string get_string(const std::string& key, std::string def = "") const;
  bool has_key(const std::string& key) const;

  // Setting a key with another type replaces the old value and type.
  void set_int(const std::string& key, int value);
  void set_float(const std::string& key, float value);
  void set_string(const std::string& key, std::string value);
  void delete_key(const std::string& key);
  void delete_all();

  // Writes every pending change in one transaction. Inside a batch it waits for
  // the batch's commit. False when the write failed; the changes stay pending.
  bool flush();
  // Call every frame with a steady clock; flushes changes older than kFlushDelay.
  void tick(double now_seconds);
  bool has_pending() const { return !pending_.empty() || clear_all_pending_; }

  // Everything between begin_batch and the outermost commit_batch reaches the
  // disk in a single transaction, or not at all. Nested batches join the outer
  // one. rollback_batch closes one level and dooms the whole batch: when the
  // outermost level closes, every change since it began is dropped.
  void begin_batch();
  bool commit_batch();
  void rollback_batch();
  bool in_batch() const { return batch_depth_ > 0; }

  // Commits on scope exit, rolls back when left by an exception.
  class Batch {
   public:
    explicit Batch(Settings& s);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Settings& s_;
    int exceptions_;
  };

  const std::filesystem::path& path() const { return path_; }
  void set_warning_handler(WarningHandler h) { warn_ = std::move(h); }
  // Message of the last failed write; empty after a good one.
  const std::string& last_error() const { return last_error_; }

 private:
  using Value = std::variant<int, float, std::string>;
  using Map = std::map<std::string, Value, std::less<>>;
  // nullopt marks a deletion.
  using Pending = std::map<std::string, std::optional<Value>, std::less<>>;

  Settings() = default;
  // open, telling whether a failure was a file that holds no settings store.
  static std::unique_ptr<Settings> open_file(const std::filesystem::path& file, std::string* error,
                                             WarningHandler on_warning, bool* unreadable);
  void put(const std::string& key, Value v);
  void touched();
  bool write_pending();
  void rollback_batch_now();
  void warn(const std::string& msg);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* erase_all_ = nullptr;

  Map cache_;
  Pending pending_;
  bool clear_all_pending_ = false;
  std::optional<double> pending_since_;
  std::optional<double> last_tick_;

  int batch_depth_ = 0;
  bool batch_doomed_ = false;
  struct Snapshot {
    Map cache;
    Pending pending;
    bool clear_all = false;
  };
  Snapshot before_batch_;

  WarningHandler warn_;
  std::string last_error_;
};

// Where the game keeps its files: $XDG_DATA_HOME/lanebattle, else
// $HOME/.local/share/lanebattle.
std::filesystem::path default_data_dir();

}  // namespace lb
