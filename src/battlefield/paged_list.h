#pragma once
// A list of widgets laid out `列数` to a row at `间距` (canvas units) and shown `每页` at a
// time (0: all at once), turned by 上一页 / 下一页 (the pages wrap) with UI_页码 reading
// "page/pages"; UI_翻页, the page controls, shows only when there is more than one page.
// The card chooser, the almanac's entries and the level select are each one.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/pager.h"

namespace lb {

class Text;

class 分页列表 : public Component {
 public:
  int 列数 = 8;
  Vec2 间距{70, 95};
  int 每页 = 0;
  Ref<Text> UI_页码;
  Ref<Object> UI_翻页;

  void 上一页();
  void 下一页();
  int 页() const { return 页_.page(); }
  int 页数() const { return 页_.pages(); }
  // Turns to the page of one of the list's items (a script's click on one out of sight
  // turns the page first, as a player would).
  void reveal(ObjectRef item);

 protected:
  // The list's own fields and methods, reflected after the fields of the list that uses it.
  template <class L>
  static void 反射分页(TypeBuilder& b) {
    b.field("列数", &L::列数)
        .field("间距", &L::间距)
        .field("每页", &L::每页)
        .field("UI_页码", &L::UI_页码)
        .field("UI_翻页", &L::UI_翻页)
        .method("上一页", &L::上一页)
        .method("下一页", &L::下一页);
    b.receiver("reveal", &L::reveal);
  }
  // Places the item in its page's grid, after the items before it.
  void 加入(Object* item);
  void 显示页();

 private:
  Pager 页_;
};

}  // namespace lb
