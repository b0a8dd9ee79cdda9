#pragma once
// The pattern every eating zombie repeats: the nearest-target search, the state
// machine over "stand", "walk", "attack" and "death", the gait set by the walk
// events, the bite in every frame of "attack", the "ATTACK" event, the limb stages
// with their debris and the bleed-out, and, for members that carry armour,
// the armour stages and the armour hit sounds. A member picks a settings table and
// overrides only its own steps (extra states, twin families, extra debris).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "platform/resource_refs.h"

namespace lb {

class Data_掉落物主属性;

// One slot switch of a stage: display index (−1 hides) and the display controller
// that keeps any other animation from showing the lost part again.
struct 槽位显示 {
  std::string 槽;
  int 显示 = -1;
  std::optional<std::string> 控制器;
};

// A walk frame event and the gait factor it sets.
struct 步态事件 {
  std::string 事件;
  float 速率 = 0;
};

// The per-member constants of the pattern.
struct 僵尸设置 {
  单位行为设置 骨架 = 单位行为设置::僵尸();

  // Limb stages.
  std::vector<槽位显示> 断臂槽位{{"右手", 1, "death0"}};
  std::vector<槽位显示> 断头槽位{{"头部", -1, "null"}, {"嘴", -1, "null"}};
  float 断臂比例 = 0.5f;  // the arm falls half way from full HP to the critical value
  float 手臂高度 = 0.6f;  // drop heights on the body, times the unit's size
  float 头部高度 = 2.0f;
  float 流血速度 = 30;    // HP per second of game time once the head is gone

  std::vector<步态事件> 步态{{"WALK1", 1}, {"WALK2", 0.2f}};

  // Armour; an empty slot name means the member carries none. An armoured
  // member also plays the arm's limb-loss sound for a restored unit, and drops its
  // armour in the frame after the head falls.
  std::string 防具槽;
  float 防具高度 = 0;
  float 防具阈值1 = 0.66f;  // fractions of 防具_上限值 for the two damaged looks
  float 防具阈值2 = 0.33f;

  bool 有防具() const { return !防具槽.empty(); }
};

// How the pattern treats a state; twin families map their states onto these.
enum class 僵尸状态类 { 站立, 行走, 攻击, 死亡, 其他 };

class AI_僵尸行为 : public AI_单位行为 {
  LB_COMPONENT(AI_僵尸行为)
 public:
  TemplateRef 掉落物_胳膊;
  TemplateRef 掉落物_头部;
  std::vector<ClipRef> 音效_攻击;      // bite
  std::vector<ClipRef> 音效_攻击障碍;  // bite on an obstacle
  std::vector<ClipRef> 音效_吞噬;      // a bite left the target at 0 HP or less
  std::vector<ClipRef> 音效_断肢;      // limb loss (and armour loss)
  std::vector<ClipRef> 音效_倒地;      // fall of the death animation
  float 移动速率 = 0;                  // gait factor, set by the walk events

  static void reflect(TypeBuilder& b);
  // The pattern's fields in the members' declaration order; a member inserts its
  // own debris templates after the head and its own sound lists after the fall sounds.
  static void 反射_僵尸字段(TypeBuilder& b, const std::function<void(TypeBuilder&)>& 附加掉落物 = {},
                             const std::function<void(TypeBuilder&)>& 附加音效 = {});
  // Armoured members register the armour hit-sound hook with this.
  static void 反射_防具受击(TypeBuilder& b);

  // The member's table; the default is the basic zombie's.
  virtual const 僵尸设置& 僵尸参数() const;
  const 单位行为设置& 设置() const override { return 僵尸参数().骨架; }

  // ---- the steps ----
  // Armour stages (armoured members), limb stages, bleed-out and death, in this order.
  void 行动_生命值检测() override;
  void 行动_状态机() override;
  void 响应_事件响应(const AnimEvent& e) override;

  // ---- drops of the steps, for members ----
  virtual void 行动_防具检测();
  // Armour stage 3 reached: limb-loss sound and the armour's drop.
  virtual void 防具_脱落();
  virtual void 行动_断臂();
  virtual void 行动_断头();
  // The member's armour debris and hit sounds (none for the basic zombie).
  virtual const TemplateRef* 防具掉落物() const { return nullptr; }
  virtual const std::vector<ClipRef>* 防具受击音效() const { return nullptr; }

  // State families: which base state a state counts as, the walk and bite factors
  // of a state, the state a walk or bite falls back to, and the steps of states the
  // pattern does not know.
  virtual 僵尸状态类 状态类别(const std::string& 状态) const;
  virtual float 行走倍率(const std::string&) const { return 1; }
  virtual float 啃食倍率(const std::string&) const { return 1; }
  virtual std::string 站立状态(const std::string&) const { return "stand"; }
  virtual void 行动_其他状态(const std::string&) {}

  // One frame of walking and one frame of biting.
  void 行动_行走(float 倍率);
  void 行动_啃食(float 倍率);

  // Creates debris at the unit's position: picture scaled by the unit's size
  // and facing, raised to 判断_高度 + size × 高度 (x by X偏移), landing on the unit's y.
  Data_掉落物主属性* 掉落(const TemplateRef& 模板, float 高度, float X偏移 = 0);
  void 切换槽位(const std::vector<槽位显示>& 槽位);

  // Armour hit sounds: a melee, straight or lobbed hit on armour that still holds.
  virtual void 事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                              bool 穿透防具, ObjectRef 攻击者);
};

}  // namespace lb
