#include "units/plants_ranged/launchers.h"

#include <algorithm>
#include <cmath>

#include "core/battle_link.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

LB_REGISTER(AI_宇宙榛子炮ai)
LB_REGISTER(AI_焰皇花ai)

namespace {

// Neither launcher searches: no repeating search, no place in the search stagger.
植物设置 发射器设置(std::vector<std::string> 休息) {
  植物设置 s = 射手设置();
  s.创建 = 植物创建形式::监听;
  s.休息状态 = std::move(休息);
  return s;
}

}  // namespace

// ---- cosmic hazelnut cannon ----

// From this many charges the cannon fires its heavy shot.
constexpr int 榛子炮重弹能量 = 4;

void AI_宇宙榛子炮ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("物体_子弹2", &AI_宇宙榛子炮ai::物体_子弹2).field("音效_攻击2", &AI_宇宙榛子炮ai::音效_攻击2);
}

namespace {

// Its shots: the light one, and the heavy one from four charges; both fly 1.4 above their
// template's height.
子弹设置 榛子弹(float 速度) {
  子弹设置 b;
  b.速度 = 速度;
  b.伤害形式 = 子弹伤害形式::乘修正;
  b.高度 = 1.4f;
  b.高度取模板 = true;
  return b;
}

const std::vector<子弹设置>& 重榛子弹() {
  static const std::vector<子弹设置> s{榛子弹(18)};
  return s;
}

bool 重弹(const Data_单位主属性& d) { return d.宇宙能量_当前值 >= 榛子炮重弹能量; }

}  // namespace

const 植物设置& AI_宇宙榛子炮ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 发射器设置({"stand"});
    射击事件& e = t.射击.front();
    e.重置间隔 = false;
    e.子弹 = {榛子弹(14)};
    t.计时 = 计时规则::无;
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

const ClipList& AI_宇宙榛子炮ai::射击音效(const 射击事件&) const {
  return 重弹(*记录()) ? 音效_攻击2 : 音效_攻击;
}

AI_植物行为::弹药 AI_宇宙榛子炮ai::选择弹药(const 射击事件& e) {
  if (重弹(*记录())) return {&物体_子弹2, &重榛子弹()};
  return AI_直线射手::选择弹药(e);
}

void AI_宇宙榛子炮ai::行动_射击(const 射击事件& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  AI_直线射手::行动_射击(e);
  d->宇宙能量_当前值 = 0;
}

void AI_宇宙榛子炮ai::子弹填充(Data_子弹主属性& B, const 子弹设置&) {
  // Charges multiply the damage; fewer than none heal nobody: the shot carries 0.
  B.攻击_伤害值 = std::max(0.0f, B.攻击_伤害值 * static_cast<float>(std::max(记录()->宇宙能量_当前值, 0)));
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

const 植物设置& AI_焰皇花ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 发射器设置({"stand", "cd", "redy"});
    t.结束事件.clear();
    // Its field is laid by the release, not by a frame event.
    子弹设置 场;
    场.速度 = 0.75f;
    场.生命周期 = 10;
    场.复制行 = false;
    场.高度取模板 = true;  // the field lies at its template's height, raised by nothing
    场.高度 = 0;
    场.伤害形式 = 子弹伤害形式::乘修正;
    场.出生偏移 = {0, 0};
    射击事件 e;
    e.事件 = "";  // never a frame event's name
    e.子弹 = {场};
    t.射击 = {e};
    t.攻击动画 = false;
    t.附加动画 = {{"cd0", {}, 动画要求::循环}, {"redy0", {}, 动画要求::循环}, {"attack0", {}}};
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

void AI_焰皇花ai::行动_状态机附加() {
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
  子弹设置 场 = 植物参数().射击.front().子弹.front();
  const Vec3 here = transform().position();
  const float 朝向 = d->判断_当前方向 == 0 ? 1.0f : d->判断_当前方向;
  场.出生偏移 = {(攻击位置.x - here.x) * 朝向, 攻击位置.y - here.y};
  Data_子弹主属性* B = 发射子弹(物体_子弹, 场);
  子弹 = B ? B->object().ref() : ObjectRef{};
}

namespace {

// Whom the aura burns: anything detectable within its size of its body, of either camp and
// itself included, but the fire race and the underground and flying.
const 目标判定& 灼烧判定() {
  static const 目标判定 t{
      .任意阵营 = true,
      .含自身 = true,
      .碰撞类型 = 碰撞_锤击 | 碰撞类型位(单位_碰撞类型::低空),
      .前方 = 前方判定::无,
      .距离 = 距离度量::平面间隙,
      .尺寸范围 = 1.0f,
      .单精度 = true,
      .行差 = 任意行,
      .附加 = [](const AI_单位行为&, const Data_单位主属性& u) { return !u.种族_火属性; },
  };
  return t;
}

}  // namespace

bool AI_焰皇花ai::判断_目标判断_范围伤害(Data_单位主属性* u) { return 判断_按判定(u, 灼烧判定()); }

void AI_焰皇花ai::行动_灼烧() {
  Data_单位主属性* d = 记录();
  if (攻击间隔2 < 攻击间隔_上限2) 攻击间隔2 += 攻击计时步长();
  if (攻击间隔2 < 攻击间隔_上限2) return;
  攻击间隔2 = 0;
  if (d->判断_行 == 0) return;
  for (Data_单位主属性* u : 收集(灼烧判定(), 搜索行集::本行))
    植物打击(object(), *u, 焰皇花灼烧伤害, {伤害_攻击类型::元素, 伤害_属性类型::火焰, 伤害_弹药类型::范围伤害},
             打击形式::穿透);
}

}  // namespace lb
