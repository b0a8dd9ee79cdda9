#include "units/zombies_special/robots.h"

#include "core/unit_record.h"
#include "effects/status_visual.h"
#include "projectiles/projectile_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_Z科技压制者机器人ai)
LB_REGISTER(AI_Z科技悬浮机器人ai)
LB_REGISTER(AI_Z科技护盾机器人ai)

namespace {

constexpr uint32_t 地面与低空 = 碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低空);

// Every state's clip at the skeleton's random pace, 0.8 to 1.2.
void 常速(僵尸设置& z) {
  for (僵尸状态& s : z.状态表) {
    s.随机下 = 0.8f;
    s.随机上 = 1.2f;
  }
}

}  // namespace

// ---- the suppressor robot ----

void AI_Z科技压制者机器人ai::reflect(TypeBuilder& b) {
  反射_机械字段(b, 2, [](TypeBuilder& t) { t.field("物体_子弹", &AI_Z科技压制者机器人ai::物体_子弹); });
}

const 僵尸设置& AI_Z科技压制者机器人ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 机械设置({{0.5f, {{"头部", 1, std::nullopt}}}});
    // It aims along the ground and just above; of the units in reach, the last one of
    // its row's list stays its target.
    z.骨架.僵尸目标.前方 = 僵尸目标选项::前方规则::无余量;
    z.骨架.僵尸目标.最近规则 = false;
    z.骨架.僵尸目标.碰撞类型 = 地面与低空;
    return z;
  }();
  return s;
}

void AI_Z科技压制者机器人ai::射击() {
  Data_单位主属性* d = 记录();
  const Vec3 p = transform().position();
  const float dir = d->判断_当前方向;
  Data_子弹主属性* b = 子弹_创建(world(), 物体_子弹, Vec3(p.x + dir, p.y, p.z));
  if (!b) return;
  const float s = d->属性修正_尺寸;
  b->transform().set_local_rotation(0);
  b->transform().set_local_scale(Vec3(s * dir, s, s));
  b->判断_阵营 = d->判断_阵营;
  b->生命值_当前值 = b->生命值_上限值 = 1;
  b->攻击_伤害值 = d->攻击_伤害值 * d->属性修正_伤害值;
  b->移动_方向 = Vec2(dir, 0);
  b->移动_移动速度 = 子弹速度;
  b->判断_高度 = 子弹高度;
  b->生命周期 = 子弹寿命;
  // It hits by contact: no row.
  b->碰撞_碰撞箱上位置 = b->transform().position().x;
}

void AI_Z科技压制者机器人ai::响应_事件响应(const AnimEvent& e) {
  if (!记录()) return;
  if (e.name == "ATTACK") 射击();
  else AI_机械僵尸行为::响应_事件响应(e);
}

// ---- the hover robot ----

const 僵尸设置& AI_Z科技悬浮机器人ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    using K = 僵尸状态类;
    僵尸设置 z = 机械设置({{0.5f, {{"身体", 1, std::nullopt}}}});
    z.骨架.僵尸目标.前方 = 僵尸目标选项::前方规则::无余量;
    z.骨架.僵尸目标.碰撞类型 = 地面与低空;
    // Broken down, it bleeds out; a restored one breaks down without a sound.
    z.损坏流血 = 30;
    z.损坏声不论恢复 = false;
    僵尸状态 冲 = 僵尸设置::状态("run", K::其他);
    冲.缩放 = 时间缩放规则::行走;
    僵尸状态 冲击 = 僵尸设置::状态("attack_run", K::其他);
    冲击.缩放 = 时间缩放规则::攻击;
    // The machine's table (its "attack" a swing) with the dash and the dash's blow.
    z.状态表.push_back(冲);
    z.状态表.push_back(冲击);
    常速(z);
    return z;
  }();
  return s;
}

void AI_Z科技悬浮机器人ai::行动_换态前() {
  // The pattern turns only a stand or a walk to the attack, and only while it can attack.
  if (记录()->状态机_状态 == "run") 状态改变_攻击();
}

void AI_Z科技悬浮机器人ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标) return;
  const char* 攻 = d->状态机_状态 == "run" ? "attack_run" : "attack";
  if (d->状态机_状态 != 攻) 切换状态(攻, true);
}

void AI_Z科技悬浮机器人ai::状态_行走(const 僵尸状态& s) {
  Data_单位主属性* d = 记录();
  攻击计时();
  if (!d->判断_当前目标 && 攻击就绪()) d->状态机_状态 = "run";
  // It takes a walking step in the frame its dash begins, too.
  AI_机械僵尸行为::状态_行走(s);
}

