#pragma once
// The special zombies' kit. Every special walker-eater is the zombie pattern
// (zombie_pattern.h: search, state machine, bite, gait, limb and armour stages,
// debris, time scales, draw order) with the settings below, plus the helpers that
// several members share: the far base line, the stop in front of a blocker, a
// discrete move that no trigger misses, the row gather for a splash, hiding slots
// for good, and the member's armature needs for the content check.
//
// A member derives from AI_特殊僵尸行为, builds its table with 特殊僵尸设置(...) and
// changes only what is its own:
//  - the target test: the table's 骨架.僵尸目标 (no slack, no nearest rule, the
//    Z-ray exception, horizontal reach, body classes); a second test of the member's
//    own is 判断_僵尸目标(data, 选项) with other options, searched with 搜索目标;
//  - the walk: 行动_行走 is the hook, 沿行移动(系数) the move every walk, run and leap
//    makes;
//  - its own states: rows of the state table (class 其他 for states the pattern does
//    not know, acted on in 行动_其他状态), time-scale groups by each row's rule;
//  - an attack of swings instead of a bite: the pattern's swing settings (挥击开始, the
//    rows marked 挥击, 挥击结束) with their strike (打击, 打击三元组);
//  - a hat over the head lost before the arm: the form 肢体形式::帽臂头;
//  - a factor of its own that lives only in one state (a leap's stride, a dash's
//    speed): 因子状态 with 状态因子();
//  - its effects: 创建特效, at the unit and unrotated (创建特效于 at a world position);
//  - a cast: the row 施法状态(z) in its table, the cast itself in 行动_施法, its sound in
//    施法音效, and when to start it (施法就绪 is the common gate).
#include <initializer_list>
#include <string>
#include <vector>

#include "units/zombies_walking/zombie_pattern.h"

namespace lb {

// The table of a special walker-eater: the arm's loss always sounds; the head's loss
// hides "头部", "头罩" and "嘴"; the arm falls at 手臂高度 and the head at 头部高度 on
// the body; the gait is the member's WALK events.
僵尸设置 特殊僵尸设置(std::vector<步态事件> 步态, float 手臂高度, float 头部高度);

// The "spell" row of a caster's table, paced as an attack; its "SPELL_END" (added to the
// table's end events) stands the unit up.
僵尸状态 施法状态(僵尸设置& z);

// The walk events and their gait factors, by the members' tables.
namespace 步态表 {
inline const std::vector<步态事件> 全部{{"WALK0", 0}, {"WALK1", 1}, {"WALK2", 0.2f}, {"WALK4", 0.4f}};
inline const std::vector<步态事件> 无四{{"WALK0", 0}, {"WALK1", 1}, {"WALK2", 0.2f}};
inline const std::vector<步态事件> 零一{{"WALK0", 0}, {"WALK1", 1}};
inline const std::vector<步态事件> 一二{{"WALK1", 1}, {"WALK2", 0.2f}};
inline const std::vector<步态事件> 无{};
}  // namespace 步态表

class AI_特殊僵尸行为 : public AI_僵尸行为 {
  LB_COMPONENT(AI_特殊僵尸行为)
 public:
  static void reflect(TypeBuilder& b) { 反射_僵尸字段(b); }

  // ---- helpers ----
  // Whether the unit stands past the far base line of its march: 地图右底线 for a unit
  // marching +x, 地图左底线 for one marching −x.
  bool 已过远底线() const;
  // The stop in front of a blocker: once the unit has come nearer than the target's
  // 判断_厚度 + 触发余量 to its centre (from the unit's side), it is put 判断_厚度 + 0.5
  // in front of it. Returns whether it was put there.
  bool 阻挡前止步(const Data_单位主属性& 目标, float 触发余量 = 0.5f);
  // Every move that is not a walk (a snap, a dash's clamp, a landing, a teleport):
  // the world objects the move passed over see the unit as if it had walked there.
  void 瞬移到(Vec3 位置);
  // This frame's step along x at 速度 world units per second: facing × 速度 × the
  // movement and global modifiers × game frame time.
  float 行进位移(float 速度) const;
  // A fast step (a vault, a leap, a dash) that may cover more than a trigger between
  // two passes, made through 瞬移到.
  void 快速行进(float 速度);
  // The own row's live units that pass the test, each once, whatever the list holds.
  借用单位表 本行收集(const std::function<bool(Data_单位主属性*)>& 判断);
  // The same for a test that refuses every unit of its own camp: the row's enemies' list.
  借用单位表 本行敌方收集(const std::function<bool(Data_单位主属性*)>& 判断);
  // Hides slots for good (display −1, controller "null").
  void 隐藏槽位(std::initializer_list<const char*> 槽);

