#pragma once
// The princess sunflower blesses the knights and melee allies within its reach along
// x, in any row: a level worth one step per princess on the field (at most three),
// raising their damage and, for knights, lowering the damage they take. Killed (not
// dug up), she sends her knights in reach into a rage.
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AI_公主向日葵ai : public AI_植物行为 {
  LB_COMPONENT(AI_公主向日葵ai)
 public:
  TemplateRef 物体_BUFF;
  ClipList 音效_攻击;  // kept for the template; the blessing is silent

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // An ordinary knight or melee ally in reach whose blessing is gone or nearly so.
  bool 判断_自有目标(Data_单位主属性* d) override;
  const 目标判定* 目标表() const override { return nullptr; }
  // Who a casting blesses: every knight or melee ally in reach, blessed or not.
  bool 判断_目标判断_范围(const Data_单位主属性* d) const;
  // Who her death enrages: the ordinary knights in reach.
  bool 判断_目标判断_骑士(const Data_单位主属性* d) const;
  void 响应_攻击() override;
  void 生命_终结() override;

 private:
  // Alive, another unit of her camp, detectable, within her reach along x.
  bool 判断_共同(const Data_单位主属性* d) const;
};

}  // namespace lb
