#pragma once
// The swimmers: the swim-ring zombie, the swim-ring zombie with a tub on its head and
// the electric fish. On land each is a special walker-eater; entering a water row it
// stops for its jump in ("xs") and then lives in the "_xs" twins of its states,
// swimming at 3.5 times its walk in strokes that fade out; leaving the water it climbs
// out ("ql") and walks on. The fish bites only on land: in the water it discharges into
// the swimmers and water plants of three rows.
#include "units/zombies_special/special_kit.h"

namespace lb {

// What the three share: the water passages, the twins, the strokes and the head's loss.
// A state change picks the twin of its medium at once; "death", which the HP step sets,
// becomes "death_xs" before its clip starts.
class AI_游泳僵尸 : public AI_特殊僵尸行为 {
 public:
  ClipList 音效_下水;
  bool 下水状态 = false;  // its own view of the water: it lives in the twins while set

  // The pattern's fields with a member's own debris and sounds, then the water's.
  static void 反射_游泳字段(TypeBuilder& b, const std::function<void(TypeBuilder&)>& 附加掉落物 = {},
                             const std::function<void(TypeBuilder&)>& 附加音效 = {});
  // The table of a swimmer: every WALK event, the water twins, the passages.
  static 僵尸设置 游泳设置(float 手臂高度, float 头部高度);

  bool 孪生生效() const override { return 下水状态; }
  // "attack" and "walk", or their twins in the water.
  void 状态改变_攻击() override;
  void 状态改变_移动() override;
  // The water step runs before the facing and the clip: it overrides any state.
  void 行动_动画更新() override;
  void 状态_行走(const 僵尸状态& s) override;
  // "attack_xs" tests its target once more before each bite (a swing does not bite).
  void 状态_攻击(const 僵尸状态& s) override;
  // The stump is handed back to every clip once the head is gone.
  void 行动_断头() override;
  std::vector<动画要求> 动画需求() const override;

 protected:
  // The idle state of the medium it is in.
  std::string 待机状态() const { return 下水状态 ? "stand_xs" : "stand"; }
  void 行动_水路();
};

class AI_救生圈普通僵尸ai : public AI_游泳僵尸 {
  LB_COMPONENT(AI_救生圈普通僵尸ai)
 public:
  static void reflect(TypeBuilder& b) { 反射_游泳字段(b); }
  const 僵尸设置& 僵尸参数() const override;
};

class AI_救生圈塑料盆僵尸ai : public AI_游泳僵尸 {
  LB_COMPONENT(AI_救生圈塑料盆僵尸ai)
 public:
  TemplateRef 掉落物_盆;
  ClipList 音效_盆;
  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  const TemplateRef* 防具掉落物() const override { return &掉落物_盆; }
  const ClipList* 防具受击音效() const override { return &音效_盆; }
};

class AI_电鱼僵尸ai : public AI_游泳僵尸 {
  LB_COMPONENT(AI_电鱼僵尸ai)
 public:
  TemplateRef 掉落物_帽子;
  TemplateRef 特效_电流;
  ClipList 音效_电流;
  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  const TemplateRef* 帽子掉落物() const override { return &掉落物_帽子; }
  void 响应_事件响应(const AnimEvent& e) override;
  // Who the discharge strikes: an enemy in the water, on the ground, within 4 × size
  // (plus its thickness) on either side.
  bool 判断_目标判断_范围(Data_单位主属性* data);
  // The discharge over the own row and the rows beside it, each unit struck once.
  void 放电();
  std::vector<动画要求> 动画需求() const override;
};

}  // namespace lb
