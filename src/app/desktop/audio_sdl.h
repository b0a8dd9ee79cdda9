#pragma once
// The desktop audio backend over SDL2_mixer. Clips with a file under content/sounds/
// play that file; the others play a short tone made from the clip's name, so every
// sound is heard before real sounds exist. Without an audio device it stays silent.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace lb::desktop {

class SdlAudio : public AudioBackend {
 public:
  // Enough for the game's cap of 8 copies of one clip with several clips at once.
  static constexpr int kChannels = 48;
  static constexpr int kRate = 44100;

  // Opens the default device; on failure prints one line on stderr and plays nothing.
  explicit SdlAudio(std::filesystem::path sounds_dir);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool ok() const { return open_; }

  int play(const ClipInfo& clip, float volume, bool loop) override;
  void stop(int voice) override;
  void pause(int voice, bool paused) override;
  void set_volume(int voice, float volume) override;

  // Whether a voice this backend returned is still sounding (false once its channel
  // finished or was taken by a later sound).
  bool is_playing(int voice) const;
  int channel_of(int voice) const;  // -1 when the voice is over

  // The stand-in tone for a clip without a file: mono samples at `rate`, `length`
  // seconds long; pitch and timbre come from a hash of the name.
  static std::vector<int16_t> synthesize(const std::string& name, float length, int rate = kRate);

 private:
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    std::vector<uint8_t> samples;  // backs chunks made from synthesised tones
  };
  Mix_Chunk* chunk_for(const ClipInfo& clip);
  uint32_t bump(int channel);  // a new generation for the channel

  std::filesystem::path dir_;
  bool open_ = false;
  bool own_subsystem_ = false;
  int out_channels_ = 2;
  std::map<std::string, Sound> sounds_;
  // A voice is (generation << 8 | channel): a stale voice never stops the sound
  // that took its channel later.
  std::vector<uint32_t> generation_;
};

}  // namespace lb::desktop
