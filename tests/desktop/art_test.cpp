// Drawn art: SVG pictures rasterised at the size they land, units drawn from their
// files, clips that move their slots, the fitted view and the screens' way back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/desktop/renderer.h"
#include "desktop/pixels.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb::desktop {
namespace {

namespace fs = std::filesystem;

Rgb hex(unsigned v) { return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}; }
Rgb rgb(Color c) { return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))}; }

// ---- pictures from files, in a small world of our own ----

struct TempDir {
  fs::path dir = fs::temp_directory_path() / ("lb_art_" + std::to_string(getpid()));
  TempDir() { fs::create_directories(dir); }
  ~TempDir() { fs::remove_all(dir); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
};

// Left half red, right half blue, on a 40 x 20 drawing.
const char* kHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <rect x="0" y="0" width="20" height="20" fill="#FF0000"/><rect x="20" y="0" width="20" height="20" fill="#0000FF"/></svg>)";

struct Small {
  TempDir tmp;
  std::shared_ptr<Content> content = Content::empty();
  std::unique_ptr<World> w;
  // 320 x 180 with a camera of size 5: 18 px a unit, the origin at (160, 90).
  explicit Small(const Json& pictures, const Json& armature = Json(), const Json& scene = Json()) {
    content->add_pictures_json("pictures.json", pictures);
    if (!armature.is_null()) content->add_armature_json("arm.json", armature);
    if (!scene.is_null()) content->add_scene_json("scene.json", scene);
    content->finish();
    WorldOptions o;
    o.content = content;
    o.screen_w = 320;
    o.screen_h = 180;
    w = std::make_unique<World>(o);
    w->create("Main Camera")->add_component<Camera>();
  }
  SpriteRenderer* sprite(const std::string& picture, Vec3 pos, Vec3 scale = {1, 1, 1}) {
    Object* o = w->create(picture);
    o->transform().set_position(pos);
    o->transform().set_local_scale(scale);
    auto* s = o->add_component<SpriteRenderer>();
    s->picture = PictureRef{picture, content->find_picture(picture)};
    return s;
  }
};

TEST(Art, SvgPicturesAreRasterisedAtTheSizeTheyLandAndKeptPerSize) {
  TempDir t;
  std::string halves = t.write("halves.svg", kHalves);
  // The placeholder's colour (green) must not show: a file brings its own colours.
  Small s(Json{{"半", {{"size", {4, 2}}, {"file", halves}, {"color", {0, 1, 0}}}}});
  s.sprite("半", {0, 0});
  // Stretched twice as tall: rasterised again at that size, still crisp halves.
  s.sprite("半", {0, -3}, {1, 2, 1});
  SDL_Renderer* r = nullptr;
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888);
  r = SDL_CreateSoftwareRenderer(surf);
  ASSERT_NE(r, nullptr);
  {
    Renderer renderer(r);
    ArtCounters before = art_counters();
    renderer.draw(*s.w);
    ArtCounters mid = art_counters();
    EXPECT_EQ(mid.files_read - before.files_read, 1) << "one file read once for both sizes";
    EXPECT_EQ(mid.rasterised - before.rasterised, 2) << "two sizes, two rasters";
    EXPECT_EQ(renderer.art_textures(), 2u);
    renderer.draw(*s.w);
    EXPECT_EQ(art_counters().rasterised, mid.rasterised) << "drawn again at the same sizes: from the cache";
    SDL_RenderPresent(r);
    Frame px(surf);
    surf = nullptr;  // the frame frees it
    // 4 x 2 units = 72 x 36 px centred at (160, 90): red left, blue right, and nothing green.
    EXPECT_TRUE(near(px.at(140, 90), {255, 0, 0}));
    EXPECT_TRUE(near(px.at(180, 90), {0, 0, 255}));
    EXPECT_EQ(px.matching(0, 0, 320, 180, {0, 255, 0}, 40), 0);
    // The tall copy at y -3 spans 72 px from y 108 to 180 (clipped), both halves full height.
    EXPECT_TRUE(near(px.at(140, 170), {255, 0, 0}));
    EXPECT_TRUE(near(px.at(180, 120), {0, 0, 255}));
  }
  SDL_DestroyRenderer(r);
}

