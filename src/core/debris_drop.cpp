/*
 * Makes the pieces a unit sheds: both table functions work out each piece's height and x, then
 * hand them to 单位掉落, which creates it and sets its picture, landing line and size.
 */
#include "core/debris_drop.h"

#include <iterator>

#include "core/behaviour.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "platform/world.h"

namespace lb {

Data_掉落物主属性* 单位掉落(AI_单位行为& u, const TemplateRef& 模板, float 高度, float x) {
  Data_单位主属性* d = u.记录();
  if (!d || !模板) return nullptr;
  Vec3 p = u.transform().position();
  Object* o = u.world().instantiate(模板.get(), p);
  if (!o) return nullptr;
  o->transform().set_local_rotation(0);
  auto* drop = o->get<Data_掉落物主属性>();
  if (!drop) return nullptr;
  const float s = d->属性修正_尺寸;
  // A facing left at 0 would flatten the drop; it faces forward like the body.
  const float dir = d->判断_当前方向 == 0 ? 1.0f : d->判断_当前方向;
  if (Object* pic = drop->图像.get()) {
    pic->transform().set_local_scale(Vec3(s * dir, s, s));
    // With s 2, 判断_高度 0.5 and 高度 1.1 the picture sits at 2.7; x is used unscaled.
    pic->transform().set_local_position(Vec3(x, d->判断_高度 + s * 高度, 0));
  }
  drop->Y落点 = p.y;
  drop->尺寸 = s;
  return drop;
}

void 单位掉落碎片(AI_单位行为& u, std::initializer_list<碎片> 表, float x系数) {
  // A fixed value draws nothing, so it leaves the world's random sequence untouched.
  auto 取 = [&](const 碎片值& v) { return v.随机 ? u.world().random().range(v.下, v.上) : v.下; };
  for (const 碎片& c : 表) {
    const float x = 取(c.x);
    const float 高度 = 取(c.高度);
    if (c.模板) 单位掉落(u, *c.模板, 高度, x * x系数);
  }
}

void 单位掉落碎块(AI_单位行为& u, std::initializer_list<const TemplateRef*> 模板, float x系数) {
  static constexpr float 布局[][2] = {{0, 1.1f}, {0.25f, 0.8f}, {-0.25f, 0.8f}, {0.25f, 1.4f}, {-0.25f, 1.4f}, {0, 0.6f}};
  size_t i = 0;
  for (const TemplateRef* t : 模板) {
    if (i == std::size(布局)) break;
    if (t) 单位掉落(u, *t, 布局[i][1], 布局[i][0] * x系数);
    // A null entry still uses up its slot, so later pieces keep their places.
    ++i;
  }
}

}  // namespace lb
