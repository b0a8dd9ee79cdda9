/*
 * Runs a floating body whose balloon bar, 气球生命值, decides whether it acts afloat or on foot. A
 * piercing hit just subtracts from that bar; the per-frame health check then bursts the pieces it
 * has passed and, at the third, forces "jp". The "JP" frame event hands over to "stand_jp", and
 * from there the state hooks pick the "_jp" states. Afloat, "walk" gives way to "sq" when the body
 * must climb, and the "SQ" event brings "walk" back. Drifting, climbing and falling share one
 * height, which sets the body class before the pattern's animation update.
 */
#include "units/zombies_special/balloon.h"

#include <algorithm>

#include "core/battle_link.h"
#include "core/unit_record.h"
#include "platform/armature.h"

namespace lb {

LB_REGISTER(AI_气球僵尸ai)

void AI_气球僵尸ai::reflect(TypeBuilder& b) {
  using Q = AI_气球僵尸ai;
  反射_僵尸字段(
      b, [](TypeBuilder& t) { t.field("掉落物_帽子", &Q::掉落物_帽子); },
      [](TypeBuilder& t) { t.field("音效_气球爆炸", &Q::音效_气球爆炸); });
  b.field("底线高度", &Q::底线高度)
      .field("气球生命值", &Q::气球生命值)
      .field("气球生命值上限", &Q::气球生命值上限)
      .field("Y加速度", &Q::Y加速度)
      .field("气球临界状态", &Q::气球临界状态);
  反射_防具受击(b);
}

const 僵尸设置& AI_气球僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 特殊僵尸设置(步态表::一二, 0.6f, 2.0f);
    using K = 僵尸状态类;
    // Its hat goes first, then the arm (its stump shown by whatever clip plays), then
    // the head; hat and arm lost, it still bites.
    z.肢体 = 肢体形式::帽臂头;
    z.帽子槽位 = {{"帽子", -1, "null"}};
    z.断臂比例 = 0.33f;
    z.断臂槽位 = {{"右手", 1, std::nullopt}};
    z.断头槽位 = {{"头部", -1, "null"}, {"嘴", -1, "null"}};
    z.啃食阶段上限 = 2;
    z.状态表 = {僵尸设置::状态("stand", K::站立),       僵尸设置::状态("walk", K::行走),
                僵尸设置::状态("stand_jp", K::站立),    僵尸设置::状态("walk_jp", K::行走),
                僵尸设置::状态("attack_jp", K::攻击),   僵尸设置::状态("death", K::死亡),
                僵尸设置::状态("death_jp", K::死亡)};
    // The rise and the fall keep the pace of a death.
    for (const char* p : {"sq", "jp"}) {
      僵尸状态 s = 僵尸设置::自有状态(p, 时间缩放规则::死亡);
      z.状态表.push_back(s);
    }
    return z;
  }();
  return s;
}

void AI_气球僵尸ai::事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型, 伤害_弹药类型, bool,
                                  ObjectRef) {
  // The bar may go below zero, so the other methods test it with > 0 or <= 0, not for equality.
  if (攻击类型 == 伤害_攻击类型::刺穿) 气球生命值 -= 伤害值;
}

void AI_气球僵尸ai::掉落块(const TemplateRef& 模板, float a, float b, float c) {
  if (气球生命值 > 0) 掉落(模板, b, 朝向() * a);
  else 掉落(模板, c);
}

void AI_气球僵尸ai::掉落帽子() { 掉落块(掉落物_帽子, 1.6f, 1.8f, 2.4f); }
void AI_气球僵尸ai::掉落断臂() { 掉落块(掉落物_胳膊, 0.8f, 0.5f, 0.6f); }
void AI_气球僵尸ai::掉落头部() { 掉落块(掉落物_头部, 1.2f, 1.4f, 2.0f); }

std::string AI_气球僵尸ai::死亡状态选择() const { return 气球生命值 > 0 ? "death" : "death_jp"; }

void AI_气球僵尸ai::行动_倒下() {
  if (气球生命值 > 0) 播放音效(音效_气球爆炸);
}

void AI_气球僵尸ai::行动_下落() {
  Data_单位主属性* d = 记录();
  const float 时长 = 游戏帧时间();
  if (时长 <= 0) return;
  // Uses the speed from before this step, so the speed is raised afterwards. A first step of 0.1 s
  // drops 0.075 * 0.1 + 0.5 * 9 * 0.01 = 0.0525 and leaves a speed of 0.9.
  d->判断_高度 -= (Y加速度 + 下落初速) * 时长 + 0.5f * 下落加速度 * 时长 * 时长;
  Y加速度 += 下落加速度 * 时长;
  if (d->判断_高度 < 0) d->判断_高度 = 0;
}

