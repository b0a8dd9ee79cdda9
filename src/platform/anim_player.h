#pragma once
// Skeletal-animation clip playback: clip time, loops, frame events, cross-fades
// and slot displays. Pure logic; the Armature component drives it and draws
// from its state.
//
// Event timing rule (one per loop, no doubles, no gaps):
//   an event at time t fires in the advance whose sweep (prev, new] contains t,
//   except that the first sweep of each loop is closed at its start, [0, new],
//   and the sweep that reaches the loop's end is open-ended, so events at 0
//   fire as the loop begins and events at (or past) the duration fire as it
//   ends. Within one advance, events come out in the order they happen:
//   Start, then frames, each finished loop's end frames followed by
//   LoopComplete, and the final loop of a play-N clip by Complete instead.
//
// A clip "begins" with the first advance that moves its time forward: Start
// and the time-0 events wait for it, so a frozen player (time scale 0) fires
// nothing at all.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/armature_motion.h"
#include "platform/block_pool.h"

namespace lb {

struct ClipEvent {
  std::string name;
  float time = 0;
};

struct ClipDef {
  std::string name;
  float duration = 1;
  int play_count = 1;  // 0 = loop forever
  float fade_in = 0;
  std::vector<ClipEvent> events;  // sorted by time (see finalize)
  // Slot name -> display index this clip sets when it starts.
  std::vector<std::pair<std::string, int>> slot_displays;
  // How the slots move while the clip plays; drawing only (see armature_motion.h).
  std::vector<SlotTrack> tracks;
  // The tracks as posing walks them (ArmatureDef::finalize makes it; see armature_motion.h).
  ClipMotion motion;

  // Sorts events by time, keeping the authored order of equal times.
  void finalize();
};

struct SlotDef {
  std::string name;
  std::vector<std::string> displays;  // picture names
  int default_display = 0;
  // Where the slot's picture sits in the armature, and its draw order within it.
  float x = 0, y = 0, scale = 1;
  int order = 0;
  // Rest rotation in degrees (counter-clockwise) about the picture's pivot, and the
  // earlier slot this one hangs from (-1: the armature itself): position, rotation
  // and scale are then in the parent's frame, so the slot follows it.
  float rotation = 0;
  int parent = -1;
};

struct ArmatureDef {
  std::string name;
  std::vector<ClipDef> clips;
  std::vector<SlotDef> slots;
  // The slots' rest poses and parents as posing walks them (made by finalize).
  ArmatureMotion motion;

  const ClipDef* clip(const std::string& name) const;  // nullptr when unknown
  // Finalizes every clip and makes the poses' tables: again after changing slots or tracks.
  void finalize();
};

struct AnimEvent {
  enum Kind { Frame, Start, LoopComplete, Complete } kind;
  // The frame event's name, or the clip name for the others: both the clip's own
  // strings (the content outlives every event), so an event copies no text.
  std::string_view name;
  std::string_view clip;
};
// Armatures come and go with units and effects: their event lists take the block lists.
using AnimEventList = std::vector<AnimEvent, PoolAllocator<AnimEvent>>;

class AnimPlayer {
 public:
  explicit AnimPlayer(const ArmatureDef* def);
  // From the block lists: an armature made when no ended one left its player meets no heap.
  static void* operator new(std::size_t n) { return BlockPool::take(n); }
  static void operator delete(void* p, std::size_t n) noexcept { BlockPool::give(p, n); }
  // As new for another armature, keeping the slot list's buffer.
  void reset(const ArmatureDef* def);

  // plays < 0 uses the clip's own play count (0 loops forever). Starting the
  // clip already playing restarts it. Unknown names change nothing.
  bool play(const std::string& clip, int plays = -1);
  // Like play, but the previous clip fades out over `fade` seconds of clip time
  // (< 0: the new clip's fade_in). The fading clip only keeps moving for
  // drawing; it fires no events. With nothing playing before, it cuts in.
  bool fade_in(const std::string& clip, float fade = -1, int plays = -1);

