// Every scene of the game drawn headless: each shows a picture, and each battlefield's
// field is drawn from its own pictures, the night fields visibly darker than the day ones.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/renderer.h"
#include "core/game_manager.h"
#include "desktop/pixels.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb::desktop {
namespace {

struct 画面 {
  std::string 场景;
  bool 战场 = false, 白天 = false;
  double 亮度 = 0;   // mean luminance over the field
  int 变化 = 0;      // pixels unlike the frame's top-left corner
  std::string 行图;  // the picture a row of the field shows
};

画面 拍(const std::shared_ptr<const Content>& content, const std::string& scene) {
  auto settings = Settings::in_memory();
  WorldOptions o;
  o.content = content;
  o.settings = settings.get();
  World w(o);
  w.load_scene_now(scene);
  w.run_frames(3);
  画面 p;
  p.场景 = scene;
  if (auto* gm = Mannger_游戏管理器::get()) {
    p.战场 = true;
    p.白天 = gm->游戏属性_白天;
    // The field alone: the screen's widgets (the card chooser above all) would cover it.
    for (Object* c : w.objects())
      if (c && !c->parent() && c->get<Canvas>()) c->set_active(false);
    for (auto* s : w.find_components<SpriteRenderer>())
      if (s->sorting_order == -1000) p.行图 = s->picture.name;
  }
  Frame f(render_offscreen(w));
  EXPECT_TRUE(f.ok()) << scene;
  if (!f.ok()) return p;
  p.变化 = f.differing(0, 0, f.width(), f.height(), f.at(0, 0));
  if (p.战场) {
    const Camera* cam = Camera::main_camera(w);
    const Vec2 a = cam->world_to_screen({-9.45f, 5.75f}, w.screen_width(), w.screen_height());
    const Vec2 b = cam->world_to_screen({9.45f, -6.75f}, w.screen_width(), w.screen_height());
    double sum = 0;
    int n = 0;
    for (int y = int(a.y); y < int(b.y); y += 3)
      for (int x = int(a.x); x < int(b.x); x += 3) {
        Rgb c = f.at(x, y);
        sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
        ++n;
      }
    p.亮度 = n ? sum / n : 0;
  }
  return p;
}

TEST(战场画面, EverySceneDrawsAndTheNightFieldsAreDarkerThanTheDayOnes) {
  auto content = Content::load(Content::default_dir());
  std::vector<画面> 全部;
  for (const std::string& scene : content->scene_list()) 全部.push_back(拍(content, scene));
  double 最暗白天 = 1e9, 最亮黑夜 = -1;
  int 黑夜 = 0, 白天 = 0;
  for (const 画面& p : 全部) {
    SCOPED_TRACE(p.场景);
    EXPECT_GT(p.变化, 20000) << "a scene shows a picture, not an empty screen";
    if (!p.战场) continue;
    if (p.白天) {
      最暗白天 = std::min(最暗白天, p.亮度);
      ++白天;
    } else {
      最亮黑夜 = std::max(最亮黑夜, p.亮度);
      ++黑夜;
    }
  }
  EXPECT_GE(黑夜, 5) << "the front yard and the outskirts by night, the final battle, the reversed roles, the mushroom party";
  EXPECT_GE(白天, 5);
  EXPECT_LT(最亮黑夜 + 25, 最暗白天) << "night is visibly night";

  // Each battlefield is drawn from its own field: the outskirts and the final battle are
  // fields of their own, and by night the front yard and the outskirts change their look.
  auto 行图 = [&](const char* scene) {
    for (const 画面& p : 全部)
      if (p.场景 == scene) return p.行图;
    return std::string("(missing)");
  };
  const char* const 各自的[] = {"场景_关卡_前院白天", "场景_关卡_前院黑夜", "场景_关卡_郊外白天", "场景_关卡_郊外黑夜",
                               "场景_关卡_最终之战"};
  std::vector<std::string> 图;
  for (const char* s : 各自的) 图.push_back(行图(s));
  for (size_t i = 0; i < 图.size(); ++i) {
    EXPECT_FALSE(图[i].empty()) << 各自的[i];
    EXPECT_TRUE(content->find_picture(图[i]) && content->find_picture(图[i])->file.size()) << 各自的[i] << " is drawn from a file";
    for (size_t j = 0; j < i; ++j) EXPECT_NE(图[i], 图[j]) << 各自的[i] << " and " << 各自的[j];
  }
  EXPECT_EQ(行图("场景_关卡_郊外黑夜本末倒置"), 行图("场景_关卡_郊外黑夜"));
}

}  // namespace
}  // namespace lb::desktop
