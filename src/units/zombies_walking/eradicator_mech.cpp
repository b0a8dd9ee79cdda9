/*
 * Runs the boss from two timers and the events in its clips. The animation step fills the timers;
 * the state machine walks the mech to its stop line and, while it stands, turns a full timer into
 * an attack state. Entering that state does no damage yet: the clip's frame events reach the event
 * handler, which summons, shoots or stomps, and the end events in the settings close the attack.
 * The gun works from a remembered point, the missiles from the record's current target.
 */
#include "units/zombies_walking/eradicator_mech.h"

#include <algorithm>
#include <cmath>

#include "core/auxiliary_units.h"
#include "core/battle_link.h"
#include "core/camera_manager.h"
#include "core/row_trigger.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"
#include "projectiles/zombie_shots.h"

namespace lb {

LB_REGISTER(AI_根除者僵尸机甲ai)

void AI_根除者僵尸机甲ai::reflect(TypeBuilder& b) {
  using Z = AI_根除者僵尸机甲ai;
  b.field("Data_主属性", &AI_单位行为::Data_主属性)
      .field("物体_伤害判断", &Z::物体_伤害判断)
      .field("子弹_枪炮", &Z::子弹_枪炮)
      .field("子弹_导弹", &Z::子弹_导弹)
      .field("特效_召唤", &Z::特效_召唤)
      .field("枪炮攻击位置", &Z::枪炮攻击位置)
      .field("枪炮攻击高度", &Z::枪炮攻击高度)
      .field("召唤僵尸", &Z::召唤僵尸)
      .field("掉落物_碎片1", &Z::掉落物_碎片1)
      .field("掉落物_碎片2", &Z::掉落物_碎片2)
      .field("掉落物_碎片3", &Z::掉落物_碎片3)
      .field("掉落物_碎片4", &Z::掉落物_碎片4)
      .field("掉落物_碎片5", &Z::掉落物_碎片5)
      .field("掉落物_碎片6", &Z::掉落物_碎片6)
      .field("掉落物_碎片7", &Z::掉落物_碎片7)
      .field("音效_死亡", &Z::音效_死亡)
      .field("音效_召唤", &Z::音效_召唤)
      .field("音效_近战攻击", &Z::音效_近战攻击)
      .field("音效_枪炮攻击", &Z::音效_枪炮攻击)
      .field("音效_导弹攻击", &Z::音效_导弹攻击)
      .field("音效_铁桶", &Z::音效_铁桶)
      .field("音效_脚步", &Z::音效_脚步)
      .field("召唤间隔", &Z::召唤间隔)
      .field("召唤间隔_上限", &Z::召唤间隔_上限)
      .field("状态机_当前动画", &AI_单位行为::状态机_当前动画)
      .field("移动速率", &Z::移动速率);
  b.method("响应_事件响应", &AI_单位行为::响应_事件响应_按名);
  b.method("导弹判定", &Z::导弹判定);
  反射_防具受击(b);
}

const 僵尸设置& AI_根除者僵尸机甲ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z;
    z.骨架.形式 = 目标判断形式::无;  // its only target is the missiles' pick
    // Adds prone and flying units to the usual types. The stomp passes a mask of its own, which
    // leaves flyers out.
    z.骨架.可攻击碰撞类型 = 常规可攻击碰撞类型 | 碰撞类型位(单位_碰撞类型::伏地) | 碰撞类型位(单位_碰撞类型::飞行);
    z.状态表 = 僵尸设置::基础状态();
    for (const char* n : {"attack_zh", "attack_qp", "attack_dd", "attack_jz"}) {
      僵尸状态 a = 僵尸设置::自有状态(n, 时间缩放规则::攻击);
      a.随机下 = 1.3f;
      a.随机上 = 1.4f;
      z.状态表.push_back(a);
    }
    z.肢体 = 肢体形式::无;
    z.步态 = {{"WALK0", 0.2f}, {"WALK1", 1}};
    // All metal: blows and shots ring on it, its proxies' hits too (they come back to it
    // as new messages).
    z.受击不论防具 = true;
    // The gun, the missiles and the stamp empty the attack timer as they end; the summon
    // keeps its own.
    z.结束事件表 = {{"ATTACK_QP_END", "stand", true}, {"ATTACK_DD_END", "stand", true}, {"ATTACK_JZ_END", "stand", true},
                    {"ATTACK_ZH_END"}, {"ATTACK_END"}};
    return z;
  }();
  return s;
}

