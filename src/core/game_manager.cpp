#include "core/game_manager.h"

#include <algorithm>

#include "core/output.h"
#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Mannger_游戏管理器)

void Mannger_游戏管理器::reflect(TypeBuilder& b) {
  using M = Mannger_游戏管理器;
  b.field("Obj总单位集", &M::Obj总单位集)
      .field("Obj单位集1", &M::Obj单位集1)
      .field("Obj单位集2", &M::Obj单位集2)
      .field("Obj单位集3", &M::Obj单位集3)
      .field("Obj单位集4", &M::Obj单位集4)
      .field("Obj单位集5", &M::Obj单位集5)
      .field("Obj单位集6", &M::Obj单位集6)
      .field("检测_时间上限", &M::检测_时间上限)
      .field("检测_时间间隔", &M::检测_时间间隔)
      .field("检测_时间点", &M::检测_时间点)
      .field("间隔", &M::间隔)
      .field("游戏属性_游戏速度", &M::游戏属性_游戏速度)
      .field("游戏属性_白天", &M::游戏属性_白天)
      .field("游戏规则_植物不生产阳光", &M::游戏规则_植物不生产阳光)
      .field("地图左底线", &M::地图左底线)
      .field("地图右底线", &M::地图右底线)
      .field("地图左边界", &M::地图左边界)
      .field("地图右边界", &M::地图右边界)
      .field("最大行数", &M::最大行数)
      .field("特效_水花", &M::特效_水花)
      .field("音效_水花", &M::音效_水花);
}

void Mannger_游戏管理器::on_wake() { GetMannger = Ref<Mannger_游戏管理器>(this); }

void Mannger_游戏管理器::on_frame() { 魔法书叶处理(); }

float Mannger_游戏管理器::游戏帧时间() const { return world().dt() * 游戏属性_游戏速度; }

单位集* Mannger_游戏管理器::单位集_获取(int i) {
  switch (i) {
    case 1: return &Obj单位集1;
    case 2: return &Obj单位集2;
    case 3: return &Obj单位集3;
    case 4: return &Obj单位集4;
    case 5: return &Obj单位集5;
    case 6: return &Obj单位集6;
    default: return nullptr;
  }
}

void Mannger_游戏管理器::单位集_添加(int i, Data_单位主属性* obj) {
  if (!obj) return;
  obj->object().set_layer(层_单位);
  if (单位集* list = 单位集_获取(i)) list->push_back(Ref<Data_单位主属性>(obj));
}

void Mannger_游戏管理器::单位集_删除(int i, Data_单位主属性* obj, bool 全部) {
  单位集* list = 单位集_获取(i);
  if (!list || !obj) return;
  auto 是 = [&](const Ref<Data_单位主属性>& r) { return r.get() == obj; };
  if (全部) {
    list->erase(std::remove_if(list->begin(), list->end(), 是), list->end());
    return;
  }
  auto it = std::find_if(list->begin(), list->end(), 是);
  if (it != list->end()) list->erase(it);
}

std::vector<Data_单位主属性*> Mannger_游戏管理器::单位集_收集(std::initializer_list<int> 行集,
                                                          const std::function<bool(Data_单位主属性*)>& 判断) {
  return 收集行(行集.begin(), 行集.size(), 判断);
}

std::vector<Data_单位主属性*> Mannger_游戏管理器::单位集_收集(const std::vector<int>& 行集,
                                                          const std::function<bool(Data_单位主属性*)>& 判断) {
  return 收集行(行集.data(), 行集.size(), 判断);
}

std::vector<Data_单位主属性*> Mannger_游戏管理器::收集行(const int* 行集, size_t n,
                                                    const std::function<bool(Data_单位主属性*)>& 判断) {
  std::vector<Data_单位主属性*> out;
  if (判断) 单位集_收集到(行集, n, 判断, out);
  else 单位集_收集到(行集, n, [](Data_单位主属性*) { return true; }, out);
  return out;
}

bool Mannger_游戏管理器::判断_目标判断_魔法书叶(const Data_单位主属性* d) const {
  return d && d->生命值_当前值 > 0 && d->种族_魔法 && !d->特性_无法被单位检测 && !d->特性_非实体单位;
}

void Mannger_游戏管理器::魔法书叶处理() {
  if (间隔 > 0) {
    间隔 -= 游戏帧时间();
    if (间隔 > 0) return;
  }
  间隔 = 1;

  // A copy: the statuses sent below may make receivers touch the row lists.
  单位集 all;
  for (int i = 1; i <= 6; ++i) {
    const 单位集& row = *单位集_获取(i);
    all.insert(all.end(), row.begin(), row.end());
  }
  int leaves = 0;
  遍历单位集(all, [&](Data_单位主属性* d) {
    if (d->标签 == "魔法书叶") ++leaves;
  });
  遍历单位集(all, [&](Data_单位主属性* d) {
    if (!判断_目标判断_魔法书叶(d)) return;
    输出::输出_状态(&d->object(), "魔法书叶状态", 2.0f);
    d->状态_魔法书叶状态 = static_cast<float>(leaves);
  });
}

}  // namespace lb
