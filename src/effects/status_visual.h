#pragma once
// Status visuals: an animation that follows one unit while one of its status timers
// runs and removes itself once the timer has run out or the unit is gone. Every member
// is the one pattern TX_状态特效 over its row of the member table (the timer it follows
// and how far above the row's draw order it draws). Creators make one only while the
// unit's timer is 0 or less, so a unit shows one visual per running status.
//
// Also here: the one-shot animation effect, which plays once and goes on its "DEATH"
// event, and the fading glow, which fades out over 2 s of game time.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "effects/effect_armature.h"
#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class Data_单位主属性;
class SpriteRenderer;
class World;

// A member's row: the record's timer it follows and its draw offset.
struct 状态特效设置 {
  float Data_单位主属性::*计时 = nullptr;
  int 层偏移 = 1000;
};

class TX_状态特效 : public 骨架特效 {
 public:
  Ref<Data_单位主属性> Data_主属性;  // the unit followed
  float 高度 = 0;                    // above the unit's own height 判断_高度

  static void reflect(TypeBuilder& b);
  virtual const 状态特效设置& 设置() const = 0;

  void on_start() override;
  void on_frame() override;
  // Draw order, then gone once the unit or its timer is, else onto the unit.
  void 行动_跟随();
  // The creator's message: whom to follow (the unit's object) and how high.
  void 设置跟随(ObjectRef 单位, float 高度);
  // The followed timer of the unit, or null without a unit.
  const float* 计时() const;
};

// The members: class, timer followed, draw offset.
#define LB_状态特效成员表(X)                        \
  X(TX_Z护盾Buff, 状态_Z护盾, 1000)                 \
  X(TX_伤残Buff, 状态_伤残, 1000)                   \
  X(TX_公主向日葵Buff, 状态_公主向日葵状态时间, 1000) \
  X(TX_冻结Buff, 状态_冻结, 10)                     \
  X(TX_国王菇Buff, 状态_国王菇BUFF, 1000)           \
  X(TX_天使棉Buff, 状态_天使棉BUFF, 1000)           \
  X(TX_小弟芽Buff, 状态_小弟芽BUFF, 1000)           \
  X(TX_幽灵辣椒攻击Buff, 状态_幽灵辣椒攻击, 1000)   \
  X(TX_恶魔坚果墙诅咒Buff, 状态_恶魔坚果墙诅咒, 1000) \
  X(TX_毒樟木Buff, 状态_毒樟木毒素, 1000)           \
  X(TX_毒爆菇Buff, 状态_毒爆菇BUFF, 1000)           \
  X(TX_毒蝎草Buff, 状态_毒蝎草毒素, 1000)           \
  X(TX_油糊地衣油糊Buff, 状态_油糊地衣油糊, 1000)   \
  X(TX_法老王Buff, 状态_法老王BUFF, 1000)           \
  X(TX_狙击豌豆瞄准标志, 状态_狙击豌豆瞄准标志, 1000) \
  X(TX_美人樱Buff, 状态_美人樱BUFF, 1000)           \
  X(TX_美须藤Buff, 状态_美须藤守护, 1000)           \
  X(TX_荆棘剑龙Buff, 状态_荆棘剑龙BUFF, 1000)       \
  X(TX_蝴蝶兰Buff, 状态_蝴蝶兰加速, 1000)           \
  X(TX_钢地刺Buff, 状态_钢地刺BUFF, 1000)           \
  X(TX_魔法柠檬Buff, 状态_魔法柠檬BUFF, 1000)       \
  X(TX_黑暗骑士守护Buff, 状态_黑暗骑士守护, 1000)

#define LB_声明状态特效(类, 计时字段, 偏移)                              \
  class 类 : public TX_状态特效 {                                      \
    LB_COMPONENT(类)                                                   \
   public:                                                             \
    static void reflect(TypeBuilder& b) { TX_状态特效::reflect(b); }   \
    const 状态特效设置& 设置() const override;                         \
  };
LB_状态特效成员表(LB_声明状态特效)
#undef LB_声明状态特效

// The usual height of a visual over a unit: its height times its size.
float 状态特效_头顶高度(const Data_单位主属性& 单位);

// A status with its visual: the visual is made from the template (where the template
// puts it) only while the unit's timer for the status is 0 or less, told whom it
// follows and how high, and then the status is sent. An empty template sends the
// status alone. Returns the visual, when one was made.
Object* 状态特效_附加(World& w, const TemplateRef& 模板, Data_单位主属性& 单位, std::string_view 状态, float 时间,
                     float 高度);
// The same for a field-only status, one no message carries (the beard vine's guard): the
// visual while the timer is 0 or less, then the timer written directly.
Object* 状态特效_附加(World& w, const TemplateRef& 模板, Data_单位主属性& 单位, float Data_单位主属性::*计时,
                     float 时间, float 高度);
// Only the visual, without the status: made where its template puts it, told whom it
// follows and how high (without a height, the height its template gives).
Object* 状态特效_创建(World& w, const TemplateRef& 模板, Data_单位主属性& 单位,
                     std::optional<float> 高度 = std::nullopt);

// Plays its clip once where it was made; its "DEATH" event removes it.
class TX_动画特效 : public 骨架特效 {
  LB_COMPONENT(TX_动画特效)
 public:
  static void reflect(TypeBuilder& b);
  void on_start() override;
  void on_frame() override;
  std::vector<所需片段> 所需动画() const override { return {{动画, {"DEATH"}}}; }
};

// Fades from full to nothing over 2 s of game time, holding while the game is paused.
class TX_毁灭菇光芒 : public Component {
  LB_COMPONENT(TX_毁灭菇光芒)
 public:
  Ref<SpriteRenderer> Data;
  float 透明度 = 1;
  static void reflect(TypeBuilder& b);
  void on_frame() override;
};

}  // namespace lb
