// Slot tracks: how armature files write them, how they are checked, and where they
// put each slot at a clip time.
#include "platform/armature_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/anim_player.h"
#include "platform/content.h"

namespace lb {
namespace {

// A body that bobs, with an arm hanging from it that swings, and a head that pops.
const char* kArm = R"({"name": "arm", "slots": [
    {"name": "body", "displays": ["p"], "position": [0, 1]},
    {"name": "arm", "displays": ["p"], "position": [0.5, 0], "parent": "body", "rotation": 10},
    {"name": "head", "displays": ["p"], "position": [0, 2], "scale": 2}],
  "clips": [
    {"name": "walk", "duration": 1, "play_count": 0, "tracks": {
      "body": {"position": [{"time": 0, "value": [0, 0], "ease": "in_out"}, {"time": 0.5, "value": [0, 0.5]},
                            {"time": 1, "value": [0, 0]}]},
      "arm": {"rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]},
      "head": {"scale": [{"time": 0, "value": 1, "ease": "step"}, {"time": 0.5, "value": [1.5, 0.5]}]}}},
    {"name": "still", "duration": 1, "play_count": 0}]})";

std::shared_ptr<Content> load(const std::string& text) {
  auto c = Content::empty();
  c->add_armature_json("arm.json", Json::parse(text));
  return c;
}

TEST(ArmatureMotion, EasesShapeEachSegment) {
  struct Case {
    Ease e;
    float u, want;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f}, {Ease::In, 0.5f, 0.25f},     {Ease::Out, 0.5f, 0.75f},
      {Ease::InOut, 0.25f, 0.15625f}, {Ease::InOut, 0.5f, 0.5f}, {Ease::Step, 0.99f, 0},
      {Ease::Step, 1, 1},             {Ease::In, -1, 0},          {Ease::Out, 2, 1},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ease(c.e, c.u), c.want) << int(c.e) << " at " << c.u;
}

TEST(ArmatureMotion, KeysHoldOutsideTheirSpanAndEaseBetween) {
  std::vector<MotionKey> keys = {{0.2f, 1, 10, Ease::Linear}, {0.6f, 3, 30, Ease::In}, {1.0f, 7, 70, Ease::Linear}};
  struct Case {
    float t, a, b;
  } cases[] = {{0, 1, 10}, {0.2f, 1, 10}, {0.4f, 2, 20}, {0.6f, 3, 30}, {0.8f, 4, 40}, {1.0f, 7, 70}, {5, 7, 70}};
  for (const Case& c : cases) {
    float a = -1, b = -1;
    sample_keys(keys, c.t, a, b);
    EXPECT_NEAR(a, c.a, 1e-5) << c.t;
    EXPECT_NEAR(b, c.b, 1e-5) << c.t;
  }
  float a = 42, b = 43;
  sample_keys({}, 0.5f, a, b);  // no keys: left at rest
  EXPECT_EQ(a, 42);
  EXPECT_EQ(b, 43);
}

TEST(ArmatureMotion, FilesReadParentsRotationsAndTracks) {
  auto c = load(kArm);
  const ArmatureDef* def = c->find_armature("arm");
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->slots[0].parent, -1);
  EXPECT_EQ(def->slots[1].parent, 0);
  EXPECT_FLOAT_EQ(def->slots[1].rotation, 10);
  const ClipDef* walk = def->clip("walk");
  ASSERT_EQ(walk->tracks.size(), 3u);
  EXPECT_EQ(walk->tracks[1].slot, 1);
  ASSERT_EQ(walk->tracks[0].position.size(), 3u);
  EXPECT_EQ(walk->tracks[0].position[0].ease, Ease::InOut);
  EXPECT_EQ(walk->tracks[0].position[1].ease, Ease::Linear);
  EXPECT_FLOAT_EQ(walk->tracks[2].scale[1].a, 1.5f);
  EXPECT_FLOAT_EQ(walk->tracks[2].scale[1].b, 0.5f);
  EXPECT_FLOAT_EQ(walk->tracks[2].scale[0].b, 1);  // a single factor scales both ways
  EXPECT_TRUE(def->clip("still")->tracks.empty());
}

