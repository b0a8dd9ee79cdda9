#include "platform/trigger_space.h"

#include "platform/id_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <set>
#include <vector>

namespace lb {

void PrintTo(const TriggerEvent& e, std::ostream* os) {
  *os << (e.enter ? "enter(" : "exit(") << e.a << "," << e.b << ")";
}

namespace {

using Events = std::vector<TriggerEvent>;

TriggerEvent enter(ColliderId a, ColliderId b) { return {a, b, true}; }
TriggerEvent exit(ColliderId a, ColliderId b) { return {a, b, false}; }

Aabb box_at(float x, float y, float half = 0.5f) { return {x - half, y - half, x + half, y + half}; }

ColliderDesc trigger(Aabb box, int layer = 0) {
  ColliderDesc d;
  d.box = box;
  d.layer = layer;
  return d;
}

ColliderDesc body(Aabb box, int layer = 0, uint64_t group = 0) {
  ColliderDesc d = trigger(box, layer);
  d.body = true;
  d.group = group;
  return d;
}

class TriggerSpaceTest : public ::testing::Test {
 protected:
  Events step() {
    Events out;
    space.step(out);
    return out;
  }
  TriggerSpace space;
};

TEST_F(TriggerSpaceTest, MovingBodyEntersStaysAndExits) {
  ColliderId cell = space.add(trigger({0, 0, 1, 1}));
  ColliderId unit = space.add(body(box_at(3, 0.5f, 0.25f)));
  EXPECT_EQ(step(), Events{});

  // Moving a little at a time keeps the proxy inside its fat box: the exact
  // test must still decide.
  space.set_box(unit, box_at(1.125f, 0.5f, 0.25f));
  EXPECT_EQ(step(), Events{enter(cell, unit)});
  space.set_box(unit, box_at(1.0625f, 0.5f, 0.25f));
  EXPECT_EQ(step(), Events{});
  space.set_box(unit, box_at(1.25f, 0.5f, 0.25f));  // left edge on the cell's right edge
  EXPECT_EQ(step(), Events{exit(cell, unit)});
  space.set_box(unit, box_at(-5, 0.5f, 0.3f));  // teleport through and past
  EXPECT_EQ(step(), Events{});
  space.set_box(unit, box_at(0.5f, 0.5f, 0.3f));  // teleport into it
  EXPECT_EQ(step(), Events{enter(cell, unit)});
}

// The live pairs as of the last step, in either order; changes since count only then.
TEST_F(TriggerSpaceTest, PairedTellsTheLastStepsLivePairs) {
  ColliderId cell = space.add(trigger({0, 0, 1, 1}));
  ColliderId unit = space.add(body(box_at(0.5f, 0.5f, 0.25f)));
  ColliderId far = space.add(body(box_at(5, 0.5f, 0.25f)));
  EXPECT_FALSE(space.paired(cell, unit));
  step();
  EXPECT_TRUE(space.paired(cell, unit));
  EXPECT_TRUE(space.paired(unit, cell));
  EXPECT_FALSE(space.paired(cell, far));
  EXPECT_FALSE(space.paired(unit, unit));
  space.set_box(unit, box_at(5, 0.5f, 0.25f));
  EXPECT_TRUE(space.paired(cell, unit));
  step();
  EXPECT_FALSE(space.paired(cell, unit));
}

TEST_F(TriggerSpaceTest, TouchingEdgesAndCornersDoNotOverlap) {
  struct Case {
    Aabb other;
    bool overlap;
  } cases[] = {
      {{1, 0, 2, 1}, false},          // shares the right edge
      {{0, 1, 1, 2}, false},          // shares the top edge
      {{1, 1, 2, 2}, false},          // shares a corner
      {{0.999f, 0, 2, 1}, true},      // overlaps a sliver
      {{0.25f, 0.25f, 0.5f, 0.5f}, true},  // inside
  };
  for (const Case& c : cases) {
    TriggerSpace s;
    ColliderId a = s.add(trigger({0, 0, 1, 1}));
    ColliderId b = s.add(body(c.other));
    Events out;
    s.step(out);
    EXPECT_EQ(out, c.overlap ? Events{enter(a, b)} : Events{})
        << c.other.min_x << "," << c.other.min_y;
  }
}

TEST_F(TriggerSpaceTest, PairingRules) {
  struct Case {
    const char* name;
    bool body_a, body_b;
    uint64_t group_a, group_b;
    bool layers_collide;
    bool pair;
  } cases[] = {
      {"two triggers", false, false, 0, 0, true, false},
      {"trigger and body", false, true, 0, 0, true, true},
      {"body and trigger", true, false, 0, 0, true, true},
      {"two bodies", true, true, 0, 0, true, true},
      {"same group", true, true, 7, 7, true, false},
      {"different groups", true, true, 7, 8, true, true},
      {"group 0 on both is no group", true, true, 0, 0, true, true},
      {"group 0 and a group", true, true, 0, 7, true, true},
      {"layers do not collide", true, true, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    TriggerSpace s;
    s.set_layer_matrix(3, 5, c.layers_collide);
    ColliderDesc da = trigger({0, 0, 1, 1}, 3), db = trigger({0.5f, 0, 1.5f, 1}, 5);
    da.body = c.body_a;
    db.body = c.body_b;
    da.group = c.group_a;
    db.group = c.group_b;
    ColliderId a = s.add(da), b = s.add(db);
    Events out;
    s.step(out);
    EXPECT_EQ(out, c.pair ? Events{enter(a, b)} : Events{}) << c.name;
  }
}

TEST_F(TriggerSpaceTest, SetGroupJoiningTheOtherSideEndsThePair) {
  ColliderId a = space.add(body({0, 0, 1, 1}, 0, 4));
  ColliderId b = space.add(body({0.5f, 0, 1.5f, 1}, 0, 5));
  EXPECT_EQ(step(), Events{enter(a, b)});
  space.set_group(b, 4);
  EXPECT_EQ(step(), Events{exit(a, b)});
}

TEST_F(TriggerSpaceTest, LayerMatrixIsSymmetricAndRowsSetColumns) {
  EXPECT_TRUE(space.collides(0, 31));
  space.set_layer_matrix(2, 9, false);
  EXPECT_FALSE(space.collides(9, 2));
  EXPECT_TRUE(space.collides(2, 2));

  space.set_layer_matrix_row(4, (1u << 4) | (1u << 30));
  EXPECT_EQ(space.layer_matrix_row(4), (1u << 4) | (1u << 30));
  EXPECT_TRUE(space.collides(30, 4));
  EXPECT_FALSE(space.collides(0, 4));
  EXPECT_FALSE(space.collides(9, 4));
  EXPECT_THROW(space.collides(0, 32), std::out_of_range);
  EXPECT_THROW(space.add(trigger({0, 0, 1, 1}, -1)), std::out_of_range);
}

TEST_F(TriggerSpaceTest, LayerMatrixChangeReevaluatesStillPairs) {
  ColliderId a = space.add(trigger({0, 0, 1, 1}, 1));
  ColliderId b = space.add(body({0, 0, 1, 1}, 2));
  EXPECT_EQ(step(), Events{enter(a, b)});
  space.set_layer_matrix(2, 1, false);
  EXPECT_EQ(step(), Events{exit(a, b)});
  space.set_layer_matrix_row(1, ~0u);
  EXPECT_EQ(step(), Events{enter(a, b)});
}

// A unit standing in a row is on a layer the row trigger ignores; moving it
// to the "register again" layer must make the row see it as it stands.
class RowRegisterTest : public TriggerSpaceTest {
 protected:
  static constexpr int kRow = 20, kRegister = 11, kRegistered = 12, kOther = 13;
  void SetUp() override {
    space.set_layer_matrix(kRow, kRegistered, false);
    row = space.add(trigger({0, 0, 9, 1}, kRow));
    unit = space.add(body(box_at(4, 0.5f, 0.3f), kRegistered));
  }
  ColliderId row = 0, unit = 0;
};

TEST_F(RowRegisterTest, RegisteredUnitIsIgnoredUntilItsLayerChanges) {
  EXPECT_EQ(step(), Events{});
  space.set_layer(unit, kRegister);
  EXPECT_EQ(step(), Events{enter(row, unit)});
  space.set_layer(unit, kRegistered);
  EXPECT_EQ(step(), Events{exit(row, unit)});
}

TEST_F(RowRegisterTest, LayerChangeBetweenTwoAcceptedLayersFiresNothing) {
  space.set_layer(unit, kRegister);
  EXPECT_EQ(step(), Events{enter(row, unit)});
  space.set_layer(unit, kOther);
  EXPECT_EQ(step(), Events{});
  // Even bouncing through an ignored layer between two steps.
  space.set_layer(unit, kRegistered);
  space.set_layer(unit, kRegister);
  EXPECT_EQ(step(), Events{});
}

TEST_F(TriggerSpaceTest, OffAndOnReportsOverlapsAnew) {
  ColliderId cell = space.add(trigger({0, 0, 1, 1}));
  ColliderId unit = space.add(body(box_at(0.5f, 0.5f, 0.3f)));
  EXPECT_EQ(step(), Events{enter(cell, unit)});

  // Within one step: the live pair exits and enters, so callbacks balance.
  space.set_enabled(unit, false);
  space.set_enabled(unit, true);
  EXPECT_EQ(step(), Events({exit(cell, unit), enter(cell, unit)}));

  // The trigger side counts the same.
  space.set_enabled(cell, false);
  space.set_enabled(cell, true);
  EXPECT_EQ(step(), Events({exit(cell, unit), enter(cell, unit)}));

  // Across steps.
  space.set_enabled(unit, false);
  EXPECT_EQ(step(), Events{exit(cell, unit)});
  EXPECT_EQ(step(), Events{});
  space.set_enabled(unit, true);
  EXPECT_EQ(step(), Events{enter(cell, unit)});

  // Switching on what is already on changes nothing.
  space.set_enabled(unit, true);
  EXPECT_EQ(step(), Events{});
  // Off, on and off again leaves it off.
  space.set_enabled(unit, false);
  space.set_enabled(unit, true);
  space.set_enabled(unit, false);
  EXPECT_EQ(step(), Events{exit(cell, unit)});
}

TEST_F(TriggerSpaceTest, RemoveReportsExitsAndNeverReusesIds) {
  int owner = 0;
  ColliderDesc d = trigger({0, 0, 1, 1});
  d.user = &owner;
  ColliderId cell = space.add(d);
  ColliderId a = space.add(body(box_at(0.5f, 0.5f, 0.3f)));
  ColliderId b = space.add(body(box_at(0.6f, 0.5f, 0.3f)));
  EXPECT_EQ(step(), Events({enter(cell, a), enter(cell, b), enter(a, b)}));
  EXPECT_EQ(space.user(cell), &owner);

  space.remove(a);
  space.remove(cell);
  EXPECT_EQ(space.get(cell), nullptr);
  EXPECT_EQ(space.user(cell), nullptr);
  EXPECT_EQ(step(), Events({exit(cell, a), exit(cell, b), exit(a, b)}));

  // The freed proxy and slot are reused underneath; the id is not.
  ColliderId c = space.add(body(box_at(0.6f, 0.5f, 0.3f)));
  EXPECT_GT(c, b);
  EXPECT_EQ(step(), Events{enter(b, c)});
  space.remove(a);  // already gone: ignored
  space.set_box(a, box_at(0.6f, 0.5f));
  EXPECT_EQ(step(), Events{});
}

// Events carry each side's user, so a caller needs no search by id; a side removed before
// the step has none, also once a new collider has taken its slot.
TEST_F(TriggerSpaceTest, EventsCarryTheUsersOfTheSidesStillThere) {
  int owners[3] = {};
  auto owned = [&](ColliderDesc d, int k) {
    d.user = &owners[k];
    return space.add(d);
  };
  ColliderId cell = owned(trigger({0, 0, 1, 1}), 0);
  ColliderId a = owned(body(box_at(0.5f, 0.5f, 0.3f)), 1);
  Events got = step();
  ASSERT_EQ(got, Events{enter(cell, a)});
  EXPECT_EQ(got[0].user_a, &owners[0]);
  EXPECT_EQ(got[0].user_b, &owners[1]);

  space.remove(a);
  ColliderId c = owned(body(box_at(2.5f, 0.5f, 0.3f)), 2);  // takes a's slot, meets nothing
  got = step();
  ASSERT_EQ(got, Events{exit(cell, a)});
  EXPECT_EQ(got[0].user_a, &owners[0]);
  EXPECT_EQ(got[0].user_b, nullptr);

  space.set_box(c, box_at(0.5f, 0.5f, 0.3f));
  got = step();
  ASSERT_EQ(got, Events{enter(cell, c)});
  EXPECT_EQ(got[0].user_b, &owners[2]);
}

TEST_F(TriggerSpaceTest, EventsAreSortedByPairWithExitBeforeEnter) {
  ColliderId t1 = space.add(trigger({0, 0, 1, 1}));
  ColliderId t2 = space.add(trigger({2, 0, 3, 1}));
  ColliderId u3 = space.add(body(box_at(0.5f, 0.5f, 0.3f)));
  ColliderId u4 = space.add(body(box_at(8, 0.5f, 0.3f)));
  EXPECT_EQ(step(), Events{enter(t1, u3)});

  // Changed in the reverse of id order, so any order other than by pair shows.
  space.set_box(u4, box_at(0.6f, 0.5f, 0.3f));
  space.set_box(u3, box_at(2.5f, 0.5f, 0.3f));
  space.set_enabled(t1, false);
  space.set_enabled(t1, true);
  EXPECT_EQ(step(), Events({exit(t1, u3), enter(t1, u4), enter(t2, u3)}));

  space.set_enabled(t2, false);
  space.set_enabled(t2, true);
  space.set_box(u4, box_at(2.6f, 0.5f, 0.3f));
  EXPECT_EQ(step(), Events({exit(t1, u4), exit(t2, u3), enter(t2, u3), enter(t2, u4),
                            enter(u3, u4)}));
}

TEST_F(TriggerSpaceTest, QueriesAreInIdOrderAndHonourMaskAndEnabled) {
  // Ids handed out so that tree order and id order differ.
  std::vector<ColliderId> ids;
  for (int i = 0; i < 40; ++i) {
    float x = float((i * 17) % 40);
    ids.push_back(space.add(trigger({x, 0, x + 41, 1}, i % 3)));
  }
  ColliderId off = space.add(trigger({-100, -100, 100, 100}, 0));
  space.set_enabled(off, false);

  std::vector<ColliderId> got;
  space.query_point(40.5f, 0.5f, ~0u, got);
  EXPECT_EQ(got, ids);  // every box covers x = 40.5
  EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));

