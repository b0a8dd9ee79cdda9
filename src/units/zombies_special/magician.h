#pragma once
// The magician zombie: a walker-eater whose hat keeps its head on, however low its HP.
// A magic hit, or one hit at least as large as its maximum HP, knocks the hat off;
// from then on it loses its head at its critical HP (and does not bleed) and it dies
// with its own hatless fall. On each "SPELL" of its clips it plays its trick: every
// enemy of its row near it, on either side, is stunned for 2 s (bosses, machines and
// the immune are not), and one unit drawn from its list appears on its spot, in its
// camp and facing its way.
#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_魔术师僵尸ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_魔术师僵尸ai)
 public:
  TemplateRef 掉落物_帽子;
  std::vector<TemplateRef> 物体_召唤;  // one is conjured per trick, at random
  ClipList 音效_爆炸;      // each trick
  bool 帽子 = true;       // the hat is still on
  bool 失去帽子 = false;  // it has been knocked off; never reset

  static constexpr float 晕眩时间 = 2;  // seconds of the trick's stun
  static constexpr float 戏法范围 = 3;  // reach of the trick, times the size

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;

  // The hat keeps the head on.
  bool 可断头() const override { return 失去帽子; }
  std::string 死亡状态选择() const override { return 失去帽子 ? "deathD" : "death"; }
  // The arm, the head once the hat is off, then the hat's fall.
  void 行动_生命值检测() override;
  // A magic hit, or one of its maximum HP or more, knocks the hat off: the amount sent,
  // before resistances, and even a hit the record ignores.
  void 事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                      bool 穿透防具, ObjectRef 攻击者) override;
  void 响应_事件响应(const AnimEvent& e) override;
  std::vector<动画要求> 动画需求() const override;

  // The trick's test: a live, detectable enemy of its row on the ground, low or low in
  // the air, within 戏法范围 × size on either side.
  bool 判断_目标判断_范围(Data_单位主属性* data);
  // The trick: the stuns, then the conjured unit (none from an empty list).
  void 戏法();
};

}  // namespace lb
