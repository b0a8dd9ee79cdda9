#pragma once
// The one background-music player. The first copy to wake stays across scene loads;
// every later scene's copy removes itself, so the music is never restarted by a load.
// The track follows the active scene's name, goes silent on a victory and switches to
// the boss theme while a boss is out on the night maps.
#include <string>

#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class AudioSource;

class Data_音乐播放器 : public Component {
  LB_COMPONENT(Data_音乐播放器)
 public:
  // The player in use; a handle, so a player of an ended world reads as none.
  static inline Ref<Data_音乐播放器> Getmannger;
  static Data_音乐播放器* get() { return Getmannger.get(); }
  // For the battle side: a no-op while no player exists.
  static void 设置Boss战(bool on);
  static void 设置胜利(bool on);

  static constexpr const char* 标签 = "音乐播放器";
  static constexpr float 默认音乐量 = 0.5f;

  Ref<AudioSource> Data_Audio;
  ClipRef 音乐_主菜单;
  ClipRef 音乐_前院白天;
  ClipRef 音乐_前院黑夜;
  ClipRef 音乐_后院白天;
  ClipRef 音乐_郊外白天;
  ClipRef 音乐_郊外黑夜;
  ClipRef 音乐_Boss;
  bool Boss战 = false;
  bool 胜利 = false;
  static void reflect(TypeBuilder& b);

  void on_wake() override;
  void on_start() override;
  void on_frame() override;
  void on_destroy() override;

 private:
  // Plays the clip unless it is already the source's clip; an empty clip is silence.
  void 选择(const ClipRef& 音乐);
  void 停止();
};

}  // namespace lb
