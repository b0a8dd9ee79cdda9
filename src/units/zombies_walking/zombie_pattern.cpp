#include "units/zombies_walking/zombie_pattern.h"

#include <algorithm>

#include "core/output.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_僵尸行为)

// ---- settings ----

std::vector<防具阶段> 僵尸设置::三段防具(const std::string& 槽) {
  return {{0.66f, {{槽, 1, std::nullopt}}, false, false},
          {0.33f, {{槽, 2, std::nullopt}}, false, false},
          {0.0f, {{槽, -1, std::nullopt}}, true, true}};
}

僵尸状态 僵尸设置::状态(const std::string& 名, 僵尸状态类 类, float 倍率, const std::string& 回落) {
  僵尸状态 s;
  s.名 = 名;
  s.类 = 类;
  s.倍率 = 倍率;
  s.回落 = 回落;
  switch (类) {
    case 僵尸状态类::站立: s.缩放 = 时间缩放规则::站立; break;
    case 僵尸状态类::行走: s.缩放 = 时间缩放规则::行走; break;
    case 僵尸状态类::攻击: s.缩放 = 时间缩放规则::攻击; break;
    case 僵尸状态类::死亡: s.缩放 = 时间缩放规则::死亡; break;
    case 僵尸状态类::其他: break;
  }
  return s;
}

僵尸状态 僵尸设置::自有状态(const std::string& 名, 时间缩放规则 缩放) {
  僵尸状态 s = 状态(名, 僵尸状态类::其他);
  s.缩放 = 缩放;
  return s;
}

void 僵尸设置::挥击攻击(打击音效 音效, 伤害三元组 三元组, 动画要求::播放 播放) {
  挥击开始 = "attack";
  for (僵尸状态& s : 状态表)
    if (s.名 == "attack") s.挥击 = true;
  打击 = 音效;
  打击三元组 = 三元组;
  挥击播放 = 播放;
}

std::vector<僵尸状态> 僵尸设置::基础状态() {
  return {状态("stand", 僵尸状态类::站立), 状态("walk", 僵尸状态类::行走), 状态("attack", 僵尸状态类::攻击),
          状态("death", 僵尸状态类::死亡)};
}

// ---- helpers ----

void 碾压(Data_单位主属性& 目标) { 目标.生命值_当前值 = 0; }

// ---- reflection ----

void AI_僵尸行为::reflect(TypeBuilder& b) { 反射_僵尸字段(b); }

void AI_僵尸行为::反射_僵尸字段(TypeBuilder& b, const std::function<void(TypeBuilder&)>& 附加掉落物,
                                 const std::function<void(TypeBuilder&)>& 附加音效, 僵尸字段选项 含) {
  using Z = AI_僵尸行为;
  b.field("Data_主属性", &AI_单位行为::Data_主属性);
  if (含.肢体) b.field("掉落物_胳膊", &Z::掉落物_胳膊).field("掉落物_头部", &Z::掉落物_头部);
  if (附加掉落物) 附加掉落物(b);
  if (含.啃食音效)
    b.field("音效_攻击", &Z::音效_攻击).field("音效_攻击障碍", &Z::音效_攻击障碍).field("音效_吞噬", &Z::音效_吞噬);
  if (含.肢体) b.field("音效_断肢", &Z::音效_断肢);
  if (含.倒地音效) b.field("音效_倒地", &Z::音效_倒地);
  if (附加音效) 附加音效(b);
  b.field("状态机_当前动画", &AI_单位行为::状态机_当前动画);
  if (含.移动速率) b.field("移动速率", &Z::移动速率);
  反射_调用(b);
}

void AI_僵尸行为::反射_调用(TypeBuilder& b) {
  b.method("行动_目标集判断", &AI_单位行为::行动_目标集判断);
  b.method("响应_事件响应", &AI_单位行为::响应_事件响应_按名);
}

void AI_僵尸行为::反射_防具受击(TypeBuilder& b) { b.receiver("事件响应_伤害", &AI_僵尸行为::事件响应_伤害); }

