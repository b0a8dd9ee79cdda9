#include "units/plants_ranged/launchers.h"

#include <algorithm>
#include <cmath>

#include "core/battle_link.h"
#include "core/game_manager.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

LB_REGISTER(AI_宇宙榛子炮ai)
LB_REGISTER(AI_焰皇花ai)

namespace {

// Neither launcher searches: no repeating search, no place in the search stagger.
单位行为设置 发射器行为(std::initializer_list<const char*> 站立) {
  单位行为设置 s = 单位行为设置::被动();
  for (const char* n : 站立) s.时间缩放.push_back({n, 时间缩放规则::站立});
  s.时间缩放.push_back({"attack", 时间缩放规则::攻击});
  return s;
}

// The height a shot flies at: its template's, raised by `加`.
float 模板高度(const TemplateRef* t, float 加) {
  const auto* r = t && t->get() ? t->get()->prototype<Data_子弹主属性>() : nullptr;
  return (r ? r->判断_高度 : 0) + 加;
}

}  // namespace

// ---- cosmic hazelnut cannon ----

// From this many charges the cannon fires its heavy shot.
constexpr int 榛子炮重弹能量 = 4;

void AI_宇宙榛子炮ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("物体_子弹2", &AI_宇宙榛子炮ai::物体_子弹2).field("音效_攻击2", &AI_宇宙榛子炮ai::音效_攻击2);
}

const 单位行为设置& AI_宇宙榛子炮ai::设置() const {
  static const 单位行为设置 s = 发射器行为({"stand"});
  return s;
}

const 直线射手设置& AI_宇宙榛子炮ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t;
    射击事件& e = t.射击.front();
    e.重置间隔 = false;
    子弹设置 小;
    小.速度 = 14;
    小.伤害形式 = 子弹伤害形式::乘修正;
    子弹设置 大 = 小;
    大.速度 = 18;
    e.子弹 = {小, 大};  // one of the two is fired (行动_射击)
    t.计时增长 = false;
    return t;
  }();
  return s;
}

void AI_宇宙榛子炮ai::行动_生命值检测() {
  const Data_单位主属性* d = 记录();
  Armature* arm = 骨架();
  if (d && arm && d->宇宙能量_当前值 >= 0) arm->set_display_index("能量槽1", std::min(d->宇宙能量_当前值, 5));
  AI_直线射手::行动_生命值检测();
}

void AI_宇宙榛子炮ai::行动_射击(const 射击事件& e) {
  Data_单位主属性* d = 记录();
  if (!d || e.子弹.size() < 2) return;
  能量_ = d->宇宙能量_当前值;
  const bool 重 = 能量_ >= 榛子炮重弹能量;
  填充模板_ = 重 ? &物体_子弹2 : &物体_子弹;
  播放音效(重 ? 音效_攻击2 : 音效_攻击);
  发射子弹(*填充模板_, e.子弹[重 ? 1 : 0]);
  d->宇宙能量_当前值 = 0;
}

void AI_宇宙榛子炮ai::子弹填充(Data_子弹主属性& B, const 子弹设置&) {
  // Charges multiply the damage; fewer than none heal nobody: the shot carries 0.
  B.攻击_伤害值 = std::max(0.0f, B.攻击_伤害值 * static_cast<float>(std::max(能量_, 0)));
  B.判断_高度 = 模板高度(填充模板_, 1.4f);
}

// ---- flame emperor flower ----

// What the aura deals, whatever the flower's modifiers.
constexpr float 焰皇花灼烧伤害 = 20;

void AI_焰皇花ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("子弹", &AI_焰皇花ai::子弹)
      .field("标记", &AI_焰皇花ai::标记)
      .field("攻击状态", &AI_焰皇花ai::攻击状态)
      .field("攻击位置", &AI_焰皇花ai::攻击位置)
      .field("攻击间隔2", &AI_焰皇花ai::攻击间隔2)
      .field("攻击间隔_上限2", &AI_焰皇花ai::攻击间隔_上限2);
}

const 单位行为设置& AI_焰皇花ai::设置() const {
  static const 单位行为设置 s = 发射器行为({"stand", "cd", "redy"});
  return s;
}

