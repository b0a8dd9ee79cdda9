/*
 * Carries out the behaviour plants share, driven by the settings table that 植物参数 returns. A search
 * stores its find in 判断_当前目标; the state machine drops it once it fails the test, and otherwise
 * enters the attack state when the timer 攻击_间隔 allows. The attack clip's frame events then fire
 * shots or call 响应_攻击, and a firing event normally restarts that timer. The HP check runs beside
 * this, switching looks and ending the plant at 0 HP. The free functions gather rows and deliver
 * hits, statuses and knock-backs, and work without a plant's table.
 */
#include "units/plant_pattern.h"

#include <algorithm>
#include <cmath>

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "effects/status_visual.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/render.h"
#include "platform/world.h"
#include "projectiles/hit_rules.h"
#include "projectiles/projectile_record.h"
#include "units/plant_sleep.h"

namespace lb {

LB_REGISTER(AI_植物行为)

// ---- tables ----

单位行为设置 植物设置::骨架() const {
  单位行为设置 s;
  switch (创建) {
    case 植物创建形式::搜索:
    case 植物创建形式::搜索无首延:
    case 植物创建形式::睡眠搜索:
    case 植物创建形式::入场搜索: s.形式 = 目标判断形式::射手; break;
    default: s.形式 = 目标判断形式::无; break;
  }
  s.首次检测立即 = 创建 == 植物创建形式::搜索无首延;
  s.监听帧事件 = 创建 != 植物创建形式::被动 && 创建 != 植物创建形式::无;
  // A walker is turned by its marching direction through the skeleton, because 行动_行走状态机 never
  // calls 行动_朝向; the stand-and-attack machine does its own turning.
  s.朝向跟随前进方向 = !有状态机 || 行走.行走;
  s.可攻击碰撞类型 = 目标.碰撞类型;
  s.无检测仍错时 = 无检测仍错时;
  s.层偏移 = 层偏移;
  // The time scales come from the plant's own rule (状态时间缩放值).
  return s;
}

植物设置 近战设置(距离度量 距离, 距离度量 近者, 搜索门槛 门槛) {
  植物设置 s;
  s.顺序 = 搜索顺序::最近;
  s.门槛 = 门槛;
  s.目标.距离 = 距离;
  s.目标.近者 = 近者;
  // Replaces the default list, so "sj" and "xl" get no time scale from 状态时间缩放值 unless the caller
  // adds them again.
  s.休息状态 = {"stand"};
  return s;
}

// ---- hits and buffs ----

void 植物打击(Object& 攻击者, Data_单位主属性& 目标, float 伤害, 伤害三元组 t, 打击形式 形式, 打击选项 选项) {
  Object* o = &目标.object();
  if (形式 == 打击形式::绕过局部 || 形式 == 打击形式::穿透) {
    // For 绕过局部 the target decides: with front-only or part armour the hit pierces, with neither
    // flag it goes out unpierced like an ordinary hit. 穿透 pierces regardless.
    const bool 穿 = 形式 == 打击形式::穿透 || 目标.防具_特性_仅前端保护 || 目标.防具_特性_仅局部保护;
    输出::输出_伤害(&攻击者, o, 伤害, t.攻击类型, t.属性类型, t.弹药类型, 穿);
  } else {
    const bool 先防具 = 形式 == 打击形式::爆炸 ||
                        (形式 == 打击形式::护甲优先 &&
                         (目标.防具_特性_仅前端保护 || (选项.含局部 && 目标.防具_特性_仅局部保护)));
    输出_防具优先伤害(&攻击者, o, 伤害, t, 先防具);
  }
  输出::输出_状态(o, "受伤", 0.1f);
  if (选项.解冻) 子弹_解冻(目标);
}

void 植物_施加状态(World& w, Data_单位主属性& 目标, const TemplateRef& 物体_BUFF, std::string_view 状态, float 秒,
                   bool 可显示) {
  if (!可显示) {
    输出::输出_状态(&目标.object(), 状态, 秒);
    return;
  }
  状态特效_附加(w, 物体_BUFF, 目标, 状态, 秒, 状态特效_头顶高度(目标));
}

bool 判断_可击退(const Data_单位主属性& u) {
  return u.判断_体型 <= 2 && u.移动_移动速度 > 0 && !u.特性_免疫负面效果;
}

void 植物_击退(Data_单位主属性& u, float 距离, float 方向) {
  // The stronger push wins and pushes never add up: with 0.5 still to go, a push of 0.3 changes
  // neither distance nor direction, while one of 0.8 replaces both. Whether the unit can be pushed
  // at all is not tested here; that is the caller's question to 判断_可击退.
  if (u.击退_击退距离 < 距离) {
    u.击退_击退距离 = 距离;
    u.击退_击退方向 = 方向;
  }
}

float 宇宙能量_充满度(const Data_单位主属性& d) {
  if (d.宇宙能量_当前值 <= 0) return 0;
  // Charges above the capacity last only until the record's clamp: a full gauge.
  if (d.宇宙能量_上限值 <= 0 || d.宇宙能量_当前值 >= d.宇宙能量_上限值) return 1;
  return static_cast<float>(d.宇宙能量_当前值) / static_cast<float>(d.宇宙能量_上限值);
}

bool 宇宙能量_可接收(const Data_单位主属性& d) {
  return d.宇宙能量_上限值 > 0 && d.宇宙能量_当前值 < d.宇宙能量_上限值;
}

借用单位表 植物行集(int 行, 搜索行集 集) {
  借用单位表 out;
  auto* m = Mannger_游戏管理器::get();
  if (!m) return out;
  auto 全取 = [](Data_单位主属性*) { return true; };
  if (集.全场) {
    m->单位集_收集到({1, 2, 3, 4, 5, 6}, 全取, out.表());
    return out;
  }
  // Rows in the order the gather walks them: its own, then the others by the set's rule.
  constexpr int 常用行数 = 16;
  int 常用[常用行数];
  std::vector<int> 多行;
  // A negative span counts as 0. The fixed array serves spans up to 7 (15 rows); span 8 needs 17
  // and moves to 多行, which is declared out here so that its storage outlives the branch and is
  // still there for the gather.
  const size_t n = 1 + 2 * static_cast<size_t>(std::max(集.跨度, 0));
  int* 行集 = 常用;
  if (n > 常用行数) {
    多行.resize(n);
    行集 = 多行.data();
  }
  size_t i = 0;
  行集[i++] = 行;
  // The order decides which unit a first-match search takes. From row 3 with span 2, alternating
  // gives 3, 4, 2, 5, 1, and otherwise 3, 4, 5, 2, 1.
  if (集.交替) {
    for (int k = 1; k <= 集.跨度; ++k) {
      行集[i++] = 行 + k;
      行集[i++] = 行 - k;
    }
  } else {
    for (int k = 1; k <= 集.跨度; ++k) 行集[i++] = 行 + k;
    for (int k = 1; k <= 集.跨度; ++k) 行集[i++] = 行 - k;
  }
  m->单位集_收集到(行集, i, 全取, out.表());
  return out;
}

目标判定 友方判定(距离度量 距离, int 行差) {
  return 目标判定{.友方 = true, .碰撞类型 = 碰撞_任意, .前方 = 前方判定::无, .距离 = 距离, .行差 = 行差};
}

bool 大者优先(const AI_单位行为& 自身, const Data_单位主属性& 单位) {
  const Data_单位主属性* T = 自身.记录()->判断_当前目标.get();
  // The held unit itself must pass, or testing the current target again would drop it. With a size
  // 2 target held, another unit of size 2 is refused and one of size 3 is taken.
  return !T || T == &单位 || T->判断_体型 < 单位.判断_体型;
}

目标判定 爆炸判定() {
  return 目标判定{.碰撞类型 = 碰撞_爆炸, .前方 = 前方判定::无, .距离 = 距离度量::X间隙, .行差 = 任意行};
}

目标判定 燃爆_本阵营判定() {
  目标判定 t = 爆炸判定();
  t.友方 = true;
  t.固定范围 = 4.0f;
  return t;
}

void 燃爆_本阵营爆炸(AI_植物行为& 植物, const 目标判定& 判定, const ClipList& 音效, float 伤害) {
  if (auto* cam = Mannger_镜头管理器::get()) cam->震动(0.2f);
  植物.播放音效(音效);
  // The list is complete before the first hit lands, so what one hit does to a unit cannot change
  // who else is struck.
  for (Data_单位主属性* u : 植物.收集(判定, 搜索行集::三行))
    植物打击(植物.object(), *u, 伤害, 爆炸三元, 打击形式::爆炸, {.解冻 = true});
}

// ---- reflection ----

void AI_植物行为::reflect(TypeBuilder& b) {
  AI_单位行为::reflect(b);
  b.field("受伤", &AI_植物行为::受伤);
}

void AI_植物行为::反射_受击(TypeBuilder& b) { b.receiver("事件响应_伤害", &AI_植物行为::事件响应_伤害); }

const 植物设置& AI_植物行为::植物参数() const {
  static const 植物设置 s{};
  return s;
}

const 单位行为设置& AI_植物行为::设置() const {
  const 植物设置& s = 植物参数();
  // Built on first use and kept inside the plant's table, so later changes to that table do not
  // reach it. An override of 植物参数 must return a table that lives on, such as a static one, because
  // a reference into it is handed out here.
  if (!s.骨架缓存.值) s.骨架缓存.值 = s.骨架();
  return *s.骨架缓存.值;
}

std::string AI_植物行为::初始状态() {
  const 植物设置& s = 植物参数();
  const Data_单位主属性* d = 记录();
  switch (s.创建) {
    case 植物创建形式::睡眠搜索:
    case 植物创建形式::睡眠监听: return d && 睡眠_白天入睡(*d) ? "sj" : s.醒后状态;
    case 植物创建形式::睡眠炸弹: return d && 睡眠_白天入睡(*d) ? "sj" : "attack";
    case 植物创建形式::入场搜索: return d && d->无尽创建 ? "stand" : "redy";
    case 植物创建形式::即时: return "attack";
    default: return "stand";
  }
}

// ---- HP check ----

void AI_植物行为::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  // May end slightly below zero, which is harmless since the freeze is tested with > 0.
  if (受伤 > 0) 受伤 -= 游戏帧时间();
  外观_段检测();
  if (d->生命值_当前值 <= 0) 生命_终结();
}

