/*
 * Turns events on the giants' clips into smashes, footsteps and falls. "ATTACK" runs 砸击, which
 * calls the virtual 砸地 for the impact, then hits the held target and the units that 判断_目标判断_范围
 * accepts around it. The variants keep that flow and replace steps of it: the crush test, the
 * impact, the footstep, the fall, or the settings they are built from. Scene objects such as the
 * game manager and the templates are looked up at the moment of use, and a null one skips the step
 * that needs it.
 */
#include "units/zombies_walking/giants.h"

#include "core/camera_manager.h"
#include "core/unit_record.h"
#include "projectiles/projectile_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_普通巨尸ai)
LB_REGISTER(AI_橄榄球巨尸ai)
LB_REGISTER(AI_深海巨尸ai)

constexpr uint32_t 巨尸可攻击碰撞类型 = 常规可攻击碰撞类型 | 碰撞类型位(单位_碰撞类型::伏地);

// ---- the pattern of the giants ----

void AI_普通巨尸ai::反射_巨尸字段(TypeBuilder& b, const std::function<void(TypeBuilder&)>& 前置,
                                   const std::function<void(TypeBuilder&)>& 掉落物,
                                   const std::function<void(TypeBuilder&)>& 碾碎后,
                                   const std::function<void(TypeBuilder&)>& 脚步后) {
  using Z = AI_普通巨尸ai;
  b.field("Data_主属性", &AI_单位行为::Data_主属性);
  // The hooks default to empty functions, and calling an empty std::function throws, so each is
  // tested first. Their place in the chain fixes where a variant's own fields land among the
  // shared ones.
  if (前置) 前置(b);
  b.field("掉落物_头部", &Z::掉落物_头部);
  if (掉落物) 掉落物(b);
  b.field("音效_攻击", &Z::音效_攻击).field("音效_咆哮", &Z::音效_咆哮).field("音效_碾碎", &Z::音效_碾碎);
  if (碾碎后) 碾碎后(b);
  b.field("音效_断肢", &Z::音效_断肢).field("音效_倒地", &Z::音效_倒地).field("音效_脚步", &Z::音效_脚步);
  if (脚步后) 脚步后(b);
  b.field("状态机_当前动画", &AI_单位行为::状态机_当前动画).field("移动速率", &Z::移动速率);
  反射_调用(b);
}

void AI_普通巨尸ai::reflect(TypeBuilder& b) { 反射_巨尸字段(b); }

// Returns a fresh value on each call, so a variant can alter its copy without changing the plain
// giant's settings.
僵尸设置 AI_普通巨尸ai::巨尸设置() {
  僵尸设置 z;
  z.骨架.可攻击碰撞类型 = 巨尸可攻击碰撞类型;
  z.肢体 = 肢体形式::血段头部;
  z.断头槽位 = {{"头部", -1, "null"}, {"嘴", -1, "null"}};
  z.头部X = 0.75f;
  z.头部高度 = 3.4f;
  z.流血速度 = 60;
  z.啃食阶段上限 = 2;
  z.步态 = {{"WALK0", 0}, {"WALK1", 1}, {"WALK2", 0.5f}};
  // No bite: a smash on each swing, which lasts to its end even when the target is gone.
  z.挥击攻击();
  return z;
}

const 僵尸设置& AI_普通巨尸ai::僵尸参数() const {
  // Built on the first call and then shared by the instances, so nothing that belongs to one unit
  // may go in here.
  static const 僵尸设置 s = 巨尸设置();
  return s;
}

void AI_普通巨尸ai::行动_挥击开始() { 播放音效(音效_咆哮); }

bool AI_普通巨尸ai::免碾压(const Data_单位主属性& u) const {
  return u.特性_免疫碾压秒杀 || u.状态_免疫碾压秒杀;
}

