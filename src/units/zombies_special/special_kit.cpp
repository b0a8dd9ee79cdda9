#include "units/zombies_special/special_kit.h"

#include <algorithm>

#include "core/discrete_move.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"

namespace lb {

LB_REGISTER(AI_特殊僵尸行为)

僵尸设置 特殊僵尸设置(std::vector<步态事件> 步态, float 手臂高度, float 头部高度) {
  僵尸设置 z;
  z.步态 = std::move(步态);
  z.手臂高度 = 手臂高度;
  z.头部高度 = 头部高度;
  // A restored unit shows its losses silently in the walking pattern; these sound them.
  z.断臂声不论恢复 = true;
  z.断头槽位 = {{"头部", -1, "null"}, {"头罩", -1, "null"}, {"嘴", -1, "null"}};
  return z;
}

bool AI_特殊僵尸行为::已过远底线() const {
  const Data_单位主属性* d = 记录();
  const auto* m = Mannger_游戏管理器::get();
  if (!d || !m) return false;
  const float x = transform().position().x;
  return d->判断_前进方向 >= 0 ? x > m->地图右底线 : x < m->地图左底线;
}

bool AI_特殊僵尸行为::阻挡前止步(const Data_单位主属性& t, float 触发余量) {
  const Data_单位主属性* d = 记录();
  if (!d) return false;
  const Vec3 p = transform().position();
  const float tx = t.transform().position().x;
  if (d->判断_当前方向 > 0 && p.x > tx - (t.判断_厚度 + 触发余量)) {
    瞬移到(Vec3(tx - (t.判断_厚度 + 0.5f), p.y, 0));
    return true;
  }
  if (d->判断_当前方向 < 0 && p.x < tx + (t.判断_厚度 + 触发余量)) {
    瞬移到(Vec3(tx + t.判断_厚度 + 0.5f, p.y, 0));
    return true;
  }
  return false;
}

void AI_特殊僵尸行为::瞬移到(Vec3 位置) { 单位_离散移动(object(), 位置); }

float AI_特殊僵尸行为::行进位移(float 速度) const {
  const Data_单位主属性* d = 记录();
  if (!d) return 0;
  return d->判断_当前方向 * 速度 * d->属性修正_移动速度 * d->属性修正_全局速度 * 游戏帧时间();
}

void AI_特殊僵尸行为::快速行进(float 速度) {
  const float dx = 行进位移(速度);
  if (dx == 0) return;
  const Vec3 p = transform().position();
  瞬移到(Vec3(p.x + dx, p.y, p.z));
}

std::vector<Data_单位主属性*> AI_特殊僵尸行为::本行收集(const std::function<bool(Data_单位主属性*)>& 判断) {
  const Data_单位主属性* d = 记录();
  auto* m = Mannger_游戏管理器::get();
  if (!d || !m) return {};
  return m->单位集_收集({d->判断_行}, 判断);
}

void AI_特殊僵尸行为::隐藏槽位(std::initializer_list<const char*> 槽) {
  std::vector<槽位显示> s;
  for (const char* n : 槽) s.push_back({n, -1, "null"});
  切换槽位(s);
}

std::vector<动画要求> AI_特殊僵尸行为::动画需求() const {
  std::vector<动画要求> out = AI_僵尸行为::动画需求();
  const 僵尸设置& z = 僵尸参数();
  std::string 步;
  for (const 步态事件& g : z.步态)
    if (g.速率 > 0) {
      步 = g.事件;
      break;
    }
  for (动画要求& r : out) {
    const std::string 名 = r.动画.substr(0, r.动画.size() - 1);
    switch (状态类别(名)) {
      case 僵尸状态类::死亡: r.事件 = {"DEATH_SOUND", "DEATH"}; break;
      case 僵尸状态类::攻击:
        if (std::find(r.事件.begin(), r.事件.end(), "ATTACK") == r.事件.end()) r.事件.push_back("ATTACK");
        break;
      // Without a gait event the walk never moves.
      case 僵尸状态类::行走:
        if (!步.empty()) r.事件.push_back(步);
        break;
      default: break;
    }
  }
  return out;
}

}  // namespace lb
