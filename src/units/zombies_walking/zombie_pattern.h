#pragma once
// The pattern every eating zombie repeats: the nearest-target search, the state
// machine over "stand", "walk", "attack" and "death", the gait set by the walk
// events, the bite in every frame of "attack", the "ATTACK" event, the limb stages
// with their debris and the bleed-out, and, for members that carry armour,
// the armour stages and the armour hit sounds.
//
// A member picks a settings table (僵尸设置) and overrides only its own steps. What
// the table says:
//  - 状态表: every state the member uses, which base state it counts as (站立, 行走,
//    攻击, 死亡 or 其他), its walk or bite factor, the state a walk or bite falls back
//    to and its time-scale rule. Twin families ("walk_fn", "walk_zl", "walk_t") are
//    rows of this table.
//  - 孪生状态: base states the animation step replaces by their twins while
//    孪生生效() holds (a door still standing), before it starts the state's clip.
//  - 肢体: the limb stages, either arm then head (断臂断头) or head looks that follow
//    the HP band both ways and then the head's loss (血段头部), or none.
//  - 防具阶段表: armour stages, each a threshold on 防具_上限值 with slot switches on
//    one or several pieces; they cascade in one frame. 防具_阶段到达 is the member's
//    hook for what a stage does beyond its slots, sound and drop.
//  - Three separate armour rules: 断臂声不论恢复 (the arm's sound plays for a restored
//    unit too), 断头卸甲 (the head's loss sets the armour to 0) and the stages above.
//  - Swings (挥击开始, the rows marked 挥击, 挥击结束, 打击): an attack that strikes on its
//    clip's events instead of biting every frame.
//
// Hooks a member may override, each documented below: the walk and the bite
// (状态_行走, 状态_攻击, 行动_行走, 行动_啃食), states the table marks 其他
// (行动_其他状态), a state change before the pattern's own (行动_换态前), a step
// before the state acts each frame (行动_每帧), the head's
// loss (行动_断头), the armour hit sound's condition (受击可闻), and the list of
// clips and events the member's armature must carry (动画需求) for the content check.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/debris_drop.h"
#include "core/game_manager.h"
#include "core/hit_forms.h"
#include "platform/resource_refs.h"

namespace lb {

class Data_掉落物主属性;

// A walk frame event and the gait factor it sets.
struct 步态事件 {
  std::string 事件;
  float 速率 = 0;
};

// How the pattern treats a state; twin families map their states onto these.
enum class 僵尸状态类 { 站立, 行走, 攻击, 死亡, 其他 };

// One row of a member's state table.
struct 僵尸状态 {
  std::string 名;
  僵尸状态类 类 = 僵尸状态类::其他;
  float 倍率 = 1;             // walk distance or bite damage factor
  std::string 回落 = "stand";  // where a walk or bite falls back to
  std::optional<时间缩放规则> 缩放;  // none: the armature keeps its last time scale
  float 随机下 = 0.8f, 随机上 = 1.2f;  // the time scale's random factor
  // A state outside the walks that keeps the gait factor of the walk before it (a
  // leap that carries the run's stride on); walks always keep it.
  bool 保留步态 = false;
  // A swing (an attack state): no bite, and a lost target does not end it; only being
  // unable to attack ends it early, to 回落. Its clip's "ATTACK_END" ends it.
  bool 挥击 = false;
};

// An armour stage, taken when 防具_当前值 ≤ 防具_上限值 × 阈值 and the stage before
// it has been taken.
struct 防具阶段 {
  float 阈值 = 0;
  std::vector<槽位显示> 槽位;
  bool 断肢声 = false;  // a limb-loss sound
  bool 掉落 = false;    // the member's armour debris (never for a restored unit)
};

enum class 肢体形式 {
  断臂断头,  // 0 whole, 1 arm lost, 2 head lost (bleeding), 3 dead
  血段头部,  // 0, 1, 2 head looks by HP band, 3 head lost (bleeding), 4 dead
  仅断头,    // 0 whole, 1 head lost (bleeding), 2 dead: no arm stage
  帽臂头,    // 0 whole, 1 hat lost, 2 arm lost, 3 head lost (bleeding), 4 dead
  仅死亡,    // 0 alive, 1 dead: no limb is lost and nothing bleeds
  无,        // the member keeps its own HP step
  // Machines: the looks of 损坏外观表 in order, then the breakdown at the critical HP
  // (the member's 行动_损坏), dead from then on whatever writes its state; a machine
  // that bleeds (损坏流血) loses HP after it and takes one more stage at 0 HP.
  机械损坏,
};

// The per-member constants of the pattern.
struct 僵尸设置 {
  单位行为设置 骨架 = 单位行为设置::僵尸();
  std::vector<僵尸状态> 状态表 = 基础状态();
  std::vector<std::pair<std::string, std::string>> 孪生状态;

