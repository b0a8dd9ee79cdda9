// Box colliders through the world's trigger pass: the row-registration pattern,
// switching off and on, layer changes, and stable query order.
#include <gtest/gtest.h>

#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace lb {
namespace {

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
  auto c = Content::empty();
  // "registered" units are ignored by row areas; "unregistered" ones are seen.
  c->add_layers_json("layers.json", Json::parse(R"({"layers": {"0": "Default", "8": "row", "11": "unregistered",
      "12": "registered", "13": "shot"}, "ignore": [["row", "registered"], ["row", "row"]]})"));
  c->finish();
  return c;
}

struct Field {
  World w;
  explicit Field() : w(opts()) {}
  static WorldOptions opts() {
    WorldOptions o;
    o.content = layered();
    return o;
  }
  Object* box(const std::string& name, Vec2 pos, Vec2 size, const char* layer, bool body) {
    Object* o = w.create(name);
    o->transform().set_position(pos);
    o->set_layer(w.layer(layer));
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
  auto& rlog = row->get<Counter>()->log;
  f.w.run_frames(3);
  ASSERT_EQ(rlog, (std::vector<std::string>{"enter unit"}));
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
  c->set_enabled(false);
  c->set_enabled(true);  // within one frame
  f.w.run_frames(3);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.back(), "enter area");
}

TEST(Physics, TeleportCountsAtNextPassAndExitsOnMoveAway) {
  Field f;
  Object* area = f.box("area", {0, 0}, {1, 1}, "Default", false);
  Object* unit = f.box("unit", {5, 0}, {1, 1}, "shot", true);
  f.w.run_frames(2);
  EXPECT_TRUE(area->get<Counter>()->log.empty());
  unit->transform().set_position({0.2f, 0, 0});
  f.w.run_frames(2);
  unit->transform().set_position({9, 0, 0});
  f.w.run_frames(2);
  EXPECT_EQ(area->get<Counter>()->log, (std::vector<std::string>{"enter unit", "exit unit"}));
}

TEST(Physics, QueriesReturnCreationOrderAndHonourMasks) {
  Field f;
  f.box("c", {0, 0}, {2, 2}, "row", false);
  f.box("a", {0.5f, 0}, {2, 2}, "shot", true);
  f.box("b", {0, 0.5f}, {2, 2}, "registered", true);
  auto names = [](const std::vector<BoxCollider*>& v) {
    std::vector<std::string> n;
    for (auto* c : v) n.push_back(c->object().name());
    return n;
  };
  EXPECT_EQ(names(f.w.physics().overlap_point({0.1f, 0.1f})), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(names(f.w.physics().overlap_point({0.1f, 0.1f}, f.w.layer_mask({"shot", "registered"}))),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(names(f.w.physics().overlap_box({1.5f, 0}, {0.2f, 0.2f})), (std::vector<std::string>{"a"}));
}

TEST(Physics, MirroredScaleGivesPositiveBoxAndOneTreeNeverPairs) {
  Field f;
  Object* unit = f.box("unit", {0, 0}, {1, 2}, "shot", true);
  unit->transform().set_local_scale({-2, 1, 1});
  Aabb b = unit->get<BoxCollider>()->world_box();
  EXPECT_FLOAT_EQ(b.max_x - b.min_x, 2);
  Object* child = f.w.create("tap", unit);
  child->add_component<BoxCollider>()->body = true;
  f.w.run_frames(2);
  EXPECT_TRUE(unit->get<Counter>()->log.empty());
}

}  // namespace
}  // namespace lb
