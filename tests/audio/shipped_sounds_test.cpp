// The shipped sound, measured on the rendered signals: every clip is made from a recipe of its
// kind, the kinds sound as designed, and every piece of music is long, loops without a click and
// keeps to its character (the day, night and boss pieces differ in tempo, mode and instruments).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio_music.h"
#include "platform/audio_recipe.h"
#include "platform/audio_score.h"
#include "platform/content.h"

namespace lb {
namespace {

constexpr int kRate = 44100;

const Content& shipped() {
  static std::shared_ptr<Content> c = Content::load(std::filesystem::path(LB_TEST_DIR) / ".." / "content");
  return *c;
}

std::vector<float> render(const ClipInfo& c) { return render_sound(*c.recipe, c.length, c.pitch, kRate); }

bool of_kind(const ClipInfo& c, const std::string& prefix) {
  return c.recipe && c.recipe->name.rfind(prefix, 0) == 0;
}

// A second-order Butterworth low-pass, run twice: the energy below `cutoff` Hz.
double energy_below(const std::vector<float>& s, double cutoff) {
  const double w = std::tan(3.14159265358979 * cutoff / kRate), n = 1 / (1 + std::sqrt(2.0) * w + w * w);
  const double b0 = w * w * n, b1 = 2 * b0, a1 = 2 * (w * w - 1) * n, a2 = (1 - std::sqrt(2.0) * w + w * w) * n;
  std::vector<double> x(s.begin(), s.end());
  for (int pass = 0; pass < 2; ++pass) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
      double y = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = v, y2 = y1, y1 = y;
      v = y;
    }
  }
  double e = 0;
  for (double v : x) e += v * v;
  return e;
}

double energy(const std::vector<float>& s) {
  double e = 0;
  for (float v : s) e += double(v) * v;
  return e;
}

// Seconds from the first to the last sample within 40 dB of the peak.
double audible_seconds(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  size_t first = s.size(), last = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (std::fabs(s[i]) > peak * 0.01f) first = std::min(first, i), last = i;
  return first > last ? 0 : double(last - first) / kRate;
}

