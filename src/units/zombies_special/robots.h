#pragma once
// Three Z-tech machines on the machine variant of the kit. The suppressor robot
// fires a short straight shot on each swing. The hover robot charges a dash while it
// walks: with its timer full and no enemy in reach it races ahead at five times its
// pace, and the first blow of the dash does double damage; broken down, it keeps
// losing HP until it is gone. The shield robot fights with plain energy blows, has no
// looks, and when it dies every ally of its row near it, save other shield robots,
// becomes invulnerable for 4 s under a shield.
#include "units/zombies_special/special_kit.h"

namespace lb {

class AI_Z科技压制者机器人ai : public AI_机械僵尸行为 {
  LB_COMPONENT(AI_Z科技压制者机器人ai)
 public:
  TemplateRef 物体_子弹;

  // The shot: speed, life (so it flies 9.75 at most), height, and how far ahead it starts.
  static constexpr float 子弹速度 = 15, 子弹寿命 = 0.65f, 子弹高度 = 1.75f;

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  void 响应_事件响应(const AnimEvent& e) override;
  // Fires on every "ATTACK", with or without a target.
  void 射击();
};

class AI_Z科技悬浮机器人ai : public AI_机械僵尸行为 {
  LB_COMPONENT(AI_Z科技悬浮机器人ai)
 public:
  static constexpr float 冲刺倍率 = 5;  // the dash's pace over the walk's

  static void reflect(TypeBuilder& b) { 反射_机械字段(b, 2); }
  const 僵尸设置& 僵尸参数() const override;
  // A dash turns into its blow even while it cannot attack.
  void 行动_换态前() override;
  // The blow of a dash is "attack_run"; the attack clip starts anew either way.
  void 状态改变_攻击() override;
  // The dash timer fills only while it walks; full and with no target, it dashes.
  void 状态_行走(const 僵尸状态& s) override;
  // The dash: lost when it is stopped, else five times the walk.
  void 行动_其他状态(const std::string& 状态) override;
  void 响应_事件响应(const AnimEvent& e) override;
  std::vector<动画要求> 动画需求() const override;

 private:
  void 打击(float 倍数);
};

class AI_Z科技护盾机器人ai : public AI_机械僵尸行为 {
  LB_COMPONENT(AI_Z科技护盾机器人ai)
 public:
  TemplateRef 物体_护盾;  // the shield visual its gift puts on each ally

  static constexpr float 护盾时间 = 4;  // seconds of the gift's invulnerability
  static constexpr float 护盾范围 = 3;  // reach of the gift, times the size

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  // Its death, once: the sound and the gift.
  void 行动_倒下() override;
  void 响应_事件响应(const AnimEvent& e) override;
  std::vector<动画要求> 动画需求() const override;

  // The gift's test: a live, detectable ally of its row within 护盾范围 × size, on either
  // side, that is not a shield robot.
  bool 判断_目标判断_亡语(Data_单位主属性* data);
  // The gift to every ally of its row that passes, each once.
  void 护盾馈赠();
};

}  // namespace lb
