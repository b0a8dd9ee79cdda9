/*
 * Makes sun pickups for four plants, all through 生产阳光, which stamps each sun with its value, camp,
 * landing height and size. The sunflower kinds share one loop: a full timer starts "attack", whose
 * event leads to 行动_生产, and that call empties the timer and drops the sun. The sun-shroom adds a
 * second countdown that enlarges it and raises the value of its suns. The radish has no such loop
 * and pays during its start-up.
 */
#include "units/plants_close/sun_producers.h"

#include <algorithm>

#include "battlefield/battle_ui.h"
#include "battlefield/pickups.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/world.h"
#include "units/plant_sleep.h"

namespace lb {

LB_REGISTER(AI_向日葵ai)
LB_REGISTER(AI_双子向日葵ai)
LB_REGISTER(AI_阳光菇ai)
LB_REGISTER(AI_宅宅萝卜ai)

Object* 生产阳光(AI_单位行为& 生产者, const TemplateRef& 模板, int 值, Vec2 偏移, float 缩放) {
  Data_单位主属性* d = 生产者.记录();
  if (!d || !模板) return nullptr;
  const Vec3 p = 生产者.transform().position();
  Object* o = 生产者.world().instantiate(模板.get(), Vec3(p.x + 偏移.x, p.y + 偏移.y, p.z));
  if (!o) return nullptr;
  if (auto* s = o->get<Data_阳光>()) {
    s->阳光值 = 值;
    s->阵营 = d->判断_阵营;
    s->Y落点 = p.y;
    s->尺寸 = d->属性修正_尺寸;
  }
  // The pickup's 尺寸 holds the bare producer size, and only the transform takes 缩放: a size of 1.3
  // with 0.75 gives a scale of 0.975.
  const float k = d->属性修正_尺寸 * 缩放;
  o->transform().set_local_scale({k, k, k});
  return o;
}

bool 沙盒模式中() {
  auto* ui = Mannger_UI管理器::get();
  return ui && ui->沙盒模式;
}

bool 植物不生产阳光() {
  auto* gm = Mannger_游戏管理器::get();
  return gm && gm->游戏规则_植物不生产阳光;
}


// ---- sunflower ----

void AI_向日葵ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("物体_子弹", &AI_向日葵ai::物体_子弹).field("音效_攻击", &AI_向日葵ai::音效_攻击);
}

const 植物设置& AI_向日葵ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::监听;
    return t;
  }();
  return s;
}

float AI_向日葵ai::攻击计时倍率() const { return 植物不生产阳光() ? 0.0f : 生产倍率(); }

void AI_向日葵ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  // In the sandbox the timer may fill, but the attack is refused. The timer is not cleared here;
  // 行动_生产 does that when the sun is made.
  if (!d || d->攻击_间隔 < d->攻击_间隔上限 || 沙盒模式中()) return;
  切换状态("attack", true);
}

void AI_向日葵ai::行动_生产() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  d->攻击_间隔 = 0;
  播放音效(音效_攻击);
  生产阳光(*this, 物体_子弹, 25, {0, 1.2f}, 1.2f);
}

// ---- twin sunflower ----

namespace {

// The sunflower-race allies it quickens, anywhere on the field.
const 目标判定& 双子判定() {
  static const 目标判定 t = [] {
    目标判定 r = 友方判定(距离度量::平面距离, 任意行);
    r.限距离 = false;
    r.附加 = [](const AI_单位行为&, const Data_单位主属性& u) { return u.种族_向日葵; };
    return r;
  }();
  return t;
}

}  // namespace

void AI_双子向日葵ai::reflect(TypeBuilder& b) { AI_向日葵ai::reflect(b); }

void AI_双子向日葵ai::行动_生产() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  d->攻击_间隔 = 0;
  // Mirrors the pair: facing 1 drops the first sun at x -0.5 and the second at +0.5, facing -1
  // swaps them.
  const float 方向 = d->判断_当前方向;
  播放音效(音效_攻击);
  生产阳光(*this, 物体_子弹, 25, {-0.5f * 方向, 1.2f}, 1.2f);
  播放音效(音效_攻击);
  生产阳光(*this, 物体_子弹, 25, {0.5f * 方向, 1.2f}, 1.2f);
  for (Data_单位主属性* u : 收集(双子判定(), 搜索行集::六行)) 输出::输出_状态(&u->object(), "双子向日葵BUFF", 12);
}

bool AI_双子向日葵ai::判断_目标判断_范围(const Data_单位主属性* u) const { return 判断_按判定(u, 双子判定()); }

// ---- sun-shroom ----

void AI_阳光菇ai::reflect(TypeBuilder& b) {
  using A = AI_阳光菇ai;
  AI_向日葵ai::reflect(b);
  b.field("音效_长大", &A::音效_长大)
      .field("成长层数", &A::成长层数)
      .field("成长体型", &A::成长体型)
      .field("开始成长", &A::开始成长)
      .field("成长时间", &A::成长时间);
}

