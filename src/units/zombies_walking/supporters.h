#pragma once
// Units that support their camp. The dark knight walks and swings like a zombie and
// guards its allies around it every second; the pharaoh rises where it is placed
// and buffs up to three allies ahead in its row with each attack; the brain vendor
// is a stall that drops brains for the zombie camp.
#include "units/zombies_walking/zombie_pattern.h"

namespace lb {

class AI_黑暗骑士僵尸ai : public AI_僵尸行为 {
  LB_COMPONENT(AI_黑暗骑士僵尸ai)
 public:
  TemplateRef 掉落物_碎片1, 掉落物_碎片2, 掉落物_碎片3, 掉落物_碎片4;
  TemplateRef 掉落物_身体;
  TemplateRef 物体_BUFF;
  float 间隔 = 1;  // guard timer

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  void 行动_目标集判断() override;
  void 行动_每帧() override;
  void 行动_断头() override;
  void 响应_事件响应(const AnimEvent& e) override;
  // An ally the guard reaches, itself included.
  bool 判断_目标判断_范围(Data_单位主属性* u);
};

// A member of the pattern that neither walks nor eats: it rises, buffs and rings as a
// coffin, its lid showing the HP band.
class AI_法老王僵尸ai : public AI_僵尸行为 {
  LB_COMPONENT(AI_法老王僵尸ai)
 public:
  TemplateRef 物体_BUFF;
  TemplateRef 掉落物_碎片1, 掉落物_碎片2, 掉落物_碎片3, 掉落物_碎片4, 掉落物_碎片5, 掉落物_碎片6;
  ClipList 音效_受伤, 音效_落地, 音效_死亡;

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  std::string 初始状态() override { return "redy"; }
  // At 0 HP the coffin breaks up, except in the one frame the endless restore made it in.
  void 行动_生命值检测() override;
  void 行动_状态机() override;
  // Allies, not enemies: one the buff may reach.
  bool 判断_自有目标(Data_单位主属性* u) override;
  const 目标判定* 目标表() const override { return nullptr; }
  bool 目标限敌方存活() const override { return false; }  // it buffs its own side
  void 状态改变_攻击() override;
  void 响应_事件响应(const AnimEvent& e) override;
  const ClipList* 防具受击音效() const override { return &音效_受伤; }
  std::vector<动画要求> 动画需求() const override;
};

// A member of the pattern that is a stall: it never searches, walks or eats; its shop
// shows the HP band and it rings when hit.
class AI_脑子商贩ai : public AI_僵尸行为 {
  LB_COMPONENT(AI_脑子商贩ai)
 public:
  TemplateRef 物体_子弹;  // the brains pickup
  TemplateRef 掉落物_碎片1, 掉落物_碎片2, 掉落物_碎片3, 掉落物_碎片4;
  ClipList 音效_死亡, 音效_受伤;

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  void 行动_生命值检测() override;
  void 行动_状态机() override;
  void 状态改变_攻击() override;
  void 响应_事件响应(const AnimEvent& e) override;
  const ClipList* 防具受击音效() const override { return &音效_受伤; }
  std::vector<动画要求> 动画需求() const override;
};

}  // namespace lb
