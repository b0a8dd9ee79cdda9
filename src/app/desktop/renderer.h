#pragma once
// Draws a World with an SDL renderer: the main camera's view of sprites, armature
// slots and world texts in sorting order, then every canvas's widgets on top.
// Pictures are procedural placeholders (shape, colour, size, label) unless the
// content names a file under content/pictures/.
#include <SDL.h>

#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "app/desktop/text.h"
#include "platform/math.h"

namespace lb {
class World;
class Widget;
class Dropdown;
class Object;
struct PictureInfo;
struct PictureRef;
struct Rect;
}  // namespace lb

namespace lb::desktop {

class Renderer {
 public:
  // Draws with `sdl`, which it does not own; it must outlive this renderer.
  explicit Renderer(SDL_Renderer* sdl, std::string font_path = TextCache::default_font_path());
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to the main camera's background, draws the world, then the UI, at the
  // world's screen size. Does not present.
  void draw(World& w);

  TextCache& text() { return text_; }
  SDL_Renderer* sdl() const { return sdl_; }
  size_t shape_textures() const { return shapes_.size(); }

 private:
  struct Shape {
    std::string key;
    SDL_Texture* texture;
  };
  // Where and how a picture lands on screen.
  struct Placement {
    Vec2 pivot;         // screen pixels
    float w = 0, h = 0;  // pixels, unsigned
    float angle = 0;    // screen degrees, clockwise
    bool mirror_x = false, mirror_y = false;
  };

  const PictureInfo* picture_of(const World& w, const PictureRef& ref) const;
  SDL_Texture* shape_texture(const std::string& shape, int w, int h, bool rim);
  SDL_Texture* file_texture(const World& w, const PictureInfo& p);
  SDL_Texture* picture_texture(const World& w, const PictureInfo& p, float w_px, float h_px, bool rim);

  // Colour channels above 1 brighten: a normal pass with the colour clamped to 1,
  // then an additive pass with what is left over.
  void blit(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle, const SDL_FPoint* center,
            SDL_RendererFlip flip, Color c);
  void fill(const SDL_FRect& r, Color c);
  void draw_picture(const World& w, const PictureInfo& p, const Placement& at, Color c);
  void draw_label(const std::string& label, Vec2 center, float w, float h, float angle, Color fill_color);
  void draw_text(const std::string& s, int px, const Rect& r, TextAlign align, Color c, bool wrap = true);
  // A plain widget box: the rounded placeholder rectangle.
  void draw_box(const Rect& r, Color c);

  void draw_world(World& w);
  void draw_ui(World& w);
  void draw_widget(World& w, Widget& widget);
  void draw_dropdown_list(World& w, const Dropdown& d);

  SDL_Renderer* sdl_;
  TextCache text_;
  std::list<Shape> shapes_;  // most recently used first
  std::unordered_map<std::string, std::list<Shape>::iterator> shape_index_;
  std::map<std::string, SDL_Texture*> files_;  // by picture name; null when the file failed
};

// One frame of the world drawn offscreen with SDL's software renderer at the
// world's screen size, without any window. The caller frees the surface; null on failure.
SDL_Surface* render_offscreen(World& w);
// render_offscreen written as a PNG; false (with a line on stderr) on failure.
bool save_screenshot(World& w, const std::string& file);
// Writes what `r` has drawn so far (before present) as a PNG.
bool save_renderer_png(SDL_Renderer* r, const std::string& file);

}  // namespace lb::desktop
