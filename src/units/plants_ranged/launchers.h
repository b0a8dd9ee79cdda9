#pragma once
// Launchers the player fires: the cosmic hazelnut cannon shoots when tapped (the battle
// HUD puts it into "attack"), spending every cosmic charge it holds on one shot whose
// damage they multiply, four or more picking the heavy shot; the flame emperor flower is
// pressed, dragged to a spot on the field and released, and lays a slow burning field
// there; it also burns whatever stands within its size in its row, on its own period.
#include "units/plants_ranged/straight_shooter.h"

namespace lb {

class AI_宇宙榛子炮ai : public AI_直线射手 {
  LB_COMPONENT(AI_宇宙榛子炮ai)
 public:
  TemplateRef 物体_子弹2;           // the heavy shot
  ClipList 音效_攻击2;  // its sounds

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // Shows its charges on the gauge, then the plant's HP check.
  void 行动_生命值检测() override;
  // Four charges or more fire the heavy shot, with its sound.
  const ClipList& 射击音效(const 射击事件& e) const override;
  弹药 选择弹药(const 射击事件& e) override;
  // The shot spends every charge held.
  void 行动_射击(const 射击事件& e) override;
  // The charges multiply the damage.
  void 子弹填充(Data_子弹主属性& 子弹, const 子弹设置& s) override;
};

class AI_焰皇花ai : public AI_直线射手 {
  LB_COMPONENT(AI_焰皇花ai)
 public:
  ObjectRef 子弹;              // the field laid last; empty once it is gone
  ObjectRef 标记;              // the aim marker, shown while aiming
  bool 攻击状态 = false;       // the player is dragging the marker
  Vec3 攻击位置;               // where the field goes
  float 攻击间隔2 = 0;         // the burning aura's timer
  float 攻击间隔_上限2 = 1;    // its period

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void on_start() override;
  // Aiming, the aura and the flower's own states.
  void 行动_状态机附加() override;
  // Whom the aura burns: no camp test, fire-race units spared.
  bool 判断_目标判断_范围伤害(Data_单位主属性* data);

  // How near the press must be to the flower to start aiming.
  static constexpr float 瞄准半径 = 1;

 private:
  void 行动_瞄准();
  void 行动_灼烧();
  void 显示标记(bool 显示);
};

}  // namespace lb
