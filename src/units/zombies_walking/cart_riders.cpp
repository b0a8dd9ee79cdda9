#include "units/zombies_walking/cart_riders.h"

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_垃圾桶僵尸ai)
LB_REGISTER(AI_乌龟骑手僵尸ai)

// ---- trash can ----

void AI_垃圾桶僵尸ai::reflect(TypeBuilder& b) {
  using Z = AI_垃圾桶僵尸ai;
  反射_僵尸字段(
      b,
      [](TypeBuilder& t) {
        t.field("掉落物_盖子", &Z::掉落物_盖子)
            .field("掉落物_碎片1", &Z::掉落物_碎片1)
            .field("掉落物_碎片2", &Z::掉落物_碎片2)
            .field("掉落物_碎片3", &Z::掉落物_碎片3)
            .field("掉落物_碎片4", &Z::掉落物_碎片4)
            .field("掉落物_碎片5", &Z::掉落物_碎片5);
      },
      [](TypeBuilder& t) { t.field("音效_铁桶", &Z::音效_铁桶); });
  b.field("受伤", &Z::受伤);
  反射_防具受击(b);
}

const 僵尸设置& AI_垃圾桶僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    using K = 僵尸状态类;
    僵尸设置 z;
    z.状态表 = 僵尸设置::基础状态();
    z.状态表.push_back(僵尸设置::状态("walk_t", K::行走, 3.5f));
    z.状态表.push_back(僵尸设置::状态("attack_t", K::攻击));
    // Two can looks, the break, two lid looks, the lid's fall.
    z.防具阶段表 = {
        {0.75f, {{"桶身体", 1, std::nullopt}}, false, false},
        {0.5f, {{"桶身体", 2, std::nullopt}}, false, false},
        {0.25f, {{"桶身体", -1, std::nullopt}, {"桶内部", -1, std::nullopt}}, true, false},
        {0.175f, {{"桶盖", 1, std::nullopt}}, false, false},
        {0.1f, {{"桶盖", 2, std::nullopt}}, false, false},
        {0.0f, {{"桶盖", -1, std::nullopt}}, true, true},
    };
    z.防具高度 = 2.4f;
    z.断臂声不论恢复 = true;
    z.断头卸甲 = true;
    z.步态 = {{"WALK0", 0}, {"WALK1", 1}, {"WALK2", 0.2f}};
    return z;
  }();
  return s;
}

bool AI_垃圾桶僵尸ai::有桶() const {
  const Data_单位主属性* d = 记录();
  return d->防具_当前值 > 0 && d->防具_临界状态 < 3;
}

void AI_垃圾桶僵尸ai::行动_生命值检测() {
  if (受伤 > 0) 受伤 -= 游戏帧时间();
  AI_僵尸行为::行动_生命值检测();
}

void AI_垃圾桶僵尸ai::防具_阶段到达(int 阶段, const 防具阶段&) {
  if (阶段 != 3) return;
  Data_单位主属性* d = 记录();
  if (!d->无尽创建) {
    const 碎片值 x = 碎片值::区间(-1.5f, 1.5f), r = 碎片值::区间(1.0f, 2.0f);
    单位掉落碎片(*this, {{&掉落物_碎片1, x, r}, {&掉落物_碎片2, x, r}, {&掉落物_碎片3, x, r}, {&掉落物_碎片4, x, r},
                        {&掉落物_碎片5, x, r}});
  }
  // Without its can the zombie is a thin, small body whose armour no longer shields.
  d->判断_厚度 = 0;
  d->判断_体型 = 1;
  d->防具_修正_穿刺抗性 = 0.75f;
  d->防具_特性_穿透抵挡 = false;
  d->防具_特性_免疫冰冻 = false;
}

void AI_垃圾桶僵尸ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (d && d->判断_当前目标) d->状态机_状态 = 有桶() ? "attack_t" : "attack";
}

void AI_垃圾桶僵尸ai::状态改变_移动() {
  Data_单位主属性* d = 记录();
  if (d && !d->判断_当前目标) d->状态机_状态 = 有桶() ? "walk_t" : "walk";
}

void AI_垃圾桶僵尸ai::状态_行走(const 僵尸状态& s) {
  if (s.名 != "walk_t") return AI_僵尸行为::状态_行走(s);
  Data_单位主属性* d = 记录();
  // Unlike "walk", it does not stop for a target it cannot attack: it pushes past.
  if (d->特征_无法移动 || !有桶()) d->状态机_状态 = "stand";
  else if (受伤 > 0) d->状态机_状态 = "attack_t";
  else 行动_行走(s.倍率);
}

