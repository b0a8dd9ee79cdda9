#include "units/plants_ranged/mushrooms.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_侍卫菇ai)
LB_REGISTER(AI_胆小菇ai)
LB_REGISTER(AI_小喷菇ai)
LB_REGISTER(AI_复仇菇ai)

namespace {

// A mushroom's shooting: one shot per "ATTACK", times its damage modifier, from a short
// offset, camp only unless it says so; asleep by day unless it says not.
植物设置 蘑菇射手(float 偏移, float 速度, float 高度, float 生命周期, bool 复制行, bool 睡眠 = true) {
  植物设置 s = 睡眠 ? 睡眠射手设置() : 射手设置();
  子弹设置& b = s.射击.front().子弹.front();
  b.出生偏移 = {偏移, 0};
  b.速度 = 速度;
  b.高度 = 高度;
  b.生命周期 = 生命周期;
  b.复制行 = 复制行;
  b.伤害形式 = 子弹伤害形式::乘修正;
  return s;
}

}  // namespace

// ---- guard mushroom ----

// The reach inside which the guard strikes instead of shooting, and within which it
// takes an enemy behind it.
constexpr float 侍卫菇近战距离 = 3.5f;

void AI_侍卫菇ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("音效_近战攻击", &AI_侍卫菇ai::音效_近战攻击);
}

const 植物设置& AI_侍卫菇ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 蘑菇射手(0.25f, 12, 1.5f, 0.8f, false, false);
    t.朝向 = 朝向规则::朝目标保持;  // it faces its target
    t.可中断状态 = {"attack", "attack_jz"};
    t.行动状态 = {"attack", "attack_jz"};
    // The nearest enemy of its row ahead, or behind it within its melee reach; every reach
    // is measured to the unit's body and its own is not scaled by size.
    t.顺序 = 搜索顺序::最近;
    t.目标.前方 = 前方判定::无;
    t.目标.距离 = 距离度量::平面间隙;
    t.目标.范围随尺寸 = false;
    t.目标.附加 = [](const AI_单位行为& s, const Data_单位主属性& u) {
      return s.判断_前方(&u, 前方判定::严格) || s.度量(&u, 距离度量::平面间隙) <= 侍卫菇近战距离;
    };
    t.目标.近者 = 距离度量::平面间隙;
    t.附加动画 = {{"attack_jz0", {"ATTACK_JZ", "ATTACK_END"}}};
    return t;
  }();
  return s;
}

void AI_侍卫菇ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!判断_攻击就绪()) return;
  const char* 想要 = 度量(d->判断_当前目标.get(), 距离度量::平面间隙) <= 侍卫菇近战距离 ? "attack_jz" : "attack";
  if (d->状态机_状态 != 想要) 切换状态(想要, true);
}

void AI_侍卫菇ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "ATTACK_JZ") 行动_近战();
  else AI_直线射手::响应_事件响应(e);
}

void AI_侍卫菇ai::行动_近战() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  d->攻击_间隔 = world().random().range(0.2f, 0.25f);
  Data_单位主属性* T = d->判断_当前目标.get();
  if (!T) return;
  播放音效(音效_近战攻击);
  const float 伤害 = 2 * d->攻击_伤害值 * d->属性修正_伤害值 * static_cast<float>(d->状态_蛇草头);
  植物打击(object(), *T, 伤害, {伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::常规近战});
}

// ---- scaredy mushroom ----

// An enemy walker (not one holding a cell) ahead of it, in its row or next to it, within 4
// along x of its body, makes it hide.
const 目标判定& 惊吓判定() {
  static const 目标判定 t{
      .碰撞类型 = 碰撞_任意,
      .距离 = 距离度量::X间隙,
      .固定范围 = 4.0f,
      .单精度 = true,
      .行差 = 2,
      .附加 = [](const AI_单位行为&, const Data_单位主属性& u) { return !u.判断_占据格子; },
  };
  return t;
}

void AI_胆小菇ai::reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }

