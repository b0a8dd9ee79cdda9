/*
 * Turns the motion part of an armature's JSON into SlotDef and ClipDef fields, checking each value
 * before it is stored. read_slot_motion turns a parent's name into an index among the slots read
 * so far, so a chain of parents can't form a loop. read_clip_tracks finds the slot of each track
 * and hands its lists to read_keys, which gives back keys in strictly rising time within the clip.
 * The first fault throws a ContentError; tracks already added to the clip stay there.
 */
#include "platform/armature_motion_content.h"

namespace lb {

namespace {

// Leaves `out` alone when no name matches. The match is exact, so "In" or "in-out" is refused.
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
  // read_finite answers null when it could read the value; the number itself is thrown away here.
  float f = 0;
  return read_finite(v, f) == nullptr;
}

// The order of the tests matters: the elements are looked at only once `v` is known to be an array
// of two.
bool is_pair(const Json& v) { return v.is_array() && v.size() == 2 && finite(v[0]) && finite(v[1]); }

enum class Part { Position, Rotation, Scale };

// `track` and `part` name the list ("tracks.<slot>.<part>") in a fault's message.
std::vector<MotionKey> read_keys(const std::string& file, const std::string& obj, const std::string& track,
                                 const std::string& part_name, const Json& list, Part part, float duration) {
  const auto key = [&] { return "tracks." + track + "." + part_name; };
  // An empty list is a fault: a part stays at rest by leaving its name out of the track.
  if (!list.is_array() || list.empty()) throw ContentError(file, obj, key(), "expected a list of keys");
  std::vector<MotionKey> keys;
  keys.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& k = list[i];
    // The key's place is only spelt out for a fault: most keys have none.
    const auto at = [&](const char* field) {
      return key() + "[" + std::to_string(i) + "]" + field;
    };
    if (!k.is_object()) throw ContentError(file, obj, at(""), "expected {\"time\", \"value\", \"ease\"}");
    // These point into `k`. One pass over the members fills them and catches unknown names, so a
    // null afterwards means the field is absent.
    const Json *time = nullptr, *value = nullptr, *ease = nullptr;
    for (auto it = k.begin(); it != k.end(); ++it) {
      const std::string& name = it.key();
      if (name == "time") time = &*it;
      else if (name == "value") value = &*it;
      else if (name == "ease") ease = &*it;
      else throw ContentError(file, obj, at(".") + name, "unknown key");
    }
    MotionKey mk;
    if (!time) throw ContentError(file, obj, at(".time"), "missing field");
    if (!finite(*time)) throw ContentError(file, obj, at(".time"), "expected a number");
    mk.time = time->get<float>();
    // Both ends are allowed: in a clip of 2 seconds, 0 and 2 pass and 2.1 is refused.
    if (mk.time < 0 || mk.time > duration)
      throw ContentError(file, obj, at(".time"), "outside the clip (0 to " + std::to_string(duration) + ")");
    // sample_keys walks forward through the times and relies on this order. Equal times are
    // refused too, and they are compared as floats, so two numbers that round to the same float
    // count as equal.
    if (!keys.empty() && mk.time <= keys.back().time)
      throw ContentError(file, obj, at(".time"), "keys must come in rising time order");
    if (!value) throw ContentError(file, obj, at(".value"), "missing field");
    const Json& v = *value;
    switch (part) {
      case Part::Position:
        if (!is_pair(v)) throw ContentError(file, obj, at(".value"), "expected [dx, dy]");
        mk.a = v[0].get<float>(), mk.b = v[1].get<float>();
        break;
      case Part::Rotation:
        if (!finite(v)) throw ContentError(file, obj, at(".value"), "expected degrees (a number)");
        // A rotation uses `a` alone; `b` stays 0.
        mk.a = v.get<float>();
        break;
      case Part::Scale:
        // A single number scales both axes: 1.5 gives the same key as [1.5, 1.5].
        if (finite(v)) mk.a = mk.b = v.get<float>();
        else if (is_pair(v)) mk.a = v[0].get<float>(), mk.b = v[1].get<float>();
        else throw ContentError(file, obj, at(".value"), "expected a factor or [sx, sy]");
        break;
    }
    // Without an ease the key stays Linear. is_string comes first because get_ref may only be
    // asked for a string where there is one.
    if (ease && (!ease->is_string() || !parse_ease(ease->get_ref<const std::string&>(), mk.ease)))
      throw ContentError(file, obj, at(".ease"), "expected linear, in, out, in_out or step");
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
    // Marks the parent as not found, so a value already in `out` can't hide a wrong name.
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
    const std::string& name = it.key();
    SlotTrack t;
    // The index is the slot's place in `slots`; -1, the default, remains when no name matches.
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i].name == name) t.slot = static_cast<int>(i);
    if (t.slot < 0) throw ContentError(file, obj, "tracks." + name, "no such slot");
    if (!it->is_object())
      throw ContentError(file, obj, "tracks." + name, "expected {\"position\", \"rotation\", \"scale\"}");
    // A part that isn't named keeps its empty list, so a track of {} is accepted and moves
    // nothing.
    for (auto p = it->begin(); p != it->end(); ++p) {
      const std::string& part = p.key();
      if (part == "position") t.position = read_keys(file, obj, name, part, *p, Part::Position, out.duration);
      else if (part == "rotation") t.rotation = read_keys(file, obj, name, part, *p, Part::Rotation, out.duration);
      else if (part == "scale") t.scale = read_keys(file, obj, name, part, *p, Part::Scale, out.duration);
      else throw ContentError(file, obj, "tracks." + name + "." + part, "unknown key (expected position, rotation or scale)");
    }
    out.tracks.push_back(std::move(t));
  }
}

}  // namespace lb