void AI_植物行为::外观_段检测() {
  // Needs a record: 行动_生命值检测 has tested for one before calling. The lights are set ahead of the
  // switch, so they work with every kind of looks, 无 included.
  Data_单位主属性* d = 记录();
  const 段外观& L = 植物参数().外观;
  if (!L.能量灯.empty() && d->宇宙能量_当前值 >= 0)
    if (Armature* arm = 骨架())
      for (const 能量指示灯& g : L.能量灯) arm->set_display_index(g.槽, d->宇宙能量_当前值 >= g.起 ? 1 : 0);
  switch (L.形式) {
    case 外观形式::无: return;
    case 外观形式::血段: {
      const int band = 血段(*d);
      if (L.单向) {
        // Cascades: a hit from full HP into the low band passes the middle looks too.
        while (d->生命值_临界状态 < band && d->生命值_临界状态 < 2) {
          // The band moves first and then picks its slots, so a fall from 0 to 2 applies 血段槽[1]
          // and then 血段槽[2]; the slots of band 0 are not used one way.
          ++d->生命值_临界状态;
          外观_段切换(d->生命值_临界状态, L.血段槽[static_cast<size_t>(d->生命值_临界状态)]);
        }
        return;
      }
      if (band == d->生命值_临界状态) return;
      // Returns without storing the band, so the question is asked again at the next check and the
      // low looks can still appear if HP rises above the critical value within the band.
      if (band == 2 && L.低段需高于临界 && !(d->生命值_当前值 > d->生命值_临界值)) return;
      外观_段切换(band, L.血段槽[static_cast<size_t>(band)]);
      d->生命值_临界状态 = band;
      return;
    }
    case 外观形式::防具段: {
      const auto& 表 = L.防具阶段;
      while (d->防具_临界状态 >= 0 && static_cast<size_t>(d->防具_临界状态) < 表.size()) {
        const 防具外观阶段& s = 表[static_cast<size_t>(d->防具_临界状态)];
        // Stages must be listed from the highest threshold down, since the loop stops at the first
        // one not reached. With an armour limit of 300, thresholds 0.6 and 0.3 are taken at 180
        // and 90; a drop straight to 80 passes both in one call.
        if (!(d->防具_当前值 <= d->防具_上限值 * s.阈值)) break;
        外观_段切换(d->防具_临界状态 + 1, s.槽位);
        ++d->防具_临界状态;
      }
      return;
    }
    case 外观形式::能量: {
      const float f = 宇宙能量_充满度(*d);
      // The comparison is strict: with a threshold of 0.5, 2 charges of 4 leave the slot hidden
      // and 3 show it.
      if (Armature* arm = 骨架())
        for (const 能量外观槽& g : L.能量槽) arm->set_display_index(g.槽, f > g.阈值 ? 0 : -1);
      return;
    }
  }
}

