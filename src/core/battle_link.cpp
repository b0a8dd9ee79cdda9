#include "core/battle_link.h"

namespace lb {

namespace {
// Answers for a world without a battle UI manager (menus, tests, the almanac).
class 无战斗接口 final : public 战斗接口 {
 public:
  bool 存在() const override { return false; }
};
}  // namespace

战斗接口& 战斗接口::当前() {
  static 无战斗接口 none;
  if (link_ && owner_.alive()) return *link_;
  return none;
}

void 战斗接口::注册(Component* 所有者, 战斗接口* 接口) {
  owner_ = Ref<Component>(所有者);
  link_ = 所有者 ? 接口 : nullptr;
}

void 战斗接口::注销(Component* 所有者) {
  if (owner_.raw_unchecked() == 所有者) {
    owner_ = {};
    link_ = nullptr;
  }
}

}  // namespace lb
