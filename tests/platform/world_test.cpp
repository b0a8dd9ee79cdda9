// Engine contracts that game code leans on: handles, the creation step, messages,
// delayed and repeating calls, destruction order and scene loading.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/content.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/resource_refs.h"
#include "platform/world.h"

namespace lb {
namespace {

std::vector<std::string> g_log;

class Recorder : public Component {
  LB_COMPONENT(Recorder)
 public:
  std::string label;
  int value = 0;
  int seen_at_start = -1;
  Ref<Object> other;
  static void reflect(TypeBuilder& b) {
    b.field("label", &Recorder::label).field("value", &Recorder::value).field("other", &Recorder::other);
    b.receiver("hit", &Recorder::hit);
    b.method("tick", &Recorder::tick);
    b.method("bump", &Recorder::bump);
  }
  void on_wake() override { g_log.push_back((label.empty() ? object().name() : label) + ".wake"); }
  void on_start() override {
    seen_at_start = value;
    g_log.push_back(label + ".start");
  }
  void on_frame() override { g_log.push_back(label + ".frame"); }
  void on_destroy() override { g_log.push_back(label + ".destroy"); }
  void hit(float dmg, int kind, ObjectRef from) {
    g_log.push_back(label + ".hit " + std::to_string(static_cast<int>(dmg)) + " " + std::to_string(kind) +
                    (from ? " from" : " none"));
    // A nested send reaches its target before this one returns.
    if (other && dmg > 1) world().send(other.get(), "hit", dmg - 1, kind, object().ref());
  }
  void tick() { g_log.push_back(label + ".tick@" + std::to_string(world().frame())); }
  void bump(int by) { value += by; }
};
LB_REGISTER(Recorder)

// A second receiver on the same object, after the first in component order.
class Second : public Component {
  LB_COMPONENT(Second)
 public:
  static void reflect(TypeBuilder& b) { b.receiver("hit", &Second::hit); }
  void hit(float dmg) { g_log.push_back("second.hit " + std::to_string(static_cast<int>(dmg))); }
};
LB_REGISTER(Second)

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  World world;
  Recorder* make(const std::string& label) {
    auto* o = world.create(label);
    auto* r = o->add_component<Recorder>();
    r->label = label;
    return r;
  }
};

TEST_F(WorldTest, HandleStaysValidThroughItsFrameAndEmptiesAfter) {
  Recorder* r = make("a");
  Ref<Recorder> h(r);
  ObjectRef ho = r->object().ref();
  world.step();
  world.destroy(&r->object());
  EXPECT_TRUE(h);  // still valid until the frame ends
  EXPECT_EQ(h.get(), r);
  world.step();
  EXPECT_FALSE(h);
  EXPECT_TRUE(h == nullptr);
  EXPECT_TRUE(ho == nullptr);
  // A new object reusing the slot does not revive the old handle.
  make("b");
  EXPECT_TRUE(h == nullptr);
}

TEST_F(WorldTest, DestroyedDuringFrameStillRunsRestOfFrame) {
  Recorder* a = make("a");
  make("b");
  world.step();
  g_log.clear();
  world.destroy(&a->object());
  world.send(&a->object(), "hit", 1.0f, 0, ObjectRef{});
  world.step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.hit 1 0 none", "a.frame", "b.frame", "a.destroy"}));
}

TEST_F(WorldTest, CreatorFieldWritesAreSeenByTheCreationStep) {
  Recorder* r = make("a");
  r->value = 42;  // written after creation, before the first frame
  EXPECT_EQ(r->seen_at_start, -1);
  world.step();
  EXPECT_EQ(r->seen_at_start, 42);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.wake", "a.start", "a.frame"}));
}

TEST_F(WorldTest, ObjectsMadeDuringFrameStartBeforeTheirFirstFrameStep) {
  make("a");
  world.step();
  g_log.clear();
  // Made between frames: start, then frame, in the next frame.
  make("b");
  world.step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.wake", "b.start", "a.frame", "b.frame"}));
}

TEST_F(WorldTest, MessageReachesEveryComponentInOrderBeforeSendReturns) {
  Recorder* a = make("a");
  a->object().add_component<Second>();
  Recorder* b = make("b");
  a->other = b->object().ref();
  b->other = a->object().ref();
  g_log.clear();
  world.send(&a->object(), "hit", 3.0f, 2, b->object().ref());
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.hit 3 2 from", "b.hit 2 2 from", "a.hit 1 2 from", "second.hit 1",
                                             "second.hit 3"}));
  g_log.clear();
  world.send(nullptr, "hit", 1.0f);
  world.send(&a->object(), "no such message", 1.0f);
  EXPECT_TRUE(g_log.empty());
}

// Receives one name of its own, which no other type shares.
class Pinged : public Component {
  LB_COMPONENT(Pinged)
 public:
  static void reflect(TypeBuilder& b) { b.receiver("ping", &Pinged::ping); }
  void ping(int n) { g_log.push_back("pinged " + std::to_string(n)); }
};
LB_REGISTER(Pinged)

TEST_F(WorldTest, MessageNamesMadeAtRunTimeReachOnlyTheTypesThatReceiveThem) {
  Recorder* a = make("a");
  a->object().add_component<Pinged>();
  a->object().add_component<Second>();
  std::string hit = std::string("hi") + "t", ping = std::string("pi") + "ng";
  g_log.clear();
  world.send(&a->object(), hit, 4.0f);
  world.send(&a->object(), ping, 7);
  world.send(&a->object(), "tick");  // a callable method, no message
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.hit 4 0 none", "second.hit 4", "pinged 7"}));
}