// The target itself is refused because 砸击 has already hit it. The radius is half the attack range
// times the giant's size, and the unit's thickness counts in its favour: with range 2 and size 1
// the limit is 1, so a unit 1.25 away with thickness 0.3 gives 0.95 and is caught.
bool AI_普通巨尸ai::判断_目标判断_范围(Data_单位主属性* u) {
  const Data_单位主属性* S = 记录();
  const Data_单位主属性* T = S->判断_当前目标.get();
  if (!T || !u || u == T) return false;
  if (!判断_共同条件(u) || !u->判断_占据格子) return false;
  float reach = distance2d(T->transform().position(), u->transform().position()) - u->判断_厚度;
  if (reach > S->攻击_范围 * 0.5f * S->属性修正_尺寸) return false;
  return u->判断_行 == S->判断_行;
}

void AI_普通巨尸ai::砸地() {
  Mannger_镜头管理器::震动当前(0.2f);
  播放音效(音效_攻击);
}

void AI_普通巨尸ai::脚步() {
  Mannger_镜头管理器::震动当前(0.075f);
  播放音效(音效_脚步);
}

void AI_普通巨尸ai::倒地() {
  Mannger_镜头管理器::震动当前(0.2f);
  播放音效(音效_倒地);
}

void AI_普通巨尸ai::砸击() {
  Data_单位主属性* d = 记录();
  // Comes before the target test, so a swing whose target is gone still shakes the ground and, for
  // the deep-sea giant in water, still sends its wave.
  砸地();
  Data_单位主属性* t = d->判断_当前目标.get();
  if (!t) return;
  const float 伤害 = d->攻击_伤害值 * d->属性修正_伤害值;
  // A crushed target also takes the normal damage, as area damage. One that is immune or occupies
  // no cell takes the same amount as an ordinary melee hit.
  if (t->判断_占据格子 && !免碾压(*t)) {
    碾压(*t);
    输出::输出_伤害(&object(), &t->object(), 伤害, 伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::范围伤害,
                    false);
    播放音效(音效_碾碎);
  } else {
    输出::输出_伤害(&object(), &t->object(), 伤害, 伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::常规近战,
                    false);
  }
  输出::输出_状态(&t->object(), "受伤", 0.1f);
  auto* gm = Mannger_游戏管理器::get();
  if (!gm) return;
  // Gathered before the first hit, so units that the hits add change nothing.
  for (Data_单位主属性* u : gm->单位集_收集({d->判断_行})) {
    // This reads the held target anew for every unit, so the remaining units are passed over if
    // the target becomes null during the loop.
    if (!判断_目标判断_范围(u)) continue;
    if (!免碾压(*u)) {
      播放音效(音效_碾碎);
      碾压(*u);
    }
    输出::输出_伤害(&object(), &u->object(), 伤害, 伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::范围伤害,
                    false);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
  }
}

void AI_普通巨尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK") {
    // A giant that has lost its head finishes the swing without hitting anything.
    if (有头()) 砸击();
  } else if (e.name == "B") {
    脚步();
  } else if (e.name == "DEATH_SOUND") {
    倒地();
  } else if (e.name == "DEATH") {
    // Goes straight to the base unit's handler and bypasses the walker's.
    AI_单位行为::响应_事件响应(e);
  } else {
    AI_僵尸行为::响应_事件响应(e);  // the swing's end and the gait events
  }
}

// ---- football giant ----

void AI_橄榄球巨尸ai::reflect(TypeBuilder& b) {
  using Z = AI_橄榄球巨尸ai;
  // The empty braces hold the places of unused hooks: the helmet debris follows the head, and the
  // helmet sound follows the footsteps.
  反射_巨尸字段(
      b, {}, [](TypeBuilder& t) { t.field("掉落物_头盔", &Z::掉落物_头盔); }, {},
      [](TypeBuilder& t) { t.field("音效_头盔", &Z::音效_头盔); });
  反射_防具受击(b);
}

const 僵尸设置& AI_橄榄球巨尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 巨尸设置();
    z.防具阶段表 = 僵尸设置::三段防具("头盔");
    z.防具高度 = 3.8f;
    z.断头卸甲 = true;
    // The walk entry is found by name, so this does not depend on the order of the state table.
    // Its random bounds become 0.7 and 0.9.
    for (僵尸状态& st : z.状态表)
      if (st.名 == "walk") {
        st.随机下 = 0.7f;
        st.随机上 = 0.9f;
      }
    return z;
  }();
  return s;
}

