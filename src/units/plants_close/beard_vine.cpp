/*
 * A plant with two stances: it strikes its target in melee or, after a tap, guards ordinary allies
 * of its row. Guarding is a link: each "SPELL" event points 替受伤害 of eligible allies at this unit,
 * and 放开全部 clears it when a second tap, an emptied shield, death or destruction ends the guard.
 * The shield refills once a wait after the last hit has passed.
 */
#include "units/plants_close/beard_vine.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "effects/status_visual.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_美须藤ai)

void AI_美须藤ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("物体_BUFF", &AI_美须藤ai::物体_BUFF)
      .field("护盾值", &AI_美须藤ai::护盾值)
      .field("护盾框", &AI_美须藤ai::护盾框)
      .field("受伤", &AI_美须藤ai::护盾受伤)
      .field("音效_攻击", &AI_美须藤ai::音效_攻击);
  b.method("取消护盾", &AI_美须藤ai::取消护盾);
  b.receiver("事件响应_点击", &AI_美须藤ai::事件响应_点击);
  反射_受击(b);
}

const 植物设置& AI_美须藤ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.门槛 = 搜索门槛::总是;
    t.顺序 = 搜索顺序::最近;
    t.结束事件 = {{"ATTACK_END", "stand", "attack"}};  // not a pose a tap set
    t.目标.距离 = 距离度量::X间隙;
    t.目标.附加 = 大者优先;
    t.行动状态 = {"attack", "spell"};
    t.附加动画 = {{"spell0", {"SPELL"}, 动画要求::循环}};
    return t;
  }();
  return s;
}

bool AI_美须藤ai::判断_守护(const Data_单位主属性* u) const {
  const Data_单位主属性* S = 记录();
  if (!S || !u) return false;
  // An ally already linked or still carrying the guard status is skipped, so repeated events do
  // not stack guards; units tagged 美须藤 are left out too.
  return u->生命值_当前值 > 0 && u->标签 != "美须藤" && !u->替受伤害 && u->状态_美须藤守护 == 0 &&
         u->判断_阵营 == S->判断_阵营 && !u->特性_无法被单位检测 && u->种植判断_普通 && u->判断_行 == S->判断_行;
}

void AI_美须藤ai::守护() {
  Data_单位主属性* S = 记录();
  if (!S || S->判断_行 == 0) return;
  for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::本行)) {
    if (!判断_守护(u)) continue;
    u->替受伤害 = Ref<Data_单位主属性>(S);
    if (Object* fx = 状态特效_附加(world(), 物体_BUFF, *u, &Data_单位主属性::状态_美须藤守护, 1, u->判断_高度)) {
      // Body size 2 gives 0.25 × 2 + 0.5 = 1, size 4 gives 1.5.
      const float k = 0.25f * static_cast<float>(u->判断_体型) + 0.5f;
      fx->transform().set_local_scale(Vec3(k, k, k));
    }
  }
}

void AI_美须藤ai::放开全部() {
  Data_单位主属性* S = 记录();
  auto* gm = Mannger_游戏管理器::get();
  if (!S || !gm) return;
  for (Data_单位主属性* u : gm->单位集_收集({1, 2, 3, 4, 5, 6})) {
    // Matches the link rather than the row, so allies guarded by another unit keep their guard.
    if (u->替受伤害.get() != S) continue;
    u->替受伤害 = nullptr;
    u->状态_美须藤守护 = 0;
  }
}

void AI_美须藤ai::取消护盾() {
  if (状态机_当前动画 == "spell") 放开全部();
}

void AI_美须藤ai::事件响应_点击(Vec3) {
  Data_单位主属性* S = 记录();
  if (!S) return;
  // The shown animation still names the state before the tap: ending the guard releases
  // the plants, starting it releases none.
  S->状态机_状态 = S->状态机_状态 == "spell" ? "stand" : "spell";
  取消护盾();
}

void AI_美须藤ai::行动_状态机附加() {
  Data_单位主属性* S = 记录();
  const float 帧 = 游戏帧时间();
  // The speed modifiers scale the wait but not the refill, which goes by frame time and the
  // maximum.
  if (护盾受伤 > 0) {
    护盾受伤 -= 帧 * S->属性修正_全局速度 * S->属性修正_攻击速度;
  } else if (S->防具_当前值 < S->防具_上限值) {
    S->防具_当前值 = std::min(S->防具_上限值, S->防具_当前值 + S->防具_上限值 * 再生速率 * 帧);
  }
  if (SpriteRenderer* bar = 护盾值.get()) {
    // A zero maximum shows an empty bar instead of dividing by zero; 150 of 600 gives 0.25.
    const float f = S->防具_上限值 > 0 ? std::clamp(S->防具_当前值 / S->防具_上限值, 0.0f, 1.0f) : 0.0f;
    const Vec3 k = bar->transform().local_scale();
    bar->transform().set_local_scale(Vec3(f, k.y, k.z));
  }
}

void AI_美须藤ai::响应_事件响应(const AnimEvent& e) {
  // The clip loops, so each pass also takes in allies that became eligible since the last.
  if (e.name == "SPELL") 守护();
  else AI_植物行为::响应_事件响应(e);
}

void AI_美须藤ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  Data_单位主属性* T = 打击目标(world().random().range(-0.1f, 0.1f), 音效_攻击,
                               {伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::常规近战});
  if (!T) return;
  // Raises the knockback only up to 击退距离, so quick hits do not add up.
  if (T->判断_体型 <= 4 && T->移动_移动速度 > 0 && !T->特性_免疫负面效果 && T->击退_击退距离 < 击退距离) {
    T->击退_击退距离 = 击退距离;
    T->击退_击退方向 = S->判断_当前方向;
  }
}

void AI_美须藤ai::受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, Data_单位主属性*) {
  Data_单位主属性* S = 记录();
  if (!S) return;
  护盾受伤 = 再生等待;
  // The record took this hit first: the hit that empties the shield ends the guard.
  if (S->状态机_状态 == "spell" && S->防具_当前值 <= 0) {
    S->状态机_状态 = "stand";
    放开全部();
  }
}

void AI_美须藤ai::生命_终结() {
  取消护盾();
  AI_植物行为::生命_终结();
}

void AI_美须藤ai::on_destroy() {
  // A scene unload takes every unit anyway.
  if (!world().unloading()) 取消护盾();
}

}  // namespace lb
