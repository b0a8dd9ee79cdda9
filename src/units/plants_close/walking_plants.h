#pragma once
// Plants that leave their cell and walk their row.
//  - The overlord banana marches in its facing direction and turns back at the sides of
//    the field. While it walks it crushes the small ground enemies in its way outright;
//    the others, and every enemy while a tap holds it in place, it bites.
//  - The gluttonous eggplant giant rises from nine tributes with an entrance that shakes
//    the ground, then marches on; its strike crunches every enemy in reach over three
//    rows, and each one it kills is devoured and heals it.
//  - The tribute is a passive offering: planted where eight more tributes stand close by
//    (over its row and the two next to it), all nine fuse into a giant in its place.
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AI_霸王蕉ai : public AI_植物行为 {
  LB_COMPONENT(AI_霸王蕉ai)
 public:
  ClipList 音效_攻击;
  ClipList 音效_脚步;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // The bite's test: a crushable enemy is no target while the banana can move.
  bool 判断_自有目标(Data_单位主属性* d) override;
  const 目标判定* 目标表() const override { return nullptr; }
  // Whether it crushes an enemy outright as it walks.
  bool 判断_目标判断_碰撞(const Data_单位主属性* d) const;

  void 行动_搜索逐个(Data_单位主属性* d) override;
  void 行动_动画更新() override;
  void 响应_事件响应(const AnimEvent& e) override;
  void 响应_攻击() override;
};

class AI_贪食茄巨兽ai : public AI_植物行为 {
  LB_COMPONENT(AI_贪食茄巨兽ai)
 public:
  TemplateRef 特效_治疗;
  ClipList 音效_攻击;
  ClipList 音效_脚步;
  ClipList 音效_治疗;

  static constexpr float 吞噬治疗 = 500;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 响应_事件响应(const AnimEvent& e) override;
  void 响应_攻击() override;
};

class AI_贪食茄贡品ai : public AI_植物行为 {
  LB_COMPONENT(AI_贪食茄贡品ai)
 public:
  ClipList 音效_召唤;
  TemplateRef 物体_召唤物;
  TemplateRef 物体_召唤特效;
  bool 初始化 = false;  // the one-time fusion check has run

  static constexpr int 融合数 = 9;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // Whether a unit counts toward a fusion (判断_目标判断, the table's test): a tribute, or
  // a unit carrying the tribute's mark, of its camp, close by over three rows. The
  // tribute itself counts.

  void 创建附加() override;
  void on_frame() override;

 private:
  // Taken at its creation: the record clears the restore's flag after the first frame,
  // and the check waits for the row trigger.
  bool 无尽恢复_ = false;
  void 融合检查();
};

}  // namespace lb