void AI_植物行为::外观_段切换(int, const std::vector<槽位显示>& 槽位) { 切换槽位(槽位); }

void AI_植物行为::生命_终结() {
  Data_单位主属性* d = 记录();
  const 植物设置& s = 植物参数();
  bool 立即 = s.终结 == 生命终结::销毁 || (s.睡眠时立即销毁 && d->状态机_状态 == "sj") ||
              (s.铲除时立即销毁 && d->铲除);
  if (立即) {
    if (!object().destroy_pending()) world().destroy(&object());
    return;
  }
  // This is reached at every check while HP is at or below 0; without the state test the death
  // clip would restart each time and not reach its "DEATH" event.
  if (d->状态机_状态 != s.死亡状态名) 切换状态(s.死亡状态名, true);
}

// ---- state machine ----

float AI_植物行为::攻击计时步长() const {
  const Data_单位主属性* d = 记录();
  return world().dt() * d->属性修正_全局速度 * d->属性修正_攻击速度 * 游戏速度();
}

bool AI_植物行为::在状态(const std::vector<std::string>& 状态集) const {
  const Data_单位主属性* d = 记录();
  return d && 含名(状态集, d->状态机_状态);
}

void AI_植物行为::行动_朝向() {
  Data_单位主属性* d = 记录();
  const 朝向规则 规则 = 植物参数().朝向;
  if (规则 == 朝向规则::前进方向) {
    d->判断_当前方向 = d->判断_前进方向;
    return;
  }
  // Only the two target-facing rules ask this hook; 前进方向 has already returned.
  if (判断_朝向固定()) return;
  const Data_单位主属性* T = d->判断_当前目标.get();
  if (!T) {
    d->判断_当前方向 = d->判断_前进方向;
    return;
  }
  const float tx = T->transform().position().x, sx = transform().position().x;
  if (tx > sx) d->判断_当前方向 = 1;
  else if (tx < sx) d->判断_当前方向 = -1;
  else if (规则 == 朝向规则::朝目标) d->判断_当前方向 = 1;
}