TEST_F(WorldTest, RepeatingCallsKeepTheirPeriodInEngineTime) {
  Recorder* r = make("a");
  world.step();
  world.invoke_repeating(r, "tick", 0.05f, 0.1f);
  world.invoke(r, "missing", 0);  // silently dropped
  g_log.clear();
  for (int i = 0; i < 30; ++i) world.step();  // 0.5 s at 1/60
  std::vector<std::string> ticks;
  for (auto& l : g_log)
    if (l.rfind("a.tick", 0) == 0) ticks.push_back(l);
  // Due at 0.05+k*0.1 from t=1/60: frames 4, 10, 16, 22, 28 (frame counters from 0).
  EXPECT_EQ(ticks, (std::vector<std::string>{"a.tick@3", "a.tick@9", "a.tick@15", "a.tick@21", "a.tick@27"}));
  world.cancel_invoke(r, "tick");
  g_log.clear();
  world.run_frames(20);
  EXPECT_EQ(std::count_if(g_log.begin(), g_log.end(), [](auto& s) { return s.rfind("a.tick", 0) == 0; }), 0);
}

TEST_F(WorldTest, DelayedCallFiresOnceAtMostOncePerFrameAndEndsWithItsObject) {
  Recorder* r = make("a");
  world.invoke(r, "bump", 0.1f, 5);
  world.invoke_repeating(r, "tick", 0, 0.001f);  // shorter than a frame: once per frame
  world.run_frames(10);
  EXPECT_EQ(r->value, 5);
  EXPECT_EQ(std::count_if(g_log.begin(), g_log.end(), [](auto& s) { return s.rfind("a.tick", 0) == 0; }), 10);
  world.destroy(&r->object());
  world.step();
  EXPECT_FALSE(world.is_invoking(nullptr));
}

TEST_F(WorldTest, CallsOfAnEndedTargetNeverRunNorCountForOneInItsPlace) {
  // The list is swept only after a call ends or is cancelled: a gone target's calls stay
  // queued for a while and must stay dead, whoever is made next.
  struct Case {
    float once_delay, period;
    bool cancel_other;  // a cancellation elsewhere sweeps the list early
  } cases[] = {{0.5f, 0.25f, false}, {0.5f, 0.25f, true}, {0, 0.001f, false}, {2.0f, 1.0f, true}};
  for (auto& k : cases) {
    World w;
    g_log.clear();
    auto make_in = [&](const std::string& label) {
      auto* r = w.create(label)->add_component<Recorder>();
      r->label = label;
      return r;
    };
    Recorder* keep = make_in("keep");
    Recorder* gone = make_in("gone");
    w.invoke(gone, "bump", k.once_delay, 1);
    w.invoke_repeating(gone, "tick", k.period, k.period);
    w.invoke_repeating(keep, "tick", 0.1f, 0.1f);
    w.invoke(keep, "bump", 0.1f, 7);
    w.destroy(&gone->object());
    w.step();  // the object ends with this frame, which still runs its due calls
    g_log.clear();
    if (k.cancel_other) w.cancel_invoke(keep, "tick");
    Recorder* next = make_in("next");
    EXPECT_FALSE(w.is_invoking(next));
    w.run_frames(180);
    EXPECT_EQ(next->value, 0);
    EXPECT_EQ(keep->value, 7);
    int gone_ticks = 0, keep_ticks = 0;
    for (auto& l : g_log) {
      if (l.rfind("gone.tick", 0) == 0 || l.rfind("next.tick", 0) == 0) ++gone_ticks;
      if (l.rfind("keep.tick", 0) == 0) ++keep_ticks;
    }
    EXPECT_EQ(gone_ticks, 0) << k.once_delay;
    EXPECT_EQ(keep_ticks > 0, !k.cancel_other) << k.once_delay;
    EXPECT_EQ(w.is_invoking(keep), !k.cancel_other);
  }
}

TEST_F(WorldTest, DestroyHooksRunChildrenFirst) {
  Recorder* p = make("parent");
  auto* c = world.create("child", &p->object());
  c->add_component<Recorder>()->label = "child";
  world.step();
  g_log.clear();
  world.destroy(&p->object(), 0.05f);
  world.step();
  EXPECT_TRUE(g_log.end() == std::find(g_log.begin(), g_log.end(), "parent.destroy"));
  world.run_frames(3);
  auto i = std::find(g_log.begin(), g_log.end(), "child.destroy");
  auto j = std::find(g_log.begin(), g_log.end(), "parent.destroy");
  ASSERT_NE(i, g_log.end());
  ASSERT_NE(j, g_log.end());
  EXPECT_LT(i, j);
}

TEST_F(WorldTest, InactiveObjectsWakeWhenActivated) {
  auto* o = world.create("o");
  o->set_active(false);
  auto* r = o->add_component<Recorder>();
  r->label = "r";
  world.step();
  EXPECT_TRUE(g_log.empty());
  o->set_active(true);
  world.step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.wake", "r.start", "r.frame"}));
}