void AI_Z科技悬浮机器人ai::行动_其他状态(const std::string& 状态) {
  if (状态 != "run") return;
  Data_单位主属性* d = 记录();
  if (d->属性修正_全局速度 * d->属性修正_移动速度 <= 0) {
    // Stopped mid-dash: the charge is lost.
    d->状态机_状态 = "stand";
    d->攻击_间隔 = 0;
  }
  // A dash does not ask whether it may move; only a blow it cannot strike ends it.
  if (d->特征_无法攻击 && d->判断_当前目标) d->状态机_状态 = "stand";
  else 沿行移动(冲刺倍率);
}

void AI_Z科技悬浮机器人ai::打击(float 倍数) {
  Data_单位主属性* d = 记录();
  Data_单位主属性* t = d->判断_当前目标.get();
  if (!t || d->生命值_临界状态 > 1) return;
  d->攻击_间隔 = 0;
  输出::输出_伤害(&object(), &t->object(), d->攻击_伤害值 * d->属性修正_伤害值 * 倍数, 伤害_攻击类型::刺穿,
                  伤害_属性类型::物理, 伤害_弹药类型::常规近战, false);
  播放音效(音效_攻击);
  输出::输出_状态(&t->object(), "受伤", 0.1f);
}

void AI_Z科技悬浮机器人ai::响应_事件响应(const AnimEvent& e) {
  if (!记录()) return;
  if (e.name == "ATTACK") 打击(1);
  else if (e.name == "ATTACK_RUN") 打击(2);
  else AI_机械僵尸行为::响应_事件响应(e);
}

std::vector<动画要求> AI_Z科技悬浮机器人ai::动画需求() const {
  std::vector<动画要求> out = AI_机械僵尸行为::动画需求();
  设动画要求(out, "attack_run0", {"ATTACK_RUN", "ATTACK_END"});
  return out;
}

// ---- the shield robot ----

void AI_Z科技护盾机器人ai::reflect(TypeBuilder& b) {
  反射_机械字段(b, 0, [](TypeBuilder& t) { t.field("物体_护盾", &AI_Z科技护盾机器人ai::物体_护盾); });
}

const 僵尸设置& AI_Z科技护盾机器人ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 机械设置({});
    // No looks and no breakdown: it falls at 0 HP, once.
    z.肢体 = 肢体形式::仅死亡;
    // No swing: its blows repeat with the looping clip while the target lasts.
    z.挥击开始.clear();
    for (僵尸状态& r : z.状态表) r.挥击 = false;
    常速(z);
    return z;
  }();
  return s;
}

void AI_Z科技护盾机器人ai::行动_倒下() {
  播放音效(音效_死亡);
  护盾馈赠();
}

bool AI_Z科技护盾机器人ai::判断_目标判断_亡语(Data_单位主属性* u) {
  const Data_单位主属性* d = 记录();
  if (!d || !u || !(u->生命值_当前值 > 0) || u->判断_阵营 != d->判断_阵营) return false;
  // Interned once: the kind's name is then one pointer test per ally.
  static const ResName 护盾机器人("Z科技护盾机器人");
  if (u->标签 == 护盾机器人 || u->特性_无法被单位检测) return false;
  return 距离(u) - u->判断_厚度 <= 护盾范围 * d->属性修正_尺寸 && u->判断_行 == d->判断_行;
}

void AI_Z科技护盾机器人ai::护盾馈赠() {
  for (Data_单位主属性* u : 本行收集([this](Data_单位主属性* c) { return 判断_目标判断_亡语(c); })) {
    // One visual per ally: one already shielded only has its time renewed.
    if (u->状态_Z护盾 <= 0)
      if (Object* fx = 状态特效_创建(world(), 物体_护盾, *u, 0)) {
        const float k = 0.4f * static_cast<float>(u->判断_体型) + 0.4f;
        fx->transform().set_local_scale(Vec3(k, k, k));
      }
    static const 状态号 Z护盾("Z护盾");
    输出::输出_状态(&u->object(), Z护盾, 护盾时间);
  }
}

void AI_Z科技护盾机器人ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK") {
    播放音效(音效_攻击);
    Data_单位主属性* t = d->判断_当前目标.get();
    if (!t) return;
    输出::输出_状态(&t->object(), "受伤", 0.1f);
    输出::输出_伤害(&object(), &t->object(), d->攻击_伤害值 * d->属性修正_伤害值, 伤害_攻击类型::元素,
                    伤害_属性类型::能量, 伤害_弹药类型::特殊弹药, false);
  } else {
    AI_机械僵尸行为::响应_事件响应(e);
  }
}

std::vector<动画要求> AI_Z科技护盾机器人ai::动画需求() const {
  std::vector<动画要求> out = AI_机械僵尸行为::动画需求();
  for (动画要求& r : out)
    if (r.动画 == "attack0") r.次数 = 动画要求::循环;
  return out;
}

}  // namespace lb
