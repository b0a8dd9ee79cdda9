#pragma once
// Textured quads drawn straight into 32-bit pixels, for the software renderer: SDL 2.26's
// own triangle filler unpacks and packs every pixel through its generic format path, which
// made turned and mirrored copies most of a software frame.
#include <SDL.h>

#include <cstdint>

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
// with SDL's meaning of each.
void draw_textured_quads(const Pixels& dst, const SDL_Rect& clip, const Pixels& tex, const SDL_Vertex* v, int quads,
                         SDL_BlendMode mode);

}  // namespace lb::desktop