void AI_橄榄球巨尸ai::防具_阶段到达(int 阶段, const 防具阶段&) {
  Data_单位主属性* d = 记录();
  // Stage 3 is the helmet's loss; the two before it merely change its look. A unit with 无尽创建 set
  // gets no rage.
  if (阶段 == 3 && !d->无尽创建) d->状态_橄榄球巨尸狂暴 = 10;
}

// ---- deep-sea giant ----

void AI_深海巨尸ai::reflect(TypeBuilder& b) {
  using Z = AI_深海巨尸ai;
  反射_巨尸字段(
      b, [](TypeBuilder& t) { t.field("物体_子弹", &Z::物体_子弹); }, {},
      [](TypeBuilder& t) { t.field("音效_水花", &Z::音效_水花); });
}

bool AI_深海巨尸ai::免碾压(const Data_单位主属性& u) const { return u.特性_免疫碾压秒杀; }

bool AI_深海巨尸ai::在水中() const { return 记录()->判断_在水中; }

void AI_深海巨尸ai::水花(float dx, float 尺寸) {
  auto* gm = Mannger_游戏管理器::get();
  if (!gm || !gm->特效_水花) return;
  Vec3 p = transform().position();
  if (Object* o = world().instantiate(gm->特效_水花.get(), Vec3(p.x + dx, p.y - 0.25f, p.z)))
    o->transform().set_local_scale(Vec3(尺寸, 尺寸, 0));
}

void AI_深海巨尸ai::砸地() {
  if (!在水中()) return AI_普通巨尸ai::砸地();
  Data_单位主属性* d = 记录();
  const float s = d->属性修正_尺寸, dir = d->判断_当前方向;
  Vec3 p = transform().position();
  if (物体_子弹) {
    if (Object* o = world().instantiate(物体_子弹.get(), Vec3(p.x + dir, p.y, p.z))) {
      // The facing multiplies x alone, which mirrors the shot: size 1.25 facing -1 gives (-1.25,
      // 1.25, 1.25).
      o->transform().set_local_scale(Vec3(s * dir, s, s));
      if (auto* b = o->get<Data_子弹主属性>()) {
        // The wave carries a fifth of the smash damage: 1000 with a modifier of 1.5 gives 300.
        b->攻击_伤害值 = d->攻击_伤害值 * 0.2f * d->属性修正_伤害值;
        b->生命值_上限值 = b->生命值_当前值 = 1;
        b->判断_阵营 = d->判断_阵营;
        b->判断_行 = d->判断_行;
        b->移动_方向 = Vec2(dir, 0);
        b->移动_移动速度 = 9;
        b->判断_高度 = 0;
        b->生命周期 = 1;
        // Read back from the placed shot, so it starts one step ahead of the giant and not at its
        // centre.
        b->碰撞_碰撞箱上位置 = o->transform().position().x;
      }
    }
  }
  // Sound and splash follow even when no shot could be made.
  播放音效(音效_水花);
  水花(1.5f * dir, s);
}

void AI_深海巨尸ai::脚步() {
  if (!在水中()) return AI_普通巨尸ai::脚步();
  播放音效(音效_水花);
  水花(0.25f * 记录()->判断_当前方向, 0.75f * 记录()->属性修正_尺寸);
}

void AI_深海巨尸ai::倒地() {
  if (!在水中()) return AI_普通巨尸ai::倒地();
  播放音效(音效_水花);
  auto* gm = Mannger_游戏管理器::get();
  // Without a splash it sinks the slow way: its death clip ends with "DEATH".
  if (!gm || !gm->特效_水花) return;
  水花(0, 1.5f * 记录()->属性修正_尺寸);
  // The giant goes at once and does not wait for "DEATH". The test keeps a repeated event from
  // destroying it twice.
  if (!object().destroy_pending()) world().destroy(&object());
}

}  // namespace lb
