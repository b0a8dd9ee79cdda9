#include "app/desktop/soft_quads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Rows eight pixels at a time on processors with AVX2, chosen when drawing.
#define LB_SOFT_AVX2 1
#endif

namespace lb::desktop {

namespace {

// x * y / 255, rounded, for x, y in 0..255.
inline Uint32 mul255(Uint32 x, Uint32 y) {
  Uint32 t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// The same for two 8-bit lanes at once (bits 0-7 and 16-23), each lane's product below 2^16.
inline Uint32 div255_lanes(Uint32 t) {
  t += 0x00800080u;
  return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// ceil and round without the library's calls (this build has no SSE4.1 rounding), for
// values well inside int's range.
inline int ceil_int(float x) {
  int c = int(x);
  return float(c) < x ? c + 1 : c;
}
inline int32_t round_int(float x) { return int32_t(x >= 0 ? x + 0.5f : x - 0.5f); }

struct Modulation {
  Uint32 r, g, b, a;
};
// What a quad's colour does to its texels: nothing (white), their alpha only, or all four.
enum class Mod { None, Alpha, Full };

template <Mod M>
inline Uint32 modulate(Uint32 s, const Modulation& m, Uint32* alpha) {
  Uint32 a = s >> 24;
  if (M != Mod::None) a = mul255(a, m.a);
  *alpha = a;
  if (M != Mod::Full) return s;
  const Uint32 rb = div255_lanes(((((s >> 16) & 255) * m.r) << 16) | ((s & 255) * m.b));
  return rb | (mul255((s >> 8) & 255, m.g) << 8);
}

// dstRGB = srcRGB * srcA + dstRGB * (1 - srcA), dstA = srcA + dstA * (1 - srcA).
inline Uint32 blend(Uint32 s, Uint32 a, Uint32 d) {
  if (a == 255) return (s & 0x00FFFFFFu) | 0xFF000000u;
  const Uint32 ia = 255 - a;
  Uint32 rb = div255_lanes((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia);
  // Green with alpha above it: the source's alpha lane is 255, so the lane comes out as
  // srcA + dstA * (1 - srcA).
  Uint32 ga = div255_lanes((((s >> 8) & 0xFFu) | 0x00FF0000u) * a + ((d >> 8) & 0x00FF00FFu) * ia);
  return rb | (ga << 8);
}

// dstRGB = srcRGB * srcA + dstRGB (each channel at most 255), dstA = dstA.
inline Uint32 add(Uint32 s, Uint32 a, Uint32 d) {
  Uint32 rb = div255_lanes((s & 0x00FF00FFu) * a) + (d & 0x00FF00FFu);
  Uint32 g = mul255((s >> 8) & 255, a) + ((d >> 8) & 255);
  Uint32 r = std::min<Uint32>(rb >> 16, 255), b = std::min<Uint32>(rb & 0xFFFFu, 255);
  return (d & 0xFF000000u) | (r << 16) | (std::min<Uint32>(g, 255) << 8) | b;
}

// One row's span of n pixels from `out` on, the texel at (u, v) in 16.16 fixed point and
// stepping by (du, dv). `Clamp` keeps texels inside the texture; without it the caller has
// found both ends inside, and so every texel between (the steps are linear). `Straight`
// rows keep one texel row (dv is 0): `texels` is that row. `Flash` adds the texel tinted by
// `flash` onto the blended pixel, as a second additive pass over the quad would. Kept apart
// from the quad so its handful of values stay in registers.
template <bool Add, Mod M, bool Clamp, bool Straight, bool Flash>
void fill_row(Uint32* out, int n, const Uint32* texels, int pitch, int tmax_x, int tmax_y, int32_t u, int32_t v,
              int32_t du, int32_t dv, const Modulation& mod, const Modulation& flash) {
  const Modulation m = mod;
  for (int x = 0; x < n; ++x, u += du, v += dv) {
    Uint32 s;
    if (Clamp) s = texels[ptrdiff_t(std::clamp(v >> 16, 0, tmax_y)) * pitch + std::clamp(u >> 16, 0, tmax_x)];
    else if (Straight) s = texels[u >> 16];
    else s = texels[ptrdiff_t(v >> 16) * pitch + (u >> 16)];
    if ((s >> 24) == 0) continue;
    Uint32 a;
    const Uint32 sm = modulate<M>(s, m, &a);
    if (M != Mod::None && a == 0) continue;
    Uint32 d = Add ? add(sm, a, out[x]) : blend(sm, a, out[x]);
    if (Flash) {
      Uint32 fa;
      const Uint32 fs = modulate<Mod::Full>(s, flash, &fa);
      if (fa != 0) d = add(fs, fa, d);
    }
    out[x] = d;
  }
}

#if defined(__SSE2__)
// x / 255 rounded, in each 16-bit lane, as mul255 does it.
inline __m128i div255_epi16(__m128i x) {
  const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels (as 16-bit lanes b, g, r, a each) of the source onto two of the target, by the
// scalar functions' arithmetic, so the results are the same to the bit. A clear texel leaves
// its pixel as it was (blend: d * 255 / 255; add: d + 0).
template <bool Add, Mod M>
inline __m128i draw_two(__m128i s, __m128i d, __m128i mod) {
  if (M != Mod::None) s = div255_epi16(_mm_mullo_epi16(s, mod));
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  const __m128i alpha_lanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  if (Add) return _mm_andnot_si128(alpha_lanes, div255_epi16(_mm_mullo_epi16(s, a)));
  const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
  // The source's alpha lane taken as 255 gives srcA + dstA * (1 - srcA).
  s = _mm_or_si128(_mm_andnot_si128(alpha_lanes, s), _mm_and_si128(alpha_lanes, _mm_set1_epi16(255)));
  return div255_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}

inline __m128i lanes_of(const Modulation& m) {
  const short r = short(m.r), g = short(m.g), b = short(m.b), a = short(m.a);
  return _mm_set_epi16(a, r, g, b, a, r, g, b);
}

// fill_row's unclamped rows four pixels at a time; what is left of the row goes to fill_row.
template <bool Add, Mod M, bool Straight, bool Flash>
void fill_row4(Uint32* out, int n, const Uint32* texels, int pitch, int tmax_x, int tmax_y, int32_t u, int32_t v,
               int32_t du, int32_t dv, const Modulation& m, const Modulation& flash) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mod = lanes_of(m), flash_mod = lanes_of(flash);
  // Turned rows' four texel addresses at once: row * pitch by 16-bit lanes (fill_span keeps
  // rows and pitch below 2^15, and inside the texture a row is never negative).
  const __m128i pitch4 = _mm_set1_epi32(pitch), step4 = _mm_set1_epi32(int32_t(uint32_t(du) * 4u));
  const __m128i vstep4 = _mm_set1_epi32(int32_t(uint32_t(dv) * 4u));
  __m128i u4 = _mm_add_epi32(_mm_set1_epi32(u), _mm_set_epi32(int32_t(uint32_t(du) * 3u), int32_t(uint32_t(du) * 2u), du, 0));
  __m128i v4 = _mm_add_epi32(_mm_set1_epi32(v), _mm_set_epi32(int32_t(uint32_t(dv) * 3u), int32_t(uint32_t(dv) * 2u), dv, 0));
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    Uint32 t[4];
    if (Straight) {
      for (Uint32& k : t) {
        k = texels[u >> 16];
        u += du;
      }
    } else {
      const __m128i at = _mm_add_epi32(_mm_madd_epi16(_mm_srai_epi32(v4, 16), pitch4), _mm_srai_epi32(u4, 16));
      u4 = _mm_add_epi32(u4, step4);
      v4 = _mm_add_epi32(v4, vstep4);
      t[0] = texels[_mm_cvtsi128_si32(at)];
      t[1] = texels[_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 1))];
      t[2] = texels[_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 2))];
      t[3] = texels[_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 3))];
    }
    const __m128i s = _mm_set_epi32(int(t[3]), int(t[2]), int(t[1]), int(t[0]));
    const __m128i alpha = _mm_srli_epi32(s, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;  // all clear
    __m128i* at = reinterpret_cast<__m128i*>(out + x);
    const __m128i s_lo = _mm_unpacklo_epi8(s, zero), s_hi = _mm_unpackhi_epi8(s, zero);
    __m128i r;
    if (!Add && M == Mod::None &&
        _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {  // all opaque
      r = s;
    } else {
      const __m128i d = _mm_loadu_si128(at);
      __m128i lo = draw_two<Add, M>(s_lo, _mm_unpacklo_epi8(d, zero), mod);
      __m128i hi = draw_two<Add, M>(s_hi, _mm_unpackhi_epi8(d, zero), mod);
      r = _mm_packus_epi16(lo, hi);
      if (Add) r = _mm_adds_epu8(d, r);
    }
    if (Flash) {
      // Adding ignores what it adds onto, and a texel made clear by the colour adds nothing.
      __m128i lo = draw_two<true, Mod::Full>(s_lo, zero, flash_mod);
      __m128i hi = draw_two<true, Mod::Full>(s_hi, zero, flash_mod);
      r = _mm_adds_epu8(r, _mm_packus_epi16(lo, hi));
    }
    _mm_storeu_si128(at, r);
  }
  if (x < n) {
    if (!Straight) u = int32_t(uint32_t(u) + uint32_t(x) * uint32_t(du)), v = int32_t(uint32_t(v) + uint32_t(x) * uint32_t(dv));
    fill_row<Add, M, false, Straight, Flash>(out + x, n - x, texels, pitch, tmax_x, tmax_y, u, v, du, dv, m, flash);
  }
}

