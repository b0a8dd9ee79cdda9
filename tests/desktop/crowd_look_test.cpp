// The renderer's quick ways of drawing (SVGs kept in steps of 12%, copies queued as textured
// quads, one geometry call per run of a texture, new sizes drawn from kept ones for a few
// frames) must not change what a player sees: a crowded battle with its HUD, some of it
// flashing and some faded, drawn both ways, differs by no more than a person can tell; with
// the software renderer, and with SDL's OpenGL one
// where a display is at hand.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "sanitizer_sample.h"
#include "app/desktop/renderer.h"
#include "app/script.h"
#include "platform/armature.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace lb::desktop {
namespace {

constexpr int kW = 1280, kH = 720;

// The front yard's battle screen, started as a player starts it, with a crowd of plants
// and zombies whose limbs swing and turn.
struct Crowd {
  std::unique_ptr<Settings> settings = Settings::in_memory();
  std::unique_ptr<World> w;

  Crowd() {
    static std::shared_ptr<const Content> content = Content::load(Content::default_dir());
    WorldOptions o;
    o.content = content;
    o.seed = 11;
    o.screen_w = kW;
    o.screen_h = kH;
    o.settings = settings.get();
    w = std::make_unique<World>(o);
    settings->set_string("关卡", "1");
    w->load_scene_now("场景_关卡_前院白天");
    app::Script s;
    s.steps.push_back({10, 0, app::ScriptStep::Click, {}, "Canvas/选卡面板/选择卡牌框/卡槽_豌豆射手"});
    s.steps.push_back({20, 0, app::ScriptStep::Click, {}, "Canvas/选卡面板/开始按钮"});
    app::ScriptPlayer player(s);
    for (int f = 0; f < 150; ++f) {
      player.apply(*w, f);
      w->step();
    }
    const char* plants[] = {"Obj_豌豆射手", "Obj_向日葵", "Obj_坚果墙", "Obj_高坚果", "Obj_大锤菇", "Obj_南瓜罩"};
    const char* zombies[] = {"Obj_普通僵尸", "Obj_路障僵尸", "Obj_铁桶僵尸", "Obj_普通小鬼"};
    for (int r = 0; r < 5; ++r) {
      float y = 4.0f - 2.5f * float(r);
      for (int c = 0; c < 6; ++c) tough(w->instantiate(plants[(r + c) % 6], Vec3(-8.4f + 2.1f * float(c), y, 0)));
      for (int k = 0; k < 12; ++k) tough(w->instantiate(zombies[(r + k) % 4], Vec3(3.0f + 0.6f * float(k), y, 0)));
    }
    for (int f = 0; f < 90; ++f) w->step();
    // Hit flashes brighten past 1 (an additive pass) and faded units are see-through:
    // every third armature flashes, every fifth is faded and tinted.
    int i = 0;
    for (Armature* a : w->components_of<Armature>()) {
      if (i % 3 == 0) a->color = {1.8f, 1.8f, 1.8f, 1};
      else if (i % 5 == 0) a->color = {0.6f, 0.8f, 1.3f, 0.5f};
      ++i;
    }
  }
  static void tough(Object* o) {
    if (auto* d = o ? o->get<Data_单位主属性>() : nullptr) d->生命值_当前值 = d->生命值_上限值 = 1e9f;
  }
};

struct Picture {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  ~Picture() { SDL_FreeSurface(s); }
  Uint32 at(int x, int y) const { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; }
};

void draw(World& w, Picture& p, bool plain, const View* view = nullptr) {
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(p.s);
  ASSERT_NE(sdl, nullptr);
  {
    Renderer r(sdl);
    r.set_plain_drawing(plain);
    r.set_software_target(p.s);
    if (view) r.draw(w, *view);
    else r.draw(w);
    SDL_RenderPresent(sdl);
  }
  SDL_DestroyRenderer(sdl);
}

// Per pixel, the largest difference of a channel from the closest of the other picture's
// pixels around it (a line drawn a pixel over is the same line to the eye); the picture's
// mean of it, and how many pixels stand out (a part misplaced, mirrored or missing shows
// as a block of these).
void expect_alike(const Picture& plain, const Picture& quick, const char* name) {
  // LB_LOOK_DIR=folder keeps both pictures, for a person to compare.
  if (const char* dir = std::getenv("LB_LOOK_DIR")) {
    IMG_SavePNG(plain.s, (std::string(dir) + "/" + name + "_plain.png").c_str());
    IMG_SavePNG(quick.s, (std::string(dir) + "/" + name + "_quick.png").c_str());
  }
  auto channel_diff = [](Uint32 a, Uint32 b) {
    int d = 0;
    for (int sh : {0, 8, 16}) d = std::max(d, std::abs(int((a >> sh) & 255) - int((b >> sh) & 255)));
    return d;
  };
  double sum = 0;
  long standing_out = 0, drawn = 0;
  const Uint32 bg = plain.at(0, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Uint32 a = plain.at(x, y);
      int d = 255;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = std::clamp(x + dx, 0, kW - 1), ny = std::clamp(y + dy, 0, kH - 1);
          d = std::min(d, channel_diff(a, quick.at(nx, ny)));
        }
      sum += d;
      standing_out += d > 64;
      drawn += a != bg;
    }
  const double pixels = double(kW) * kH;
  EXPECT_GT(drawn, pixels / 4) << "the crowd and the lawn cover the screen";
  EXPECT_LT(sum / pixels, 3.0) << "mean difference of the strongest channel, out of 255";
  EXPECT_LT(double(standing_out) / pixels, 0.005) << standing_out << " pixels differ by more than a quarter";
}

