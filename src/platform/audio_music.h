#pragma once
// Turns a score into sound: through FluidSynth with the General MIDI SoundFont when it is
// installed, else through the game's own synthesiser (the effect recipes, one per kind of
// instrument), which says so once. A piece is rendered as one pass from silence plus the
// sound that rings on past its end; a loop lays that tail over the start of every later
// pass, so the music runs on without a gap or a click.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_score.h"

namespace lb {

struct MusicPcm {
  int rate = 44100;
  size_t frames = 0;       // one pass: the loop's length
  size_t tail_frames = 0;  // what rings on after it
  std::vector<int16_t> body, tail;  // stereo, interleaved left and right
  // Rendering fills the body in order: frames below `ready` are final. Sizes are set first.
  std::atomic<size_t> ready{0};
  std::atomic<bool> done{false};
  bool own_synth = false;  // rendered without the SoundFont

  // Left and right of frame i (below ready); a later pass carries the tail of the one before.
  void frame(size_t i, bool later_pass, int16_t& left, int16_t& right) const;
  // The loop as one buffer (the tail laid over the start), for files and measurements.
  std::vector<int16_t> looped() const;
};

class MusicSynth {
 public:
  using Notice = std::function<void(const std::string&)>;
  // `notice` hears the one line said when the SoundFont is missing (default: stderr).
  explicit MusicSynth(std::string soundfont = default_soundfont(), Notice notice = {});
  ~MusicSynth();
  MusicSynth(const MusicSynth&) = delete;
  MusicSynth& operator=(const MusicSynth&) = delete;

  // $LB_SOUNDFONT when set, else Debian's General MIDI SoundFont (timgm6mb-soundfont).
  static std::string default_soundfont();
  // Seconds rendered past a pass's end for releases and reverb.
  static constexpr double kTailSeconds = 4.0;

  // Renders the piece into `out` (sized first, then filled in order). False when `cancel`
  // was raised before the end.
  bool render(const Score& score, MusicPcm& out, int rate = 44100, const std::atomic<bool>* cancel = nullptr);
  // Whether the SoundFont loads (it is loaded on the first call, or the first render).
  bool has_soundfont();

 private:
  struct Fluid;
  bool render_fluid(const Score& score, MusicPcm& out, const std::atomic<bool>* cancel);
  bool render_own(const Score& score, MusicPcm& out, const std::atomic<bool>* cancel);
  std::string path_;
  Notice notice_;
  std::unique_ptr<Fluid> fluid_;
  bool tried_ = false, told_ = false, fluid_used_ = false;
  int fluid_rate_ = 0;
};

}  // namespace lb
