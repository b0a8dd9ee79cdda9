/*
 * Sets off the blast in one call: shake and sound first, then the units that pass the range test
 * in the pea's row and its two neighbours each take damage, a flash and a thaw.
 */
#include "projectiles/pea_blast.h"

#include <cmath>

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/output.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "platform/world.h"
#include "projectiles/hit_rules.h"

namespace lb {

bool 燃爆豌豆_判断_目标判断_范围(const Data_单位主属性& 豌豆, const Data_单位主属性* d) {
  if (!d || !(d->生命值_当前值 > 0) || d->判断_阵营 != 豌豆.判断_阵营 || d->特性_无法被单位检测) return false;
  if (!子弹_碰撞类型符合(d->判断_碰撞类型, 碰撞集_地上)) return false;
  return 横向距离(豌豆.transform().position().x, *d) <= 4;
}

void 燃爆豌豆_爆炸(Object& 豌豆, const Data_单位主属性& 记录, const ClipList& 音效_死亡) {
  Mannger_镜头管理器::震动当前(0.2f);
  输出_随机音效(豌豆.world(), 音效_死亡);
  auto* gm = Mannger_游戏管理器::get();
  // The shake and sound have already happened; without a manager no units can be collected, so
  // nothing is hurt.
  if (!gm) return;
  const int 行 = 记录.判断_行;
  // A damage factor of 1.5 gives 1500.
  const float 伤害 = 1000 * 记录.属性修正_伤害值;
  constexpr 伤害三元组 t{伤害_攻击类型::爆炸, 伤害_属性类型::物理, 伤害_弹药类型::范围伤害};
  for (Data_单位主属性* u : gm->单位集_收集({行, 行 + 1, 行 - 1}, [&](Data_单位主属性* d) {
         return 燃爆豌豆_判断_目标判断_范围(记录, d);
       })) {
    // A blast: the armour takes it whole, and so does the body.
    输出_防具优先伤害(&豌豆, &u->object(), 伤害, t, true);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
    子弹_解冻(*u);
  }
}

}  // namespace lb
