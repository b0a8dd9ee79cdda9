// With SDL's OpenGL renderer, small rasterised pictures are kept in shared atlas pages and
// runs of copies from one page are drawn as one geometry call. A picture's first frame draws
// it from a texture of its own with SDL's copy; from the next frame on it is drawn from its
// page. Both frames of one world must look the same: placed, scaled, mirrored, turned,
// tinted and flashing copies, and the order of overlapping ones when a run is broken by a
// texture of its own (a large picture, a text) or by a flash's additive pass.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "sanitizer_sample.h"
#include "app/desktop/renderer.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb::desktop {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 640, kH = 360;  // a camera of size 5: 36 px a unit, the origin at (320, 180)

// Four quarters of four colours, so a mirrored or turned copy shows which way it lies.
const char* kQuarters = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">
  <rect x="0" y="0" width="20" height="20" fill="#E02020"/><rect x="20" y="0" width="20" height="20" fill="#2040E0"/>
  <rect x="0" y="20" width="20" height="20" fill="#20C040"/><rect x="20" y="20" width="20" height="20" fill="#F0D020"/></svg>)";
const char* kPlain = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">
  <rect x="0" y="0" width="20" height="20" fill="#7030A0"/></svg>)";

// A hidden GL window; `sdl` stays null where there is none (no display, another driver).
struct GlTarget {
  SDL_Window* win = nullptr;
  SDL_Renderer* sdl = nullptr;
  bool video = false;
  GlTarget() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    video = true;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    win = SDL_CreateWindow("gl batch", 0, 0, kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    sdl = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (sdl && (SDL_GetRendererInfo(sdl, &info) != 0 || std::string(info.name) != "opengl")) {
      SDL_DestroyRenderer(sdl);
      sdl = nullptr;
    }
  }
  ~GlTarget() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (win) SDL_DestroyWindow(win);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::vector<Uint32> read() const {
    std::vector<Uint32> px(size_t(kW) * kH);
    EXPECT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4), 0);
    return px;
  }
};

struct Scene {
  fs::path dir = fs::temp_directory_path() / ("lb_gl_batch_" + std::to_string(getpid()));
  std::shared_ptr<Content> content = Content::empty();
  std::unique_ptr<World> w;
  Scene() {
    fs::create_directories(dir);
    std::ofstream(dir / "quarters.svg") << kQuarters;
    std::ofstream(dir / "plain.svg") << kPlain;
    content->add_pictures_json("pictures.json", Json{
        {"四", {{"size", {2, 2}}, {"file", (dir / "quarters.svg").string()}}},
        {"紫", {{"size", {1.5, 1.5}}, {"file", (dir / "plain.svg").string()}}},
        // Over 256 px wide: a texture of its own, between copies from a page.
        {"大", {{"size", {8.5, 1}}, {"file", (dir / "plain.svg").string()}}}});
    content->finish();
    WorldOptions o;
    o.content = content;
    o.screen_w = kW;
    o.screen_h = kH;
    w = std::make_unique<World>(o);
    w->create("Main Camera")->add_component<Camera>();
  }
  ~Scene() { fs::remove_all(dir); }
  void sprite(const std::string& picture, Vec3 pos, Vec3 scale, float turn, Color c, int order) {
    Object* o = w->create(picture);
    o->transform().set_position(pos);
    o->transform().set_local_scale(scale);
    o->transform().set_local_rotation(turn);
    auto* s = o->add_component<SpriteRenderer>();
    s->picture = PictureRef{picture, content->find_picture(picture)};
    s->color = c;
    s->sorting_order = order;
  }
  void text(const std::string& words, Vec3 pos, int order) {
    Object* o = w->create("字");
    o->transform().set_position(pos);
    auto* t = o->add_component<TextRenderer>();
    t->text = words;
    t->size = 0.6f;
    t->sorting_order = order;
  }
};

struct Copy {
  const char* name;
  Vec3 pos, scale;
  float turn;
  Color c;
};

