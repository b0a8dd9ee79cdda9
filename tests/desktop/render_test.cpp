// The renderer draws a small world built in code into an offscreen surface; the
// tests read pixels back.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/desktop/renderer.h"
#include "desktop/pixels.h"
#include "desktop/small_world.h"
#include "app/desktop/text.h"
#include "app/sim.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb::desktop {
namespace {

// 320 x 180 pixels with a camera of size 5 at the origin: 18 pixels per world unit,
// world (0, 0) at pixel (160, 90).
constexpr int kW = 320, kH = 180;
constexpr float kPpu = 18;

const Rgb kBg{51, 77, 51};  // the camera's default background (0.2, 0.3, 0.2)

struct Fixture : SmallWorld {
  explicit Fixture(const Json& more_pictures = Json::object()) {
    if (!more_pictures.empty()) content->add_pictures_json("more.json", more_pictures);
    content->add_pictures_json("pictures.json", Json::parse(R"({
      "红": {"shape": "rect", "color": [1, 0, 0], "size": [2, 2]},
      "蓝": {"shape": "rect", "color": [0, 0, 1], "size": [2, 2]},
      "灰": {"shape": "rect", "color": [0.5, 0.5, 0.5], "size": [2, 2]},
      "角": {"shape": "rect", "color": [1, 0, 0], "size": [2, 2], "pivot": [0, 0]},
      "条": {"shape": "rect", "color": [1, 0, 0], "size": [4, 1]},
      "圆": {"shape": "ellipse", "color": [0, 1, 0], "size": [4, 4]},
      "菱": {"shape": "diamond", "color": [0, 1, 0], "size": [4, 4]},
      "三": {"shape": "triangle", "color": [0, 1, 0], "size": [4, 4]}
    })"));
    content->add_armature_json("arm.json", Json::parse(R"({
      "name": "骨骼_测试",
      "slots": [
        {"name": "前", "displays": ["红"], "order": 2},
        {"name": "后", "displays": ["蓝"], "position": [1, 0], "order": 1},
        {"name": "藏", "displays": ["灰"], "position": [-3, 0], "order": 0}
      ],
      "clips": [{"name": "idle", "duration": 1, "play_count": 0}]
    })"));
    open(kW, kH);
  }

  static Vec2 screen(Vec2 world) { return {kW / 2 + world.x * kPpu, kH / 2 - world.y * kPpu}; }
  // The test armature on `o`, playing its idle clip.
  Armature* armature(Object* o) {
    auto* a = o->add_component<Armature>();
    a->armature = ArmatureRef{"骨骼_测试", content->find_armature("骨骼_测试")};
    a->play("idle");
    return a;
  }
  Frame render() { return Frame(render_offscreen(*w)); }
  // Drawn by a software renderer not told its surface, so every quad goes through SDL's geometry.
  Frame render_through_sdl() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (r) {
      Renderer renderer(r);
      renderer.draw(*w, View{0, 0, kW, kH});
      SDL_RenderPresent(r);
      SDL_DestroyRenderer(r);
    }
    return Frame(s);
  }
};

