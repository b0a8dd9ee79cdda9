/*
 * Lets a grid cell refresh the heads a snake grass shows: on_wake settles which record is used,
 * and 头改变 reads the count from it.
 */
#include "units/plants_close/cell_standins.h"

#include <string>

#include "core/unit_record.h"
#include "platform/armature.h"

namespace lb {

LB_REGISTER(AI_蛇草ai)

void 格子植物替身::reflect(TypeBuilder& b) { b.field("Data_主属性", &格子植物替身::Data_主属性); }

void 格子植物替身::on_wake() {
  if (!Data_主属性)
    if (auto* d = object().get<Data_单位主属性>()) Data_主属性 = Ref<Data_单位主属性>(d);
}

// ---- snake grass ----

void AI_蛇草ai::reflect(TypeBuilder& b) {
  格子植物替身::reflect(b);
  b.method("头改变", &AI_蛇草ai::头改变);
}

void AI_蛇草ai::头改变() {
  Data_单位主属性* d = Data_主属性.get();
  if (!d) return;
  int n = d->状态_蛇草头;
  // Any other count leaves the slots as they were; 2 shows 头1 and 头2 and hides 头3.
  if (n < 1 || n > 3) return;
  Armature* arm = d->Data_Arm.get();
  if (!arm) return;
  for (int i = 1; i <= 3; ++i) arm->set_display_index("头" + std::to_string(i), i <= n ? 0 : -1);
}

}  // namespace lb
