#include "platform/armature_motion_content.h"

namespace lb {

namespace {

bool parse_ease(const std::string& s, Ease& out) {
  static const std::pair<const char*, Ease> names[] = {
      {"linear", Ease::Linear}, {"in", Ease::In}, {"out", Ease::Out}, {"in_out", Ease::InOut}, {"step", Ease::Step}};
  for (auto& [n, e] : names)
    if (s == n) {
      out = e;
      return true;
    }
  return false;
}

// A number that stays finite as a float (1e308 would not).
bool finite(const Json& v) {
  float f = 0;
  return read_finite(v, f) == nullptr;
}

bool is_pair(const Json& v) { return v.is_array() && v.size() == 2 && finite(v[0]) && finite(v[1]); }

enum class Part { Position, Rotation, Scale };

std::vector<MotionKey> read_keys(const std::string& file, const std::string& obj, const std::string& key,
                                 const Json& list, Part part, float duration) {
  if (!list.is_array() || list.empty()) throw ContentError(file, obj, key, "expected a list of keys");
  std::vector<MotionKey> keys;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& k = list[i];
    std::string at = key + "[" + std::to_string(i) + "]";
    if (!k.is_object()) throw ContentError(file, obj, at, "expected {\"time\", \"value\", \"ease\"}");
    for (auto it = k.begin(); it != k.end(); ++it)
      if (it.key() != "time" && it.key() != "value" && it.key() != "ease")
        throw ContentError(file, obj, at + "." + it.key(), "unknown key");
    MotionKey mk;
    if (!k.contains("time")) throw ContentError(file, obj, at + ".time", "missing field");
    if (!finite(k["time"])) throw ContentError(file, obj, at + ".time", "expected a number");
    mk.time = k["time"].get<float>();
    if (mk.time < 0 || mk.time > duration)
      throw ContentError(file, obj, at + ".time", "outside the clip (0 to " + std::to_string(duration) + ")");
    if (!keys.empty() && mk.time <= keys.back().time)
      throw ContentError(file, obj, at + ".time", "keys must come in rising time order");
    if (!k.contains("value")) throw ContentError(file, obj, at + ".value", "missing field");
    const Json& v = k["value"];
    switch (part) {
      case Part::Position:
        if (!is_pair(v)) throw ContentError(file, obj, at + ".value", "expected [dx, dy]");
        mk.a = v[0].get<float>(), mk.b = v[1].get<float>();
        break;
      case Part::Rotation:
        if (!finite(v)) throw ContentError(file, obj, at + ".value", "expected degrees (a number)");
        mk.a = v.get<float>();
        break;
      case Part::Scale:
        if (finite(v)) mk.a = mk.b = v.get<float>();
        else if (is_pair(v)) mk.a = v[0].get<float>(), mk.b = v[1].get<float>();
        else throw ContentError(file, obj, at + ".value", "expected a factor or [sx, sy]");
        break;
    }
    if (k.contains("ease")) {
      if (!k["ease"].is_string() || !parse_ease(k["ease"].get<std::string>(), mk.ease))
        throw ContentError(file, obj, at + ".ease", "expected linear, in, out, in_out or step");
    }
    keys.push_back(mk);
  }
  return keys;
}

}  // namespace

void read_slot_motion(const std::string& file, const std::string& obj, const Json& slot,
                      const std::vector<SlotDef>& earlier, SlotDef& out) {
  if (slot.contains("rotation")) {
    if (!finite(slot["rotation"])) throw ContentError(file, obj, "rotation", "expected degrees (a number)");
    out.rotation = slot["rotation"].get<float>();
  }
  if (slot.contains("parent")) {
    const Json& p = slot["parent"];
    if (!p.is_string()) throw ContentError(file, obj, "parent", "expected a slot name");
    std::string name = p.get<std::string>();
    out.parent = -1;
    for (size_t i = 0; i < earlier.size(); ++i)
      if (earlier[i].name == name) out.parent = static_cast<int>(i);
    if (out.parent < 0)
      throw ContentError(file, obj, "parent", "no slot named '" + name + "' before this one (a parent comes first)");
  }
}

void read_clip_tracks(const std::string& file, const std::string& obj, const Json& clip,
                      const std::vector<SlotDef>& slots, ClipDef& out) {
  if (!clip.contains("tracks")) return;
  const Json& tracks = clip["tracks"];
  if (!tracks.is_object()) throw ContentError(file, obj, "tracks", "expected an object of tracks by slot name");
  for (auto it = tracks.begin(); it != tracks.end(); ++it) {
    std::string key = "tracks." + it.key();
    SlotTrack t;
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i].name == it.key()) t.slot = static_cast<int>(i);
    if (t.slot < 0) throw ContentError(file, obj, key, "no such slot");
    if (!it->is_object()) throw ContentError(file, obj, key, "expected {\"position\", \"rotation\", \"scale\"}");
    for (auto p = it->begin(); p != it->end(); ++p) {
      const std::string& part = p.key();
      std::string at = key + "." + part;
      if (part == "position") t.position = read_keys(file, obj, at, *p, Part::Position, out.duration);
      else if (part == "rotation") t.rotation = read_keys(file, obj, at, *p, Part::Rotation, out.duration);
      else if (part == "scale") t.scale = read_keys(file, obj, at, *p, Part::Scale, out.duration);
      else throw ContentError(file, obj, at, "unknown key (expected position, rotation or scale)");
    }
    out.tracks.push_back(std::move(t));
  }
}

}  // namespace lb
