#include "units/plants_close/walking_plants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_霸王蕉ai)
LB_REGISTER(AI_贪食茄巨兽ai)
LB_REGISTER(AI_贪食茄贡品ai)

namespace {

// The walking giants bite what stands ahead of them, their reach widened by half.
目标判定 巨型判定(int 行差) {
  目标判定 t;
  t.前方 = 前方判定::宽松;
  t.距离 = 距离度量::平面间隙;
  t.范围倍数 = 1.5;
  t.行差 = 行差;
  return t;
}

植物设置 行走设置() {
  植物设置 t;
  t.门槛 = 搜索门槛::总是;
  t.终结 = 生命终结::死亡状态;
  t.行走.行走 = true;
  t.全局缩放状态 = {"death"};
  return t;
}

}  // namespace

// ---- overlord banana ----

void AI_霸王蕉ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_霸王蕉ai::音效_攻击)
      .field("音效_脚步", &AI_霸王蕉ai::音效_脚步)
      .field("移动速率", &AI_植物行为::移动速率);
}

const 植物设置& AI_霸王蕉ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 行走设置();
    t.顺序 = 搜索顺序::最近;
    t.行走.步态 = true;
    t.目标 = 巨型判定(1);
    t.目标.近者 = 距离度量::平面间隙;
    t.附加动画 = {{"walk0", {"WALK0", "WALK1", "WALK2", "B"}, 动画要求::循环},
                  {"death0", {"DEATH_SOUND", "DEATH"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

bool AI_霸王蕉ai::判断_自有目标(Data_单位主属性* d) {
  const Data_单位主属性* S = 记录();
  if (!S || !d) return false;
  // Small ground enemies are crushed, not bitten, while the banana is free to walk.
  const bool 可碾压 = d->判断_体型 <= 1 && d->判断_碰撞类型 != 单位_碰撞类型::低空 && !d->特性_免疫碾压秒杀;
  if (可碾压 && !S->特征_无法移动) return false;
  return 判断_按判定(d, 植物参数().目标);
}

bool AI_霸王蕉ai::判断_目标判断_碰撞(const Data_单位主属性* d) const {
  static const 目标判定 t = [] {
    目标判定 r;
    r.碰撞类型 = 碰撞_地面陷阱;
    r.前方 = 前方判定::宽松;
    r.距离 = 距离度量::平面间隙;
    r.近者 = 距离度量::平面间隙;
    return r;
  }();
  if (!d || d->判断_体型 > 1 || d->特性_免疫碾压秒杀 || d->状态_免疫碾压秒杀) return false;
  return 判断_按判定(d, t);
}

void AI_霸王蕉ai::行动_搜索逐个(Data_单位主属性* d) {
  const Data_单位主属性* S = 记录();
  // The search runs on the engine's clock: a paused field crushes nothing.
  if (!S || S->状态机_状态 != "walk" || 游戏速度() <= 0) return;
  if (判断_目标判断_碰撞(d)) d->生命值_当前值 = 0;
}

void AI_霸王蕉ai::行动_动画更新() {
  Data_单位主属性* S = 记录();
  if (auto* gm = Mannger_游戏管理器::get(); S && gm) {
    const float x = transform().position().x;
    if (x < gm->地图左边界) S->判断_前进方向 = 1;
    else if (x > gm->地图右边界) S->判断_前进方向 = -1;
  }
  AI_植物行为::行动_动画更新();
}

void AI_霸王蕉ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "B" || e.name == "DEATH_SOUND") 播放音效(音效_脚步);
  else AI_植物行为::响应_事件响应(e);
}

void AI_霸王蕉ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  播放音效(音效_攻击);
  if (Data_单位主属性* T = S->判断_当前目标.get())
    植物打击(object(), *T, S->攻击_伤害值 * S->属性修正_伤害值,
             {伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::啃食近战});
}

// ---- gluttonous eggplant giant ----

void AI_贪食茄巨兽ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("特效_治疗", &AI_贪食茄巨兽ai::特效_治疗)
      .field("音效_攻击", &AI_贪食茄巨兽ai::音效_攻击)
      .field("音效_脚步", &AI_贪食茄巨兽ai::音效_脚步)
      .field("音效_治疗", &AI_贪食茄巨兽ai::音效_治疗);
}

