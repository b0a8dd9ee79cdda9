#pragma once
// A card slot: one card widget that serves as a chooser card, a bar frame before the
// battle, a battle card (price, recharge, selection) or an information card, chosen by
// its mode flags. Players fill their bar from the chooser, then tap a battle card to
// select it and a grid cell to place it.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class Text;
class Image;
class Data_单位主属性;
class Mannger_UI管理器;

class Data_卡槽 : public Component {
  LB_COMPONENT(Data_卡槽)
 public:
  bool 模式_战斗框 = false;
  bool 模式_选卡框 = false;
  bool 模式_被选卡框 = false;
  bool 模式_信息框 = false;
  bool 选中 = false;
  bool 紫卡 = false;
  bool 蓝卡 = false;
  bool 绿卡 = false;
  bool 固定 = false;
  bool 点击立即触发 = false;
  int 阵营 = 1;
  bool 无法使用 = false;
  Ref<Data_卡槽> 选卡关联;
  Ref<Text> UI_价格;
  Ref<Image> UI_图像, UI_图像框, UI_冷却遮罩, UI_选择显示;
  int 资源_初始价格 = 0;
  int 资源_价格 = 0;
  PictureRef 资源_图像, 资源_图像2;
  TemplateRef 资源_单位;
  std::string 资源_信息文字;
  float 冷却_默认上限值 = 0;
  float 冷却_上限值 = 0;
  float 冷却_当前值 = 0;
  bool 种植_地面单位 = false, 种植_水中单位 = false, 种植_空中单位 = false, 种植_所有 = false;
  bool 种植_普通 = false, 种植_外壳 = false, 种植_底座 = false, 种植_咖啡豆 = false, 种植_宇宙豆 = false;
  bool 种植_墓碑放置 = false;

  static void reflect(TypeBuilder& b);

  // A tap on the card: bound to its button, also called by the manager and the versus keys.
  void 点击();
  // Price, recharge and looks; runs each frame and once at creation.
  void 帧步骤();

  // Copies this card into a bar frame and links the two both ways.
  void 复制到(Data_卡槽& 框);
  // Empties a bar frame.
  void 清空();
  // The bar frame becomes a card of the running battle (at the start of the battle).
  void 成为战斗框();

  // The unit record of the card's template as the template sets it, or null.
  const Data_单位主属性* 单位记录() const;
  // The tag of that record; empty without one.
  std::string 卡标签() const;
  bool 已充能() const { return 冷却_当前值 >= 冷却_上限值; }
  // Too little money in the card's camp, or a camp that has no money.
  bool 钱不够() const;

  // Widgets left unset are found among the card's children by name ("图像", "价格",
  // "冷却遮罩", "选择显示"; the frame picture on the card itself), and the card's button
  // is bound to 点击, so a card template works wherever a scene places it.
  void on_wake() override;
  void on_start() override;
  void on_frame() override;

 private:
  void 设置色调(float t);
  // Versus: the camp's card cursor follows a card chosen with the pointer.
  void 移动卡槽光标(Mannger_UI管理器& ui);
};

}  // namespace lb
