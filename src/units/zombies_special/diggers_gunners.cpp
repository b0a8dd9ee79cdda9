#include "units/zombies_special/diggers_gunners.h"

#include "core/game_manager.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_矿工僵尸ai)
LB_REGISTER(AI_军图僵尸ai)
LB_REGISTER(AI_Z科技传送僵尸ai)

namespace {

void 要事件(std::vector<动画要求>& out, const std::string& 动画, std::vector<std::string> 事件, 动画要求::播放 次数) {
  for (动画要求& r : out)
    if (r.动画 == 动画) {
      for (std::string& e : 事件) r.事件.push_back(std::move(e));
      r.次数 = 次数;
    }
}

}  // namespace

// ---- the miner ----

void AI_矿工僵尸ai::reflect(TypeBuilder& b) {
  反射_僵尸字段(b, {}, [](TypeBuilder& t) {
    t.field("音效_挖掘", &AI_矿工僵尸ai::音效_挖掘).field("音效_冒出", &AI_矿工僵尸ai::音效_冒出);
  });
}

const 僵尸设置& AI_矿工僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 特殊僵尸设置(步态表::一二, 0.6f, 2.0f);
    z.断头槽位 = {{"头部", -1, "null"}, {"嘴", -1, "null"}, {"头盔", -1, "null"}};
    z.状态表.push_back(僵尸设置::自有状态("wj", 时间缩放规则::行走));
    z.状态表.push_back(僵尸设置::自有状态("ct", 时间缩放规则::站立));
    return z;
  }();
  return s;
}

std::string AI_矿工僵尸ai::初始状态() {
  if (Data_单位主属性* d = 记录()) {
    d->判断_碰撞类型 = 单位_碰撞类型::地底;
    d->判断_当前方向 = d->判断_前进方向;
  }
  return "wj";
}

void AI_矿工僵尸ai::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (d->状态机_状态 == "wj") {
    // Still underground and unturned; its losses come once it is up.
    if (d->生命值_当前值 <= d->生命值_临界值) d->状态机_状态 = "ct";
    return;
  }
  AI_特殊僵尸行为::行动_生命值检测();
  if (d->生命值_当前值 <= 0) 隐藏槽位({"土块", "土块1", "土块11", "泥土"});
}

void AI_矿工僵尸ai::冒出() {
  Data_单位主属性* d = 记录();
  播放音效(音效_冒出);
  d->状态机_状态 = "ct";
  d->判断_碰撞类型 = 单位_碰撞类型::地面;
}

void AI_矿工僵尸ai::行动_其他状态(const std::string& 状态) {
  Data_单位主属性* d = 记录();
  auto* m = Mannger_游戏管理器::get();
  if (状态 != "wj") return;
  if (d->特征_无法移动) {
    冒出();  // where it is, still facing the way it dug
    return;
  }
  沿行移动(1, 6);
  if (!m) return;
  const Vec3 p = transform().position();
  const float 方向 = d->判断_当前方向;
  const bool 左 = 方向 < 0 && p.x <= m->地图左底线, 右 = 方向 > 0 && p.x >= m->地图右底线;
  if (!左 && !右) return;
  瞬移到(Vec3(左 ? m->地图左底线 : m->地图右底线, p.y, p.z));
  冒出();
  // The turn shows in this frame's animation step, which takes the new march as its facing.
  d->判断_前进方向 = -d->判断_前进方向;
}

void AI_矿工僵尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (e.name == "WJ") 播放音效(音效_挖掘);
  else if (d && e.name == "CT_END") d->状态机_状态 = "stand";
  else AI_特殊僵尸行为::响应_事件响应(e);
}

std::vector<动画要求> AI_矿工僵尸ai::动画需求() const {
  std::vector<动画要求> out = AI_特殊僵尸行为::动画需求();
  要事件(out, "wj0", {"WJ"}, 动画要求::循环);
  要事件(out, "ct0", {"CT_END"}, 动画要求::单次);
  return out;
}

// ---- the military-map zombie ----

