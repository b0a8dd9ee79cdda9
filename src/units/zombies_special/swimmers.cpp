#include "units/zombies_special/swimmers.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_救生圈普通僵尸ai)
LB_REGISTER(AI_救生圈塑料盆僵尸ai)
LB_REGISTER(AI_电鱼僵尸ai)

// ---- the swimmers' share ----

void AI_游泳僵尸::反射_游泳字段(TypeBuilder& b, const std::function<void(TypeBuilder&)>& 附加掉落物,
                                 const std::function<void(TypeBuilder&)>& 附加音效) {
  反射_僵尸字段(b, 附加掉落物, [&](TypeBuilder& t) {
    if (附加音效) 附加音效(t);
    t.field("音效_下水", &AI_游泳僵尸::音效_下水);
  });
  b.field("下水状态", &AI_游泳僵尸::下水状态);
}

僵尸设置 AI_游泳僵尸::游泳设置(float 手臂高度, float 头部高度) {
  僵尸设置 z = 特殊僵尸设置(步态表::全部, 手臂高度, 头部高度);
  using K = 僵尸状态类;
  z.状态表 = {僵尸设置::状态("stand", K::站立),
              僵尸设置::状态("walk", K::行走),
              僵尸设置::状态("attack", K::攻击),
              僵尸设置::状态("death", K::死亡),
              僵尸设置::状态("stand_xs", K::站立),
              僵尸设置::状态("walk_xs", K::行走, 3.5f, "stand_xs"),
              僵尸设置::状态("attack_xs", K::攻击, 1, "stand_xs"),
              僵尸设置::状态("death_xs", K::死亡)};
  // The passages stand still and breathe at the stand's pace.
  for (const char* p : {"xs", "ql"}) {
    僵尸状态 s = 僵尸设置::自有状态(p, 时间缩放规则::站立);
    z.状态表.push_back(s);
  }
  z.孪生状态 = {{"death", "death_xs"}};
  // Into the water and out of it.
  z.结束事件表 = {{"XS_END", "stand_xs"}, {"QL_END"}};
  return z;
}

void AI_游泳僵尸::行动_水路() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (!下水状态 && d->判断_在水中) {
    d->状态机_状态 = "xs";
    下水状态 = true;
    播放音效(音效_下水);
  } else if (下水状态 && !d->判断_在水中) {
    d->状态机_状态 = "ql";
    下水状态 = false;
  }
}

void AI_游泳僵尸::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (d && d->判断_当前目标) d->状态机_状态 = 下水状态 ? "attack_xs" : "attack";
}

void AI_游泳僵尸::状态改变_移动() {
  Data_单位主属性* d = 记录();
  if (d && !d->判断_当前目标) d->状态机_状态 = 下水状态 ? "walk_xs" : "walk";
}

void AI_游泳僵尸::行动_动画更新() {
  行动_水路();
  AI_特殊僵尸行为::行动_动画更新();
}

void AI_游泳僵尸::状态_行走(const 僵尸状态& s) {
  AI_特殊僵尸行为::状态_行走(s);
  Data_单位主属性* d = 记录();
  // A stroke glides on and fades: 1.5 of its factor a second, at the unit's own pace.
  if (s.名 != "walk_xs" || d->状态机_状态 != s.名 || 移动速率 <= 0) return;
  移动速率 -= 1.5f * 游戏帧时间() * d->属性修正_移动速度 * d->属性修正_全局速度;
  if (移动速率 < 0) 移动速率 = 0;
}

void AI_游泳僵尸::状态_攻击(const 僵尸状态& s) {
  Data_单位主属性* d = 记录();
  if (s.名 == "attack_xs" && !s.挥击 && !d->特征_无法攻击) {
    Data_单位主属性* t = d->判断_当前目标.get();
    if (t && !判断_目标判断(t)) {
      // Dropped, but it stays in its pose for this frame.
      d->判断_当前目标 = Ref<Data_单位主属性>();
      return;
    }
  }
  AI_特殊僵尸行为::状态_攻击(s);
}

void AI_游泳僵尸::行动_断头() {
  AI_特殊僵尸行为::行动_断头();
  if (Armature* arm = 骨架()) {
    arm->set_display_index("右手", 1);
    arm->set_display_controller("右手", std::nullopt);
  }
}

std::vector<动画要求> AI_游泳僵尸::动画需求() const {
  std::vector<动画要求> out = AI_特殊僵尸行为::动画需求();
  设动画要求(out, "xs0", {"XS_END"});
  设动画要求(out, "ql0", {"QL_END"});
  return out;
}

