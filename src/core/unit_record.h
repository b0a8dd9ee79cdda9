#pragma once
// The unit record every unit of either camp carries: what other units, shots, effects
// and the battlefield read or change about a unit. Its receivers apply the damage,
// armour-damage and status messages; its steps run poison, knock-back, the status
// pass that rebuilds every modifier, the colour pass, drowning and the destroy hook.
#include <cstdint>
#include <string>
#include <vector>

#include "core/output.h"
#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class Armature;

class Data_单位主属性 : public Component {
  LB_COMPONENT(Data_单位主属性)
 public:
  // ---- identity, links and state ----
  Ref<Armature> Data_Arm;
  std::vector<Ref<Data_单位主属性>> 承载单位;
  std::string 状态机_状态;
  Ref<Data_单位主属性> 替受伤害;
  Ref<Data_单位主属性> 替受伤害_判定点;
  bool 无尽创建 = false;
  bool 铲除 = false;
  Vec2 初始位置{0, 0};
  ResName 标签;  // the kind's name: shared with the template, never copied as text
  std::string 种族;
  bool 绿卡 = true;

  // ---- race flags ----
  bool 种族_火属性 = false;
  bool 种族_豌豆 = false;
  bool 种族_向日葵 = false;
  bool 种族_荆棘 = false;
  bool 种族_蘑菇 = false;
  bool 种族_迅猛萝 = false;
  bool 种族_种子 = false;
  bool 种族_骑士 = false;
  bool 种族_花朵 = false;
  bool 种族_动物 = false;
  bool 种族_魔法 = false;
  bool 种族_燃爆 = false;

  // ---- HP, energy and armour ----
  float 生命值_上限值 = 0;
  float 生命值_当前值 = 0;
  float 生命值_临界值 = 0;
  int 生命值_临界状态 = 0;
  int 宇宙能量_上限值 = 0;
  int 宇宙能量_当前值 = 0;
  std::string 防具_名称;
  float 防具_上限值 = 0;
  float 防具_当前值 = 0;
  int 防具_临界状态 = 0;
  float 防具_修正_穿刺抗性 = 1;
  float 防具_修正_钝击抗性 = 1;
  float 防具_修正_爆炸抗性 = 1;
  float 防具_修正_切割抗性 = 1;
  float 防具_修正_物理抗性 = 1;
  float 防具_修正_元素抗性 = 1;
  float 防具_修正_火焰抗性 = 1;
  bool 防具_特性_穿透抵挡 = false;
  bool 防具_特性_免疫冰冻 = false;
  bool 防具_特性_仅局部保护 = false;
  bool 防具_特性_仅前端保护 = false;
  bool 防具_特性_金属 = false;
  bool 防具_特性_吸收多余伤害 = false;

  // ---- movement and attack ----
  float 移动_移动速度 = 0;
  float 击退_击退方向 = 0;
  float 击退_击退距离 = 0;
  float 攻击_范围 = 0;
  float 攻击_伤害值 = 0;
  float 攻击_初始伤害值 = 0;
  float 攻击_间隔 = 0;
  float 攻击_间隔上限 = 0;

  // ---- judgements ----
  Ref<Data_单位主属性> 判断_当前目标;
  float 判断_前进方向 = 0;
  float 判断_当前方向 = 0;
  // The camp (1 the plants, 2 the zombies): set through 设置阵营, which moves the unit's
  // row entries to the lists of its new camp.
  Guarded<int, Data_单位主属性> 判断_阵营;
  int 判断_行 = 0;
  int 判断_体型 = 1;
  bool 判断_已死亡 = false;
  float 判断_高度 = 0;
  float 判断_身高 = 0;
  float 判断_厚度 = 0;
  bool 判断_障碍物 = false;
  bool 判断_占据格子 = false;
  bool 判断_外层植物 = false;
  bool 判断_移动型单位 = false;
  bool 判断_在水中 = false;
  bool 判断_轮胎 = false;
  bool 判断_履带 = false;
  bool 判断_Boss = false;
  bool 判断_雄性 = true;
  bool 判断_雌性 = false;
  bool 判断_生物 = true;
  bool 判断_机械 = false;
  bool 判断_近战 = false;
  单位_碰撞类型 判断_碰撞类型 = 单位_碰撞类型::地面;

  // ---- planting ----
  bool 底座_水承载 = false;
  bool 种植判断_普通 = false;
  bool 种植判断_外壳 = false;
  bool 种植判断_底座 = false;
  bool 种植判断_咖啡豆 = false;
  bool 种植判断_宇宙豆 = false;
  bool 种植判断_不能种植在水承载 = false;

