/*
 * Ties a shot to its record and keeps its picture and trigger box in step with its flight. The
 * start-up must run before the first sweep, which needs the box and the x stored by the record.
 */
#include "projectiles/shot_behaviour.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/sound_player.h"
#include "platform/armature.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

void 子弹行为::reflect(TypeBuilder& b) {
  b.field("Data_主属性", &子弹行为::Data_主属性).field("音效_攻击", &子弹行为::音效_攻击).field("命中", &子弹行为::命中);
  反射事件(b);
}

Data_子弹主属性* 子弹行为::记录() const { return Data_主属性.get(); }

Armature* 子弹行为::骨架() const {
  if (auto* s = 记录())
    if (auto* a = s->Data_Arm.get()) return a;
  return object().get_in_children<Armature>();
}

float 子弹行为::游戏速度() const { return Mannger_游戏管理器::当前游戏速度(); }

void 子弹行为::播放命中音效() { 输出_随机音效(world(), 音效_攻击); }

void 子弹行为::启动记录() {
  if (!Data_主属性)
    if (auto* s = object().get<Data_子弹主属性>()) Data_主属性 = Ref<Data_子弹主属性>(s);
  if (auto* s = 记录()) s->启动();
}

void 子弹行为::放置图像(float 高度, int 层偏移) {
  Armature* arm = 骨架();
  // An armature on the shot's own object is left alone, since this would overwrite the shot's
  // position.
  if (arm && &arm->object() != &object()) arm->transform().set_local_position({0, 高度, 0});
  排序(层偏移);
}

void 子弹行为::扫掠碰撞箱() {
  Data_子弹主属性* S = 记录();
  BoxCollider* box = S ? S->Data_Col.get() : nullptr;
  if (!box) return;
  const float x = transform().position().x;
  const float d = std::fabs(x - S->碰撞_碰撞箱上位置);
  // At scale 1, moving from x 1.0 to 1.5 with width 0.2 gives size 0.7 and offset -0.25, so the
  // box covers 0.9 to 1.6.
  box->size = {d + S->碰撞_碰撞箱厚度, box->size.y};
  box->offset = {-d / 2, box->offset.y};
  S->碰撞_碰撞箱上位置 = x;
}

}  // namespace lb
