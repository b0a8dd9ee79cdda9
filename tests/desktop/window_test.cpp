// The window loop end to end on SDL's offscreen video driver: it loads the scene,
// runs frames, honours the game's quit request, keeps settings and writes its screenshot.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/cli.h"
#include "app/desktop/text.h"
#include "app/sim.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace lb::desktop {
namespace {

// Counts its frames, stores a setting, and asks the host to quit on a given frame.
class QuitAfter : public Component {
  LB_COMPONENT(QuitAfter)
 public:
  int frames = 0;  // 0: never
  static inline int seen = 0;
  static inline int screen_w = 0;
  static void reflect(TypeBuilder& b) { b.field("frames", &QuitAfter::frames); }
  void on_frame() override {
    ++seen;
    screen_w = world().screen_width();
    world().settings().set_int("窗口测试", seen);
    if (frames > 0 && seen == frames) world().host().quit();
  }
};
LB_REGISTER(QuitAfter)

// `picture_file`: an SVG the sprite is drawn from instead of its red placeholder.
std::shared_ptr<Content> fixture(int quit_after, const std::string& picture_file = {}) {
  auto c = Content::empty();
  Json pictures = Json::parse(R"({"图_红": {"shape": "rect", "color": [1, 0, 0], "size": [2, 2]}})");
  if (!picture_file.empty()) pictures["图_红"]["file"] = picture_file;
  c->add_pictures_json("pictures.json", pictures);
  Json scene = Json::parse(R"({
    "name": "窗口",
    "objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": {"Camera": {"size": 5}}},
      {"name": "红", "components": {"SpriteRenderer": {"picture": "图_红"}, "QuitAfter": {"frames": 0}}},
      {"name": "Canvas", "components": {"Canvas": {}}, "children": [
        {"name": "标题", "position": [0, 300], "components": {"Text": {"text": "窗口测试", "size": [400, 60], "font_size": 40}}}
      ]}
    ]
  })");
  scene["objects"][1]["components"]["QuitAfter"]["frames"] = quit_after;
  c->add_scene_json("窗口.json", scene);
  c->set_scene_list({"窗口"});
  c->finish();
  return c;
}

struct Session {
  // Per process: CTest runs these side by side.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lb_desktop_window_" + std::to_string(getpid()));
  std::filesystem::path shot = dir / "shot.png";
  app::SimOptions o;
  Session(int frames, int quit_after) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The window keeps its rasterised pictures here, never in the user's cache folder.
    setenv("LB_RASTER_CACHE", (dir / "raster").c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
    // SDL would load the system's GL driver through EGL (even behind a software renderer's
    // window surface), and that driver leaks its own allocations when unloaded: the leak
    // checker would fail the run for them. Under the sanitizers the window draws in software.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
#endif
    std::filesystem::remove_all(dir);
    QuitAfter::seen = 0;
    o.content = fixture(quit_after);
    o.frames = frames;
    o.screenshot = shot.string();
    o.data_dir = dir / "data";
  }
  ~Session() { std::filesystem::remove_all(dir); }
};

TEST(Window, RunsTheCountedFramesAndSavesTheLastOne) {
  Session r(5, 0);
  ASSERT_TRUE(app::play_fn()) << "the front end registers the play command";
  EXPECT_EQ(app::play_fn()(r.o), 0);
  EXPECT_EQ(QuitAfter::seen, 5);
  EXPECT_EQ(QuitAfter::screen_w, 1280);
  SDL_Surface* png = IMG_Load(r.shot.string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  ASSERT_EQ(s->w, 1280);
  ASSERT_EQ(s->h, 720);
  auto at = [&](int x, int y) {
    Uint8 cr, cg, cb;
    SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &cr, &cg, &cb);
    return std::array<int, 3>{cr, cg, cb};
  };
  EXPECT_EQ(at(640, 360), (std::array<int, 3>{255, 0, 0}));  // the sprite
  EXPECT_EQ(at(10, 700), (std::array<int, 3>{51, 77, 51}));   // the camera's background
  int ink = 0;  // the title over the top of the screen
  for (int y = 30; y < 90; ++y)
    for (int x = 440; x < 840; ++x) ink += at(x, y)[0] > 150;
  EXPECT_GT(ink, 200);
  SDL_FreeSurface(s);

  // Settings were opened in the data folder and written when the window closed.
  auto settings = Settings::open(r.dir / "data" / "settings.db");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->get_int("窗口测试"), 5);
}

