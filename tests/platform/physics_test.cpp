// Box colliders through the world's trigger pass: the row-registration pattern,
// switching off and on, layer changes, destruction, the creation step, and stable
// query order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace lb {
namespace {

// Records each callback as "enter" or "exit" plus the other object's name. Tests compare the
// entire vector, so a repeated, extra or misordered callback fails them as surely as a lost one.
class Counter : public Component {
  LB_COMPONENT(Counter)
 public:
  std::vector<std::string> log;
  static void reflect(TypeBuilder&) {}
  void on_trigger_enter(BoxCollider& other) override { log.push_back("enter " + other.object().name()); }
  void on_trigger_exit(BoxCollider& other) override { log.push_back("exit " + other.object().name()); }
};
LB_REGISTER(Counter)

std::shared_ptr<Content> layered() {
  // Only row/registered and row/row are ignored. Pairs such as shot/registered or
  // Default/unregistered still meet, and the tests below rely on both sides of that split.
  auto c = Content::empty();
  // "registered" units are ignored by row areas; "unregistered" ones are seen.
  c->add_layers_json("layers.json", Json::parse(R"({"layers": {"0": "Default", "8": "row", "11": "unregistered",
      "12": "registered", "13": "shot"}, "ignore": [["row", "registered"], ["row", "row"]]})"));
  c->finish();
  return c;
}

// One world per Field, so a test or table case that makes its own Field starts without colliders
// or logs from the one before.
struct Field {
  World w;
  explicit Field(float frame_dt = 1.0f / 60.0f) : w(opts(frame_dt)) {}
  // Static because it runs in the initializer of w, before the world it configures exists.
  static WorldOptions opts(float frame_dt) {
    WorldOptions o;
    o.content = layered();
    o.frame_dt = frame_dt;
    return o;
  }
  // Makes a named box centred on pos, with a Counter to hear its callbacks. With body false the
  // collider is a plain trigger area. Two such areas do not pair, so an overlap is reported only
  // if at least one of the two boxes is a body.
  Object* box(const std::string& name, Vec2 pos, Vec2 size, const char* layer, bool body) {
    Object* o = w.create(name);
    o->transform().set_position(pos);
    o->set_layer(w.layer(layer));
    // Size and body are written after the collider is added. That is early enough as long as no
    // frame or query runs in between, since both look at the colliders.
    auto* c = o->add_component<BoxCollider>();
    c->size = size;
    c->body = body;
    o->add_component<Counter>();
    return o;
  }
};

TEST(Physics, RowAreaSeesUnitAgainOnlyAfterReRegisterLayer) {
  Field f;
  Object* row = f.box("row", {0, 0}, {20, 1}, "row", false);
  Object* unit = f.box("unit", {0, 0}, {0.5f, 0.5f}, "unregistered", true);
  // A reference, not a copy, so that callbacks from later frames show up in it. It is valid only
  // while the row and its Counter live.
  auto& rlog = row->get<Counter>()->log;
  // Several frames are run because one of 1/60 s is shorter than the 0.02 s frame that gives one
  // physics step each, so a single frame may hold no trigger pass.
  f.w.run_frames(3);
  ASSERT_EQ(rlog, (std::vector<std::string>{"enter unit"}));
  // Nothing moves here. The boxes still overlap, but row/registered is an ignored pair, so the
  // next pass must report an exit on the layer change alone.
  unit->set_layer(f.w.layer("registered"));  // what the row area does on enter
  f.w.run_frames(3);
  EXPECT_EQ(rlog, (std::vector<std::string>{"enter unit", "exit unit"}));
  unit->set_layer(f.w.layer("unregistered"));  // taken out of its row
  f.w.run_frames(3);
  EXPECT_EQ(rlog, (std::vector<std::string>{"enter unit", "exit unit", "enter unit"}));
}

