/*
 * Builds the settings tables that special zombies and machines start from, and supplies the moves,
 * row searches and event handling their members share. 动画需求 reads a member's table to state which
 * events its clips must carry. At run time those events arrive in 响应_事件响应, which turns "SPELL"
 * into the member's cast and hands the rest to the zombie pattern. The moves here end in 瞬移到, so a
 * long step still meets the objects it passes.
 */
#include "units/zombies_special/special_kit.h"

#include <algorithm>
#include <cmath>

#include "core/discrete_move.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_特殊僵尸行为)
LB_REGISTER(AI_机械僵尸行为)

僵尸设置 特殊僵尸设置(std::vector<步态事件> 步态, float 手臂高度, float 头部高度) {
  僵尸设置 z;
  z.步态 = std::move(步态);
  z.手臂高度 = 手臂高度;
  z.头部高度 = 头部高度;
  // A restored unit shows its losses silently in the walking pattern; these sound them.
  z.断臂声不论恢复 = true;
  z.断头槽位 = {{"头部", -1, "null"}, {"头罩", -1, "null"}, {"嘴", -1, "null"}};
  return z;
}

// The end event goes straight into z, but the row is only returned: the caller must place it in
// 状态表 itself, and replacing 结束事件表 afterwards would lose "SPELL_END".
僵尸状态 施法状态(僵尸设置& z) {
  z.结束事件表.push_back({"SPELL_END"});
  return 僵尸设置::自有状态("spell", 时间缩放规则::攻击);
}

bool AI_特殊僵尸行为::已过远底线() const {
  const Data_单位主属性* d = 记录();
  const auto* m = Mannger_游戏管理器::get();
  if (!d || !m) return false;
  const float x = transform().position().x;
  // A marching direction of 0 is measured against the right line, and a unit exactly on a line is
  // not yet past it.
  return d->判断_前进方向 >= 0 ? x > m->地图右底线 : x < m->地图左底线;
}

bool AI_特殊僵尸行为::阻挡前止步(const Data_单位主属性& t, float 触发余量) {
  const Data_单位主属性* d = 记录();
  if (!d) return false;
  const Vec3 p = transform().position();
  const float tx = t.transform().position().x;
  // With thickness 0.5, the default margin and a target at x 10, a unit facing right at 9.2 is
  // past 9 and goes back to 9; the strict comparison then keeps it from being moved again. There
  // is no far limit, so a unit already beyond the target is also brought back in front.
  if (d->判断_当前方向 > 0 && p.x > tx - (t.判断_厚度 + 触发余量)) {
    瞬移到(Vec3(tx - (t.判断_厚度 + 0.5f), p.y, 0));
    return true;
  }
  if (d->判断_当前方向 < 0 && p.x < tx + (t.判断_厚度 + 触发余量)) {
    瞬移到(Vec3(tx + t.判断_厚度 + 0.5f, p.y, 0));
    return true;
  }
  return false;
}

void AI_特殊僵尸行为::瞬移到(Vec3 位置) { 单位_离散移动(object(), 位置); }

float AI_特殊僵尸行为::行进位移(float 速度) const {
  const Data_单位主属性* d = 记录();
  if (!d) return 0;
  return d->判断_当前方向 * 速度 * d->属性修正_移动速度 * d->属性修正_全局速度 * 游戏帧时间();
}

void AI_特殊僵尸行为::快速行进(float 速度) {
  const float dx = 行进位移(速度);
  if (dx == 0) return;
  const Vec3 p = transform().position();
  瞬移到(Vec3(p.x + dx, p.y, p.z));
}

借用单位表 AI_特殊僵尸行为::本行收集(const std::function<bool(Data_单位主属性*)>& 判断) {
  const Data_单位主属性* d = 记录();
  auto* m = Mannger_游戏管理器::get();
  if (!d || !m) return {};
  return m->单位集_收集({d->判断_行}, 判断);
}

借用单位表 AI_特殊僵尸行为::本行敌方收集(const std::function<bool(Data_单位主属性*)>& 判断) {
  const Data_单位主属性* d = 记录();
  auto* m = Mannger_游戏管理器::get();
  if (!d || !m) return {};
  return m->单位集_收集敌方({d->判断_行}, d->判断_阵营, 判断);
}

