/*
 * Registers the drawing components, lists their fields for reflection and converts between screen
 * pixels and world units. Both conversions share pixels_per_unit and the camera's position, so
 * they must change together to stay inverse. A ScreenMap is a snapshot, stale once the camera
 * moves or resizes.
 */
#include "platform/render.h"

#include "platform/world.h"

namespace lb {

LB_REGISTER(Camera)
LB_REGISTER(SortingGroup)
LB_REGISTER(SpriteRenderer)
LB_REGISTER(TextRenderer)

void Camera::reflect(TypeBuilder& b) {
  b.field("size", &Camera::size).field("main", &Camera::main).field("background", &Camera::background);
}

Camera* Camera::main_camera(const World& w) {
  // The first match wins when several cameras qualify; with none the result is null.
  for (Camera* c : w.components_of<Camera>())
    if (c->main && c->enabled && c->object().active()) return c;
  return nullptr;
}

Vec2 Camera::screen_to_world(Vec2 s, int sw, int sh) const {
  float ppu = pixels_per_unit(sh);
  Vec3 c = transform().position();
  // Y flips: with size 5, a 600-pixel height and the camera at y 0, ppu is 60 and pixel row 0
  // gives 5.
  return {c.x + (s.x - sw / 2.0f) / ppu, c.y - (s.y - sh / 2.0f) / ppu};
}

Vec2 Camera::world_to_screen(Vec2 w, int sw, int sh) const { return screen_map(sw, sh)(w); }

Camera::ScreenMap Camera::screen_map(int sw, int sh) const {
  const Vec3 c = transform().position();
  return {pixels_per_unit(sh), c.x, c.y, sw / 2.0f, sh / 2.0f};
}

void SortingGroup::reflect(TypeBuilder& b) { b.field("sorting_order", &SortingGroup::sorting_order); }

void SpriteRenderer::reflect(TypeBuilder& b) {
  b.field("picture", &SpriteRenderer::picture)
      .field("color", &SpriteRenderer::color)
      .field("sorting_order", &SpriteRenderer::sorting_order)
      .field("flip_x", &SpriteRenderer::flip_x);
}

int SpriteRenderer::effective_order() const {
  // The group's order replaces the sprite's own, not adds to it: group 3 over own 7 gives 3.
  if (auto* g = object().get_in_parent<SortingGroup>()) return g->sorting_order;
  return sorting_order;
}

void TextRenderer::reflect(TypeBuilder& b) {
  b.field("text", &TextRenderer::text)
      .field("color", &TextRenderer::color)
      .field("size", &TextRenderer::size)
      .field("sorting_order", &TextRenderer::sorting_order);
}

}  // namespace lb
