#include "app/desktop/audio_sdl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "platform/content.h"

namespace lb::desktop {

namespace {

uint64_t fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

constexpr double kTwoPi = 6.283185307179586;

// One period of a waveform at phase t in [0, 1).
double wave(int kind, double t) {
  switch (kind) {
    case 0: return std::sin(kTwoPi * t);
    case 1: return 1.0 - 4.0 * std::fabs(t - 0.5);  // triangle
    case 2: return std::sin(kTwoPi * t) * 0.7 + std::sin(2 * kTwoPi * t) * 0.3;  // warm, with an octave
    default: return std::tanh(3.0 * std::sin(kTwoPi * t)) * 0.8;  // soft square
  }
}

// The sound libraries print screens of their own complaints when there is no sound
// card; while the device opens they are hushed, and our one line says what matters.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(2);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

std::vector<int16_t> SdlAudio::synthesize(const std::string& name, float length, int rate) {
  size_t n = static_cast<size_t>(std::max(0.0, double(length)) * rate);
  std::vector<int16_t> out(n);
  if (n == 0) return out;
  uint64_t h = fnv1a(name);
  double base = 300.0 + double(h % 601);  // 300..900 Hz
  int kind = int((h >> 16) % 4);
  // Long clips (music, loops) become a slow phrase of notes so they don't drone on one pitch.
  static const double steps[] = {1.0, 9.0 / 8, 5.0 / 4, 3.0 / 2, 5.0 / 3, 2.0};
  bool phrase = length > 1.0f;
  double note_len = phrase ? 0.32 : length;
  double volume = phrase ? 0.12 : 0.3;
  double attack = std::min(0.01, note_len * 0.2);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / rate;
    int note = int(t / note_len);
    double start = note * note_len, end = std::min(start + note_len, double(length));
    double f = phrase ? base * 0.5 * steps[(h >> (8 + (note % 8) * 3)) % 6] : base;
    phase += f / rate;
    phase -= std::floor(phase);
    // A soft attack, then a decay to silence at the note's end, so nothing clicks.
    double env = std::min(1.0, (t - start) / attack) * std::pow(std::clamp((end - t) / (end - start), 0.0, 1.0), 1.5);
    out[i] = static_cast<int16_t>(std::lround(std::clamp(wave(kind, phase) * env * volume, -1.0, 1.0) * 32767));
  }
  return out;
}

SdlAudio::SdlAudio(std::filesystem::path sounds_dir) : dir_(std::move(sounds_dir)) {
  std::string failure;
  {
    QuietStderr quiet;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) own_subsystem_ = true;
      else failure = std::string("no audio device (") + SDL_GetError() + ")";
    }
    // No format changes allowed: synthesised tones are written in exactly this format.
    if (failure.empty() && Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0)
      failure = std::string("cannot open the audio device (") + Mix_GetError() + ")";
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "audio: %s; the game plays silently\n", failure.c_str());
    if (own_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    own_subsystem_ = false;
    return;
  }
  open_ = true;
  int freq = 0, ch = 0;
  Uint16 fmt = 0;
  if (Mix_QuerySpec(&freq, &fmt, &ch) && ch > 0) out_channels_ = ch;
  Mix_AllocateChannels(kChannels);
  generation_.assign(kChannels, 0);
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, s] : sounds_)
    if (s.chunk) Mix_FreeChunk(s.chunk);
  Mix_CloseAudio();
  if (own_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk_for(const ClipInfo& clip) {
  if (auto it = sounds_.find(clip.name); it != sounds_.end()) return it->second.chunk;
  Sound s;
  if (!clip.file.empty()) {
    std::filesystem::path path = dir_ / clip.file;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
      s.chunk = Mix_LoadWAV(path.string().c_str());
      if (!s.chunk) std::fprintf(stderr, "audio: cannot load %s (%s); playing a tone\n", path.string().c_str(), Mix_GetError());
    }
  }
  if (!s.chunk) {
    std::vector<int16_t> mono = synthesize(clip.name, clip.length);
    s.samples.resize(mono.size() * size_t(out_channels_) * sizeof(int16_t));
    auto* dst = reinterpret_cast<int16_t*>(s.samples.data());
    for (size_t i = 0; i < mono.size(); ++i)
      for (int c = 0; c < out_channels_; ++c) dst[i * size_t(out_channels_) + size_t(c)] = mono[i];
    if (!s.samples.empty()) s.chunk = Mix_QuickLoad_RAW(s.samples.data(), Uint32(s.samples.size()));
  }
  Mix_Chunk* c = s.chunk;
  // Failures are remembered too, so a broken clip is reported once.
  sounds_[clip.name] = std::move(s);
  return c;
}

uint32_t SdlAudio::bump(int ch) {
  uint32_t& g = generation_[size_t(ch)];
  g = (g + 1) & 0x7FFFFF;  // keeps voices positive ints
  return g;
}

int SdlAudio::channel_of(int voice) const {
  if (!open_ || voice < 0) return -1;
  int ch = voice & 0xFF;
  if (ch >= int(generation_.size()) || generation_[size_t(ch)] != (uint32_t(voice) >> 8)) return -1;
  return ch;
}

bool SdlAudio::is_playing(int voice) const {
  int ch = channel_of(voice);
  return ch >= 0 && Mix_Playing(ch);
}

int SdlAudio::play(const ClipInfo& clip, float volume, bool loop) {
  if (!open_) return -1;
  Mix_Chunk* c = chunk_for(clip);
  if (!c) return -1;
  // The volume goes on before the sound starts, so its first samples are not too loud.
  int ch = Mix_GroupAvailable(-1);
  if (ch < 0 || ch >= int(generation_.size())) return -1;
  Mix_Volume(ch, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(ch, c, loop ? -1 : 0) != ch) return -1;
  return int((bump(ch) << 8) | uint32_t(ch));
}

void SdlAudio::stop(int voice) {
  int ch = channel_of(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  bump(ch);
}

void SdlAudio::pause(int voice, bool paused) {
  int ch = channel_of(voice);
  if (ch < 0) return;
  if (paused) Mix_Pause(ch);
  else Mix_Resume(ch);
}

void SdlAudio::set_volume(int voice, float volume) {
  int ch = channel_of(voice);
  if (ch >= 0) Mix_Volume(ch, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace lb::desktop
