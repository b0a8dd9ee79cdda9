#include "units/plants_close/ally_buffers.h"

#include <algorithm>
#include <cmath>

#include "core/unit_record.h"
#include "effects/status_visual.h"
#include "platform/render.h"
#include "platform/world.h"
#include "projectiles/lob_fill.h"
#include "projectiles/lob_shot.h"
#include "projectiles/projectile_record.h"

namespace lb {

LB_REGISTER(AI_美人樱ai)
LB_REGISTER(AI_蝴蝶兰ai)
LB_REGISTER(AI_天使棉ai)
LB_REGISTER(AI_小弟芽ai)

namespace {

// Blessings reach allies whatever they stand on.

// An ally within reach along x, in the rows the caster's search gathers (|Δ row| < 行差).
植物设置 祝福者(搜索行集 行, int 行差) {
  植物设置 t;
  t.行 = 行;
  t.目标 = 友方判定(距离度量::X距离, 行差);
  return t;
}

constexpr float 天使棉_治疗 = 300;

}  // namespace

// ---- the casters ----

void AI_祝福植物::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("物体_BUFF", &AI_祝福植物::物体_BUFF).field("音效_攻击", &AI_祝福植物::音效_攻击);
}

bool AI_祝福植物::判断_种类(const Data_单位主属性* d) const {
  const 祝福设置& s = 祝福参数();
  if (s.需普通 && !d->种植判断_普通) return false;
  return !s.需性别 || d->判断_雄性 || d->判断_雌性;
}

bool AI_祝福植物::判断_自有目标(Data_单位主属性* d) {
  const 祝福设置& s = 祝福参数();
  if (!判断_按判定(d, 植物参数().目标) || !判断_种类(d)) return false;
  return !s.触发上限 || d->*s.计时 <= *s.触发上限;
}

bool AI_祝福植物::判断_目标判断_范围(const Data_单位主属性* d) const {
  return 判断_按判定(d, 植物参数().目标) && !d->特性_非实体单位 && 判断_种类(d);
}

void AI_祝福植物::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  S->攻击_间隔 = world().random().range(-0.1f, 0.1f);
  for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::交替上下(祝福参数().施法行差)))
    if (判断_目标判断_范围(u)) 祝福(*u);
}

void AI_祝福植物::祝福(Data_单位主属性& u) {
  const 祝福设置& s = 祝福参数();
  植物_施加状态(world(), u, 物体_BUFF, s.状态, s.秒);
}

// ---- verbena ----

const 植物设置& AI_美人樱ai::植物参数() const {
  // Its test takes allies two rows away, its search only the rows beside its own.
  static const 植物设置 s = 祝福者(搜索行集::三行, 3);
  return s;
}

const 祝福设置& AI_美人樱ai::祝福参数() const {
  static const 祝福设置 s{"美人樱BUFF", 6, &Data_单位主属性::状态_美人樱BUFF, 1.0f, 2, true, true};
  return s;
}

// ---- butterfly orchid ----

const 植物设置& AI_蝴蝶兰ai::植物参数() const {
  static const 植物设置 s = 祝福者(搜索行集::三行, 2);
  return s;
}

const 祝福设置& AI_蝴蝶兰ai::祝福参数() const {
  static const 祝福设置 s{"蝴蝶兰加速", 5, &Data_单位主属性::状态_蝴蝶兰加速, 1.0f, 1, true, false};
  return s;
}

// ---- angel cotton ----

void AI_天使棉ai::reflect(TypeBuilder& b) {
  AI_祝福植物::reflect(b);
  b.field("物体_治疗", &AI_天使棉ai::物体_治疗).field("音效_治疗", &AI_天使棉ai::音效_治疗);
}

const 植物设置& AI_天使棉ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 祝福者(搜索行集::本行, 1);
    t.层偏移 = 10;  // a ground cover
    return t;
  }();
  return s;
}

const 祝福设置& AI_天使棉ai::祝福参数() const {
  // Any ally of its row in reach starts a casting, blessed or not.
  static const 祝福设置 s{"天使棉BUFF", 8, &Data_单位主属性::状态_天使棉BUFF, std::nullopt, 0, false, false};
  return s;
}

void AI_天使棉ai::祝福(Data_单位主属性& u) {
  World& w = world();
  if (u.状态_天使棉BUFF <= 0) 状态特效_创建(w, 物体_BUFF, u, 状态特效_头顶高度(u));
  if (u.生命值_当前值 < u.生命值_上限值) {
    u.生命值_当前值 = std::min(u.生命值_当前值 + 天使棉_治疗, u.生命值_上限值);
    if (物体_治疗) w.instantiate(物体_治疗.get(), u.transform().position());
    播放音效(音效_治疗);
  }
  输出::输出_状态(&u.object(), 祝福参数().状态, 祝福参数().秒);
}

// ---- little-brother sprout ----

void AI_小弟芽ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("物体_子弹", &AI_小弟芽ai::物体_子弹).field("图像", &AI_小弟芽ai::图像).field("音效_攻击", &AI_小弟芽ai::音效_攻击);
}

const 植物设置& AI_小弟芽ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.目标.友方 = true;
    t.目标.碰撞类型 = 碰撞_任意;
    t.目标.前方 = 前方判定::严格;
    t.目标.距离 = 距离度量::平面距离;
    return t;
  }();
  return s;
}

bool AI_小弟芽ai::判断_自有目标(Data_单位主属性* d) {
  return 判断_按判定(d, 植物参数().目标) && d->状态_小弟芽BUFF <= 2 && d->种植判断_普通 && d->判断_近战;
}

void AI_小弟芽ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  World& w = world();
  S->攻击_间隔 = w.random().range(-0.1f, 0.1f);
  播放音效(音效_攻击);
  const Vec3 p = transform().position();
  Data_子弹主属性* B = 子弹_创建(w, 物体_子弹, p);
  if (!B) return;
  if (auto* ai = B->object().get<BAI_小弟芽子弹ai>(); ai && !图像.empty())
    if (SpriteRenderer* r = ai->图像.get()) r->picture = 图像[static_cast<size_t>(w.random().range(0, static_cast<int>(图像.size())))];
  const float d = S->判断_当前方向, 尺寸 = S->属性修正_尺寸;
  B->判断_阵营 = S->判断_阵营;
  B->生命值_上限值 = B->生命值_当前值 = 1;
  B->攻击_伤害值 = S->攻击_伤害值 * S->属性修正_伤害值;
  B->判断_当前方向 = d;
  // At the target, or two ahead with none (and nobody to bless there).
  Data_单位主属性* T = S->判断_当前目标.get();
  const float 瞄准 = T ? T->transform().position().x : p.x + 2 * d;
  B->判断_当前目标 = T ? Ref<Data_单位主属性>(T) : Ref<Data_单位主属性>();
  B->判断_行 = S->判断_行;
  const float k = w.random().range(0.8f, 1.2f);
  投掷_抛起(*B, 尺寸 * 2.2f, k);  // under the sprout's gravity of 30: a rise of 15 − height
  投掷_瞄准(*B, p.x, 瞄准, d, k);
  B->碰撞_碰撞箱上位置 = p.x;
  B->transform().set_local_scale({尺寸 * d * 1.3f, 尺寸 * 1.3f, 尺寸 * 1.3f});
}

}  // namespace lb