// The sorting group kept on a renderer is the one a walk up its parents finds, after every
// change to its tree: a group added above it, its object or a parent moved, a group's
// tree ended.
TEST(KeptInParent, FollowsEveryChangeOfTheTreeAbove) {
  World w;
  Object* top = w.create("top");
  Object* mid = w.create("mid", top);
  Object* leaf = w.create("leaf", mid);
  Object* other = w.create("other");
  other->add_component<SortingGroup>();
  Object* doomed = w.create("doomed");
  auto* s = leaf->add_component<SpriteRenderer>();
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"no group yet", [] {}},
      {"a group added at the top", [&] { top->add_component<SortingGroup>(); }},
      {"a nearer one added in the middle", [&] { mid->add_component<SortingGroup>(); }},
      {"moved to another tree", [&] { leaf->set_parent(other); }},
      {"moved back under the top", [&] { leaf->set_parent(top); }},
      {"made a root", [&] { leaf->set_parent(nullptr); }},
      {"its new root given a group", [&] { leaf->add_component<SortingGroup>(); }},
      {"put under a tree that then ends", [&] {
         leaf->set_parent(mid);
         mid->set_parent(doomed);
         doomed->add_component<SortingGroup>();
         s->sorting_group.find(*leaf);
         mid->set_parent(other);
         w.destroy(doomed);
         w.step();
         w.create("new")->add_component<SortingGroup>();
       }},
      {"a parent moved above it", [&] { mid->set_parent(top); }},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    st.change();
    EXPECT_EQ(s->sorting_group.find(*leaf), leaf->get_in_parent<SortingGroup>());
    EXPECT_EQ(s->sorting_group.find(*leaf), leaf->get_in_parent<SortingGroup>()) << "asked again, unchanged";
  }
}

TEST(Transform, ParentChainAndMirroring) {
  World w;
  auto* p = w.create("p");
  p->transform().set_position({2, 1, 0});
  p->transform().set_local_scale({-2, 2, 1});
  auto* c = w.create("c", p);
  c->transform().set_local_position({1, 1, 0});
  EXPECT_EQ(c->transform().position(), Vec3(0, 3, 0));
  c->transform().set_position({4, 5, 0});
  EXPECT_EQ(c->transform().local_position(), Vec3(-1, 2, 0));
  EXPECT_EQ(c->transform().scale(), Vec3(-2, 2, 1));
}

// Points taken through a chain at once land exactly where each taken alone does: the renderer
// places an armature's slots from its axes found that way, so a bit off is a pixel off.
TEST(Transform, PointsTakenTogetherLandExactlyWhereEachDoesAlone) {
  struct Level {
    Vec3 pos, scale;
    float rotation;
  };
  const struct Case {
    const char* name;
    std::vector<Level> chain;  // root first
  } cases[] = {
      {"alone, unturned", {{{1.5f, -2, 0}, {1, 1, 1}, 0}}},
      {"alone, turned and scaled", {{{0.3f, 0.7f, 0}, {1.3f, 0.9f, 1}, 33.3f}}},
      {"turned parent, mirrored child", {{{2, 1, 0}, {1, 1, 1}, -71}, {{0.4f, 0.2f, 0}, {-1.1f, 1.2f, 1}, 12.5f}}},
      {"three levels, the middle unturned",
       {{{-3, 0.5f, 0}, {0.8f, 0.8f, 1}, 190}, {{1, 1, 0}, {1, -1, 1}, 0}, {{0.1f, -0.3f, 0}, {2.5f, 0.6f, 1}, -3.7f}}},
      // Scales and turns whose sums and products round apart when folded from the leaf up.
      {"three levels, rounding by order",
       {{{0.5f, 0.25f, 0}, {1.1f, 0.3f, 0.7f}, 0.1f}, {{-2, 3, 0}, {1.3f, 0.7f, 1.9f}, 1e7f}, {{1, 0, 0}, {0.9f, 1.7f, 1.1f}, -1e7f}}},
      {"deeper than a figure goes", std::vector<Level>(11, Level{{0.25f, -0.5f, 0}, {1.05f, -0.95f, 1.01f}, 7.3f})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    World w;
    Object* o = nullptr;
    for (const Level& l : k.chain) {
      o = w.create("o", o);
      o->transform().set_local_position(l.pos);
      o->transform().set_local_scale(l.scale);
      o->transform().set_local_rotation(l.rotation);
    }
    Vec3 points[] = {{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0.37f, -2.9f, 0}};
    Vec3 alone[4];
    for (int i = 0; i < 4; ++i) alone[i] = o->transform().transform_point(points[i]);
    Vec2 flat[4];
    for (int i = 0; i < 4; ++i) flat[i] = points[i].xy();
    Vec2 walked[4];
    std::copy(std::begin(flat), std::end(flat), walked);
    o->transform().transform_points(points, 4);
    o->transform().transform_points(flat, 4);
    // One walk for the points, the scale and the rotation: the same bits as each asked apart.
    const Transform::Chain chain = o->transform().walk_chain(walked);
    const Vec3 scale = o->transform().scale();
    const float rotation = o->transform().rotation();
    EXPECT_EQ(std::memcmp(&chain.scale, &scale, sizeof scale), 0);
    EXPECT_EQ(std::memcmp(&chain.rotation, &rotation, sizeof rotation), 0);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(points[i], alone[i]) << "point " << i;
      EXPECT_EQ(flat[i], alone[i].xy()) << "point " << i << " without its z";
      EXPECT_EQ(std::memcmp(&walked[i], &flat[i], sizeof flat[i]), 0) << "point " << i << " walked with the chain";
      EXPECT_NE(points[i], Vec3(0, 0, 0));
    }
  }
}

// ---- content: templates, references, prototypes and errors ----

