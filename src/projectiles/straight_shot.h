#pragma once
// Straight shots: fly level in game time, stretch their trigger box over the distance
// of each physics step so a fast shot cannot pass a thin unit between two steps, deal
// their hit to each valid unit they touch and die with a presentation from their table.
// BAI_直线子弹 is the pattern; a shot class is a row of settings (animations, body
// classes, damage triple, and what one hit does: when it spends a hit, armour first,
// blocking units, thaw, a status, a splash) plus, for the few that need it, code of
// its own.
#include <optional>
#include <string>
#include <vector>

#include "platform/anim_player.h"
#include "platform/object.h"
#include "platform/resource_refs.h"
#include "projectiles/hit_rules.h"
#include "projectiles/shot_behaviour.h"

namespace lb {

class Armature;
class BoxCollider;
class Data_单位主属性;
class Data_子弹主属性;

// When a hit uses up one of the shot's hits.
enum class 花费规则 : uint8_t {
  总是,
  未冰冻时,  // only on a unit not chilled yet: chilled ones are hit for free
  从不,
  仍健康时,  // only when the unit is still above its critical HP after the hit
};

// Which units take the hit on their armour first (rule of partial armour).
enum class 防具规则 : uint8_t {
  无,
  仅前端,      // front-only armour
  前端或局部,  // front-only or local-only armour
  全部,        // every unit, whatever its armour
};

// What a blocking unit does to the shot.
enum class 阻挡规则 : uint8_t {
  无,
  终止,      // the shot ends at it after its hit
  终止于前,  // the shot ends at it: death clip at once, no thaw, no splash
  不给状态,  // the shot flies on, but the unit gets no status
  弹开,      // the shot bounces off it (可弹开子弹): no hit sound, its hits end, its bounce clip
};

enum class 解冻规则 : uint8_t { 无, 命中前, 命中后 };

// The status one hit gives.
enum class 状态规则 : uint8_t {
  无,
  冰冻,      // the chill rule: chill with its sound unless exempt
  冰冻豁免,  // the status under the chill's exemptions, no sound, no visual
  特效,      // the status with its visual (made while the timer is not running)
};

struct 命中状态设置 {
  状态规则 规则 = 状态规则::无;
  const char* 状态 = "";
  float 时间 = 5;
  bool 仅生物 = false;  // only creatures, and never those immune to debuffs
};

// Further hits on the units of the row around the touched one.
struct 溅射设置 {
  float R = 0;  // reach beyond each unit's thickness; 0: no splash
  bool 三行 = false;
  伤害三元组 三元组{伤害_攻击类型::元素, 伤害_属性类型::火焰, 伤害_弹药类型::范围伤害};
  bool 衰减 = false;     // the shot's splash damage, × 0.75 after each unit; else its full damage
  bool 阻挡停止 = false;  // a blocking unit ends the walk unsplashed
  防具规则 防具 = 防具规则::无;
  bool 解冻 = true;
};

// The per-class constants of a straight shot.
struct 直线子弹设置 {
  std::string 飞行动画 = "zd_stand";
  std::string 死亡动画 = "zd_death";  // empty: the object goes in the step that finds it dead
  float 死亡时间缩放 = 1.5f;          // below 0: the death keeps the current time scale
  bool 死亡旋转 = true;               // the dying armature turns by a random angle
  uint32_t 碰撞集 = 碰撞集_直线;
  伤害三元组 三元组{伤害_攻击类型::钝伤, 伤害_属性类型::物理, 伤害_弹药类型::直线弹药};
  int 层偏移 = 100;  // shots draw over the units of their row

  // ---- one hit ----
  bool 直接伤害 = true;  // false: only the splash hurts (the touched unit is in it)
  花费规则 花费 = 花费规则::总是;
  防具规则 防具 = 防具规则::无;
  std::optional<伤害三元组> 防具三元组 = std::nullopt;  // the armour hit's own triple, when it differs
  float 防具倍数 = 1;                   // of the damage, for the armour hit
  bool 防具穿透 = true;                 // the body hit after an armour hit pierces
  阻挡规则 阻挡 = 阻挡规则::无;
  // A bounce's clip (it ends with "DEATH"): played as the bounce happens (弹开即播), else
  // as the death starts, at the death's time scale.
  std::string 弹开动画 = "zd_death";
  bool 弹开即播 = false;
  解冻规则 解冻 = 解冻规则::无;
  bool 命中音效 = true;
  命中状态设置 状态{};
  溅射设置 溅射{};

