#pragma once
// The plant camp's straight shots that differ from the pea only in what one hit does:
// their damage triple, the status they give, which units make them spend a hit and
// how they end. Each is a row of the straight-shot table (plant_shots.cpp); the ice
// flower's frost burst and the thorn's bounce and decaying damage are their own code.
#include <vector>

#include "platform/resource_refs.h"
#include "projectiles/straight_shot.h"

namespace lb {

// A shot whose status comes with a visual from its template.
class 特效状态子弹 : public BAI_直线子弹 {
 public:
  TemplateRef 物体_BUFF;
  static void reflect(TypeBuilder& b);
  const TemplateRef& 状态模板() const override { return 物体_BUFF; }
};

LB_直线子弹成员(BAI_嘈杂石榴子弹ai, BAI_直线子弹)
LB_直线子弹成员(BAI_复仇菇子弹ai, BAI_直线子弹)
LB_直线子弹成员(BAI_复制松果子弹ai, BAI_直线子弹)
LB_直线子弹成员(BAI_宇宙苹果子弹ai, BAI_直线子弹)
LB_直线子弹成员(BAI_宇宙苹果大子弹ai, BAI_直线子弹)
LB_直线子弹成员(BAI_小喷菇子弹ai, BAI_直线子弹)
LB_直线子弹成员(BAI_小蛙子弹ai, BAI_直线子弹)
LB_直线子弹成员(BAI_魔法玫瑰子弹ai, BAI_直线子弹)
LB_直线子弹成员(BAI_魔法玫瑰大子弹ai, BAI_直线子弹)
LB_直线子弹成员(BAI_魔法闪耀根子弹ai, BAI_直线子弹)
LB_直线子弹成员(BAI_魔法柠檬子弹ai, 特效状态子弹)
LB_直线子弹成员(BAI_毒蝎草子弹ai, 特效状态子弹)
LB_直线子弹成员(BAI_荆棘剑龙子弹ai, 特效状态子弹)

// Spends a hit only on a unit not chilled yet and chills what it hits; a hit that
// leaves a chilled unit at or below its critical HP bursts: the unit vanishes at once
// and every unit around it in three rows is chilled, frozen and flashed.
class BAI_冰花子弹ai : public BAI_直线子弹 {
  LB_COMPONENT(BAI_冰花子弹ai)
 public:
  TemplateRef 物体_特效;              // the burst
  TemplateRef 物体_BUFF;              // the freeze visual
  ClipList 音效_冰冻;
  ClipList 音效_冰霜爆破;

  static void reflect(TypeBuilder& b);
  const 直线子弹设置& 设置() const override;
  const ClipList& 冰冻音效() const override { return 音效_冰冻; }
  void 行动_命中后(Data_单位主属性& 单位) override;
  // Whom the burst reaches.
  bool 判断_目标判断_范围(Data_单位主属性* data) override;
};

// Chills what it hits, and chills a pea-igniting ally it passes instead of catching fire.
class BAI_寒冰豌豆子弹ai : public BAI_直线子弹 {
  LB_COMPONENT(BAI_寒冰豌豆子弹ai)
 public:
  ClipList 音效_冰冻;

  static void reflect(TypeBuilder& b);
  const 直线子弹设置& 设置() const override;
  const ClipList& 冰冻音效() const override { return 音效_冰冻; }
  void 行动_接触后(Data_单位主属性& 单位) override;
};

// Pierces partial armour, and each hit leaves 75 % of the damage for the next unit; it
// bounces off a blocking unit (still hurting it) and goes at once when its hits are out.
class BAI_荆棘射手子弹ai : public 可弹开子弹 {
  LB_COMPONENT(BAI_荆棘射手子弹ai)
 public:
  static void reflect(TypeBuilder& b) { 可弹开子弹::reflect(b); }
  const 直线子弹设置& 设置() const override;
  void 行动_命中(Data_单位主属性& 单位) override;
};

}  // namespace lb