const 僵尸设置& AI_僵尸行为::僵尸参数() const {
  static const 僵尸设置 s;
  return s;
}

float AI_僵尸行为::朝向() const {
  const Data_单位主属性* d = 记录();
  // A facing left at 0 would flatten a drop; it faces forward like the body.
  return !d || d->判断_当前方向 == 0 ? 1.0f : d->判断_当前方向;
}

bool AI_僵尸行为::有头() const {
  const Data_单位主属性* d = 记录();
  return d && d->生命值_临界状态 <= 僵尸参数().啃食阶段上限;
}

// ---- state families ----

const 僵尸状态* AI_僵尸行为::查状态(const std::string& s) const {
  // The kept entry was the first of its name in the table, so it is what the walk would find.
  if (查状态缓存_ && 同名(查状态缓存_->名, s)) return 查状态缓存_;
  for (const 僵尸状态& e : 僵尸参数().状态表)
    if (同名(e.名, s)) return 查状态缓存_ = &e;
  return nullptr;
}

僵尸状态类 AI_僵尸行为::状态类别(const std::string& s) const {
  const 僵尸状态* e = 查状态(s);
  return e ? e->类 : 僵尸状态类::其他;
}

bool AI_僵尸行为::孪生生效() const {
  const Data_单位主属性* d = 记录();
  return d && d->防具_当前值 > 0;
}

std::optional<float> AI_僵尸行为::状态时间缩放值(const std::string& 状态) {
  const 僵尸状态* e = 查状态(状态);
  if (!e || !e->缩放) return std::nullopt;
  return 规则时间缩放(*e->缩放, world().random().range(e->随机下, e->随机上));
}

// ---- state machine ----

void AI_僵尸行为::行动_状态机() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  // A factor of the member's own lives only in its state.
  if (float* f = 状态因子(); f && !同名(d->状态机_状态, 僵尸参数().因子状态)) *f = 0;
  状态机_目标检查();

  const 僵尸状态* e0 = 查状态(d->状态机_状态);
  const 僵尸状态类 k = e0 ? e0->类 : 僵尸状态类::其他;
  const bool 留步 = k == 僵尸状态类::行走 || (e0 && e0->保留步态);
  行动_换态前();
  if (!d->特征_无法攻击 && (k == 僵尸状态类::站立 || k == 僵尸状态类::行走)) 状态改变_攻击();
  if (!d->特征_无法移动 && k == 僵尸状态类::站立) 状态改变_移动();
  // A zombie that starts to walk stands still until its walk animation sends a gait.
  if (!留步) 移动速率 = 0;
  行动_每帧();

  const 僵尸状态* e = 查状态(d->状态机_状态);
  switch (e ? e->类 : 僵尸状态类::其他) {
    case 僵尸状态类::站立:
    case 僵尸状态类::死亡: break;
    case 僵尸状态类::行走: 状态_行走(*e); break;
    case 僵尸状态类::攻击: 状态_攻击(*e); break;
    case 僵尸状态类::其他: {
      // A copy: the member's own state may write the state it is handed.
      const std::string now = d->状态机_状态;
      行动_其他状态(now);
      break;
    }
  }
}

void AI_僵尸行为::状态_行走(const 僵尸状态& s) {
  Data_单位主属性* d = 记录();
  if (d->特征_无法移动 || (d->特征_无法攻击 && d->判断_当前目标)) d->状态机_状态 = s.回落;
  else if (行走放行(s)) 行动_行走(s.倍率);
}

void AI_僵尸行为::状态_攻击(const 僵尸状态& s) {
  Data_单位主属性* d = 记录();
  if (s.挥击) {
    // The swing lasts until its end event, even when the target is gone.
    if (d->特征_无法攻击) d->状态机_状态 = s.回落;
    return;
  }
  if (d->特征_无法攻击 || !d->判断_当前目标) d->状态机_状态 = s.回落;
  // Headless, it keeps its target and its pose but its bite does nothing.
  else if (有头()) 行动_啃食(s.倍率);
}

void AI_僵尸行为::行动_行走(float 倍率) { 沿行移动(移动速率, 倍率); }

