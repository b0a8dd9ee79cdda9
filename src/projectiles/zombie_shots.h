#pragma once
// The zombie camp's straight shots: the mech's gun shot and missile, which change
// height as they fly and hit only what their height reaches; the deep-sea giant's wave,
// which runs along water rows through everything; and the suppressor robot's short
// shot, which bounces off blocking units. Plus the aim their shooters give the first two.
#include "projectiles/plant_shots.h"

namespace lb {

// A shot aimed at a point and height: flies along the unit vector towards the point
// (none when it is at most 0.00001 away) and changes height so that it reaches the aim
// height on arrival. A shot already at its aim point keeps its height.
void 子弹_瞄准(Data_子弹主属性& S, Vec2 起点, Vec2 目标点, float 目标高度);
// The height speed that takes a shot from its height to the aim height over the
// distance at the speed; 0 when the distance or the speed is none.
float 子弹_到达高度速度(float 高度, float 目标高度, float 距离, float 速度);

// Shots whose height changes: they hit a unit only while their height lies within the
// unit's body plus a margin, and die where their height reaches the ground.
class 高度子弹 : public BAI_直线子弹 {
 public:
  virtual float 高度余量() const = 0;
  bool 判断_目标判断(Data_单位主属性* data) override;
  void 行动_移动(float 步长) override;
};

class BAI_根除者枪炮子弹ai : public 高度子弹 {
  LB_COMPONENT(BAI_根除者枪炮子弹ai)
 public:
  static void reflect(TypeBuilder& b) { 高度子弹::reflect(b); }
  const 直线子弹设置& 设置() const override;
  float 高度余量() const override { return 1; }
};

// Ends with an explosion wherever it ends: a sound and a small shake of the camera.
class BAI_根除者导弹ai : public 高度子弹 {
  LB_COMPONENT(BAI_根除者导弹ai)
 public:
  static void reflect(TypeBuilder& b) { 高度子弹::reflect(b); }
  const 直线子弹设置& 设置() const override;
  float 高度余量() const override { return 3; }
  void 行动_死亡开始() override;
};

// Runs only over water and never spends a hit; a unit that crosses blockers stops it.
class BAI_深海巨尸子弹ai : public BAI_直线子弹 {
  LB_COMPONENT(BAI_深海巨尸子弹ai)
 public:
  static void reflect(TypeBuilder& b) { BAI_直线子弹::reflect(b); }
  const 直线子弹设置& 设置() const override;
  void 行动_移动(float 步长) override;
  void 行动_命中后(Data_单位主属性& 单位) override;
};

// Bounces off a blocking unit (hurting it, silently) and then plays its bounce clip.
LB_直线子弹成员(BAI_Z科技压制者机器人子弹ai, 可弹开子弹)

}  // namespace lb