Json parse(const char* s) { return Json::parse(s); }

std::shared_ptr<Content> content_with(const char* templates) {
  auto c = Content::empty();
  c->add_templates_json("fixture.json", parse(templates));
  c->finish();
  return c;
}

TEST(Content, TemplateExtendsReferencesAndPrototype) {
  auto c = content_with(R"({
    "Base": {"tag": "单位", "components": {"Recorder": {"label": "base", "value": 1}},
             "children": [{"name": "Arm", "components": {"Recorder": {"label": "arm"}}}]},
    "Obj_X": {"extends": "Base", "components": {"Recorder": {"value": 7, "other": "Arm"}},
              "children": [{"name": "Arm", "position": [0, 2]}]}
  })");
  const Template* t = c->find_template("Obj_X");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->prototype<Recorder>()->value, 7);
  EXPECT_EQ(t->prototype<Recorder>()->label, "base");
  WorldOptions o;
  o.content = c;
  World w(o);
  g_log.clear();
  Object* x = w.instantiate("Obj_X", {3, 0, 0});
  ASSERT_TRUE(x);
  EXPECT_EQ(x->tag(), "单位");
  auto* r = x->get<Recorder>();
  ASSERT_TRUE(r->other);
  EXPECT_EQ(r->other->name(), "Arm");
  EXPECT_EQ(r->other->transform().position(), Vec3(3, 2, 0));
  EXPECT_EQ(g_log, (std::vector<std::string>{"base.wake", "arm.wake"}));
  EXPECT_EQ(w.instantiate("Obj_Missing", {}), nullptr);
}

// Trees built and never woken (the content checks') go in one sweep as they would one at a
// time: each tree's handle slots freed children first, tree after tree, so the objects made next
// take them in the reverse order; a tree under a live object leaves its list; what lives on
// (an object still waiting for its start among them) starts and steps, and nothing of the
// discarded trees ever wakes, starts or ends.
TEST(Content, DiscardedTreesFreeTheirSlotsAsOneAtATimeAndLeaveTheRestRunning) {
  auto c = content_with(R"({
    "Obj_T": {"components": {"Recorder": {"label": "t"}},
              "children": [{"name": "A", "components": {"Recorder": {"label": "ta"}},
                            "children": [{"name": "A1"}, {"name": "A2", "components": {"Recorder": {"label": "ta2"}}}]},
                           {"name": "B", "components": {"Recorder": {"label": "tb"}}}]}
  })");
  WorldOptions o;
  o.content = c;
  World w(o);
  g_log.clear();
  Object* live = w.create("live");
  live->add_component<Recorder>()->label = "live";
  Object* kept = w.create("kept", live);
  w.step();
  Object* waiting = w.create("waiting");
  waiting->add_component<Recorder>()->label = "waiting";
  const Template* t = c->find_template("Obj_T");
  std::vector<Object*> roots;
  for (Object* parent : {static_cast<Object*>(nullptr), live, static_cast<Object*>(nullptr)}) {
    LoadContext ctx;
    ctx.content = c.get();
    roots.push_back(ContentBuilder::build(w, t->root, parent, ctx, t->name));
  }
  // The order discarding each tree in turn frees the slots in.
  std::vector<uint32_t> freed;
  const std::function<void(Object*)> post_order = [&](Object* n) {
    for (Object* ch : n->children()) post_order(ch);
    freed.push_back(n->slot());
  };
  for (Object* r : roots) post_order(r);
  ASSERT_EQ(freed.size(), 15u);
  const size_t logged = g_log.size();
  w.discard(roots);
  ASSERT_EQ(live->children().size(), 1u);
  EXPECT_EQ(live->children()[0], kept);
  std::vector<uint32_t> taken;
  for (size_t i = 0; i < freed.size(); ++i) taken.push_back(w.create("n")->slot());
  EXPECT_EQ(taken, std::vector<uint32_t>(freed.rbegin(), freed.rend()));
  w.step();
  EXPECT_EQ(std::vector<std::string>(g_log.begin() + logged, g_log.end()),
            (std::vector<std::string>{"waiting.start", "live.frame", "waiting.frame"}));
}

TEST(Content, TemplatePlacedDeepInASceneResolvesItsPathsFromItself) {
  auto c = Content::empty();
  c->add_templates_json("t.json", parse(R"({"Obj_X": {"components": {"Recorder": {"other": "Arm"}},
      "children": [{"name": "Arm"}]}})"));
  c->add_scene_json("s.json", parse(R"({"name": "S", "objects": [{"name": "Holder", "children": [
      {"name": "Arm"}, {"name": "X", "template": "Obj_X"}]}]})"));
  c->finish();
  WorldOptions o;
  o.content = c;
  World w(o);
  w.load_scene_now("S");
  Object* x = w.find("Holder/X");
  ASSERT_TRUE(x);
  ASSERT_TRUE(x->get<Recorder>()->other);
  EXPECT_EQ(x->get<Recorder>()->other->parent(), x);
}

// Makes a copy of another template as it wakes: a copy made while another is being made.
class WakeMaker : public Component {
  LB_COMPONENT(WakeMaker)
 public:
  std::string make;
  Ref<Object> made, arm;
  static void reflect(TypeBuilder& b) { b.field("make", &WakeMaker::make).field("arm", &WakeMaker::arm); }
  void on_wake() override {
    if (!make.empty()) made = ref_of(world().instantiate(make, {1, 0, 0}));
  }
};
LB_REGISTER(WakeMaker)

