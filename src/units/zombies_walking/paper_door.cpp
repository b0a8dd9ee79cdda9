/*
 * Switches walkers between two sets of states according to whether the armour they hold still has
 * value. For the paper readers, losing it enters "fn", the clip's "FN_END" leads to "stand_fn",
 * and the attack and move changes then pick the "_fn" states. For the door carriers, a table pairs
 * the base states with "_zl" twins, and the door's loss drops debris and returns them to "stand".
 * The settings say which looks and slots change, while 防具_阶段到达 does the work of the loss itself.
 */
#include "units/zombies_walking/paper_door.h"

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_读报僵尸ai)
LB_REGISTER(AI_周刊僵尸ai)
LB_REGISTER(AI_铁栅门僵尸ai)
LB_REGISTER(AI_玻璃门僵尸ai)
LB_REGISTER(AI_海盗小鬼盾僵尸ai)

// ---- newspaper pair ----

void AI_读报僵尸ai::reflect(TypeBuilder& b) {
  using Z = AI_读报僵尸ai;
  反射_僵尸字段(
      b, [](TypeBuilder& t) { t.field("掉落物_眼镜", &Z::掉落物_眼镜).field("特效_报纸", &Z::特效_报纸); },
      [](TypeBuilder& t) { t.field("音效_愤怒", &Z::音效_愤怒).field("音效_报纸", &Z::音效_报纸); });
  反射_防具受击(b);
}

僵尸设置 AI_读报僵尸ai::读报设置(float 行走倍率, float 啃食倍率) {
  using K = 僵尸状态类;
  僵尸设置 z;
  z.状态表 = 僵尸设置::基础状态();
  僵尸状态 fn = 僵尸设置::自有状态("fn", 时间缩放规则::行走);
  z.状态表.push_back(fn);
  z.状态表.push_back(僵尸设置::状态("stand_fn", K::站立));
  // Both fast states are tied to "stand_fn" and not "stand", so a zombie without its paper does
  // not fall back to the pose that holds one.
  z.状态表.push_back(僵尸设置::状态("walk_fn", K::行走, 行走倍率, "stand_fn"));
  z.状态表.push_back(僵尸设置::状态("attack_fn", K::攻击, 啃食倍率, "stand_fn"));
  // The paper: two looks, then gone without a limb-loss sound or a drop (it falls apart).
  z.防具阶段表 = 僵尸设置::三段防具("报纸");
  z.防具阶段表.back().断肢声 = false;
  z.防具阶段表.back().掉落 = false;
  // The arm takes the paper's hand with it; both stay lost in every later clip.
  z.断臂槽位 = {{"右手", 1, "death0"}, {"报纸手1", -1, "null"}};
  z.断头槽位 = {{"头部", -1, "null"}, {"嘴", -1, "null"}, {"眼镜", -1, "null"}};
  z.断臂声不论恢复 = true;
  z.断头卸甲 = true;
  return z;
}

const 僵尸设置& AI_读报僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = 读报设置(6, 8);
  return s;
}

const 僵尸设置& AI_周刊僵尸ai::僵尸参数() const {
  // Against the newspaper zombie's 6 and 8, this one walks at 4 and bites at 20.
  static const 僵尸设置 s = 读报设置(4, 20);
  return s;
}

void AI_读报僵尸ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  // Without a target the state is left alone. With one, any armour above 0 gives "attack" and
  // exactly 0 gives "attack_fn".
  if (d && d->判断_当前目标) d->状态机_状态 = d->防具_当前值 > 0 ? "attack" : "attack_fn";
}

void AI_读报僵尸ai::状态改变_移动() {
  Data_单位主属性* d = 记录();
  // The reverse condition of the attack change, so for a given target at most one of the two acts.
  if (d && !d->判断_当前目标) d->状态机_状态 = d->防具_当前值 > 0 ? "walk" : "walk_fn";
}

void AI_读报僵尸ai::防具_阶段到达(int 阶段, const 防具阶段&) {
  if (阶段 != 3) return;
  Data_单位主属性* d = 记录();
  // State and sound come before the 无尽创建 test, so such a zombie still enrages but gets no timed
  // status and no paper effect.
  d->状态机_状态 = "fn";
  播放音效(音效_报纸);
  if (d->无尽创建) return;
  // The base time of 0 leaves the status untouched; the weekly zombie's 5 sets it.
  if (float t = 狂暴时间(); t > 0) d->状态_周刊僵尸狂暴 = t;
  创建特效(特效_报纸);
}

void AI_读报僵尸ai::行动_断头() {
  AI_僵尸行为::行动_断头();
  if (!记录()->无尽创建) 掉落(掉落物_眼镜, 2.4f);
}