double crossings_per_second(const std::vector<float>& s, double from, double to) {
  int n = 0;
  for (size_t i = size_t(from * kRate) + 1; i < std::min(s.size(), size_t(to * kRate)); ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n / (to - from);
}

TEST(ShippedSounds, EveryClipIsMadeFromItsKindAndRendersTheSameTwice) {
  int effects = 0, pieces = 0;
  for (const ClipInfo* c : shipped().clips()) {
    SCOPED_TRACE(c->name);
    if (c->score) {
      ++pieces;
      continue;
    }
    // A kind from the library (never the blip of clips without one), rendered exactly alike.
    ASSERT_TRUE(c->recipe);
    EXPECT_FALSE(c->recipe->name.empty());
    std::vector<float> s = render(*c);
    EXPECT_EQ(s, render(*c));
    EXPECT_GT(energy(s), 1e-3);
    ++effects;
  }
  EXPECT_GT(effects, 150);
  EXPECT_EQ(pieces, 7);
}

TEST(ShippedSounds, TheKindsDifferAsDesigned) {
  double shot_low_most = 0, shot_share_most = 0, blast_low_least = 1e9, blast_share_least = 1;
  int shots = 0, blasts = 0;
  for (const ClipInfo* c : shipped().clips()) {
    if (!of_kind(*c, "射击") && !of_kind(*c, "爆炸")) continue;
    SCOPED_TRACE(c->name);
    std::vector<float> s = render(*c);
    double low = energy_below(s, 200), share = low / energy(s);
    if (of_kind(*c, "射击")) {
      ++shots;
      EXPECT_LT(audible_seconds(s), 0.25);  // a shot pops and is gone
      shot_low_most = std::max(shot_low_most, low);
      shot_share_most = std::max(shot_share_most, share);
    } else {
      ++blasts;
      EXPECT_GT(audible_seconds(s), 0.4);  // a blast has a long tail
      blast_low_least = std::min(blast_low_least, low);
      blast_share_least = std::min(blast_share_least, share);
    }
  }
  ASSERT_GT(shots, 10);
  ASSERT_GT(blasts, 5);
  // The quietest blast has more energy below 200 Hz than the boomiest shot, in all and in share.
  EXPECT_GT(blast_low_least, 3 * shot_low_most);
  EXPECT_GT(blast_share_least, 2 * shot_share_most);

  // The sun's chime climbs: every step of it higher than the one before.
  const ClipInfo* sun = shipped().find_clip("音效_拾取阳光");
  ASSERT_TRUE(sun && of_kind(*sun, "阳光"));
  std::vector<float> s = render(*sun);
  double step = sun->recipe->arp_step;
  double last = 0;
  for (size_t i = 0; i < sun->recipe->arpeggio.size(); ++i) {
    double f = crossings_per_second(s, i * step + 0.005, (i + 1) * step - 0.005);
    EXPECT_GT(f, last * 1.1) << "step " << i;
    last = f;
  }
}

// ---- music ----

struct Piece {
  const char* clip;
  const char* character;  // day, night or boss
};
const Piece kPieces[] = {{"音乐_主菜单", "menu"},         {"音乐_前院白天", "day"},  {"音乐_后院白天", "day"},
                         {"音乐_郊外白天", "day"},        {"音乐_前院黑夜", "night"}, {"音乐_郊外黑夜", "night"},
                         {"音乐_Boss", "boss"}};

const Score& score_of(const char* clip) {
  const ClipInfo* c = shipped().find_clip(clip);
  EXPECT_TRUE(c && c->score) << clip;
  static Score none;
  return c && c->score ? *c->score : none;
}

TEST(ShippedMusic, DayNightAndBossDifferInTempoModeAndInstruments) {
  std::map<std::string, std::vector<const Score*>> by;
  for (auto& p : kPieces) by[p.character].push_back(&score_of(p.clip));
  auto tempo = [&](const char* k, bool fastest) {
    float t = fastest ? 0 : 1000;
    for (auto* s : by[k]) t = fastest ? std::max(t, s->tempo) : std::min(t, s->tempo);
    return t;
  };
  // Night slow, day lively, the boss fastest of all, with room between them.
  EXPECT_LT(tempo("night", true) * 1.2f, tempo("day", false));
  EXPECT_LT(tempo("day", true) * 1.15f, tempo("boss", false));
  const std::map<std::string, std::set<std::string>> modes = {
      {"day", {"major", "lydian", "mixolydian"}}, {"night", {"minor", "dorian"}}, {"boss", {"phrygian", "harmonic_minor"}}};
  std::map<std::string, std::set<int>> programs;
  for (auto& [character, scores] : by)
    for (const Score* s : scores) {
      SCOPED_TRACE(s->name);
      if (modes.count(character)) EXPECT_TRUE(modes.at(character).count(s->mode)) << s->mode;
      // The notes keep to the key they declare: nine in ten beats of pitched notes at least.
      std::vector<int> scale = s->scale();
      double in = 0, all = 0;
      for (auto& t : s->tracks) {
        if (t.drums) continue;
        programs[character].insert(t.program);
        for (auto& n : t.notes) {
          all += n.length;
          if (std::find(scale.begin(), scale.end(), n.key % 12) != scale.end()) in += n.length;
        }
      }
      EXPECT_GT(in, 0.9 * all);
      EXPECT_GT(s->seconds(), 30.0);
    }
  // No instrument of one character plays in another.
  for (const char* a : {"day", "night", "boss"})
    for (const char* b : {"day", "night", "boss"}) {
      if (std::string(a) >= b) continue;
      std::vector<int> shared;
      std::set_intersection(programs[a].begin(), programs[a].end(), programs[b].begin(), programs[b].end(), std::back_inserter(shared));
      EXPECT_TRUE(shared.empty()) << a << " and " << b << " share program " << shared.front();
    }
}

bool have_soundfont() { return std::filesystem::is_regular_file(MusicSynth::default_soundfont()); }

// One channel of the looped piece at 22.05 kHz, rendered once per piece for the loop checks.
class ShippedMusicLoop : public ::testing::TestWithParam<Piece> {};

TEST_P(ShippedMusicLoop, RunsOnFromItsEndIntoItsStartWithoutAGapOrAClick) {
  if (!have_soundfont()) GTEST_SKIP() << "needs timgm6mb-soundfont (scripts/install-deps)";
  const Score& score = score_of(GetParam().clip);
  MusicSynth synth;
  MusicPcm pcm;
  ASSERT_TRUE(synth.render(score, pcm, 22050));
  ASSERT_FALSE(pcm.own_synth);
  EXPECT_NEAR(double(pcm.frames) / 22050, score.seconds(), 0.001);
  std::vector<int16_t> loop = pcm.looped();
  for (int ch = 0; ch < 2; ++ch) {
    SCOPED_TRACE(ch ? "right" : "left");
    std::vector<double> x;
    for (size_t i = size_t(ch); i < loop.size(); i += 2) x.push_back(loop[i] / 32768.0);
    const size_t n = x.size();
    auto rms = [&](size_t from, size_t count) {
      double e = 0;
      for (size_t i = from; i < from + count; ++i) e += x[i % n] * x[i % n];
      return std::sqrt(e / double(count));
    };
    double whole = rms(0, n);
    ASSERT_GT(whole, 0.01);
    // No gap: the last and the first quarter second are as much music as the rest.
    EXPECT_GT(rms(n - 5512, 5512), 0.15 * whole);
    EXPECT_GT(rms(0, 5512), 0.15 * whole);
    // No click: the step from the last sample to the first is no larger than the steps around it.
    double around = 0;
    for (size_t k = 1; k <= 44; ++k) {
      around = std::max(around, std::fabs(x[n - k] - x[n - k - 1]));
      around = std::max(around, std::fabs(x[k] - x[k - 1]));
    }
    EXPECT_LE(std::fabs(x[0] - x[n - 1]), 2 * around + 1e-3);
  }
}

std::string ascii_name(const ::testing::TestParamInfo<Piece>& info) {
  std::string n = score_of(info.param.clip).name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}
INSTANTIATE_TEST_SUITE_P(EveryPiece, ShippedMusicLoop, ::testing::ValuesIn(kPieces), ascii_name);

}  // namespace
}  // namespace lb
