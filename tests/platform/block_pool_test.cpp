// The block lists that objects, components and their lists are made from: blocks cut in
// runs stay where they are while the lists grow, come back to the next taker, and outlive
// the thread that cut them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "platform/block_pool.h"
#include "platform/memory_checks.h"

namespace lb {
namespace {

// Sizes no other test of this program takes, so each test sees its own lists.
constexpr std::size_t kGrowSize = 1000, kThreadSize = 2000;

TEST(BlockPool, GrowingKeepsEveryBlockAndGivesThemBackToTheNextTakers) {
  // Far past one run, so the lists are refilled many times while earlier blocks are in use.
  constexpr int kBlocks = 700;
  std::vector<unsigned char*> taken;
  for (int i = 0; i < kBlocks; ++i) {
    auto* p = static_cast<unsigned char*>(BlockPool::take(kGrowSize));
    std::memset(p, i & 0xff, kGrowSize);
    taken.push_back(p);
  }
  std::set<unsigned char*> distinct(taken.begin(), taken.end());
  ASSERT_EQ(distinct.size(), taken.size());
  for (unsigned char* a : taken)  // no two blocks overlap
    if (auto it = distinct.upper_bound(a); it != distinct.end()) ASSERT_GE(*it - a, std::ptrdiff_t(kGrowSize));
  for (int i = 0; i < kBlocks; ++i)  // later runs wrote nothing over earlier blocks
    ASSERT_TRUE(taken[i][0] == (i & 0xff) && taken[i][kGrowSize - 1] == (i & 0xff)) << "block " << i;

  for (auto* p : taken) BlockPool::give(p, kGrowSize);
  if (kMemoryChecked) GTEST_SKIP() << "blocks go to the heap while memory is checked";
  const std::size_t waiting = BlockPool::waiting();
  std::vector<unsigned char*> again;
  for (int i = 0; i < kBlocks; ++i) again.push_back(static_cast<unsigned char*>(BlockPool::take(kGrowSize)));
  EXPECT_EQ(std::set<unsigned char*>(again.begin(), again.end()), distinct);
  EXPECT_EQ(BlockPool::waiting(), waiting - kBlocks);
  for (auto* p : again) BlockPool::give(p, kGrowSize);
}

TEST(BlockPool, AThreadThatEndsLeavesItsBlocksToTheOthers) {
  constexpr int kBlocks = 40;
  std::vector<void*> given, kept;
  std::thread([&] {
    for (int i = 0; i < kBlocks; ++i) given.push_back(BlockPool::take(kThreadSize));
    // Half go back to this thread's lists; half stay out and are given back after it ends.
    for (int i = 0; i < kBlocks / 2; ++i) BlockPool::give(given[i], kThreadSize);
    kept.assign(given.begin() + kBlocks / 2, given.end());
    given.resize(kBlocks / 2);
  }).join();
  if (kMemoryChecked) {
    for (void* p : kept) BlockPool::give(p, kThreadSize);
    GTEST_SKIP() << "blocks go to the heap while memory is checked";
  }
  // The ended thread's blocks serve this thread before any new run is cut.
  std::vector<void*> again;
  for (int i = 0; i < kBlocks / 2; ++i) {
    again.push_back(BlockPool::take(kThreadSize));
    std::memset(again.back(), 0x5a, kThreadSize);
  }
  EXPECT_EQ(std::set<void*>(again.begin(), again.end()), std::set<void*>(given.begin(), given.end()));
  for (void* p : kept) BlockPool::give(p, kThreadSize);  // given on a thread that did not take it
  for (void* p : again) BlockPool::give(p, kThreadSize);
  void* next = BlockPool::take(kThreadSize);
  EXPECT_EQ(next, again.back());  // the last given is the next taken
  BlockPool::give(next, kThreadSize);
}

}  // namespace
}  // namespace lb