  // ---- modifiers (1 is neutral) ----
  float 属性修正_移动速度 = 1;
  float 属性修正_攻击速度 = 1;
  float 属性修正_全局速度 = 1;
  float 属性修正_伤害值 = 1;
  float 属性修正_尺寸 = 1;
  float 属性修正_Y碰撞体 = 1;
  float 属性修正_受到伤害 = 1;
  float 属性修正_穿刺抗性 = 1;
  float 属性修正_钝击抗性 = 1;
  float 属性修正_爆炸抗性 = 1;
  float 属性修正_切割抗性 = 1;
  float 属性修正_物理抗性 = 1;
  float 属性修正_近战抗性 = 1;
  float 属性修正_毒液抗性 = 1;
  float 属性修正_火焰抗性 = 1;
  float 属性修正_元素抗性 = 1;
  float 属性修正_正面物理抗性 = 1;

  // ---- features and traits ----
  bool 特征_无法移动 = false;
  bool 特征_无法攻击 = false;
  bool 特征_无敌 = false;
  bool 特性_天生可下水 = false;
  bool 特性_可下水 = false;
  bool 特性_非实体单位 = false;
  bool 特性_可被大蒜换行 = false;
  bool 特性_使用咖啡豆 = false;
  bool 特性_穿透抵挡 = false;
  bool 特性_跨越阻挡 = false;
  bool 特性_无法被单位检测 = false;
  bool 特性_无法被子弹检测 = false;
  bool 特性_子弹穿透 = false;
  bool 特性_免疫冰冻 = false;
  bool 特性_免疫黏糊 = false;
  bool 特性_免疫食物中毒 = false;
  bool 特性_免疫碾压秒杀 = false;
  bool 特性_免疫负面效果 = false;
  bool 特性_投掷阻挡 = false;
  bool 特性_扎破轮胎 = false;
  bool 特性_金属 = false;
  bool 特性_金属绑定物 = false;
  bool 特性_点燃豌豆 = false;
  bool 特性_不能被铲掉 = false;
  bool 特性_不受友方伤害 = false;

  // ---- colours ----
  float 颜色_透明度 = 1;
  Color 颜色_当前颜色{1, 1, 1, 1};
  Color 颜色_显示颜色{1, 1, 1, 1};

  // ---- status resistances (rebuilt each frame) and persistent speed bases ----
  float 状态_伤害抗性 = 1;
  float 状态_爆炸抗性 = 1;
  float 状态_火焰抗性 = 1;
  float 状态_物理抗性 = 1;
  float 状态_魔法抗性 = 1;
  float 状态_穿刺抗性 = 1;
  float 状态_切割抗性 = 1;
  float 状态_钝击抗性 = 1;
  float 状态_毒液抗性 = 1;
  float 状态_防具物理抗性 = 1;
  float 状态_移动动画 = 1;
  float 状态_攻击动画 = 1;

  // ---- persistent status flags and values ----
  bool 状态_免疫伤害 = false;
  bool 状态_无法移动 = false;
  bool 状态_无法攻击 = false;
  int 状态_蛇草头 = 1;
  bool 状态_免疫碾压秒杀 = false;
  float 状态_透明度 = 1;
  bool 状态_中毒 = false;

  // ---- status timers, markers and stack levels (active while above 0) ----
  // The status pass reads this block as one with the six floats after it: it keeps the pass's
  // order, and a timer the pass reads goes inside it in turn (unit_status.cpp checks it).
  float 状态_钢地刺BUFF = 0;
  float 状态_大蒜晕眩 = 0;
  float 状态_幽灵辣椒攻击 = 0;
  float 状态_电磁 = 0;
  float 状态_小弟芽BUFF = 0;
  float 状态_法老王BUFF = 0;
  float 状态_蝴蝶兰加速 = 0;
  float 状态_豌豆田BUFF = 0;
  float 状态_荆棘魔地刺休眠 = 0;
  float 状态_野虎草BUFF = 0;
  float 状态_美人樱BUFF = 0;
  float 状态_闹鬼幽灵 = 0;
  float 状态_双子向日葵BUFF = 0;
  float 状态_橄榄球巨尸狂暴 = 0;
  float 状态_Z科技兴奋剂 = 0;
  float 状态_史莱姆点燃 = 0;
  float 状态_嘈杂石榴BUFF = 0;
  float 状态_恶魔坚果墙诅咒 = 0;
  float 状态_魔法柠檬BUFF = 0;
  float 状态_油糊地衣油糊 = 0;
  float 状态_伤残 = 0;
  float 状态_荆棘剑龙BUFF = 0;
  float 状态_美须藤守护 = 0;
  float 状态_黏糊 = 0;
  float 状态_Z射线 = 0;
  float 状态_沙子 = 0;
  float 状态_全息花圈 = 0;
  float 状态_鲜血花圈 = 0;
  float 状态_忍者隐身 = 0;
  float 状态_蒲公英花粉 = 0;
  float 状态_眩晕 = 0;
  float 状态_超新星晕眩 = 0;
  float 状态_潜行 = 0;
  float 状态_贪食茄贡品 = 0;
  float 状态_狙击豌豆瞄准标志 = 0;
  float 状态_黑暗骑士守护 = 0;
  float 状态_天使棉BUFF = 0;
  float 状态_豌豆教父BUFF = 0;
  float 状态_魅惑 = 0;
  float 状态_胡萝卜角龙防御 = 0;
  float 状态_周刊僵尸狂暴 = 0;
  float 状态_Z护盾 = 0;
  float 状态_骑士狂暴 = 0;
  float 状态_吃了宅宅萝卜 = 0;
  float 状态_国王菇BUFF = 0;
  float 状态_沉默苹果沉默 = 0;
  float 状态_宇宙坚果BUFF = 0;
  float 状态_毒蝎草毒素 = 0;
  float 状态_榴莲毒素 = 0;
  float 状态_毒樟木毒素 = 0;
  float 状态_毒爆菇BUFF = 0;
  float 状态_受伤 = 0;
  float 状态_冰冻 = 0;
  float 状态_冻结 = 0;
  float 状态_骑士向日葵BUFF = 0;
  float 状态_胡萝卜角龙BUFF = 0;
  float 状态_迅猛萝幼苗BUFF = 0;
  float 状态_迅猛萝猎手BUFF = 0;
  // Read by the pass apart: a level is cleared whenever its timer has run out.
  float 状态_公主向日葵状态 = 0;
  float 状态_公主向日葵状态时间 = 0;
  float 状态_魔法书叶状态 = 0;
  float 状态_魔法书叶状态时间 = 0;
  float 状态_大蒜 = 0;
  float 状态_被吞噬 = 0;