const 植物设置& AI_贪食茄巨兽ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 行走设置();
    t.创建 = 植物创建形式::入场搜索;
    // It stops for the first enemy its strike would reach, over the same three rows.
    t.行 = 搜索行集::三行;
    t.目标 = 巨型判定(2);
    t.休息状态 = {"stand", "redy"};
    t.附加动画 = {{"redy0", {"REDY", "REDY_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_贪食茄巨兽ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "REDY_END") {
    切换状态("stand");
  } else if (e.name == "REDY") {
    if (auto* cam = Mannger_镜头管理器::get()) cam->震动(0.2f);
    播放音效(音效_脚步);
  } else {
    AI_植物行为::响应_事件响应(e);
  }
}

void AI_贪食茄巨兽ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  播放音效(音效_攻击);
  // One crunch over three rows, target or not.
  for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::三行)) {
    if (!判断_目标判断(u)) continue;
    植物打击(object(), *u, S->攻击_伤害值 * S->属性修正_伤害值,
             {伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::啃食近战});
    if (u->生命值_当前值 > 0) continue;
    // Devoured: gone at the end of the frame without a death, and the giant is fed.
    u->状态_被吞噬 = 1;
    S->生命值_当前值 = std::min(S->生命值_当前值 + 吞噬治疗, S->生命值_上限值);
    播放音效(音效_治疗);
    if (特效_治疗) world().instantiate(特效_治疗.get(), transform().position() + Vec3(0, S->判断_高度, 0));
  }
}

// ---- tribute ----

void AI_贪食茄贡品ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_召唤", &AI_贪食茄贡品ai::音效_召唤)
      .field("物体_召唤物", &AI_贪食茄贡品ai::物体_召唤物)
      .field("物体_召唤特效", &AI_贪食茄贡品ai::物体_召唤特效)
      .field("初始化", &AI_贪食茄贡品ai::初始化);
}

const 植物设置& AI_贪食茄贡品ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::无;
    t.有状态机 = false;
    t.攻击动画 = false;
    // What counts toward a fusion: a tribute, or a unit carrying the tribute's mark, of
    // its camp (itself too) and of any body, within a plane gap of 4 over three rows.
    t.目标 = 友方判定(距离度量::平面间隙, 2);
    t.目标.含自身 = true;
    t.目标.尺寸范围 = 4;
    t.目标.单精度 = true;
    t.目标.附加 = [](const AI_单位行为&, const Data_单位主属性& 单位) {
      return 单位.标签 == "贪食茄贡品" || 单位.状态_贪食茄贡品 > 0;
    };
    return t;
  }();
  return s;
}

void AI_贪食茄贡品ai::创建附加() {
  if (const Data_单位主属性* S = 记录()) 无尽恢复_ = S->无尽创建;
}

void AI_贪食茄贡品ai::on_frame() {
  融合检查();
  AI_植物行为::on_frame();
}

void AI_贪食茄贡品ai::融合检查() {
  Data_单位主属性* S = 记录();
  if (!S || 初始化 || S->判断_行 == 0) return;
  初始化 = true;
  if (!无尽恢复_) {
    std::vector<Object*> 贡品;
    for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::三行))
      if (判断_目标判断(u)) 贡品.push_back(&u->object());
    if (static_cast<int>(贡品.size()) >= 融合数) {
      World& w = world();
      const Vec3 p = transform().position();
      播放音效(音效_召唤);
      if (物体_召唤特效) w.instantiate(物体_召唤特效.get(), p);
      if (Object* o = 物体_召唤物 ? w.instantiate(物体_召唤物.get(), p) : nullptr)
        if (auto* g = o->get<Data_单位主属性>()) {
          g->判断_前进方向 = S->判断_前进方向;
          g->设置阵营(S->判断_阵营);
        }
      for (Object* o : 贡品)
        if (!o->destroy_pending()) w.destroy(o);
    }
  }
  S->状态机_状态 = "stand";
  行动_帧步骤();
}

}  // namespace lb
