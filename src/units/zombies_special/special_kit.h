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
//  - its effects: 创建特效, at the unit and unrotated.
#include <initializer_list>
#include <string>
#include <vector>

#include "units/zombies_walking/zombie_pattern.h"

namespace lb {

// The table of a special walker-eater: the arm's loss always sounds; the head's loss
// hides "头部", "头罩" and "嘴"; the arm falls at 手臂高度 and the head at 头部高度 on
// the body; the gait is the member's WALK events.
僵尸设置 特殊僵尸设置(std::vector<步态事件> 步态, float 手臂高度, float 头部高度);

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
  std::vector<Data_单位主属性*> 本行收集(const std::function<bool(Data_单位主属性*)>& 判断);
  // Hides slots for good (display −1, controller "null").
  void 隐藏槽位(std::initializer_list<const char*> 槽);

  // The clips of the states, "DEATH_SOUND" and "DEATH" in "death0", "ATTACK" in every
  // biting state's clip, and each walking state's clip carrying a gait event.
  std::vector<动画要求> 动画需求() const override;
};

}  // namespace lb
