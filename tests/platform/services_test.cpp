// Engine services driven through the world's frames: armatures deliver events to
// listeners in real time scaled by their own time scale, audio sources end with
// their clips, the host bridge stand-ins deliver rewarded videos.
#include <gtest/gtest.h>

#include "platform/armature.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {
namespace {

class Listener : public Component {
  LB_COMPONENT(Listener)
 public:
  std::vector<std::string> got;
  static void reflect(TypeBuilder&) {}
};
LB_REGISTER(Listener)

std::shared_ptr<Content> fixture() {
  auto c = Content::empty();
  c->add_armature_json("a.json", Json::parse(R"({"name": "arm", "clips": [
      {"name": "walk0", "duration": 0.5, "play_count": 0, "events": [{"name": "WALK1", "time": 0.1}, {"name": "WALK2", "time": 0.4}]},
      {"name": "death0", "duration": 0.3, "events": [{"name": "DEATH", "time": 0.3}]}]})"));
  c->add_sounds_json("s.json", Json::parse(R"({"音效_测试": {"length": 0.25}})"));
  c->add_templates_json("t.json", Json::parse(R"({"Obj_A": {"components": {"Listener": {}},
      "children": [{"name": "Arm", "components": {"Armature": {"armature": "arm", "animation": "walk0"}}}]}})"));
  c->finish();
  return c;
}

struct Fixture {
  World w{opts()};
  static WorldOptions opts() {
    WorldOptions o;
    o.content = fixture();
    return o;
  }
};

TEST(ArmatureComponent, EventsReachListenersAcrossLoopsAndStopAtTimeScaleZero) {
  Fixture f;
  Object* a = f.w.instantiate("Obj_A", {});
  auto* l = a->get<Listener>();
  auto* arm = a->get_in_children<Armature>();
  arm->add_listener(l, [l](const AnimEvent& e) {
    if (e.kind == AnimEvent::Frame) l->got.emplace_back(e.name);
  });
  f.w.run_frames(60);  // one second: two loops
  EXPECT_EQ(l->got, (std::vector<std::string>{"WALK1", "WALK2", "WALK1", "WALK2"}));
  arm->set_time_scale(0);
  f.w.run_frames(60);
  EXPECT_EQ(l->got.size(), 4u);
  arm->set_time_scale(1);
  arm->play("death0");
  f.w.run_frames(30);
  EXPECT_EQ(l->got.back(), "DEATH");
  // A listener whose owner is gone is dropped, not called.
  f.w.destroy(a);
  f.w.step();
}

// Armatures come and go all through a battle and the next one takes what the last left
// (its player, its lists): it must start as a new one would, whatever the last was doing.
TEST(ArmatureComponent, OneMadeAfterAnotherEndedStartsAsNew) {
  auto c = Content::empty();
  c->add_armature_json("a.json", Json::parse(R"({"name": "arm", "slots": [
      {"name": "body", "displays": ["p", "q"]}, {"name": "hat", "displays": ["p"]}], "clips": [
      {"name": "walk0", "duration": 0.5, "play_count": 0, "events": [{"name": "WALK", "time": 0.1}]},
      {"name": "eat0", "duration": 0.4, "play_count": 0, "fade_in": 0.3}]})"));
  c->add_armature_json("b.json", Json::parse(R"({"name": "arm2", "slots": [
      {"name": "flag", "displays": ["p", "q", "r"], "default": 2}], "clips": [
      {"name": "idle0", "duration": 0.3, "play_count": 0, "events": [{"name": "IDLE", "time": 0.2}]}]})"));
  c->add_templates_json("t.json", Json::parse(R"({
      "Obj_A": {"components": {"Listener": {}, "Armature": {"armature": "arm", "animation": "walk0"}}},
      "Obj_B": {"components": {"Listener": {}, "Armature": {"armature": "arm2", "animation": "idle0"}}}})"));
  c->finish();
  WorldOptions o;
  o.content = c;
  World w(o);
  auto listen = [](Object* x) {
    auto* l = x->get<Listener>();
    x->get<Armature>()->add_listener(l, [l](const AnimEvent& e) {
      if (e.kind == AnimEvent::Frame) l->got.emplace_back(e.name);
    });
    return l;
  };

  // The first one ends mid-fade, its slots switched, frozen.
  Object* a = w.instantiate("Obj_A", {});
  listen(a);
  auto* arm = a->get<Armature>();
  w.run_frames(20);
  arm->set_display_index("body", 1);
  arm->set_display_index("hat", -1);
  arm->fade_in("eat0");
  w.step();
  arm->set_time_scale(0);
  w.destroy(a);
  w.step();

  Object* b = w.instantiate("Obj_B", {});
  auto* lb = listen(b);
  const AnimPlayer* p = b->get<Armature>()->player();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->slot_count(), 1);
  EXPECT_EQ(p->display_index(0), 2);
  EXPECT_EQ(p->current(), "idle0");
  EXPECT_EQ(p->fading_clip(), "");
  EXPECT_FLOAT_EQ(p->clip_time(), 0);
  EXPECT_FLOAT_EQ(p->time_scale(), 1);
  w.run_frames(18);  // 0.3 s: one loop, its event once
  EXPECT_EQ(lb->got, (std::vector<std::string>{"IDLE"}));

  // And one of the first kind again, after the second: its own defaults, its own clip.
  w.destroy(b);
  w.step();
  Object* a2 = w.instantiate("Obj_A", {});
  auto* l2 = listen(a2);
  const AnimPlayer* p2 = a2->get<Armature>()->player();
  EXPECT_EQ(p2->slot_count(), 2);
  EXPECT_EQ(p2->display_index(0), 0);
  EXPECT_EQ(p2->display_index(1), 0);
  w.run_frames(30);
  EXPECT_EQ(l2->got, (std::vector<std::string>{"WALK"}));
}