TEST(Render, PlaceholderLandsWhereTheCameraPutsIt) {
  struct Case {
    const char* name;
    const char* picture;
    Vec3 pos;
    Vec3 scale;
    float rotation;
    bool flip_x;
    Vec2 camera;
    Vec2 inside, outside;  // world points
  } cases[] = {
      {"centred", "红", {0, 0}, {1, 1, 1}, 0, false, {}, {0.5f, 0.5f}, {1.3f, 0}},
      {"moved", "红", {3, -2}, {1, 1, 1}, 0, false, {}, {3.5f, -2.5f}, {0, 0}},
      {"camera moved", "红", {2, 0}, {1, 1, 1}, 0, false, {2, 0}, {2.5f, 0}, {3.3f, 0}},
      {"scaled", "红", {0, 0}, {2, 2, 1}, 0, false, {}, {1.2f, 1.2f}, {2.3f, 0}},
      {"pivot bottom-left", "角", {0, 0}, {1, 1, 1}, 0, false, {}, {1.5f, 1.5f}, {-0.5f, -0.5f}},
      {"mirrored by scale", "角", {0, 0}, {-1, 1, 1}, 0, false, {}, {-1.5f, 1.5f}, {1.5f, 1.5f}},
      {"mirrored by flip_x", "角", {0, 0}, {1, 1, 1}, 0, true, {}, {-1.5f, 1.5f}, {1.5f, 1.5f}},
      {"upside down", "角", {0, 0}, {1, -1, 1}, 0, false, {}, {1.5f, -1.5f}, {1.5f, 1.5f}},
      {"turned a quarter", "条", {0, 0}, {1, 1, 1}, 90, false, {}, {0, 1.7f}, {1.7f, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f;
    f.camera->transform().set_position({k.camera.x, k.camera.y, -10});
    SpriteRenderer* s = f.sprite(k.picture, k.pos);
    s->transform().set_local_scale(k.scale);
    s->transform().set_local_rotation(k.rotation);
    s->flip_x = k.flip_x;
    Frame px = f.render();
    ASSERT_TRUE(px.ok());
    Vec2 in = Fixture::screen(k.inside - k.camera), out = Fixture::screen(k.outside - k.camera);
    EXPECT_TRUE(near(px.at(in), {255, 0, 0}));
    EXPECT_TRUE(near(px.at(out), kBg));
  }
}

TEST(Render, ShapesCoverTheirMiddleAndLeaveTheirCornersEmpty) {
  for (const char* shape : {"圆", "菱", "三"}) {
    SCOPED_TRACE(shape);
    Fixture f;
    f.sprite(shape, {0, 0});
    Frame px = f.render();
    EXPECT_TRUE(near(px.at(Fixture::screen({0, -0.5f})), {0, 255, 0}));
    EXPECT_TRUE(near(px.at(Fixture::screen({-1.9f, 1.9f})), kBg));  // the top-left corner of the box
  }
}

TEST(Render, HiddenOrInactiveRenderersDrawNothing) {
  Fixture f;
  SpriteRenderer* off = f.sprite("红", {-3, 0});
  off->enabled = false;
  SpriteRenderer* hidden = f.sprite("红", {3, 0});
  hidden->object().set_active(false);
  Frame px = f.render();
  EXPECT_TRUE(near(px.at(Fixture::screen({-3, 0})), kBg));
  EXPECT_TRUE(near(px.at(Fixture::screen({3, 0})), kBg));
}

TEST(Render, SortingOrderDecidesWhatIsOnTop) {
  struct Case {
    const char* name;
    int red_order, blue_order;
    int red_group;  // < 0: no group
    bool red_first;
    Rgb top;
    // -1: no parent; -2: under a parent of no group; else under a parent under a group of that order.
    int blue_group = -1;
  } cases[] = {
      {"higher order on top though made first", 1, 0, -1, true, {255, 0, 0}},
      {"lower order below though made later", -1, 0, -1, false, {0, 0, 255}},
      {"equal orders: the later one on top", 0, 0, -1, true, {0, 0, 255}},
      {"equal orders, other way round", 0, 0, -1, false, {255, 0, 0}},
      {"the group's order counts, not the own", -50, 3, 5, true, {255, 0, 0}},
      {"a low group keeps a high own order below", 99, 3, 1, false, {0, 0, 255}},
      // Orders too wide to pack in the sort's one word are sorted all the same.
      {"orders past 16 bits: the higher on top", 70000, -70000, -1, true, {255, 0, 0}},
      {"orders past 16 bits: the lower below", -40000, 40000, -1, false, {0, 0, 255}},
      {"a group's order past 16 bits", 0, 3, 100000, true, {255, 0, 0}},
      {"a parent of no group after a grouped one", -50, 3, 5, true, {255, 0, 0}, -2},
      {"a group above the parent counts", 0, 0, 1, true, {0, 0, 255}, 7},
      {"a group above the parent, below the other's", 9, 0, 8, false, {255, 0, 0}, 7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f;
    auto red = [&] {
      Object* parent = nullptr;
      if (k.red_group >= 0) {
        parent = f.w->create("Group");
        parent->add_component<SortingGroup>()->sorting_order = k.red_group;
      }
      f.sprite("红", {0.5f, 0}, k.red_order, parent);
    };
    if (k.red_first) red();
    Object* blue_parent = nullptr;
    if (k.blue_group != -1) {
      Object* above = nullptr;
      if (k.blue_group >= 0) {
        above = f.w->create("Group");
        above->add_component<SortingGroup>()->sorting_order = k.blue_group;
      }
      blue_parent = f.w->create("Parent", above);
    }
    f.sprite("蓝", {-0.5f, 0}, k.blue_order, blue_parent);
    if (!k.red_first) red();
    Frame px = f.render();
    EXPECT_TRUE(near(px.at(Fixture::screen({0, 0})), k.top));  // the overlap
    EXPECT_TRUE(near(px.at(Fixture::screen({1.2f, 0})), {255, 0, 0}));
    EXPECT_TRUE(near(px.at(Fixture::screen({-1.2f, 0})), {0, 0, 255}));
  }
}

// An object's two sprites of one order tie in everything the sort compares: the one added
// later is drawn on top, on every object of a crowd too large for a sort's small-range path.
// The objects stand 0.35 units apart, each later one over the last, so a strip of each
// shows at its left edge.
TEST(Render, TiedSpritesOfOneObjectKeepTheirOrderInACrowd) {
  Fixture f;
  constexpr int kCrowd = 44;
  const Rgb red{255, 0, 0}, blue{0, 0, 255};
  for (int i = 0; i < kCrowd; ++i) {
    const char* under = i % 2 ? "红" : "蓝";
    const char* over = i % 2 ? "蓝" : "红";
    SpriteRenderer* first = f.sprite(under, {-7.8f + 0.35f * float(i), 0});
    auto* second = first->object().add_component<SpriteRenderer>();
    second->picture = PictureRef{over, f.content->find_picture(over)};
  }
  Frame px = f.render();
  for (int i = 0; i < kCrowd; ++i) {
    const float left = Fixture::screen({-7.8f + 0.35f * float(i) - 1, 0}).x;  // past its rim, short of the next one's
    EXPECT_TRUE(near(px.at(int(left + 4), kH / 2), i % 2 ? blue : red)) << "object " << i;
  }
}

// A crowd whose orders go against its creation order: each place shows a pair of objects,
// the one made first with the higher order on top, every pair above the one to its left.
// Sorted the same whether the orders take few values or more than the sort counts by rank
// (the rest are renderers off screen, each of its own order).
TEST(Render, ACrowdOrderedAgainstItsCreationSortsAlikeWithFewOrManyOrders) {
  for (int extra : {0, 150}) {
    SCOPED_TRACE(extra);
    Fixture f;
    constexpr int kCrowd = 44;
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    for (int i = 0; i < extra; ++i) f.sprite("红", {40.0f, 0}, 1000 + i);
    for (int i = 0; i < kCrowd; ++i) {
      const Vec3 at{-7.8f + 0.35f * float(i), 0};
      f.sprite(i % 2 ? "蓝" : "红", at, 2 * i + 1);
      f.sprite(i % 2 ? "红" : "蓝", at, 2 * i);
    }
    Frame px = f.render();
    for (int i = 0; i < kCrowd; ++i) {
      const float left = Fixture::screen({-7.8f + 0.35f * float(i) - 1, 0}).x;
      EXPECT_TRUE(near(px.at(int(left + 4), kH / 2), i % 2 ? blue : red)) << "place " << i;
    }
  }
}

TEST(Render, InsideAGroupTheOwnOrderSortsTheParts) {
  Fixture f;
  Object* body = f.w->create("Body");
  body->add_component<SortingGroup>()->sorting_order = 2;
  f.sprite("红", {0.5f, 0}, 5, body);
  f.sprite("蓝", {-0.5f, 0}, 1, body);
  Frame px = f.render();
  EXPECT_TRUE(near(px.at(Fixture::screen({0, 0})), {255, 0, 0}));
}

// A mid-grey picture file, so brightening has headroom in the picture itself.
std::string grey_png() {
  static std::string path = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() / ("lb_desktop_grey_" + std::to_string(getpid()) + ".png");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF808080u);
    IMG_SavePNG(s, p.string().c_str());
    SDL_FreeSurface(s);
    return p.string();
  }();
  return path;
}

TEST(Render, ColoursAboveOneBrighten) {
  struct Case {
    const char* name;
    const char* picture;
    Color color, tint;
    Rgb want;
  } cases[] = {
      {"placeholder plain", "灰", {1, 1, 1, 1}, {1, 1, 1, 1}, {128, 128, 128}},
      {"placeholder colour 2", "灰", {2, 2, 2, 1}, {1, 1, 1, 1}, {255, 255, 255}},
      {"file plain", "灰图", {1, 1, 1, 1}, {1, 1, 1, 1}, {128, 128, 128}},
      {"file colour 2 doubles", "灰图", {2, 2, 2, 1}, {1, 1, 1, 1}, {255, 255, 255}},
      {"file tint 1.5 on red only", "灰图", {1, 1, 1, 1}, {1.5f, 1, 1, 1}, {192, 128, 128}},
      {"colour and tint multiply", "灰图", {1.5f, 1, 1, 1}, {1.5f, 0.5f, 1, 1}, {255, 64, 128}},
      {"half alpha", "灰图", {1, 1, 1, 0.5f}, {1, 1, 1, 1}, {(128 + 51) / 2, (128 + 77) / 2, (128 + 51) / 2}},
      {"half alpha, brightened", "灰图", {2, 2, 2, 0.5f}, {1, 1, 1, 1}, {(128 + 51) / 2 + 64, (128 + 77) / 2 + 64, (128 + 51) / 2 + 64}},
  };
  Json file_picture = {{"灰图", {{"file", grey_png()}, {"size", {2, 2}}}}};
  // Turned copies are quads, drawn into the target by the game or, without one, by SDL.
  for (const Case& k : cases)
    for (float turn : {0.0f, 30.0f})
      for (bool direct : {true, false}) {
        SCOPED_TRACE(std::string(k.name) + (turn != 0 ? ", turned" : "") + (direct ? "" : ", through SDL"));
        Fixture f(file_picture);
        SpriteRenderer* s = f.sprite(k.picture, {0, 0});
        s->color = k.color;
        s->tint = k.tint;
        s->transform().set_local_rotation(turn);
        Frame px = direct ? f.render() : f.render_through_sdl();
        ASSERT_TRUE(px.ok());
        EXPECT_TRUE(near(px.at(Fixture::screen({0, 0})), k.want, 4));
      }
  std::filesystem::remove(grey_png());
}

TEST(Render, ArmatureDrawsVisibleSlotsInSlotOrderWithItsTint) {
  Fixture f;
  Object* o = f.w->create("Unit");
  o->transform().set_position({-1, 0});
  auto* a = f.armature(o);
  a->set_display_index("藏", -1);
  a->color = {1, 0.5f, 1, 1};
  Frame px = f.render();
  // 前 (red, order 2) at x -1 and 后 (blue, order 1) at x 0 overlap on (-0.5 .. 0).
  EXPECT_TRUE(near(px.at(Fixture::screen({-0.5f, 0})), {255, 0, 0}));
  EXPECT_TRUE(near(px.at(Fixture::screen({0.5f, 0})), {0, 0, 255}));
  EXPECT_TRUE(near(px.at(Fixture::screen({-4, 0})), kBg));  // the hidden slot
  a->color = {0.5f, 1, 1, 1};
  Frame dim = f.render();
  EXPECT_TRUE(near(dim.at(Fixture::screen({-1.5f, 0})), {128, 0, 0}));
}

// Sprites are gathered before armatures: at one order, one made after an armature still lands
// over it and one made before under it.
TEST(Render, AtOneOrderTheLaterOfASpriteAndAnArmatureIsOnTop) {
  for (bool sprite_first : {true, false}) {
    SCOPED_TRACE(sprite_first ? "sprite made first" : "armature made first");
    Fixture f;
    auto sprite = [&] { f.sprite("灰", {-1, 0}); };
    if (sprite_first) sprite();
    Object* o = f.w->create("Unit");
    o->transform().set_position({-1, 0});
    auto* a = f.armature(o);
    a->set_display_index("藏", -1);
    if (!sprite_first) sprite();
    Frame px = f.render();
    EXPECT_TRUE(near(px.at(Fixture::screen({-1.5f, 0})), sprite_first ? Rgb{255, 0, 0} : Rgb{128, 128, 128}));
  }
}

// At one order the three kinds' renderers stack in creation order however their making
// interleaves: at each place a sprite and an armature, made in turns that change from place to
// place, world texts made off screen between them, and (the second time) more orders than the
// sort ranks.
TEST(Render, AtOneOrderSpritesArmaturesAndTextsMadeInTurnsStackInCreationOrder) {
  constexpr int kPlaces = 5;
  const bool sprite_first[kPlaces] = {true, false, false, true, false};
  for (int extra : {0, 150}) {
    SCOPED_TRACE(extra);
    Fixture f;
    for (int i = 0; i < extra; ++i) f.sprite("蓝", {40.0f, 0}, 1000 + i);
    auto text = [&] {
      Object* o = f.w->create("Float");
      o->transform().set_position({40, 5});
      auto* t = o->add_component<TextRenderer>();
      t->text = "字";
      t->size = 1;
    };
    for (int i = 0; i < kPlaces; ++i) {
      const float x = -6.0f + 3.0f * float(i);
      auto sprite = [&] { f.sprite("灰", {x, 0}); };
      text();
      if (sprite_first[i]) sprite();
      Object* o = f.w->create("Unit");
      o->transform().set_position({x, 0});
      f.armature(o)->set_display_index("藏", -1);
      text();
      if (!sprite_first[i]) sprite();
    }
    Frame px = f.render();
    for (int i = 0; i < kPlaces; ++i) {
      const float x = -6.0f + 3.0f * float(i);
      EXPECT_TRUE(near(px.at(Fixture::screen({x - 0.5f, 0})), sprite_first[i] ? Rgb{255, 0, 0} : Rgb{128, 128, 128}))
          << "place " << i;
    }
  }
}

TEST(Render, ArmatureFollowsItsTransformAndSortingGroup) {
  Fixture f;
  Object* o = f.w->create("Unit");
  o->add_component<SortingGroup>()->sorting_order = -1;
  o->transform().set_local_scale({-1, 1, 1});  // facing left: the back slot goes to x -1
  f.armature(o);
  f.sprite("灰", {-2.5f, 0}, 0);  // order 0 beats the group's -1
  Frame px = f.render();
  EXPECT_TRUE(near(px.at(Fixture::screen({-1.2f, 0})), {0, 0, 255}));
  EXPECT_TRUE(near(px.at(Fixture::screen({1.2f, 0})), kBg));
  EXPECT_TRUE(near(px.at(Fixture::screen({-1.8f, 0})), {128, 128, 128}));
}

TEST(Render, ChineseTextIsDrawnInsideItsRect) {
  Fixture f;
  Object* cv = f.canvas();
  auto* t = f.widget<Text>(cv, {0, 0}, {200, 60});
  t->text = "你好世界";
  t->font_size = 32;
  Frame px = f.render();
  // The rect spans pixels 60..260 x 60..120.
  EXPECT_GT(px.differing(60, 60, 260, 120, kBg), 200);
  EXPECT_EQ(px.differing(0, 0, kW, 55, kBg), 0);
  EXPECT_EQ(px.differing(0, 125, kW, kH, kBg), 0);
}

TEST(Render, DifferentCharactersGiveDifferentGlyphs) {
  // A font without CJK glyphs draws the same box for every character.
  std::string seen[3];
  const char* chars[] = {"你", "好", "阳"};
  for (int i = 0; i < 3; ++i) {
    Fixture f;
    auto* t = f.widget<Text>(f.canvas(), {0, 0}, {100, 60});
    t->text = chars[i];
    t->font_size = 40;
    seen[i] = f.render().pixels_hash();
  }
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
}

TEST(Render, TextAlignmentMovesTheInkWithinTheRect) {
  struct Case {
    const char* align;
    int ink_x0, ink_x1;  // where the ink must be, and nothing left of x0 or right of x1
  } cases[] = {{"left", 60, 150}, {"center", 100, 220}, {"right", 170, 260}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.align);
    Fixture f;
    auto* t = f.widget<Text>(f.canvas(), {0, 0}, {200, 40});
    t->text = "一二";
    t->font_size = 30;
    t->alignment = k.align;
    Frame px = f.render();
    EXPECT_GT(px.differing(k.ink_x0, 70, k.ink_x1, 110, kBg), 50);
    EXPECT_EQ(px.differing(0, 0, k.ink_x0, kH, kBg), 0);
    EXPECT_EQ(px.differing(k.ink_x1, 0, kW, kH, kBg), 0);
  }
}