void AI_军图僵尸ai::reflect(TypeBuilder& b) {
  using G = AI_军图僵尸ai;
  反射_僵尸字段(
      b,
      [](TypeBuilder& t) {
        t.field("掉落物_眼镜", &G::掉落物_眼镜).field("掉落物_枪", &G::掉落物_枪).field("特效_报纸", &G::特效_报纸);
      },
      [](TypeBuilder& t) {
        t.field("音效_机枪", &G::音效_机枪).field("音效_愤怒", &G::音效_愤怒).field("音效_报纸", &G::音效_报纸);
      });
  反射_防具受击(b);
}

const 僵尸设置& AI_军图僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 特殊僵尸设置(步态表::一二, 0.6f, 2.0f);
    using K = 僵尸状态类;
    z.状态表.push_back(僵尸设置::状态("stand_fn", K::站立));
    z.状态表.push_back(僵尸设置::状态("walk_fn", K::行走, 6, "stand_fn"));
    z.状态表.push_back(僵尸设置::状态("attack_fn", K::攻击, 1, "stand_fn"));
    z.状态表.push_back(僵尸设置::自有状态("fn", 时间缩放规则::行走));
    // The map's two worn looks, then its loss: no piece falls, the rage begins.
    z.防具阶段表 = 僵尸设置::三段防具("报纸");
    z.防具阶段表.back().断肢声 = false;
    z.防具阶段表.back().掉落 = false;
    z.断臂槽位 = {{"右手", 1, std::nullopt}, {"报纸手1", -1, std::nullopt}, {"枪", -1, "null"}, {"火光1", -1, "null"}};
    z.断头槽位 = {{"头部", -1, "null"}, {"嘴", -1, "null"}, {"眼镜", -1, "null"}};
    z.断头卸甲 = true;  // the map goes in the next frame
    return z;
  }();
  return s;
}

bool AI_军图僵尸ai::有地图() const {
  const Data_单位主属性* d = 记录();
  return d && d->防具_当前值 > 0;
}

bool AI_军图僵尸ai::判断_自有目标(Data_单位主属性* data) {
  return 有地图() ? 判断_僵尸目标(data) : 判断_目标判断_远程(data);
}

bool AI_军图僵尸ai::判断_目标判断_远程(Data_单位主属性* data) {
  僵尸目标选项 o = 设置().僵尸目标;
  o.范围倍率 = 5;
  return 判断_僵尸目标(data, o);
}

bool AI_军图僵尸ai::可开火(const Data_单位主属性& t) const {
  // Its stop does not grow with its size.
  return 距离(&t) - t.判断_厚度 <= 2 * 记录()->攻击_范围;
}

void AI_军图僵尸ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  Data_单位主属性* t = d ? d->判断_当前目标.get() : nullptr;
  if (!t) return;
  if (有地图()) d->状态机_状态 = "attack";
  else if (可开火(*t)) d->状态机_状态 = "attack_fn";
}

void AI_军图僵尸ai::状态改变_移动() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  Data_单位主属性* t = d->判断_当前目标.get();
  if (!t || !可开火(*t)) d->状态机_状态 = 有地图() ? "walk" : "walk_fn";
}

void AI_军图僵尸ai::状态_攻击(const 僵尸状态& s) {
  if (s.名 != "attack_fn") {
    AI_特殊僵尸行为::状态_攻击(s);
    return;
  }
  // The gunner hits on its clip's shots; here it only keeps or loses its aim.
  Data_单位主属性* d = 记录();
  Data_单位主属性* t = d->判断_当前目标.get();
  if (d->特征_无法攻击) d->状态机_状态 = "stand_fn";
  else if (!t) d->状态机_状态 = "walk_fn";
  else if (!判断_目标判断_远程(t)) d->判断_当前目标 = Ref<Data_单位主属性>();
}

void AI_军图僵尸ai::防具_阶段到达(int 阶段, const 防具阶段&) {
  Data_单位主属性* d = 记录();
  if (阶段 != 3) return;
  d->状态机_状态 = "fn";
  播放音效(音效_报纸);
  if (!d->无尽创建) 创建特效(特效_报纸);
}

