#pragma once
// Melee plants whose strength follows the allies around them. At every search each one
// counts the allies its own rule admits and keeps the count in a level field of its
// record, which the record's status pass turns into damage or resistance each frame:
//  - the velociradish hatchling: the velociradishes of its row and the two next to it
//    within 4 along x; the hunter: every velociradish on the field; both bite the
//    nearest enemy of their row, ahead or behind, and turn to it;
//  - the knight sunflower: the sunflowers behind it, in its row and the two next to it,
//    within 7 along x (more damage, less damage taken); it strikes the nearest enemy
//    ahead;
//  - the carrot triceratops: the other triceratops within 1 along x in any row (less
//    physical damage taken); it gores the nearest enemy ahead and cripples it, and a tap
//    switches it into its defence pose "df" and back.
// The four show their level as a number over themselves.
// The wild tiger grass sweeps every enemy ahead in three rows, small bodies harder; while
// the allies near it count more females than males it attacks half as fast again.
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

// The four that show their level: counted at each search, kept in the record, shown
// above the unit as a whole number facing the viewer.
class AI_层数植物 : public AI_植物行为 {
 public:
  Ref<TextRenderer> 数字;  // the number, reflected under each member's own name
  Ref<SortingGroup> 标识;  // its canvas, drawn in the unit's order
  ClipList 音效_攻击;

  // Whether an ally counts toward the level.
  virtual bool 判断_计数(const Data_单位主属性* u) const = 0;
  virtual 搜索行集 计数行集() const = 0;
  virtual float Data_单位主属性::*层数字段() const = 0;

  void 行动_搜索附加() override;
  SortingGroup* 画布() const override;

 protected:
  // A unit of its own camp, alive, not itself and not hidden from units.
  bool 判断_同阵营(const Data_单位主属性* u) const;
};

// The two velociradishes bite alike and differ in what they count.
class AI_迅猛萝 : public AI_层数植物 {
 public:
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void 响应_攻击() override;
};

// Counts the velociradishes of its row and the two next to it within 4 along x.
class AI_迅猛萝幼苗ai : public AI_迅猛萝 {
  LB_COMPONENT(AI_迅猛萝幼苗ai)
 public:
  static void reflect(TypeBuilder& b) { AI_迅猛萝::reflect(b); }
  bool 判断_目标判断_迅猛萝(const Data_单位主属性* u) const;
  bool 判断_计数(const Data_单位主属性* u) const override { return 判断_目标判断_迅猛萝(u); }
  搜索行集 计数行集() const override { return 搜索行集::三行; }
  float Data_单位主属性::*层数字段() const override;
};

// Counts every velociradish of its camp on the field.
class AI_迅猛萝猎手ai : public AI_迅猛萝 {
  LB_COMPONENT(AI_迅猛萝猎手ai)
 public:
  static void reflect(TypeBuilder& b) { AI_迅猛萝::reflect(b); }
  bool 判断_目标判断_迅猛萝(const Data_单位主属性* u) const;
  bool 判断_计数(const Data_单位主属性* u) const override { return 判断_目标判断_迅猛萝(u); }
  搜索行集 计数行集() const override { return 搜索行集::六行; }
  float Data_单位主属性::*层数字段() const override;
};

class AI_骑士向日葵ai : public AI_层数植物 {
  LB_COMPONENT(AI_骑士向日葵ai)
 public:
  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  bool 判断_目标判断_向日葵(const Data_单位主属性* u) const;
  bool 判断_计数(const Data_单位主属性* u) const override { return 判断_目标判断_向日葵(u); }
  搜索行集 计数行集() const override { return 搜索行集::三行; }
  float Data_单位主属性::*层数字段() const override;
  void 响应_攻击() override;
};

class AI_胡萝卜角龙ai : public AI_层数植物 {
  LB_COMPONENT(AI_胡萝卜角龙ai)
 public:
  TemplateRef 物体_BUFF;        // the cripple's visual
  TemplateRef 物体_状态切换;    // shown where the battle UI manager stands when a tap takes the pose
  ClipList 音效_状态切换;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  bool 判断_目标判断_同类(const Data_单位主属性* u) const;
  bool 判断_计数(const Data_单位主属性* u) const override { return 判断_目标判断_同类(u); }
  搜索行集 计数行集() const override { return 搜索行集::六行; }
  float Data_单位主属性::*层数字段() const override;
  void 响应_攻击() override;
  // A tap on it (the battle HUD's message, with the HUD's own position): into the
  // defence pose, immune to crush kills and hardened, or back to "stand".
  void 事件响应_点击(Vec3 位置);
};

class AI_野虎草ai : public AI_植物行为 {
  LB_COMPONENT(AI_野虎草ai)
 public:
  ClipList 音效_攻击;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // Who a sweep hits: enemies above their critical HP ahead (with their thickness as
  // slack) within 1.1 × reach, in its row and the two next to it.
  bool 判断_目标判断_范围(const Data_单位主属性* u) const;
  // Who its sex count takes: the allies near it that are bodies and not bases.
  bool 判断_目标判断_雄性(const Data_单位主属性* u) const;
  void 行动_搜索附加() override;
  void 响应_攻击() override;
};

}  // namespace lb