void AI_特殊僵尸行为::隐藏槽位(std::initializer_list<const char*> 槽) {
  // Slot by slot as 切换槽位 does, through one kept name: hiding makes no list or string.
  Armature* arm = 骨架();
  if (!arm) return;
  thread_local std::string 名;
  for (const char* n : 槽) {
    名.assign(n);
    arm->set_display_index(名, -1);
    arm->set_display_controller(名, std::string("null"));
  }
}

std::vector<动画要求> AI_特殊僵尸行为::动画需求() const {
  std::vector<动画要求> out = AI_僵尸行为::动画需求();
  const 僵尸设置& z = 僵尸参数();
  std::string 步;
  // The first factor above 0 is taken, since an event with factor 0 gives no motion: 步态表::全部 skips
  // "WALK0" and yields "WALK1".
  for (const 步态事件& g : z.步态)
    if (g.速率 > 0) {
      步 = g.事件;
      break;
    }
  for (动画要求& r : out) {
    const std::string 名 = r.动画.substr(0, r.动画.size() - 1);
    switch (状态类别(名)) {
      case 僵尸状态类::死亡: r.事件 = {"DEATH_SOUND", "DEATH"}; break;
      case 僵尸状态类::攻击:
        if (std::find(r.事件.begin(), r.事件.end(), "ATTACK") == r.事件.end()) r.事件.push_back("ATTACK");
        break;
      // Without a gait event the walk never moves.
      case 僵尸状态类::行走:
        if (!步.empty()) r.事件.push_back(步);
        break;
      default:
        if (名 == "spell") r = {"spell0", {"SPELL", "SPELL_END"}, 动画要求::单次};
        break;
    }
  }
  return out;
}

// ---- the cast ----

void AI_特殊僵尸行为::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  // A cast ends the handling here; without a "spell" row, "SPELL" goes on to the pattern like
  // other events.
  if (d && e.name == "SPELL" && 查状态("spell")) {
    d->攻击_间隔 = 0;
    if (const auto* 音 = 施法音效()) 播放音效(*音);
    行动_施法();
    return;
  }
  AI_僵尸行为::响应_事件响应(e);
}

bool AI_特殊僵尸行为::施法就绪() const {
  const Data_单位主属性* d = 记录();
  return 攻击就绪() && d->生命值_当前值 > d->生命值_临界值;
}

// ---- companions, timers and gathers ----

Data_单位主属性* AI_特殊僵尸行为::召唤单位(const TemplateRef& 模板, Vec3 位置) {
  const Data_单位主属性* d = 记录();
  Object* o = 创建特效于(模板, 位置);
  Data_单位主属性* u = o ? o->get<Data_单位主属性>() : nullptr;
  // Without a record of its own, the maker still returns the new unit, but sets neither its camp
  // nor its marching direction.
  if (!d || !u) return u;
  u->设置阵营(d->判断_阵营);
  u->判断_前进方向 = d->判断_前进方向;
  return u;
}

借用单位表 AI_特殊僵尸行为::邻行收集(const std::function<bool(Data_单位主属性*)>& 判断) {
  const Data_单位主属性* d = 记录();
  auto* m = Mannger_游戏管理器::get();
  if (!d || !m) return {};
  const int r = d->判断_行;
  return m->单位集_收集({r, r + 1, r - 1}, 判断);
}

bool AI_特殊僵尸行为::水平可及(const Data_单位主属性& u, float 范围) const {
  // The target's thickness counts, not this unit's: at distance 3 and thickness 0.5, a 范围 of 2.5
  // just reaches.
  return std::fabs(u.transform().position().x - transform().position().x) - u.判断_厚度 <= 范围;
}


// ---- the machines ----