// A picture drawn at a few sizes in turn in one frame (the copies of one kind's part in units at
// different scales) lands as if each size were a picture of its own: the picture's memo, which
// holds its last two sizes, hands each copy its own size's texture.
TEST(Art, APictureDrawnAtSizesInTurnTakesEachSizesOwnTexture) {
  TempDir t;
  std::string stripes = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">";
  for (int x = 0; x < 40; x += 4) stripes += "<rect x=\"" + std::to_string(x) + "\" y=\"0\" width=\"2\" height=\"20\" fill=\"#FF0000\"/>";
  stripes = t.write("stripes.svg", stripes + "</svg>");
  const float scales[] = {1, 1.6f, 0.6f};
  const struct Case {
    const char* name;
    std::vector<int> sizes;  // into scales, in drawing order
  } cases[] = {
      {"two in turn", {0, 1, 0, 1, 0, 1}},
      {"three in turn", {0, 1, 2, 0, 1, 2}},
      {"back and forth", {0, 0, 1, 1, 0, 2, 1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // One picture at every size, and the same file as a picture a size.
    Json pictures{{"纹", {{"size", {2, 1}}, {"file", stripes}}}};
    for (int i = 0; i < 3; ++i) pictures["纹" + std::to_string(i)] = {{"size", {2, 1}}, {"file", stripes}};
    Small shared(pictures), apart(pictures);
    for (size_t n = 0; n < k.sizes.size(); ++n) {
      const Vec3 at{-7.0f + 4.0f * float(n % 4), n < 4 ? 2.5f : -2.5f, 0};
      const float sc = scales[k.sizes[n]];
      shared.sprite("纹", at, {sc, sc, 1});
      apart.sprite("纹" + std::to_string(k.sizes[n]), at, {sc, sc, 1});
    }
    Frame a(render_offscreen(*shared.w)), b(render_offscreen(*apart.w));
    ASSERT_TRUE(a.ok() && b.ok());
    int differing = 0;
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 320; ++x) {
        const Rgb p = a.at(x, y), q = b.at(x, y);
        differing += p.r != q.r || p.g != q.g || p.b != q.b;
      }
    EXPECT_EQ(differing, 0);
  }
}

// An armature kind of one slot showing 甲 (red) or 乙 (blue), 2 x 2 units: 36 px a side at scale 1.
struct Swapping {
  TempDir files;
  Small small{pictures(files), Json::parse(R"({"name": "骨骼_换", "slots": [{"name": "身", "displays": ["甲", "乙"]}],
      "clips": [{"name": "idle", "duration": 1, "play_count": 0}]})")};
  std::unique_ptr<World>& w = small.w;
  static Json pictures(const TempDir& t) {
    auto solid = [&](const char* name, const char* fill) {
      return t.write(name, std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)") +
                               R"(<rect width="20" height="20" fill=")" + fill + R"("/></svg>)");
    };
    return Json{{"甲", {{"size", {2, 2}}, {"file", solid("red.svg", "#FF0000")}}},
                {"乙", {{"size", {2, 2}}, {"file", solid("blue.svg", "#0000FF")}}}};
  }
  Armature* unit(Vec3 at, int display = 0) {
    Object* o = w->create("单位");
    o->transform().set_position(at);
    auto* a = o->add_component<Armature>();
    a->armature = ArmatureRef{"骨骼_换", small.content->find_armature("骨骼_换")};
    EXPECT_TRUE(a->play("idle"));
    if (display) a->set_display_index("身", display);
    return a;
  }
};

TEST(Art, AnArmaturesFirstSightReadsEveryDisplaysFileAndASwapDrawsTheOneReadEarly) {
  Swapping s;
  World& w = *s.w;
  Armature* a = s.unit({0, 0});
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
  ASSERT_NE(r, nullptr);
  {
    Renderer renderer(r);
    renderer.set_exact(true);
    const ArtCounters before = art_counters();
    renderer.draw(w);
    const ArtCounters first = art_counters();
    EXPECT_EQ(first.files_read - before.files_read, 2) << "the shown display's file and the hidden one's";
    SDL_RenderPresent(r);
    EXPECT_TRUE(near(Frame(SDL_DuplicateSurface(surf)).at(160, 80), {255, 0, 0}, 8));
    a->set_display_index("身", 1);
    renderer.draw(w);
    EXPECT_EQ(art_counters().files_read, first.files_read) << "swapping displays reads nothing more";
    SDL_RenderPresent(r);
    Frame px(surf);
    surf = nullptr;
    EXPECT_TRUE(near(px.at(160, 80), {0, 0, 255}, 8)) << "the display read early is the one drawn";
  }
  SDL_DestroyRenderer(r);
}

TEST(Art, APictureWhoseFileFailsKeepsItsPlaceholder) {
  TempDir t;
  std::string broken = t.write("broken.svg", "this is not a drawing");
  Json pics = {{"坏", {{"size", {2, 2}}, {"file", broken}, {"color", {0, 1, 0}}}},
               {"无", {{"size", {2, 2}}, {"file", (t.dir / "gone.svg").string()}, {"color", {1, 0, 0}}}}};
  Small s(pics);
  s.sprite("坏", {-3, 0});
  s.sprite("无", {3, 0});
  Frame px(render_offscreen(*s.w));
  EXPECT_TRUE(near(px.at(160 - 54, 90), {0, 255, 0}));
  EXPECT_TRUE(near(px.at(160 + 54, 90), {255, 0, 0}));
}

// ---- a new size drawn from a kept one while its own is rasterised ----

// Red over the left 40%, blue over the rest: rasterised small, the edge falls inside a pixel
// that mixes both, which a copy scaled up from it spreads into a wide purple band.
const char* kEdge = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <rect x="0" y="0" width="16" height="20" fill="#FF0000"/><rect x="16" y="0" width="24" height="20" fill="#0000FF"/></svg>)";

