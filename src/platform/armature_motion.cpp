#include "platform/armature_motion.h"

#include <cmath>

#include "platform/anim_player.h"

namespace lb {

namespace {

// Each slot in its parent's frame: rest values with the clip's tracks applied.
void local_poses(const ArmatureDef& def, const ClipDef* clip, float t, std::vector<SlotPose>& out) {
  out.resize(def.slots.size());
  for (size_t i = 0; i < def.slots.size(); ++i) {
    const SlotDef& s = def.slots[i];
    out[i] = {s.x, s.y, s.rotation, s.scale, s.scale};
  }
  if (!clip) return;
  for (const SlotTrack& tr : clip->tracks) {
    if (tr.slot < 0 || size_t(tr.slot) >= out.size()) continue;
    SlotPose& p = out[size_t(tr.slot)];
    float dx = 0, dy = 0, dr = 0, unused = 0, kx = 1, ky = 1;
    sample_keys(tr.position, t, dx, dy);
    sample_keys(tr.rotation, t, dr, unused);
    sample_keys(tr.scale, t, kx, ky);
    p.x += dx, p.y += dy, p.rotation += dr, p.sx *= kx, p.sy *= ky;
  }
}

// Parents come before their children (the loader checks it), so one pass places all.
// A parent's sine and cosine serve each of its children (they mostly follow it in the list).
void chain_parents(const ArmatureDef& def, std::vector<SlotPose>& poses) {
  int turned = -1;  // the parent whose rotation `cs`, `sn` hold
  float cs = 1, sn = 0;
  for (size_t i = 0; i < poses.size(); ++i) {
    int pi = def.slots[i].parent;
    if (pi < 0 || size_t(pi) >= i) continue;
    const SlotPose& p = poses[size_t(pi)];
    SlotPose& c = poses[i];
    if (pi != turned) {
      const float rad = p.rotation * 3.14159265f / 180.0f;
      cs = std::cos(rad), sn = std::sin(rad);
      turned = pi;
    }
    float lx = c.x * p.sx, ly = c.y * p.sy;
    c.x = p.x + lx * cs - ly * sn;
    c.y = p.y + lx * sn + ly * cs;
    c.rotation += p.rotation;
    c.sx *= p.sx;
    c.sy *= p.sy;
  }
}

}  // namespace

void pose_clip(const ArmatureDef& def, const ClipDef* clip, float t, std::vector<SlotPose>& out) {
  local_poses(def, clip, t, out);
  chain_parents(def, out);
}

void pose_armature(const ArmatureDef& def, const AnimPlayer& player, std::vector<SlotPose>& out) {
  std::vector<SlotPose> scratch;
  pose_armature(def, player, out, scratch);
}

void pose_armature(const ArmatureDef& def, const AnimPlayer& player, std::vector<SlotPose>& out,
                   std::vector<SlotPose>& from) {
  local_poses(def, player.current_clip(), player.clip_time(), out);
  if (const ClipDef* fading = player.fading_clip_def()) {
    // Blend in the parents' frames, so a limb swings about its joint while it blends.
    local_poses(def, fading, player.fading_clip_time(), from);
    float w = player.fade_weight();
    for (size_t i = 0; i < out.size(); ++i) {
      SlotPose& p = out[i];
      const SlotPose& f = from[i];
      p.x = f.x + (p.x - f.x) * w;
      p.y = f.y + (p.y - f.y) * w;
      p.rotation = f.rotation + (p.rotation - f.rotation) * w;
      p.sx = f.sx + (p.sx - f.sx) * w;
      p.sy = f.sy + (p.sy - f.sy) * w;
    }
  }
  chain_parents(def, out);
}

}  // namespace lb
