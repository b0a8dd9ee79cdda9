#include "units/plants_close/spikes.h"

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_地刺行为)
LB_REGISTER(AI_荆棘地刺ai)
LB_REGISTER(AI_荆棘钢地刺ai)
LB_REGISTER(AI_荆棘魔地刺ai)

namespace {

constexpr 伤害三元组 地刺伤害{伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::范围伤害};

}  // namespace

// ---- the family ----

植物设置 AI_地刺行为::地刺设置() {
  植物设置 t;
  // The search waits for nothing but standing; entering the attack waits for the timer.
  t.门槛 = 搜索门槛::状态;
  t.搜索状态 = {"stand"};
  t.目标.碰撞类型 = 碰撞_地面陷阱;
  t.目标.前方 = 前方判定::无;  // over them or just behind them alike
  t.目标.距离 = 距离度量::平面间隙;
  return t;
}

void AI_地刺行为::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_地刺行为::音效_攻击);
  反射_受击(b);
}

bool AI_地刺行为::判断_可爆胎(const Data_单位主属性& u, bool 履带) {
  return (u.判断_轮胎 || (履带 && u.判断_履带)) && !u.状态_无法移动;
}

void AI_地刺行为::爆胎(Data_单位主属性& u) { u.状态机_状态 = "bt"; }

void AI_地刺行为::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  S->攻击_间隔 = 0;
  if (S->判断_行 != 0) {
    const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
    for (Data_单位主属性* u : 收集(植物参数().目标)) {
      植物打击(object(), *u, 伤害, 地刺伤害, 打击形式::绕过局部);
      if (!刺中后(*u)) break;
    }
  }
  打击结束();
  播放音效(音效_攻击);
  打击之后();
}

bool AI_地刺行为::刺中后(Data_单位主属性& u) {
  if (!判断_可爆胎(u)) return true;
  // The tyre bursts and takes the spikes with it: nothing after it in the row is struck.
  爆胎(u);
  if (Data_单位主属性* S = 记录()) S->生命值_当前值 = 0;
  return false;
}

void AI_地刺行为::受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, Data_单位主属性* a) {
  if (!a || !判断_可爆胎(*a)) return;
  爆胎(*a);
  if (Data_单位主属性* S = 记录(); S && 受击爆胎即碎()) S->生命值_当前值 = 0;
}

// ---- thorn spikes ----

void AI_荆棘地刺ai::reflect(TypeBuilder& b) { AI_地刺行为::reflect(b); }

const 植物设置& AI_荆棘地刺ai::植物参数() const {
  static const 植物设置 s = 地刺设置();
  return s;
}

// ---- steel spikes ----

void AI_荆棘钢地刺ai::reflect(TypeBuilder& b) {
  AI_地刺行为::reflect(b);
  b.field("物体_BUFF", &AI_荆棘钢地刺ai::物体_BUFF);
}

const 植物设置& AI_荆棘钢地刺ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 地刺设置();
    // The spikes wear down with their armour and never grow back.
    t.外观.形式 = 外观形式::防具段;
    auto 三刺 = [](int 显示) {
      return std::vector<槽位显示>{{"左刺1", 显示, std::nullopt}, {"中刺1", 显示, std::nullopt}, {"右刺1", 显示, std::nullopt}};
    };
    t.外观.防具阶段 = {{0.66f, 三刺(1)}, {0.33f, 三刺(2)}, {0, 三刺(-1)}};
    return t;
  }();
  return s;
}

bool AI_荆棘钢地刺ai::刺中后(Data_单位主属性& u) {
  if (u.特性_免疫负面效果) return true;
  植物_施加状态(world(), u, 物体_BUFF, "钢地刺BUFF", 5);
  // Tracks burst here too, and the steel holds: the strike goes on through the row.
  if (判断_可爆胎(u, true)) 爆胎(u);
  return true;
}

