#include "menus/almanac.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/unit_record.h"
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
  b.field("物体_管理器", &L::物体_管理器);
  反射分页<L>(b);
}

LB_REGISTER(Data_图鉴主属性)
LB_REGISTER(Mannger_图鉴管理器)
LB_REGISTER(Data_图鉴列表)

void Data_图鉴主属性::on_frame() {
  if (Image* img = 显示图片.get()) img->picture = 资源_图片;
}

void Data_图鉴主属性::按下() {
  if (auto* m = Mannger_图鉴管理器::get()) m->当前选择图鉴 = Ref<Data_图鉴主属性>(this);
}

void Mannger_图鉴管理器::on_wake() { GetMannger = Ref<Mannger_图鉴管理器>(this); }

void Mannger_图鉴管理器::on_destroy() {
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
    img->color = Color{1, 1, 1, e ? 1.0f : 0.0f};
  }
  设置文字(UI_图鉴单位简介, e ? e->资源_文字简介 : "");
  设置文字(UI_图鉴单位属性, e ? e->资源_文字属性 : "");
  设置文字(UI_图鉴单位描述, e ? e->资源_文字描述 : "");
  设置文字(UI_图鉴单位抗性, e ? e->资源_文字抗性 : "");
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
  };
  std::vector<条目> list;
  for (const std::string& n : c.template_names()) {
    if (n.rfind(前缀, 0) != 0) continue;
    const Template* t = c.find_template(n);
    if (!t || !t->prototype<Data_图鉴主属性>()) continue;
    const std::string name = n.substr(前缀.size());
    const Template* unit = c.find_template("Obj_" + name);
    const Data_单位主属性* r = unit ? unit->prototype<Data_单位主属性>() : nullptr;
    list.push_back({t, name, r && r->判断_阵营 == 1});
  }
  std::stable_sort(list.begin(), list.end(), [](const 条目& a, const 条目& b) { return a.植物 > b.植物; });
  // Entries the scene places itself come first and keep their names; none is made twice.
  std::vector<Object*> placed;
  for (Object* o : object().children())
    if (o->get<Data_图鉴主属性>()) placed.push_back(o);
  for (Object* o : placed) 加入(o);
  for (const 条目& e : list) {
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

