// With SDL's OpenGL renderer the renderer draws its copies through a GL batch of its own
// (one quad a copy, a flash's additive part in the same pass). Small worlds drawn that way
// and with SDL's own copies must look alike, keep their drawing order where runs of one
// texture are broken (another texture, a clip, SDL's own drawing between), and leave SDL's
// GL state as SDL believes it is. Skipped where no OpenGL renderer can be made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sanitizer_sample.h"
#include "app/desktop/gl_batch.h"
#include "app/desktop/renderer.h"
#include "desktop/small_world.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb::desktop {
namespace {

// 320 x 180 pixels, a camera of size 5: 18 pixels per world unit, world (0, 0) at (160, 90).
constexpr int kW = 320, kH = 180;

struct GlWindow {
  SDL_Window* win = nullptr;
  SDL_Renderer* sdl = nullptr;
  GlWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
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
  ~GlWindow() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (win) SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

struct Shot {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  long quads = 0, draws = 0;  // what the GL batch drew for it
  ~Shot() { SDL_FreeSurface(s); }
  Shot() = default;
  Shot(const Shot&) = delete;
  Uint32 at(int x, int y) const { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; }
  int channel(int x, int y, int shift) const { return int((at(x, y) >> shift) & 255); }
};

struct Scene : SmallWorld {
  Scene() {
    content->add_pictures_json("pictures.json", Json::parse(R"({
      "红": {"shape": "rect", "color": [1, 0, 0], "size": [2, 2]},
      "蓝": {"shape": "rect", "color": [0, 0, 1], "size": [2, 2]},
      "灰": {"shape": "rect", "color": [0.5, 0.5, 0.5], "size": [2, 2]},
      "角": {"shape": "rect", "color": [1, 0.5, 0], "size": [3, 2], "pivot": [0, 0]},
      "圆": {"shape": "ellipse", "color": [0, 1, 0], "size": [2, 2]},
      "三": {"shape": "triangle", "color": [0.2, 0.9, 0.4], "size": [3, 3]}
    })"));
    open(kW, kH);
  }
};

// One frame drawn by a new renderer on `sdl`, the GL batch on or off, read back before present.
void shoot(SDL_Renderer* sdl, World& w, bool batch, Shot& shot) {
  Renderer r(sdl);
  r.set_gl_batch(batch);
  ASSERT_EQ(r.gl_batching(), batch) << "the GL batch is made on SDL's OpenGL renderer";
  r.draw(w);
  SDL_RenderFlush(sdl);
  ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, shot.s->pixels, shot.s->pitch), 0);
  SDL_RenderPresent(sdl);
  shot.quads = r.gl_quads();
  shot.draws = r.gl_draws();
}

// The largest channel difference from the closest pixel around it in the other shot (a turned
// edge may land a pixel over), at most `tol` everywhere; returns how many pixels differ at all.
long expect_alike(const Shot& a, const Shot& b, int tol) {
  long differ = 0;
  int worst = 0, wx = 0, wy = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      differ += a.at(x, y) != b.at(x, y);
      int d = 255;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = std::clamp(x + dx, 0, kW - 1), ny = std::clamp(y + dy, 0, kH - 1);
          int m = 0;
          for (int sh : {0, 8, 16}) m = std::max(m, std::abs(a.channel(x, y, sh) - b.channel(nx, ny, sh)));
          d = std::min(d, m);
        }
      if (d > worst) worst = d, wx = x, wy = y;
    }
  EXPECT_LE(worst, tol) << "at pixel " << wx << "," << wy;
  return differ;
}

#define NEED_GL(win)                                                                                   \
  if (消毒器构建) GTEST_SKIP() << "the GL driver's own allocations outlive the test under the leak checker"; \
  if (!(win).sdl) GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError()