void AI_僵尸行为::攻击计时() {
  Data_单位主属性* d = 记录();
  if (d && d->攻击_间隔 < d->攻击_间隔上限)
    d->攻击_间隔 += 游戏帧时间() * d->属性修正_全局速度 * d->属性修正_攻击速度;
}

bool AI_僵尸行为::攻击就绪() const {
  const Data_单位主属性* d = 记录();
  return d && d->攻击_间隔 >= d->攻击_间隔上限;
}

void AI_僵尸行为::沿行移动(float 系数, float 倍率) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  float dx = d->判断_当前方向 * d->移动_移动速度 * 系数 * d->属性修正_移动速度 * d->属性修正_全局速度 * 游戏帧时间() *
             倍率;
  transform().translate(Vec3(dx, 0, 0));
}

void AI_僵尸行为::行动_啃食(float 倍率) {
  Data_单位主属性* d = 记录();
  Data_单位主属性* t = d->判断_当前目标.get();
  if (!t) return;
  const 僵尸设置& z = 僵尸参数();
  if (z.啃食受伤闪烁) 输出::输出_状态(&t->object(), "受伤", 0.1f);
  float 伤害 = d->攻击_伤害值 * 游戏帧时间() * d->属性修正_全局速度 * d->属性修正_攻击速度 * d->属性修正_伤害值 * 倍率;
  输出::输出_伤害(&object(), &t->object(), 伤害, z.啃食攻击类型, 伤害_属性类型::物理, z.啃食弹药类型, false);
  // Delivery is immediate, so the target's record already shows this bite.
  if (t->生命值_当前值 <= 0) 播放音效(啃食击杀音效());
}

void AI_僵尸行为::行动_动画更新() {
  Data_单位主属性* d = 记录();
  const 僵尸设置& z = 僵尸参数();
  if (d && !z.孪生状态.empty() && !同名(d->状态机_状态, 状态机_当前动画) && 孪生生效()) {
    for (const auto& [base, twin] : z.孪生状态)
      if (同名(d->状态机_状态, base)) {
        d->状态机_状态 = twin;
        break;
      }
  }
  AI_单位行为::行动_动画更新();
  const auto& 背向 = z.背向状态;
  if (d && !背向.empty() && 含名(背向, d->状态机_状态)) {
    Vec3 s = transform().local_scale();
    transform().set_local_scale(Vec3(-s.x, s.y, s.z));
  }
}

Object* AI_僵尸行为::创建特效(const TemplateRef& 模板, Vec3 偏移) {
  const Vec3 p = transform().position();
  return 创建特效于(模板, 偏移 == Vec3{} ? p : p + 偏移);
}

Object* AI_僵尸行为::创建特效于(const TemplateRef& 模板, Vec3 位置) {
  if (!模板) return nullptr;
  Object* fx = world().instantiate(模板.get(), 位置);
  if (fx) fx->transform().set_local_rotation(0);
  return fx;
}

// ---- swings ----

void AI_僵尸行为::状态改变_攻击() {
  const std::string& 开始 = 僵尸参数().挥击开始;
  if (开始.empty()) return AI_单位行为::状态改变_攻击();
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标 || d->状态机_状态 == 开始) return;
  // A new swing starts its clip from the beginning, also right after the last one.
  切换状态(开始, true);
  行动_挥击开始();
}

bool AI_僵尸行为::行动_打击() {
  using 音 = 僵尸设置::打击音效;
  Data_单位主属性* d = 记录();
  const 僵尸设置& z = 僵尸参数();
  if (!有头()) return false;
  if (z.打击 == 音::有头即响) 播放音效(音效_攻击);
  Data_单位主属性* t = d->判断_当前目标.get();
  if (!t) return false;
  if (z.打击 == 音::先) 播放音效(音效_攻击);
  // One blow per swing, not scaled by the frame time.
  const 伤害三元组& k = z.打击三元组;
  输出::输出_伤害(&object(), &t->object(), d->攻击_伤害值 * d->属性修正_伤害值, k.攻击类型, k.属性类型, k.弹药类型,
                  false);
  if (z.打击 == 音::后) 播放音效(音效_攻击);
  输出::输出_状态(&t->object(), "受伤", 0.1f);
  return true;
}

