#pragma once
// What every projectile behaviour shares, straight or lobbed: its record, hit sounds
// and death flag, the armature child placed at the shot's height and drawn above the
// units of its row, the box swept over the distance of each step, and the frame
// events ("DEATH" ends the shot).
#include <string>
#include <vector>

#include "effects/effect_armature.h"
#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class Armature;
class Data_子弹主属性;

class 子弹行为 : public 帧事件组件 {
 public:
  Ref<Data_子弹主属性> Data_主属性;
  ClipList 音效_攻击;  // hit sounds, one at random per hit
  bool 命中 = false;               // the death (lobs: the impact) has started

  static void reflect(TypeBuilder& b);

  Data_子弹主属性* 记录() const;
  Armature* 骨架() const override;
  float 游戏速度() const;
  void 播放命中音效();

 protected:
  // The record on the own object when the template named none; the record's own
  // start-up first, since the first step sweeps from where it stood.
  void 启动记录();
  // Places the armature child at the shot's height and sorts it over its row.
  void 放置图像(float 高度, int 层偏移);
  // Stretches the box back to the shot's x at the last step (its own width when still).
  void 扫掠碰撞箱();
};

}  // namespace lb
