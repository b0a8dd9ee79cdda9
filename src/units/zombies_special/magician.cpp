/*
 * Splits the loss of the hat into two steps: the damage callback only raises 失去帽子, and the HP
 * check later turns that flag into the slot change, the sound and the drop. The same flag decides
 * whether the head may fall and which death state is chosen. The trick runs apart from this,
 * started by the "SPELL" event, and a template validator guards the list it conjures from.
 */
#include "units/zombies_special/magician.h"

#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_魔术师僵尸ai)

void AI_魔术师僵尸ai::reflect(TypeBuilder& b) {
  using Z = AI_魔术师僵尸ai;
  反射_僵尸字段(
      b, [](TypeBuilder& t) { t.field("掉落物_帽子", &Z::掉落物_帽子).field("物体_召唤", &Z::物体_召唤); },
      [](TypeBuilder& t) { t.field("音效_爆炸", &Z::音效_爆炸).field("帽子", &Z::帽子).field("失去帽子", &Z::失去帽子); });
  反射_防具受击(b);
}

const 僵尸设置& AI_魔术师僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    using K = 僵尸状态类;
    僵尸设置 z = 特殊僵尸设置(步态表::一二, 0.6f, 2.0f);
    // A restored magician takes its arm stage silently.
    z.断臂声不论恢复 = false;
    z.断头槽位 = {{"头部", -1, "null"}, {"嘴", -1, "null"}, {"胡子", -1, "null"}};
    z.断头卸甲 = true;
    // Headless, it keeps its HP: only a blow to 0 ends it.
    z.流血速度 = 0;
    z.状态表 = 僵尸设置::基础状态();
    // 死亡状态选择 returns "deathD" once the hat is off, so the table must hold it as a death state.
    z.状态表.push_back(僵尸设置::状态("deathD", K::死亡));
    return z;
  }();
  return s;
}

// Clearing 帽子 makes the hat fall once, though 失去帽子 stays set.
void AI_魔术师僵尸ai::行动_生命值检测() {
  AI_特殊僵尸行为::行动_生命值检测();
  Data_单位主属性* d = 记录();
  if (!d || !帽子 || !失去帽子) return;
  帽子 = false;
  切换槽位({{"帽子", -1, std::nullopt}});
  播放音效(音效_断肢);
  if (!d->无尽创建) 掉落(掉落物_帽子, 2.6f);
}

void AI_魔术师僵尸ai::事件响应_伤害(float 伤害值, 伤害_攻击类型, 伤害_属性类型 属性类型, 伤害_弹药类型, bool,
                                     ObjectRef) {
  const Data_单位主属性* d = 记录();
  if (!d || 失去帽子) return;
  // With a maximum of 500 HP, a physical hit of 499 leaves the hat on and one of 500 takes it;
  // magic does so at any amount.
  if (属性类型 == 伤害_属性类型::魔法 || 伤害值 >= d->生命值_上限值) 失去帽子 = true;
}

bool AI_魔术师僵尸ai::判断_目标判断_范围(Data_单位主属性* u) {
  const Data_单位主属性* d = 记录();
  if (!d || !判断_共同条件(u, 常规可攻击碰撞类型)) return false;
  // Measured to the target's edge: at size 1, a unit of thickness 0.5 is reached up to 3.5 away.
  return 距离(u) - u->判断_厚度 <= 戏法范围 * d->属性修正_尺寸 && u->判断_行 == d->判断_行;
}

// Needs a record; 响应_事件响应 checks for one before calling.
void AI_魔术师僵尸ai::戏法() {
  Data_单位主属性* d = 记录();
  播放音效(音效_爆炸);
  for (Data_单位主属性* u : 本行收集([this](Data_单位主属性* c) { return 判断_目标判断_范围(c); })) {
    if (u->判断_Boss || u->特性_免疫负面效果 || u->判断_机械) continue;
    输出::输出_状态(&u->object(), "眩晕", 晕眩时间);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
  }
  // Leaves before the draw, which would otherwise index an empty list.
  if (物体_召唤.empty()) return;
  const int i = world().random().range(0, static_cast<int>(物体_召唤.size()));
  if (Data_单位主属性* u = 召唤单位(物体_召唤[static_cast<size_t>(i)], transform().position()))
    u->判断_当前方向 = d->判断_当前方向;
}

void AI_魔术师僵尸ai::响应_事件响应(const AnimEvent& e) {
  if (!记录()) return;
  if (e.name == "SPELL") 戏法();
  else AI_特殊僵尸行为::响应_事件响应(e);
}

std::vector<动画要求> AI_魔术师僵尸ai::动画需求() const {
  std::vector<动画要求> out = AI_特殊僵尸行为::动画需求();
  for (动画要求& r : out) {
    if (r.动画 == "deathD0") r.次数 = 动画要求::单次;
    // The trick comes with the bite: the eating clip plays it.
    if (r.动画 == "attack0") r.事件.push_back("SPELL");
  }
  return out;
}

namespace {

// A conjure list that names a magician could conjure conjurers without end.
void 检查魔术师召唤(const Template& t, Object& root) {
  std::vector<AI_魔术师僵尸ai*> all;
  root.get_all_in_children(all);
  for (const AI_魔术师僵尸ai* m : all)
    for (const TemplateRef& r : m->物体_召唤)
      if (r && r.get()->has_component(AI_魔术师僵尸ai::static_type()))
        throw ContentError(t.file, t.name, "AI_魔术师僵尸ai",
                           "物体_召唤 names '" + r.name + "', which carries a magician itself");
}

// The comma expression registers the validator during static initialisation; the constant itself
// carries nothing.
const bool 已注册 [[maybe_unused]] = (Content::register_template_validator("魔术师召唤", 检查魔术师召唤), true);

}  // namespace

}  // namespace lb
