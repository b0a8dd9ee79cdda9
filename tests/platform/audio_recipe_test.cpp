// Sound recipes and scores as content: every fault is refused naming its file, its object and
// its key; the rendering is the same every time and does what the recipe's numbers say.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio_recipe.h"
#include "platform/audio_score.h"
#include "platform/content.h"

namespace lb {
namespace {

namespace fs = std::filesystem;

// Library shared by the clip rows and the folder test. `pop_high` overrides only `freq`, so a
// check of its `slide` shows that inheritance works. `sustain` plus `decay` makes 0.09 s, the
// length the tests below expect for a clip that gives none.
const char* const kLibrary = R"({
  "pop": {"wave": "sine", "freq": 500, "slide": -4, "sustain": 0.01, "decay": 0.08},
  "pop_high": {"extends": "pop", "freq": 1000}
})";

// The first fault of adding a recipe file and then a clips file, or "" when both are fine.
std::string fault_of(const std::string& recipes, const std::string& clips) {
  auto c = Content::empty();
  try {
    // Recipes go in first, since the clips refer to them by name. A fault here throws before the
    // clips are added, so the rows about recipes pass "{}" for them. An exception other than
    // ContentError is not turned into text and escapes to the test.
    c->add_sound_recipes_json("sounds/recipes/kinds.json", Json::parse(recipes));
    c->add_sounds_json("sounds/family.json", Json::parse(clips));
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(SoundRecipeCheck, RefusesEveryFaultNamingTheFileTheObjectAndTheKey) {
  // `recipes` and `clips` are whole file texts, and `says` is a fragment of the expected message.
  // Some rows pin the file as well as the object and key; the circle row pins just the key,
  // leaving open which of the two recipes is blamed.
  struct Case {
    const char* what;
    std::string recipes, clips;
    const char* says;
  } cases[] = {
      {"unknown wave", R"({"r": {"wave": "buzz"}})", "{}", "sounds/recipes/kinds.json: r: 'wave': expected square"},
      {"frequency too high", R"({"r": {"freq": 30000}})", "{}", "kinds.json: r: 'freq': expected a number from 20 to 12000"},
      {"negative attack", R"({"r": {"attack": -0.1}})", "{}", "r: 'attack': expected a number from 0"},
      {"duty past the period", R"({"r": {"duty": 1.5}})", "{}", "r: 'duty':"},
      {"resonance that would ring forever", R"({"r": {"resonance": 1}})", "{}", "r: 'resonance':"},
      {"arpeggio step out of range", R"({"r": {"arpeggio": [0, 60]}})", "{}", "r: 'arpeggio[1]': expected a number from -48 to 48"},
      {"misspelt key", R"({"r": {"frequency": 400}})", "{}", "r: 'frequency': unknown key"},
      {"wrong type", R"({"r": {"repeat_envelope": 1}})", "{}", "r: 'repeat_envelope': expected true or false"},
      {"an envelope too short to hear", R"({"r": {"sustain": 0, "decay": 0.001}})", "{}", "r: 'decay': attack, sustain and decay add up to under 5 ms"},
      {"extends nothing", R"({"r": {"extends": "nowhere"}})", "{}", "r: 'extends': no recipe named 'nowhere'"},
      {"extends in a circle", R"({"a": {"extends": "b"}, "b": {"extends": "a"}})", "{}", "'extends':"},
      {"a clip naming no recipe of the library", kLibrary, R"({"音效_x": {"length": 0.2, "recipe": "bang"}})",
       "sounds/family.json: 音效_x: 'recipe': no recipe named 'bang'"},
      {"a clip's own recipe out of range", kLibrary, R"({"音效_x": {"recipe": {"extends": "pop", "volume": 2}}})",
       "sounds/family.json: 音效_x: 'recipe.volume': expected a number from 0 to 1"},
      {"a pitch out of range", kLibrary, R"({"音效_x": {"recipe": "pop", "pitch": 40}})", "音效_x: 'pitch': expected a number from -36 to 36"},
      {"a pitch without a recipe", kLibrary, R"({"音效_x": {"file": "", "pitch": 2}})", "音效_x: 'pitch': a pitch moves a recipe"},
      {"a repeating recipe without a length", R"({"r": {"repeat": 0.1, "repeat_envelope": true}})", R"({"音效_x": {"recipe": "r"}})",
       "音效_x: 'length': a recipe that repeats its envelope needs the clip's length"},
      {"a score that is missing", kLibrary, R"({"音乐_x": {"score": "none"}})", "音乐_x: 'score': no score named 'none'"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string fault = fault_of(c.recipes, c.clips);
    // Input that is wrongly accepted gives "", which contains none of the fragments, so a check
    // that stops firing fails here as well as one that words its message differently.
    EXPECT_NE(fault.find(c.says), std::string::npos) << fault;
  }
  // What the library holds reaches the clips: extended values, the clip's pitch, its length.
  auto c = Content::empty();
  c->add_sound_recipes_json("kinds.json", Json::parse(kLibrary));
  c->add_sounds_json("family.json", Json::parse(R"({"音效_a": {"recipe": "pop_high", "pitch": -3},
                                                  "音效_b": {"length": 0.5, "recipe": {"extends": "pop", "decay": 0.3}}})"));
  const ClipInfo* a = c->find_clip("音效_a");
  // ASSERT, because the lines below dereference both the clip and its recipe.
  ASSERT_TRUE(a && a->recipe);
  EXPECT_EQ(a->recipe->freq, 1000);
  EXPECT_EQ(a->recipe->slide, -4);
  // The pitch stays on the clip: the recipe's frequency above is still 1000, not lowered by three
  // semitones.
  EXPECT_EQ(a->pitch, -3);
  EXPECT_FLOAT_EQ(a->length, 0.09f);  // the recipe's own length when the clip gives none
  const ClipInfo* b = c->find_clip("音效_b");
  ASSERT_TRUE(b && b->recipe);
  EXPECT_FLOAT_EQ(b->recipe->decay, 0.3f);
  // A length the clip gives wins over the recipe's own, which would be 0.01 + 0.3 = 0.31 s here.
  EXPECT_EQ(b->length, 0.5f);
}

// A content folder on disk for one test, removed when the object goes out of scope. The process id
// keeps test processes running side by side out of each other's folder, and the tag separates
// folders within one process.
struct TempContent {
  fs::path dir;
  explicit TempContent(const std::string& tag) : dir(fs::temp_directory_path() / ("lb_sounds_" + std::to_string(getpid()) + "_" + tag)) {
    // Clears what an earlier run that ended without its destructor may have left under the same
    // name; stale files would otherwise be loaded along with the new ones.
    fs::remove_all(dir);
    // The subfolders must exist before `write`, as ofstream creates files but not folders.
    fs::create_directories(dir / "sounds" / "recipes");
    fs::create_directories(dir / "sounds" / "scores");
  }
  ~TempContent() { fs::remove_all(dir); }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and
  // can be loaded straight after.
  void write(const std::string& rel, const std::string& text) const { std::ofstream(dir / rel) << text; }
};

TEST(SoundRecipeCheck, AContentFolderRefusesAClipThatNamesNoRecipe) {
  TempContent t("folder");
  t.write("sounds/recipes/kinds.json", kLibrary);
  t.write("sounds/recorded.wav", "RIFF");
  // One clip with a recipe, one with neither recipe nor file, one with a recording. Just the
  // middle one may be reported; the four bytes written as the recording are enough for the third
  // to pass.
  t.write("sounds/family.json", R"({"音效_有": {"recipe": "pop"}, "音效_无": {"length": 0.2}, "音效_录": {"file": "recorded.wav"}})");
  std::vector<std::string> errors;
  // Faults are gathered in `errors` instead of thrown, so the test can also show that the two good
  // clips add none of their own.
  Content::load_collecting(t.dir, errors);
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
  EXPECT_NE(errors[0].find("family.json: 音效_无: 'recipe': missing"), std::string::npos) << errors[0];
}

TEST(ScoreCheck, RefusesBarsThatDoNotAddUpAndNotesItCannotPlay) {
  auto fault = [](const std::string& score) -> std::string {
    auto c = Content::empty();
    try {
      c->add_score_json("sounds/scores/tune.json", "tune", Json::parse(score));
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  };
  // Ends in a comma so that a row can go on with its patterns or tracks. It sets no
  // `beats_per_bar`, and the rows count on four. A note without a length takes the one before it:
  // "c4:1 d4 e4" makes 3 beats, "c4:2 d4 e4" makes 6.
  const std::string head = R"("tempo": 120, "key": "c major", )";
  struct Case {
    const char* what;
    std::string score;
    const char* says;
  } cases[] = {
      {"a short bar", "{" + head + R"("tracks": [{"name": "lead", "program": 0, "notes": "c4:1 d4 e4 | c4:4 |"}]})",
       "tune.json: track 'lead': 'notes': bar 1 holds 3 beats, not 4"},
      {"a bar running over", "{" + head + R"("tracks": [{"name": "lead", "program": 0, "notes": "c4:2 d4 e4 |"}]})", "bar 1 holds more than 4 beats"},
      {"no such note", "{" + head + R"("tracks": [{"name": "lead", "program": 0, "notes": "h4:4 |"}]})", "'notes': bar 1: 'h4' is no note"},
      {"no such drum", "{" + head + R"("tracks": [{"name": "kit", "drums": true, "notes": "cowbel:4 |"}]})", "'cowbel' is no drum"},
      {"an empty note in a chord", "{" + head + R"("tracks": [{"name": "lead", "program": 0, "notes": "c4++e4:4 |"}]})",
       "'notes': bar 1: '' is no note"},
      {"no length", "{" + head + R"("tracks": [{"name": "lead", "program": 0, "notes": "c4:x c4:4 |"}]})", "has no length in beats"},
      {"tracks of two lengths", "{" + head + R"("tracks": [{"name": "a", "program": 0, "notes": "c4:4 | c4:4 |"},
                                                          {"name": "b", "program": 0, "notes": "c4:4 |"}]})",
       "track 'b': 'notes': lasts 4 beats, but track 'a' lasts 8"},
      {"a program past the set", "{" + head + R"("tracks": [{"name": "lead", "program": 128, "notes": "c4:4 |"}]})", "track 'lead': 'program':"},
      {"an unknown pattern", "{" + head + R"("tracks": [{"name": "lead", "program": 0, "play": ["A"]}]})", "'play[0]': no pattern named 'A'"},
      {"a broken pattern", "{" + head + R"("patterns": {"A": "c4:3 |"}, "tracks": [{"name": "lead", "program": 0, "play": ["A*2"]}]})",
       "'play[0] (pattern 'A')': bar 1 holds 3 beats"},
      {"a key without a mode", R"({"tempo": 120, "key": "c", "tracks": [{"name": "lead", "program": 0, "notes": "c4:4 |"}]})", "'key': expected a tonic and a mode"},
      {"a tempo too slow", R"({"tempo": 5, "key": "c major", "tracks": [{"name": "lead", "program": 0, "notes": "c4:4 |"}]})", "'tempo':"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string f = fault(c.score);
    EXPECT_NE(f.find(c.says), std::string::npos) << f;
  }
}

TEST(ScoreCheck, ReadsNotesChordsTiesAndPatternsIntoBeats) {
  std::vector<ContentError> found;
  // In pattern A the rest takes the 1/2 before it, so the first bar is 1 + 1/2 + 1/2 + 1 = 3
  // beats. Played twice, its two bars make four, and the kit is written out to the same 12 beats
  // because tracks of different lengths are refused.
  auto s = read_score(Json::parse(R"({"tempo": 90, "beats_per_bar": 3, "key": "d dorian",
      "patterns": {"A": "d4+f4:1 a4:1/2 r g4:1~ | g4:1 bb3:2! |"},
      "tracks": [{"name": "lead", "program": 40, "velocity": 80, "play": ["A*2"]},
                 {"name": "kit", "drums": true, "notes": "kick+hat:3 | r:3 | snare:3/2 hat:3/2 | r:3 |"}]})"),
      "tune.json", "tune", Problems(&found));
  ASSERT_TRUE(s) << (found.empty() ? "" : found[0].what());
  EXPECT_EQ(s->bars, 4);
  EXPECT_DOUBLE_EQ(s->seconds(), 12 * 60.0 / 90);
  // Pitch classes counted from c = 0 and listed from the tonic d = 2, so the last one wraps round
  // to 0.
  EXPECT_EQ(s->scale(), (std::vector<int>{2, 4, 5, 7, 9, 11, 0}));
  const auto& lead = s->tracks[0].notes;
  // Per pass: d4, f4, a4, g4 (tied over the bar line: one note of two beats), bb3 accented.
  ASSERT_EQ(lead.size(), 10u);
  EXPECT_EQ(lead[0].key, 62);
  EXPECT_EQ(lead[1].key, 65);
  EXPECT_DOUBLE_EQ(lead[2].start, 1);
  EXPECT_EQ(lead[3].key, 67);
  // The chord takes one beat, a4 a half and the rest a half, so g4 starts at 2. The rest leaves no
  // note but still moves time on.
  EXPECT_DOUBLE_EQ(lead[3].start, 2);
  EXPECT_DOUBLE_EQ(lead[3].length, 2);
  EXPECT_EQ(lead[4].key, 58);
  // The "!" lifts the track's velocity of 80 to 105.
  EXPECT_EQ(lead[4].velocity, 105);
  EXPECT_DOUBLE_EQ(lead[5].start, 6);  // the second pass of the pattern
  const auto& kit = s->tracks[1].notes;
  ASSERT_EQ(kit.size(), 4u);
  EXPECT_EQ(kit[0].key, drum_key("kick"));
  // The third bar starts at beat 6 and the snare lasts 3/2, which puts the hat at 7.5.
  EXPECT_DOUBLE_EQ(kit[3].start, 7.5);
}

// Upward zero crossings per second over [from, to) seconds.
double crossings(const std::vector<float>& s, double from, double to, int rate) {
  int n = 0;
  size_t a = size_t(from * rate), b = std::min(s.size(), size_t(to * rate));
  // Starting at a + 1 keeps s[i - 1] inside the window. Zero counts as the upper side, so a wave
  // that lands exactly on it is counted once.
  for (size_t i = a + 1; i < b; ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n / (to - from);
}

TEST(SoundRender, IsTheSameEveryTimeAndFollowsTheRecipe) {
  SoundRecipe noisy;
  noisy.wave = SoundWave::noise;
  noisy.freq = 3000;
  noisy.lowpass = 2000;
  noisy.sustain = 0.1f;
  noisy.decay = 0.1f;
  std::vector<float> a = render_sound(noisy, 0.25f), b = render_sound(noisy, 0.25f);
  // Rounded to the nearest sample at 44100 a second: 11025 here.
  ASSERT_EQ(a.size(), size_t(0.25 * 44100 + 0.5));
  EXPECT_EQ(a, b);
  SoundRecipe other_seed = noisy;
  other_seed.seed = 7;
  EXPECT_NE(render_sound(other_seed, 0.25f), a);

  // A plain tone: its pitch, an octave up by the clip's pitch, a slide that falls.
  SoundRecipe tone;
  tone.wave = SoundWave::sine;
  tone.freq = 400;
  tone.sustain = 0.4f;
  tone.decay = 0.05f;
  // The window lies inside the 0.4 s sustain, clear of the decay. Over 0.3 s one crossing more or
  // less shifts the result by about 3.3, hence the tolerance.
  EXPECT_NEAR(crossings(render_sound(tone, 0.5f), 0.05, 0.35, 44100), 400, 8);
  EXPECT_NEAR(crossings(render_sound(tone, 0.5f, 12), 0.05, 0.35, 44100), 800, 12);
  SoundRecipe falling = tone;
  falling.slide = -4;
  std::vector<float> f = render_sound(falling, 0.5f);
  // Windows of 0.1 s resolve no finer than 10 crossings a second, so this asks for a clear fall
  // rather than an exact ratio.
  EXPECT_GT(crossings(f, 0.0, 0.1, 44100), 1.8 * crossings(f, 0.3, 0.4, 44100));
  SoundRecipe stepped = tone;
  stepped.arpeggio = {0, 12};
  stepped.arp_step = 0.2f;
  std::vector<float> st = render_sound(stepped, 0.5f);
  // The second step begins at 0.2 s; both windows keep clear of that change. Twelve semitones
  // double the pitch, and taking the ratio leaves the base frequency out of it.
  EXPECT_NEAR(crossings(st, 0.25, 0.4, 44100) / crossings(st, 0.02, 0.18, 44100), 2.0, 0.1);

  // An envelope longer than its clip is squeezed in: it still ends in silence.
  SoundRecipe longer = tone;
  // Two seconds of envelope for a clip of 0.3 s.
  longer.sustain = 1;
  longer.decay = 1;
  std::vector<float> sq = render_sound(longer, 0.3f);
  ASSERT_EQ(sq.size(), size_t(0.3 * 44100 + 0.5));
  float peak = 0, end = 0;
  for (float v : sq) peak = std::max(peak, std::fabs(v));
  // The last 200 samples are about 4.5 ms. Measuring them against the peak keeps the check
  // independent of overall loudness.
  for (size_t i = sq.size() - 200; i < sq.size(); ++i) end = std::max(end, std::fabs(sq[i]));
  EXPECT_GT(peak, 0.3f);
  EXPECT_LT(end, peak * 0.02f);
}

TEST(SoundRender, ARepeatedEnvelopeStrikesOncePerPeriod) {
  SoundRecipe beeps;
  beeps.wave = SoundWave::square;
  beeps.freq = 600;
  // Each strike lasts 0.1 s of the 0.25 s period, leaving a quiet gap that tells it from the next;
  // one second holds four periods.
  beeps.sustain = 0.05f;
  beeps.decay = 0.05f;
  beeps.repeat = 0.25f;
  beeps.repeat_envelope = true;
  std::vector<float> s = render_sound(beeps, 1.0f);
  // Loud 10 ms windows, counted as they start.
  int strikes = 0;
  bool loud = false;
  // 441 samples are 10 ms, about six cycles at 600 Hz, so a window's peak does not depend on where
  // in the wave it begins.
  for (size_t w = 0; w + 441 <= s.size(); w += 441) {
    float m = 0;
    for (size_t i = w; i < w + 441; ++i) m = std::max(m, std::fabs(s[i]));
    // Counts the step from quiet to loud, so a strike spread over several windows counts once.
    if (m > 0.1f && !loud) ++strikes;
    loud = m > 0.1f;
  }
  EXPECT_EQ(strikes, 4);
}

}  // namespace
}  // namespace lb
