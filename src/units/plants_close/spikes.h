#pragma once
// Spikes lying flat on a cell: they strike every ground-level enemy of their row over
// them or beside them, either side, in one area hit that passes front-only and part
// armour by, and they burst the tyres of vehicles that are still rolling.
//  - thorn spikes break when they burst a tyre;
//  - steel spikes wear armour with three looks, leave what they strike weak to piercing
//    for 5 s, burst tracks too, and throw regular melee blows back twenty-five-fold;
//  - magic spikes strike faster and faster while they hold a target, and instead of
//    dying lie dormant for 25 s and come back whole.
#include <vector>

#include "units/plant_pattern.h"

namespace lb {

// What the three share: the search only while standing, the test on either side, the
// strike over the row and the tyre burst.
class AI_地刺行为 : public AI_植物行为 {
  LB_COMPONENT(AI_地刺行为)
 public:
  ClipList 音效_攻击;

  static void reflect(TypeBuilder& b);
  // The strike on "ATTACK": every enemy of the row in reach, then one sound.
  void 响应_攻击() override;
  // A vehicle hits the spikes: its tyres burst (and the spikes break, by 受击爆胎即碎).
  void 受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, Data_单位主属性* 攻击者) override;

  // A unit rolling on tyres (or, with 履带, on tracks) that has not stopped yet.
  static bool 判断_可爆胎(const Data_单位主属性& u, bool 履带 = false);
  // Writes the burst into the vehicle; it answers by stopping for good.
  static void 爆胎(Data_单位主属性& u);

 protected:
  // After a unit's hit: whatever else it gets. False ends the strike there.
  virtual bool 刺中后(Data_单位主属性& u);
  // After the walk, before the sound.
  virtual void 打击结束() {}
  // After the sound.
  virtual void 打击之后() {}
  // Breaks itself when a rolling vehicle hits it.
  virtual bool 受击爆胎即碎() const { return true; }
  // The settings the three start from.
  static 植物设置 地刺设置();
};

class AI_荆棘地刺ai : public AI_地刺行为 {
  LB_COMPONENT(AI_荆棘地刺ai)
 public:
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
};

class AI_荆棘钢地刺ai : public AI_地刺行为 {
  LB_COMPONENT(AI_荆棘钢地刺ai)
 public:
  TemplateRef 物体_BUFF;  // the visual of the piercing debuff

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, Data_单位主属性* 攻击者) override;

 protected:
  bool 刺中后(Data_单位主属性& u) override;
};

class AI_荆棘魔地刺ai : public AI_地刺行为 {
  LB_COMPONENT(AI_荆棘魔地刺ai)
 public:
  float 攻击速度 = 1;  // the strike's acceleration, 1 up to 4

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  bool 判断_搜索许可() override;
  void 状态改变_攻击() override;
  void 行动_生命值检测() override;
  void 生命_终结() override;
  void 行动_状态机() override;
  void 行动_状态机附加() override;
  float 攻击计时倍率() const override { return 攻击速度; }
  void 响应_事件响应(const AnimEvent& e) override;
  std::optional<float> 状态时间缩放值(const std::string& 状态) override;

 protected:
  void 打击结束() override;
  void 打击之后() override;
};

}  // namespace lb
