#pragma once
// The pattern every plant repeats, ranged or close, written once:
//  - how it starts (植物创建形式): whether it searches, whether it listens to its
//    armature's frame events and which state it starts in (the sleep rule, an
//    entrance, an instant act);
//  - its HP check: destroyed at 0 HP, or a death state; looks that follow the HP, the
//    armour or the cosmic charges (段外观);
//  - the state machine with the attack timer, for plants that have one: the facing rule,
//    the gate from the states it waits in (judged on the state the step began in), when
//    the timer fills, the states that being unable to attack cuts short, a skill timer;
//  - the staggered repeating search (order, gate, rows) and the target test built
//    from a table (目标判定, the skeleton's one test), with the nearer rule;
//  - the hit forms and the buff delivery (植物打击, 植物_施加状态);
//  - its firing events and the shot fill (射击事件, 子弹设置): where each shot is made,
//    how it flies and what its record carries;
//  - time scale by state, the bite freeze of the walls, draw offsets by state, the
//    frame events that only set a state, the damage hook and the clips it needs.
// A plant picks a settings table (植物设置) and overrides only its own steps: the
// "ATTACK" event (响应_攻击), what one firing event fires (选择弹药, 子弹填充), a step
// after the state machine (行动_状态机附加), its own frame events, its damage hook
// (受击) and its own HP check.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/borrowed_units.h"
#include "core/hit_forms.h"
#include "core/output.h"
#include "platform/resource_refs.h"

namespace lb {

class Data_子弹主属性;
class SortingGroup;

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
  无,          // nothing at all: no search, no listener, no state, no first frame step
};

enum class 搜索顺序 {
  首个,      // the first unit that passes, then stop
  最近,      // every unit that passes is taken in turn; the nearer rule keeps the nearest
  首个近者,  // the first unit that passes under the nearer rule, then stop
};
enum class 搜索门槛 {
  总是,
  攻击就绪,  // only while 攻击_间隔 ≥ 攻击_间隔上限
  状态,      // only in one of the states 搜索状态
  自定,      // the plant's 判断_搜索许可
};
// The rows a search or a gather reads: its own row and k rows on either side (own row,
// then row + 1 … row + k, then row − 1 … row − k; or, alternating, row + 1, row − 1,
// row + 2, row − 2 …), or rows 1 to 6.
struct 搜索行集 {
  int 跨度 = 0;
  bool 全场 = false;
  bool 交替 = false;
  static constexpr 搜索行集 上下(int k) { return {k, false}; }
  static constexpr 搜索行集 交替上下(int k) { return {k, false, true}; }
  static const 搜索行集 本行, 三行, 六行;
  constexpr bool operator==(const 搜索行集&) const = default;
};
inline constexpr 搜索行集 搜索行集::本行{0, false};
inline constexpr 搜索行集 搜索行集::三行{1, false};
inline constexpr 搜索行集 搜索行集::六行{0, true};

// The body classes of the common tests, as bit masks.
constexpr uint32_t 碰撞_锤击 =
    碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低矮) | 碰撞类型位(单位_碰撞类型::伏地);