  肢体形式 肢体 = 肢体形式::断臂断头;
  std::vector<槽位显示> 断臂槽位{{"右手", 1, "death0"}};
  std::vector<槽位显示> 断头槽位{{"头部", -1, "null"}, {"嘴", -1, "null"}};
  float 断臂比例 = 0.5f;  // the arm falls half way from full HP to the critical value
  float 手臂高度 = 0.6f;  // drop heights on the body, times the unit's size
  float 头部高度 = 2.0f;
  float 头部X = 0;        // head drop's x, times size and facing
  float 流血速度 = 30;    // HP per second of game time once the head is gone
  // HP-band head looks (血段头部): the slot and the two fractions of the span from
  // 生命值_临界值 to 生命值_上限值.
  std::string 血段槽 = "头部";
  float 血段阈值1 = 0.66f, 血段阈值2 = 0.33f;
  // The highest limb stage that still bites and sounds its "ATTACK".
  int 啃食阶段上限 = 1;
  // The state an empty HP puts the unit in, for good (死亡状态选择 may choose another at
  // the time), and the dead stage, when it is not the form's own.
  std::string 死亡状态 = "death";
  std::optional<int> 死亡阶段;
  // 帽臂头: a hat over the head goes first, at 帽子比例 of the span from the critical
  // value to the maximum (the arm then at 断臂比例), with its slots and its piece at
  // 帽子高度 on the body.
  float 帽子比例 = 0.66f;
  std::vector<槽位显示> 帽子槽位;
  float 帽子高度 = 0;
  // What the continuous bite deals. A member that crushes instead of biting has no
  // "ATTACK" event to flash its target, so its bite flashes it hurt in every frame.
  伤害_攻击类型 啃食攻击类型 = 伤害_攻击类型::切割;
  伤害_弹药类型 啃食弹药类型 = 伤害_弹药类型::啃食近战;
  bool 啃食受伤闪烁 = false;

  std::vector<步态事件> 步态{{"WALK1", 1}, {"WALK2", 0.2f}};

  // ---- swings: attacks that strike on their clip's events ----
  // 挥击开始: the state a target turns "stand" or "walk" into, its clip started anew even
  // right after the last swing (empty: the plain "attack", not restarted). "ATTACK_END"
  // ends a swing for 挥击结束; with 挥击续打 only once no target is held, so the looping
  // clip swings on at a held target.
  std::string 挥击开始;
  std::string 挥击结束 = "stand";
  bool 挥击续打 = false;
  // How a swing's clip must play (once, or looping for 挥击续打), for the content check.
  动画要求::播放 挥击播放 = 动画要求::任意;
  // The swing's hit on "ATTACK", while the head is on and a target is held: 攻击_伤害值 ×
  // 属性修正_伤害值 to it with 打击三元组, then its hurt flash; the strike sound before the
  // hit (先), after it (后), or first and whether or not a target is held (有头即响).
  enum class 打击音效 { 无打击, 先, 后, 有头即响 };
  打击音效 打击 = 打击音效::无打击;
  伤害三元组 打击三元组{伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::常规近战};

