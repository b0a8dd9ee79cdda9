#include "menus/almanac.h"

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

LB_REGISTER(Data_图鉴主属性)
LB_REGISTER(Mannger_图鉴管理器)

void Data_图鉴主属性::on_frame() {
  if (Image* img = 显示图片.get()) img->picture = 资源_图片;
}

void Data_图鉴主属性::按下() {
  // Entries are made from templates at run time, so the entry refreshes the panel itself.
  if (auto* m = Mannger_图鉴管理器::get()) {
    m->当前选择图鉴 = Ref<Data_图鉴主属性>(this);
    m->更新图鉴();
  }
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

}  // namespace lb