void AI_植物行为::行动_状态机() {
  const 植物设置& s = 植物参数();
  if (!s.有状态机) return;
  if (s.行走.行走) {
    行动_行走状态机();
    return;
  }
  Data_单位主属性* d = 记录();
  // The gate and the timer go by the state the step began in.
  const std::string& 起始 = d->状态机_状态;
  // 起始 refers to the live state and is no copy, so 计时 and 待机中 must both be settled before anything
  // below switches state.
  bool 计时 = false;
  switch (s.计时) {
    case 计时规则::总是: 计时 = true; break;
    case 计时规则::醒着: 计时 = 起始 != "sj"; break;
    case 计时规则::仅状态: 计时 = 同名(起始, s.计时状态); break;
    case 计时规则::无: break;
  }
  const bool 待机中 = 含名(s.待机状态, 起始);
  // A destroyed target reads as none: the stale handle goes too.
  if (!d->判断_当前目标 || !判断_目标保留(d->判断_当前目标.get())) d->判断_当前目标 = nullptr;
  if (!s.动画步朝向) 行动_朝向();
  // The gate sees the timer as it stood before this frame's growth.
  if ((!d->特征_无法攻击 || s.无法攻击仍入攻击) && 待机中) 状态改变_攻击();
  // A timer that fills here opens the gate one step later: at 1.49 of 1.5 it grows past the limit
  // now, and the attack starts in the next step. The other branch runs for a full timer even in
  // states where 计时 is false.
  if (d->攻击_间隔 < d->攻击_间隔上限) {
    if (计时) d->攻击_间隔 += 攻击计时步长() * 攻击计时倍率();
  } else {
    行动_计时已满();
  }
  // Only being unable to attack cuts an attack short; a stun freezes it in place.
  if (d->特征_无法攻击 && 在状态(s.可中断状态)) 切换状态("stand", true);
  if (s.技能计时)
    for (int i = 0; i < 技能计时次数(); ++i)
      if (技能_间隔 < 技能_间隔上限) 技能_间隔 += 攻击计时步长();
  行动_状态机附加();
}

