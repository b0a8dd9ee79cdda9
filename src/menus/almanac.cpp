/*
 * Builds the almanac's entries from the content's templates and shows the chosen one in a detail
 * panel. On waking, the list works out in which order the campaign's levels bring up the units,
 * sorts the almanac templates by it and instantiates those the scene has not placed itself.
 * Selection and display are two steps that share the manager's 当前选择图鉴: the entry stores itself
 * there, and the refresh reads it, so the refresh has to run second.
 */
#include "menus/almanac.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battlefield/cards.h"
#include "battlefield/level_data.h"
#include "core/unit_record.h"
#include "menus/level_select.h"
#include "platform/content.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {

void Data_图鉴主属性::reflect(TypeBuilder& b) {
  using D = Data_图鉴主属性;
  b.field("显示图片", &D::显示图片)
      .field("资源_图片", &D::资源_图片)
      .field("资源_文字属性", &D::资源_文字属性)
      .field("资源_文字简介", &D::资源_文字简介)
      .field("资源_文字抗性", &D::资源_文字抗性)
      .field("资源_文字描述", &D::资源_文字描述)
      .method("按下", &D::按下);
}

void Mannger_图鉴管理器::reflect(TypeBuilder& b) {
  using M = Mannger_图鉴管理器;
  b.field("当前选择图鉴", &M::当前选择图鉴)
      .field("UI_图鉴单位图片", &M::UI_图鉴单位图片)
      .field("UI_图鉴单位简介", &M::UI_图鉴单位简介)
      .field("UI_图鉴单位属性", &M::UI_图鉴单位属性)
      .field("UI_图鉴单位描述", &M::UI_图鉴单位描述)
      .field("UI_图鉴单位抗性", &M::UI_图鉴单位抗性)
      .method("更新图鉴", &M::更新图鉴);
}

void Data_图鉴列表::reflect(TypeBuilder& b) {
  using L = Data_图鉴列表;
  b.field("物体_管理器", &L::物体_管理器).field("关卡顺序", &L::关卡顺序).field("关卡场景", &L::关卡场景);
  反射分页<L>(b);
}

LB_REGISTER(Data_图鉴主属性)
LB_REGISTER(Mannger_图鉴管理器)
LB_REGISTER(Data_图鉴列表)

void Data_图鉴主属性::on_frame() {
  // Copied every frame, so a changed 资源_图片 shows without any further call.
  if (Image* img = 显示图片.get()) img->picture = 资源_图片;
}

void Data_图鉴主属性::按下() {
  if (auto* m = Mannger_图鉴管理器::get()) m->当前选择图鉴 = Ref<Data_图鉴主属性>(this);
}

void Mannger_图鉴管理器::on_wake() { GetMannger = Ref<Mannger_图鉴管理器>(this); }

void Mannger_图鉴管理器::on_destroy() {
  // If another manager has woken since, the slot belongs to that one and must stay.
  if (GetMannger.raw_unchecked() == this) GetMannger = nullptr;
}

namespace {
void 设置文字(const Ref<Text>& t, const std::string& s) {
  if (Text* p = t.get()) p->text = s;
}
}  // namespace

void Mannger_图鉴管理器::更新图鉴() {
  Data_图鉴主属性* e = 当前选择图鉴.get();
  if (Image* img = UI_图鉴单位图片.get()) {
    img->picture = e ? e->资源_图片 : PictureRef{};
    // Alpha 0 hides the image while nothing is selected; a picture brings it back in plain white.
    img->color = Color{1, 1, 1, e ? 1.0f : 0.0f};
  }
  设置文字(UI_图鉴单位简介, e ? e->资源_文字简介 : "");
  设置文字(UI_图鉴单位属性, e ? e->资源_文字属性 : "");
  设置文字(UI_图鉴单位描述, e ? e->资源_文字描述 : "");
  设置文字(UI_图鉴单位抗性, e ? e->资源_文字抗性 : "");
}

namespace {

// The card templates the chooser of a scene lists, in its order.
void 场景卡牌(const std::vector<TemplateNode>& nodes, std::vector<std::string>& out) {
  for (const TemplateNode& n : nodes) {
    for (const ComponentSpec& c : n.components) {
      // The first non-empty 卡牌 list wins: once out is filled, this test and the one before the
      // recursion pass over the remaining components and children. A chooser with a missing or
      // empty list does not stop the search.
      if (!c.type || c.type->name != "Data_选卡列表" || !out.empty()) continue;
      auto it = c.fields.find("卡牌");
      if (it == c.fields.end() || !it->is_array()) continue;
      for (const Json& e : *it)
        if (e.is_string()) out.push_back(e.get<std::string>());
    }
    if (out.empty()) 场景卡牌(n.children, out);
  }
}

std::string 单位名(const std::string& 模板) { return 模板.rfind("Obj_", 0) == 0 ? 模板.substr(4) : 模板; }

}  // namespace