#if defined(LB_SOFT_AVX2)
#define LB_AVX2_FN __attribute__((target("avx2")))

LB_AVX2_FN inline __m256i div255_epi16x(__m256i x) {
  const __m256i t = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// draw_two for four pixels (two in each 128-bit half), the same arithmetic lane for lane.
template <bool Add, Mod M>
LB_AVX2_FN inline __m256i draw_four(__m256i s, __m256i d, __m256i mod) {
  if (M != Mod::None) s = div255_epi16x(_mm256_mullo_epi16(s, mod));
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  const __m256i alpha_lanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
  if (Add) return _mm256_andnot_si256(alpha_lanes, div255_epi16x(_mm256_mullo_epi16(s, a)));
  const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  s = _mm256_or_si256(_mm256_andnot_si256(alpha_lanes, s), _mm256_and_si256(alpha_lanes, _mm256_set1_epi16(255)));
  return div255_epi16x(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, ia)));
}

// fill_row4 eight pixels a step, the texels gathered in one instruction; the rest of the row
// goes to fill_row4.
template <bool Add, Mod M, bool Straight, bool Flash>
LB_AVX2_FN void fill_row8(Uint32* out, int n, const Uint32* texels, int pitch, int tmax_x, int tmax_y, int32_t u,
                          int32_t v, int32_t du, int32_t dv, const Modulation& m, const Modulation& flash) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i mod = _mm256_broadcastsi128_si256(lanes_of(m)), flash_mod = _mm256_broadcastsi128_si256(lanes_of(flash));
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), pitch8 = _mm256_set1_epi32(pitch);
  __m256i u8 = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
  __m256i v8 = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv)));
  const __m256i ustep = _mm256_set1_epi32(int32_t(uint32_t(du) * 8u)), vstep = _mm256_set1_epi32(int32_t(uint32_t(dv) * 8u));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    // The texels read one by one: this processor's gather is slower than eight loads.
    alignas(32) int32_t at[8];
    __m256i idx = _mm256_srai_epi32(u8, 16);
    if (!Straight) idx = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(v8, 16), pitch8), idx);
    u8 = _mm256_add_epi32(u8, ustep);
    v8 = _mm256_add_epi32(v8, vstep);
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), idx);
    const __m256i s = _mm256_setr_epi32(int(texels[at[0]]), int(texels[at[1]]), int(texels[at[2]]), int(texels[at[3]]),
                                        int(texels[at[4]]), int(texels[at[5]]), int(texels[at[6]]), int(texels[at[7]]));
    const __m256i alpha = _mm256_srli_epi32(s, 24);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;  // all clear
    __m256i* to = reinterpret_cast<__m256i*>(out + x);
    const __m256i s_lo = _mm256_unpacklo_epi8(s, zero), s_hi = _mm256_unpackhi_epi8(s, zero);
    __m256i r;
    if (!Add && M == Mod::None && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255))) == -1) {
      r = s;  // all opaque
    } else {
      const __m256i d = _mm256_loadu_si256(to);
      const __m256i lo = draw_four<Add, M>(s_lo, _mm256_unpacklo_epi8(d, zero), mod);
      const __m256i hi = draw_four<Add, M>(s_hi, _mm256_unpackhi_epi8(d, zero), mod);
      r = _mm256_packus_epi16(lo, hi);
      if (Add) r = _mm256_adds_epu8(d, r);
    }
    if (Flash) {
      const __m256i lo = draw_four<true, Mod::Full>(s_lo, zero, flash_mod);
      const __m256i hi = draw_four<true, Mod::Full>(s_hi, zero, flash_mod);
      r = _mm256_adds_epu8(r, _mm256_packus_epi16(lo, hi));
    }
    _mm256_storeu_si256(to, r);
  }
  if (x < n) {
    u = int32_t(uint32_t(u) + uint32_t(x) * uint32_t(du));
    if (!Straight) v = int32_t(uint32_t(v) + uint32_t(x) * uint32_t(dv));
    fill_row4<Add, M, Straight, Flash>(out + x, n - x, texels, pitch, tmax_x, tmax_y, u, v, du, dv, m, flash);
  }
}