TEST(Window, TheGameCanQuit) {
  Session r(600, 3);
  EXPECT_EQ(app::play_fn()(r.o), 0);
  EXPECT_EQ(QuitAfter::seen, 3);
  EXPECT_TRUE(std::filesystem::exists(r.shot));
}

TEST(Window, ACorruptSettingsFileIsKeptAsideAndTheGameStartsWithFreshOnes) {
  Session r(3, 0);
  const std::filesystem::path file = r.o.data_dir / "settings.db";
  std::filesystem::create_directories(r.o.data_dir);
  const std::string junk = "this is no database, whatever it once was";
  std::ofstream(file, std::ios::binary) << junk;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(app::play_fn()(r.o), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(QuitAfter::seen, 3);

  std::filesystem::path aside;
  for (auto& e : std::filesystem::directory_iterator(r.o.data_dir))
    if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) aside = e.path();
  ASSERT_FALSE(aside.empty()) << err;
  std::ifstream in(aside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
  // Said once, naming the file and where it went.
  size_t first = err.find(file.string() + "'");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find(file.string() + "'", first + 1), std::string::npos) << err;
  EXPECT_NE(err.find(aside.string()), std::string::npos) << err;
  // The game kept its settings in the fresh file.
  auto settings = Settings::open(file);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->get_int("窗口测试"), 3);
}