void 设动画要求(std::vector<动画要求>& 表, const std::string& 动画, std::vector<std::string> 事件,
                动画要求::播放 次数) {
  for (动画要求& r : 表)
    if (r.动画 == 动画) {
      r.事件 = 事件;
      r.次数 = 次数;
    }
}

// ---- frame events ----

bool AI_僵尸行为::行动_结束事件(const AnimEvent& e) {
  for (const 僵尸设置::结束事件& x : 僵尸参数().结束事件表) {
    if (e.name != x.事件) continue;
    Data_单位主属性* d = 记录();
    if (!d || 状态类别(d->状态机_状态) == 僵尸状态类::死亡) return true;
    if (x.清间隔) d->攻击_间隔 = 0;
    切换状态(x.状态, x.重播);
    return true;
  }
  return false;
}

void AI_僵尸行为::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  const 僵尸设置& z = 僵尸参数();
  if (e.name == "ATTACK" && z.打击 != 僵尸设置::打击音效::无打击) {
    行动_打击();
    return;
  }
  if (行动_结束事件(e)) return;
  if (e.name == "ATTACK_END" && !z.挥击开始.empty()) {
    // The end of a swing never stands the unit up from its death.
    if (状态类别(d->状态机_状态) == 僵尸状态类::死亡) return;
    if (!(z.挥击续打 && d->判断_当前目标)) d->状态机_状态 = z.挥击结束;
    return;
  }
  if (e.name == "ATTACK") {
    // The bite's damage is continuous; the event only sounds and flashes the target.
    Data_单位主属性* t = d->判断_当前目标.get();
    if (!t || !有头()) return;
    播放音效(t->判断_障碍物 ? 音效_攻击障碍 : 音效_攻击);
    输出::输出_状态(&t->object(), "受伤", 0.1f);
    return;
  }
  if (e.name == "DEATH_SOUND") {
    播放音效(音效_倒地);
    return;
  }
  if (e.name == "DEATH") {
    AI_单位行为::响应_事件响应(e);
    return;
  }
  for (const 步态事件& g : z.步态)
    if (e.name == g.事件) {
      移动速率 = g.速率;
      return;
    }
}

// ---- limb and armour stages ----

void AI_僵尸行为::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  const 僵尸设置& z = 僵尸参数();
  if (!z.防具阶段表.empty()) 行动_防具检测();

  if (z.肢体 == 肢体形式::血段头部) {
    行动_血段检测();
    return;
  }
  if (z.肢体 == 肢体形式::无) return;
  if (z.肢体 == 肢体形式::机械损坏) {
    行动_损坏检测();
    return;
  }
  if (z.肢体 == 肢体形式::仅死亡) {
    if (d->生命值_当前值 <= 0) 进入死亡(1);
    return;
  }
  if (z.肢体 == 肢体形式::帽臂头) {
    const float M = d->生命值_上限值, C = d->生命值_临界值;
    if (d->生命值_临界状态 == 0 && d->生命值_当前值 <= C + (M - C) * z.帽子比例) 行动_掉帽();
    if (d->生命值_临界状态 == 1 && d->生命值_当前值 <= C + (M - C) * z.断臂比例) 行动_断臂();
    if (d->生命值_临界状态 == 2 && d->生命值_当前值 <= C) 行动_断头();
    if (d->生命值_临界状态 == 3) d->生命值_当前值 -= z.流血速度 * 游戏帧时间();
    if (d->生命值_当前值 <= 0) 进入死亡(z.死亡阶段.value_or(4));
    return;
  }
  if (z.肢体 == 肢体形式::仅断头) {
    if (d->生命值_临界状态 == 0 && d->生命值_当前值 <= d->生命值_临界值) 行动_断头();
    if (d->生命值_临界状态 == 1) d->生命值_当前值 -= z.流血速度 * 游戏帧时间();
    if (d->生命值_当前值 <= 0) 进入死亡(2);
    return;
  }
  // One after the other, so a single heavy hit passes several stages in one frame.
  const float M = d->生命值_上限值, C = d->生命值_临界值;
  if (d->生命值_临界状态 == 0 && d->生命值_当前值 <= C + (M - C) * z.断臂比例) 行动_断臂();
  if (d->生命值_临界状态 == 1 && d->生命值_当前值 <= C && 可断头()) 行动_断头();
  if (d->生命值_临界状态 == 2) d->生命值_当前值 -= z.流血速度 * 游戏帧时间();
  if (d->生命值_当前值 <= 0) 进入死亡(3);
}

