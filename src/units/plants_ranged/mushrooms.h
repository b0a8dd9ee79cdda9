#pragma once
// The mushroom shooters on the straight-shooter pattern: the guard mushroom (turns to
// its target, strikes in melee when it is close), the scaredy mushroom (hides while an
// enemy walker is near), the puff mushroom (short low shots, grows twice) and the
// revenge mushroom (fires once whenever a mushroom of its row falls). All but the
// guard sleep by day.
#include <initializer_list>
#include <string>
#include <vector>

#include "units/plants_ranged/straight_shooter.h"

namespace lb {

// The skeleton's table for a mushroom: its idle states at the stand rate, its attacks
// at the attack rate.
单位行为设置 蘑菇行为(std::initializer_list<const char*> 站立, std::initializer_list<const char*> 攻击);

class AI_侍卫菇ai : public AI_直线射手 {
  LB_COMPONENT(AI_侍卫菇ai)
 public:
  std::vector<ClipRef> 音效_近战攻击;

  static void reflect(TypeBuilder& b);
  const 单位行为设置& 设置() const override;
  const 直线射手设置& 射手设置() const override;

  bool 判断_目标判断(Data_单位主属性* data) override;
  void 状态改变_攻击() override;
  void 行动_动画更新() override;
  void 响应_事件响应(const AnimEvent& e) override;
  // The melee strike of "ATTACK_JZ".
  void 行动_近战();
  // Distance less the unit's thickness: what every reach of the guard measures.
  float 近身距离(const Data_单位主属性* data) const;
};

class AI_胆小菇ai : public AI_直线射手 {
  LB_COMPONENT(AI_胆小菇ai)
 public:
  static void reflect(TypeBuilder& b);
  const 单位行为设置& 设置() const override;
  const 直线射手设置& 射手设置() const override;

  void 行动_目标集判断() override;
  // An enemy walker close enough ahead, in its row or next to it, to make it hide.
  bool 判断_目标判断_敌人(Data_单位主属性* data);
  void 响应_事件响应(const AnimEvent& e) override;
};

class AI_小喷菇ai : public AI_直线射手 {
  LB_COMPONENT(AI_小喷菇ai)
 public:
  std::vector<ClipRef> 音效_长大;
  int 成长层数 = 0;       // growths done: 0, 1 or 2
  float 成长体型 = 0;     // the size the running growth grows to
  bool 开始成长 = false;  // a growth has begun: "cz" grows the size
  float 成长时间 = 0;     // seconds awake until the next growth

  static void reflect(TypeBuilder& b);
  const 单位行为设置& 设置() const override;
  const 直线射手设置& 射手设置() const override;

  void on_start() override;
  bool 判断_目标判断(Data_单位主属性* data) override;
  void 行动_目标集判断() override;
  void 行动_间隔计时() override;
  void 行动_附加状态() override;
  void 响应_事件响应(const AnimEvent& e) override;
};

class AI_复仇菇ai : public AI_直线射手 {
  LB_COMPONENT(AI_复仇菇ai)
 public:
  static void reflect(TypeBuilder& b);
  const 单位行为设置& 设置() const override;
  const 直线射手设置& 射手设置() const override;

  // Called by the record of a fallen mushroom of its row: fire once, whatever the state.
  void 复仇菇攻击();
  void 行动_目标集判断() override {}
};

}  // namespace lb
