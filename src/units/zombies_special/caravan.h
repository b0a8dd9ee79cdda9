#pragma once
// The caravan zombie: a zombie vehicle with no limbs that never bites. It drives
// along its row and crushes what stands in front of it in every frame, flat units
// included. Its body and roof show its damage in three looks; below a quarter of its
// HP it burns out, losing HP by itself while it drives on. A burst tyre stops it for
// good: the spikes write "bt" into it, and a tyre-bursting target it meets while
// burning out costs it a large share of its HP. Metal rings under melee, straight
// and lobbed hits.
#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_大篷车僵尸ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_大篷车僵尸ai)
 public:
  TemplateRef 掉落物_碎片1, 掉落物_碎片2, 掉落物_碎片3;
  ClipList 音效_死亡;  // the wreck breaks up
  ClipList 音效_碾碎;  // the crush that killed its target
  ClipList 音效_爆胎;  // a tyre bursts
  ClipList 音效_铁桶;  // a hit rings on the metal body

  // Look bands, as fractions of 生命值_上限值: above 上 look 0, above 中 look 1, above
  // 下 look 2, at or below 下 burning out.
  static constexpr float 外观上 = 0.75f, 外观中 = 0.45f, 外观下 = 0.25f;
  static constexpr float 燃烧速度 = 100;  // HP per second of game time
  static constexpr float 爆胎损失 = 500;  // HP a tyre-bursting target costs it

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;

  // Looks, burning out and death.
  void 行动_生命值检测() override;
  // It never turns to an attack: it crushes from its drive.
  void 状态改变_攻击() override {}
  // "walk" and "walk_death": drive, or stop and crush the target in reach.
  void 状态_行走(const 僵尸状态& s) override;
  // The pattern's, and the burst tyre when the clip of "bt" starts.
  void 行动_动画更新() override;
  void 响应_事件响应(const AnimEvent& e) override;
  const ClipList* 防具受击音效() const override { return &音效_铁桶; }
  const ClipList& 啃食击杀音效() const override { return 音效_碾碎; }
  std::vector<动画要求> 动画需求() const override;

 private:
  void 外观(int k);
  void 燃烧();
  // Burning out, it drives onto a tyre-bursting target: one blow, and the tyre is gone.
  void 爆胎(Data_单位主属性& 目标);
};

}  // namespace lb
