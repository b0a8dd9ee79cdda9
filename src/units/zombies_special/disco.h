#pragma once
// The disco zombie and its backup dancers. The disco zombie runs in backwards at two
// and a half times its pace, then keeps a troupe of up to four dancers: one ahead and
// one behind in its own row, one in the row below and one in the row above. Whenever
// its summon timer is full and a place is free (and it still has its head) it casts,
// filling every free place; a dancer at its critical HP or of another camp frees its
// place. It walks only in frames in which every dancer it holds walks, so the troupe
// advances in step. A dancer rises from the ground first and while it walks never
// gets ahead of its place beside its master.
#include <optional>

#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_迪斯科僵尸ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_迪斯科僵尸ai)
 public:
  TemplateRef 物体_舞者僵尸;
  // The troupe's places: ahead, behind, the row below, the row above.
  Ref<Data_单位主属性> 舞者僵尸1, 舞者僵尸2, 舞者僵尸3, 舞者僵尸4;
  TemplateRef 掉落物_头发, 掉落物_眼镜;
  ClipList 音效_召唤;

  static constexpr float 跑步倍率 = 2.5f;  // the run's pace over the walk's
  static constexpr float 前后距离 = 2.5f;  // the dancers ahead and behind, along x

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;

  // It runs in, unless it cannot move.
  std::string 初始状态() override;
  // With a target: a run turns into the cast, any other state into the bite.
  void 状态改变_攻击() override;
  // The summon timer, the summon trigger and the release of fallen or turned dancers.
  void 行动_每帧() override;
  // "walk" moves only while every dancer it holds walks.
  bool 行走放行(const 僵尸状态& s) const override;
  void 行动_断头() override;
  // The cast fills every free place.
  void 行动_施法() override;
  const ClipList* 施法音效() const override { return &音效_召唤; }

  // The dancer of place 序号 (1 to 4) at 位置; another 序号 keeps it nowhere.
  void 召唤(Vec2 位置, int 序号);
  // The troupe place 序号 (1 to 4): its dancer field.
  Ref<Data_单位主属性>& 位(int 序号);
  const Ref<Data_单位主属性>& 位(int 序号) const { return const_cast<AI_迪斯科僵尸ai*>(this)->位(序号); }
  // Whether place 序号 has no live dancer.
  bool 空位(int 序号) const;
  // Where the dancer of place 3 (below) or 4 (above) would stand: 0.8 under the first
  // dry grid cell the place's box meets, or none.
  std::optional<float> 邻行位置(int 序号) const;
};

class AI_舞者僵尸ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_舞者僵尸ai)
 public:
  Ref<Data_单位主属性> 主人;  // the disco zombie; cleared for good once it fails the check
  Vec2 位置偏差{0, 0};        // master position − own position when it was made

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  // It rises from the ground before anything else.
  std::string 初始状态() override { return "redy"; }
  // One walking step, then no further than its place beside a master that still leads.
  void 行动_行走(float 倍率) override;
  void 响应_事件响应(const AnimEvent& e) override;
  std::vector<动画要求> 动画需求() const override;
};

}  // namespace lb
