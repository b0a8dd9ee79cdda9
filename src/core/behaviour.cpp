#include "core/behaviour.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_单位行为)

const 单位行为设置& 单位行为设置::射手() {
  static const 单位行为设置 s{目标判断形式::射手, false,
                              {{"stand", 时间缩放规则::站立}, {"attack", 时间缩放规则::攻击}},
                              常规可攻击碰撞类型, 0};
  return s;
}

const 单位行为设置& 单位行为设置::僵尸() {
  static const 单位行为设置 s{目标判断形式::僵尸, true,
                              {{"stand", 时间缩放规则::站立},
                               {"walk", 时间缩放规则::行走},
                               {"attack", 时间缩放规则::攻击},
                               {"death", 时间缩放规则::死亡}},
                              常规可攻击碰撞类型, 0};
  return s;
}

const 单位行为设置& 单位行为设置::被动() {
  static const 单位行为设置 s{目标判断形式::无, false, {}, 常规可攻击碰撞类型, 0};
  return s;
}

void AI_单位行为::reflect(TypeBuilder& b) {
  b.field("Data_主属性", &AI_单位行为::Data_主属性).field("状态机_当前动画", &AI_单位行为::状态机_当前动画);
  // Called by name: the repeating search and the scene's animation bindings.
  b.method("行动_目标集判断", &AI_单位行为::行动_目标集判断);
  b.method("响应_事件响应", &AI_单位行为::响应_事件响应_按名);
}

// ---- helpers ----

Armature* AI_单位行为::骨架() const {
  if (auto* d = 记录())
    if (auto* a = d->Data_Arm.get()) return a;
  return object().get_in_children<Armature>();
}

float AI_单位行为::游戏速度() const { return Mannger_游戏管理器::当前游戏速度(); }

float AI_单位行为::游戏帧时间() const { return world().dt() * 游戏速度(); }

float AI_单位行为::距离(const Data_单位主属性* d) const {
  return distance2d(transform().position(), d->transform().position());
}

void AI_单位行为::播放音效(const ClipList& 声音集) { 输出_随机音效(world(), 声音集); }

void AI_单位行为::切换槽位(std::span<const 槽位显示> 槽位) {
  Armature* arm = 骨架();
  if (!arm) return;
  for (const 槽位显示& s : 槽位) {
    arm->set_display_index(s.槽, s.显示);
    if (s.控制器) arm->set_display_controller(s.槽, s.控制器);
  }
}

bool 弹药可闻(伤害_弹药类型 t) {
  return t == 伤害_弹药类型::常规近战 || t == 伤害_弹药类型::直线弹药 || t == 伤害_弹药类型::投掷弹药;
}

int 血段(const Data_单位主属性& d, float 阈值1, float 阈值2) {
  const float M = d.生命值_上限值, C = d.生命值_临界值, H = d.生命值_当前值;
  if (H > C + (M - C) * 阈值1) return 0;
  if (H > C + (M - C) * 阈值2) return 1;
  return 2;
}

// ---- start-up and frame ----

void AI_单位行为::on_start() {
  // The record on the same object stands in when the editor left the field empty.
  if (!Data_主属性)
    if (auto* d = object().get<Data_单位主属性>()) Data_主属性 = Ref<Data_单位主属性>(d);

  // Successive searching units start their searches one frame time apart, spread over
  // the stagger's span, so a wave's searches do not all land in one frame. A unit that
  // searches nothing leaves the stagger alone, so it shifts no later unit's search,
  // unless its class counts itself among the searching units.
  const bool 检测 = 设置().形式 != 目标判断形式::无;
  if (auto* m = Mannger_游戏管理器::get()) {
    if (检测)
      world().invoke_repeating(this, "行动_目标集判断", 设置().首次检测立即 ? 0.0f : m->检测_时间点,
                               m->检测_时间间隔);
    if (检测 || 设置().无检测仍错时) {
      m->检测_时间点 += world().dt();
      if (m->检测_时间点 > m->检测_时间上限) m->检测_时间点 = 0;
    }
  } else if (检测) {
    world().invoke_repeating(this, "行动_目标集判断", 0, 0.1f);
  }

  if (auto* d = 记录()) d->状态机_状态 = 初始状态();

  if (auto* arm = 骨架(); arm && !已订阅_ && 设置().监听帧事件) {
    已订阅_ = true;
    arm->add_listener(this, [this](const AnimEvent& e) { 响应_动画事件(e); });
  }

  创建附加();

  行动_帧步骤();
}

void AI_单位行为::on_frame() { 行动_帧步骤(); }

