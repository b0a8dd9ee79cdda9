#include "units/zombies_special/pole_vaulter.h"

#include "core/unit_record.h"

namespace lb {

LB_REGISTER(AI_撑杆僵尸ai)

namespace {
const 僵尸目标选项& 撑杆选项() {
  static const 僵尸目标选项 o = [] {
    僵尸目标选项 v;
    v.前方 = 僵尸目标选项::前方规则::无余量;
    v.最近规则 = false;
    v.范围倍率 = 1.5f;
    v.碰撞类型 = 碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低矮);
    return v;
  }();
  return o;
}
}  // namespace

void AI_撑杆僵尸ai::reflect(TypeBuilder& b) {
  反射_僵尸字段(b, {}, [](TypeBuilder& t) { t.field("音效_撑杆跳", &AI_撑杆僵尸ai::音效_撑杆跳); });
  b.field("撑杆模式", &AI_撑杆僵尸ai::撑杆模式);
}

const 僵尸设置& AI_撑杆僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 特殊僵尸设置(步态表::无四, 1.05f, 2.8f);
    using K = 僵尸状态类;
    僵尸状态 ty = 僵尸设置::自有状态("ty", 时间缩放规则::行走);
    ty.倍率 = 10;  // the vault at ten times the walk
    ty.保留步态 = true;  // the run's stride carries into the vault
    z.状态表 = {僵尸设置::状态("stand", K::站立),
                僵尸设置::状态("walk", K::行走, 3),  // the run
                ty,
                僵尸设置::状态("stand_ty", K::站立),
                僵尸设置::状态("walk_ty", K::行走, 1, "stand_ty"),
                僵尸设置::状态("attack_ty", K::攻击, 1, "stand_ty"),
                僵尸设置::状态("death", K::死亡)};
    return z;
  }();
  return s;
}

bool AI_撑杆僵尸ai::判断_目标判断_撑杆模式(Data_单位主属性* d) { return 判断_僵尸目标(d, 撑杆选项()); }

void AI_撑杆僵尸ai::行动_目标集判断() {
  if (!撑杆模式) {
    AI_特殊僵尸行为::行动_目标集判断();
    return;
  }
  // The zombie test refuses its own camp and the dead, so the walk may step over them.
  搜索目标([this](Data_单位主属性* d) { return 判断_目标判断_撑杆模式(d); }, true, true);
}

void AI_撑杆僵尸ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标) return;
  if (撑杆模式) {
    d->状态机_状态 = "ty";
    d->判断_碰撞类型 = 单位_碰撞类型::飞行;
  } else {
    d->状态机_状态 = "attack_ty";
  }
}

void AI_撑杆僵尸ai::状态改变_移动() {
  Data_单位主属性* d = 记录();
  if (d && !d->判断_当前目标) d->状态机_状态 = 撑杆模式 ? "walk" : "walk_ty";
}

void AI_撑杆僵尸ai::状态_行走(const 僵尸状态& s) {
  Data_单位主属性* d = 记录();
  if (s.名 != "walk") {
    AI_特殊僵尸行为::状态_行走(s);
    return;
  }
  // The run: it gives up the pole past the far base line, the pole still shown.
  if (已过远底线()) {
    d->状态机_状态 = "stand";
    撑杆模式 = false;
  } else if (d->特征_无法移动) {
    d->状态机_状态 = "stand";
  } else {
    // Unlike a walk, a target it cannot attack does not stop the run.
    快速行进(d->移动_移动速度 * s.倍率 * 移动速率);
  }
}

void AI_撑杆僵尸ai::行动_其他状态(const std::string& 状态) {
  if (状态 != "ty") return;
  Data_单位主属性* d = 记录();
  // The vault goes on frozen or stunned, at what speed the modifiers leave.
  快速行进(d->移动_移动速度 * 查状态("ty")->倍率 * 移动速率);
  Data_单位主属性* t = d->判断_当前目标.get();
  if (t && t->特性_跨越阻挡 && 阻挡前止步(*t, 0)) {
    // Cut short in front of it: the target stays, to be eaten without the pole.
    隐藏槽位({"撑杆", "撑杆1"});
    撑杆模式 = false;
    d->状态机_状态 = "stand";
    d->判断_碰撞类型 = 单位_碰撞类型::地面;
  }
}

void AI_撑杆僵尸ai::落地为步行(const char* 状态) {
  Data_单位主属性* d = 记录();
  撑杆模式 = false;
  d->判断_当前目标 = nullptr;
  d->状态机_状态 = 状态;
  d->判断_碰撞类型 = 单位_碰撞类型::地面;
}

void AI_撑杆僵尸ai::响应_事件响应(const AnimEvent& e) {
  if (!记录()) return;
  if (e.name == "TY_SOUND") 播放音效(音效_撑杆跳);
  else if (e.name == "TY") 落地为步行("stand_ty");
  else AI_特殊僵尸行为::响应_事件响应(e);
}

void AI_撑杆僵尸ai::行动_生命值检测() {
  AI_特殊僵尸行为::行动_生命值检测();
  Data_单位主属性* d = 记录();
  if (d && d->生命值_当前值 <= 0) 隐藏槽位({"撑杆", "撑杆1"});
}

std::vector<动画要求> AI_撑杆僵尸ai::动画需求() const {
  std::vector<动画要求> out = AI_特殊僵尸行为::动画需求();
  设动画要求(out, "ty0", {"TY_SOUND", "TY"});
  return out;
}

}  // namespace lb
