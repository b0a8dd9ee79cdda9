#pragma once
// The supernova zombie: a walker-eater that, whenever its spell timer is full and it
// still has its head, casts over the whole field: it counts the living enemies of
// every row by their tag and stuns every enemy of the most numerous kind for 5 s.
// Bosses are counted but never stunned. It walks past flags without eating them.
#include <string>
#include <vector>

#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_超新星僵尸ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_超新星僵尸ai)
 public:
  ClipList 音效_施法;

  static constexpr float 晕眩时间 = 5;  // seconds of the stun

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;

  bool 判断_自有目标(Data_单位主属性* data) override;
  const 目标判定* 目标表() const override { return nullptr; }
  // A full timer with the head on turns any state to "spell"; a target or a walk
  // taken in the same frame still wins, and the spell begins in the next.
  void 行动_换态前() override;
  // The spell timer fills in game time at the attack speed.
  void 行动_每帧() override;
  void 行动_施法() override { 施法(); }
  const ClipList* 施法音效() const override { return &音效_施法; }

  // The cast: the tag the stun falls on (empty when no living enemy stands in any
  // row) after the stuns are sent.
  ResName 施法();
};

}  // namespace lb
