/*
 * Turns a recipe's numbers into mono samples and reads recipes from JSON with faults reported by
 * file, object and key. Rendering runs one loop per sample: pitch and filter settings are
 * refreshed at a slower control rate, then a phase drives the wave, which passes through noise,
 * filters, envelope and a closing fade. The library works in two stages: files are gathered as raw
 * JSON, then resolving follows "extends" links depth first and keeps finished recipes as shared
 * constants. Lookups and inline recipes see only what has been resolved, so adding and resolving
 * must come first.
 */
#include "platform/audio_recipe.h"

#include <algorithm>
#include <cmath>

namespace lb {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small generator of our own, so the noise is the same on every platform.
struct NoiseSource {
  // The state moves by a fixed step and the mixing below works on a copy, so the sequence depends
  // on the seed alone. The top 53 bits fill a double exactly; scaled by 2/2^53 they span 0 to just
  // under 2, then shift down by 1.
  uint64_t s;
  explicit NoiseSource(uint32_t seed) : s(0x9E3779B97F4A7C15ull ^ (uint64_t(seed) * 0xD1B54A32D192ED03ull)) {}
  double next() {  // uniform in [-1, 1)
    s += 0x9E3779B97F4A7C15ull;
    uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }
};

// Rounds the corners of a jump in a wave of phase t (0..1) and step dt, so high notes
// do not fold back into whistles below them.
double blep(double t, double dt) {
  // Just after the wrap the correction climbs from -1 to 0, and just before it from 0 to 1. Added
  // to an upward jump from -1 to 1, it makes both sides meet at 0; a downward jump needs it
  // subtracted.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0;
}

// The resonant low-pass (a state-variable filter that stays stable at any cutoff).
struct LowPass {
  double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0;
  void tune(double cutoff, double resonance, double rate) {
    // The tangent runs to infinity at half the sample rate, so the cutoff is held to 0.45 of it.
    // Resonance lowers the damping k: 0 gives 2, 0.95 gives 0.1, and 1 would leave no damping at
    // all.
    double g = std::tan(kPi * std::clamp(cutoff, 1.0, rate * 0.45) / rate);
    double k = 2.0 - 2.0 * resonance;
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  // ic1 and ic2 carry the filter's memory from sample to sample. Retuning leaves them alone, which
  // lets a sweep move the cutoff without a jump. Until tune() has run the coefficients are zero
  // and only silence comes out.
  double process(double x) {
    double v3 = x - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    return v2;
  }
};

// A one-pole filter that passes changes and lets a constant input die away, which is why it also
// serves to remove a steady offset.
struct HighPass {
  double x1 = 0, y1 = 0, a = 0;
  void tune(double cutoff, double rate) {
    double rc = 1.0 / (2 * kPi * std::max(cutoff, 1.0));
    a = rc / (rc + 1.0 / rate);
  }
  double process(double x) {
    y1 = a * (y1 + x - x1);
    x1 = x;
    return y1;
  }
};

// Envelope level at time t (seconds into its run).
double envelope(double t, double a, double s, double d, double punch) {
  // Zero-length stages are skipped by the strict comparisons, so none divides by zero. Punch lifts
  // the start of the hold: 0.5 jumps to 1.5 and sinks back to 1 by its end. Halfway through the
  // decay the level is 0.25.
  if (t < 0) return 0;
  if (t < a) return t / a;
  t -= a;
  if (t < s) return 1.0 + punch * (1.0 - t / s);
  t -= s;
  if (t < d) {
    double u = 1.0 - t / d;
    return u * u;  // falls fast, then a long soft tail
  }
  return 0;
}

// The order must match SoundWave, because the reader casts an index in this table to the enum.
const char* const kWaveNames[] = {"square", "saw", "sine", "triangle", "noise"};

}  // namespace

// Built on the first call and shared by reference afterwards.
const SoundRecipe& default_sound_recipe() {
  static const SoundRecipe r = [] {
    SoundRecipe d;
    d.name = "";
    d.wave = SoundWave::sine;
    d.freq = 660;
    d.sustain = 0.02f;
    d.decay = 0.06f;
    d.volume = 0.3f;
    return d;
  }();
  return r;
}

std::vector<float> render_sound(const SoundRecipe& r, float length, float pitch, int rate) {
  // Rounds to the nearest sample; a negative length counts as zero and gives an empty clip.
  size_t n = size_t(std::max(0.0, double(length)) * rate + 0.5);
  std::vector<float> out(n, 0.0f);
  if (n == 0 || rate <= 0) return out;
  const double fs = rate;
  // Timing of one envelope run: the whole clip, or one repeat period.
  double span = (r.repeat > 0 && r.repeat_envelope) ? std::min<double>(r.repeat, length) : double(length);
  // An attack of at least half a millisecond keeps the start from clicking. If the stages outlast
  // the span they shrink together: 0.1, 0.1 and 0.2 s in a 0.2 s span become 0.05, 0.05 and 0.1 s.
  double a = std::max(0.0005, double(r.attack)), s = r.sustain, d = r.decay;
  double total = a + s + d;
  if (total > span && total > 0) {
    double k = span / total;
    a *= k;
    s *= k;
    d *= k;
  }
  NoiseSource rng(r.seed);
  LowPass lp;
  HighPass hp, dc;
  // This draw comes before the loop's draws from the same generator. Adding, dropping or
  // reordering draws changes the samples of recipes that use noise.
  double phase = 0, held = rng.next();
  int half = 0;  // which half of the period the noise wave last drew in
  const double pitch_factor = std::pow(2.0, pitch / 12.0);
  // A square whose duty is not one half has a nonzero average; this 15 Hz high-pass takes it out
  // at the end of the chain.
  dc.tune(15.0, fs);
  // Slides, steps and filter sweeps move at a control rate (every 16 samples, a third of a
  // millisecond: too fast to hear as steps); the vibrato moves every sample, since at fast
  // rates it is the timbre.
  constexpr size_t kControl = 16;
  double f_base = r.freq;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / fs;
    // Slides, arpeggio, duty and filter sweeps follow the time within the repeat. The vibrato uses
    // t, and the phase and filter memories also run on across a repeat.
    double tr = r.repeat > 0 ? std::fmod(t, double(r.repeat)) : t;
    double te = (r.repeat > 0 && r.repeat_envelope) ? tr : t;
    double env = envelope(te, a, s, d, r.punch);

    if (i % kControl == 0) {
      // Pitch: the slide (stopping at its floor), then the arpeggio's step.
      f_base = r.freq * std::pow(2.0, r.slide * tr + 0.5 * r.slide_accel * tr * tr);
      // The floor applies before the arpeggio and the clip's pitch, so both can move the note past
      // it: a floor of 200 Hz played 12 semitones up stops at 400 Hz.
      if (r.freq_min > 0 && f_base < r.freq_min) f_base = r.freq_min;
      if (!r.arpeggio.empty()) {
        // Past the end of the list the last step is held. With steps of 0.05 s, a time of 0.12 s
        // picks index 2.
        size_t step = std::min(r.arpeggio.size() - 1, size_t(tr / std::max(1e-4, double(r.arp_step))));
        f_base *= std::pow(2.0, r.arpeggio[step] / 12.0);
      }
      f_base *= pitch_factor;
      if (r.lowpass > 0) lp.tune(r.lowpass * std::pow(2.0, r.lowpass_slide * tr), r.resonance, fs);
      if (r.highpass > 0) hp.tune(r.highpass * std::pow(2.0, r.highpass_slide * tr), fs);
    }
    double f = f_base;
    if (r.vibrato > 0 && r.vibrato_rate > 0) f *= std::exp2(r.vibrato / 12.0 * std::sin(2 * kPi * r.vibrato_rate * t));
    // Keeping dt at 0.45 or less stops the two correction windows around the wrap from
    // overlapping, and stops the phase from leaping over a whole half period, which the noise wave
    // counts on.
    f = std::clamp(f, 1.0, fs * 0.45);
    double dt = f / fs;

    double duty = std::clamp(double(r.duty) + r.duty_slide * tr, 0.05, 0.95);
    double v = 0;
    switch (r.wave) {
      case SoundWave::square: {
        // The phase shifted so that it wraps where the square falls, at phase == duty. The rise at
        // phase 0 adds its correction and the fall subtracts its own.
        double p2 = phase + 1.0 - duty;
        p2 -= std::floor(p2);
        v = (phase < duty ? 1.0 : -1.0) + blep(phase, dt) - blep(p2, dt);
        break;
      }
      case SoundWave::saw: v = 2.0 * phase - 1.0 - blep(phase, dt); break;
      case SoundWave::sine: v = std::sin(2 * kPi * phase); break;
      // Runs from -1 at phase 0 to 1 at the middle and back. It has corners but no jumps, so it
      // takes no correction.
      case SoundWave::triangle: v = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
      case SoundWave::noise: v = held; break;
    }
    if (r.noise > 0) v = v * (1.0 - r.noise) + rng.next() * r.noise;

    // Adding up steps, rather than computing phase from time, keeps the wave unbroken when the
    // frequency changes.
    phase += dt;
    if (phase >= 1.0) phase -= std::floor(phase);
    // The noise wave draws a new value every half period: its "pitch" is how coarse it is.
    int h = phase < 0.5 ? 0 : 1;
    if (r.wave == SoundWave::noise && h != half) held = rng.next();
    half = h;

    if (r.lowpass > 0) v = lp.process(v);
    if (r.highpass > 0) v = hp.process(v);
    // The envelope comes after the recipe's filters, so it also shapes their ringing.
    v = dc.process(v * env * r.volume);
    out[i] = float(std::clamp(v, -1.0, 1.0));
  }
  // A repeat cut short by the clip's end, or a filter still ringing, fades instead of clicking.
  size_t fade = std::min(n, size_t(0.004 * fs));
  // Walks back from the last sample, which is multiplied by 0. At 44100 Hz the fade covers 176
  // samples.
  for (size_t i = 0; i < fade; ++i) out[n - 1 - i] *= float(double(i) / double(fade));
  return out;
}