  // The clips of the states, "DEATH_SOUND" and "DEATH" in "death0", "ATTACK" in every
  // biting state's clip, each walking state's clip carrying a gait event, and a caster's
  // "spell0" played once with "SPELL" and "SPELL_END".
  std::vector<动画要求> 动画需求() const override;

  // ---- the cast ----
  // A member with a "spell" state casts on its clip's "SPELL": the attack timer is
  // emptied, 施法音效 sounds and 行动_施法 acts.
  void 响应_事件响应(const AnimEvent& e) override;
  virtual void 行动_施法() {}
  virtual const ClipList* 施法音效() const { return nullptr; }
  // The common gate of a cast: the attack timer is full and the HP above its critical value.
  bool 施法就绪() const;

  // ---- companions, timers and gathers ----
  // A unit this one makes (a dancer, a conjured unit, a shield): created at 位置,
  // unrotated, in this unit's camp and marching its way. It joins its row through the
  // row area it stands in and starts its own behaviour like a placed unit. Null when the
  // template is empty or makes no unit.
  Data_单位主属性* 召唤单位(const TemplateRef& 模板, Vec3 位置);
  // The live units of the own row, the row below and the row above, in that order, that
  // pass the test; each once, whatever the lists hold.
  借用单位表 邻行收集(const std::function<bool(Data_单位主属性*)>& 判断);
  // Whether the unit lies within 范围 of this one along x, its thickness as slack.
  bool 水平可及(const Data_单位主属性& u, float 范围) const;
};

// The table of a machine: the breakdown form with its looks, no limbs, no gait, the
// pattern's swing from "attack" (each target starts its clip anew, played once and held
// until "ATTACK_END"; the time scale's random factor 1.3 to 1.4) with the member's own
// strike, and the metal ring (受击不论防具) under melee, straight and lobbed hits.
僵尸设置 机械设置(std::vector<僵尸设置::损坏外观> 外观);

// The Z-tech machines' variant of the kit: no arm, head or bite; looks and a breakdown
// into debris at the critical HP (the sound, and the pieces unless restored); a ring
// of metal under melee, straight and lobbed hits; attacks on the events of its clip
// ("ATTACK" is the member's strike, "ATTACK_SOUND" sounds, "ATTACK_END" ends the
// pattern's swing); walks at its full speed, or by its gait when its table has one.
class AI_机械僵尸行为 : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_机械僵尸行为)
 public:
  TemplateRef 掉落物_碎片1, 掉落物_碎片2, 掉落物_碎片3, 掉落物_碎片4, 掉落物_碎片5, 掉落物_碎片6;
  ClipList 音效_死亡;  // the breakdown
  ClipList 音效_铁桶;  // a hit rings on the metal

  // A piece of the breakdown: which template, its x on the body (times size and the
  // march) and its height (times size, above 判断_高度).
  struct 碎片 {
    TemplateRef AI_机械僵尸行为::*模板;
    float x = 0;
    float 高度 = 1;
  };

  static void reflect(TypeBuilder& b) { 反射_机械字段(b, 2); }
  // Data_主属性, the first 碎片数 pieces, the member's templates, 音效_死亡, 音效_攻击,
  // 音效_铁桶, the member's sounds, 状态机_当前动画, and the on-hit receiver.
  static void 反射_机械字段(TypeBuilder& b, int 碎片数, const std::function<void(TypeBuilder&)>& 附加模板 = {},
                             const std::function<void(TypeBuilder&)>& 附加音效 = {});

  const 僵尸设置& 僵尸参数() const override;
  // The pieces the breakdown scatters: by default the first at 1.0 and the second at 1.4.
  virtual std::vector<碎片> 碎片表() const;
  void 行动_损坏() override;
  // Machines strike on their events; nothing bites (a machine without a swing holds
  // its attack state while its target lasts).
  void 行动_啃食(float) override {}
  void 行动_行走(float 倍率) override;
  void 响应_事件响应(const AnimEvent& e) override;
  const ClipList* 防具受击音效() const override { return &音效_铁桶; }
  // The states' clips as the kit's, but "death0" carries only "DEATH": no fall sound.
  std::vector<动画要求> 动画需求() const override;
};

}  // namespace lb
