#include "units/plants_ranged/special_shooters.h"

#include <algorithm>

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_冰花ai)
LB_REGISTER(AI_复制松果ai)
LB_REGISTER(AI_宇宙苹果ai)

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

namespace {

// Whom the pulse chills: anyone but itself, of either camp, within its reach along x in its
// row and the rows beside it, unless immune to chill or no body.
const 目标判定& 冰冻判定() {
  static const 目标判定 t{
      .任意阵营 = true,
      .碰撞类型 = 碰撞_任意,
      .前方 = 前方判定::无,
      .距离 = 距离度量::X距离,
      .尺寸范围 = 冰花范围,
      .单精度 = true,
      .行差 = 2,
      .附加 = [](const AI_单位行为&, const Data_单位主属性& u) { return !u.特性_免疫冰冻 && !u.特性_非实体单位; },
  };
  return t;
}

}  // namespace

bool AI_冰花ai::判断_目标判断_范围(Data_单位主属性* u) { return 判断_按判定(u, 冰冻判定()); }

void AI_冰花ai::行动_目标集判断() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  // On the engine clock: game speed and pause do not hold it back.
  if (world().time() > 冰冻间隔) {
    冰冻间隔 = world().time() + 冰花周期;
    for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::三行))
      if (判断_目标判断_范围(u) && !u->特性_免疫负面效果) 输出::输出_状态(&u->object(), "冰冻", 冰花冰冻时间);
  }
  AI_直线射手::行动_目标集判断();
}

// ---- copy pine cone ----

constexpr float 松果变形范围 = 4;  // × size

void AI_复制松果ai::reflect(TypeBuilder& b) { AI_直线射手::reflect(b); }

const 植物设置& AI_复制松果ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 射手设置();
    t.创建 = 植物创建形式::入场搜索;
    t.射击.front().子弹.front().速度 = 18;
    t.射击.front().子弹.front().高度 = 2.1f;
    t.结束事件 = {{"ATTACK_END", "stand"}, {"REDY_END", "stand"}};
    t.休息状态 = {"stand", "redy"};
    t.附加动画 = {{"redy0", {"REDY", "REDY_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_复制松果ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "REDY") 行动_变形();
  else AI_直线射手::响应_事件响应(e);
}

namespace {

// The allies it turns: still, normally planted and no cone yet, within its reach.
const 目标判定& 变形判定() {
  static const 目标判定 t = [] {
    目标判定 r = 友方判定(距离度量::平面距离, 任意行);
    r.尺寸范围 = 松果变形范围;
    r.单精度 = true;
    r.附加 = [](const AI_单位行为&, const Data_单位主属性& u) {
      return u.种植判断_普通 && u.移动_移动速度 == 0 && u.标签 != "复制松果";
    };
    return r;
  }();
  return t;
}

}  // namespace

bool AI_复制松果ai::判断_目标判断_变形(Data_单位主属性* u) { return 判断_按判定(u, 变形判定()); }

void AI_复制松果ai::行动_变形() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  播放音效(音效_攻击);
  for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::三行)) {
    if (!判断_目标判断_变形(u)) continue;
    Object* o = world().instantiate("Obj_复制松果", u->transform().position());
    if (auto* d = o ? o->get<Data_单位主属性>() : nullptr) {
      d->设置阵营(S->判断_阵营);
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

const 植物设置& AI_宇宙苹果ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 射手设置();
    子弹设置& 普通 = t.射击.front().子弹.front();
    普通.速度 = 15;
    普通.伤害形式 = 子弹伤害形式::乘修正;
    普通.高度取模板 = true;
    射击事件 法术;
    法术.事件 = "ATTACK_SPELL";
    法术.重置比例 = 0.5f;  // the next shot comes after half the wait
    子弹设置& 重 = 法术.子弹.front();
    重.速度 = 18;
    重.高度取模板 = true;
    重.伤害形式 = 子弹伤害形式::乘修正;
    重.伤害倍数 = 5;
    重.命中数 = 8;
    t.射击.push_back(法术);
    t.结束事件 = {{"ATTACK_END", "stand"}, {"ATTACK_SPELL_END", "stand"}};
    t.可中断状态 = {"attack", "attack_spell"};
    t.行动状态 = {"attack", "attack_spell"};
    t.外观.能量灯 = {{"指示灯1", 1}, {"指示灯2", 2}, {"指示灯", 3}};
    t.附加动画 = {{"attack_spell0", {"ATTACK_SPELL", "ATTACK_SPELL_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_宇宙苹果ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!判断_攻击就绪()) return;
  const char* 想要 = d->宇宙能量_当前值 <= 0 ? "attack" : "attack_spell";
  if (d->状态机_状态 != 想要) 切换状态(想要, true);
}

void AI_宇宙苹果ai::行动_射击(const 射击事件& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.事件 == "ATTACK_SPELL") d->宇宙能量_当前值 = std::max(0, d->宇宙能量_当前值 - 1);
  AI_直线射手::行动_射击(e);
}

AI_植物行为::弹药 AI_宇宙苹果ai::选择弹药(const 射击事件& e) {
  if (e.事件 == "ATTACK_SPELL") return {&物体_子弹2, &e.子弹};
  return AI_直线射手::选择弹药(e);
}

}  // namespace lb
