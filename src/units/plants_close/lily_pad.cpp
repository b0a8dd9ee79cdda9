#include "units/plants_close/lily_pad.h"

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_睡莲ai)

namespace {

constexpr float 承载_距离 = 1;  // a carried unit further away than this has left the pad
constexpr float 空_厚度 = 0.5f;
constexpr float 载_厚度 = -0.5f;  // a loaded pad sits under its load: an eater reaches the load first

}  // namespace

const 植物设置& AI_睡莲ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::被动;
    t.有状态机 = false;
    t.休息状态 = {"stand", "cz", "cz_fz"};
    t.行动状态 = {};
    t.层偏移 = -25;  // under what it carries
    t.附加动画 = {{"cz0", {}, 动画要求::循环}, {"cz_fz0", {}, 动画要求::循环}};
    return t;
  }();
  return s;
}

void AI_睡莲ai::行动_动画更新() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  auto& 载 = S->承载单位;
  for (size_t i = 0; i < 载.size();) {
    Data_单位主属性* u = 载[i].get();
    if (!u || 距离(u) > 承载_距离) {
      if (u) u->判断_高度 = 0;
      载.erase(载.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The last one listed decides the look.
    if (u->判断_体型 > 1) 切换状态("cz_fz");
    else if (S->状态机_状态 != "cz") 切换状态("cz");
    ++i;
  }
  if (载.empty()) {
    切换状态("stand");
    S->判断_厚度 = 空_厚度;
  } else {
    S->判断_厚度 = 载_厚度;
  }
  AI_植物行为::行动_动画更新();
}

void AI_睡莲ai::on_destroy() {
  if (world().unloading()) return;
  Data_单位主属性* S = 记录();
  if (!S) return;
  // What cannot swim by nature is in the water again: its next frame drowns it.
  for (auto& r : S->承载单位)
    if (Data_单位主属性* u = r.get(); u && !u->特性_天生可下水) u->特性_可下水 = false;
}

}  // namespace lb
