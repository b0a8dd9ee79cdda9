#include "platform/armature_motion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/anim_player.h"

namespace lb {

namespace {

enum Kind { kPosition, kRotation, kScale };

uint32_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

ArmatureMotion armature_motion(const ArmatureDef& def) {
  ArmatureMotion m;
  m.rest.reserve(def.slots.size());
  for (size_t i = 0; i < def.slots.size(); ++i) {
    const SlotDef& s = def.slots[i];
    m.rest.push_back({s.x, s.y, s.rotation, s.scale, s.scale});
    if (s.parent >= 0 && size_t(s.parent) < i) m.links.push_back({int(i), s.parent});
  }
  return m;
}

// The same steps posing takes with a part's value, so a value folded into the base poses
// lands on the same bits as one sampled every frame.
void apply(SlotPose& p, Kind part, float a, float b) {
  switch (part) {
    case kPosition: p.x += a, p.y += b; break;
    case kRotation: p.rotation += a; break;
    case kScale: p.sx *= a, p.sy *= b; break;
  }
}

// Every key the first's value, bit for bit (between two keys of -0 sampling gives +0: left moving).
bool holds(const std::vector<MotionKey>& keys) {
  const MotionKey& k0 = keys[0];
  const uint32_t negative_zero = 0x80000000u;
  if (keys.size() > 1 && (bits(k0.a) == negative_zero || bits(k0.b) == negative_zero)) return false;
  for (const MotionKey& k : keys)
    if (bits(k.a) != bits(k0.a) || bits(k.b) != bits(k0.b)) return false;
  return true;
}

// Two parts sample alike when their keys have the same times and eases (the last key's ease
// leads nowhere).
bool same_times(const std::vector<MotionKey>& x, const std::vector<MotionKey>& y) {
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (bits(x[i].time) != bits(y[i].time) || (i + 1 < x.size() && x[i].ease != y[i].ease)) return false;
  return true;
}

ClipMotion clip_motion(const ArmatureMotion& am, const ClipDef& clip) {
  ClipMotion m;
  m.base = am.rest;
  struct Moving {
    const std::vector<MotionKey>* keys;
    int slot;
    Kind part;
  };
  std::vector<Moving> moving;
  // A slot's part moved twice (two tracks for one slot) keeps its steps in the tracks' order:
  // a later unchanging part is not folded ahead of the earlier moving one, and no part is grouped.
  std::vector<char> moved(am.rest.size() * 3);
  bool twice = false;
  for (Kind part : {kPosition, kRotation, kScale})
    for (const SlotTrack& tr : clip.tracks) {
      if (tr.slot < 0 || size_t(tr.slot) >= am.rest.size()) continue;
      const std::vector<MotionKey>& keys = part == kPosition ? tr.position : part == kRotation ? tr.rotation : tr.scale;
      SlotPose& base = m.base[size_t(tr.slot)];
      char& was = moved[size_t(tr.slot) * 3 + part];
      // A track without this part leaves it where a sample of nothing would (adding 0 turns -0 into +0).
      if (keys.empty()) apply(base, part, part == kScale ? 1.0f : 0.0f, part == kScale ? 1.0f : 0.0f);
      else if (holds(keys) && !was) apply(base, part, keys[0].a, keys[0].b);
      else {
        twice = twice || was;
        was = 1;
        moving.push_back({&keys, tr.slot, part});
      }
    }
  // Each timeline takes the moving parts keyed as its first, positions before rotations before scales.
  std::vector<char> placed(moving.size());
  for (size_t first = 0; first < moving.size(); ++first) {
    if (placed[first]) continue;
    const std::vector<MotionKey>& keys = *moving[first].keys;
    MotionTimeline tl{unsigned(m.keys.size()), unsigned(keys.size()), 0, 0, 0};
    for (size_t i = 0; i < keys.size(); ++i) {
      const bool last = i + 1 == keys.size();
      m.keys.push_back({keys[i].time, last ? 0.0f : keys[i + 1].time - keys[i].time, keys[i].ease});
    }
    for (Kind part : {kPosition, kRotation, kScale}) {
      if (part == kRotation) tl.rotations_at = unsigned(m.channels.size());
      if (part == kScale) tl.scales_at = unsigned(m.channels.size());
      for (size_t j = first; j < moving.size(); ++j) {
        const Moving& c = moving[j];
        if (placed[j] || c.part != part || (j != first && (twice || !same_times(*c.keys, keys)))) continue;
        placed[j] = 1;
        m.channels.push_back({unsigned(m.values.size()), c.slot});
        const std::vector<MotionKey>& v = *c.keys;
        for (size_t i = 0; i < v.size(); ++i) {
          const bool last = i + 1 == v.size();
          m.values.push_back({v[i].a, last ? 0.0f : v[i + 1].a - v[i].a, v[i].b, last ? 0.0f : v[i + 1].b - v[i].b});
        }
      }
    }
    tl.end = unsigned(m.channels.size());
    m.timelines.push_back(tl);
  }
  return m;
}

// A timeline's parts, `channels[c, tl.end)`, applied with `value` (a key's value, or on its way to the
// next); gives the next timeline's first.
template <class Value>
unsigned apply_parts(const MotionTimeline& tl, unsigned c, const MotionChannel* channels, const MotionValue* values,
                     unsigned key, SlotPose* out, Value value) {
  const unsigned rotations = tl.rotations_at, scales = tl.scales_at, end = tl.end;
  for (; c < rotations; ++c) {
    const auto [a, b] = value(values[channels[c].values + key]);
    SlotPose& p = out[channels[c].slot];
    p.x += a, p.y += b;
  }
  for (; c < scales; ++c) out[channels[c].slot].rotation += value(values[channels[c].values + key]).first;
  for (; c < end; ++c) {
    const auto [a, b] = value(values[channels[c].values + key]);
    SlotPose& p = out[channels[c].slot];
    p.sx *= a, p.sy *= b;
  }
  return c;
}

// Each slot in its parent's frame: the clip's base poses with its moving parts sampled at t, the
// steps sample_keys takes for each, where t falls among a timeline's keys found once for its parts.
void local_poses(const ArmatureMotion& am, const ClipMotion* clip, float t, SlotPose* out) {
  std::copy_n((clip ? clip->base : am.rest).data(), am.rest.size(), out);
  if (!clip) return;
  const MotionChannel* channels = clip->channels.data();
  const MotionValue* values = clip->values.data();
  unsigned c = 0;
  for (const MotionTimeline& tl : clip->timelines) {
    const MotionTime* k = clip->keys.data() + tl.keys;
    const auto hold = [](const MotionValue& v) { return std::pair{v.a, v.b}; };
    if (t <= k[0].time) {
      c = apply_parts(tl, c, channels, values, 0, out, hold);
    } else if (t >= k[tl.count - 1].time) {  // a clip's tail past its last key
      c = apply_parts(tl, c, channels, values, tl.count - 1, out, hold);
    } else {
      unsigned i = 0;
      while (t >= k[i + 1].time) ++i;  // stops before the last key: t is short of it
      const float u = ease(k[i].ease, (t - k[i].time) / k[i].span);
      c = apply_parts(tl, c, channels, values, i, out,
                      [u](const MotionValue& v) { return std::pair{v.a + v.da * u, v.b + v.db * u}; });
    }
  }
}

// Parents come before their children (the loader checks it), so one pass over the slots that
// hang from another places all. A parent's sine and cosine serve each of its children (they
// mostly follow it in the list); an unturned parent needs neither.
void chain_parents(const ArmatureMotion& am, SlotPose* poses) {
  int turned = -1;  // the parent whose rotation `cs`, `sn` hold
  float cs = 1, sn = 0;
  for (const SlotLink& l : am.links) {
    const SlotPose& p = poses[l.parent];
    SlotPose& c = poses[l.child];
    if (l.parent != turned) {
      const float rad = p.rotation * 3.14159265f / 180.0f;
      if (rad == 0) cs = 1, sn = rad;  // exactly what cos and sin give for either zero
      else cs = std::cos(rad), sn = std::sin(rad);
      turned = l.parent;
    }
    float lx = c.x * p.sx, ly = c.y * p.sy;
    c.x = p.x + lx * cs - ly * sn;
    c.y = p.y + lx * sn + ly * cs;
    c.rotation += p.rotation;
    c.sx *= p.sx;
    c.sy *= p.sy;
  }
}

void pose_player(const ArmatureMotion& am, const ClipMotion* clip, const ClipMotion* fading, const AnimPlayer& player,
                 SlotPose* out, std::vector<SlotPose>& from) {
  local_poses(am, clip, player.clip_time(), out);
  if (fading) {
    // Blend in the parents' frames, so a limb swings about its joint while it blends.
    const size_t n = am.rest.size();
    from.resize(n);
    local_poses(am, fading, player.fading_clip_time(), from.data());
    float w = player.fade_weight();
    for (size_t i = 0; i < n; ++i) {
      SlotPose& p = out[i];
      const SlotPose& f = from[i];
      p.x = f.x + (p.x - f.x) * w;
      p.y = f.y + (p.y - f.y) * w;
      p.rotation = f.rotation + (p.rotation - f.rotation) * w;
      p.sx = f.sx + (p.sx - f.sx) * w;
      p.sy = f.sy + (p.sy - f.sy) * w;
    }
  }
  chain_parents(am, out);
}

// Whether finalize made the tables for the definition as it is, and for these clips.
bool has_tables(const ArmatureDef& def, const ClipDef* clip, const ClipDef* fading) {
  const size_t n = def.slots.size();
  return def.motion.rest.size() == n && (!clip || clip->motion.base.size() == n) &&
         (!fading || fading->motion.base.size() == n);
}

// `out` holds one pose a slot of `def`.
void pose_into(const ArmatureDef& def, const AnimPlayer& player, SlotPose* out, std::vector<SlotPose>& from) {
  const ClipDef* clip = player.current_clip();
  const ClipDef* fading = player.fading_clip_def();
  if (has_tables(def, clip, fading)) {
    pose_player(def.motion, clip ? &clip->motion : nullptr, fading ? &fading->motion : nullptr, player, out, from);
    return;
  }
  // A definition never finalized (one made by hand) has no tables: they are made now.
  const ArmatureMotion am = armature_motion(def);
  const ClipMotion cm = clip ? clip_motion(am, *clip) : ClipMotion{};
  const ClipMotion fm = fading ? clip_motion(am, *fading) : ClipMotion{};
  pose_player(am, clip ? &cm : nullptr, fading ? &fm : nullptr, player, out, from);
}

}  // namespace

void build_motion(ArmatureDef& def) {
  def.motion = armature_motion(def);
  for (ClipDef& c : def.clips) c.motion = clip_motion(def.motion, c);
}

void pose_clip(const ArmatureDef& def, const ClipDef* clip, float t, std::vector<SlotPose>& out) {
  const ArmatureMotion am = armature_motion(def);
  const ClipMotion cm = clip ? clip_motion(am, *clip) : ClipMotion{};
  out.resize(am.rest.size());
  local_poses(am, clip ? &cm : nullptr, t, out.data());
  chain_parents(am, out.data());
}

void pose_armature(const ArmatureDef& def, const AnimPlayer& player, std::vector<SlotPose>& out) {
  std::vector<SlotPose> scratch;
  pose_armature(def, player, out, scratch);
}

void pose_armature(const ArmatureDef& def, const AnimPlayer& player, std::vector<SlotPose>& out,
                   std::vector<SlotPose>& from) {
  out.resize(def.slots.size());
  pose_into(def, player, out.data(), from);
}

std::span<const SlotPose> PoseMemo::pose(const ArmatureDef& def, const AnimPlayer& player, uint64_t pass) {
  if (pass != pass_ || stamp_ == 0) start(pass);
  const uint32_t n = uint32_t(def.slots.size());
  const ClipDef* clip = player.current_clip();
  const ClipDef* fading = player.fading_clip_def();
  bool tables;
  // A fade blends two clips at two times and a weight: rare enough to pose alone.
  if (!fading) {
    if ((entries_ + 1) * 2 > table_.size()) grow();
    const uint32_t time = bits(player.clip_time());
    const size_t mask = table_.size() - 1;
    size_t h = hash(clip, time) & mask;
    // An entry is only made for a definition with its tables, which it keeps through the pass:
    // one found needs no look at them.
    for (; table_[h].stamp == stamp_; h = (h + 1) & mask) {
      const Entry& e = table_[h];
      if (e.def == &def && e.clip == clip && e.time == time) return {kept_.data() + e.at, n};
    }
    tables = has_tables(def, clip, nullptr);
    if (tables) {
      table_[h] = {&def, clip, time, used_, stamp_};
      ++entries_;
    }
  } else {
    tables = has_tables(def, clip, fading);
  }
  if (used_ + n > kept_.size()) kept_.resize(std::max<size_t>(kept_.size() * 2, used_ + n + 256));
  SlotPose* out = kept_.data() + used_;
  used_ += n;
  if (tables)
    pose_player(def.motion, clip ? &clip->motion : nullptr, fading ? &fading->motion : nullptr, player, out, fading_);
  else
    pose_into(def, player, out, fading_);
  return {out, n};
}

void PoseMemo::start(uint64_t pass) {
  pass_ = pass;
  used_ = 0;
  entries_ = 0;
  if (++stamp_ == 0) {  // the stamps wrapped: the oldest entries would look current
    for (Entry& e : table_) e.stamp = 0;
    stamp_ = 1;
  }
}

std::size_t PoseMemo::hash(const ClipDef* clip, uint32_t time) {
  return size_t(((reinterpret_cast<uintptr_t>(clip) >> 3) ^ (uint64_t(time) << 21)) * 0x9E3779B97F4A7C15ull >> 40);
}

void PoseMemo::grow() {
  std::vector<Entry> old = std::move(table_);
  table_.assign(std::max<size_t>(64, old.size() * 2), Entry{});
  const size_t mask = table_.size() - 1;
  for (const Entry& e : old) {
    if (e.stamp != stamp_) continue;
    size_t h = hash(e.clip, e.time) & mask;
    while (table_[h].stamp == stamp_) h = (h + 1) & mask;
    table_[h] = e;
  }
}

}  // namespace lb
