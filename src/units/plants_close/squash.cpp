#include "units/plants_close/squash.h"

#include <cmath>

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_窝瓜ai)

void AI_窝瓜ai::reflect(TypeBuilder& b) {
  using A = AI_窝瓜ai;
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &A::音效_攻击)
      .field("音效_准备攻击", &A::音效_准备攻击)
      .field("位置", &A::位置)
      .field("移动", &A::移动)
      .field("攻击", &A::攻击);
}

const 植物设置& AI_窝瓜ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::搜索无首延;
    t.顺序 = 搜索顺序::最近;
    t.目标.高于临界 = true;
    t.目标.碰撞类型 = 碰撞_爆炸;
    t.目标.前方 = 前方判定::无;
    t.目标.距离 = 距离度量::平面间隙;
    t.目标.近者 = 距离度量::平面间隙;
    t.朝向 = 朝向规则::朝目标;
    t.门需满间隔 = false;  // it leaps at its target at once
    t.可中断状态 = {};     // nothing stops a leap begun
    t.结束事件 = {};
    t.醒来事件 = false;
    t.攻击动画 = false;
    t.附加动画 = {{"attack0", {"ZB", "WALK1", "WALK0", "ATTACK", "DEATH"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_窝瓜ai::on_start() {
  if (Data_单位主属性* d = object().get<Data_单位主属性>(); d && d->无尽创建)
    transform().set_position({d->初始位置.x, d->初始位置.y, 0});
  位置 = transform().position().xy();
  AI_植物行为::on_start();
}

void AI_窝瓜ai::生命_终结() {
  // Once it has begun its attack it lands whatever befalls it.
  Data_单位主属性* d = 记录();
  if (d->状态机_状态 == "stand" && !object().destroy_pending()) world().destroy(&object());
}

void AI_窝瓜ai::行动_状态机附加() {
  Data_单位主属性* d = 记录();
  if (d->状态机_状态 != "attack") return;
  const Data_单位主属性* T = d->判断_当前目标.get();
  d->特征_无敌 = true;
  if (移动) {
    Vec3 p = transform().position();
    const Vec2 to = 位置 - p.xy();
    const float len = std::sqrt(to.x * to.x + to.y * to.y), 步 = d->移动_移动速度 * 游戏帧时间();
    if (len <= 步) transform().set_position({位置.x, 位置.y, p.z});
    else transform().set_position({p.x + to.x / len * 步, p.y + to.y / len * 步, p.z});
  }
  if (T) 位置 = T->transform().position().xy();
}

namespace {

// The crush: everything of the other camp above its critical HP within twice the size.
const 目标判定& 压扁判定() {
  static const 目标判定 t{.高于临界 = true, .碰撞类型 = 碰撞_爆炸, .前方 = 前方判定::无, .尺寸范围 = 2.0f};
  return t;
}

}  // namespace

bool AI_窝瓜ai::判断_目标判断_范围(const Data_单位主属性* u) const { return 判断_按判定(u, 压扁判定()); }

void AI_窝瓜ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ZB") {
    播放音效(音效_准备攻击);
  } else if (e.name == "WALK1") {
    d->判断_碰撞类型 = 单位_碰撞类型::飞行;
    移动 = 攻击 = true;
  } else if (e.name == "WALK0") {
    移动 = false;
  } else {
    AI_植物行为::响应_事件响应(e);
  }
}

void AI_窝瓜ai::响应_攻击() {
  Data_单位主属性* d = 记录();
  d->生命值_当前值 = 0;
  for (Data_单位主属性* u : 收集(压扁判定(), 搜索行集::本行)) {
    // Its raw damage: the damage modifier does not reach the crush.
    const float 伤害 = d->攻击_伤害值 * (u->判断_体型 < 2 ? 1.5f : 1.0f);
    输出::输出_伤害(&object(), &u->object(), 伤害, 伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::范围伤害,
                     u->防具_特性_仅前端保护);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
  }
  d->判断_碰撞类型 = 单位_碰撞类型::地面;
  if (d->判断_在水中) {
    d->特性_可下水 = false;  // the record's drowning takes it next frame
  } else {
    if (auto* cam = Mannger_镜头管理器::get()) cam->震动(0.2f);
    播放音效(音效_攻击);
  }
}

}  // namespace lb
