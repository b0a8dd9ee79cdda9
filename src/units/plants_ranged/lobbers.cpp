#include "units/plants_ranged/lobbers.h"

#include <algorithm>
#include <cstdlib>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/render.h"
#include "platform/world.h"
#include "projectiles/lob_fill.h"
#include "projectiles/lob_shot.h"
#include "projectiles/projectile_record.h"

namespace lb {

LB_REGISTER(AI_西瓜投手ai)
LB_REGISTER(AI_榴莲投手ai)
LB_REGISTER(AI_宇宙西瓜ai)
LB_REGISTER(AI_西瓜迫击炮ai)

namespace {

// The melon-pult's throw as a shooter table: from its own spot, times its damage
// modifier, the timer restarting within 0.2 of 0; `n` shots an event.
直线射手设置 投手射手(int n = 1) {
  直线射手设置 s;
  射击事件& e = s.射击.front();
  e.间隔下限 = -0.2f;
  e.间隔上限 = 0.2f;
  子弹设置 b;
  b.出生偏移 = {0, 0};
  b.伤害形式 = 子弹伤害形式::乘修正;
  e.子弹.assign(static_cast<size_t>(n), b);
  return s;
}

// How far the throw reaches ahead when it holds no target.
constexpr float 无目标投距 = 10;

}  // namespace

// ---- the pattern ----

const 投手设置& 投手设置::西瓜投手() {
  static const 投手设置 s{};
  return s;
}

void AI_投手::reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }

const 直线射手设置& AI_投手::射手设置() const {
  static const 直线射手设置 s = 投手射手();
  return s;
}

bool AI_投手::可投掷(const Data_单位主属性* D, float 生命下限) const {
  const Data_单位主属性* S = 记录();
  if (!S || !D || !(D->生命值_当前值 > 生命下限)) return false;
  if (D->判断_阵营 == S->判断_阵营 || D->特性_无法被单位检测) return false;
  const auto cls = static_cast<int32_t>(D->判断_碰撞类型);
  if (cls < 0 || cls >= 32 || !(投手().可攻击碰撞类型 & (1u << cls))) return false;
  const float sx = transform().position().x, dx = D->transform().position().x;
  if (S->判断_当前方向 > 0 ? dx < sx : dx > sx) return false;
  if (距离(D) > S->攻击_范围 * S->属性修正_尺寸) return false;
  return std::abs(D->判断_行 - S->判断_行) <= 投手().行差;
}

bool AI_投手::更近(const Data_单位主属性* D) const {
  const Data_单位主属性* T = 记录()->判断_当前目标.get();
  if (!T || T == D) return true;
  return 距离(D) - D->判断_厚度 < 距离(T) - T->判断_厚度;
}

bool AI_投手::判断_目标判断_主(Data_单位主属性* D) {
  const float 下限 = 投手().临界值以上 && D ? D->生命值_临界值 : 0;
  if (!可投掷(D, 下限) || D->判断_障碍物) return false;
  const Data_单位主属性* T = 记录()->判断_当前目标.get();
  return !T || T->判断_障碍物 || 更近(D);
}

bool AI_投手::判断_目标判断_障碍物(Data_单位主属性* D) {
  return 可投掷(D, 0) && D->判断_障碍物 && 更近(D);
}

bool AI_投手::判断_目标判断(Data_单位主属性* D) { return 判断_目标判断_主(D) || 判断_目标判断_障碍物(D); }

void AI_投手::行动_目标集判断() {
  Data_单位主属性* S = 记录();
  if (!S || S->攻击_间隔 < S->攻击_间隔上限 || S->判断_行 == 0) return;
  auto* m = Mannger_游戏管理器::get();
  if (!m) return;
  const int r = S->判断_行;
  auto 试 = [&](Data_单位主属性* u) {
    if (判断_目标判断_主(u)) S->判断_当前目标 = Ref<Data_单位主属性>(u);
    const Data_单位主属性* T = S->判断_当前目标.get();
    if ((!T || T->判断_障碍物) && 判断_目标判断_障碍物(u)) S->判断_当前目标 = Ref<Data_单位主属性>(u);
  };
  if (投手().行差 == 0) {
    if (单位集* list = m->单位集_获取(r)) 遍历单位集(*list, 试);
  } else {
    for (Data_单位主属性* u : m->单位集_收集({r, r + 1, r - 1})) 试(u);
  }
}

void AI_投手::子弹填充(Data_子弹主属性& B, const 子弹设置&) {
  Data_单位主属性* S = 记录();
  const float k = world().random().range(0.8f, 1.2f);
  投掷_抛起(B, 投手().高度系数 * S->属性修正_尺寸, k);
  B.判断_当前方向 = S->判断_当前方向;
  const float x = B.transform().position().x;
  float 瞄准 = transform().position().x + S->判断_当前方向 * 无目标投距;
  if (Data_单位主属性* T = S->判断_当前目标.get()) {
    瞄准 = T->transform().position().x;
    if (投手().追踪) B.判断_当前目标 = Ref<Data_单位主属性>(T);
  }
  投掷_瞄准(B, x, 瞄准, S->判断_当前方向, k);
}