// Objects reuse what destroyed ones leave (their memory, their names' and lists' buffers,
// the load context of a copy): each copy still starts as new, with its own names, its own
// children and components, and paths resolved in its own tree, also for a copy made while
// another is being made.
TEST(Content, CopiesMadeOverEndedOnesStartAsNew) {
  auto c = content_with(R"({
    "Obj_一个名字很长的单位模板": {"tag": "单位", "components": {"Recorder": {"label": "一个很长很长的标签", "other": "Arm/Hand"},
        "WakeMaker": {"make": "Obj_Small", "arm": "Arm"}},
      "children": [{"name": "Arm", "components": {"Recorder": {"label": "arm"}},
                    "children": [{"name": "Hand", "components": {"Recorder": {"label": "hand", "other": "."}}}]}]},
    "Obj_Small": {"components": {"Recorder": {"label": "s", "other": "Bit"}}, "children": [{"name": "Bit"}]}
  })");
  WorldOptions o;
  o.content = c;
  World w(o);
  auto check_big = [&](Object* x) {
    ASSERT_TRUE(x);
    EXPECT_EQ(x->name(), "Obj_一个名字很长的单位模板");
    EXPECT_EQ(x->tag(), "单位");
    ASSERT_EQ(x->components().size(), 2u);
    ASSERT_EQ(x->children().size(), 1u);
    Object* hand = x->find_child("Arm/Hand");
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->children().empty());
    EXPECT_EQ(x->get<Recorder>()->label, "一个很长很长的标签");
    EXPECT_EQ(x->get<Recorder>()->other.get(), hand);
    EXPECT_EQ(hand->get<Recorder>()->other.get(), x);
    auto* m = x->get<WakeMaker>();
    EXPECT_EQ(m->arm.get(), x->find_child("Arm"));
    ASSERT_TRUE(m->made);
    Object* s = m->made.get();
    EXPECT_EQ(s->name(), "Obj_Small");
    ASSERT_EQ(s->children().size(), 1u);
    EXPECT_EQ(s->get<Recorder>()->other.get(), s->children()[0]);
    EXPECT_EQ(s->transform().position(), Vec3(1, 0, 0));
  };
  Object* first = w.instantiate("Obj_一个名字很长的单位模板", {});
  check_big(first);
  ObjectRef old = first->ref();
  w.destroy(first);
  w.destroy(first->get<WakeMaker>()->made);
  w.step();
  EXPECT_FALSE(old);
  // A small one first takes some of what the big one left, then the big one again.
  Object* small = w.instantiate("Obj_Small", {});
  ASSERT_TRUE(small);
  EXPECT_EQ(small->get<Recorder>()->other.get(), small->children()[0]);
  EXPECT_EQ(small->get<Recorder>()->label, "s");
  check_big(w.instantiate("Obj_一个名字很长的单位模板", {}));
  // Made from code, an object over an ended one has nothing of it.
  w.destroy(small);
  w.step();
  Object* plain = w.create("plain");
  EXPECT_EQ(plain->tag(), "Untagged");
  EXPECT_TRUE(plain->children().empty());
  EXPECT_TRUE(plain->components().empty());
}

// Names are kept once for the program and objects hold them: a renamed object is found by
// its new name only, copies of its template keep theirs, and a name built in a temporary
// outlives it.
TEST(Content, RenamedObjectsAreFoundByTheirNewNameOnly) {
  auto c = content_with(R"({"Obj_一个名字很长的改名模板": {"children": [
      {"name": "一个名字很长的手臂部件", "children": [{"name": "Hand"}]}, {"name": "Leg"}]}})");
  WorldOptions o;
  o.content = c;
  World w(o);
  Object* a = w.instantiate("Obj_一个名字很长的改名模板", {});
  Object* b = w.instantiate("Obj_一个名字很长的改名模板", {});
  ASSERT_TRUE(a && b);
  Object* arm = a->find_child("一个名字很长的手臂部件");
  ASSERT_TRUE(arm);
  {
    std::string built = std::string("改过的") + arm->name() + std::to_string(7);
    arm->set_name(built);
    built.assign(60, 'x');  // the name must not be this buffer
  }
  const std::string renamed = "改过的一个名字很长的手臂部件7";
  EXPECT_EQ(arm->name(), renamed);
  EXPECT_EQ(a->find_child(renamed + "/Hand"), arm->children()[0]);
  EXPECT_EQ(a->find_child("一个名字很长的手臂部件"), nullptr);
  EXPECT_TRUE(b->find_child("一个名字很长的手臂部件/Hand"));
  EXPECT_EQ(b->find_child(renamed), nullptr);
  a->set_name("一个改过名字的很长的根对象");
  EXPECT_EQ(w.find("一个改过名字的很长的根对象/" + renamed), arm);
  EXPECT_EQ(w.find("Obj_一个名字很长的改名模板/" + renamed), nullptr);
  EXPECT_EQ(w.find("Obj_一个名字很长的改名模板/Leg"), b->find_child("Leg"));
  // Made after, over what the renamed ones leave, a copy has its template's names.
  w.destroy(a);
  w.step();
  Object* d = w.instantiate("Obj_一个名字很长的改名模板", {});
  EXPECT_EQ(d->name(), "Obj_一个名字很长的改名模板");
  EXPECT_TRUE(d->find_child("一个名字很长的手臂部件/Hand"));
  // The name is part of the state: the same tree under another name hashes apart.
  World w2(o), w3(o);
  w2.instantiate("Obj_一个名字很长的改名模板", {});
  w3.instantiate("Obj_一个名字很长的改名模板", {})->set_name("别的");
  EXPECT_NE(w2.state_hash(), w3.state_hash());
}

