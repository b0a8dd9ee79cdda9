/*
 * Turns the straight shooter into arc throwers by giving it another settings table, target search
 * and shot fill. 投手设置表 builds the table, and the search and both target tests read it through
 * 植物参数, so a subclass changes what it may hit by returning another table. The search leaves its
 * choice in 判断_当前目标, which 子弹填充 aims by, with a fallback when it is empty. The cosmic melon adds a
 * reload driven by states and clip events, the mortar swapped ammunition and scattered landings.
 */
#include "units/plants_ranged/lobbers.h"

#include <algorithm>
#include <cstdlib>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/content.h"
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

// How far the throw reaches ahead when it holds no target.
constexpr float 无目标投距 = 10;

}  // namespace

// ---- the pattern ----

const 投手设置& 投手设置::西瓜投手() {
  static const 投手设置 s{};
  return s;
}

植物设置 投手设置表(uint32_t 碰撞类型, bool 临界值以上, int 行差, int 每次发射) {
  植物设置 s = 射手设置();
  // The throw from its own spot, times its damage modifier, the timer restarting within 0.2 of 0.
  射击事件& e = s.射击.front();
  e.间隔下限 = -0.2f;
  e.间隔上限 = 0.2f;
  子弹设置 b;
  b.出生偏移 = {0, 0};
  b.伤害形式 = 子弹伤害形式::乘修正;
  e.子弹.assign(static_cast<size_t>(每次发射), b);
  目标判定& t = s.目标;
  t.碰撞类型 = 碰撞类型;
  t.高于临界 = 临界值以上;
  // The row bound is exclusive: 行差 0 gives 1, its own row only, and the mortar's 1 gives 2, which
  // lets in the rows beside it.
  t.行差 = 行差 + 1;
  // While it holds nothing or an obstacle, distance does not matter; after that only a nearer
  // enemy passes. Enemies met at 5, 3 and 4 leave the one at 3 held.
  t.附加 = [](const AI_单位行为& 自身, const Data_单位主属性& D) {
    const Data_单位主属性* T = 自身.记录()->判断_当前目标.get();
    return !D.判断_障碍物 && (!T || T->判断_障碍物 || 自身.判断_更近(&D, 距离度量::平面间隙));
  };
  // The rows walked must widen with the bound above, or units beside it would never be offered to
  // the test.
  if (行差 > 0) s.行 = 搜索行集::上下(行差);
  return s;
}

void AI_投手::reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }

const 植物设置& AI_投手::植物参数() const {
  static const 植物设置 s = 投手设置表();
  return s;
}

bool AI_投手::判断_目标判断_主(Data_单位主属性* D) { return 判断_按判定(D, 植物参数().目标); }

bool AI_投手::判断_目标判断_障碍物(Data_单位主属性* D) {
  // The same reach and rows, alive above 0, and nearer than the one it holds.
  目标判定 t = 植物参数().目标;
  t.高于临界 = false;
  t.附加 = [](const AI_单位行为& 自身, const Data_单位主属性& u) {
    return u.判断_障碍物 && 自身.判断_更近(&u, 距离度量::平面间隙);
  };
  return 判断_按判定(D, t);
}

bool AI_投手::判断_自有目标(Data_单位主属性* D) { return 判断_目标判断_主(D) || 判断_目标判断_障碍物(D); }

void AI_投手::行动_目标集判断() {
  Data_单位主属性* S = 记录();
  if (!S || S->攻击_间隔 < S->攻击_间隔上限 || S->判断_行 == 0) return;
  auto 试 = [&](Data_单位主属性* u) {
    if (判断_目标判断_主(u)) S->判断_当前目标 = Ref<Data_单位主属性>(u);
    // Read again, since the test before may just have stored u; once a non-obstacle is held, no
    // obstacle replaces it, however near.
    const Data_单位主属性* T = S->判断_当前目标.get();
    if ((!T || T->判断_障碍物) && 判断_目标判断_障碍物(u)) S->判断_当前目标 = Ref<Data_单位主属性>(u);
  };
  const 搜索行集 行 = 植物参数().行;
  if (行 == 搜索行集::本行) {
    auto* m = Mannger_游戏管理器::get();
    if (const 单位集* list = m ? m->单位集_获取(S->判断_行) : nullptr) 遍历单位集(*list, 试);
  } else {
    for (Data_单位主属性* u : 植物行集(S->判断_行, 行)) 试(u);
  }
}

