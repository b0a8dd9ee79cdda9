#include "units/plants_close/snake_grass.h"

#include <array>
#include <optional>
#include <string>

#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_蛇草ai)

namespace {

// The parts of the second head and of the third.
constexpr std::array<const char*, 5> 第二头{"左眼1", "右眼1", "头部1", "舌头1", "身体1"};
constexpr std::array<const char*, 5> 第三头{"左眼11", "右眼11", "头部11", "舌头11", "身体11"};

// A shown head goes back to the animations; a hidden one stays hidden whatever they play.
void 显示头(Armature& arm, const std::array<const char*, 5>& 部件, bool 显示) {
  for (const char* 槽 : 部件) {
    arm.set_display_index(槽, 显示 ? 0 : -1);
    arm.set_display_controller(槽, 显示 ? std::nullopt : std::optional<std::string>("null"));
  }
}

}  // namespace

void AI_蛇草ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_蛇草ai::音效_攻击).field("音效_逃跑", &AI_蛇草ai::音效_逃跑);
  b.handler("头改变", &AI_蛇草ai::头改变);
  反射_受击(b);
}

const 植物设置& AI_蛇草ai::植物参数() const {
  static const 植物设置 s = [] {
    // It keeps looking for the nearest enemy ahead, timer full or not.
    植物设置 t = 近战设置(距离度量::X间隙, 距离度量::X间隙, 搜索门槛::总是);
    // A flight cuts the bite short; its clip's end must not end the flight.
    t.结束事件 = {{"ATTACK_END", "stand", "attack"}, {"SPELL_END", "stand"}};
    t.休息状态 = {"stand", "spell"};
    t.附加动画 = {{"spell0", {"SPELL_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_蛇草ai::头改变() {
  const Data_单位主属性* d = 记录();
  Armature* arm = 骨架();
  if (!d || !arm) return;
  const int n = d->状态_蛇草头;
  if (n < 1 || n > 3) return;
  显示头(*arm, 第二头, n >= 2);
  显示头(*arm, 第三头, n >= 3);
}

// A grass brought back by the endless restore shows the heads it was saved with.
void AI_蛇草ai::创建附加() { 头改变(); }

void AI_蛇草ai::响应_攻击() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  d->攻击_间隔 = world().random().range(-0.1f, 0.1f);
  Data_单位主属性* T = d->判断_当前目标.get();
  if (!T) return;
  播放音效(音效_攻击);
  const float 伤害 = d->攻击_伤害值 * d->属性修正_伤害值 * static_cast<float>(d->状态_蛇草头);
  Object* t = &T->object();
  // One cut of the fangs and one dose of venom, each of the full bite.
  输出::输出_伤害(&object(), t, 伤害, 伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::啃食近战, false);
  输出::输出_伤害(&object(), t, 伤害, 伤害_攻击类型::元素, 伤害_属性类型::毒液, 伤害_弹药类型::啃食近战, false);
  输出::输出_状态(t, "受伤", 0.1f);
}

void AI_蛇草ai::受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, Data_单位主属性*) {
  Data_单位主属性* d = 记录();
  if (!d || d->生命值_当前值 > 0) return;
  // A grass being dug up, or already on its way out, leaves as it was told to.
  if (d->铲除 || object().destroy_pending()) return;
  if (逃跑(*d)) return;
  if (d->状态_蛇草头 >= 2) {
    d->状态_蛇草头 -= 1;
    头改变();
    d->生命值_当前值 = d->生命值_上限值;
  }
}

bool AI_蛇草ai::逃跑(Data_单位主属性& d) {
  World& w = world();
  Physics& ph = w.physics();
  const Vec3 p = transform().position();
  Object* 格子 = nullptr;
  for (BoxCollider* c : ph.overlap_point({p.x - 逃跑距离 * d.判断_前进方向, p.y}))
    if (c->object().tag() == "地图格子") {
      格子 = &c->object();
      break;
    }
  if (!格子) return false;

  // Units stand half a unit below their cell's centre.
  const Vec3 g = 格子->transform().position();
  Data_单位主属性* 底座 = nullptr;
  for (BoxCollider* c : ph.overlap_point({g.x, g.y - 0.5f})) {
    Object& o = c->object();
    if (o.tag() != "单位" || o.destroy_pending()) continue;
    Data_单位主属性* u = o.get<Data_单位主属性>();
    if (!u) continue;
    if (u->判断_占据格子 && u->种植判断_普通) return false;
    if (u->底座_水承载) 底座 = u;
  }

  if (底座) {
    d.特性_可下水 = true;
    d.判断_高度 = 底座->判断_身高;
    底座->承载单位.push_back(Ref<Data_单位主属性>(&d));
  } else {
    // Off a pad onto open water it drowns.
    d.特性_可下水 = false;
  }
  transform().set_position({g.x, p.y, p.z});
  d.生命值_当前值 = d.生命值_上限值;
  切换状态("spell");
  播放音效(音效_逃跑);
  return true;
}

}  // namespace lb
