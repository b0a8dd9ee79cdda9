#include "units/plants_ranged/special_shooters.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"

namespace lb {

LB_REGISTER(AI_冰花ai)
LB_REGISTER(AI_复制松果ai)
LB_REGISTER(AI_宇宙苹果ai)

namespace {

// Its own row, the row below, the row above: each unit once.
std::vector<Data_单位主属性*> 三行单位(int 行) {
  auto* m = Mannger_游戏管理器::get();
  if (!m) return {};
  return m->单位集_收集({行, 行 + 1, 行 - 1});
}

// Energy on three lights: the first lit from 1, the second from 2, the third from 3.
void 显示能量(Armature* arm, int 能量, const char* a, const char* b, const char* c) {
  if (!arm || 能量 < 0) return;
  arm->set_display_index(a, 能量 >= 1 ? 1 : 0);
  arm->set_display_index(b, 能量 >= 2 ? 1 : 0);
  arm->set_display_index(c, 能量 >= 3 ? 1 : 0);
}

}  // namespace

// ---- ice flower ----

// The pulse's period on the engine clock, its reach (× size) and the chill it gives.
constexpr double 冰花周期 = 1;
constexpr float 冰花范围 = 4;
constexpr float 冰花冰冻时间 = 5;

void AI_冰花ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("冰冻间隔", &AI_冰花ai::冰冻间隔);
}

void AI_冰花ai::on_start() {
  冰冻间隔 = world().time() + 冰花周期;
  AI_直线射手::on_start();
}

bool AI_冰花ai::判断_目标判断_范围(Data_单位主属性* u) {
  const Data_单位主属性* S = 记录();
  if (!S || !u || u == S || !(u->生命值_当前值 > 0)) return false;
  if (u->特性_免疫冰冻 || u->特性_无法被单位检测 || u->特性_非实体单位) return false;
  if (std::fabs(u->transform().position().x - transform().position().x) > 冰花范围 * S->属性修正_尺寸) return false;
  return std::abs(u->判断_行 - S->判断_行) <= 1;
}

void AI_冰花ai::行动_目标集判断() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  // On the engine clock: game speed and pause do not hold it back.
  if (world().time() > 冰冻间隔) {
    冰冻间隔 = world().time() + 冰花周期;
    for (Data_单位主属性* u : 三行单位(S->判断_行))
      if (判断_目标判断_范围(u) && !u->特性_免疫负面效果) 输出::输出_状态(&u->object(), "冰冻", 冰花冰冻时间);
  }
  AI_直线射手::行动_目标集判断();
}

// ---- copy pine cone ----

constexpr float 松果变形范围 = 4;  // × size

void AI_复制松果ai::reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }

const 直线射手设置& AI_复制松果ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t;
    t.射击.front().子弹.front().速度 = 18;
    t.射击.front().子弹.front().高度 = 2.1f;
    t.状态事件 = {{"ATTACK_END", "stand"}, {"REDY_END", "stand"}};
    return t;
  }();
  return s;
}

const 单位行为设置& AI_复制松果ai::设置() const {
  static const 单位行为设置 s = [] {
    单位行为设置 t = 单位行为设置::射手();
    t.时间缩放.push_back({"redy", 时间缩放规则::站立});
    return t;
  }();
  return s;
}

std::string AI_复制松果ai::初始状态() {
  const Data_单位主属性* d = 记录();
  return d && d->无尽创建 ? "stand" : "redy";
}

void AI_复制松果ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "REDY") 行动_变形();
  else AI_直线射手::响应_事件响应(e);
}

bool AI_复制松果ai::判断_目标判断_变形(Data_单位主属性* u) {
  const Data_单位主属性* S = 记录();
  if (!S || !u || !(u->生命值_当前值 > 0) || u->判断_阵营 != S->判断_阵营) return false;
  if (!u->种植判断_普通 || u->移动_移动速度 != 0 || u->标签 == "复制松果" || u->特性_无法被单位检测) return false;
  return 距离(u) <= 松果变形范围 * S->属性修正_尺寸;
}

void AI_复制松果ai::行动_变形() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  播放音效(音效_攻击);
  for (Data_单位主属性* u : 三行单位(S->判断_行)) {
    if (!判断_目标判断_变形(u)) continue;
    Object* o = world().instantiate("Obj_复制松果", u->transform().position());
    if (auto* d = o ? o->get<Data_单位主属性>() : nullptr) {
      d->判断_阵营 = S->判断_阵营;
      d->判断_前进方向 = S->判断_前进方向;
    }
    // Destroyed as any fallen unit is: its destroy hook runs at the frame's end.
    u->生命值_当前值 = 0;
    world().destroy(&u->object());
  }
}

// ---- cosmic apple ----

void AI_宇宙苹果ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("物体_子弹2", &AI_宇宙苹果ai::物体_子弹2);
}

const 直线射手设置& AI_宇宙苹果ai::射手设置() const {
  static const 直线射手设置 s = [] {
    直线射手设置 t;
    子弹设置& 普通 = t.射击.front().子弹.front();
    普通.速度 = 15;
    普通.伤害形式 = 子弹伤害形式::乘修正;
    射击事件 法术;
    法术.事件 = "ATTACK_SPELL";
    法术.重置间隔 = false;  // half the interval instead (行动_射击)
    子弹设置& 重 = 法术.子弹.front();
    重.速度 = 18;
    重.伤害形式 = 子弹伤害形式::乘修正;
    重.伤害倍数 = 5;
    重.命中数 = 8;
    t.射击.push_back(法术);
    t.状态事件 = {{"ATTACK_END", "stand"}, {"ATTACK_SPELL_END", "stand"}};
    t.可中断状态 = {"attack", "attack_spell"};
    return t;
  }();
  return s;
}

const 单位行为设置& AI_宇宙苹果ai::设置() const {
  static const 单位行为设置 s = [] {
    单位行为设置 t = 单位行为设置::射手();
    t.时间缩放.push_back({"attack_spell", 时间缩放规则::攻击});
    return t;
  }();
  return s;
}

void AI_宇宙苹果ai::行动_生命值检测() {
  if (const Data_单位主属性* d = 记录()) 显示能量(骨架(), d->宇宙能量_当前值, "指示灯1", "指示灯2", "指示灯");
  AI_直线射手::行动_生命值检测();
}

void AI_宇宙苹果ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标 || d->攻击_间隔 < d->攻击_间隔上限) return;
  const char* 想要 = d->宇宙能量_当前值 <= 0 ? "attack" : "attack_spell";
  if (d->状态机_状态 != 想要) 切换状态(想要, true);
}

void AI_宇宙苹果ai::行动_射击(const 射击事件& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.事件 != "ATTACK_SPELL") {
    填充模板_ = &物体_子弹;
    AI_直线射手::行动_射击(e);
    return;
  }
  填充模板_ = &物体_子弹2;
  d->宇宙能量_当前值 = std::max(0, d->宇宙能量_当前值 - 1);
  d->攻击_间隔 = d->攻击_间隔上限 * 0.5f;  // the next shot comes after half the wait
  播放音效(音效_攻击);
  发射子弹组(物体_子弹2, e);
}

void AI_宇宙苹果ai::子弹填充(Data_子弹主属性& B, const 子弹设置&) {
  const Template* t = 填充模板_ ? 填充模板_->get() : nullptr;
  const auto* 原 = t ? t->prototype<Data_子弹主属性>() : nullptr;
  B.判断_高度 = (原 ? 原->判断_高度 : 0) + 1.2f;
}

}  // namespace lb
