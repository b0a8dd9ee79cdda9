#pragma once
// Units that neither shoot nor walk: the versus-mode flag and the tombstone (obstacles
// whose look follows their HP both ways, with debris and sounds), the road cone (an
// obstacle whose look only wears down), the damage proxy that follows a large unit, the
// corn dog's kennel that lives and dies with its dog, and a placeholder that lives as
// long as its owner.
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

// The look stage an obstacle's HP band asks for: 0 above 66 % of the span over the
// critical HP, 1 above 33 %, 2 down to the critical HP itself.
struct 障碍物阶段界限 {
  float 上界;  // critical + 0.66 × span
  float 下界;  // critical + 0.33 × span
  float 临界;  // critical
};
障碍物阶段界限 障碍物阶段(const Data_单位主属性& d);

// The shared pattern of the flag and the tombstone. The subclass names its slot and
// what a destroyed one pays.
class AI_破碎障碍物 : public AI_单位行为 {
  LB_COMPONENT(AI_破碎障碍物)
 public:
  TemplateRef 掉落物_碎片1, 掉落物_碎片2, 掉落物_碎片3, 掉落物_碎片4;
  ClipList 音效_受伤, 音效_死亡;

  static void reflect(TypeBuilder& b);
  const 单位行为设置& 设置() const override;

  void 行动_生命值检测() override;
  void 行动_状态机() override {}
  // Subscribed so the armature's events reach the unit, but an obstacle has none of its own.
  void 响应_事件响应(const AnimEvent&) override {}
  // Hit sounds for blows and shots; eating, special ammo and blasts stay silent.
  void 事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                     bool 穿透防具, ObjectRef 攻击者);

 protected:
  // The armature slot whose display index shows the damage.
  virtual const char* 阶段槽位() const { return "身体"; }
  // Runs once when the obstacle is destroyed, after the debris (also when none fell).
  virtual void 被摧毁() {}

 private:
  void 显示阶段(int 阶段);
};

// A versus-mode flag: each destroyed flag costs its camp a point.
class AI_Z科技旗帜ai : public AI_破碎障碍物 {
  LB_COMPONENT(AI_Z科技旗帜ai)
 public:
  static void reflect(TypeBuilder& b) { AI_破碎障碍物::reflect(b); }

 protected:
  const char* 阶段槽位() const override { return "身体"; }
  void 被摧毁() override;
};

class AI_墓碑ai : public AI_破碎障碍物 {
  LB_COMPONENT(AI_墓碑ai)
 public:
  static void reflect(TypeBuilder& b) { AI_破碎障碍物::reflect(b); }

 protected:
  const char* 阶段槽位() const override { return "墓碑"; }
};

// The road cone: its look only wears down, and it simply vanishes at 0 HP.
class AI_路障ai : public AI_单位行为 {
  LB_COMPONENT(AI_路障ai)
 public:
  static void reflect(TypeBuilder& b) { AI_单位行为::reflect(b); }
  const 单位行为设置& 设置() const override;

  void 行动_生命值检测() override;
  void 行动_状态机() override {}
  // No frame events: a "DEATH" in its clips must not remove it.
  void 响应_事件响应(const AnimEvent&) override {}
};

// An invisible hit box that keeps to the x of the unit it follows. Its object also
// carries a record whose 替受伤害_判定点 names the owner, so hits go on to it.
class AI_替受伤害跟随ai : public Component {
  LB_COMPONENT(AI_替受伤害跟随ai)
 public:
  Ref<Object> 目标;  // the followed unit's object

  static void reflect(TypeBuilder& b);
  void on_frame() override;
};

// The corn dog's kennel. The dog sets 主人 and the kennel's camp when it makes it.
class AI_玉米狗窝ai : public Component {
  LB_COMPONENT(AI_玉米狗窝ai)
 public:
  Ref<Data_单位主属性> Data_主属性;
  Ref<Object> 主人;

  static void reflect(TypeBuilder& b);
  void on_start() override;
  void on_frame() override;
  void on_destroy() override;
  void 行动_帧步骤();
};

// Removes itself once its owner is gone.
class AI_空格ai : public Component {
  LB_COMPONENT(AI_空格ai)
 public:
  Ref<Object> 主人;

  static void reflect(TypeBuilder& b);
  void on_frame() override;
};

}  // namespace lb
