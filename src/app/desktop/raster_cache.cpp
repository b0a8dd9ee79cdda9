#include "app/desktop/raster_cache.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace lb::desktop {

namespace {

// Bump whenever the pixels for the same SVG and size could come out differently: the
// header's layout, svg_at_size below, or how the rasteriser is called.
constexpr uint32_t kFormatVersion = 2;
constexpr char kMagic[8] = {'L', 'B', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr const char* kSuffix = ".px";
constexpr time_t kRecentSeconds = 10 * 60;

struct Header {
  char magic[8];
  uint32_t version;
  uint32_t library;  // the SVG library's version
  uint64_t hash[2];
  uint64_t bytes;
  uint32_t w, h;
  uint32_t format;  // SDL pixel format of the stored rows
  uint32_t zero;
  uint64_t checksum;  // of the pixel bytes
};
static_assert(sizeof(Header) == 64, "the header is written as it stands in memory");

uint32_t library_version() {
  const SDL_version* v = IMG_Linked_Version();
  return uint32_t(v->major) * 1000000u + uint32_t(v->minor) * 1000u + uint32_t(v->patch);
}

uint64_t mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  x ^= x >> 33;
  return x;
}

uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

// A fast 64-bit hash: four lanes of multiply-rotate over 8-byte words, folded and mixed.
// Not for defence against anyone, only to tell bytes apart.
uint64_t hash64(const void* data, size_t n, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  const uint64_t k1 = 0x9e3779b97f4a7c15ull, k2 = 0xd6e8feb86659fd93ull;
  uint64_t lane[4] = {seed, seed ^ k1, seed ^ k2, seed + k1 + k2};
  size_t i = 0;
  for (; i + 32 <= n; i += 32)
    for (int l = 0; l < 4; ++l) {
      uint64_t v;
      std::memcpy(&v, p + i + size_t(l) * 8, 8);
      lane[l] = rotl(lane[l] ^ (v * k1), 31) * k2;
    }
  uint64_t h = mix(lane[0]) ^ rotl(mix(lane[1]), 17) ^ rotl(mix(lane[2]), 34) ^ rotl(mix(lane[3]), 51);
  for (; i + 8 <= n; i += 8) {
    uint64_t v;
    std::memcpy(&v, p + i, 8);
    h = rotl(h ^ (v * k1), 27) * k2;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p + i, n - i);
  return mix(h ^ tail ^ (uint64_t(n) * k2));
}

// The pixels' checksum: eight lanes of two running sums of 32-bit words (the second adds up the
// first, so order counts), which the compiler keeps in vector registers: a battle's first frame
// reads some megabytes of entries, and a damaged or shifted stretch changes the sums.
uint64_t pixel_sum(const void* data, size_t n, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  uint32_t a[8], b[8];
  for (int l = 0; l < 8; ++l) a[l] = uint32_t(seed >> (l * 4)) | 1u, b[l] = uint32_t(seed >> 32) + uint32_t(l);
  size_t i = 0;
  for (; i + 32 <= n; i += 32)
    for (int l = 0; l < 8; ++l) {
      uint32_t v;
      std::memcpy(&v, p + i + size_t(l) * 4, 4);
      a[l] += v;
      b[l] += a[l];
    }
  uint64_t h = hash64(p + i, n - i, seed);
  for (int l = 0; l < 8; ++l) h = mix(h ^ (uint64_t(a[l]) << 32 | b[l]));
  return h;
}

// The SVG with its root element asking for exactly w x h pixels, stretched to them:
// SDL_image keeps a file's own shape, and a slot squashed by its track or a panel
// drawn at another shape should come out crisp at the size it lands.
// Written into `out`, with `tag` as scratch: both keep their room for the next picture.
void svg_at_size(std::string_view svg, int w, int h, std::string& out, std::string& tag) {
  size_t open = svg.find("<svg");
  size_t close = open == std::string::npos ? open : svg.find('>', open);
  if (close == std::string::npos) {
    out.assign(svg);
    return;
  }
  tag.assign(svg.substr(open, close - open));
  auto drop = [&](std::string_view attr) {
    for (size_t at = 0; (at = tag.find(attr, at)) != std::string::npos;) {
      // Only whole attributes: preceded by a space, followed by =.
      size_t eq = tag.find_first_not_of(' ', at + attr.size());
      if (at == 0 || tag[at - 1] != ' ' || eq == std::string::npos || tag[eq] != '=') {
        at += attr.size();
        continue;
      }
      size_t q = tag.find_first_of("\"'", eq);
      size_t end = q == std::string::npos ? std::string::npos : tag.find(tag[q], q + 1);
      if (end == std::string::npos) return;
      tag.erase(at - 1, end + 1 - (at - 1));
    }
  };
  drop("width");
  drop("height");
  drop("preserveAspectRatio");
  bool self_closing = !tag.empty() && tag.back() == '/';
  if (self_closing) tag.pop_back();
  char size[96];
  std::snprintf(size, sizeof size, " width=\"%d\" height=\"%d\" preserveAspectRatio=\"none\"", w, h);
  tag += size;
  if (self_closing) tag += '/';
  out.assign(svg.substr(0, open));
  out += tag;
  out += svg.substr(close);
}

bool read_all(int fd, void* to, size_t n) {
  auto* p = static_cast<char*>(to);
  while (n > 0) {
    ssize_t got = ::read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= size_t(got);
  }
  return true;
}

bool write_all(int fd, const void* from, size_t n) {
  const auto* p = static_cast<const char*>(from);
  while (n > 0) {
    ssize_t put = ::write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= size_t(put);
  }
  return true;
}

// Makes the folder and any missing parents for the owner alone, as a cache of the user's.
bool make_dirs(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  if (dir.has_parent_path() && dir.parent_path() != dir && !make_dirs(dir.parent_path())) return false;
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool is_entry(const std::filesystem::path& p) {
  std::string name = p.filename().string();
  return !name.empty() && name[0] != '.' && p.extension() == kSuffix;
}

bool is_temp(const std::filesystem::path& p) {
  std::string name = p.filename().string();
  return name.size() > 1 && name[0] == '.' && name.find(".tmp.") != std::string::npos;
}

// Two pieces written to a temporary file beside `path` and renamed onto it, so a reader
// sees the whole file or the one before.
bool write_renamed(const std::filesystem::path& path, const void* a, size_t a_bytes, const void* b, size_t b_bytes) {
  // Unique per process and call, so writers never share a temporary file.
  static std::atomic<unsigned> serial{0};
  std::filesystem::path tmp = path.parent_path() / ("." + path.filename().string() + ".tmp." +
                                                    std::to_string(::getpid()) + "." + std::to_string(serial++));
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = write_all(fd, a, a_bytes) && write_all(fd, b, b_bytes);
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

// A note's name is one plain file name that no entry or temporary file can have.
bool note_name_ok(const std::string& name) {
  return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
         std::filesystem::path(name).extension() != kSuffix;
}

}  // namespace

RasterKey raster_key(std::string_view svg, int w, int h) {
  RasterKey k;
  k.hash[0] = hash64(svg.data(), svg.size(), 0x243f6a8885a308d3ull);
  k.hash[1] = hash64(svg.data(), svg.size(), 0x13198a2e03707344ull);
  k.bytes = svg.size();
  k.w = w;
  k.h = h;
  return k;
}

RasterCache::RasterCache(std::filesystem::path dir, uint64_t budget_bytes)
    : dir_(std::move(dir)), budget_(budget_bytes) {}

std::optional<std::filesystem::path> RasterCache::default_dir() {
  if (const char* e = std::getenv("LB_RASTER_CACHE")) {
    if (!*e) return std::nullopt;
    return std::filesystem::path(e);
  }
  // The XDG rules say a relative value is to be ignored.
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x && std::filesystem::path(x).is_absolute())
    return std::filesystem::path(x) / "lanebattle" / "pictures";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".cache" / "lanebattle" / "pictures";
  return std::nullopt;
}

std::filesystem::path RasterCache::entry_path(const RasterKey& k) const {
  char name[160];
  std::snprintf(name, sizeof name, "v%u-%u-%016llx%016llx-%llu-%dx%d%s", kFormatVersion, library_version(),
                static_cast<unsigned long long>(k.hash[0]), static_cast<unsigned long long>(k.hash[1]),
                static_cast<unsigned long long>(k.bytes), k.w, k.h, kSuffix);
  return dir_ / name;
}

SDL_Surface* RasterCache::load(const RasterKey& k) {
  if (k.w <= 0 || k.h <= 0) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  if (remembering_ && remembered_.size() < kRemembered &&
      std::find(remembered_.begin(), remembered_.end(), k) == remembered_.end())
    remembered_.push_back(k);
  for (auto it = preloaded_.begin(); it != preloaded_.end(); ++it)
    if (it->first == k) {
      SDL_Surface* s = it->second;
      preloaded_.erase(it);
      return s;
    }
  return load_entry(k);
}

SDL_Surface* RasterCache::load_entry(const RasterKey& k) {
  const std::filesystem::path path = entry_path(k);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    ++counters_.misses;
    return nullptr;
  }
  const size_t pixel_bytes = size_t(k.w) * size_t(k.h) * 4;
  SDL_Surface* s = nullptr;
  bool good = false;
  struct stat st {};
  Header hd{};
  if (::fstat(fd, &st) == 0 && uint64_t(st.st_size) == sizeof(Header) + pixel_bytes &&
      read_all(fd, &hd, sizeof hd) && std::memcmp(hd.magic, kMagic, sizeof kMagic) == 0 &&
      hd.version == kFormatVersion && hd.library == library_version() && hd.hash[0] == k.hash[0] &&
      hd.hash[1] == k.hash[1] && hd.bytes == k.bytes && hd.w == uint32_t(k.w) && hd.h == uint32_t(k.h) &&
      hd.zero == 0 && SDL_BYTESPERPIXEL(hd.format) == 4 && !SDL_ISPIXELFORMAT_FOURCC(hd.format)) {
    s = SDL_CreateRGBSurfaceWithFormat(0, k.w, k.h, 32, hd.format);
    if (s && s->pitch == k.w * 4 && read_all(fd, s->pixels, pixel_bytes) &&
        pixel_sum(s->pixels, pixel_bytes, hd.hash[0]) == hd.checksum)
      good = true;
  }
  // Recently used: kept longest. One read in the last minutes is recent enough, so a battle's
  // first frame writes no entry's time.
  if (good && st.st_mtime + kRecentSeconds < ::time(nullptr)) ::futimens(fd, nullptr);
  ::close(fd);
  if (!good) {
    // Short, damaged or another picture's: never drawn, and out of the way of its rewrite.
    if (s) SDL_FreeSurface(s);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    ++counters_.refused;
    return nullptr;
  }
  ++counters_.hits;
  return s;
}