TEST(Window, PicturesAreKeptInTheCacheFolderAndABrokenEntryIsRewritten) {
  Session r(2, 0);
  std::filesystem::create_directories(r.dir);
  std::ofstream(r.dir / "green.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
                                      R"(<rect width="10" height="10" fill="#00FF00"/></svg>)";
  r.o.content = fixture(0, (r.dir / "green.svg").string());
  const std::filesystem::path cache = r.dir / "raster";
  EXPECT_EQ(app::play_fn()(r.o), 0);
  std::vector<std::filesystem::path> entries;
  for (auto& e : std::filesystem::directory_iterator(cache))
    if (e.path().extension() == ".px") entries.push_back(e.path());
  ASSERT_EQ(entries.size(), 1u) << "one picture at one size";
  EXPECT_TRUE(std::filesystem::exists(cache / "first-frame-pictures")) << "the next start reads it ahead";
  std::string good;
  {
    std::ifstream in(entries[0], std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Damaged pixels: the next run must not draw them (not even read ahead), and mends the entry.
  std::string bad = good;
  bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x77);
  std::ofstream(entries[0], std::ios::binary | std::ios::trunc) << bad;
  EXPECT_EQ(app::play_fn()(r.o), 0);
  std::ifstream in(entries[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good);
  SDL_Surface* png = IMG_Load(r.shot.string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  Uint8 cr, cg, cb;
  SDL_GetRGB(static_cast<Uint32*>(s->pixels)[360 * (s->pitch / 4) + 640], s->format, &cr, &cg, &cb);
  EXPECT_EQ((std::array<int, 3>{cr, cg, cb}), (std::array<int, 3>{0, 255, 0})) << "drawn from the SVG, not its placeholder";
  SDL_FreeSurface(s);
}

// The first frame's texts are kept in the cache folder; the next start makes them before
// its window is up and draws the same frames, and a damaged list is only a list to remake.
TEST(Window, TheFirstFramesTextsAreRememberedForTheNextStart) {
  Session r(3, 0);
  auto read = [](const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::filesystem::path note = r.dir / "raster" / "first-frame-texts";
  ASSERT_EQ(app::play_fn()(r.o), 0);
  const std::string kept = read(note), first_shot = read(r.shot);
  const std::vector<TextAsk> asks = decode_text_asks(kept);
  ASSERT_FALSE(asks.empty()) << "the title was drawn in the first frame";
  EXPECT_TRUE(std::any_of(asks.begin(), asks.end(), [](const TextAsk& a) { return !a.measure && !a.text.empty(); }));
  const auto written = std::filesystem::last_write_time(note);

  ASSERT_EQ(app::play_fn()(r.o), 0);
  EXPECT_EQ(read(r.shot), first_shot) << "the texts made ahead are the texts made in place";
  EXPECT_EQ(read(note), kept);
  EXPECT_EQ(std::filesystem::last_write_time(note), written) << "the same list is not written again";

  std::ofstream(note, std::ios::binary | std::ios::trunc) << kept.substr(0, kept.size() / 2);
  ASSERT_EQ(app::play_fn()(r.o), 0);
  EXPECT_EQ(read(r.shot), first_shot);
  EXPECT_EQ(read(note), kept) << "a damaged list is made again";
}

TEST(Window, AnUnknownLevelIsAnErrorNamingTheKnownOnes) {
  Session r(5, 0);
  r.o.level = "999";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(app::play_fn()(r.o), 2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no level '999' (known levels: none)"), std::string::npos) << err;
  EXPECT_EQ(QuitAfter::seen, 0);
}

TEST(Window, AnUnknownSceneIsAnError) {
  Session r(5, 0);
  r.o.scene = "没有这个场景";
  EXPECT_EQ(app::play_fn()(r.o), 2);
  EXPECT_EQ(QuitAfter::seen, 0);
}


// ---- starting from a content folder (the content loads while the window opens) ----

struct FolderStart {
  const char* name;
  bool broken;          // a scene file with a misspelt key
  const char* driver;   // SDL's video driver for the run; "none" opens no window
  int code;
  const char* err;      // what stderr must say; empty: nothing asked
};

class WindowFromFolder : public ::testing::TestWithParam<FolderStart> {};

TEST_P(WindowFromFolder, LoadsWhileTheWindowOpensAndBadContentOutranksAMissingWindow) {
  const FolderStart& c = GetParam();
  Session r(2, 0);
  r.o.content = nullptr;
  const std::filesystem::path dir = r.dir / "content";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "pictures.json") << R"({"图_红": {"shape": "rect", "color": [1, 0, 0], "size": [2, 2]}})";
  std::ofstream(dir / "scenes" / "index.json") << R"(["窗口"])";
  std::ofstream(dir / "scenes" / "窗口.json") << R"({"name": "窗口", "objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": {"Camera": {"size": 5}}},
    {"name": "红", )" << (c.broken ? R"("positon": [0, 0], )" : "")
                                              << R"("components": {"SpriteRenderer": {"picture": "图_红"}, "QuitAfter": {}}}]})";
  r.o.content_dir = dir;
  const char* was = SDL_getenv("SDL_VIDEODRIVER");
  const std::string before = was ? was : "";
  setenv("SDL_VIDEODRIVER", c.driver, 1);
  ::testing::internal::CaptureStderr();
  const int code = app::play_fn()(r.o);
  const std::string err = ::testing::internal::GetCapturedStderr();
  setenv("SDL_VIDEODRIVER", before.c_str(), 1);
  EXPECT_EQ(code, c.code) << err;
  EXPECT_NE(err.find(c.err), std::string::npos) << err;
  EXPECT_EQ(QuitAfter::seen, c.code == 0 ? 2 : 0);
  EXPECT_EQ(std::filesystem::exists(r.shot), c.code == 0);
  // Nothing is stored for a start that the content stopped.
  EXPECT_EQ(std::filesystem::exists(r.o.data_dir / "settings.db"), !c.broken);
}

const FolderStart kFolderStarts[] = {
    {"Sound", false, "offscreen", 0, ""},
    {"Broken", true, "offscreen", 2, "窗口.json: 红: 'positon': unknown key"},
    {"NoWindow", false, "none", 3, "cannot open a window"},
    {"BrokenAndNoWindow", true, "none", 2, "窗口.json: 红: 'positon': unknown key"},
};
INSTANTIATE_TEST_SUITE_P(Starts, WindowFromFolder, ::testing::ValuesIn(kFolderStarts),
                         [](const ::testing::TestParamInfo<FolderStart>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace lb::desktop