// An offscreen software target drawn frame by frame by one renderer.
struct Target {
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surf);
  ~Target() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surf);
  }
  void draw(Renderer& r, World& w) {
    r.draw(w);
    SDL_RenderPresent(sdl);
  }
  Rgb at(int x, int y) const {
    Uint8 r, g, b;
    SDL_GetRGB(static_cast<const Uint32*>(surf->pixels)[y * (surf->pitch / 4) + x], surf->format, &r, &g, &b);
    return {r, g, b};
  }
  // Pixels of row y in [x0, x1) that mix red and blue (neither side's own colour).
  int mixed(int y, int x0, int x1) const {
    int n = 0;
    for (int x = x0; x < x1; ++x) {
      Rgb c = at(x, y);
      n += c.r > 50 && c.b > 50;
    }
    return n;
  }
};

TEST(Art, ANewSizeIsDrawnFromAKeptOneUntilItsOwnIsRasterisedUnlessDrawingExactly) {
  for (bool exact : {false, true}) {
    SCOPED_TRACE(exact ? "exact" : "from kept sizes");
    TempDir t;  // the world's own folder is the same one, gone with it
    std::string edge = t.write("edge.svg", kEdge);
    Small s(Json{{"边", {{"size", {4, 2}}, {"file", edge}}}});
    // 4 x 2 units at an eighth: 9 x 5 px, the edge inside the fourth pixel.
    SpriteRenderer* sp = s.sprite("边", {0, 0}, {0.125f, 0.125f, 1});
    Target tg;
    Renderer r(tg.sdl);
    r.set_exact(exact);
    tg.draw(r, *s.w);
    EXPECT_EQ(r.art_textures(), 1u) << "the first size of a picture is rasterised at once";
    // Full size, 72 x 36 px centred at (160, 90).
    sp->transform().set_local_scale({1, 1, 1});
    ArtCounters before = art_counters();
    tg.draw(r, *s.w);
    const int first = tg.mixed(90, 124, 196);
    EXPECT_TRUE(near(tg.at(128, 90), {255, 0, 0}, 8) && near(tg.at(192, 90), {0, 0, 255}, 8)) << "drawn at the new size";
    if (exact) {
      EXPECT_LE(first, 2) << "rasterised at its own size at once: a sharp edge";
      EXPECT_EQ(art_counters().stand_ins, before.stand_ins);
      EXPECT_EQ(art_counters().rasterised, before.rasterised + 1);
      EXPECT_EQ(r.pictures_waiting(), 0u);
      continue;
    }
    EXPECT_GE(first, 5) << "the small raster scaled up blurs its edge";
    EXPECT_EQ(art_counters().stand_ins, before.stand_ins + 1);
    EXPECT_EQ(art_counters().rasterised, before.rasterised) << "not rasterised on the drawing thread";
    EXPECT_EQ(r.pictures_waiting(), 1u);
    r.finish_pictures();
    EXPECT_EQ(r.pictures_waiting(), 0u);
    EXPECT_EQ(art_counters().rasterised, before.rasterised + 1);
    EXPECT_EQ(r.art_textures(), 2u);
    tg.draw(r, *s.w);
    EXPECT_LE(tg.mixed(90, 124, 196), 2) << "its own size once made: a sharp edge";
    EXPECT_EQ(art_counters().stand_ins, before.stand_ins + 1);
  }
}

