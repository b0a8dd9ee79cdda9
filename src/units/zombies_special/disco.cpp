#include "units/zombies_special/disco.h"

#include "battlefield/grid.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_迪斯科僵尸ai)
LB_REGISTER(AI_舞者僵尸ai)

namespace {

// The troupe plays its clips at the record's pace alone, with no random factor.
僵尸状态 无随机(僵尸状态 s) {
  s.随机下 = s.随机上 = 1;
  return s;
}

// The arm's loss of both dancers and their leader: the upper arm shows its stump and
// the forearm and hand are gone for good.
const std::vector<槽位显示> 断臂{{"右胳膊", 1, std::nullopt}, {"右小胳膊", -1, "null"}, {"右手", -1, "null"}};

}  // namespace

// ---- the disco zombie ----

void AI_迪斯科僵尸ai::reflect(TypeBuilder& b) {
  using Z = AI_迪斯科僵尸ai;
  反射_僵尸字段(
      b, [](TypeBuilder& t) { t.field("掉落物_头发", &Z::掉落物_头发).field("掉落物_眼镜", &Z::掉落物_眼镜); },
      [](TypeBuilder& t) { t.field("音效_召唤", &Z::音效_召唤); });
  b.field("物体_舞者僵尸", &Z::物体_舞者僵尸)
      .field("舞者僵尸1", &Z::舞者僵尸1)
      .field("舞者僵尸2", &Z::舞者僵尸2)
      .field("舞者僵尸3", &Z::舞者僵尸3)
      .field("舞者僵尸4", &Z::舞者僵尸4);
}

const 僵尸设置& AI_迪斯科僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    using K = 僵尸状态类;
    僵尸设置 z = 特殊僵尸设置(步态表::一二, 0.7f, 2.2f);
    z.断臂槽位 = 断臂;
    z.断头槽位 = {{"头部", -1, "null"}, {"嘴", -1, "null"}, {"眼镜", -1, "null"}, {"头发", -1, "null"}};
    z.流血速度 = 60;
    僵尸状态 跑 = 僵尸设置::状态("run", K::行走, 跑步倍率);
    const 僵尸状态 施法 = 施法状态(z);
    z.状态表 = {};
    for (const 僵尸状态& r : {僵尸设置::状态("stand", K::站立), 僵尸设置::状态("walk", K::行走), 跑,
                              僵尸设置::状态("attack", K::攻击), 施法, 僵尸设置::状态("death", K::死亡)})
      z.状态表.push_back(无随机(r));
    // It runs in facing the way it came from.
    z.背向状态 = {"run"};
    return z;
  }();
  return s;
}

std::string AI_迪斯科僵尸ai::初始状态() {
  const Data_单位主属性* d = 记录();
  return d && d->特征_无法移动 ? "stand" : "run";
}

void AI_迪斯科僵尸ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标) return;
  // A run that meets its first enemy calls the troupe before it bites.
  d->状态机_状态 = d->状态机_状态 == "run" ? "spell" : "attack";
}

Ref<Data_单位主属性>& AI_迪斯科僵尸ai::位(int 序号) {
  switch (序号) {
    case 1: return 舞者僵尸1;
    case 2: return 舞者僵尸2;
    case 3: return 舞者僵尸3;
    default: return 舞者僵尸4;
  }
}

bool AI_迪斯科僵尸ai::空位(int 序号) const { return !位(序号); }

void AI_迪斯科僵尸ai::行动_每帧() {
  Data_单位主属性* d = 记录();
  攻击计时();
  const int 行 = d->判断_行;
  const auto* m = Mannger_游戏管理器::get();
  const int 最大行 = m ? m->最大行数 : 5;
  const bool 有空位 = 空位(1) || 空位(2) || (空位(3) && 行 < 最大行) || (空位(4) && 行 > 1);
  if (施法就绪() && 行 != 0 && 有空位) d->状态机_状态 = "spell";
  // A dancer that has lost its head or changed sides leaves the troupe and lives on alone.
  for (int i = 1; i <= 4; ++i) {
    Ref<Data_单位主属性>& r = 位(i);
    const Data_单位主属性* u = r.get();
    if (u && (u->生命值_当前值 <= u->生命值_临界值 || u->判断_阵营 != d->判断_阵营)) r = nullptr;
  }
}

bool AI_迪斯科僵尸ai::行走放行(const 僵尸状态& s) const {
  if (s.名 != "walk") return true;
  // The troupe walks in step: one dancer eating, stunned or still rising holds it.
  for (int i = 1; i <= 4; ++i)
    if (const Data_单位主属性* u = 位(i).get(); u && u->状态机_状态 != "walk") return false;
  return true;
}

