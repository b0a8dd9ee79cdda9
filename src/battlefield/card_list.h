#pragma once
// A card chooser's cards as data: the card templates a scene lists, and, for the sandbox,
// a card for every unit template the content holds, so a new unit joins without code.
#include <set>
#include <vector>

#include "battlefield/paged_list.h"
#include "platform/resource_refs.h"
#include "platform/ui.h"

namespace lb {

class Template;

class Data_选卡列表 : public 分页列表 {
  LB_COMPONENT(Data_选卡列表)
 public:
  // Card templates, made in this order.
  std::vector<TemplateRef> 卡牌;
  // Then a card for every unit of the content that no listed card places: its own card
  // template "卡槽_" + tag when there is one, else 物体_通用卡槽 filled from the unit.
  bool 全部单位 = false;
  TemplateRef 物体_通用卡槽;
  // 1 or 2 makes every card one of that camp; 0 leaves each card's own.
  int 阵营 = 0;

  static void reflect(TypeBuilder& b);

  // The unit templates of the content, camp 1 first, each camp by name: every template
  // tagged "单位" named "Obj_" + its record's tag.
  static std::vector<const Template*> 单位模板(World& w);

  // The cards exist before any other object starts, so the battle's set-up finds them.
  void on_wake() override;

 private:
  Object* 放置(Object* card);
  void 添加全部单位(World& w, const std::set<const Template*>& placed);
};

}  // namespace lb
