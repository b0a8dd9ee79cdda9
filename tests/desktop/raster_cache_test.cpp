// Rasterised pictures kept on disk between runs: exact pixels back, broken entries refused
// and rewritten, keys that tell content and sizes apart, a bounded folder, and the
// renderer drawing the same frame from the cache as without it.
#include "app/desktop/raster_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/renderer.h"
#include "desktop/pixels.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb::desktop {
namespace {

namespace fs = std::filesystem;

// Soft edges and half-transparent parts: every channel and alpha level matters.
const char* kBadge = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 40 30">
  <ellipse cx="20" cy="15" rx="18" ry="12" fill="#F0C020" fill-opacity="0.8" stroke="#301010" stroke-width="2"/>
  <circle cx="14" cy="12" r="4" fill="#FFFFFF" fill-opacity="0.7"/></svg>)svg";

// The same drawing in another colour, with the same number of bytes.
std::string recoloured(std::string svg) {
  size_t at = svg.find("#F0C020");
  svg.replace(at, 7, "#20C0F0");
  return svg;
}

struct TempCache {
  fs::path dir = fs::temp_directory_path() / ("lb_raster_" + std::to_string(getpid())) / "cache";
  TempCache() { fs::remove_all(dir.parent_path()); }
  ~TempCache() { fs::remove_all(dir.parent_path()); }
  std::vector<fs::path> entries() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
    return out;
  }
};

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
Surface own(SDL_Surface* s) { return Surface(s, &SDL_FreeSurface); }

// Byte-for-byte the same picture: size, pixel format and every row.
::testing::AssertionResult same_pixels(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b) return ::testing::AssertionFailure() << "a surface is missing";
  if (a->w != b->w || a->h != b->h || a->format->format != b->format->format)
    return ::testing::AssertionFailure() << a->w << "x" << a->h << " against " << b->w << "x" << b->h;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch, static_cast<char*>(b->pixels) + y * b->pitch,
                    size_t(a->w) * 4) != 0)
      return ::testing::AssertionFailure() << "row " << y << " differs";
  return ::testing::AssertionSuccess();
}

TEST(RasterCache, PixelsComeBackExactlyInThisRunAndTheNext) {
  TempCache t;
  Surface plain = own(rasterise_svg(kBadge, 37, 23, nullptr));
  ASSERT_TRUE(plain);
  {
    RasterCache c(t.dir);
    Surface first = own(rasterise_svg(kBadge, 37, 23, &c));
    EXPECT_TRUE(same_pixels(plain.get(), first.get()));
    EXPECT_EQ(c.counters().misses, 1);
    EXPECT_EQ(c.counters().stored, 1);
    Surface again = own(rasterise_svg(kBadge, 37, 23, &c));
    EXPECT_TRUE(same_pixels(plain.get(), again.get()));
    EXPECT_EQ(c.counters().hits, 1);
  }
  // A later run of the game: a new cache on the same folder.
  RasterCache next(t.dir);
  Surface later = own(next.load(raster_key(kBadge, 37, 23)));
  EXPECT_TRUE(same_pixels(plain.get(), later.get()));
  EXPECT_EQ(next.counters().hits, 1);
  EXPECT_EQ(next.counters().stored, 0);
}

TEST(RasterCache, KeysTellContentAndSizesApart) {
  TempCache t;
  RasterCache c(t.dir);
  const std::string other = recoloured(kBadge);
  ASSERT_EQ(other.size(), std::string(kBadge).size());
  Surface a = own(rasterise_svg(kBadge, 30, 20, &c));
  Surface wider = own(rasterise_svg(kBadge, 31, 20, &c));
  Surface taller = own(rasterise_svg(kBadge, 30, 21, &c));
  EXPECT_EQ(c.counters().misses, 3) << "each size is its own entry";
  EXPECT_EQ(t.entries().size(), 3u);
  // The file changed under the same name, to the same size: its old pixels must not come back.
  Surface b = own(rasterise_svg(other, 30, 20, &c));
  EXPECT_EQ(c.counters().misses, 4);
  EXPECT_EQ(c.counters().hits, 0);
  EXPECT_TRUE(same_pixels(b.get(), own(rasterise_svg(other, 30, 20, nullptr)).get()));
  EXPECT_FALSE(same_pixels(a.get(), b.get()));
  EXPECT_EQ(t.entries().size(), 4u);
  // One byte more (a trailing newline) is another file as well.
  own(rasterise_svg(std::string(kBadge) + "\n", 30, 20, &c));
  EXPECT_EQ(c.counters().misses, 5);
}