  // ---- end events ----
  // The end events of the member's own clips (a rise, a cast, an attack that holds its
  // state until its clip is over): each sets its state, its clip anew with 重播, and
  // with 清间隔 empties the attack timer. None stands a dying unit up.
  struct 结束事件 {
    std::string 事件;
    std::string 状态 = "stand";
    bool 清间隔 = false;
    bool 重播 = false;
  };
  std::vector<结束事件> 结束事件表;

  // 因子状态: the state a member's own factor (状态因子) lives in; in any other state the
  // state machine puts it back to 0 first (a leap's stride, a dash's speed).
  std::string 因子状态;

  // ---- the hit sound ----
  // The member's hit sound rings on a blow, a shot or a lob while its armour holds; a
  // body that is all armour (a machine, a stall, a coffin) rings whatever the armour.
  bool 受击不论防具 = false;

  // Armour.
  std::vector<防具阶段> 防具阶段表;
  float 防具高度 = 0;
  bool 断臂声不论恢复 = false;
  bool 断臂掉落不论恢复 = false;  // the arm's piece falls for a restored unit too
  bool 断头卸甲 = false;

  // ---- machines, companions and gates ----
  // A damaged look of a machine: taken when the HP falls to 比例 of the span from
  // 生命值_临界值 to 生命值_上限值 and the look before it has been taken.
  struct 损坏外观 {
    float 比例 = 0.5f;
    std::vector<槽位显示> 槽位;
  };
  std::vector<损坏外观> 损坏外观表;
  float 损坏流血 = 0;  // HP per second of game time once broken down (none: it keeps its HP)
  bool 损坏声不论恢复 = true;  // the breakdown sounds for a restored unit too (its pieces never fall)
  // States drawn facing away from the march (their x scale mirrored), as a troupe
  // leader running in backwards.
  std::vector<std::string> 背向状态;

  // The three looks and the fall of a piece worn on one slot: 0.66, 0.33, then gone
  // with a limb-loss sound and the drop.
  static std::vector<防具阶段> 三段防具(const std::string& 槽);
  static std::vector<僵尸状态> 基础状态();
  // An attack of swings from "attack" (its row marked 挥击, each target starting it anew)
  // with its strike, its triple and how its clip plays.
  void 挥击攻击(打击音效 音效 = 打击音效::无打击,
               伤害三元组 三元组 = {伤害_攻击类型::切割, 伤害_属性类型::物理, 伤害_弹药类型::常规近战},
               动画要求::播放 播放 = 动画要求::任意);
  // The base row of a state class, for members that add twins.
  static 僵尸状态 状态(const std::string& 名, 僵尸状态类 类, float 倍率 = 1, const std::string& 回落 = "stand");
  // A state of the member's own (class 其他), paced by a rule of the base states.
  static 僵尸状态 自有状态(const std::string& 名, 时间缩放规则 缩放);
};

// A member's own need of one clip in its pattern's list: the clip's row (any row of
// that clip) carries these events, played as 次数 says.
void 设动画要求(std::vector<动画要求>& 表, const std::string& 动画, std::vector<std::string> 事件,
                动画要求::播放 次数 = 动画要求::单次);

// The crush: the target's HP becomes 0 directly, past invincibility, guards and
// forwarding (no message), so a crushed unit dies whatever protects it from damage.
void 碾压(Data_单位主属性& 目标);

// Which of the pattern's fields a member reflects.
struct 僵尸字段选项 {
  bool 移动速率 = true;
  bool 肢体 = true;
  bool 啃食音效 = true;
  bool 倒地音效 = true;
};

class AI_僵尸行为 : public AI_单位行为, public 骨架需求 {
  LB_COMPONENT(AI_僵尸行为)
 public:
  TemplateRef 掉落物_胳膊;
  TemplateRef 掉落物_头部;
  ClipList 音效_攻击;      // bite
  ClipList 音效_攻击障碍;  // bite on an obstacle
  ClipList 音效_吞噬;      // a bite left the target at 0 HP or less
  ClipList 音效_断肢;      // limb loss (and armour loss)
  ClipList 音效_倒地;      // fall of the death animation
  float 移动速率 = 0;                  // gait factor, set by the walk events

