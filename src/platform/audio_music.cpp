/*
 * Renders a Score to 16-bit stereo samples, through FluidSynth when a SoundFont loads and
 * otherwise by mixing one recipe sound per note. MusicSynth::render sizes the buffers, readies the
 * synthesiser and runs render_fluid or render_own. Both put the piece in `body` and what rings on
 * past its end in `tail`, and raise `ready` as frames of the body become final, so playing can
 * start early. `done` is set only after the tail is written; a cancelled render returns false and
 * leaves it unset.
 */
#include "platform/audio_music.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/audio_recipe.h"

namespace lb {

namespace {

// Clamped before scaling, since notes that sound together can add up past 1. The scale is the same
// both ways: 1 gives 32767 and -1 gives -32767.
int16_t to_s16(double v) { return int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)); }

// Added as ints and then held in range: 30000 + 10000 gives 32767 rather than wrapping to a
// negative sample.
int16_t add_s16(int16_t a, int16_t b) { return int16_t(std::clamp(int(a) + int(b), -32768, 32767)); }

// One note event of a piece in frames: note-offs come before note-ons at the same frame, so
// a key struck again is struck anew.
struct Event {
  size_t frame;
  bool on;
  int channel, key, velocity;
};

struct TrackPlan {
  const ScoreTrack* track;
  int channel;
};

// Channels in track order, skipping the drum channel (10th) for instruments.
std::vector<TrackPlan> plan_channels(const Score& s) {
  // Channels count from 0, so the drum channel is 9 and all drum tracks share it. Ten instrument
  // tracks get 0 to 8 and then 10. The plan points into the score's tracks, so the score must
  // outlive it.
  std::vector<TrackPlan> plan;
  int next = 0;
  for (auto& t : s.tracks) {
    if (t.drums) {
      plan.push_back({&t, 9});
      continue;
    }
    if (next == 9) ++next;
    plan.push_back({&t, next++});
  }
  return plan;
}

size_t frame_at(const Score& s, double beats, int rate) {
  // Rounded from the beat's place in the whole piece, not added up note by note, so rounding never
  // piles up. Beat 4 at half a second a beat and 44100 frames a second is frame 88200.
  return size_t(std::llround(beats * s.beat_seconds() * rate));
}

// Sizes and clears both buffers, two samples a frame. This may move the vectors' memory, so nobody
// may be reading `out` when a render begins.
void size_pcm(const Score& s, MusicPcm& out, int rate) {
  out.rate = rate;
  out.frames = frame_at(s, s.beats(), rate);
  out.tail_frames = size_t(MusicSynth::kTailSeconds * rate);
  out.body.assign(out.frames * 2, 0);
  out.tail.assign(out.tail_frames * 2, 0);
  out.ready.store(0, std::memory_order_release);
  out.done.store(false, std::memory_order_release);
}

void silence_fluid_logs() {
  // FluidSynth's log functions belong to the whole process, so setting them once is enough for
  // every synthesiser.
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
  });
}

// ---- the game's own instruments ----

