#pragma once
// Lobbed shots fly in an arc: the height rises and falls under gravity at the rate
// 判断_速度倍率 while the shot moves on the ground, so it passes over everything until
// it sinks to a unit's height. It lands on the unit it was thrown at (tracked each
// step), on a unit it touches when it has no target or that unit catches lobs, or on
// the ground, and then deals its impact once: a direct hit and a splash over its row
// and the two beside it. Once, when it first sinks to 0.3, its box is switched off and
// on, so units it crossed while too high are met again near the ground.
//
// BAI_投掷子弹 is the pattern; the members add the status their hits give, or replace
// the impact (the cosmic melon blasts on its death clip's event, the sprout lands on
// an ally).
#include <vector>

#include "platform/resource_refs.h"
#include "projectiles/hit_rules.h"
#include "projectiles/shot_behaviour.h"

namespace lb {

class BoxCollider;
class Data_单位主属性;
class Data_子弹主属性;
class SpriteRenderer;

// The ground motion of a shell thrown at a landing point from `起点` at rate k: speed
// k × 0.95 × |Δx| along the thrower's facing `方向`, with the y part that brings it to
// the landing row's y as it comes down at scaled time 1. A landing point straight above
// or below the start still gets there: the shell then moves in y alone.
void 投掷_落点(Data_子弹主属性& S, Vec2 起点, Vec2 落点, float 方向, float k);

struct 投掷子弹设置 {
  float 重力 = 60;
  bool 追踪 = true;    // checks its target each step and drops one it can no longer hit
  bool 接触 = true;    // lands on what it touches
  bool 重判定 = true;  // the one re-arm of the box at 0.3
  bool 旋转 = true;
  bool 动画 = true;    // plays its clips and listens to their events (the sprout has a sprite)
  uint32_t 到达碰撞集 = 碰撞集_地上;  // whom it can land on
  uint32_t 溅射碰撞集 = 碰撞集_地上;  // whom it keeps as target and splashes
  float 溅射倍数 = 0.4f;

  static const 投掷子弹设置& 西瓜();
};

class BAI_投掷子弹 : public 子弹行为 {
 public:
  bool 重判定 = false;   // its box has been switched off and on at 0.3
  bool 投掷阻挡 = false;  // it landed on a unit that catches lobs: no splash

  static void reflect(TypeBuilder& b);
  virtual const 投掷子弹设置& 设置() const { return 投掷子弹设置::西瓜(); }

  void on_start() override;
  void on_physics() override;
  void on_trigger_enter(BoxCollider& other) override;

  // One step: the picture at its height, the flight while it flies, the swept box and
  // the impact once it has landed.
  void 行动_物理步骤(float 步长);

  // ---- tests ----
  // Arrival: at the unit's body height (up to 1 above its head) and within 1.5 of it.
  virtual bool 判断_目标判断_碰撞(Data_单位主属性* data);
  // Keep: a target it can still hit somewhere.
  virtual bool 判断_目标判断_存活(Data_单位主属性* data);
  // Splash: within 2.5 in its row or a row beside it, not the unit hit directly.
  virtual bool 判断_目标判断(Data_单位主属性* data);

  // ---- what the members change ----
  // The impact, once, in the step that finds the shot landed.
  virtual void 行动_冲击();
  // After the direct hit on the unit landed on (`防具` says an armour hit was made).
  virtual void 行动_直接命中后(Data_单位主属性& 单位, bool 防具) {
    (void)单位;
    (void)防具;
  }
  // One unit of the splash; false ends the walk.
  virtual bool 行动_溅射(Data_单位主属性& 单位);
  // After the splash hit on a unit.
  virtual void 行动_溅射后(Data_单位主属性& 单位, bool 防具) {
    (void)单位;
    (void)防具;
  }
  // The picture the step raises, sorts and spins: the armature's object by default.
  virtual Transform* 图像变换();
  virtual void 放置(float 高度);

  std::vector<所需片段> 所需动画() const override { return {{"zd_stand", {}}, {"zd_death", {"DEATH"}}}; }

  // ---- shared pieces ----
  // The direct hit on the target: armour first for front-only armour, the lob's
  // damage, the hit flash. Returns whether the armour hit was made.
  bool 直接命中(Data_单位主属性& 单位);
  // The three-row splash, walking own row, the row below and the row above.
  void 溅射();
  // The current target when it still exists.
  Data_单位主属性* 目标() const;

