#pragma once
// The ghost pepper haunts its own row: while an enemy is near, on either side, its
// aura pulses, hurting every enemy of the row in reach and slowing it. Each pulse
// spends souls; a living enemy that a pulse leaves at or below its critical HP is
// harvested on the spot, and its soul flies home and refills the store. A pepper out
// of souls dies, and the fewer it holds, the more it flickers. Its looping hum sounds
// only while it haunts, holds while the game is paused and follows the sound volume.
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

class AudioSource;

class AI_幽灵辣椒ai : public AI_植物行为 {
  LB_COMPONENT(AI_幽灵辣椒ai)
 public:
  Ref<AudioSource> Data_Audio;  // follows the sound volume
  TemplateRef 物体_子弹;        // the haunting visual over a unit hit
  TemplateRef 物体_灵魂;        // the soul of a harvested unit
  TemplateRef 物体_特效;        // where a unit was harvested
  ClipList 音效_攻击;
  ClipList 音效_灵魂;
  ClipList 音效_开始攻击;
  ClipList 音效_结束攻击;
  Ref<AudioSource> 持续攻击;  // the hum of the aura, looping
  float 灵魂 = 灵魂上限;
  float 透明度 = 1;
  float 透明速率 = -1;

  static constexpr float 灵魂上限 = 10;
  static constexpr float 每次消耗 = 0.18f;  // souls a pulse spends

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  void on_start() override;
  void on_frame() override;
  void on_destroy() override;

  void 行动_状态机() override;
  void 行动_状态机附加() override;
  void 状态改变_攻击() override;
  void 响应_事件响应(const AnimEvent& e) override;
  void 响应_攻击() override;

 private:
  void 音量_同步();
  void 闪烁();
  // The hum sounds only in "attack" and holds while the game stands still.
  void 持续攻击_同步();
  void 收割(Data_单位主属性& u);
};

}  // namespace lb
