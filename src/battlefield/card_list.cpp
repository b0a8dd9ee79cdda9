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
      .field("模板前缀", &C::模板前缀)
      .field("阵营", &C::阵营)
      .field("列数", &C::列数)
      .field("间距", &C::间距)
      .field("每页", &C::每页)
      .field("UI_页码", &C::UI_页码)
      .field("UI_翻页", &C::UI_翻页);
  b.method("上一页", &C::上一页).method("下一页", &C::下一页);
  b.receiver("reveal", &C::reveal);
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
  const int k = 每页 > 0 ? 已放_ % 每页 : 已放_;
  ++已放_;
  卡_.push_back(ObjectRef(card));
  const int cols = std::max(1, 列数);
  card->transform().set_local_scale({1, 1, 1});
  card->transform().set_local_position({间距.x * static_cast<float>(k % cols), -间距.y * static_cast<float>(k / cols), 0});
  if (auto* c = card->get<Data_卡槽>())
    if (阵营 == 1 || 阵营 == 2) c->阵营 = 阵营;
  return card;
}

void Data_选卡列表::on_wake() {
  World& w = world();
  std::set<const Template*> placed, listed;
  for (const TemplateRef& t : 卡牌) {
    listed.insert(t.get());
    Object* o = 放置(w.instantiate(t.get(), Vec3{}, &object()));
    if (auto* c = o ? o->get<Data_卡槽>() : nullptr) placed.insert(c->资源_单位.get());
  }
  if (!模板前缀.empty() && w.has_content()) {
    std::vector<std::string> names = w.content().template_names();
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
      if (n.rfind(模板前缀, 0) != 0) continue;
      const Template* t = w.content().find_template(n);
      if (t && !listed.count(t)) 放置(w.instantiate(t, Vec3{}, &object()));
    }
  }
  if (全部单位 && w.has_content()) 添加全部单位(w, placed);
  显示页();
}

int Data_选卡列表::页数() const {
  if (每页 <= 0) return 1;
  return std::max(1, (已放_ + 每页 - 1) / 每页);
}

void Data_选卡列表::显示页() {
  页_ = std::clamp(页_, 0, 页数() - 1);
  for (size_t k = 0; k < 卡_.size(); ++k)
    if (Object* o = 卡_[k].get()) o->set_active(每页 <= 0 || static_cast<int>(k) / 每页 == 页_);
  if (Text* t = UI_页码.get()) t->text = std::to_string(页_ + 1) + "/" + std::to_string(页数());
  if (Object* o = UI_翻页.get()) o->set_active(页数() > 1);
}

// The pages wrap around, so one button reaches every page.
void Data_选卡列表::上一页() {
  页_ = (页_ + 页数() - 1) % 页数();
  显示页();
}

void Data_选卡列表::下一页() {
  页_ = (页_ + 1) % 页数();
  显示页();
}

void Data_选卡列表::reveal(ObjectRef card) {
  if (每页 <= 0) return;
  for (size_t k = 0; k < 卡_.size(); ++k)
    if (卡_[k] == card) {
      页_ = static_cast<int>(k) / 每页;
      显示页();
      return;
    }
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
    c->种植_普通 = r->种植判断_普通;
    c->种植_外壳 = r->种植判断_外壳;
    c->种植_底座 = r->种植判断_底座;
    c->种植_咖啡豆 = r->种植判断_咖啡豆;
    c->种植_宇宙豆 = r->种植判断_宇宙豆;
    if (!阵营) c->阵营 = r->判断_阵营 == 1 ? 1 : 2;
  }
}

}  // namespace lb
