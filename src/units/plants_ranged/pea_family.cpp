/*
 * Derives each pea from the straight shooter mostly by editing a copy of its settings table, built
 * once and shared by all plants of that type, so nothing belonging to one plant may go in it. Code
 * is added only where a table cannot say it: the godfather's buff, the blast and the jam. The
 * blast runs in steps: fire empties the HP, the death state plays its clip, and the clip's
 * "DEATH_ATTACK" reaches 行动_爆炸.
 */
#include "units/plants_ranged/pea_family.h"

#include "core/output.h"
#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_豌豆教父ai)
LB_REGISTER(AI_机枪豌豆ai)
LB_REGISTER(AI_裂荚豌豆ai)
LB_REGISTER(AI_燃爆豌豆ai)
LB_REGISTER(AI_燃爆机关豌豆ai)

namespace {

// Every member but the godfather multiplies its damage by its modifier.
植物设置 乘修正射手() {
  植物设置 s = 射手设置();
  s.射击[0].子弹[0].伤害形式 = 子弹伤害形式::乘修正;
  return s;
}

// The blast peas: a death state whose clip blows up the own camp on "DEATH_ATTACK".
植物设置 燃爆豌豆设置() {
  植物设置 s = 乘修正射手();
  // Death has to be a state here, because the blast hangs on an event of the death clip.
  s.终结 = 生命终结::死亡状态;
  s.全局缩放状态 = {"death"};
  s.附加动画 = {{"death0", {"DEATH_ATTACK"}, 动画要求::单次}};
  return s;
}

}  // namespace

// ---- godfather ----

void AI_豌豆教父ai::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("物体_BUFF", &AI_豌豆教父ai::物体_BUFF).field("音效_BUFF", &AI_豌豆教父ai::音效_BUFF);
  b.receiver("Buff", &AI_豌豆教父ai::Buff_单位);
}

void AI_豌豆教父ai::Buff_单位(ObjectRef 豌豆) {
  if (Object* o = 豌豆.get()) Buff(o->get<Data_单位主属性>());
}

const 植物设置& AI_豌豆教父ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 射手设置();
    t.结束事件.push_back({"SPELL_END", "stand"});
    t.状态缩放 = {{"spell", 时间缩放规则::死亡}};
    t.附加动画 = {{"spell0", {"SPELL_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_豌豆教父ai::Buff(Data_单位主属性* data) {
  if (!data) return;
  Vec3 p = data->transform().position();
  p.y += data->判断_高度 + data->判断_身高 * data->属性修正_尺寸 * 1.25f;
  p.z = 0;
  world().instantiate(物体_BUFF.get(), p);
  // These add up on every call, so a second buff makes it +40 damage. Raising both HP values keeps
  // the HP already lost: 200 of 300 becomes 500 of 600.
  data->攻击_伤害值 += 20;
  data->生命值_上限值 += 300;
  data->生命值_当前值 += 300;
  data->属性修正_尺寸 *= 1.15f;
  输出::输出_状态(&data->object(), "豌豆教父BUFF", 1);
  播放音效(音效_BUFF);
  切换状态("spell", true);
}

// ---- gatling pea ----

const 植物设置& AI_机枪豌豆ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 乘修正射手();
    // No interval: it fires as long as it has a target.
    t.计时 = 计时规则::无;
    // With no timer running, a gate or a search that waited for a full interval would hold it
    // back, so both are opened too.
    t.门需满间隔 = false;
    t.门槛 = 搜索门槛::总是;
    t.状态缩放 = {{"attack", 时间缩放规则::攻击, 1.5f, 1.5f}};
    return t;
  }();
  return s;
}

// ---- split pea ----

const 植物设置& AI_裂荚豌豆ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 乘修正射手();
    t.目标.前方 = 前方判定::无;
    // A copy, so the back shot keeps the damage modifier set above; only its event, offset and
    // direction differ.
    射击事件 后 = t.射击[0];
    后.事件 = "ATTACK_H";
    后.子弹[0].出生偏移 = {-1, 0};
    后.子弹[0].方向 = {-1, 0};
    t.射击.push_back(后);
    t.附加动画 = {{"attack0", {"ATTACK_H"}}};
    return t;
  }();
  return s;
}

// ---- blast peas ----

void 燃爆豌豆::reflect(TypeBuilder& b) {
  AI_直线射手::reflect(b);
  b.field("音效_死亡", &燃爆豌豆::音效_死亡);
  反射_受击(b);
}

void 燃爆豌豆::受击(float, 伤害_攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型, bool, Data_单位主属性*) {
  if (属性类型 != 伤害_属性类型::火焰) return;
  // Only the HP is emptied here; the blast waits for the death clip, so it goes off once the clip
  // reaches its event.
  if (Data_单位主属性* d = 记录()) d->生命值_当前值 = 0;
}

void 燃爆豌豆::响应_事件响应(const AnimEvent& e) {
  if (e.name == "DEATH_ATTACK") {
    行动_爆炸();
    return;
  }
  AI_直线射手::响应_事件响应(e);
}

namespace {

// Its blast spares not even the pea itself, should it still be alive.
const 目标判定& 燃爆豌豆判定() {
  static const 目标判定 t = [] {
    目标判定 r = 燃爆_本阵营判定();
    r.含自身 = true;
    return r;
  }();
  return t;
}

}  // namespace

bool 燃爆豌豆::判断_目标判断_范围(Data_单位主属性* u) { return 判断_按判定(u, 燃爆豌豆判定()); }

void 燃爆豌豆::行动_爆炸() {
  if (Data_单位主属性* S = 记录()) 燃爆_本阵营爆炸(*this, 燃爆豌豆判定(), 音效_死亡, 1000 * S->属性修正_伤害值);
}

const 植物设置& AI_燃爆豌豆ai::植物参数() const {
  static const 植物设置 s = 燃爆豌豆设置();
  return s;
}

const 植物设置& AI_燃爆机关豌豆ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 燃爆豌豆设置();
    t.射击[0].子弹[0].高度 = 1.45f;
    t.行动状态 = {"attack", "attack_cw"};
    // Appended, not assigned: the list already holds "death0", and losing it would lose the blast.
    t.附加动画.push_back({"attack_cw0", {"ATTACK_CW_END"}, 动画要求::单次});
    return t;
  }();
  return s;
}

void AI_燃爆机关豌豆ai::行动_射击(const 射击事件& e) {
  // The upper bound is left out, so this draws 0 to 19. A jam returns before the base shot, which
  // would restart the timer.
  if (world().random().range(0, 20) == 0) {
    切换状态("attack_cw");
    播放音效(音效_死亡);
    return;
  }
  燃爆豌豆::行动_射击(e);
}

void AI_燃爆机关豌豆ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "ATTACK_CW_END") {
    切换状态("stand");
    // The timer counts up, so 0 makes it wait a whole interval after the jam.
    if (Data_单位主属性* d = 记录()) d->攻击_间隔 = 0;
    return;
  }
  燃爆豌豆::响应_事件响应(e);
}

}  // namespace lb