TEST(Physics, LayerChangeBetweenAcceptedLayersFiresNothing) {
  Field f;
  Object* shot = f.box("shot", {0, 0}, {1, 1}, "shot", true);
  Object* unit = f.box("unit", {0.2f, 0}, {1, 1}, "unregistered", true);
  f.w.run_frames(3);
  auto& log = shot->get<Counter>()->log;
  ASSERT_EQ(log, (std::vector<std::string>{"enter unit"}));
  // The shot's layer accepts both unregistered and registered, so the pair lasts through the
  // change. Dropping and remaking it would add an exit and a second enter, and the size check
  // below would see 3 instead of 1.
  unit->set_layer(f.w.layer("registered"));
  f.w.run_frames(3);
  EXPECT_EQ(log.size(), 1u);
}

TEST(Physics, SwitchedOffAndOnReportsOverlapsAnew) {
  Field f;
  Object* area = f.box("area", {0, 0}, {4, 4}, "Default", false);
  Object* unit = f.box("unit", {0, 0}, {1, 1}, "shot", true);
  f.w.run_frames(3);
  auto& log = unit->get<Counter>()->log;
  ASSERT_EQ(log, (std::vector<std::string>{"enter area"}));
  auto* c = area->get<BoxCollider>();
  // By the next pass the collider is enabled just as it was at the last one. Comparing only those
  // two states would show no change, so the switch itself has to leave a trace.
  c->set_enabled(false);
  c->set_enabled(true);  // within one frame
  f.w.run_frames(3);
  // Checks only that something was added and that it ends in an enter. The exact exit-then-enter
  // sequence is checked by SwitchedOffAndOnBetweenPassesByAnyMeansReportsExitThenEnter.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.back(), "enter area");
}

TEST(Physics, TeleportCountsAtNextPassAndExitsOnMoveAway) {
  Field f;
  Object* area = f.box("area", {0, 0}, {1, 1}, "Default", false);
  Object* unit = f.box("unit", {5, 0}, {1, 1}, "shot", true);
  f.w.run_frames(2);
  EXPECT_TRUE(area->get<Counter>()->log.empty());
  // The area spans -0.5 to 0.5 in x. The unit goes from 4.5..5.5 to -0.3..0.7, which overlaps, and
  // then to 8.5..9.5. Without frames between the two moves no pass would see the middle position,
  // and neither callback would come.
  unit->transform().set_position({0.2f, 0, 0});
  f.w.run_frames(2);
  unit->transform().set_position({9, 0, 0});
  f.w.run_frames(2);
  EXPECT_EQ(area->get<Counter>()->log, (std::vector<std::string>{"enter unit", "exit unit"}));
}

// Keeps the order of the answer, so comparing names also checks the order of the query. The names
// are copies and stay usable after the lent list has gone back.
std::vector<std::string> names(const std::vector<BoxCollider*>& v) {
  std::vector<std::string> n;
  for (auto* c : v) n.push_back(c->object().name());
  return n;
}

