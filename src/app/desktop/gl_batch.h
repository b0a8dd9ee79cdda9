#pragma once
// Textured copies drawn through a small GL program of our own on the GL context of SDL's
// "opengl" renderer, instead of one SDL call per copy: the copies are queued as quads (turned,
// mirrored, tinted per vertex) and drawn by one call per run of up to four textures of one kind
// (format, filter, power-of-two sides), each bound to a unit of its own. A brightened copy
// (colour channels above 1) is one quad too: the program writes premultiplied colour
// tex.rgb * (tint + added) * alpha under blend (ONE, ONE_MINUS_SRC_ALPHA), which is SDL's normal
// pass followed by its additive one up to rounding (every term is at least 0, and the normal
// pass alone never passes 1).
//
// SDL keeps a copy of the GL state it set; every piece changed here (program, texture unit and
// the units' bindings, buffers, vertex attribute arrays, blend, viewport, scissor) is read before a flush and
// put back after it, so SDL's copy stays true. Whatever SDL has queued is flushed first, so the
// drawing order holds.
#include <SDL.h>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace lb::desktop {

class GlBatch {
 public:
  // Null when `sdl` is not SDL's "opengl" renderer, has no current GL context, or the GL there
  // lacks what the program needs (GL 2.0 shaders) or fails to build it.
  static std::unique_ptr<GlBatch> make(SDL_Renderer* sdl);
  ~GlBatch();
  GlBatch(const GlBatch&) = delete;
  GlBatch& operator=(const GlBatch&) = delete;

  // Queues a copy of `t` as SDL_RenderCopyExF would draw it (`src` null: the whole texture;
  // `center` null: the middle of `dst`; `angle` degrees clockwise), tinted by `mul` and
  // brightened by `add` (bytes, 0..255; add's own alpha 0: flush keeps the quad's texture unit
  // there). False when the texture cannot be drawn here (the caller then draws it with SDL);
  // nothing is queued then.
  // What SDL knows of a texture (its GL name, size, blend mode) is asked once, when the
  // texture is first queued, and kept in its user data: a texture made later at the same
  // address starts with none. So a texture queued here keeps its blend mode (the blended one).
  // Inline: a crowd's copies come here by the thousand a frame.
  bool add(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle, const SDL_FPoint* center,
           SDL_RendererFlip flip, const SDL_Color& mul, const SDL_Color& add);
  // What add finds of a texture and the part of it drawn (`src` null: all of it): its GL name
  // and the corners' texel coordinates, unflipped. False (nothing changed) when the texture
  // cannot be drawn here. A caller drawing one part many times keeps these and queues with
  // add_quad, which is add past this look-up.
  struct Texels {
    unsigned name = 0;  // 0: not found yet
    float u0, u1, v0, v1;  // in this order: add_quad reads them as one vector
  };
  bool texels(SDL_Texture* t, const SDL_Rect* src, Texels& out);
  // `mul` and `add` as an SDL_Color's bytes in memory (add's alpha 0, as for add); `angle` degrees clockwise
  // about `center`, from dst's top-left.
  void add_quad(const Texels& tx, const SDL_FRect& dst, float angle, const SDL_FPoint& center, SDL_RendererFlip flip,
                uint32_t mul, uint32_t add);
  // A turn by an angle: its cosine and sine, found unless the angle is 0 (`any` false: the
  // corners are then taken without them).
  struct Turn {
    bool any = false;
    float cs = 1, sn = 0;
  };
  static Turn turn(float angle);
  // Four floats in one vector register (GCC's and Clang's vector types); a point is lanes 0 and 1
  // (x, y), a size lanes 0 and 1 (w, h). Lane by lane their sums and products are those of the
  // same floats taken one at a time.
  using F4 = float __attribute__((vector_size(16)));
  using I4 = int __attribute__((vector_size(16)));
  // Bit 0 set when lane 0 of a comparison's result is, bit 1 for lane 1.
  static int lanes_01(I4 m);
  // Two floats side by side in memory (a Vec2's, a pose's scale) in lanes 0 and 1, lanes 2 and 3
  // zero: one load.
  static F4 pair(const void* two);
  // add_quad with the turn found by the caller (a crowd's slot finds it before the rest of its
  // copy, so little is held across the call to the sine), in vector registers: dst's top-left
  // and size, the pivot from the top-left.
  void add_quad(const Texels& tx, F4 top_left, F4 size, F4 center, const Turn& turn, SDL_RendererFlip flip, uint32_t mul,
                uint32_t add);
  // Draws what is queued, after what SDL has queued; before any other drawing, clip or
  // viewport change, and before a queued texture may be freed.
  void flush();
  bool empty() const { return vertices_used_ == 0; }