void AI_军图僵尸ai::行动_断臂() {
  AI_特殊僵尸行为::行动_断臂();
  if (!记录()->无尽创建) 掉落(掉落物_枪, 0.7f);
}

void AI_军图僵尸ai::行动_断头() {
  AI_特殊僵尸行为::行动_断头();
  if (!记录()->无尽创建) 掉落(掉落物_眼镜, 2.4f);
}

void AI_军图僵尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK_Q") {
    Data_单位主属性* t = d->判断_当前目标.get();
    if (!t || !有头()) return;
    输出::输出_状态(&t->object(), "受伤", 0.1f);
    // A direct hit: no shot flies.
    输出::输出_伤害(&object(), &t->object(), d->攻击_伤害值 * 5 * d->属性修正_伤害值, 伤害_攻击类型::刺穿,
                    伤害_属性类型::物理, 伤害_弹药类型::直线弹药, false);
  } else if (e.name == "ATTACK_SOUND") {
    播放音效(音效_机枪);
  } else if (e.name == "FN") {
    播放音效(音效_愤怒);
  } else if (e.name == "FN_END") {
    d->状态机_状态 = "stand_fn";
  } else {
    AI_特殊僵尸行为::响应_事件响应(e);
  }
}

void AI_军图僵尸ai::事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型, bool, ObjectRef) {
  Data_单位主属性* d = 记录();
  if (d && 属性类型 == 伤害_属性类型::火焰 && d->防具_当前值 > 0) d->防具_当前值 = 0;
}

std::vector<动画要求> AI_军图僵尸ai::动画需求() const {
  std::vector<动画要求> out = AI_特殊僵尸行为::动画需求();
  要事件(out, "fn0", {"FN", "FN_END"}, 动画要求::单次);
  // The gunner's clip shoots; it has no bite.
  for (动画要求& r : out)
    if (r.动画 == "attack_fn0") r.事件 = {"ATTACK_Q", "ATTACK_SOUND"};
  return out;
}

// ---- the teleport zombie ----

void AI_Z科技传送僵尸ai::reflect(TypeBuilder& b) {
  using T = AI_Z科技传送僵尸ai;
  反射_僵尸字段(
      b, [](TypeBuilder& t) { t.field("掉落物_铁桶", &T::掉落物_铁桶).field("特效_传送", &T::特效_传送); },
      [](TypeBuilder& t) { t.field("音效_传送", &T::音效_传送).field("音效_铁桶", &T::音效_铁桶); });
  b.field("传送", &T::传送);
  反射_防具受击(b);
}

const 僵尸设置& AI_Z科技传送僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 特殊僵尸设置(步态表::一二, 0.6f, 2.0f);
    z.防具阶段表 = 僵尸设置::三段防具("铁桶");
    z.防具高度 = 2.4f;
    z.断头卸甲 = true;
    return z;
  }();
  return s;
}

void AI_Z科技传送僵尸ai::事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型,
                                         伤害_弹药类型 弹药类型, bool 穿透防具, ObjectRef 攻击者) {
  Data_单位主属性* d = 记录();
  if (d && 传送) {
    // The record takes every message before this hook (it is the unit's first component,
    // which the content check holds every unit template to), so the hit that fires the
    // teleporter still meets the immunity the template starts with: it is absorbed.
    传送 = false;
    隐藏槽位({"光芒"});
    d->状态_免疫伤害 = false;
    播放音效(音效_传送);
    const Vec3 p = transform().position();
    if (特效_传送) world().instantiate(特效_传送.get(), p);
    // The jump takes the walking speed alone: no modifier, no gait, no game speed.
    const Vec3 to(p.x + d->判断_前进方向 * d->属性修正_尺寸 * d->移动_移动速度 * 10, p.y, p.z);
    瞬移到(to);
    if (特效_传送) world().instantiate(特效_传送.get(), to);
  }
  AI_特殊僵尸行为::事件响应_伤害(伤害值, 攻击类型, 属性类型, 弹药类型, 穿透防具, 攻击者);
}

}  // namespace lb
