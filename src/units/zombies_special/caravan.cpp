#include "units/zombies_special/caravan.h"

#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_大篷车僵尸ai)

void AI_大篷车僵尸ai::reflect(TypeBuilder& b) {
  using Z = AI_大篷车僵尸ai;
  // A vehicle: no limbs, no bite or fall sounds, no gait.
  反射_僵尸字段(
      b,
      [](TypeBuilder& t) {
        t.field("掉落物_碎片1", &Z::掉落物_碎片1).field("掉落物_碎片2", &Z::掉落物_碎片2).field("掉落物_碎片3", &Z::掉落物_碎片3);
      },
      [](TypeBuilder& t) {
        t.field("音效_死亡", &Z::音效_死亡)
            .field("音效_碾碎", &Z::音效_碾碎)
            .field("音效_爆胎", &Z::音效_爆胎)
            .field("音效_铁桶", &Z::音效_铁桶);
      },
      {.移动速率 = false, .肢体 = false, .啃食音效 = false, .倒地音效 = false});
  反射_防具受击(b);
}

const 僵尸设置& AI_大篷车僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    using K = 僵尸状态类;
    僵尸设置 z = 特殊僵尸设置(步态表::无, 0, 0);
    z.肢体 = 肢体形式::无;
    // It rolls over what lies flat on the ground too.
    z.骨架.可攻击碰撞类型 = 常规可攻击碰撞类型 | 碰撞类型位(单位_碰撞类型::伏地);
    // The crush: the bite's product in every frame, a blunt melee blow with the hurt flash.
    z.啃食攻击类型 = 伤害_攻击类型::钝伤;
    z.啃食弹药类型 = 伤害_弹药类型::常规近战;
    z.啃食受伤闪烁 = true;
    // The body is all metal: no armour to wear through first.
    z.受击不论防具 = true;
    z.状态表 = {僵尸设置::状态("stand", K::站立), 僵尸设置::状态("walk", K::行走),
                僵尸设置::状态("walk_death", K::行走), 僵尸设置::状态("death", K::死亡)};
    // The burst and the stop after it keep the pace of a stand.
    for (const char* n : {"bt", "stand_bt"}) {
      僵尸状态 r = 僵尸设置::自有状态(n, 时间缩放规则::站立);
      z.状态表.push_back(r);
    }
    return z;
  }();
  return s;
}

// ---- looks, burning out and death ----

void AI_大篷车僵尸ai::外观(int k) { 切换槽位({{"车身", k, std::nullopt}, {"车顶", k, std::nullopt}}); }

void AI_大篷车僵尸ai::燃烧() {
  if (Data_单位主属性* d = 记录()) d->生命值_当前值 -= 燃烧速度 * 游戏帧时间();
}

void AI_大篷车僵尸ai::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  int& n = d->生命值_临界状态;
  const float M = d->生命值_上限值;
  const float H = d->生命值_当前值;
  // The looks follow the HP both ways while it lives: a repair shows the body whole again.
  if (n >= 1 && n <= 3 && H > 外观上 * M) {
    外观(0);
    n = 0;
  }
  if (n != 1 && n <= 3 && H > 外观中 * M && H <= 外观上 * M) {
    外观(1);
    n = 1;
  }
  if (n != 2 && n <= 3 && H > 外观下 * M && H <= 外观中 * M) {
    外观(2);
    n = 2;
  }
  // At most one burn a frame, burning out or stopped on a burst tyre.
  if (n <= 3 && H <= 外观下 * M) {
    if (n != 3) 外观(2);
    n = 3;
    燃烧();
  } else if (d->状态机_状态 == "stand_bt") {
    燃烧();
  }
  if (d->生命值_当前值 <= 0) {
    // Set again in every frame, so nothing can leave "death".
    d->状态机_状态 = "death";
    if (n != 4) {
      播放音效(音效_死亡);
      if (!d->无尽创建) {
        const 碎片值 x = 碎片值::区间(-1.5f, 1.5f), 高 = 碎片值::区间(1.0f, 2.0f);
        单位掉落碎片(*this, {{&掉落物_碎片1, x, 高}, {&掉落物_碎片2, x, 高}, {&掉落物_碎片3, x, 高}});
      }
      n = 4;
    }
  }
}

// ---- driving and crushing ----

void AI_大篷车僵尸ai::状态_行走(const 僵尸状态& s) {
  Data_单位主属性* d = 记录();
  const bool 燃烧中 = s.名 == "walk_death";
  // The drive follows the look: burning out below a quarter, back to "walk" once repaired.
  if (!燃烧中 && d->生命值_临界状态 >= 3) {
    d->状态机_状态 = "walk_death";
    return;
  }
  if (燃烧中 && d->生命值_临界状态 <= 2) {
    d->状态机_状态 = "walk";
    return;
  }
  if (d->特征_无法移动 || (d->特征_无法攻击 && d->判断_当前目标)) {
    d->状态机_状态 = "stand";
    return;
  }
  Data_单位主属性* t = d->判断_当前目标.get();
  if (!t) {
    沿行移动(1);  // no gait: it rolls at its full speed
    return;
  }
  if (!判断_目标判断(t)) {
    d->判断_当前目标 = nullptr;
    return;
  }
  if (燃烧中 && t->特性_扎破轮胎 && !d->状态_无法移动) {
    爆胎(*t);
    return;
  }
  行动_啃食(1);
}

void AI_大篷车僵尸ai::爆胎(Data_单位主属性& t) {
  Data_单位主属性* d = 记录();
  输出::输出_状态(&t.object(), "受伤", 0.1f);
  // The spikes answer this hit with "bt" while its tyres still count as whole.
  输出::输出_伤害(&object(), &t.object(), d->攻击_伤害值 * d->属性修正_伤害值, 伤害_攻击类型::钝伤, 伤害_属性类型::物理,
                  伤害_弹药类型::常规近战, false);
  播放音效(音效_爆胎);
  d->生命值_当前值 -= 爆胎损失;
  d->状态_无法移动 = true;
}

// ---- animation and events ----

void AI_大篷车僵尸ai::行动_动画更新() {
  Data_单位主属性* d = 记录();
  const bool 新爆胎 = d && d->状态机_状态 == "bt" && 状态机_当前动画 != "bt";
  AI_特殊僵尸行为::行动_动画更新();
  // Another unit wrote "bt": the tyre bursts as its clip starts, and it never drives again.
  if (新爆胎 && 状态机_当前动画 == "bt") {
    播放音效(音效_爆胎);
    d->状态_无法移动 = true;
  }
}

void AI_大篷车僵尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "DEATH") AI_单位行为::响应_事件响应(e);
  // A wreck keeps its death.
  else if (e.name == "BT_END" && d->状态机_状态 != "death") d->状态机_状态 = "stand_bt";
}

std::vector<动画要求> AI_大篷车僵尸ai::动画需求() const {
  std::vector<动画要求> out = AI_特殊僵尸行为::动画需求();
  for (动画要求& r : out)
    // No fall sound: the wreck sounds as its HP runs out.
    if (r.动画 == "death0") r.事件 = {"DEATH"};
  设动画要求(out, "bt0", {"BT_END"});
  return out;
}

}  // namespace lb