// A folder's templates compile on several threads, each naming the objects of its trees; every
// copy made after carries its own template's names, shared ones and its own.
TEST(Content, NamesFromTemplatesCompiledOnSeveralThreadsStayRight) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("lb_names_" + std::to_string(::getpid()));
  fs::create_directories(dir / "templates");
  const auto name = [](int i) { return "Obj_一个名字很长的模板_" + std::to_string(i); };
  const auto own = [](int i) { return "只属于这个模板的很长的部件_" + std::to_string(i); };
  constexpr int kTemplates = 48;
  for (int f = 0; f < 4; ++f) {
    Json file = Json::object();
    for (int i = f; i < kTemplates; i += 4)
      file[name(i)] = Json::parse(R"({"children": [{"name": "大家都有的很长的部件名字", "children": [{"name": ")" +
                                  own(i) + R"("}]}]})");
    std::ofstream(dir / "templates" / ("t" + std::to_string(f) + ".json")) << file.dump();
  }
  std::shared_ptr<const Content> c;
  std::string fault;
  try {
    c = Content::load(dir);
  } catch (const std::exception& e) {
    fault = e.what();
  }
  fs::remove_all(dir);
  ASSERT_TRUE(c) << fault;
  WorldOptions o;
  o.content = c;
  World w(o);
  for (int round = 0; round < 2; ++round) {  // the second over the first's blocks
    std::vector<Object*> made;
    for (int i = 0; i < kTemplates; ++i) {
      Object* x = w.instantiate(name(i), {});
      ASSERT_TRUE(x) << name(i);
      EXPECT_EQ(x->name(), name(i));
      ASSERT_EQ(x->children().size(), 1u);
      EXPECT_EQ(x->children()[0]->name(), "大家都有的很长的部件名字");
      EXPECT_TRUE(x->find_child("大家都有的很长的部件名字/" + own(i))) << name(i);
      made.push_back(x);
    }
    for (Object* x : made) w.destroy(x);
    w.step();
  }
}

// A unit's sound list and clip, read from its template; the names are kept once for the
// program, so copies made again share them and a name made in code is the same name.
class Sounder : public Component {
  LB_COMPONENT(Sounder)
 public:
  ClipList sounds;
  ClipRef one;
  static void reflect(TypeBuilder& b) { b.field("sounds", &Sounder::sounds).field("one", &Sounder::one); }
};
LB_REGISTER(Sounder)

TEST(Content, ResourceNamesReadFromCopiesAreSharedAndWriteBackAsTheirText) {
  auto c = Content::empty();
  c->add_sounds_json("sounds.json", parse(R"({"音效_一段名字很长的声音": {}, "音效_短": {}})"));
  c->add_templates_json("t.json", parse(R"({"Obj_S": {"components": {"Sounder": {
      "sounds": ["音效_一段名字很长的声音", "音效_短"], "one": "音效_一段名字很长的声音"}}},
      "Obj_Quiet": {"components": {"Sounder": {"sounds": []}}}})"));
  c->finish();
  WorldOptions o;
  o.content = c;
  World w(o);
  const std::string long_name = "音效_一段名字很长的声音";
  for (int round = 0; round < 2; ++round) {  // the second copy is made over the first's blocks
    Object* x = w.instantiate("Obj_S", {});
    ASSERT_TRUE(x);
    const Sounder* s = x->get<Sounder>();
    ASSERT_EQ(s->sounds.size(), 2u);
    EXPECT_EQ(s->sounds[0].name, long_name);
    EXPECT_EQ(s->sounds[1].name, "音效_短");
    EXPECT_EQ(s->sounds[0].info, c->find_clip(long_name));
    EXPECT_EQ(s->one.name, s->sounds[0].name);
    EXPECT_EQ(&s->one.name.str(), &s->sounds[0].name.str());
    EXPECT_NE(s->sounds[0].name, s->sounds[1].name);
    ClipRef made{long_name, c->find_clip(long_name)};
    EXPECT_EQ(made.name, s->one.name);
    EXPECT_EQ(FieldTraits<ClipList>::write(s->sounds), Json::array({long_name, "音效_短"}));
    EXPECT_EQ(FieldTraits<ClipRef>::write(s->one), Json(long_name));
    EXPECT_EQ("[" + s->one.name + "]", "[" + long_name + "]");
    w.destroy(x);
    w.step();
  }
  Object* q = w.instantiate("Obj_Quiet", {});
  ASSERT_TRUE(q);
  EXPECT_TRUE(q->get<Sounder>()->sounds.empty());
  EXPECT_FALSE(q->get<Sounder>()->one);
  EXPECT_TRUE(q->get<Sounder>()->one.name.empty());
  EXPECT_EQ(q->get<Sounder>()->one.name, ResName(""));
  EXPECT_EQ(FieldTraits<ClipRef>::write(q->get<Sounder>()->one), Json(""));
}

