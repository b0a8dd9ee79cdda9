#pragma once
// The squash: it turns to the nearest enemy of its row above its critical HP, leaps onto
// it, invincible, following it while it moves, and crushes everything of the other camp
// within twice its size there with its raw damage, then is gone.
#include <vector>

#include "units/plant_pattern.h"

namespace lb {

class AI_窝瓜ai : public AI_植物行为 {
  LB_COMPONENT(AI_窝瓜ai)
 public:
  ClipList 音效_攻击;
  ClipList 音效_准备攻击;
  Vec2 位置{0, 0};      // where it moves to: its own place, then its target's
  bool 移动 = false;   // moving toward 位置
  bool 攻击 = false;   // has leapt: facing fixed, drawn above the others

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void on_start() override;
  void 生命_终结() override;
  // Once it has leapt its facing is fixed.
  bool 判断_朝向固定() const override { return 攻击; }
  // In its attack: invincible, moving onto its target and following it.
  void 行动_状态机附加() override;
  // The landing.
  void 响应_攻击() override;
  void 响应_事件响应(const AnimEvent& e) override;
  int 当前层偏移() const override { return 攻击 ? 100 : 0; }
  // Whom the landing crushes.
  bool 判断_目标判断_范围(const Data_单位主属性* d) const;
};

}  // namespace lb