  void set_time_scale(float s) { time_scale_ = s > 0 ? s : 0; }
  float time_scale() const { return time_scale_; }

  // Appends to `out`; never clears it.
  inline void advance(float dt, AnimEventList& out);

  const std::string& current() const;
  const ClipDef* current_clip() const { return cur_.clip; }
  float clip_time() const { return cur_.time; }
  int loops_done() const { return cur_.loops; }
  int play_count() const { return cur_.plays; }  // effective; 0 = forever
  bool is_playing() const { return cur_.clip && !cur_.done; }
  bool is_completed() const { return cur_.clip && cur_.done; }
  float fade_weight() const;  // 1 when fully faded in

  // The clip fading out, for drawing only; empty name when none.
  const std::string& fading_clip() const;
  const ClipDef* fading_clip_def() const { return out_.clip; }
  float fading_clip_time() const { return out_.time; }
  float fading_weight() const;

  // Slots, indexed as in the ArmatureDef. Bad slot indices read as -1 / are ignored.
  int slot_count() const { return static_cast<int>(slots_.size()); }
  int find_slot(const std::string& name) const;  // -1 when unknown
  int display_index(int slot) const { return valid_slot(slot) ? slots_[size_t(slot)].display : -1; }  // -1 = hidden
  // display_index of a slot the caller knows is below slot_count() (the renderer's loop over a
  // kind's slots checks that once per slot against a count it read once).
  int display_of_valid(int slot) const { return slots_[size_t(slot)].display; }
  // -1 hides the slot; other indices outside the slot's displays are ignored.
  void set_display_index(int slot, int index);
  // Picture name shown by the slot; empty when hidden.
  const std::string& display_name(int slot) const;
  // Which clip may still switch the slot's display as it starts: nullopt lets
  // every clip, "null" none, any other name only that clip.
  void set_display_controller(int slot, std::optional<std::string> controller);
  const std::optional<std::string>& display_controller(int slot) const;

 private:
  struct Track {
    const ClipDef* clip = nullptr;
    float time = 0;
    int loops = 0;
    int plays = 1;
    bool fresh = true;  // no sweep of the current loop yet
    bool done = false;
    bool start_pending = false;
    // The first event not yet fired in this loop, and its time (infinity when none):
    // a step ending before it fires nothing. Kept only for the track that fires.
    uint32_t next_event = 0;
    float next_at = std::numeric_limits<float>::infinity();
  };
  struct Slot {
    int display = -1;
    std::optional<std::string> controller;
  };

  bool start(const std::string& clip, int plays, float fade, bool blend);
  static void run(Track& t, float step, AnimEventList* out);
  bool valid_slot(int slot) const { return slot >= 0 && slot < slot_count(); }
  void init_slots();

  const ArmatureDef* def_;
  Track cur_;
  Track out_;  // fading out; out_.clip == nullptr when none
  float fade_total_ = 0;
  float fade_elapsed_ = 0;
  float out_weight_from_ = 0;  // the outgoing clip's weight when the fade began
  float time_scale_ = 1;
  std::vector<Slot, PoolAllocator<Slot>> slots_;
};

// Most frames move a clip within its loop past no event: that step stays here.
inline void AnimPlayer::advance(float dt, AnimEventList& out) {
  float step = dt > 0 ? dt * time_scale_ : 0;
  if (step <= 0) return;
  if (fade_total_ > 0) fade_elapsed_ = std::min(fade_total_, fade_elapsed_ + step);
  if (out_.clip) {
    run(out_, step, nullptr);
    if (fade_elapsed_ >= fade_total_) out_ = Track{};
  }
  Track& t = cur_;
  if (!t.clip || t.done) return;
  // A fresh loop (a pending start among them) fires its time-0 events: the full walk.
  if (!t.fresh) {
    const float d = t.clip->duration;
    const float left = d - t.time;
    if (!(d <= 0 || step >= left)) {
      const float next = t.time + step;
      if (t.next_at > next) {
        t.time = next;
        return;
      }
    }
  }
  run(t, step, &out);
}

}  // namespace lb
