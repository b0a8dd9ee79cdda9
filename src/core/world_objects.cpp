#include "core/world_objects.h"

#include <algorithm>

#include "core/battle_link.h"
#include "core/game_manager.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Data_失败底线)
LB_REGISTER(Data_水路判断)
LB_REGISTER(Wj_割草机)
LB_REGISTER(Wj_边界)
LB_REGISTER(Data_掉落物主属性)

namespace {

// Only a unit that still stands counts: dying units (at or below critical HP) pass.
bool 健康(const Data_单位主属性& d) { return d.生命值_当前值 > d.生命值_临界值; }

}  // namespace

bool 判断_水路(World& w, Vec2 点) {
  // Asked at every landing of every drop: the tag's string is made once.
  static const std::string 标签(标签_水路);
  return w.physics().tagged_at_point(点, 标签);
}

void 生成水花(World& w, Vec3 位置, float 尺寸) {
  auto* m = Mannger_游戏管理器::get();
  if (!m) return;
  输出_随机音效(w, m->音效_水花);
  if (!m->特效_水花) return;
  if (Object* fx = w.instantiate(m->特效_水花.get(), Vec3(位置.x, 位置.y - 0.25f, 位置.z)))
    fx->transform().set_local_scale(Vec3(0.6f * 尺寸, 0.6f * 尺寸, 0));
}

// ---- failure line ----

void Data_失败底线::reflect(TypeBuilder&) {}

void Data_失败底线::on_trigger_enter(BoxCollider& other) {
  // The defeat sets the game speed to 0, so every later entry is ignored here.
  if (Mannger_游戏管理器::当前游戏速度() <= 0) return;
  auto* d = other.object().get<Data_单位主属性>();
  if (!d || d->判断_阵营 != 2 || !健康(*d)) return;
  战斗接口& ui = 战斗接口::当前();
  ui.设置游戏结束(true);
  ui.僵尸到达底线();
}

// ---- water row ----

void Data_水路判断::reflect(TypeBuilder&) {}

// The record counts the areas it overlaps, so stepping from one water row into the
// next never reads as dry land in between.
void Data_水路判断::on_trigger_enter(BoxCollider& other) {
  if (auto* d = other.object().get<Data_单位主属性>()) d->水域_进入();
}

void Data_水路判断::on_trigger_exit(BoxCollider& other) {
  if (auto* d = other.object().get<Data_单位主属性>()) d->水域_离开();
}

// ---- lawnmower ----

void Wj_割草机::reflect(TypeBuilder& b) {
  b.field("音效_攻击", &Wj_割草机::音效_攻击)
      .field("Data_Arm", &Wj_割草机::Data_Arm)
      .field("启动", &Wj_割草机::启动)
      .field("阵营", &Wj_割草机::阵营)
      .field("速度", &Wj_割草机::速度);
}

void Wj_割草机::on_start() {
  if (auto* arm = Data_Arm.get()) arm->play("stand0");
}

void Wj_割草机::on_frame() {
  if (已沉没_) return;
  World& w = world();
  Transform& t = transform();
  if (auto* arm = Data_Arm.get())
    if (auto* g = arm->object().get<SortingGroup>()) g->sorting_order = static_cast<int>(-100.0f * t.position().y) + 100;

  float 游戏dt = w.dt() * Mannger_游戏管理器::当前游戏速度();
  if (启动) {
    速度 += (最高速度 - 速度) * std::clamp(6.0f * 游戏dt, 0.0f, 1.0f);
    // A mower mirrored in x drives the other way.
    t.translate(Vec3(t.local_scale().x * 速度 * 游戏dt, 0, 0));
  }

  Vec3 p = t.position();
  if (判断_水路(w, p.xy())) {
    已沉没_ = true;
    生成水花(w, p, 1.0f);
    w.destroy(&object());
  }
}

void Wj_割草机::on_trigger_enter(BoxCollider& other) {
  if (已沉没_) return;
  auto* d = other.object().get<Data_单位主属性>();
  if (!d || d->判断_阵营 == 阵营 || !健康(*d) || !d->判断_移动型单位 || d->判断_Boss) return;
  d->生命值_当前值 = 0;
  // Every kill slows it down; it picks up speed again toward 6.
  速度 = 1;
  if (启动) return;
  启动 = true;
  if (auto* arm = Data_Arm.get()) arm->play("walk0");
  输出_随机音效(world(), 音效_攻击);
}

// ---- field boundary ----

void Wj_边界::reflect(TypeBuilder&) {}

void Wj_边界::on_trigger_enter(BoxCollider& other) { world().destroy(&other.object()); }

// ---- falling debris ----

void Data_掉落物主属性::reflect(TypeBuilder& b) { 弹跳物体::reflect(b); }

void Data_掉落物主属性::on_start() {
  Random& r = world().random();
  Y速度 = r.range(3.0f, 5.0f);
  X速度 = r.range(-4.0f, 4.0f);
  float 方向 = r.range(-1.0f, 1.0f);
  R速度 = static_cast<float>(方向 > 0 ? r.range(200, 400) : r.range(-400, -200));
}

void Data_掉落物主属性::on_frame() { 弹跳_步骤(*this, 弹跳设置{}); }

SpriteRenderer* Data_掉落物主属性::精灵找回(Object& pic) const {
  精灵_ = pic.get_in_children<SpriteRenderer>();
  精灵槽_ = 图像.slot();
  精灵代_ = 图像.generation();
  精灵版本_ = pic.subtree_version();
  return 精灵_;
}

void Data_掉落物主属性::弹跳_排序(int 顺序) {
  if (SpriteRenderer* s = 精灵()) s->sorting_order = 顺序;
}

void Data_掉落物主属性::弹跳_透明度(float a) {
  if (SpriteRenderer* s = 精灵()) s->color = Color(1, 1, 1, a);
}

bool Data_掉落物主属性::弹跳_落地(Vec3 p) {
  if (!判断_水路(world(), p.xy())) return false;
  生成水花(world(), p, 尺寸);
  return true;
}

}  // namespace lb