// ---- the swim-ring zombies ----

const 僵尸设置& AI_救生圈普通僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = 游泳设置(0.6f, 2.0f);
  return s;
}

void AI_救生圈塑料盆僵尸ai::reflect(TypeBuilder& b) {
  反射_游泳字段(
      b, [](TypeBuilder& t) { t.field("掉落物_盆", &AI_救生圈塑料盆僵尸ai::掉落物_盆); },
      [](TypeBuilder& t) { t.field("音效_盆", &AI_救生圈塑料盆僵尸ai::音效_盆); });
  反射_防具受击(b);
}

const 僵尸设置& AI_救生圈塑料盆僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 游泳设置(0.6f, 2.0f);
    z.防具阶段表 = 僵尸设置::三段防具("盆");
    z.防具高度 = 2.4f;
    z.断头卸甲 = true;
    return z;
  }();
  return s;
}

// ---- the electric fish ----

void AI_电鱼僵尸ai::reflect(TypeBuilder& b) {
  反射_游泳字段(
      b,
      [](TypeBuilder& t) {
        t.field("掉落物_帽子", &AI_电鱼僵尸ai::掉落物_帽子).field("特效_电流", &AI_电鱼僵尸ai::特效_电流);
      },
      [](TypeBuilder& t) { t.field("音效_电流", &AI_电鱼僵尸ai::音效_电流); });
}

const 僵尸设置& AI_电鱼僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 游泳设置(0.6f, 2.0f);
    // Hat, arm, head, in that order; hat and arm lost, it still bites: only the head's
    // loss stops it. It counts its death as the head's stage.
    z.肢体 = 肢体形式::帽臂头;
    z.帽子比例 = 0.8f;
    z.断臂比例 = 0.4f;
    z.帽子槽位 = {{"盆", 1, "null"}};
    z.帽子高度 = 2.3f;
    z.断头卸甲 = true;
    z.死亡阶段 = 3;
    z.啃食阶段上限 = 2;
    // In the water it never bites: the discharge comes from its clip, whose
    // "ATTACK_END" closes the cycle; a stun breaks it off.
    for (僵尸状态& st : z.状态表)
      if (st.名 == "attack_xs") st.挥击 = true;
    z.结束事件表.push_back({"ATTACK_END", "stand_xs", false, true});
    return z;
  }();
  return s;
}

void AI_电鱼僵尸ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "ATTACK_D") {
    if (有头()) 放电();
  } else {
    AI_游泳僵尸::响应_事件响应(e);
  }
}

bool AI_电鱼僵尸ai::判断_目标判断_范围(Data_单位主属性* t) {
  constexpr uint32_t 水中 = 碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低矮);
  if (!判断_共同条件(t, 水中) || !t->判断_在水中) return false;
  return 横向距离(transform().position().x, *t) <= 记录()->属性修正_尺寸 * 4;
}

void AI_电鱼僵尸ai::放电() {
  Data_单位主属性* d = 记录();
  auto* m = Mannger_游戏管理器::get();
  if (!d || !m) return;
  播放音效(音效_电流);
  const float dir = d->判断_当前方向;
  if (Object* fx = 创建特效(特效_电流, Vec3(dir * 0.75f, 0, 0))) fx->transform().set_local_scale(Vec3(dir == 0 ? 1.0f : dir, 1, 1));
  const int r = d->判断_行;
  const float 伤害 = d->攻击_伤害值 * 5 * d->属性修正_伤害值;
  constexpr 伤害三元组 电{伤害_攻击类型::元素, 伤害_属性类型::闪电, 伤害_弹药类型::范围伤害};
  for (Data_单位主属性* t : m->单位集_收集({r, r + 1, r - 1}, [this](Data_单位主属性* u) { return 判断_目标判断_范围(u); })) {
    // Armour that guards only the front is struck through: first the armour, then the body.
    输出_防具优先伤害(&object(), &t->object(), 伤害, 电, t->防具_特性_仅前端保护);
    输出::输出_状态(&t->object(), "受伤", 0.1f);
  }
}

std::vector<动画要求> AI_电鱼僵尸ai::动画需求() const {
  std::vector<动画要求> out = AI_游泳僵尸::动画需求();
  设动画要求(out, "attack_xs0", {"ATTACK", "ATTACK_D", "ATTACK_END"});
  return out;
}

}  // namespace lb