  struct Stats {
    long quads = 0;  // copies drawn
    long draws = 0;  // GL draw calls made for them
    long flushes = 0;
  };
  const Stats& stats() const { return stats_; }

  struct Gl;  // the GL functions, loaded once

 private:
  GlBatch(SDL_Renderer* sdl, std::unique_ptr<Gl> gl);
  static constexpr int kMaxQuads = 65536 / 4;  // 16-bit indices
  static constexpr int kMaxUnits = 4;          // textures bound for one draw
  // Texture user data: 0 not looked at yet, 1 not drawable here, else 2 in its low two bits
  // with the GL name above them and the texture's width and height in the top two 16 bits.
  static constexpr uintptr_t kUnknown = 0, kNotHere = 1, kKnown = 2;
  static_assert(sizeof(uintptr_t) >= 8, "a texture's name and size are packed in its user data");
  static constexpr uint64_t kMaxName = (uint64_t(1) << 30) - 1, kMaxSide = 0xFFFF;
  // What the batch keeps of a texture, packed in its user data: its GL name and size.
  struct Known {
    unsigned name;  // 0: not drawable here
    int w, h;
  };
  // `t`'s, found once (kept in its user data); the last one queued since the last flush is kept
  // here too (a crowd's parts come from a few atlas pages), which holds as no queued texture is
  // freed before a flush.
  Known known(SDL_Texture* t);
  Known look_up(SDL_Texture* t);
  // A known texture's kind by its GL name (format, filter, power-of-two sides), found in look_up.
  uint64_t kind_of(unsigned name) const { return name < kinds_.size() ? kinds_[name] : 0; }

  struct Vertex {
    float x, y, u, v;
    uint32_t mul, add;  // an SDL_Color's bytes each: r, g, b, a in memory
  };
  static_assert(sizeof(Vertex) == 24 && offsetof(Vertex, mul) == 16, "a vertex is stored as 16 bytes and 8");
  struct Run {
    unsigned texture;
    int first, quads;
  };

  SDL_Renderer* sdl_;
  std::unique_ptr<Gl> gl_;
  unsigned program_ = 0;
  int map_loc_ = -1;
  // Four a quad, room for the most quads one call draws made once: filled in place.
  SDL_Texture* last_ = nullptr;
  Known last_known_{0, 0, 0};
  std::unique_ptr<Vertex[]> vertices_;
  int vertices_used_ = 0;
  std::vector<Run> runs_;
  std::vector<uint16_t> indices_;  // two triangles a quad, for the most quads one call draws
  std::vector<uint64_t> kinds_;    // by GL name
  int units_ = 1;
  Stats stats_;
};

inline GlBatch::Known GlBatch::known(SDL_Texture* t) {
  if (t == last_) return last_known_;
  const uint64_t k = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(t));
  if ((k & 3) == kKnown) return {unsigned((k >> 2) & kMaxName), int((k >> 32) & kMaxSide), int(k >> 48)};
  if (k == kNotHere) return {0, 0, 0};
  return look_up(t);
}

inline bool GlBatch::texels(SDL_Texture* t, const SDL_Rect* src, Texels& out) {
  const Known k = known(t);
  if (!k.name) return false;
  last_ = t, last_known_ = k;
  out.name = k.name;
  out.u0 = 0, out.u1 = 1, out.v0 = 0, out.v1 = 1;
  if (src) {
    const float iw = 1.0f / float(k.w), ih = 1.0f / float(k.h);
    out.u0 = float(src->x) * iw, out.u1 = float(src->x + src->w) * iw;
    out.v0 = float(src->y) * ih, out.v1 = float(src->y + src->h) * ih;
  }
  return true;
}

inline GlBatch::Turn GlBatch::turn(float angle) {
  if (angle == 0) return {};
  const float rad = angle * float(M_PI / 180.0);
  return {true, std::cos(rad), std::sin(rad)};
}

inline GlBatch::F4 GlBatch::pair(const void* two) {
  using D2 = double __attribute__((vector_size(16)));
  double both;
  std::memcpy(&both, two, sizeof both);
  return F4(D2{both, 0});
}