// One base serves many templates that extend it, at any depth, each with its own values; and a
// chain counts in full whether its tail was merged for another template first or not.
TEST(Content, ExtendsChainsShareTheirBaseAndCountInFull) {
  auto c = content_with(R"({
    "Base": {"components": {"Recorder": {"label": "base", "value": 1}}},
    "P1": {"extends": "Base", "components": {"Recorder": {"value": 2}}},
    "P2": {"extends": "Base", "components": {"Recorder": {"label": "p2"}}},
    "Q": {"extends": "P1", "components": {"Recorder": {"label": "q"}}},
    "A": {"extends": "Q"}
  })");
  struct Want {
    const char* name;
    const char* label;
    int value;
  } wants[] = {{"Base", "base", 1}, {"P1", "base", 2}, {"P2", "p2", 1}, {"Q", "q", 2}, {"A", "q", 2}};
  for (auto& w : wants) {
    const Recorder* r = c->find_template(w.name)->prototype<Recorder>();
    ASSERT_TRUE(r) << w.name;
    EXPECT_EQ(r->label, w.label) << w.name;
    EXPECT_EQ(r->value, w.value) << w.name;
  }

  // C00 extends C01 ... C15: sixteen templates, the most one chain takes. The last lives in its own file.
  const int most = content_limits::kExtendsChain;
  Json chain = Json::object();
  for (int i = 0; i + 1 < most; ++i) {
    char name[8], base[8];
    std::snprintf(name, sizeof name, "C%02d", i);
    std::snprintf(base, sizeof base, "C%02d", i + 1);
    chain[name] = {{"extends", base}};
  }
  char last[8];
  std::snprintf(last, sizeof last, "C%02d", most - 1);
  struct Case {
    const char* name;  // "B" is merged before the chain's templates, "Z" after them
    const char* base;
    bool fits;
  } cases[] = {{"B", "C00", false}, {"Z", "C00", false}, {"B", "C01", true}, {"Z", "C01", true}};
  for (auto& k : cases) {
    SCOPED_TRACE(std::string(k.name) + " extends " + k.base);
    auto content = Content::empty();
    content->add_templates_json("chain.json", chain);
    content->add_templates_json("tail.json", Json{{last, Json::object()}});
    content->add_templates_json("x.json", Json{{k.name, {{"extends", k.base}}}});
    if (k.fits) {
      EXPECT_NO_THROW(content->finish());
      continue;
    }
    try {
      content->finish();
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      // The template that goes past the limit is the chain's last, in its own file.
      EXPECT_NE(std::string(e.what()).find("tail.json: " + std::string(k.name) + ": 'extends': more than"),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(Content, ErrorsNameFileObjectAndKey) {
  struct Case {
    const char* json;
    const char* expect;
  } cases[] = {
      {R"({"A": {"components": {"Recorder": {"lable": "x"}}}})", "fixture.json: A: 'Recorder.lable': unknown field"},
      {R"({"A": {"components": {"Recorder": {"value": "x"}}}})", "fixture.json: A: 'Recorder.value': expected a whole number"},
      {R"({"A": {"components": {"Nope": {}}}})", "fixture.json: A: 'Nope': no component type"},
      {R"({"A": {"colour": 1}})", "fixture.json: A: 'colour': unknown key"},
      {R"({"A": {"extends": "B"}})", "fixture.json: A: 'extends': no template named 'B'"},
      {R"({"A": {"components": {"Recorder": {"other": "Missing"}}}})", "fixture.json: A: 'Recorder.other': no object at path 'Missing'"},
      // The key is the field being read, not one read before it (fields are read in name order).
      {R"({"A": {"components": {"Recorder": {"label": "x", "other": "Missing"}}}})", "fixture.json: A: 'Recorder.other': no object at path 'Missing'"},
      {R"({"A": {"components": {"Recorder": {"other": "A", "value": "x"}}}})", "fixture.json: A: 'Recorder.value': expected a whole number"},
  };
  for (auto& k : cases) {
    try {
      content_with(k.json);
      ADD_FAILURE() << "accepted: " << k.json;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(k.expect), std::string::npos) << e.what();
    }
  }
}

TEST(Content, ScenesLoadByNameAndIndexAndKeepPersistentObjects) {
  auto c = Content::empty();
  c->add_templates_json("t.json", parse(R"({"Obj_R": {"components": {"Recorder": {"label": "r"}}}})"));
  c->add_scene_json("s1.json", parse(R"({"name": "One", "objects": [
      {"name": "Keep", "persistent": true, "components": {"Recorder": {"label": "keep"}}},
      {"name": "Cell_{x}_{y}", "template": "Obj_R", "repeat": {"count": [3, 2], "step": [1, -1]},
       "position": [0, 0], "components": {"Recorder": {"value": "{x}"}}}]})"));
  c->add_scene_json("s2.json", parse(R"({"name": "Two", "objects": [{"name": "Only"}]})"));
  c->set_scene_list({"One", "Two"});
  c->finish();
  WorldOptions o;
  o.content = c;
  World w(o);
  w.load_scene_now("One");
  Object* cell = w.find("Cell_3_2");
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->get<Recorder>()->value, 3);
  EXPECT_EQ(cell->transform().position(), Vec3(2, -1, 0));
  ObjectRef cell_ref = cell->ref();
  w.load_scene(1);
  EXPECT_TRUE(cell_ref);  // the load happens at the end of the frame
  w.step();
  EXPECT_FALSE(cell_ref);
  EXPECT_TRUE(w.find("Keep"));
  EXPECT_TRUE(w.find("Only"));
  EXPECT_EQ(w.scene_index(), 1);
}

}  // namespace
}  // namespace lb