TEST(Render, WorldTextIsDrawnAtItsPosition) {
  Fixture f;
  Object* o = f.w->create("Float");
  o->transform().set_position({4, 2});
  auto* t = o->add_component<TextRenderer>();
  t->text = "暴击";
  t->size = 1;
  t->color = {1, 1, 0, 1};
  Frame px = f.render();
  Vec2 at = Fixture::screen({4, 2});
  EXPECT_GT(px.differing(int(at.x) - 25, int(at.y) - 12, int(at.x) + 25, int(at.y) + 12, kBg), 40);
  EXPECT_EQ(px.differing(0, 0, int(at.x) - 30, kH, kBg), 0);
}

TEST(Render, ImageFillCropsFromTheLeftOrFromTheBottom) {
  struct Case {
    bool horizontal;
    float amount;
    Vec2 filled, empty;  // screen pixels
  } cases[] = {
      {true, 0.5f, {110, 90}, {200, 90}},
      {true, 0.25f, {70, 90}, {130, 90}},
      {false, 0.5f, {160, 110}, {160, 70}},
      {false, 0.0f, {-1, -1}, {160, 110}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.horizontal) + " " + std::to_string(k.amount));
    Fixture f;
    auto* img = f.widget<Image>(f.canvas(), {0, 0}, {200, 60});  // pixels 60..260 x 60..120
    img->color = {1, 0, 0, 1};
    img->fill_amount = k.amount;
    img->fill_horizontal = k.horizontal;
    Frame px = f.render();
    if (k.filled.x >= 0) {
      EXPECT_TRUE(near(px.at(k.filled), {255, 0, 0}));
    }
    EXPECT_TRUE(near(px.at(k.empty), kBg));
  }
}

