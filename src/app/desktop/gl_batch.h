#pragma once
// Textured copies drawn through a small GL program of our own on the GL context of SDL's
// "opengl" renderer, instead of one SDL call per copy: the copies are queued as quads (turned,
// mirrored, tinted per vertex) and drawn by one call per run of one texture. A brightened copy
// (colour channels above 1) is one quad too: the program writes premultiplied colour
// tex.rgb * (tint + added) * alpha under blend (ONE, ONE_MINUS_SRC_ALPHA), which is SDL's normal
// pass followed by its additive one up to rounding (every term is at least 0, and the normal
// pass alone never passes 1).
//
// SDL keeps a copy of the GL state it set; every piece changed here (program, texture unit and
// binding, buffers, vertex attribute arrays, blend, viewport, scissor) is read before a flush and
// put back after it, so SDL's copy stays true. Whatever SDL has queued is flushed first, so the
// drawing order holds.
#include <SDL.h>

#include <cstdint>
#include <memory>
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
  // brightened by `add` (bytes, 0..255; add's own alpha unused). False when the texture
  // cannot be drawn here (the caller then draws it with SDL); nothing is queued then.
  // What SDL knows of a texture (its GL name, size, blend mode) is asked once, when the
  // texture is first queued, and kept in its user data: a texture made later at the same
  // address starts with none. So a texture queued here keeps its blend mode (the blended one).
  bool add(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle, const SDL_FPoint* center,
           SDL_RendererFlip flip, const SDL_Color& mul, const SDL_Color& add);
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

  struct Vertex {
    float x, y, u, v;
    uint32_t mul, add;  // an SDL_Color's bytes each: r, g, b, a in memory
  };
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
  Stats stats_;
};

}  // namespace lb::desktop