  got.clear();
  space.query_box({40.2f, 0.2f, 40.4f, 0.4f}, 1u << 1, got);
  std::vector<ColliderId> layer1;
  for (int i = 1; i < 40; i += 3) layer1.push_back(ids[size_t(i)]);
  EXPECT_EQ(got, layer1);

  // Half-open point test: a point on a shared grid line is in one cell only.
  TriggerSpace grid;
  ColliderId left = grid.add(trigger({0, 0, 1, 1}));
  ColliderId right = grid.add(trigger({1, 0, 2, 1}));
  got.clear();
  grid.query_point(1, 0.5f, ~0u, got);
  EXPECT_EQ(got, std::vector<ColliderId>{right});
  got.clear();
  grid.query_box({1, 0, 1.5f, 1}, ~0u, got);  // touches `left` only
  EXPECT_EQ(got, std::vector<ColliderId>{right});
  grid.set_box(left, {5, 5, 6, 6});  // queries see moves before any step
  got.clear();
  grid.query_point(5.5f, 5.5f, ~0u, got);
  EXPECT_EQ(got, std::vector<ColliderId>{left});
}

// The tree-backed step against the all-pairs reference on spaces fed the
// same changes, plus a check that enters and exits always balance. `mixed`
// takes turns between the two, as a debugging session might.
TEST(TriggerSpaceRandomTest, StepMatchesBruteForce) {
  TriggerSpace fast, slow, mixed;
  TriggerSpace* spaces[] = {&fast, &slow, &mixed};
  std::mt19937 rng(20240611);
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

  struct Live {
    ColliderId id;
    float x, y, hw, hh;
  };
  std::vector<Live> live;
  auto add_random = [&] {
    ColliderDesc d;
    float x = uniform(0, 30), y = uniform(0, 10), hw = uniform(0.05f, 1.5f), hh = uniform(0.05f, 1.0f);
    d.box = {x - hw, y - hh, x + hw, y + hh};
    d.layer = pick(4);
    d.body = chance(0.6);
    d.group = chance(0.7) ? 0 : uint64_t(1 + pick(5));
    d.enabled = !chance(0.1);
    ColliderId id = fast.add(d);
    ASSERT_EQ(slow.add(d), id);
    ASSERT_EQ(mixed.add(d), id);
    live.push_back({id, x, y, hw, hh});
  };
  for (int i = 0; i < 300; ++i) add_random();

  std::set<uint64_t> open;  // pairs entered and not yet exited
  size_t total_events = 0;
  for (int frame = 0; frame < 100; ++frame) {
    for (Live& l : live) {
      if (chance(0.7)) {  // most walk a little, a few teleport
        if (chance(0.03)) {
          l.x = uniform(0, 30);
          l.y = uniform(0, 10);
        } else {
          l.x += uniform(-0.15f, 0.15f);
          l.y += uniform(-0.05f, 0.05f);
        }
        Aabb b{l.x - l.hw, l.y - l.hh, l.x + l.hw, l.y + l.hh};
        for (TriggerSpace* s : spaces) s->set_box(l.id, b);
      }
      if (chance(0.02)) {
        int layer = pick(4);
        for (TriggerSpace* s : spaces) s->set_layer(l.id, layer);
      }
      if (chance(0.02)) {
        bool on = chance(0.5);
        for (TriggerSpace* s : spaces) s->set_enabled(l.id, on);
        if (chance(0.5)) {
          for (TriggerSpace* s : spaces) s->set_enabled(l.id, !on);
        }
      }
      if (chance(0.01)) {
        uint64_t g = uint64_t(pick(4));
        for (TriggerSpace* s : spaces) s->set_group(l.id, g);
      }
    }
    for (int n = 0; n < 3; ++n) {
      if (!live.empty() && chance(0.5)) {
        size_t k = size_t(pick(int(live.size())));
        for (TriggerSpace* s : spaces) s->remove(live[k].id);
        live.erase(live.begin() + long(k));
      }
      if (chance(0.5)) add_random();
    }
    if (frame % 10 == 5) {
      int a = pick(4), b = pick(4);
      bool on = chance(0.5);
      for (TriggerSpace* s : spaces) s->set_layer_matrix(a, b, on);
    }

    Events got, want, mixed_got;
    fast.step(got);
    slow.step_brute_force(want);
    if (frame % 7 < 3)
      mixed.step_brute_force(mixed_got);
    else
      mixed.step(mixed_got);
    ASSERT_EQ(got, want) << "frame " << frame;
    ASSERT_EQ(mixed_got, want) << "frame " << frame;
    ASSERT_EQ(fast.pair_keys(), slow.pair_keys()) << "frame " << frame;
    total_events += got.size();
    for (const TriggerEvent& e : got) {
      uint64_t k = (uint64_t(e.a) << 32) | e.b;
      ASSERT_LT(e.a, e.b);
      if (e.enter) {
        ASSERT_TRUE(open.insert(k).second) << "double enter at frame " << frame;
      } else {
        ASSERT_EQ(open.erase(k), 1u) << "exit without enter at frame " << frame;
      }
    }
    ASSERT_EQ(std::vector<uint64_t>(open.begin(), open.end()), fast.pair_keys());

    // Queries against a linear scan of the same colliders.
    float qx = uniform(0, 30), qy = uniform(0, 10);
    Aabb qb{qx - 1, qy - 1, qx + 1, qy + 1};
    uint32_t mask = uint32_t(pick(16));
    std::vector<ColliderId> point_ref, box_ref, point_got, box_got;
    for (const Live& l : live) {
      const ColliderDesc* d = fast.get(l.id);
      if (!d->enabled || !((mask >> d->layer) & 1u)) continue;
      if (contains(d->box, qx, qy)) point_ref.push_back(l.id);
      if (overlaps(d->box, qb)) box_ref.push_back(l.id);
    }
    std::sort(point_ref.begin(), point_ref.end());
    std::sort(box_ref.begin(), box_ref.end());
    fast.query_point(qx, qy, mask, point_got);
    fast.query_box(qb, mask, box_got);
    ASSERT_EQ(point_got, point_ref) << "frame " << frame;
    ASSERT_EQ(box_got, box_ref) << "frame " << frame;
  }
  EXPECT_GT(total_events, 500u);  // the run must actually exercise pairing
}

// The id table against a flat one over a long churn: most ids live a few steps, a few
// for good (as plants beside shots), and some are handed out and never stored. Every id
// ever handed out must read as the flat table says, and the table's room must follow the
// most ids alive at once, not the count handed out.
TEST(IdTableTest, MatchesAFlatTableWithRoomForTheLiveIdsOnly) {
  constexpr uint32_t kNone = ~0u;
  IdTable<uint32_t> table(kNone);
  std::vector<uint32_t> flat{kNone};  // index = id; id 0 stays unused
  std::vector<uint32_t> live;
  std::mt19937 rng(77);
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
  size_t most_live = 0;
  for (int step = 0; step < 6000; ++step) {
    for (int n = 0; n < 5; ++n) {
      if (chance(0.05)) flat.push_back(kNone);
      const uint32_t id = uint32_t(flat.size());
      flat.push_back(id * 7 + 1);
      table.insert(id, id * 7 + 1);
      live.push_back(id);
    }
    // Most go soon, in no particular order; one in five hundred stays for good.
    for (size_t k = 0; k < live.size();) {
      const uint32_t id = live[k];
      if (id % 500 != 3 && chance(0.3)) {
        table.erase(id);
        flat[id] = kNone;
        live[k] = live.back();
        live.pop_back();
      } else {
        ++k;
      }
    }
    table.erase(kNone - 1);  // never there: changes nothing
    most_live = std::max(most_live, live.size());
    ASSERT_EQ(table.size(), live.size());
    if (step % 500 == 499) {
      for (uint32_t id = 0; id < flat.size() + 300; ++id)
        ASSERT_EQ(table.get(id), id < flat.size() ? flat[id] : kNone) << "id " << id << " at step " << step;
    } else {
      for (uint32_t id : live) ASSERT_EQ(table.get(id), flat[id]);
    }
  }
  EXPECT_GT(flat.size(), 30000u);
  EXPECT_LE(table.room(), 4 * most_live);
}

}  // namespace
}  // namespace lb