// The instrument of a General MIDI program, as a recipe: one per family of eight programs,
// with the few programs that sound nothing like their family on their own.
SoundRecipe own_instrument(int program, double held) {
  // `held` is how long the key is down, in seconds; by default the tone holds that long and the
  // decay follows as its release. The families that are struck or plucked replace this below. The
  // pitch is not set here: render_own sets it from the note's key.
  SoundRecipe r;
  r.volume = 0.5f;
  r.attack = 0.004f;
  r.sustain = float(held);
  r.decay = 0.15f;
  switch (program / 8) {
    case 0:  // pianos: struck, then fading while held
      r.wave = SoundWave::triangle;
      // A key held for 1 second sustains 0.35 and decays over 1.15. The decay stops growing at
      // 1.6, for keys held about 1.7 seconds or more.
      r.sustain = float(held * 0.35);
      r.decay = float(std::min(1.6, held * 0.65 + 0.5));
      r.lowpass = 3200;
      r.lowpass_slide = -0.8f;
      break;
    case 1:  // bells and mallets
      r.wave = SoundWave::sine;
      r.attack = 0.001f;
      // No sustain: a bell rings for its decay however long the key is held.
      r.sustain = 0;
      r.decay = program == 14 ? 2.5f : 0.9f;
      r.volume = 0.45f;
      break;
    case 2:  // organs
      r.wave = SoundWave::square;
      r.lowpass = 2400;
      r.attack = 0.01f;
      r.decay = 0.06f;
      r.volume = 0.3f;
      break;
    case 3:  // guitars: plucked
      r.wave = SoundWave::saw;
      r.sustain = float(held * 0.2);
      r.decay = float(std::min(1.2, held + 0.3));
      r.lowpass = 2600;
      r.lowpass_slide = -2.0f;
      r.volume = 0.35f;
      break;
    case 4:  // basses
      r.wave = SoundWave::triangle;
      r.lowpass = 900;
      r.decay = 0.08f;
      r.volume = 0.6f;
      break;
    case 5:  // strings, pizzicato, harp and timpani
      // Programs count from 0: 45 is pizzicato, 46 the harp and 47 the timpani. The rest of the
      // family is bowed and takes the last branch, with a slow attack and vibrato.
      if (program == 45 || program == 46) {
        r.wave = SoundWave::triangle;
        r.sustain = 0;
        r.decay = program == 46 ? 1.0f : 0.35f;
      } else if (program == 47) {
        r.wave = SoundWave::sine;
        r.noise = 0.15f;
        r.sustain = 0;
        r.decay = 1.2f;
        r.lowpass = 600;
        r.volume = 0.7f;
      } else {
        r.wave = SoundWave::saw;
        r.attack = 0.07f;
        r.decay = 0.25f;
        r.lowpass = 2400;
        r.vibrato = 0.12f;
        r.vibrato_rate = 5.5f;
        r.volume = 0.3f;
      }
      break;
    case 6:  // ensembles and choirs
      r.wave = (program >= 52 && program <= 54) ? SoundWave::triangle : SoundWave::saw;
      r.attack = 0.15f;
      r.decay = 0.4f;
      r.lowpass = 1800;
      r.vibrato = 0.1f;
      r.vibrato_rate = 5;
      r.volume = 0.28f;
      break;
    case 7:  // brass
      r.wave = SoundWave::saw;
      r.attack = 0.03f;
      r.decay = 0.1f;
      r.lowpass = 1600;
      r.resonance = 0.3f;
      r.volume = 0.32f;
      break;
    case 8:  // reeds
      r.wave = SoundWave::square;
      r.duty = 0.3f;
      r.attack = 0.03f;
      r.lowpass = 2000;
      r.vibrato = 0.1f;
      r.vibrato_rate = 5;
      r.volume = 0.28f;
      break;
    case 9:  // pipes and flutes
      r.wave = SoundWave::sine;
      r.noise = 0.04f;
      r.attack = 0.04f;
      r.vibrato = 0.15f;
      r.vibrato_rate = 5;
      r.decay = 0.12f;
      break;
    case 10:  // synth leads
      r.wave = SoundWave::square;
      r.lowpass = 3000;
      r.volume = 0.25f;
      break;
    case 11:  // pads
      r.wave = SoundWave::saw;
      r.attack = 0.3f;
      r.decay = 0.6f;
      r.lowpass = 1200;
      r.volume = 0.25f;
      break;
    // Reached by programs 96 and up; `held` has no effect on them.
    default:  // effects, ethnic and percussive instruments: a plucked tone
      r.wave = SoundWave::triangle;
      r.sustain = 0;
      r.decay = 0.5f;
      break;
  }
  return r;
}

// A drum of the General MIDI kit as a recipe (the key picks it).
SoundRecipe own_drum(int key) {
  // A drum has no sustain, so the note's length doesn't matter. Each case sets its own frequency,
  // because render_own derives one from the key only for instruments.
  SoundRecipe r;
  r.attack = 0.001f;
  r.sustain = 0;
  r.volume = 0.6f;
  switch (key) {
    case 35: case 36:  // kick
      r.wave = SoundWave::sine;
      r.freq = 140;
      r.slide = -6;
      r.freq_min = 45;
      r.decay = 0.28f;
      r.volume = 0.9f;
      break;
    case 38: case 40: case 39:  // snares, clap
      r.wave = SoundWave::triangle;
      r.freq = 190;
      r.noise = 0.75f;
      r.highpass = 180;
      r.decay = 0.18f;
      break;
    case 42: case 44: case 46: case 54: case 70:  // hats, tambourine, shaker
      r.wave = SoundWave::noise;
      r.freq = 9000;
      r.highpass = 6000;
      // Key 46, the open hat, rings six times as long as the others here.
      r.decay = key == 46 ? 0.3f : 0.05f;
      r.volume = 0.35f;
      break;
    case 49: case 51: case 52: case 53:  // cymbals, gong
      r.wave = SoundWave::noise;
      r.freq = 7000;
      r.highpass = key == 52 ? 200 : 3000;
      r.decay = key == 51 ? 0.6f : 1.4f;
      r.volume = 0.3f;
      break;
    case 41: case 43: case 45: case 47: case 48: case 50:  // toms
      r.wave = SoundWave::sine;
      // Higher keys give higher toms: key 41 is 70 and key 50 is 196.
      r.freq = 70.0f + float(key - 41) * 14.0f;
      r.slide = -1.5f;
      r.decay = 0.3f;
      r.volume = 0.8f;
      break;
    case 56: case 76: case 77: case 37:  // cowbell, wood blocks, rim
      r.wave = SoundWave::square;
      r.freq = key == 56 ? 560 : 1200;
      r.lowpass = 3000;
      r.decay = 0.06f;
      r.volume = 0.35f;
      break;
    case 81:  // triangle
      r.wave = SoundWave::sine;
      r.freq = 4200;
      r.decay = 1.0f;
      r.volume = 0.2f;
      break;
    default:  // hand drums
      r.wave = SoundWave::sine;
      // Takes any key not listed above. The remainder spreads neighbouring keys apart while a key
      // keeps its pitch: 60 gives 200 and 61 gives 237.
      r.freq = 180.0f + float((key * 37) % 200);
      r.slide = -0.8f;
      r.decay = 0.15f;
      break;
  }
  return r;
}