// ---- start-up ----

// No repeating search and no share of the search stagger (its table has no search): the
// boss picks on its own.
void AI_根除者僵尸机甲ai::创建附加() { 放置代理(); }

// Each row more than 1 and less than 6 above the mech gets one proxy at the mech's x. With the
// mech at y = 0 and rows at 0, 2, 4 and 6, those at 2 and 4 qualify: both bounds are strict.
void AI_根除者僵尸机甲ai::放置代理() {
  Data_单位主属性* d = 记录();
  if (!物体_伤害判断) return;
  const Vec3 p = transform().position();
  for (auto* row : world().find_components<Data_行单位集主属性>()) {
    const float y = row->transform().position().y;
    const float dy = y - p.y;
    if (!(dy > 1 && dy < 6)) continue;
    Object* o = world().instantiate(物体_伤害判断.get(), Vec3(p.x, y, 0));
    if (!o) continue;
    if (auto* r = o->get<Data_单位主属性>()) {
      // Hits on the proxy count for the mech's record, so the proxy also carries the mech's
      // faction and boss mark.
      r->替受伤害_判定点 = Ref<Data_单位主属性>(d);
      r->设置阵营(d->判断_阵营);
      r->判断_Boss = true;
    }
    if (auto* f = o->get<AI_替受伤害跟随ai>()) f->目标 = object().ref();
  }
}

// ---- HP stages ----

void AI_根除者僵尸机甲ai::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  // The looks change at shares of the HP above the critical value: with a limit of 1000 and a
  // critical value of 100, at 694 and 397. The stage number lets each change happen once, and as
  // the second test follows the first, one heavy blow can pass both in a single step.
  const float C = d->生命值_临界值, span = d->生命值_上限值 - d->生命值_临界值, H = d->生命值_当前值;
  auto 外观 = [&](int i) { 切换槽位({{"身体", i, std::nullopt}, {"右后脚", i, std::nullopt}, {"右前脚", i, std::nullopt}}); };
  if (d->生命值_临界状态 == 0 && H <= C + 0.66f * span) {
    外观(1);
    d->生命值_临界状态 = 1;
  }
  if (d->生命值_临界状态 == 1 && H <= C + 0.33f * span) {
    外观(2);
    d->生命值_临界状态 = 2;
  }
  if (H <= 0) d->状态机_状态 = "death";
}

// ---- state machine ----

bool AI_根除者僵尸机甲ai::已过停止线() const {
  const Data_单位主属性* d = 记录();
  const float x = transform().position().x;
  return d->判断_当前方向 > 0 ? x >= -停止线 : x <= 停止线;
}

void AI_根除者僵尸机甲ai::行动_状态机() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  状态机_目标检查();
  // A copy taken before any change: a mech that has just begun to walk still gets the attack
  // check, which starts nothing unless the state is still "stand".
  const std::string S = d->状态机_状态;
  if (S == "stand" && !d->特征_无法移动) 状态改变_移动();
  if (S == "stand" && !d->特征_无法攻击) 状态改变_攻击();
  if (S != "walk") 移动速率 = 0;
  if (d->状态机_状态 != "walk") return;
  if (d->特征_无法移动 || (d->特征_无法攻击 && d->判断_当前目标) || 已过停止线()) d->状态机_状态 = "stand";
  else 行动_行走(1);
}

void AI_根除者僵尸机甲ai::状态改变_移动() {
  Data_单位主属性* d = 记录();
  // A missile target still held keeps the mech from setting off.
  if (d->判断_当前目标) return;
  // A mech already inside its stop line never walks.
  const float x = transform().position().x;
  if ((d->判断_当前方向 > 0 && x < -停止线) || (d->判断_当前方向 <= 0 && x > 停止线)) d->状态机_状态 = "walk";
}

