#pragma once
// The battle scene's game manager: row lists, the list of all units, game speed,
// day flag, the stagger of the units' target searches, map lines and the splash.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <algorithm>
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

// An entry of one camp's row list: the unit and the number its entry took when it joined
// the whole row, so each camp's list keeps the whole row's order (a search's ties are
// decided by that order).
struct 阵营项 {
  Ref<Data_单位主属性> 单位;
  uint64_t 序 = 0;
};
using 阵营单位集 = std::vector<阵营项>;

// Where the first entry numbered above 序 sits in a camp's list (the list is in number order).
inline 阵营单位集::const_iterator 阵营项_序后(const 阵营单位集& 表, uint64_t 序) {
  return std::upper_bound(表.begin(), 表.end(), 序, [](uint64_t s, const 阵营项& e) { return s < e.序; });
}

// Visits the live entries of one camp's row list by index, as 遍历单位集 does the whole
// list's; should a visitor move entries before the current one (a unit changing camp), the
// walk goes on after the current entry's number.
template <class F>
void 遍历阵营集(const 阵营单位集& 表, F&& fn) {
  for (size_t j = 0; j < 表.size();) {
    const uint64_t 序 = 表[j].序;
    if (Data_单位主属性* d = 表[j].单位.get()) fn(d);
    if (j < 表.size() && 表[j].序 == 序) ++j;
    else j = static_cast<size_t>(阵营项_序后(表, 序) - 表.begin());
  }
}

