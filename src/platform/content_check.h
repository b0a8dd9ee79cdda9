#pragma once
// Reading content files defensively: bounded size and nesting, every fault named by file,
// object and key, and the faults of a whole load collected instead of only the first.
#include <cfloat>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/reflect.h"

namespace lb {

// Limits that keep a malformed file from exhausting the stack, the memory or the patience
// of whoever loads it. Shipped content stays far below each.
namespace content_limits {
inline constexpr std::uintmax_t kFileBytes = 8u << 20;  // one content file
inline constexpr int kJsonDepth = 64;                   // lists and objects inside each other
inline constexpr int kTreeDepth = 32;                   // objects under objects, placed templates included
inline constexpr int kTreeObjects = 20000;              // objects in one template or scene
inline constexpr int kRepeatCopies = 1000;              // copies one repeat makes (columns x rows)
inline constexpr int kExtendsChain = 16;                // templates in one `extends` chain
}  // namespace content_limits

// Reads and parses a content file. ContentError naming the file when it can't be read, is
// too large, nests too deep, repeats a key in one object or is no JSON (numbers beyond a
// double's range included).
Json read_content_file(const std::filesystem::path& file);
Json parse_content_text(const std::string& text, const std::string& file);

// The .json files under a folder and its subfolders, sorted; none when it is no folder.
std::vector<std::filesystem::path> json_files_under(const std::filesystem::path& dir);

// Content files read and parsed ahead on a few threads while the loader works through
// them in its own order. take() hands a file's document out once ready (moved: it is the
// caller's), or throws the fault reading it found, exactly as read_content_file would
// have; a file not in the list, or taken before, is read there and then.
// A thread with nothing left to read runs `while_waiting` one piece at a time (it returns false
// once there is none left), so work whose results are small can go ahead of the loader.
class FilesReadAhead {
 public:
  explicit FilesReadAhead(std::vector<std::filesystem::path> files, std::function<bool()> while_waiting = {});
  ~FilesReadAhead();
  FilesReadAhead(const FilesReadAhead&) = delete;
  FilesReadAhead& operator=(const FilesReadAhead&) = delete;
  Json take(const std::filesystem::path& file);
  // A document the loader is done with, freed by a reading thread once it has nothing to read
  // (or as the reader stops), so freeing it is off the loader's path; freed here with no threads.
  void give_back(Json doc);

 private:
  struct Slot;
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::vector<std::thread> workers_;
};

// Where faults go: thrown at once, or collected so one load lists them all.
class Problems {
 public:
  Problems() = default;  // throws the first fault
  explicit Problems(std::vector<ContentError>* collect) : collect_(collect) {}
  // An error carrying a list adds each of its faults.
  void add(const ContentError& e) const;
  // Runs fn and adds the ContentError it throws; false when it threw.
  template <class F>
  bool guard(F&& fn) const {
    try {
      fn();
      return true;
    } catch (const ContentError& e) {
      add(e);
      return false;
    }
  }
  bool collecting() const { return collect_ != nullptr; }

 private:
  std::vector<ContentError>* collect_ = nullptr;
};

enum class Need { optional, required };

// Reads one object of a content file key by key. Each getter names a key (which makes it a
// known key) and returns whether it stored a value; a missing required key, a value of the
// wrong type or one out of range is reported naming the key, and the output keeps what it
// held. finish() reports every key no getter asked for, so a new key in a format is one more
// getter call.
class ObjectReader {
 public:
  ObjectReader(const Json& j, std::string file, std::string object, const Problems& problems,
               const char* expected = "expected an object");
  bool ok() const { return ok_; }  // the value is an object
  const std::string& file() const { return file_; }
  const std::string& object() const { return object_; }

  // The raw value, or null when absent (reported when required).
  const Json* get(const char* key, Need need = Need::optional);
  bool text(const char* key, std::string& out, Need need = Need::optional, bool non_empty = false);
  bool boolean(const char* key, bool& out, Need need = Need::optional);
  bool number(const char* key, float& out, Need need = Need::optional, float min = -FLT_MAX, float max = FLT_MAX);
  bool integer(const char* key, int& out, Need need = Need::optional, int min = INT_MIN, int max = INT_MAX);
  // A list of min_n to max_n numbers into out[0..]; out keeps the rest.
  bool floats(const char* key, float* out, size_t min_n, size_t max_n, Need need = Need::optional);
  // A list whose entries `each` reads (index, entry); false when the key holds no list.
  bool list(const char* key, const std::function<void(size_t, const Json&)>& each, Need need = Need::optional);

  void fail(const std::string& key, const std::string& what) const;
  void finish();

 private:
  const Json& j_;
  std::string file_, object_;
  const Problems& problems_;
  bool ok_;
  // Which of the object's own entries were asked for, by their place in it: `finish` reports
  // the rest. A key asked for and absent has nothing to mark.
  uint64_t asked_ = 0;               // the first 64 entries
  std::vector<bool> asked_more_;     // those after them, in objects that long
};

// Checks one value the way ObjectReader does, for entries of lists and maps. Each returns
// why it doesn't fit, or an empty string when it was stored.
std::string check_number(const Json& j, float& out, float min = -FLT_MAX, float max = FLT_MAX);
std::string check_integer(const Json& j, int& out, int min = INT_MIN, int max = INT_MAX);

}  // namespace lb