// Keys that are absent leave `out` as it was, which is how inherited values survive. Good keys are
// stored even when another is wrong, so on false the caller must discard `out`.
bool read_sound_recipe(const Json& j, const std::string& file, const std::string& object, const Problems& problems,
                       SoundRecipe& out, const std::string& key_prefix) {
  if (!j.is_object()) {
    // Drops the prefix's closing dot, so "recipe." is reported as "recipe".
    problems.add(ContentError(file, object, key_prefix.empty() ? "" : key_prefix.substr(0, key_prefix.size() - 1),
                              "expected a recipe {\"wave\", \"freq\", \"attack\", ...}"));
    return false;
  }
  bool ok = true;
  // Records the fault and lets reading go on, so one pass reports the faults of several keys.
  auto bad = [&](const std::string& key, const std::string& why) {
    problems.add(ContentError(file, object, key_prefix + key, why));
    ok = false;
  };
  auto num = [&](const char* key, float& dst, float lo, float hi) {
    auto it = j.find(key);
    if (it == j.end()) return;
    std::string why = check_number(*it, dst, lo, hi);
    if (!why.empty()) bad(key, why);
  };
  // A key read below must also be listed here, or recipes using it are refused as having an
  // unknown key.
  static const char* const known[] = {"extends", "about", "wave", "duty", "duty_slide", "attack", "sustain", "punch",
                                      "decay", "freq", "freq_min", "slide", "slide_accel", "vibrato", "vibrato_rate",
                                      "arpeggio", "arp_step", "noise", "lowpass", "lowpass_slide", "resonance",
                                      "highpass", "highpass_slide", "repeat", "repeat_envelope", "volume", "seed"};
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
      bad(it.key(), "unknown key");
  if (auto it = j.find("about"); it != j.end() && !it->is_string()) bad("about", "expected a string");
  if (auto it = j.find("wave"); it != j.end()) {
    auto w = std::find_if(std::begin(kWaveNames), std::end(kWaveNames),
                          [&](const char* name) { return it->is_string() && it->get_ref<const std::string&>() == name; });
    if (w == std::end(kWaveNames)) bad("wave", "expected square, saw, sine, triangle or noise");
    else out.wave = SoundWave(w - std::begin(kWaveNames));
  }
  num("duty", out.duty, 0.05f, 0.95f);
  num("duty_slide", out.duty_slide, -4, 4);
  num("attack", out.attack, 0, 10);
  num("sustain", out.sustain, 0, 30);
  num("punch", out.punch, 0, 1);
  num("decay", out.decay, 0, 30);
  num("freq", out.freq, 20, 12000);
  num("freq_min", out.freq_min, 0, 12000);
  num("slide", out.slide, -40, 40);
  num("slide_accel", out.slide_accel, -400, 400);
  num("vibrato", out.vibrato, 0, 12);
  num("vibrato_rate", out.vibrato_rate, 0, 2000);
  if (auto it = j.find("arpeggio"); it != j.end()) {
    if (!it->is_array() || it->size() > 16) {
      bad("arpeggio", "expected a list of at most 16 steps in semitones");
    } else {
      // Steps are gathered aside so that a faulty list leaves the inherited one whole. A good list
      // replaces it entirely, and an empty one removes it.
      std::vector<float> steps(it->size());
      bool fine = true;
      for (size_t i = 0; i < it->size(); ++i) {
        std::string why = check_number((*it)[i], steps[i], -48, 48);
        if (!why.empty()) {
          bad("arpeggio[" + std::to_string(i) + "]", why + " (semitones)");
          fine = false;
        }
      }
      if (fine) out.arpeggio = steps;
    }
  }
  num("arp_step", out.arp_step, 0.005f, 10);
  num("noise", out.noise, 0, 1);
  num("lowpass", out.lowpass, 0, 20000);
  num("lowpass_slide", out.lowpass_slide, -40, 40);
  num("resonance", out.resonance, 0, 0.95f);
  num("highpass", out.highpass, 0, 20000);
  num("highpass_slide", out.highpass_slide, -40, 40);
  num("repeat", out.repeat, 0, 10);
  if (auto it = j.find("repeat_envelope"); it != j.end()) {
    if (!it->is_boolean()) bad("repeat_envelope", "expected true or false");
    else out.repeat_envelope = it->get<bool>();
  }
  num("volume", out.volume, 0, 1);
  if (auto it = j.find("seed"); it != j.end()) {
    int seed = 0;
    std::string why = check_integer(*it, seed, 0, 2147483647);
    if (!why.empty()) bad("seed", why);
    else out.seed = uint32_t(seed);
  }
  return ok;
}

