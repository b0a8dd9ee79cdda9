#pragma once
// Textured quads drawn straight into 32-bit pixels, for the software renderer: SDL 2.26's
// own triangle filler unpacks and packs every pixel through its generic format path, which
// made turned and mirrored copies most of a software frame.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace lb::desktop {

// 32-bit pixels 0xAARRGGBB (an XRGB target ignores the top byte), `pitch` pixels a row.
struct Pixels {
  Uint32* px = nullptr;
  int w = 0, h = 0, pitch = 0;
};

// Draws `quads` quads of `v` (four corners each, in order round the quad, the texture's
// corners at them; the corners of a quad share one colour) textured with `tex`, sampled at
// the nearest texel, the colour modulating it, onto `dst` within `clip`. A pixel is drawn
// when its centre lies inside the quad. `mode` is SDL_BLENDMODE_BLEND or SDL_BLENDMODE_ADD,
// with SDL's meaning of each. `used_texels`, when given, holds every texel of `tex` that is
// not clear: the rest of each quad is left alone without being read. `flashes`, when given
// with SDL_BLENDMODE_BLEND, holds a colour a quad: each pixel blended has its texel tinted by
// that colour added onto it at once, as the same quad drawn again in SDL_BLENDMODE_ADD with
// that colour would (a colour clear or black adds nothing).
void draw_textured_quads(const Pixels& dst, const SDL_Rect& clip, const Pixels& tex, const SDL_Vertex* v, int quads,
                         SDL_BlendMode mode, const SDL_Rect* used_texels = nullptr, const SDL_Color* flashes = nullptr);

// The smallest rectangle holding every texel of `p` that is not clear (0 x 0 when all are).
SDL_Rect used_texels(const Pixels& p);

// Where a texture's texels are not clear: the rectangle holding them, and each texel row's
// first such texel and one past its last (0, 0 for a clear row). Made once from a texture's
// pixels, it lets a quad's rows leave the clear texels round a picture's outline unread.
struct TexelSpan {
  int32_t first = 0, end = 0;
};
struct TexelOutline {
  SDL_Rect used{0, 0, 0, 0};
  std::vector<TexelSpan> rows;
};
TexelOutline texel_outline(const Pixels& p);

// draw_textured_quads with the outline of `tex` (made from these very pixels): the same
// pixels drawn, the clear texels at each row's ends left unread.
void draw_textured_quads(const Pixels& dst, const SDL_Rect& clip, const Pixels& tex, const SDL_Vertex* v, int quads,
                         SDL_BlendMode mode, const TexelOutline& outline, const SDL_Color* flashes = nullptr);

// Batches of quads queued in their order and drawn together, band by band of the target's
// rows: each band takes every quad over it in the queue's order, so each pixel comes out as
// drawing the batches one after the other leaves it, while a band stays in the cache. Large
// queues are drawn on several threads, a band each at a time.
class QuadQueue {
 public:
  QuadQueue();
  ~QuadQueue();
  QuadQueue(const QuadQueue&) = delete;
  QuadQueue& operator=(const QuadQueue&) = delete;
  // Queues what draw_textured_quads would draw (with `outline` when given); `dst`'s pixels must
  // live, and `tex`'s and `outline` stay as they are, until draw(). A target other than the
  // one queued for draws what is queued first.
  void add(const Pixels& dst, const SDL_Rect& clip, const Pixels& tex, const SDL_Vertex* v, int quads,
           SDL_BlendMode mode, const TexelOutline* outline, const SDL_Color* flashes);
  // Draws what is queued and empties the queue.
  void draw();
  bool empty() const;
  // The threads drawing a large queue, the calling one among them (1: that one alone). At
  // first as many as this process may run on, at most four.
  void set_threads(int n);
  int threads() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Rows are drawn eight pixels a step where the processor has AVX2 (on at start). Off, they go
// four at a time as on a processor without it: the same pixels, so both ways can be checked
// on one machine.
void set_eight_pixel_rows(bool on);

}  // namespace lb::desktop
