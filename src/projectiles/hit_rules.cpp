/*
 * Decides whether and how a projectile affects a unit, and keeps no state of its own. The tests
 * build on one another: the target test ends in the body-class test, and 子弹_冰冻 first asks the
 * exemption test, which looks at the armour and the side of the hit. Damage and statuses go out
 * through the output functions, while a thaw writes the unit's timers directly.
 */
#include "projectiles/hit_rules.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "effects/status_visual.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

bool 子弹_碰撞类型符合(单位_碰撞类型 t, uint32_t 碰撞集) {
  const int32_t c = static_cast<int32_t>(t);
  // The range is checked before the shift, because shifting by a negative count or by 32 or more
  // is undefined.
  return c >= 0 && c < 32 && (碰撞集 & (1u << c));
}

bool 子弹_目标判断(const Data_子弹主属性& 子弹, const Data_单位主属性* 单位, uint32_t 碰撞集) {
  if (!单位) return false;
  if (!(单位->生命值_当前值 > 0)) return false;
  if (单位->判断_阵营 == 子弹.判断_阵营) return false;
  if (单位->特性_无法被子弹检测) return false;
  return 子弹_碰撞类型符合(单位->判断_碰撞类型, 碰撞集);
}

bool 子弹_背后命中(float 子弹x, const Data_单位主属性& 单位) {
  if (!单位.防具_特性_仅前端保护) return false;
  const float x = 单位.transform().position().x;
  // With direction 1 at x 5, a shot at 4.8 or exactly 5 is behind and one at 5.2 is in front;
  // direction 0 has no back.
  if (单位.判断_当前方向 > 0) return 子弹x <= x;
  if (单位.判断_当前方向 < 0) return 子弹x >= x;
  return false;
}

bool 子弹_防具完好(const Data_单位主属性& 单位) { return 单位.防具_当前值 > 0 && !单位.防具_名称.empty(); }

bool 子弹_冰冻豁免(const Data_单位主属性& 单位, float 子弹x) {
  if (单位.特性_免疫冰冻 || 单位.特性_免疫负面效果) return true;
  return 子弹_防具完好(单位) && 单位.防具_特性_免疫冰冻 && !子弹_背后命中(子弹x, 单位);
}

bool 子弹_冰冻(Data_单位主属性& 单位, float 子弹x, const ClipList& 音效_冰冻, float 时间) {
  if (子弹_冰冻豁免(单位, 子弹x)) return false;
  子弹_有声冰冻(单位, 音效_冰冻, 时间);
  return true;
}

void 子弹_有声冰冻(Data_单位主属性& 单位, const ClipList& 音效_冰冻, float 时间) {
  // The timer is read before the status goes out, so that a renewed chill stays silent.
  if (单位.状态_冰冻 <= 0) 输出_随机音效(单位.world(), 音效_冰冻);
  输出::输出_状态(&单位.object(), "冰冻", 时间);
}

void 子弹_解冻(Data_单位主属性& 单位) {
  if (单位.状态_冰冻 > 0) {
    单位.状态_冰冻 = 0;
    单位.状态_冻结 = 0;
  }
}

bool 子弹_阻挡(const Data_单位主属性& 单位) {
  return (子弹_防具完好(单位) && 单位.防具_特性_穿透抵挡) || 单位.特性_穿透抵挡;
}

bool 子弹_防具优先(const Data_单位主属性& 单位, bool 含局部) {
  return 单位.防具_特性_仅前端保护 || (含局部 && 单位.防具_特性_仅局部保护);
}

void 子弹_防具优先伤害(Object* 攻击者, Data_单位主属性& 单位, float 伤害值, const 伤害三元组& t, bool 含局部,
                     bool 穿透) {
  输出_防具优先伤害(攻击者, &单位.object(), 伤害值, t, 子弹_防具优先(单位, 含局部), 穿透);
}

bool 子弹_在高度窗口(float h, const Data_单位主属性& u, float 余量) {
  // Both ends count: height 1, body 2, size 1.5 and margin 1 accept h from 1 to 5.
  return u.判断_高度 <= h && h <= u.判断_高度 + u.判断_身高 * u.属性修正_尺寸 + 余量;
}

借用单位表 子弹_范围搜索(int 行, float 子弹x, float R, bool 三行,
                                            const std::function<bool(Data_单位主属性*)>& 判断) {
  auto* m = Mannger_游戏管理器::get();
  if (!m) return {};
  auto 在范围 = [&](Data_单位主属性* d) {
    if (判断 && !判断(d)) return false;
    if (横向距离(子弹x, *d) > R) return false;
    // The unit's own 判断_行 must match too, not just the list it was found in.
    return d->判断_行 == 行 || (三行 && std::abs(d->判断_行 - 行) < 2);
  };
  if (三行) return m->单位集_收集({行, 行 + 1, 行 - 1}, 在范围);
  return m->单位集_收集({行}, 在范围);
}

float 子弹_状态特效高度(const Data_单位主属性& 单位) { return 状态特效_头顶高度(单位) + 0.5f; }

Object* 子弹_状态特效(World& w, const TemplateRef& 物体_BUFF, Data_单位主属性& 单位, std::string_view 状态,
                     float 时间) {
  return 状态特效_附加(w, 物体_BUFF, 单位, 状态, 时间, 子弹_状态特效高度(单位));
}

}  // namespace lb