void SoundRecipeLibrary::add_file(const std::string& file, const Json& j, const Problems& problems) {
  if (!j.is_object()) {
    problems.add(ContentError(file, "", "", "expected an object of sound recipes by name"));
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    // The first definition stands; the later one is reported and dropped.
    if (raw_.count(it.key())) {
      problems.add(ContentError(file, it.key(), "", "recipe defined twice (also in " + raw_[it.key()].file + ")"));
      continue;
    }
    raw_[it.key()] = Raw{file, *it};
  }
}

void SoundRecipeLibrary::resolve(const Problems& problems) {
  // Each recipe starts with an empty chain. Those already built as another's base return at once,
  // so the map's order does not matter.
  for (auto& [name, raw] : raw_) {
    std::vector<std::string> chain;
    build(name, problems, chain);
  }
}

std::shared_ptr<const SoundRecipe> SoundRecipeLibrary::build(const std::string& name, const Problems& problems,
                                                             std::vector<std::string>& chain) {
  // Finished and failed recipes are both remembered. A failed one returns null without a new
  // report, however many recipes extend it.
  if (auto it = done_.find(name); it != done_.end()) return it->second;
  if (failed_.count(name)) return nullptr;
  const Raw& raw = raw_.at(name);
  auto fail = [&](const std::string& key, const std::string& why) {
    problems.add(ContentError(raw.file, name, key, why));
    failed_[name] = true;
    return nullptr;
  };
  if (!raw.json.is_object()) return fail("", "expected a recipe {\"wave\", \"freq\", \"attack\", ...}");
  SoundRecipe r;
  if (auto ext = raw.json.find("extends"); ext != raw.json.end()) {
    if (!ext->is_string()) return fail("extends", "expected a recipe name");
    const std::string& base = ext->get_ref<const std::string&>();
    // The chain holds the recipes waiting for their base. If A extends B and B extends A, building
    // A reaches B with A in the chain, so B gets the report and A fails quietly. The name itself
    // is not in the chain yet, hence the separate test.
    if (std::find(chain.begin(), chain.end(), base) != chain.end() || base == name)
      return fail("extends", "'" + base + "' extends this recipe again (a circle)");
    if (!raw_.count(base)) return fail("extends", "no recipe named '" + base + "'");
    chain.push_back(name);
    auto b = build(base, problems, chain);
    chain.pop_back();
    if (!b) {  // the base's fault is reported where it is
      failed_[name] = true;
      return nullptr;
    }
    r = *b;
  }
  // Set after the copy, which brought the base's name along.
  r.name = name;
  if (!read_sound_recipe(raw.json, raw.file, name, problems, r)) {
    failed_[name] = true;
    return nullptr;
  }
  // Checked on the merged values, since a recipe may inherit some of its stages.
  if (r.envelope_length() < 0.005f) return fail("decay", "attack, sustain and decay add up to under 5 ms: nothing would sound");
  auto p = std::make_shared<const SoundRecipe>(std::move(r));
  done_[name] = p;
  return p;
}