TEST(ArmatureMotion, ChildrenFollowTheirParentAndTracksMoveSlots) {
  auto c = load(kArm);
  const ArmatureDef& def = *c->find_armature("arm");
  std::vector<SlotPose> p;

  pose_clip(def, def.clip("walk"), 0.5f, p);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(p[0].y, 1.5f, 1e-5);  // bobbed up half a unit
  // The arm rides on the body: its offset (0.5, 0) is in the body's frame.
  EXPECT_NEAR(p[1].x, 0.5f, 1e-5);
  EXPECT_NEAR(p[1].y, 1.5f, 1e-5);
  EXPECT_NEAR(p[1].rotation, 10 + 45, 1e-4);
  EXPECT_NEAR(p[2].sx, 3, 1e-5);  // rest scale 2 times 1.5
  EXPECT_NEAR(p[2].sy, 1, 1e-5);

  pose_clip(def, def.clip("walk"), 0.125f, p);
  EXPECT_NEAR(p[0].y, 1 + 0.5f * 0.15625f, 1e-5);  // in_out a quarter into its segment
  EXPECT_NEAR(p[2].sx, 2, 1e-5);                    // step: held until its next key
  pose_clip(def, def.clip("walk"), 0.75f, p);
  EXPECT_NEAR(p[0].y, 1.25f, 1e-5);  // the next segment runs straight
  EXPECT_NEAR(p[2].sx, 3, 1e-5);  // past the step's key

  // A turned parent carries the child's offset round with it.
  ArmatureDef turned = def;
  turned.slots[0].rotation = 90;
  pose_clip(turned, turned.clip("still"), 0, p);
  EXPECT_NEAR(p[1].x, 0, 1e-5);
  EXPECT_NEAR(p[1].y, 1.5f, 1e-5);
  EXPECT_NEAR(p[1].rotation, 100, 1e-4);

  pose_clip(def, nullptr, 0, p);  // no clip: every slot at rest
  EXPECT_NEAR(p[0].y, 1, 1e-5);
  EXPECT_NEAR(p[2].sx, 2, 1e-5);
}

TEST(ArmatureMotion, EachSlotTurnsWithItsOwnParentWhereSiblingsAndGrandchildrenInterleave) {
  // Parents turned each their own way; a child's parent is not always the slot before it, nor
  // the parent of the slot before it.
  ArmatureDef def;
  struct Slot {
    int parent;
    float x, y, rotation, scale;
  } slots[] = {{-1, 0, 1, 30, 1},  {0, 1, 0, 40, 2},   {1, 0.5f, 0.5f, 50, 1}, {0, -1, 0.5f, -20, 1},
               {2, 1, 1, 15, 0.5f}, {-1, 3, 0, -90, 1}, {5, 0, 2, 10, 1},        {1, 2, -1, 0, 1}};
  for (const Slot& k : slots) {
    SlotDef s;
    s.parent = k.parent, s.x = k.x, s.y = k.y, s.rotation = k.rotation, s.scale = k.scale;
    def.slots.push_back(s);
  }
  // Each slot's place worked out from its parent alone, in double.
  struct Want {
    double x, y, rotation, scale;
  };
  std::vector<Want> want;
  for (const Slot& k : slots) {
    if (k.parent < 0) {
      want.push_back({k.x, k.y, k.rotation, k.scale});
      continue;
    }
    const Want& p = want[size_t(k.parent)];
    const double rad = p.rotation * 3.14159265358979 / 180, lx = k.x * p.scale, ly = k.y * p.scale;
    want.push_back({p.x + lx * std::cos(rad) - ly * std::sin(rad), p.y + lx * std::sin(rad) + ly * std::cos(rad),
                    p.rotation + k.rotation, p.scale * k.scale});
  }
  std::vector<SlotPose> got;
  pose_clip(def, nullptr, 0, got);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-4);
    EXPECT_NEAR(got[i].rotation, want[i].rotation, 1e-4);
    EXPECT_NEAR(got[i].sx, want[i].scale, 1e-6);
  }
}

