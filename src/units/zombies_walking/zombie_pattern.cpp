#include "units/zombies_walking/zombie_pattern.h"

#include "core/output.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_僵尸行为)

void AI_僵尸行为::reflect(TypeBuilder& b) { 反射_僵尸字段(b); }

void AI_僵尸行为::反射_僵尸字段(TypeBuilder& b, const std::function<void(TypeBuilder&)>& 附加掉落物,
                                 const std::function<void(TypeBuilder&)>& 附加音效) {
  using Z = AI_僵尸行为;
  b.field("Data_主属性", &AI_单位行为::Data_主属性)
      .field("掉落物_胳膊", &Z::掉落物_胳膊)
      .field("掉落物_头部", &Z::掉落物_头部);
  if (附加掉落物) 附加掉落物(b);
  b.field("音效_攻击", &Z::音效_攻击)
      .field("音效_攻击障碍", &Z::音效_攻击障碍)
      .field("音效_吞噬", &Z::音效_吞噬)
      .field("音效_断肢", &Z::音效_断肢)
      .field("音效_倒地", &Z::音效_倒地);
  if (附加音效) 附加音效(b);
  b.field("状态机_当前动画", &AI_单位行为::状态机_当前动画).field("移动速率", &Z::移动速率);
  // Called by name: the repeating search and the scene's animation bindings.
  b.method("行动_目标集判断", &AI_单位行为::行动_目标集判断);
  b.method("响应_事件响应", &AI_单位行为::响应_事件响应_按名);
}

void AI_僵尸行为::反射_防具受击(TypeBuilder& b) { b.receiver("事件响应_伤害", &AI_僵尸行为::事件响应_伤害); }

const 僵尸设置& AI_僵尸行为::僵尸参数() const {
  static const 僵尸设置 s;
  return s;
}

// ---- state machine ----

僵尸状态类 AI_僵尸行为::状态类别(const std::string& s) const {
  if (s == "stand") return 僵尸状态类::站立;
  if (s == "walk") return 僵尸状态类::行走;
  if (s == "attack") return 僵尸状态类::攻击;
  if (s == "death") return 僵尸状态类::死亡;
  return 僵尸状态类::其他;
}

void AI_僵尸行为::行动_状态机() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  状态机_目标检查();

  const std::string S = d->状态机_状态;
  const 僵尸状态类 k = 状态类别(S);
  if (!d->特征_无法攻击 && (k == 僵尸状态类::站立 || k == 僵尸状态类::行走)) 状态改变_攻击();
  if (!d->特征_无法移动 && k == 僵尸状态类::站立) 状态改变_移动();
  // A zombie that starts to walk stands still until its walk animation sends a gait.
  if (k != 僵尸状态类::行走) 移动速率 = 0;

  const std::string now = d->状态机_状态;
  const bool 有目标 = static_cast<bool>(d->判断_当前目标);
  switch (状态类别(now)) {
    case 僵尸状态类::站立:
    case 僵尸状态类::死亡: break;
    case 僵尸状态类::行走:
      if (d->特征_无法移动 || (d->特征_无法攻击 && 有目标)) d->状态机_状态 = 站立状态(now);
      else 行动_行走(行走倍率(now));
      break;
    case 僵尸状态类::攻击:
      if (d->特征_无法攻击 || !有目标) d->状态机_状态 = 站立状态(now);
      // Headless, it keeps its target and its pose but its bite does nothing.
      else if (d->生命值_临界状态 <= 1) 行动_啃食(啃食倍率(now));
      break;
    case 僵尸状态类::其他: 行动_其他状态(now); break;
  }
}

void AI_僵尸行为::行动_行走(float 倍率) {
  Data_单位主属性* d = 记录();
  float dx = d->判断_当前方向 * d->移动_移动速度 * 移动速率 * d->属性修正_移动速度 * d->属性修正_全局速度 *
             游戏帧时间() * 倍率;
  transform().translate(Vec3(dx, 0, 0));
}

void AI_僵尸行为::行动_啃食(float 倍率) {
  Data_单位主属性* d = 记录();
  Data_单位主属性* t = d->判断_当前目标.get();
  if (!t) return;
  float 伤害 = d->攻击_伤害值 * 游戏帧时间() * d->属性修正_全局速度 * d->属性修正_攻击速度 * d->属性修正_伤害值 * 倍率;
  输出::输出_伤害(&object(), &t->object(), 伤害, 伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::啃食近战,
                  false);
  // Delivery is immediate, so the target's record already shows this bite.
  if (t->生命值_当前值 <= 0) 播放音效(音效_吞噬);
}

// ---- frame events ----

