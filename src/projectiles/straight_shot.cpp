/*
 * Flies a straight shot and resolves its contacts from the settings its class returns. Each
 * physics step places the picture, moves the shot, sweeps the box and then checks the hits left; a
 * trigger contact tests the unit, applies the table's hit and then calls the after-contact hook.
 * The two paths meet in the record's hit count: contacts lower it, and the next step that finds it
 * at 0 starts the death. Bouncing and igniting shots override hooks on these paths.
 */
#include "projectiles/straight_shot.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "effects/status_visual.h"
#include "platform/armature.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

LB_REGISTER(BAI_直线子弹)
LB_REGISTER(BAI_豌豆射手子弹ai)

const 直线子弹设置& 直线子弹设置::豌豆() {
  static const 直线子弹设置 s{};
  return s;
}

void BAI_直线子弹::reflect(TypeBuilder& b) { 子弹行为::reflect(b); }

const TemplateRef& BAI_直线子弹::状态模板() const {
  // The function returns a reference, so the empty default has to outlive the call.
  static const TemplateRef none;
  return none;
}

const ClipList& BAI_直线子弹::冰冻音效() const {
  static const ClipList none;
  return none;
}

std::vector<所需片段> BAI_直线子弹::所需动画() const {
  const 直线子弹设置& s = 设置();
  std::vector<所需片段> out{{s.飞行动画, {}}};
  // With no death clip there is no "DEATH" event to wait for; the death then destroys the object
  // directly.
  if (!s.死亡动画.empty()) out.push_back({s.死亡动画, {"DEATH"}});
  return out;
}

// ---- start-up and steps ----

void BAI_直线子弹::on_start() {
  // Has to precede the step below, which reads the record and the box it stores.
  启动记录();
  if (Armature* arm = 骨架()) arm->play(设置().飞行动画, -1);
  // The trigger space first sees the shot after its first real step, whose sweep would start
  // where the start-up step left it: let that sweep reach back to where the shot was made, so
  // a shot born inside a unit's box (the zombie eating its shooter) still touches it.
  Data_子弹主属性* S = 记录();
  const float 起点 = S ? S->碰撞_碰撞箱上位置 : 0;
  行动_物理步骤(world().dt());
  if (S) S->碰撞_碰撞箱上位置 = 起点;
  订阅事件();
}

void BAI_直线子弹::on_physics() { 行动_物理步骤(world().fixed_dt()); }

void BAI_直线子弹::行动_物理步骤(float 步长) {
  Data_子弹主属性* S = 记录();
  if (!S) return;
  放置图像(S->判断_高度, 设置().层偏移);
  // A dying shot stays where it is, but the sweep still runs, so its box shrinks back to its own
  // width.
  if (S->生命值_当前值 > 0) 行动_移动(步长);
  扫掠碰撞箱();
  行动_飞行后(步长);
}

void BAI_直线子弹::行动_移动(float 步长) {
  const Data_子弹主属性* S = 记录();
  // Speed 10 with a step of 0.02 s at game speed 2 moves the shot 0.4 along a unit direction.
  const float k = S->移动_移动速度 * 步长 * 游戏速度();
  transform().translate(Vec3(S->移动_方向.x * k, S->移动_方向.y * k, 0));
}

void BAI_直线子弹::行动_飞行后(float) {
  const Data_子弹主属性* S = 记录();
  // The flag lets the death start only once, although the hits stay at 0 in every later step.
  if (S->生命值_当前值 <= 0 && !命中) {
    命中 = true;
    行动_死亡开始();
  }
}

void BAI_直线子弹::行动_死亡开始() { 死亡表现(设置().死亡动画); }

void BAI_直线子弹::死亡表现(const std::string& 动画) {
  const 直线子弹设置& s = 设置();
  Armature* arm = 骨架();
  if (动画.empty() || !arm) {
    销毁();
    return;
  }
  arm->play(动画, -1);
  if (s.死亡时间缩放 >= 0) arm->set_time_scale(s.死亡时间缩放);
  if (s.死亡旋转) {
    // Only the look turns; the game's own rolls stay untouched.
    Transform& t = arm->transform();
    t.set_local_rotation(t.local_rotation() + world().cosmetic_random().range(0.0f, 360.0f));
  }
}

// ---- contacts ----

void BAI_直线子弹::on_trigger_enter(BoxCollider& other) { 行动_接触(other); }

void BAI_直线子弹::行动_接触(BoxCollider& other) {
  Data_子弹主属性* S = 记录();
  // Several colliders can be touched before the next step; once the hits are spent, the remaining
  // contacts do nothing.
  if (!S || S->生命值_当前值 <= 0) return;
  auto* D = other.object().get<Data_单位主属性>();
  if (!D) return;  // tap colliders, other shots, world objects
  if (判断_目标判断(D)) 行动_命中(*D);
  // Runs even when the hit above spent the last hit, so an override has to check the hits left
  // itself.
  行动_接触后(*D);
}

