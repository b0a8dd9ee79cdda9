/*
 * Registers each unit entering a row's area with the game manager and stamps the row on its
 * record.
 */
#include "core/row_trigger.h"

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/physics.h"

namespace lb {

LB_REGISTER(Data_行单位集主属性)

void Data_行单位集主属性::reflect(TypeBuilder& b) { b.field("序号", &Data_行单位集主属性::序号); }

void Data_行单位集主属性::on_trigger_enter(BoxCollider& other) {
  auto* record = other.object().get<Data_单位主属性>();
  if (!record) return;
  if (auto* m = Mannger_游戏管理器::get()) m->单位集_添加(序号, record);
  else record->object().set_layer(层_单位);  // no battle running: still counts as registered
  // Set on both branches, so the record knows its row even without a manager.
  record->判断_行 = 序号;
}

}  // namespace lb