TEST(GlBatch, CopiesLookAsSdlDrawsThem) {
  GlWindow win;
  NEED_GL(win);
  struct Case {
    const char* name;
    std::function<void(Scene&)> build;
  } cases[] = {
      {"plain", [](Scene& s) { s.sprite("红", {0, 0}); }},
      {"scaled", [](Scene& s) { s.sprite("圆", {0, 0})->transform().set_local_scale({2.5f, 1.5f, 1}); }},
      {"mirrored", [](Scene& s) { s.sprite("角", {-1, 0})->flip_x = true; }},
      {"turned", [](Scene& s) { s.sprite("三", {0, 0})->transform().set_local_rotation(30); }},
      {"turned and mirrored",
       [](Scene& s) {
         SpriteRenderer* r = s.sprite("角", {0, 0});
         r->transform().set_local_rotation(-50);
         r->flip_x = true;
       }},
      {"tinted", [](Scene& s) { s.sprite("灰", {0, 0})->tint = {1, 0.5f, 0.25f, 1}; }},
      {"faded over another",
       [](Scene& s) {
         s.sprite("蓝", {0.5f, 0});
         s.sprite("红", {-0.5f, 0}, 1)->color = {1, 1, 1, 0.4f};
       }},
      // The grey picture's own colour halves the sprite's: these brighten past 1.
      {"flashing", [](Scene& s) { s.sprite("灰", {0, 0})->color = {3, 2.6f, 2.2f, 1}; }},
      {"flashing, faded and turned over another",
       [](Scene& s) {
         s.sprite("蓝", {0.5f, 0.3f});
         SpriteRenderer* r = s.sprite("灰", {-0.5f, 0}, 1);
         r->color = {3.4f, 3, 2.4f, 0.5f};
         r->transform().set_local_rotation(20);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Scene scene;
    k.build(scene);
    Shot sdl_way, batched;
    shoot(win.sdl, *scene.w, false, sdl_way);
    shoot(win.sdl, *scene.w, true, batched);
    EXPECT_EQ(sdl_way.quads, 0);
    EXPECT_GT(batched.quads, 0) << "the copies went through the batch";
    expect_alike(sdl_way, batched, 3);
    // Something was drawn, so alike is not both empty.
    long drawn = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) drawn += batched.at(x, y) != batched.at(0, 0);
    EXPECT_GT(drawn, 300);
  }
}

// Overlapping copies of two textures in turn, a clip (the input field), an SDL fill (a box
// with no picture) and text between batched copies: each lands in its place in the order.
TEST(GlBatch, DrawingOrderHoldsAcrossBrokenRuns) {
  GlWindow win;
  NEED_GL(win);
  Scene scene;
  // World (above the canvas's row): red, blue, red, blue, each a unit to the right of the last
  // and over it.
  for (int i = 0; i < 4; ++i) scene.sprite(i % 2 ? "蓝" : "红", {-1.5f + float(i), 3.5f}, i);
  Object* c = scene.canvas();
  // Canvas (centred, one unit a pixel): a picture, a plain box over half of it, a picture over
  // half of the box; then a focused input field (clipped text and a filled caret) and a picture.
  auto* under = scene.widget<Image>(c, {-100, 30}, {40, 40});
  under->picture = PictureRef{"圆", scene.content->find_picture("圆")};
  scene.widget<Image>(c, {-80, 30}, {40, 40})->color = {1, 1, 0, 1};
  auto* over = scene.widget<Image>(c, {-60, 30}, {40, 40});
  over->picture = PictureRef{"蓝", scene.content->find_picture("蓝")};
  auto* in = scene.widget<InputField>(c, {60, 30}, {120, 36});
  in->text = "名字名字";
  scene.w->ui().focus(in);
  auto* last = scene.widget<Image>(c, {110, 30}, {30, 30});
  last->picture = PictureRef{"红", scene.content->find_picture("红")};

  Shot sdl_way, batched;
  shoot(win.sdl, *scene.w, false, sdl_way);
  shoot(win.sdl, *scene.w, true, batched);
  EXPECT_GT(batched.draws, 4) << "runs broken by textures, the fill and the clip";
  expect_alike(sdl_way, batched, 3);
  auto is = [&](int x, int y, Uint32 want) {
    for (int sh : {0, 8, 16})
      if (std::abs(batched.channel(x, y, sh) - int((want >> sh) & 255)) > 8) return false;
    return true;
  };
  // World row at y = 3.5: pixel row 27; the sprites span pixels 115..151, 133..169, 151..187, 169..205.
  EXPECT_TRUE(is(140, 27, 0x0000FF)) << "the blue over the first red";
  EXPECT_TRUE(is(160, 27, 0xFF0000)) << "the second red over the blue";
  EXPECT_TRUE(is(178, 27, 0x0000FF)) << "the last blue on top";
  // Canvas row at 30 up from the middle: pixel row 60; the pictures span pixels 40..80, 60..100, 80..120.
  EXPECT_TRUE(is(70, 60, 0xFFFF00)) << "the fill over the first picture";
  EXPECT_TRUE(is(90, 60, 0x0000FF)) << "the picture after the fill over it";
  EXPECT_TRUE(is(275, 60, 0xFF0000)) << "the picture after the input field over it";
}

// After the batch has drawn, SDL's own drawing on the same renderer is what it was before:
// its program, texture, arrays, blend, viewport and clip were put back.
TEST(GlBatch, LeavesSdlsStateAsItWas) {
  GlWindow win;
  NEED_GL(win);
  Scene scene;
  scene.sprite("三", {-2, 0})->transform().set_local_rotation(25);
  scene.sprite("灰", {0, 0.5f})->color = {3.4f, 2.4f, 2, 0.6f};
  scene.sprite("圆", {2, 0}, 1)->color = {1, 1, 1, 0.5f};
  Object* c = scene.canvas();
  scene.widget<Image>(c, {0, -60}, {80, 20})->color = {0.3f, 0.6f, 0.9f, 0.5f};
  auto* in = scene.widget<InputField>(c, {0, 60}, {120, 36});
  in->text = "字";
  scene.w->ui().focus(in);
  Shot before, batched, after;
  shoot(win.sdl, *scene.w, false, before);
  shoot(win.sdl, *scene.w, true, batched);
  shoot(win.sdl, *scene.w, false, after);
  EXPECT_GT(batched.quads, 0);
  EXPECT_EQ(expect_alike(before, after, 0), 0) << "SDL's own copies after the batch are the same pixels";
}

// The batch keeps what it asked SDL of a texture (its GL name and size) beside the texture: a
// texture freed and another made at the same address, of another size, is read afresh, so its
// texels are the ones asked for.
TEST(GlBatch, TextureMadeAgainAtTheSameAddressIsLookedUpAgain) {
  GlWindow win;
  NEED_GL(win);
  std::unique_ptr<GlBatch> batch = GlBatch::make(win.sdl);
  ASSERT_NE(batch, nullptr);
  // Columns of one colour each, w texels wide; the texture is n columns.
  auto make = [&](int w, std::initializer_list<Uint32> columns) {
    const int cols = int(columns.size()), tw = w * cols, th = 16;
    std::vector<Uint32> px(size_t(tw) * th);
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) px[size_t(y * tw + x)] = columns.begin()[x / w];
    SDL_Texture* t = SDL_CreateTexture(win.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th);
    SDL_UpdateTexture(t, nullptr, px.data(), tw * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  };
  // The middle column of a texture, drawn over 40 x 40 pixels, and the colour at its centre.
  const SDL_Color white{255, 255, 255, 255}, none{0, 0, 0, 0};
  auto middle_of = [&](SDL_Texture* t, int column_w) {
    SDL_SetRenderDrawColor(win.sdl, 0, 0, 0, 255);
    SDL_RenderClear(win.sdl);
    const SDL_Rect src{column_w, 0, column_w, 16};
    EXPECT_TRUE(batch->add(t, &src, SDL_FRect{100, 60, 40, 40}, 0, nullptr, SDL_FLIP_NONE, white, none));
    batch->flush();
    SDL_RenderFlush(win.sdl);
    Uint32 px = 0;
    const SDL_Rect at{120, 80, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(win.sdl, &at, SDL_PIXELFORMAT_ARGB8888, &px, 4), 0);
    return px & 0xFFFFFF;
  };
  SDL_Texture* first = make(4, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});  // 12 x 16
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(middle_of(first, 4), 0x00FF00u);
  SDL_DestroyTexture(first);
  // Textures made until one lands where the first was (the allocator mostly hands it back at once).
  std::vector<SDL_Texture*> others;
  SDL_Texture* again = nullptr;
  for (int i = 0; i < 16 && !again; ++i) {
    SDL_Texture* t = make(8, {0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF});  // 32 x 16
    if (t == first) again = t;
    else others.push_back(t);
  }
  for (SDL_Texture* t : others) SDL_DestroyTexture(t);
  if (!again) GTEST_SKIP() << "no texture was made at the freed one's address";
  // Read with the first texture's width, the second column of 8 texels would span the third and
  // fourth columns instead.
  EXPECT_EQ(middle_of(again, 8), 0xFFFF00u) << "the second texture's own size and texels";
  SDL_DestroyTexture(again);
}

