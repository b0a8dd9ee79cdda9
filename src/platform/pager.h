#pragma once
// A long list of widgets shown a page at a time: the items of other pages are switched off,
// the pages wrap both ways, and a label reads "page/pages". Laid out in a grid per page.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace lb {

class Pager {
 public:
  // Items shown at once; 0 shows them all on one page.
  int per_page = 0;

  // Appends an item and places it in its page's grid, `columns` to a row at `spacing`.
  void add(Object* item, int columns, Vec2 spacing) {
    const int k = static_cast<int>(items_.size());
    const int slot = per_page > 0 ? k % per_page : k;
    const int cols = std::max(1, columns);
    item->transform().set_local_position(
        {spacing.x * static_cast<float>(slot % cols), -spacing.y * static_cast<float>(slot / cols), 0});
    items_.push_back(ObjectRef(item));
  }

  int pages() const {
    if (per_page <= 0) return 1;
    return std::max(1, (static_cast<int>(items_.size()) + per_page - 1) / per_page);
  }
  int page() const { return page_; }
  void turn(int by) { page_ = ((page_ + by) % pages() + pages()) % pages(); }
  // Turns to the page of `item`; false when it is none of this pager's.
  bool reveal(const Object* item) {
    for (size_t k = 0; k < items_.size(); ++k)
      if (items_[k].get() == item) {
        page_ = per_page > 0 ? static_cast<int>(k) / per_page : 0;
        return true;
      }
    return false;
  }

  // Switches the current page's items on and the others off; `label` reads "page/pages" and
  // `controls` show only when there is more than one page.
  void show(Text* label, Object* controls) {
    page_ = std::clamp(page_, 0, pages() - 1);
    for (size_t k = 0; k < items_.size(); ++k)
      if (Object* o = items_[k].get()) o->set_active(per_page <= 0 || static_cast<int>(k) / per_page == page_);
    if (label) label->text = std::to_string(page_ + 1) + "/" + std::to_string(pages());
    if (controls) controls->set_active(pages() > 1);
  }

 private:
  std::vector<ObjectRef> items_;
  int page_ = 0;
};

}  // namespace lb