std::optional<std::string> RasterCache::load_note(const std::string& name, size_t max_bytes) const {
  if (!note_name_ok(name)) return std::nullopt;
  std::lock_guard<std::mutex> lock(mutex_);
  int fd = ::open((dir_ / name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= max_bytes) {
    std::string read(size_t(st.st_size), '\0');
    if (read_all(fd, read.data(), read.size())) bytes = std::move(read);
  }
  ::close(fd);
  return bytes;
}

bool RasterCache::store_note(const std::string& name, std::string_view bytes) {
  if (!note_name_ok(name)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return make_dirs(dir_) && write_renamed(dir_ / name, bytes.data(), bytes.size(), nullptr, 0);
}

namespace {
constexpr const char* kFirstPictures = "first-frame-pictures";
constexpr char kKeysMagic[8] = {'L', 'B', 'K', 'E', 'Y', 'S', '0', '1'};
}  // namespace

void RasterCache::remember(bool on) {
  std::string note;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool was = remembering_;
    remembering_ = on;
    if (on || !was || remembered_ == last_remembered_) return;
    note.assign(kKeysMagic, sizeof kKeysMagic);
    for (const RasterKey& k : remembered_) note.append(reinterpret_cast<const char*>(&k), sizeof k);
    last_remembered_ = remembered_;
  }
  store_note(kFirstPictures, note);
}

void RasterCache::preload_remembered() {
  std::optional<std::string> note = load_note(kFirstPictures, sizeof kKeysMagic + kRemembered * sizeof(RasterKey));
  std::vector<RasterKey> keys;
  // A list of another version or cut short is no list.
  if (note && note->compare(0, sizeof kKeysMagic, kKeysMagic, sizeof kKeysMagic) == 0 &&
      (note->size() - sizeof kKeysMagic) % sizeof(RasterKey) == 0) {
    keys.resize((note->size() - sizeof kKeysMagic) / sizeof(RasterKey));
    std::memcpy(static_cast<void*>(keys.data()), note->data() + sizeof kKeysMagic, keys.size() * sizeof(RasterKey));
  }
  std::lock_guard<std::mutex> lock(mutex_);
  last_remembered_ = keys;
  for (const RasterKey& k : keys) {
    if (k.w <= 0 || k.h <= 0 || k.w > 16384 || k.h > 16384) continue;
    if (std::any_of(preloaded_.begin(), preloaded_.end(), [&](const auto& p) { return p.first == k; })) continue;
    if (SDL_Surface* s = load_entry(k)) preloaded_.push_back({k, s});
  }
}

void RasterCache::drop_preloaded() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [k, s] : preloaded_) SDL_FreeSurface(s);
  preloaded_.clear();
}