// ---- cosmic melon ----

void AI_宇宙西瓜ai::reflect(TypeBuilder& b) {
  AI_投手::reflect(b);
  b.field("填装状态", &AI_宇宙西瓜ai::填装状态);
}

const 投手设置& AI_宇宙西瓜ai::投手() const {
  static const 投手设置 s = [] {
    投手设置 t;
    t.高度系数 = 2.5f;
    t.可攻击碰撞类型 = 碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低矮);
    t.临界值以上 = true;
    t.追踪 = false;  // its melon falls where it was aimed
    return t;
  }();
  return s;
}

const 直线射手设置& AI_宇宙西瓜ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t = 投手射手();
    t.状态事件 = {{"ATTACK_END", "stand_tz"}};
    return t;
  }();
  return s;
}

const 单位行为设置& AI_宇宙西瓜ai::设置() const {
  static const 单位行为设置 s = [] {
    单位行为设置 t = 单位行为设置::射手();
    t.时间缩放 = {{"stand", 时间缩放规则::站立},
                  {"stand_tz", 时间缩放规则::站立},
                  {"tz", 时间缩放规则::站立},
                  {"attack", 时间缩放规则::攻击}};
    return t;
  }();
  return s;
}

void AI_宇宙西瓜ai::行动_生命值检测() {
  const Data_单位主属性* d = 记录();
  Armature* arm = 骨架();
  if (d && arm && d->宇宙能量_当前值 >= 0) {
    const int e = d->宇宙能量_当前值;
    arm->set_display_index("灯1", e >= 1 ? 1 : 0);
    arm->set_display_index("灯11", e >= 2 ? 1 : 0);
    arm->set_display_index("灯", e >= 3 ? 1 : 0);
  }
  AI_投手::行动_生命值检测();
}

void AI_宇宙西瓜ai::状态改变_攻击() {
  if (填装状态) AI_投手::状态改变_攻击();
}

void AI_宇宙西瓜ai::行动_附加状态() {
  Data_单位主属性* d = 记录();
  if (!d || d->状态机_状态 != "stand_tz" || d->宇宙能量_当前值 <= 0) return;
  d->宇宙能量_当前值 -= 1;
  切换状态("tz");
}

void AI_宇宙西瓜ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "TZ_END") {
    切换状态("stand");
    填装状态 = true;
  } else {
    AI_投手::响应_事件响应(e);
  }
}

// ---- melon mortar ----

void AI_西瓜迫击炮ai::reflect(TypeBuilder& b) {
  AI_投手::reflect(b);
  b.field("图标", &AI_西瓜迫击炮ai::图标).field("子弹名字", &AI_西瓜迫击炮ai::子弹名字);
}

const 投手设置& AI_西瓜迫击炮ai::投手() const {
  static const 投手设置 s = [] {
    投手设置 t;
    t.高度系数 = 2.4f;
    t.追踪 = false;  // each shell lands on whatever is where it comes down
    t.行差 = 1;
    return t;
  }();
  return s;
}

const 直线射手设置& AI_西瓜迫击炮ai::射手设置() const {
  static const 直线射手设置 s = 投手射手(3);
  return s;
}

void AI_西瓜迫击炮ai::行动_层更新() {
  AI_投手::行动_层更新();
  if (SpriteRenderer* r = 图标.get()) r->sorting_order = static_cast<int>(-100.0f * transform().position().y) - 1;
}

void AI_西瓜迫击炮ai::子弹填充(Data_子弹主属性& B, const 子弹设置&) {
  Data_单位主属性* S = 记录();
  Random& rnd = world().random();
  int a = rnd.range(-1, 2);
  const float k = rnd.range(0.8f, 1.2f);
  投掷_抛起(B, 投手().高度系数 * S->属性修正_尺寸, k);
  B.判断_当前方向 = S->判断_当前方向;
  const Data_单位主属性* base = S->判断_当前目标 ? S->判断_当前目标.get() : S;
  const int r = base->判断_行;
  const auto* m = Mannger_游戏管理器::get();
  const int 最大行 = m ? m->最大行数 : 5;
  // Rows count from the top: +1 is the row above (r − 1), −1 the row below (r + 1).
  if ((a == 1 && r - 1 < 1) || (a == -1 && r + 1 > 最大行)) a = 0;
  B.判断_行 = r - a;
  const Vec3 p = base->transform().position();
  const Vec2 落点{p.x + rnd.range(-3.0f, 3.0f), p.y + (a == 1 ? 3.0f : a == -1 ? -2.5f : 0.0f)};
  投掷_落点(B, B.transform().position().xy(), 落点, S->判断_当前方向, k);
}

}  // namespace lb
