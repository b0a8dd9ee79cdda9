// Sun and brains pickups from the shipped templates: falling from the sky, popping out
// of a producer, landing, collecting once, paying the right camp, flying to its
// counter and fading out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "battlefield/battle_ui.h"
#include "battlefield/pickups.h"
#include "core/game_manager.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "shipped_content.h"

namespace lb {
namespace {

// Steps a small world around the shipped pickup templates and watches pickups fall, land, pay and
// vanish. SetUp loads one scene with a camera, two counters and both managers, and runs a frame
// before it fetches the managers. 放 instantiates a pickup and fills its fields before the next
// frame; the tests then run frames of 0.05 s, so 20 frames are one second. A collected pickup adds
// its value to 资源_阳光 or 资源_阳光2 of the UI manager and flies to that camp's counter, and 直到消失 counts
// the frames until it is gone.
class 拾取物测试 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  // Both managers belong to the world, so these pointers are good only as long as w holds it and
  // the object is not destroyed.
  Mannger_UI管理器* m = nullptr;
  Mannger_游戏管理器* gm = nullptr;

  void TearDown() override { w.reset(); }

  void SetUp() override {
    auto c = Content::empty();
    c->add_layers_json("layers.json", 读内容("layers.json"));
    c->add_pictures_json("pictures/pickups.json", 读内容("pictures/pickups.json"));
    c->add_sounds_json("sounds/ui.json", 读内容("sounds/ui.json"));
    c->add_templates_json("templates/pickups.json", 读内容("templates/pickups.json"));
    c->add_scene_json("scenes/pickups.json", Json::parse(R"({"name": "场景_拾取测试", "objects": [
      {"name": "Main Camera", "position": [0, -0.5, -10], "components": {"Camera": {"size": 7.5}}},
      {"name": "游戏管理器", "components": {"Mannger_游戏管理器": {"游戏属性_游戏速度": 1}}},
      {"name": "Canvas", "components": {"Canvas": {}}, "children": [
        {"name": "阳光框", "position": [-560, 320], "components": {"Text": {}}},
        {"name": "阳光框2", "position": [560, 320], "components": {"Text": {}}}
      ]},
      {"name": "UI管理器", "components": {"Mannger_UI管理器": {
        "UI_阳光框": "/Canvas/阳光框", "UI_阳光框2": "/Canvas/阳光框2",
        "卡牌框数": 0, "阳光降落_冷却上限": 1000
      }}}
    ]})"));
    c->set_scene_list({"场景_拾取测试"});
    c->finish();
    WorldOptions opts;
    opts.content = c;
    opts.frame_dt = 0.05f;
    // A fixed seed repeats the random launch speeds, so the test with 120 suns draws the same ones
    // on each run.
    opts.seed = 7;
    w = std::make_unique<World>(opts);
    w->load_scene_now("场景_拾取测试");
    w->step();
    m = Mannger_UI管理器::get();
    gm = Mannger_游戏管理器::get();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use m without
    // checking it.
    ASSERT_NE(m, nullptr);
  }

  // Creates a pickup as its creators do: the values right after instantiating.
  template <class T = Data_阳光>
  T* 放(const char* 模板, Vec3 at, float 落点, bool 天降, int 值 = 25) {
    Object* o = w->instantiate(模板, at);
    T* p = o->get<T>();
    p->Y落点 = 落点;
    p->从天而降 = 天降;
    p->阳光值 = 值;
    p->尺寸 = 1;
    return p;
  }

  // The counter is a UI rectangle on the screen. Its centre goes through the main camera into
  // world coordinates, with z set to 0, so that it can be compared with a pickup's position.
  Vec3 阳光框位置(int camp) {
    Text* t = camp == 1 ? m->UI_阳光框.get() : m->UI_阳光框2.get();
    Vec2 s = t->rect_screen(*w).center();
    Vec2 p = Camera::main_camera(*w)->screen_to_world(s, w->screen_width(), w->screen_height());
    return {p.x, p.y, 0};
  }

  // Runs frames until the object is gone; the number of frames it took, or -1.
  int 直到消失(Object* o, int max_frames) {
    // The reference turns false once the object is gone, while the bare pointer would then point
    // to freed memory.
    ObjectRef r = o->ref();
    for (int i = 1; i <= max_frames; ++i) {
      w->step();
      if (!r) return i;
    }
    return -1;
  }
};