// The tint reaches whatever renderers are below the armature at that frame: ones added
// later, deep down, take it; one moved away or destroyed is left alone.
TEST(ArmatureComponent, TintFollowsTheRenderersBelowFrameByFrame) {
  World w;
  Object* root = w.create("Unit");
  auto* arm = root->add_component<Armature>();
  auto* body = w.create("Body", root)->add_component<SpriteRenderer>();
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};

  arm->color = red;
  w.step();
  EXPECT_TRUE(body->tint == red);

  Object* deep = w.create("Hand", w.create("Arm", root));
  auto* hand = deep->add_component<SpriteRenderer>();
  auto* second = body->object().add_component<SpriteRenderer>();
  arm->color = blue;
  w.step();
  EXPECT_TRUE(hand->tint == blue);
  EXPECT_TRUE(second->tint == blue);

  body->object().set_parent(w.create("Elsewhere"));
  w.destroy(deep);
  arm->color = green;
  w.step();
  w.step();
  EXPECT_TRUE(body->tint == blue);  // moved away before the change
  EXPECT_TRUE(second->tint == blue);
  EXPECT_EQ(root->find_child("Arm/Hand"), nullptr);

  // Moved back under it, it follows again.
  body->object().set_parent(root);
  w.step();
  EXPECT_TRUE(body->tint == green);
}

TEST(AudioSourceNull, TracksPlayingTimeAndEnds) {
  Fixture f;
  Object* o = f.w.create("s");
  auto* src = o->add_component<AudioSource>();
  src->clip.name = "音效_测试";
  src->clip.info = f.w.content().find_clip("音效_测试");
  src->play();
  EXPECT_TRUE(src->is_playing());
  EXPECT_EQ(f.w.audio().playing_count("音效_测试"), 1);
  f.w.run_frames(10);
  EXPECT_TRUE(src->is_playing());
  f.w.run_frames(10);  // past 0.25 s
  EXPECT_FALSE(src->is_playing());
  EXPECT_EQ(f.w.audio().playing_count("音效_测试"), 0);
}

// No advertisement exists on the desktop: a video is watched at once, delivered at the next
// tick rather than inside the request.
TEST(HostBridge, DesktopCompletesVideosAtTheNextTick) {
  DesktopHostBridge host;
  host.log = false;
  int done = 0;
  host.tick(10);
  host.show_rewarded_video([&] { ++done; });
  EXPECT_EQ(done, 0);
  host.tick(10);
  EXPECT_EQ(done, 1);
  host.tick(11);
  EXPECT_EQ(done, 1);
  RecordingHostBridge rec;
  rec.show_interstitial();
  rec.show_rewarded_video([&] { done += 10; });
  EXPECT_TRUE(rec.complete_video());
  EXPECT_FALSE(rec.complete_video());
  EXPECT_EQ(done, 11);
  EXPECT_EQ(rec.count("interstitial"), 1);
}

TEST(RandomRanges, FloatIncludesBothEndsIntExcludesUpper) {
  Random r(42);
  bool saw_lo = false, saw_hi = false;
  for (int i = 0; i < 200000; ++i) {
    float f = r.range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    int n = r.range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    saw_hi |= n == 2;
    saw_lo |= n == 0;
  }
  EXPECT_TRUE(saw_lo && saw_hi);
  EXPECT_EQ(r.range(5, 5), 5);
  // Both ends of a float range are reachable: a range of equal ends returns it.
  EXPECT_EQ(r.range(0.8f, 0.8f), 0.8f);
  Random a(7), b(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.next_u64(), b.next_u64());
}

}  // namespace
}  // namespace lb