std::atomic<bool> eight_pixel_rows{true};

bool has_avx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes && eight_pixel_rows.load(std::memory_order_relaxed);
}
#endif
#endif

// Rows whose texels all lie inside the texture: eight or four pixels at a time where the
// processor can.
template <bool Add, Mod M, bool Straight, bool Flash>
inline void fill_fast(Uint32* out, int n, const Uint32* texels, int pitch, int tmax_x, int tmax_y, int32_t u, int32_t v,
                      int32_t du, int32_t dv, const Modulation& m, const Modulation& f) {
#if defined(LB_SOFT_AVX2)
  if (n >= 8 && has_avx2()) return fill_row8<Add, M, Straight, Flash>(out, n, texels, pitch, tmax_x, tmax_y, u, v, du, dv, m, f);
#endif
#if defined(__SSE2__)
  fill_row4<Add, M, Straight, Flash>(out, n, texels, pitch, tmax_x, tmax_y, u, v, du, dv, m, f);
#else
  fill_row<Add, M, false, Straight, Flash>(out, n, texels, pitch, tmax_x, tmax_y, u, v, du, dv, m, f);
#endif
}

template <bool Add, Mod M, bool Flash>
void fill_span(Uint32* out, int n, const Pixels& tex, int32_t u, int32_t v, int32_t du, int32_t dv, const Modulation& m,
               const Modulation& f) {
  const int tmax_x = tex.w - 1, tmax_y = tex.h - 1;
  const int64_t ue = int64_t(u) + int64_t(n - 1) * du, ve = int64_t(v) + int64_t(n - 1) * dv;
  const bool inside = std::min<int64_t>(u, ue) >= 0 && std::max<int64_t>(u, ue) < (int64_t(tex.w) << 16) &&
                      std::min<int64_t>(v, ve) >= 0 && std::max<int64_t>(v, ve) < (int64_t(tex.h) << 16);
  if (!inside) fill_row<Add, M, true, false, Flash>(out, n, tex.px, tex.pitch, tmax_x, tmax_y, u, v, du, dv, m, f);
  else if (dv == 0)
    fill_fast<Add, M, true, Flash>(out, n, tex.px + ptrdiff_t(v >> 16) * tex.pitch, tex.pitch, tmax_x, tmax_y, u, v, du,
                                   dv, m, f);
  else if (tex.pitch < 32768 && tex.h < 32768)
    fill_fast<Add, M, false, Flash>(out, n, tex.px, tex.pitch, tmax_x, tmax_y, u, v, du, dv, m, f);
  else fill_row<Add, M, false, false, Flash>(out, n, tex.px, tex.pitch, tmax_x, tmax_y, u, v, du, dv, m, f);
}