// One of each way a copy lands, each on its own spot, then overlapping ones whose runs break.
const Copy kCopies[] = {
    {"plain", {-7, 3, 0}, {1, 1, 1}, 0, {1, 1, 1, 1}},
    {"scaled", {-4, 3, 0}, {1.6f, 0.7f, 1}, 0, {1, 1, 1, 1}},
    {"mirrored", {-1, 3, 0}, {-1, 1, 1}, 0, {1, 1, 1, 1}},
    {"upside down", {2, 3, 0}, {1, -1, 1}, 0, {1, 1, 1, 1}},
    {"turned", {5, 3, 0}, {1, 1, 1}, 30, {1, 1, 1, 1}},
    {"turned and mirrored", {-7, 0, 0}, {-1.2f, 1, 1}, -50, {1, 1, 1, 1}},
    {"tinted", {-4, 0, 0}, {1, 1, 1}, 0, {0.5f, 1, 0.7f, 1}},
    {"faded", {-1, 0, 0}, {1, 1, 1}, 0, {1, 1, 1, 0.5f}},
    {"flashing", {2, 0, 0}, {1, 1, 1}, 15, {1.8f, 1.8f, 1.8f, 1}},
};

TEST(GlBatch, CopiesFromAtlasPagesLookLikeCopiesOfTheirOwnTexturesAndKeepTheirOrder) {
  if (消毒器构建) GTEST_SKIP() << "the GL driver's own allocations outlive the test under the leak checker";
  GlTarget gl;
  if (!gl.sdl) GTEST_SKIP() << "no OpenGL renderer here";
  Scene s;
  int order = 0;
  for (const Copy& c : kCopies) s.sprite("四", c.pos, c.scale, c.turn, c.c, order++);
  // A stack at the bottom, each over the last: page, page (flashing: two passes), own
  // texture, text (own texture), page, page of another picture.
  s.sprite("四", {-5, -3, 0}, {1, 1, 1}, 0, {1, 1, 1, 1}, order++);
  s.sprite("紫", {-4.5f, -3, 0}, {1, 1, 1}, 0, {1.5f, 1.2f, 1.2f, 1}, order++);
  s.sprite("大", {-2, -3.2f, 0}, {1, 1, 1}, 0, {0.4f, 1, 0.4f, 1}, order++);
  s.text("字", {-3, -3, 0}, order++);
  s.sprite("四", {-1, -3, 0}, {1, 1, 1}, 10, {1, 1, 1, 1}, order++);
  s.sprite("紫", {-0.2f, -3, 0}, {1, 1, 1}, 0, {1, 1, 1, 0.8f}, order++);

  Renderer r(gl.sdl);
  const ArtCounters before = art_counters();
  r.draw(*s.w);
  const std::vector<Uint32> own = gl.read();
  SDL_RenderPresent(gl.sdl);
  const ArtCounters first = art_counters();
  EXPECT_EQ(first.quads, before.quads) << "the first frame copies every picture from a texture of its own";
  r.draw(*s.w);
  EXPECT_GE(r.atlas_pages(), 1u) << "made at the second frame's start";
  const std::vector<Uint32> paged = gl.read();
  SDL_RenderPresent(gl.sdl);
  const ArtCounters second = art_counters();
  EXPECT_EQ(second.rasterised, first.rasterised) << "moving into a page rasterises nothing again";
  EXPECT_GE(second.quads - first.quads, 10) << "the small pictures are drawn from their page";
  EXPECT_LT(second.runs - first.runs, second.quads - first.quads) << "a run holds more than one copy";

  // The same pixels, but for a rounding at an edge: a copy misplaced, mirrored, untinted,
  // drawn in another order or from the wrong texels shows as a block of differing pixels.
  long differing = 0, drawn = 0;
  const Uint32 bg = own[0];
  for (size_t i = 0; i < own.size(); ++i) {
    int d = 0;
    for (int sh : {0, 8, 16}) d = std::max(d, std::abs(int((own[i] >> sh) & 255) - int((paged[i] >> sh) & 255)));
    differing += d > 40;
    drawn += own[i] != bg;
  }
  EXPECT_GT(drawn, 20000) << "the copies cover their spots";
  EXPECT_LT(differing, 40) << "pixels differing between the two frames";
}

}  // namespace
}  // namespace lb::desktop
