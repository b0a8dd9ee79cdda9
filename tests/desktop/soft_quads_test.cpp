// The software renderer's own quad filler: which texel lands on which pixel for copies
// that are plain, scaled, mirrored and turned, what the clip keeps out, and SDL's blend
// and add arithmetic with a tint and a see-through colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/soft_quads.h"

namespace lb::desktop {
namespace {

// A 4 x 4 texture whose texels all differ: opaque, red = 16 * column, green = 16 * row. Its
// rows are 5 texels apart, the fifth never drawn, so a row found by the width shows.
struct Texture {
  static constexpr int kPitch = 5;
  std::vector<Uint32> px = std::vector<Uint32>(4 * kPitch, 0xFFFF00FFu);
  Texture() {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) px[size_t(y * kPitch + x)] = texel(x, y);
  }
  static Uint32 texel(int x, int y) { return 0xFF000000u | Uint32(16 * x) << 16 | Uint32(16 * y) << 8 | 0x40u; }
  Pixels pixels() { return {px.data(), 4, 4, kPitch}; }
};

struct Target {
  static constexpr int kSize = 12;
  std::vector<Uint32> px;
  explicit Target(Uint32 fill = 0xFF000000u) : px(kSize * kSize, fill) {}
  Pixels pixels() { return {px.data(), kSize, kSize, kSize}; }
  Uint32 at(int x, int y) const { return px[size_t(y * kSize + x)]; }
};

// A quad's corners in order round it, the texture's corners (0,0) (1,0) (1,1) (0,1) at them.
std::vector<SDL_Vertex> quad(SDL_FPoint p0, SDL_FPoint p1, SDL_FPoint p2, SDL_FPoint p3, SDL_Color c = {255, 255, 255, 255},
                             bool mirror_x = false) {
  float u0 = mirror_x ? 1.0f : 0.0f, u1 = 1 - u0;
  return {{p0, c, {u0, 0}}, {p1, c, {u1, 0}}, {p2, c, {u1, 1}}, {p3, c, {u0, 1}}};
}
std::vector<SDL_Vertex> rect(float x, float y, float w, float h, SDL_Color c = {255, 255, 255, 255}, bool mirror_x = false) {
  return quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, c, mirror_x);
}

struct Placement {
  std::string name;
  std::vector<SDL_Vertex> quad;
  // The texel (column, row) expected at target pixel (x, y); false where nothing lands.
  bool (*texel_at)(int x, int y, int* tx, int* ty);
};

// Target pixels drawn are exactly those a placement expects, each with the texel it expects.
class QuadPlacement : public testing::TestWithParam<Placement> {};

TEST_P(QuadPlacement, EveryPixelTakesItsTexel) {
  Texture tex;
  Target t;
  const Placement& p = GetParam();
  SDL_Rect all{0, 0, Target::kSize, Target::kSize};
  draw_textured_quads(t.pixels(), all, tex.pixels(), p.quad.data(), 1, SDL_BLENDMODE_BLEND);
  for (int y = 0; y < Target::kSize; ++y)
    for (int x = 0; x < Target::kSize; ++x) {
      int tx = 0, ty = 0;
      const Uint32 want = p.texel_at(x, y, &tx, &ty) ? Texture::texel(tx, ty) : 0xFF000000u;
      EXPECT_EQ(t.at(x, y), want) << "pixel " << x << "," << y;
    }
}

bool inside(int x, int y, int x0, int y0, int w, int h) { return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h; }

