#pragma once
// Plain straight shooters: the lemon, shining root, dragon-fruit and bamboo-shoot
// cannons and the little frog differ from the peashooter in their shot only; the rose
// fires a big shot one time in four, the lotus pod charges and fires bursts of 40, and
// the pomegranate throws up a shout with every shot.
#include <string>
#include <vector>

#include "units/plants_ranged/straight_shooter.h"

namespace lb {

LB_直线射手成员(AI_魔法柠檬ai)
LB_直线射手成员(AI_魔法闪耀根ai)
LB_直线射手成员(AI_火龙果炮ai)
LB_直线射手成员(AI_竹笋炮ai)
LB_直线射手成员(AI_小蛙ai)

class AI_魔法玫瑰ai : public AI_直线射手 {
  LB_COMPONENT(AI_魔法玫瑰ai)
 public:
  TemplateRef 物体_大子弹;
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // The big shot's fill (×3 damage, faster).
  static const std::vector<子弹设置>& 大子弹设置();
  // One shot in four is the big one.
  弹药 选择弹药(const 射击事件& e) override;
};

class AI_魔法莲蓬ai : public AI_直线射手 {
  LB_COMPONENT(AI_魔法莲蓬ai)
 public:
  float 填充时间 = 0;  // charge left, seconds of scaled time
  int 子弹 = 0;        // shots left in the burst
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // Target held and timer full: charge for 2 s with 40 fresh shots.
  void 状态改变_攻击() override;
  // The charge counts down, then the burst starts.
  void 行动_状态机附加() override;
  void 行动_射击(const 射击事件& e) override;
  // "ATTACK_END" ends the burst only when no target is held.
  void 响应_事件响应(const AnimEvent& e) override;
};

class AI_嘈杂石榴ai : public AI_直线射手 {
  LB_COMPONENT(AI_嘈杂石榴ai)
 public:
  std::vector<std::string> 文字;  // the shouts, one drawn at random per shot
  TemplateRef 字幕;
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 行动_射击(const 射击事件& e) override;
};

}  // namespace lb
