#include "battlefield/card_list.h"

#include <algorithm>
#include <set>
#include <string>

#include "battlefield/cards.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Data_选卡列表)

void Data_选卡列表::reflect(TypeBuilder& b) {
  using C = Data_选卡列表;
  b.field("卡牌", &C::卡牌)
      .field("全部单位", &C::全部单位)
      .field("物体_通用卡槽", &C::物体_通用卡槽)
      .field("阵营", &C::阵营);
  反射分页<C>(b);
}

std::vector<const Template*> Data_选卡列表::单位模板(World& w) {
  std::vector<const Template*> out;
  if (!w.has_content()) return out;
  const Content& c = w.content();
  for (const std::string& name : c.template_names()) {
    const Template* t = c.find_template(name);
    if (!t || t->root.tag != "单位") continue;
    const Data_单位主属性* r = t->prototype<Data_单位主属性>();
    // Family bases carry the tag too; a unit is the template its tag names.
    if (!r || r->标签.empty() || name != "Obj_" + r->标签) continue;
    out.push_back(t);
  }
  std::stable_sort(out.begin(), out.end(), [](const Template* a, const Template* b) {
    return (a->prototype<Data_单位主属性>()->判断_阵营 == 1) > (b->prototype<Data_单位主属性>()->判断_阵营 == 1);
  });
  return out;
}

Object* Data_选卡列表::放置(Object* card) {
  if (!card) return nullptr;
  card->transform().set_local_scale({1, 1, 1});
  加入(card);
  if (auto* c = card->get<Data_卡槽>())
    if (阵营 == 1 || 阵营 == 2) c->阵营 = 阵营;
  return card;
}

void Data_选卡列表::on_wake() {
  World& w = world();
  std::set<const Template*> placed;
  for (const TemplateRef& t : 卡牌) {
    Object* o = 放置(w.instantiate(t.get(), Vec3{}, &object()));
    if (auto* c = o ? o->get<Data_卡槽>() : nullptr) placed.insert(c->资源_单位.get());
  }
  if (全部单位 && w.has_content()) 添加全部单位(w, placed);
  显示页();
}

void Data_选卡列表::添加全部单位(World& w, const std::set<const Template*>& placed) {
  const Content& content = w.content();
  for (const Template* unit : 单位模板(w)) {
    if (placed.count(unit)) continue;
    const std::string& tag = unit->prototype<Data_单位主属性>()->标签;
    if (const Template* own = content.find_template("卡槽_" + tag)) {
      放置(w.instantiate(own, Vec3{}, &object()));
      continue;
    }
    Object* o = 放置(w.instantiate(物体_通用卡槽.get(), Vec3{}, &object()));
    auto* c = o ? o->get<Data_卡槽>() : nullptr;
    if (!c) continue;
    // Named as its own card would be, so scripts and tests find it.
    o->set_name("卡槽_" + tag);
    // A unit without a card of its own: placed as an ordinary card of its planting kind.
    const Data_单位主属性* r = unit->prototype<Data_单位主属性>();
    c->模式_选卡框 = true;
    c->资源_单位 = TemplateRef{};
    c->资源_单位.name = unit->name;
    c->资源_单位.tpl = unit;
    if (content.find_picture("图_卡槽_" + tag)) {
      c->资源_图像 = PictureRef{};
      c->资源_图像.name = "图_卡槽_" + tag;
      c->资源_图像.info = content.find_picture(c->资源_图像.name);
    }
    c->资源_信息文字 = tag;
    c->绿卡 = true;
    c->紫卡 = false;
    c->种植_地面单位 = true;
    // A swimmer (or a unit made to stand in water) goes onto a pool cell as onto land.
    c->种植_水中单位 = r->特性_天生可下水 || r->特性_可下水;
    c->种植_普通 = r->种植判断_普通;
    c->种植_外壳 = r->种植判断_外壳;
    c->种植_底座 = r->种植判断_底座;
    c->种植_咖啡豆 = r->种植判断_咖啡豆;
    c->种植_宇宙豆 = r->种植判断_宇宙豆;
    if (!阵营) c->阵营 = r->判断_阵营 == 1 ? 1 : 2;
  }
}

}  // namespace lb
