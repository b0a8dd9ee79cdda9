/*
 * Displaces units by force and carries a killed unit's soul to a pepper. A static creator
 * instantiates the template and fills in the target, and frame steps drive the effect from then
 * on. The garlic and pulling effects share one protocol: 控制_移出行 takes a unit out of its row list,
 * the steps move it while its row is 0, and 控制_释放 hands it back. Movement and countdowns scale
 * with frame time times game speed, so at speed 0 they stand still.
 */
#include "effects/control_effects.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(TX_大蒜换行)
LB_REGISTER(TX_磁暴红莓电磁)
LB_REGISTER(TX_幽灵辣椒灵魂)

namespace {

float 游戏速度() { return Mannger_游戏管理器::当前游戏速度(); }

float 距离(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

void 控制_移出行(Data_单位主属性& 单位) {
  // Every entry: a stale second one would bring the unit back twice.
  if (auto* gm = Mannger_游戏管理器::get()) gm->单位集_删除(单位.判断_行, &单位, true);
  // Cleared only after the removal, which needs the old row number to find the list.
  单位.判断_行 = 0;
}

void 控制_释放(Data_单位主属性& 单位) {
  // A unit already taken out has row 0 and skips this, so a release works both after 控制_移出行 and on
  // a unit still in its row.
  if (单位.判断_行 != 0) 控制_移出行(单位);
  单位.object().set_layer(层_待注册单位);
}

// ---- lane change ----

void TX_大蒜换行::reflect(TypeBuilder& b) {
  using T = TX_大蒜换行;
  b.field("目标Y", &T::目标Y).field("目标", &T::目标).field("音效_大蒜", &T::音效_大蒜).field("位置", &T::位置);
}

TX_大蒜换行* TX_大蒜换行::创建(World& w, const TemplateRef& 模板, const Data_单位主属性& 大蒜, Data_单位主属性& 单位) {
  if (!模板) return nullptr;
  单位.状态_大蒜 = 0.6f;
  单位.状态_大蒜晕眩 = 1;
  const Vec3 p = 单位.transform().position();
  // Placed in the garlic's column at the biter's height, because on_start looks for neighbouring
  // cells from this position.
  Object* o = w.instantiate(模板.get(), Vec3(大蒜.transform().position().x, p.y, 0));
  auto* fx = o ? o->get<TX_大蒜换行>() : nullptr;
  if (!fx) return nullptr;
  fx->目标 = Ref<Data_单位主属性>(&单位);
  fx->位置 = p.xy();
  return fx;
}

void TX_大蒜换行::on_start() {
  const Vec3 p = transform().position();
  目标Y = p.y;
  // The grid cell of the row above (3 up) and below (2 down), where there is one.
  std::vector<float> 候选;
  for (float dy : {3.0f, -2.0f})
    for (BoxCollider* c : world().physics().overlap_point(Vec2(p.x, p.y + dy)))
      if (c->object().tag() == "地图格子") {
        // The target lies 0.8 below the cell's own y: a cell at y 5 gives 4.2. One cell per
        // direction is enough, so both directions weigh the same in the draw.
        候选.push_back(c->object().transform().position().y - 0.8f);
        break;
      }
  // Without a neighbouring cell 目标Y stays the unit's own height; it is still taken out and
  // released, just without a shift.
  if (!候选.empty()) 目标Y = 候选[static_cast<size_t>(world().random().range(0, static_cast<int>(候选.size())))];
}

void TX_大蒜换行::on_frame() {
  if (object().destroy_pending()) return;
  Data_单位主属性* U = 目标.get();
  if (!U) {
    world().destroy(&object());
    return;
  }
  if (U->状态_大蒜 <= 0) {
    控制_释放(*U);
    world().destroy(&object());
    return;
  }
  const float dt = world().dt(), s = 游戏速度();
  // From 0.6 to 0.3 takes 0.75 s at game speed 1, and the slide then has another 0.75 s, enough
  // for 3.75 units at 5 per second. The release follows in the frame after the countdown reaches
  // 0.
  U->状态_大蒜 -= 0.4f * dt * s;
  if (U->状态_大蒜 > 0.3f) return;

  Transform& t = U->transform();
  // Also the flag that makes this branch run once: both outcomes clear it. A cancelled change
  // leaves the unit in its row until 控制_释放 takes it out next frame.
  if (U->状态_大蒜晕眩 > 0) {
    const Vec3 p = t.position();
    if (p.x != 位置.x || p.y != 位置.y) {
      // Pushed or moved while dazed: the change is off.
      U->状态_大蒜 = 0;
      U->状态_大蒜晕眩 = 0;
    } else {
      输出_随机音效(world(), 音效_大蒜);
      U->状态_大蒜晕眩 = 0;
      控制_移出行(*U);
    }
  }

  // A dead unit stops sliding, but its countdown runs on, so it is still released.
  if (U->生命值_当前值 > 0 && U->状态_大蒜 > 0) {
    const float 步 = 5 * s * dt, 吸附 = 4 * s * dt;
    auto 靠近 = [&](float 方向) {
      t.translate(Vec3(0, 方向 * 步, 0));
      Vec3 p = t.position();
      if (std::fabs(p.y - 目标Y) < 吸附) t.set_position(Vec3(p.x, 目标Y, p.z));
    };
    // Two separate tests, not an else: with a step of 0.1 and a snap range of 0.08, a unit 0.01
    // below the target jumps to 0.09 above, and the second test brings it back within range to
    // snap.
    if (t.position().y < 目标Y) 靠近(1);
    if (t.position().y > 目标Y) 靠近(-1);
  }
}

// ---- pulling field ----

void TX_磁暴红莓电磁::reflect(TypeBuilder& b) {
  骨架特效::reflect(b);
  b.field("Obj", &TX_磁暴红莓电磁::Obj);
}

TX_磁暴红莓电磁* TX_磁暴红莓电磁::创建(World& w, const TemplateRef& 模板, const Data_单位主属性& 红莓,
                                     const std::function<bool(Data_单位主属性*)>& 捕获) {
  if (!模板) return nullptr;
  Object* o = w.instantiate(模板.get(), 红莓.transform().position());
  auto* fx = o ? o->get<TX_磁暴红莓电磁>() : nullptr;
  if (!fx) return nullptr;
  if (auto* gm = Mannger_游戏管理器::get()) {
    const int 行 = 红莓.判断_行;
    const 借用单位表 捕获集 = gm->单位集_收集({行, 行 + 1, 行 - 1}, 捕获);
    fx->Obj.reserve(fx->Obj.size() + 捕获集.size());
    for (Data_单位主属性* d : 捕获集) fx->Obj.push_back(Ref<Data_单位主属性>(d));
  }
  return fx;
}

void TX_磁暴红莓电磁::on_start() {
  启动动画();
  // Each unit once, however the creator filled the list; closed up in place, in order.
  size_t 留 = 0;
  // A list of A, B, A, null closes up to A, B, and each kept unit leaves its row once.
  for (size_t i = 0; i < Obj.size(); ++i) {
    Data_单位主属性* d = Obj[i].get();
    if (!d || std::any_of(Obj.begin(), Obj.begin() + static_cast<std::ptrdiff_t>(留),
                          [&](const Ref<Data_单位主属性>& u) { return u.get() == d; }))
      continue;
    if (留 != i) Obj[留] = Obj[i];
    ++留;
    控制_移出行(*d);
  }
  Obj.resize(留);
  on_frame();
}

void TX_磁暴红莓电磁::on_frame() {
  if (object().destroy_pending()) return;
  const float dt = world().dt(), s = 游戏速度();
  排序(1000);
  // The field's clip, and so its end, follows the game speed.
  if (Armature* arm = 骨架()) arm->set_time_scale(s * 0.75f);

  const Vec3 P = transform().position();
  for (auto& r : Obj) {
    Data_单位主属性* U = r.get();
    if (!U) continue;
    // Written anew each frame, so the hold cannot run out while the field lives; metal-bound units
    // get it too, and only skip the pull.
    U->状态_电磁 = 1;
    if (U->特性_金属绑定物) continue;
    Transform& t = U->transform();
    Vec2 d = direction(t.position().xy(), P.xy());
    t.translate(Vec3(d.x * 10 * s * dt, d.y * 10 * s * dt, 0));
    // A second, vertical pull.
    Vec3 p = t.position();
    const float 竖 = 5 * s * dt;
    if (std::fabs(P.y - p.y) < 竖) t.set_position(Vec3(p.x, P.y, 0));
    else t.translate(Vec3(0, P.y > p.y ? 竖 : -竖, 0));
    // Within one step of the centre the unit is put exactly on it; otherwise it would overshoot
    // and swing from side to side.
    if (距离(t.position().xy(), P.xy()) < 10 * s * dt) t.set_position(P);
  }
}

void TX_磁暴红莓电磁::响应_事件响应(const AnimEvent& e) {
  if (e.name != "DEATH" || object().destroy_pending()) return;
  // The object is only marked for destruction here, so Obj can still be read below; the mark also
  // keeps a second "DEATH" from releasing the units again.
  销毁();
  for (auto& r : Obj) {
    Data_单位主属性* U = r.get();
    if (!U) continue;
    U->状态_电磁 = 0;
    控制_释放(*U);
  }
}

// ---- returning soul ----

void TX_幽灵辣椒灵魂::reflect(TypeBuilder& b) {
  using T = TX_幽灵辣椒灵魂;
  b.field("物体_特效", &T::物体_特效).field("音效_灵魂", &T::音效_灵魂).field("强度", &T::强度).field("speed", &T::speed);
  b.method("行动_帧步骤", &T::行动_帧步骤);
}

TX_幽灵辣椒灵魂* TX_幽灵辣椒灵魂::创建(World& w, const TemplateRef& 模板, Component& 辣椒, const Data_单位主属性& 死者) {
  if (!模板) return nullptr;
  const Vec3 p = 死者.transform().position();
  // The extra 0.5 is taken off again by 参考点 in the flight step, so the soul is steered from the
  // top of the dead unit to the top of the pepper.
  Object* o = w.instantiate(模板.get(), Vec3(p.x, p.y + 死者.判断_高度 + 0.5f, 0));
  auto* soul = o ? o->get<TX_幽灵辣椒灵魂>() : nullptr;
  if (!soul) return nullptr;
  soul->目标 = Ref<Component>(&辣椒);
  soul->强度 = 死者.判断_体型 <= 0 ? 0.5f : 死者.判断_体型 == 1 ? 1.0f : 2.0f;
  // Its strength first: a soul made right at its pepper arrives in this very step.
  soul->行动_帧步骤();
  return soul;
}

void TX_幽灵辣椒灵魂::on_frame() { 行动_帧步骤(); }

void TX_幽灵辣椒灵魂::行动_帧步骤() {
  if (object().destroy_pending()) return;
  Component* pepper = 目标.get();
  if (!pepper) {
    world().destroy(&object());
    return;
  }
  const float dt = world().dt(), s = 游戏速度();
  // From 4 the top speed of 20 is reached after about 1.07 s at game speed 1.
  speed = std::min(speed + 15 * dt * s, 20.0f);

  const Data_单位主属性* rec = pepper->object().get<Data_单位主属性>();
  const Vec3 pp = pepper->transform().position();
  const float 高 = rec ? rec->判断_高度 : 0;
  const Vec2 A{pp.x, pp.y + 高};
  auto 参考点 = [&] {
    Vec3 me = transform().position();
    return Vec2{me.x, me.y - 0.5f};
  };
  Vec2 d = direction(参考点(), A);
  transform().translate(Vec3(d.x * speed * dt * s, d.y * speed * dt * s, 0));
  if (!(距离(参考点(), A) < 0.25f)) return;

  输出_随机音效(world(), 音效_灵魂);
  if (物体_特效) world().instantiate(物体_特效.get(), Vec3(pp.x, pp.y + 高 + 0.5f, 0));
  // Found by field name, so the pepper's type need not be known; without such a field the soul
  // still ends, adding nothing. A store of 9.5 plus 1 is cut to 10.
  if (const FieldInfo* f = pepper->type().field("灵魂")) {
    float 灵魂 = value_as<float>(f->get(*pepper));
    f->set(*pepper, Value(std::min(灵魂 + 强度, 灵魂上限)));
  }
  world().destroy(&object());
}

}  // namespace lb
