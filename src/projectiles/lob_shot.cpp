/*
 * Flies lobbed shots along an arc and turns their landing into hits, statuses or effects. The
 * record's health doubles as the flight flag: arrival at the target, a contact or the ground sets
 * it to 0, and the physics step that finds it so runs the impact, with 命中 keeping that to one
 * time. The default impact makes the direct hit, calls its hook, then walks the splash with a hook
 * for each unit hit. Members change this through their settings and by overriding the hooks, the
 * tests or the impact itself.
 */
#include "projectiles/lob_shot.h"

#include <cmath>

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/output.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "effects/status_visual.h"
#include "platform/armature.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

LB_REGISTER(BAI_西瓜投手子弹ai)
LB_REGISTER(BAI_冰西瓜投手子弹ai)
LB_REGISTER(BAI_恶魔西瓜投手子弹ai)
LB_REGISTER(BAI_榴莲投手子弹ai)
LB_REGISTER(BAI_宇宙西瓜子弹ai)
LB_REGISTER(BAI_小弟芽子弹ai)

namespace {

constexpr 伤害三元组 直接三元组{伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::投掷弹药};
constexpr 伤害三元组 溅射三元组{伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::范围伤害};

// The shot's height h within the unit's body, up to one unit above its head.
bool 在高度窗口(float h, const Data_单位主属性& u) { return 子弹_在高度窗口(h, u, 1); }

float 横距(const Component& a, const Data_单位主属性& u) { return 横向距离(a.transform().position().x, u); }

}  // namespace

// ---- launch ----

void 投掷_落点(Data_子弹主属性& S, Vec2 起点, Vec2 落点, float k) {
  // The direction is not a unit vector, and normalising it would break the y motion. With Δx 4, Δy
  // 2 and k 1 the speed is 3.8 and the direction (1, 0.526), so y moves 3.8 × 0.526 = 2 per second
  // and covers Δy in 1 / k seconds, while x covers 3.8 of the 4.
  const float dx = 落点.x - 起点.x, dy = 落点.y - 起点.y;
  const float 速度 = k * 0.95f * std::fabs(dx);
  // Keeps the division by 速度 below away from zero.
  if (速度 > 0.00001f) {
    S.移动_移动速度 = 速度;
    S.移动_方向 = {dx > 0 ? 1.0f : -1.0f, k * dy / 速度};
    return;
  }
  // Straight above or below: no ground speed to carry the row change, so the shell
  // moves in y alone, k × |Δy| per second, reaching the landing row as it comes down.
  S.移动_移动速度 = k * std::fabs(dy);
  S.移动_方向 = {0, dy > 0 ? 1.0f : dy < 0 ? -1.0f : 0.0f};
}

const 投掷子弹设置& 投掷子弹设置::西瓜() {
  static const 投掷子弹设置 s{};
  return s;
}

// ---- the pattern ----

void BAI_投掷子弹::reflect(TypeBuilder& b) {
  b.field("重判定", &BAI_投掷子弹::重判定);
  子弹行为::reflect(b);
  b.field("投掷阻挡", &BAI_投掷子弹::投掷阻挡);
}

Data_单位主属性* BAI_投掷子弹::目标() const {
  const Data_子弹主属性* S = 记录();
  return S ? S->判断_当前目标.get() : nullptr;
}

void BAI_投掷子弹::on_start() {
  启动记录();
  const bool 动画 = 设置().动画;
  if (动画)
    if (Armature* arm = 骨架()) arm->play("zd_stand", -1);
  // The first step runs here with the frame's dt, so the shot is placed and moving without waiting
  // for on_physics.
  行动_物理步骤(world().dt());
  if (动画) 订阅事件();
}

void BAI_投掷子弹::on_physics() { 行动_物理步骤(world().fixed_dt()); }

Transform* BAI_投掷子弹::图像变换() {
  Armature* arm = 骨架();
  // Null when the armature sits on the shot's own object, since spinning that would turn the whole
  // shot and not just its picture.
  return arm && &arm->object() != &object() ? &arm->transform() : nullptr;
}

void BAI_投掷子弹::放置(float 高度) { 放置图像(高度, 100); }

// The order matters: the flight can end the shot, the box is swept after the move, and the impact
// then follows in the same step. A shot ended by a contact between steps skips the flight and goes
// on to its impact.
void BAI_投掷子弹::行动_物理步骤(float 步长) {
  Data_子弹主属性* S = 记录();
  if (!S) return;
  放置(S->判断_高度);
  if (S->生命值_当前值 > 0) 行动_飞行(步长);
  扫掠碰撞箱();
  if (S->生命值_当前值 <= 0 && !命中) 行动_冲击();
}