void AI_读报僵尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "FN") 播放音效(音效_愤怒);
  else if (e.name == "FN_END") d->状态机_状态 = "stand_fn";
  else AI_僵尸行为::响应_事件响应(e);
}

void AI_读报僵尸ai::事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型, bool, ObjectRef) {
  Data_单位主属性* d = 记录();
  // Just the value is cleared, whatever the size of the hit. The rage itself starts in 防具_阶段到达.
  if (d && 属性类型 == 伤害_属性类型::火焰 && d->防具_当前值 > 0) d->防具_当前值 = 0;
}

std::vector<动画要求> AI_读报僵尸ai::动画需求() const {
  auto out = AI_僵尸行为::动画需求();
  // "FN_END" is what moves the zombie on from "fn", so a clip without it would leave it standing
  // there.
  设动画要求(out, "fn0", {"FN_END"});
  return out;
}

// ---- door classes ----

僵尸设置 AI_持门僵尸::持门设置(std::vector<防具阶段> 门) {
  using K = 僵尸状态类;
  僵尸设置 z;
  z.状态表 = 僵尸设置::基础状态();
  z.状态表.push_back(僵尸设置::状态("stand_zl", K::站立));
  z.状态表.push_back(僵尸设置::状态("walk_zl", K::行走));
  z.状态表.push_back(僵尸设置::状态("attack_zl", K::攻击));
  // Each base state is paired with the variant that shows the door, so a new base state that needs
  // a door pose needs a pair here too.
  z.孪生状态 = {{"stand", "stand_zl"}, {"walk", "walk_zl"}, {"attack", "attack_zl"}};
  z.防具阶段表 = std::move(门);
  z.断臂声不论恢复 = true;
  z.断头卸甲 = true;
  return z;
}

const 僵尸设置& AI_持门僵尸::僵尸参数() const {
  static const 僵尸设置 s = [] {
    auto 门 = 僵尸设置::三段防具("铁栅门");
    门.back().掉落 = false;  // the door falls from in front of the body (below)
    return 持门设置(std::move(门));
  }();
  return s;
}

void AI_铁栅门僵尸ai::reflect(TypeBuilder& b) {
  using Z = AI_铁栅门僵尸ai;
  反射_僵尸字段(b, [](TypeBuilder& t) { t.field("掉落物_铁门", &Z::掉落物_铁门); },
                [](TypeBuilder& t) { t.field("音效_铁门", &Z::音效_铁门); });
  反射_防具受击(b);
}

void AI_铁栅门僵尸ai::防具_阶段到达(int 阶段, const 防具阶段&) {
  if (阶段 != 3) return;
  Data_单位主属性* d = 记录();
  if (d->无尽创建) return;
  // The offset follows the facing: 0.9 to the right when it is 1, and -0.9 when it is -1.
  掉落(掉落物_铁门, 1.1f, d->判断_当前方向 * 0.9f);
  d->状态机_状态 = "stand";
}

bool AI_铁栅门僵尸ai::受击可闻(伤害_弹药类型 弹药类型, Object* 攻击者) const {
  if (!弹药可闻(弹药类型)) return false;
  const Data_单位主属性* d = 记录();
  // With no attacker or no facing, front and back cannot be told apart, so the hit is heard.
  // Otherwise a zombie at x 4 facing 1 rings for an attacker at 6 but not for one at 2, nor for
  // one at exactly 4.
  if (!攻击者 || !d || d->判断_当前方向 == 0) return true;
  const float ax = 攻击者->transform().position().x, x = transform().position().x;
  return d->判断_当前方向 > 0 ? ax > x : ax < x;
}

void AI_海盗小鬼盾僵尸ai::reflect(TypeBuilder& b) {
  using Z = AI_海盗小鬼盾僵尸ai;
  反射_僵尸字段(b, [](TypeBuilder& t) { t.field("掉落物_铁门1", &Z::掉落物_铁门1).field("掉落物_铁门2", &Z::掉落物_铁门2); });
}

const 僵尸设置& AI_海盗小鬼盾僵尸ai::僵尸参数() const {
  // One stage: whole until its value reaches 0.
  static const 僵尸设置 s = 持门设置({{0.0f, {{"铁栅门", -1, std::nullopt}}, true, false}});
  return s;
}

// The stage number is ignored because the settings hold a single stage. Both halves start at the
// same x, at heights 0.7 and 1.1.
void AI_海盗小鬼盾僵尸ai::防具_阶段到达(int, const 防具阶段&) {
  Data_单位主属性* d = 记录();
  if (d->无尽创建) return;
  掉落(掉落物_铁门1, 0.7f, d->判断_当前方向 * 0.9f);
  掉落(掉落物_铁门2, 1.1f, d->判断_当前方向 * 0.9f);
  d->状态机_状态 = "stand";
}

}  // namespace lb