  static void reflect(TypeBuilder& b);
  // Every layer a unit's collider can be on: the default one a unit made without a template
  // starts on, waiting for its row, registered in it. A search for units needs no others.
  static const uint32_t 所在层;

  // ---- receivers (messages of 输出) ----
  void 事件响应_伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                      bool 穿透防具, ObjectRef 攻击者);
  void 事件响应_防具伤害(float 伤害值, 伤害_攻击类型 攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型 弹药类型,
                          ObjectRef 攻击者);
  void 事件响应_状态(std::string 状态, float 时间);
  // The receiver's work for a status found by number (what 输出_状态 calls).
  void 状态_接收(const 状态号& 状态, float 时间);

  // The field a status message name sets, or null for a name outside the vocabulary.
  float* 状态字段(std::string_view 名称);
  float* 状态字段(const 状态号& 状态);

  // ---- passes, called by the frame step ----
  void 定义_状态定义();
  // The same with the frame's game time as the frame step already has it.
  void 定义_状态定义于(float 游戏帧);
  void 定义_颜色定义();
  // Whether another unit is caught by this unit's toxin burst.
  bool 判断_目标判断_毒蝎草毒素爆炸(const Data_单位主属性* data) const;

  // ---- water-row areas ----
  // Water-row triggers report each area the unit's collider enters and leaves; the
  // unit is in water while it overlaps at least one, so crossing from one water row
  // into the next never reads as dry land in between.
  void 水域_进入();
  void 水域_离开();
  int 水域_数量() const { return 水域数_; }

  // The game manager's gathers mark each unit they take, so a unit that two row lists
  // hold is taken once without searching what was already taken.
  uint64_t 收集标记 = 0;

  // Changes the camp; a unit in rows has its entries moved between the manager's
  // per-camp lists, each to its place in the order of the whole row.
  void 设置阵营(int 阵营);
  // How many row entries the manager holds of this unit (kept by the manager), so a
  // camp change of a unit in no row touches no list.
  int 行登记数 = 0;

  // ---- engine steps ----
  void on_wake() override;
  void on_start() override;
  void on_frame() override;
  void on_late() override;
  void on_destroy() override;

 private:
  void 帧步骤();
  void 挑战_病毒性扩散();
  bool 毒素爆炸目标(const Data_单位主属性* d, float sx) const;
  float 游戏帧时间() const;
  // The water base this unit climbs onto at its start, or null.
  Data_单位主属性* 找底座();

  int 水域数_ = 0;
  // One-shot acts of the frame step: the step also runs at creation, so one object
  // may pass it twice before its destruction takes effect.
  bool 已替换_ = false;
  bool 已毒素爆炸_ = false;
  bool 已溺水_ = false;
  // The collider the status pass keeps at the unit's height, found once: an object's
  // components are only ever added after it, so its first collider stays its first. A
  // handle, so a record copied from another unit finds its own again.
  Ref<BoxCollider> 碰撞体_;
};

// Tells a status visual just created whom it follows and how far above the unit's own
// height it sits, by the message "设置跟随" (the unit's object, the height), so the
// record and the shots need no header of the visuals. An object without a receiver of
// it ignores it.
inline constexpr const char* 消息_设置跟随 = "设置跟随";
void 状态特效_设置跟随(Object* 特效, Data_单位主属性& 单位, float 高度);

}  // namespace lb
