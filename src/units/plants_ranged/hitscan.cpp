#include "units/plants_ranged/hitscan.h"

#include <string>

#include "core/output.h"
#include "core/unit_record.h"
#include "effects/status_visual.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_山竹花ai)
LB_REGISTER(AI_狙击豌豆ai)

namespace {

constexpr 伤害三元组 k穿刺{伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::直线弹药};

// Live enemies above their critical HP ahead of it.
目标判定 活敌判定() {
  return 目标判定{.高于临界 = true, .须存活 = true, .单精度 = true};
}

// The mangosteen splashes the units close around its target, in its row.
const 目标判定& 溅射判定() {
  static const 目标判定 t = [] {
    目标判定 r = 活敌判定();
    r.限距离 = false;
    r.附加 = [](const AI_单位行为& s, const Data_单位主属性& u) {
      const Data_单位主属性* T = s.记录()->判断_当前目标.get();
      return T && &u != T &&
             distance2d(T->transform().position(), u.transform().position()) - u.判断_厚度 <=
                 0.5f * s.记录()->属性修正_尺寸;
    };
    return r;
  }();
  return t;
}

}  // namespace

// ---- mangosteen ----

const 植物设置& AI_山竹花ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 射手设置();
    t.射击.clear();  // its "ATTACK" is its own
    t.结束事件 = {{"QD", "stand_mz"}, {"SQ", "stand"}};
    t.待机状态 = {"stand", "stand_mz"};
    // The nearest live enemy ahead in its row within range, watched whether or not it can strike.
    t.门槛 = 搜索门槛::总是;
    t.顺序 = 搜索顺序::最近;
    t.目标 = 活敌判定();
    t.目标.距离 = 距离度量::平面间隙;
    t.目标.近者 = 距离度量::平面间隙;
    t.休息状态 = {"stand", "stand_mz", "qd", "sq"};
    t.附加动画 = {{"qd0", {"QD"}, 动画要求::单次}, {"stand_mz0", {}, 动画要求::循环}, {"sq0", {"SQ"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

bool AI_山竹花ai::判断_目标判断_范围(Data_单位主属性* D) { return 判断_按判定(D, 溅射判定()); }

void AI_山竹花ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!判断_攻击就绪()) return;
  if (d->状态机_状态 == "stand_mz") 切换状态("attack", true);
  else if (d->状态机_状态 == "stand") 切换状态("qd");
}

void AI_山竹花ai::行动_状态机附加() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  // It raises its weapon at once, while the interval still fills.
  if (d->状态机_状态 == "stand" && d->判断_当前目标) 切换状态("qd");
  else if (d->状态机_状态 == "stand_mz" && !d->判断_当前目标) 切换状态("sq");
}

void AI_山竹花ai::响应_事件响应(const AnimEvent& e) {
  const Data_单位主属性* d = 记录();
  if (e.name == "ATTACK") {
    行动_射击();
  } else if (e.name == "ATTACK_END") {
    切换状态(d && d->判断_当前目标 ? "stand_mz" : "sq");
  } else {
    AI_直线射手::响应_事件响应(e);
  }
}

float AI_山竹花ai::距离系数(const Data_单位主属性& u) const {
  const float R = 记录()->攻击_范围;
  const float d = 度量(&u, 距离度量::X间隙);
  if (d < 0.25f * R) return 5;
  if (d < 0.5f * R) return 2.5f;
  if (d < R) return 1;
  return 0.5f;
}

void AI_山竹花ai::行动_射击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  重置攻击间隔(-0.05f, 0.05f);
  播放音效(音效_攻击);
  Data_单位主属性* T = S->判断_当前目标.get();
  if (!T) return;
  // Half of each share pierces armour.
  const float 基础 = S->攻击_伤害值 * S->属性修正_伤害值;
  const float 主 = 距离系数(*T) * 基础 * 0.5f;
  双击(*T, 主);
  int 溅射 = 0;
  for (Data_单位主属性* U : 收集(溅射判定(), 搜索行集::本行)) {
    双击(*U, 距离系数(*U) * 基础 * 0.25f);
    if (++溅射 == 2) break;
  }
}

void AI_山竹花ai::双击(Data_单位主属性& u, float 份) {
  输出::输出_伤害(&object(), &u.object(), 份, k穿刺.攻击类型, k穿刺.属性类型, k穿刺.弹药类型, false);
  输出::输出_伤害(&object(), &u.object(), 份, k穿刺.攻击类型, k穿刺.属性类型, k穿刺.弹药类型, true);
  输出::输出_状态(&u.object(), "受伤", 0.1f);
}

// ---- sniper pea ----

void AI_狙击豌豆ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("物体_瞄准标志", &AI_狙击豌豆ai::物体_瞄准标志);
}

