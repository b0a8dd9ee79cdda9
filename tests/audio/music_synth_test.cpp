// Rendering scores: the same every time whatever was rendered before, a loop that is exactly
// the piece played on and on, and the game's own synthesiser (said once) without the SoundFont.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio_music.h"
#include "platform/audio_score.h"

namespace lb {
namespace {

// Two bars whose last chord rings past the end, so the loop has a tail to carry over.
std::shared_ptr<const Score> tune(int program, float tempo = 120, int reverb = 40) {
  std::vector<ContentError> found;
  Json j = Json::parse(R"({"key": "c major", "tracks": [
      {"name": "keys", "program": 0, "notes": "c4+e4+g4:1 d4:1/2 e4 f4:1 g4 | a4:1 g4 c5+e5+g5:2 |"},
      {"name": "kit", "drums": true, "notes": "kick+hat:1/2 hat snare hat kick hat snare crash | kick:4 |"}]})");
  j["tempo"] = tempo;
  j["tracks"][0]["program"] = program;
  for (auto& t : j["tracks"]) t["reverb"] = reverb;
  j["tracks"][0]["gate"] = 1;  // the last chord holds to the end and dies away over the start
  auto s = read_score(j, "tune.json", "tune", Problems(&found));
  EXPECT_TRUE(s) << (found.empty() ? "" : found[0].what());
  return s;
}

// The same piece written out twice in a row.
Score twice(const Score& s) {
  Score d = s;
  d.bars *= 2;
  for (auto& t : d.tracks) {
    size_t n = t.notes.size();
    for (size_t i = 0; i < n; ++i) {
      ScoreNote again = t.notes[i];
      again.start += s.beats();
      t.notes.push_back(again);
    }
  }
  return d;
}

const char* const kNoSoundFont = "/nonexistent/no.sf2";

TEST(MusicSynth, WithoutTheSoundFontItPlaysOnItsOwnSynthAndSaysSoOnce) {
  std::vector<std::string> said;
  MusicSynth synth(kNoSoundFont, [&](const std::string& m) { said.push_back(m); });
  EXPECT_FALSE(synth.has_soundfont());
  auto s = tune(0);
  MusicPcm a, b;
  ASSERT_TRUE(synth.render(*s, a, 22050));
  ASSERT_TRUE(synth.render(*tune(40), b, 22050));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(kNoSoundFont), std::string::npos);
  EXPECT_NE(said[0].find("own"), std::string::npos);
  EXPECT_TRUE(a.own_synth && a.done);
  EXPECT_EQ(a.frames, size_t(std::llround(s->seconds() * 22050)));
  EXPECT_EQ(a.ready.load(), a.frames);
  double e = 0;
  for (int16_t v : a.body) e += double(v) * v;
  EXPECT_GT(e / double(a.body.size()), 1e4);  // well above silence
  EXPECT_NE(a.body, b.body);                 // the instrument is the program's
}

TEST(MusicSynth, TheLoopIsThePiecePlayedOnAndOn) {
  MusicSynth synth(kNoSoundFont, [](const std::string&) {});
  auto once = tune(0);
  Score two = twice(*once);
  MusicPcm one, pair;
  ASSERT_TRUE(synth.render(*once, one, 22050));
  ASSERT_TRUE(synth.render(two, pair, 22050));
  ASSERT_EQ(pair.frames, 2 * one.frames);
  // The tail rings on: without laying it over the start the loop would jump there.
  int tail_peak = 0;
  for (size_t i = 0; i < 2 * 2205; ++i) tail_peak = std::max(tail_peak, std::abs(int(one.tail[i])));
  EXPECT_GT(tail_peak, 300);
  // The looped pass is the second pass of the piece played twice (to the rounding of a sample).
  std::vector<int16_t> loop = one.looped();
  int worst = 0;
  for (size_t i = 0; i < loop.size(); ++i) worst = std::max(worst, std::abs(int(loop[i]) - int(pair.body[one.frames * 2 + i])));
  EXPECT_LE(worst, 2);
  // A player's later passes carry the tail; the first starts from silence.
  int16_t l1, r1, l2, r2;
  one.frame(10, false, l1, r1);
  one.frame(10, true, l2, r2);
  EXPECT_EQ(l1, one.body[20]);
  EXPECT_EQ(l2, loop[20]);
}

TEST(MusicSynth, WithTheSoundFontAPieceSoundsTheSameWhateverCameBefore) {
  if (!std::filesystem::is_regular_file(MusicSynth::default_soundfont())) GTEST_SKIP() << "needs timgm6mb-soundfont";
  MusicSynth synth;
  ASSERT_TRUE(synth.has_soundfont());
  auto a = tune(0), b = tune(56, 90);
  MusicPcm first, other, again, fresh;
  ASSERT_TRUE(synth.render(*a, first, 22050));
  ASSERT_TRUE(synth.render(*b, other, 22050));
  ASSERT_TRUE(synth.render(*a, again, 22050));
  MusicSynth second;
  ASSERT_TRUE(second.render(*a, fresh, 22050));
  EXPECT_FALSE(first.own_synth);
  EXPECT_EQ(first.body, again.body);
  EXPECT_EQ(first.tail, again.tail);
  EXPECT_EQ(first.body, fresh.body);
  EXPECT_NE(first.body, other.body);
  // Over the seam the loop is the piece played on: its first tenth of a second sounds as the start
  // of the second of two passes in a row. At 105 beats a minute the piece is a whole number of the
  // synthesiser's 64-frame blocks, so both passes meet their notes on the same block edges; and it
  // is dry, since the reverb's own slow wavering differs from one moment to the next. (Later in a
  // note the two drift apart a little: the synthesiser's voices are not quite alike twice.)
  auto c = tune(48, 105, 0);
  MusicPcm one, pair;
  ASSERT_TRUE(synth.render(*c, one, 22050));
  ASSERT_TRUE(synth.render(twice(*c), pair, 22050));
  ASSERT_EQ(one.frames % 64, 0u);
  std::vector<int16_t> loop = one.looped(), naive = one.body;

  auto off_by = [&](const std::vector<int16_t>& v) {
    double d = 0, e = 0;
    for (size_t i = 0; i < 2 * 2205; ++i) {
      double want = pair.body[one.frames * 2 + i];
      d += (v[i] - want) * (v[i] - want);
      e += want * want;
    }
    return std::sqrt(d / e);
  };
  EXPECT_LT(off_by(loop), 0.1) << off_by(naive);
  EXPECT_GT(off_by(naive), 0.3) << off_by(loop);  // what a loop without the tail would miss
  // A cancelled render stops early and says so.
  std::atomic<bool> cancel{true};
  MusicPcm stopped;
  EXPECT_FALSE(synth.render(*a, stopped, 22050, &cancel));
  EXPECT_FALSE(stopped.done);
}

}  // namespace
}  // namespace lb