// a / b rounded down, for b > 0.
inline int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Narrows a straight row's span of n pixels (one texel row, its first texel at u, stepping
// by du, every texel inside the texture) to the pixels from its first texel not clear to its
// last, by the texture's outline; false when none is left. The texels are those the whole
// span would step to. (Turned rows are left whole: checking their texels one by one against
// the outline costs more than reading them, four at a time.)
inline bool trim_to_outline(const TexelSpan& r, int* x0, int* n, int32_t* u, int32_t du) {
  if (r.first >= r.end) return false;
  const int64_t f = int64_t(r.first) << 16, e = int64_t(r.end) << 16, u0 = *u;
  int64_t lo = 0, hi = *n;
  if (du > 0) {
    lo = std::max<int64_t>(lo, -floor_div(u0 - f, du));  // u0 + t du >= f
    hi = std::min<int64_t>(hi, -floor_div(u0 - e, du));  // u0 + t du < e
  } else if (du < 0) {
    hi = std::min<int64_t>(hi, floor_div(u0 - f, -int64_t(du)) + 1);  // u0 + t du >= f
    lo = std::max<int64_t>(lo, floor_div(u0 - e, -int64_t(du)) + 1);  // u0 + t du < e
  } else if (u0 < f || u0 >= e) {
    return false;
  }
  if (lo >= hi) return false;
  *u = int32_t(uint32_t(u0) + uint32_t(lo) * uint32_t(du));
  *x0 += int(lo);
  *n = int(hi - lo);
  return true;
}