// At a kind's first sight the display it does not show is rasterised by the worker at the
// slot's size: a later swap draws those pixels, at their own size, with no stand-in; a swap
// at another size, or to a display drawn before its pixels came, is drawn as without them.
TEST(Art, AKindsHiddenDisplaysAreMadeAheadAndDrawnOnlyAtTheirOwnSize) {
  struct Case {
    const char* name;
    float scale_at_swap;  // the unit's scale when it swaps to 乙
    bool shown_at_once;   // a second unit shows 乙 from the first frame
    long made_ahead;      // sizes drawn from the worker's pixels
    long made;            // textures made in all
    int blue;             // blue pixels after the swap
  };
  const Case cases[] = {
      {"swapped at the size it was seen at", 1, false, 1, 2, 36 * 36},
      {"swapped at another size", 2, false, 0, 2, 72 * 72},
      {"drawn before its pixels came", 1, true, 0, 2, 2 * 36 * 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Swapping s;
    Armature* a = s.unit({0, 0});
    if (c.shown_at_once) s.unit({5, 0}, 1);
    Target tg;
    Renderer r(tg.sdl);
    r.set_exact(false);
    const ArtCounters before = art_counters();
    tg.draw(r, *s.w);
    r.finish_pictures();  // the hidden display's pixels are in
    EXPECT_EQ(r.pictures_waiting(), 0u);
    a->set_display_index("身", 1);
    a->transform().set_local_scale({c.scale_at_swap, c.scale_at_swap, 1});
    tg.draw(r, *s.w);
    const ArtCounters after = art_counters();
    EXPECT_EQ(after.made_ahead - before.made_ahead, c.made_ahead);
    EXPECT_EQ(after.rasterised - before.rasterised, c.made);
    EXPECT_EQ(after.stand_ins, before.stand_ins) << "乙 had no size kept: drawn at its own";
    EXPECT_EQ(r.art_textures(), size_t(c.made));
    Frame px(SDL_DuplicateSurface(tg.surf));
    EXPECT_NEAR(px.matching(0, 0, 320, 180, {0, 0, 255}, 8), c.blue, c.blue / 10);
    EXPECT_EQ(px.matching(0, 0, 320, 180, {255, 0, 0}, 8), 0) << "nothing of 甲 left";
  }
}

TEST(Art, DrawingExactlyAsksNothingAhead) {
  Swapping s;
  s.unit({0, 0});
  Target tg;
  Renderer r(tg.sdl);
  r.set_exact(true);
  tg.draw(r, *s.w);
  EXPECT_EQ(r.pictures_waiting(), 0u);
}

TEST(Art, ASizeDrawnInOneFrameOnlyIsNeverRasterised) {
  TempDir t;
  std::string edge = t.write("edge.svg", kEdge);
  Small s(Json{{"边", {{"size", {4, 2}}, {"file", edge}}}});
  SpriteRenderer* sp = s.sprite("边", {0, 0}, {0.125f, 0.125f, 1});
  Target tg;
  Renderer r(tg.sdl);
  r.set_exact(false);
  tg.draw(r, *s.w);
  const ArtCounters before = art_counters();
  // A part passing through a size: one frame at full size, then back.
  sp->transform().set_local_scale({1, 1, 1});
  tg.draw(r, *s.w);
  sp->transform().set_local_scale({0.125f, 0.125f, 1});
  for (int f = 0; f < 3; ++f) tg.draw(r, *s.w);
  EXPECT_EQ(art_counters().stand_ins, before.stand_ins + 1);
  EXPECT_EQ(r.pictures_waiting(), 0u) << "the passing size left the queue";
  r.finish_pictures();
  EXPECT_EQ(art_counters().rasterised, before.rasterised);
  EXPECT_EQ(r.art_textures(), 1u);
}

// Over budget, the textures not drawn in the frame go first: one drawn again in it is kept,
// though it was made before the one evicted, and found twice in the frame it counts once.
TEST(Art, OverBudgetTheSizesNotDrawnInTheFrameGoFirst) {
  TempDir t;
  std::string halves = t.write("halves.svg", kHalves);
  Json pictures = Json::object();
  for (const char* name : {"甲", "乙", "丙"}) pictures[name] = Json{{"size", {2, 2}}, {"file", halves}};
  Small s(pictures);
  SpriteRenderer* second = s.sprite("乙", {-2, 0});
  SpriteRenderer* second_again = s.sprite("乙", {2, 0});
  SpriteRenderer* first = s.sprite("甲", {0, 2});
  SpriteRenderer* third = s.sprite("丙", {0, -2});
  third->enabled = false;
  Target tg;
  Renderer r(tg.sdl);
  // Room for two of the three pictures' textures (about 40 px a side each).
  r.set_art_budget(15000);
  tg.draw(r, *s.w);
  ASSERT_EQ(r.art_textures(), 2u) << "乙 made first, then 甲";
  // 乙 drawn again (twice) and 丙 new: 甲, not drawn, makes the room.
  first->enabled = false;
  third->enabled = true;
  ArtCounters before = art_counters();
  tg.draw(r, *s.w);
  EXPECT_EQ(art_counters().rasterised, before.rasterised + 1) << "丙 alone made";
  EXPECT_EQ(r.art_textures(), 2u);
  second_again->enabled = false;
  tg.draw(r, *s.w);
  EXPECT_EQ(art_counters().rasterised, before.rasterised + 1) << "乙 and 丙 still kept";
}

TEST(Art, AQueuedSizeOfAPictureEvictedMeanwhileIsDropped) {
  TempDir t;
  std::string edge = t.write("edge.svg", kEdge), halves = t.write("halves.svg", kHalves);
  Small s(Json{{"边", {{"size", {4, 2}}, {"file", edge}}}, {"大", {{"size", {8, 8}}, {"file", halves}}}});
  SpriteRenderer* a = s.sprite("边", {0, 0}, {0.125f, 0.125f, 1});
  SpriteRenderer* big = s.sprite("大", {0, 0});
  big->enabled = false;
  Target tg;
  Renderer r(tg.sdl);
  r.set_exact(false);
  // Room for the small picture's sizes, not for the big one (144 px a side) beside them.
  r.set_art_budget(20000);
  tg.draw(r, *s.w);
  // The small picture's new size is drawn from its kept one and queued; the big picture,
  // drawn after it, is made at once and pushes every other texture out.
  a->transform().set_local_scale({1, 1, 1});
  big->enabled = true;
  ArtCounters before = art_counters();
  tg.draw(r, *s.w);
  EXPECT_EQ(art_counters().stand_ins, before.stand_ins + 1);
  EXPECT_EQ(r.art_textures(), 1u);
  r.finish_pictures();
  EXPECT_EQ(art_counters().rasterised, before.rasterised + 1) << "only the big picture made a texture";
  EXPECT_EQ(r.art_textures(), 1u);
  // Drawn again alone, the small picture has no size kept: rasterised at once, exactly.
  big->enabled = false;
  tg.draw(r, *s.w);
  EXPECT_EQ(art_counters().stand_ins, before.stand_ins + 1);
  EXPECT_EQ(art_counters().rasterised, before.rasterised + 2);
  EXPECT_LE(tg.mixed(90, 124, 196), 2);
}

// Past a scene's first frames a picture with no size kept (first seen, or its sizes all
// pushed out) is not rasterised on the drawing thread: its copies wait a frame for the
// worker. Drawing exactly, or in a scene's first frames, still makes it at once.
TEST(Art, PastASceneOpeningAPictureWithNoSizeKeptWaitsForTheWorker) {
  struct Case {
    const char* name;
    bool exact;
    bool dropped;      // 乙 drawn first, then pushed out of the budget by 大
    bool load_scene;   // a scene showing 乙 loaded past the opening
    long at_once;      // 乙's sizes rasterised on the drawing thread when it shows again
  };
  const Case cases[] = {
      {"first seen", false, false, false, 0},
      {"its sizes all pushed out", false, true, false, 0},
      {"drawing exactly", true, false, false, 1},
      {"a scene just loaded", false, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    std::string blue = t.write("blue.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"
        viewBox="0 0 20 20"><rect width="20" height="20" fill="#0000FF"/></svg>)");
    std::string halves = t.write("halves.svg", kHalves);
    Json scene = Json::parse(R"({"name": "场", "objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": {"Camera": {"size": 5}}},
        {"name": "乙", "components": {"SpriteRenderer": {"picture": "乙"}}}]})");
    Small s(Json{{"乙", {{"size", {2, 2}}, {"file", blue}}}, {"大", {{"size", {8, 8}}, {"file", halves}}}}, Json(), scene);
    SpriteRenderer* b = s.sprite("乙", {0, 0});
    SpriteRenderer* big = s.sprite("大", {0, 0});
    b->enabled = c.dropped;
    big->enabled = false;
    Target tg;
    Renderer r(tg.sdl);
    r.set_exact(c.exact);
    // Room for 乙 (36 px a side), not for 大 (144 px) beside it.
    r.set_art_budget(20000);
    tg.draw(r, *s.w);
    if (c.dropped) {
      b->enabled = false;
      big->enabled = true;
    }
    for (uint64_t f = 1; f < Renderer::kOpeningFrames; ++f) tg.draw(r, *s.w);
    if (c.dropped) ASSERT_EQ(r.art_textures(), 1u) << "大 alone kept";
    big->enabled = false;
    b->enabled = true;
    if (c.load_scene) s.w->load_scene_now("场");
    const ArtCounters before = art_counters();
    tg.draw(r, *s.w);
    const ArtCounters after = art_counters();
    const int blue_px = Frame(SDL_DuplicateSurface(tg.surf)).matching(0, 0, 320, 180, {0, 0, 255}, 8);
    EXPECT_EQ(after.at_once - before.at_once, c.at_once);
    EXPECT_EQ(after.stand_ins, before.stand_ins);
    if (c.at_once) {
      EXPECT_NEAR(blue_px, 36 * 36, 80) << "drawn at once";
      EXPECT_EQ(after.waits, before.waits);
      continue;
    }
    EXPECT_EQ(blue_px, 0) << "not drawn in the frame that first wanted it";
    EXPECT_EQ(after.waits - before.waits, 1);
    EXPECT_EQ(r.pictures_waiting(), 1u);
    r.finish_pictures();
    tg.draw(r, *s.w);
    EXPECT_EQ(art_counters().at_once, before.at_once);
    EXPECT_EQ(art_counters().rasterised - before.rasterised, 1) << "made once, by the worker";
    EXPECT_EQ(art_counters().waits - before.waits, 1);
    EXPECT_NEAR(Frame(SDL_DuplicateSurface(tg.surf)).matching(0, 0, 320, 180, {0, 0, 255}, 8), 36 * 36, 80)
        << "drawn at its own size once made";
  }
}