void AI_荆棘钢地刺ai::受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, Data_单位主属性* a) {
  if (!a) return;
  const Data_单位主属性* S = 记录();
  // A blow struck on the steel comes back many times over; a bite does not.
  if (S && 弹药类型 == 伤害_弹药类型::常规近战)
    植物打击(object(), *a, S->攻击_伤害值 * S->属性修正_伤害值 * 25, 地刺伤害);
  if (判断_可爆胎(*a)) 爆胎(*a);
}

// ---- magic spikes ----

void AI_荆棘魔地刺ai::reflect(TypeBuilder& b) {
  AI_地刺行为::reflect(b);
  b.field("攻击速度", &AI_荆棘魔地刺ai::攻击速度);
}

const 植物设置& AI_荆棘魔地刺ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 地刺设置();
    // Accelerated, it searches in any state.
    t.门槛 = 搜索门槛::自定;
    // Dormant, not dead: its clip loops with no "DEATH" in it.
    t.附加动画 = {{"death0", {}, 动画要求::循环}};
    return t;
  }();
  return s;
}

bool AI_荆棘魔地刺ai::判断_搜索许可() { return 在状态(植物参数().搜索状态) || 攻击速度 > 1; }

void AI_荆棘魔地刺ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标 || d->状态机_状态 == "attack") return;
  // Fast enough, it strikes again on every return to "stand".
  if (d->攻击_间隔 < d->攻击_间隔上限 && 攻击速度 < 2) return;
  切换状态("attack", true);
}

void AI_荆棘魔地刺ai::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  AI_地刺行为::行动_生命值检测();
  // The sleep ends on its timer alone: spikes healed while dormant still wake whole.
  if (d->状态机_状态 == "death" && d->生命值_当前值 > 0 && d->状态_荆棘魔地刺休眠 <= 0 && !d->铲除) 生命_终结();
}

void AI_荆棘魔地刺ai::生命_终结() {
  Data_单位主属性* d = 记录();
  if (d->铲除) {
    if (!object().destroy_pending()) world().destroy(&object());
    return;
  }
  if (d->状态机_状态 != "death") {
    切换状态("death", true);
    输出::输出_状态(&object(), "荆棘魔地刺休眠", 25);
    return;
  }
  if (d->状态_荆棘魔地刺休眠 <= 0) {
    d->生命值_当前值 = d->生命值_上限值;
    切换状态("stand");
  }
}

void AI_荆棘魔地刺ai::行动_状态机() {
  const Data_单位主属性* d = 记录();
  if (!d || d->状态机_状态 == "death") return;  // dormant: no timer, no strike
  AI_地刺行为::行动_状态机();
}

void AI_荆棘魔地刺ai::行动_状态机附加() {
  const Data_单位主属性* d = 记录();
  if (d && d->状态机_状态 == "stand" && !d->判断_当前目标) 攻击速度 = 1;
}

void AI_荆棘魔地刺ai::响应_事件响应(const AnimEvent& e) {
  // A strike cut short by the sleep must not wake it.
  if (const Data_单位主属性* d = 记录(); d && d->状态机_状态 == "death") return;
  AI_地刺行为::响应_事件响应(e);
}

std::optional<float> AI_荆棘魔地刺ai::状态时间缩放值(const std::string& 状态) {
  if (状态 == "death") return 规则时间缩放(时间缩放规则::死亡, world().random().range(0.8f, 1.2f));
  std::optional<float> v = AI_地刺行为::状态时间缩放值(状态);
  if (v && 状态 == "attack") *v *= 攻击速度;
  return v;
}

void AI_荆棘魔地刺ai::打击结束() { 攻击速度 = 攻击速度 > 2 ? 4 : 攻击速度 + 0.08f; }

void AI_荆棘魔地刺ai::打击之后() {
  // The next victim is taken at once, not at the next search.
  const Data_单位主属性* d = 记录();
  const Data_单位主属性* t = d ? d->判断_当前目标.get() : nullptr;
  if (t && t->生命值_当前值 <= 0) 行动_目标集判断();
}

}  // namespace lb
