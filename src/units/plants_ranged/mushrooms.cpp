#include "units/plants_ranged/mushrooms.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_侍卫菇ai)
LB_REGISTER(AI_胆小菇ai)
LB_REGISTER(AI_小喷菇ai)
LB_REGISTER(AI_复仇菇ai)

namespace {

// Whether `u` stands ahead of `self` along its facing (level counts as ahead).
bool 在前方(const Data_单位主属性& self, const Data_单位主属性& u) {
  const float sx = self.transform().position().x, ux = u.transform().position().x;
  return self.判断_当前方向 > 0 ? ux >= sx : ux <= sx;
}

// A mushroom's shooting: one shot per "ATTACK", times its damage modifier, from a short
// offset, camp only unless it says so; asleep by day unless it says not.
直线射手设置 蘑菇射手(float 偏移, float 速度, float 高度, float 生命周期, bool 复制行, bool 睡眠 = true) {
  直线射手设置 s;
  子弹设置& b = s.射击.front().子弹.front();
  b.出生偏移 = {偏移, 0};
  b.速度 = 速度;
  b.高度 = 高度;
  b.生命周期 = 生命周期;
  b.复制行 = 复制行;
  b.伤害形式 = 子弹伤害形式::乘修正;
  s.白天睡眠 = 睡眠;
  return s;
}

}  // namespace

单位行为设置 蘑菇行为(std::initializer_list<const char*> 站立, std::initializer_list<const char*> 攻击) {
  单位行为设置 s = 单位行为设置::射手();
  s.时间缩放.clear();
  for (const char* n : 站立) s.时间缩放.push_back({n, 时间缩放规则::站立});
  for (const char* n : 攻击) s.时间缩放.push_back({n, 时间缩放规则::攻击});
  return s;
}

// ---- guard mushroom ----

// The reach inside which the guard strikes instead of shooting, and within which it
// turns to an enemy behind it.
constexpr float 侍卫菇近战距离 = 3.5f;

void AI_侍卫菇ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("音效_近战攻击", &AI_侍卫菇ai::音效_近战攻击);
}

const 单位行为设置& AI_侍卫菇ai::设置() const {
  static const 单位行为设置 s = 蘑菇行为({"stand"}, {"attack", "attack_jz"});
  return s;
}

const 直线射手设置& AI_侍卫菇ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t = 蘑菇射手(0.25f, 12, 1.5f, 0.8f, false, false);
    t.复制朝向 = false;  // it faces its target instead (animation step)
    t.可中断状态 = {"attack", "attack_jz"};
    t.搜索取首个 = false;  // every passing unit in turn: the test lets only a nearer one in
    return t;
  }();
  return s;
}

float AI_侍卫菇ai::近身距离(const Data_单位主属性* u) const { return 距离(u) - u->判断_厚度; }

bool AI_侍卫菇ai::判断_目标判断(Data_单位主属性* u) {
  if (!判断_共同条件(u)) return false;
  const Data_单位主属性* S = 记录();
  const float r = 近身距离(u);
  if (!在前方(*S, *u) && r > 侍卫菇近战距离) return false;
  if (r > S->攻击_范围 || u->判断_行 != S->判断_行) return false;
  const Data_单位主属性* T = S->判断_当前目标.get();
  if (T && T != u && !(r < 近身距离(T))) return false;
  return true;
}

void AI_侍卫菇ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标 || d->攻击_间隔 < d->攻击_间隔上限) return;
  const char* 想要 = 近身距离(d->判断_当前目标.get()) <= 侍卫菇近战距离 ? "attack_jz" : "attack";
  if (d->状态机_状态 != 想要) 切换状态(想要, true);
}

void AI_侍卫菇ai::行动_动画更新() {
  if (Data_单位主属性* d = 记录()) {
    if (const Data_单位主属性* T = d->判断_当前目标.get()) {
      const float tx = T->transform().position().x, sx = transform().position().x;
      if (tx > sx) d->判断_当前方向 = 1;
      else if (tx < sx) d->判断_当前方向 = -1;
    } else {
      d->判断_当前方向 = d->判断_前进方向;
    }
  }
  AI_直线射手::行动_动画更新();
}

void AI_侍卫菇ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "ATTACK_JZ") 行动_近战();
  else AI_直线射手::响应_事件响应(e);
}

void AI_侍卫菇ai::行动_近战() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  d->攻击_间隔 = world().random().range(0.2f, 0.25f);
  Data_单位主属性* T = d->判断_当前目标.get();
  if (!T) return;
  播放音效(音效_近战攻击);
  const float 伤害 = 2 * d->攻击_伤害值 * d->属性修正_伤害值 * static_cast<float>(d->状态_蛇草头);
  输出::输出_伤害(&object(), &T->object(), 伤害, 伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::常规近战,
                   false);
  输出::输出_状态(&T->object(), "受伤", 0.1f);
}

// ---- scaredy mushroom ----

// How close ahead (less the walker's thickness) an enemy makes it hide.
constexpr float 胆小菇惊吓距离 = 4;

void AI_胆小菇ai::reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }

const 单位行为设置& AI_胆小菇ai::设置() const {
  static const 单位行为设置 s = 蘑菇行为({"stand", "stand_st", "st", "ql", "sj", "xl"}, {"attack"});
  return s;
}

const 直线射手设置& AI_胆小菇ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t = 蘑菇射手(1, 12, 1.1f, 0, true);
    t.状态事件 = {{"ATTACK_END", "stand"}, {"ST_END", "stand_st"}, {"QL_END", "stand"}};
    return t;
  }();
  return s;
}