// A quad made ready to fill: its edges, the rows it covers within the clip, and the map from
// its pixels to texels. Its rows can then be filled in any order, a band at a time.
struct Plan {
  Pixels tex;
  const TexelSpan* rows;  // the texture's outline rows, or null
  struct Edge {
    float ya, yb, xa, slope;  // top, bottom, x at the top and its change per unit of y
  } edges[4];
  int n_edges;
  int y0, y1, cx0, cx1;  // rows y0..y1 - 1 drawn, columns cx0..cx1 - 1 at most
  float qx, qy, t0x, t0y, gux, guy, gvx, gvy;
  Modulation m, f;
  Mod mod;
  bool add, flash;
};

// False when nothing of the quad can be drawn.
bool plan_quad(Plan* out, const SDL_Rect& clip, const Pixels& tex, const SDL_Rect& used, const TexelSpan* rows,
               const SDL_Vertex* quad, bool add, bool flash, SDL_Color flash_colour) {
  const SDL_Vertex* q = quad;
  // The quad maps the texture affinely: texel = t0 + (p - p0) . gradients, from corners 0, 1 and 3.
  const float e1x = q[1].position.x - q[0].position.x, e1y = q[1].position.y - q[0].position.y;
  const float e2x = q[3].position.x - q[0].position.x, e2y = q[3].position.y - q[0].position.y;
  const float det = e1x * e2y - e1y * e2x;
  if (!(std::fabs(det) > 1e-6f)) return false;
  const float tw = float(tex.w), th = float(tex.h);
  const float t0x = q[0].tex_coord.x * tw, t0y = q[0].tex_coord.y * th;
  const float d1x = q[1].tex_coord.x * tw - t0x, d1y = q[1].tex_coord.y * th - t0y;
  const float d3x = q[3].tex_coord.x * tw - t0x, d3y = q[3].tex_coord.y * th - t0y;
  const float dadx = e2y / det, dady = -e2x / det, dbdx = -e1y / det, dbdy = e1x / det;
  const float gux = dadx * d1x + dbdx * d3x, guy = dady * d1x + dbdy * d3x;
  const float gvx = dadx * d1y + dbdx * d3y, gvy = dady * d1y + dbdy * d3y;

  // Only the part of the quad that shows the texture's used texels is filled: the same map
  // over a smaller region (a texel wider each way, so rounding at its edges drops only clear ones).
  SDL_Vertex region[4];
  {
    float ulo = std::min({t0x, t0x + d1x, t0x + d3x}), uhi = std::max({t0x, t0x + d1x, t0x + d3x});
    float vlo = std::min({t0y, t0y + d1y, t0y + d3y}), vhi = std::max({t0y, t0y + d1y, t0y + d3y});
    const float rx0 = std::max(ulo, float(used.x - 1)), rx1 = std::min(uhi, float(used.x + used.w + 1));
    const float ry0 = std::max(vlo, float(used.y - 1)), ry1 = std::min(vhi, float(used.y + used.h + 1));
    if (!(rx0 < rx1) || !(ry0 < ry1)) return false;
    const float gdet = gux * gvy - guy * gvx;
    if ((rx0 > ulo || rx1 < uhi || ry0 > vlo || ry1 < vhi) && std::fabs(gdet) > 1e-12f) {
      const float tx[4] = {rx0, rx1, rx1, rx0}, ty[4] = {ry0, ry0, ry1, ry1};
      for (int i = 0; i < 4; ++i) {
        const float du_ = tx[i] - t0x, dv_ = ty[i] - t0y;
        region[i] = quad[0];
        region[i].position = {quad[0].position.x + (gvy * du_ - guy * dv_) / gdet,
                              quad[0].position.y + (-gvx * du_ + gux * dv_) / gdet};
      }
      q = region;
    }
  }

  float ymin = q[0].position.y, ymax = ymin;
  Plan& p = *out;
  p.n_edges = 0;
  for (int i = 0; i < 4; ++i) {
    ymin = std::min(ymin, q[i].position.y);
    ymax = std::max(ymax, q[i].position.y);
    SDL_FPoint a = q[i].position, b = q[(i + 1) & 3].position;
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    p.edges[p.n_edges++] = {a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
  }
  p.y0 = std::max(clip.y, ceil_int(ymin - 0.5f));
  p.y1 = std::min(clip.y + clip.h, ceil_int(ymax - 0.5f));
  if (p.y0 >= p.y1) return false;
  p.cx0 = clip.x;
  p.cx1 = clip.x + clip.w;
  const SDL_Color c = q[0].color;
  p.m = {c.r, c.g, c.b, c.a};
  p.mod = c.r != 255 || c.g != 255 || c.b != 255 ? Mod::Full : c.a != 255 ? Mod::Alpha : Mod::None;
  p.f = {flash_colour.r, flash_colour.g, flash_colour.b, flash_colour.a};
  p.tex = tex;
  p.rows = rows;
  p.qx = quad[0].position.x;
  p.qy = quad[0].position.y;
  p.t0x = t0x;
  p.t0y = t0y;
  p.gux = gux;
  p.guy = guy;
  p.gvx = gvx;
  p.gvy = gvy;
  p.add = add;
  p.flash = flash;
  return true;
}

// The plan's rows from ya to yb - 1 (within its own).
template <bool Add, bool Flash>
void fill_rows(const Pixels& dst, const Plan& p, int ya, int yb) {
  const Pixels& tex = p.tex;
  const TexelSpan* rows = p.rows;
  const Modulation m = p.m, f = p.f;
  const Mod mod = p.mod;
  for (int y = ya; y < yb; ++y) {
    const float yc = float(y) + 0.5f;
    // The row's span: where the centre line crosses the quad's edges.
    float xl = 1e30f, xr = -1e30f;
    for (int i = 0; i < p.n_edges; ++i) {
      const Plan::Edge& e = p.edges[i];
      if (yc < e.ya || yc >= e.yb) continue;
      const float x = e.xa + (yc - e.ya) * e.slope;
      xl = std::min(xl, x);
      xr = std::max(xr, x);
    }
    if (!(xl < xr)) continue;
    const int x0 = std::max(p.cx0, ceil_int(xl - 0.5f));
    const int x1 = std::min(p.cx1, ceil_int(xr - 0.5f));
    if (x0 >= x1) continue;
    const float px = float(x0) + 0.5f - p.qx, py = yc - p.qy;
    // Texels in 16.16 fixed point along the row.
    int32_t u = round_int((p.t0x + px * p.gux + py * p.guy) * 65536.0f);
    int32_t v = round_int((p.t0y + px * p.gvx + py * p.gvy) * 65536.0f);
    const int32_t du = round_int(p.gux * 65536.0f), dv = round_int(p.gvx * 65536.0f);
    int x = x0, n = x1 - x0;
    if (rows && dv == 0 && v >= 0 && (v >> 16) < tex.h) {
      const int64_t ue = int64_t(u) + int64_t(n - 1) * du;
      if (std::min<int64_t>(u, ue) >= 0 && std::max<int64_t>(u, ue) < (int64_t(tex.w) << 16) &&
          !trim_to_outline(rows[v >> 16], &x, &n, &u, du))
        continue;
    }
    Uint32* out = dst.px + size_t(y) * size_t(dst.pitch) + x;
    if (mod == Mod::Full) fill_span<Add, Mod::Full, Flash>(out, n, tex, u, v, du, dv, m, f);
    else if (mod == Mod::Alpha) fill_span<Add, Mod::Alpha, Flash>(out, n, tex, u, v, du, dv, m, f);
    else fill_span<Add, Mod::None, Flash>(out, n, tex, u, v, du, dv, m, f);
  }
}

void fill_plan(const Pixels& dst, const Plan& p, int ya, int yb) {
  if (p.add) fill_rows<true, false>(dst, p, ya, yb);
  else if (p.flash) fill_rows<false, true>(dst, p, ya, yb);
  else fill_rows<false, false>(dst, p, ya, yb);
}

// A batch's quads made ready; false when it has nothing to draw.
bool usable(const Pixels& dst, const SDL_Rect& clip_in, const Pixels& tex, SDL_Rect* clip) {
  if (!dst.px || !tex.px || tex.w <= 0 || tex.h <= 0) return false;
  SDL_Rect whole{0, 0, dst.w, dst.h};
  return SDL_IntersectRect(&clip_in, &whole, clip);
}

template <class Each>
void plan_quads(const SDL_Rect& clip, const Pixels& tex, const SDL_Vertex* v, int quads, SDL_BlendMode mode,
                const SDL_Rect& used, const TexelSpan* rows, const SDL_Color* flashes, Each&& each) {
  for (int i = 0; i < quads; ++i) {
    const SDL_Color f = flashes ? flashes[i] : SDL_Color{0, 0, 0, 0};
    const bool add = mode == SDL_BLENDMODE_ADD;
    const bool flash = !add && f.a != 0 && (f.r | f.g | f.b) != 0;
    Plan p;
    if (plan_quad(&p, clip, tex, used, rows, v + 4 * i, add, flash, f)) each(p);
  }
}

}  // namespace

