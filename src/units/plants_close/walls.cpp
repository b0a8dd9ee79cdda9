#include "units/plants_close/walls.h"

#include <string>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_坚果墙ai)
LB_REGISTER(AI_高坚果ai)
LB_REGISTER(AI_宇宙坚果ai)
LB_REGISTER(AI_南瓜罩ai)
LB_REGISTER(AI_大盾蕨ai)

植物设置 墙设置(段外观 外观) {
  植物设置 s;
  s.创建 = 植物创建形式::被动;
  s.有状态机 = false;
  s.休息状态 = {"stand"};
  s.行动状态 = {};
  s.冻结弹药 = 弹药位(伤害_弹药类型::啃食近战);
  s.攻击动画 = false;
  s.外观 = std::move(外观);
  return s;
}

namespace {

// Bands on one slot, displays 0, 1, 2, with the low band's extras.
段外观 单槽血段(const std::string& 槽, std::vector<槽位显示> 低段附加 = {}) {
  段外观 L;
  L.形式 = 外观形式::血段;
  L.血段槽[0] = {{槽, 0}};
  L.血段槽[1] = {{槽, 1}};
  L.血段槽[2] = {{槽, 2}};
  for (auto& e : 低段附加) L.血段槽[2].push_back(e);
  return L;
}

}  // namespace

// ---- wall nut, tall nut ----

void AI_坚果墙ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  反射_受击(b);
}

const 植物设置& AI_坚果墙ai::植物参数() const {
  // Healed into a higher band, only the body comes back; the worn mouth and eye stay.
  static const 植物设置 s =
      墙设置(单槽血段("身体1", {{"嘴", 1}, {"左眼", 2, "null"}, {"左眼珠", 0, "null"}}));
  return s;
}

void AI_高坚果ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  反射_受击(b);
}

const 植物设置& AI_高坚果ai::植物参数() const {
  static const 植物设置 s = 墙设置(单槽血段("身体1", {{"嘴", 1}, {"眼睛", 2, "null"}}));
  return s;
}

// ---- cosmic nut ----

void AI_宇宙坚果ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  反射_受击(b);
}

const 植物设置& AI_宇宙坚果ai::植物参数() const {
  static const 植物设置 s = 墙设置(单槽血段("身体"));
  return s;
}

void AI_宇宙坚果ai::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (Armature* arm = 骨架()) {
    arm->set_display_index("护盾", d->状态_宇宙坚果BUFF > 0 ? 0 : -1);
    // The lamps light in the order 1, 3, 2; any charge makes the nut proof against crushing.
    const int n = d->宇宙能量_当前值;
    d->特性_免疫碾压秒杀 = n >= 1;
    arm->set_display_index("灯1", n >= 1 ? 1 : 0);
    arm->set_display_index("灯3", n >= 2 ? 1 : 0);
    arm->set_display_index("灯2", n >= 3 ? 1 : 0);
  }
  AI_植物行为::行动_生命值检测();
}

// ---- pumpkin shell ----

void AI_南瓜罩ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("物体_内部", &AI_南瓜罩ai::物体_内部).field("B_Arm", &AI_南瓜罩ai::B_Arm);
  反射_受击(b);
}

const 植物设置& AI_南瓜罩ai::植物参数() const {
  static const 植物设置 s = [] {
    段外观 L;
    L.形式 = 外观形式::血段;
    for (int i = 0; i < 3; ++i) L.血段槽[static_cast<size_t>(i)] = {{"身体", i}};
    植物设置 t = 墙设置(L);
    t.层偏移 = 5;  // the front, over the covered plant
    return t;
  }();
  return s;
}

void AI_南瓜罩ai::on_start() {
  if (Object* o = 物体_内部 ? world().instantiate(物体_内部.get(), transform().position()) : nullptr) {
    o->transform().set_local_rotation(0);
    if (auto* a = o->get_in_children<Armature>()) B_Arm = Ref<Armature>(a);
  }
  // The own armature shows the front of the shell, the inner layer its back.
  if (Armature* arm = 骨架()) arm->set_display_index("内部", -1);
  if (Armature* b = B_Arm.get()) b->set_display_index("身体", -1);
  AI_植物行为::on_start();
}

void AI_南瓜罩ai::on_destroy() {
  if (Armature* b = B_Arm.get()) world().destroy(b->object().root());
}

void AI_南瓜罩ai::外观_段切换(int 段, const std::vector<槽位显示>& 槽位) {
  切换槽位(槽位);
  if (Armature* b = B_Arm.get()) b->set_display_index("内部", 段);
}

bool AI_南瓜罩ai::判断_覆盖跨越阻挡() const {
  // Whatever unit stands at the shell's position lends it the trait, listed in a row or
  // not yet: the shell's own trait is cleared before the look, so it never counts itself.
  const Vec3 p = transform().position();
  for (BoxCollider* c : world().physics().overlap_point({p.x, p.y})) {
    if (c->object().tag() != "单位") continue;
    const auto* u = c->object().get<Data_单位主属性>();
    if (u && u->特性_跨越阻挡) return true;
  }
  return false;
}

void AI_南瓜罩ai::行动_动画更新() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  d->特性_跨越阻挡 = false;
  d->特性_跨越阻挡 = 判断_覆盖跨越阻挡();
  Armature* b = B_Arm.get();
  const std::string 之前 = 状态机_当前动画;
  AI_植物行为::行动_动画更新();
  if (!b) return;
  const Vec3 p = transform().position();
  b->object().root()->transform().set_position({p.x, p.y + d->判断_高度, p.z});
  b->object().root()->transform().set_local_scale(transform().local_scale());
  if (状态机_当前动画 != 之前) b->fade_in(状态机_当前动画 + "0");
  if (Armature* a = 骨架()) b->set_time_scale(a->time_scale);
}

void AI_南瓜罩ai::行动_层更新() {
  AI_植物行为::行动_层更新();
  Armature* b = B_Arm.get();
  SortingGroup* g = b ? b->object().get<SortingGroup>() : nullptr;
  if (g) g->sorting_order = static_cast<int>(-100.0f * transform().position().y) - 1;
}

// ---- big shield fern ----

void AI_大盾蕨ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_铁桶", &AI_大盾蕨ai::音效_铁桶);
  反射_受击(b);
}

const 植物设置& AI_大盾蕨ai::植物参数() const {
  static const 植物设置 s = [] {
    段外观 L;
    L.形式 = 外观形式::防具段;
    L.防具阶段 = {{0.66f, {{"盾牌", 1}}}, {0.33f, {{"盾牌", 2}}}, {0, {{"盾牌", -1}}}};
    // Bitten, it stands still like every other wall.
    return 墙设置(L);
  }();
  return s;
}

void AI_大盾蕨ai::受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, Data_单位主属性*) {
  const Data_单位主属性* d = 记录();
  if (d && 弹药可闻(弹药类型) && d->防具_当前值 > 0) 播放音效(音效_铁桶);
}

}  // namespace lb