bool AI_植物行为::判断_攻击就绪() const {
  const Data_单位主属性* d = 记录();
  return d && d->判断_当前目标 && !(d->攻击_间隔 < d->攻击_间隔上限);
}

void AI_植物行为::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  const 植物设置& s = 植物参数();
  if (!d || !d->判断_当前目标) return;
  if (s.门需满间隔 && !判断_攻击就绪()) return;
  // Keeps a table that lists its attack state among 待机状态 from restarting the clip at every step.
  if (d->状态机_状态 == s.攻击状态) return;
  切换状态(s.攻击状态, true);
}

// ---- search and test ----

bool AI_植物行为::判断_搜索许可() { return true; }

void AI_植物行为::行动_目标集判断() {
  Data_单位主属性* S = 记录();
  const 植物设置& s = 植物参数();
  if (!S || 设置().形式 == 目标判断形式::无) return;
  switch (s.门槛) {
    case 搜索门槛::总是: break;
    case 搜索门槛::攻击就绪:
      if (S->攻击_间隔 < S->攻击_间隔上限) return;
      break;
    case 搜索门槛::状态:
      if (!在状态(s.搜索状态)) return;
      break;
    case 搜索门槛::自定:
      if (!判断_搜索许可()) return;
      break;
  }
  const bool 取首个 = s.顺序 != 搜索顺序::最近;
  // Rows around a unit without a row would be rows around row 0.
  if (!s.行.全场 && S->判断_行 == 0) return;
  if (s.行 == 搜索行集::本行) {
    // Its own row is read where it lies; a unit listed twice is tested twice, which the
    // orders of search never notice.
    行内搜索(S->判断_行, 取首个, true);
  } else {
    // The table is prepared once for the rows; the hook leaves the searcher as it stands.
    const 目标判定* t = 目标表();
    std::optional<目标判定器> 判;
    if (t) 判.emplace(*this, *t);
    for (Data_单位主属性* d : 植物行集(S->判断_行, s.行)) {
      行动_搜索逐个(d);
      if (!(判 ? (*判)(d) : 判断_自有目标(d))) continue;
      // Stored at once because later candidates may be judged against the target held by then.
      // Under 大者优先, starting with none, sizes 1, 3, 2 in that order end with the unit of size 3.
      S->判断_当前目标 = Ref<Data_单位主属性>(d);
      if (取首个) break;
    }
  }
  行动_搜索附加();
}

bool AI_植物行为::目标限敌方存活() const {
  const 目标判定& t = 植物参数().目标;
  return !t.友方 && !t.任意阵营 && !t.不问生命 && (!t.高于临界 || t.须存活);
}

const 目标判定* AI_植物行为::目标表() const { return &植物参数().目标; }

借用单位表 AI_植物行为::收集(const 目标判定& t) const { return 收集(t, 植物参数().行); }

借用单位表 AI_植物行为::收集(const 目标判定& t, 搜索行集 集) const {
  const Data_单位主属性* S = 记录();
  if (!S) return 借用单位表{};
  借用单位表 out = 植物行集(S->判断_行, 集);
  // Kept in their order; the test runs once per unit, in that order, as a walk would.
  std::vector<Data_单位主属性*>& v = out.表();
  const 目标判定器 判(*this, t);
  v.erase(std::remove_if(v.begin(), v.end(), [&](Data_单位主属性* d) { return !判(d); }), v.end());
  return out;
}

// ---- events ----

