#pragma once
// The beard vine: a melee plant with two modes that a tap switches. Fighting ("stand",
// "attack"), it strikes the largest enemy ahead in its row and knocks it back. Guarding
// ("spell"), it takes the ordinary plants of its row under its shield: the damage sent to
// them goes to the vine, whose armour is the shield; the shield regrows once the vine has
// not been hit for a while, and the hit that empties it ends the guard.
#include <vector>

#include "platform/render.h"
#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AI_美须藤ai : public AI_植物行为 {
  LB_COMPONENT(AI_美须藤ai)
 public:
  TemplateRef 物体_BUFF;        // the guard's visual over each plant taken in
  Ref<SpriteRenderer> 护盾值;   // the shield bar, stretched along x by the fill
  Ref<SortingGroup> 护盾框;     // the bar's canvas, drawn in the vine's order
  float 护盾受伤 = 0;           // game seconds before the shield starts to regrow
  ClipList 音效_攻击;

  static constexpr float 击退距离 = 5;
  static constexpr float 再生等待 = 8;
  static constexpr float 再生速率 = 0.025f;  // of the shield's maximum per second

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;

  // Whether a unit may be taken under guard.
  bool 判断_守护(const Data_单位主属性* u) const;
  // While its shown animation is "spell": every plant it guards, in any row, takes its
  // own damage again. Otherwise nothing.
  void 取消护盾();
  // A tap on it (the battle HUD's message): guard or fight, then 取消护盾.
  void 事件响应_点击(Vec3 位置);

  void 行动_状态机附加() override;
  void 响应_事件响应(const AnimEvent& e) override;
  void 响应_攻击() override;
  void 受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, Data_单位主属性*) override;
  void 生命_终结() override;
  void on_destroy() override;
  SortingGroup* 画布() const override { return 护盾框.get(); }

 private:
  void 守护();
  void 放开全部();
};

}  // namespace lb
