/*
 * Fills a settings row for each straight shot here and adds code only where a row is not enough.
 * The two rows with .衰减 set belong to the types derived from 衰减溅射子弹, which carry their own 溅射伤害.
 * The flame emperor's field overrides two steps linked by 命中: 行动_命中 hurts a unit and sets the
 * flag, and the next 行动_飞行后 clears it and decides whether the box is on.
 */
#include "projectiles/fire_shots.h"

#include <cmath>

#include "core/output.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

LB_REGISTER(BAI_火焰豌豆子弹ai)
LB_REGISTER(BAI_燃爆豌豆火焰子弹ai)
LB_REGISTER(BAI_燃爆豌豆子弹ai)
LB_REGISTER(BAI_火龙果炮子弹ai)
LB_REGISTER(BAI_竹笋炮子弹ai)
LB_REGISTER(BAI_宇宙榛子炮子弹ai)
LB_REGISTER(BAI_宇宙榛子炮大子弹ai)
LB_REGISTER(BAI_焰皇花子弹ai)

namespace {

using A = 伤害_攻击类型;
using P = 伤害_属性类型;
constexpr 伤害_弹药类型 直线 = 伤害_弹药类型::直线弹药;
constexpr 伤害_弹药类型 范围 = 伤害_弹药类型::范围伤害;

}  // namespace

// ---- the member table ----

LB_直线子弹设置(BAI_火焰豌豆子弹ai, .飞行动画 = "hzd_stand", .死亡动画 = "hzd_death", .死亡时间缩放 = 1,
            .三元组 = {A::钝伤, P::物理, 直线}, .阻挡 = 阻挡规则::终止于前, .解冻 = 解冻规则::命中后,
            .溅射 = {.R = 1.5f, .三元组 = {A::元素, P::火焰, 范围}, .衰减 = true, .阻挡停止 = true})
LB_直线子弹设置(BAI_燃爆豌豆火焰子弹ai, .飞行动画 = "hzd_stand", .死亡动画 = "hzd_death", .死亡时间缩放 = 1,
            .三元组 = {A::爆炸, P::火焰, 直线}, .阻挡 = 阻挡规则::终止于前, .解冻 = 解冻规则::命中后,
            .溅射 = {.R = 2.0f, .三元组 = {A::爆炸, P::火焰, 范围}, .衰减 = true, .阻挡停止 = true})
LB_直线子弹设置(BAI_燃爆豌豆子弹ai, .死亡时间缩放 = 1, .三元组 = {A::爆炸, P::物理, 直线}, .解冻 = 解冻规则::命中前)
LB_直线子弹设置(BAI_火龙果炮子弹ai, .死亡时间缩放 = 1, .三元组 = {A::爆炸, P::火焰, 直线}, .防具 = 防具规则::仅前端,
            .防具三元组 = 伤害三元组{A::爆炸, P::火焰, 范围}, .解冻 = 解冻规则::命中后,
            .溅射 = {.R = 2.5f, .三元组 = {A::元素, P::火焰, 范围}, .防具 = 防具规则::仅前端})
LB_直线子弹设置(BAI_竹笋炮子弹ai, .死亡时间缩放 = 1.5f, .三元组 = {A::爆炸, P::物理, 直线}, .防具 = 防具规则::全部,
            .防具倍数 = 0.5f, .防具穿透 = false, .解冻 = 解冻规则::命中前)
LB_直线子弹设置(BAI_宇宙榛子炮子弹ai, .死亡时间缩放 = 1, .直接伤害 = false,
            .溅射 = {.R = 2, .三元组 = {A::爆炸, P::能量, 范围}})
LB_直线子弹设置(BAI_宇宙榛子炮大子弹ai, .飞行动画 = "dzd_stand", .死亡动画 = "dzd_death", .死亡时间缩放 = 1,
            .直接伤害 = false, .溅射 = {.R = 4.5f, .三行 = true, .三元组 = {A::爆炸, P::能量, 范围}})
LB_直线子弹设置(BAI_焰皇花子弹ai, .死亡时间缩放 = 1, .死亡旋转 = false, .碰撞集 = 碰撞集_地上,
            .三元组 = {A::元素, P::火焰, 范围})

void 衰减溅射子弹::reflect(TypeBuilder& b) {
  BAI_直线子弹::reflect(b);
  b.field("溅射伤害", &衰减溅射子弹::溅射伤害);
}

// ---- flame emperor's field ----

void BAI_焰皇花子弹ai::reflect(TypeBuilder& b) {
  using T = BAI_焰皇花子弹ai;
  b.field("Data_主属性", &T::Data_主属性)
      .field("攻击间隔", &T::攻击间隔)
      .field("攻击间隔_上限", &T::攻击间隔_上限)
      .field("命中", &T::命中)
      .field("死亡", &T::死亡);
  反射事件(b);
}

void BAI_焰皇花子弹ai::行动_飞行后(float 步长) {
  Data_子弹主属性* S = 记录();
  BoxCollider* box = S->Data_Col.get();
  if (命中) {
    命中 = false;
    // Off first, so that a pulse due in this same step still takes the box from off to on.
    if (box) box->set_enabled(false);
  }
  // On for this one step in each period; switching it on makes the engine report
  // every unit already inside as a fresh contact.
  const bool 脉冲 = 攻击间隔 >= 攻击间隔_上限;
  // Time past the limit is dropped, not carried over: at game speed 1, with steps of 0.25 and a
  // limit of 0.5, two steps fill the timer and the third pulses and restarts it at 0.
  if (脉冲) 攻击间隔 = 0;
  else 攻击间隔 += 步长 * 游戏速度();
  if (box) box->set_enabled(脉冲);

  Armature* arm = 骨架();
  if (!死亡 && arm) arm->set_time_scale(0.5f);
  // 死亡 lets the death start once, even if the health is still 0 or less in later steps.
  if (S->生命值_当前值 <= 0 && !死亡) {
    死亡 = true;
    行动_死亡开始();
  }
}

void BAI_焰皇花子弹ai::行动_命中(Data_单位主属性& U) {
  const Data_子弹主属性* S = 记录();
  const Vec3 a = transform().position(), b = U.transform().position();
  const float D = std::hypot(a.x - b.x, a.y - b.y);
  // The distance leaves z out. A damage of 20 stays 20 at distance 2 and becomes 10 at 2.5.
  const float 伤害 = D <= 2 ? S->攻击_伤害值 : S->攻击_伤害值 * 0.5f;
  子弹_防具优先伤害(&object(), U, 伤害, 设置().三元组, false);
  输出::输出_状态(&U.object(), "受伤", 0.1f);
  子弹_解冻(U);
  命中 = true;
}

}  // namespace lb
