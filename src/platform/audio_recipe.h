#pragma once
// Sound effects made from recipes: the few numbers of a classic game-effect synthesiser
// (a waveform, an envelope, a pitch that slides, wobbles and steps, some noise, two
// filters and a repeat) rendered into samples. The same recipe always gives the same
// samples, so a clip can be rendered when it is first needed and kept.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content_check.h"

namespace lb {

enum class SoundWave { square, saw, sine, triangle, noise };

struct SoundRecipe {
  std::string name;  // as the library names it; empty for a clip's own
  SoundWave wave = SoundWave::square;
  float duty = 0.5f;        // the square's high part of a period
  float duty_slide = 0;     // change of duty per second
  // Envelope, in seconds: rise, hold (raised by `punch` at its start), fall to silence.
  float attack = 0, sustain = 0.1f, punch = 0, decay = 0.2f;
  float freq = 440;         // Hz at the start
  float freq_min = 0;       // Hz where a falling slide stops (0: none)
  float slide = 0;          // octaves per second
  float slide_accel = 0;    // octaves per second, per second
  float vibrato = 0;        // depth in semitones
  float vibrato_rate = 0;   // Hz (fast rates ring like metal: the wobble becomes a timbre)
  std::vector<float> arpeggio;  // semitones over the start pitch, one step each `arp_step` seconds
  float arp_step = 0.05f;
  float noise = 0;          // share of white noise mixed into the wave (0..1)
  float lowpass = 0;        // Hz, 0: open
  float lowpass_slide = 0;  // octaves per second
  float resonance = 0;      // 0..0.95, the low-pass's peak at its cutoff
  float highpass = 0;       // Hz, 0: open
  float highpass_slide = 0; // octaves per second
  float repeat = 0;         // seconds: the pitch, steps and duty start over this often (0: never)
  bool repeat_envelope = false;  // the envelope starts over with them (chomps, gunfire, beeps)
  float volume = 0.5f;
  uint32_t seed = 1;        // of the noise

  // Seconds from the start to silence.
  float envelope_length() const { return attack + sustain + decay; }
};

// The recipe a clip without one plays: a soft short blip, the same for every such clip.
const SoundRecipe& default_sound_recipe();

// Renders `length` seconds of mono samples in [-1, 1] at `rate`, the pitch moved by
// `pitch` semitones. An envelope longer than the clip is squeezed to fit (its attack,
// sustain and decay scale down together), so every clip ends in silence.
std::vector<float> render_sound(const SoundRecipe& r, float length, float pitch = 0, int rate = 44100);

// Reads one recipe's keys into `out` (which holds the values it extends); every fault names
// the file, the object and the key (prefixed with `key_prefix`, e.g. "recipe.").
// `extends` is not read here (the library resolves it). False when a key was wrong.
bool read_sound_recipe(const Json& j, const std::string& file, const std::string& object, const Problems& problems,
                       SoundRecipe& out, const std::string& key_prefix = "");

// The kind recipes that clips name, from every file of the library. A recipe may extend
// another of any file (`"extends": name`) and override some of its keys.
class SoundRecipeLibrary {
 public:
  // Adds the recipes of one file (an object of recipes by name); resolve() reads them.
  void add_file(const std::string& file, const Json& j, const Problems& problems);
  // Reads every recipe added and not yet read, with what it extends.
  void resolve(const Problems& problems);
  std::shared_ptr<const SoundRecipe> find(const std::string& name) const;
  // A clip's own recipe: `{"extends": name, keys...}` or keys alone.
  std::shared_ptr<const SoundRecipe> read_inline(const Json& j, const std::string& file, const std::string& object,
                                                 const std::string& key, const Problems& problems) const;
  const std::map<std::string, std::shared_ptr<const SoundRecipe>>& all() const { return done_; }

 private:
  struct Raw {
    std::string file;
    Json json;
  };
  // Null when the recipe (or one it extends) is faulty; faults are reported once.
  std::shared_ptr<const SoundRecipe> build(const std::string& name, const Problems& problems, std::vector<std::string>& chain);
  std::map<std::string, Raw> raw_;
  std::map<std::string, std::shared_ptr<const SoundRecipe>> done_;
  std::map<std::string, bool> failed_;
};

}  // namespace lb