  static const 直线子弹设置& 豌豆();
};

class BAI_直线子弹 : public 子弹行为 {
  LB_COMPONENT(BAI_直线子弹)
 public:
  static void reflect(TypeBuilder& b);
  virtual const 直线子弹设置& 设置() const { return 直线子弹设置::豌豆(); }

  void on_start() override;
  void on_physics() override;
  void on_trigger_enter(BoxCollider& other) override;

  // One step of flight, flying or dying: height, draw order, motion, swept box, then
  // what follows the flight (the start of the death once the hits have run out).
  void 行动_物理步骤(float 步长);
  // The contact: a live shot and a unit record on the touched collider's object.
  void 行动_接触(BoxCollider& other);

  // ---- what the classes change ----
  // The target test with the class's body classes.
  virtual bool 判断_目标判断(Data_单位主属性* data);
  // What a hit on a valid target does: the table's hit.
  virtual void 行动_命中(Data_单位主属性& 单位);
  // The end of the table's hit, for a class's own addition.
  virtual void 行动_命中后(Data_单位主属性& 单位) { (void)单位; }
  // After the target test, whatever it gave (the pea turns into a fire shot here).
  virtual void 行动_接触后(Data_单位主属性& 单位) { (void)单位; }
  // Motion of a flying shot within a step.
  virtual void 行动_移动(float 步长);
  // After the flight and the box: the start of the death once the hits ran out.
  virtual void 行动_飞行后(float 步长);
  // The death presentation of the table.
  virtual void 行动_死亡开始();
  // A blocking unit of the 弹开 rule has just been hit (可弹开子弹 bounces).
  virtual void 行动_弹开() {}
  // The template a status with a visual makes, and the chill sounds (none by default).
  virtual const TemplateRef& 状态模板() const;
  virtual const ClipList& 冰冻音效() const;
  // The splash damage of shots whose splash decays; null: the shot's damage.
  virtual float* 溅射伤害值() { return nullptr; }

  std::vector<所需片段> 所需动画() const override;

  // ---- shared pieces ----
  // A live unit of the shot's own camp that sets peas alight.
  bool 判断_目标判断_火焰附着(Data_单位主属性* data);
  // The area test of the splash: the target test (reach and rows are the search's).
  virtual bool 判断_目标判断_范围(Data_单位主属性* data);
  // Spends a hit, sends the damage with the table's triple, the hit flash and a sound.
  void 普通命中(Data_单位主属性& 单位);
  void 发送伤害(Data_单位主属性& 单位, bool 穿透防具 = false);
  // The table's status on a unit just hit.
  void 给予状态(Data_单位主属性& 单位);
  // The table's splash around the shot.
  void 溅射();
  // The death with this clip: at once without it (or without an armature), else the
  // clip with the table's time scale and turn.
  void 死亡表现(const std::string& 动画);
  // Replaces this shot by another of the template at the same point, with the same
  // flight, hits and damage; this one goes at once. Null when the template is empty.
  Object* 转换为(const TemplateRef& 模板);
};

// A member that is nothing but its row of the table.
#define LB_直线子弹成员(类, 基类)                                  \
  class 类 : public 基类 {                                        \
    LB_COMPONENT(类)                                              \
   public:                                                        \
    static void reflect(TypeBuilder& b) { 基类::reflect(b); }     \
    const 直线子弹设置& 设置() const override;                    \
  };

// A member's row of the table, by designated fields of 直线子弹设置.
#define LB_直线子弹设置(类, ...)               \
  const 直线子弹设置& 类::设置() const {      \
    static const 直线子弹设置 s{__VA_ARGS__}; \
    return s;                                 \
  }

// A shot that bounces off a blocking unit (the thorn's, the suppressor robot's): its
// hits end there and it dies with the table's bounce clip instead of its death.
class 可弹开子弹 : public BAI_直线子弹 {
 public:
  bool 弹开 = false;  // bounced off a blocking unit
  static void reflect(TypeBuilder& b);
  void 行动_弹开() override;
  void 行动_死亡开始() override;
  std::vector<所需片段> 所需动画() const override;
};

// A shot that turns into its fire form passing a live pea-igniting ally of its camp.
class 可点燃子弹 : public BAI_直线子弹 {
 public:
  TemplateRef 物体_火焰子弹;
  static void reflect(TypeBuilder& b);
  void 行动_接触后(Data_单位主属性& 单位) override;
};

// The pea: the plain hit, and the fire pea it becomes passing a pea-igniting ally.
class BAI_豌豆射手子弹ai : public 可点燃子弹 {
  LB_COMPONENT(BAI_豌豆射手子弹ai)
 public:
  static void reflect(TypeBuilder& b) { 可点燃子弹::reflect(b); }
};

}  // namespace lb