// The camps that have lists of their own; the entries of any other camp share one list.
constexpr int 阵营_他 = 0;
inline int 阵营表号(int 阵营) { return 阵营 == 1 || 阵营 == 2 ? 阵营 : 阵营_他; }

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
  // The live list of row i (every camp, in the order the units joined), or null outside 1..6.
  const 单位集* 单位集_获取(int i) const;
  // Every row's live entries, rows 1..6 in turn (a unit in two rows twice), put after what
  // `out` holds: the rows keep every departed unit's entry, which never comes back, so a
  // copy of them whole would grow all through a battle. Counted first, so `out` grows at
  // most once. Returns how many were put.
  size_t 活单位_复制到(单位集& out) const;
  // The entries of row i whose unit is of camp 1 or 2, in the whole row's order; null
  // outside rows 1..6 and for any other camp.
  const 阵营单位集* 阵营集_获取(int i, int 阵营) const;
  // Whether row i holds entries of a camp other than 1 and 2 (a search for "not my
  // camp" then cannot read one camp's list alone). Inline: a walk of one camp's list asks
  // again after every test.
  bool 行有他阵营(int i) const { return i >= 1 && i <= 6 && !阵营集_[i - 1][阵营_他].empty(); }
  // Removes the first occurrence of obj from row i (1..6), or with 全部 every one.
  void 单位集_删除(int i, Data_单位主属性* obj, bool 全部 = false);
  void 单位集_删除(int i, const Ref<Data_单位主属性>& obj, bool 全部 = false) { 单位集_删除(i, obj.get(), 全部); }
  // Empties row i (1..6); the units keep their layer.
  void 单位集_清空(int i);
  // Moves obj's entries in every row from its old camp's list to its new one's, each to
  // its place by the whole row's order. The record's camp setter calls it.
  void 单位集_换阵营(Data_单位主属性* obj, int 旧阵营, int 新阵营);
  // The index in row i's whole list of the first entry that joined after the entry
  // numbered 序 (the whole list's size when none did): where a walk of one camp's list
  // goes on over the whole row.
  size_t 单位集_序后位置(int i, uint64_t 序) const;
  // The live units of the rows, in the order the rows are given and each row in list
  // order, that pass `判断` (all of them without one); each unit at most once, however
  // often the lists hold it. Rows outside 1..6 add nothing. The list is borrowed from a
  // kept stack (a gather allocates nothing once the stack has grown); its pointers hold
  // for the rest of the frame.
  借用单位表 单位集_收集(std::initializer_list<int> 行集) {
    return 单位集_收集(行集, [](Data_单位主属性*) { return true; });
  }
  template <class F>
  借用单位表 单位集_收集(std::initializer_list<int> 行集, F&& 判断) {
    借用单位表 out;
    if constexpr (std::is_same_v<std::decay_t<F>, std::function<bool(Data_单位主属性*)>>) {
      if (!判断) {
        单位集_收集到(行集, [](Data_单位主属性*) { return true; }, out.表());
        return out;
      }
    }
    单位集_收集到(行集, 判断, out.表());
    return out;
  }
  // The same into `out` (cleared first), with the test called directly.
  template <class F>
  void 单位集_收集到(std::initializer_list<int> 行集, F&& 判断, std::vector<Data_单位主属性*>& out) {
    单位集_收集到(行集.begin(), 行集.size(), std::forward<F>(判断), out);
  }
  template <class F>
  void 单位集_收集到(const int* 行集, size_t 行数, F&& 判断, std::vector<Data_单位主属性*>& out);
  // The same for a test that refuses every unit of camp `阵营` and changes no camp: for
  // camp 1 or 2 a row holding those two camps alone is read in the other camp's list (in
  // the whole row's order, so the result is the same); any other row is read whole.
  template <class F>
  借用单位表 单位集_收集敌方(std::initializer_list<int> 行集, int 阵营, F&& 判断) {
    借用单位表 out;
    单位集_收集按行(行集.begin(), 行集.size(), 判断, out.表(), [&](int 行, auto&& 取) {
      const 阵营单位集* 表 = 阵营表号(阵营) == 阵营_他 || 行有他阵营(行) ? nullptr : 阵营集_获取(行, 3 - 阵营);
      if (表) {
        遍历阵营集(*表, 取);
      } else if (const 单位集* list = 单位集_获取(行)) {
        遍历单位集(*list, 取);
      }
    });
    return out;
  }
  bool 判断_目标判断_魔法书叶(const Data_单位主属性* data) const;

  // Frame time in game time: dt × game speed.
  float 游戏帧时间() const;

  void on_wake() override;
  void on_frame() override;

 private:
  单位集* 行(int i);
  阵营单位集* 阵营行(int i, int 阵营) { return i >= 1 && i <= 6 ? &阵营集_[i - 1][阵营表号(阵营)] : nullptr; }

  单位集 Obj单位集1, Obj单位集2, Obj单位集3, Obj单位集4, Obj单位集5, Obj单位集6;
  // Each row's entries again, split by camp (the other camps', camp 1's, camp 2's).
  阵营单位集 阵营集_[6][3];
  // The number the next row entry takes; it only grows, so each list is in order of it.
  uint64_t 行序_ = 0;

  void 魔法书叶处理();
  // 魔法书叶处理's copy of the rows, kept with its room between passes.
  单位集 书叶全部_;
  // Each gather marks the units it takes with its own number; a gather started from
  // inside another's test falls back to a set, so it leaves the outer marks alone.
  static inline uint64_t 收集序号_ = 0;
  // A gather's marks and nesting over rows walked by `遍历行(行, 取)`.
  template <class F, class W>
  void 单位集_收集按行(const int* 行集, size_t 行数, F&& 判断, std::vector<Data_单位主属性*>& out, W&& 遍历行);
  int 收集深度_ = 0;
  // Units taken by a nested gather, which cannot use the marks.
  std::vector<const Data_单位主属性*> 嵌套已取_;
};

template <class F>
void Mannger_游戏管理器::单位集_收集到(const int* 行集, size_t 行数, F&& 判断, std::vector<Data_单位主属性*>& out) {
  单位集_收集按行(行集, 行数, 判断, out, [&](int 行, auto&& 取) {
    if (const 单位集* list = 单位集_获取(行)) 遍历单位集(*list, 取);
  });
}

template <class F, class W>
void Mannger_游戏管理器::单位集_收集按行(const int* 行集, size_t 行数, F&& 判断, std::vector<Data_单位主属性*>& out,
                                        W&& 遍历行) {
  out.clear();
  const bool 嵌套 = 收集深度_ > 0;
  const uint64_t 标记 = ++收集序号_;
  // A nested gather keeps what it took in a list of its own, after the outer ones'.
  const size_t 起点 = 嵌套已取_.size();
  ++收集深度_;
  for (size_t r = 0; r < 行数; ++r) {
    遍历行(行集[r], [&](Data_单位主属性* d) {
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