// Squared, so that the control's steps sound more even: 127 gives 1 and 64 about 0.25.
double gm_volume(int cc) { return (cc / 127.0) * (cc / 127.0); }

}  // namespace

// ---- the rendered piece ----

void MusicPcm::frame(size_t i, bool later_pass, int16_t& left, int16_t& right) const {
  // `i` is not checked: it must be below `frames`, and below `ready` while the render still runs.
  // The acquire load of `done` pairs with the release store in MusicSynth::render, so whoever sees
  // it set also sees the whole tail.
  left = body[2 * i];
  right = body[2 * i + 1];
  // The tail is written last: until the render is done a later pass goes without it.
  if (later_pass && i < tail_frames && done.load(std::memory_order_acquire)) {
    left = add_s16(left, tail[2 * i]);
    right = add_s16(right, tail[2 * i + 1]);
  }
}

std::vector<int16_t> MusicPcm::looped() const {
  // Gives one pass as it sounds once the piece repeats, its own tail laid over its start. It
  // doesn't look at `done`, so call it after the render has finished.
  std::vector<int16_t> out(body);
  // A tail longer than the piece wraps more than once.
  for (size_t i = 0; i < tail_frames && frames > 0; ++i) {
    // With 100 frames and a tail of 250, tail frame 230 lands on frame 30. The loop's test on
    // `frames` keeps this from dividing by zero.
    size_t at = (i % frames) * 2;
    out[at] = add_s16(out[at], tail[2 * i]);
    out[at + 1] = add_s16(out[at + 1], tail[2 * i + 1]);
  }
  return out;
}

// ---- the synthesiser ----

struct MusicSynth::Fluid {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  ~Fluid() {
    // The synthesiser uses the settings it was made from, so it must go first.
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

MusicSynth::MusicSynth(std::string soundfont, Notice notice) : path_(std::move(soundfont)), notice_(std::move(notice)) {
  // An empty notice is replaced, so render can call it without a test.
  if (!notice_) notice_ = [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); };
}

// Defined here because Fluid is a complete type only in this file, and destroying `fluid_` needs
// that.
MusicSynth::~MusicSynth() = default;

std::string MusicSynth::default_soundfont() {
  if (const char* env = std::getenv("LB_SOUNDFONT"); env && *env) return env;
  return "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

bool MusicSynth::has_soundfont() {
  // The font is looked for once. A failure stays the answer for this object's lifetime, even if
  // the file turns up later, and so does a failed rebuild in render, which drops `fluid_`.
  if (fluid_ && fluid_rate_ != 0) return true;
  if (tried_) return false;
  tried_ = true;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path_, ec)) return false;
  silence_fluid_logs();
  auto f = std::make_unique<Fluid>();
  f->settings = new_fluid_settings();
  if (!f->settings) return false;
  fluid_settings_setnum(f->settings, "synth.sample-rate", 44100);
  // Turns off FluidSynth's own locking, so only one thread at a time may use this object's
  // synthesiser.
  fluid_settings_setint(f->settings, "synth.threadsafe-api", 0);
  fluid_settings_setint(f->settings, "synth.cpu-cores", 1);
  fluid_settings_setint(f->settings, "synth.chorus.active", 0);
  fluid_settings_setint(f->settings, "synth.reverb.active", 1);
  fluid_settings_setnum(f->settings, "synth.reverb.room-size", 0.55);
  fluid_settings_setnum(f->settings, "synth.reverb.damp", 0.4);
  fluid_settings_setnum(f->settings, "synth.reverb.width", 0.9);
  fluid_settings_setnum(f->settings, "synth.reverb.level", 0.6);
  fluid_settings_setnum(f->settings, "synth.gain", 0.9);
  fluid_settings_setint(f->settings, "synth.polyphony", 128);
  f->synth = new_fluid_synth(f->settings);
  // On failure `f` frees whatever was made so far; `fluid_` is set only once the font has loaded.
  if (!f->synth || fluid_synth_sfload(f->synth, path_.c_str(), 1) == FLUID_FAILED) return false;
  fluid_ = std::move(f);
  fluid_rate_ = 44100;
  return true;
}