SDL_Rect used_texels(const Pixels& p) { return texel_outline(p).used; }

TexelOutline texel_outline(const Pixels& p) {
  TexelOutline o;
  o.rows.resize(size_t(std::max(p.h, 0)));
  int x0 = p.w, y0 = p.h, x1 = 0, y1 = 0;
  for (int y = 0; y < p.h; ++y) {
    const Uint32* row = p.px + size_t(y) * size_t(p.pitch);
    int first = 0, last = p.w - 1;
    while (first < p.w && (row[first] >> 24) == 0) ++first;
    if (first == p.w) continue;
    while ((row[last] >> 24) == 0) --last;
    o.rows[size_t(y)] = {first, last + 1};
    x0 = std::min(x0, first);
    x1 = std::max(x1, last + 1);
    y0 = std::min(y0, y);
    y1 = y + 1;
  }
  if (x1 > x0) o.used = {x0, y0, x1 - x0, y1 - y0};
  return o;
}

namespace {

void draw_quads(const Pixels& dst, const SDL_Rect& clip_in, const Pixels& tex, const SDL_Vertex* v, int quads,
                SDL_BlendMode mode, const SDL_Rect& used, const TexelSpan* rows, const SDL_Color* flashes) {
  SDL_Rect clip;
  if (!usable(dst, clip_in, tex, &clip)) return;
  plan_quads(clip, tex, v, quads, mode, used, rows, flashes, [&](const Plan& p) { fill_plan(dst, p, p.y0, p.y1); });
}

// The used rectangle and rows a batch is drawn by; false when it draws nothing.
bool outline_of(const Pixels& tex, const TexelOutline* outline, SDL_Rect* used, const TexelSpan** rows) {
  *rows = nullptr;
  *used = {0, 0, tex.w, tex.h};
  // An outline of other pixels than these is not trusted: only the whole texture is known.
  if (!outline || outline->rows.size() != size_t(std::max(tex.h, 0))) return true;
  if (outline->used.w <= 0 || outline->used.h <= 0) return false;  // all clear: nothing changes
  *used = outline->used;
  *rows = outline->rows.data();
  return true;
}

int cores_here() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

void draw_textured_quads(const Pixels& dst, const SDL_Rect& clip, const Pixels& tex, const SDL_Vertex* v, int quads,
                         SDL_BlendMode mode, const SDL_Rect* used_texels, const SDL_Color* flashes) {
  draw_quads(dst, clip, tex, v, quads, mode, used_texels ? *used_texels : SDL_Rect{0, 0, tex.w, tex.h}, nullptr,
             flashes);
}

void draw_textured_quads(const Pixels& dst, const SDL_Rect& clip, const Pixels& tex, const SDL_Vertex* v, int quads,
                         SDL_BlendMode mode, const TexelOutline& outline, const SDL_Color* flashes) {
  SDL_Rect used;
  const TexelSpan* rows;
  if (outline_of(tex, &outline, &used, &rows)) draw_quads(dst, clip, tex, v, quads, mode, used, rows, flashes);
}

struct QuadQueue::Impl {
  Pixels dst{};
  std::vector<Plan> plans;
  struct Span {
    int y0, y1;
  };
  std::vector<Span> spans;  // each plan's rows, apart so a band's search stays in the cache
  long rows = 0;            // rows queued, summed over the plans
  int threads = std::min(kMostThreads, cores_here());