void AI_投手::子弹填充(Data_子弹主属性& B, const 子弹设置&) {
  Data_单位主属性* S = 记录();
  // One draw serves both the rise and the aim; separate draws would give a ground speed that does
  // not fit the arc.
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
    t.追踪 = false;  // its melon falls where it was aimed
    return t;
  }();
  return s;
}

const 植物设置& AI_宇宙西瓜ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 投手设置表(碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低矮), true);
    // A throw ends in "stand_tz", where 行动_状态机附加 pays for "tz", whose TZ_END leads back to
    // "stand".
    t.结束事件 = {{"ATTACK_END", "stand_tz"}};
    t.休息状态 = {"stand", "stand_tz", "tz"};
    t.外观.能量灯 = {{"灯1", 1}, {"灯11", 2}, {"灯", 3}};
    t.附加动画 = {{"stand_tz0", {}, 动画要求::循环}, {"tz0", {"TZ_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_宇宙西瓜ai::状态改变_攻击() {
  if (填装状态) AI_投手::状态改变_攻击();
}

void AI_宇宙西瓜ai::行动_状态机附加() {
  Data_单位主属性* d = 记录();
  if (!d || d->状态机_状态 != "stand_tz" || d->宇宙能量_当前值 <= 0) return;
  // Leaving "stand_tz" in the same pass keeps the price at one energy a reload; with none left it
  // stays there waiting.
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
  b.handler("装填", &AI_西瓜迫击炮ai::装填);
}

void AI_西瓜迫击炮ai::装填(std::string 名) {
  World& w = world();
  子弹名字 = 名;
  物体_子弹 = TemplateRef{};
  物体_子弹.name = "BT_子弹_" + 名;
  // Without content tpl is null, and the picture below is then emptied so that the former
  // ammunition's icon does not stay.
  物体_子弹.tpl = w.has_content() ? w.content().find_template(物体_子弹.name) : nullptr;
  if (SpriteRenderer* r = 图标.get()) {
    const Data_子弹主属性* 弹 = 物体_子弹.tpl ? 物体_子弹.tpl->prototype<Data_子弹主属性>() : nullptr;
    r->picture = 弹 ? 弹->图标 : PictureRef{};
  }
}

const 投手设置& AI_西瓜迫击炮ai::投手() const {
  static const 投手设置 s = [] {
    投手设置 t;
    t.高度系数 = 2.4f;
    t.追踪 = false;  // each shell lands on whatever is where it comes down
    return t;
  }();
  return s;
}

const 植物设置& AI_西瓜迫击炮ai::植物参数() const {
  static const 植物设置 s = 投手设置表(常规可攻击碰撞类型 | 碰撞类型位(单位_碰撞类型::飞行), false, 1, 3);
  return s;
}

void AI_西瓜迫击炮ai::行动_层更新() {
  AI_投手::行动_层更新();
  // A lower place on the field sorts higher: y 1.5 gives −151, y 0.5 gives −51.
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
  // Taken after a is corrected, so the row and the landing height agree: from row 1, a = 1 would
  // mean row 0, so it becomes 0 and the shell stays in row 1 at its base's y.
  B.判断_行 = r - a;
  const Vec3 p = base->transform().position();
  const Vec2 落点{p.x + rnd.range(-3.0f, 3.0f), p.y + (a == 1 ? 3.0f : a == -1 ? -2.5f : 0.0f)};
  投掷_落点(B, B.transform().position().xy(), 落点, S->判断_当前方向, k);
}

}  // namespace lb
