#include "battlefield/paged_list.h"

#include "platform/ui.h"

namespace lb {

// 每页 is read anew each time, so a list the scene reshapes after waking still pages right.
void 分页列表::加入(Object* item) {
  页_.per_page = 每页;
  页_.add(item, 列数, 间距);
}

void 分页列表::显示页() {
  页_.per_page = 每页;
  页_.show(UI_页码.get(), UI_翻页.get());
}

void 分页列表::上一页() {
  页_.per_page = 每页;
  页_.turn(-1);
  显示页();
}

void 分页列表::下一页() {
  页_.per_page = 每页;
  页_.turn(1);
  显示页();
}

void 分页列表::reveal(ObjectRef item) {
  if (页_.reveal(item.get())) 显示页();
}

}  // namespace lb