constexpr uint32_t 碰撞_地面陷阱 = 碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低矮);
constexpr uint32_t 碰撞_爆炸 = ~(碰撞类型位(单位_碰撞类型::地底) | 碰撞类型位(单位_碰撞类型::无));
constexpr uint32_t 碰撞_任意 = ~0u;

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
// A light of the charges held: lit (display 1) from 起 charges, dark (0) below; a count
// below zero leaves every light as it is.
struct 能量指示灯 {
  std::string 槽;
  int 起 = 1;
};
struct 段外观 {
  外观形式 形式 = 外观形式::无;
  std::array<std::vector<槽位显示>, 3> 血段槽;  // the switches of each band
  bool 单向 = false;            // bands only go down: healing never returns the looks
  bool 低段需高于临界 = false;  // the low band's looks only while HP is above the critical value
  std::vector<防具外观阶段> 防具阶段;  // one way, cascading in one frame
  std::vector<能量外观槽> 能量槽;      // set every frame from the charges
  std::vector<能量指示灯> 能量灯;          // set every frame, beside any looks of the above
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

// Where the plant faces in its state machine.
enum class 朝向规则 {
  前进方向,    // its marching direction
  朝目标,      // toward its target (level counts as facing right), else its marching direction
  朝目标保持,  // the same, but level with its target it keeps the facing it had
};

// A frame event that only sets a state: from any state, or only from 仅从.
struct 事件去向 {
  std::string 事件;
  std::string 状态;
  std::string 仅从{};
  bool 重播 = false;  // the state's clip starts again
};

// The animation speed of a state: a skeleton rule with its own random range and a factor.
// A range of one value draws nothing.
struct 状态缩放设定 {
  std::string 状态;
  时间缩放规则 规则 = 时间缩放规则::攻击;
  float 随机下限 = 0.8f;
  float 随机上限 = 1.2f;
  float 倍数 = 1;
};

// The shot's damage: the plant's damage as it stands, or times its damage modifier.
enum class 子弹伤害形式 { 原始, 乘修正 };

// One shot of a firing event, as departures from the peashooter's pea.
struct 子弹设置 {
  float 速度 = 12;
  float 高度 = 1.2f;
  bool 高度取模板 = false;  // the height is the shot template's own, raised by 高度
  float 高度随机 = 0;       // the height is spread by a random value in [−a, a]
  float 命中数 = 1;         // hits left of a new shot (and its starting hits)
  float 生命周期 = 0;       // above 0: the shot's lifetime; else the template's stays
  子弹伤害形式 伤害形式 = 子弹伤害形式::原始;
  float 伤害倍数 = 1;
  bool 复制行 = true;  // camp and row, or camp only (the row keeps the template's value)
  // Where the shot is made, from the plant's position: x along its facing (−1 behind it),
  // y up. Not scaled by size.
  Vec2 出生偏移{1, 0};
  // Its flight: x along the facing (−1 flies backwards and mirrors the shot), y across
  // the rows. Not normalised, so a sideways part adds drift without slowing it.
  Vec2 方向{1, 0};
  float 缩放 = 1;  // the shot's scale, × the plant's size
};

// A frame event that fires, and what it fires.
struct 射击事件 {
  std::string 事件 = "ATTACK";
  std::vector<子弹设置> 子弹 = std::vector<子弹设置>(1);  // made in this order, one sound for all
  bool 重置间隔 = true;  // the timer restarts at a random value in [下限, 上限]
  float 间隔下限 = -0.1f;
  float 间隔上限 = 0.1f;
  std::optional<float> 重置比例;  // the timer restarts at this share of its bound instead
};

// A plant that leaves its cell and walks its row: the walker's state machine in place of
// the stand-and-attack one. A held target is kept while it attacks; a free plant without
// a target walks along x by its facing; there is no attack timer. The walk's time scale
// is the walker's (÷ 属性修正_尺寸) with its own random factor.
struct 植物行走设置 {
  bool 行走 = false;
  // The pace follows the gait factor 移动速率 that "WALK0", "WALK1" and "WALK2" set to
  // 0, 1 and 0.5; without it the pace is steady.
  bool 步态 = false;
  std::vector<std::string> 行走状态{"walk"};
  float 随机下 = 1.0f, 随机上 = 1.1f;
};

// The per-class constants of the pattern.
struct 植物设置 {
  植物创建形式 创建 = 植物创建形式::搜索;
  std::string 醒后状态 = "stand";  // the awake state of sleepers, set by "XL_END"

  bool 有状态机 = true;  // plants without one face forward in the animation step
  朝向规则 朝向 = 朝向规则::前进方向;
  // The facing rule runs in the animation step instead, after the search (the plants
  // that turn to what they found this frame).
  bool 动画步朝向 = false;
  计时规则 计时 = 计时规则::总是;
  std::string 计时状态;
  // The states from which a full timer leads to the attack (as the step began).
  std::vector<std::string> 待机状态{"stand"};
  std::string 攻击状态 = "attack";  // the state the gate enters
  bool 门需满间隔 = true;           // the gate waits for a full timer
  // The states that being unable to attack ends in "stand".
  std::vector<std::string> 可中断状态{"attack"};
  // A skill timer (技能_间隔 up to 技能_间隔上限) filling as the attack timer does.
  bool 技能计时 = false;
  // The step from a resting state into the attack runs even while the plant may not
  // attack; the attack is then cut at once, so each such frame ends resting with its
  // clip started anew (the little seed, which needs no target, waits this way).
  bool 无法攻击仍入攻击 = false;
  植物行走设置 行走;

  搜索顺序 顺序 = 搜索顺序::首个;
  搜索门槛 门槛 = 搜索门槛::攻击就绪;
  std::vector<std::string> 搜索状态;  // with 搜索门槛::状态
  搜索行集 行 = 搜索行集::本行;
  目标判定 目标;
  // A plant that searches nothing still moves the search stagger on, as a searching
  // plant does, so the plants created after it search when they would beside a searcher.
  bool 无检测仍错时 = false;

  生命终结 终结 = 生命终结::销毁;
  std::string 死亡状态名 = "death";
  bool 睡眠时立即销毁 = false;  // a death state, but destroyed at once while "sj"
  bool 铲除时立即销毁 = false;  // a death state, but destroyed at once when dug up
  段外观 外观;

  // Firing events and frame events that only set a state; "XL_END" wakes a sleeper.
  std::vector<射击事件> 射击;
  std::vector<事件去向> 结束事件{{"ATTACK_END", "stand"}};
  bool 醒来事件 = true;

