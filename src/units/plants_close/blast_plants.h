#pragma once
// The two plants of the blast race, whose end is aimed at their own side:
//  - the blast sunflower makes seven suns of 50, then bursts; any fire sets it off;
//  - the blast coconut tree holds up to three coconuts; one blows up (over both camps)
//    each time its HP falls into a lower band, and the rest one a frame as it dies.
// Both end with the own-camp blast of their race on their death clip's "DEATH_ATTACK"
// (燃爆_本阵营爆炸): a coconut tree it reaches takes no harm (its record sees to that) and
// gains a coconut instead. A blast-race card landing on a tree reloads it too.
#include <string>
#include <vector>

#include "units/plant_pattern.h"
#include "units/plants_close/sun_producers.h"

namespace lb {

class AI_燃爆向日葵ai : public AI_向日葵ai {
  LB_COMPONENT(AI_燃爆向日葵ai)
 public:
  ClipList 音效_死亡;
  int 次数 = 7;  // suns left to make

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // The last two suns show in its restless pose.
  void 行动_状态机附加() override;
  // By night its timer runs at three quarters.
  float 生产倍率() const override;
  void 行动_生产() override;
  void 响应_事件响应(const AnimEvent& e) override;
  // Fire of any kind and amount, from either camp, sets it off.
  void 受击(float 伤害, 伤害_攻击类型 攻击, 伤害_属性类型 属性, 伤害_弹药类型 弹药, bool 穿透,
            Data_单位主属性* 攻击者) override;
};

class AI_燃爆椰子树ai : public AI_植物行为 {
  LB_COMPONENT(AI_燃爆椰子树ai)
 public:
  TemplateRef 物体_爆炸;  // the burst shown at a coconut blast
  ClipList 音效_死亡;
  int 椰子 = 0;  // coconuts held, 0 to 3; the grid cell loads it too

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // Coconuts shown, the band looks (a lower band fires a coconut), then the death,
  // which fires one coconut a frame while any is left.
  void 行动_生命值检测() override;
  void 外观_段切换(int 段, const std::vector<槽位显示>& 槽位) override;
  void 响应_事件响应(const AnimEvent& e) override;
  // A blast-race unit of its own camp reloads it.
  void 受击(float 伤害, 伤害_攻击类型 攻击, 伤害_属性类型 属性, 伤害_弹药类型 弹药, bool 穿透,
            Data_单位主属性* 攻击者) override;
  // A blast-race card lands on it: a loaded tree fires a coconut, then takes one more
  // (three at most).
  void 椰子装填();

  // One coconut blows up over its row and the rows beside it, hurting both camps: half
  // its damage in its own row, a quarter in the others.
  void 椰子爆炸();
  // Whom a coconut reaches: anyone alive and detectable but itself, within 4 in x.
  bool 判断_目标判断_椰子(const Data_单位主属性* data) const;
  // Whom its death blast reaches: its own camp within 4 in x.
  bool 判断_目标判断_范围(const Data_单位主属性* data) const;

 private:
  int 显示椰子_ = -1;  // the count the slots show, so they switch only on a change
};

}  // namespace lb
