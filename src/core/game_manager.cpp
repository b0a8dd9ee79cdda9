#include "core/game_manager.h"

#include <algorithm>

#include "core/output.h"
#include "core/unit_record.h"
#include "platform/list_room.h"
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

void Mannger_游戏管理器::on_wake() {
  GetMannger = Ref<Mannger_游戏管理器>(this);
  // The row lists start with room for a row's usual crowd, so units coming and going a few
  // at a time never make them grow.
  constexpr size_t kRowRoom = 64;
  for (int i = 1; i <= 6; ++i) {
    行(i)->reserve(kRowRoom);
    for (阵营单位集& 表 : 阵营集_[i - 1]) 表.reserve(kRowRoom);
  }
}

void Mannger_游戏管理器::on_frame() { 魔法书叶处理(); }

float Mannger_游戏管理器::游戏帧时间() const { return world().dt() * 游戏属性_游戏速度; }

单位集* Mannger_游戏管理器::行(int i) {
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

const 单位集* Mannger_游戏管理器::单位集_获取(int i) const { return const_cast<Mannger_游戏管理器*>(this)->行(i); }

size_t Mannger_游戏管理器::活单位_复制到(单位集& out) const {
  size_t 活 = 0;
  for (int i = 1; i <= 6; ++i)
    for (const Ref<Data_单位主属性>& r : *单位集_获取(i)) 活 += r.alive() ? 1 : 0;
  make_room(out, out.size() + 活);
  for (int i = 1; i <= 6; ++i)
    for (const Ref<Data_单位主属性>& r : *单位集_获取(i))
      if (r.alive()) out.push_back(r);
  return 活;
}

const 阵营单位集* Mannger_游戏管理器::阵营集_获取(int i, int 阵营) const {
  if (i < 1 || i > 6 || 阵营表号(阵营) == 阵营_他) return nullptr;
  return &阵营集_[i - 1][阵营];
}

void Mannger_游戏管理器::单位集_添加(int i, Data_单位主属性* obj) {
  if (!obj) return;
  obj->object().set_layer(层_单位);
  单位集* list = 行(i);
  if (!list) return;
  list->push_back(Ref<Data_单位主属性>(obj));
  阵营行(i, obj->判断_阵营)->push_back({Ref<Data_单位主属性>(obj), ++行序_});
  ++obj->行登记数;
}

void Mannger_游戏管理器::单位集_删除(int i, Data_单位主属性* obj, bool 全部) {
  单位集* list = 行(i);
  if (!list || !obj) return;
  auto 是 = [&](const Ref<Data_单位主属性>& r) { return r.get() == obj; };
  auto 项是 = [&](const 阵营项& e) { return e.单位.get() == obj; };
  // A unit's entries are all in its camp's list, in the whole row's order, so the first
  // of them there is the whole row's first.
  阵营单位集& 表 = *阵营行(i, obj->判断_阵营);
  if (全部) {
    const size_t n = list->size();
    list->erase(std::remove_if(list->begin(), list->end(), 是), list->end());
    obj->行登记数 -= static_cast<int>(n - list->size());
    表.erase(std::remove_if(表.begin(), 表.end(), 项是), 表.end());
    return;
  }
  auto it = std::find_if(list->begin(), list->end(), 是);
  if (it == list->end()) return;
  list->erase(it);
  --obj->行登记数;
  auto e = std::find_if(表.begin(), 表.end(), 项是);
  if (e != 表.end()) 表.erase(e);
}

void Mannger_游戏管理器::单位集_清空(int i) {
  单位集* list = 行(i);
  if (!list) return;
  for (auto& r : *list)
    if (Data_单位主属性* d = r.get()) --d->行登记数;
  list->clear();
  for (auto& 表 : 阵营集_[i - 1]) 表.clear();
}

void Mannger_游戏管理器::单位集_换阵营(Data_单位主属性* obj, int 旧阵营, int 新阵营) {
  if (!obj || 阵营表号(旧阵营) == 阵营表号(新阵营)) return;
  auto 项是 = [&](const 阵营项& e) { return e.单位.get() == obj; };
  for (int i = 1; i <= 6; ++i) {
    阵营单位集& 旧 = *阵营行(i, 旧阵营);
    阵营单位集& 新 = *阵营行(i, 新阵营);
    auto 首 = std::find_if(旧.begin(), 旧.end(), 项是);
    if (首 == 旧.end()) continue;
    for (auto it = 首; it != 旧.end(); ++it) {
      if (!项是(*it)) continue;
      新.insert(阵营项_序后(新, it->序), *it);
    }
    旧.erase(std::remove_if(首, 旧.end(), 项是), 旧.end());
  }
}

size_t Mannger_游戏管理器::单位集_序后位置(int i, uint64_t 序) const {
  if (i < 1 || i > 6) return 0;
  // The whole row is the camps' lists merged by number: the entries before the first
  // one numbered above 序 are those of every camp's list numbered up to it.
  size_t 位 = 0;
  for (const 阵营单位集& 表 : 阵营集_[i - 1])
    位 += static_cast<size_t>(阵营项_序后(表, 序) - 表.begin());
  return 位;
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
  单位集& all = 书叶全部_;
  all.clear();
  活单位_复制到(all);
  int leaves = 0;
  遍历单位集(all, [&](Data_单位主属性* d) {
    if (d->标签 == "魔法书叶") ++leaves;
  });
  遍历单位集(all, [&](Data_单位主属性* d) {
    if (!判断_目标判断_魔法书叶(d)) return;
    输出::输出_状态(&d->object(), "魔法书叶状态", 2.0f);
    d->状态_魔法书叶状态 = static_cast<float>(leaves);
  });
  all.clear();
}

}  // namespace lb