// Ways an entry goes bad on disk: a crash, a full disk, another program, a bit flipped.
struct Damage {
  const char* name;
  void (*apply)(const fs::path& entry);
};

void resize_to(const fs::path& p, uintmax_t n) { fs::resize_file(p, n); }
void flip_byte(const fs::path& p, std::streamoff at) {
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  f.seekg(at < 0 ? at : at, at < 0 ? std::ios::end : std::ios::beg);
  char c = 0;
  f.read(&c, 1);
  f.seekp(at < 0 ? at : at, at < 0 ? std::ios::end : std::ios::beg);
  c = char(c ^ 0x5A);
  f.write(&c, 1);
}

const Damage kDamages[] = {
    {"Empty", [](const fs::path& p) { resize_to(p, 0); }},
    {"CutInTheHeader", [](const fs::path& p) { resize_to(p, 20); }},
    {"CutInThePixels", [](const fs::path& p) { resize_to(p, fs::file_size(p) - 100); }},
    {"LongerThanItsPixels", [](const fs::path& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "xyz"; }},
    {"MagicDamaged", [](const fs::path& p) { flip_byte(p, 2); }},
    {"SizeInHeaderWrong", [](const fs::path& p) { flip_byte(p, 40); }},
    {"PixelFlipped", [](const fs::path& p) { flip_byte(p, 64 + 37 * 4 * 5 + 2); }},
    {"LastPixelFlipped", [](const fs::path& p) { flip_byte(p, -1); }},
    {"AnotherPicturesEntry",
     [](const fs::path& p) {
       // A whole good entry, but of other pixels, under this key's name.
       fs::path dir = p.parent_path();
       RasterCache c(dir);
       SDL_Surface* s = rasterise_svg(recoloured(kBadge), 37, 23, &c);
       SDL_FreeSurface(s);
       fs::rename(c.entry_path(raster_key(recoloured(kBadge), 37, 23)), p);
     }},
};

class BrokenEntry : public ::testing::TestWithParam<Damage> {};

TEST_P(BrokenEntry, IsRefusedAndRewrittenWithTheRightPixels) {
  TempCache t;
  Surface plain = own(rasterise_svg(kBadge, 37, 23, nullptr));
  const RasterKey key = raster_key(kBadge, 37, 23);
  {
    RasterCache c(t.dir);
    own(rasterise_svg(kBadge, 37, 23, &c));
  }
  RasterCache c(t.dir);
  const fs::path entry = c.entry_path(key);
  ASSERT_TRUE(fs::exists(entry));
  GetParam().apply(entry);
  EXPECT_EQ(c.load(key), nullptr) << "a broken entry is never drawn";
  EXPECT_EQ(c.counters().refused, 1);
  Surface redone = own(rasterise_svg(kBadge, 37, 23, &c));
  EXPECT_TRUE(same_pixels(plain.get(), redone.get()));
  EXPECT_EQ(c.counters().stored, 1) << "rasterised again and written back";
  Surface back = own(c.load(key));
  EXPECT_TRUE(same_pixels(plain.get(), back.get()));
  EXPECT_EQ(c.counters().hits, 1);
}