TEST(Render, CanvasesDrawByOrderOverTheWorld) {
  Fixture f;
  f.sprite("蓝", {0, 0}, 1000);  // pixels 142..178 x 72..108
  Object* top = f.canvas();
  top->get<Canvas>()->sort_order = 2;
  f.widget<Image>(top, {5, 0}, {20, 20})->color = {1, 0, 0, 1};  // 155..175 x 80..100
  Object* low = f.canvas();
  f.widget<Image>(low, {-5, 0}, {20, 20})->color = {0, 1, 0, 1};  // 145..165 x 80..100
  Frame px = f.render();
  EXPECT_TRUE(near(px.at(160, 90), {255, 0, 0}));  // both overlap here: the higher canvas wins
  EXPECT_TRUE(near(px.at(148, 90), {0, 255, 0}));  // the UI covers the sprite
  EXPECT_TRUE(near(px.at(160, 104), {0, 0, 255}));
}

TEST(Render, WidgetsShowTheirState) {
  Fixture f;
  Object* cv = f.canvas();
  auto* slider = f.widget<Slider>(cv, {0, 60}, {200, 20});  // pixels 60..260 x 20..40
  slider->color = {1, 0, 0, 1};
  slider->set_value_without_notify(0.25f);
  auto* dd = f.widget<Dropdown>(cv, {0, -40}, {120, 20});  // pixels 100..220 x 120..140
  dd->options = {"第一", "第二", "第三"};
  Frame closed = f.render();
  // The fill reaches a quarter of the track; past the knob the track is dark.
  EXPECT_TRUE(near(closed.at(80, 30), {255, 0, 0}));
  EXPECT_LT(closed.at(200, 30).r, 90);
  // The row below the closed list is empty; an open list covers it.
  EXPECT_TRUE(near(closed.at(160, 150), kBg));
  dd->set_expanded(true);
  Frame open = f.render();
  EXPECT_GT(open.at(105, 145).r, 200);
  EXPECT_GT(open.differing(110, 142, 215, 158, open.at(105, 145)), 20);  // the row's text
}