void AI_气球僵尸ai::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  // Versus: the balloons burst over the far base line.
  if (气球生命值 > 0 && 战斗接口::当前().模式_PVP() && 已过远底线()) 气球生命值 = 0;

  // One after the other, so one hit of 100 bursts all three in this frame.
  struct 段 {
    float 比例;
    const char* 槽;
  };
  static constexpr 段 气球段[] = {{0.66f, "气球2"}, {0.33f, "气球3"}, {0.0f, "气球1"}};
  // With a maximum of 100 the pieces go at 66, 33 and 0, so a bar of 20 hides the first two. The
  // count is tested first because 气球段 has no fourth entry.
  while (气球临界状态 < 3 && 气球生命值 <= 气球生命值上限 * 气球段[气球临界状态].比例) {
    隐藏槽位({气球段[气球临界状态].槽});
    播放音效(音效_气球爆炸);
    if (++气球临界状态 == 3) d->状态机_状态 = "jp";
  }

  AI_特殊僵尸行为::行动_生命值检测();
  // A body killed with balloons left sinks too.
  if (气球生命值 <= 0 || d->生命值_当前值 <= 0) 行动_下落();
}

void AI_气球僵尸ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (d && d->判断_当前目标 && (d->状态机_状态 == "stand_jp" || d->状态机_状态 == "walk_jp"))
    d->状态机_状态 = "attack_jp";
}

void AI_气球僵尸ai::状态改变_移动() {
  Data_单位主属性* d = 记录();
  if (d && !d->判断_当前目标) d->状态机_状态 = 气球生命值 > 0 ? "walk" : "walk_jp";
}

void AI_气球僵尸ai::状态_行走(const 僵尸状态& s) {
  if (s.名 == "walk") 漂浮();
  else AI_特殊僵尸行为::状态_行走(s);
}

void AI_气球僵尸ai::漂浮() {
  Data_单位主属性* d = 记录();
  if (d->特征_无法移动) {
    d->状态机_状态 = "stand";
    return;
  }
  if (Data_单位主属性* t = d->判断_当前目标.get()) {
    if (!判断_目标判断(t)) {
      d->判断_当前目标 = Ref<Data_单位主属性>();
      return;
    }
    if (d->判断_高度 < t->判断_身高 + 1 && t->判断_碰撞类型 != 单位_碰撞类型::低矮) {
      d->状态机_状态 = "sq";
      return;
    }
  } else if (d->判断_高度 > 底线高度) {
    d->判断_高度 = std::max(底线高度, d->判断_高度 - 1.5f * 游戏帧时间());
  }
  // It drifts: no gait, and nothing it cannot attack holds it back.
  沿行移动(1, 1.5f);
}

void AI_气球僵尸ai::行动_其他状态(const std::string& 状态) {
  Data_单位主属性* d = 记录();
  Data_单位主属性* t = d->判断_当前目标.get();
  if (状态 != "sq" || !t) return;
  const float 顶 = t->判断_身高 + 1;
  // A target 2 high lifts it at 3 a second, and no higher than 3.
  d->判断_高度 = std::min(顶, d->判断_高度 + (t->判断_身高 * 0.75f + 1.5f) * 游戏帧时间());
}

void AI_气球僵尸ai::行动_动画更新() {
  if (Data_单位主属性* d = 记录()) {
    const float h = d->判断_高度;
    // The default base height of 0.75 counts as 低空, not as flying.
    d->判断_碰撞类型 = h > 1.25f ? 单位_碰撞类型::飞行 : h > 0.25f ? 单位_碰撞类型::低空 : 单位_碰撞类型::地面;
  }
  AI_特殊僵尸行为::行动_动画更新();
}

void AI_气球僵尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (d && e.name == "JP") {
    d->状态机_状态 = "stand_jp";
  } else if (d && e.name == "SQ") {
    状态机_当前动画.clear();
    d->状态机_状态 = "walk";
  } else {
    AI_特殊僵尸行为::响应_事件响应(e);
  }
}

std::vector<动画要求> AI_气球僵尸ai::动画需求() const {
  std::vector<动画要求> out = AI_特殊僵尸行为::动画需求();
  // 响应_事件响应 leaves "sq" and "jp" on these events, so both clips have to carry them.
  设动画要求(out, "sq0", {"SQ"});
  设动画要求(out, "jp0", {"JP"});
  return out;
}

}  // namespace lb
