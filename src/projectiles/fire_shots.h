#pragma once
// Plant shots that deal more than one hit per contact or clear chill from what they hit:
// the fire pea a pea becomes at a pea-igniting ally, the burst pea and its fire form,
// the dragon-fruit, bamboo-shoot and hazelnut cannon shots (rows of the straight-shot
// table, with splashes), and the flame emperor's slow field, which burns what is inside
// it once per pulse by switching its box on for one physics step.
#include "projectiles/plant_shots.h"

namespace lb {

// A fire shot whose splash starts at 溅射伤害 and loses a quarter after each unit.
class 衰减溅射子弹 : public BAI_直线子弹 {
 public:
  float 溅射伤害 = 20;  // of the next splashed unit; never restored
  static void reflect(TypeBuilder& b);
  float* 溅射伤害值() override { return &溅射伤害; }
};

LB_直线子弹成员(BAI_火焰豌豆子弹ai, 衰减溅射子弹)
LB_直线子弹成员(BAI_燃爆豌豆火焰子弹ai, 衰减溅射子弹)
LB_直线子弹成员(BAI_燃爆豌豆子弹ai, 可点燃子弹)
LB_直线子弹成员(BAI_火龙果炮子弹ai, BAI_直线子弹)
LB_直线子弹成员(BAI_竹笋炮子弹ai, BAI_直线子弹)
LB_直线子弹成员(BAI_宇宙榛子炮子弹ai, BAI_直线子弹)
LB_直线子弹成员(BAI_宇宙榛子炮大子弹ai, BAI_直线子弹)

// Flies slowly for its lifetime and never spends a hit: every 攻击间隔_上限 seconds of
// game time its box is on for one physics step, so each unit inside is hit once per
// pulse, fully within 2 of the field's centre and by half beyond.
class BAI_焰皇花子弹ai : public BAI_直线子弹 {
  LB_COMPONENT(BAI_焰皇花子弹ai)
 public:
  float 攻击间隔 = 0;         // game time since the last pulse
  float 攻击间隔_上限 = 0.5f;  // the pulse period
  bool 死亡 = false;           // the death has started (命中 here: a pulse hit something)

  static void reflect(TypeBuilder& b);
  const 直线子弹设置& 设置() const override;
  void 行动_飞行后(float 步长) override;
  void 行动_命中(Data_单位主属性& 单位) override;
};

}  // namespace lb