  // Time scales: a state's own setting first, then the lists with the common range.
  std::vector<状态缩放设定> 状态缩放;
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

  // The skeleton's table made from this one (kept after its first use; a copy of the
  // table makes its own).
  单位行为设置 骨架() const;
  struct 缓存 {
    mutable std::optional<单位行为设置> 值;
    缓存() = default;
    缓存(const 缓存&) {}
    缓存& operator=(const 缓存&) {
      值.reset();
      return *this;
    }
  } 骨架缓存;
};

// A fighter's table: it searches its own row for the nearest enemy ahead within its reach
// by 距离, nearer by 近者; only "stand" rests.
植物设置 近战设置(距离度量 距离, 距离度量 近者, 搜索门槛 门槛);

// Bits of ammunition kinds, for 冻结弹药 and the hooks.
constexpr uint32_t 弹药位(伤害_弹药类型 t) { return 1u << static_cast<int32_t>(t); }

// Hit forms. Each sends "受伤" for 0.1 s after the damage.
enum class 打击形式 {
  普通,      // 输出_伤害, no pierce
  护甲优先,  // front-only armour (or, with 含局部, part armour): armour damage, then pierce
  爆炸,      // armour damage and pierce to every target
  绕过局部,  // front-only and part armour are passed by (pierce, no armour damage); other armour takes it first
  穿透,      // 输出_伤害 piercing every armour, no armour damage
};
struct 打击选项 {
  bool 含局部 = false;  // 护甲优先: part armour is struck first too
  bool 解冻 = false;    // a chilled target is thawed after the hit (chill and freeze end)
};
void 植物打击(Object& 攻击者, Data_单位主属性& 目标, float 伤害, 伤害三元组 类型, 打击形式 形式 = 打击形式::普通,
              打击选项 选项 = {});
inline void 植物打击(Object& 攻击者, Data_单位主属性& 目标, float 伤害, 伤害三元组 类型, 打击形式 形式, bool 含局部) {
  植物打击(攻击者, 目标, 伤害, 类型, 形式, 打击选项{.含局部 = 含局部});
}

// Buff delivery: the status visual 物体_BUFF over the unit only while its timer of the
// status is not running (and 可显示 holds), then the status itself, always. The visual
// follows the unit at its body height × size.
void 植物_施加状态(World& w, Data_单位主属性& 目标, const TemplateRef& 物体_BUFF, std::string_view 状态, float 秒,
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
借用单位表 植物行集(int 行, 搜索行集 集);

// An ally test: the own camp, any body class, no facing; by 距离 within the reach and
// |Δ row| < 行差.
目标判定 友方判定(距离度量 距离 = 距离度量::平面距离, int 行差 = 1);

// A test part: a held target gives way only to a strictly larger 判断_体型.
bool 大者优先(const AI_单位行为& 自身, const Data_单位主属性& 单位);

// What a blast reaches: every body class but underground and none, on either side, by the
// x gap to the unit's body; the rows come from the lists gathered.
目标判定 爆炸判定();
constexpr 伤害三元组 爆炸三元{伤害_攻击类型::爆炸, 伤害_属性类型::物理, 伤害_弹药类型::范围伤害};

class AI_植物行为;
// The blast race's end, aimed at its own side (its members are in both families): the own
// camp's units the blast reaches, within 4 in x.
目标判定 燃爆_本阵营判定();
// Its blast: a shake, one of the sounds, then a thawing blast hit of 伤害 on each unit of
// its row, the row below and the row above that passes 判定 (each once).
void 燃爆_本阵营爆炸(AI_植物行为& 植物, const 目标判定& 判定, const ClipList& 音效, float 伤害);

class AI_植物行为 : public AI_单位行为, public 骨架需求 {
  LB_COMPONENT(AI_植物行为)
 public:
  float 受伤 = 0;  // bite freeze, seconds of game time
  // The skill timer of plants with 技能计时; members that have one list these fields.
  float 技能_间隔 = 0;
  float 技能_间隔上限 = 0;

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
  // After the pattern's state machine each frame (its own states and the like).
  virtual void 行动_状态机附加() {}
  // In the timer step, when the timer was already full before this frame (so it did not
  // grow): plants that wait on a refilled timer leave their resting state here.
  virtual void 行动_计时已满() {}
  // A factor on the attack timer's growth: sun producers hold it under the no-sun rule.
  virtual float 攻击计时倍率() const { return 1; }
  // How many times the skill timer fills this frame (a blessing may double it).
  virtual int 技能计时次数() const { return 1; }
  // What the attack timer gains this frame: frame time × its global and attack speed ×
  // the game speed. Every countdown of the plant's attacks runs at this pace.
  float 攻击计时步长() const;
  // The facing step of the state machine (or, with 动画步朝向, of the animation step),
  // by the table's rule.
  void 行动_朝向();
  // Whether the facing stays as it is this frame, whatever the rule (a leap under way).
  virtual bool 判断_朝向固定() const { return false; }
  // Looks by band (table), then the end at 0 HP; members with a last act override.
  void 外观_段检测();
  // One look switch of the band table (band or armour stage 段); shells add their back layer.
  virtual void 外观_段切换(int 段, const std::vector<槽位显示>& 槽位);
  virtual void 生命_终结();
  // Whether the unit is in one of the states.
  bool 在状态(const std::vector<std::string>& 状态集) const;

  // ---- targets ----
  void 行动_目标集判断() override;
  // The table's own test, 植物参数().目标; members with a test of their own return null.
  const 目标判定* 目标表() const override;
  // The table's test, for members whose own test extends it.
  bool 判断_表目标(Data_单位主属性* d) { return 判断_按判定(d, 植物参数().目标); }
  // The table's own test takes only live enemies unless it asks for allies, either side
  // or units above a critical value (which may lie below zero).
  bool 目标限敌方存活() const override;
  // Whether the state machine keeps its current target; plants with a second test keep
  // a target that passes either.
  virtual bool 判断_目标保留(Data_单位主属性* d) { return 判断_目标判断(d); }
  virtual bool 判断_搜索许可();
  // A target held and the attack timer full: what the gate waits for.
  bool 判断_攻击就绪() const;
  // The gate: with a target held (and, unless the table says not, a full timer) the
  // attack state begins, its clip from the start.
  void 状态改变_攻击() override;

  // ---- events ----
  // Firing events, "ATTACK", the frame events that only set a state, "XL_END", "DEATH".
  void 响应_事件响应(const AnimEvent& e) override;
  // "ATTACK", when it is no firing event of the table: the hit, shot or spell.
  virtual void 响应_攻击() {}

  // ---- shots ----
  // The template and sounds the plant fires with (none by default).
  virtual const TemplateRef& 射击模板() const;
  virtual const ClipList& 射击音效(const 射击事件& e) const;
  // What one firing event fires: from which template, which shots.
  struct 弹药 {
    const TemplateRef* 模板 = nullptr;
    const std::vector<子弹设置>* 子弹 = nullptr;
  };
  // The plant's template and the event's shots; asked after the sound has played.
  virtual 弹药 选择弹药(const 射击事件& e);
  // One firing event: restart the timer, play a sound, fire its shots. Fires whatever
  // the state or target now are.
  virtual void 行动_射击(const 射击事件& e);
  // Creates the template by the shot's settings and fills its record. Returns the new
  // shot's record (null for an empty template or one without a record).
  Data_子弹主属性* 发射子弹(const TemplateRef& 模板, const 子弹设置& s);
  // Called on each shot after the common fill, before its scale is set.
  virtual void 子弹填充(Data_子弹主属性& 子弹, const 子弹设置& s) {
    (void)子弹;
    (void)s;
  }
  // The timer restart of an event.
  void 重置攻击间隔(float 下限, float 上限);

  // ---- hits on this unit ----
  // The bite freeze, then the member's 受击 with the attacker's record (null without one).
  void 事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                      bool 穿透防具, ObjectRef 攻击者);
  virtual void 受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, Data_单位主属性*) {}