void AI_根除者僵尸机甲ai::行动_动画更新() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  const float 增量 = 游戏帧时间() * d->属性修正_全局速度 * d->属性修正_攻击速度;
  // Both timers quicken with global and attack speed; at the limit they stop growing and wait to
  // be spent.
  if (d->攻击_间隔 < d->攻击_间隔上限) d->攻击_间隔 += 增量;
  if (召唤间隔 < 召唤间隔_上限) 召唤间隔 += 增量;
  AI_僵尸行为::行动_动画更新();
}

std::optional<float> AI_根除者僵尸机甲ai::状态时间缩放值(const std::string& 状态) {
  auto v = AI_僵尸行为::状态时间缩放值(状态);
  // Its stride is long: the walk clip runs half again as fast.
  if (v && 状态 == "walk") *v *= 1.5f;
  return v;
}

// ---- targets ----

bool AI_根除者僵尸机甲ai::判断_自有目标(Data_单位主属性* u) {
  if (!判断_共同条件(u)) return false;
  const float x = transform().position().x, ux = u->transform().position().x;
  return 记录()->判断_当前方向 > 0 ? ux >= x : ux <= x;
}

bool AI_根除者僵尸机甲ai::判断_目标判断_近战范围(Data_单位主属性* u) {
  constexpr uint32_t 地上 =
      碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低矮) | 碰撞类型位(单位_碰撞类型::伏地);
  const Data_单位主属性* S = 记录();
  if (!u || u == S->判断_当前目标.get() || !判断_共同条件(u, 地上)) return false;
  const float x = transform().position().x, ux = u->transform().position().x;
  if (!(S->判断_当前方向 > 0 ? ux >= x : ux <= x)) return false;
  // The reach grows with the mech: 10 at size 1, 15 at size 1.5.
  return 横向距离(x, *u) <= 10 * S->属性修正_尺寸;
}

借用单位表 AI_根除者僵尸机甲ai::全场目标() {
  auto* gm = Mannger_游戏管理器::get();
  if (!gm) return {};
  return gm->单位集_收集({1, 2, 3, 4, 5, 6}, [this](Data_单位主属性* u) { return 判断_目标判断(u); });
}

借用单位表 AI_根除者僵尸机甲ai::踩踏目标() {
  const int r = 记录()->判断_行;
  auto* gm = Mannger_游戏管理器::get();
  if (!gm) return {};
  return gm->单位集_收集({r, r - 1, r - 2}, [this](Data_单位主属性* u) { return 判断_目标判断_近战范围(u); });
}

// A full summon timer comes first and is spent on entry. Otherwise one of three attacks is drawn,
// and if the drawn one finds no target the attack timer stays full, so the next standing step
// draws again.
void AI_根除者僵尸机甲ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (召唤间隔 >= 召唤间隔_上限 && d->状态机_状态 == "stand") {
    召唤间隔 = 0;
    d->状态机_状态 = "attack_zh";
    return;
  }
  if (d->攻击_间隔 < d->攻击_间隔上限 || d->状态机_状态 == "attack_zh") return;
  World& w = world();
  const int k = w.random().range(0, 3);
  if (d->状态机_状态 != "stand") return;
  const float x = transform().position().x;
  if (k == 0) {
    const 借用单位表 all = 全场目标();
    // The far targets counted, then the drawn one found by its place among them: no list.
    auto 远 = [x](const Data_单位主属性* u) { return std::abs(u->transform().position().x - x) > 12; };
    const int n = static_cast<int>(std::count_if(all.begin(), all.end(), 远));
    if (n == 0) return;
    // A draw of 2 picks the third far unit: the place drops to 1 and then 0 at the two before it.
    // Near units do not use it up, because && stops before the decrement.
    int 第 = w.random().range(0, n);
    Data_单位主属性* u = nullptr;
    for (Data_单位主属性* t : all)
      if (远(t) && 第-- == 0) {
        u = t;
        break;
      }
    d->攻击_间隔 = 0;
    Vec3 up = u->transform().position();
    // A copy of the unit's place, set 3 short of it, so later shots do not follow a moving unit.
    // With the unit at x = 2 and a direction of -1, the first aim is at x = 5.
    枪炮攻击位置 = Vec3(up.x - 3 * d->判断_当前方向, up.y, up.z);
    枪炮攻击高度 = u->判断_高度;
    d->状态机_状态 = "attack_qp";
  } else if (k == 1) {
    auto all = 全场目标();
    if (all.empty()) return;
    d->攻击_间隔 = 0;
    d->判断_当前目标 = Ref<Data_单位主属性>(all[static_cast<size_t>(w.random().range(0, static_cast<int>(all.size())))]);
    d->状态机_状态 = "attack_dd";
  } else if (!踩踏目标().empty()) {
    // The timer is reset at the stomp's end.
    d->状态机_状态 = "attack_jz";
  }
}

