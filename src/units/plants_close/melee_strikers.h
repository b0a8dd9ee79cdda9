#pragma once
// Close-range strikers: the first-aid radish (an entrance, then an element strike on
// its nearest enemy), the chomper (swallows small enemies whole and chews, bites the
// rest) and the rogue flower (hits, and with its skill ready casts sand, a sound wave
// or a heavy blow).
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AI_急救萝卜ai : public AI_植物行为 {
  LB_COMPONENT(AI_急救萝卜ai)
 public:
  ClipList 音效_落地;
  ClipList 音效_攻击;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 响应_事件响应(const AnimEvent& e) override;
  void 响应_攻击() override;
};

class AI_大嘴花ai : public AI_植物行为 {
  LB_COMPONENT(AI_大嘴花ai)
 public:
  ClipList 音效_攻击;
  ClipList 音效_咀嚼;
  ClipList 音效_吞噬;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 行动_状态机附加() override;
  void 响应_事件响应(const AnimEvent& e) override;
  void 响应_攻击() override;
  // The chewing time a swallow leaves on the timer, by the swallowed unit's size class.
  static float 咀嚼时间(int 体型);
};

class AI_无赖花ai : public AI_植物行为 {
  LB_COMPONENT(AI_无赖花ai)
 public:
  ClipList 音效_攻击;
  ClipList 音效_沙子;
  ClipList 音效_音波;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // With its skill ready one of three spells at random, else a hit.
  void 状态改变_攻击() override;
  // The sprout's blessing makes the skill come back twice as fast.
  int 技能计时次数() const override;
  void 响应_事件响应(const AnimEvent& e) override;
  void 响应_攻击() override;
  // Whom the sound wave reaches.
  bool 判断_目标判断_范围(const Data_单位主属性* d) const;
};

}  // namespace lb