 protected:
  void 行动_飞行(float 步长);
};

// The melon: the pattern as it stands.
class BAI_西瓜投手子弹ai : public BAI_投掷子弹 {
  LB_COMPONENT(BAI_西瓜投手子弹ai)
 public:
  static void reflect(TypeBuilder& b) { BAI_投掷子弹::reflect(b); }
};

// Chills each unit it hits, directly or by splash; it neither keeps nor splashes fliers.
class BAI_冰西瓜投手子弹ai : public BAI_投掷子弹 {
  LB_COMPONENT(BAI_冰西瓜投手子弹ai)
 public:
  ClipList 音效_冰冻;
  static void reflect(TypeBuilder& b);
  const 投掷子弹设置& 设置() const override;
  void 行动_直接命中后(Data_单位主属性& 单位, bool 防具) override { 冰冻(单位, 防具); }
  void 行动_溅射后(Data_单位主属性& 单位, bool 防具) override { 冰冻(单位, 防具); }

 private:
  void 冰冻(Data_单位主属性& 单位, bool 防具);
};

// Curses each unit it hits: 5 s on the unit landed on, 2 s on the splashed ones.
class BAI_恶魔西瓜投手子弹ai : public BAI_投掷子弹 {
  LB_COMPONENT(BAI_恶魔西瓜投手子弹ai)
 public:
  TemplateRef 物体_BUFF;  // the curse visual
  static void reflect(TypeBuilder& b);
  void 行动_直接命中后(Data_单位主属性& 单位, bool) override { 诅咒(单位, 5); }
  void 行动_溅射后(Data_单位主属性& 单位, bool) override { 诅咒(单位, 2); }

 private:
  void 诅咒(Data_单位主属性& 单位, float 时间);
};

// Poisons creatures: the unit landed on after its hit, and the splashed ones instead of
// any damage.
class BAI_榴莲投手子弹ai : public BAI_投掷子弹 {
  LB_COMPONENT(BAI_榴莲投手子弹ai)
 public:
  static void reflect(TypeBuilder& b) { BAI_投掷子弹::reflect(b); }
  void 行动_直接命中后(Data_单位主属性& 单位, bool) override;
  bool 行动_溅射(Data_单位主属性& 单位) override;
};

// Falls without tracking, touching or spinning; landed, it plays its death clip, whose
// "ATTACK" event blasts its own row: damage, the flash, and a stun on creatures.
class BAI_宇宙西瓜子弹ai : public BAI_投掷子弹 {
  LB_COMPONENT(BAI_宇宙西瓜子弹ai)
 public:
  static void reflect(TypeBuilder& b) { BAI_投掷子弹::reflect(b); }
  const 投掷子弹设置& 设置() const override;
  void 行动_冲击() override;
  void 响应_事件响应(const AnimEvent& e) override;
  std::vector<所需片段> 所需动画() const override {
    return {{"zd_stand", {}}, {"zd_death", {"ATTACK", "DEATH"}}};
  }
  // Whom the blast reaches: no HP condition, so units at 0 still on the field are hit.
  bool 判断_目标判断_爆炸(Data_单位主属性* data);
  void 爆炸();
};

// Thrown at an ally, with a sprite for a picture and half the gravity; landed, it buffs
// the ally when it is there and leaves its effect where it came down.
class BAI_小弟芽子弹ai : public BAI_投掷子弹 {
  LB_COMPONENT(BAI_小弟芽子弹ai)
 public:
  TemplateRef 物体_特效;
  TemplateRef 物体_BUFF;
  Ref<SpriteRenderer> 图像;

  static void reflect(TypeBuilder& b);
  const 投掷子弹设置& 设置() const override;
  // The ally test: alive, of its own camp, in the arrival window.
  bool 判断_目标判断_碰撞(Data_单位主属性* data) override;
  // A target that fails the ally test is kept.
  bool 判断_目标判断_存活(Data_单位主属性*) override { return true; }
  void 行动_冲击() override;
  Transform* 图像变换() override;
  void 放置(float 高度) override;
  std::vector<所需片段> 所需动画() const override { return {}; }
};

}  // namespace lb