void AI_根除者僵尸机甲ai::导弹判定() {
  auto all = 全场目标();
  if (all.empty()) return;
  记录()->判断_当前目标 =
      Ref<Data_单位主属性>(all[static_cast<size_t>(world().random().range(0, static_cast<int>(all.size())))]);
}

// ---- attacks ----

void AI_根除者僵尸机甲ai::发射(const TemplateRef& 模板, float dx, float 伤害倍率, float 速度, float 高度, Vec3 目标点,
                                float 目标高度) {
  Data_单位主属性* d = 记录();
  if (!模板) return;
  const Vec3 p = transform().position();
  Object* o = world().instantiate(模板.get(), Vec3(p.x + dx * d->判断_当前方向, p.y + 3, p.z));
  if (!o) return;
  const float s = d->属性修正_尺寸;
  o->transform().set_local_scale(Vec3(s, s, s));
  auto* b = o->get<Data_子弹主属性>();
  if (!b) return;
  const Vec3 from = o->transform().position();
  b->攻击_伤害值 = d->攻击_伤害值 * 伤害倍率 * d->属性修正_伤害值;
  b->生命值_上限值 = b->生命值_当前值 = 1;
  b->移动_移动速度 = 速度;
  b->判断_阵营 = d->判断_阵营;
  b->判断_行 = d->判断_行;
  b->判断_高度 = 高度;
  子弹_瞄准(*b, from.xy(), 目标点.xy(), 目标高度);
  b->碰撞_碰撞箱上位置 = from.x;
  // The armature's up axis turned to point from the shot's height to the aim's, then a
  // quarter turn more: the drawing points along the flight.
  if (Armature* arm = b->Data_Arm.get()) {
    const float ax = 目标点.x - from.x, ay = (目标点.y + 目标高度) - (from.y + 高度);
    // The quarter turn taken off here goes back on below, so the drawing ends at the angle of the
    // flight: an aim 10 to the right and 10 lower gives -45 degrees.
    const float up = std::atan2(ay, ax) * 180.0f / 3.14159265f - 90.0f;
    arm->transform().set_local_rotation(up + 90.0f);
  }
}

void AI_根除者僵尸机甲ai::枪炮射击() {
  Data_单位主属性* d = 记录();
  播放音效(音效_枪炮攻击);
  // Ten steps of 0.3 cover the 3 units of lead, so about the eleventh shot is aimed at the unit's
  // remembered x.
  发射(子弹_枪炮, 7, 0.2f, 25, 10, 枪炮攻击位置, 枪炮攻击高度);
  // The strafe walks from short of the unit towards and past it.
  枪炮攻击位置.x += 0.3f * d->判断_当前方向;
}

void AI_根除者僵尸机甲ai::导弹发射() {
  Data_单位主属性* d = 记录();
  // Only an empty target is refilled here; later missiles keep the same unit unless 导弹判定 is called
  // between them.
  if (!d->判断_当前目标) 导弹判定();
  Data_单位主属性* t = d->判断_当前目标.get();
  if (!t) return;
  播放音效(音效_导弹攻击);
  发射(子弹_导弹, 2, 1.5f, 20, 8, t->transform().position(), t->判断_高度);
}