void AI_单位行为::行动_帧步骤() {
  if (!记录()) return;
  行动_生命值检测();
  行动_状态机();
  行动_动画更新();
  行动_层更新();
}

// ---- the four steps ----

void AI_单位行为::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (d && d->生命值_当前值 <= 0 && !object().destroy_pending()) world().destroy(&object());
}

void AI_单位行为::行动_状态机() { 状态机_目标检查(); }

void AI_单位行为::状态机_目标检查() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (!d->判断_当前目标) {
    d->判断_当前目标 = nullptr;  // a destroyed target reads as none; drop the stale handle
    return;
  }
  if (!判断_目标判断(d->判断_当前目标.get())) d->判断_当前目标 = nullptr;
}

void AI_单位行为::行动_动画更新() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  const 单位行为设置& s = 设置();
  if (s.朝向跟随前进方向) d->判断_当前方向 = d->判断_前进方向;
  // A facing left at 0 by the template would flatten the unit (and its collider); face forward.
  float facing = d->判断_当前方向 == 0 ? 1.0f : d->判断_当前方向;
  float size = std::isfinite(d->属性修正_尺寸) ? d->属性修正_尺寸 : 1.0f;
  transform().set_local_scale({size * facing, size, size});

  Armature* arm = 骨架();
  if (!arm) return;
  if (&arm->object() != &object()) arm->transform().set_local_position({0, d->判断_高度, 0});

  if (!同名(d->状态机_状态, 状态机_当前动画)) {
    状态机_当前动画 = d->状态机_状态;
    arm->fade_in(d->状态机_状态 + "0");  // the clip's own fade-in and play count
  }
  if (auto scale = 状态时间缩放值(d->状态机_状态)) arm->set_time_scale(*scale);
}

std::optional<float> AI_单位行为::状态时间缩放值(const std::string& 状态) {
  for (const 状态时间缩放& e : 设置().时间缩放)
    if (e.状态 == 状态) return 规则时间缩放(e.规则, world().random().range(0.8f, 1.2f));
  return std::nullopt;
}

float AI_单位行为::规则时间缩放(时间缩放规则 规则, float r) const {
  const Data_单位主属性* d = 记录();
  if (!d) return 0;
  float speed = 游戏速度();
  float v = 0;
  switch (规则) {
    case 时间缩放规则::站立: v = d->属性修正_全局速度 * d->属性修正_移动速度 * speed * r; break;
    case 时间缩放规则::行走:
      // The gait follows the body: a unit of no size (a sandbox edit) has no gait at
      // all, and dividing by it would put infinity or NaN into the armature.
      if (d->属性修正_尺寸 > 0) v = d->属性修正_全局速度 * d->属性修正_移动速度 * speed / d->属性修正_尺寸 * r;
      break;
    case 时间缩放规则::攻击: v = d->属性修正_全局速度 * d->属性修正_攻击速度 * speed * r; break;
    case 时间缩放规则::死亡: v = d->属性修正_全局速度 * speed * r; break;
  }
  if (!std::isfinite(v) || v < 0) return 0;
  return v;
}

SortingGroup* AI_单位行为::层组(Armature* arm) { return 层组_.find(object(), arm); }

void AI_单位行为::行动_层更新() {
  SortingGroup* g = 层组(骨架());
  if (!g) return;
  // Truncation toward zero: lower units draw over higher ones.
  g->sorting_order = static_cast<int>(-100.0f * transform().position().y) + 设置().层偏移;
}

// ---- targets ----

目标判定 僵尸目标判定(const 僵尸目标选项& o, uint32_t 可攻击碰撞类型) {
  目标判定 t;
  t.碰撞类型 = o.碰撞类型 ? o.碰撞类型 : 可攻击碰撞类型;
  t.Z射线例外 = o.Z射线例外;
  switch (o.前方) {
    case 僵尸目标选项::前方规则::含厚度: t.前方 = 前方判定::宽松; break;
    case 僵尸目标选项::前方规则::无余量: t.前方 = 前方判定::严格; break;
    case 僵尸目标选项::前方规则::不限: t.前方 = 前方判定::无; break;
  }
  // How far the candidate's near side is: planar, or along x only.
  t.距离 = o.水平距离 ? 距离度量::X间隙 : 距离度量::平面间隙;
  t.范围倍数 = o.范围倍率;
  if (o.自有范围 > 0) t.尺寸范围 = o.自有范围;
  t.单精度 = true;
  if (o.最近规则) t.近者 = t.距离;
  return t;
}

bool AI_单位行为::判断_共同条件(const Data_单位主属性* D) const { return 判断_共同条件(D, 设置().可攻击碰撞类型); }