bool BAI_直线子弹::判断_目标判断(Data_单位主属性* data) {
  const Data_子弹主属性* S = 记录();
  return S && 子弹_目标判断(*S, data, 设置().碰撞集);
}

bool BAI_直线子弹::判断_目标判断_范围(Data_单位主属性* data) {
  const Data_子弹主属性* S = 记录();
  return S && 子弹_目标判断(*S, data, 设置().碰撞集);
}

namespace {

bool 防具适用(防具规则 r, const Data_单位主属性& u) {
  switch (r) {
    case 防具规则::无: return false;
    case 防具规则::仅前端: return 子弹_防具优先(u, false);
    case 防具规则::前端或局部: return 子弹_防具优先(u, true);
    case 防具规则::全部: return true;
  }
  return false;
}

}  // namespace

void BAI_直线子弹::行动_命中(Data_单位主属性& U) {
  Data_子弹主属性* S = 记录();
  const 直线子弹设置& s = 设置();
  Object* self = &object();
  Object* o = &U.object();

  if (s.解冻 == 解冻规则::命中前) 子弹_解冻(U);
  // Decided before this hit gives its own status, so the chill it is about to cause does not make
  // it free.
  if (s.花费 == 花费规则::总是 || (s.花费 == 花费规则::未冰冻时 && U.状态_冰冻 <= 0)) S->生命值_当前值 -= 1;

  const bool 挡 = s.阻挡 != 阻挡规则::无 && 子弹_阻挡(U);
  const bool 终于前 = 挡 && s.阻挡 == 阻挡规则::终止于前;
  // Only the hits end here; the damage and flash below still reach the blocking unit.
  if (终于前) {
    // The shot ends here; its step then starts the death from the beginning again.
    S->生命值_当前值 = 0;
    if (Armature* arm = 骨架(); arm && !s.死亡动画.empty()) arm->play(s.死亡动画, -1);
  }

  if (s.直接伤害) {
    输出_防具优先伤害(self, o, S->攻击_伤害值, s.三元组, 防具适用(s.防具, U), s.防具穿透,
                     s.防具三元组 ? &*s.防具三元组 : nullptr, s.防具倍数);
    输出::输出_状态(o, "受伤", 0.1f);
  }
  // A bounce takes the place of the hit sound.
  if (挡 && s.阻挡 == 阻挡规则::弹开) 行动_弹开();
  else if (s.命中音效) 播放命中音效();
  if (s.解冻 == 解冻规则::命中后 && !终于前) 子弹_解冻(U);
  if (挡 && s.阻挡 == 阻挡规则::终止) S->生命值_当前值 = 0;
  if (!(挡 && (s.阻挡 == 阻挡规则::终止 || s.阻挡 == 阻挡规则::不给状态))) 给予状态(U);
  if (!终于前) 溅射();
  // Judged after the damage: with a critical value of 100, a unit brought from 150 to 70 costs no
  // hit and the shot flies on, while one left at 120 costs one.
  if (s.花费 == 花费规则::仍健康时 && U.生命值_当前值 > U.生命值_临界值) S->生命值_当前值 -= 1;
  行动_命中后(U);
}

void BAI_直线子弹::给予状态(Data_单位主属性& U) {
  const 命中状态设置& st = 设置().状态;
  if (st.仅生物 && !U.判断_生物) return;
  const float x = transform().position().x;
  switch (st.规则) {
    case 状态规则::无:
      return;
    case 状态规则::冰冻:
      子弹_冰冻(U, x, 冰冻音效(), st.时间);
      return;
    case 状态规则::冰冻豁免:
      // An exempt unit gets no status at all; the shot's x is part of that test.
      if (!子弹_冰冻豁免(U, x)) 输出::输出_状态(&U.object(), st.状态, st.时间);
      return;
    case 状态规则::特效:
      if (!U.特性_免疫负面效果) 子弹_状态特效(world(), 状态模板(), U, st.状态, st.时间);
      return;
  }
}

void BAI_直线子弹::溅射() {
  Data_子弹主属性* S = 记录();
  const 溅射设置& sp = 设置().溅射;
  if (!(sp.R > 0)) return;
  Object* self = &object();
  // The decay is written back through this pointer into the class's own value, so successive units
  // take 100, 75, then 56.25. A null pointer means every unit takes the record's full damage.
  float* 衰减值 = sp.衰减 ? 溅射伤害值() : nullptr;
  const auto list = 子弹_范围搜索(S->判断_行, transform().position().x, sp.R, sp.三行,
                                  [this](Data_单位主属性* d) { return 判断_目标判断_范围(d); });
  for (Data_单位主属性* u : list) {
    // Ends the whole walk, so units later in the list are spared as well as the blocking one.
    if (sp.阻挡停止 && 子弹_阻挡(*u)) break;
    const float 伤害 = 衰减值 ? *衰减值 : S->攻击_伤害值;
    输出_防具优先伤害(self, &u->object(), 伤害, sp.三元组, 防具适用(sp.防具, *u));
    if (衰减值) *衰减值 *= 0.75f;
    输出::输出_状态(&u->object(), "受伤", 0.1f);
    if (sp.解冻) 子弹_解冻(*u);
  }
}