  // The band job: bands of kBandRows rows from lo, taken in turn by whoever is free.
  int lo = 0, bands = 0;
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  std::mutex mu;
  std::condition_variable go, idle;
  uint64_t job = 0;     // the job's number, new for each
  bool open = false;    // whether a worker may still join it
  int active = 0;       // workers in it
  bool stop = false;

  static constexpr int kMostThreads = 4;
  static constexpr int kBandRows = 16;
  // A queue of fewer rows is drawn quad by quad on the calling thread: bands, and waking
  // the other threads, cost more than they save there.
  static constexpr long kThreadedRows = 1024;

  ~Impl() { end_workers(); }

  void end_workers() {
    {
      std::lock_guard<std::mutex> l(mu);
      stop = true;
    }
    go.notify_all();
    for (std::thread& t : workers) t.join();
    workers.clear();
    stop = false;
  }

  void draw_band(int b) {
    const int ya = lo + b * kBandRows, yb = ya + kBandRows;
    const Span* s = spans.data();
    for (size_t i = 0, n = spans.size(); i < n; ++i)
      if (s[i].y0 < yb && s[i].y1 > ya) fill_plan(dst, plans[i], std::max(ya, s[i].y0), std::min(yb, s[i].y1));
  }

  void take_bands() {
    for (int b; (b = next.fetch_add(1, std::memory_order_relaxed)) < bands;) draw_band(b);
  }