TEST(Render, InputFieldShowsItsTextAndACaretWhenFocused) {
  Fixture f;
  auto* in = f.widget<InputField>(f.canvas(), {0, 0}, {200, 40});  // pixels 60..260 x 70..110
  in->text = "名字";
  Frame plain = f.render();
  EXPECT_GT(plain.differing(65, 75, 160, 105, {255, 255, 255}), 30);
  EXPECT_EQ(plain.differing(140, 75, 255, 105, {255, 255, 255}), 0);
  f.w->ui().focus(in);
  Frame focused = f.render();  // engine time 0: the caret is in its visible half
  EXPECT_GT(focused.differing(90, 75, 140, 105, {255, 255, 255}), plain.differing(90, 75, 140, 105, {255, 255, 255}));
}

// A software renderer drawing into a surface of its own.
struct SoftTarget {
  SDL_Surface* s;
  SDL_Renderer* r;
  SoftTarget(int w, int h)
      : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)), r(SDL_CreateSoftwareRenderer(s)) {}
  ~SoftTarget() {
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
  }
  SoftTarget(const SoftTarget&) = delete;
};

TEST(Render, TextCacheStaysBounded) {
  SoftTarget target(64, 64);
  SDL_Renderer* r = target.r;
  TextCache cache(r, TextCache::default_font_path(), 16);
  ASSERT_TRUE(cache.ok());
  const TextTexture* first = cache.get("第0行", 20);
  ASSERT_NE(first, nullptr);
  int w0 = first->w;
  for (int i = 0; i < 100; ++i) ASSERT_NE(cache.get("第" + std::to_string(i) + "行", 20), nullptr);
  EXPECT_LE(cache.size(), 16u);
  const TextTexture* again = cache.get("第0行", 20);  // evicted long ago, made again
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->w, w0);
  EXPECT_EQ(cache.get("", 20), nullptr);
}