  static void reflect(TypeBuilder& b);
  // The pattern's fields in the members' declaration order; a member inserts its
  // own debris templates after the head and its own sound lists after the fall sounds.
  // A member without a gait factor leaves 移动速率 out of its fields; one that loses no
  // limb leaves out the arm and head pieces and the limb-loss sounds.
  // A vehicle leaves out the bite's and the fall's sounds too (僵尸字段选项).
  static void 反射_僵尸字段(TypeBuilder& b, const std::function<void(TypeBuilder&)>& 附加掉落物 = {},
                             const std::function<void(TypeBuilder&)>& 附加音效 = {}, 僵尸字段选项 含 = {});
  // Members with an on-hit hook register it with this.
  static void 反射_防具受击(TypeBuilder& b);
  // What is called by name: the repeating search and the scene's animation bindings.
  static void 反射_调用(TypeBuilder& b);

  // The member's table; the default is the basic zombie's. A class's constant: a unit
  // reads it once and keeps it (its every search asks for it per candidate).
  virtual const 僵尸设置& 僵尸参数() const;
  const 单位行为设置& 设置() const override {
    if (!参数缓存_) 参数缓存_ = &僵尸参数();
    return 参数缓存_->骨架;
  }

  // ---- the steps ----
  // Armour stages, limb stages, bleed-out and death, in this order.
  void 行动_生命值检测() override;
  void 行动_状态机() override;
  // Twins replace their base states here, before the clip of the state starts.
  void 行动_动画更新() override;
  // A swing's start, when the table has one; else the plain "attack".
  void 状态改变_攻击() override;
  void 响应_事件响应(const AnimEvent& e) override;
  std::optional<float> 状态时间缩放值(const std::string& 状态) override;

  // ---- state families ----
  const 僵尸状态* 查状态(const std::string& 状态) const;
  僵尸状态类 状态类别(const std::string& 状态) const;
  // The entry found last: a zombie asks for its own state several times a frame and it
  // rarely changes. The tables are the classes' constants, so the entry stays valid.
  mutable const 僵尸状态* 查状态缓存_ = nullptr;
  mutable const 僵尸设置* 参数缓存_ = nullptr;  // the table 设置() read first
  // Whether the twins of 孪生状态 replace their base states now (default: the armour holds).
  virtual bool 孪生生效() const;
  // Runs each frame after the held target is checked and before the pattern's state
  // changes, which still test the state the frame began with: a change made here (a
  // cast) gives way to a target or a walk taken in the same frame.
  virtual void 行动_换态前() {}
  // Runs each frame after the state changes and before the state acts.
  virtual void 行动_每帧() {}
  // The state acts: a walk (moves or falls back), a bite (bites or falls back), a
  // state of class 其他.
  virtual void 状态_行走(const 僵尸状态& s);
  virtual void 状态_攻击(const 僵尸状态& s);
  virtual void 行动_其他状态(const std::string&) {}
  // One frame of walking, and one frame of biting the current target.
  virtual void 行动_行走(float 倍率);
  // Moves along the world x axis by facing × 移动_移动速度 × 系数 × the movement and
  // global modifiers × game frame time × 倍率: every walk, run and leap is this with
  // its factors.
  void 沿行移动(float 系数, float 倍率 = 1);
  virtual void 行动_啃食(float 倍率);
  // The sounds of the bite that left its target at 0 HP or less.
  virtual const ClipList& 啃食击杀音效() const { return 音效_吞噬; }
  // Whether the limb stage still lets the zombie bite and sound its "ATTACK".
  bool 有头() const;