  void work() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> l(mu);
    for (;;) {
      go.wait(l, [&] { return stop || job != seen; });
      if (stop) return;
      seen = job;
      if (!open) continue;  // woken too late: the job is done
      ++active;
      l.unlock();
      take_bands();
      l.lock();
      if (--active == 0) idle.notify_one();
    }
  }

  void draw() {
    if (plans.empty()) return;
    if (rows < kThreadedRows) {
      for (const Plan& p : plans) fill_plan(dst, p, p.y0, p.y1);
    } else {
      int hi = lo = spans[0].y0;
      for (const Span& s : spans) lo = std::min(lo, s.y0), hi = std::max(hi, s.y1);
      bands = (hi - lo + kBandRows - 1) / kBandRows;
      next.store(0, std::memory_order_relaxed);
      if (threads <= 1) {
        take_bands();
      } else {
        while (int(workers.size()) < threads - 1) workers.emplace_back([this] { work(); });
        {
          std::lock_guard<std::mutex> l(mu);
          ++job;
          open = true;
        }
        go.notify_all();
        take_bands();
        std::unique_lock<std::mutex> l(mu);
        open = false;
        idle.wait(l, [&] { return active == 0; });
      }
    }
    plans.clear();
    spans.clear();
    rows = 0;
  }
};

QuadQueue::QuadQueue() : impl_(std::make_unique<Impl>()) {}
QuadQueue::~QuadQueue() = default;

void QuadQueue::add(const Pixels& dst, const SDL_Rect& clip_in, const Pixels& tex, const SDL_Vertex* v, int quads,
                    SDL_BlendMode mode, const TexelOutline* outline, const SDL_Color* flashes) {
  Impl& q = *impl_;
  SDL_Rect clip, used;
  const TexelSpan* rows;
  if (!usable(dst, clip_in, tex, &clip) || !outline_of(tex, outline, &used, &rows)) return;
  if (dst.px != q.dst.px || dst.pitch != q.dst.pitch || dst.h != q.dst.h) {
    q.draw();
    q.dst = dst;
  }
  plan_quads(clip, tex, v, quads, mode, used, rows, flashes, [&](const Plan& p) {
    q.plans.push_back(p);
    q.spans.push_back({p.y0, p.y1});
    q.rows += p.y1 - p.y0;
  });
}

void QuadQueue::draw() { impl_->draw(); }
bool QuadQueue::empty() const { return impl_->plans.empty(); }
void QuadQueue::set_threads(int n) {
  impl_->threads = std::max(1, n);
  if (int(impl_->workers.size()) > impl_->threads - 1) impl_->end_workers();  // the rest made when next needed
}
int QuadQueue::threads() const { return impl_->threads; }

void set_eight_pixel_rows(bool on) {
#if defined(LB_SOFT_AVX2)
  eight_pixel_rows.store(on, std::memory_order_relaxed);
#else
  (void)on;
#endif
}

}  // namespace lb::desktop