void AI_胆小菇ai::行动_目标集判断() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  const std::string 状态 = S->状态机_状态;
  if (状态 != "stand" && 状态 != "stand_st") return;
  AI_直线射手::行动_目标集判断();  // the peashooter's search, while the attack is ready
  if (S->判断_行 == 0) return;
  auto* m = Mannger_游戏管理器::get();
  if (!m) return;
  const int r = S->判断_行;
  bool 有敌人 = false;
  for (Data_单位主属性* u : m->单位集_收集({r, r + 1, r - 1}))
    if (判断_目标判断_敌人(u)) {
      有敌人 = true;
      break;
    }
  if (有敌人 && 状态 == "stand") 切换状态("st");
  else if (!有敌人 && 状态 == "stand_st") 切换状态("ql");
}

bool AI_胆小菇ai::判断_目标判断_敌人(Data_单位主属性* u) {
  const Data_单位主属性* S = 记录();
  if (!S || !u || !(u->生命值_当前值 > 0) || u->判断_阵营 == S->判断_阵营 || u->特性_无法被单位检测) return false;
  if (u->判断_占据格子 || !在前方(*S, *u)) return false;
  const float dx = std::abs(u->transform().position().x - transform().position().x);
  return dx - u->判断_厚度 <= 胆小菇惊吓距离 && std::abs(u->判断_行 - S->判断_行) <= 1;
}

void AI_胆小菇ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ST") d->判断_碰撞类型 = 单位_碰撞类型::低矮;
  else if (e.name == "QL") d->判断_碰撞类型 = 单位_碰撞类型::地面;
  else AI_直线射手::响应_事件响应(e);
}

// ---- puff mushroom ----

// Seconds awake between growths, and what each growth does to its size.
constexpr float 小喷菇成长间隔 = 180;
constexpr float 小喷菇成长倍数 = 1.3f;

void AI_小喷菇ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("音效_长大", &AI_小喷菇ai::音效_长大)
      .field("成长层数", &AI_小喷菇ai::成长层数)
      .field("成长体型", &AI_小喷菇ai::成长体型)
      .field("开始成长", &AI_小喷菇ai::开始成长)
      .field("成长时间", &AI_小喷菇ai::成长时间);
}

const 单位行为设置& AI_小喷菇ai::设置() const {
  static const 单位行为设置 s = 蘑菇行为({"stand", "sj", "xl", "cz"}, {"attack"});
  return s;
}

const 直线射手设置& AI_小喷菇ai::射手设置() const {
  static const 直线射手设置 s = 蘑菇射手(0.25f, 12, 0.1f, 0.75f, false);
  return s;
}

void AI_小喷菇ai::on_start() {
  成长时间 = 小喷菇成长间隔;
  const Data_单位主属性* d = 记录();
  if (!d) d = object().get<Data_单位主属性>();
  成长体型 = (d ? d->属性修正_尺寸 : 1) * 小喷菇成长倍数;
  AI_直线射手::on_start();
}

bool AI_小喷菇ai::判断_目标判断(Data_单位主属性* u) {
  if (!判断_共同条件(u)) return false;
  const Data_单位主属性* S = 记录();
  return 在前方(*S, *u) && 距离(u) - u->判断_厚度 <= S->攻击_范围 && u->判断_行 == S->判断_行;
}

void AI_小喷菇ai::行动_目标集判断() {
  const Data_单位主属性* d = 记录();
  if (d && d->状态机_状态 != "sj") AI_直线射手::行动_目标集判断();
}

void AI_小喷菇ai::行动_间隔计时() {
  Data_单位主属性* d = 记录();
  if (!d || d->状态机_状态 == "sj") return;
  AI_直线射手::行动_间隔计时();
  if (成长时间 > 0) 成长时间 -= 游戏速度() * d->属性修正_移动速度 * world().dt() * d->属性修正_全局速度;
}

void AI_小喷菇ai::行动_附加状态() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (d->状态机_状态 == "stand" && 成长层数 <= 1 && 成长时间 <= 0) 切换状态("cz");
  if (d->状态机_状态 == "cz" && 开始成长 && d->属性修正_尺寸 < 成长体型)
    d->属性修正_尺寸 = std::min(成长体型, d->属性修正_尺寸 + 2 * 游戏帧时间());
}

void AI_小喷菇ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "CZ") {
    播放音效(音效_长大);
    成长层数 += 1;
    d->攻击_初始伤害值 *= 2;  // the status pass rebuilds the damage from it each frame
    成长时间 = 小喷菇成长间隔;
    开始成长 = true;
    成长体型 = d->属性修正_尺寸 * 小喷菇成长倍数;
  } else if (e.name == "CZ_END") {
    切换状态("stand");
    d->判断_碰撞类型 = 单位_碰撞类型::地面;
  } else {
    AI_直线射手::响应_事件响应(e);
  }
}

// ---- revenge mushroom ----

void AI_复仇菇ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.method("复仇菇攻击", &AI_复仇菇ai::复仇菇攻击);
}

const 单位行为设置& AI_复仇菇ai::设置() const {
  static const 单位行为设置 s = 蘑菇行为({"stand", "sj", "xl"}, {"attack"});
  return s;
}

const 直线射手设置& AI_复仇菇ai::射手设置() const {
  // No timer and no fall-back: its shots come one per fallen mushroom.
  static const 直线射手设置 s = [] {
    直线射手设置 t = 蘑菇射手(0.25f, 16, 1.2f, 0, false);
    t.射击.front().重置间隔 = false;
    t.计时增长 = false;
    t.可中断状态.clear();
    return t;
  }();
  return s;
}

void AI_复仇菇ai::复仇菇攻击() { 切换状态("attack", true); }

}  // namespace lb
