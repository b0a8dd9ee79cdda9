#pragma once
// The pattern every close-range, defensive and utility plant repeats, written once:
//  - how it starts (植物创建形式): whether it searches, whether it listens to its
//    armature's frame events and which state it starts in (the sleep rule, an
//    entrance, an instant act);
//  - its HP check: destroyed at 0 HP, or a death state; looks that follow the HP or
//    the armour by band (段外观);
//  - the state machine of "stand" and "attack" with the attack timer (and when the
//    timer fills), for plants that have one;
//  - the staggered repeating search (order, gate, rows) and the target test built
//    from a table (目标判定, the skeleton's one test), with the nearer rule;
//  - the three hit forms and the buff delivery (植物打击, 植物_施加状态);
//  - time scale by resting and acting states, the bite freeze of the walls, draw
//    offsets by state, the default frame events and the damage hook.
// A plant picks a settings table (植物设置) and overrides only its own steps: the
// "ATTACK" event (响应_攻击), a step after the state machine (行动_状态机附加), its
// own frame events, its damage hook (受击) and its own HP check.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/output.h"
#include "platform/resource_refs.h"

namespace lb {

// How a plant starts: search (with the stagger), frame events, first state.
enum class 植物创建形式 {
  搜索,        // searches, listens, "stand"
  搜索无首延,  // the same with its first search at once (the stagger still advances)
  睡眠搜索,    // searches, listens, sleep rule: "sj" or the awake state
  入场搜索,    // searches, listens, "redy" unless created by the endless restore
  监听,        // listens, "stand"
  睡眠监听,    // listens, sleep rule
  睡眠炸弹,    // listens, sleep rule with the awake state "attack"
  即时,        // listens, "attack"
  被动,        // neither searches nor listens, "stand"
};

enum class 搜索顺序 {
  首个,      // the first unit that passes, then stop
  最近,      // every unit that passes is taken in turn; the nearer rule keeps the nearest
  首个近者,  // the first unit that passes under the nearer rule, then stop
};
enum class 搜索门槛 {
  总是,
  攻击就绪,  // only while 攻击_间隔 ≥ 攻击_间隔上限
  自定,      // the plant's 判断_搜索许可
};
enum class 搜索行集 {
  本行,  // its own row
  三行,  // its row, the row above, the row below, in that order
  六行,  // rows 1 to 6
};

// The body classes of the common tests, as bit masks.
constexpr uint32_t 碰撞_锤击 =
    碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低矮) | 碰撞类型位(单位_碰撞类型::伏地);
constexpr uint32_t 碰撞_地面陷阱 = 碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低矮);
constexpr uint32_t 碰撞_爆炸 = ~(碰撞类型位(单位_碰撞类型::地底) | 碰撞类型位(单位_碰撞类型::无));

// Looks that follow the HP bands (0 high, 1 middle, 2 low, stored in 生命值_临界状态),
// the armour stages (stored in 防具_临界状态) or the cosmic charges held.
enum class 外观形式 { 无, 血段, 防具段, 能量 };
struct 防具外观阶段 {
  float 阈值 = 0;  // taken when 防具_当前值 ≤ 防具_上限值 × 阈值
  std::vector<槽位显示> 槽位;
};
// A gauge slot: shown (display 0) while the charges fill more than 阈值 of the
// capacity, hidden (−1) otherwise.
struct 能量外观槽 {
  std::string 槽;
  float 阈值 = 0;
};
struct 段外观 {
  外观形式 形式 = 外观形式::无;
  std::array<std::vector<槽位显示>, 3> 血段槽;  // the switches of each band
  bool 单向 = false;            // bands only go down: healing never returns the looks
  bool 低段需高于临界 = false;  // the low band's looks only while HP is above the critical value
  std::vector<防具外观阶段> 防具阶段;  // one way, cascading in one frame
  std::vector<能量外观槽> 能量槽;      // set every frame from the charges
};

// What the HP check does at 0 HP.
enum class 生命终结 {
  销毁,      // destroyed at once
  死亡状态,  // the state 死亡状态名; its "DEATH" event destroys the object
};

// When the attack timer fills.
enum class 计时规则 {
  总是,      // in every state, asleep included
  醒着,      // in every state but "sj"
  仅状态,    // only in the state 计时状态
  无,
};

// A state whose time scale the animation step sets, and from which modifier.
enum class 缩放来源 { 休息, 行动 };

// The per-class constants of the pattern.
struct 植物设置 {
  植物创建形式 创建 = 植物创建形式::搜索;
  std::string 醒后状态 = "stand";  // the awake state of sleepers, set by "XL_END"

  bool 有状态机 = true;  // plants without one face forward in the animation step
  计时规则 计时 = 计时规则::总是;
  std::string 计时状态;
  // The states from which a full timer leads to the attack.
  std::vector<std::string> 待机状态{"stand"};

  搜索顺序 顺序 = 搜索顺序::首个;
  搜索门槛 门槛 = 搜索门槛::攻击就绪;
  搜索行集 行 = 搜索行集::本行;
  目标判定 目标;

  生命终结 终结 = 生命终结::销毁;
  std::string 死亡状态名 = "death";
  bool 睡眠时立即销毁 = false;  // a death state, but destroyed at once while "sj"
  bool 铲除时立即销毁 = false;  // a death state, but destroyed at once when dug up
  段外观 外观;

  std::vector<std::string> 休息状态{"stand", "sj", "xl"};  // × 属性修正_移动速度
  std::vector<std::string> 行动状态{"attack"};             // × 属性修正_攻击速度
  std::vector<std::string> 全局缩放状态;                   // × 属性修正_全局速度 only (a dying plant)
  float 随机下 = 0.8f, 随机上 = 1.2f;                      // the time scale's random factor