void AI_植物行为::响应_事件响应(const AnimEvent& e) {
  const 植物设置& s = 植物参数();
  // Firing events come first, and their default name is "ATTACK": a table with such an entry fires
  // its shots and never gets to 响应_攻击 for that event.
  for (const 射击事件& ev : s.射击)
    if (e.name == ev.事件) return 行动_射击(ev);
  if (e.name == "ATTACK") return 响应_攻击();
  for (const 事件去向& x : s.结束事件)
    if (e.name == x.事件) {
      const Data_单位主属性* d = 记录();
      // The first entry with the event's name ends the lookup even when 仅从 does not match, so a
      // second entry for the same event is not tried.
      if (x.仅从.empty() || (d && d->状态机_状态 == x.仅从)) 切换状态(x.状态, x.重播);
      return;
    }
  if (s.行走.步态 && (e.name == "WALK0" || e.name == "WALK1" || e.name == "WALK2")) {
    移动速率 = e.name == "WALK1" ? 1.0f : e.name == "WALK2" ? 0.5f : 0.0f;
    return;
  }
  if (e.name == "XL_END" && s.醒来事件) return 切换状态(s.醒后状态);
  AI_单位行为::响应_事件响应(e);
}

void AI_植物行为::事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                                 bool 穿透防具, ObjectRef 攻击者) {
  const 植物设置& s = 植物参数();
  // The freeze is set, not added: bites in quick succession hold it at 咬合冻结 at most. It precedes
  // 受击, so a member's hook finds 受伤 already updated.
  if (s.冻结弹药 & 弹药位(弹药类型)) 受伤 = s.咬合冻结;
  Object* a = 攻击者.get();
  受击(伤害值, 攻击类型, 属性类型, 弹药类型, 穿透防具, a ? a->get<Data_单位主属性>() : nullptr);
}

// ---- shots ----

const TemplateRef& AI_植物行为::射击模板() const {
  static const TemplateRef 无{};
  return 无;
}

const ClipList& AI_植物行为::射击音效(const 射击事件&) const {
  static const ClipList 无;
  return 无;
}

// Both pointers are read after this returns, so an override must point at a template and a list
// that outlive the call, not at locals.
AI_植物行为::弹药 AI_植物行为::选择弹药(const 射击事件& e) { return {&射击模板(), &e.子弹}; }

void AI_植物行为::重置攻击间隔(float 下限, float 上限) {
  if (Data_单位主属性* d = 记录()) d->攻击_间隔 = 下限 == 上限 ? 下限 : world().random().range(下限, 上限);
}

void AI_植物行为::行动_射击(const 射击事件& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  // The restart comes before the sound and 选择弹药, which therefore see the new timer. A share of 0.5
  // with a limit of 1.5 restarts at 0.75; the default range of −0.1 to 0.1 leaves 1.4 to 1.6 to
  // fill.
  if (e.重置比例) d->攻击_间隔 = d->攻击_间隔上限 * *e.重置比例;
  else if (e.重置间隔) 重置攻击间隔(e.间隔下限, e.间隔上限);
  播放音效(射击音效(e));
  const 弹药 a = 选择弹药(e);
  if (a.模板 && a.子弹)
    for (const 子弹设置& s : *a.子弹) 发射子弹(*a.模板, s);
}