TEST(ArmatureMotion, PlayersPoseTheirClipAndBlendWhileFading) {
  auto c = load(kArm);
  const ArmatureDef& def = *c->find_armature("arm");
  AnimPlayer pl(&def);
  AnimEventList ev;
  std::vector<SlotPose> p;
  pl.play("walk");
  pl.advance(0.5f, ev);
  pose_armature(def, pl, p);
  EXPECT_NEAR(p[0].y, 1.5f, 1e-5);

  // Half way through a fade to the still clip the body is half way back down.
  pl.fade_in("still", 0.5f);
  pl.advance(0.25f, ev);
  pose_armature(def, pl, p);
  float walk_y = 1.25f;  // walk at 0.75 s
  EXPECT_NEAR(p[0].y, walk_y + (1 - walk_y) * 0.5f, 1e-5);
  pl.advance(0.5f, ev);
  pose_armature(def, pl, p);
  EXPECT_NEAR(p[0].y, 1, 1e-5);
}

// Tracks keyed together and apart: the body's position and rotation share key times and eases,
// the head's share the times but not every ease, the leg's scale the times with another ease,
// the hat's parts never change (a factor held over two keys, a single key), the arm's keys start
// late and end early, and the leg's offset holds at -0.
const char* kKeyed = R"({"name": "keyed", "slots": [
    {"name": "body", "displays": ["p"], "position": [0, 1]},
    {"name": "head", "displays": ["p"], "position": [0, 0.8], "parent": "body", "rotation": 5},
    {"name": "hat", "displays": ["p"], "position": [0.1, 0.3], "parent": "head"},
    {"name": "arm", "displays": ["p"], "position": [0.4, 0.2], "parent": "body"},
    {"name": "leg", "displays": ["p"], "position": [-0.2, 0], "scale": 1.5}],
  "clips": [
    {"name": "go", "duration": 2, "play_count": 0, "tracks": {
      "body": {"position": [{"time": 0, "value": [0, 0], "ease": "in_out"}, {"time": 0.5, "value": [0.1, 0.3], "ease": "in_out"},
                            {"time": 1, "value": [0, 0.1], "ease": "in_out"}, {"time": 2, "value": [0, 0]}],
               "rotation": [{"time": 0, "value": 0, "ease": "in_out"}, {"time": 0.5, "value": 7, "ease": "in_out"},
                            {"time": 1, "value": -3, "ease": "in_out"}, {"time": 2, "value": 0}]},
      "head": {"rotation": [{"time": 0, "value": 0, "ease": "in_out"}, {"time": 0.5, "value": -9, "ease": "out"},
                            {"time": 1, "value": 4, "ease": "in_out"}, {"time": 2, "value": 0}]},
      "hat": {"scale": [{"time": 0, "value": 1.2}, {"time": 1, "value": 1.2}], "position": [{"time": 0.5, "value": [0.05, 0]}]},
      "arm": {"rotation": [{"time": 0.25, "value": 30}, {"time": 1.5, "value": -50, "ease": "in"}]},
      "leg": {"position": [{"time": 0, "value": [-0.0, 0]}, {"time": 1, "value": [-0.0, 0]}],
              "scale": [{"time": 0, "value": 1, "ease": "step"}, {"time": 0.5, "value": [1.3, 0.7], "ease": "step"},
                        {"time": 1, "value": 1, "ease": "step"}, {"time": 2, "value": 1}]}}},
    {"name": "still", "duration": 1, "play_count": 0}]})";

// Each track sampled on its own and each slot placed from its parent, step by step as drawing
// did before the clips' tables: the poses drawing uses must match it bit for bit.
std::vector<SlotPose> track_by_track(const ArmatureDef& def, const ClipDef* clip, float t) {
  std::vector<SlotPose> p;
  for (const SlotDef& s : def.slots) p.push_back({s.x, s.y, s.rotation, s.scale, s.scale});
  for (const SlotTrack& tr : clip ? clip->tracks : std::vector<SlotTrack>{}) {
    float dx = 0, dy = 0, dr = 0, unused = 0, kx = 1, ky = 1;
    sample_keys(tr.position, t, dx, dy);
    sample_keys(tr.rotation, t, dr, unused);
    sample_keys(tr.scale, t, kx, ky);
    SlotPose& q = p[size_t(tr.slot)];
    q.x += dx, q.y += dy, q.rotation += dr, q.sx *= kx, q.sy *= ky;
  }
  for (size_t i = 0; i < p.size(); ++i) {
    if (def.slots[i].parent < 0) continue;
    const SlotPose& q = p[size_t(def.slots[i].parent)];
    SlotPose& c = p[i];
    const float rad = q.rotation * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    float lx = c.x * q.sx, ly = c.y * q.sy;
    c.x = q.x + lx * cs - ly * sn;
    c.y = q.y + lx * sn + ly * cs;
    c.rotation += q.rotation;
    c.sx *= q.sx;
    c.sy *= q.sy;
  }
  return p;
}

