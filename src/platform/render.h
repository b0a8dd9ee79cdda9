#pragma once
// What the renderer draws: the main camera, sprites as named pictures, sorting.
// The headless build keeps these as plain data; the desktop front end draws them.
#include <string>

#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

// Orthographic camera: `size` is half the visible height in world units.
class Camera : public Component {
  LB_COMPONENT(Camera)
 public:
  float size = 5;
  bool main = true;
  Color background{0.2f, 0.3f, 0.2f, 1};
  static void reflect(TypeBuilder& b);

  static Camera* main_camera(const World& w);
  // Screen pixels (origin top-left, y down) to world units and back.
  Vec2 screen_to_world(Vec2 screen, int screen_w, int screen_h) const;
  Vec2 world_to_screen(Vec2 world, int screen_w, int screen_h) const;
  // world_to_screen for one screen size, the camera's place and scale read once for many points.
  struct ScreenMap {
    float ppu, cx, cy, half_w, half_h;
    Vec2 operator()(Vec2 w) const { return {half_w + (w.x - cx) * ppu, half_h - (w.y - cy) * ppu}; }
  };
  ScreenMap screen_map(int screen_w, int screen_h) const;
  float pixels_per_unit(int screen_h) const { return screen_h / (2 * size); }
};

// Gives every renderer below it one shared sorting order (a unit's body draws as one).
class SortingGroup : public Component {
  LB_COMPONENT(SortingGroup)
 public:
  int sorting_order = 0;
  static void reflect(TypeBuilder& b);
};

class SpriteRenderer : public Component {
  LB_COMPONENT(SpriteRenderer)
 public:
  PictureRef picture;
  Color color{1, 1, 1, 1};
  int sorting_order = 0;
  bool flip_x = false;
  static void reflect(TypeBuilder& b);

  // The order the renderer sorts by: the nearest sorting group's, then the own.
  int effective_order() const;
  // Tint applied from above (an armature's tint reaches its child renderers).
  Color tint{1, 1, 1, 1};
  // The sorting group over it, kept for drawing's gather.
  KeptInParent<SortingGroup> sorting_group;
};

// Text drawn in the world (floating texts above units).
class TextRenderer : public Component {
  LB_COMPONENT(TextRenderer)
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float size = 0.4f;  // world units of line height
  int sorting_order = 0;
  static void reflect(TypeBuilder& b);
  // The sorting group over it, kept for drawing's gather.
  KeptInParent<SortingGroup> sorting_group;
};

}  // namespace lb
