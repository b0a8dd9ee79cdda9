/*
 * Plays game sounds through SDL2_mixer along two paths. Effects become cached chunks on mixer
 * channels, while a clip with a score is rendered by a worker thread into a shared PCM buffer that
 * the mixer's music hook reads as it grows. Both hand back an integer voice carrying a generation
 * number, so the control calls ignore a voice whose sound has been replaced. jobs_mu_ guards the
 * render queue and the quit flag, and music_mu_ guards what the audio thread reads; the two are
 * not held together. The destructor stops the worker and the hook before it releases anything they
 * use.
 */
#include "app/desktop/audio_sdl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/audio_music.h"
#include "platform/audio_recipe.h"
#include "platform/content.h"

namespace lb::desktop {

namespace {

// The sound libraries print screens of their own complaints when there is no sound
// card; while the device opens they are hushed, and our one line says what matters.
class QuietStderr {
 public:
  QuietStderr() {
    // Flushed first so that text already buffered still reaches the real stderr. The swap is made
    // on descriptor 2 itself, which silences the whole process, including libraries that bypass
    // stdio.
    std::fflush(stderr);
    saved_ = dup(2);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    // Whatever was buffered during the hush goes to /dev/null here; after the dup2 it would appear
    // on the real stderr.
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

SdlAudio::SdlAudio(std::filesystem::path sounds_dir, bool defer_quit) : dir_(std::move(sounds_dir)) {
  std::string failure;
  {
    // The inner scope ends the hush before the failure line is printed below.
    QuietStderr quiet;
    // A subsystem that was already up belongs to someone else: only one started here sets
    // own_subsystem_ and is quit later.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) own_subsystem_ = true;
      else failure = std::string("no audio device (") + SDL_GetError() + ")";
    }
    // No format changes allowed: rendered sounds are written in exactly this format.
    if (failure.empty() && Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0)
      failure = std::string("cannot open the audio device (") + Mix_GetError() + ")";
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "audio: %s; the game plays silently\n", failure.c_str());
    if (own_subsystem_ && defer_quit) unopened_up_ = true;
    else if (own_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
  {
    std::lock_guard<std::mutex> lock(jobs_mu_);
    // Set under the lock so the worker cannot test its wait condition, miss the change and then
    // sleep through the notify.
    quitting_ = true;
    // Queued jobs are cancelled here; the one being rendered has already left jobs_, so its flag
    // is reached through pieces_, or was set when its piece was dropped.
    for (auto& j : jobs_) j.cancel->store(true);
    for (auto& [name, p] : pieces_) p.cancel->store(true);
  }
  jobs_cv_.notify_all();
  if (worker_.joinable()) worker_.join();
  quit_unopened();
  if (!open_) return;
  // Unhooked first, because the callback uses this object's members; channels are halted next,
  // before their chunks are freed.
  if (hooked_) Mix_HookMusic(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [name, s] : sounds_)
    if (s.chunk) Mix_FreeChunk(s.chunk);
  Mix_CloseAudio();
  if (own_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::quit_unopened() {
  if (!unopened_up_) return;
  unopened_up_ = false;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk_for(const ClipInfo& clip) {
  if (auto it = sounds_.find(clip.name); it != sounds_.end()) return it->second.chunk;
  Sound s;
  if (!clip.file.empty()) {
    std::filesystem::path path = dir_ / clip.file;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
      s.chunk = Mix_LoadWAV(path.string().c_str());
      if (!s.chunk) std::fprintf(stderr, "audio: cannot load %s (%s); playing its recipe\n", path.string().c_str(), Mix_GetError());
    }
  }
  if (!s.chunk) {
    // Rendered once, on the clip's first play: a few milliseconds, so start-up waits for none.
    std::vector<float> mono = render_sound(clip.recipe ? *clip.recipe : default_sound_recipe(), clip.length, clip.pitch, kRate);
    // One second in stereo takes 44100 * 2 channels * 2 bytes = 176400 bytes.
    s.samples.resize(mono.size() * size_t(out_channels_) * sizeof(int16_t));
    auto* dst = reinterpret_cast<int16_t*>(s.samples.data());
    for (size_t i = 0; i < mono.size(); ++i) {
      auto v = int16_t(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
      for (int c = 0; c < out_channels_; ++c) dst[i * size_t(out_channels_) + size_t(c)] = v;
    }
    // The mixer does not copy these samples: the chunk points into the vector, whose heap buffer
    // keeps its address when `s` is moved into the map. They must live as long as the chunk.
    if (!s.samples.empty()) s.chunk = Mix_QuickLoad_RAW(s.samples.data(), Uint32(s.samples.size()));
  }
  Mix_Chunk* c = s.chunk;
  // Failures are remembered too, so a broken clip is reported once.
  sounds_[clip.name] = std::move(s);
  return c;
}

uint32_t SdlAudio::bump(int ch) {
  uint32_t& g = generation_[size_t(ch)];
  // The largest voice is 0x3FFFFF << 8 | 0xFF = 0x3FFFFFFF, one below kMusicBit; after that the
  // count wraps to 0.
  g = (g + 1) & 0x3FFFFF;  // keeps voices positive ints below the music's bit
  return g;
}

int SdlAudio::channel_of(int voice) const {
  if (!open_ || voice < 0 || is_music_voice(voice)) return -1;
  int ch = voice & 0xFF;
  // Generation 5 on channel 3 gives voice 5 * 256 + 3 = 1283. Once another sound starts there the
  // generation is 6, 1283 >> 8 is still 5, and the old voice is refused.
  if (ch >= int(generation_.size()) || generation_[size_t(ch)] != (uint32_t(voice) >> 8)) return -1;
  return ch;
}

bool SdlAudio::is_playing(int voice) const {
  if (is_music_voice(voice)) {
    std::lock_guard<std::mutex> lock(music_mu_);
    return music_ && uint32_t(voice & ~kMusicBit) == music_generation_;
  }
  int ch = channel_of(voice);
  return ch >= 0 && Mix_Playing(ch);
}

int SdlAudio::play(const ClipInfo& clip, float volume, bool loop) {
  if (!open_) return -1;
  if (clip.score) return play_music(clip, volume, loop);
  Mix_Chunk* c = chunk_for(clip);
  if (!c) return -1;
  // The volume goes on before the sound starts, so its first samples are not too loud.
  int ch = Mix_GroupAvailable(-1);
  // With every channel busy the new sound is dropped; none already playing is cut off.
  if (ch < 0 || ch >= int(generation_.size())) return -1;
  Mix_Volume(ch, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(ch, c, loop ? -1 : 0) != ch) return -1;
  return int((bump(ch) << 8) | uint32_t(ch));
}

void SdlAudio::stop(int voice) {
  if (is_music_voice(voice)) {
    std::lock_guard<std::mutex> lock(music_mu_);
    if (uint32_t(voice & ~kMusicBit) == music_generation_) music_.reset();
    return;
  }
  int ch = channel_of(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  // Retires the voice at once, so later calls with it do nothing even before the channel is
  // reused.
  bump(ch);
}

void SdlAudio::pause(int voice, bool paused) {
  if (is_music_voice(voice)) {
    std::lock_guard<std::mutex> lock(music_mu_);
    if (uint32_t(voice & ~kMusicBit) == music_generation_) music_paused_ = paused;
    return;
  }
  int ch = channel_of(voice);
  if (ch < 0) return;
  if (paused) Mix_Pause(ch);
  else Mix_Resume(ch);
}

void SdlAudio::set_volume(int voice, float volume) {
  if (is_music_voice(voice)) {
    std::lock_guard<std::mutex> lock(music_mu_);
    if (uint32_t(voice & ~kMusicBit) == music_generation_) music_volume_ = std::clamp(volume, 0.0f, 1.0f);
    return;
  }
  int ch = channel_of(voice);
  if (ch >= 0) Mix_Volume(ch, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

// ---- music ----

std::shared_ptr<MusicPcm> SdlAudio::piece_for(const ClipInfo& clip) {
  for (auto it = pieces_.begin(); it != pieces_.end(); ++it)
    if (it->first == clip.name) {
      // Moving a replayed piece to the back makes the front the least recently played, which is
      // the one dropped first.
      pieces_.splice(pieces_.end(), pieces_, it);  // the newest now
      return it->second.pcm;
    }
  Piece p{std::make_shared<MusicPcm>(), std::make_shared<std::atomic<bool>>(false)};
  {
    std::lock_guard<std::mutex> lock(jobs_mu_);
    jobs_.push_back(Job{clip.score, p.pcm, p.cancel});
    // The oldest pieces go; one still rendering stops, unless it is playing.
    while (pieces_.size() >= kPiecesKept) {
      // With A, B and C kept, asking for D cancels and drops A. The piece now playing was the last
      // one asked for, so it sits at the back, and music_ holds its own reference to the samples.
      pieces_.front().second.cancel->store(true);
      pieces_.pop_front();
    }
  }
  pieces_.emplace_back(clip.name, p);
  jobs_cv_.notify_one();
  // Started with the first piece. The notify above may come before the thread exists, which is
  // harmless: the worker checks the queue before it sleeps.
  if (!worker_.joinable()) worker_ = std::thread([this] { render_loop(); });
  return p.pcm;
}

void SdlAudio::render_loop() {
  // Rendering runs ahead of the playing far faster than it is heard, so it may yield the
  // processor to the game's own frames (Linux gives each thread its own niceness).
  setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
  // The synthesiser lives on this thread: loading the SoundFont keeps the game waiting for nothing.
  MusicSynth synth;
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(jobs_mu_);
      jobs_cv_.wait(lock, [&] { return quitting_ || !jobs_.empty(); });
      if (quitting_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (job.cancel->load()) continue;
    // Runs without jobs_mu_, so queueing another piece does not wait for this one; the flag lets
    // the render be cut short.
    synth.render(*job.score, *job.pcm, kRate, job.cancel.get());
  }
}

int SdlAudio::play_music(const ClipInfo& clip, float volume, bool loop) {
  std::shared_ptr<MusicPcm> pcm = piece_for(clip);
  uint32_t gen;
  {
    std::lock_guard<std::mutex> lock(music_mu_);
    // One piece at a time: a new one takes the place of the last.
    music_ = pcm;
    music_pos_ = 0;
    music_later_pass_ = false;
    music_paused_ = false;
    music_loop_ = loop;
    music_volume_ = std::clamp(volume, 0.0f, 1.0f);
    music_generation_ = (music_generation_ + 1) & 0x3FFFFFFF;
    gen = music_generation_;
  }
  if (!hooked_) {
    // Called after music_mu_ is released: the callback runs under the mixer's own lock and then
    // takes music_mu_, so hooking with it held could deadlock.
    Mix_HookMusic([](void* self, Uint8* stream, int len) { static_cast<SdlAudio*>(self)->mix_music(stream, len); }, this);
    hooked_ = true;
  }
  return int(uint32_t(kMusicBit) | gen);
}

void SdlAudio::mix_music(uint8_t* stream, int len) {
  auto* out = reinterpret_cast<int16_t*>(stream);
  // 4096 bytes in stereo are 4096 / 2 / 2 = 1024 frames.
  const size_t frames = size_t(len) / sizeof(int16_t) / size_t(out_channels_);
  std::lock_guard<std::mutex> lock(music_mu_);
  if (!music_ || music_paused_) return;
  const MusicPcm& pcm = *music_;
  // Gain in 256ths: volume 0.5 gives 128, so a sample of 10000 adds 10000 * 128 / 256 = 5000.
  const int gain = int(std::lround(music_volume_ * 256));
  for (size_t f = 0; f < frames; ++f) {
    // Frames still being rendered are waited for in silence.
    if (music_pos_ >= pcm.ready.load(std::memory_order_acquire)) break;
    int16_t l, r;
    pcm.frame(music_pos_, music_later_pass_, l, r);
    int16_t* dst = out + f * size_t(out_channels_);
    auto mixed = [&](int16_t into, int16_t v) { return int16_t(std::clamp(int(into) + v * gain / 256, -32768, 32767)); };
    if (out_channels_ == 1) {
      // Summed as int, since two samples of 30000 would overflow 16 bits before the halving.
      dst[0] = mixed(dst[0], int16_t((int(l) + int(r)) / 2));
    } else {
      dst[0] = mixed(dst[0], l);
      dst[1] = mixed(dst[1], r);
    }
    if (++music_pos_ >= pcm.frames) {
      if (!music_loop_) {
        // `pcm` refers into music_, so nothing may touch it after this reset; is_playing turns
        // false from here.
        music_.reset();
        return;
      }
      music_pos_ = 0;
      music_later_pass_ = true;
    }
  }
}

size_t SdlAudio::music_frames_ready() const {
  std::lock_guard<std::mutex> lock(music_mu_);
  return music_ ? music_->ready.load() : 0;
}

bool SdlAudio::music_rendered() const {
  std::lock_guard<std::mutex> lock(music_mu_);
  return music_ && music_->done.load();
}

}  // namespace lb::desktop