Data_子弹主属性* AI_植物行为::发射子弹(const TemplateRef& 模板, const 子弹设置& s) {
  Data_单位主属性* d = 记录();
  if (!d || !模板) return nullptr;
  const float 朝向 = d->判断_当前方向;
  const Vec3 p = transform().position();
  auto* B = 子弹_创建(world(), 模板, Vec3(p.x + 朝向 * s.出生偏移.x, p.y + s.出生偏移.y, p.z));
  if (!B) return nullptr;
  Object* o = &B->object();
  float 伤害 = d->攻击_伤害值;
  if (s.伤害形式 == 子弹伤害形式::乘修正) 伤害 *= d->属性修正_伤害值;
  // With a damage of 20, a modifier of 1.5 and a factor of 2, 乘修正 gives 60 and 原始 gives 40.
  B->攻击_伤害值 = 伤害 * s.伤害倍数;
  B->生命值_上限值 = B->生命值_当前值 = s.命中数;
  if (s.生命周期 > 0) B->生命周期 = s.生命周期;
  B->判断_阵营 = d->判断_阵营;
  if (s.复制行) B->判断_行 = d->判断_行;
  const float 飞向 = 朝向 * s.方向.x;
  B->移动_方向 = {飞向, s.方向.y};
  B->移动_移动速度 = s.速度;
  if (s.高度取模板) {
    const auto* 原 = 模板.get() ? 模板.get()->prototype<Data_子弹主属性>() : nullptr;
    B->判断_高度 = (原 ? 原->判断_高度 : 0) + s.高度;
  } else {
    B->判断_高度 = s.高度;
  }
  if (s.高度随机 > 0) B->判断_高度 += world().random().range(-s.高度随机, s.高度随机);
  B->碰撞_碰撞箱上位置 = o->transform().position().x;
  // Runs after the common fill so that an override can replace those values. The scale is written
  // afterwards from s.方向, so a new 移动_方向 set in the hook does not mirror the shot.
  子弹填充(*B, s);
  // The shot faces where it flies.
  const float 尺寸 = d->属性修正_尺寸 * s.缩放;
  o->transform().set_local_scale({尺寸 * (s.方向.x < 0 ? -朝向 : 朝向), 尺寸, 尺寸});
  return B;
}

// ---- animation and draw order ----

std::optional<float> AI_植物行为::状态时间缩放值(const std::string& 状态) {
  const 植物设置& s = 植物参数();
  // The first matching rule wins, a state's own setting before the lists. A state found nowhere
  // returns no value.
  std::optional<float> v;
  auto 含 = [&](const std::vector<std::string>& l) { return 含名(l, 状态); };
  auto 项 = std::find_if(s.状态缩放.begin(), s.状态缩放.end(), [&](const 状态缩放设定& e) { return 同名(e.状态, 状态); });
  if (项 != s.状态缩放.end()) {
    const float r = 项->随机下限 == 项->随机上限 ? 项->随机下限 : world().random().range(项->随机下限, 项->随机上限);
    v = 规则时间缩放(项->规则, r * 项->倍数);
  } else if (含(s.休息状态)) {
    v = 规则时间缩放(时间缩放规则::站立, world().random().range(s.随机下, s.随机上));
  } else if (含(s.行动状态)) {
    v = 规则时间缩放(时间缩放规则::攻击, world().random().range(s.随机下, s.随机上));
  } else if (s.行走.行走 && 含(s.行走.行走状态)) {
    v = 规则时间缩放(时间缩放规则::行走, world().random().range(s.行走.随机下, s.行走.随机上));
  } else if (含(s.全局缩放状态)) {
    v = 规则时间缩放(时间缩放规则::死亡, world().random().range(s.随机下, s.随机上));
  }
  // The walls stand still while they are being eaten.
  if (s.冻结弹药 && 受伤 > 0) v = 0.0f;
  return v;
}

int AI_植物行为::当前层偏移() const {
  const 植物设置& s = 植物参数();
  if (const Data_单位主属性* d = 记录())
    for (const auto& [状态, 偏移] : s.状态层偏移)
      if (同名(d->状态机_状态, 状态)) return 偏移;
  return s.层偏移;
}

void AI_植物行为::行动_层更新() {
  // Lower units get higher orders: y 2.5 gives −250 and y 1.5 gives −150.
  const int 基 = static_cast<int>(-100.0f * transform().position().y);
  // The canvases above the unit take its order without the class's offset.
  if (SortingGroup* c = 画布()) c->sorting_order = 基;
  SortingGroup* g = 层组(骨架());
  if (!g) return;
  g->sorting_order = 基 + 当前层偏移();
}

// ---- the armature check ----

