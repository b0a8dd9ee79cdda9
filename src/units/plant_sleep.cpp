/*
 * Works directly on the unit record's state string and bean flag; with no game manager present,
 * nothing counts as starting asleep.
 */
#include "units/plant_sleep.h"

#include "core/game_manager.h"
#include "core/unit_record.h"

namespace lb {

bool 睡眠_白天入睡(const Data_单位主属性& d) {
  const auto* m = Mannger_游戏管理器::get();
  return m && m->游戏属性_白天 && !d.特性_使用咖啡豆;
}

bool 睡眠_是睡眠状态(const std::string& 状态) { return 状态 == "sj" || 状态 == "xl"; }

bool 睡眠_咖啡豆唤醒(Data_单位主属性& d) {
  if (d.状态机_状态 != "sj") return false;
  d.状态机_状态 = "xl";
  d.特性_使用咖啡豆 = true;
  return true;
}

}  // namespace lb
