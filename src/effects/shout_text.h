#pragma once
// The word a noisy plant throws up with each shot: it jumps up and sideways from the
// plant, falls back, bounces on the ground line at the plant's foot, fades and goes.
// Its motion is the debris bounce.
#include <string>

#include "core/bounce.h"
#include "platform/resource_refs.h"

namespace lb {

class Data_单位主属性;
class TextRenderer;
class World;

class Data_嘈杂石榴字幕主属性 : public 弹跳物体 {
  LB_COMPONENT(Data_嘈杂石榴字幕主属性)
 public:
  Data_嘈杂石榴字幕主属性() { 生命周期 = 1.5f; }
  static void reflect(TypeBuilder& b);
  void on_start() override;
  void on_frame() override;

  // What the plant does: the word at its own position, sized and raised by its size
  // and height, bouncing on its own ground line. Null for an empty template.
  static Data_嘈杂石榴字幕主属性* 创建(World& w, const TemplateRef& 模板, const Data_单位主属性& 石榴,
                                    const std::string& 文字);

 private:
  void 弹跳_排序(int 顺序) override;
  void 弹跳_透明度(float a) override;
  TextRenderer* 文字() const;
};

}  // namespace lb