TEST(Art, APictureCarriesItsOwnWordsOverItsArt) {
  TempDir t;
  std::string plain = t.write("plain.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"
      viewBox="0 0 40 20"><rect x="0" y="0" width="40" height="20" fill="#0000FF"/></svg>)");
  Small s(Json{{"字", {{"size", {8, 4}}, {"file", plain}, {"text", "开始"}, {"text_color", {1, 1, 0}}}},
               {"空", {{"size", {8, 4}}, {"file", plain}}}});
  s.sprite("字", {0, 2.2f});
  s.sprite("空", {0, -2.2f});
  Frame px(render_offscreen(*s.w));
  // Yellow words on the upper one only (each spans 144 x 72 px).
  EXPECT_GT(px.matching(88, 14, 232, 86, {255, 255, 0}, 60), 60);
  EXPECT_EQ(px.matching(88, 94, 232, 166, {255, 255, 0}, 60), 0);
}

// ---- the shipped game ----

struct Shipped {
  std::shared_ptr<const Content> content = Content::load(Content::default_dir());
  std::unique_ptr<Settings> settings = Settings::in_memory();
  std::unique_ptr<World> w;
  explicit Shipped(const std::string& scene, const std::string& level = "") {
    if (!level.empty()) settings->set_string("关卡", level);
    WorldOptions o;
    o.content = content;
    o.settings = settings.get();
    w = std::make_unique<World>(o);
    w->load_scene_now(scene);
    w->step();
  }
  Frame render() { return Frame(render_offscreen(*w)); }
  Vec2 screen(Vec2 world) const { return Camera::main_camera(*w)->world_to_screen(world, w->screen_width(), w->screen_height()); }
};