const 植物设置& AI_胆小菇ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 蘑菇射手(1, 12, 1.1f, 0, true);
    t.结束事件 = {{"ATTACK_END", "stand"}, {"ST_END", "stand_st"}, {"QL_END", "stand"}};
    t.休息状态 = {"stand", "stand_st", "st", "ql", "sj", "xl"};
    t.附加动画 = {{"st0", {"ST", "ST_END"}, 动画要求::单次},
                  {"stand_st0", {}, 动画要求::循环},
                  {"ql0", {"QL", "QL_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_胆小菇ai::行动_目标集判断() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  const std::string 状态 = S->状态机_状态;
  if (状态 != "stand" && 状态 != "stand_st") return;
  AI_直线射手::行动_目标集判断();  // the peashooter's search, while the attack is ready
  if (S->判断_行 == 0 || !Mannger_游戏管理器::get()) return;
  const 借用单位表 近处 = 植物行集(S->判断_行, 搜索行集::三行);
  const bool 有敌人 = std::any_of(近处.begin(), 近处.end(), [this](Data_单位主属性* u) { return 判断_目标判断_敌人(u); });
  if (有敌人 && 状态 == "stand") 切换状态("st");
  else if (!有敌人 && 状态 == "stand_st") 切换状态("ql");
}

bool AI_胆小菇ai::判断_目标判断_敌人(Data_单位主属性* u) { return 判断_按判定(u, 惊吓判定()); }

void AI_胆小菇ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ST") d->判断_碰撞类型 = 单位_碰撞类型::低矮;
  else if (e.name == "QL") d->判断_碰撞类型 = 单位_碰撞类型::地面;
  else AI_直线射手::响应_事件响应(e);
}

// ---- puff mushroom ----

// Seconds awake between growths, and what each growth does to its size.
constexpr float 小喷菇成长间隔 = 180;
constexpr float 小喷菇成长倍数 = 1.3f;

void AI_小喷菇ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("音效_长大", &AI_小喷菇ai::音效_长大)
      .field("成长层数", &AI_小喷菇ai::成长层数)
      .field("成长体型", &AI_小喷菇ai::成长体型)
      .field("开始成长", &AI_小喷菇ai::开始成长)
      .field("成长时间", &AI_小喷菇ai::成长时间);
}

const 植物设置& AI_小喷菇ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 蘑菇射手(0.25f, 12, 0.1f, 0.75f, false);
    // Its short reach is measured to the unit's body and does not grow with it.
    t.目标.距离 = 距离度量::平面间隙;
    t.目标.范围随尺寸 = false;
    t.门槛 = 搜索门槛::自定;
    t.计时 = 计时规则::醒着;
    t.休息状态 = {"stand", "sj", "xl", "cz"};
    t.附加动画 = {{"cz0", {"CZ", "CZ_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_小喷菇ai::on_start() {
  成长时间 = 小喷菇成长间隔;
  const Data_单位主属性* d = 记录();
  if (!d) d = object().get<Data_单位主属性>();
  成长体型 = (d ? d->属性修正_尺寸 : 1) * 小喷菇成长倍数;
  AI_直线射手::on_start();
}

bool AI_小喷菇ai::判断_搜索许可() {
  const Data_单位主属性* d = 记录();
  return d->状态机_状态 != "sj" && d->攻击_间隔 >= d->攻击_间隔上限;
}

void AI_小喷菇ai::行动_状态机附加() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (d->状态机_状态 != "sj" && 成长时间 > 0)
    成长时间 -= 游戏速度() * d->属性修正_移动速度 * world().dt() * d->属性修正_全局速度;
  if (d->状态机_状态 == "stand" && 成长层数 <= 1 && 成长时间 <= 0) 切换状态("cz");
  if (d->状态机_状态 == "cz" && 开始成长 && d->属性修正_尺寸 < 成长体型)
    d->属性修正_尺寸 = std::min(成长体型, d->属性修正_尺寸 + 2 * 游戏帧时间());
}

void AI_小喷菇ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "CZ") {
    播放音效(音效_长大);
    成长层数 += 1;
    d->攻击_初始伤害值 *= 2;  // the status pass rebuilds the damage from it each frame
    成长时间 = 小喷菇成长间隔;
    开始成长 = true;
    成长体型 = d->属性修正_尺寸 * 小喷菇成长倍数;
  } else if (e.name == "CZ_END") {
    切换状态("stand");
    d->判断_碰撞类型 = 单位_碰撞类型::地面;
  } else {
    AI_直线射手::响应_事件响应(e);
  }
}

// ---- revenge mushroom ----

void AI_复仇菇ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.method("复仇菇攻击", &AI_复仇菇ai::复仇菇攻击);
}

const 植物设置& AI_复仇菇ai::植物参数() const {
  // No timer and no fall-back: its shots come one per fallen mushroom.
  static const 植物设置 s = [] {
    植物设置 t = 蘑菇射手(0.25f, 16, 1.2f, 0, false);
    t.射击.front().重置间隔 = false;
    t.计时 = 计时规则::无;
    t.可中断状态.clear();
    return t;
  }();
  return s;
}

void AI_复仇菇ai::复仇菇攻击() { 切换状态("attack", true); }

}  // namespace lb
