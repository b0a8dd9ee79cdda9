#include "units/zombies_special/fortress.h"

#include "core/camera_manager.h"
#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_Z科技堡垒机器人ai)
LB_REGISTER(AI_Z科技堡垒机器人护盾ai)

// ---- the fortress ----

void AI_Z科技堡垒机器人ai::reflect(TypeBuilder& b) {
  using Z = AI_Z科技堡垒机器人ai;
  反射_机械字段(
      b, 6, [](TypeBuilder& t) { t.field("物体_子弹", &Z::物体_子弹).field("物体_护盾", &Z::物体_护盾); },
      [](TypeBuilder& t) { t.field("音效_脚步", &Z::音效_脚步).field("护盾", &Z::护盾); });
  b.field("移动速率", &AI_僵尸行为::移动速率);
}

const 僵尸设置& AI_Z科技堡垒机器人ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 机械设置({{0.66f, {{"头部", 1, std::nullopt}, {"身体", 1, std::nullopt}}},
                            {0.33f, {{"头部", 2, std::nullopt}, {"身体", 2, std::nullopt}}}});
    z.骨架.僵尸目标.前方 = 僵尸目标选项::前方规则::无余量;
    // The heavy gait: a short shuffle and a long stride.
    z.步态 = {{"WALK0", 0.2f}, {"WALK1", 1}};
    return z;
  }();
  return s;
}

void AI_Z科技堡垒机器人ai::创建附加() {
  Data_单位主属性* d = 记录();
  Data_单位主属性* u = 召唤单位(物体_护盾, transform().position());
  if (!u) return;
  u->判断_高度 = d->判断_高度;
  护盾 = Ref<Data_单位主属性>(u);
}

void AI_Z科技堡垒机器人ai::护盾跟随() {
  Data_单位主属性* u = 护盾.get();
  if (!u) return;
  const Data_单位主属性* d = 记录();
  u->属性修正_尺寸 = d->属性修正_尺寸;
  u->判断_前进方向 = d->判断_前进方向;
  u->设置阵营(d->判断_阵营);
  u->判断_高度 = d->判断_高度;
  u->transform().set_position(transform().position());
}

void AI_Z科技堡垒机器人ai::行动_状态机() {
  AI_机械僵尸行为::行动_状态机();
  护盾跟随();
}

void AI_Z科技堡垒机器人ai::行动_损坏() {
  // It removes itself in its next frame.
  if (Data_单位主属性* u = 护盾.get()) u->生命值_当前值 = 0;
  AI_机械僵尸行为::行动_损坏();
}

std::vector<AI_机械僵尸行为::碎片> AI_Z科技堡垒机器人ai::碎片表() const {
  using Z = AI_机械僵尸行为;
  return {{&Z::掉落物_碎片1, 0, 1.4f},     {&Z::掉落物_碎片2, 0, 1.8f},    {&Z::掉落物_碎片3, -0.6f, 1.4f},
          {&Z::掉落物_碎片4, -0.6f, 1.8f}, {&Z::掉落物_碎片5, 0.6f, 1.4f}, {&Z::掉落物_碎片6, 0.6f, 1.8f}};
}

bool AI_Z科技堡垒机器人ai::判断_目标判断_范围(Data_单位主属性* u) {
  const Data_单位主属性* d = 记录();
  const Data_单位主属性* t = d ? d->判断_当前目标.get() : nullptr;
  if (!t || u == t || !判断_共同条件(u, 常规可攻击碰撞类型)) return false;
  return distance2d(t->transform().position(), u->transform().position()) - u->判断_厚度 <= 溅射范围 &&
         u->判断_行 == d->判断_行;
}

