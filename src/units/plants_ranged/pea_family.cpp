#include "units/plants_ranged/pea_family.h"

#include <cmath>

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_豌豆教父ai)
LB_REGISTER(AI_机枪豌豆ai)
LB_REGISTER(AI_裂荚豌豆ai)
LB_REGISTER(AI_燃爆豌豆ai)
LB_REGISTER(AI_燃爆机关豌豆ai)

namespace {

// Every member but the godfather multiplies its damage by its modifier.
直线射手设置 乘修正射手() {
  直线射手设置 s;
  s.射击[0].子弹[0].伤害形式 = 子弹伤害形式::乘修正;
  return s;
}

bool 可被炸(单位_碰撞类型 t) {
  switch (t) {
    case 单位_碰撞类型::地面:
    case 单位_碰撞类型::低矮:
    case 单位_碰撞类型::伏地:
    case 单位_碰撞类型::低空:
    case 单位_碰撞类型::飞行: return true;
    default: return false;
  }
}

}  // namespace

// ---- godfather ----

void AI_豌豆教父ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("物体_BUFF", &AI_豌豆教父ai::物体_BUFF).field("音效_BUFF", &AI_豌豆教父ai::音效_BUFF);
}

const 直线射手设置& AI_豌豆教父ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t;
    t.状态事件.push_back({"SPELL_END", "stand"});
    t.状态缩放 = {{"spell", 时间缩放规则::死亡}};
    return t;
  }();
  return s;
}

void AI_豌豆教父ai::Buff(Data_单位主属性* data) {
  if (!data) return;
  Vec3 p = data->transform().position();
  p.y += data->判断_高度 + data->判断_身高 * data->属性修正_尺寸 * 1.25f;
  p.z = 0;
  world().instantiate(物体_BUFF.get(), p);
  data->攻击_伤害值 += 20;
  data->生命值_上限值 += 300;
  data->生命值_当前值 += 300;
  data->属性修正_尺寸 *= 1.15f;
  输出::输出_状态(&data->object(), "豌豆教父BUFF", 1);
  播放音效(音效_BUFF);
  切换状态("spell", true);
}

// ---- gatling pea ----

const 直线射手设置& AI_机枪豌豆ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t = 乘修正射手();
    t.计时增长 = false;
    t.门需满间隔 = false;
    t.搜索需满间隔 = false;
    t.状态缩放 = {{"attack", 时间缩放规则::攻击, 1.5f, 1.5f}};
    return t;
  }();
  return s;
}

// ---- split pea ----

const 直线射手设置& AI_裂荚豌豆ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t = 乘修正射手();
    t.判断朝前 = false;
    射击事件 后 = t.射击[0];
    后.事件 = "ATTACK_H";
    后.子弹[0].出生偏移 = {-1, 0};
    后.子弹[0].方向 = {-1, 0};
    t.射击.push_back(后);
    return t;
  }();
  return s;
}

// ---- blast peas ----

void 燃爆豌豆::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("音效_死亡", &燃爆豌豆::音效_死亡).receiver("事件响应_伤害", &燃爆豌豆::事件响应_伤害);
}

void 燃爆豌豆::事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型, bool, ObjectRef) {
  // Any fire ends it, whatever the record made of the damage.
  if (属性类型 != 伤害_属性类型::火焰) return;
  if (Data_单位主属性* d = 记录()) d->生命值_当前值 = 0;
}

void 燃爆豌豆::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (d && d->生命值_当前值 <= 0) d->状态机_状态 = "death";
}

void 燃爆豌豆::响应_事件响应(const AnimEvent& e) {
  if (e.name == "DEATH_ATTACK") {
    行动_爆炸();
    return;
  }
  AI_直线射手::响应_事件响应(e);
}

bool 燃爆豌豆::判断_目标判断_范围(Data_单位主属性* u) {
  const Data_单位主属性* S = 记录();
  if (!S || !u) return false;
  if (!(u->生命值_当前值 > 0) || u->判断_阵营 != S->判断_阵营 || u->特性_无法被单位检测) return false;
  if (!可被炸(u->判断_碰撞类型)) return false;
  return std::fabs(transform().position().x - u->transform().position().x) - u->判断_厚度 <= 4;
}

void 燃爆豌豆::行动_爆炸() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  if (auto* cam = Mannger_镜头管理器::get()) cam->震动(0.2f);
  播放音效(音效_死亡);
  auto* gm = Mannger_游戏管理器::get();
  if (!gm) return;
  const int 行 = S->判断_行;
  const float 伤害 = 1000 * S->属性修正_伤害值;
  for (Data_单位主属性* u : gm->单位集_收集({行, 行 + 1, 行 - 1}, [&](Data_单位主属性* u) { return 判断_目标判断_范围(u); })) {
    输出::输出_防具伤害(&object(), &u->object(), 伤害, 伤害_攻击类型::爆炸, 伤害_属性类型::物理, 伤害_弹药类型::范围伤害);
    输出::输出_伤害(&object(), &u->object(), 伤害, 伤害_攻击类型::爆炸, 伤害_属性类型::物理, 伤害_弹药类型::范围伤害, true);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
    if (u->状态_冰冻 > 0) {
      u->状态_冰冻 = 0;
      u->状态_冻结 = 0;
    }
  }
}

const 直线射手设置& AI_燃爆豌豆ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t = 乘修正射手();
    t.状态缩放 = {{"death", 时间缩放规则::死亡}};
    return t;
  }();
  return s;
}

const 直线射手设置& AI_燃爆机关豌豆ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t = 乘修正射手();
    t.射击[0].子弹[0].高度 = 1.45f;
    t.状态缩放 = {{"death", 时间缩放规则::死亡}, {"attack_cw", 时间缩放规则::攻击}};
    return t;
  }();
  return s;
}

void AI_燃爆机关豌豆ai::行动_射击(const 射击事件& e) {
  if (world().random().range(0, 20) == 0) {
    切换状态("attack_cw");
    播放音效(音效_死亡);
    return;
  }
  燃爆豌豆::行动_射击(e);
}

void AI_燃爆机关豌豆ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "ATTACK_CW_END") {
    切换状态("stand");
    if (Data_单位主属性* d = 记录()) d->攻击_间隔 = 0;
    return;
  }
  燃爆豌豆::响应_事件响应(e);
}

}  // namespace lb