// Only a unit's first meeting counts, as 见 drops names already in the result. The index in the
// result is therefore the unit's rank, which on_wake sorts by.
std::vector<std::string> Data_图鉴列表::见面顺序(const Content& c) const {
  std::vector<std::string> out;
  auto 见 = [&](const std::string& 模板) {
    const std::string n = 单位名(模板);
    if (!n.empty() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  };
  for (size_t i = 0; i < 关卡顺序.size(); ++i) {
    std::vector<std::string> 场景的;
    // The two lists pair up by index. A prefix without a scene leaves the fallback empty, and its
    // levels then add only their own cards, placed units and enemies.
    if (i < 关卡场景.size())
      if (const SceneDef* s = c.find_scene(关卡场景[i])) 场景卡牌(s->objects, 场景的);
    for (const std::string& id : Data_关卡列表::关卡(c, 关卡顺序[i])) {
      std::vector<std::string> 卡 = 关卡卡牌表(c, id);
      if (卡.empty()) 卡 = 场景的;
      for (const std::string& k : 卡) {
        const Template* t = c.find_template(k);
        const Data_卡槽* slot = t ? t->prototype<Data_卡槽>() : nullptr;
        if (slot) 见(slot->资源_单位.name);
      }
      for (const 关卡放置单位& u : 关卡放置单位表(c, id))
        if (u.单位) 见(u.单位->name);
      // The waves' rosters: "敌人1", "敌人2", ... in their number's order.
      const Json* j = c.find_level(前缀_刷怪器 + id);
      // A level without wave data has already added its cards and placed units by now.
      if (!j || !j->is_object()) continue;
      // Keyed by number, because as text "敌人10" would come before "敌人2".
      std::map<int, std::string> 敌人;
      for (auto it = j->begin(); it != j->end(); ++it) {
        const std::string& k = it.key();
        if (k.rfind("敌人", 0) != 0 || !it->is_string()) continue;
        const std::string num = k.substr(std::string("敌人").size());
        // Digits only, and six at most, so std::stoi below can neither throw nor overflow: "敌人12"
        // gives 12, while "敌人2a" is skipped.
        if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos || num.size() > 6) continue;
        敌人[std::stoi(num)] = it->get<std::string>();
      }
      for (auto& [k, v] : 敌人) 见(v);
    }
  }
  return out;
}

void Data_图鉴列表::on_wake() {
  World& w = world();
  if (!w.has_content()) return;
  const Content& c = w.content();
  static const std::string 前缀 = "UI_图鉴_";
  struct 条目 {
    const Template* t;
    std::string name;
    bool 植物;
    size_t 家族位 = 0, 见面位 = 0;
    std::string 家族;  // the unit templates' file: one family's units live in one
  };
  const std::vector<std::string> 顺序 = 见面顺序(c);
  // A unit that no level shows gets 顺序.size(), one past the last rank, and so sorts behind those
  // that were met.
  auto 位 = [&](const std::string& n) {
    return static_cast<size_t>(std::find(顺序.begin(), 顺序.end(), n) - 顺序.begin());
  };
  std::vector<条目> list;
  std::map<std::string, size_t> 家族;  // family -> where its first member is met
  for (const std::string& n : c.template_names()) {
    if (n.rfind(前缀, 0) != 0) continue;
    const Template* t = c.find_template(n);
    if (!t || !t->prototype<Data_图鉴主属性>()) continue;
    const std::string name = n.substr(前缀.size());
    const Template* unit = c.find_template("Obj_" + name);
    const Data_单位主属性* r = unit ? unit->prototype<Data_单位主属性>() : nullptr;
    // An entry whose unit template or record is missing counts as no plant and sorts with the
    // second group.
    条目 e{t, name, r && r->判断_阵营 == 1};
    e.见面位 = 位(name);
    e.家族 = unit ? unit->file : t->file;
    // The family keeps the lowest rank among its members: if one is met at 7 and another at 3,
    // both sort as family 3, whichever is read first.
    auto [it, fresh] = 家族.emplace(e.家族, e.见面位);
    if (!fresh) it->second = std::min(it->second, e.见面位);
    list.push_back(e);
  }
  // This needs a pass of its own, since a family's lowest rank is final only after the last
  // template has been read.
  for (条目& e : list) e.家族位 = 家族[e.家族];
  // Name order breaks the ties: the content lists its templates by name.
  std::stable_sort(list.begin(), list.end(), [](const 条目& a, const 条目& b) {
    if (a.植物 != b.植物) return a.植物;
    if (a.家族位 != b.家族位) return a.家族位 < b.家族位;
    // Families that are never met all share the same rank, so the file name is what keeps each of
    // them together.
    if (a.家族 != b.家族) return a.家族 < b.家族;
    return a.见面位 < b.见面位;
  });
  // Entries the scene places itself come first and keep their names; none is made twice.
  std::vector<Object*> placed;
  for (Object* o : object().children())
    if (o->get<Data_图鉴主属性>()) placed.push_back(o);
  for (Object* o : placed) 加入(o);
  for (const 条目& e : list) {
    // The lookup works by the bare unit name, which is why each new entry is renamed below: a
    // scene-placed entry called "豌豆射手" stops "UI_图鉴_豌豆射手" from being made again.
    if (object().find_child(e.name)) continue;
    Object* o = w.instantiate(e.t, Vec3{}, &object());
    if (!o) continue;
    o->set_name(e.name);
    加入(o);
    // A tap selects the entry, then the manager shows it.
    if (Button* b = o->get<Button>())
      if (Mannger_图鉴管理器* m = 物体_管理器.get()) b->on_click.push_back(MethodBinding::to(*m, "更新图鉴"));
  }
  显示页();
}

}  // namespace lb
