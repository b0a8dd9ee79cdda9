#pragma once
// Thorn and sting shooters: the thorn shooter fires single thorns at three heights, the
// thistle fans of three drifting across the rows, the stegosaurus shoots ahead and
// strikes enemies behind it with its tail, and the scorpion grass shoots far enemies and
// stings near ones with a toxin.
#include <vector>

#include "units/plants_ranged/straight_shooter.h"

namespace lb {

LB_直线射手成员(AI_荆棘射手ai)

LB_直线射手成员(AI_荆棘刺王蓟ai)

class AI_荆棘剑龙ai : public AI_直线射手 {
  LB_COMPONENT(AI_荆棘剑龙ai)
 public:
  ClipList 音效_近战;
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // Held while it passes the front test or the behind test.
  bool 判断_自有目标(Data_单位主属性* data) override;
  const 目标判定* 目标表() const override { return nullptr; }
  // An enemy behind within 4 × size (after its thickness), nearer than the one held.
  bool 判断_目标判断_身后(Data_单位主属性* data);
  // Whom the tail reaches: behind, within 4.4 × size.
  bool 判断_目标判断_范围(Data_单位主属性* data);
  // The nearest enemy behind, else the first ahead.
  void 行动_目标集判断() override;
  // "attack" at a target ahead, "attack_jz" (the tail) at one behind.
  void 状态改变_攻击() override;
  void 响应_事件响应(const AnimEvent& e) override;
  void 行动_尾击();
};

class AI_毒蝎草ai : public AI_直线射手 {
  LB_COMPONENT(AI_毒蝎草ai)
 public:
  TemplateRef 物体_BUFF;  // the toxin visual
  ClipList 音效_近战;
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // Whom the sting reaches: ahead within 4 × size.
  bool 判断_目标判断_范围(Data_单位主属性* data);
  // A sting below 4 (after the target's thickness), a shot at 4 or more.
  void 状态改变_攻击() override;
  void 响应_事件响应(const AnimEvent& e) override;
  void 行动_蛰刺();
};

}  // namespace lb