// The names are made in the order c, a, b, so an answer sorted by name would fail. No frame runs
// first, so the query itself has to take in the new colliders.
TEST(Physics, QueriesReturnCreationOrderAndHonourMasks) {
  Field f;
  f.box("c", {0, 0}, {2, 2}, "row", false);
  f.box("a", {0.5f, 0}, {2, 2}, "shot", true);
  f.box("b", {0, 0.5f}, {2, 2}, "registered", true);
  EXPECT_EQ(names(f.w.physics().overlap_point({0.1f, 0.1f})), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(names(f.w.physics().overlap_point({0.1f, 0.1f}, f.w.layer_mask({"shot", "registered"}))),
            (std::vector<std::string>{"a", "b"}));
  // Box a is centred at 0.5 and reaches x = 1.5, while c and b end at x = 1. The asked box starts
  // beyond 1, so only a can touch it.
  EXPECT_EQ(names(f.w.physics().overlap_box({1.5f, 0}, {0.2f, 0.2f})), (std::vector<std::string>{"a"}));
}

// Query answers are lists lent from a kept stack: one asked while walking another's answer
// must get a list of its own, and colliders made between queries (registered from a batch
// that keeps its buffer) must all be found.
TEST(Physics, NestedQueriesKeepTheirOwnAnswersAndLateCollidersJoin) {
  Field f;
  f.box("a", {0, 0}, {1, 1}, "shot", true);
  f.box("b", {0, 0}, {1, 1}, "registered", true);
  std::vector<std::string> outer, inner;
  // The range-for holds this answer until the loop ends, so its list is still on loan while the
  // body adds colliders and asks again.
  for (BoxCollider* c : f.w.physics().overlap_point({0, 0})) {
    outer.push_back(c->object().name());
    // Made mid-walk: the next query registers it without disturbing the outer answer.
    f.box("far" + std::to_string(outer.size()), {5, 0}, {1, 1}, "shot", true);
    // The first round finds far1 and the second finds far1 and far2. If this query reused the
    // outer list, the walk over a and b would be overwritten midway.
    for (BoxCollider* d : f.w.physics().overlap_box({5, 0}, {0.5f, 0.5f})) inner.push_back(d->object().name());
    // Marks where each inner answer ends, so the expected list shows which round found which
    // boxes.
    inner.push_back("|");
  }
  EXPECT_EQ(outer, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(inner, (std::vector<std::string>{"far1", "|", "far1", "far2", "|"}));
  // Lists handed back are emptied: a later answer holds only its own colliders.
  EXPECT_EQ(names(f.w.physics().overlap_point({0, 0}, f.w.layer_mask({"registered"}))), (std::vector<std::string>{"b"}));
  EXPECT_EQ(f.w.physics().overlap_point({9, 9}).size(), 0u);
  // Both far1 and far2 cover the point, and the one made first is the answer.
  EXPECT_EQ(f.w.physics().overlap_point_first({5, 0})->object().name(), "far1");
}

// A query brings up to date only the queued objects with colliders in its layers: a
// collider moved, re-layered or re-parented since the last pass must be found where it is
// now and nowhere else, also after an earlier query already brought it up to date once.
TEST(Physics, MaskedQueryAfterAChangeThisFrameSeesTheColliderWhereItIsNow) {
  struct Case {
    const char* label;
    const char* layer;  // the unit's before the change
    std::function<void(Field&, Object* carrier, Object* unit)> change;
    bool ends_far;  // at (5, 0) in a layer the query asks for
  } cases[] = {
      {"moved itself", "shot", [](Field&, Object*, Object* u) { u->transform().set_position({5, 0}); }, true},
      {"moved with its parent", "shot", [](Field&, Object* c, Object*) { c->transform().set_position({5, 0}); }, true},
      {"moved under another parent", "shot",
       [](Field& f, Object*, Object* u) {
         // Passing false keeps the unit's local position of (0, 0), so it jumps to the new
         // parent's place at (5, 0) without being moved itself.
         Object* far = f.w.create("far");
         far->transform().set_position({5, 0});
         u->set_parent(far, false);
       },
       true},
      {"moved, asked for, moved again", "shot",
       [](Field& f, Object*, Object* u) {
         u->transform().set_position({3, 0});
         // This query has already brought the unit up to date at (3, 0). The second move must
         // queue it afresh, or the later checks would still find it here.
         EXPECT_EQ(names(f.w.physics().overlap_point({3, 0}, f.w.layer_mask({"shot"}))),
                   (std::vector<std::string>{"unit"}));
         u->transform().set_position({5, 0});
       },
       true},
      {"moved after a query of other layers", "shot",
       [](Field& f, Object*, Object* u) {
         u->transform().set_position({3, 0});
         // Only the ground is in the row layer, hence one hit. The unit's move is of no interest
         // to this mask, and must not be lost by being passed over.
         EXPECT_EQ(f.w.physics().overlap_point({0, 0}, f.w.layer_mask({"row"})).size(), 1u);
         u->transform().set_position({5, 0});
       },
       true},
      {"moved into the asked layer", "registered",
       [](Field& f, Object*, Object* u) {
         u->transform().set_position({5, 0});
         u->set_layer(f.w.layer("shot"));
       },
       true},
      {"moved out of the asked layer", "shot",
       [](Field& f, Object*, Object* u) {
         // The unit does reach (5, 0), but its new layer is outside the mask. The shot query must
         // miss it there, while the watch box, which accepts both layers, still reports it.
         u->transform().set_position({5, 0});
         u->set_layer(f.w.layer("registered"));
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Field f;
    f.box("ground", {0, 0}, {2, 2}, "row", false);
    Object* watch = f.box("watch", {5, 0}, {1, 1}, "Default", false);
    Object* carrier = f.w.create("carrier");
    Object* unit = f.box("unit", {0, 0}, {1, 1}, c.layer, true);
    unit->set_parent(carrier);
    // Lets a pass record the unit at the origin, so that each change is made to a collider already
    // known there and not to a new one.
    f.w.run_frames(2);
    c.change(f, carrier, unit);
    const uint32_t shot = f.w.layer_mask({"shot"});
    const std::vector<std::string> far = c.ends_far ? std::vector<std::string>{"unit"} : std::vector<std::string>{};
    // The three queries cover the final place, the starting place and the stop at (3, 0) that some
    // cases make. A stale entry at either old place would show up as an extra name.
    EXPECT_EQ(names(f.w.physics().overlap_point({5, 0}, shot)), far);
    EXPECT_EQ(names(f.w.physics().overlap_box({0, 0}, {0.5f, 0.5f}, shot)), std::vector<std::string>{});
    EXPECT_EQ(names(f.w.physics().overlap_point({3, 0}, shot)), std::vector<std::string>{});
    // The pass sees it where the query did.
    f.w.run_frames(2);
    // Holds for every case, also the one with ends_far false, because Default ignores neither shot
    // nor registered.
    EXPECT_EQ(watch->get<Counter>()->log, std::vector<std::string>{"enter unit"});
  }
}

// One collider leaves a pair and another joins it on one frame, with a query between:
// the pass reports both in the order of the pairs, whichever was made first.
TEST(Physics, OneLeavesAndAnotherJoinsOnOneFrameInPairOrder) {
  // Swapping the order of creation swaps the order of the two pairs with the area, which is what
  // decides whether the exit or the enter is reported first.
  for (bool leaver_first : {true, false}) {
    SCOPED_TRACE(leaver_first ? "the leaver made first" : "the joiner made first");
    Field f;
    Object* area = f.box("area", {0, 0}, {1, 1}, "Default", false);
    Object* out = nullptr;
    Object* in = nullptr;
    if (leaver_first) out = f.box("out", {0, 0}, {1, 1}, "shot", true);
    in = f.box("in", {5, 0}, {1, 1}, "shot", true);
    if (!leaver_first) out = f.box("out", {0, 0}, {1, 1}, "shot", true);
    f.w.run_frames(2);
    auto& log = area->get<Counter>()->log;
    ASSERT_EQ(log, std::vector<std::string>{"enter out"});
    const uint32_t shot = f.w.layer_mask({"shot"});
    out->transform().set_position({5, 0});
    // The query must already miss the leaver, yet it must not use up the change: the pass that
    // follows still owes the area an exit.
    EXPECT_EQ(names(f.w.physics().overlap_point({0, 0}, shot)), std::vector<std::string>{});
    in->transform().set_position({0, 0});
    EXPECT_EQ(names(f.w.physics().overlap_point({0, 0}, shot)), std::vector<std::string>{"in"});
    f.w.run_frames(2);
    // With out made first, its pair with the area precedes that of in, so "exit out" comes before
    // "enter in". With in made first the two trade places. Neither exits nor enters are grouped
    // together.
    EXPECT_EQ(log, leaver_first ? (std::vector<std::string>{"enter out", "exit out", "enter in"})
                                : (std::vector<std::string>{"enter out", "enter in", "exit out"}));
    EXPECT_EQ(out->get<Counter>()->log, (std::vector<std::string>{"enter area", "exit area"}));
    EXPECT_EQ(in->get<Counter>()->log, std::vector<std::string>{"enter area"});
  }
}

TEST(Physics, TaggedAtPointFindsOnlyLiveCollidersOfTheTag) {
  struct Case {
    const char* label;
    std::function<void(Field&, Object* water)> change;
    bool found;
  } cases[] = {
      {"water under the point", [](Field&, Object*) {}, true},
      {"water elsewhere", [](Field&, Object* w) { w->transform().set_position({5, 0}); }, false},
      {"water carried away by its parent",
       [](Field& f, Object* w) {
         Object* holder = f.w.create("holder");
         // Called without the false argument, and the water stays under the point. Moving the
         // holder by 5 afterwards is what carries it away.
         w->set_parent(holder);
         f.w.run_frames(3);  // a pass between: only the parent is queued
         holder->transform().set_position({5, 0});
       },
       false},
      {"water carried here by its parent",
       [](Field& f, Object* w) {
         Object* holder = f.w.create("holder");
         holder->transform().set_position({5, 0});
         // With false the water keeps its local (0, 0) and lands at (5, 0) with the holder. Moving
         // the holder back to the origin then brings it under the point.
         w->set_parent(holder, false);
         f.w.run_frames(3);
         holder->transform().set_position({0, 0});
       },
       true},
      {"tag taken off", [](Field&, Object* w) { w->set_tag("Untagged"); }, false},
      {"collider switched off", [](Field&, Object* w) { w->get<BoxCollider>()->enabled = false; }, false},
      {"object switched off", [](Field&, Object* w) { w->set_active(false); }, false},
      {"water destroyed", [](Field& f, Object* w) { f.w.destroy(w); f.w.step(); }, false},
      {"tagged but without a collider there",
       [](Field& f, Object* w) { w->set_tag("Untagged"); f.w.create("bare")->set_tag("water"); }, false},
      {"tag put on another box under the point",
       [](Field& f, Object* w) { w->set_tag("Untagged"); f.box("other", {0, 0}, {1, 1}, "row", false)->set_tag("water"); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Field f;
    // An untagged box over the same point, so that finding just any collider there would give true
    // in the cases that expect false.
    f.box("land", {0, 0}, {2, 2}, "row", false);
    Object* water = f.box("water", {0, 0}, {2, 2}, "row", false);
    water->set_tag("water");
    f.w.step();
    c.change(f, water);
    EXPECT_EQ(f.w.physics().tagged_at_point({0.1f, 0.1f}, "water"), c.found);
  }
  // The answer without any object of the tag still brings the registry up to date, as the search does.
  Field f;
  Object* fresh = f.box("fresh", {0, 0}, {2, 2}, "row", false);
  EXPECT_FALSE(f.w.physics().tagged_at_point({0.1f, 0.1f}, "water"));
  // No object has the tag, so the answer could be given without looking at a collider. The nonzero
  // id shows that the call registered the new box all the same.
  EXPECT_NE(fresh->get<BoxCollider>()->id(), 0u);
}

TEST(Physics, MirroredScaleGivesPositiveBoxAndOneTreeNeverPairs) {
  Field f;
  Object* unit = f.box("unit", {0, 0}, {1, 2}, "shot", true);
  // A width of 1 scaled by -2 must come out as 2. Multiplying the edges without putting them back
  // in order would leave max_x below min_x and give -2.
  unit->transform().set_local_scale({-2, 1, 1});
  Aabb b = unit->get<BoxCollider>()->world_box();
  EXPECT_FLOAT_EQ(b.max_x - b.min_x, 2);
  Object* child = f.w.create("tap", unit);
  // Parent and child are both bodies in layers that accept each other, so belonging to one tree is
  // what keeps the log empty.
  child->add_component<BoxCollider>()->body = true;
  f.w.run_frames(2);
  EXPECT_TRUE(unit->get<Counter>()->log.empty());
}

TEST(Physics, DestroyedColliderPartnersHearTheirExit) {
  struct Case {
    const char* label;
    const char* destroyed;
    const char* survivor;
    std::vector<std::string> heard;
  } cases[] = {
      {"the body goes", "unit", "area", {"enter unit", "exit unit"}},
      {"the trigger goes", "area", "unit", {"enter area", "exit area"}},
      {"the body's parent goes", "holder", "area", {"enter unit", "exit unit"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Field f;
    Object* holder = f.w.create("holder");
    f.box("area", {0, 0}, {4, 4}, "Default", false);
    f.box("unit", {0, 0}, {1, 1}, "shot", true)->set_parent(holder);
    f.w.run_frames(3);
    // The unit sits under the holder, so it has to be looked up by its path.
    Object* survivor = f.w.find(std::string(c.survivor) == "unit" ? "holder/unit" : c.survivor);
    ASSERT_TRUE(survivor);
    f.w.destroy(f.w.find(std::string(c.destroyed) == "unit" ? "holder/unit" : c.destroyed));
    f.w.run_frames(3);
    // Counter reads the other object's name in its exit callback, so a destroyed partner must
    // still be readable when the survivor hears of it.
    EXPECT_EQ(survivor->get<Counter>()->log, c.heard);
  }
}

TEST(Physics, ShortLivedCollidersLeaveEntersAndExitsBalanced) {
  Field f;
  Object* row = f.box("row", {0, 0}, {20, 1}, "row", false);
  for (int i = 0; i < 30; ++i) {
    Object* u = f.box("unit", {-5.0f + 0.3f * i, 0}, {0.5f, 0.5f}, "unregistered", true);
    // Lifetimes cycle through 1, 2 and 3 frames. A unit living for one frame may be gone before
    // any pass sees it, so the test compares enters with exits and does not expect 30 of each.
    f.w.run_frames(1 + i % 3);
    f.w.destroy(u);
  }
  // Gives the last destroyed unit its exit before the counts are taken.
  f.w.run_frames(3);
  auto& log = row->get<Counter>()->log;
  auto count = [&](const char* what) { return std::count(log.begin(), log.end(), std::string(what) + " unit"); };
  // Without this check, a row that heard nothing at all would pass as balanced.
  EXPECT_GT(count("enter"), 0);
  EXPECT_EQ(count("enter"), count("exit"));
}

// Logs its creation step and its trigger callbacks into one shared list.
std::vector<std::string> g_steps;
// One list for all objects, because separate logs could not show whether one object's start came
// before another object's enter.
class StepLog : public Component {
  LB_COMPONENT(StepLog)
 public:
  static void reflect(TypeBuilder&) {}
  void on_start() override { g_steps.push_back(object().name() + " start"); }
  void on_trigger_enter(BoxCollider& o) override { g_steps.push_back(object().name() + " enter " + o.object().name()); }
};
LB_REGISTER(StepLog)

// Makes an overlapping collider from its creation step or its first physics step.
class Maker : public Component {
  LB_COMPONENT(Maker)
 public:
  bool in_physics = false;
  bool made = false;
  static void reflect(TypeBuilder&) {}
  // Reads in_physics, which the test sets only after add_component returns. This works because the
  // creation step comes later than the adding.
  void on_start() override {
    if (!in_physics) make();
  }
  void on_physics() override {
    if (in_physics) make();
  }
  void make() {
    // on_physics comes round on every physics step, and without this flag each one would make
    // another box.
    if (made) return;
    made = true;
    Object* o = world().create("made");
    auto* c = o->add_component<BoxCollider>();
    c->body = true;
    o->add_component<StepLog>();
  }
};
LB_REGISTER(Maker)

TEST(Physics, NoTriggerCallbackBeforeTheCreationStep) {
  for (bool in_physics : {false, true}) {
    SCOPED_TRACE(in_physics ? "made in a physics step" : "made in a creation step");
    g_steps.clear();
    Field f(0.02f);  // one physics step every frame
    Object* area = f.w.create("area");
    area->add_component<BoxCollider>()->size = {4, 4};
    area->add_component<StepLog>();
    f.w.create("maker")->add_component<Maker>()->in_physics = in_physics;
    f.w.run_frames(4);
    // The area's own start is not under test, so it is taken out to leave only the order around
    // the new box.
    std::erase(g_steps, "area start");
    // The new box must start before either side hears of the overlap. Both callbacks are expected,
    // one for each object of the pair.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"made start", "area enter made", "made enter area"}));
  }
}

TEST(Physics, SwitchedOffAndOnBetweenPassesByAnyMeansReportsExitThenEnter) {
  struct Case {
    const char* label;
    std::function<void(Object*, bool)> set;
  } cases[] = {
      {"set_enabled", [](Object* o, bool on) { o->get<BoxCollider>()->set_enabled(on); }},
      {"writing enabled", [](Object* o, bool on) { o->get<BoxCollider>()->enabled = on; }},
      {"the object's activity", [](Object* o, bool on) { o->set_active(on); }},
      {"the parent's activity", [](Object* o, bool on) { o->parent()->set_active(on); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Field f;
    Object* holder = f.w.create("holder");
    Object* area = f.box("area", {0, 0}, {4, 4}, "Default", false);
    // Gives the area a parent, which the last case switches off and on through o->parent().
    area->set_parent(holder);
    Object* unit = f.box("unit", {0, 0}, {1, 1}, "shot", true);
    f.w.run_frames(3);
    auto& log = unit->get<Counter>()->log;
    ASSERT_EQ(log, (std::vector<std::string>{"enter area"}));
    c.set(area, false);
    c.set(area, true);  // within one frame
    f.w.run_frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"enter area", "exit area", "enter area"}));
    c.set(area, false);
    f.w.run_frames(3);
    EXPECT_EQ(log.back(), "exit area");
    // Enter, exit, enter and a last exit make four, so the final switch-off is reported exactly
    // once.
    EXPECT_EQ(log.size(), 4u);
  }
}

TEST(Physics, BodyFlagChangeKeepsQueryOrderAndPairsFollowIt) {
  Field f;
  Object* a = f.box("a", {0, 0}, {2, 2}, "Default", false);
  f.box("b", {0, 0}, {2, 2}, "shot", true);
  Object* area = f.box("area", {5, 0}, {2, 2}, "Default", false);
  Object* probe = f.box("probe", {5, 0}, {1, 1}, "Default", false);
  f.w.run_frames(2);
  // Box a becomes a body after b already was one. Entering it anew at the end of the order would
  // make the query below answer b, a.
  a->get<BoxCollider>()->body = true;
  // The probe and the area overlapped from the start but were both triggers, so nothing was
  // reported. Turning one into a body is enough to form the pair without any movement.
  probe->get<BoxCollider>()->body = true;
  f.w.run_frames(2);
  // This local hides the names() helper, so the answer is gathered by hand.
  std::vector<std::string> names;
  for (auto* c : f.w.physics().overlap_point({0.1f, 0.1f})) names.push_back(c->object().name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(area->get<Counter>()->log, (std::vector<std::string>{"enter probe"}));
  probe->get<BoxCollider>()->body = false;  // two triggers never pair
  f.w.run_frames(2);
  EXPECT_EQ(area->get<Counter>()->log, (std::vector<std::string>{"enter probe", "exit probe"}));
}

}  // namespace
}  // namespace lb