  // The walls' bite freeze: a hit of one of these ammunitions sets 受伤 to 咬合冻结;
  // while 受伤 runs down the animation stands still.
  uint32_t 冻结弹药 = 0;
  float 咬合冻结 = 0.5f;

  int 层偏移 = 0;
  std::vector<std::pair<std::string, int>> 状态层偏移;  // the offset while in a state

  // Clips beyond those the table implies (every state's clip, "ATTACK"/"ATTACK_END" in
  // "attack0", "XL_END" in "xl0", "DEATH" in the death state's clip).
  std::vector<动画要求> 附加动画;
  bool 攻击动画 = true;  // whether "attack0" with "ATTACK" and "ATTACK_END" is needed
  动画要求::播放 站立播放 = 动画要求::循环;  // a one-shot plant plays its "stand0" once

  // The skeleton's table made from this one (kept after its first use).
  单位行为设置 骨架() const;
  mutable std::optional<单位行为设置> 骨架缓存;
};

// Bits of ammunition kinds, for 冻结弹药 and the hooks.
constexpr uint32_t 弹药位(伤害_弹药类型 t) { return 1u << static_cast<int32_t>(t); }

// Hit forms. Each sends "受伤" for 0.1 s after the damage.
enum class 打击形式 {
  普通,      // 输出_伤害, no pierce
  护甲优先,  // front-only armour (or, with 含局部, part armour): armour damage, then pierce
  爆炸,      // armour damage and pierce to every target
  绕过局部,  // front-only and part armour are passed by (pierce, no armour damage); other armour takes it first
};
struct 伤害三元 {
  伤害_攻击类型 攻击;
  伤害_属性类型 属性;
  伤害_弹药类型 弹药;
};
void 植物打击(Object& 攻击者, Data_单位主属性& 目标, float 伤害, 伤害三元 类型, 打击形式 形式 = 打击形式::普通,
              bool 含局部 = false);

// Buff delivery: the status visual 物体_BUFF over the unit only while its timer of the
// status is not running (and 可显示 holds), then the status itself, always. The visual
// follows the unit at its body height × size.
void 植物_施加状态(World& w, Data_单位主属性& 目标, const TemplateRef& 物体_BUFF, const std::string& 状态, float 秒,
                   bool 可显示 = true);

// Knock-back: a unit that can be pushed (size class 2 or less, moving, not immune to
// harmful effects) and is pushed less than 距离 is pushed 距离 along 方向.
bool 判断_可击退(const Data_单位主属性& u);
void 植物_击退(Data_单位主属性& u, float 距离, float 方向);

// Cosmic charges: the fill of the capacity (0 without a charge, 1 when full), and whether
// a unit takes charges (a capacity above 0 and room left).
float 宇宙能量_充满度(const Data_单位主属性& d);
bool 宇宙能量_可接收(const Data_单位主属性& d);

// Rows gathered by a search or a strike, each unit once.
std::vector<Data_单位主属性*> 植物行集(int 行, 搜索行集 集);

class AI_植物行为 : public AI_单位行为, public 骨架需求 {
  LB_COMPONENT(AI_植物行为)
 public:
  float 受伤 = 0;  // bite freeze, seconds of game time

  static void reflect(TypeBuilder& b);
  // Members whose hook reacts to hits register the damage receiver with this.
  static void 反射_受击(TypeBuilder& b);

  virtual const 植物设置& 植物参数() const;
  const 单位行为设置& 设置() const override;

  std::string 初始状态() override;

  // ---- the steps ----
  void 行动_生命值检测() override;
  void 行动_状态机() override;
  void 行动_层更新() override;
  // After the pattern's state machine each frame (skill timers and the like).
  virtual void 行动_状态机附加() {}
  // In the timer step, when the timer was already full before this frame (so it did not
  // grow): plants that wait on a refilled timer leave their resting state here.
  virtual void 行动_计时已满() {}
  // A factor on the attack timer's growth: sun producers hold it under the no-sun rule.
  virtual float 攻击计时倍率() const { return 1; }
  // Looks by band (table), then the end at 0 HP; members with a last act override.
  void 外观_段检测();
  // One look switch of the band table (band or armour stage 段); shells add their back layer.
  virtual void 外观_段切换(int 段, const std::vector<槽位显示>& 槽位);
  virtual void 生命_终结();

  // ---- targets ----
  void 行动_目标集判断() override;
  bool 判断_目标判断(Data_单位主属性* d) override;
  // The table's target may be an ally, or a unit above a critical value below zero.
  bool 目标限敌方存活() const override { return false; }
  // Whether the state machine keeps its current target; plants with a second test keep
  // a target that passes either.
  virtual bool 判断_目标保留(Data_单位主属性* d) { return 判断_目标判断(d); }
  virtual bool 判断_搜索许可();

  // ---- events ----
  void 响应_事件响应(const AnimEvent& e) override;
  // "ATTACK": the hit, shot or spell.
  virtual void 响应_攻击() {}

  // ---- hits on this unit ----
  // The bite freeze, then the member's 受击.
  void 事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                      bool 穿透防具, ObjectRef 攻击者);
  virtual void 受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, Object*) {}

  // ---- animation ----
  std::optional<float> 状态时间缩放值(const std::string& 状态) override;
  virtual int 当前层偏移() const;

  std::vector<动画要求> 动画需求() const override;

  // The units of its gathered rows (by the table) that pass a test, each once, in order.
  std::vector<Data_单位主属性*> 收集(const 目标判定& t) const;
  std::vector<Data_单位主属性*> 收集(const 目标判定& t, 搜索行集 集) const;
};

}  // namespace lb
