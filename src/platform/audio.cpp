/*
 * Starts, pauses and ends sounds, with a clock in each source that runs whether or not a backend
 * gave it a voice. play enters the source in the world's Audio list, on_advance moves its clock
 * and wraps or stops it at the clip's length, and stop takes it off the list. That list holds
 * plain pointers, so on_destroy must stop a source before it goes.
 */
#include "platform/audio.h"

#include <algorithm>

#include "platform/content.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AudioSource)

void AudioSource::reflect(TypeBuilder& b) {
  b.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("play_on_wake", &AudioSource::play_on_wake);
  b.method("play", &AudioSource::play).method("stop", &AudioSource::stop);
}

float AudioSource::clip_length() const { return clip.info ? clip.info->length : 0; }

void AudioSource::play() {
  // Gives up the voice of an earlier play, so a source holds at most one. Without a clip the
  // source just ends up stopped.
  stop();
  if (!clip.info) return;
  playing_ = true;
  paused_ = false;
  time_ = 0;
  world().audio().track(this);
  if (auto* be = world().audio().backend()) voice_ = be->play(*clip.info, volume, loop);
}

void AudioSource::stop() {
  if (voice_ >= 0)
    if (auto* be = world().audio().backend()) be->stop(voice_);
  voice_ = -1;
  playing_ = paused_ = false;
  time_ = 0;
  world().audio().untrack(this);
}

void AudioSource::pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (voice_ >= 0)
    if (auto* be = world().audio().backend()) be->pause(voice_, true);
}

void AudioSource::unpause() {
  if (!paused_) return;
  paused_ = false;
  if (voice_ >= 0)
    if (auto* be = world().audio().backend()) be->pause(voice_, false);
}

void AudioSource::set_volume(float v) {
  volume = v;
  if (voice_ >= 0)
    if (auto* be = world().audio().backend()) be->set_volume(voice_, v);
}

void AudioSource::on_wake() {
  if (play_on_wake) play();
}

void AudioSource::on_advance(float dt) {
  if (!playing_ || paused_) return;
  time_ += dt;
  float len = clip_length();
  if (time_ >= len) {
    // A long step may cross several loops: with a length of 2, a time of 5 wraps to 1. A length of
    // 0 would never leave the loop below, so it stops instead.
    if (loop && len > 0) {
      while (time_ >= len) time_ -= len;
    } else {
      stop();
    }
  }
}

void AudioSource::on_destroy() { stop(); }

int Audio::playing_count(const std::string& name) const {
  int n = 0;
  for (auto* s : sources_)
    if (s->is_playing() && s->clip.name == name) ++n;
  return n;
}

void Audio::track(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void Audio::untrack(AudioSource* s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end()); }

}  // namespace lb