INSTANTIATE_TEST_SUITE_P(Damages, BrokenEntry, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

TEST(RasterCache, TheFolderIsTheOwnersAndLeavesNoTemporaryFiles) {
  TempCache t;
  RasterCache c(t.dir / "deeper");
  own(rasterise_svg(kBadge, 12, 9, &c));
  struct stat st {};
  ASSERT_EQ(::stat((t.dir / "deeper").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(t.dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "a parent the cache made is private too";
  auto files = std::vector<fs::path>();
  for (auto& e : fs::directory_iterator(t.dir / "deeper")) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u) << "only the entry: the temporary file was renamed into it";
  ASSERT_EQ(::stat(files[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A note is the game's own small file beside the entries: written whole and private, read
// back while it is no longer than asked, never taken for an entry nor evicted with them.
TEST(RasterCache, NotesSitBesideTheEntriesUntouched) {
  TempCache t;
  RasterCache c(t.dir, 64 + 20 * 20 * 4);  // room for one entry
  EXPECT_FALSE(c.load_note("list", 100)) << "none yet";
  ASSERT_TRUE(c.store_note("list", std::string("one\0two", 7)));
  EXPECT_EQ(c.load_note("list", 100), std::string("one\0two", 7));
  ASSERT_TRUE(c.store_note("list", "three"));
  EXPECT_EQ(c.load_note("list", 100), "three");
  EXPECT_FALSE(c.load_note("list", 4)) << "longer than asked";
  struct stat st {};
  ASSERT_EQ(::stat((t.dir / "list").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  for (const char* bad : {"", ".list", "a/b", "../list", "list.px"}) {
    EXPECT_FALSE(c.store_note(bad, "x")) << bad;
    EXPECT_FALSE(c.load_note(bad, 100)) << bad;
  }
  for (int w : {20, 21, 22}) own(rasterise_svg(kBadge, w, 20, &c));
  EXPECT_EQ(c.counters().evicted, 2);
  EXPECT_EQ(c.load_note("list", 100), "three");
  std::vector<std::string> names;
  for (const fs::path& e : t.entries()) names.push_back(e.filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names.size(), 2u) << "the note and the last entry, no temporary file";
  EXPECT_EQ(names.front(), "list");
}

// A start's first pictures: the keys asked for while remembering are kept, and the next
// start reads those entries ahead; each is then taken once, with the pixels a read in place
// gives, a damaged entry is still refused, and a damaged list reads ahead nothing.
TEST(RasterCache, TheFirstPicturesAreReadAheadByTheNextStart) {
  TempCache t;
  const std::string blue = recoloured(kBadge);
  {
    RasterCache c(t.dir);
    own(rasterise_svg(kBadge, 30, 20, &c));  // asked before: not the first frame's
    c.remember(true);
    own(rasterise_svg(kBadge, 40, 30, &c));
    own(rasterise_svg(blue, 40, 30, &c));
    own(rasterise_svg(kBadge, 40, 30, &c));  // asked twice: kept once
    c.remember(false);
    own(rasterise_svg(kBadge, 50, 30, &c));  // after the first frame
  }
  const fs::path note = t.dir / "first-frame-pictures";
  ASSERT_TRUE(fs::exists(note));
  const auto written = fs::last_write_time(note);
  {
    RasterCache c(t.dir);
    c.preload_remembered();
    EXPECT_EQ(c.preloaded(), 2u);
    const long hits = c.counters().hits;
    c.remember(true);
    Surface a = own(rasterise_svg(kBadge, 40, 30, &c)), b = own(rasterise_svg(blue, 40, 30, &c));
    EXPECT_EQ(c.preloaded(), 0u) << "each taken once";
    EXPECT_EQ(c.counters().hits, hits) << "no entry read again";
    EXPECT_TRUE(same_pixels(a.get(), own(rasterise_svg(kBadge, 40, 30, nullptr)).get()));
    EXPECT_TRUE(same_pixels(b.get(), own(rasterise_svg(blue, 40, 30, nullptr)).get()));
    c.remember(false);
  }
  EXPECT_EQ(fs::last_write_time(note), written) << "the same pictures: the list is not written again";
  {
    // A damaged entry is refused as it is read ahead, and drawn from its SVG.
    const fs::path entry = RasterCache(t.dir).entry_path(raster_key(blue, 40, 30));
    std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(100);
    f.put('\x55');
    f.close();
    RasterCache c(t.dir);
    c.preload_remembered();
    EXPECT_EQ(c.preloaded(), 1u);
    EXPECT_EQ(c.counters().refused, 1);
    EXPECT_TRUE(same_pixels(own(rasterise_svg(blue, 40, 30, &c)).get(), own(rasterise_svg(blue, 40, 30, nullptr)).get()));
    c.drop_preloaded();
    EXPECT_EQ(c.preloaded(), 0u);
  }
  std::string bytes;
  {
    std::ifstream in(note, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const std::string& damaged : {bytes.substr(0, bytes.size() - 5), "LBKEYS02" + bytes.substr(8), std::string()}) {
    std::ofstream(note, std::ios::binary | std::ios::trunc) << damaged;
    RasterCache c(t.dir);
    c.preload_remembered();
    EXPECT_EQ(c.preloaded(), 0u) << damaged.size() << " bytes";
  }
}

TEST(RasterCache, PastItsBudgetTheLeastRecentlyUsedEntriesGo) {
  TempCache t;
  const uint64_t entry_bytes = 64 + 20 * 20 * 4;
  const int sizes[] = {20, 21, 22, 23};  // w x 20, one entry each
  {
    RasterCache c(t.dir);
    for (int w : sizes) own(rasterise_svg(kBadge, w, 20, &c));
  }
  // Made an hour apart, oldest first; a temporary file of a game that crashed mid-write
  // long ago, and one of a game writing now.
  auto now = fs::file_time_type::clock::now();
  RasterCache probe(t.dir);
  for (int i = 0; i < 4; ++i)
    fs::last_write_time(probe.entry_path(raster_key(kBadge, sizes[i], 20)), now - std::chrono::hours(4 - i));
  std::ofstream(t.dir / ".stale.px.tmp.1.0") << "half";
  fs::last_write_time(t.dir / ".stale.px.tmp.1.0", now - std::chrono::hours(2));
  std::ofstream(t.dir / ".fresh.px.tmp.2.0") << "half";

  // Room for about five: reading the oldest makes it the most recent; writing two more
  // then drops the two least recently used (the second and third written).
  RasterCache c(t.dir, 5 * entry_bytes + 200);
  own(c.load(raster_key(kBadge, 20, 20)));
  ASSERT_EQ(c.counters().hits, 1);
  own(rasterise_svg(kBadge, 24, 20, &c));
  own(rasterise_svg(kBadge, 25, 20, &c));
  EXPECT_EQ(c.counters().evicted, 2);
  EXPECT_TRUE(fs::exists(c.entry_path(raster_key(kBadge, 20, 20)))) << "used just now";
  EXPECT_FALSE(fs::exists(c.entry_path(raster_key(kBadge, 21, 20))));
  EXPECT_FALSE(fs::exists(c.entry_path(raster_key(kBadge, 22, 20))));
  EXPECT_TRUE(fs::exists(c.entry_path(raster_key(kBadge, 23, 20))));
  EXPECT_TRUE(fs::exists(c.entry_path(raster_key(kBadge, 25, 20))));
  EXPECT_FALSE(fs::exists(t.dir / ".stale.px.tmp.1.0"));
  EXPECT_TRUE(fs::exists(t.dir / ".fresh.px.tmp.2.0")) << "another game may still be writing it";
  uint64_t total = 0;
  for (auto& e : fs::directory_iterator(t.dir))
    if (e.path().extension() == ".px") total += e.file_size();
  EXPECT_LE(total, 5 * entry_bytes + 200);
}

TEST(RasterCache, TwoGamesWritingAndReadingAtOnceNeverSeeABrokenEntry) {
  TempCache t;
  Surface plain = own(rasterise_svg(kBadge, 64, 48, nullptr));
  const RasterKey key = raster_key(kBadge, 64, 48);
  // Each writer stands for a game of its own, with its own cache on the shared folder.
  auto writer = [&] {
    RasterCache c(t.dir);
    for (int i = 0; i < 40; ++i) c.store(key, plain.get());
  };
  long bad = 0, seen = 0;
  std::thread w1(writer), w2(writer);
  {
    RasterCache reader(t.dir);
    for (int i = 0; i < 200; ++i)
      if (SDL_Surface* s = reader.load(key)) {
        ++seen;
        bad += !same_pixels(plain.get(), s);
        SDL_FreeSurface(s);
      }
    EXPECT_EQ(reader.counters().refused, 0) << "a reader only ever finds whole entries";
  }
  w1.join();
  w2.join();
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(t.entries().size(), 1u) << "one entry, no temporary files left";
  RasterCache after(t.dir);
  EXPECT_TRUE(same_pixels(plain.get(), own(after.load(key)).get()));
  (void)seen;
}

// ---- where the folder is ----

struct Env {
  std::string name;
  std::optional<std::string> old;
  Env(std::string n, const char* value) : name(std::move(n)) {
    if (const char* o = std::getenv(name.c_str())) old = o;
    value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
  }
  ~Env() { old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str()); }
};

struct FolderCase {
  const char* name;
  const char* override_;  // LB_RASTER_CACHE
  const char* xdg;        // XDG_CACHE_HOME
  const char* home;
  std::optional<std::string> expected;
};

const FolderCase kFolders[] = {
    {"XdgCacheHome", nullptr, "/x/cache", "/home/p", "/x/cache/lanebattle/pictures"},
    {"HomeWithoutXdg", nullptr, nullptr, "/home/p", "/home/p/.cache/lanebattle/pictures"},
    {"RelativeXdgIsIgnored", nullptr, "rel/cache", "/home/p", "/home/p/.cache/lanebattle/pictures"},
    {"OverrideWins", "/tmp/c", "/x/cache", "/home/p", "/tmp/c"},
    {"EmptyOverrideTurnsItOff", "", "/x/cache", "/home/p", std::nullopt},
    {"NowhereToPutIt", nullptr, nullptr, "", std::nullopt},
};

class CacheFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(CacheFolder, IsTheUsersCacheFolderUnlessOverridden) {
  const FolderCase& c = GetParam();
  Env a("LB_RASTER_CACHE", c.override_), b("XDG_CACHE_HOME", c.xdg), h("HOME", c.home);
  std::optional<fs::path> got = RasterCache::default_dir();
  ASSERT_EQ(got.has_value(), c.expected.has_value());
  if (got) {
    EXPECT_EQ(got->string(), *c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CacheFolder, ::testing::ValuesIn(kFolders),
                         [](const ::testing::TestParamInfo<FolderCase>& i) { return std::string(i.param.name); });

// ---- through the renderer ----

struct Drawn {
  fs::path svg_dir = fs::temp_directory_path() / ("lb_raster_art_" + std::to_string(getpid()));
  std::shared_ptr<Content> content = Content::empty();
  std::unique_ptr<World> w;
  Drawn() {
    fs::create_directories(svg_dir);
    std::ofstream(svg_dir / "badge.svg") << kBadge;
    content->add_pictures_json("pictures.json",
                               Json{{"徽", {{"size", {4, 3}}, {"file", (svg_dir / "badge.svg").string()}}}});
    content->finish();
    WorldOptions o;
    o.content = content;
    o.screen_w = 320;
    o.screen_h = 180;
    w = std::make_unique<World>(o);
    w->create("Main Camera")->add_component<Camera>();
    for (int i = 0; i < 3; ++i) {
      Object* p = w->create("徽");
      p->transform().set_position({-5.0f + 4.0f * float(i), 0.5f * float(i), 0});
      p->transform().set_local_scale({1.0f + 0.5f * float(i), 1.0f, 1});
      p->add_component<SpriteRenderer>()->picture = PictureRef{"徽", content->find_picture("徽")};
    }
  }
  ~Drawn() { fs::remove_all(svg_dir); }
  // One frame from a new renderer, as a game's first frame.
  std::string frame(RasterCache* cache) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    {
      Renderer renderer(r);
      renderer.set_raster_cache(cache);
      renderer.draw(*w);
      SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    Frame f(surf);
    return f.pixels_hash();
  }
};

TEST(RasterCache, AFirstFrameFromTheCacheIsTheFrameWithout) {
  TempCache t;
  Drawn d;
  const std::string without = d.frame(nullptr);
  RasterCache cold(t.dir);
  EXPECT_EQ(d.frame(&cold), without);
  EXPECT_EQ(cold.counters().stored, 3) << "three sizes drawn";
  RasterCache warm(t.dir);
  EXPECT_EQ(d.frame(&warm), without);
  EXPECT_EQ(warm.counters().hits, 3);
  EXPECT_EQ(warm.counters().misses, 0);
}

TEST(RasterCache, ScreenshotsLeaveTheUsersCacheFolderAlone) {
  TempCache t;
  Drawn d;
  Env x("XDG_CACHE_HOME", t.dir.c_str()), h("HOME", t.dir.c_str()), o("LB_RASTER_CACHE", nullptr);
  fs::create_directories(t.dir.parent_path());
  const fs::path shot = t.dir.parent_path() / "shot.png";
  ASSERT_TRUE(save_screenshot(*d.w, shot.string()));
  EXPECT_FALSE(fs::exists(t.dir / "lanebattle"));
  EXPECT_FALSE(fs::exists(t.dir / ".cache"));
}

}  // namespace
}  // namespace lb::desktop
