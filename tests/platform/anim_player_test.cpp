/*
 * Drives an AnimPlayer by hand over small made-up armatures and checks which events come out, in
 * what order, and where the clip time, loop count, fades and slot displays end up. Choosing a clip
 * with play or fade_in fires nothing by itself: the start event and the events at time 0 appear in
 * the next advance that really moves time. Each advance appends to the caller's event list, which
 * names() flattens into short strings so that whole sequences can be compared at once. The player
 * is given a pointer to its definition, so the definition has to outlive it.
 */
#include "platform/anim_player.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lb {
namespace {

// Times are binary fractions so float sums land exactly on event times.
ArmatureDef make_def() {
  // A clip lists its name, duration, play count (0 loops for ever), fade time, events with their
  // times, and the slot displays it switches to. A slot lists its name, its displays and its
  // default index; the shield's default of 5 lies beyond its single display on purpose.
  ArmatureDef a;
  a.name = "soldier";
  a.clips = {
      {"walk", 1, 0, 0, {{"WALK0", 0}, {"WALK1", 0.5f}, {"WALK_END", 1}}, {{"weapon", 1}}},
      {"attack", 1, 1, 0.5f, {{"ATTACK", 0.25f}, {"ATTACK_END", 1}}, {{"weapon", 0}}},
      {"death", 0.5f, 1, 0.25f, {{"DEATH", 0}}, {}},
  };
  a.slots = {{"weapon", {"sword", "bow", "staff"}, 0}, {"shield", {"round"}, 5}};
  return a;
}

// "S:" start, "F:" frame, "L:" loop complete, "C:" complete.
std::vector<std::string> names(const AnimEventList& ev) {
  // The clip an event belongs to is left out of the string, so the tests that care about it check
  // e.clip separately.
  std::vector<std::string> r;
  for (const auto& e : ev) {
    const char* k = e.kind == AnimEvent::Start          ? "S:"
                    : e.kind == AnimEvent::Frame        ? "F:"
                    : e.kind == AnimEvent::LoopComplete ? "L:"
                                                        : "C:";
    r.push_back(k + std::string(e.name));
  }
  return r;
}

class AnimPlayerTest : public ::testing::Test {
 protected:
  std::vector<std::string> step(float dt) {
    // A new list for each call, so the result holds only what this one step fired.
    AnimEventList ev;
    p.advance(dt, ev);
    return names(ev);
  }
  // Must stay declared before p: members are initialised in the order of declaration, and p takes
  // the address of def.
  ArmatureDef def = make_def();
  AnimPlayer p{&def};
};

using V = std::vector<std::string>;

struct PlaybackCase {
  const char* label;
  const char* clip;
  // -1 keeps the clip's own play count.
  int plays;
  std::vector<float> dts;
  V events;  // everything fired across all the steps, in order
  float time;
  int loops;
  bool completed;
};

TEST_F(AnimPlayerTest, EventsFireOncePerLoopInOrder) {
  // Landing on an event's time fires it, but wrapping to time 0 does not: after two steps of 1 the
  // time is 0 with two loops done, and the next WALK0 waits for further movement. A step of 2.5
  // wraps twice and stops at 0.5, where WALK1 still fires. The last pass of a counted clip reports
  // completion in place of a loop, so two plays give one "L:" and one "C:" but count as two loops.
  const PlaybackCase cases[] = {
      {"quarter steps through a wrap", "walk", -1, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
       {"S:walk", "F:WALK0", "F:WALK1", "F:WALK_END", "L:walk", "F:WALK0"}, 0.25f, 1, false},
      {"landing exactly on the end", "walk", -1, {1, 1},
       {"S:walk", "F:WALK0", "F:WALK1", "F:WALK_END", "L:walk",
        "F:WALK0", "F:WALK1", "F:WALK_END", "L:walk"}, 0, 2, false},
      {"one step over two and a half loops", "walk", -1, {2.5f},
       {"S:walk", "F:WALK0", "F:WALK1", "F:WALK_END", "L:walk", "F:WALK0", "F:WALK1",
        "F:WALK_END", "L:walk", "F:WALK0", "F:WALK1"}, 0.5f, 2, false},
      {"play once, end event then complete", "attack", -1, {0.5f, 0.5f, 0.5f},
       {"S:attack", "F:ATTACK", "F:ATTACK_END", "C:attack"}, 1, 1, true},
      {"play once overshot in one step", "attack", -1, {5},
       {"S:attack", "F:ATTACK", "F:ATTACK_END", "C:attack"}, 1, 1, true},
      {"play count two", "attack", 2, {3},
       {"S:attack", "F:ATTACK", "F:ATTACK_END", "L:attack", "F:ATTACK", "F:ATTACK_END",
        "C:attack"}, 1, 2, true},
      {"looping clip asked to play twice", "walk", 2, {0.75f, 0.75f, 0.75f},
       {"S:walk", "F:WALK0", "F:WALK1", "F:WALK_END", "L:walk", "F:WALK0", "F:WALK1",
        "F:WALK_END", "C:walk"}, 1, 2, true},
      {"event at time zero of a play-once clip", "death", -1, {0.25f, 0.25f},
       {"S:death", "F:DEATH", "C:death"}, 0.5f, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new player for every case, since the fixture's p would carry its time and loops over from
    // the case before.
    AnimPlayer player(&def);
    ASSERT_TRUE(player.play(c.clip, c.plays));
    AnimEventList ev;
    for (float dt : c.dts) player.advance(dt, ev);
    EXPECT_EQ(names(ev), c.events);
    EXPECT_FLOAT_EQ(player.clip_time(), c.time);
    EXPECT_EQ(player.loops_done(), c.loops);
    EXPECT_EQ(player.is_completed(), c.completed);
    EXPECT_EQ(player.is_playing(), !c.completed);
    for (const auto& e : ev) EXPECT_EQ(e.clip, c.clip);
  }
}

TEST_F(AnimPlayerTest, CompletedClipHoldsAndFiresNothingMore) {
  p.play("attack");
  // Twice the clip's length; the time is held at the end, 1, and the surplus is dropped.
  step(2);
  EXPECT_EQ(step(1), V{});
  EXPECT_FLOAT_EQ(p.clip_time(), 1);
  EXPECT_EQ(p.current(), "attack");
  EXPECT_TRUE(p.is_completed());
}

TEST_F(AnimPlayerTest, TimeScaleZeroFreezesTimeAndEvents) {
  p.play("walk");
  p.set_time_scale(0);
  EXPECT_EQ(step(3), V{});  // not even Start or the time-0 event
  EXPECT_FLOAT_EQ(p.clip_time(), 0);
  // Negative scales are clamped to 0, so a clip can't be run backwards.
  p.set_time_scale(-2);
  EXPECT_FLOAT_EQ(p.time_scale(), 0);
  EXPECT_EQ(step(3), V{});
  p.set_time_scale(2);
  // 0.25 at double speed covers 0.5 of the clip. The start event held back by the freeze comes out
  // now, once, ahead of the others.
  EXPECT_EQ(step(0.25f), (V{"S:walk", "F:WALK0", "F:WALK1"}));
  EXPECT_FLOAT_EQ(p.clip_time(), 0.5f);
}

TEST_F(AnimPlayerTest, ReplayingRestartsFromZero) {
  p.play("walk");
  // One full loop plus 0.75, so both the time and the loop count have something to reset.
  step(1.75f);
  ASSERT_EQ(p.loops_done(), 1);
  EXPECT_TRUE(p.play("walk"));
  EXPECT_FLOAT_EQ(p.clip_time(), 0);
  EXPECT_EQ(p.loops_done(), 0);
  EXPECT_EQ(step(0.25f), (V{"S:walk", "F:WALK0"}));

  p.play("attack");
  step(2);
  ASSERT_TRUE(p.is_completed());
  // Playing a completed clip again clears its completion and starts it over, instead of leaving it
  // held at the end.
  p.play("attack");
  EXPECT_TRUE(p.is_playing());
  EXPECT_EQ(step(0.5f), (V{"S:attack", "F:ATTACK"}));
}

TEST_F(AnimPlayerTest, FadingOutClipFiresNoEvents) {
  p.play("walk");
  step(0.25f);
  ASSERT_TRUE(p.fade_in("attack"));  // its own fade time, 0.5
  EXPECT_FLOAT_EQ(p.fade_weight(), 0);
  EXPECT_EQ(p.fading_clip(), "walk");
  EXPECT_FLOAT_EQ(p.fading_weight(), 1);
  // The walk passes WALK1 and WALK_END while fading; only the attack may speak.
  EXPECT_EQ(step(0.25f), (V{"S:attack", "F:ATTACK"}));
  // The weight is the time since the fade began over the fade time: 0.25 / 0.5 = 0.5. The old clip
  // gets the rest and keeps moving, from 0.25 to 0.5.
  EXPECT_FLOAT_EQ(p.fade_weight(), 0.5f);
  EXPECT_FLOAT_EQ(p.fading_weight(), 0.5f);
  EXPECT_FLOAT_EQ(p.fading_clip_time(), 0.5f);
  // The attack reaches 0.75, between its two events, so silence is right here. The blend passed
  // its 0.5 on the way, which drops the old clip.
  EXPECT_EQ(step(0.5f), V{});
  EXPECT_FLOAT_EQ(p.fade_weight(), 1);
  EXPECT_EQ(p.fading_clip(), "");
  EXPECT_FLOAT_EQ(p.fading_weight(), 0);
}

TEST_F(AnimPlayerTest, ExplicitFadeTimeAndPlayCuts) {
  p.play("walk");
  // The explicit time of 1 replaces the clip's own 0.25, with which the fade would already be over
  // after this step.
  p.fade_in("death", 1);
  step(0.25f);
  EXPECT_FLOAT_EQ(p.fade_weight(), 0.25f);
  p.play("walk");  // a cut drops any blend
  EXPECT_FLOAT_EQ(p.fade_weight(), 1);
  EXPECT_EQ(p.fading_clip(), "");
}

TEST_F(AnimPlayerTest, UnknownClipChangesNothing) {
  // Tried first on a player that has never played, then on one in mid clip: a refused name must
  // leave either just as it was.
  EXPECT_FALSE(p.play("fly"));
  EXPECT_EQ(p.current(), "");
  EXPECT_FALSE(p.is_playing());
  EXPECT_EQ(step(1), V{});

  p.play("walk");
  step(0.25f);
  EXPECT_FALSE(p.play("fly"));
  EXPECT_FALSE(p.fade_in("fly", 0.5f));
  EXPECT_EQ(p.current(), "walk");
  EXPECT_FLOAT_EQ(p.clip_time(), 0.25f);
  EXPECT_FLOAT_EQ(p.fade_weight(), 1);
  // No start event here: the walk simply goes on from 0.25, so the refused calls did not restart
  // it.
  EXPECT_EQ(step(0.25f), V{"F:WALK1"});
}

TEST_F(AnimPlayerTest, SlotDisplayIndices) {
  ASSERT_EQ(p.slot_count(), 2);
  int weapon = p.find_slot("weapon");
  int shield = p.find_slot("shield");
  EXPECT_EQ(p.find_slot("helmet"), -1);
  EXPECT_EQ(p.display_index(weapon), 0);
  EXPECT_EQ(p.display_index(shield), -1);  // default outside its displays: hidden
  p.set_display_index(weapon, 2);
  EXPECT_EQ(p.display_name(weapon), "staff");
  // An index past the last display keeps the old one, while -1 is valid and hides the slot.
  p.set_display_index(weapon, 7);  // ignored
  EXPECT_EQ(p.display_index(weapon), 2);
  p.set_display_index(weapon, -1);
  EXPECT_EQ(p.display_index(weapon), -1);
  EXPECT_EQ(p.display_name(weapon), "");
  // A slot number out of range reads as hidden, the same as a slot showing nothing.
  EXPECT_EQ(p.display_index(9), -1);
}

TEST_F(AnimPlayerTest, DisplayControllerDecidesWhichClipMaySwitchSlot) {
  struct Case {
    // With no controller any clip may switch the slot, with "null" no clip may, and with a clip's
    // name only that clip may.
    std::optional<std::string> controller;
    const char* clip;
    int expected;  // the behaviour set 2 before the clip started
  } cases[] = {
      {std::nullopt, "walk", 1},
      {std::nullopt, "attack", 0},
      {"null", "walk", 2},
      {"null", "attack", 2},
      {"attack", "walk", 2},
      {"attack", "attack", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.controller.value_or("<none>")) + " / " + c.clip);
    AnimPlayer player(&def);
    int weapon = player.find_slot("weapon");
    player.set_display_index(weapon, 2);
    player.set_display_controller(weapon, c.controller);
    // No advance follows: the slot is switched as soon as the clip is chosen, not when its first
    // events fire.
    player.fade_in(c.clip);
    EXPECT_EQ(player.display_index(weapon), c.expected);
  }
}


// A looping clip with events at its start, two at the same time, and at its end,
// authored out of order; and a second clip to switch to.
ArmatureDef make_beats() {
  ArmatureDef a;
  a.name = "drummer";
  a.clips = {
      {"beat", 1, 0, 0, {{"B", 0.25f}, {"C", 0.5f}, {"A", 0}, {"D", 0.5f}, {"E", 1}}, {}},
      {"roll", 1, 1, 0, {{"X", 0.5f}}, {}},
  };
  // Puts the events in time order, which they are not in as written above. C and D share 0.5 and
  // keep the order they were written in.
  a.finalize();
  return a;
}

// What happens to a player, in order: advance by dt, set the time scale, play a clip
// (plays < 0: its own count), or fade into one over `v`.
struct Act {
  char op;  // 's' step, 'x' time scale, 'p' play, 'f' fade in
  float v = 0;
  const char* clip = "beat";
  int plays = -1;
};

TEST(AnimPlayerEvents, FireInOrderWhereverStepsEndAndAfterRestarts) {
  // A script of actions and all the events it should give. In the case with speed changes, 0.125
  // at speed 1 and 0.125 at speed 4 reach 0.625, past B, C and D; speed 0 holds it there; then 1
  // at speed 0.5 adds 0.5 and ends at 1.125, past E, the wrap and the next A. In the near miss,
  // 0.25 + 0.2421875 stops 1/128 short of C and D, and the last step lands exactly on them.
  struct Case {
    const char* label;
    std::vector<Act> acts;
    V events;
  } cases[] = {
      {"start events as the loop begins, end events as it ends",
       {{'p'}, {'s', 0.25f}, {'s', 0.75f}, {'s', 0.125f}},
       {"S:beat", "F:A", "F:B", "F:C", "F:D", "F:E", "L:beat", "F:A"}},
      {"a step landing on events fires them once",
       {{'p'}, {'s', 0.5f}, {'s', 0.25f}, {'s', 0.125f}},
       {"S:beat", "F:A", "F:B", "F:C", "F:D"}},
      {"a step ending just before an event leaves it for the next",
       {{'p'}, {'s', 0.25f}, {'s', 0.2421875f}, {'s', 0.0078125f}},
       {"S:beat", "F:A", "F:B", "F:C", "F:D"}},
      {"one step wrapping past several events twice",
       {{'p'}, {'s', 0.375f}, {'s', 2.25f}},
       {"S:beat", "F:A", "F:B", "F:C", "F:D", "F:E", "L:beat", "F:A", "F:B", "F:C", "F:D", "F:E",
        "L:beat", "F:A", "F:B", "F:C", "F:D"}},
      {"speed changes mid loop",
       {{'p'}, {'s', 0.125f}, {'x', 4}, {'s', 0.125f}, {'x', 0}, {'s', 1}, {'x', 0.5f}, {'s', 1}},
       {"S:beat", "F:A", "F:B", "F:C", "F:D", "F:E", "L:beat", "F:A"}},
      {"a restart mid loop fires the passed events again",
       {{'p'}, {'s', 0.625f}, {'p'}, {'s', 0.25f}, {'s', 0.5f}},
       {"S:beat", "F:A", "F:B", "F:C", "F:D", "S:beat", "F:A", "F:B", "F:C", "F:D"}},
      {"fading into the same clip restarts it; the fading copy says nothing",
       {{'p'}, {'s', 0.625f}, {'f', 0.5f}, {'s', 0.25f}, {'s', 0.5f}},
       {"S:beat", "F:A", "F:B", "F:C", "F:D", "S:beat", "F:A", "F:B", "F:C", "F:D"}},
      {"another clip and back",
       {{'p'}, {'s', 0.625f}, {'p', 0, "roll"}, {'s', 0.75f}, {'p'}, {'s', 0.25f}},
       {"S:beat", "F:A", "F:B", "F:C", "F:D", "S:roll", "F:X", "S:beat", "F:A", "F:B"}},
      {"a play-twice loop ends on its end events and completes",
       {{'p', 0, "beat", 2}, {'s', 1.5f}, {'s', 1}, {'s', 1}},
       {"S:beat", "F:A", "F:B", "F:C", "F:D", "F:E", "L:beat", "F:A", "F:B", "F:C", "F:D", "F:E",
        "C:beat"}},
  };
  const ArmatureDef def = make_beats();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    AnimPlayer player(&def);
    // One list for the whole script, so events repeated or lost across a restart show up in the
    // sequence.
    AnimEventList ev;
    for (const Act& a : c.acts) {
      if (a.op == 's') player.advance(a.v, ev);
      if (a.op == 'x') player.set_time_scale(a.v);
      if (a.op == 'p') ASSERT_TRUE(player.play(a.clip, a.plays));
      if (a.op == 'f') ASSERT_TRUE(player.fade_in(a.clip, a.v, a.plays));
    }
    EXPECT_EQ(names(ev), c.events);
    // Every event carries the clip that was playing when it fired.
    std::string clip;
    for (const auto& e : ev) {
      // Every play or fade announces itself with a start event before anything else, so the name
      // seen last is the clip that must own what follows. An event ahead of the first start would
      // be compared with an empty name and fail.
      if (e.kind == AnimEvent::Start) clip = e.name;
      EXPECT_EQ(e.clip, clip);
    }
  }
}

