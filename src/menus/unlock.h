#pragma once
// The unlock screen: 21 covered items bought with the meta currency "taiyang", which
// rewarded videos top up; and the popup that asks for an interstitial when it opens.
#include <vector>

#include "platform/object.h"

namespace lb {

class Text;

class jiesuo : public Component {
  LB_COMPONENT(jiesuo)
 public:
  static constexpr int 物品数 = 21;
  static constexpr int 价格 = 3;
  static constexpr int 视频奖励 = 2;

  std::vector<Ref<Object>> gg = std::vector<Ref<Object>>(物品数);  // covers of items 0..20
  Ref<Text> tt;        // the currency label
  Ref<Object> tishi;   // "not enough currency" hint
  static void reflect(TypeBuilder& b);

  void on_start() override;

  // Button-bound.
  void jiechu(int name);
  void goumai();
  // Rewarded-video completion and the hint's delayed hide.
  void huoqu();
  void tishikuang();

 private:
  void 刷新货币();
};

class guanbi : public Component {
  LB_COMPONENT(guanbi)
 public:
  Ref<Object> GG;  // the popup to hide
  static void reflect(TypeBuilder& b);

  void on_start() override;
  void guanbtn();  // button-bound
};

}  // namespace lb