void AI_根除者僵尸机甲ai::召唤() {
  Data_单位主属性* d = 记录();
  const float x = transform().position().x;
  std::vector<Object*> cells;
  for (Object* o : world().find_all_with_tag("地图格子"))
    if (o && std::abs(o->transform().position().x - x) <= 5) cells.push_back(o);
  // Nothing to place or nowhere to place it: the summon is only a show.
  if (cells.empty() || 召唤僵尸.empty()) return;
  播放音效(音效_召唤);
  World& w = world();
  // Template and cell are drawn anew each time, so both can repeat and two zombies may share a
  // cell. An empty template entry uses up one of the three.
  for (int i = 0; i < 3; ++i) {
    const TemplateRef& t = 召唤僵尸[static_cast<size_t>(w.random().range(0, static_cast<int>(召唤僵尸.size())))];
    Object* cell = cells[static_cast<size_t>(w.random().range(0, static_cast<int>(cells.size())))];
    if (!t) continue;
    const Vec3 c = cell->transform().position();
    Object* u = w.instantiate(t.get(), Vec3(c.x, c.y - 1, c.z));
    if (!u) continue;
    if (特效_召唤) w.instantiate(特效_召唤.get(), u->transform().position());
    if (auto* r = u->get<Data_单位主属性>()) {
      r->设置阵营(d->判断_阵营);
      r->判断_前进方向 = d->判断_前进方向;
    }
  }
}

void AI_根除者僵尸机甲ai::踩踏(float 倍率) {
  Data_单位主属性* d = 记录();
  // With an attack value of 100 and a damage modifier of 1.5, the stomp (3) deals 450 to each unit
  // and a footfall (1) deals 150.
  const float 伤害 = d->攻击_伤害值 * 倍率 * d->属性修正_伤害值;
  for (Data_单位主属性* u : 踩踏目标()) {
    输出::输出_伤害(&object(), &u->object(), 伤害, 伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::常规近战,
                    false);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
  }
}

// ---- frame events ----

void AI_根除者僵尸机甲ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  const std::string_view n = e.name;
  if (n == "ATTACK_ZH") 召唤();
  else if (n == "ATTACK_QP") 枪炮射击();
  else if (n == "ATTACK_DD") 导弹发射();
  else if (n == "ATTACK_JZ") {
    播放音效(音效_近战攻击);
    Mannger_镜头管理器::震动当前(0.15f);
    踩踏(3);
  } else if (n == "B") {
    Mannger_镜头管理器::震动当前(0.125f);
    播放音效(音效_脚步);
    踩踏(1);
  } else if (n == "DEATH_SOUND") {
    Mannger_镜头管理器::震动当前(0.075f);
    播放音效(音效_死亡);
    // The wreck scatters wide, the plates high.
    const 碎片值 远 = 碎片值::区间(-8, 8), 近 = 碎片值::区间(-5, 5), 高 = 碎片值::区间(5, 8);
    单位掉落碎片(*this, {{&掉落物_碎片1, 远, 高}, {&掉落物_碎片2, 近, 高}, {&掉落物_碎片3, 近, 高},
                        {&掉落物_碎片2, 近, 高}, {&掉落物_碎片3, 近, 高}});
  } else if (n == "DEATH_BIG") {
    Mannger_镜头管理器::震动当前(0.075f);
    播放音效(音效_死亡);
    const 碎片值 高 = 碎片值::区间(3, 5);
    单位掉落碎片(*this, {{&掉落物_碎片4, 4, 高}, {&掉落物_碎片6, -4, 高}, {&掉落物_碎片5, 2, 高}, {&掉落物_碎片7, -6, 高}});
  } else if (n == "JJ") {
    战斗接口::当前().游戏失败();
  } else if (n == "JJ_SOUND") {
    播放音效(音效_导弹攻击);
  } else {
    AI_僵尸行为::响应_事件响应(e);  // gait and "DEATH"
  }
}

std::vector<动画要求> AI_根除者僵尸机甲ai::动画需求() const {
  // This list replaces the base one instead of extending it. The end events are demanded because
  // an attack state waits for them to close; "B" or "DEATH_SOUND" are not, so a clip without them
  // still loads and merely lacks their effect.
  return {{"stand0", {}, 动画要求::任意},
          {"walk0", {"WALK1"}, 动画要求::循环},
          {"attack_zh0", {"ATTACK_ZH", "ATTACK_ZH_END"}, 动画要求::任意},
          {"attack_qp0", {"ATTACK_QP", "ATTACK_QP_END"}, 动画要求::任意},
          {"attack_dd0", {"ATTACK_DD", "ATTACK_DD_END"}, 动画要求::任意},
          {"attack_jz0", {"ATTACK_JZ", "ATTACK_JZ_END"}, 动画要求::任意},
          {"death0", {"DEATH"}, 动画要求::单次}};
}

}  // namespace lb