TEST(Art, ABattleFrameDrawsEachUnitFromItsDrawing) {
  // Each unit stands in an empty cell; its box on screen must show a colour of its
  // drawing and none of its placeholder's.
  struct Case {
    const char* tmpl;
    Vec2 at;
    bool faces_left;
    unsigned drawn;     // a colour of its file
    Color placeholder;  // a placeholder colour of one of its parts
  } cases[] = {
      {"Obj_豌豆射手", {-4.2f, 1.5f}, false, 0x5BAA3A, {0.35f, 0.8f, 0.25f, 1}},
      {"Obj_普通僵尸", {4.2f, 1.5f}, true, 0x6B5A48, {0.45f, 0.4f, 0.35f, 1}},
      {"Obj_普通小鬼", {4.2f, -3.5f}, true, 0xA7B98A, {0.5f, 0.35f, 0.3f, 1}},
      {"Obj_路障", {-4.2f, -3.5f}, false, 0xF28C28, {1.0f, 0.5f, 0.1f, 1}},
      {"Obj_墓碑", {0, -1.0f}, false, 0x9A9AA6, {0.55f, 0.55f, 0.6f, 1}},
      {"Obj_Z科技旗帜", {0, 4.0f}, false, 0x4E86C9, {0.2f, 0.6f, 0.9f, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tmpl);
    Shipped g("场景_关卡_前院白天", "1");
    g.w->find("Canvas/选卡面板")->set_active(false);  // the card chooser covers the middle of the field
    const Template* t = g.content->find_template(k.tmpl);
    ASSERT_NE(t, nullptr);
    Object* u = g.w->instantiate(t, {k.at.x, k.at.y, 0});
    ASSERT_NE(u, nullptr);
    if (k.faces_left) u->transform().set_local_scale({-1, 1, 1});
    g.w->step();
    ArtCounters before = art_counters();
    Frame px = g.render();
    EXPECT_GT(art_counters().files_read, before.files_read);
    Vec2 foot = g.screen(k.at), head = g.screen({k.at.x, k.at.y + 2.3f});
    int x0 = int(foot.x) - 50, x1 = int(foot.x) + 50, y0 = int(head.y), y1 = int(foot.y) + 4;
    int drawn = px.matching(x0, y0, x1, y1, hex(k.drawn), 8);
    EXPECT_GT(drawn, 30);
    // Edges blend into any colour now and then; a placeholder would fill its part.
    EXPECT_LT(px.matching(x0, y0, x1, y1, rgb(k.placeholder), 3) * 10, drawn);
  }
}

TEST(Art, ZombiesAreDrawnFacingForwardAndOnTheFieldFaceThePlants) {
  // Face and reaching hands (the skin) lie ahead of the feet: to the right for the
  // drawing alone, to the left for a zombie the field has placed.
  for (bool on_field : {false, true}) {
    SCOPED_TRACE(on_field ? "on the field" : "the drawing alone");
    Shipped g("场景_关卡_前院白天", "1");
    g.w->find("Canvas/选卡面板")->set_active(false);
    Vec2 at{2.1f, 1.5f};
    if (on_field) {
      g.w->instantiate(g.content->find_template("Obj_普通僵尸"), {at.x, at.y, 0});
    } else {
      Object* o = g.w->create("图");
      o->transform().set_position({at.x, at.y, 0});
      auto* a = o->add_component<Armature>();
      a->armature = ArmatureRef{"骨骼_普通僵尸", g.content->find_armature("骨骼_普通僵尸")};
      a->play("stand0");
    }
    g.w->step();
    Frame px = g.render();
    Vec2 foot = g.screen(at), top = g.screen({at.x, at.y + 2});
    double sum = 0;
    int n = 0;
    for (int y = int(top.y); y < int(foot.y); ++y)
      for (int x = int(foot.x) - 50; x < int(foot.x) + 50; ++x)
        if (px.matching(x, y, x + 1, y + 1, hex(0xA7B98A), 8)) sum += x - foot.x, ++n;
    ASSERT_GT(n, 30);
    EXPECT_GT(sum / n * (on_field ? -1 : 1), 3);
  }
}

TEST(Art, TheSameClipAtTwoTimesMovesItsSlots) {
  struct Case {
    const char* armature;
    const char* clip;
    float t1, t2;
  } cases[] = {
      {"骨骼_普通僵尸", "walk0", 0.0f, 0.5f},
      {"骨骼_普通僵尸", "attack0", 0.0f, 0.4f},
      {"骨骼_豌豆射手", "stand0", 0.0f, 0.6f},
      {"骨骼_豌豆射手", "attack0", 0.0f, 0.25f},
      {"骨骼_割草机", "walk0", 0.0f, 0.1f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.armature) + " " + k.clip);
    Shipped g("场景_测试战场");
    Object* o = g.w->create("单位");
    auto* a = o->add_component<Armature>();
    a->armature = ArmatureRef{k.armature, g.content->find_armature(k.armature)};
    ASSERT_NE(a->armature.def, nullptr);
    a->play(k.clip);
    auto frame_at = [&](float t) {
      a->play(k.clip);
      AnimEventList ignored;
      a->player()->advance(t, ignored);
      return g.render().pixels_hash();
    };
    std::string first = frame_at(k.t1), again = frame_at(k.t1), later = frame_at(k.t2);
    EXPECT_EQ(first, again) << "the same time draws the same";
    EXPECT_NE(first, later) << "a moving slot changes the picture";
  }
}