// Copies of many textures in one flush share draws, a texture to a unit, as long as their kind
// holds (format, filter, power-of-two sides) and the units last; the pixels are those of one
// draw a copy, overlaps blended in the order queued.
TEST(GlBatch, TexturesOfOneKindShareADraw) {
  GlWindow win;
  NEED_GL(win);
  std::unique_ptr<GlBatch> batch = GlBatch::make(win.sdl);
  ASSERT_NE(batch, nullptr);
  // Texels that differ across the texture and in alpha, so a texel from another texture, unit or
  // place shows.
  auto make = [&](int w, int h, Uint32 format, int seed) {
    SDL_Texture* t = SDL_CreateTexture(win.sdl, format, SDL_TEXTUREACCESS_STATIC, w, h);
    std::vector<Uint32> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[size_t(y * w + x)] = Uint32(128 + (x * 37 + y * 11 + seed * 53) % 128) << 24 |
                                Uint32((x * 29 + seed * 71) % 256) << 16 | Uint32((y * 43 + seed * 17) % 256) << 8 |
                                Uint32((seed * 97) % 256);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
  };
  std::vector<SDL_Texture*> npot;
  for (int i = 0; i < 10; ++i) npot.push_back(make(17 + i, 9 + 2 * i, SDL_PIXELFORMAT_ARGB8888, i));
  SDL_Texture* pot = make(16, 16, SDL_PIXELFORMAT_ARGB8888, 20);
  SDL_Texture* other_format = make(13, 7, SDL_PIXELFORMAT_ABGR8888, 21);
  // Four of one kind filling the units (the first again among them); two more; a power-of-two one
  // and one of another format; four more of the first kind, and one seen before after them.
  std::vector<SDL_Texture*> order;
  for (int i : {0, 1, 0, 2, 3, 4, 5}) order.push_back(npot[size_t(i)]);
  order.push_back(pot);
  order.push_back(other_format);
  for (int i : {6, 7, 8, 9, 1}) order.push_back(npot[size_t(i)]);
  const long want_draws = 6;
  auto shoot_batch = [&](bool flush_each, Shot& shot) {
    SDL_SetRenderDrawColor(win.sdl, 20, 30, 40, 255);
    SDL_RenderClear(win.sdl);
    const long draws0 = batch->stats().draws;
    for (size_t i = 0; i < order.size(); ++i) {
      const float x = 20 + float(i) * 15, y = 30 + float(i % 4) * 20;
      const SDL_Color mul{255, Uint8(200 + i * 3), 255, Uint8(150 + i * 6)}, add{Uint8(i % 3 ? 0 : 90), 0, 40, 0};
      const SDL_FRect dst{x, y, 45 + float(i % 3) * 10, 38};
      EXPECT_TRUE(batch->add(order[i], nullptr, dst, double(i) * 17.0, nullptr,
                             i % 2 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE, mul, add));
      if (flush_each) batch->flush();
    }
    batch->flush();
    SDL_RenderFlush(win.sdl);
    ASSERT_EQ(SDL_RenderReadPixels(win.sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, shot.s->pixels, shot.s->pitch), 0);
    SDL_RenderPresent(win.sdl);
    shot.draws = batch->stats().draws - draws0;
  };
  Shot one_each, grouped;
  shoot_batch(true, one_each);
  shoot_batch(false, grouped);
  EXPECT_EQ(one_each.draws, long(order.size()));
  EXPECT_EQ(grouped.draws, want_draws) << "four, two, one, one, four and one textures a draw";
  EXPECT_EQ(expect_alike(one_each, grouped, 0), 0) << "the same pixels as one draw a copy";
  for (SDL_Texture* t : npot) SDL_DestroyTexture(t);
  SDL_DestroyTexture(pot);
  SDL_DestroyTexture(other_format);
}

TEST(GlBatch, OtherRenderersDrawWithSdlsCopies) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* soft = SDL_CreateSoftwareRenderer(s);
  ASSERT_NE(soft, nullptr);
  {
    Renderer r(soft);
    EXPECT_FALSE(r.gl_batching());
  }
  SDL_DestroyRenderer(soft);
  SDL_FreeSurface(s);
}

}  // namespace
}  // namespace lb::desktop