void BAI_投掷子弹::行动_飞行(float dt) {
  Data_子弹主属性* S = 记录();
  const 投掷子弹设置& set = 设置();
  const float s = 游戏速度(), k = S->判断_速度倍率;

  // Height under gravity, at the rate k, integrated exactly over the step so the arc is
  // H + V·τ − g/2·τ² in scaled time τ at any step length.
  const float v = S->移动_高度速度, t = dt * s * k;
  // With gravity 60, a start at 2 and a rise of 28, the height is 2 + 14 − 7.5 = 8.5 at scaled
  // time 0.5 and 2 + 28 − 30 = 0 at 1. It needs the speed from the start of the step, so the speed
  // is updated after it.
  S->判断_高度 += v * t - 0.5f * set.重力 * t * t;
  S->移动_高度速度 = v - set.重力 * t;

  if (set.追踪)
    if (Data_单位主属性* T = 目标()) {
      // On arrival the target is kept for the impact to hit. One that no longer qualifies is
      // dropped, and from then on the shot can land on other units it touches.
      if (判断_目标判断_碰撞(T)) S->生命值_当前值 = 0;
      else if (!判断_目标判断_存活(T)) S->判断_当前目标 = nullptr;
    }

  // Tested before the ground, so a step that falls from 0.5 to −0.2 re-arms the box and leaves the
  // landing to the next step, which gives the box a chance to report units near the ground.
  if (set.重判定 && !重判定 && S->判断_高度 <= 0.3f) {
    重判定 = true;
    // Off and on again: the next trigger pass reports every unit the box overlaps as
    // new, so what it crossed too high is met again near the ground.
    if (BoxCollider* box = S->Data_Col.get()) {
      box->set_enabled(false);
      box->set_enabled(true);
    }
  } else if (S->判断_高度 <= 0) {
    // The impact's height test uses this value, so it is brought back to ground level first.
    S->判断_高度 = 0;
    S->生命值_当前值 = 0;
  }

  if (set.旋转)
    if (Transform* t = 图像变换()) t->set_local_rotation(t->local_rotation() - S->判断_当前方向 * 600 * dt * s);

  // The rate k is not applied here, because 投掷_落点 and 投掷_瞄准 already include it in the speed.
  const float d = S->移动_移动速度 * dt * s;
  transform().translate(Vec3(S->移动_方向.x * d, S->移动_方向.y * d, 0));
}

void BAI_投掷子弹::on_trigger_enter(BoxCollider& other) {
  Data_子弹主属性* S = 记录();
  // A landed shot ignores further contacts, so its target cannot be replaced before the impact.
  if (!设置().接触 || !S || S->生命值_当前值 <= 0) return;
  auto* U = other.object().get<Data_单位主属性>();
  if (!U) return;
  // A shot aimed at a unit passes every other one, except one that catches lobs.
  if (目标() && !U->特性_投掷阻挡) return;
  if (!判断_目标判断_碰撞(U)) return;
  // The touched unit becomes the target, even in place of the one aimed at, so that the impact
  // hits it directly and the splash leaves it out.
  S->判断_当前目标 = Ref<Data_单位主属性>(U);
  if (U->特性_投掷阻挡) 投掷阻挡 = true;
  S->生命值_当前值 = 0;
}

bool BAI_投掷子弹::判断_目标判断_碰撞(Data_单位主属性* U) {
  const Data_子弹主属性* S = 记录();
  return S && 子弹_目标判断(*S, U, 设置().到达碰撞集) && 在高度窗口(S->判断_高度, *U) && 横距(*this, *U) <= 1.5f;
}

// No height or distance is tested, so a target still far off is kept.
bool BAI_投掷子弹::判断_目标判断_存活(Data_单位主属性* U) {
  const Data_子弹主属性* S = 记录();
  return S && 子弹_目标判断(*S, U, 设置().溅射碰撞集);
}

bool BAI_投掷子弹::判断_目标判断(Data_单位主属性* U) {
  const Data_子弹主属性* S = 记录();
  if (!S || !U || U == 目标()) return false;
  return 子弹_目标判断(*S, U, 设置().溅射碰撞集) && 横距(*this, *U) <= 2.5f && std::abs(U->判断_行 - S->判断_行) < 2;
}

bool BAI_投掷子弹::直接命中(Data_单位主属性& T) {
  const Data_子弹主属性* S = 记录();
  // Read before the damage goes out, so that it describes the armour as the shot met it.
  const bool 防具 = 子弹_防具优先(T, false);
  子弹_防具优先伤害(&object(), T, S->攻击_伤害值, 直接三元组, false);
  输出::输出_状态(&T.object(), "受伤", 0.1f);
  return 防具;
}

