#pragma once
// Unit lists borrowed from a kept stack, for gathers made every frame.
#include "platform/borrowed_list.h"

namespace lb {

class Data_单位主属性;

// The units' gathers borrow their lists (see BorrowedList); `表` names the list as the
// units' code reads it.
class 借用单位表 : public BorrowedList<Data_单位主属性*> {
 public:
  std::vector<Data_单位主属性*>& 表() { return list(); }
  const std::vector<Data_单位主属性*>& 表() const { return list(); }
};

}  // namespace lb
