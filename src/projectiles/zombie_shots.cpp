#include "projectiles/zombie_shots.h"

#include <cmath>

#include "core/camera_manager.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "platform/armature.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

LB_REGISTER(BAI_根除者枪炮子弹ai)
LB_REGISTER(BAI_根除者导弹ai)
LB_REGISTER(BAI_深海巨尸子弹ai)
LB_REGISTER(BAI_Z科技压制者机器人子弹ai)

namespace {

using A = 伤害_攻击类型;
using P = 伤害_属性类型;
constexpr 伤害_弹药类型 直线 = 伤害_弹药类型::直线弹药;

}  // namespace

LB_直线子弹设置(BAI_根除者枪炮子弹ai, .死亡时间缩放 = 1, .碰撞集 = 碰撞集_地上, .三元组 = {A::元素, P::能量, 直线})
LB_直线子弹设置(BAI_根除者导弹ai, .飞行动画 = "dd_stand", .死亡动画 = "dd_death", .死亡时间缩放 = 1,
            .碰撞集 = 碰撞集_地上, .三元组 = {A::爆炸, P::物理, 直线}, .解冻 = 解冻规则::命中前, .命中音效 = false)
LB_直线子弹设置(BAI_深海巨尸子弹ai, .死亡时间缩放 = 1, .死亡旋转 = false, .碰撞集 = 碰撞集_地面,
            .三元组 = {A::钝伤, P::物理, 直线}, .花费 = 花费规则::从不, .防具 = 防具规则::前端或局部,
            .防具穿透 = false, .命中音效 = false)
LB_直线子弹设置(BAI_Z科技压制者机器人子弹ai, .死亡时间缩放 = 1.25f, .死亡旋转 = false, .三元组 = {A::刺穿, P::物理, 直线},
            .阻挡 = 阻挡规则::弹开, .弹开动画 = "zd_tk")

// ---- aim ----

float 子弹_到达高度速度(float 高度, float 目标高度, float 距离, float 速度) {
  // A shot with no way to go, or no speed to go it, has no time to change height in.
  if (!(距离 > 0.00001f) || !(速度 > 0)) return 0;
  return -(高度 - 目标高度) / (距离 / 速度);
}

void 子弹_瞄准(Data_子弹主属性& S, Vec2 起点, Vec2 目标点, float 目标高度) {
  S.移动_方向 = direction(起点, 目标点);
  S.移动_高度速度 = 子弹_到达高度速度(S.判断_高度, 目标高度, (目标点 - 起点).length(), S.移动_移动速度);
}

// ---- height window ----

bool 高度子弹::判断_目标判断(Data_单位主属性* d) {
  const Data_子弹主属性* S = 记录();
  if (!S || !子弹_目标判断(*S, d, 设置().碰撞集)) return false;
  return 子弹_在高度窗口(S->判断_高度, *d, 高度余量());
}

void 高度子弹::行动_移动(float 步长) {
  BAI_直线子弹::行动_移动(步长);
  Data_子弹主属性* S = 记录();
  S->判断_高度 += S->移动_高度速度 * 步长 * 游戏速度();
  if (S->判断_高度 <= 0) {
    // It hit the ground, and dies there.
    S->生命值_当前值 = 0;
    S->判断_高度 = 0;
  }
}

void BAI_根除者导弹ai::行动_死亡开始() {
  播放命中音效();
  Mannger_镜头管理器::震动当前(0.05f);
  BAI_直线子弹::行动_死亡开始();
}

// ---- deep-sea wave ----

void BAI_深海巨尸子弹ai::行动_移动(float 步长) {
  // Where the water ends, so does the wave; this runs before the step's contacts.
  if (!判断_水路(world(), transform().position().xy())) {
    记录()->生命值_当前值 = 0;
    return;
  }
  BAI_直线子弹::行动_移动(步长);
}

void BAI_深海巨尸子弹ai::行动_命中后(Data_单位主属性& U) {
  if (U.特性_跨越阻挡) 记录()->生命值_当前值 = 0;
}

}  // namespace lb
