#pragma once
// Straight shots: fly level in game time, stretch their trigger box over the distance
// of each physics step so a fast shot cannot pass a thin unit between two steps, spend
// one hit per valid unit they touch and die with a presentation from their table.
// BAI_直线子弹 is the pattern; each shot class picks a table and adds only its own hit.
#include <string>
#include <vector>

#include "platform/anim_player.h"
#include "platform/object.h"
#include "platform/resource_refs.h"
#include "projectiles/hit_rules.h"

namespace lb {

class Armature;
class BoxCollider;
class Data_单位主属性;
class Data_子弹主属性;

// The per-class constants of a straight shot.
struct 直线子弹设置 {
  std::string 飞行动画 = "zd_stand";
  std::string 死亡动画 = "zd_death";  // empty: the object goes in the step that finds it dead
  float 死亡时间缩放 = 1.5f;          // below 0: the death keeps the current time scale
  bool 死亡旋转 = true;               // the dying armature turns by a random angle
  uint32_t 碰撞集 = 碰撞集_直线;
  伤害三元组 三元组{伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::直线弹药};
  int 层偏移 = 100;  // shots draw over the units of their row

  static const 直线子弹设置& 豌豆();
};

class BAI_直线子弹 : public Component {
  LB_COMPONENT(BAI_直线子弹)
 public:
  Ref<Data_子弹主属性> Data_主属性;
  std::vector<ClipRef> 音效_攻击;  // hit sounds, one at random per hit
  bool 命中 = false;               // the death presentation has started

  static void reflect(TypeBuilder& b);
  virtual const 直线子弹设置& 设置() const { return 直线子弹设置::豌豆(); }

  void on_start() override;
  void on_physics() override;
  void on_trigger_enter(BoxCollider& other) override;

  // One step of flight, flying or dying: height, draw order, motion, swept box, and
  // the start of the death once the hits have run out.
  void 行动_物理步骤(float 步长);
  // The contact: a live shot and a unit record on the touched collider's object.
  void 行动_接触(BoxCollider& other);

  // ---- what the classes change ----
  // The target test with the class's body classes.
  virtual bool 判断_目标判断(Data_单位主属性* data);
  // What a hit on a valid target does: the plain hit by default.
  virtual void 行动_命中(Data_单位主属性& 单位);
  // After the target test, whatever it gave (the pea turns into a fire shot here).
  virtual void 行动_接触后(Data_单位主属性& 单位) { (void)单位; }
  // Motion of a flying shot within a step.
  virtual void 行动_移动(float 步长);
  // The death presentation of the table.
  virtual void 行动_死亡开始();
  // Frame events: "DEATH" destroys the shot.
  virtual void 响应_事件响应(const AnimEvent& e);
  void 响应_事件响应_按名(const std::string& 事件);

  // ---- shared pieces ----
  // A live unit of the shot's own camp that sets peas alight.
  bool 判断_目标判断_火焰附着(Data_单位主属性* data);
  // Spends a hit, sends the damage with the table's triple, the hit flash and a sound.
  void 普通命中(Data_单位主属性& 单位);
  void 发送伤害(Data_单位主属性& 单位, bool 穿透防具 = false);
  void 播放命中音效();
  // Replaces this shot by another of the template at the same point, with the same
  // flight, hits and damage; this one goes at once. Null when the template is empty.
  Object* 转换为(const TemplateRef& 模板);

  Data_子弹主属性* 记录() const;
  Armature* 骨架() const;
  float 游戏速度() const;

 private:
  bool 已订阅_ = false;
};

// The pea: the plain hit, and the fire shot it turns into passing a pea-igniting ally.
class BAI_豌豆射手子弹ai : public BAI_直线子弹 {
  LB_COMPONENT(BAI_豌豆射手子弹ai)
 public:
  TemplateRef 物体_火焰子弹;

  static void reflect(TypeBuilder& b);
  void 行动_接触后(Data_单位主属性& 单位) override;
};

}  // namespace lb
