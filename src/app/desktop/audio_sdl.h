#pragma once
// The desktop audio backend over SDL2_mixer. Effects play on mixer channels: a clip's file
// under content/sounds/ when it has one, else its recipe, rendered the first time the clip
// plays and kept. Music (a clip with a score) streams through the mixer's music hook:
// a worker thread renders the piece (FluidSynth, or the game's own synthesiser without the
// SoundFont) while it starts to play, and every later pass carries the tail of the one
// before, so the loop has no gap. Without an audio device it stays silent.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace lb {
struct MusicPcm;
struct Score;
}  // namespace lb

namespace lb::desktop {

class SdlAudio : public AudioBackend {
 public:
  // Enough for the game's cap of 8 copies of one clip with several clips at once.
  static constexpr int kChannels = 48;
  static constexpr int kRate = 44100;
  // Rendered pieces kept for when their scene comes back (the newest ones).
  static constexpr size_t kPiecesKept = 3;

  // Opens the default device; on failure prints one line on stderr and plays nothing.
  // A failed open quits the audio subsystem it started before it returns, which waits up
  // to a tenth of a second for SDL's device watcher; with `defer_quit` it is left up for
  // the opener to quit with quit_unopened() once it has handed the backend on.
  explicit SdlAudio(std::filesystem::path sounds_dir, bool defer_quit = false);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool ok() const { return open_; }
  // Quits the subsystem a deferred failed open left up (else nothing). Called once, before
  // the backend is destroyed, while no other thread starts or stops SDL subsystems.
  void quit_unopened();

  int play(const ClipInfo& clip, float volume, bool loop) override;
  void stop(int voice) override;
  void pause(int voice, bool paused) override;
  void set_volume(int voice, float volume) override;

  // Whether a voice this backend returned is still sounding (false once its channel
  // finished or was taken by a later sound, or its music was stopped or replaced).
  bool is_playing(int voice) const;
  int channel_of(int voice) const;  // -1 when the voice is over or is the music
  static bool is_music_voice(int voice) { return voice >= 0 && (voice & kMusicBit) != 0; }

  // Fills `len` bytes of the device's format with the music: what the mixer's music hook
  // calls on the audio thread (the frames of a piece still rendering wait, silent).
  void mix_music(uint8_t* stream, int len);
  // Frames of the playing piece rendered so far, and whether it is whole (for tests).
  size_t music_frames_ready() const;
  bool music_rendered() const;

 private:
  static constexpr int kMusicBit = 1 << 30;
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    std::vector<uint8_t> samples;  // backs chunks made from recipes
  };
  struct Job {
    std::shared_ptr<const Score> score;
    std::shared_ptr<MusicPcm> pcm;
    std::shared_ptr<std::atomic<bool>> cancel;
  };
  struct Piece {
    std::shared_ptr<MusicPcm> pcm;
    std::shared_ptr<std::atomic<bool>> cancel;
  };
  Mix_Chunk* chunk_for(const ClipInfo& clip);
  uint32_t bump(int channel);  // a new generation for the channel
  int play_music(const ClipInfo& clip, float volume, bool loop);
  std::shared_ptr<MusicPcm> piece_for(const ClipInfo& clip);  // cached, or queued for rendering
  void render_loop();

  std::filesystem::path dir_;
  bool open_ = false;
  bool own_subsystem_ = false;
  bool unopened_up_ = false;  // a failed open's subsystem, left for quit_unopened
  int out_channels_ = 2;
  std::map<std::string, Sound> sounds_;
  // A voice is (generation << 8 | channel): a stale voice never stops the sound
  // that took its channel later.
  std::vector<uint32_t> generation_;

  // The music: what the audio thread plays, under music_mu_.
  mutable std::mutex music_mu_;
  std::shared_ptr<MusicPcm> music_;
  size_t music_pos_ = 0;
  bool music_later_pass_ = false, music_paused_ = false, music_loop_ = true;
  float music_volume_ = 1;
  uint32_t music_generation_ = 0;
  bool hooked_ = false;

  // Pieces by clip name, newest last; and the worker that renders them.
  std::list<std::pair<std::string, Piece>> pieces_;
  std::mutex jobs_mu_;
  std::condition_variable jobs_cv_;
  std::deque<Job> jobs_;
  bool quitting_ = false;
  std::thread worker_;
};

}  // namespace lb::desktop
