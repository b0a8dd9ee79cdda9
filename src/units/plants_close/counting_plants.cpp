#include "units/plants_close/counting_plants.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/sound_player.h"
#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_迅猛萝幼苗ai)
LB_REGISTER(AI_迅猛萝猎手ai)
LB_REGISTER(AI_骑士向日葵ai)
LB_REGISTER(AI_胡萝卜角龙ai)
LB_REGISTER(AI_野虎草ai)

namespace {

constexpr float 无限 = std::numeric_limits<float>::infinity();

// Allies of the count: alive, of its camp, not itself, not hidden, any body, no facing,
// the x gap within 范围 and the row difference below 行差.
目标判定 计数判定(float 范围, int 行差) {
  目标判定 t = 友方判定(距离度量::X间隙, 行差);
  t.固定范围 = 范围;
  return t;
}

// The velociradishes: the nearest enemy above its critical HP in the row, on either
// side, by the plane gap; the search runs whether the timer is full or not.
植物设置 迅猛萝设置() {
  植物设置 t;
  t.门槛 = 搜索门槛::总是;
  t.顺序 = 搜索顺序::最近;
  t.朝向 = 朝向规则::朝目标保持;
  t.动画步朝向 = true;
  t.目标.高于临界 = true;
  t.目标.前方 = 前方判定::无;
  t.目标.距离 = 距离度量::平面间隙;
  t.目标.近者 = 距离度量::平面间隙;
  return t;
}

// The knight sunflower and the triceratops: the nearest enemy ahead in the row by the x
// gap, with looks by HP band on the body and one more part.
植物设置 骑士设置(const char* 部件) {
  植物设置 t;
  t.门槛 = 搜索门槛::总是;
  t.顺序 = 搜索顺序::最近;
  t.结束事件 = {{"ATTACK_END", "stand", "attack"}};  // not a pose a tap set
  t.目标.距离 = 距离度量::X间隙;
  t.目标.近者 = 距离度量::X间隙;
  t.外观.形式 = 外观形式::血段;
  for (int i = 0; i < 3; ++i) t.外观.血段槽[static_cast<size_t>(i)] = {{"身体", i, std::nullopt}, {部件, i, std::nullopt}};
  return t;
}

}  // namespace

// ---- the level and its number ----

bool AI_层数植物::判断_同阵营(const Data_单位主属性* u) const {
  return 判断_按判定(u, 计数判定(无限, 任意行));
}

void AI_层数植物::行动_搜索附加() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  int n = 0;
  for (Data_单位主属性* u : 植物行集(S->判断_行, 计数行集()))
    if (判断_计数(u)) ++n;
  S->*层数字段() = static_cast<float>(n);
  if (TextRenderer* t = 数字.get()) {
    t->text = std::to_string(n);
    // The unit's own scale mirrors the number when it faces left: this turns it back.
    t->transform().set_local_scale(Vec3(0.02f * S->判断_当前方向, 0.02f, 0.02f));
  }
}

SortingGroup* AI_层数植物::画布() const { return 标识.get(); }

// ---- velociradishes ----

float Data_单位主属性::*AI_迅猛萝幼苗ai::层数字段() const { return &Data_单位主属性::状态_迅猛萝幼苗BUFF; }
float Data_单位主属性::*AI_迅猛萝猎手ai::层数字段() const { return &Data_单位主属性::状态_迅猛萝猎手BUFF; }
float Data_单位主属性::*AI_骑士向日葵ai::层数字段() const { return &Data_单位主属性::状态_骑士向日葵BUFF; }
float Data_单位主属性::*AI_胡萝卜角龙ai::层数字段() const { return &Data_单位主属性::状态_胡萝卜角龙BUFF; }


void AI_迅猛萝::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("状态数字", &AI_层数植物::数字).field("状态标识", &AI_层数植物::标识).field("音效_攻击", &AI_层数植物::音效_攻击);
}

const 植物设置& AI_迅猛萝::植物参数() const {
  static const 植物设置 s = 迅猛萝设置();
  return s;
}

void AI_迅猛萝::响应_攻击() {
  打击目标(world().random().range(-0.1f, 0.1f), 音效_攻击, {伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::啃食近战});
}

bool AI_迅猛萝幼苗ai::判断_目标判断_迅猛萝(const Data_单位主属性* u) const {
  static const 目标判定 t = 计数判定(4, 2);
  return u && u->种族_迅猛萝 && 判断_按判定(u, t);
}

bool AI_迅猛萝猎手ai::判断_目标判断_迅猛萝(const Data_单位主属性* u) const {
  return u && u->种族_迅猛萝 && 判断_同阵营(u);
}

// ---- knight sunflower ----

void AI_骑士向日葵ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("盾牌数字", &AI_层数植物::数字).field("盾牌标识", &AI_层数植物::标识).field("音效_攻击", &AI_层数植物::音效_攻击);
}

const 植物设置& AI_骑士向日葵ai::植物参数() const {
  static const 植物设置 s = 骑士设置("头盔");
  return s;
}

