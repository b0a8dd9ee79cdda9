#pragma once
// The giants: they walk like the pattern but never bite. Their attack is a smash on
// the clip's "ATTACK" that crushes a target occupying a cell (killing it outright
// unless it is crush-immune) and the cell-occupying enemies of the row around that
// target. Their head shows three looks by HP band, then falls; they bleed out at 60.
// The football giant wears a helmet and rages when it falls; the deep-sea giant throws
// a wave shot and splashes when it stands in water.
#include "units/zombies_walking/zombie_pattern.h"

namespace lb {

class AI_普通巨尸ai : public AI_僵尸行为 {
  LB_COMPONENT(AI_普通巨尸ai)
 public:
  ClipList 音效_咆哮;
  ClipList 音效_碾碎;
  ClipList 音效_脚步;

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  // It roars as each swing starts.
  void 行动_挥击开始() override;
  void 响应_事件响应(const AnimEvent& e) override;
  // Caught by the smash around the target: measured from the target, own row only.
  bool 判断_目标判断_范围(Data_单位主属性* u);

 protected:
  static 僵尸设置 巨尸设置();
  // Whether a unit is spared the crush (and only hit).
  virtual bool 免碾压(const Data_单位主属性& u) const;
  // The smash's sound and shake, and the footstep and the fall; the deep-sea giant
  // splashes instead while it stands in water.
  virtual void 砸地();
  virtual void 脚步();
  virtual void 倒地();
  void 砸击();
  // The field order: a member inserts its debris after the head and its sounds
  // after the crush sounds or after the footsteps.
  static void 反射_巨尸字段(TypeBuilder& b, const std::function<void(TypeBuilder&)>& 前置 = {},
                             const std::function<void(TypeBuilder&)>& 掉落物 = {},
                             const std::function<void(TypeBuilder&)>& 碾碎后 = {},
                             const std::function<void(TypeBuilder&)>& 脚步后 = {});
};

class AI_橄榄球巨尸ai : public AI_普通巨尸ai {
  LB_COMPONENT(AI_橄榄球巨尸ai)
 public:
  TemplateRef 掉落物_头盔;
  ClipList 音效_头盔;

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  void 防具_阶段到达(int 阶段, const 防具阶段& s) override;
  const TemplateRef* 防具掉落物() const override { return &掉落物_头盔; }
  const ClipList* 防具受击音效() const override { return &音效_头盔; }
};

class AI_深海巨尸ai : public AI_普通巨尸ai {
  LB_COMPONENT(AI_深海巨尸ai)
 public:
  TemplateRef 物体_子弹;  // the wave shot
  ClipList 音效_水花;

  static void reflect(TypeBuilder& b);

 protected:
  // Only the trait spares a unit: the guard status does not stop this giant.
  bool 免碾压(const Data_单位主属性& u) const override;
  void 砸地() override;
  void 脚步() override;
  void 倒地() override;

 private:
  bool 在水中() const;
  void 水花(float dx, float 尺寸);
};

}  // namespace lb
