/*
 * Throws a word up from a plant: the creator sets text, size and ground line, on_start draws the
 * speeds, and the inherited bounce step then moves it and calls back for sorting and fading.
 */
#include "effects/shout_text.h"

#include "core/unit_record.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Data_嘈杂石榴字幕主属性)

void Data_嘈杂石榴字幕主属性::reflect(TypeBuilder& b) { 弹跳物体::reflect(b); }

Data_嘈杂石榴字幕主属性* Data_嘈杂石榴字幕主属性::创建(World& w, const TemplateRef& 模板, const Data_单位主属性& 石榴,
                                                   const std::string& 文字) {
  if (!模板) return nullptr;
  const Vec3 p = 石榴.transform().position();
  Object* o = w.instantiate(模板.get(), p);
  auto* t = o ? o->get<Data_嘈杂石榴字幕主属性>() : nullptr;
  if (!t) return nullptr;
  const float 尺寸 = 石榴.属性修正_尺寸;
  if (Object* pic = t->图像.get()) {
    if (TextRenderer* r = pic->get_in_children<TextRenderer>()) r->text = 文字;
    // At size 2 the scale is 0.05 and the word starts 3.5 above the plant's height.
    pic->transform().set_local_scale(Vec3(0.025f * 尺寸, 0.025f * 尺寸, 0.025f * 尺寸));
    pic->transform().set_local_position(Vec3(0, 石榴.判断_高度 + 1.75f * 尺寸, 0));
  }
  // The landing line is the plant's own y, not the raised height of the picture, so the word falls
  // past its starting point down to the foot.
  t->Y落点 = p.y;
  t->尺寸 = 尺寸;
  return t;
}

void Data_嘈杂石榴字幕主属性::on_start() {
  Random& r = world().random();
  Y速度 = r.range(4.0f, 6.0f);
  X速度 = r.range(-4.0f, 4.0f);
}

void Data_嘈杂石榴字幕主属性::on_frame() {
  static const 弹跳设置 s{.旋转图像 = false, .三次落地后静止 = false, .结束后继续 = true};
  弹跳_步骤(s);
}

TextRenderer* Data_嘈杂石榴字幕主属性::文字() const {
  Object* pic = 图像.get();
  return pic ? pic->get_in_children<TextRenderer>() : nullptr;
}

void Data_嘈杂石榴字幕主属性::弹跳_排序(int 顺序) {
  // The word's canvas: a sorting group on the object when it has one, else the text.
  if (auto* g = object().get<SortingGroup>()) g->sorting_order = 顺序;
  else if (TextRenderer* t = 文字()) t->sorting_order = 顺序;
}

void Data_嘈杂石榴字幕主属性::弹跳_透明度(float a) {
  // Only alpha changes, so the text keeps its template colour while fading.
  if (TextRenderer* t = 文字()) t->color.a = a;
}

}  // namespace lb
