#include "projectiles/plant_shots.h"

#include "core/output.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "effects/status_visual.h"
#include "platform/armature.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

LB_REGISTER(BAI_冰花子弹ai)
LB_REGISTER(BAI_寒冰豌豆子弹ai)
LB_REGISTER(BAI_嘈杂石榴子弹ai)
LB_REGISTER(BAI_复仇菇子弹ai)
LB_REGISTER(BAI_复制松果子弹ai)
LB_REGISTER(BAI_宇宙苹果子弹ai)
LB_REGISTER(BAI_宇宙苹果大子弹ai)
LB_REGISTER(BAI_小喷菇子弹ai)
LB_REGISTER(BAI_小蛙子弹ai)
LB_REGISTER(BAI_魔法玫瑰子弹ai)
LB_REGISTER(BAI_魔法玫瑰大子弹ai)
LB_REGISTER(BAI_魔法柠檬子弹ai)
LB_REGISTER(BAI_魔法闪耀根子弹ai)
LB_REGISTER(BAI_毒蝎草子弹ai)
LB_REGISTER(BAI_荆棘剑龙子弹ai)
LB_REGISTER(BAI_荆棘射手子弹ai)

namespace {

using A = 伤害_攻击类型;
using P = 伤害_属性类型;
constexpr 伤害_弹药类型 直线 = 伤害_弹药类型::直线弹药;
constexpr float 保持 = -1;  // the death keeps the current time scale

}  // namespace

// ---- the member table ----
// Stand and death clips, death time scale and turn, body classes, triple, and what a
// hit does beyond the pea's plain hit.

LB_直线子弹设置(BAI_冰花子弹ai, .死亡时间缩放 = 保持, .死亡旋转 = false, .三元组 = {A::刺穿, P::物理, 直线},
            .花费 = 花费规则::未冰冻时, .状态 = {状态规则::冰冻, "冰冻", 5})
LB_直线子弹设置(BAI_寒冰豌豆子弹ai, .死亡时间缩放 = 1.5f, .三元组 = {A::钝伤, P::物理, 直线},
            .状态 = {状态规则::冰冻, "冰冻", 5})
LB_直线子弹设置(BAI_嘈杂石榴子弹ai, .死亡时间缩放 = 1.5f, .三元组 = {A::元素, P::音波, 直线},
            .状态 = {状态规则::冰冻豁免, "嘈杂石榴BUFF", 5})
LB_直线子弹设置(BAI_复仇菇子弹ai, .死亡时间缩放 = 1, .三元组 = {A::爆炸, P::物理, 直线})
LB_直线子弹设置(BAI_复制松果子弹ai, .死亡时间缩放 = 1, .死亡旋转 = false, .三元组 = {A::元素, P::能量, 直线})
LB_直线子弹设置(BAI_宇宙苹果子弹ai, .死亡时间缩放 = 1, .死亡旋转 = false, .三元组 = {A::元素, P::能量, 直线})
LB_直线子弹设置(BAI_宇宙苹果大子弹ai, .飞行动画 = "zd_spell_stand", .死亡动画 = "zd_spell_death", .死亡时间缩放 = 1,
            .死亡旋转 = false, .三元组 = {A::元素, P::能量, 直线}, .防具 = 防具规则::前端或局部,
            .防具穿透 = false)
LB_直线子弹设置(BAI_小喷菇子弹ai, .死亡时间缩放 = 保持, .碰撞集 = 碰撞集_直线低矮, .三元组 = {A::元素, P::毒液, 直线})
LB_直线子弹设置(BAI_小蛙子弹ai, .死亡时间缩放 = 1, .死亡旋转 = false, .三元组 = {A::元素, P::音波, 直线})
LB_直线子弹设置(BAI_魔法玫瑰子弹ai, .死亡时间缩放 = 1, .死亡旋转 = false, .三元组 = {A::元素, P::魔法, 直线})
LB_直线子弹设置(BAI_魔法玫瑰大子弹ai, .飞行动画 = "dzd_stand", .死亡动画 = "dzd_death", .死亡时间缩放 = 1,
            .死亡旋转 = false, .三元组 = {A::元素, P::魔法, 直线})
LB_直线子弹设置(BAI_魔法柠檬子弹ai, .死亡时间缩放 = 保持, .三元组 = {A::元素, P::魔法, 直线},
            .状态 = {状态规则::特效, "魔法柠檬BUFF", 5})
LB_直线子弹设置(BAI_魔法闪耀根子弹ai, .死亡时间缩放 = 1, .死亡旋转 = false, .三元组 = {A::元素, P::魔法, 直线},
            .花费 = 花费规则::仍健康时)