TEST_F(拾取物测试, 天降阳光停在落点从不自己拾取) {
  auto* sun = 放("Obj_阳光", {2, 0, 0}, -1, true);
  w->run_frames(30);  // falls at 1 unit a second: 1.5 s reaches -1
  EXPECT_FLOAT_EQ(sun->transform().position().y, -1);
  EXPECT_FLOAT_EQ(sun->transform().position().x, 2) << "a sky sun falls straight";
  // Two more seconds on the ground: the sun must neither sink below its landing height nor collect
  // itself.
  w->run_frames(40);
  EXPECT_FLOAT_EQ(sun->transform().position().y, -1);
  EXPECT_FALSE(sun->拾取状态);
  EXPECT_EQ(m->资源_阳光, 0);
}

TEST_F(拾取物测试, 弹出的阳光升起落回并在落地时自己拾取) {
  auto* sun = 放("Obj_阳光", {0, 0, 0}, 0, false);
  w->step();
  float highest = 0;
  int landed_at = -1;
  // 40 frames are 2 s, more than the flight takes, so a sun that fails to land ends the loop with
  // landed_at still -1. No frame runs after the landing, so the payment below is seen in the
  // landing frame itself.
  for (int i = 0; i < 40 && landed_at < 0; ++i) {
    w->step();
    highest = std::max(highest, sun->transform().position().y);
    if (sun->拾取状态) landed_at = i;
  }
  EXPECT_GT(highest, 1.0f) << "it rises before falling back";
  ASSERT_GE(landed_at, 0);
  EXPECT_EQ(m->资源_阳光, 25) << "counted as it lands, with no pointer";
  EXPECT_GE(landed_at, 10) << "it takes its flight first (about 0.8 s up and down)";
}

TEST_F(拾取物测试, 弹出的阳光横向速度是负三到二的每个整数) {
  std::vector<Data_阳光*> suns;
  // The landing height of -100 keeps them in the air. With six possible speeds, if drawn evenly,
  // 120 suns miss one of them only about twice in a billion.
  for (int i = 0; i < 120; ++i) suns.push_back(放("Obj_阳光", {0, 0, 0}, -100, false));
  w->step();
  std::set<int> seen;
  for (auto* s : suns) {
    // The first frame has eased the launch speed by 2 × 0.05 of its value.
    float launch = s->X速度 / 0.9f;
    // A launch speed of 2 reads 1.8 after the first frame, and 1.8 / 0.9 gives 2 back; the
    // tolerance covers float rounding.
    EXPECT_NEAR(launch, std::round(launch), 1e-4f);
    seen.insert(static_cast<int>(std::lround(launch)));
  }
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));
}

TEST_F(拾取物测试, 拾取两次只付一次) {
  auto* sun = 放("Obj_阳光", {0, 0, 0}, -1, true, 50);
  sun->拾取阳光();
  // No frame runs between the two calls, so the first one must mark the sun as collected at once
  // and not at its next update.
  sun->拾取阳光();
  EXPECT_EQ(m->资源_阳光, 50);
  EXPECT_EQ(w->audio().playing_count("音效_拾取阳光"), 1);
}

// 付给 is the camp expected to be paid, which can differ from 阵营: sun of camp 0 pays camp 2. The
// test sets 阵营 on sun only; for brains the field is not used.
struct 付款情形 {
  const char* 名称;
  bool 脑子;
  int 阵营;
  int 付给;
};

class 付款测试 : public 拾取物测试, public ::testing::WithParamInterface<付款情形> {};

TEST_P(付款测试, 付给所属阵营并飞向其阳光框) {
  const 付款情形& c = GetParam();
  // Held through the shared base 拾取物, so that sun and brains go through the same checks from here
  // on.
  拾取物* p = nullptr;
  if (c.脑子) {
    p = 放<Data_脑子>("Obj_脑子", {0, 0, 0}, -1, true, 30);
  } else {
    auto* sun = 放("Obj_阳光", {0, 0, 0}, -1, true, 30);
    sun->阵营 = c.阵营;
    p = sun;
  }
  w->step();
  p->拾取阳光();
  EXPECT_EQ(m->资源_阳光, c.付给 == 1 ? 30 : 0);
  EXPECT_EQ(m->资源_阳光2, c.付给 == 2 ? 30 : 0);

  // Taken after collecting but before the next frame: that one frame has to bring the pickup
  // closer, and 200 frames, or 10 s, have to finish the flight.
  const Vec3 goal = 阳光框位置(c.付给);
  float before = (goal - p->transform().position()).length();
  w->step();
  float after = (goal - p->transform().position()).length();
  EXPECT_LT(after, before);
  EXPECT_GT(直到消失(&p->object(), 200), 0) << "it disappears at its counter";
}