INSTANTIATE_TEST_SUITE_P(
    SoftQuads, QuadPlacement,
    testing::Values(
        Placement{"Plain", rect(2, 3, 4, 4),
                  [](int x, int y, int* tx, int* ty) {
                    *tx = x - 2, *ty = y - 3;
                    return inside(x, y, 2, 3, 4, 4);
                  }},
        Placement{"ScaledTwice", rect(1, 1, 8, 8),
                  [](int x, int y, int* tx, int* ty) {
                    *tx = (x - 1) / 2, *ty = (y - 1) / 2;
                    return inside(x, y, 1, 1, 8, 8);
                  }},
        Placement{"Mirrored", rect(2, 3, 4, 4, {255, 255, 255, 255}, true),
                  [](int x, int y, int* tx, int* ty) {
                    *tx = 3 - (x - 2), *ty = y - 3;
                    return inside(x, y, 2, 3, 4, 4);
                  }},
        // A quarter turn clockwise: the texture's top edge runs down the right side.
        Placement{"TurnedQuarter", quad({8, 2}, {8, 6}, {4, 6}, {4, 2}),
                  [](int x, int y, int* tx, int* ty) {
                    *tx = y - 2, *ty = 7 - x;
                    return inside(x, y, 4, 2, 4, 4);
                  }},
        // Turned and scaled 1.5 times: rows of six pixels, four at a time and two alone.
        Placement{"TurnedQuarterScaled", quad({9.25f, 1.25f}, {9.25f, 7.25f}, {3.25f, 7.25f}, {3.25f, 1.25f}),
                  [](int x, int y, int* tx, int* ty) {
                    *tx = (4 * y - 3) / 6, *ty = (35 - 4 * x) / 6;
                    return inside(x, y, 3, 1, 6, 6);
                  }},
        // Off the target's edges: only what lies on it is drawn.
        Placement{"PartlyOffTheTarget", rect(-2, 10, 4, 4),
                  [](int x, int y, int* tx, int* ty) {
                    *tx = x + 2, *ty = y - 10;
                    return inside(x, y, 0, 10, 2, 2);
                  }}),
    [](const testing::TestParamInfo<Placement>& i) { return i.param.name; });

TEST(SoftQuads, TheClipKeepsTheRestOfTheTargetUntouched) {
  Texture tex;
  Target t;
  auto q = rect(0, 0, 12, 12);
  SDL_Rect clip{3, 4, 5, 2};
  draw_textured_quads(t.pixels(), clip, tex.pixels(), q.data(), 1, SDL_BLENDMODE_BLEND);
  for (int y = 0; y < Target::kSize; ++y)
    for (int x = 0; x < Target::kSize; ++x)
      EXPECT_EQ(t.at(x, y) != 0xFF000000u, inside(x, y, 3, 4, 5, 2)) << "pixel " << x << "," << y;
}

// SDL's arithmetic: blend dstRGB = srcRGB * srcA + dstRGB * (1 - srcA), dstA = srcA + dstA * (1 - srcA);
// add dstRGB = srcRGB * srcA + dstRGB (at most 255), dstA kept. The source is the texel tinted
// by the colour and its alpha times the colour's.
TEST(SoftQuads, BlendAndAddFollowSdlsArithmeticWithTintAndAlpha) {
  struct Case {
    const char* name;
    Uint32 texel, dst;
    SDL_Color colour;
    SDL_BlendMode mode;
    Uint32 want;
  } cases[] = {
      {"opaque replaces", 0xFF204060u, 0xFF112233u, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, 0xFF204060u},
      {"clear leaves", 0x00FFFFFFu, 0xFF112233u, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, 0xFF112233u},
      // White at half alpha over black: 255 * 128 / 255 = 128; alpha 128 + 0.
      {"half over clear black", 0xFFFFFFFFu, 0x00000000u, {255, 255, 255, 128}, SDL_BLENDMODE_BLEND, 0x80808080u},
      // Tinted to (255, 0, 128), alpha 255 * 0.5: red 255*.5 + 100*.5, green 0 + 200*.5, blue 128*.5 + 0.
      {"tinted half over a colour", 0xFFFFFFFFu, 0xFF64C800u, {255, 0, 128, 128}, SDL_BLENDMODE_BLEND, 0xFFB26440u},
      // Add: 200 + 100 passes 255; 50 + 10; alpha of the target stays.
      {"add saturates and keeps alpha", 0xFFC83200u, 0x7F640A05u, {255, 255, 255, 255}, SDL_BLENDMODE_ADD, 0x7FFF3C05u},
  };
  // One pixel, and a row of nine (drawn several pixels at a time, and the last on its own).
  for (const Case& c : cases)
    for (int n : {1, 9}) {
      Uint32 texel = c.texel;
      std::vector<Uint32> dst(size_t(n), c.dst);
      Pixels tex{&texel, 1, 1, 1}, target{dst.data(), n, 1, n};
      auto q = rect(0, 0, float(n), 1, c.colour);
      draw_textured_quads(target, SDL_Rect{0, 0, n, 1}, tex, q.data(), 1, c.mode);
      auto channel = [](Uint32 p, int sh) { return int((p >> sh) & 255); };
      for (int x = 0; x < n; ++x)
        for (int sh : {0, 8, 16, 24})
          EXPECT_NEAR(channel(dst[size_t(x)], sh), channel(c.want, sh), 1) << c.name << ", pixel " << x << " of " << n
                                                                            << ", bits " << sh;
    }
}

