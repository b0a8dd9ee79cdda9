#pragma once
// The mushroom shooters on the straight-shooter pattern: the guard mushroom (turns to
// its target, strikes in melee when it is close), the scaredy mushroom (hides while an
// enemy walker is near), the puff mushroom (short low shots, grows twice) and the
// revenge mushroom (fires once whenever a mushroom of its row falls). All but the
// guard sleep by day.
#include <string>
#include <vector>

#include "units/plants_ranged/straight_shooter.h"

namespace lb {

class AI_侍卫菇ai : public AI_直线射手 {
  LB_COMPONENT(AI_侍卫菇ai)
 public:
  ClipList 音效_近战攻击;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 状态改变_攻击() override;
  void 响应_事件响应(const AnimEvent& e) override;
  // The melee strike of "ATTACK_JZ".
  void 行动_近战();
};

class AI_胆小菇ai : public AI_直线射手 {
  LB_COMPONENT(AI_胆小菇ai)
 public:
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;

  void 行动_目标集判断() override;
  // An enemy walker close enough ahead, in its row or next to it, to make it hide.
  bool 判断_目标判断_敌人(Data_单位主属性* data);
  void 响应_事件响应(const AnimEvent& e) override;
};

class AI_小喷菇ai : public AI_直线射手 {
  LB_COMPONENT(AI_小喷菇ai)
 public:
  ClipList 音效_长大;
  int 成长层数 = 0;       // growths done: 0, 1 or 2
  float 成长体型 = 0;     // the size the running growth grows to
  bool 开始成长 = false;  // a growth has begun: "cz" grows the size
  float 成长时间 = 0;     // seconds awake until the next growth

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;

  void on_start() override;
  // Awake, while the attack is ready.
  bool 判断_搜索许可() override;
  void 行动_状态机附加() override;
  void 响应_事件响应(const AnimEvent& e) override;
};

class AI_复仇菇ai : public AI_直线射手 {
  LB_COMPONENT(AI_复仇菇ai)
 public:
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;

  // Called by the record of a fallen mushroom of its row: fire once, whatever the state.
  void 复仇菇攻击();
  void 行动_目标集判断() override {}
};

}  // namespace lb