void BAI_投掷子弹::行动_冲击() {
  命中 = true;
  if (Armature* arm = 骨架()) arm->play("zd_death", -1);
  播放命中音效();
  // Tested again because the shot may have come down on the ground out of the target's reach, or
  // the target may have changed since the contact.
  if (Data_单位主属性* T = 目标(); T && 判断_目标判断_碰撞(T)) {
    if (T->特性_投掷阻挡) 投掷阻挡 = true;
    const bool 防具 = 直接命中(*T);
    行动_直接命中后(*T, 防具);
  }
  if (!投掷阻挡) 溅射();
}

void BAI_投掷子弹::溅射() {
  const Data_子弹主属性* S = 记录();
  auto* gm = Mannger_游戏管理器::get();
  if (!gm) return;
  const int 行 = S->判断_行;
  // The units are collected before the first is hit, own row first, so a unit that ends the walk
  // spares those listed after it.
  for (Data_单位主属性* u : gm->单位集_收集({行, 行 + 1, 行 - 1}, [this](Data_单位主属性* d) { return 判断_目标判断(d); }))
    if (!行动_溅射(*u)) break;
}

bool BAI_投掷子弹::行动_溅射(Data_单位主属性& U) {
  const Data_子弹主属性* S = 记录();
  const bool 防具 = 子弹_防具优先(U, false);
  // At the default factor of 0.4, a shot of 50 splashes 20.
  子弹_防具优先伤害(&object(), U, S->攻击_伤害值 * 设置().溅射倍数, 溅射三元组, false);
  输出::输出_状态(&U.object(), "受伤", 0.1f);
  行动_溅射后(U, 防具);
  // A unit that catches lobs takes its share and shields the rest.
  return !U.特性_投掷阻挡;
}

// ---- ice melon ----

void BAI_冰西瓜投手子弹ai::reflect(TypeBuilder& b) {
  BAI_投掷子弹::reflect(b);
  b.field("音效_冰冻", &BAI_冰西瓜投手子弹ai::音效_冰冻);
}

const 投掷子弹设置& BAI_冰西瓜投手子弹ai::设置() const {
  // Only the splash set leaves fliers out; the arrival set keeps its default, so a flier can still
  // be hit directly.
  static const 投掷子弹设置 s{.溅射碰撞集 = 碰撞集_地面 | 碰撞位(单位_碰撞类型::低空)};
  return s;
}

void BAI_冰西瓜投手子弹ai::冰冻(Data_单位主属性& U, bool 防具) {
  if (U.特性_免疫冰冻) return;
  // Chill-immune armour still up shields, unless the hit went past it.
  if (!(防具 || !U.防具_特性_免疫冰冻 || U.防具_当前值 <= 0)) return;
  子弹_有声冰冻(U, 音效_冰冻, 5);
}

// ---- devil melon ----

void BAI_恶魔西瓜投手子弹ai::reflect(TypeBuilder& b) {
  BAI_投掷子弹::reflect(b);
  b.field("物体_BUFF", &BAI_恶魔西瓜投手子弹ai::物体_BUFF);
}

void BAI_恶魔西瓜投手子弹ai::诅咒(Data_单位主属性& U, float 时间) {
  // Checked before the status is sent, so that a curse already running gets no second visual. The
  // conditions hold back the visual alone; the status goes out either way.
  if (U.状态_恶魔坚果墙诅咒 <= 0 && !U.特性_非实体单位 && !U.特性_免疫负面效果)
    状态特效_创建(world(), 物体_BUFF, U, 状态特效_头顶高度(U));
  输出::输出_状态(&U.object(), "恶魔坚果墙诅咒", 时间);
}

// ---- durian ----

void BAI_榴莲投手子弹ai::行动_直接命中后(Data_单位主属性& U, bool) {
  if (U.判断_生物 && !U.特性_免疫负面效果) 输出::输出_状态(&U.object(), "榴莲毒素", 5);
}

bool BAI_榴莲投手子弹ai::行动_溅射(Data_单位主属性& U) {
  // Returning true lets the walk go on past units that cannot be poisoned.
  if (!U.判断_生物 || U.特性_免疫负面效果) return true;
  输出::输出_状态(&U.object(), "榴莲毒素", 5);
  return !U.特性_投掷阻挡;
}

// ---- cosmic melon ----

