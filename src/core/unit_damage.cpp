// The record's damage and armour-damage receivers.
#include <cmath>
#include <string>
#include <vector>

#include "core/battle_link.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/world.h"

namespace lb {

namespace {

using AT = 伤害_攻击类型;
using PA = 伤害_属性类型;
using AM = 伤害_弹药类型;

// Protector chains are editor data and may loop; a hit passed along this many times is dropped.
constexpr int k最大转发次数 = 8;
int g伤害转发深度 = 0;

// Whether the attacker is a shot whose record doubles the resistance sequence. Read by
// field name from whichever component carries it (the shot's record), so the core
// needs no header of the projectile layer.
// Which field of a type it is is found once per type.
const FieldInfo* 双倍抗性字段(const TypeInfo& t) {
  static std::vector<const FieldInfo*> found;  // by type index
  static std::vector<bool> known;
  if (t.index >= known.size()) {
    // Room for every type at the first sighting (all are registered before a battle), so
    // later types met mid-battle find their place made.
    const size_t n = std::max(t.index + 1, TypeRegistry::all().size());
    known.resize(n, false);
    found.resize(n, nullptr);
  }
  if (!known[t.index]) {
    known[t.index] = true;
    static const std::string name = "特性_双倍抗性";  // past the short-string size: made once
    found[t.index] = t.field(name);
  }
  return found[t.index];
}

bool 双倍抗性(const Object* x) {
  if (!x) return false;
  for (auto& c : x->components())
    if (auto* f = 双倍抗性字段(c->type_info())) return value_as<bool>(f->get(*c));
  return false;
}

bool 近战(AM am) { return am == AM::啃食近战 || am == AM::常规近战; }

}  // namespace

void Data_单位主属性::事件响应_伤害(float d, 伤害_攻击类型 at, 伤害_属性类型 pa, 伤害_弹药类型 am, bool pierce,
                                       ObjectRef 攻击者) {
  // An empty or destroyed attacker is nobody: never from behind, no record to read.
  Object* X = 攻击者.get();
  const Data_单位主属性* 攻击者记录 = X ? X->get<Data_单位主属性>() : nullptr;
  const bool 友方攻击 = 攻击者记录 && 攻击者记录->判断_阵营 == 判断_阵营;

  Data_单位主属性* 替身 = 替受伤害.get();
  if (!替身) 替身 = 替受伤害_判定点.get();

  if (替身) {
    if (g伤害转发深度 < k最大转发次数) {
      ++g伤害转发深度;
      输出::输出_伤害(X, &替身->object(), d, at, pa, am, pierce);
      --g伤害转发深度;
    }
  } else if (!特征_无敌 && !状态_免疫伤害) {
    const int n = 双倍抗性(X) ? 2 : 1;
    float f = d * (属性修正_受到伤害 * 状态_伤害抗性);

    // The cosmic nut spends a charge to swallow one heavy hit that is not a bite.
    if (标签 == "宇宙坚果" && 宇宙能量_当前值 >= 1 && am != AM::啃食近战 && f >= 1000 && 状态_宇宙坚果BUFF <= 0) {
      宇宙能量_当前值 -= 1;
      状态_宇宙坚果BUFF = 2;
      f = 0;
    }
    if (标签 == "燃爆椰子树" && 攻击者记录 && 攻击者记录->种族_燃爆 && 友方攻击) f = 0;

    bool 背后 = false;
    if (X) {
      const float sx = transform().position().x, ax = X->transform().position().x;
      背后 = (判断_当前方向 > 0 && ax <= sx) || (判断_当前方向 < 0 && ax >= sx);
    }
    // Lobbed shots and area damage come from above and always meet front-only armour.
    const bool 防具背后 = 防具_特性_仅前端保护 && 背后 &&
                          (近战(am) || am == AM::直线弹药 || am == AM::特殊弹药);

    bool 伤及本体 = true;
    if (防具_当前值 > 0 && !防具_名称.empty() && !pierce && !防具背后) {
      for (int i = 0; i < n; ++i) {
        switch (at) {
          case AT::切割: f *= 防具_修正_切割抗性 * 状态_切割抗性; break;
          case AT::刺穿: f *= 防具_修正_穿刺抗性 * 状态_穿刺抗性; break;
          case AT::钝伤: f *= 防具_修正_钝击抗性 * 状态_钝击抗性; break;
          case AT::爆炸: f *= 防具_修正_爆炸抗性 * 状态_爆炸抗性; break;
          case AT::元素: f *= 防具_修正_元素抗性; break;
        }
        switch (pa) {
          case PA::物理: f *= 防具_修正_物理抗性 * 状态_物理抗性 * 状态_防具物理抗性; break;
          case PA::毒液: f *= 状态_毒液抗性; break;
          case PA::魔法: f *= 状态_魔法抗性; break;
          case PA::火焰: f *= 防具_修正_火焰抗性 * 状态_火焰抗性; break;
          default: break;
        }
      }
      if (特性_不受友方伤害 && 友方攻击) f = 0;
      if (f <= 防具_当前值) {
        防具_当前值 -= f;
        伤及本体 = false;
      } else {
        const float rest = f - 防具_当前值;
        防具_当前值 = 0;
        if (防具_特性_吸收多余伤害) 伤及本体 = false;
        else f = rest;  // already armour-scaled; the body factors apply again
      }
    }

    if (伤及本体 && f > 0) {
      for (int i = 0; i < n; ++i) {
        if (pa == PA::物理 && !背后) f *= 属性修正_正面物理抗性;
        switch (at) {
          case AT::切割: f *= 属性修正_切割抗性 * 状态_切割抗性; break;
          case AT::刺穿: f *= 属性修正_穿刺抗性 * 状态_穿刺抗性; break;
          case AT::钝伤: f *= 属性修正_钝击抗性 * 状态_钝击抗性; break;
          case AT::爆炸: f *= 属性修正_爆炸抗性 * 状态_爆炸抗性; break;
          case AT::元素: f *= 属性修正_元素抗性; break;
        }
        if (pa == PA::魔法) f *= 状态_魔法抗性;
        else if (pa == PA::毒液) f *= 属性修正_毒液抗性 * 状态_毒液抗性;
        if (近战(am)) f *= 属性修正_近战抗性;
        if (pa == PA::物理) f *= 属性修正_物理抗性 * 状态_物理抗性;
        else if (pa == PA::火焰) f *= 属性修正_火焰抗性 * 状态_火焰抗性;
      }
      if (特性_不受友方伤害 && 友方攻击) f = 0;
      生命值_当前值 -= f;
    }

    // A kill by eating counts toward the locked tyrant-banana cards of the other camp.
    if (生命值_当前值 <= 生命值_临界值 && am == AM::啃食近战 && !判断_已死亡) {
      判断_已死亡 = true;
      战斗接口& ui = 战斗接口::当前();
      if (ui.存在()) {
        for (const 卡槽视图& card : ui.卡牌框集(判断_阵营 == 1 ? 2 : 1)) {
          if (!card.资源_单位 || !card.无法使用 || !*card.无法使用 || !card.资源_初始价格) continue;
          const auto* proto = card.资源_单位->prototype<Data_单位主属性>();
          if (!proto || proto->标签 != "霸王蕉") continue;
          *card.资源_初始价格 += 1;
          if (*card.资源_初始价格 >= 20) {
            *card.资源_初始价格 = 300;
            if (card.资源_图像 && card.资源_图像2) *card.资源_图像 = *card.资源_图像2;
            *card.无法使用 = false;
          }
        }
      }
    }

    if (生命值_当前值 < 1 && 生命值_临界值 >= 1 && 状态_法老王BUFF > 0) 生命值_当前值 = 1;
  }

  挑战_病毒性扩散();
}

// Challenge "病毒性扩散": a dying zombie splits into two lesser zombies near the grid.
void Data_单位主属性::挑战_病毒性扩散() {
  战斗接口& ui = 战斗接口::当前();
  if (!ui.存在() || ui.挑战关卡标签() != "病毒性扩散") return;
  if (判断_阵营 != 2 || 标签 == "普通小鬼" || 生命值_当前值 > 生命值_临界值) return;

  World& w = world();
  const Vec3 p = transform().position();
  std::vector<Object*> cells;
  for (Object* c : w.find_all_with_tag("地图格子"))
    if (std::fabs(c->transform().position().y - p.y) <= 4) cells.push_back(c);

  if (!cells.empty() && w.has_content()) {
    const std::string name = 标签 == "普通僵尸" ? "Obj_普通小鬼" : "Obj_普通僵尸";
    for (int i = 0; i < 2; ++i) {
      Object* cell = cells[w.random().range(0, static_cast<int>(cells.size()))];
      Vec3 at(p.x - 0.1f * 判断_前进方向, cell->transform().position().y - 1, 0);
      Object* u = w.instantiate(name, at);
      if (!u) continue;
      w.instantiate("Tx_特效_根除者召唤", u->transform().position());
      if (auto* d = u->get<Data_单位主属性>()) {
        d->设置阵营(判断_阵营);
        d->判断_前进方向 = 判断_前进方向;
      }
    }
  }
  w.destroy(&object());
}

void Data_单位主属性::事件响应_防具伤害(float d, 伤害_攻击类型 at, 伤害_属性类型 pa, 伤害_弹药类型 /*am*/,
                                           ObjectRef 攻击者) {
  if (特征_无敌 || 状态_免疫伤害) return;
  Object* X = 攻击者.get();
  const Data_单位主属性* 攻击者记录 = X ? X->get<Data_单位主属性>() : nullptr;
  const int n = 双倍抗性(X) ? 2 : 1;
  float f = d * (属性修正_受到伤害 * 状态_伤害抗性);
  for (int i = 0; i < n; ++i) {
    switch (at) {
      case AT::切割: f *= 防具_修正_切割抗性; break;
      case AT::刺穿: f *= 防具_修正_穿刺抗性; break;
      case AT::钝伤: f *= 防具_修正_钝击抗性 * 状态_钝击抗性; break;
      case AT::爆炸: f *= 防具_修正_爆炸抗性 * 状态_爆炸抗性; break;
      case AT::元素: f *= 防具_修正_元素抗性; break;
    }
    switch (pa) {
      case PA::物理: f *= 防具_修正_物理抗性 * 状态_物理抗性 * 状态_防具物理抗性; break;
      case PA::毒液: f *= 状态_毒液抗性; break;
      case PA::魔法: f *= 状态_魔法抗性; break;
      case PA::火焰: f *= 状态_火焰抗性; break;
      default: break;
    }
  }
  if (特性_不受友方伤害 && 攻击者记录 && 攻击者记录->判断_阵营 == 判断_阵营) f = 0;
  // No floor: armour damage on a unit without armour takes it below 0.
  防具_当前值 -= f;
}

}  // namespace lb