std::vector<动画要求> AI_植物行为::动画需求() const {
  const 植物设置& s = 植物参数();
  std::vector<动画要求> r;
  auto 加 = [&](const std::string& 名, std::vector<std::string> 事件 = {}, 动画要求::播放 次 = 动画要求::任意) {
    // One entry per clip: extra needs for "attack0" join the events already listed there, and the
    // play mode given first stays.
    for (auto& e : r)
      if (e.动画 == 名) {
        e.事件.insert(e.事件.end(), 事件.begin(), 事件.end());
        return;
      }
    r.push_back({名, std::move(事件), 次});
  };
  加("stand0", {}, s.站立播放);
  const bool 睡 = s.创建 == 植物创建形式::睡眠搜索 || s.创建 == 植物创建形式::睡眠监听 ||
                 s.创建 == 植物创建形式::睡眠炸弹;
  if (睡) {
    加("sj0", {}, 动画要求::循环);
    加("xl0", {"XL_END"}, 动画要求::单次);
  }
  if (s.创建 == 植物创建形式::入场搜索) 加("redy0");
  if (s.攻击动画 && s.创建 != 植物创建形式::被动 && s.创建 != 植物创建形式::无) 加("attack0", {"ATTACK", "ATTACK_END"});
  if (s.行走.行走) {
    for (const std::string& 态 : s.行走.行走状态)
      加(态 + "0", s.行走.步态 ? std::vector<std::string>{"WALK1"} : std::vector<std::string>{}, 动画要求::循环);
  }
  if (s.终结 == 生命终结::死亡状态) 加(s.死亡状态名 + "0", {"DEATH"}, 动画要求::单次);
  for (const 动画要求& a : s.附加动画) 加(a.动画, a.事件, a.次数);
  return r;
}

// ---- walkers, facing toward a target, the bare creation ----

void AI_植物行为::on_start() {
  if (植物参数().创建 != 植物创建形式::无) {
    AI_单位行为::on_start();
    return;
  }
  if (!Data_主属性)
    if (auto* d = object().get<Data_单位主属性>()) Data_主属性 = Ref<Data_单位主属性>(d);
  创建附加();
}

void AI_植物行为::行动_动画更新() {
  if (记录() && 植物参数().动画步朝向) 行动_朝向();
  AI_单位行为::行动_动画更新();
}

Data_单位主属性* AI_植物行为::打击目标(float 重置间隔, const ClipList& 音效, 伤害三元组 类型) {
  Data_单位主属性* S = 记录();
  if (!S) return nullptr;
  // The timer restarts before the target is looked up, so a strike whose target is gone still
  // costs the interval.
  S->攻击_间隔 = 重置间隔;
  Data_单位主属性* T = S->判断_当前目标.get();
  if (!T) return nullptr;
  播放音效(音效);
  植物打击(object(), *T, S->攻击_伤害值 * S->属性修正_伤害值, 类型);
  return T;
}

void AI_植物行为::行动_行走状态机() {
  const 植物设置& s = 植物参数();
  Data_单位主属性* d = 记录();
  if (!d) return;
  // A copy, unlike in 行动_状态机, because the switches below change the state and the later tests
  // still need the one the step began in.
  const std::string 初 = d->状态机_状态;
  // An attack keeps its target to the end of the bite, passing or not.
  if (!d->判断_当前目标 || (初 != "attack" && !判断_目标保留(d->判断_当前目标.get()))) d->判断_当前目标 = nullptr;
  const bool 可走 = 初 == "stand" || 初 == "walk";
  if (!d->特征_无法攻击 && 可走 && d->判断_当前目标 && d->状态机_状态 != "attack") 切换状态("attack", true);
  if (!d->特征_无法移动 && 初 == "stand" && !d->判断_当前目标) 状态改变_移动();
  // A walk taken up again starts still, until the gait's next step.
  if (初 != "walk") 移动速率 = 0;
  // Read after the switches, so a plant that has just begun to walk enters the walk branch in this
  // same step; with a gait its pace is still 0 and it does not move yet.
  const std::string& 态 = d->状态机_状态;
  if (态 == "walk") {
    if (d->特征_无法移动 || (d->特征_无法攻击 && d->判断_当前目标)) {
      切换状态("stand");
      return;
    }
    const float 步 = s.行走.步态 ? 移动速率 : 1.0f;
    const float dx = d->判断_当前方向 * d->移动_移动速度 * 步 * d->属性修正_移动速度 * d->属性修正_全局速度 *
                     world().dt() * 游戏速度();
    transform().translate(Vec3(dx, 0, 0));
  } else if (态 == "attack" && d->特征_无法攻击) {
    切换状态("stand");
  }
}

}  // namespace lb