TEST(Art, WindowsOfAnyShapeKeepTheWholeHudInsideTheView) {
  struct Case {
    int w, h;
    app::View view;
  } cases[] = {{1280, 720, {0, 0, 1280, 720}},
               {800, 600, {0, 75, 800, 450}},
               {1280, 560, {142, 0, 996, 560}},
               {480, 270, {0, 0, 480, 270}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
    EXPECT_EQ(fit_view(k.w, k.h), k.view);
    Shipped g("场景_关卡_前院白天", "1");
    Frame px(render_offscreen(*g.w, k.w, k.h));
    ASSERT_EQ(px.width(), k.w);
    EXPECT_EQ(g.w->screen_width(), k.view.w);
    int shown = 0;
    for (Widget* wd : g.w->ui().draw_order(*g.w)) {
      Rect r = wd->rect_screen(*g.w);
      if (r.w <= 0 || r.h <= 0 || wd->size.x >= 1280) continue;  // full-screen backdrops
      if (dynamic_cast<Button*>(wd) && wd->object().get<Image>()) continue;  // its image is what shows
      ++shown;
      EXPECT_GE(r.x, -0.5f) << wd->object().name();
      EXPECT_GE(r.y, -0.5f) << wd->object().name();
      EXPECT_LE(r.x + r.w, k.view.w + 0.5f) << wd->object().name();
      EXPECT_LE(r.y + r.h, k.view.h + 0.5f) << wd->object().name();
    }
    EXPECT_GT(shown, 8);
    // The sun counter's wood shows at its place in the window, and the bars stay dark.
    Rect sun = g.w->find("Canvas/阳光框")->get<Image>()->rect_screen(*g.w);
    EXPECT_TRUE(near(px.at(int(k.view.x + sun.x + sun.w * 0.12f), int(k.view.y + sun.y + sun.h * 0.3f)), hex(0x8B5E34), 40));
    if (k.view.y > 0) EXPECT_TRUE(near(px.at(k.w / 2, k.view.y / 2), {0x14, 0x10, 0x0C}));
    if (k.view.x > 0) EXPECT_TRUE(near(px.at(k.view.x / 2, k.h / 2), {0x14, 0x10, 0x0C}));
  }
  // Without the fitted view a 4:3 window cuts the HUD's corners off.
  Shipped g("场景_关卡_前院白天", "1");
  g.w->set_screen_size(800, 600);
  EXPECT_LT(g.w->find("Canvas/阳光框")->get<Image>()->rect_screen(*g.w).x, 0);
}

TEST(Art, HudTextsAreReadableAtTheSmallestCommonWindow) {
  Shipped g("场景_关卡_前院白天", "1");
  int texts = 0;
  for (Widget* wd : g.w->ui().draw_order(*g.w))
    if (auto* t = dynamic_cast<Text*>(wd); t && !t->text.empty()) {
      ++texts;
      EXPECT_GE(text_px(*g.w, *t), 16) << t->object().name() << " " << t->text;
    }
  EXPECT_GE(texts, 3);
}

TEST(Art, TheAlmanacsBackButtonAndEscapeReturnToTheMainMenu) {
  for (bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "Escape" : "button");
    Shipped g("场景_图鉴");
    Object* back = g.w->find("Canvas/返回");
    ASSERT_NE(back, nullptr);
    // It is drawn inside the view, in wood.
    Rect r = back->get<Image>()->rect_screen(*g.w);
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    Frame px = g.render();
    EXPECT_TRUE(near(px.at(int(r.x + r.w / 2), int(r.y + 6)), hex(0x8B5E34), 40));
    if (by_key) {
      g.w->input().push_key("Escape", true);
      g.w->step();
      g.w->input().push_key("Escape", false);
    } else {
      g.w->ui().click(*g.w, *back->get<Button>());
    }
    for (int i = 0; i < 6 && g.w->scene_name() != "场景_主界面"; ++i) g.w->step();
    EXPECT_EQ(g.w->scene_name(), "场景_主界面");
  }
}

}  // namespace
}  // namespace lb::desktop