bool RasterCache::store(const RasterKey& k, SDL_Surface* s) {
  if (!s || s->w != k.w || s->h != k.h || s->format->BytesPerPixel != 4 || k.w <= 0 || k.h <= 0) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!make_dirs(dir_)) return false;
  const size_t row = size_t(k.w) * 4, pixel_bytes = row * size_t(k.h);
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  std::vector<unsigned char> packed;
  const unsigned char* px = static_cast<const unsigned char*>(s->pixels);
  if (size_t(s->pitch) != row) {
    packed.resize(pixel_bytes);
    for (int y = 0; y < k.h; ++y) std::memcpy(packed.data() + size_t(y) * row, px + size_t(y) * size_t(s->pitch), row);
    px = packed.data();
  }
  Header hd{};
  std::memcpy(hd.magic, kMagic, sizeof kMagic);
  hd.version = kFormatVersion;
  hd.library = library_version();
  hd.hash[0] = k.hash[0];
  hd.hash[1] = k.hash[1];
  hd.bytes = k.bytes;
  hd.w = uint32_t(k.w);
  hd.h = uint32_t(k.h);
  hd.format = s->format->format;
  hd.checksum = pixel_sum(px, pixel_bytes, k.hash[0]);

  evict(sizeof hd + pixel_bytes);
  const bool ok = write_renamed(entry_path(k), &hd, sizeof hd, px, pixel_bytes);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (!ok) return false;
  ++counters_.stored;
  if (used_) *used_ += sizeof hd + pixel_bytes;
  return true;
}

