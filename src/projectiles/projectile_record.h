#pragma once
// The record every projectile carries: what its shooter fills in (camp, row, damage,
// hits left, flight) and what the template supplies (armature, icon, box). The
// projectile's behaviour flies it and deals its hits; the record only holds the values
// and counts the lifetime down.
#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class Armature;
class BoxCollider;
class Data_单位主属性;
class World;

class Data_子弹主属性 : public Component {
  LB_COMPONENT(Data_子弹主属性)
 public:
  Ref<Armature> Data_Arm;
  Ref<BoxCollider> Data_Col;
  PictureRef 图标;  // the ammunition picture a loaded mortar shows
  float 碰撞_碰撞箱上位置 = 0;  // world x at the previous physics step: rear end of the swept box
  float 碰撞_碰撞箱厚度 = 0;    // the box's own width as authored
  float 生命周期 = -1;          // seconds of game time left; 0 or less: no limit
  float 生命值_上限值 = 0;
  float 生命值_当前值 = 0;      // hits left, not HP
  Vec2 移动_方向{0, 0};
  float 移动_移动速度 = 0;
  float 移动_高度速度 = 0;
  float 攻击_伤害值 = 0;
  Ref<Data_单位主属性> 判断_当前目标;
  float 判断_当前方向 = 0;
  float 判断_高度 = 0;
  float 判断_速度倍率 = 0;
  int 判断_阵营 = 0;
  int 判断_行 = 0;
  bool 特性_双倍抗性 = false;

  static void reflect(TypeBuilder& b);

  // Takes the box and its width once. The behaviour's start-up calls it too, so its
  // first step sweeps from the right place whichever component starts first.
  void 启动();

  void on_start() override;
  void on_frame() override;

 private:
  bool 已启动_ = false;
};

// Creates a shot of the template at the position and returns its record, or creates
// nothing and returns null when the template is empty or carries no projectile record,
// so a shooter with a broken template fires nothing instead of a shot it cannot fill.
Data_子弹主属性* 子弹_创建(World& w, const TemplateRef& 模板, Vec3 位置);

// Relays two animation events of a child armature to the components of its parent
// object by method name; animations bind to it, nothing in code calls it.
class Data_子弹动画结束 : public Component {
  LB_COMPONENT(Data_子弹动画结束)
 public:
  static void reflect(TypeBuilder& b);
  void 动画结束();
  void 动画开始();
};

}  // namespace lb
