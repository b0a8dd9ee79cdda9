#include "units/zombies_special/storm_crawler.h"

#include <algorithm>
#include <cmath>

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_Z科技磁暴履带车ai)

void AI_Z科技磁暴履带车ai::reflect(TypeBuilder& b) {
  using Z = AI_Z科技磁暴履带车ai;
  反射_机械字段(
      b, 2, [](TypeBuilder& t) { t.field("物体_子弹", &Z::物体_子弹).field("物体_特效", &Z::物体_特效); },
      [](TypeBuilder& t) { t.field("音效_爆胎", &Z::音效_爆胎); });
}

const 僵尸设置& AI_Z科技磁暴履带车ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    using K = 僵尸状态类;
    僵尸设置 z = 机械设置({{0.5f, {{"身体", 1, std::nullopt}}}});
    // The halt: an enemy on the ground or low in the air close ahead in its row, along x,
    // no slack ahead and no nearest rule.
    僵尸目标选项& 停 = z.骨架.僵尸目标;
    停.前方 = 僵尸目标选项::前方规则::无余量;
    停.最近规则 = false;
    停.水平距离 = true;
    停.自有范围 = 停止距离;
    停.碰撞类型 = 碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低空);
    僵尸状态 攻 = 僵尸设置::状态("attack_bt", K::其他);
    攻.缩放 = 时间缩放规则::攻击;
    攻.随机下 = 1.3f;
    攻.随机上 = 1.4f;
    for (const char* n : {"stand_bt", "bt"}) {
      僵尸状态 r = 僵尸设置::状态(n, K::其他);
      r.缩放 = 时间缩放规则::站立;
      z.状态表.push_back(r);
    }
    z.状态表.push_back(攻);
    return z;
  }();
  return s;
}

bool AI_Z科技磁暴履带车ai::判断_目标判断_范围(Data_单位主属性* u) {
  const Data_单位主属性* d = 记录();
  if (!d || !判断_共同条件(u, 碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低空))) return false;
  return 水平可及(*u, d->攻击_范围 * d->属性修正_尺寸) && std::abs(u->判断_行 - d->判断_行) < 2;
}

void AI_Z科技磁暴履带车ai::行动_目标集判断() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  // No nearest rule: the last unit of the list that halts it stays its target.
  行内搜索(false);
  if (!攻击就绪() || !(d->生命值_当前值 > 0) || 已损坏()) return;
  const std::string& s = d->状态机_状态;
  // A storm already running, a death, and tracks just burst ("bt", taken in the next
  // frame step) are never overwritten by a new storm.
  if (s == "attack" || s == "attack_bt" || s == "bt" || 状态类别(s) == 僵尸状态类::死亡) return;
  if (邻行收集([this](Data_单位主属性* u) { return 判断_目标判断_范围(u); }).empty()) return;
  切换状态(s == "stand_bt" ? "attack_bt" : "attack", true);
}

void AI_Z科技磁暴履带车ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (d && d->判断_当前目标) d->状态机_状态 = "stand";
}

void AI_Z科技磁暴履带车ai::行动_每帧() { 攻击计时(); }

void AI_Z科技磁暴履带车ai::状态_攻击(const 僵尸状态&) {
  Data_单位主属性* d = 记录();
  if (!d->判断_当前目标 && !d->特征_无法移动) 行动_行走(1);
  if (d->特征_无法攻击) d->状态机_状态 = "stand";
}

void AI_Z科技磁暴履带车ai::行动_其他状态(const std::string& 状态) {
  if (状态 != "bt") return;
  Data_单位主属性* d = 记录();
  d->状态机_状态 = "stand_bt";
  d->状态_无法移动 = true;
  播放音效(音效_爆胎);
}

void AI_Z科技磁暴履带车ai::磁暴() {
  Data_单位主属性* d = 记录();
  d->攻击_间隔 = 0;
  const Vec3 p = transform().position();
  const Vec3 O(p.x, p.y + 发射高度 * d->属性修正_尺寸, p.z);
  const float 伤害 = d->攻击_伤害值 * d->属性修正_伤害值;
  for (Data_单位主属性* u : 邻行收集([this](Data_单位主属性* c) { return 判断_目标判断_范围(c); })) {
    播放音效(音效_攻击);
    const Vec3 q = u->transform().position();
    if (Object* bolt = 创建特效于(物体_子弹, O)) {
      // Its up axis toward the struck unit's top, stretched to reach its feet's distance.
      const float ux = q.x - O.x, uy = q.y + u->判断_身高 - O.y;
      if (std::hypot(ux, uy) > 0.00001f)
        bolt->transform().set_local_rotation(std::atan2(-ux, uy) * 180.0f / 3.14159265f);
      bolt->transform().set_local_scale(Vec3(1, std::hypot(q.x - O.x, q.y - O.y) / 闪电长度, 1));
    }
    创建特效于(物体_特效, Vec3(q.x, q.y + u->判断_身高, q.z));
    // Armour that guards only the front or a part is struck through.
    const bool 穿透 = u->防具_特性_仅前端保护 || u->防具_特性_仅局部保护;
    if (穿透)
      输出::输出_防具伤害(&object(), &u->object(), 伤害, 伤害_攻击类型::元素, 伤害_属性类型::闪电,
                          伤害_弹药类型::特殊弹药);
    输出::输出_伤害(&object(), &u->object(), 伤害, 伤害_攻击类型::元素, 伤害_属性类型::闪电, 伤害_弹药类型::特殊弹药,
                    穿透);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
    if (!u->判断_Boss && !u->特性_免疫负面效果 && !u->判断_机械) 输出::输出_状态(&u->object(), "眩晕", 晕眩时间);
  }
}

void AI_Z科技磁暴履带车ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK") {
    磁暴();
  } else if (e.name == "ATTACK_END" && d->状态机_状态 == "attack_bt") {
    d->状态机_状态 = "stand_bt";
  } else {
    AI_机械僵尸行为::响应_事件响应(e);
  }
}

std::vector<动画要求> AI_Z科技磁暴履带车ai::动画需求() const {
  std::vector<动画要求> out = AI_机械僵尸行为::动画需求();
  for (动画要求& r : out) {
    if (r.动画 == "attack0" || r.动画 == "attack_bt0") r = {r.动画, {"ATTACK", "ATTACK_SOUND", "ATTACK_END"}, 动画要求::单次};
    if (r.动画 == "stand_bt0") r.次数 = 动画要求::循环;
  }
  // The tracks burst within a frame step: no clip of their own.
  out.erase(std::remove_if(out.begin(), out.end(), [](const 动画要求& r) { return r.动画 == "bt0"; }), out.end());
  return out;
}

}  // namespace lb
