#pragma once
// How an armature's slots move while a clip plays: key-framed tracks of position,
// rotation and scale per slot, with easing between keys, and slots that hang from
// a parent slot so a head or an arm follows the body it sits on.
//
// Only drawing evaluates these. Clip lengths and event times drive the game and
// never depend on a track, so a headless run never samples one.
#include <cstddef>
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

// Inline: posing calls these three times for every track of every armature drawn.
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
inline void sample_keys(const std::vector<MotionKey>& keys, float t, float& a, float& b) {
  if (keys.empty()) return;
  if (t <= keys.front().time) {
    a = keys.front().a, b = keys.front().b;
    return;
  }
  if (t >= keys.back().time) {  // a clip's tail past its last key (a track shorter than its clip)
    a = keys.back().a, b = keys.back().b;
    return;
  }
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const MotionKey& k = keys[i];
    const MotionKey& n = keys[i + 1];
    if (t >= n.time) continue;
    float u = ease(k.ease, (t - k.time) / (n.time - k.time));
    a = k.a + (n.a - k.a) * u;
    b = k.b + (n.b - k.b) * u;
    return;
  }
  a = keys.back().a, b = keys.back().b;
}

// Every slot of the armature posed for the player's current clip at its time,
// cross-faded with the clip fading out, if any. `out` gets one pose per slot.
void pose_armature(const ArmatureDef& def, const AnimPlayer& player, std::vector<SlotPose>& out);
// The same with the fading clip's poses in `scratch`, so a caller posing every frame keeps its buffers.
void pose_armature(const ArmatureDef& def, const AnimPlayer& player, std::vector<SlotPose>& out,
                   std::vector<SlotPose>& scratch);

// Poses one clip alone at a time (tools and tests).
void pose_clip(const ArmatureDef& def, const ClipDef* clip, float t, std::vector<SlotPose>& out);

}  // namespace lb
