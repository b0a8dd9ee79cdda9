#pragma once
// How an armature's slots move while a clip plays: key-framed tracks of position,
// rotation and scale per slot, with easing between keys, and slots that hang from
// a parent slot so a head or an arm follows the body it sits on.
//
// Only drawing evaluates these. Clip lengths and event times drive the game and
// never depend on a track, so a headless run never samples one.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lb {

struct ArmatureDef;
struct ClipDef;
class AnimPlayer;

// How a segment runs from its key to the next: `In` starts slow, `Out` ends slow,
// `InOut` both, `Step` holds the key's value until the next key.
enum class Ease { Linear, In, Out, InOut, Step };

struct MotionKey {
  float time = 0;
  float a = 0, b = 0;  // position: x, y; rotation: degrees in a; scale: sx, sy
  Ease ease = Ease::Linear;
};

// The keys one clip gives one slot. Empty lists leave that part at rest.
struct SlotTrack {
  int slot = -1;  // index into the armature's slots
  std::vector<MotionKey> position;  // offsets added to the slot's rest position
  std::vector<MotionKey> rotation;  // degrees added to the slot's rest rotation
  std::vector<MotionKey> scale;     // factors on the slot's rest scale
};

// A slot where it stands in the armature's own space (x right, y up, the unit's
// ground point at the origin), parents applied.
struct SlotPose {
  float x = 0, y = 0;
  float rotation = 0;  // degrees, counter-clockwise
  float sx = 1, sy = 1;
};

// Inline: posing calls these for every moving part of every armature drawn.
inline float ease(Ease e, float u) {
  u = u < 0 ? 0 : u > 1 ? 1 : u;
  switch (e) {
    case Ease::Linear: return u;
    case Ease::In: return u * u;
    case Ease::Out: return 1 - (1 - u) * (1 - u);
    case Ease::InOut: return u * u * (3 - 2 * u);
    case Ease::Step: return u < 1 ? 0.0f : 1.0f;
  }
  return u;
}

// A track's value at time t: the first key's before it, the last key's after it.
inline void sample_keys(const MotionKey* keys, std::size_t n, float t, float& a, float& b) {
  if (n == 0) return;
  if (t <= keys[0].time) {
    a = keys[0].a, b = keys[0].b;
    return;
  }
  const MotionKey& last = keys[n - 1];
  if (t >= last.time) {  // a clip's tail past its last key (a track shorter than its clip)
    a = last.a, b = last.b;
    return;
  }
  std::size_t i = 0;
  while (t >= keys[i + 1].time) ++i;  // stops before the last key: t is short of it
  const MotionKey& k = keys[i];
  const MotionKey& nk = keys[i + 1];
  float u = ease(k.ease, (t - k.time) / (nk.time - k.time));
  a = k.a + (nk.a - k.a) * u;
  b = k.b + (nk.b - k.b) * u;
}
inline void sample_keys(const std::vector<MotionKey>& keys, float t, float& a, float& b) {
  sample_keys(keys.data(), keys.size(), t, a, b);
}

// What posing walks, made once when the armature is finalized: the slots' rest poses and
// parents packed together, and each clip's moving parts grouped by their key times.
struct SlotLink {
  int child, parent;  // the parent comes first
};
struct ArmatureMotion {
  std::vector<SlotPose> rest;   // one a slot, no clip applied
  std::vector<SlotLink> links;  // the slots that hang from another, in slot order
};
// Key times and eases that one or more moving parts share (tracks keyed together mostly are):
// where the clip's time falls among them is found once for all of them.
struct MotionTimeline {
  unsigned keys, count;  // `ClipMotion::keys[keys, keys + count)`, at least one
  // Its parts are `ClipMotion::channels` from the previous timeline's `end` (0 for the first):
  // positions, then rotations from `rotations_at`, then scales from `scales_at`, up to `end`.
  unsigned rotations_at, scales_at, end;
};
struct MotionTime {
  float time;
  float span;  // to the next key's time
  Ease ease;   // towards the next key
};
// A key's value and the step to the next key's value.
struct MotionValue {
  float a, da, b, db;
};
// One part of one track whose value moves: a value per key of its timeline from `values`.
struct MotionChannel {
  unsigned values;
  int slot;
};
struct ClipMotion {
  std::vector<SlotPose> base;  // the rest poses with the clip's unchanging parts applied
  std::vector<MotionTimeline> timelines;
  std::vector<MotionTime> keys;
  std::vector<MotionChannel> channels;
  std::vector<MotionValue> values;
};

// Fill `ArmatureDef::motion` and each clip's `ClipDef::motion` (ArmatureDef::finalize does).
void build_motion(ArmatureDef& def);

// Every slot of the armature posed for the player's current clip at its time,
// cross-faded with the clip fading out, if any. `out` gets one pose per slot.
void pose_armature(const ArmatureDef& def, const AnimPlayer& player, std::vector<SlotPose>& out);
// The same with the fading clip's poses in `scratch`, so a caller posing every frame keeps its buffers.
void pose_armature(const ArmatureDef& def, const AnimPlayer& player, std::vector<SlotPose>& out,
                   std::vector<SlotPose>& scratch);

// Poses for one drawing pass, kept until the next: armatures that show the same clip at the same
// time (a crowd's effects put on together, units that came on together) share the first one's.
// Definitions must not change within a pass.
class PoseMemo {
 public:
  // Every slot posed as pose_armature does; valid until the next call. A new `pass` forgets the last's.
  std::span<const SlotPose> pose(const ArmatureDef& def, const AnimPlayer& player, uint64_t pass);

 private:
  struct Entry {
    const ArmatureDef* def = nullptr;
    const ClipDef* clip = nullptr;  // none when nothing plays
    uint32_t time = 0;              // the clip time's bits
    uint32_t at = 0;                // its poses in `kept_`
    uint32_t stamp = 0;             // the pass it was made in
  };
  static std::size_t hash(const ClipDef* clip, uint32_t time);
  void start(uint64_t pass);
  void grow();
  std::vector<Entry> table_;  // open addressing, a power of two long
  std::vector<SlotPose> kept_, fading_;  // `kept_` is only ever grown: this pass uses `used_` of it
  uint64_t pass_ = 0;
  uint32_t stamp_ = 0;
  uint32_t used_ = 0;
  std::size_t entries_ = 0;
};

// Poses one clip alone at a time (tools and tests), from the definition as it stands now.
void pose_clip(const ArmatureDef& def, const ClipDef* clip, float t, std::vector<SlotPose>& out);

}  // namespace lb