const 植物设置& AI_狙击豌豆ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 射手设置();
    t.射击.clear();  // its "ATTACK" is its own
    t.结束事件.clear();
    t.待机状态 = {"stand", "redy", "redy_s", "redy_x"};
    t.可中断状态 = {"attack", "attack_s", "attack_x"};
    t.门槛 = 搜索门槛::总是;
    // Fliers too, in any lane, at any range: it aims at anything in sight.
    t.目标 = 活敌判定();
    t.目标.碰撞类型 |= 碰撞类型位(单位_碰撞类型::飞行);
    t.目标.限距离 = false;
    t.目标.行差 = 任意行;
    t.目标.附加 = [](const AI_单位行为& s, const Data_单位主属性& D) {
      const Data_单位主属性* C = s.记录()->判断_当前目标.get();
      if (D.状态_狙击豌豆瞄准标志 > 0 || !C || C == &D) return true;
      if (D.判断_障碍物 != C->判断_障碍物) return !D.判断_障碍物;
      return D.生命值_当前值 + D.防具_当前值 >= C->生命值_当前值 + C->防具_当前值;
    };
    t.休息状态 = {"stand", "redy", "redy_s", "redy_x"};
    t.行动状态 = {"attack", "attack_s", "attack_x"};
    t.附加动画 = {{"redy0", {}, 动画要求::循环},       {"redy_s0", {}, 动画要求::循环},
                  {"redy_x0", {}, 动画要求::循环},     {"attack_s0", {"ATTACK", "ATTACK_END"}},
                  {"attack_x0", {"ATTACK", "ATTACK_END"}}};
    return t;
  }();
  return s;
}

void AI_狙击豌豆ai::行动_目标集判断() {
  Data_单位主属性* S = 记录();
  if (!S || S->判断_行 == 0) return;
  for (int r = 1; r <= 6; ++r) 搜索目标(r, [this](Data_单位主属性* d) { return 判断_目标判断(d); }, false);
}

namespace {
// −1, 0 or 1: the target's lane above, level with or below the sniper's own.
int 行比较(const Data_单位主属性& S, const Data_单位主属性& T) {
  return T.判断_行 < S.判断_行 ? -1 : T.判断_行 == S.判断_行 ? 0 : 1;
}
}  // namespace

void AI_狙击豌豆ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!判断_攻击就绪()) return;
  static const char* 攻击[] = {"attack_s", "attack", "attack_x"};
  d->状态机_状态 = 攻击[行比较(*d, *d->判断_当前目标) + 1];
}

void AI_狙击豌豆ai::行动_瞄准姿势() {
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标) return;
  static const char* 姿势[] = {"redy_s", "redy", "redy_x"};
  d->状态机_状态 = 姿势[行比较(*d, *d->判断_当前目标) + 1];
}

void AI_狙击豌豆ai::行动_标记() {
  Data_单位主属性* d = 记录();
  Data_单位主属性* T = d ? d->判断_当前目标.get() : nullptr;
  if (!T) return;
  // The mark shows while any sniper renews it and fades 0.1 s after the last.
  static const std::string 标志 = "狙击豌豆瞄准标志";  // made once: past the short-string size
  状态特效_附加(world(), 物体_瞄准标志, *T, 标志, 0.1f, T->判断_身高);
}

void AI_狙击豌豆ai::行动_状态机附加() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  const std::string s = d->状态机_状态;
  // Marks a held target that still passes, else drops it and stands.
  auto 标记或放下 = [&] {
    if (!d->判断_当前目标) return;
    if (判断_目标判断(d->判断_当前目标.get())) {
      行动_标记();
    } else {
      d->判断_当前目标 = nullptr;
      切换状态("stand");
    }
  };
  if (s == "stand") {
    行动_瞄准姿势();
  } else if (s == "redy" || s == "redy_s") {
    标记或放下();
    if (!d->判断_当前目标) 切换状态("stand");
    else 行动_瞄准姿势();
  } else if (s == "redy_x") {
    // Keeps its low pose when the target is lost, until a new one is found.
    标记或放下();
    行动_瞄准姿势();
  } else if (s == "attack" || s == "attack_s" || s == "attack_x") {
    if (d->判断_当前目标) 行动_标记();
  }
}

void AI_狙击豌豆ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (e.name == "ATTACK") {
    行动_射击();
  } else if (e.name == "ATTACK_END") {
    状态机_当前动画.clear();
    if (d) d->状态机_状态 = d->判断_当前目标 ? "redy" : "stand";
  } else {
    AI_直线射手::响应_事件响应(e);
  }
}

void AI_狙击豌豆ai::行动_射击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  if (!S->判断_当前目标) {
    行动_目标集判断();
  } else if (!判断_目标判断(S->判断_当前目标.get())) {
    S->判断_当前目标 = nullptr;
    行动_目标集判断();
  }
  重置攻击间隔(-0.2f, 0.2f);
  播放音效(音效_攻击);
  Data_单位主属性* T = S->判断_当前目标.get();
  if (!T) return;
  const bool 局部 = T->防具_特性_仅前端保护 || T->防具_特性_仅局部保护;
  const float a = T->防具_当前值 > 0 && !局部 ? 1.5f : 1;
  const Vec3 tp = T->transform().position();
  if (Object* o = world().instantiate(物体_子弹.get(), Vec3(tp.x, tp.y + T->判断_高度 + T->判断_身高, 0))) {
    const float 尺寸 = S->属性修正_尺寸;
    o->transform().set_local_scale({尺寸 * S->判断_当前方向, 尺寸, 尺寸});
    o->transform().set_local_rotation(world().random().range(0.0f, 360.0f));
  }
  // Armour that covers only part of the body is passed by.
  植物打击(object(), *T, a * S->攻击_伤害值 * S->属性修正_伤害值, k穿刺, 打击形式::绕过局部);
  // A target that lives on is shot again a second of interval sooner.
  if (T->生命值_当前值 > T->生命值_临界值) S->攻击_间隔 = 1;
}

}  // namespace lb
