#pragma once
// The knight pea: picks the nearest enemy of its row and chooses a move by the gap to it
// (a sword cut close by, a shield dash when its skill is ready and the enemy is very
// close, a pea at enemies farther away); its shield and helmet show its wear and ring
// when struck.
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AI_骑士豌豆ai : public AI_植物行为 {
  LB_COMPONENT(AI_骑士豌豆ai)
 public:
  TemplateRef 物体_子弹;
  ClipList 音效_近战;
  ClipList 音效_攻击;
  ClipList 音效_盾击;
  ClipList 音效_铁桶;

  // The moves by the gap to the target: up to 近战距离 a cut (or, with the skill ready
  // and up to 盾击距离, the dash), beyond it the shot. The dash reaches 盾击范围.
  static constexpr float 近战距离 = 4.5f;
  static constexpr float 盾击距离 = 2.5f;
  static constexpr float 盾击范围 = 3.0f;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 状态改变_攻击() override;
  void 响应_事件响应(const AnimEvent& e) override;
  void 响应_攻击() override;
  // The pea of "SPELL".
  const TemplateRef& 射击模板() const override { return 物体_子弹; }
  const ClipList& 射击音效(const 射击事件&) const override { return 音效_攻击; }
  void 受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, Data_单位主属性*) override;
  // The move "stand" leads to at this gap: "attack", "dj" or "spell".
  std::string 选择招式(float 间隙) const;

 private:
  void 盾击();
};

}  // namespace lb
