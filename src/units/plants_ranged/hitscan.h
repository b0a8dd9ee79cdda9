#pragma once
// Hit-scan plants: their damage reaches the victim at once on the "ATTACK" event; what
// they create is a visual only. The mangosteen raises its weapon at an enemy ahead and
// blasts the nearest one harder the nearer it is, splashing up to two close by; the
// sniper pea watches every lane, marks its chosen target and fires one heavy shot.
#include <vector>

#include "units/plants_ranged/straight_shooter.h"

namespace lb {

class AI_山竹花ai : public AI_直线射手 {
  LB_COMPONENT(AI_山竹花ai)
 public:
  static void reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }
  const 植物设置& 植物参数() const override;
  // Whom the blast splashes: close around the target, in its row.
  bool 判断_目标判断_范围(Data_单位主属性* data);
  // From "stand_mz" (weapon raised) the attack; from "stand" the raise ("qd").
  void 状态改变_攻击() override;
  void 行动_状态机附加() override;
  void 响应_事件响应(const AnimEvent& e) override;
  // The distance factor for a unit at d (beyond its thickness): 5, 2.5, 1 or 0.5 as d
  // passes a quarter, a half and the whole of the range.
  float 距离系数(const Data_单位主属性& u) const;
  void 行动_射击();

 private:
  // Half a share as it stands, half piercing armour, then the flash.
  void 双击(Data_单位主属性& u, float 份);
};

class AI_狙击豌豆ai : public AI_直线射手 {
  LB_COMPONENT(AI_狙击豌豆ai)
 public:
  TemplateRef 物体_瞄准标志;
  static void reflect(TypeBuilder& b);
  // Any live enemy ahead in any lane; a marked one at once, else the toughest, a
  // non-obstacle before an obstacle, ties to the later one.
  const 植物设置& 植物参数() const override;
  // Every unit of rows 1 to 6 in order, as listed (a unit listed twice is weighed twice).
  void 行动_目标集判断() override;
  // "attack_s", "attack" or "attack_x" by the target's row against its own.
  void 状态改变_攻击() override;
  void 行动_状态机附加() override;
  void 响应_事件响应(const AnimEvent& e) override;
  // The aim mark on the target, renewed while it aims.
  void 行动_标记();
  // "redy_s", "redy" or "redy_x" by the target's row against its own.
  void 行动_瞄准姿势();
  void 行动_射击();
};

}  // namespace lb