namespace lb::desktop {
namespace {

// Every shot's and effect's clips draw from their files, ink outline and all, and move.
TEST(Art, EveryShotAndEffectClipDrawsItsDrawingAndMoves) {
  Shipped g("场景_测试战场");
  int armatures = 0;
  // The armatures are those the shot and effect templates name.
  std::vector<std::string> names;
  for (const char* file : {"templates/shots.json", "templates/effects.json"}) {
    std::ifstream in(Content::default_dir() / file);
    const Json all = Json::parse(in);
    for (auto& [name, node] : all.items()) {
      std::string s = node.dump();
      for (size_t at = s.find("骨骼_"); at != std::string::npos; at = s.find("骨骼_", at + 1)) {
        std::string a = s.substr(at, s.find('"', at) - at);
        if (std::find(names.begin(), names.end(), a) == names.end()) names.push_back(a);
      }
    }
  }
  ASSERT_GE(names.size(), 55u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const ArmatureDef* def = g.content->find_armature(name);
    ASSERT_NE(def, nullptr);
    ++armatures;
    Object* o = g.w->create(name);
    o->transform().set_position({0, -0.5f, 0});
    o->transform().set_local_scale({4, 4, 1});  // large enough to see every part
    auto* a = o->add_component<Armature>();
    a->armature = ArmatureRef{name, def};
    for (const ClipDef& clip : def->clips) {
      SCOPED_TRACE(clip.name);
      auto frame_at = [&](float t) {
        a->play(clip.name);
        AnimEventList ignored;
        a->player()->advance(t, ignored);
        return g.render();
      };
      Frame first = frame_at(0.001f);
      EXPECT_GT(first.matching(0, 0, g.w->screen_width(), g.w->screen_height(), hex(0x2B2118), 10), 40)
          << "drawn from its file: every drawing has its ink outline";
      EXPECT_NE(first.pixels_hash(), frame_at(clip.duration * 0.4f).pixels_hash()) << "its clip moves it";
    }
    g.w->destroy(o);
    g.w->step();
  }
  EXPECT_EQ(armatures, static_cast<int>(names.size()));
}

}  // namespace
}  // namespace lb::desktop

namespace lb::desktop {
namespace {

// Three pictures the same size whose clear parts differ, each pushing the one before out of
// a budget that keeps one texture: a texture made after another was freed (often where it
// was) is drawn by its own outline of clear texels, as a renderer that never had the others
// draws it.
TEST(Art, ATextureMadeWhereAFreedOneWasDrawsByItsOwnClearTexels) {
  TempDir t;
  auto bar = [&](const std::string& name, int x, const char* fill) {
    return t.write(name, std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)") +
                             "<rect x=\"" + std::to_string(x) + "\" y=\"0\" width=\"10\" height=\"20\" fill=\"" + fill +
                             "\"/></svg>");
  };
  const std::string names[] = {"左", "右", "中"};
  Small s(Json{{names[0], {{"size", {4, 2}}, {"file", bar("left.svg", 0, "#FF0000")}}},
               {names[1], {{"size", {4, 2}}, {"file", bar("right.svg", 30, "#0000FF")}}},
               {names[2], {{"size", {4, 2}}, {"file", bar("middle.svg", 15, "#00FF00")}}}});
  SpriteRenderer* sprites[3];
  for (int i = 0; i < 3; ++i) sprites[i] = s.sprite(names[i], {0, 0});
  auto show = [&](int only) {
    for (int i = 0; i < 3; ++i) sprites[i]->enabled = i == only;
  };
  Target tg;
  Renderer r(tg.sdl);
  r.set_software_target(tg.surf);
  r.set_art_budget(1);
  const size_t bytes = size_t(tg.surf->pitch) * size_t(tg.surf->h);
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 3; ++i) {
      show(i);
      tg.draw(r, *s.w);
      EXPECT_EQ(r.art_textures(), 1u);
      Target fresh;
      Renderer alone(fresh.sdl);
      alone.set_software_target(fresh.surf);
      fresh.draw(alone, *s.w);
      EXPECT_EQ(std::memcmp(tg.surf->pixels, fresh.surf->pixels, bytes), 0) << names[i] << ", round " << round;
      // 72 x 36 px centred at (160, 90): each bar over its own quarter.
      const Rgb want[] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
      EXPECT_TRUE(near(tg.at(i == 0 ? 133 : i == 1 ? 187 : 160, 90), want[i], 8)) << names[i];
    }
}

}  // namespace
}  // namespace lb::desktop
