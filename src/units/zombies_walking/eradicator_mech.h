#pragma once
// The eradicator mech, a boss. It walks in to its stop line and fights from there:
// it summons zombies on nearby cells, strafes far units with its gun, fires missile
// salvos at random units of any row and stomps what stands before it in its own row
// and the two above. Hit proxies placed at its start-up let it be hit in the rows
// whose areas lie above it. It never eats; its HP only changes the look of its body.
#include "units/zombies_walking/zombie_pattern.h"

namespace lb {

class AI_根除者僵尸机甲ai : public AI_僵尸行为 {
  LB_COMPONENT(AI_根除者僵尸机甲ai)
 public:
  TemplateRef 物体_伤害判断;  // hit proxy for each upper row
  TemplateRef 子弹_枪炮;
  TemplateRef 子弹_导弹;
  TemplateRef 特效_召唤;
  Vec3 枪炮攻击位置{};
  float 枪炮攻击高度 = 0;
  std::vector<TemplateRef> 召唤僵尸;
  TemplateRef 掉落物_碎片1, 掉落物_碎片2, 掉落物_碎片3, 掉落物_碎片4, 掉落物_碎片5, 掉落物_碎片6, 掉落物_碎片7;
  ClipList 音效_死亡, 音效_召唤, 音效_近战攻击, 音效_枪炮攻击, 音效_导弹攻击, 音效_铁桶, 音效_脚步;
  float 召唤间隔 = 0;
  float 召唤间隔_上限 = 0;

  // Where the mech stops: x = ∓ this, by its facing.
  static constexpr float 停止线 = 12.5f;

  static void reflect(TypeBuilder& b);
  const 僵尸设置& 僵尸参数() const override;
  // The hit proxies of the rows above, placed as it starts.
  void 创建附加() override;
  void 行动_生命值检测() override;
  void 行动_状态机() override;
  void 行动_动画更新() override;
  std::optional<float> 状态时间缩放值(const std::string& 状态) override;
  bool 判断_自有目标(Data_单位主属性* u) override;
  const 目标判定* 目标表() const override { return nullptr; }
  bool 判断_目标判断_近战范围(Data_单位主属性* u);
  void 状态改变_移动() override;
  void 状态改变_攻击() override;
  void 导弹判定();
  void 响应_事件响应(const AnimEvent& e) override;
  const ClipList* 防具受击音效() const override { return &音效_铁桶; }
  std::vector<动画要求> 动画需求() const override;

 private:
  bool 已过停止线() const;
  借用单位表 全场目标();
  借用单位表 踩踏目标();
  void 放置代理();
  void 枪炮射击();
  void 导弹发射();
  void 召唤();
  void 踩踏(float 倍率);
  // Fills a gun shot or missile aimed at a point at a height.
  void 发射(const TemplateRef& 模板, float dx, float 伤害倍率, float 速度, float 高度, Vec3 目标点, float 目标高度);
};

}  // namespace lb