// Null for a name that is unknown, faulty or not yet resolved.
std::shared_ptr<const SoundRecipe> SoundRecipeLibrary::find(const std::string& name) const {
  auto it = done_.find(name);
  return it == done_.end() ? nullptr : it->second;
}

std::shared_ptr<const SoundRecipe> SoundRecipeLibrary::read_inline(const Json& j, const std::string& file,
                                                                   const std::string& object, const std::string& key,
                                                                   const Problems& problems) const {
  // Bases come from the resolved library, so no circle can arise here. A value that is not an
  // object falls through to read_sound_recipe, which reports it. The result is not stored: each
  // call builds a new recipe.
  SoundRecipe r;
  if (j.is_object()) {
    if (auto ext = j.find("extends"); ext != j.end()) {
      auto base = ext->is_string() ? find(ext->get<std::string>()) : nullptr;
      if (!base) {
        problems.add(ContentError(file, object, key + ".extends",
                                  ext->is_string() ? "no recipe named '" + ext->get<std::string>() + "'" : "expected a recipe name"));
        return nullptr;
      }
      r = *base;
    }
  }
  r.name = "";
  if (!read_sound_recipe(j, file, object, problems, r, key + ".")) return nullptr;
  if (r.envelope_length() < 0.005f) {
    problems.add(ContentError(file, object, key + ".decay", "attack, sustain and decay add up to under 5 ms: nothing would sound"));
    return nullptr;
  }
  return std::make_shared<const SoundRecipe>(std::move(r));
}

}  // namespace lb
