/*
 * Moves a biting plant between three rows. When a search leaves it without a target, 行动_搜索附加 picks
 * a landing point, and 开始跳跃 stores it and enters the jump state. The jump clip then drives the
 * rest: JUMP1 takes the dog out of its row and starts the motion, 行动_状态机附加 moves it along y, and
 * JUMP_END puts it back on the ground. 初始行 and 初始位置 stay fixed as the centre of its reach and its
 * way home.
 */
#include "units/plants_close/corn_dog.h"

#include <cmath>
#include <cstdlib>

#include "core/auxiliary_units.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_玉米狗ai)

void AI_玉米狗ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("物体_空格", &AI_玉米狗ai::物体_空格)
      .field("音效_攻击", &AI_玉米狗ai::音效_攻击)
      .field("跳跃位置", &AI_玉米狗ai::跳跃位置)
      .field("初始位置", &AI_玉米狗ai::初始位置)
      .field("初始行", &AI_玉米狗ai::初始行)
      .field("跳跃速率", &AI_玉米狗ai::跳跃速率);
}

const 植物设置& AI_玉米狗ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.门槛 = 搜索门槛::自定;
    t.顺序 = 搜索顺序::最近;
    t.目标.高于临界 = true;
    t.目标.前方 = 前方判定::宽松;
    t.目标.距离 = 距离度量::平面间隙;
    t.目标.近者 = 距离度量::平面间隙;
    t.休息状态 = {"stand", "jump"};
    t.附加动画 = {{"jump0", {"JUMP1", "JUMP0", "JUMP_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

bool AI_玉米狗ai::判断_目标判断_跳跃(const Data_单位主属性* d) const {
  static const 目标判定 t = [] {
    目标判定 r;
    r.高于临界 = true;
    r.前方 = 前方判定::宽松;
    r.距离 = 距离度量::X间隙;
    r.行差 = 1 << 20;  // the home row decides, below
    r.近者 = 距离度量::X间隙;
    return r;
  }();
  // With a home row of 3 this accepts rows 2 to 4; it measures from home, not from the row the dog
  // stands in.
  return d && std::abs(d->判断_行 - 初始行) <= 1 && 判断_按判定(d, t);
}

// It learns its home row first: until then nothing is worth a search.
bool AI_玉米狗ai::判断_搜索许可() { return 初始行 != 0; }

void AI_玉米狗ai::创建附加() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  // A dog the endless restore brings back starts at home, wherever it was saved.
  if (S->无尽创建) transform().set_position(Vec3(S->初始位置.x, S->初始位置.y, 0));
  // Read after the restore has moved the dog, so that home and the kennel land on the saved home
  // position.
  初始位置 = transform().position();
  if (!物体_空格) return;
  if (Object* o = world().instantiate(物体_空格.get(), 初始位置)) {
    if (auto* k = o->get<AI_玉米狗窝ai>()) k->主人 = object().ref();
    if (auto* d = o->get<Data_单位主属性>()) d->设置阵营(S->判断_阵营);
  }
}

void AI_玉米狗ai::开始跳跃(const Vec3& 终点) {
  跳跃位置 = 终点;
  Data_单位主属性* S = 记录();
  if (S && S->状态机_状态 != "jump") 切换状态("jump", true);
}

void AI_玉米狗ai::行动_搜索附加() {
  Data_单位主属性* S = 记录();
  if (!S || S->判断_当前目标) return;
  if (S->状态机_状态 != "jump") {
    auto* gm = Mannger_游戏管理器::get();
    借用单位表 邻行;
    if (gm) gm->单位集_收集到({初始行 + 1, 初始行 - 1}, [](Data_单位主属性*) { return true; }, 邻行.表());
    for (Data_单位主属性* u : 邻行) {
      if (!判断_目标判断_跳跃(u)) continue;
      // Only the first one is weighed: the cell of its row in the dog's column, if any.
      const Vec2 at{transform().position().x, u->transform().position().y};
      for (BoxCollider* c : world().physics().overlap_point(at)) {
        if (c->object().tag() != "地图格子") continue;
        const Vec3 g = c->object().transform().position();
        开始跳跃(Vec3(g.x, g.y - 0.5f, g.z));
        break;
      }
      break;
    }
  }
  // Nothing to bite and no leap to make: home.
  if (!S->判断_当前目标 && S->状态机_状态 == "stand" && transform().position().y != 初始位置.y) 开始跳跃(初始位置);
}

void AI_玉米狗ai::落地() {
  // Snapping removes the overshoot of the last step and gives y the exact value that the test
  // against 初始位置.y needs.
  transform().set_position(跳跃位置);
  object().set_layer(world().layer("待注册单位"));
  已落地_ = true;
}

void AI_玉米狗ai::行动_状态机附加() {
  Data_单位主属性* S = 记录();
  // Taken once: a leap clears 判断_行 and may end in another row, but by then 初始行 is no longer 0.
  if (初始行 == 0 && S->判断_行 != 0) 初始行 = S->判断_行;
  if (S->状态机_状态 != "jump") return;
  const float v = 跳跃速度 * 跳跃速率 * S->属性修正_移动速度 * S->属性修正_全局速度 * 游戏帧时间();
  const float y = transform().position().y;
  // A step that passes the end lands there; one that hits it exactly calls no 落地, so JUMP_END does
  // it.
  if (y > 跳跃位置.y) {
    transform().translate(Vec3(0, -v, 0));
    if (transform().position().y < 跳跃位置.y) 落地();
  }
  if (transform().position().y < 跳跃位置.y) {
    transform().translate(Vec3(0, v, 0));
    if (transform().position().y > 跳跃位置.y) 落地();
  }
}

void AI_玉米狗ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* S = 记录();
  if (!S) return;
  if (e.name == "JUMP1") {
    // The removal needs the old row, so it comes before 判断_行 is cleared.
    if (auto* gm = Mannger_游戏管理器::get()) gm->单位集_删除(S->判断_行, S);
    S->判断_行 = 0;
    S->判断_碰撞类型 = 单位_碰撞类型::飞行;
    跳跃速率 = 1;
    已落地_ = false;
  } else if (e.name == "JUMP0") {
    跳跃速率 = 0;
  } else if (e.name == "JUMP_END") {
    // A leap whose motion stopped short still ends on its cell, in a row again.
    if (!已落地_) 落地();
    切换状态("stand");
    S->判断_碰撞类型 = 单位_碰撞类型::地面;
    // A water carrier under the landing point takes the dog on: the dog joins its list, may enter
    // water and stands at the carrier's body height. The first one found is enough.
    for (BoxCollider* c : world().physics().overlap_point(transform().position().xy())) {
      Object& o = c->object();
      if (o.tag() != "单位" || &o == &object()) continue;
      Data_单位主属性* u = o.get<Data_单位主属性>();
      if (!u || !u->底座_水承载) continue;
      u->承载单位.push_back(Ref<Data_单位主属性>(S));
      S->特性_可下水 = true;
      S->判断_高度 = u->判断_身高;
      break;
    }
  } else {
    AI_植物行为::响应_事件响应(e);
  }
}

void AI_玉米狗ai::响应_攻击() {
  打击目标(world().random().range(-0.1f, 0.1f), 音效_攻击, {伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::啃食近战});
}

}  // namespace lb