LB_直线子弹设置(BAI_毒蝎草子弹ai, .死亡动画 = "", .三元组 = {A::刺穿, P::物理, 直线}, .阻挡 = 阻挡规则::终止,
            .状态 = {状态规则::特效, "毒蝎草毒素", 5, true})
LB_直线子弹设置(BAI_荆棘剑龙子弹ai, .死亡动画 = "", .三元组 = {A::刺穿, P::物理, 直线}, .阻挡 = 阻挡规则::不给状态,
            .状态 = {状态规则::特效, "荆棘剑龙BUFF", 5, true})
LB_直线子弹设置(BAI_荆棘射手子弹ai, .死亡动画 = "", .三元组 = {A::刺穿, P::物理, 直线}, .阻挡 = 阻挡规则::弹开,
            .弹开即播 = true)

void 特效状态子弹::reflect(TypeBuilder& b) {
  BAI_直线子弹::reflect(b);
  b.field("物体_BUFF", &特效状态子弹::物体_BUFF);
}

// ---- ice flower ----

void BAI_冰花子弹ai::reflect(TypeBuilder& b) {
  BAI_直线子弹::reflect(b);
  using T = BAI_冰花子弹ai;
  b.field("物体_特效", &T::物体_特效)
      .field("物体_BUFF", &T::物体_BUFF)
      .field("音效_冰冻", &T::音效_冰冻)
      .field("音效_冰霜爆破", &T::音效_冰霜爆破);
}

bool BAI_冰花子弹ai::判断_目标判断_范围(Data_单位主属性* d) {
  const Data_子弹主属性* S = 记录();
  return S && 子弹_目标判断(*S, d, 碰撞集_直线 | 碰撞位(单位_碰撞类型::低矮) | 碰撞位(单位_碰撞类型::伏地));
}

void BAI_冰花子弹ai::行动_命中后(Data_单位主属性& U) {
  // The record already holds what the hit and the chill did.
  if (!(U.生命值_当前值 <= U.生命值_临界值 && U.状态_冰冻 > 0)) return;
  World& w = world();
  const Vec3 p = U.transform().position();
  if (物体_特效) w.instantiate(物体_特效.get(), Vec3(p.x, p.y + U.判断_身高, p.z));
  输出_随机音效(w, 音效_冰霜爆破);
  const Data_子弹主属性* S = 记录();
  const auto list = 子弹_范围搜索(S->判断_行, transform().position().x, 2.5f, true,
                                  [this](Data_单位主属性* d) { return 判断_目标判断_范围(d); });
  for (Data_单位主属性* u : list) {
    // Armour does not shield from the burst.
    if (u->特性_免疫冰冻 || u->特性_免疫负面效果) continue;
    if (u->状态_冻结 <= 0) 状态特效_创建(w, 物体_BUFF, *u);
    子弹_有声冰冻(*u, 音效_冰冻, 8);
    输出::输出_状态(&u->object(), "冻结", 4);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
  }
  // Shattered: no death of its own, though its record's destroy hook still runs.
  if (!U.object().destroy_pending()) w.destroy(&U.object());
}

// ---- snow pea ----

void BAI_寒冰豌豆子弹ai::reflect(TypeBuilder& b) {
  BAI_直线子弹::reflect(b);
  b.field("音效_冰冻", &BAI_寒冰豌豆子弹ai::音效_冰冻);
}

void BAI_寒冰豌豆子弹ai::行动_接触后(Data_单位主属性& U) {
  const Data_子弹主属性* S = 记录();
  if (!S || S->生命值_当前值 <= 0 || !判断_目标判断_火焰附着(&U)) return;
  // The ally is chilled instead of setting the pea alight; no hit is spent.
  if (!U.特性_免疫冰冻) 子弹_有声冰冻(U, 音效_冰冻, 5);
}

// ---- thorn ----

void BAI_荆棘射手子弹ai::行动_命中(Data_单位主属性& U) {
  Data_子弹主属性* S = 记录();
  S->生命值_当前值 -= 1;
  // It bounces before its hit, silently; the blocking unit is still hurt.
  if (子弹_阻挡(U)) 行动_弹开();
  else 播放命中音效();
  // The flash first; then partial armour, unless it blocks, takes the hit before the body.
  输出::输出_状态(&U.object(), "受伤", 0.1f);
  输出_防具优先伤害(&object(), &U.object(), S->攻击_伤害值, 设置().三元组,
                   子弹_防具优先(U, true) && !U.防具_特性_穿透抵挡);
  S->攻击_伤害值 *= 0.75f;
}


}  // namespace lb