bool AI_单位行为::判断_共同条件(const Data_单位主属性* D, uint32_t 碰撞类型, bool Z射线例外) const {
  目标判定 t;
  t.碰撞类型 = 碰撞类型;
  t.Z射线例外 = Z射线例外;
  t.前方 = 前方判定::无;
  t.限距离 = false;
  t.行差 = 任意行;
  return 判断_按判定(D, t);
}


float AI_单位行为::度量(const Data_单位主属性* d, 距离度量 m) const {
  return 度量于(transform().position(), d->transform().position(), d->判断_厚度, m);
}

bool AI_单位行为::判断_前方(const Data_单位主属性* D, 前方判定 f) const {
  if (f == 前方判定::无) return true;
  return 前方于(记录()->判断_当前方向 > 0, transform().position().x, D->transform().position().x, D->判断_厚度, f);
}

bool AI_单位行为::判断_更近(const Data_单位主属性* D, 距离度量 m) const {
  const Data_单位主属性* S = 记录();
  const Data_单位主属性* T = S ? S->判断_当前目标.get() : nullptr;
  return !T || T == D || 度量(D, m) < 度量(T, m);
}

bool AI_单位行为::判断_按判定(const Data_单位主属性* D, const 目标判定& t) const { return 目标判定器(*this, t)(D); }

const 目标判定& 单位行为设置::射手判定() const {
  if (!射手判定缓存.值) {
    目标判定 t;
    t.碰撞类型 = 可攻击碰撞类型;
    t.前方 = 前方判定::严格;
    t.单精度 = true;
    射手判定缓存.值 = t;
  }
  return *射手判定缓存.值;
}

bool AI_单位行为::判断_射手目标(Data_单位主属性* D, bool 朝前) {
  if (朝前) return 判断_按判定(D, 设置().射手判定());
  目标判定 t = 设置().射手判定();
  t.前方 = 前方判定::无;
  return 判断_按判定(D, t);
}

bool AI_单位行为::判断_僵尸目标(Data_单位主属性* D) { return 判断_按判定(D, 设置().僵尸判定()); }

bool AI_单位行为::判断_僵尸目标(Data_单位主属性* D, const 僵尸目标选项& o) {
  return 判断_按判定(D, 僵尸目标判定(o, 设置().可攻击碰撞类型));
}

const 目标判定* AI_单位行为::目标表() const {
  const 单位行为设置& s = 设置();
  switch (s.形式) {
    case 目标判断形式::射手: return &s.射手判定();
    case 目标判断形式::僵尸: return &s.僵尸判定();
    case 目标判断形式::无: break;
  }
  return nullptr;
}

void AI_单位行为::行动_目标集判断() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  const 目标判断形式 form = 设置().形式;
  if (form == 目标判断形式::无) return;
  if (form == 目标判断形式::射手 && S->攻击_间隔 < S->攻击_间隔上限) return;
  行内搜索(form == 目标判断形式::射手);
}