bool AI_骑士向日葵ai::判断_目标判断_向日葵(const Data_单位主属性* u) const {
  static const 目标判定 t = 计数判定(7, 2);
  const Data_单位主属性* S = 记录();
  if (!S || !u || !u->种族_向日葵 || !判断_按判定(u, t)) return false;
  // Behind it: the sunflowers it stands in front of.
  const float x = transform().position().x, ux = u->transform().position().x;
  return S->判断_当前方向 > 0 ? ux <= x : ux >= x;
}

void AI_骑士向日葵ai::响应_攻击() {
  打击目标(world().random().range(-0.1f, 0.1f), 音效_攻击, {伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::常规近战});
}

// ---- carrot triceratops ----

void AI_胡萝卜角龙ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("盾牌数字", &AI_层数植物::数字).field("盾牌标识", &AI_层数植物::标识);
  b.field("物体_BUFF", &AI_胡萝卜角龙ai::物体_BUFF).field("物体_状态切换", &AI_胡萝卜角龙ai::物体_状态切换);
  b.field("音效_攻击", &AI_层数植物::音效_攻击).field("音效_状态切换", &AI_胡萝卜角龙ai::音效_状态切换);
  b.receiver("事件响应_点击", &AI_胡萝卜角龙ai::事件响应_点击);
}

const 植物设置& AI_胡萝卜角龙ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 骑士设置("头部");
    // The pose stands still and strikes nothing; the search and the count go on.
    t.休息状态 = {"stand", "df"};
    t.附加动画 = {{"df0", {}, 动画要求::循环}};
    return t;
  }();
  return s;
}

bool AI_胡萝卜角龙ai::判断_目标判断_同类(const Data_单位主属性* u) const {
  static const 目标判定 t = 计数判定(1, 任意行);
  return u && u->标签 == "胡萝卜角龙" && 判断_按判定(u, t);
}

void AI_胡萝卜角龙ai::响应_攻击() {
  Data_单位主属性* T = 打击目标(0, 音效_攻击, {伤害_攻击类型::刺穿, 伤害_属性类型::物理, 伤害_弹药类型::常规近战});
  if (!T) return;
  // A lame enemy shows one visual, and only a living body shows it.
  植物_施加状态(world(), *T, 物体_BUFF, "伤残", 5, !T->特性_非实体单位 && T->判断_生物);
}

void AI_胡萝卜角龙ai::事件响应_点击(Vec3 位置) {
  Data_单位主属性* S = 记录();
  if (!S) return;
  if (S->状态机_状态 != "df") {
    S->状态机_状态 = "df";
    if (物体_状态切换) world().instantiate(物体_状态切换.get(), 位置);
    输出_随机音效(world(), 音效_状态切换);
    S->特性_免疫碾压秒杀 = true;
    S->状态_胡萝卜角龙防御 = 1;
  } else {
    S->状态机_状态 = "stand";
    S->特性_免疫碾压秒杀 = false;
    S->状态_胡萝卜角龙防御 = 0;
  }
}

// ---- wild tiger grass ----

void AI_野虎草ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_野虎草ai::音效_攻击);
}

const 植物设置& AI_野虎草ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.门槛 = 搜索门槛::总是;
    t.行 = 搜索行集::三行;
    t.朝向 = 朝向规则::朝目标保持;
    t.动画步朝向 = true;
    t.目标.高于临界 = true;
    t.目标.前方 = 前方判定::无;
    t.目标.距离 = 距离度量::平面间隙;
    t.目标.行差 = 2;
    return t;
  }();
  return s;
}

bool AI_野虎草ai::判断_目标判断_范围(const Data_单位主属性* u) const {
  static const 目标判定 t = [] {
    目标判定 r;
    r.高于临界 = true;
    r.前方 = 前方判定::宽松;
    r.距离 = 距离度量::平面间隙;
    r.范围倍数 = 1.1;
    r.行差 = 2;
    return r;
  }();
  return 判断_按判定(u, t);
}

bool AI_野虎草ai::判断_目标判断_雄性(const Data_单位主属性* u) const {
  // Allies of any body within 4 along x over three rows; no ghost and no base counts.
  static const 目标判定 t = [] {
    目标判定 r = 友方判定(距离度量::X距离, 2);
    r.尺寸范围 = 4;
    r.单精度 = true;
    r.附加 = [](const AI_单位行为&, const Data_单位主属性& 单位) {
      return !单位.特性_非实体单位 && !单位.种植判断_底座;
    };
    return r;
  }();
  return 判断_按判定(u, t);
}

void AI_野虎草ai::行动_搜索附加() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  int 雄 = 0, 雌 = 0;
  for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::三行)) {
    if (!判断_目标判断_雄性(u)) continue;
    雄 += u->判断_雄性 ? 1 : 0;
    雌 += u->判断_雌性 ? 1 : 0;
  }
  S->状态_野虎草BUFF = 雄 < 雌 ? 1.0f : 0.0f;
}

void AI_野虎草ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  播放音效(音效_攻击);
  // The sweep leaves the timer full: it strikes again whenever it is back with a target.
  for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::三行)) {
    if (!判断_目标判断_范围(u)) continue;
    const float f = u->判断_体型 < 2 ? 1.5f : 1.0f;
    植物打击(object(), *u, f * S->攻击_伤害值 * S->属性修正_伤害值,
             {伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::常规近战}, 打击形式::护甲优先);
  }
}

}  // namespace lb