// A row of texels clear, see-through and opaque mixed, over a row of different pixels: each
// pixel comes out as that texel drawn alone onto that pixel, for every colour and mode.
TEST(SoftQuads, ARowDrawsEachPixelAsItsTexelAlone) {
  const std::vector<Uint32> texels = {0x00FFFFFFu, 0x80FF0000u, 0xFF00FF00u, 0x01010101u, 0xFFFFFFFFu,
                                      0x40204080u, 0x00000000u, 0xC0C0C0C0u, 0xFF123456u, 0x7F7F7F7Fu, 0xFE010203u};
  const int n = int(texels.size());
  std::vector<Uint32> under = std::vector<Uint32>(size_t(n));
  for (int x = 0; x < n; ++x) under[size_t(x)] = 0x10000000u * Uint32(x % 16) + 0x00332211u * Uint32(x + 1);
  const SDL_Color colours[] = {{255, 255, 255, 255}, {255, 255, 255, 100}, {200, 90, 255, 180}};
  // Eight pixels a step where the processor can, then four: the same pixels either way.
  for (bool eight : {true, false}) {
    for (SDL_BlendMode mode : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD})
      for (SDL_Color c : colours) {
        set_eight_pixel_rows(eight);
        std::vector<Uint32> row = under, tex_px = texels;
        auto q = rect(0, 0, float(n), 1, c);
        draw_textured_quads({row.data(), n, 1, n}, SDL_Rect{0, 0, n, 1}, {tex_px.data(), n, 1, n}, q.data(), 1, mode);
        for (int x = 0; x < n; ++x) {
          Uint32 alone = under[size_t(x)], texel = texels[size_t(x)];
          auto one = rect(0, 0, 1, 1, c);
          draw_textured_quads({&alone, 1, 1, 1}, SDL_Rect{0, 0, 1, 1}, {&texel, 1, 1, 1}, one.data(), 1, mode);
          EXPECT_EQ(row[size_t(x)], alone) << "pixel " << x << ", mode " << int(mode) << ", colour alpha " << int(c.a)
                                           << (eight ? "" : ", four at a time");
        }
      }
  }
  set_eight_pixel_rows(true);
}

}  // namespace
}  // namespace lb::desktop

