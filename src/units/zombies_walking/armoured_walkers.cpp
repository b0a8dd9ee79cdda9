/*
 * Builds the settings of each head-armour walker from one shared recipe, which takes the armour's
 * slot and drop height. Each class makes its settings once, on first use, and then returns the
 * same object.
 */
#include "units/zombies_walking/armoured_walkers.h"

namespace lb {

LB_REGISTER(AI_路障僵尸ai)
LB_REGISTER(AI_铁桶僵尸ai)
LB_REGISTER(AI_橄榄球僵尸ai)

void AI_头戴防具僵尸::反射_头戴防具(TypeBuilder& b, const char* 掉落物名, const char* 音效名) {
  反射_僵尸字段(
      b, [&](TypeBuilder& t) { t.field(掉落物名, &AI_头戴防具僵尸::掉落物_防具); },
      [&](TypeBuilder& t) { t.field(音效名, &AI_头戴防具僵尸::音效_防具); });
  反射_防具受击(b);
}

僵尸设置 AI_头戴防具僵尸::头戴设置(const std::string& 槽, float 防具高度) {
  僵尸设置 z;
  z.防具阶段表 = 僵尸设置::三段防具(槽);
  z.防具高度 = 防具高度;
  z.断臂声不论恢复 = true;
  z.断头卸甲 = true;
  return z;
}

const 僵尸设置& AI_路障僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = 头戴设置("路障", 2.4f);
  return s;
}

const 僵尸设置& AI_铁桶僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = 头戴设置("铁桶", 2.4f);
  return s;
}

const 僵尸设置& AI_橄榄球僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    // The shared recipe comes first; the lines below change single values in this copy, so the
    // other two walkers are not affected.
    僵尸设置 z = 头戴设置("头盔", 2.9f);
    // The whole arm goes: upper arm to the stump, forearm and hand hidden.
    z.断臂槽位 = {{"右胳膊", 1, "death0"}, {"右小胳膊", -1, "null"}, {"右手", -1, "null"}};
    z.手臂高度 = 0.9f;
    z.头部高度 = 2.4f;
    z.流血速度 = 60;
    return z;
  }();
  return s;
}

}  // namespace lb
