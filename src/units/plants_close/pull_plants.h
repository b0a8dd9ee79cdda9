#pragma once
// Plants that take enemies away instead of hurting them: the black-hole melon opens a
// hole that for a few seconds drags the moving enemies of its row in and removes them on
// arrival, with no damage message; the magnet-storm berry hands the metal enemies of
// three rows, each once, to a magnet field that pulls them together and holds them.
#include "units/plants_close/instant_blasts.h"

namespace lb {

class AI_黑洞瓜ai : public AI_植物行为 {
  LB_COMPONENT(AI_黑洞瓜ai)
 public:
  ClipList 音效_攻击;
  float 存活时间 = 5;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 行动_状态机() override;
  void 响应_攻击() override { 播放音效(音效_攻击); }
  void 响应_事件响应(const AnimEvent& e) override;
  // A moving enemy in reach that holds no cell and is no boss; its HP is not asked.
  const 目标判定* 目标表() const override;
  // Its hole ends by shrinking away, not on a "DEATH" event.
  std::vector<动画要求> 动画需求() const override;
};

class AI_磁暴红莓ai : public AI_瞬爆植物 {
  LB_COMPONENT(AI_磁暴红莓ai)
 public:
  TemplateRef 物体_子弹;  // the magnet field
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 响应_攻击() override;
  // A live metal enemy that moves, holds no cell and is no boss.
  const 目标判定* 目标表() const override;
};

}  // namespace lb
