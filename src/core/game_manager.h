#pragma once
// The battle scene's game manager: row lists, the list of all units, game speed,
// day flag, the stagger of the units' target searches, map lines and the splash.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "core/borrowed_units.h"
#include "core/unit_record.h"
#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

// A row list: live and never pruned; entries of destroyed units read as empty.
using 单位集 = std::vector<Ref<Data_单位主属性>>;

// Layers a unit moves between: registered in a row list, or waiting for the next row trigger.
constexpr int 层_待注册单位 = 11;
constexpr int 层_单位 = 12;

// Visits the live entries of a row list by index, so a visitor that appends to the
// same list (a summon registering at once) never invalidates the walk. Entries
// appended during the walk are visited too. The visitor returns false to stop.
template <class F>
void 遍历单位集(const 单位集& list, F&& fn) {
  for (size_t k = 0; k < list.size(); ++k) {
    Data_单位主属性* d = list[k].get();
    if (!d) continue;
    if constexpr (std::is_same_v<decltype(fn(d)), bool>) {
      if (!fn(d)) return;
    } else {
      fn(d);
    }
  }
}

class Mannger_游戏管理器 : public Component {
  LB_COMPONENT(Mannger_游戏管理器)
 public:
  // The manager of the running battle; a handle, so one left from an ended world reads empty.
  static inline Ref<Mannger_游戏管理器> GetMannger;
  static Mannger_游戏管理器* get() { return GetMannger.get(); }
  // Game speed of the live manager; 1 (the manager's default) when there is none.
  static float 当前游戏速度() {
    auto* m = get();
    return m ? m->游戏属性_游戏速度 : 1.0f;
  }

  单位集 Obj总单位集;
  单位集 Obj单位集1, Obj单位集2, Obj单位集3, Obj单位集4, Obj单位集5, Obj单位集6;

  float 检测_时间上限 = 1;
  float 检测_时间间隔 = 0.1f;
  float 检测_时间点 = 0;
  float 间隔 = 1;

  float 游戏属性_游戏速度 = 1;
  bool 游戏属性_白天 = true;
  bool 游戏规则_植物不生产阳光 = false;

  float 地图左底线 = 0, 地图右底线 = 0;
  float 地图左边界 = 0, 地图右边界 = 0;
  int 最大行数 = 5;

  TemplateRef 特效_水花;
  ClipList 音效_水花;

  static void reflect(TypeBuilder& b);

  // Puts the unit on layer 12 and, for rows 1..6, appends it to that row (duplicates allowed).
  void 单位集_添加(int i, Data_单位主属性* obj);
  void 单位集_添加(int i, const Ref<Data_单位主属性>& obj) { 单位集_添加(i, obj.get()); }
  // The live list of row i, or null outside 1..6.
  单位集* 单位集_获取(int i);
  // Removes the first occurrence of obj from row i (1..6), or with 全部 every one.
  void 单位集_删除(int i, Data_单位主属性* obj, bool 全部 = false);
  void 单位集_删除(int i, const Ref<Data_单位主属性>& obj, bool 全部 = false) { 单位集_删除(i, obj.get(), 全部); }
  // The live units of the rows, in the order the rows are given and each row in list
  // order, that pass `判断`; each unit at most once, however often the lists hold it.
  // Rows outside 1..6 add nothing. The pointers hold for the rest of the frame.
  std::vector<Data_单位主属性*> 单位集_收集(std::initializer_list<int> 行集,
                                          const std::function<bool(Data_单位主属性*)>& 判断 = {});
  // The same with the test called directly (a lambda needs no std::function), into `out`
  // (cleared first), so a caller that keeps its buffer gathers without allocating.
  template <class F>
  void 单位集_收集到(std::initializer_list<int> 行集, F&& 判断, std::vector<Data_单位主属性*>& out) {
    单位集_收集到(行集.begin(), 行集.size(), std::forward<F>(判断), out);
  }
  template <class F>
  void 单位集_收集到(const int* 行集, size_t 行数, F&& 判断, std::vector<Data_单位主属性*>& out);
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<bool, F&, Data_单位主属性*> &&
                                              !std::is_same_v<std::decay_t<F>, std::function<bool(Data_单位主属性*)>>>>
  std::vector<Data_单位主属性*> 单位集_收集(std::initializer_list<int> 行集, F&& 判断) {
    std::vector<Data_单位主属性*> out;
    单位集_收集到(行集, 判断, out);
    return out;
  }
  std::vector<Data_单位主属性*> 单位集_收集(const std::vector<int>& 行集,
                                          const std::function<bool(Data_单位主属性*)>& 判断 = {});
  bool 判断_目标判断_魔法书叶(const Data_单位主属性* data) const;

  // Frame time in game time: dt × game speed.
  float 游戏帧时间() const;

  void on_wake() override;
  void on_frame() override;

 private:
  void 魔法书叶处理();
  std::vector<Data_单位主属性*> 收集行(const int* 行集, size_t n, const std::function<bool(Data_单位主属性*)>& 判断);
  // Each gather marks the units it takes with its own number; a gather started from
  // inside another's test falls back to a set, so it leaves the outer marks alone.
  static inline uint64_t 收集序号_ = 0;
  int 收集深度_ = 0;
  // Units taken by a nested gather, which cannot use the marks.
  std::vector<const Data_单位主属性*> 嵌套已取_;
};

template <class F>
void Mannger_游戏管理器::单位集_收集到(const int* 行集, size_t 行数, F&& 判断, std::vector<Data_单位主属性*>& out) {
  out.clear();
  const bool 嵌套 = 收集深度_ > 0;
  const uint64_t 标记 = ++收集序号_;
  // A nested gather keeps what it took in a list of its own, after the outer ones'.
  const size_t 起点 = 嵌套已取_.size();
  ++收集深度_;
  for (size_t r = 0; r < 行数; ++r) {
    const 单位集* list = 单位集_获取(行集[r]);
    if (!list) continue;
    遍历单位集(*list, [&](Data_单位主属性* d) {
      if (嵌套) {
        for (size_t k = 起点; k < 嵌套已取_.size(); ++k)
          if (嵌套已取_[k] == d) return;
        嵌套已取_.push_back(d);
      } else {
        if (d->收集标记 == 标记) return;
        d->收集标记 = 标记;
      }
      // A unit the test refuses stays refused for the rest of this gather.
      if (!判断(d)) return;
      out.push_back(d);
    });
  }
  --收集深度_;
  嵌套已取_.resize(起点);
}

}  // namespace lb