inline int GlBatch::lanes_01(I4 m) {
#if defined(__SSE__)
  return _mm_movemask_ps(reinterpret_cast<__m128>(m)) & 3;
#else
  return (m[0] & 1) | (m[1] & 2);
#endif
}

[[gnu::always_inline]] inline void GlBatch::add_quad(const Texels& tx, const SDL_FRect& dst, float angle, const SDL_FPoint& center,
                                                     SDL_RendererFlip flip, uint32_t m, uint32_t a) {
  add_quad(tx, F4{dst.x, dst.y, 0, 0}, F4{dst.w, dst.h, 0, 0}, F4{center.x, center.y, 0, 0}, turn(angle), flip, m, a);
}

[[gnu::always_inline]] inline void GlBatch::add_quad(const Texels& tx, F4 top_left, F4 size, F4 center, const Turn& turn,
                                                     SDL_RendererFlip flip, uint32_t m, uint32_t a) {
  if (vertices_used_ >= 4 * kMaxQuads) flush();
  // Read before the vertices are written (a write of bytes may change anything as far as the
  // compiler knows).
  const int used = vertices_used_;
  Vertex* v = vertices_.get() + used;
  Run* open = runs_.empty() || runs_.back().texture != tx.name ? nullptr : &runs_.back();
  const unsigned name = tx.name;
  // The texel coordinates u0, u1, v0, v1 in one register; each vertex's position and texels are
  // put together by one shuffle.
  F4 uv;
  std::memcpy(&uv, &tx.u0, sizeof uv);
  if (flip & SDL_FLIP_HORIZONTAL) uv = __builtin_shufflevector(uv, uv, 1, 0, 2, 3);
  if (flip & SDL_FLIP_VERTICAL) uv = __builtin_shufflevector(uv, uv, 0, 1, 3, 2);
  // The corners from the top-left one by the quad's two edges, turned about the pivot.
  const F4 zero{0, 0, 0, 0};
  F4 p0 = top_left, e = __builtin_shufflevector(size, zero, 0, 4, 4, 4), f = __builtin_shufflevector(size, zero, 4, 1, 4, 4);
  if (turn.any) {
    const F4 cs_sn{turn.cs, turn.sn, 0, 0};
    const F4 px = __builtin_shufflevector(center, center, 0, 0, 0, 0), py = __builtin_shufflevector(center, center, 1, 1, 1, 1);
    // x0 = dst.x + px - px * cs + py * sn, y0 = dst.y + py - px * sn - py * cs
    p0 = p0 + center - px * cs_sn + py * F4{turn.sn, -turn.cs, 0, 0};
    e = __builtin_shufflevector(size, size, 0, 0, 0, 0) * cs_sn;
    f = __builtin_shufflevector(size, size, 1, 1, 1, 1) * F4{-turn.sn, turn.cs, 0, 0};
  }
  const F4 p1 = p0 + e, p2 = p1 + f, p3 = p0 + f;
  const uint32_t colours[2] = {m, a};
  auto put = [&colours](Vertex& to, const F4& corner) {
    std::memcpy(&to.x, &corner, sizeof corner);
    std::memcpy(&to.mul, colours, sizeof colours);
  };
  put(v[0], __builtin_shufflevector(p0, uv, 0, 1, 4, 6));
  put(v[1], __builtin_shufflevector(p1, uv, 0, 1, 5, 6));
  put(v[2], __builtin_shufflevector(p2, uv, 0, 1, 5, 7));
  put(v[3], __builtin_shufflevector(p3, uv, 0, 1, 4, 7));
  vertices_used_ = used + 4;
  if (open) ++open->quads;
  else runs_.push_back({name, used >> 2, 1});
}

inline bool GlBatch::add(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                         const SDL_FPoint* center, SDL_RendererFlip flip, const SDL_Color& mul, const SDL_Color& add) {
  Texels tx;
  if (!texels(t, src, tx)) return false;
  const SDL_FPoint pivot = center ? *center : SDL_FPoint{dst.w * 0.5f, dst.h * 0.5f};
  uint32_t m, a;  // the colours' bytes as they stand (add's alpha is not read)
  std::memcpy(&m, &mul, sizeof m);
  std::memcpy(&a, &add, sizeof a);
  add_quad(tx, dst, float(angle), pivot, flip, m, a);
  return true;
}

}  // namespace lb::desktop
