#pragma once
// The one-shot blasts: the cherry bomb blasts the enemies of its row and the rows above
// and below; the doom-shroom those of seven rows, then strikes every non-mushroom unit
// of either camp close by in three rows; the poison-blast shroom hits three rows with
// venom and marks the living with its poison. Both mushrooms sleep by day and vanish
// without a blast when killed asleep. Each unit a blast's rows hold is hit once.
#include <string>
#include <vector>

#include "units/plant_pattern.h"

namespace lb {

// What the three share: the blast test, the death state with its hurried clip.
class AI_瞬爆植物 : public AI_植物行为 {
 public:
  ClipList 音效_攻击;

  static void reflect(TypeBuilder& b);
  // Only the facing: a bomb has no timer and no search.
  void 行动_状态机() override;
  std::optional<float> 状态时间缩放值(const std::string& 状态) override;
  // The blast hit (armour, then the body piercing) on every enemy of these rows in reach.
  void 爆炸(搜索行集 行集);
  // Table for a bomb: its creation kind and the events its attack clip carries.
  static 植物设置 炸弹设置(植物创建形式 创建, std::vector<std::string> 攻击事件);
};

class AI_樱桃炸弹ai : public AI_瞬爆植物 {
  LB_COMPONENT(AI_樱桃炸弹ai)
 public:
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 响应_攻击() override;
};

class AI_毁灭菇ai : public AI_瞬爆植物 {
  LB_COMPONENT(AI_毁灭菇ai)
 public:
  TemplateRef 物体_光芒;
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 响应_攻击() override;
  void 响应_事件响应(const AnimEvent& e) override;
  // The second pass: any camp but mushrooms, within four times its size.
  bool 判断_目标判断_小范围(const Data_单位主属性* d) const;
};

class AI_毒爆菇ai : public AI_瞬爆植物 {
  LB_COMPONENT(AI_毒爆菇ai)
 public:
  TemplateRef 物体_BUFF;
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 响应_攻击() override;
};

}  // namespace lb
