#pragma once
// The pole vaulter: with its pole it runs at three times its walking speed, picks the
// first unit of its row it could vault and, once that unit is in reach, vaults over
// it at ten times its speed as a flier; after the vault, or when the pole is lost at
// the far base line or in front of a unit that stops crossings, it is a plain
// walker-eater whose states carry "_ty".
#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_撑杆僵尸ai : public AI_特殊僵尸行为 {
  LB_COMPONENT(AI_撑杆僵尸ai)
 public:
  ClipList 音效_撑杆跳;
  bool 撑杆模式 = true;

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;

  // With the pole: the first unit that passes the vault test, without: the nearest.
  void 行动_目标集判断() override;
  // Ground and low units ahead (no slack) within 1.5 × reach; no nearest rule.
  bool 判断_目标判断_撑杆模式(Data_单位主属性* data);

  void 状态改变_攻击() override;
  void 状态改变_移动() override;
  void 状态_行走(const 僵尸状态& s) override;
  void 行动_其他状态(const std::string& 状态) override;
  void 响应_事件响应(const AnimEvent& e) override;
  void 行动_生命值检测() override;
  std::vector<动画要求> 动画需求() const override;

 private:
  void 落地为步行(const char* 状态);
};

}  // namespace lb
