// The world's lists while objects come and go all through a battle: holes left by the
// destroyed are closed up without losing or reordering a live entry, and a crowd no
// larger than one already seen is made and destroyed without going to the heap.
#include <gtest/gtest.h>

#include <vector>

#include "platform/block_pool.h"
#include "platform/memory_checks.h"
#include "platform/physics.h"
#include "platform/world.h"

#if !defined(__SANITIZE_ADDRESS__)
// Counts every heap allocation of this program (the sanitizer keeps its own allocator).
#include "../../bench/alloc_counter.h"
#endif

namespace lb {
namespace {

// Steps every frame, so it sits in the world's frame list as well as its registry.
class Churned : public Component {
  LB_COMPONENT(Churned)
 public:
  int frames = 0;
  static void reflect(TypeBuilder&) {}
  void on_frame() override { ++frames; }
};
LB_REGISTER(Churned)

// A second kind on some of the objects, so the registry has buckets of other sizes.
class Rider : public Component {
  LB_COMPONENT(Rider)
 public:
  static void reflect(TypeBuilder&) {}
};
LB_REGISTER(Rider)

// Shaped as Rider, so its blocks are of a size a crowd of riders gives back.
class Latecomer : public Component {
  LB_COMPONENT(Latecomer)
 public:
  static void reflect(TypeBuilder&) {}
};
LB_REGISTER(Latecomer)

struct Live {
  Object* o;
  Churned* c;
  int made_at;
};

// Objects made and destroyed in turns, leaving holes all through the lists: every frame the
// registries, the tag's list and the frame step see exactly the live ones, in the order
// they were made, however often the holes are closed up.
TEST(SteadyLists, HolesClosedUpKeepEveryLiveEntryInOrder) {
  World w;
  std::vector<Live> live;
  int made = 0;
  for (int frame = 0; frame < 400; ++frame) {
    // A crowd that swells and shrinks: more are made than destroyed for a while, then fewer.
    const int make = (frame / 50) % 2 == 0 ? 5 : 2;
    for (int i = 0; i < make; ++i, ++made) {
      Object* o = w.create("churned");
      o->set_tag(made % 2 ? "odd" : "even");
      auto* c = o->add_component<Churned>();
      if (made % 3 == 0) o->add_component<Rider>();
      live.push_back({o, c, frame});
    }
    // Destroy from the middle and the front, never only the newest.
    for (size_t i = 0; i < live.size();) {
      if ((live[i].made_at * 7 + static_cast<int>(i) + frame) % 5 == 0) {
        w.destroy(live[i].o);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    w.step();

    std::vector<Churned*> want, got;
    std::vector<Object*> want_odd, got_odd;
    size_t riders = 0;
    for (const Live& l : live) {
      want.push_back(l.c);
      if (l.o->tag() == "odd") want_odd.push_back(l.o);
      if (l.o->get<Rider>()) ++riders;
      // Started in the first frame after it was made, then stepped once a frame.
      ASSERT_EQ(l.c->frames, frame - l.made_at + 1) << "frame " << frame;
    }
    for (Churned* c : w.components_of<Churned>()) got.push_back(c);
    for (Object* o : w.tagged("odd")) got_odd.push_back(o);
    size_t got_riders = 0;
    for (Rider* r : w.components_of<Rider>()) got_riders += r->object().destroy_pending() ? 100 : 1;
    ASSERT_EQ(got, want) << "frame " << frame;
    ASSERT_EQ(got_odd, want_odd) << "frame " << frame;
    ASSERT_EQ(got_riders, riders) << "frame " << frame;
    size_t objects = 0;
    for (Object* o : w.objects()) objects += o && !o->destroy_pending();
    ASSERT_EQ(objects, live.size()) << "frame " << frame;
  }
  // Destroying the survivors through the kept indices still finds each in its lists.
  for (const Live& l : live) w.destroy(l.o);
  w.step();
  EXPECT_TRUE(w.components_of<Churned>().empty());
  EXPECT_TRUE(w.tagged("odd").empty());
  EXPECT_TRUE(w.tagged("even").empty());
}

// A field whose crowd stays the same size while its members come and go: once a short
// while has grown every list to that crowd, a long while of the same meets no heap (the
// holes the departed leave must not count as a larger crowd).
TEST(SteadyLists, ACrowdNoLargerThanBeforeAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's build keeps no pools";
#else
  World w;
  std::vector<Object*> crowd;
  int made = 0;
  auto make = [&] {
    Object* o = w.create("crowd");
    o->set_tag("walker");
    o->add_component<Churned>();
    if (made++ % 3 == 0) o->add_component<Rider>();
    w.create("part", o)->add_component<Rider>();
    crowd.push_back(o);
  };
  // Each frame the oldest of a crowd of 12 goes and a new one comes; every fifth frame the
  // one in the middle goes too, and two come the next.
  auto frame = [&](int f) {
    w.destroy(crowd.front());
    crowd.erase(crowd.begin());
    if (f % 5 == 0) {
      w.destroy(crowd[crowd.size() / 2]);
      crowd.erase(crowd.begin() + static_cast<std::ptrdiff_t>(crowd.size() / 2));
    }
    while (crowd.size() < (f % 5 == 0 ? 11u : 12u)) make();
    w.step();
  };
  while (crowd.size() < 12) make();
  w.step();
  for (int f = 1; f <= 40; ++f) frame(f);
  const long before = bench::allocations();
  for (int f = 41; f <= 1040; ++f) frame(f);
  EXPECT_EQ(bench::allocations() - before, 0);
#endif
}

// A kind no object of the world had before comes in a steady frame: its registry's first
// room is one that another registry gave back as it grew, not the heap's.
TEST(SteadyLists, AKindFirstSeenInASteadyFrameAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's build keeps no pools";
#else
  if (kMemoryChecked) GTEST_SKIP() << "no pools in this build";
  World w;
  // Forty riders: their registry outgrows its first room, and the departed give back
  // their objects' and components' blocks.
  std::vector<Object*> riders;
  for (int i = 0; i < 40; ++i) {
    riders.push_back(w.create("rider"));
    riders.back()->add_component<Rider>();
  }
  w.step();
  for (Object* o : riders) w.destroy(o);
  w.step();
  w.step();
  const long before = bench::allocations();
  w.create("rider")->add_component<Latecomer>();
  w.step();
  EXPECT_EQ(bench::allocations() - before, 0);
  int seen = 0;
  for (Latecomer* l : w.components_of<Latecomer>()) seen += l != nullptr;
  EXPECT_EQ(seen, 1);
#endif
}

// Shots with colliders made and destroyed all through a long battle, beside a wall that
// stands from the start and meets them: the trigger space's and the physics' tables by
// collider id hold what the live colliders need, so once the first few hundred have come
// and gone, tens of thousands more meet no heap (tables indexed by id would keep doubling).
TEST(SteadyLists, CollidersMadeForEverKeepTheirTablesBounded) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's build keeps no pools";
#else
  if (kMemoryChecked) GTEST_SKIP() << "no pools in this build";
  World w;
  Object* wall = w.create("wall");
  wall->add_component<BoxCollider>()->size = {1, 10};
  std::vector<Object*> shots;
  int hits = 0;
  auto frame = [&](int f) {
    // Two shots a frame, each living six frames and passing through the wall.
    for (int n = 0; n < 2; ++n) {
      Object* o = w.create("shot");
      o->transform().set_position({-1.0f + 0.5f * float(n), 0});
      auto* c = o->add_component<BoxCollider>();
      c->size = {0.5f, 0.5f};
      c->body = true;
      shots.push_back(o);
    }
    for (Object* o : shots) o->transform().translate(Vec3(0.3f, 0, 0));
    if (f >= 6) {
      w.destroy(shots[0]);
      w.destroy(shots[1]);
      shots.erase(shots.begin(), shots.begin() + 2);
    }
    w.step();
    hits += int(w.physics().overlap_point({0, 0}).size());
  };
  for (int f = 0; f < 300; ++f) frame(f);
  const long before = bench::allocations();
  for (int f = 300; f < 20300; ++f) frame(f);
  EXPECT_EQ(bench::allocations() - before, 0);
  EXPECT_GT(hits, 0);
#endif
}

// A crowd that keeps growing to a battle's largest sizes: each refill of a block list is as
// large as all the blocks of that size so far, so the heap is met a few times in all (a
// bound on a run's bytes that stopped the doubling early would make it once per run).
TEST(SteadyLists, AGrowingCrowdOfBlocksMeetsTheHeapAFewTimes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's build keeps no pools";
#else
  if (kMemoryChecked) GTEST_SKIP() << "no pools in this build";
  // 4000 blocks of 256 bytes, 1 MB: runs of 8, 8, 16, ... 2048 blocks, ten in all (a bound of
  // 64 KB a run would have made twenty). Blocks left over by earlier takers only make it fewer.
  constexpr std::size_t kSize = 256;
  std::vector<void*> taken;
  taken.reserve(4000);
  BlockPool::give(BlockPool::take(16), 16);  // the thread's lists set up first
  const long before = bench::allocations();
  for (int i = 0; i < 4000; ++i) taken.push_back(BlockPool::take(kSize));
  const long met = bench::allocations() - before;
  for (void* p : taken) BlockPool::give(p, kSize);
  EXPECT_LE(met, 10);
#endif
}

}  // namespace
}  // namespace lb