void AI_僵尸行为::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK") {
    // The bite's damage is continuous; the event only sounds and flashes the target.
    Data_单位主属性* t = d->判断_当前目标.get();
    if (!t || d->生命值_临界状态 > 1) return;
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
  for (const 步态事件& g : 僵尸参数().步态)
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
  if (z.有防具()) 行动_防具检测();

  // One after the other, so a single heavy hit passes several stages in one frame.
  const float M = d->生命值_上限值, C = d->生命值_临界值;
  if (d->生命值_临界状态 == 0 && d->生命值_当前值 <= C + (M - C) * z.断臂比例) 行动_断臂();
  if (d->生命值_临界状态 == 1 && d->生命值_当前值 <= C) 行动_断头();
  if (d->生命值_临界状态 == 2) d->生命值_当前值 -= z.流血速度 * 游戏帧时间();
  // Repeated every frame, so no other step can leave "death".
  if (d->生命值_当前值 <= 0) {
    d->状态机_状态 = "death";
    d->生命值_临界状态 = 3;
  }
}

void AI_僵尸行为::行动_断臂() {
  Data_单位主属性* d = 记录();
  const 僵尸设置& z = 僵尸参数();
  切换槽位(z.断臂槽位);
  d->生命值_临界状态 = 1;
  // A restored unit takes its stage silently and sheds nothing; armoured members
  // still sound.
  if (!d->无尽创建 || z.有防具()) 播放音效(音效_断肢);
  if (!d->无尽创建) 掉落(掉落物_胳膊, z.手臂高度);
}

void AI_僵尸行为::行动_断头() {
  Data_单位主属性* d = 记录();
  const 僵尸设置& z = 僵尸参数();
  切换槽位(z.断头槽位);
  d->生命值_临界状态 = 2;
  播放音效(音效_断肢);
  // The armour falls with the head, in the next frame's armour stage.
  if (z.有防具()) d->防具_当前值 = 0;
  if (!d->无尽创建) 掉落(掉落物_头部, z.头部高度);
}

void AI_僵尸行为::行动_防具检测() {
  Data_单位主属性* d = 记录();
  const 僵尸设置& z = 僵尸参数();
  Armature* arm = 骨架();
  auto show = [&](int i) {
    if (arm) arm->set_display_index(z.防具槽, i);
  };
  const float A = d->防具_当前值, Amax = d->防具_上限值;
  if (d->防具_临界状态 == 0 && A <= Amax * z.防具阈值1) {
    show(1);
    d->防具_临界状态 = 1;
  }
  if (d->防具_临界状态 == 1 && A <= Amax * z.防具阈值2) {
    show(2);
    d->防具_临界状态 = 2;
  }
  if (d->防具_临界状态 == 2 && A <= 0) {
    show(-1);
    d->防具_临界状态 = 3;
    防具_脱落();
  }
}

void AI_僵尸行为::防具_脱落() {
  Data_单位主属性* d = 记录();
  播放音效(音效_断肢);
  if (d->无尽创建) return;
  if (const TemplateRef* t = 防具掉落物()) 掉落(*t, 僵尸参数().防具高度);
}

void AI_僵尸行为::切换槽位(const std::vector<槽位显示>& 槽位) {
  Armature* arm = 骨架();
  if (!arm) return;
  for (const 槽位显示& s : 槽位) {
    arm->set_display_index(s.槽, s.显示);
    arm->set_display_controller(s.槽, s.控制器);
  }
}

Data_掉落物主属性* AI_僵尸行为::掉落(const TemplateRef& 模板, float 高度, float X偏移) {
  Data_单位主属性* d = 记录();
  if (!d || !模板) return nullptr;
  Vec3 p = transform().position();
  Object* o = world().instantiate(模板.get(), p);
  if (!o) return nullptr;
  o->transform().set_local_rotation(0);
  auto* drop = o->get<Data_掉落物主属性>();
  if (!drop) return nullptr;
  const float s = d->属性修正_尺寸;
  // A facing left at 0 would flatten the drop; it faces forward like the body.
  const float facing = d->判断_当前方向 == 0 ? 1.0f : d->判断_当前方向;
  if (Object* pic = drop->图像.get()) {
    pic->transform().set_local_scale(Vec3(s * facing, s, s));
    pic->transform().set_local_position(Vec3(X偏移, d->判断_高度 + s * 高度, 0));
  }
  drop->Y落点 = p.y;
  drop->尺寸 = s;
  return drop;
}

// ---- armour hit sounds ----

void AI_僵尸行为::事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, ObjectRef) {
  Data_单位主属性* d = 记录();
  const std::vector<ClipRef>* 声音 = 防具受击音效();
  if (!d || !声音) return;
  bool 可闻 = 弹药类型 == 伤害_弹药类型::常规近战 || 弹药类型 == 伤害_弹药类型::直线弹药 ||
              弹药类型 == 伤害_弹药类型::投掷弹药;
  // The record receives first, so this reads the armour after the hit.
  if (可闻 && d->防具_当前值 > 0) 播放音效(*声音);
}

}  // namespace lb
