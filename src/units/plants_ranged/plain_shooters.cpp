#include "units/plants_ranged/plain_shooters.h"

#include "core/unit_record.h"
#include "effects/shout_text.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_魔法柠檬ai)
LB_REGISTER(AI_魔法闪耀根ai)
LB_REGISTER(AI_火龙果炮ai)
LB_REGISTER(AI_竹笋炮ai)
LB_REGISTER(AI_小蛙ai)
LB_REGISTER(AI_魔法玫瑰ai)
LB_REGISTER(AI_魔法莲蓬ai)
LB_REGISTER(AI_嘈杂石榴ai)

namespace {

struct 单发 {
  子弹伤害形式 伤害 = 子弹伤害形式::乘修正;
  bool 复制行 = false;
  float 速度 = 12, 高度 = 1.2f, 命中 = 1, 重置 = 0.1f;
};

// One shot per "ATTACK", its timer restarted in [−j, j].
植物设置 单发射手(const 单发& a) {
  植物设置 s = 射手设置();
  子弹设置& b = s.射击[0].子弹[0];
  b.伤害形式 = a.伤害;
  b.复制行 = a.复制行;
  b.速度 = a.速度;
  b.高度 = a.高度;
  b.命中数 = a.命中;
  s.射击[0].间隔下限 = -a.重置;
  s.射击[0].间隔上限 = a.重置;
  return s;
}

}  // namespace

const 植物设置& AI_魔法柠檬ai::植物参数() const {
  static const 植物设置 s = 单发射手({.速度 = 12, .高度 = 0.5f});
  return s;
}

const 植物设置& AI_魔法闪耀根ai::植物参数() const {
  static const 植物设置 s = 单发射手({.速度 = 18, .高度 = 1.4f});
  return s;
}

const 植物设置& AI_火龙果炮ai::植物参数() const {
  // Its shot splashes over its row, so it carries the row.
  static const 植物设置 s = 单发射手({.复制行 = true, .速度 = 20, .高度 = 0.8f, .重置 = 0.25f});
  return s;
}

const 植物设置& AI_竹笋炮ai::植物参数() const {
  static const 植物设置 s = 单发射手({.速度 = 15, .高度 = 0.9f, .重置 = 0.25f});
  return s;
}

const 植物设置& AI_小蛙ai::植物参数() const {
  static const 植物设置 s =
      单发射手({.伤害 = 子弹伤害形式::原始, .复制行 = true, .速度 = 18, .高度 = 1.3f, .命中 = 5});
  return s;
}

// ---- rose ----

void AI_魔法玫瑰ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("物体_大子弹", &AI_魔法玫瑰ai::物体_大子弹);
}

namespace {

// The rose's settings and its big shot's, made together when a rose first reads them (as it
// starts), not at its first big shot in the middle of a battle.
struct 玫瑰设置 {
  植物设置 植物;
  std::vector<子弹设置> 大子弹;
};

const 玫瑰设置& 玫瑰() {
  static const 玫瑰设置 s = [] {
    玫瑰设置 r{单发射手({.速度 = 12, .高度 = 0.9f}), {}};
    子弹设置 b = r.植物.射击[0].子弹[0];
    b.速度 = 15;
    b.伤害倍数 = 3;
    r.大子弹.push_back(b);
    return r;
  }();
  return s;
}

}  // namespace

const 植物设置& AI_魔法玫瑰ai::植物参数() const { return 玫瑰().植物; }

const std::vector<子弹设置>& AI_魔法玫瑰ai::大子弹设置() { return 玫瑰().大子弹; }

AI_植物行为::弹药 AI_魔法玫瑰ai::选择弹药(const 射击事件& e) {
  if (world().random().range(0, 4) == 1) return {&物体_大子弹, &大子弹设置()};
  return AI_直线射手::选择弹药(e);
}

// ---- lotus pod ----

void AI_魔法莲蓬ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("填充时间", &AI_魔法莲蓬ai::填充时间).field("子弹", &AI_魔法莲蓬ai::子弹);
}

const 植物设置& AI_魔法莲蓬ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 单发射手({.复制行 = true, .速度 = 15, .高度 = 1.4f});
    t.射击[0].子弹[0].生命周期 = 0.75f;
    t.射击[0].重置间隔 = false;  // the interval only delays its first charge
    t.状态缩放 = {{"attack_redy", 时间缩放规则::攻击}, {"attack", 时间缩放规则::攻击, 1.3f, 1.4f}};
    t.附加动画 = {{"attack_redy0", {}, 动画要求::循环}};
    return t;
  }();
  return s;
}

void AI_魔法莲蓬ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!判断_攻击就绪() || d->状态机_状态 == "attack_redy") return;
  切换状态("attack_redy", true);
  填充时间 = 2;
  子弹 = 40;
}

void AI_魔法莲蓬ai::行动_状态机附加() {
  Data_单位主属性* d = 记录();
  if (!d || d->状态机_状态 != "attack_redy") return;
  // The charge runs on while it cannot attack.
  if (填充时间 > 0) 填充时间 -= 攻击计时步长();
  if (填充时间 <= 0) 切换状态("attack");
}

void AI_魔法莲蓬ai::行动_射击(const 射击事件& e) {
  AI_直线射手::行动_射击(e);
  子弹 -= 1;
  if (子弹 <= 0) {  // reload
    切换状态("attack_redy");
    填充时间 = 1;
    子弹 = 40;
  }
}

void AI_魔法莲蓬ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "ATTACK_END") {
    const Data_单位主属性* d = 记录();
    if (d && !d->判断_当前目标) 切换状态("stand");
    return;
  }
  AI_直线射手::响应_事件响应(e);
}

// ---- pomegranate ----

void AI_嘈杂石榴ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("文字", &AI_嘈杂石榴ai::文字).field("字幕", &AI_嘈杂石榴ai::字幕);
}

const 植物设置& AI_嘈杂石榴ai::植物参数() const {
  static const 植物设置 s = 单发射手({.速度 = 15, .高度 = 1.4f});
  return s;
}

void AI_嘈杂石榴ai::行动_射击(const 射击事件& e) {
  AI_直线射手::行动_射击(e);
  const Data_单位主属性* d = 记录();
  if (!d || 文字.empty()) return;
  const int i = world().random().range(0, static_cast<int>(文字.size()));
  Data_嘈杂石榴字幕主属性::创建(world(), 字幕, *d, 文字[static_cast<size_t>(i)]);
}

}  // namespace lb