const 投掷子弹设置& BAI_宇宙西瓜子弹ai::设置() const {
  // With tracking and contact off, reaching the ground is what ends this flight.
  static const 投掷子弹设置 s{.追踪 = false, .接触 = false, .重判定 = false, .旋转 = false};
  return s;
}

void BAI_宇宙西瓜子弹ai::行动_冲击() {
  // Set at once, or each later step would start the death clip again. The damage waits for the
  // clip's event.
  命中 = true;
  if (Armature* arm = 骨架()) arm->play("zd_death", -1);
}

void BAI_宇宙西瓜子弹ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "ATTACK") 爆炸();
  else BAI_投掷子弹::响应_事件响应(e);
}

bool BAI_宇宙西瓜子弹ai::判断_目标判断_爆炸(Data_单位主属性* U) {
  const Data_子弹主属性* S = 记录();
  if (!S || !U || U->判断_阵营 == S->判断_阵营 || U->特性_无法被子弹检测) return false;
  if (!子弹_碰撞类型符合(U->判断_碰撞类型, 碰撞集_地面)) return false;
  return 横距(*this, *U) <= 2.2f && U->判断_行 == S->判断_行;
}

void BAI_宇宙西瓜子弹ai::爆炸() {
  const Data_子弹主属性* S = 记录();
  // Sound and shake come before the checks, so they happen even when the blast finds nobody.
  播放命中音效();
  Mannger_镜头管理器::震动当前(0.15f);
  auto* gm = Mannger_游戏管理器::get();
  if (!S || !gm) return;
  constexpr 伤害三元组 t{伤害_攻击类型::钝伤, 伤害_属性类型::能量, 伤害_弹药类型::范围伤害};
  for (Data_单位主属性* u :
       gm->单位集_收集({S->判断_行}, [this](Data_单位主属性* d) { return 判断_目标判断_爆炸(d); })) {
    子弹_防具优先伤害(&object(), *u, S->攻击_伤害值, t, false);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
    // Bosses take the damage but are not stunned.
    if (!u->判断_Boss && u->判断_生物) 输出::输出_状态(&u->object(), "眩晕", 2);
  }
}

// ---- sprout ----

void BAI_小弟芽子弹ai::reflect(TypeBuilder& b) {
  BAI_投掷子弹::reflect(b);
  b.field("物体_特效", &BAI_小弟芽子弹ai::物体_特效)
      .field("物体_BUFF", &BAI_小弟芽子弹ai::物体_BUFF)
      .field("图像", &BAI_小弟芽子弹ai::图像);
}

const 投掷子弹设置& BAI_小弟芽子弹ai::设置() const {
  // Tracking stays on, so the flight ends early when the ally test passes.
  static const 投掷子弹设置 s{.重力 = 30, .接触 = false, .重判定 = false, .动画 = false};
  return s;
}

bool BAI_小弟芽子弹ai::判断_目标判断_碰撞(Data_单位主属性* U) {
  const Data_子弹主属性* S = 记录();
  // The camp test is the reverse of the one in 子弹_目标判断, which is why that function is not used
  // here.
  if (!S || !U || !(U->生命值_当前值 > 0) || U->判断_阵营 != S->判断_阵营 || U->特性_无法被子弹检测) return false;
  return 在高度窗口(S->判断_高度, *U) && 横距(*this, *U) <= 1.5f;
}

Transform* BAI_小弟芽子弹ai::图像变换() {
  SpriteRenderer* r = 图像.get();
  return r && &r->object() != &object() ? &r->transform() : nullptr;
}

void BAI_小弟芽子弹ai::放置(float 高度) {
  SpriteRenderer* r = 图像.get();
  if (!r) return;
  if (&r->object() != &object()) r->transform().set_local_position({0, 高度, 0});
  // A smaller y gives a higher order: y −2 gives 300 and y 1.5 gives −50.
  r->sorting_order = static_cast<int>(-100.0f * transform().position().y) + 100;
}

void BAI_小弟芽子弹ai::行动_冲击() {
  命中 = true;
  播放命中音效();
  if (Data_单位主属性* T = 目标(); T && 判断_目标判断_碰撞(T)) {
    // The timer must be read before the buff is sent, so that a renewed buff adds no second
    // visual.
    if (T->状态_小弟芽BUFF <= 0) 状态特效_创建(world(), 物体_BUFF, *T, 状态特效_头顶高度(*T));
    输出::输出_状态(&T->object(), "小弟芽BUFF", 5);
  }
  if (物体_特效) world().instantiate(物体_特效.get(), transform().position());
  // Comes last, since the effect above still needs the shot's world and position.
  销毁();
}

}  // namespace lb
