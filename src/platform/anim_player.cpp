/*
 * Plays an armature's clips by moving a current track, and during a cross-fade an outgoing one,
 * through clip time. Starting a clip sets up the tracks and slot displays at once, but its Start
 * event waits for the first forward step. The header's advance handles steps that pass no event
 * and hands the others to run, which walks loop by loop and appends events. Tracks point into the
 * armature definition, so it must outlive the player and its clip list must stay put.
 */
#include "platform/anim_player.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace lb {

namespace {
// Accessors that return references need an object that outlives the call when there is nothing to
// report.
const std::string kEmpty;
const std::optional<std::string> kNoController;
}  // namespace

void ClipDef::finalize() {
  std::stable_sort(events.begin(), events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

const ClipDef* ArmatureDef::clip(const std::string& n) const {
  for (const auto& c : clips)
    if (c.name == n) return &c;
  return nullptr;
}

void ArmatureDef::finalize() {
  for (auto& c : clips) c.finalize();
  build_motion(*this);
}

AnimPlayer::AnimPlayer(const ArmatureDef* def) : def_(def) { init_slots(); }

void AnimPlayer::reset(const ArmatureDef* def) {
  // The slot buffer is set aside because the assignment below replaces the whole state, time scale
  // included. Clearing it first drops the old displays and controllers, so init_slots fills it
  // with fresh slots.
  auto kept = std::move(slots_);
  kept.clear();
  *this = AnimPlayer(nullptr);
  def_ = def;
  slots_ = std::move(kept);
  init_slots();
}

void AnimPlayer::init_slots() {
  if (!def_) return;
  slots_.resize(def_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    const SlotDef& s = def_->slots[i];
    int d = s.default_display;
    // A default outside the list hides the slot: with two displays, 0 and 1 are kept and 2 becomes
    // -1.
    slots_[i].display = d >= 0 && d < static_cast<int>(s.displays.size()) ? d : -1;
  }
#ifndef NDEBUG
  // Events are swept in vector order; an unsorted clip would fire out of order.
  for (const auto& c : def_->clips)
    assert(std::is_sorted(c.events.begin(), c.events.end(),
                          [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; }));
#endif
}

bool AnimPlayer::play(const std::string& clip, int plays) { return start(clip, plays, 0, false); }

bool AnimPlayer::fade_in(const std::string& clip, float fade, int plays) {
  return start(clip, plays, fade, true);
}

bool AnimPlayer::start(const std::string& name, int plays, float fade, bool blend) {
  const ClipDef* c = def_ ? def_->clip(name) : nullptr;
  if (!c) return false;
  if (blend && fade < 0) fade = c->fade_in;

  if (blend && fade > 0 && cur_.clip) {
    // Only the clip on screen now fades out; an older fading clip is dropped.
    out_weight_from_ = fade_weight();
    // The weight above had to be read before the fade fields are overwritten. A clip 0.1 s into a
    // 0.4 s fade leaves from weight 0.25, not 1, so it does not jump.
    out_ = cur_;
    out_.start_pending = false;
    fade_total_ = fade;
  } else {
    out_ = Track{};
    fade_total_ = 0;
  }
  fade_elapsed_ = 0;

  cur_ = Track{};
  cur_.clip = c;
  cur_.plays = plays < 0 ? c->play_count : plays;
  cur_.start_pending = true;

  for (const auto& [slot_name, index] : c->slot_displays) {
    int s = find_slot(slot_name);
    if (s < 0) continue;
    const auto& ctl = slots_[s].controller;
    if (ctl && (*ctl == "null" || *ctl != c->name)) continue;  // behaviour owns the slot
    set_display_index(s, index);
  }
  return true;
}

// Walks one track forward loop by loop so that a step covering several loops
// still fires every occurrence in order.
void AnimPlayer::run(Track& t, float step, AnimEventList* out) {
  // A step of zero returns before the pending start is consumed, so Start still fires later.
  if (!t.clip || t.done || step <= 0) return;
  const ClipDef& c = *t.clip;
  auto emit = [&](AnimEvent::Kind k, const std::string& n) {
    if (out) out->push_back(AnimEvent{k, n, c.name});
  };
  if (t.start_pending) {
    t.start_pending = false;
    emit(AnimEvent::Start, c.name);
  }
  const float inf = std::numeric_limits<float>::infinity();
  const float d = c.duration;
  const auto n = static_cast<uint32_t>(c.events.size());
  while (step > 0 && !t.done) {
    // With duration 1, time 0.75 and step 0.5, left is 0.25: the loop ends, its remaining events
    // fire, and the other 0.25 carries into the next loop.
    float left = d - t.time;
    bool ends = d <= 0 || step >= left;
    float next = ends ? std::max(d, 0.0f) : t.time + step;
    if (out) {
      // Sorted by time: the events before the kept one fired earlier in this loop (a
      // fresh loop starts at the first), and nothing past `hi` fires in this sweep.
      float hi = ends ? inf : next;
      uint32_t k = t.fresh ? 0 : t.next_event;
      for (; k < n && c.events[k].time <= hi; ++k) emit(AnimEvent::Frame, c.events[k].name);
      t.next_event = k;
      // The shortcut in advance trusts this time to skip the walk, so it must change together with
      // next_event.
      t.next_at = k < n ? c.events[k].time : inf;
    }
    t.fresh = false;
    if (!ends) {
      t.time = next;
      break;
    }
    // A zero-length clip completes one loop per advance rather than spinning.
    step = d <= 0 ? 0 : step - left;
    ++t.loops;
    // A play count of 0 fails this test, so the clip keeps looping.
    if (t.plays > 0 && t.loops >= t.plays) {
      t.time = next;  // hold the last pose
      t.done = true;
      emit(AnimEvent::Complete, c.name);
    } else {
      emit(AnimEvent::LoopComplete, c.name);
      t.time = 0;
      t.fresh = true;
    }
  }
}

const std::string& AnimPlayer::current() const { return cur_.clip ? cur_.clip->name : kEmpty; }

float AnimPlayer::fade_weight() const {
  if (fade_total_ <= 0) return 1;
  return std::min(1.0f, fade_elapsed_ / fade_total_);
}

const std::string& AnimPlayer::fading_clip() const { return out_.clip ? out_.clip->name : kEmpty; }

float AnimPlayer::fading_weight() const {
  if (!out_.clip) return 0;
  // Scales the starting weight down as the new clip rises: from 0.25, halfway through the fade
  // gives 0.125.
  return out_weight_from_ * (1 - fade_weight());
}

int AnimPlayer::find_slot(const std::string& name) const {
  if (!def_) return -1;
  for (size_t i = 0; i < def_->slots.size(); ++i)
    if (def_->slots[i].name == name) return static_cast<int>(i);
  return -1;
}

void AnimPlayer::set_display_index(int slot, int index) {
  if (!valid_slot(slot)) return;
  // An index out of range keeps the present display rather than hiding the slot.
  if (index < -1 || index >= static_cast<int>(def_->slots[slot].displays.size())) return;
  slots_[slot].display = index;
}

const std::string& AnimPlayer::display_name(int slot) const {
  // A bad slot also reads as -1 here, so the lookup below needs no check of its own.
  int i = display_index(slot);
  return i < 0 ? kEmpty : def_->slots[slot].displays[i];
}

void AnimPlayer::set_display_controller(int slot, std::optional<std::string> controller) {
  if (valid_slot(slot)) slots_[slot].controller = std::move(controller);
}

const std::optional<std::string>& AnimPlayer::display_controller(int slot) const {
  return valid_slot(slot) ? slots_[slot].controller : kNoController;
}

}  // namespace lb
