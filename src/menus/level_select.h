#pragma once
// The level select and the challenge select as data: each battlefield of the screen is a
// list that makes a button for every level the content has for it, in order, so a level
// added to content/levels/ appears without a scene edit.
#include <string>
#include <vector>

#include "battlefield/paged_list.h"
#include "platform/resource_refs.h"
#include "platform/ui.h"

namespace lb {

class Content;


// One battlefield's levels: the ids "关卡前缀" + a whole number from 1 ("后院1", or "3" for an
// empty prefix), ordered by that number. Each gets a copy of 物体_按钮 named "第N关", whose
// label reads "第 N 关" and whose press calls 开始关卡 with the level id (the battlefield's
// level switcher of the main-menu component). `每页` buttons at most are shown at once, the
// rest a page (上一页 / 下一页) further; a battlefield without levels hides itself.
// 按钮图像, when set, is the look of this battlefield's buttons.
class Data_关卡列表 : public 分页列表 {
  LB_COMPONENT(Data_关卡列表)
 public:
  std::string 关卡前缀;
  MethodBinding 开始关卡;
  TemplateRef 物体_按钮;
  PictureRef 按钮图像;
  Data_关卡列表() { 间距 = {110, 90}; }
  static void reflect(TypeBuilder& b);

  // The level ids of a prefix in play order, e.g. {"1", "2", ..., "10"} for "".
  static std::vector<std::string> 关卡(const Content& 内容, const std::string& 前缀);

  // The buttons exist before any other object starts, as a chooser's cards do.
  void on_wake() override;
};

}  // namespace lb
