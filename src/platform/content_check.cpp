#include "platform/content_check.h"

#include <simdjson.h>
#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <sstream>
#include <unordered_set>

namespace lb {

namespace fs = std::filesystem;

namespace {

std::string show(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says it.
std::string plain(const char* what) {
  std::string s = what;
  if (!s.empty() && s[0] == '[') {
    size_t end = s.find("] ");
    if (end != std::string::npos) s.erase(0, end + 2);
  }
  return s;
}

// Builds the document from parser events: nesting stops at the limit before the stack is
// at risk, a key written twice in one object is an error (JSON keeps only the last value,
// silently), and objects are filled without the ordered map's search for every key.
class Builder : public nlohmann::json_sax<Json> {
 public:
  explicit Builder(const std::string& file) : file_(file) {}
  Json root;

  bool null() override { return put(nullptr); }
  bool boolean(bool v) override { return put(v); }
  bool number_integer(number_integer_t v) override { return put(v); }
  bool number_unsigned(number_unsigned_t v) override { return put(v); }
  bool number_float(number_float_t v, const string_t&) override { return put(v); }
  bool string(string_t& v) override { return put(std::move(v)); }
  bool binary(binary_t&) override { return fail("binary values are not JSON"); }
  bool start_object(std::size_t) override { return open(Json::object()); }
  bool key(string_t& k) override {
    // Small objects (nearly all) are searched in place; a large one gets a set of its keys.
    auto& items = static_cast<Json::object_t::Container&>(stack_.back()->get_ref<Json::object_t&>());
    bool twice = false;
    if (items.size() < kScanKeys) {
      twice = std::any_of(items.begin(), items.end(), [&](const auto& kv) { return kv.first == k; });
    } else {
      auto& seen = keys_[stack_.size() - 1];
      if (seen.empty())
        for (auto& kv : items) seen.insert(kv.first);
      twice = !seen.insert(k).second;
    }
    if (twice) throw ContentError(file_, where(), k, "written twice in one object");
    key_ = std::move(k);
    return true;
  }
  bool end_object() override {
    keys_[stack_.size() - 1].clear();
    return close();
  }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    return fail(std::string("not valid JSON: ") + plain(e.what()));
  }

 private:
  bool fail(const std::string& what) { throw ContentError(file_, "", "", what); }
  // Where in the document the parser is: "a/b[2]/c", its first few steps when it runs deep.
  // Each open list or object is the last entry of the one around it.
  std::string where() const {
    std::string s;
    for (size_t i = 1; i < stack_.size() && i <= 6; ++i) {
      const Json& outer = *stack_[i - 1];
      if (outer.is_array()) s += "[" + std::to_string(outer.size() - 1) + "]";
      else s += (s.empty() ? "" : "/") + static_cast<const Json::object_t::Container&>(outer.get_ref<const Json::object_t&>()).back().first;
    }
    if (stack_.size() > 7) s += "/...";
    return s;
  }
  Json* place(Json v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    Json& top = *stack_.back();
    if (top.is_array()) {
      auto& a = top.get_ref<Json::array_t&>();
      a.push_back(std::move(v));
      return &a.back();
    }
    // Keys are already known to be new here (see key()).
    auto& items = static_cast<Json::object_t::Container&>(top.get_ref<Json::object_t&>());
    items.emplace_back(key_, std::move(v));
    return &items.back().second;
  }
  bool put(Json v) {
    place(std::move(v));
    return true;
  }
  bool open(Json v) {
    if (static_cast<int>(stack_.size()) >= content_limits::kJsonDepth)
      throw ContentError(file_, where(), "",
                         "lists and objects nest deeper than " + std::to_string(content_limits::kJsonDepth) + " levels");
    stack_.push_back(place(std::move(v)));
    if (keys_.size() < stack_.size()) keys_.resize(stack_.size());
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  static constexpr size_t kScanKeys = 32;
  const std::string& file_;
  std::vector<Json*> stack_;
  std::vector<std::unordered_set<std::string>> keys_;  // by depth, for large objects only
  std::string key_;
};

// The fast way in: simdjson checks the text and finds its values, and the document is
// built from them. Whatever it does not take as it stands (a fault of any kind, a key
// written twice, nesting past the limit, a number it can't hold) is read again by the
// builder above, which names the fault exactly as it always has.
class FastBuilder {
 public:
  // False when the text must go the careful way.
  bool build(simdjson::dom::element e, Json& out, int depth) {
    using T = simdjson::dom::element_type;
    switch (e.type()) {
      case T::OBJECT: {
        if (depth >= content_limits::kJsonDepth) return false;
        out = Json(Json::value_t::object);  // not through the list constructor's checks
        auto& items = static_cast<Json::object_t::Container&>(out.get_ref<Json::object_t&>());
        simdjson::dom::object o = e.get_object().value_unsafe();
        items.reserve(o.size());
        for (auto field : o) {
          items.emplace_back(std::string(field.key), Json());
          if (!build(field.value, items.back().second, depth + 1)) return false;
        }
        return keys_once(items);
      }
      case T::ARRAY: {
        if (depth >= content_limits::kJsonDepth) return false;
        out = Json(Json::value_t::array);
        auto& a = out.get_ref<Json::array_t&>();
        simdjson::dom::array arr = e.get_array().value_unsafe();
        a.reserve(arr.size());
        for (auto v : arr) {
          a.emplace_back();
          if (!build(v, a.back(), depth + 1)) return false;
        }
        return true;
      }
      case T::STRING: out = std::string(e.get_string().value_unsafe()); return true;
      // The careful reader keeps a whole number written without a sign as unsigned.
      case T::INT64: {
        int64_t v = e.get_int64().value_unsafe();
        if (v >= 0) out = static_cast<uint64_t>(v);
        else out = v;
        return true;
      }
      case T::UINT64: out = e.get_uint64().value_unsafe(); return true;
      case T::DOUBLE: out = e.get_double().value_unsafe(); return true;
      case T::BOOL: out = e.get_bool().value_unsafe(); return true;
      case T::NULL_VALUE: out = nullptr; return true;
    }
    return false;
  }

 private:
  bool keys_once(const Json::object_t::Container& items) {
    if (items.size() < 32) {
      for (size_t i = 1; i < items.size(); ++i)
        for (size_t k = 0; k < i; ++k)
          if (items[k].first == items[i].first) return false;
      return true;
    }
    seen_.clear();
    for (auto& kv : items)
      if (!seen_.insert(kv.first).second) return false;
    return true;
  }
  std::unordered_set<std::string_view> seen_;
};

bool parse_fast(const std::string& text, Json& out) {
  static thread_local simdjson::dom::parser parser;
  simdjson::dom::element root;
  // Text read with room past its end is parsed in place; other text is copied with that room.
  const bool room = text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING;
  simdjson::padded_string padded;
  if (!room) padded = simdjson::padded_string(text);
  const simdjson::error_code parsed = room ? parser.parse(text.data(), text.size(), false).get(root)
                                           : parser.parse(padded).get(root);
  if (parsed != simdjson::SUCCESS) return false;
  FastBuilder b;
  return b.build(root, out, 0);
}

}  // namespace

Json parse_content_text(const std::string& text, const std::string& file) {
  // No JSON text holds a raw NUL byte, in a string or outside one; one mostly ends a
  // document that text follows, which the parsers would stop at without a word.
  if (size_t z = text.find('\0'); z != std::string::npos)
    throw ContentError(file, "", "", "not valid JSON: a NUL byte at byte " + std::to_string(z) +
                                         " (nothing may follow the document)");
  if (Json fast; parse_fast(text, fast)) return fast;
  Builder b(file);
  try {
    Json::sax_parse(text, &b);
  } catch (const Json::exception& e) {
    throw ContentError(file, "", "", std::string("not valid JSON: ") + plain(e.what()));
  }
  return std::move(b.root);
}

Json read_content_file(const fs::path& p) {
  std::error_code ec;
  auto size = fs::file_size(p, ec);
  if (ec) throw ContentError(p.string(), "", "", "cannot be read: " + ec.message());
  if (size > content_limits::kFileBytes)
    throw ContentError(p.string(), "", "", "is " + std::to_string(size) + " bytes; content files stay under " +
                                               std::to_string(content_limits::kFileBytes) + " bytes");
  // Room past the end for the parser's reads ahead, so it parses the text where it lies.
  std::string text;
  text.reserve(size + simdjson::SIMDJSON_PADDING);
  text.resize(size);
#ifndef _WIN32
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  bool read = fd >= 0;
  for (size_t got = 0; read && got < size;) {
    const ssize_t n = ::read(fd, text.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) read = false;
    else got += static_cast<size_t>(n);
  }
  if (fd >= 0) ::close(fd);
  if (!read) throw ContentError(p.string(), "", "", "cannot be read");
#else
  std::ifstream in(p, std::ios::binary);
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) throw ContentError(p.string(), "", "", "cannot be read");
#endif
  return parse_content_text(text, p.string());
}

namespace {
#ifndef _WIN32
// Adds the .json files under `dir` (its text ending in a separator) and its subfolders to
// `out`, as the standard library's recursive listing would find them (links to files taken,
// links to folders not followed), with one read of each folder and no path taken apart per
// entry: that library's listing was most of the time a load spent before its first read.
void add_json_files(std::string& dir, std::vector<std::string>& out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const size_t base = dir.size();
  while (const dirent* e = readdir(d)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    dir.append(n);
    bool folder = e->d_type == DT_DIR, file = e->d_type == DT_REG;
    struct stat st;
    if (e->d_type == DT_UNKNOWN && lstat(dir.c_str(), &st) == 0) {
      folder = S_ISDIR(st.st_mode);
      file = S_ISREG(st.st_mode);
    }
    if ((e->d_type == DT_LNK || (e->d_type == DT_UNKNOWN && !folder && !file)) && stat(dir.c_str(), &st) == 0)
      file = S_ISREG(st.st_mode);
    const size_t len = dir.size() - base;
    if (folder) {
      dir.push_back('/');
      add_json_files(dir, out);
    } else if (file && len > 5 && dir.compare(dir.size() - 5, 5, ".json") == 0) {
      out.push_back(dir);
    }
    dir.resize(base);
  }
  closedir(d);
}
#endif
}  // namespace

std::vector<fs::path> json_files_under(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {};
  std::vector<std::string> found;
#ifndef _WIN32
  std::string at = dir.native();
  if (at.back() != '/') at.push_back('/');
  add_json_files(at, found);
#else
  for (auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".json") found.push_back(e.path().string());
#endif
  // In the order of paths compared part by part, which is the text's order with the separator
  // below every other character (comparing paths themselves splits them at every comparison).
  std::vector<std::pair<std::string, size_t>> keys;
  keys.reserve(found.size());
  for (size_t i = 0; i < found.size(); ++i) {
    std::string k = found[i];
    std::replace(k.begin(), k.end(), '/', '\x01');
    keys.emplace_back(std::move(k), i);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<fs::path> sorted;
  sorted.reserve(found.size());
  for (auto& [k, i] : keys) sorted.emplace_back(std::move(found[i]));
  return sorted;
}

// ---- reading ahead ----

struct FilesReadAhead::Slot {
  fs::path file;
  Json doc;
  std::exception_ptr fault;
  bool ready = false, taken = false;
};

struct FilesReadAhead::Shared {
  std::vector<Slot> slots;
  std::unordered_map<std::string, size_t> index;  // file -> slot
  std::atomic<size_t> next{0};                    // the next slot a worker reads
  std::atomic<bool> stop{false};
  std::mutex mu;
  std::condition_variable ready;  // a slot was filled
  std::condition_variable room;   // the loader asked for a slot further on, or gave a document back
  std::vector<Json> given_back;   // documents done with, to free
  size_t asked = 0;               // one past the furthest slot the loader has asked for
  std::function<bool()> while_waiting;
  bool nothing_to_do = false;     // while_waiting has no piece left
  // How far the threads read in front of the loader: enough to keep it fed, few enough that
  // the documents waiting cost little memory.
  static constexpr size_t kAhead = 4;
};

FilesReadAhead::FilesReadAhead(std::vector<fs::path> files, std::function<bool()> while_waiting)
    : shared_(std::make_shared<Shared>()) {
  Shared& s = *shared_;
  s.while_waiting = std::move(while_waiting);
  s.nothing_to_do = !s.while_waiting;
  s.slots.resize(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    s.slots[i].file = std::move(files[i]);
    s.index.emplace(s.slots[i].file.string(), i);
  }
  if (s.slots.empty()) return;
  // Parsing takes a few milliseconds a thread; more threads than that only cost starting them.
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t n = std::min<size_t>({cores, 4, s.slots.size()});
  for (size_t w = 0; w < n; ++w)
    workers_.emplace_back([sh = shared_] {
      // Frees what was given back while waiting, one document at a time, and once nothing is
      // left to read does the work given for waiting a piece at a time, both outside the lock.
      const auto wait_for = [&](const auto& go, bool may_work) {
        std::unique_lock<std::mutex> lock(sh->mu);
        for (;;) {
          sh->room.wait(lock, [&] { return go() || !sh->given_back.empty() || (may_work && !sh->nothing_to_do); });
          if (!sh->given_back.empty()) {
            Json doc = std::move(sh->given_back.back());
            sh->given_back.pop_back();
            lock.unlock();
            doc = Json();
            lock.lock();
          } else if (go() || sh->stop) {
            return;
          } else {
            lock.unlock();
            const bool more = sh->while_waiting();
            lock.lock();
            if (!more) sh->nothing_to_do = true;
          }
        }
      };
      for (size_t i; !sh->stop && (i = sh->next++) < sh->slots.size();) {
        wait_for([&] { return sh->stop || i < sh->asked + Shared::kAhead; }, false);
        if (sh->stop) break;
        Slot& slot = sh->slots[i];
        Json doc;
        std::exception_ptr fault;
        try {
          doc = read_content_file(slot.file);
        } catch (...) {
          fault = std::current_exception();
        }
        {
          std::lock_guard<std::mutex> lock(sh->mu);
          slot.doc = std::move(doc);
          slot.fault = fault;
          slot.ready = true;
        }
        sh->ready.notify_all();
      }
      // Nothing left to read: free what comes back until the loader is done.
      wait_for([&] { return sh->stop.load(); }, true);
    });
}

FilesReadAhead::~FilesReadAhead() {
  {
    std::lock_guard<std::mutex> lock(shared_->mu);
    shared_->stop = true;
  }
  shared_->room.notify_all();
  for (auto& w : workers_) w.join();
}

void FilesReadAhead::give_back(Json doc) {
  if (workers_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(shared_->mu);
    shared_->given_back.push_back(std::move(doc));
  }
  shared_->room.notify_one();
}

Json FilesReadAhead::take(const fs::path& file) {
  Shared& s = *shared_;
  auto it = s.index.find(file.string());
  if (it == s.index.end()) return read_content_file(file);
  Slot& slot = s.slots[it->second];
  std::unique_lock<std::mutex> lock(s.mu);
  if (slot.taken) {
    lock.unlock();
    return read_content_file(file);
  }
  if (it->second + 1 > s.asked) {
    s.asked = it->second + 1;
    s.room.notify_all();
  }
  s.ready.wait(lock, [&] { return slot.ready; });
  slot.taken = true;
  if (slot.fault) std::rethrow_exception(std::exchange(slot.fault, nullptr));
  return std::move(slot.doc);
}

// ---- problems ----

void Problems::add(const ContentError& e) const {
  if (!collect_) throw e;
  if (e.all().size() == 1) collect_->push_back(e);
  else
    for (auto& m : e.all()) collect_->push_back(ContentError(std::vector<std::string>{m}));
}

// ---- single values ----

std::string check_number(const Json& j, float& out, float min, float max) {
  float v = 0;
  if (const char* why = read_finite(j, v)) return why;
  if (v < min || v > max) {
    if (max == FLT_MAX) return "expected a number of " + show(min) + " or more";
    if (min == -FLT_MAX) return "expected a number of " + show(max) + " or less";
    return "expected a number from " + show(min) + " to " + show(max);
  }
  out = v;
  return {};
}

std::string check_integer(const Json& j, int& out, int min, int max) {
  int v = 0;
  const char* why = read_integer(j, v);
  if (why || v < min || v > max) return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  out = v;
  return {};
}

// ---- objects ----

ObjectReader::ObjectReader(const Json& j, std::string file, std::string object, const Problems& problems,
                           const char* expected)
    : j_(j), file_(std::move(file)), object_(std::move(object)), problems_(problems), ok_(j.is_object()) {
  if (!ok_) problems_.add(ContentError(file_, object_, "", expected));
}

void ObjectReader::fail(const std::string& key, const std::string& what) const {
  problems_.add(ContentError(file_, object_, key, what));
}

const Json* ObjectReader::get(const char* key, Need need) {
  if (!ok_) return nullptr;
  const auto& entries = j_.get_ref<const Json::object_t&>();
  const std::string_view want(key);
  size_t i = 0;
  for (auto e = entries.begin(); e != entries.end(); ++e, ++i) {
    if (e->first != want) continue;
    if (i < 64) asked_ |= uint64_t(1) << i;
    else {
      if (asked_more_.size() <= i - 64) asked_more_.resize(i - 63);
      asked_more_[i - 64] = true;
    }
    return &e->second;
  }
  if (need == Need::required) fail(key, "missing");
  return nullptr;
}

bool ObjectReader::text(const char* key, std::string& out, Need need, bool non_empty) {
  const Json* v = get(key, need);
  if (!v) return false;
  if (!v->is_string() || (non_empty && v->get_ref<const std::string&>().empty())) {
    fail(key, non_empty ? "expected a name" : "expected a string");
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool ObjectReader::boolean(const char* key, bool& out, Need need) {
  const Json* v = get(key, need);
  if (!v) return false;
  if (!v->is_boolean()) {
    fail(key, "expected true or false");
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool ObjectReader::number(const char* key, float& out, Need need, float min, float max) {
  const Json* v = get(key, need);
  if (!v) return false;
  std::string why = check_number(*v, out, min, max);
  if (!why.empty()) fail(key, why);
  return why.empty();
}

bool ObjectReader::integer(const char* key, int& out, Need need, int min, int max) {
  const Json* v = get(key, need);
  if (!v) return false;
  std::string why = check_integer(*v, out, min, max);
  if (!why.empty()) fail(key, why);
  return why.empty();
}

bool ObjectReader::floats(const char* key, float* out, size_t min_n, size_t max_n, Need need) {
  const Json* v = get(key, need);
  if (!v) return false;
  if (!v->is_array() || v->size() < min_n || v->size() > max_n) {
    fail(key, min_n == max_n ? "expected a list of " + std::to_string(min_n) + " numbers"
                             : "expected a list of " + std::to_string(min_n) + " to " + std::to_string(max_n) + " numbers");
    return false;
  }
  // Every caller reads a few numbers; a longer list goes to the heap.
  float few[8];
  std::vector<float> many(v->size() > 8 ? v->size() : 0);
  float* got = many.empty() ? few : many.data();
  for (size_t i = 0; i < v->size(); ++i)
    if (const char* why = read_finite((*v)[i], got[i])) {
      fail(std::string(key) + "[" + std::to_string(i) + "]", why);
      return false;
    }
  for (size_t i = 0; i < v->size(); ++i) out[i] = got[i];
  return true;
}

bool ObjectReader::list(const char* key, const std::function<void(size_t, const Json&)>& each, Need need) {
  const Json* v = get(key, need);
  if (!v) return false;
  if (!v->is_array()) {
    fail(key, "expected a list");
    return false;
  }
  for (size_t i = 0; i < v->size(); ++i) each(i, (*v)[i]);
  return true;
}

void ObjectReader::finish() {
  if (!ok_) return;
  const auto& entries = j_.get_ref<const Json::object_t&>();
  size_t i = 0;
  for (auto e = entries.begin(); e != entries.end(); ++e, ++i) {
    const bool asked = i < 64 ? (asked_ >> i & 1) != 0 : i - 64 < asked_more_.size() && asked_more_[i - 64];
    if (!asked) fail(e->first, "unknown key");
  }
}

}  // namespace lb