namespace lb::desktop {
namespace {

// The texels in use are found exactly, and a turned, scaled quad drawn knowing them comes
// out as it does without: only clear texels are left unread.
TEST(SoftQuads, KnowingTheUsedTexelsChangesNothingDrawn) {
  std::vector<Uint32> px(8 * 6, 0x00FFFFFFu);
  for (int y = 2; y < 5; ++y)
    for (int x = 3; x < 6; ++x) px[size_t(y * 8 + x)] = 0xC0000000u | Uint32(40 * x) << 16 | Uint32(40 * y);
  const Pixels tex{px.data(), 8, 6, 8};
  const SDL_Rect used = used_texels(tex);
  EXPECT_EQ(used.x, 3);
  EXPECT_EQ(used.y, 2);
  EXPECT_EQ(used.w, 3);
  EXPECT_EQ(used.h, 3);
  const TexelOutline outline = texel_outline(tex);
  EXPECT_TRUE(outline.used.x == 3 && outline.used.y == 2 && outline.used.w == 3 && outline.used.h == 3);
  ASSERT_EQ(outline.rows.size(), 6u);
  for (int y = 0; y < 6; ++y) {
    const bool used_row = y >= 2 && y < 5;
    EXPECT_EQ(outline.rows[size_t(y)].first, used_row ? 3 : 0) << "row " << y;
    EXPECT_EQ(outline.rows[size_t(y)].end, used_row ? 6 : 0) << "row " << y;
  }
  std::vector<Uint32> clear(4, 0);
  EXPECT_EQ(used_texels({clear.data(), 2, 2, 2}).w, 0) << "all clear";

  // About 30 degrees turned, about 3 times the size, mirrored.
  auto q = quad({20, 2}, {45, 16}, {33, 37}, {8, 23}, {255, 200, 255, 230}, true);
  std::vector<Uint32> a(50 * 40, 0xFF203040u), b = a;
  draw_textured_quads({a.data(), 50, 40, 50}, SDL_Rect{0, 0, 50, 40}, tex, q.data(), 1, SDL_BLENDMODE_BLEND);
  draw_textured_quads({b.data(), 50, 40, 50}, SDL_Rect{0, 0, 50, 40}, tex, q.data(), 1, SDL_BLENDMODE_BLEND, &used);
  EXPECT_NE(a, std::vector<Uint32>(50 * 40, 0xFF203040u)) << "something is drawn";
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace lb::desktop

namespace lb::desktop {
namespace {

// A flash drawn in the blend pass comes out as the same quads drawn again additively with the
// flash's colour, one quad after the other, for plain, turned and half-off quads over a mixed
// texture and target, and colours tinting, see-through and white.
TEST(SoftQuads, AFlashInTheBlendPassIsTheAdditivePassAfterIt) {
  std::vector<Uint32> px(7 * 5);
  for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 5 == 0 ? 0u : Uint32(40 * i) << 24) | Uint32(0x123457u * (i + 3));
  const Pixels tex{px.data(), 7, 5, 7};
  std::vector<Uint32> under(40 * 30);
  for (size_t i = 0; i < under.size(); ++i) under[i] = 0x01030507u * Uint32(i % 51) | (i % 3 ? 0xFF000000u : 0u);
  const SDL_Rect all{0, 0, 40, 30};
  const struct Colours {
    SDL_Color tint, flash;
  } colours[] = {{{255, 255, 255, 255}, {120, 60, 255, 255}},
                 {{255, 180, 255, 140}, {255, 255, 255, 140}},
                 {{90, 255, 200, 255}, {3, 0, 200, 255}}};
  for (const Colours& c : colours) {
    std::vector<SDL_Vertex> v;
    for (const auto& q : {rect(1, 2, 21, 11, c.tint), quad({30, 1}, {44, 12}, {33, 28}, {19, 17}, c.tint, true),
                          rect(-5, 20, 17, 14, c.tint), rect(6, 5, 14, 10, c.tint)})
      v.insert(v.end(), q.begin(), q.end());
    const int quads = int(v.size() / 4);
    const std::vector<SDL_Color> flashes(size_t(quads), c.flash);
    std::vector<Uint32> one = under, two = under;
    draw_textured_quads({one.data(), 40, 30, 40}, all, tex, v.data(), quads, SDL_BLENDMODE_BLEND, nullptr, flashes.data());
    for (int q = 0; q < quads; ++q) {
      std::vector<SDL_Vertex> added(v.begin() + 4 * q, v.begin() + 4 * q + 4);
      for (SDL_Vertex& k : added) k.color = c.flash;
      draw_textured_quads({two.data(), 40, 30, 40}, all, tex, v.data() + 4 * q, 1, SDL_BLENDMODE_BLEND);
      draw_textured_quads({two.data(), 40, 30, 40}, all, tex, added.data(), 1, SDL_BLENDMODE_ADD);
    }
    EXPECT_NE(two, under);
    EXPECT_EQ(one, two) << "flash alpha " << int(c.flash.a);
  }
}

}  // namespace
}  // namespace lb::desktop

namespace lb::desktop {
namespace {

// Rows that skip clear texels by the texture's outline draw what rows reading every texel
// draw: a texture whose rows start and end clear at different columns, with clear holes,
// opaque runs and see-through texels, drawn plain, scaled up and down, mirrored, turned,
// half off the target and under a clip, blended, tinted, flashing and added.
TEST(SoftQuads, RowsTrimmedByTheOutlineDrawWhatWholeRowsDraw) {
  constexpr int kW = 11, kH = 9, kPitch = 13;
  std::vector<Uint32> px(size_t(kH * kPitch), 0xFFFFFFFFu);  // past the width: never drawn
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int from = (y * 3) % 5, to = kW - (y * 2) % 4;  // ends clear, by row
      const bool hole = y % 3 == 1 && (x == 5 || x == 6);
      const Uint32 alpha = x % 4 == 3 ? 0x90u : 0xFFu;
      px[size_t(y * kPitch + x)] = x < from || x >= to || hole ? 0x00FFFFFFu
                                                               : alpha << 24 | Uint32(23 * x) << 16 | Uint32(29 * y) << 8 | 0x55u;
    }
  px[size_t(8 * kPitch)] = 0x00000000u;
  for (int x = 0; x < kW; ++x) px[size_t(4 * kPitch + x)] = 0x00123456u;  // a clear row
  const Pixels tex{px.data(), kW, kH, kPitch};
  const TexelOutline outline = texel_outline(tex);
  EXPECT_EQ(outline.rows[4].end, 0) << "a clear row has no span";
  EXPECT_EQ(outline.rows[0].first, 0);
  EXPECT_EQ(outline.rows[1].first, 3);
  EXPECT_EQ(outline.rows[1].end, 9);

