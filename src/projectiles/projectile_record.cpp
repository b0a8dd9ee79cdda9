/*
 * Takes the box's width and the shot's starting x once at start-up, then counts the lifetime down
 * each frame. Running out of time only sets the hits to 0, which the behaviour reads as the start
 * of the death. The relay component passes animation events up to the parent object.
 */
#include "projectiles/projectile_record.h"

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Data_子弹主属性)
LB_REGISTER(Data_子弹动画结束)

void Data_子弹主属性::reflect(TypeBuilder& b) {
  using R = Data_子弹主属性;
  b.field("Data_Arm", &R::Data_Arm)
      .field("Data_Col", &R::Data_Col)
      .field("图标", &R::图标)
      .field("碰撞_碰撞箱上位置", &R::碰撞_碰撞箱上位置)
      .field("碰撞_碰撞箱厚度", &R::碰撞_碰撞箱厚度)
      .field("生命周期", &R::生命周期)
      .field("生命值_上限值", &R::生命值_上限值)
      .field("生命值_当前值", &R::生命值_当前值)
      .field("移动_方向", &R::移动_方向)
      .field("移动_移动速度", &R::移动_移动速度)
      .field("移动_高度速度", &R::移动_高度速度)
      .field("攻击_伤害值", &R::攻击_伤害值)
      .field("判断_当前目标", &R::判断_当前目标)
      .field("判断_当前方向", &R::判断_当前方向)
      .field("判断_高度", &R::判断_高度)
      .field("判断_速度倍率", &R::判断_速度倍率)
      .field("判断_阵营", &R::判断_阵营)
      .field("判断_行", &R::判断_行)
      .field("特性_双倍抗性", &R::特性_双倍抗性);
}

void Data_子弹主属性::启动() {
  // A second run could take a width that a sweep has already stretched, so repeated calls do
  // nothing.
  if (已启动_) return;
  已启动_ = true;
  auto* box = object().get<BoxCollider>();
  Data_Col = Ref<BoxCollider>(box);
  if (!box) return;
  碰撞_碰撞箱厚度 = box->size.x;
  碰撞_碰撞箱上位置 = transform().position().x;
}

void Data_子弹主属性::on_start() { 启动(); }

void Data_子弹主属性::on_frame() {
  if (!(生命周期 > 0)) return;
  // At game speed 2, a frame of 0.02 s takes 0.04 s off.
  生命周期 -= world().dt() * Mannger_游戏管理器::当前游戏速度();
  if (生命周期 <= 0) 生命值_当前值 = 0;
}

Data_子弹主属性* 子弹_创建(World& w, const TemplateRef& 模板, Vec3 位置) {
  const Template* t = 模板.get();
  // Checked before instantiating, so a template without the record leaves no stray object in the
  // world.
  if (!t || !t->has_component(Data_子弹主属性::static_type())) return nullptr;
  Object* o = w.instantiate(t, 位置);
  return o ? o->get<Data_子弹主属性>() : nullptr;
}

void Data_子弹动画结束::reflect(TypeBuilder& b) {
  b.method("动画结束", &Data_子弹动画结束::动画结束).method("动画开始", &Data_子弹动画结束::动画开始);
}

void Data_子弹动画结束::动画结束() {
  if (Object* p = object().parent()) world().send(p, "动画结束");
}

void Data_子弹动画结束::动画开始() {
  if (Object* p = object().parent()) world().send(p, "动画开始");
}

}  // namespace lb
