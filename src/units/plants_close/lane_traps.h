#pragma once
// Traps and debuffers of a row: the potato mine arms, rises and blows up once under the
// first enemy in reach (or when its HP runs out while armed), hitting its row at twice
// that reach, armour and body both, with its raw damage; the oil lichen coats the ground
// enemies over and beside it with oil for good; the camphor poisons the living enemies
// ahead of it for 5 s.
#include <string>
#include <vector>

#include "units/plant_pattern.h"

namespace lb {

class AI_土豆地雷ai : public AI_植物行为 {
  LB_COMPONENT(AI_土豆地雷ai)
 public:
  ClipList 音效_攻击;
  ClipList 音效_出土;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 生命_终结() override;
  // Its arming time full, it rises.
  void 行动_计时已满() override;
  // The blast, armed and with a target or spent HP.
  void 状态改变_攻击() override;
  bool 判断_目标判断_范围伤害(const Data_单位主属性* d) const;
};

// The two lane debuffers: a casting renews their status, and its visual, on every unit
// in reach.
class 行减益植物 : public AI_植物行为 {
 public:
  TemplateRef 物体_BUFF;
  ClipList 音效_攻击;
  static void reflect(TypeBuilder& b);
};

class AI_油糊地衣ai : public 行减益植物 {
  LB_COMPONENT(AI_油糊地衣ai)
 public:
  static void reflect(TypeBuilder& b) { 行减益植物::reflect(b); }
  const 植物设置& 植物参数() const override;
  void 响应_攻击() override;
};

class AI_毒樟木ai : public 行减益植物 {
  LB_COMPONENT(AI_毒樟木ai)
 public:
  static void reflect(TypeBuilder& b) { 行减益植物::reflect(b); }
  const 植物设置& 植物参数() const override;
  void 响应_攻击() override;
};

}  // namespace lb