namespace lb {
namespace {

class StepTimes : public Component {
  LB_COMPONENT(StepTimes)
 public:
  std::vector<float> physics, frames;
  static void reflect(TypeBuilder&) {}
  void on_physics() override { physics.push_back(world().dt()); }
  void on_frame() override { frames.push_back(world().dt()); }
};
LB_REGISTER(StepTimes)

TEST(FrameOrder, PhysicsStepsUseTheFixedStepAndKeepPaceWithEngineTime) {
  World w;
  auto* s = w.create("s")->add_component<StepTimes>();
  w.run_frames(60);  // one second at 1/60
  EXPECT_EQ(s->frames.size(), 60u);
  EXPECT_NEAR(static_cast<double>(s->physics.size()), 50.0, 1.0);  // 0.02 s steps
  for (float d : s->physics) EXPECT_FLOAT_EQ(d, 0.02f);
  for (float d : s->frames) EXPECT_FLOAT_EQ(d, 1.0f / 60.0f);
}

// Steps a type takes from a shared base, or overrides out of sight, still run each frame;
// a type that keeps the empty ones gets none.
class StepLog : public Component {
 public:
  std::vector<std::string> steps;
  void on_physics() override { steps.push_back("physics"); }
  void on_frame() override { steps.push_back("frame"); }
  void on_advance(float) override { steps.push_back("advance"); }
  void on_late() override { steps.push_back("late"); }
};
class StepsFromBase : public StepLog {
  LB_COMPONENT(StepsFromBase)
 public:
  static void reflect(TypeBuilder&) {}
};
LB_REGISTER(StepsFromBase)
class StepsHidden : public Component {
  LB_COMPONENT(StepsHidden)
 public:
  std::vector<std::string> steps;
  static void reflect(TypeBuilder&) {}

 protected:
  void on_frame() override { steps.push_back("frame"); }

 private:
  void on_late() override { steps.push_back("late"); }
  void on_advance(float) override { steps.push_back("advance"); }
  void on_physics() override { steps.push_back("physics"); }
};
LB_REGISTER(StepsHidden)
class NoSteps : public Component {
  LB_COMPONENT(NoSteps)
 public:
  static void reflect(TypeBuilder&) {}
};
LB_REGISTER(NoSteps)

TEST(FrameOrder, EveryOverriddenStepRunsWhereverItIsDeclared) {
  EXPECT_EQ(NoSteps::static_type().hooks, 0);
  EXPECT_EQ(StepsFromBase::static_type().hooks, hook_all);
  EXPECT_EQ(StepsHidden::static_type().hooks, hook_all);
  World w;
  Object* o = w.create("o");
  o->add_component<NoSteps>();
  auto* a = o->add_component<StepsFromBase>();
  auto* b = o->add_component<StepsHidden>();
  // 1/60 s frames, 0.02 s physics steps: the second frame is the first with one.
  w.run_frames(2);
  const std::vector<std::string> expected = {"frame", "advance", "late", "physics", "frame", "advance", "late"};
  EXPECT_EQ(a->steps, expected);
  EXPECT_EQ(b->steps, expected);
}

// Notes the time its creation step sees.
class StartTime : public Component {
  LB_COMPONENT(StartTime)
 public:
  float seen = -1;
  bool in_physics = true;
  static void reflect(TypeBuilder&) {}
  void on_start() override {
    seen = world().dt();
    in_physics = world().in_physics_step();
  }
};
LB_REGISTER(StartTime)

// Makes one object with a StartTime from its physics step or from its first trigger enter.
class MakerInPhysics : public Component {
  LB_COMPONENT(MakerInPhysics)
 public:
  bool from_trigger = false;
  StartTime* made = nullptr;
  static void reflect(TypeBuilder&) {}
  void on_physics() override {
    if (!from_trigger) make();
  }
  void on_trigger_enter(BoxCollider&) override {
    if (from_trigger) make();
  }
  void make() {
    if (!made) made = world().create("made")->add_component<StartTime>();
  }
};
LB_REGISTER(MakerInPhysics)

TEST(FrameOrder, ObjectsMadeInAPhysicsStepOrATriggerCallbackStartOnTheFrameTime) {
  for (bool from_trigger : {false, true}) {
    SCOPED_TRACE(from_trigger ? "trigger callback" : "physics step");
    WorldOptions o;
    o.frame_dt = 1.0f / 30;  // not the fixed step, so the two cannot be confused
    World w(o);
    Object* a = w.create("a");
    auto* maker = a->add_component<MakerInPhysics>();
    maker->from_trigger = from_trigger;
    a->add_component<BoxCollider>()->body = true;
    w.create("b")->add_component<BoxCollider>();
    w.run_frames(3);
    ASSERT_NE(maker->made, nullptr);
    EXPECT_FLOAT_EQ(maker->made->seen, 1.0f / 30);
    EXPECT_FALSE(maker->made->in_physics);
  }
}

}  // namespace
}  // namespace lb

namespace lb {
namespace {

TEST(CurrentWorld, NeverNamesAnEndedWorld) {
  auto a = std::make_unique<World>();
  auto b = std::make_unique<World>();
  EXPECT_EQ(World::current(), b.get());
  a->step();
  EXPECT_EQ(World::current(), a.get());
  a.reset();  // ended while current
  EXPECT_EQ(World::current(), b.get());
  auto c = std::make_unique<World>();
  b.reset();  // ended while another is current
  EXPECT_EQ(World::current(), c.get());
  c.reset();
  EXPECT_EQ(World::current(), nullptr);
}

}  // namespace
}  // namespace lb