namespace {
// The walk of one row's list, written once for the class's own test (called directly, so
// the compiler sees it in the loop) and for the tests handed in by members. 纯: the test
// changes nothing (a table's test alone), so the walk need not look again after it.
template <bool 纯, class F>
void 行内遍历(Data_单位主属性* S, int 行, F&& 判断, bool 取首个, bool 限敌方存活) {
  auto* m = Mannger_游戏管理器::get();
  const 单位集* list = m ? m->单位集_获取(行) : nullptr;
  if (!list) return;
  // By index over the live list: a test that makes a unit join this row must not
  // invalidate the walk. The side and life are read as the test would read them, at
  // the candidate's turn, so skipping on them never changes what the test picks.
  if (!限敌方存活) {
    遍历单位集(*list, [&](Data_单位主属性* d) {
      if (!判断(d)) return true;
      S->判断_当前目标 = Ref<Data_单位主属性>(d);
      return !取首个;
    });
    return;
  }
  size_t k = 0;
  // A searcher of camp 1 or 2 in a row of those two camps alone meets its enemies in the
  // other camp's list, in the whole row's order. Should a test turn the searcher or
  // bring a third camp into the row, the walk goes on over the whole row from there.
  if (const int 阵营 = S->判断_阵营; (阵营 == 1 || 阵营 == 2) && !m->行有他阵营(行)) {
    const 阵营单位集& 表 = *m->阵营集_获取(行, 3 - 阵营);
    for (size_t j = 0;;) {
      const 阵营项* 项 = 表.data();
      const size_t n = 表.size();
      Data_单位主属性* d = nullptr;
      for (; j < n; ++j) {
        d = 项[j].单位.get();
        if (d && d->生命值_当前值 > 0) break;
      }
      if (j >= n) return;
      const uint64_t 序 = 项[j].序;
      const bool 中 = 判断(d);
      if (中) {
        S->判断_当前目标 = Ref<Data_单位主属性>(d);
        if (取首个) return;
      }
      if constexpr (纯) {
        ++j;
        continue;
      }
      if (S->判断_阵营 != 阵营 || m->行有他阵营(行)) {
        k = m->单位集_序后位置(行, 序);
        break;
      }
      // The test may have moved entries before this one (a unit changing camp): find
      // the next entry by number.
      if (j < 表.size() && 表[j].序 == 序) {
        ++j;
      } else {
        j = static_cast<size_t>(阵营项_序后(表, 序) - 表.begin());
      }
    }
  }
  // The skip runs in a loop that writes nothing, so the list's bounds and the handle
  // table stay in registers over the searcher's own crowd; only the test can change
  // the list, the handles or the searcher's side, so they are read again after it.
  for (;; ++k) {
    const int 阵营 = S->判断_阵营;
    const Ref<Data_单位主属性>* 项 = list->data();
    const size_t n = list->size();
    Data_单位主属性* d = nullptr;
    for (; k < n; ++k) {
      d = 项[k].get();
      if (d && d->判断_阵营 != 阵营 && d->生命值_当前值 > 0) break;
    }
    if (k >= n) return;
    if (!判断(d)) continue;
    S->判断_当前目标 = Ref<Data_单位主属性>(d);
    if (取首个) return;
  }
}

}  // namespace

void AI_单位行为::行内搜索(bool 首个即停) {
  Data_单位主属性* S = 记录();
  if (!S || S->判断_行 == 0) return;
  行内搜索(S->判断_行, 首个即停, false);
}

void AI_单位行为::行内搜索(int 行, bool 首个即停, bool 逐个) {
  Data_单位主属性* S = 记录();
  if (!S) return;
  const bool 限 = 目标限敌方存活();
  if (const 目标判定* t = 目标表()) {
    const 目标判定器 判(*this, *t);
    if (!逐个) {
      行内遍历<true>(S, 行, 判, 首个即停, 限);
      return;
    }
    行内遍历<false>(S, 行, [&](Data_单位主属性* d) {
      行动_搜索逐个(d);
      return 判(d);
    }, 首个即停, 限);
    return;
  }
  行内遍历<false>(S, 行, [&](Data_单位主属性* d) {
    if (逐个) 行动_搜索逐个(d);
    return 判断_自有目标(d);
  }, 首个即停, 限);
}

void AI_单位行为::搜索目标(const std::function<bool(Data_单位主属性*)>& 判断, bool 取首个, bool 限敌方存活) {
  Data_单位主属性* S = 记录();
  if (!S || S->判断_行 == 0) return;
  搜索目标(S->判断_行, 判断, 取首个, 限敌方存活);
}

void AI_单位行为::搜索目标(int 行, const std::function<bool(Data_单位主属性*)>& 判断, bool 取首个, bool 限敌方存活) {
  Data_单位主属性* S = 记录();
  if (!S) return;
  行内遍历<false>(S, 行, 判断, 取首个, 限敌方存活);
}

// ---- state changes ----

void AI_单位行为::切换状态(const std::string& 状态, bool 重播) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (重播) 状态机_当前动画.clear();
  d->状态机_状态 = 状态;
}

void AI_单位行为::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标) return;
  if (设置().形式 == 目标判断形式::射手) {
    if (d->攻击_间隔 < d->攻击_间隔上限 || d->状态机_状态 == "attack") return;
    切换状态("attack", true);
    return;
  }
  d->状态机_状态 = "attack";
}

void AI_单位行为::状态改变_移动() {
  Data_单位主属性* d = 记录();
  if (d && !d->判断_当前目标) d->状态机_状态 = "walk";
}

// ---- armature events ----

void AI_单位行为::响应_动画事件(const AnimEvent& e) {
  if (e.kind == AnimEvent::Frame) 响应_事件响应(e);
}

void AI_单位行为::响应_事件响应(const AnimEvent& e) {
  if (e.name == "DEATH" && !object().destroy_pending()) world().destroy(&object());
}

void AI_单位行为::响应_事件响应_按名(const std::string& 事件) {
  Armature* arm = 骨架();
  AnimEvent e{AnimEvent::Frame, 事件, arm ? std::string_view(arm->current()) : std::string_view()};
  响应_事件响应(e);
}

}  // namespace lb