僵尸设置 机械设置(std::vector<僵尸设置::损坏外观> 外观) {
  僵尸设置 z = 特殊僵尸设置(步态表::无, 0, 0);
  z.肢体 = 肢体形式::机械损坏;
  z.损坏外观表 = std::move(外观);
  // A swing of the pattern that strikes on the member's own "ATTACK"; its clip plays once.
  z.挥击攻击(僵尸设置::打击音效::无打击, z.打击三元组, 动画要求::单次);
  z.受击不论防具 = true;
  // Only the row named "attack" gets these factors; a further attack row, such as the crawler's
  // "attack_bt", must set its own.
  for (僵尸状态& s : z.状态表)
    if (s.名 == "attack") {
      s.随机下 = 1.3f;
      s.随机上 = 1.4f;
    }
  return z;
}

void AI_机械僵尸行为::反射_机械字段(TypeBuilder& b, int 碎片数, const std::function<void(TypeBuilder&)>& 附加模板,
                                    const std::function<void(TypeBuilder&)>& 附加音效) {
  using Z = AI_机械僵尸行为;
  static const char* const 名[] = {"掉落物_碎片1", "掉落物_碎片2", "掉落物_碎片3",
                                    "掉落物_碎片4", "掉落物_碎片5", "掉落物_碎片6"};
  static TemplateRef Z::*const 字段[] = {&Z::掉落物_碎片1, &Z::掉落物_碎片2, &Z::掉落物_碎片3,
                                         &Z::掉落物_碎片4, &Z::掉落物_碎片5, &Z::掉落物_碎片6};
  b.field("Data_主属性", &AI_单位行为::Data_主属性);
  for (int i = 0; i < 碎片数 && i < 6; ++i) b.field(名[i], 字段[i]);
  if (附加模板) 附加模板(b);
  b.field("音效_死亡", &Z::音效_死亡).field("音效_攻击", &AI_僵尸行为::音效_攻击).field("音效_铁桶", &Z::音效_铁桶);
  if (附加音效) 附加音效(b);
  b.field("状态机_当前动画", &AI_单位行为::状态机_当前动画);
  b.method("行动_目标集判断", &AI_单位行为::行动_目标集判断);
  b.method("响应_事件响应", &AI_单位行为::响应_事件响应_按名);
  反射_防具受击(b);
}

const 僵尸设置& AI_机械僵尸行为::僵尸参数() const {
  static const 僵尸设置 s = 机械设置({{0.5f, {{"头部", 1, std::nullopt}}}});
  return s;
}

std::vector<AI_机械僵尸行为::碎片> AI_机械僵尸行为::碎片表() const {
  return {{&AI_机械僵尸行为::掉落物_碎片1, 0, 1.0f}, {&AI_机械僵尸行为::掉落物_碎片2, 0, 1.4f}};
}

void AI_机械僵尸行为::行动_损坏() {
  Data_单位主属性* d = 记录();
  if (!d->无尽创建 || 僵尸参数().损坏声不论恢复) 播放音效(音效_死亡);
  if (d->无尽创建) return;
  // A direction of 0 counts as +1, or the pieces' x offsets would vanish. A piece at x 0.5 on a
  // unit of size 2 marching −x gets the offset −1.
  const float 前 = d->判断_前进方向 == 0 ? 1.0f : d->判断_前进方向;
  for (const 碎片& p : 碎片表()) 掉落(this->*(p.模板), p.高度, p.x * d->属性修正_尺寸 * 前);
}

void AI_机械僵尸行为::行动_行走(float 倍率) { 沿行移动(僵尸参数().步态.empty() ? 1.0f : 移动速率, 倍率); }

// A member that strikes on "ATTACK" must handle it before calling this, because the event stops
// here.
void AI_机械僵尸行为::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK_SOUND") 播放音效(音效_攻击);
  // Each machine strikes on "ATTACK" its own way; the swing's end, the death and the
  // gait are the pattern's.
  else if (e.name != "ATTACK") AI_僵尸行为::响应_事件响应(e);
}

std::vector<动画要求> AI_机械僵尸行为::动画需求() const {
  // The kit's list already gives death clips "DEATH_SOUND", so their events are replaced after
  // this call, not added to.
  std::vector<动画要求> out = AI_特殊僵尸行为::动画需求();
  // No fall sound: the breakdown sounds as it happens.
  for (动画要求& r : out)
    if (状态类别(r.动画.substr(0, r.动画.size() - 1)) == 僵尸状态类::死亡) r.事件 = {"DEATH"};
  return out;
}

}  // namespace lb