void RasterCache::evict(uint64_t incoming) {
  if (used_ && *used_ + incoming <= budget_) return;
  // Counted afresh from the folder: other games may have written to it meanwhile.
  struct Entry {
    std::filesystem::path path;
    std::filesystem::file_time_type time;
    uint64_t size;
  };
  std::vector<Entry> entries;
  uint64_t used = 0;
  std::error_code ec;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (auto it = std::filesystem::directory_iterator(dir_, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::error_code e2;
    const auto& p = it->path();
    auto t = it->last_write_time(e2);
    if (e2) continue;
    if (is_temp(p)) {
      // Left by a game that stopped mid-write; one still writing is far younger than this.
      if (now - t > std::chrono::minutes(10)) std::filesystem::remove(p, e2);
      continue;
    }
    if (!is_entry(p)) continue;
    uint64_t size = it->file_size(e2);
    if (e2) continue;
    entries.push_back({p, t, size});
    used += size;
  }
  if (used + incoming > budget_) {
    // Down to nine tenths of the budget, so the next stores need no scan.
    const uint64_t goal = budget_ / 10 * 9;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const Entry& e : entries) {
      if (used + incoming <= goal) break;
      std::error_code e3;
      if (std::filesystem::remove(e.path, e3)) {
        used -= e.size;
        ++counters_.evicted;
      }
    }
  }
  used_ = used;
}

SDL_Surface* rasterise_svg(std::string_view svg, int w, int h, RasterCache* cache) {
  if (w <= 0 || h <= 0) return nullptr;
  RasterKey key;
  if (cache) {
    key = raster_key(svg, w, h);
    if (SDL_Surface* s = cache->load(key)) return s;
  }
  // Kept per thread (the drawing thread and the renderer's worker), so a rasterisation
  // allocates no text once the largest picture has been through.
  thread_local std::string sized, tag;
  svg_at_size(svg, w, h, sized, tag);
  SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), int(sized.size()));
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (s && cache) cache->store(key, s);
  return s;
}

}  // namespace lb::desktop
