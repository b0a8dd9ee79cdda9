#include "units/plants_close/king_mushroom.h"

#include "battlefield/grid.h"
#include "core/unit_record.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_国王菇ai)

namespace {

constexpr float 国王_秒 = 10;

// Where the king looks for the cells beside it, from its ground point, in this order:
// right, left, below, above. Our cells are 2.1 apart along x and 2.5 along y, and a
// unit stands 0.5 below its cell's centre, so these points fall inside the neighbouring
// cells; the 2-wide probe then touches only the cell beside the king, never the one past it.
constexpr Vec2 召唤探点[] = {{2.1f, 0}, {-2.1f, 0}, {0, -2}, {0, 3}};
constexpr Vec2 探测框{2, 0};

}  // namespace

void AI_国王菇ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("物体_BUFF", &AI_国王菇ai::物体_BUFF).field("物体_召唤物", &AI_国王菇ai::物体_召唤物);
}

const 植物设置& AI_国王菇ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::睡眠搜索;
    t.计时 = 计时规则::醒着;  // its timer stands while it sleeps
    t.行 = 搜索行集::六行;
    // Any ally on the field: neither position nor row plays a part.
    t.目标 = 友方判定(距离度量::平面距离, 任意行);
    t.目标.限距离 = false;
    return t;
  }();
  return s;
}

bool AI_国王菇ai::判断_自有目标(Data_单位主属性* d) {
  return 判断_按判定(d, 植物参数().目标) && d->种族_蘑菇 && d->种植判断_普通;
}

bool AI_国王菇ai::判断_目标判断_范围(const Data_单位主属性* d) const {
  return 判断_按判定(d, 植物参数().目标) && d->种族_蘑菇 && d->种植判断_普通 && !d->特性_非实体单位;
}

void AI_国王菇ai::创建附加() {
  const Data_单位主属性* S = 记录();
  if (!S || S->无尽创建) return;
  World& w = world();
  const Vec2 p = transform().position().xy();
  for (const Vec2& o : 召唤探点) {
    for (BoxCollider* c : w.physics().overlap_box(p + o, 探测框)) {
      if (c->object().tag() != "地图格子") continue;
      auto* 格 = c->object().get<Data_地图格子>();
      if (!格 || !格->格子类型_地面可放置) continue;
      召唤(格->种植点());
      break;
    }
  }
}

void AI_国王菇ai::召唤(Vec2 位置) {
  World& w = world();
  for (BoxCollider* c : w.physics().overlap_point(位置)) {
    if (c->object().tag() != "单位") continue;
    const auto* u = c->object().get<Data_单位主属性>();
    if (u && u->判断_占据格子 && u->种植判断_普通) return;
  }
  const Data_单位主属性* S = 记录();
  Object* o = 物体_召唤物 ? w.instantiate(物体_召唤物.get(), Vec3(位置.x, 位置.y, 0)) : nullptr;
  if (auto* d = o ? o->get<Data_单位主属性>() : nullptr) {
    d->判断_前进方向 = S->判断_前进方向;
    d->设置阵营(S->判断_阵营);
  }
}

void AI_国王菇ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  S->攻击_间隔 = world().random().range(-0.1f, 0.1f);
  for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::六行))
    if (判断_目标判断_范围(u)) 植物_施加状态(world(), *u, 物体_BUFF, "国王菇BUFF", 国王_秒);
}

}  // namespace lb
