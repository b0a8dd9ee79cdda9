#include "units/plants_close/cell_standins.h"

#include <algorithm>
#include <string>

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/output.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_蛇草ai)
LB_REGISTER(AI_燃爆椰子树ai)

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
  if (n < 1 || n > 3) return;
  Armature* arm = d->Data_Arm.get();
  if (!arm) return;
  for (int i = 1; i <= 3; ++i) arm->set_display_index("头" + std::to_string(i), i <= n ? 0 : -1);
}

// ---- blast coconut tree ----

void AI_燃爆椰子树ai::reflect(TypeBuilder& b) {
  格子植物替身::reflect(b);
  b.field("椰子", &AI_燃爆椰子树ai::椰子)
      .field("物体_爆炸", &AI_燃爆椰子树ai::物体_爆炸)
      .field("音效_死亡", &AI_燃爆椰子树ai::音效_死亡)
      .method("椰子爆炸", &AI_燃爆椰子树ai::椰子爆炸);
}

bool AI_燃爆椰子树ai::判断_目标判断_椰子(const Data_单位主属性* data) const {
  const Data_单位主属性* self = Data_主属性.get();
  return data && self && data != self && data->判断_阵营 != self->判断_阵营 && data->生命值_当前值 > 0 &&
         !data->特性_无法被单位检测;
}

void AI_燃爆椰子树ai::椰子爆炸() {
  Data_单位主属性* self = Data_主属性.get();
  if (!self) return;
  椰子 -= 1;
  if (auto* cam = Mannger_镜头管理器::get()) cam->震动(0.2f);
  输出_随机音效(world(), 音效_死亡);
  if (auto* gm = Mannger_游戏管理器::get()) {
    const int 行 = self->判断_行;
    const float 基础 = self->攻击_伤害值 * self->属性修正_伤害值;
    // Each unit once, at the share of the first row that lists it.
    std::vector<Data_单位主属性*> 已炸;
    for (int r : {行, 行 - 1, 行 + 1}) {
      const float 伤害 = 基础 * (r == 行 ? 0.5f : 0.25f);
      for (Data_单位主属性* u : gm->单位集_收集({r}, [&](Data_单位主属性* u) { return 判断_目标判断_椰子(u); })) {
        if (std::find(已炸.begin(), 已炸.end(), u) != 已炸.end()) continue;
        已炸.push_back(u);
        输出::输出_伤害(&object(), &u->object(), 伤害, 伤害_攻击类型::爆炸, 伤害_属性类型::物理,
                         伤害_弹药类型::范围伤害, false);
        输出::输出_状态(&u->object(), "受伤", 0.1f);
      }
    }
  }
  Vec3 p = transform().position();
  p.y += self->判断_高度;
  if (Object* o = world().instantiate(物体_爆炸.get(), p)) {
    float s = self->属性修正_尺寸;
    o->transform().set_local_scale({s * (self->判断_当前方向 < 0 ? -1.0f : 1.0f), s, 1});
  }
}

}  // namespace lb