  // ---- animation ----
  std::optional<float> 状态时间缩放值(const std::string& 状态) override;
  virtual int 当前层偏移() const;

  std::vector<动画要求> 动画需求() const override;

  // The units of its gathered rows (by the table) that pass a test, each once, in order.
  借用单位表 收集(const 目标判定& t) const;
  借用单位表 收集(const 目标判定& t, 搜索行集 集) const;

  // ---- walkers, canvases above the unit, search hooks ----
  float 移动速率 = 0;  // a walk's gait factor; members that walk with a gait reflect it
  // The creation kind 无 links the record and runs 创建附加, nothing more.
  void on_start() override;
  // The facing by the table's rule first, for the plants that turn in this step.
  void 行动_动画更新() override;
  void 行动_行走状态机();
  // The canvas above the unit (a number, a shield bar): it draws in the unit's order.
  virtual SortingGroup* 画布() const { return nullptr; }
  // After each search that ran: the counts of allies and the like.
  virtual void 行动_搜索附加() {}
  // 行动_搜索逐个 sees each candidate of a search before its test (the walking banana's
  // crush); a search of its own row that takes only live enemies offers only those.
  // A melee plant's strike at its target: the attack timer restarted at 重置间隔, then,
  // with a target, one clip of 音效 and a plain hit of 攻击_伤害值 × 属性修正_伤害值.
  // The target struck, or null without one.
  Data_单位主属性* 打击目标(float 重置间隔, const ClipList& 音效, 伤害三元组 类型);
};

}  // namespace lb