void AI_僵尸行为::进入死亡(int 阶段) {
  Data_单位主属性* d = 记录();
  if (d->生命值_临界状态 < 阶段) 行动_倒下();
  // Repeated every frame, so no other step can leave the death state.
  d->状态机_状态 = 死亡状态选择();
  d->生命值_临界状态 = 阶段;
}

void AI_僵尸行为::行动_血段外观() {
  Data_单位主属性* d = 记录();
  const 僵尸设置& z = 僵尸参数();
  if (d->生命值_临界状态 > 2) return;
  int band = 血段(*d, z.血段阈值1, z.血段阈值2);
  if (band == d->生命值_临界状态) return;
  d->生命值_临界状态 = band;
  if (Armature* arm = 骨架()) arm->set_display_index(z.血段槽, band);
}

// ---- the machines' breakdown ----

void AI_僵尸行为::行动_损坏检测() {
  Data_单位主属性* d = 记录();
  const 僵尸设置& z = 僵尸参数();
  const int n = static_cast<int>(z.损坏外观表.size());
  const float M = d->生命值_上限值, C = d->生命值_临界值;
  int& k = d->生命值_临界状态;
  // One after the other, so one heavy hit shows every look and breaks it down at once.
  while (k >= 0 && k < n && d->生命值_当前值 <= C + (M - C) * z.损坏外观表[static_cast<size_t>(k)].比例) {
    切换槽位(z.损坏外观表[static_cast<size_t>(k)].槽位);
    ++k;
  }
  if (k == n && d->生命值_当前值 <= C) {
    行动_损坏();
    k = n + 1;
  }
  if (k > n) {
    if (z.损坏流血 > 0) {
      if (k == n + 1) d->生命值_当前值 -= z.损坏流血 * 游戏帧时间();
      if (d->生命值_当前值 <= 0) k = n + 2;
    }
    // A broken-down machine has HP left: set again in every frame, so nothing that
    // writes its state (a burst track, a search) brings it back.
    d->状态机_状态 = 死亡状态选择();
  } else if (d->生命值_当前值 <= 0) {
    d->状态机_状态 = 死亡状态选择();
  }
}

bool AI_僵尸行为::已损坏() const {
  const Data_单位主属性* d = 记录();
  const 僵尸设置& z = 僵尸参数();
  return d && z.肢体 == 肢体形式::机械损坏 && d->生命值_临界状态 > static_cast<int>(z.损坏外观表.size());
}

void AI_僵尸行为::行动_血段检测() {
  Data_单位主属性* d = 记录();
  const 僵尸设置& z = 僵尸参数();
  if (d->生命值_临界状态 <= 2) {
    行动_血段外观();
    if (d->生命值_当前值 <= d->生命值_临界值) 行动_断头();
  }
  if (d->生命值_临界状态 == 3) d->生命值_当前值 -= z.流血速度 * 游戏帧时间();
  if (d->生命值_当前值 <= 0) 进入死亡(4);
}

void AI_僵尸行为::行动_断臂() {
  Data_单位主属性* d = 记录();
  const 僵尸设置& z = 僵尸参数();
  切换槽位(z.断臂槽位);
  d->生命值_临界状态 = z.肢体 == 肢体形式::帽臂头 ? 2 : 1;
  // A restored unit takes its stage silently and sheds nothing, unless the member
  // sounds it anyway.
  if (!d->无尽创建 || z.断臂声不论恢复) 播放音效(音效_断肢);
  if (!d->无尽创建 || z.断臂掉落不论恢复) 掉落断臂();
}

