#pragma once
// Plants that never attack and help their allies through a status, a flag or a field:
//  - the coffee bean wakes the sleepers of its row within reach, once, and goes;
//  - the hologram wreath hides the ordinary plants of its row within reach from units
//    and shots, renewing every 0.25 s of real time, so it keeps them hidden while paused;
//  - the blood wreath throws those plants into a frenzy that costs them HP;
//  - the pea field speeds up the peas of its row within reach and, while it speeds up
//    any, lies flat (no thickness) under them;
//  - the magic book leaf does nothing itself: the game manager counts the leaves on the
//    field and raises every magic unit's damage by the count;
//  - the torchwood sets the peas of its camp that pass it on fire while its own fire
//    burns; a chill puts the fire out, and it lights again 10 s after the chill ends.
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AI_咖啡豆ai : public AI_植物行为 {
  LB_COMPONENT(AI_咖啡豆ai)
 public:
  ClipList 音效_攻击;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // A sleeping ally of its row within reach (its thickness counting as slack).
  bool 判断_自有目标(Data_单位主属性* d) override;
  const 目标判定* 目标表() const override { return nullptr; }
  // The sound, then every sleeper that passes wakes.
  void 响应_攻击() override;
};

class AI_全息花圈ai : public AI_植物行为 {
  LB_COMPONENT(AI_全息花圈ai)
 public:
  double 间隔 = 0;  // the engine's clock after which the next hiding pass runs

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // An ordinary plant of its camp and row within reach along x; one it hides already
  // passes even while hidden.
  bool 判断_目标判断_范围(const Data_单位主属性* d) const;
  // The pattern's, then the hiding pass when the clock has passed 间隔.
  void 行动_动画更新() override;
  // Its armature's events mean nothing to it.
  void 响应_事件响应(const AnimEvent&) override {}
};

class AI_鲜血花圈ai : public AI_植物行为 {
  LB_COMPONENT(AI_鲜血花圈ai)
 public:
  static void reflect(TypeBuilder& b) { AI_植物行为::reflect(b); }
  const 植物设置& 植物参数() const override;
  // An ordinary, detectable plant of its camp and row within reach, but the homebody radish.
  bool 判断_目标判断_范围(const Data_单位主属性* d) const;
  void 响应_攻击() override;
};

class AI_豌豆田ai : public AI_植物行为 {
  LB_COMPONENT(AI_豌豆田ai)
 public:
  static void reflect(TypeBuilder& b) { AI_植物行为::reflect(b); }
  const 植物设置& 植物参数() const override;
  // A detectable pea of its camp and row within reach.
  bool 判断_目标判断_范围(const Data_单位主属性* d) const;
  void 响应_攻击() override;
};

class AI_魔法书叶ai : public AI_植物行为 {
  LB_COMPONENT(AI_魔法书叶ai)
 public:
  static void reflect(TypeBuilder& b) { AI_植物行为::reflect(b); }
  const 植物设置& 植物参数() const override;
};

class AI_火炬树桩ai : public AI_植物行为 {
  LB_COMPONENT(AI_火炬树桩ai)
 public:
  float 火焰冷却 = 0;  // game seconds until the fire lights again

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // The pattern's HP check, and in the same step the fire: out while chilled, held at
  // 10 s, then counted down in game time until it lights again.
  void 行动_生命值检测() override;

 private:
  void 点火(bool 燃烧);
};

}  // namespace lb
