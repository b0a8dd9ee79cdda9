#pragma once
// Rasterised SVG pictures kept on disk between runs: a battle's first frame reads the
// pixels of its few hundred pictures back instead of rasterising every one again.
//
// An entry is one file, named by the SVG's content hash and byte size, the raster size and
// the format version (with the SVG library's version, whose rasteriser made the pixels).
// Its header repeats the whole key and carries a checksum of the pixels, so an entry that is
// short, damaged or made from other bytes is refused (and removed): a picture comes from a
// good entry or is rasterised again, never drawn from broken bytes. Entries are written to
// a temporary file and renamed into place, so two games at once or a crash mid-write leave
// either the whole entry or none. Past its budget the folder drops its least recently used
// entries (a hit refreshes an entry's time, one read in the last minutes counting as recent).
//
// Only the desktop game opens one (in the user's cache folder); screenshots, the headless
// simulation and the tests draw without it unless they hand one to the renderer.
// One cache may be used from two threads at once (the renderer rasterises on a worker).
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lb::desktop {

struct RasterKey {
  uint64_t hash[2] = {0, 0};  // two independent 64-bit hashes of the SVG's bytes
  uint64_t bytes = 0;         // the SVG's size
  int w = 0, h = 0;           // the raster's size
  bool operator==(const RasterKey&) const = default;
};
RasterKey raster_key(std::string_view svg, int w, int h);

class RasterCache {
 public:
  static constexpr uint64_t kDefaultBudget = 256ull << 20;

  // Entries live in `dir`, made (owner only) when the first entry is written.
  explicit RasterCache(std::filesystem::path dir, uint64_t budget_bytes = kDefaultBudget);
  ~RasterCache() { drop_preloaded(); }
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  // The desktop game's folder: $LB_RASTER_CACHE when set (set and empty: no cache), else
  // $XDG_CACHE_HOME/lanebattle/pictures (an absolute one), else ~/.cache/lanebattle/pictures.
  static std::optional<std::filesystem::path> default_dir();

  // The entry's pixels as a new surface in the format they were stored in, or null when
  // there is no good entry (a broken one is removed so the next store replaces it).
  SDL_Surface* load(const RasterKey& key);
  // Stores a 32-bit surface of the key's size; false when it cannot (the game goes on).
  bool store(const RasterKey& key, SDL_Surface* pixels);

  // A small file of the game's own beside the entries (never taken for an entry, evicted or
  // counted): its bytes, or nothing when it is missing, unreadable or longer than `max_bytes`.
  std::optional<std::string> load_note(const std::string& name, size_t max_bytes) const;
  // Written to a temporary file and renamed into place, as an entry is.
  bool store_note(const std::string& name, std::string_view bytes);

  // A start's first pictures. While remembering, the key of every picture asked for is kept
  // (each once, up to kRemembered); remember(false) writes them to a note when they are not
  // the ones the last start kept. preload_remembered() reads the last start's entries into
  // memory (on any thread, before the pictures are asked for), where load() takes them
  // first; drop_preloaded() frees those no one asked for.
  static constexpr size_t kRemembered = 64;
  void remember(bool on);
  void preload_remembered();
  void drop_preloaded();
  size_t preloaded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return preloaded_.size();
  }

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path entry_path(const RasterKey& key) const;

  struct Counters {
    long hits = 0, misses = 0, refused = 0, stored = 0, evicted = 0;
  };
  Counters counters() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return counters_;
  }

 private:
  void evict(uint64_t incoming);
  SDL_Surface* load_entry(const RasterKey& key);  // with mutex_ held

  std::filesystem::path dir_;
  uint64_t budget_;
  std::optional<uint64_t> used_;  // the entries' bytes on disk, counted at the first store
  Counters counters_;
  bool remembering_ = false;
  std::vector<RasterKey> remembered_, last_remembered_;
  std::vector<std::pair<RasterKey, SDL_Surface*>> preloaded_;
  mutable std::mutex mutex_;  // over the folder's entries, used_, counters_ and the first pictures
};

// `svg` rasterised at exactly w x h pixels (its own shape stretched to them), through
// `cache` when one is given: its pixels are those the rasteriser makes, hit or miss.
SDL_Surface* rasterise_svg(std::string_view svg, int w, int h, RasterCache* cache);

}  // namespace lb::desktop