void AI_僵尸行为::行动_掉帽() {
  Data_单位主属性* d = 记录();
  切换槽位(僵尸参数().帽子槽位);
  d->生命值_临界状态 = 1;
  播放音效(音效_断肢);
  if (!d->无尽创建) 掉落帽子();
}

void AI_僵尸行为::掉落帽子() {
  if (const TemplateRef* t = 帽子掉落物()) 掉落(*t, 僵尸参数().帽子高度);
}

void AI_僵尸行为::掉落断臂() { 掉落(掉落物_胳膊, 僵尸参数().手臂高度); }

void AI_僵尸行为::掉落头部() {
  const 僵尸设置& z = 僵尸参数();
  掉落(掉落物_头部, z.头部高度, z.头部X * 记录()->属性修正_尺寸 * 朝向());
}

void AI_僵尸行为::行动_断头() {
  Data_单位主属性* d = 记录();
  const 僵尸设置& z = 僵尸参数();
  切换槽位(z.断头槽位);
  d->生命值_临界状态 = z.肢体 == 肢体形式::血段头部 || z.肢体 == 肢体形式::帽臂头 ? 3 : z.肢体 == 肢体形式::仅断头 ? 1 : 2;
  播放音效(音效_断肢);
  // The armour falls with the head, in the next frame's armour stage.
  if (z.断头卸甲) d->防具_当前值 = 0;
  if (!d->无尽创建) 掉落头部();
}

void AI_僵尸行为::行动_防具检测() {
  Data_单位主属性* d = 记录();
  const auto& 表 = 僵尸参数().防具阶段表;
  // Cascades: one hit that takes the whole armour passes every stage in this frame.
  while (d->防具_临界状态 >= 0 && static_cast<size_t>(d->防具_临界状态) < 表.size()) {
    const 防具阶段& s = 表[static_cast<size_t>(d->防具_临界状态)];
    const float A = d->防具_当前值, Amax = d->防具_上限值;
    if (!(A <= Amax * s.阈值)) break;
    切换槽位(s.槽位);
    d->防具_临界状态 += 1;
    if (s.断肢声) 播放音效(音效_断肢);
    if (s.掉落 && !d->无尽创建)
      if (const TemplateRef* t = 防具掉落物()) 掉落(*t, 僵尸参数().防具高度);
    防具_阶段到达(d->防具_临界状态, s);
  }
}

void AI_僵尸行为::防具_阶段到达(int, const 防具阶段&) {}

Data_掉落物主属性* AI_僵尸行为::掉落(const TemplateRef& 模板, float 高度, float X偏移) {
  return 单位掉落(*this, 模板, 高度, X偏移);
}

// ---- armour hit sounds ----

bool AI_僵尸行为::受击可闻(伤害_弹药类型 弹药类型, Object*) const { return 弹药可闻(弹药类型); }

void AI_僵尸行为::事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, ObjectRef 攻击者) {
  Data_单位主属性* d = 记录();
  const ClipList* 声音 = 防具受击音效();
  if (!d || !声音) return;
  // The record receives first, so this reads the armour after the hit.
  if ((僵尸参数().受击不论防具 || d->防具_当前值 > 0) && 受击可闻(弹药类型, 攻击者.get())) 播放音效(*声音);
}

// ---- what the armature must carry ----

std::vector<动画要求> AI_僵尸行为::动画需求() const {
  std::vector<动画要求> out;
  const 僵尸设置& z = 僵尸参数();
  for (const 僵尸状态& s : z.状态表) {
    动画要求 r{s.名 + "0", {}, 动画要求::任意};
    if (s.名 == "death") {
      r.事件 = {"DEATH"};
      r.次数 = 动画要求::单次;
    }
    // A swing strikes on its clip and ends with it.
    if (s.挥击 && !z.挥击开始.empty()) {
      r.事件 = {"ATTACK", "ATTACK_END"};
      r.次数 = z.挥击播放;
    }
    out.push_back(r);
  }
  return out;
}

}  // namespace lb