  constexpr int kT = 48;
  std::vector<Uint32> under(size_t(kT * kT));
  for (size_t i = 0; i < under.size(); ++i) under[i] = 0xFF000000u | Uint32(0x030507u * (i % 37));
  const SDL_Color white{255, 255, 255, 255}, tint{200, 120, 255, 170};
  struct Case {
    const char* name;
    std::vector<SDL_Vertex> quad;
    SDL_Rect clip;
  } cases[] = {
      {"plain", rect(3, 4, 11, 9), {0, 0, kT, kT}},
      {"scaled up", rect(2.3f, 1.7f, 37.4f, 29.1f), {0, 0, kT, kT}},
      {"scaled down", rect(5.2f, 6.1f, 7.3f, 5.6f), {0, 0, kT, kT}},
      {"mirrored and scaled", rect(1.6f, 3.2f, 31.5f, 26.9f, white, true), {0, 0, kT, kT}},
      {"turned", quad({20, 1}, {46, 16}, {33, 40}, {7, 25}), {0, 0, kT, kT}},
      {"turned mirrored", quad({24.5f, 2.2f}, {44.1f, 30.3f}, {21.3f, 45.6f}, {1.7f, 17.5f}, white, true), {0, 0, kT, kT}},
      {"half off the target", rect(-17.5f, 30.4f, 33.2f, 27.7f), {0, 0, kT, kT}},
      {"turned half off", quad({-10, 5}, {20, -12}, {35, 14}, {5, 31}), {0, 0, kT, kT}},
      {"clipped", rect(2.3f, 1.7f, 37.4f, 29.1f, white, true), {9, 7, 17, 13}},
  };
  for (const Case& c : cases)
    for (SDL_Color colour : {white, tint})
      for (int pass = 0; pass < 3; ++pass) {  // blend, blend with a flash, add
        std::vector<SDL_Vertex> q = c.quad;
        for (SDL_Vertex& k : q) k.color = colour;
        const SDL_BlendMode mode = pass == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        const SDL_Color flash{90, 40, 200, 255};
        const SDL_Color* flashes = pass == 1 ? &flash : nullptr;
        std::vector<Uint32> whole = under, trimmed = under;
        draw_textured_quads({whole.data(), kT, kT, kT}, c.clip, tex, q.data(), 1, mode, nullptr, flashes);
        draw_textured_quads({trimmed.data(), kT, kT, kT}, c.clip, tex, q.data(), 1, mode, outline, flashes);
        EXPECT_NE(whole, under) << c.name << ": something is drawn";
        EXPECT_EQ(trimmed, whole) << c.name << ", colour alpha " << int(colour.a) << ", pass " << pass;
      }
}

}  // namespace
}  // namespace lb::desktop

namespace lb::desktop {
namespace {

// A queue of batches drawn band by band, on one thread or several, leaves every pixel as the
// batches drawn one after the other do: overlapping batches of three textures (one with its
// outline, one with an outline of other pixels, one whole), blended, tinted, flashing and
// added, plain, scaled, mirrored and turned, each batch under its own clip, some half off the
// target; another target met midway has what was queued for the first drawn before its own
// batch; a queue drawn is empty.
TEST(SoftQuads, AQueueDrawsBandByBandWhatTheBatchesDrawInTurn) {
  constexpr int kTW = 13, kTH = 10, kPitch = 15;
  std::vector<std::vector<Uint32>> texels(3, std::vector<Uint32>(size_t(kTH * kPitch), 0xFFFFFFFFu));
  for (int t = 0; t < 3; ++t)
    for (int y = 0; y < kTH; ++y)
      for (int x = 0; x < kTW; ++x) {
        const bool clear = x < (y + t) % 4 || x >= kTW - (y * 2 + t) % 5;
        const Uint32 alpha = (x + t) % 3 == 0 ? 0x70u : 0xFFu;
        texels[size_t(t)][size_t(y * kPitch + x)] =
            clear ? 0x00FFFFFFu : alpha << 24 | Uint32(19 * x + 40 * t) << 16 | Uint32(23 * y) << 8 | Uint32(60 * t + 7);
      }
  std::vector<Pixels> tex;
  for (auto& px : texels) tex.push_back({px.data(), kTW, kTH, kPitch});
  const TexelOutline outline = texel_outline(tex[0]), other = texel_outline({texels[1].data(), kTW, kTH - 1, kPitch});

  constexpr int kW = 160, kH = 150;
  std::vector<Uint32> under(size_t(kW * kH));
  for (size_t i = 0; i < under.size(); ++i) under[i] = 0xFF000000u | Uint32(0x0B0705u * (i % 41));
  struct Batch {
    int texture;
    const TexelOutline* outline;
    SDL_BlendMode mode;
    SDL_Rect clip;
    std::vector<SDL_Vertex> v;
    std::vector<SDL_Color> flashes;
  };
  std::vector<Batch> batches;
  const SDL_Color tints[] = {{255, 255, 255, 255}, {200, 130, 255, 255}, {255, 255, 255, 150}, {90, 255, 180, 200}};
  for (int b = 0; b < 12; ++b) {
    Batch k{b % 3, b % 3 == 0 ? &outline : b % 3 == 1 ? &other : nullptr, b % 5 == 4 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND,
            b % 4 == 3 ? SDL_Rect{11 + b, 17, 97, 101} : SDL_Rect{0, 0, kW, kH}, {}, {}};
    for (int i = 0; i < 4; ++i) {
      const float x = float((b * 37 + i * 29) % 150) - 20.5f, y = float((b * 23 + i * 41) % 140) - 15.3f;
      const float s = 30.0f + float((b + i) % 5) * 24.3f;  // enough rows for the threads to share
      const SDL_Color c = tints[(b + i) % 4];
      std::vector<SDL_Vertex> q;
      if ((b + i) % 3 == 2) q = quad({x + s * 0.6f, y}, {x + s * 1.4f, y + s * 0.7f}, {x + s * 0.8f, y + s * 1.5f}, {x, y + s * 0.8f}, c, i % 2 == 0);
      else q = rect(x, y, s * 1.3f, s, c, i % 2 == 1);
      k.v.insert(k.v.end(), q.begin(), q.end());
      k.flashes.push_back(i % 2 == 0 ? SDL_Color{120, 50, 200, c.a} : SDL_Color{0, 0, 0, 0});
    }
    batches.push_back(std::move(k));
  }
  std::vector<Uint32> in_turn = under;
  const Pixels in_turn_px{in_turn.data(), kW, kH, kW};
  for (const Batch& b : batches) {
    if (b.outline) draw_textured_quads(in_turn_px, b.clip, tex[size_t(b.texture)], b.v.data(), 4, b.mode, *b.outline, b.flashes.data());
    else draw_textured_quads(in_turn_px, b.clip, tex[size_t(b.texture)], b.v.data(), 4, b.mode, nullptr, b.flashes.data());
  }
  ASSERT_NE(in_turn, under);

  QuadQueue q;  // one queue throughout: its threads made, ended and made again
  for (int threads : {4, 1, 2, 4, 3})
    for (int switch_at : {-1, 5}) {  // after that batch, a batch for another target
      q.set_threads(threads);
      std::vector<Uint32> queued = under, elsewhere = under;
      for (int i = 0; i < int(batches.size()); ++i) {
        const Batch& b = batches[size_t(i)];
        q.add({queued.data(), kW, kH, kW}, b.clip, tex[size_t(b.texture)], b.v.data(), 4, b.mode, b.outline, b.flashes.data());
        if (i == switch_at) {
          q.add({elsewhere.data(), kW, kH, kW}, b.clip, tex[size_t(b.texture)], b.v.data(), 4, b.mode, b.outline,
                b.flashes.data());
          EXPECT_NE(queued, under) << "the first target's batches are drawn";
          EXPECT_EQ(elsewhere, under) << "the other's wait";
          q.draw();
          std::vector<Uint32> alone = under;
          draw_textured_quads({alone.data(), kW, kH, kW}, b.clip, tex[size_t(b.texture)], b.v.data(), 4, b.mode, nullptr,
                              b.flashes.data());
          EXPECT_EQ(elsewhere, alone);
        }
      }
      EXPECT_FALSE(q.empty());
      q.draw();
      EXPECT_TRUE(q.empty());
      q.draw();  // nothing again: the added batches would brighten twice
      EXPECT_EQ(queued, in_turn) << threads << " threads, switched after " << switch_at;
    }
}

}  // namespace
}  // namespace lb::desktop
