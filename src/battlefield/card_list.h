#pragma once
// A card chooser's cards as data: the card templates a scene lists, and, for the sandbox,
// a card for every unit template the content holds, so a new unit joins without code.
#include <set>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/resource_refs.h"
#include "platform/ui.h"

namespace lb {

class Template;

class Data_选卡列表 : public Component {
  LB_COMPONENT(Data_选卡列表)
 public:
  // Card templates, made in this order.
  std::vector<TemplateRef> 卡牌;
  // Then a card for every unit of the content that no listed card places: its own card
  // template "卡槽_" + tag when there is one, else 物体_通用卡槽 filled from the unit.
  bool 全部单位 = false;
  TemplateRef 物体_通用卡槽;
  // Then every other template whose name starts with this (empty: none), by name: a list
  // that shows whatever the content holds of a kind (the almanac's entries).
  std::string 模板前缀;
  // 1 or 2 makes every card one of that camp; 0 leaves each card's own.
  int 阵营 = 0;
  // The grid the cards are laid out on, in canvas units.
  int 列数 = 8;
  Vec2 间距{70, 95};
  // Cards shown at once; 0 shows them all. A longer list is turned page by page
  // (上一页 / 下一页), and UI_页码 shows "page/pages"; UI_翻页, the page controls, shows
  // only when there is more than one page.
  int 每页 = 0;
  Ref<Text> UI_页码;
  Ref<Object> UI_翻页;

  static void reflect(TypeBuilder& b);

  // The unit templates of the content, camp 1 first, each camp by name: every template
  // tagged "单位" named "Obj_" + its record's tag.
  static std::vector<const Template*> 单位模板(World& w);

  // The cards exist before any other object starts, so the battle's set-up finds them.
  void on_wake() override;

  void 上一页();
  void 下一页();
  int 页() const { return 页_; }
  int 页数() const;
  // Turns to the page of one of this list's cards (a script's click on a card out of sight
  // turns the page first, as a player would).
  void reveal(ObjectRef card);

 private:
  Object* 放置(Object* card);
  void 显示页();
  void 添加全部单位(World& w, const std::set<const Template*>& placed);
  int 已放_ = 0;
  int 页_ = 0;
  std::vector<ObjectRef> 卡_;
};

}  // namespace lb