TEST(CrowdLook, QuickDrawingLooksLikeThePlainDrawing) {
  Crowd crowd;
  Picture plain, quick;
  draw(*crowd.w, plain, true);
  draw(*crowd.w, quick, false);
  expect_alike(plain, quick, "crowd");
}

// In a view with bars round it (a window of another shape), off the target's corner, the
// copies the software renderer draws itself land where SDL's do, and stay inside the view.
TEST(CrowdLook, QuickDrawingInAViewWithBarsLooksLikeThePlainDrawing) {
  Crowd crowd;
  const View view{200, 60, 880, 495};
  crowd.w->set_screen_size(view.w, view.h);
  Picture plain, quick;
  draw(*crowd.w, plain, true, &view);
  draw(*crowd.w, quick, false, &view);
  expect_alike(plain, quick, "crowd_view");
  const Uint32 bar = plain.at(0, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (x < view.x || x >= view.x + view.w || y < view.y || y >= view.y + view.h)
        ASSERT_EQ(quick.at(x, y), bar) << "pixel " << x << "," << y << " lies in the bars";
}

// The game's window draws a size not kept yet from a kept size of its picture while a worker
// rasterises it: a second of the battle drawn that way, frame by frame, ends on a frame that
// looks like the plain drawing of the same moment.
TEST(CrowdLook, SizesDrawnFromKeptOnesLookLikeThePlainDrawing) {
  Crowd crowd;
  Picture plain, quick;
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(quick.s);
  ASSERT_NE(sdl, nullptr);
  const long stand_ins = art_counters().stand_ins;
  {
    Renderer r(sdl);
    r.set_software_target(quick.s);
    r.set_exact(false);
    for (int f = 0; f < 60; ++f) {
      crowd.w->step();
      r.draw(*crowd.w);
      SDL_RenderPresent(sdl);
    }
  }
  SDL_DestroyRenderer(sdl);
  EXPECT_GT(art_counters().stand_ins, stand_ins) << "some copies were drawn from another size";
  draw(*crowd.w, plain, true);
  expect_alike(plain, quick, "crowd_kept_sizes");
}

// The same with SDL's OpenGL renderer in a hidden window, read back after each way.
TEST(CrowdLook, QuickDrawingLooksLikeThePlainDrawingWithOpenGl) {
  // The GL driver keeps allocations of its own past the test, which the leak checker reports;
  // the release pass runs this case, the sanitizers the software one above.
  if (消毒器构建) GTEST_SKIP() << "the GL driver's own allocations outlive the test under the leak checker";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Window* win = SDL_CreateWindow("crowd look", 0, 0, kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  SDL_Renderer* sdl = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_RendererInfo info{};
  if (!sdl || SDL_GetRendererInfo(sdl, &info) != 0 || std::string(info.name) != "opengl") {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (win) SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no OpenGL renderer here";
  }
  Crowd crowd;
  // The quick way's first frame draws the sizes it makes from textures of their own; they move
  // into atlas pages before its second, which then draws them from there.
  Picture plain, quick, second;
  for (auto [pic, plain_way, frames] : {std::tuple{&plain, true, 1}, std::tuple{&quick, false, 1}, std::tuple{&second, false, 2}}) {
    Renderer r(sdl);
    r.set_plain_drawing(plain_way);
    for (int f = 0; f < frames; ++f) {
      if (f > 0) SDL_RenderPresent(sdl);
      r.draw(*crowd.w);
    }
    // The quick way draws the copies through the renderer's own GL batch.
    EXPECT_EQ(r.gl_quads() > 300, !plain_way) << r.gl_quads();
    if (frames > 1) EXPECT_GT(r.atlas_pages(), 0u);
    ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pic->s->pixels, pic->s->pitch), 0);
    SDL_RenderPresent(sdl);
  }
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  expect_alike(plain, quick, "crowd_gl");
  expect_alike(plain, second, "crowd_gl_paged");
}

}  // namespace
}  // namespace lb::desktop