void AI_迪斯科僵尸ai::行动_断头() {
  AI_特殊僵尸行为::行动_断头();
  if (记录()->无尽创建) return;
  掉落(掉落物_眼镜, 2.4f);
  掉落(掉落物_头发, 2.5f);
}

std::optional<float> AI_迪斯科僵尸ai::邻行位置(int 序号) const {
  const Vec3 p = transform().position();
  const Vec2 中心(p.x, 序号 == 3 ? p.y - 2 : p.y + 3);
  for (BoxCollider* c : world().physics().overlap_box(中心, Vec2(2, 1))) {
    Object& o = c->object();
    if (o.tag() != "地图格子") continue;
    const auto* 格 = o.get<Data_地图格子>();
    if (格 && !格->格子类型_水中可放置) return o.transform().position().y - 0.8f;
  }
  return std::nullopt;
}

void AI_迪斯科僵尸ai::行动_施法() {
  Data_单位主属性* d = 记录();
  const Vec3 p = transform().position();
  const float dir = d->判断_当前方向;
  const auto* m = Mannger_游戏管理器::get();
  const int 最大行 = m ? m->最大行数 : 5;
  if (空位(1)) 召唤(Vec2(p.x + dir * 前后距离, p.y), 1);
  if (空位(2)) 召唤(Vec2(p.x - dir * 前后距离, p.y), 2);
  if (空位(3) && d->判断_行 < 最大行)
    if (auto y = 邻行位置(3)) 召唤(Vec2(p.x, *y), 3);
  if (空位(4) && d->判断_行 > 1)
    if (auto y = 邻行位置(4)) 召唤(Vec2(p.x, *y), 4);
}

void AI_迪斯科僵尸ai::召唤(Vec2 位置, int 序号) {
  Data_单位主属性* u = 召唤单位(物体_舞者僵尸, Vec3(位置.x, 位置.y, 0));
  if (!u) return;
  if (auto* 舞者 = u->object().get<AI_舞者僵尸ai>()) {
    舞者->主人 = Ref<Data_单位主属性>(记录());
    const Vec3 p = transform().position(), q = u->transform().position();
    舞者->位置偏差 = Vec2(p.x - q.x, p.y - q.y);
  }
  if (序号 >= 1 && 序号 <= 4) 位(序号) = Ref<Data_单位主属性>(u);
}

// ---- the backup dancer ----

void AI_舞者僵尸ai::reflect(TypeBuilder& b) {
  反射_僵尸字段(b);
  b.field("主人", &AI_舞者僵尸ai::主人).field("位置偏差", &AI_舞者僵尸ai::位置偏差);
}

const 僵尸设置& AI_舞者僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    using K = 僵尸状态类;
    僵尸设置 z = 特殊僵尸设置(步态表::一二, 0.7f, 2.2f);
    z.断臂槽位 = 断臂;
    z.断头槽位 = {{"头部", -1, "null"}, {"嘴", -1, "null"}, {"胡子", -1, "null"}};
    // The rise out of the ground: no rule of the state machine touches it.
    僵尸状态 起 = 僵尸设置::状态("redy", K::其他);
    起.缩放 = 时间缩放规则::站立;
    z.状态表 = {};
    for (const 僵尸状态& r : {僵尸设置::状态("stand", K::站立), 僵尸设置::状态("walk", K::行走), 起,
                              僵尸设置::状态("attack", K::攻击), 僵尸设置::状态("death", K::死亡)})
      z.状态表.push_back(无随机(r));
    return z;
  }();
  return s;
}

void AI_舞者僵尸ai::行动_行走(float 倍率) {
  AI_特殊僵尸行为::行动_行走(倍率);
  const Data_单位主属性* m = 主人.get();
  if (!m) return;
  const Data_单位主属性* d = 记录();
  if (!(m->生命值_当前值 > m->生命值_临界值) || m->判断_阵营 != d->判断_阵营) {
    // A master that fell to its critical HP or changed sides leads no more.
    主人 = nullptr;
    return;
  }
  // Nothing pulls a dancer forward: it only never walks past its place.
  const float 位x = m->transform().position().x - 位置偏差.x;
  const Vec3 p = transform().position();
  if (d->判断_当前方向 > 0 ? p.x > 位x : p.x < 位x) transform().set_position(Vec3(位x, p.y, 0));
}

void AI_舞者僵尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "REDY") d->状态机_状态 = "stand";
  else AI_特殊僵尸行为::响应_事件响应(e);
}

std::vector<动画要求> AI_舞者僵尸ai::动画需求() const {
  std::vector<动画要求> out = AI_特殊僵尸行为::动画需求();
  设动画要求(out, "redy0", {"REDY"});
  return out;
}

}  // namespace lb