const 植物设置& AI_阳光菇ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::睡眠监听;
    t.计时 = 计时规则::醒着;
    t.休息状态 = {"stand", "sj", "xl", "cz"};
    t.附加动画 = {{"cz0", {"CZ", "CZ_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_阳光菇ai::on_start() {
  // The growth is set before the start-up's own frame step runs.
  if (Data_单位主属性* d = object().get<Data_单位主属性>()) {
    成长时间 = 180;
    成长体型 = d->属性修正_尺寸 * 1.3f;
  }
  AI_植物行为::on_start();
}

void AI_阳光菇ai::行动_状态机附加() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  // The modifiers stretch the wait: with one at 0.5 and the other factors at 1, 180 lasts 360
  // seconds.
  if (!植物不生产阳光() && d->状态机_状态 != "sj" && 成长时间 > 0)
    成长时间 -= world().dt() * d->属性修正_全局速度 * d->属性修正_移动速度 * 游戏速度();
  const std::string& 状态 = d->状态机_状态;
  if (状态 == "stand") {
    // Growth starts only from "stand", so one falling due during an attack waits. Layers 0 and 1
    // pass the test and 2 does not, which limits it to two growths.
    if (成长层数 <= 1 && 成长时间 <= 0) 切换状态("cz");
  } else if (状态 == "cz") {
    // The size grows in plain game time; the unit's own modifiers do not apply.
    if (开始成长 && d->属性修正_尺寸 < 成长体型)
      d->属性修正_尺寸 = std::min(d->属性修正_尺寸 + 2 * 游戏帧时间(), 成长体型);
  }
}

int AI_阳光菇ai::阳光值() const { return 成长层数 <= 0 ? 15 : 成长层数 == 1 ? 25 : 50; }

void AI_阳光菇ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "CZ") {
    播放音效(音效_长大);
    成长时间 = 180;
    成长层数 += 1;
    开始成长 = true;
    // Taken from the size at this moment, so the steps compound: 1 becomes 1.3, then 1.69. At 2
    // per second the first step takes 0.15 seconds.
    成长体型 = d->属性修正_尺寸 * 1.3f;
  } else if (e.name == "CZ_END") {
    切换状态("stand");
    d->判断_碰撞类型 = 单位_碰撞类型::地面;
  } else {
    AI_向日葵ai::响应_事件响应(e);
  }
}

void AI_阳光菇ai::行动_生产() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  d->攻击_间隔 = 0;
  播放音效(音效_攻击);
  生产阳光(*this, 物体_子弹, 阳光值(), {0, d->属性修正_尺寸 * 0.4f}, 0.75f);
}

// ---- homebody radish ----

void AI_宅宅萝卜ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("物体_子弹", &AI_宅宅萝卜ai::物体_子弹).field("被吃掉", &AI_宅宅萝卜ai::被吃掉);
  反射_受击(b);
}

const 植物设置& AI_宅宅萝卜ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::被动;
    t.有状态机 = false;
    t.休息状态 = {"stand"};
    return t;
  }();
  return s;
}

void AI_宅宅萝卜ai::on_start() {
  AI_植物行为::on_start();
  Data_单位主属性* d = 记录();
  // A restored radish leaves here, otherwise every reload would pay its sun again.
  if (!d || d->无尽创建) return;
  // Asked before the no-sun rule, so that a sandbox radish can be dug up even when that rule is
  // on.
  if (沙盒模式中()) {
    d->特性_不能被铲掉 = false;
    return;
  }
  if (植物不生产阳光()) return;
  auto* gm = Mannger_游戏管理器::get();
  生产阳光(*this, 物体_子弹, gm && gm->游戏属性_白天 ? 100 : 50, {0, 1.2f}, 1.75f);
}

void AI_宅宅萝卜ai::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  // The hurt look comes once and stays, also after healing.
  if (d->生命值_临界状态 == 0 && d->生命值_当前值 < d->生命值_上限值) {
    切换槽位({{"身体", 1, {}}, {"右眼", 1, {}}, {"左眼", 1, {}}, {"嘴", 1, {}}});
    d->生命值_临界状态 = 1;
  }
  AI_植物行为::行动_生命值检测();
}

void AI_宅宅萝卜ai::受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药, bool, Data_单位主属性* 吃者) {
  Data_单位主属性* d = 记录();
  // Only a bite with a known eater that finds HP at zero or below counts; other deaths leave no
  // mark.
  if (!d || 被吃掉 || 弹药 != 伤害_弹药类型::啃食近战 || d->生命值_当前值 > 0 || !吃者) return;
  吃者->状态_吃了宅宅萝卜 = 1;
  // Set before the removal, so a second bite arriving while the destruction is pending marks no
  // further eater.
  被吃掉 = true;
  if (!object().destroy_pending()) world().destroy(&object());
}

}  // namespace lb