bool MusicSynth::render(const Score& score, MusicPcm& out, int rate, const std::atomic<bool>* cancel) {
  size_pcm(score, out, rate);
  bool fluid = has_soundfont();
  // Each piece gets a synthesiser of its own: one that played before keeps traces of it
  // (its reverb, its timing), and a piece must sound the same whatever came first.
  if (fluid && (fluid_used_ || rate != fluid_rate_)) {
    // The rate must be set before the new synthesiser is made, and the font loaded again, since
    // the old one goes with the old synthesiser. The first render at 44100 skips all this and uses
    // the one has_soundfont made.
    fluid_settings_setnum(fluid_->settings, "synth.sample-rate", rate);
    delete_fluid_synth(fluid_->synth);
    fluid_->synth = new_fluid_synth(fluid_->settings);
    fluid = fluid_->synth && fluid_synth_sfload(fluid_->synth, path_.c_str(), 1) != FLUID_FAILED;
    if (fluid) fluid_rate_ = rate;
    else fluid_.reset();
  }
  if (fluid) fluid_used_ = true;
  // Told once per object, not once per piece.
  if (!fluid && !told_) {
    told_ = true;
    notice_("audio: no General MIDI SoundFont at " + path_ +
            " (Debian's timgm6mb-soundfont); the music plays on the game's own synthesiser");
  }
  out.own_synth = !fluid;
  bool finished = fluid ? render_fluid(score, out, cancel) : render_own(score, out, cancel);
  // The release makes all samples, the tail's included, visible to a reader that sees `done` set.
  if (finished) out.done.store(true, std::memory_order_release);
  return finished;
}

bool MusicSynth::render_fluid(const Score& score, MusicPcm& out, const std::atomic<bool>* cancel) {
  fluid_synth_t* syn = fluid_->synth;
  const int rate = out.rate;
  std::vector<Event> events;
  for (auto& [track, ch] : plan_channels(score)) {
    if (track->drums) {
      // SoundFonts keep their drum kits in bank 128.
      fluid_synth_bank_select(syn, ch, 128);
      fluid_synth_program_change(syn, ch, 0);
    } else {
      fluid_synth_bank_select(syn, ch, 0);
      fluid_synth_program_change(syn, ch, track->program);
    }
    // Controllers 7, 10, 91 and 93 are volume, pan, reverb and chorus. A pan of -1, 0 or 1 becomes
    // 1, 64 or 127.
    fluid_synth_cc(syn, ch, 7, track->volume);
    fluid_synth_cc(syn, ch, 10, std::clamp(int(std::lround(64 + track->pan * 63)), 0, 127));
    fluid_synth_cc(syn, ch, 91, track->reverb);
    fluid_synth_cc(syn, ch, 93, 0);
    for (auto& n : track->notes) {
      size_t on = frame_at(score, n.start, rate);
      // At least one frame after the start: with both on one frame the sort would put the note-off
      // before its own note-on, and the note would never end. The gate shortens the note: one beat
      // of half a second at a gate of 0.9 ends 19845 frames later at 44100.
      size_t off = std::max(on + 1, frame_at(score, n.start + n.length * track->gate, rate));
      events.push_back({on, true, ch, n.key, n.velocity});
      events.push_back({off, false, ch, n.key, 0});
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
  });
  const size_t total = out.frames + out.tail_frames;
  constexpr size_t kBlock = 4096;
  std::vector<float> left(kBlock), right(kBlock);
  size_t pos = 0, next = 0;
  while (pos < total) {
    if (cancel && cancel->load(std::memory_order_relaxed)) return false;
    while (next < events.size() && events[next].frame <= pos) {
      const Event& e = events[next++];
      if (e.on) fluid_synth_noteon(syn, e.channel, e.key, e.velocity);
      else fluid_synth_noteoff(syn, e.channel, e.key);
    }
    size_t until = std::min(total, pos + kBlock);
    // A block is cut short at the next event, so notes start on their exact frame and not on a
    // block's edge. With events at 1000 and 5000 the first blocks end at 1000 and 5000.
    if (next < events.size()) until = std::min(until, std::max(pos + 1, events[next].frame));
    int n = int(until - pos);
    std::fill(left.begin(), left.begin() + n, 0.0f);
    std::fill(right.begin(), right.begin() + n, 0.0f);
    fluid_synth_write_float(syn, n, left.data(), 0, 1, right.data(), 0, 1);
    for (int i = 0; i < n; ++i) {
      size_t f = pos + size_t(i);
      // A block may run over the end of the piece, so the buffer is chosen frame by frame.
      int16_t* dst = f < out.frames ? &out.body[2 * f] : &out.tail[2 * (f - out.frames)];
      dst[0] = to_s16(left[size_t(i)]);
      dst[1] = to_s16(right[size_t(i)]);
    }
    pos = until;
    // Stored after the samples are written, so a reader that acquires `ready` finds them there. It
    // counts the body alone and stops at `frames`.
    out.ready.store(std::min(pos, out.frames), std::memory_order_release);
  }
  return true;
}