// find answers for a kept text only, as get would (its very entry): any other text it leaves
// for get to make (so the caller may draw what is queued first), save the empty one.
TEST(Render, TextCacheFindsOnlyWhatItKeeps) {
  SoftTarget target(64, 64);
  SDL_Renderer* r = target.r;
  TextCache cache(r, TextCache::default_font_path(), 4);
  ASSERT_TRUE(cache.ok());
  const TextTexture* kept = cache.get("阳光", 20, 0, TextAlign::Center, 1);
  ASSERT_NE(kept, nullptr);
  struct Case {
    const char* name;
    const char* text;
    int px, wrap_px;
    TextAlign align;
    int outline_px;
    bool found, drawn;
  } cases[] = {
      {"the kept one", "阳光", 20, 0, TextAlign::Center, 1, true, true},
      {"another string", "阳", 20, 0, TextAlign::Center, 1, false, false},
      {"another size", "阳光", 21, 0, TextAlign::Center, 1, false, false},
      {"wrapped", "阳光", 20, 30, TextAlign::Center, 1, false, false},
      {"another alignment", "阳光", 20, 0, TextAlign::Left, 1, false, false},
      {"without its rim", "阳光", 20, 0, TextAlign::Center, 0, false, false},
      {"empty", "", 20, 0, TextAlign::Left, 0, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const TextTexture* t = kept;
    EXPECT_EQ(cache.find(k.text, k.px, k.wrap_px, k.align, k.outline_px, &t), k.found);
    EXPECT_EQ(t, k.drawn ? kept : nullptr);
  }
  for (int i = 0; i < 4; ++i) cache.get("第" + std::to_string(i) + "行", 20);
  const TextTexture* t = nullptr;
  EXPECT_FALSE(cache.find("阳光", 20, 0, TextAlign::Center, 1, &t)) << "evicted";
}

// Measured sizes are kept for a few strings: strings and sizes measured in turn, again and
// again, each keep their own size.
TEST(Render, TextCacheMeasuresEachStringAtEachSizeAsAlone) {
  SoftTarget target(64, 64);
  SDL_Renderer* r = target.r;
  TextCache cache(r);
  ASSERT_TRUE(cache.ok());
  std::vector<std::pair<std::string, int>> asked;
  // More strings at one size than the sizes kept: some share a place there.
  for (int px : {12, 20, 27})
    for (int n = 1; n <= 20; ++n) asked.push_back({std::string(size_t(n), 'W') + "草", px});
  std::vector<std::pair<int, int>> alone;
  for (const auto& [text, px] : asked) {
    TextCache fresh(r);
    int w = 0, h = 0;
    ASSERT_TRUE(fresh.measure(text, px, &w, &h));
    alone.push_back({w, h});
  }
  for (int round = 0; round < 3; ++round)
    for (size_t i = 0; i < asked.size(); ++i) {
      int w = 0, h = 0;
      ASSERT_TRUE(cache.measure(asked[i].first, asked[i].second, &w, &h));
      EXPECT_EQ(std::make_pair(w, h), alone[i]) << asked[i].first << " at " << asked[i].second << ", round " << round;
    }
  int w = -1, h = -1;
  EXPECT_FALSE(cache.measure("", 20, &w, &h));
}

// Texts made ahead (on another thread, fonts of their own) draw the pixels and give the
// sizes of texts made in place, each surface taken once; what was not made ahead is made
// in place as ever.
TEST(Render, TextsMadeAheadAreTheTextsMadeInPlace) {
  SoftTarget target(400, 160);
  SDL_Renderer* r = target.r;
  const std::vector<TextAsk> asks = {
      {"开始冒险", 30, 0, 0, TextAlign::Left, false},
      {"向日葵 +25", 24, 0, 2, TextAlign::Center, false},
      {"草地上的植物在它看来都是午饭。", 20, 90, 0, TextAlign::Right, false},
      {"第一行\n第二行", 18, 0, 1, TextAlign::Center, false},
      {"历史最高：0 波", 22, 0, 0, TextAlign::Left, true},
      {"开始冒险", 30, 0, 0, TextAlign::Left, false},  // asked twice: made once
  };
  TextsAhead ahead;
  std::thread maker([&] { ahead = TextCache::make_ahead(TextCache::default_font_path(), asks); });
  maker.join();
  EXPECT_EQ(ahead.asks(), asks);
  EXPECT_EQ(ahead.surfaces(), 4u);
  TextCache early(r), in_place(r);
  ASSERT_TRUE(early.ok());
  early.take(std::move(ahead));
  EXPECT_EQ(early.ahead_surfaces(), 4u);
  auto drawn = [&](TextCache& cache, const TextAsk& a) {
    SDL_SetRenderDrawColor(r, 40, 90, 30, 255);
    SDL_RenderClear(r);
    std::vector<Uint32> px;
    const TextTexture* t = cache.get(a.text, a.px, a.wrap_px, a.align, a.outline_px);
    if (!t) return px;
    SDL_Rect dst{3, 5, t->w, t->h};
    SDL_RenderCopy(r, t->texture, nullptr, &dst);
    SDL_RenderFlush(r);
    px = {Uint32(t->w), Uint32(t->h)};
    const Uint32* p = static_cast<const Uint32*>(target.s->pixels);
    px.insert(px.end(), p, p + target.s->w * target.s->h);
    return px;
  };
  std::vector<TextAsk> all = asks;
  all.push_back({"新游戏", 26, 0, 0, TextAlign::Left, false});  // not made ahead
  for (const TextAsk& a : all) {
    SCOPED_TRACE(a.text);
    if (a.measure) {
      int w0 = 0, h0 = 0, w1 = 0, h1 = 0;
      ASSERT_TRUE(early.measure(a.text, a.px, &w0, &h0));
      ASSERT_TRUE(in_place.measure(a.text, a.px, &w1, &h1));
      EXPECT_EQ(std::make_pair(w0, h0), std::make_pair(w1, h1));
      continue;
    }
    std::vector<Uint32> one = drawn(early, a), other = drawn(in_place, a);
    ASSERT_GT(one.size(), 2u);
    EXPECT_TRUE(one == other);
  }
  EXPECT_EQ(early.ahead_surfaces(), 0u) << "every surface made ahead was used";
}

// While remembering, each get or measure the cache could not answer from what it held is
// kept once, in the order asked; answers from its entries are not, nor anything after.
TEST(Render, TextCacheRemembersWhatItHadToMake) {
  SoftTarget target(64, 64);
  TextCache cache(target.r);
  ASSERT_TRUE(cache.ok());
  cache.get("图鉴", 20);
  cache.remember(true);
  cache.get("图鉴", 20);  // held: not remembered
  cache.get("解锁", 20, 40, TextAlign::Center, 1);
  int w = 0, h = 0;
  cache.measure("沙盒", 18, &w, &h);
  cache.get("解锁", 20, 40, TextAlign::Center, 1);
  cache.get("解锁", 21, 40, TextAlign::Center, 1);
  cache.remember(false);
  cache.get("双人对战", 20);
  const std::vector<TextAsk> want = {
      {"解锁", 20, 40, 1, TextAlign::Center, false},
      {"沙盒", 18, 0, 0, TextAlign::Left, true},
      {"解锁", 21, 40, 1, TextAlign::Center, false},
  };
  EXPECT_EQ(cache.remembered(), want);
}

// A list of asks comes back as it was written; bytes that are short, damaged, of another
// version or with bytes past the end read as no list.
TEST(Render, TextAsksComeBackAsWrittenAndDamagedListsAsNone) {
  const std::vector<TextAsk> asks = {
      {"开始冒险", 30, 0, 0, TextAlign::Left, false},
      {"草地上的植物\n在它看来", 20, 90, 2, TextAlign::Right, false},
      {"历史最高：0 波", 22, 0, 0, TextAlign::Center, true},
  };
  const std::string bytes = encode_text_asks(asks);
  EXPECT_EQ(decode_text_asks(bytes), asks);
  EXPECT_TRUE(decode_text_asks(encode_text_asks({})).empty());
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut short", bytes.substr(0, bytes.size() - 3)},
      {"cut in a header", bytes.substr(0, 12)},
      {"another version", "LBASKS02" + bytes.substr(8)},
      {"a byte past the end", bytes + "x"},
      {"an unknown alignment", [&] { std::string b = bytes; b[8 + 4 + 1] = 7; return b; }()},
      {"a text longer than the rest", [&] { std::string b = bytes; b[8 + 4 + 14] = char(0x7f); return b; }()},
      {"more asks than are kept", [&] { std::string b = bytes; b[8] = char(0xff); return b; }()},
  };
  for (const Case& k : cases) EXPECT_TRUE(decode_text_asks(k.bytes).empty()) << k.name;
}

