/*
 * Keeps a copy of the record's state as the shown animation, and uses that copy to decide whether
 * the vine may hand damage back to the allies it shields.
 */
#include "units/plants_close/standins.h"

#include "core/game_manager.h"
#include "core/unit_record.h"

namespace lb {

void 特殊植物替身::行动_动画更新() {
  AI_单位行为::行动_动画更新();
  if (Data_单位主属性* d = 记录()) 状态机_当前动画 = d->状态机_状态;
}

void AI_美须藤ai::reflect(TypeBuilder& b) {
  AI_单位行为::reflect(b);
  b.method("取消护盾", &AI_美须藤ai::取消护盾);
}

void AI_美须藤ai::取消护盾() {
  // The copy can lag behind the record until the next animation update.
  if (状态机_当前动画 != "spell") return;
  Data_单位主属性* self = 记录();
  auto* gm = Mannger_游戏管理器::get();
  if (!self || !gm) return;
  for (int row = 1; row <= 6; ++row) {
    单位集* list = gm->单位集_获取(row);
    if (!list) continue;
    遍历单位集(*list, [&](Data_单位主属性* u) {
      if (u->替受伤害.get() != self) return;
      u->替受伤害 = nullptr;
      u->状态_美须藤守护 = 0;
    });
  }
}

void AI_胡萝卜角龙ai::reflect(TypeBuilder& b) {
  AI_单位行为::reflect(b);
  b.field("物体_状态切换", &AI_胡萝卜角龙ai::物体_状态切换).field("音效_状态切换", &AI_胡萝卜角龙ai::音效_状态切换);
}

LB_REGISTER(AI_美须藤ai)
LB_REGISTER(AI_胡萝卜角龙ai)

}  // namespace lb