void expect_same(std::span<const SlotPose> got, const std::vector<SlotPose>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].x, want[i].x);
    EXPECT_EQ(got[i].y, want[i].y);
    EXPECT_EQ(got[i].rotation, want[i].rotation);
    EXPECT_EQ(got[i].sx, want[i].sx);
    EXPECT_EQ(got[i].sy, want[i].sy);
  }
}

TEST(ArmatureMotion, TracksKeyedTogetherPoseAsEachSampledAlone) {
  auto c = load(kKeyed);
  const ArmatureDef& def = *c->find_armature("keyed");
  // Before the first key, on keys, between them, past the arm's last key, the clip's end.
  for (float t : {0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.7f, 1.0f, 1.3f, 1.5f, 1.75f, 1.99f}) {
    SCOPED_TRACE(t);
    AnimPlayer pl(&def);
    AnimEventList ev;
    pl.play("go");
    pl.advance(t, ev);
    std::vector<SlotPose> got;
    pose_armature(def, pl, got);
    expect_same(got, track_by_track(def, def.clip("go"), pl.clip_time()));
    pose_clip(def, def.clip("go"), t, got);
    expect_same(got, track_by_track(def, def.clip("go"), t));
  }
}

TEST(ArmatureMotion, AFramesPosesAreSharedOnlyAtTheSameClipAndTime) {
  auto c = load(kKeyed);
  auto arm = load(kArm);
  const ArmatureDef& keyed = *c->find_armature("keyed");
  const ArmatureDef& other = *arm->find_armature("arm");
  ArmatureDef by_hand = keyed;  // a copy changed and never finalized again: its tables are not its own
  by_hand.slots.push_back(by_hand.slots[0]);
  struct Case {
    const ArmatureDef* def;
    const char *clip, *then;  // `then` fades in after the first step
    float first, second;
  } cases[] = {
      {&keyed, "go", nullptr, 0.3f, 0},      {&keyed, "go", nullptr, 0.3f, 0},  // the same: shared
      {&keyed, "go", nullptr, 0.6f, 0},      {&keyed, "still", nullptr, 0.3f, 0},
      {&other, "walk", nullptr, 0.3f, 0},    {&keyed, "go", "still", 0.3f, 0.05f},
      {&keyed, "go", "still", 0.3f, 0.05f},  {&by_hand, "go", nullptr, 0.3f, 0},
  };
  std::vector<std::unique_ptr<AnimPlayer>> players;
  for (const Case& k : cases) {
    players.push_back(std::make_unique<AnimPlayer>(k.def));
    // Enough players at times of their own that the memo's table grows within a pass.
    AnimEventList ev;
    AnimPlayer& pl = *players.back();
    pl.play(k.clip);
    pl.advance(k.first, ev);
    if (k.then) pl.fade_in(k.then, 0.2f);
    pl.advance(k.second, ev);
  }
  for (int i = 0; i < 100; ++i) {
    players.push_back(std::make_unique<AnimPlayer>(&keyed));
    AnimEventList ev;
    players.back()->play("go");
    players.back()->advance(0.01f * float(i), ev);
  }
  PoseMemo memo;
  for (uint64_t pass : {1, 2}) {
    SCOPED_TRACE(pass);
    std::vector<std::vector<SlotPose>> got;
    const SlotPose* first = nullptr;
    for (size_t i = 0; i < players.size(); ++i) {
      const ArmatureDef& def = i < std::size(cases) ? *cases[i].def : keyed;
      std::span<const SlotPose> p = memo.pose(def, *players[i], pass);
      if (i == 0) first = p.data();
      if (i == 1) {
        EXPECT_EQ(p.data(), first);  // the same clip at the same time: the same poses
      }
      got.emplace_back(p.begin(), p.end());  // spans last only until the next pose
    }
    for (size_t i = 0; i < players.size(); ++i) {
      SCOPED_TRACE(i);
      const ArmatureDef& def = i < std::size(cases) ? *cases[i].def : keyed;
      std::vector<SlotPose> want;
      pose_armature(def, *players[i], want);
      expect_same(got[i], want);
    }
    // The next pass sees every player moved on.
    AnimEventList ev;
    for (auto& pl : players) pl->advance(0.125f, ev);
  }
}

