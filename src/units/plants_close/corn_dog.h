#pragma once
// The corn dog guards three rows from one kennel. It bites the nearest enemy ahead in
// the row it stands in; when that row offers nothing and an enemy is in reach along x in
// a row next to its home row, it leaps onto the cell of that row in its own column, and
// with nothing left to do it leaps back home. The kennel it sets up on its home cell at
// its creation lives and dies with it.
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AI_玉米狗ai : public AI_植物行为 {
  LB_COMPONENT(AI_玉米狗ai)
 public:
  TemplateRef 物体_空格;  // the kennel
  ClipList 音效_攻击;
  Vec3 跳跃位置{};         // where the current leap ends
  Vec3 初始位置{};         // home: where it stood at its creation
  int 初始行 = 0;          // home row: the first row it was registered in
  float 跳跃速率 = 0;      // 1 while the leap moves, 0 otherwise

  static constexpr float 跳跃速度 = 20;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // An enemy worth a leap: in reach along x, in a row next to home (or home itself).
  bool 判断_目标判断_跳跃(const Data_单位主属性* d) const;

  bool 判断_搜索许可() override;
  void 创建附加() override;
  void 行动_搜索附加() override;
  void 行动_状态机附加() override;
  void 响应_事件响应(const AnimEvent& e) override;
  void 响应_攻击() override;

 private:
  // Whether the current leap has set it down (it has, until a take-off).
  bool 已落地_ = true;
  void 开始跳跃(const Vec3& 终点);
  void 落地();
};

}  // namespace lb