// However a stretch of time is cut into steps, the events come out as from one step
// over all of it. Steps are multiples of 1/64 so the sums stay exact.
TEST(AnimPlayerEvents, SameEventsHoweverTimeIsCut) {
  const ArmatureDef def = make_beats();
  // A fixed seed gives the same cuts on every run, so a failing round can be repeated.
  std::mt19937 rng(7);
  // 0 loops without end; 3 lets the longer rounds complete, which also checks that the surplus is
  // dropped alike in both players.
  for (int plays : {0, 3}) {
    for (float scale : {1.0f, 2.0f}) {
      for (int round = 0; round < 20; ++round) {
        std::vector<float> steps;
        float total = 0;
        int n = 1 + int(rng() % 40);
        for (int i = 0; i < n; ++i) {
          // Anything from 0 to 47/64, so steps of no length are tried too, and no single unscaled
          // step spans a whole loop; the uncut player may cross many in its one step.
          steps.push_back(float(rng() % 48) / 64);
          total += steps.back();
        }
        SCOPED_TRACE(testing::Message() << "plays " << plays << " scale " << scale << " round " << round);
        AnimPlayer cut(&def), whole(&def);
        for (AnimPlayer* p : {&cut, &whole}) {
          p->play("beat", plays);
          p->set_time_scale(scale);
        }
        AnimEventList a, b;
        for (float dt : steps) cut.advance(dt, a);
        whole.advance(total, b);
        ASSERT_EQ(names(a), names(b));
        // Exact equality is meant: sums of multiples of 1/64 this small lose nothing in a float,
        // and neither does doubling them.
        EXPECT_EQ(cut.clip_time(), whole.clip_time());
        EXPECT_EQ(cut.loops_done(), whole.loops_done());
      }
    }
  }
}

}  // namespace
}  // namespace lb