TEST(ArmatureMotion, BadTracksNameTheFileTheClipAndTheKey) {
  auto with_clip = [](const std::string& clip) {
    return std::string(R"({"name": "arm", "slots": [{"name": "body", "displays": ["p"]},
                                                    {"name": "arm", "displays": ["p"], "parent": "body"}],
                           "clips": [)") + clip + "]}";
  };
  auto with_slot = [](const std::string& slot) {
    return std::string(R"({"name": "arm", "slots": [{"name": "body", "displays": ["p"]}, )") + slot +
           R"(], "clips": [{"name": "c", "duration": 1}]})";
  };
  struct Case {
    std::string text, object, key;
  } cases[] = {
      {with_clip(R"({"name": "c", "duration": 1, "tracks": []})"), "arm/c", "tracks"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"leg": {}}})"), "arm/c", "tracks.leg"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"body": {"spin": []}}})"), "arm/c", "tracks.body.spin"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"body": {"rotation": []}}})"), "arm/c",
       "tracks.body.rotation"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"body": {"rotation": [{"value": 3}]}}})"), "arm/c",
       "tracks.body.rotation[0].time"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"body": {"rotation": [{"time": "0", "value": 3}]}}})"),
       "arm/c", "tracks.body.rotation[0].time"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"body": {"rotation": [{"time": 1.5, "value": 3}]}}})"),
       "arm/c", "tracks.body.rotation[0].time"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"body": {"rotation":
           [{"time": 0.5, "value": 3}, {"time": 0.5, "value": 4}]}}})"),
       "arm/c", "tracks.body.rotation[1].time"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"body": {"rotation": [{"time": 0, "value": [3, 4]}]}}})"),
       "arm/c", "tracks.body.rotation[0].value"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"arm": {"position": [{"time": 0, "value": 3}]}}})"),
       "arm/c", "tracks.arm.position[0].value"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"arm": {"position": [{"time": 0, "value": [1, "2"]}]}}})"),
       "arm/c", "tracks.arm.position[0].value"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"arm": {"scale": [{"time": 0, "value": "big"}]}}})"),
       "arm/c", "tracks.arm.scale[0].value"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"arm": {"scale": [{"time": 0}]}}})"), "arm/c",
       "tracks.arm.scale[0].value"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"arm": {"scale": [{"time": 0, "value": 1, "ease": "bounce"}]}}})"),
       "arm/c", "tracks.arm.scale[0].ease"},
      {with_clip(R"({"name": "c", "duration": 1, "tracks": {"arm": {"scale": [{"time": 0, "value": 1, "speed": 2}]}}})"),
       "arm/c", "tracks.arm.scale[0].speed"},
      {with_slot(R"({"name": "arm", "displays": ["p"], "parent": "leg"})"), "arm/arm", "parent"},
      {with_slot(R"({"name": "arm", "displays": ["p"], "parent": "arm"})"), "arm/arm", "parent"},
      {with_slot(R"({"name": "arm", "displays": ["p"], "parent": 0})"), "arm/arm", "parent"},
      {with_slot(R"({"name": "arm", "displays": ["p"], "rotation": "up"})"), "arm/arm", "rotation"},
  };
  for (const Case& c : cases) {
    try {
      load(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "arm.json") << c.text;
      EXPECT_EQ(e.object(), c.object) << c.text;
      EXPECT_EQ(e.key(), c.key) << e.what();
    }
  }
}

TEST(ArmatureMotion, AParentMustComeBeforeItsChild) {
  // Written the other way round, the parent is not known yet: one pass must place every slot.
  EXPECT_THROW(load(R"({"name": "arm", "slots": [{"name": "arm", "displays": ["p"], "parent": "body"},
                                                 {"name": "body", "displays": ["p"]}],
                        "clips": [{"name": "c", "duration": 1}]})"),
               ContentError);
}

}  // namespace
}  // namespace lb
