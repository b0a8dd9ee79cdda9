#include "projectiles/straight_shot.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/output.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

LB_REGISTER(BAI_直线子弹)
LB_REGISTER(BAI_豌豆射手子弹ai)

const 直线子弹设置& 直线子弹设置::豌豆() {
  static const 直线子弹设置 s{};
  return s;
}

void BAI_直线子弹::reflect(TypeBuilder& b) {
  b.field("Data_主属性", &BAI_直线子弹::Data_主属性)
      .field("音效_攻击", &BAI_直线子弹::音效_攻击)
      .field("命中", &BAI_直线子弹::命中);
  b.method("响应_事件响应", &BAI_直线子弹::响应_事件响应_按名);
}

// ---- helpers ----

Data_子弹主属性* BAI_直线子弹::记录() const { return Data_主属性.get(); }

Armature* BAI_直线子弹::骨架() const {
  if (auto* s = 记录())
    if (auto* a = s->Data_Arm.get()) return a;
  return object().get_in_children<Armature>();
}

float BAI_直线子弹::游戏速度() const { return Mannger_游戏管理器::当前游戏速度(); }

void BAI_直线子弹::播放命中音效() { 输出_随机音效(world(), 音效_攻击); }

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

// ---- start-up and steps ----

void BAI_直线子弹::on_start() {
  if (!Data_主属性)
    if (auto* s = object().get<Data_子弹主属性>()) Data_主属性 = Ref<Data_子弹主属性>(s);
  // The first step sweeps from the record's start position, so the record must have
  // taken it before this step runs.
  if (auto* s = 记录()) s->启动();

  Armature* arm = 骨架();
  if (arm) arm->play(设置().飞行动画, -1);
  行动_物理步骤(world().dt());
  if (arm && !已订阅_) {
    已订阅_ = true;
    arm->add_listener(this, [this](const AnimEvent& e) {
      if (e.kind == AnimEvent::Frame) 响应_事件响应(e);
    });
  }
}

void BAI_直线子弹::on_physics() { 行动_物理步骤(world().fixed_dt()); }

void BAI_直线子弹::行动_物理步骤(float 步长) {
  Data_子弹主属性* S = 记录();
  if (!S) return;
  Armature* arm = 骨架();
  if (arm && &arm->object() != &object()) arm->transform().set_local_position({0, S->判断_高度, 0});

  SortingGroup* g = arm ? arm->object().get<SortingGroup>() : nullptr;
  if (!g) g = object().get_in_children<SortingGroup>();
  if (g) g->sorting_order = static_cast<int>(-100.0f * transform().position().y) + 设置().层偏移;

  if (S->生命值_当前值 > 0) 行动_移动(步长);

  // The box reaches back to where the shot stood at the last step; standing still it
  // shrinks back to its own width.
  if (BoxCollider* box = S->Data_Col.get()) {
    const float x = transform().position().x;
    const float d = std::fabs(x - S->碰撞_碰撞箱上位置);
    box->size = {d + S->碰撞_碰撞箱厚度, box->size.y};
    box->offset = {-d / 2, box->offset.y};
    S->碰撞_碰撞箱上位置 = x;
  }

  if (S->生命值_当前值 <= 0 && !命中) {
    命中 = true;
    行动_死亡开始();
  }
}

void BAI_直线子弹::行动_移动(float 步长) {
  const Data_子弹主属性* S = 记录();
  const float k = S->移动_移动速度 * 步长 * 游戏速度();
  transform().translate(Vec3(S->移动_方向.x * k, S->移动_方向.y * k, 0));
}

void BAI_直线子弹::行动_死亡开始() {
  const 直线子弹设置& s = 设置();
  Armature* arm = 骨架();
  if (s.死亡动画.empty() || !arm) {
    if (!object().destroy_pending()) world().destroy(&object());
    return;
  }
  arm->play(s.死亡动画, -1);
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
  if (!S || S->生命值_当前值 <= 0) return;
  auto* D = other.object().get<Data_单位主属性>();
  if (!D) return;  // tap colliders, other shots, world objects
  if (判断_目标判断(D)) 行动_命中(*D);
  行动_接触后(*D);
}

bool BAI_直线子弹::判断_目标判断(Data_单位主属性* data) {
  const Data_子弹主属性* S = 记录();
  return S && 子弹_目标判断(*S, data, 设置().碰撞集);
}

void BAI_直线子弹::行动_命中(Data_单位主属性& 单位) { 普通命中(单位); }

bool BAI_直线子弹::判断_目标判断_火焰附着(Data_单位主属性* D) {
  const Data_子弹主属性* S = 记录();
  if (!S || !D) return false;
  if (!(D->生命值_当前值 > 0)) return false;
  if (D->判断_阵营 != S->判断_阵营) return false;
  if (D->特性_无法被子弹检测) return false;
  if (D->判断_碰撞类型 != 单位_碰撞类型::地面 && D->判断_碰撞类型 != 单位_碰撞类型::低空) return false;
  return D->特性_点燃豌豆;
}

Object* BAI_直线子弹::转换为(const TemplateRef& 模板) {
  Data_子弹主属性* S = 记录();
  if (!S || !模板) return nullptr;
  Object* o = world().instantiate(模板.get(), transform().position());
  if (!o) return nullptr;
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
  if (!object().destroy_pending()) world().destroy(&object());
  return o;
}

// ---- frame events ----

void BAI_直线子弹::响应_事件响应(const AnimEvent& e) {
  if (e.name == "DEATH" && !object().destroy_pending()) world().destroy(&object());
}

void BAI_直线子弹::响应_事件响应_按名(const std::string& 事件) {
  Armature* arm = 骨架();
  响应_事件响应(AnimEvent{AnimEvent::Frame, 事件, arm ? arm->current() : std::string()});
}

// ---- the pea ----

void BAI_豌豆射手子弹ai::reflect(TypeBuilder& b) {
  BAI_直线子弹::reflect(b);
  b.field("物体_火焰子弹", &BAI_豌豆射手子弹ai::物体_火焰子弹);
}

void BAI_豌豆射手子弹ai::行动_接触后(Data_单位主属性& 单位) {
  const Data_子弹主属性* S = 记录();
  if (S && S->生命值_当前值 > 0 && 物体_火焰子弹 && 判断_目标判断_火焰附着(&单位)) 转换为(物体_火焰子弹);
}

}  // namespace lb
