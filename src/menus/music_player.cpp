#include "menus/music_player.h"

#include <initializer_list>

#include "core/music_link.h"
#include "platform/audio.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace lb {

void Data_音乐播放器::reflect(TypeBuilder& b) {
  using D = Data_音乐播放器;
  b.field("Data_Audio", &D::Data_Audio)
      .field("音乐_主菜单", &D::音乐_主菜单)
      .field("音乐_前院白天", &D::音乐_前院白天)
      .field("音乐_前院黑夜", &D::音乐_前院黑夜)
      .field("音乐_后院白天", &D::音乐_后院白天)
      .field("音乐_郊外白天", &D::音乐_郊外白天)
      .field("音乐_郊外黑夜", &D::音乐_郊外黑夜)
      .field("音乐_Boss", &D::音乐_Boss)
      .field("Boss战", &D::Boss战)
      .field("胜利", &D::胜利);
}

LB_REGISTER(Data_音乐播放器)

void Data_音乐播放器::设置Boss战(bool on) {
  if (auto* p = get()) p->Boss战 = on;
}

void Data_音乐播放器::设置胜利(bool on) {
  if (auto* p = get()) p->胜利 = on;
}

// The battle reaches the player through the core's link.
namespace {
const bool 已注册 [[maybe_unused]] = 音乐接口::注册(&Data_音乐播放器::设置Boss战, &Data_音乐播放器::设置胜利);
}  // namespace

void Data_音乐播放器::on_wake() {
  if (!Getmannger) Getmannger = Ref<Data_音乐播放器>(this);
  object().set_tag(标签);
  // Persistence keeps roots only: scenes place the player at the top level.
  object().set_persistent(true);
  AudioSource* src = Data_Audio.get();
  if (!src) src = object().get<AudioSource>();
  if (!src) src = object().add_component<AudioSource>();
  src->loop = true;
  Data_Audio = Ref<AudioSource>(src);
}

void Data_音乐播放器::on_start() {
  // The player in use never removes itself, even when two copies start in one frame.
  if (Getmannger == this) return;
  int n = 0;
  for (Object* o : world().find_all_with_tag(标签))
    if (o && !o->destroy_pending()) ++n;
  if (n > 1) world().destroy(&object());
}

void Data_音乐播放器::on_destroy() {
  if (Getmannger.raw_unchecked() == this) Getmannger = nullptr;
}

void Data_音乐播放器::选择(const ClipRef& 音乐) {
  AudioSource* src = Data_Audio.get();
  if (!src || src->clip.name == 音乐.name) return;
  src->clip = 音乐;
  src->play();
}

void Data_音乐播放器::停止() {
  AudioSource* src = Data_Audio.get();
  if (!src) return;
  src->stop();
  src->clip = ClipRef{};
}

namespace {
bool 属于(const std::string& 名, std::initializer_list<const char*> 场景) {
  for (const char* s : 场景)
    if (名 == s) return true;
  return false;
}
}  // namespace

void Data_音乐播放器::on_frame() {
  if (object().destroy_pending()) return;
  AudioSource* src = Data_Audio.get();
  if (!src) return;
  // Read every frame so the pause slider is heard at once, also mid-track.
  src->set_volume(world().settings().get_float("音乐量", 默认音乐量));

  const std::string& 场景 = world().scene_name();
  // Battle maps fall silent on the victory screen; the menus never do.
  auto 战斗 = [&](const ClipRef& 音乐) {
    if (胜利) 停止();
    else 选择(音乐);
  };
  if (属于(场景, {"场景_主界面", "场景_图鉴", "场景_无尽模式", "场景_测试关卡选择", "场景_挑战关卡选择"}))
    选择(音乐_主菜单);
  else if (属于(场景, {"场景_PVP_前院白天", "场景_关卡_前院白天", "场景_挑战_黄金时间", "场景_沙盒"}))
    战斗(音乐_前院白天);
  else if (属于(场景, {"场景_关卡_前院黑夜", "场景_关卡_最终之战", "场景_挑战_蘑菇派对"}))
    战斗(Boss战 ? 音乐_Boss : 音乐_前院黑夜);
  else if (属于(场景, {"场景_关卡_后院白天", "场景_沙盒_后院"}))
    战斗(音乐_后院白天);
  else if (属于(场景, {"场景_关卡_郊外白天", "场景_挑战_病毒性扩散"}))
    战斗(音乐_郊外白天);
  else if (属于(场景, {"场景_关卡_郊外黑夜"}))
    战斗(音乐_郊外黑夜);
  // Any other scene keeps whatever was playing.
}

}  // namespace lb