void AI_Z科技堡垒机器人ai::打击() {
  Data_单位主属性* d = 记录();
  Data_单位主属性* t = d->判断_当前目标.get();
  if (!t) return;
  播放音效(音效_攻击);
  const float 伤害 = d->攻击_伤害值 * d->属性修正_伤害值;
  输出::输出_伤害(&object(), &t->object(), 伤害, 伤害_攻击类型::爆炸, 伤害_属性类型::能量, 伤害_弹药类型::特殊弹药,
                  t->防具_特性_仅前端保护);
  输出::输出_状态(&t->object(), "受伤", 0.1f);
  const Vec3 q = t->transform().position();
  if (Object* fx = 创建特效于(物体_子弹, Vec3(q.x, q.y + t->判断_身高 + 0.5f + t->判断_高度, q.z)))
    fx->transform().set_local_rotation(world().random().range(0.0f, 360.0f));
  // Around the target, which stays the target for the rest of the frame even if the blow killed it.
  for (Data_单位主属性* u : 本行收集([this](Data_单位主属性* c) { return 判断_目标判断_范围(c); })) {
    输出::输出_伤害(&object(), &u->object(), 伤害 * 溅射比例, 伤害_攻击类型::爆炸, 伤害_属性类型::能量,
                    伤害_弹药类型::范围伤害, u->防具_特性_仅前端保护);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
  }
}

void AI_Z科技堡垒机器人ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK") {
    打击();
  } else if (e.name == "ATTACK_WB") {
    // The target is gone before the blow lands: the swing is abandoned.
    if (!d->判断_当前目标 && 状态类别(d->状态机_状态) != 僵尸状态类::死亡) d->状态机_状态 = "stand";
  } else if (e.name == "B") {
    if (auto* cam = Mannger_镜头管理器::get()) cam->震动(脚步震动);
    播放音效(音效_脚步);
  } else {
    AI_机械僵尸行为::响应_事件响应(e);
  }
}

std::vector<动画要求> AI_Z科技堡垒机器人ai::动画需求() const {
  std::vector<动画要求> out = AI_机械僵尸行为::动画需求();
  for (动画要求& r : out) {
    if (r.动画 == "attack0") r.事件 = {"ATTACK", "ATTACK_SOUND", "ATTACK_WB", "ATTACK_END"};
    if (r.动画 == "walk0") r.事件 = {"WALK0", "WALK1", "B"};
  }
  return out;
}

void AI_Z科技堡垒机器人ai::on_destroy() {
  if (world().unloading()) return;
  if (Data_单位主属性* u = 护盾.get())
    if (!u->object().destroy_pending()) world().destroy(&u->object());
}

// ---- its shield unit ----

const 单位行为设置& AI_Z科技堡垒机器人护盾ai::设置() const {
  static const 单位行为设置 s = [] {
    单位行为设置 v = 单位行为设置::被动();
    v.朝向跟随前进方向 = true;
    v.监听帧事件 = false;
    // It draws over the units of its row, its fortress included.
    v.层偏移 = 1000;
    return v;
  }();
  return s;
}

void AI_Z科技堡垒机器人护盾ai::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  // The endless save keeps every unit, this one too; its fortress, restored beside it,
  // brings a shield of its own, so this one leaves rather than stand there unheld.
  if (d->无尽创建) {
    if (!object().destroy_pending()) world().destroy(&object());
    return;
  }
  if (d->生命值_临界状态 == 0 && d->生命值_当前值 <= d->生命值_临界值 + (d->生命值_上限值 - d->生命值_临界值) * 0.5f) {
    切换槽位({{"护盾", 1, std::nullopt}});
    d->生命值_临界状态 = 1;
  }
  // Gone at once, without a fall.
  AI_单位行为::行动_生命值检测();
}

std::optional<float> AI_Z科技堡垒机器人护盾ai::状态时间缩放值(const std::string& 状态) {
  if (状态 == "hd") return 1.0f;
  return std::nullopt;
}

std::vector<动画要求> AI_Z科技堡垒机器人护盾ai::动画需求() const { return {{"hd0", {}, 动画要求::循环}}; }

}  // namespace lb
