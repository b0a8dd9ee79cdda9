#pragma once
// A small world built in code for the renderer's tests: content of simple shapes, a camera,
// and helpers that put sprites and canvas widgets into it.
#include <memory>
#include <string>

#include "platform/content.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb::desktop {

struct SmallWorld {
  std::shared_ptr<Content> content = Content::empty();
  std::unique_ptr<World> w;
  Camera* camera = nullptr;
  int height = 0;

  // The content is complete: finish it and make the world with its camera.
  void open(int screen_w, int screen_h) {
    content->finish();
    WorldOptions o;
    o.content = content;
    o.screen_w = screen_w;
    o.screen_h = screen_h;
    height = screen_h;
    w = std::make_unique<World>(o);
    camera = w->create("Main Camera")->add_component<Camera>();
  }
  SpriteRenderer* sprite(const std::string& picture, Vec3 pos, int order = 0, Object* parent = nullptr) {
    Object* o = w->create(picture, parent);
    o->transform().set_position(pos);
    auto* s = o->add_component<SpriteRenderer>();
    s->picture = PictureRef{picture, content->find_picture(picture)};
    s->sorting_order = order;
    return s;
  }
  Object* canvas() {
    Object* o = w->create("Canvas");
    o->add_component<Canvas>()->reference_height = float(height);  // one canvas unit = one pixel
    return o;
  }
  template <class T>
  T* widget(Object* parent, Vec2 canvas_pos, Vec2 size) {
    Object* o = w->create("W", parent);
    o->transform().set_position(canvas_pos);
    T* t = o->add_component<T>();
    t->size = size;
    return t;
  }
};

}  // namespace lb::desktop
