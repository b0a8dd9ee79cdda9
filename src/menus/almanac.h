#pragma once
// The almanac scene: one entry per unit; pressing an entry selects it, and the
// manager's refresh shows the selected entry's picture and texts in the detail panel.
#include <string>
#include <vector>

#include "battlefield/paged_list.h"
#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class Image;
class Text;

class Data_图鉴主属性 : public Component {
  LB_COMPONENT(Data_图鉴主属性)
 public:
  Ref<Image> 显示图片;
  PictureRef 资源_图片;
  std::string 资源_文字属性;
  std::string 资源_文字简介;
  std::string 资源_文字抗性;
  std::string 资源_文字描述;
  static void reflect(TypeBuilder& b);

  void on_frame() override;
  // Button-bound: makes this entry the manager's current one.
  void 按下();
};

class Mannger_图鉴管理器 : public Component {
  LB_COMPONENT(Mannger_图鉴管理器)
 public:
  // The last manager to wake; a handle, so one of an ended scene reads as none.
  static inline Ref<Mannger_图鉴管理器> GetMannger;
  static Mannger_图鉴管理器* get() { return GetMannger.get(); }

  Ref<Data_图鉴主属性> 当前选择图鉴;
  Ref<Image> UI_图鉴单位图片;
  Ref<Text> UI_图鉴单位简介;
  Ref<Text> UI_图鉴单位属性;
  Ref<Text> UI_图鉴单位描述;
  Ref<Text> UI_图鉴单位抗性;
  static void reflect(TypeBuilder& b);

  void on_wake() override;
  void on_destroy() override;
  // Button-bound: fills the detail panel from the current entry, or empties it.
  void 更新图鉴();
};

// The almanac's entries as data: on waking it makes an entry for every almanac template of the
// content ("UI_图鉴_" + name, named by that name), the plants' first, laid out `列数` to a row
// at `间距` and `每页` to a page (上一页 / 下一页), so a new unit's entry joins without a scene edit.
// Entries the scene places under it itself come first.
//
// Within each camp the entries follow the order a player meets the units in the campaign: the
// battlefields of `关卡顺序` (level-id prefixes, as the level select lists them) in that order,
// each one's levels in play order, and in each level the cards it offers (its own "卡牌", or
// else the chooser of its scene, `关卡场景` beside the prefix), then the units it stands on the
// field and its waves' enemies. A family (the units whose entries share a content file) stays
// together, where its first member is met; units no level shows come last, in name order.
class Data_图鉴列表 : public 分页列表 {
  LB_COMPONENT(Data_图鉴列表)
 public:
  Ref<Mannger_图鉴管理器> 物体_管理器;
  std::vector<std::string> 关卡顺序;
  std::vector<std::string> 关卡场景;
  Data_图鉴列表() {
    列数 = 7;
    间距 = {110, 110};
  }
  static void reflect(TypeBuilder& b);

  // The unit names ("豌豆射手" for "Obj_豌豆射手") in the order the campaign shows them first.
  std::vector<std::string> 见面顺序(const Content& 内容) const;

  void on_wake() override;
};

}  // namespace lb

