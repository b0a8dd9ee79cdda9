#include <string>

#include "core/output.h"
#include "core/sound_player.h"
#include "platform/audio.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace lb {

namespace {

// Sound objects of this clip that are still sounding; refused copies are already
// stopped and on their way out, so they do not hold a place.
// Only a sounding source can make one count, so the walk is of the sources the world's
// audio keeps while they play, the clip asked first: the same clip of one content is the
// same record, so most are told by it before their names are compared. An object counts
// once, through its first source, as a walk of the tag's objects would take it; a sound
// object made here holds its source as its first component, taken by its type's record
// before the general search. Counting stops at the cap, which is all the caller asks (a
// crowd plays the same few clips many times a frame).
int 正在播放(World& w, const ClipRef& clip, int 上限) {
  static const std::string 标签 = "音效";
  const TypeInfo& 音源 = AudioSource::static_type();
  int n = 0;
  for (AudioSource* s : w.audio().sources()) {
    if (!s->is_playing() || !(s->clip.info == clip.info || s->clip.name == clip.name)) continue;
    const Object& o = s->object();
    if (!o.active() || o.destroy_pending() || o.tag() != 标签) continue;
    const ComponentList& cs = o.components();
    const AudioSource* 首 = &cs.front()->type_info() == &音源 ? static_cast<const AudioSource*>(cs.front().get())
                                                           : o.get<AudioSource>();
    if (首 == s && ++n >= 上限) break;
  }
  return n;
}

}  // namespace

void 输出::输出_音效(const ClipRef& 声音) {
  if (!声音) return;
  World* w = World::current();
  // A scene being torn down must not grow new objects.
  if (!w || w->unloading()) return;
  const int already = 正在播放(*w, 声音, 音效_同时上限);

  Object* o = w->create("音效");
  o->set_tag("音效");
  auto* src = o->add_component<AudioSource>();
  src->volume = w->settings().get_float("音效量", 1.0f);
  src->clip = 声音;
  // A refused copy still makes its object (what comes after is numbered the same) but never
  // starts: a source started and stopped at once ends as one never started.
  if (already >= 音效_同时上限) {
    w->destroy(o);
    return;
  }
  src->play();
  w->destroy(o, src->clip_length());
}

void 输出_随机音效(World& w, const ClipList& 声音集) {
  if (声音集.empty()) return;
  int i = w.random().range(0, static_cast<int>(声音集.size()));
  输出::输出_音效(声音集[static_cast<size_t>(i)]);
}

void 输出_随机音效(const ClipList& 声音集) {
  if (声音集.empty()) return;
  if (World* w = World::current()) 输出_随机音效(*w, 声音集);
}

}  // namespace lb