// The last argument turns 名称 into the test's name suffix. googletest wants letters and digits
// there, hence the plain names without spaces.
INSTANTIATE_TEST_SUITE_P(情形, 付款测试,
                         ::testing::Values(付款情形{"SunOfCamp1", false, 1, 1}, 付款情形{"SunOfCamp2", false, 2, 2},
                                           付款情形{"SunOfOtherCamp", false, 0, 2},
                                           付款情形{"BrainsAlwaysCamp2", true, 1, 2}),
                         [](const auto& info) { return std::string(info.param.名称); });

TEST_F(拾取物测试, 飞向阳光框用真实时间暂停时照飞) {
  auto* sun = 放("Obj_阳光", {0, 0, 0}, -1, true);
  w->step();
  // Speed 0 is set before collecting, so the whole flight takes place while the game is paused.
  gm->游戏属性_游戏速度 = 0;
  sun->拾取阳光();
  EXPECT_GT(直到消失(&sun->object(), 200), 0);
}

TEST_F(拾取物测试, 暂停时没拾取的阳光不动也不老) {
  auto* sun = 放("Obj_阳光", {0, 3, 0}, -1, true);
  w->step();
  gm->游戏属性_游戏速度 = 0;
  Vec3 p = sun->transform().position();
  float life = sun->生命周期;
  w->run_frames(100);
  EXPECT_EQ(sun->transform().position(), p);
  EXPECT_FLOAT_EQ(sun->生命周期, life);
}

TEST_F(拾取物测试, 没有UI管理器时拾取的阳光留在原地) {
  auto* sun = 放("Obj_阳光", {1, 1, 0}, -5, true);
  w->step();
  w->destroy(&m->object());
  // The manager is gone only after this step, and the sun must be collected without one; the
  // assertion below makes sure of it.
  w->step();
  ASSERT_EQ(Mannger_UI管理器::get(), nullptr);
  Vec3 p = sun->transform().position();
  sun->拾取阳光();
  w->run_frames(20);
  EXPECT_EQ(sun->transform().position(), p);
}

TEST_F(拾取物测试, 生命周期四秒的阳光十秒后开始淡出约十三秒三后消失) {
  auto* sun = 放("Obj_阳光", {0, 0, 0}, 0, true);
  // The rule at the construction default; the shipped sun lives longer so that sky sun
  // falling from above the field still lands on the lowest rows.
  sun->生命周期 = 4;
  SpriteRenderer* core = sun->阳光内核.get();
  SpriteRenderer* halo = sun->光芒.get();
  ASSERT_NE(core, nullptr);
  ASSERT_NE(halo, nullptr);
  const Color shown = core->color;
  // 195 frames stop a quarter of a second before the ten-second mark, and the 15 after them go
  // half a second past it, so the fade must begin in between.
  w->run_frames(195);  // 9.75 s
  EXPECT_EQ(core->color, shown);
  w->run_frames(15);  // 10.5 s
  EXPECT_LT(core->color.a, 1);
  EXPECT_EQ(halo->color.a, core->color.a);
  int gone = 直到消失(&sun->object(), 100);
  // 13.33 s in all: 210 frames done, about 57 more.
  EXPECT_GE(gone, 50);
  EXPECT_LE(gone, 62);
}

TEST_F(拾取物测试, 光芒按游戏时间旋转) {
  auto* sun = 放("Obj_阳光", {0, 0, 0}, -1, true);
  Transform& halo = sun->光芒->transform();
  gm->游戏属性_游戏速度 = 2;
  w->run_frames(10);  // 0.5 s at double speed
  // Half a second at speed 2 is one second of game time, so the halo turns by -50 per game second;
  // at speed 1 the same frames would give -25.
  EXPECT_NEAR(halo.local_rotation(), -50.0f, 0.01f);
}

}  // namespace
}  // namespace lb
