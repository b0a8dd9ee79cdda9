// The one-shot sound player: stored volume, one object per sound that goes with its
// clip, at most eight copies of one clip together, and sound lists.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/output.h"
#include "core/sound_player.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace lb {
namespace {

struct 音场 {
  World w{选项()};
  static WorldOptions 选项() {
    auto c = Content::empty();
    c->add_sounds_json("s.json", Json::parse(R"({"音效_咬": {"length": 0.25}, "音效_射": {"length": 0.5},
                                                 "音效_爆": {"length": 0.1}})"));
    c->finish();
    WorldOptions o;
    o.content = c;
    o.seed = 3;
    return o;
  }
  ClipRef 声(const std::string& name) {
    ClipRef r;
    r.name = name;
    r.info = w.content().find_clip(name);
    return r;
  }
  std::vector<AudioSource*> 音效源() {
    std::vector<AudioSource*> out;
    for (Object* o : w.find_all_with_tag("音效"))
      if (auto* s = o->get<AudioSource>()) out.push_back(s);
    return out;
  }
};

TEST(SoundPlayer, PlaysAtStoredVolumeAndGoesWithItsClip) {
  for (float stored : {-1.0f, 0.35f}) {
    音场 f;
    if (stored >= 0) f.w.settings().set_float("音效量", stored);
    输出::输出_音效(f.声("音效_咬"));
    auto srcs = f.音效源();
    ASSERT_EQ(srcs.size(), 1u);
    EXPECT_TRUE(srcs[0]->is_playing());
    EXPECT_EQ(srcs[0]->volume, stored >= 0 ? stored : 1.0f);  // missing key: full volume
    f.w.run_frames(14);  // 0.233 s of a 0.25 s clip
    EXPECT_EQ(f.音效源().size(), 1u);
    f.w.run_frames(3);
    EXPECT_TRUE(f.音效源().empty());
  }
}

TEST(SoundPlayer, NinthCopyOfOneClipIsRefusedOthersStillPlay) {
  音场 f;
  for (int i = 0; i < 9; ++i) 输出::输出_音效(f.声("音效_咬"));
  EXPECT_EQ(f.w.audio().playing_count("音效_咬"), 8);
  输出::输出_音效(f.声("音效_射"));  // the cap is per clip
  EXPECT_EQ(f.w.audio().playing_count("音效_射"), 1);
  f.w.step();
  EXPECT_EQ(f.音效源().size(), 9u);  // the refused one is gone at the frame's end
  // Still eight of that clip while they play; a tenth call the next frame is refused too.
  输出::输出_音效(f.声("音效_咬"));
  EXPECT_EQ(f.w.audio().playing_count("音效_咬"), 8);
  // Once they end there is room again.
  f.w.run_frames(20);
  EXPECT_EQ(f.w.audio().playing_count("音效_咬"), 0);
  输出::输出_音效(f.声("音效_咬"));
  EXPECT_EQ(f.w.audio().playing_count("音效_咬"), 1);
}

// A backend that counts what it is asked.
struct 记数后端 : AudioBackend {
  int 放 = 0, 停 = 0;
  int play(const ClipInfo&, float, bool) override { return 放++; }
  void stop(int) override { ++停; }
  void pause(int, bool) override {}
  void set_volume(int, float) override {}
};

// A refused copy never starts a voice, yet still makes its object, numbered in turn, so
// whatever is made after it is numbered as it always was; it is gone at the frame's end.
TEST(SoundPlayer, ARefusedCopyStartsNoVoiceButKeepsItsPlaceInCreationOrder) {
  记数后端 b;  // outlives the world, whose sources stop as it ends
  音场 f;
  f.w.audio().set_backend(&b);
  const uint64_t 前 = f.w.create("前")->serial();
  for (int i = 0; i < 10; ++i) 输出::输出_音效(f.声("音效_咬"));
  EXPECT_EQ(b.放, 8);
  EXPECT_EQ(b.停, 0);
  EXPECT_EQ(f.w.create("后")->serial(), 前 + 1 + 2 * 10) << "an object and a source for every call";
  EXPECT_EQ(f.音效源().size(), 10u);
  f.w.step();
  EXPECT_EQ(f.音效源().size(), 8u);
  EXPECT_EQ(b.停, 0);
  f.w.run_frames(20);
  EXPECT_EQ(b.停, 8) << "the eight that played stop at their clip's end";
  f.w.audio().set_backend(nullptr);
}

// Toward the cap counts an active object of the tag, not on its way out, whose first source
// sounds the clip; anything else sounding the clip leaves the room it had.
TEST(SoundPlayer, OnlyAnActiveObjectOfTheTagWhoseFirstSourceSoundsTheClipCounts) {
  struct 例 {
    const char* 名;
    bool 占位;
    std::function<void(音场&, Object&, AudioSource&)> 改;  // on the eighth copy, made by hand
  };
  const 例 表[] = {
      {"as made", true, [](音场&, Object&, AudioSource&) {}},
      {"untagged", false, [](音场&, Object& o, AudioSource&) { o.set_tag("别的"); }},
      {"inactive", false, [](音场&, Object& o, AudioSource&) { o.set_active(false); }},
      {"paused", false, [](音场&, Object&, AudioSource& s) { s.pause(); }},
      {"on its way out", false, [](音场& f, Object& o, AudioSource&) { f.w.destroy(&o); }},
      {"another clip", false, [](音场& f, Object&, AudioSource& s) {
         s.clip = f.声("音效_射");
         s.play();
       }},
      {"its second source sounds it, the first is silent",
       false,
       [](音场& f, Object& o, AudioSource& s) {
         s.stop();
         auto* 后 = o.add_component<AudioSource>();
         后->clip = f.声("音效_咬");
         后->play();
       }},
  };
  for (const 例& c : 表) {
    SCOPED_TRACE(c.名);
    记数后端 b;
    音场 f;
    f.w.audio().set_backend(&b);
    for (int i = 0; i < 7; ++i) 输出::输出_音效(f.声("音效_咬"));
    Object* o = f.w.create("手放");
    o->set_tag("音效");
    auto* src = o->add_component<AudioSource>();
    src->clip = f.声("音效_咬");
    src->play();
    c.改(f, *o, *src);
    const int 前 = b.放;
    输出::输出_音效(f.声("音效_咬"));
    EXPECT_EQ(b.放 - 前, c.占位 ? 0 : 1) << (c.占位 ? "refused: eight sound" : "room for one more");
    f.w.audio().set_backend(nullptr);
  }
}

// Every sounding object of the tag counts toward the cap, its source first among its
// components or behind others; one with no source counts for nothing.
TEST(SoundPlayer, CapCountsEverySoundingObjectOfTheTagWhereverItsSourceIs) {
  for (bool 源在后 : {false, true}) {
    SCOPED_TRACE(源在后 ? "source behind another component" : "source first");
    音场 f;
    for (int i = 0; i < 7; ++i) 输出::输出_音效(f.声("音效_咬"));
    Object* 无源 = f.w.create("无源");
    无源->set_tag("音效");
    无源->add_component<SortingGroup>();
    Object* o = f.w.create("手放");
    o->set_tag("音效");
    if (源在后) o->add_component<SortingGroup>();
    auto* src = o->add_component<AudioSource>();
    src->clip = f.声("音效_咬");
    src->play();
    ASSERT_EQ(f.w.audio().playing_count("音效_咬"), 8);
    输出::输出_音效(f.声("音效_咬"));  // the ninth: refused
    EXPECT_EQ(f.w.audio().playing_count("音效_咬"), 8);
    src->stop();
    输出::输出_音效(f.声("音效_咬"));  // room again
    EXPECT_EQ(f.w.audio().playing_count("音效_咬"), 8);
  }
}

TEST(SoundPlayer, NothingForAMissingClipOrAnEmptyList) {
  音场 f;
  uint64_t before = f.w.random().state();
  输出::输出_音效(ClipRef{});
  输出_随机音效(ClipList{});
  输出_随机音效(f.w, {});
  EXPECT_TRUE(f.w.find_all_with_tag("音效").empty());
  EXPECT_EQ(f.w.random().state(), before);  // an empty list draws no number
  f.w.step();
}

TEST(SoundPlayer, RandomClipComesFromTheListThroughTheGameGenerator) {
  音场 f;
  ClipList list{f.声("音效_咬"), f.声("音效_射"), f.声("音效_爆")};
  std::map<std::string, int> seen;
  for (int i = 0; i < 60; ++i) {
    uint64_t before = f.w.random().state();
    输出_随机音效(list);
    EXPECT_NE(f.w.random().state(), before);
    auto srcs = f.音效源();
    ASSERT_EQ(srcs.size(), 1u);  // exactly one sound per call
    ++seen[srcs[0]->clip.name];
    f.w.run_frames(40);  // let it end so the next call is alone
  }
  EXPECT_EQ(seen.size(), 3u);  // every index of [0, 3) is drawn, none beyond
  for (auto& [name, n] : seen) EXPECT_GT(n, 5) << name;
}

}  // namespace
}  // namespace lb
