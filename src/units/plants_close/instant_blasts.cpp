/*
 * Runs three bombs from one settings builder and one shared blast pass; they differ in creation
 * kind, in the events of their attack clip and in what the attack handler adds. The clip sets the
 * pace: ATTACK deals the damage and ATTACK_END leads to "death", except that the poison-blast
 * shroom enters "death" from its own handler.
 */
#include "units/plants_close/instant_blasts.h"

#include <cmath>

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_樱桃炸弹ai)
LB_REGISTER(AI_毁灭菇ai)
LB_REGISTER(AI_毒爆菇ai)

namespace {

// The doom-shroom's close strike: every unit but the mushrooms, of either camp, within
// four times its size.
const 目标判定& 毁灭近身判定() {
  static const 目标判定 t = [] {
    目标判定 r = 爆炸判定();
    r.任意阵营 = true;
    r.尺寸范围 = 4.0f;
    r.附加 = [](const AI_单位行为&, const Data_单位主属性& u) { return !u.种族_蘑菇; };
    return r;
  }();
  return t;
}

}  // namespace

// ---- shared ----

void AI_瞬爆植物::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_瞬爆植物::音效_攻击);
}

植物设置 AI_瞬爆植物::炸弹设置(植物创建形式 创建, std::vector<std::string> 攻击事件) {
  植物设置 t;
  t.创建 = 创建;
  t.醒后状态 = "attack";
  t.计时 = 计时规则::无;
  t.终结 = 生命终结::死亡状态;
  // True for the two shrooms, which pass 睡眠炸弹, and false for the cherry bomb, which passes 即时.
  t.睡眠时立即销毁 = 创建 == 植物创建形式::睡眠炸弹;
  t.休息状态 = {"sj", "xl"};
  t.行动状态 = {"attack"};
  t.状态层偏移 = {{"death", 1000}};
  // An enemy in reach of the blast.
  t.目标 = 爆炸判定();
  t.结束事件 = {{"ATTACK_END", "death", "", true}};
  t.附加动画 = {{"attack0", std::move(攻击事件), 动画要求::单次}};
  return t;
}

void AI_瞬爆植物::行动_状态机() {
  if (Data_单位主属性* d = 记录()) d->判断_当前方向 = d->判断_前进方向;
}

std::optional<float> AI_瞬爆植物::状态时间缩放值(const std::string& 状态) {
  // A dying bomb hurries through its last clip.
  if (状态 == "death") return 规则时间缩放(时间缩放规则::死亡, world().random().range(1.3f, 1.4f));
  return AI_植物行为::状态时间缩放值(状态);
}

// The test comes from the calling bomb's own table, so a caller chooses only the rows. The damage
// is worked out once, before the first hit, and is the same for every unit struck.
void AI_瞬爆植物::爆炸(搜索行集 行集) {
  Data_单位主属性* S = 记录();
  if (!S) return;
  const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : 收集(植物参数().目标, 行集)) 植物打击(object(), *u, 伤害, 爆炸三元, 打击形式::爆炸);
}

// ---- cherry bomb ----

void AI_樱桃炸弹ai::reflect(TypeBuilder& b) { AI_瞬爆植物::reflect(b); }

const 植物设置& AI_樱桃炸弹ai::植物参数() const {
  static const 植物设置 s = 炸弹设置(植物创建形式::即时, {"ATTACK", "ATTACK_END"});
  return s;
}

void AI_樱桃炸弹ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  if (auto* cam = Mannger_镜头管理器::get()) cam->震动(0.2f);
  播放音效(音效_攻击);
  爆炸(搜索行集::三行);
}

// ---- doom-shroom ----

void AI_毁灭菇ai::reflect(TypeBuilder& b) {
  AI_瞬爆植物::reflect(b);
  b.field("物体_光芒", &AI_毁灭菇ai::物体_光芒);
}

const 植物设置& AI_毁灭菇ai::植物参数() const {
  static const 植物设置 s = 炸弹设置(植物创建形式::睡眠炸弹, {"ZD", "ATTACK", "ATTACK_END"});
  return s;
}

void AI_毁灭菇ai::响应_事件响应(const AnimEvent& e) {
  // ZD only shakes the camera. Every other event has to go on to the base, or neither the blast
  // nor the end of the clip would be acted on.
  if (e.name == "ZD") {
    if (auto* cam = Mannger_镜头管理器::get()) cam->震动(0.1f);
  } else {
    AI_瞬爆植物::响应_事件响应(e);
  }
}

void AI_毁灭菇ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  播放音效(音效_攻击);
  if (物体_光芒) world().instantiate(物体_光芒.get(), Vec3(0, 0, 0));
  // Three rows to each side of its own, seven in all. A non-mushroom enemy close by that still
  // passes the test afterwards is struck again by the second pass, this time in the piercing form.
  爆炸(搜索行集::上下(3));
  // Close by, its own camp's plants are struck too: only mushrooms are spared.
  const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : 收集(毁灭近身判定(), 搜索行集::三行)) 植物打击(object(), *u, 伤害, 爆炸三元, 打击形式::穿透);
}

bool AI_毁灭菇ai::判断_目标判断_小范围(const Data_单位主属性* u) const { return 判断_按判定(u, 毁灭近身判定()); }

// ---- poison-blast shroom ----

void AI_毒爆菇ai::reflect(TypeBuilder& b) {
  AI_瞬爆植物::reflect(b);
  b.field("物体_BUFF", &AI_毒爆菇ai::物体_BUFF);
}

const 植物设置& AI_毒爆菇ai::植物参数() const {
  static const 植物设置 s = 炸弹设置(植物创建形式::睡眠炸弹, {"ATTACK", "ATTACK_END"});
  return s;
}

void AI_毒爆菇ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  播放音效(音效_攻击);
  const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : 收集(植物参数().目标, 搜索行集::三行)) {
    植物打击(object(), *u, 伤害, {伤害_攻击类型::元素, 伤害_属性类型::毒液, 伤害_弹药类型::范围伤害}, 打击形式::穿透);
    // The hit lands on everything collected, but the 20 s poison is kept from units that are not
    // living or are immune to harmful effects.
    if (u->判断_生物 && !u->特性_免疫负面效果) 植物_施加状态(world(), *u, 物体_BUFF, "毒爆菇BUFF", 20);
  }
  // Comes after the loop, so every victim is handled before the state changes, and it does not
  // wait for ATTACK_END.
  切换状态("death", true);
}

}  // namespace lb