void AI_垃圾桶僵尸ai::状态_攻击(const 僵尸状态& s) {
  if (s.名 != "attack_t") return AI_僵尸行为::状态_攻击(s);
  Data_单位主属性* d = 记录();
  // Behind its can it only stands; it deals no damage.
  if (d->特征_无法攻击) d->状态机_状态 = "stand";
  else if (d->判断_当前目标) {
    if (!有桶()) d->状态机_状态 = "stand";
  } else if (!(受伤 > 0 && d->防具_临界状态 <= 2)) {
    d->状态机_状态 = "stand";
  }
}

// ---- turtle rider ----

void AI_乌龟骑手僵尸ai::reflect(TypeBuilder& b) {
  using Z = AI_乌龟骑手僵尸ai;
  b.field("Data_主属性", &AI_单位行为::Data_主属性)
      .field("掉落物_帽子", &Z::掉落物_帽子)
      .field("掉落物_头部", &Z::掉落物_头部)
      .field("音效_攻击", &Z::音效_攻击)
      .field("音效_倒地", &Z::音效_倒地)
      .field("音效_断肢", &Z::音效_断肢)
      .field("状态机_当前动画", &AI_单位行为::状态机_当前动画)
      .field("移动速率", &Z::移动速率);
  反射_调用(b);
}

const 僵尸设置& AI_乌龟骑手僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z;
    僵尸状态 wg = 僵尸设置::自有状态("death_wg", 时间缩放规则::死亡);
    z.状态表.push_back(wg);
    // It strikes its row on each swing, and the swing lasts to its end.
    z.挥击攻击();
    // The turtle's three looks on its head; its fall is the turtle's death, silent.
    z.防具阶段表 = 僵尸设置::三段防具("龟头部");
    z.防具阶段表.back().断肢声 = false;
    z.防具阶段表.back().掉落 = false;
    z.断臂声不论恢复 = true;
    z.断臂槽位 = {{"帽子", 1, "null"}};  // its hat goes where an arm would
    z.断头槽位 = {{"头部", -1, "null"}, {"胡子", -1, "null"}};
    return z;
  }();
  return s;
}

void AI_乌龟骑手僵尸ai::防具_阶段到达(int 阶段, const 防具阶段&) {
  Data_单位主属性* d = 记录();
  if (阶段 == 3 && d->状态机_状态 != "death" && d->状态机_状态 != "death_wg") d->状态机_状态 = "death_wg";
}

std::string AI_乌龟骑手僵尸ai::死亡状态选择() const {
  return 记录()->状态机_状态 == "death_wg" ? "death_wg" : 僵尸参数().死亡状态;
}

void AI_乌龟骑手僵尸ai::掉落断臂() { 掉落(掉落物_帽子, 2.6f, 记录()->判断_前进方向 * -0.75f); }

// The turtle keeps its armour: the rider alone has lost its head.
void AI_乌龟骑手僵尸ai::掉落头部() { 掉落(掉落物_头部, 2.4f, 记录()->判断_前进方向 * -0.75f); }

bool AI_乌龟骑手僵尸ai::判断_目标判断_范围(Data_单位主属性* u) {
  static const 僵尸目标选项 打击范围 = [] {
    僵尸目标选项 o;
    o.最近规则 = false;
    o.范围倍率 = 1.25f;
    return o;
  }();
  return 判断_僵尸目标(u, 打击范围);
}

void AI_乌龟骑手僵尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK") {
    if (!d->判断_当前目标 || d->生命值_临界状态 > 1) return;
    播放音效(音效_攻击);
    const float 伤害 = d->攻击_伤害值 * d->属性修正_伤害值;
    auto* gm = Mannger_游戏管理器::get();
    if (!gm) return;
    // Gathered before the first hit: a unit the hits add to the row is not struck.
    constexpr 伤害三元组 t{伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::常规近战};
    for (Data_单位主属性* u : gm->单位集_收集({d->判断_行})) {
      if (!判断_目标判断_范围(u)) continue;
      // Front-only armour takes the blow first; then the strike pierces to the body.
      输出_防具优先伤害(&object(), &u->object(), 伤害, t, u->防具_特性_仅前端保护);
      输出::输出_状态(&u->object(), "受伤", 0.1f);
    }
    return;
  }
  if (e.name == "DEATH_QS") d->生命值_当前值 = 0;
  else AI_僵尸行为::响应_事件响应(e);  // the swing's end, the gait and the death
}

std::vector<动画要求> AI_乌龟骑手僵尸ai::动画需求() const {
  auto out = AI_僵尸行为::动画需求();
  设动画要求(out, "death_wg0", {"DEATH_QS", "DEATH"});
  return out;
}

}  // namespace lb