TEST(Render, WrappedTextBreaksBetweenCharacters) {
  SoftTarget target(64, 64);
  SDL_Renderer* r = target.r;
  TextCache cache(r);
  const TextTexture* one = cache.get("草地防线", 20);
  ASSERT_NE(one, nullptr);
  int line_w = one->w, line_h = one->h;
  const TextTexture* wrapped = cache.get("草地防线", 20, line_w / 2 + 2);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_LE(wrapped->w, line_w / 2 + 2);
  EXPECT_GE(wrapped->h, 2 * line_h - 2);
  const TextTexture* broken = cache.get("第一行\n第二行", 20);
  ASSERT_NE(broken, nullptr);
  EXPECT_GE(broken->h, 2 * line_h - 2);
}

// A one-line text is rendered without the line breaker: the same pixels as the same line
// through it (a width it never reaches), with and without the world texts' rim.
TEST(Render, AOneLineTextHasThePixelsOfTheSameLineBroken) {
  SoftTarget target(320, 80);
  SDL_Renderer* r = target.r;
  TextCache cache(r);
  ASSERT_TRUE(cache.ok());
  auto drawn = [&](int wrap_px, TextAlign align, int outline_px) {
    SDL_SetRenderDrawColor(r, 40, 90, 30, 255);
    SDL_RenderClear(r);
    const TextTexture* t = cache.get("向日葵 +25", 24, wrap_px, align, outline_px);
    std::vector<Uint32> px;
    if (!t) return px;
    SDL_Rect dst{3, 5, t->w, t->h};
    SDL_RenderCopy(r, t->texture, nullptr, &dst);
    SDL_RenderFlush(r);
    px.push_back(Uint32(t->w));
    px.push_back(Uint32(t->h));
    const Uint32* p = static_cast<const Uint32*>(target.s->pixels);
    px.insert(px.end(), p, p + target.s->w * target.s->h);
    return px;
  };
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right})
    for (int outline : {0, 1, 3}) {
      std::vector<Uint32> one = drawn(0, align, outline), broken = drawn(2000, align, outline);
      ASSERT_GT(one.size(), 2u) << "align " << int(align) << " outline " << outline;
      EXPECT_TRUE(one == broken) << "align " << int(align) << " outline " << outline;
    }
}

TEST(Render, SimScreenshotsWriteAPngOfTheWorld) {
  Fixture f;
  f.sprite("红", {0, 0});
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("lb_desktop_shot_" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(file);
  ASSERT_TRUE(app::take_screenshot(*f.w, file.string()));
  SDL_Surface* png = IMG_Load(file.string().c_str());
  ASSERT_NE(png, nullptr);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  Frame px(argb);
  EXPECT_EQ(argb->w, kW);
  EXPECT_EQ(argb->h, kH);
  EXPECT_TRUE(near(px.at(160, 90), {255, 0, 0}));
  EXPECT_TRUE(near(px.at(5, 5), kBg));
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace lb::desktop
