#include "units/plants_ranged/straight_shooter.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"
#include "units/plant_sleep.h"

namespace lb {

LB_REGISTER(AI_直线射手)

const 直线射手设置& 直线射手设置::豌豆射手() {
  static const 直线射手设置 s{};
  return s;
}

const 子弹设置& 直线射手设置::主子弹() const {
  static const 子弹设置 默认{};
  if (射击.empty() || 射击.front().子弹.empty()) return 默认;
  return 射击.front().子弹.front();
}

const 单位行为设置& 睡眠射手行为设置() {
  static const 单位行为设置 s{目标判断形式::射手, false,
                              {{"stand", 时间缩放规则::站立},
                               {"attack", 时间缩放规则::攻击},
                               {"sj", 时间缩放规则::站立},
                               {"xl", 时间缩放规则::站立}},
                              常规可攻击碰撞类型, 0};
  return s;
}

void AI_直线射手::reflect(TypeBuilder& b) {
  AI_单位行为::reflect(b);
  b.field("物体_子弹", &AI_直线射手::物体_子弹).field("音效_攻击", &AI_直线射手::音效_攻击);
}

bool AI_直线射手::在状态(const std::vector<std::string>& 状态集) const {
  const Data_单位主属性* d = 记录();
  return d && std::find(状态集.begin(), 状态集.end(), d->状态机_状态) != 状态集.end();
}

bool AI_直线射手::判断_更近(const Data_单位主属性* D) const {
  const Data_单位主属性* S = 记录();
  const Data_单位主属性* T = S ? S->判断_当前目标.get() : nullptr;
  if (!T || T == D) return true;
  return 距离(D) - D->判断_厚度 < 距离(T) - T->判断_厚度;
}

std::string AI_直线射手::初始状态() {
  const Data_单位主属性* d = 记录();
  if (射手设置().白天睡眠 && d) return 睡眠_初始状态(*d);
  return "stand";
}

void AI_直线射手::行动_状态机() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  const 直线射手设置& s = 射手设置();
  状态机_目标检查();
  if (s.复制朝向) d->判断_当前方向 = d->判断_前进方向;
  // The gate sees the timer as it stood before this frame's growth.
  if (!d->特征_无法攻击 && 在状态(s.门状态)) 状态改变_攻击();
  if (s.计时增长) 行动_间隔计时();
  if (d->特征_无法攻击 && 在状态(s.可中断状态)) 切换状态("stand", true);
  行动_附加状态();
}

void AI_直线射手::行动_间隔计时() {
  Data_单位主属性* d = 记录();
  if (d && d->攻击_间隔 < d->攻击_间隔上限)
    d->攻击_间隔 += world().dt() * d->属性修正_全局速度 * d->属性修正_攻击速度 * 游戏速度();
}

void AI_直线射手::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标) return;
  const 直线射手设置& s = 射手设置();
  if (s.门需满间隔 && d->攻击_间隔 < d->攻击_间隔上限) return;
  if (d->状态机_状态 == s.攻击状态) return;
  切换状态(s.攻击状态, true);
}

bool AI_直线射手::判断_目标判断(Data_单位主属性* data) { return 判断_射手目标(data, 射手设置().判断朝前); }

void AI_直线射手::行动_目标集判断() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  const 直线射手设置& s = 射手设置();
  if (s.搜索需满间隔 && d->攻击_间隔 < d->攻击_间隔上限) return;
  行内搜索(s.搜索取首个);
}

void AI_直线射手::响应_事件响应(const AnimEvent& e) {
  const 直线射手设置& s = 射手设置();
  for (const 射击事件& ev : s.射击)
    if (e.name == ev.事件) {
      行动_射击(ev);
      return;
    }
  for (const auto& [事件, 状态] : s.状态事件)
    if (e.name == 事件) {
      切换状态(状态);
      return;
    }
  if (e.name == "XL_END" && s.白天睡眠) {
    切换状态("stand");
    return;
  }
  AI_单位行为::响应_事件响应(e);
}

std::optional<float> AI_直线射手::状态时间缩放值(const std::string& 状态) {
  for (const 射手状态缩放& e : 射手设置().状态缩放)
    if (e.状态 == 状态) {
      const float r = e.随机下限 == e.随机上限 ? e.随机下限 : world().random().range(e.随机下限, e.随机上限);
      return 规则时间缩放(e.规则, r * e.倍数);
    }
  return AI_单位行为::状态时间缩放值(状态);
}

void AI_直线射手::重置攻击间隔(float 下限, float 上限) {
  if (Data_单位主属性* d = 记录()) d->攻击_间隔 = 下限 == 上限 ? 下限 : world().random().range(下限, 上限);
}

void AI_直线射手::行动_射击(const 射击事件& e) {
  if (!记录()) return;
  if (e.重置间隔) 重置攻击间隔(e.间隔下限, e.间隔上限);
  播放音效(音效_攻击);
  发射子弹组(物体_子弹, e);
}

void AI_直线射手::发射子弹组(const TemplateRef& 模板, const 射击事件& e) {
  for (const 子弹设置& s : e.子弹) 发射子弹(模板, s);
}

Data_子弹主属性* AI_直线射手::发射子弹(const TemplateRef& 模板, const 子弹设置& s) {
  Data_单位主属性* d = 记录();
  if (!d || !模板) return nullptr;
  const float 朝向 = d->判断_当前方向;
  const Vec3 p = transform().position();
  auto* B = 子弹_创建(world(), 模板, Vec3(p.x + 朝向 * s.出生偏移.x, p.y + s.出生偏移.y, p.z));
  if (!B) return nullptr;
  Object* o = &B->object();
  float 伤害 = d->攻击_伤害值;
  if (s.伤害形式 == 子弹伤害形式::乘修正) 伤害 *= d->属性修正_伤害值;
  B->攻击_伤害值 = 伤害 * s.伤害倍数;
  B->生命值_上限值 = B->生命值_当前值 = s.命中数;
  if (s.生命周期 > 0) B->生命周期 = s.生命周期;
  B->判断_阵营 = d->判断_阵营;
  if (s.复制行) B->判断_行 = d->判断_行;
  const float 飞向 = 朝向 * s.方向.x;
  B->移动_方向 = {飞向, s.方向.y};
  B->移动_移动速度 = s.速度;
  B->判断_高度 = s.高度;
  if (s.高度随机 > 0) B->判断_高度 += world().random().range(-s.高度随机, s.高度随机);
  B->碰撞_碰撞箱上位置 = o->transform().position().x;
  子弹填充(*B, s);
  // The shot faces where it flies.
  const float 尺寸 = d->属性修正_尺寸;
  o->transform().set_local_scale({尺寸 * (s.方向.x < 0 ? -朝向 : 朝向), 尺寸, 尺寸});
  return B;
}

}  // namespace lb