void BAI_直线子弹::发送伤害(Data_单位主属性& 单位, bool 穿透防具) {
  const Data_子弹主属性* S = 记录();
  const 伤害三元组& t = 设置().三元组;
  输出::输出_伤害(&object(), &单位.object(), S ? S->攻击_伤害值 : 0, t.攻击类型, t.属性类型, t.弹药类型, 穿透防具);
}

void BAI_直线子弹::普通命中(Data_单位主属性& 单位) {
  if (auto* S = 记录()) S->生命值_当前值 -= 1;
  发送伤害(单位);
  输出::输出_状态(&单位.object(), "受伤", 0.1f);
  播放命中音效();
}

bool BAI_直线子弹::判断_目标判断_火焰附着(Data_单位主属性* D) {
  const Data_子弹主属性* S = 记录();
  if (!S || !D) return false;
  if (!(D->生命值_当前值 > 0)) return false;
  if (D->判断_阵营 != S->判断_阵营) return false;
  if (D->特性_无法被子弹检测) return false;
  // Narrower than a shot's own body classes may be: only these two can ignite it.
  if (D->判断_碰撞类型 != 单位_碰撞类型::地面 && D->判断_碰撞类型 != 单位_碰撞类型::低空) return false;
  return D->特性_点燃豌豆;
}

Object* BAI_直线子弹::转换为(const TemplateRef& 模板) {
  Data_子弹主属性* S = 记录();
  if (!S || !模板) return nullptr;
  Object* o = world().instantiate(模板.get(), transform().position());
  if (!o) return nullptr;
  // Lifetime, target and height speed are not handed over; the new shot keeps its template's
  // values.
  if (auto* N = o->get<Data_子弹主属性>()) {
    N->攻击_伤害值 = S->攻击_伤害值;
    N->判断_阵营 = S->判断_阵营;
    N->判断_行 = S->判断_行;
    N->生命值_上限值 = S->生命值_上限值;
    N->生命值_当前值 = S->生命值_当前值;
    N->移动_方向 = S->移动_方向;
    N->移动_移动速度 = S->移动_移动速度;
    N->判断_高度 = S->判断_高度;
    N->碰撞_碰撞箱上位置 = S->碰撞_碰撞箱上位置;
  }
  o->transform().set_local_scale(transform().local_scale());
  // Gone with no death of its own: the physics steps left in this frame must not
  // start one on it.
  S->生命值_当前值 = 0;
  命中 = true;
  销毁();
  return o;
}

void 可弹开子弹::reflect(TypeBuilder& b) {
  BAI_直线子弹::reflect(b);
  b.field("弹开", &可弹开子弹::弹开);
}

void 可弹开子弹::行动_弹开() {
  弹开 = true;
  // With no hits left, the next step calls the death start below, which sees the bounce flag and
  // leaves out the normal death clip.
  记录()->生命值_当前值 = 0;
  if (设置().弹开即播)
    if (Armature* arm = 骨架()) arm->play(设置().弹开动画, -1);
}

void 可弹开子弹::行动_死亡开始() {
  if (!弹开) return BAI_直线子弹::行动_死亡开始();
  // A bounce played at once runs on to its "DEATH".
  if (!设置().弹开即播) 死亡表现(设置().弹开动画);
}

std::vector<所需片段> 可弹开子弹::所需动画() const {
  std::vector<所需片段> out = BAI_直线子弹::所需动画();
  // Listed even when it is the same clip as the death, since either can be the one that has to
  // send "DEATH".
  out.push_back({设置().弹开动画, {"DEATH"}});
  return out;
}

// ---- shots that catch fire ----

void 可点燃子弹::reflect(TypeBuilder& b) {
  BAI_直线子弹::reflect(b);
  b.field("物体_火焰子弹", &可点燃子弹::物体_火焰子弹);
}

void 可点燃子弹::行动_接触后(Data_单位主属性& 单位) {
  const Data_子弹主属性* S = 记录();
  // A replaced shot has 0 hits, so touching a second igniting ally before it is gone makes no
  // second fire shot.
  if (S && S->生命值_当前值 > 0 && 物体_火焰子弹 && 判断_目标判断_火焰附着(&单位)) 转换为(物体_火焰子弹);
}

}  // namespace lb
