#pragma once
// Plants that strike from their cell without a shot: on their attack event they send
// the damage straight to the units they hit, armour first where the armour covers only
// part of the body; what they create is a visual only. The thunder mushroom strikes
// the nearest enemy in its row or the next, either side, fliers too; the slime and big
// puff mushrooms spray their whole row ahead (the slime's leaves its mark); the blower
// grass blows fire over its row both ways and thaws what it hits, and itself.
#include <vector>

#include "units/plants_ranged/straight_shooter.h"

namespace lb {

class AI_雷蘑菇ai : public AI_直线射手 {
  LB_COMPONENT(AI_雷蘑菇ai)
 public:
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 行动_射击(const 射击事件& e) override;
};

// The slime and big puff mushrooms' spray over the row ahead.
class 喷射菇 : public AI_直线射手 {
 public:
  ClipList 音效_发射;  // the launch; 音效_攻击 sounds for each unit hit

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 行动_射击(const 射击事件& e) override;
  void 响应_事件响应(const AnimEvent& e) override;
  // After the hit on one unit: the slime mushroom's mark.
  virtual void 行动_命中后(Data_单位主属性& 单位) { (void)单位; }
};

class AI_黏液菇ai : public 喷射菇 {
  LB_COMPONENT(AI_黏液菇ai)
 public:
  static void reflect(TypeBuilder& b) { 喷射菇::reflect(b); }
  void 行动_命中后(Data_单位主属性& 单位) override;
};

class AI_大喷菇ai : public 喷射菇 {
  LB_COMPONENT(AI_大喷菇ai)
 public:
  static void reflect(TypeBuilder& b) { 喷射菇::reflect(b); }
};

class AI_鼓风草ai : public AI_直线射手 {
  LB_COMPONENT(AI_鼓风草ai)
 public:
  static void reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }
  const 植物设置& 植物参数() const override;
  // "ATTACK" is the blast over its row: it thaws itself, then every unit its test passes.
  void 响应_攻击() override;
};

}  // namespace lb