  // The attack, cast or production timer (攻击_间隔 toward 攻击_间隔上限): fills in game
  // time at the attack speed while below its period (the last step may overshoot it).
  void 攻击计时();
  bool 攻击就绪() const;

  // The member's own factor that lives only in 因子状态 (none by default).
  virtual float* 状态因子() { return nullptr; }

  // A one-shot effect made at the unit's position (plus 偏移), unrotated; null without
  // a template. 创建特效于 makes it at a world position (on another unit, a companion).
  Object* 创建特效(const TemplateRef& 模板, Vec3 偏移 = {});
  Object* 创建特效于(const TemplateRef& 模板, Vec3 位置);

  // The table's end event, when e is one of 结束事件表; whether it was. Members whose
  // handler bypasses the pattern's call it first.
  bool 行动_结束事件(const AnimEvent& e);

  // ---- swings ----
  // A swing has just started (a roar, a stealth that ends).
  virtual void 行动_挥击开始() {}
  // The table's strike; whether it hit a target.
  bool 行动_打击();

  // ---- limb and armour stages ----
  virtual void 行动_防具检测();
  // Stage i of 防具阶段表 (counted from 1) has just been taken; after its slots.
  virtual void 防具_阶段到达(int 阶段, const 防具阶段& s);
  virtual void 行动_掉帽();
  virtual void 行动_断臂();
  virtual void 行动_断头();
  // The pieces the arm's and the head's losses drop (never for a restored unit, unless
  // the table says so for the arm).
  virtual void 掉落帽子();
  virtual void 掉落断臂();
  virtual void 掉落头部();
  // The hat's piece (none by default).
  virtual const TemplateRef* 帽子掉落物() const { return nullptr; }
  // The death an empty HP (or a machine's breakdown) puts the unit in now, read each
  // time: 死亡状态 by default.
  virtual std::string 死亡状态选择() const { return 僵尸参数().死亡状态; }
  // The first frame of an empty HP, before the death state is set: what a member
  // leaves behind when it falls.
  virtual void 行动_倒下() {}
  // 血段头部: the band looks, then the head's loss.
  void 行动_血段检测();
  // The band looks alone (while the stage is 0 to 2): the stage and 血段槽 follow the HP
  // band both ways.
  void 行动_血段外观();
  // An empty HP: the fall's hook the first time, then the death state and the dead
  // stage 阶段 in every frame.
  void 进入死亡(int 阶段);
  // The member's armour debris and hit sounds (none for the basic zombie); the sounds
  // ring while the armour holds, or always with 受击不论防具.
  virtual const TemplateRef* 防具掉落物() const { return nullptr; }
  virtual const ClipList* 防具受击音效() const { return nullptr; }
  // Whether a hit of this ammunition from this attacker sounds on the armour.
  virtual bool 受击可闻(伤害_弹药类型 弹药类型, Object* 攻击者) const;

  // 单位掉落 of this zombie.
  Data_掉落物主属性* 掉落(const TemplateRef& 模板, float 高度, float X偏移 = 0);
  // The unit's facing for drops and offsets: 判断_当前方向, with 0 read as +1.
  float 朝向() const;

  // ---- hooks of the summoners, the hat and the machines ----
  // Whether the head may fall now; a hat that keeps it on says no.
  virtual bool 可断头() const { return true; }
  // Whether a walking state moves in this frame: a gated walk keeps its state and stands
  // where it is.
  virtual bool 行走放行(const 僵尸状态&) const { return true; }
  // 肢体形式::机械损坏: the looks, the breakdown and the death kept.
  void 行动_损坏检测();
  // The breakdown at the critical HP, before the death state: sound and pieces.
  virtual void 行动_损坏() {}
  // Whether a machine has broken down.
  bool 已损坏() const;

  // The on-hit hook: the armour hit sound.
  virtual void 事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                              bool 穿透防具, ObjectRef 攻击者);

  // The clips of the member's states, with "DEATH" in "death0"; members add their own.
  std::vector<动画要求> 动画需求() const override;
};

}  // namespace lb