const 直线射手设置& AI_焰皇花ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t;
    t.射击.clear();  // its field is laid by the release, not by a frame event
    t.状态事件.clear();
    子弹设置 场;
    场.速度 = 0.75f;
    场.生命周期 = 10;
    场.复制行 = false;
    场.伤害形式 = 子弹伤害形式::乘修正;
    场.出生偏移 = {0, 0};
    射击事件 e;
    e.事件 = "";  // never a frame event's name
    e.子弹 = {场};
    t.射击.push_back(e);
    return t;
  }();
  return s;
}

void AI_焰皇花ai::on_start() {
  显示标记(false);
  AI_直线射手::on_start();
}

void AI_焰皇花ai::显示标记(bool 显示) {
  if (Object* m = 标记.get()) m->set_active(显示);
}

void AI_焰皇花ai::行动_附加状态() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  行动_瞄准();
  行动_灼烧();
  const std::string& st = d->状态机_状态;
  if (st == "stand" && d->攻击_间隔 < d->攻击_间隔上限) 切换状态("cd");
  else if (st == "cd" && d->攻击_间隔 >= d->攻击_间隔上限) 切换状态("stand");
  else if (st == "attack" && !子弹) 切换状态("stand", true);
}

void AI_焰皇花ai::行动_瞄准() {
  Data_单位主属性* d = 记录();
  战斗接口& ui = 战斗接口::当前();
  if (d->攻击_间隔 < d->攻击_间隔上限 || d->状态机_状态 == "attack" || ui.已选卡槽(1)) return;
  Input& in = world().input();
  const bool 能动 = d->属性修正_全局速度 * d->属性修正_攻击速度 > 0;
  const Vec2 p = in.pointer_world();
  if (in.pointer_down() && 能动 && !攻击状态) {
    const Vec3 me = transform().position();
    if (std::hypot(p.x - me.x, p.y - me.y) < 瞄准半径) {
      攻击状态 = true;
      切换状态("redy");
      显示标记(true);
    }
  }
  if (!攻击状态) return;
  Object* m = 标记.get();
  if (in.pointer_held() && m) m->transform().set_position({p.x, p.y, m->transform().position().z});
  if (!in.pointer_up() || !能动) return;
  const bool 场内 = world().physics().overlap_point_first(p, world().layer_mask({"场景范围"})) != nullptr;
  显示标记(false);
  攻击状态 = false;
  if (!场内 || ui.已选卡槽(1) || 游戏速度() <= 0) {
    切换状态("stand");
    return;
  }
  攻击位置 = m ? m->transform().position() : Vec3(p.x, p.y, 0);
  切换状态("attack");
  d->攻击_间隔 = 0;
  播放音效(音效_攻击);
  // The field is made where the marker was: its spawn offset reaches there.
  子弹设置 场 = 射手设置().主子弹();
  const Vec3 here = transform().position();
  const float 朝向 = d->判断_当前方向 == 0 ? 1.0f : d->判断_当前方向;
  场.出生偏移 = {(攻击位置.x - here.x) * 朝向, 攻击位置.y - here.y};
  Data_子弹主属性* B = 发射子弹(物体_子弹, 场);
  子弹 = B ? B->object().ref() : ObjectRef{};
}

bool AI_焰皇花ai::判断_目标判断_范围伤害(Data_单位主属性* u) {
  const Data_单位主属性* S = 记录();
  if (!S || !u || !(u->生命值_当前值 > 0) || u->种族_火属性 || u->特性_无法被单位检测) return false;
  using C = 单位_碰撞类型;
  const C c = u->判断_碰撞类型;
  if (c != C::地面 && c != C::低矮 && c != C::伏地 && c != C::低空) return false;
  return 距离(u) - u->判断_厚度 <= S->属性修正_尺寸;
}

void AI_焰皇花ai::行动_灼烧() {
  Data_单位主属性* d = 记录();
  const float 增 = world().dt() * d->属性修正_全局速度 * d->属性修正_攻击速度 * 游戏速度();
  if (攻击间隔2 < 攻击间隔_上限2) 攻击间隔2 += 增;
  if (攻击间隔2 < 攻击间隔_上限2) return;
  攻击间隔2 = 0;
  auto* m = Mannger_游戏管理器::get();
  if (!m || d->判断_行 == 0) return;
  for (Data_单位主属性* u : m->单位集_收集({d->判断_行})) {
    if (!判断_目标判断_范围伤害(u)) continue;
    输出::输出_伤害(&object(), &u->object(), 焰皇花灼烧伤害, 伤害_攻击类型::元素, 伤害_属性类型::火焰,
                     伤害_弹药类型::范围伤害, true);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
  }
}

}  // namespace lb
