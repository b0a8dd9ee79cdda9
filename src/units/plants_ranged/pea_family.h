#pragma once
// The pea family: straight shooters that each add one feature to the peashooter.
// The godfather buffs new peas placed near it, the gatling pea fires without an
// interval, the split pea shoots both ways, and the blast peas blow up their own
// camp's neighbours when fire or damage ends them (the gatling one also jams).
#include <string>
#include <vector>

#include "units/plants_ranged/straight_shooter.h"

namespace lb {

class AI_豌豆教父ai : public AI_直线射手 {
  LB_COMPONENT(AI_豌豆教父ai)
 public:
  TemplateRef 物体_BUFF;
  ClipList 音效_BUFF;
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // Strengthens a pea just placed near it, before the pea's own start-up, so the
  // extra damage becomes part of the pea's base damage.
  void Buff(Data_单位主属性* data);
  // The same by message "Buff", with the pea's object: the grid cell sends it.
  void Buff_单位(ObjectRef 豌豆);
};

LB_直线射手成员(AI_机枪豌豆ai)

LB_直线射手成员(AI_裂荚豌豆ai)

// The blast: fire ends the pea, death is a state whose "DEATH_ATTACK" is its race's blast
// on its own camp within 4 over its row and the rows beside it.
class 燃爆豌豆 : public AI_直线射手 {
 public:
  ClipList 音效_死亡;
  static void reflect(TypeBuilder& b);
  // Any fire ends it, whatever the record made of the damage.
  void 受击(float, 伤害_攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型, bool, Data_单位主属性*) override;
  void 响应_事件响应(const AnimEvent& e) override;
  bool 判断_目标判断_范围(Data_单位主属性* data);
  void 行动_爆炸();
};

class AI_燃爆豌豆ai : public 燃爆豌豆 {
  LB_COMPONENT(AI_燃爆豌豆ai)
 public:
  static void reflect(TypeBuilder& b) { 燃爆豌豆::reflect(b); }
  const 植物设置& 植物参数() const override;
};

class AI_燃爆机关豌豆ai : public 燃爆豌豆 {
  LB_COMPONENT(AI_燃爆机关豌豆ai)
 public:
  static void reflect(TypeBuilder& b) { 燃爆豌豆::reflect(b); }
  const 植物设置& 植物参数() const override;
  // One shot in twenty jams: nothing fires and the timer stays full.
  void 行动_射击(const 射击事件& e) override;
  void 响应_事件响应(const AnimEvent& e) override;
};

}  // namespace lb
