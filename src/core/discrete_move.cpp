#include "core/discrete_move.h"

#include <algorithm>
#include <cmath>

#include "platform/content.h"
#include "platform/physics.h"
#include "platform/trigger_space.h"
#include "platform/world.h"

namespace lb {

namespace {

Aabb 合并(const Aabb& a, const Aabb& b) {
  return {std::min(a.min_x, b.min_x), std::min(a.min_y, b.min_y), std::max(a.max_x, b.max_x),
          std::max(a.max_y, b.max_y)};
}

// The callbacks a trigger pass would make on one side of the pair.
void 通知(Object& o, BoxCollider& other, bool 进入) {
  auto& comps = o.components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->enabled) continue;
    if (进入) c->on_trigger_enter(other);
    else c->on_trigger_exit(other);
  }
}

}  // namespace

void 单位_离散移动(Object& 单位, Vec3 位置) {
  BoxCollider* 体 = 单位.get<BoxCollider>();
  if (!体 || !体->active_and_enabled()) {
    单位.transform().set_position(位置);
    return;
  }
  const Vec3 起 = 单位.transform().position();
  const Aabb 旧 = 体->world_box();
  单位.transform().set_position(位置);
  const Aabb 新 = 体->world_box();

  World& w = 单位.world();
  const uint32_t 可配 = w.has_content() ? w.content().layers().collides[单位.layer() & 31] : ~0u;
  const uint32_t 掩码 = w.layer_mask({"世界物体"}) & 可配;
  if (!掩码) return;
  const Aabb 扫 = 合并(旧, 新);
  const Vec2 中{(扫.min_x + 扫.max_x) / 2, (扫.min_y + 扫.max_y) / 2};
  const Vec2 大{扫.max_x - 扫.min_x, 扫.max_y - 扫.min_y};

  struct 越过 {
    ObjectRef 物;
    BoxCollider* 框;
    float 远;
  };
  std::vector<越过> 表;
  const uint64_t 本树 = 单位.root()->serial();
  const TriggerSpace& 空间 = w.physics().space();
  for (BoxCollider* c : w.physics().overlap_box(中, 大, 掩码)) {
    if (c == 体 || c->object().root()->serial() == 本树) continue;
    if (!c->body && !体->body) continue;
    const Aabb b = c->world_box();
    // Where it stands now the next pass pairs it; a pair already live hears its exit
    // there. Only what it met nowhere a pass could see is crossed here.
    if (overlaps(b, 新) || 空间.paired(c->id(), 体->id())) continue;
    // How far along the move the unit first reaches it.
    const float 远 = 位置.x >= 起.x ? b.min_x - 旧.max_x : 旧.min_x - b.max_x;
    表.push_back({c->object().ref(), c, 远});
  }
  std::stable_sort(表.begin(), 表.end(), [](const 越过& a, const 越过& b) { return a.远 < b.远; });
  const ObjectRef 自 = 单位.ref();
  for (越过& e : 表) {
    for (bool 进入 : {true, false}) {
      Object* o = e.物.get();
      Object* u = 自.get();
      if (!o || !u) break;
      通知(*o, *体, 进入);
      if (自.get() && e.物.get()) 通知(*u, *e.框, 进入);
    }
  }
}

}  // namespace lb