bool MusicSynth::render_own(const Score& score, MusicPcm& out, const std::atomic<bool>* cancel) {
  const int rate = out.rate;
  const size_t total = out.frames + out.tail_frames;
  // Mixed in floats over body and tail together, so loud sums are clipped only once, when they
  // become samples.
  std::vector<float> mix(total * 2, 0.0f);
  struct Strike {
    size_t frame;
    const ScoreTrack* track;
    const ScoreNote* note;
  };
  std::vector<Strike> strikes;
  for (auto& t : score.tracks)
    for (auto& n : t.notes) strikes.push_back({frame_at(score, n.start, rate), &t, &n});
  std::stable_sort(strikes.begin(), strikes.end(), [](const Strike& a, const Strike& b) { return a.frame < b.frame; });
  constexpr double kMaster = 0.55;
  size_t published = 0;
  // Frames before the next note's start are final: no later note reaches back.
  auto publish = [&](size_t upto) {
    // Held to the body: a strike that falls later must not write past it.
    upto = std::min(upto, out.frames);
    for (size_t f = published; f < upto; ++f) {
      out.body[2 * f] = to_s16(mix[2 * f]);
      out.body[2 * f + 1] = to_s16(mix[2 * f + 1]);
    }
    if (upto > published) {
      published = upto;
      out.ready.store(published, std::memory_order_release);
    }
  };
  for (auto& s : strikes) {
    if (cancel && cancel->load(std::memory_order_relaxed)) return false;
    // The strikes are sorted by frame, which makes everything before this one final. The notes of
    // a chord share a frame, so after the first this does nothing.
    publish(s.frame);
    double held = s.note->length * s.track->gate * score.beat_seconds();
    SoundRecipe r = s.track->drums ? own_drum(s.note->key) : own_instrument(s.track->program, held);
    // Key 69 is 440 Hz and 12 keys double it: 81 gives 880 and 57 gives 220.
    if (!s.track->drums) r.freq = float(440.0 * std::pow(2.0, (s.note->key - 69) / 12.0));
    r.freq = std::clamp(r.freq, 20.0f, 12000.0f);
    // A note that would outlast the tail is rendered only up to its end.
    double len = std::min(double(r.envelope_length()) + 0.01, double(total - s.frame) / rate);
    std::vector<float> v = render_sound(r, float(len), 0, rate);
    // Velocity counts for less than its square but more than its share: 64 gives about 0.36 of
    // full strength.
    double gain = kMaster * gm_volume(s.track->volume) * std::pow(s.note->velocity / 127.0, 1.5);
    // Pan becomes an angle from 0 to a quarter turn, which keeps the power the same across the
    // field. In the middle both sides get a factor of 1; hard left gives about 1.41 and 0.
    double angle = (s.track->pan + 1.0) * 0.25 * 3.14159265358979323846;
    double gl = gain * std::cos(angle) * 1.41421356, gr = gain * std::sin(angle) * 1.41421356;
    for (size_t i = 0; i < v.size() && s.frame + i < total; ++i) {
      mix[2 * (s.frame + i)] += float(v[i] * gl);
      mix[2 * (s.frame + i) + 1] += float(v[i] * gr);
    }
  }
  // Hands over the rest of the body after the last strike, or all of it when the score has no
  // notes.
  publish(out.frames);
  for (size_t f = 0; f < out.tail_frames; ++f) {
    out.tail[2 * f] = to_s16(mix[2 * (out.frames + f)]);
    out.tail[2 * f + 1] = to_s16(mix[2 * (out.frames + f) + 1]);
  }
  return true;
}

}  // namespace lb
