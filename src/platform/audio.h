#pragma once
// Audio sources over a backend: SDL_mixer on the desktop, a null backend headless
// that still tracks playing time so "is playing" and clip ends behave the same.
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

// What the front end implements to make sound; voices are the backend's own ids.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual int play(const ClipInfo& clip, float volume, bool loop) = 0;  // -1 when none free
  virtual void stop(int voice) = 0;
  virtual void pause(int voice, bool paused) = 0;
  virtual void set_volume(int voice, float volume) = 0;
};

class AudioSource : public Component {
  LB_COMPONENT(AudioSource)
 public:
  ClipRef clip;
  float volume = 1;
  bool loop = false;
  bool play_on_wake = false;
  static void reflect(TypeBuilder& b);

  void play();
  void stop();
  void pause();
  void unpause();
  bool is_playing() const { return playing_ && !paused_; }
  bool is_paused() const { return paused_; }
  float time() const { return time_; }  // seconds into the clip
  float clip_length() const;
  void set_volume(float v);

  void on_wake() override;
  void on_advance(float real_dt) override;
  void on_destroy() override;

 private:
  bool playing_ = false, paused_ = false;
  float time_ = 0;
  int voice_ = -1;
};

class Audio {
 public:
  void set_backend(AudioBackend* b) { backend_ = b; }
  AudioBackend* backend() const { return backend_; }
  // Count of sources playing a clip of this name right now.
  int playing_count(const std::string& clip_name) const;
  void track(AudioSource* s);
  void untrack(AudioSource* s);
  const std::vector<AudioSource*>& sources() const { return sources_; }

 private:
  AudioBackend* backend_ = nullptr;
  std::vector<AudioSource*> sources_;
};

}  // namespace lb
