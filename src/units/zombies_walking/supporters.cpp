#include "units/zombies_walking/supporters.h"

#include "battlefield/battle_ui.h"
#include "battlefield/pickups.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "platform/armature.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_黑暗骑士僵尸ai)
LB_REGISTER(AI_法老王僵尸ai)
LB_REGISTER(AI_脑子商贩ai)

void 附着状态特效(World& w, const TemplateRef& 特效, Data_单位主属性* 单位, float 高度) {
  if (!特效 || !单位) return;
  if (Object* fx = w.instantiate(特效.get(), 单位->transform().position())) 状态特效_设置跟随(fx, *单位, 高度);
}

namespace {

// The band looks of a slot while the stage is 0 to 2; returns whether it changed.
void 跟随血段(AI_单位行为& u, const std::string& 槽) {
  Data_单位主属性* d = u.记录();
  if (d->生命值_临界状态 > 2) return;
  int band = 血段(*d);
  if (band == d->生命值_临界状态) return;
  d->生命值_临界状态 = band;
  if (Armature* arm = u.骨架()) arm->set_display_index(槽, band);
}

std::vector<动画要求> 要求(std::initializer_list<动画要求> l) { return std::vector<动画要求>(l); }

}  // namespace

// ---- dark knight ----

void AI_黑暗骑士僵尸ai::reflect(TypeBuilder& b) {
  using Z = AI_黑暗骑士僵尸ai;
  b.field("Data_主属性", &AI_单位行为::Data_主属性)
      .field("掉落物_碎片1", &Z::掉落物_碎片1)
      .field("掉落物_碎片2", &Z::掉落物_碎片2)
      .field("掉落物_碎片3", &Z::掉落物_碎片3)
      .field("掉落物_碎片4", &Z::掉落物_碎片4)
      .field("掉落物_身体", &Z::掉落物_身体)
      .field("掉落物_头部", &Z::掉落物_头部)
      .field("物体_BUFF", &Z::物体_BUFF)
      .field("音效_攻击", &Z::音效_攻击)
      .field("音效_断肢", &Z::音效_断肢)
      .field("音效_倒地", &Z::音效_倒地)
      .field("间隔", &Z::间隔)
      .field("状态机_当前动画", &AI_单位行为::状态机_当前动画)
      .field("移动速率", &Z::移动速率);
  b.method("行动_目标集判断", &AI_单位行为::行动_目标集判断);
  b.method("响应_事件响应", &AI_单位行为::响应_事件响应_按名);
}

const 僵尸设置& AI_黑暗骑士僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z;
    z.肢体 = 肢体形式::血段头部;
    z.流血速度 = 60;
    z.啃食阶段上限 = 2;
    z.步态 = {{"WALK1", 1}, {"WALK2", 0}};
    return z;
  }();
  return s;
}

void AI_黑暗骑士僵尸ai::行动_每帧() {
  Data_单位主属性* d = 记录();
  if (间隔 > 0) 间隔 -= 游戏帧时间() * d->属性修正_全局速度 * d->属性修正_攻击速度;
}

void AI_黑暗骑士僵尸ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (d && d->判断_当前目标 && d->状态机_状态 != "attack") 切换状态("attack", true);
}

void AI_黑暗骑士僵尸ai::状态_攻击(const 僵尸状态&) {
  Data_单位主属性* d = 记录();
  if (d->特征_无法攻击) d->状态机_状态 = "stand";
}

void AI_黑暗骑士僵尸ai::行动_断头() {
  Data_单位主属性* d = 记录();
  // Hidden for good: no later clip may show the lost head again.
  切换槽位({{"头部", -1, "null"}});
  d->生命值_临界状态 = 3;
  播放音效(音效_断肢);
  if (d->无尽创建) return;
  const float s = d->属性修正_尺寸, dir = 朝向();
  const std::pair<const TemplateRef*, std::pair<float, float>> 碎片[] = {
      {&掉落物_碎片1, {0.75f, 2.6f}}, {&掉落物_碎片2, {-0.75f, 3.2f}}, {&掉落物_碎片3, {-0.75f, 2.6f}},
      {&掉落物_碎片4, {0.75f, 3.2f}}, {&掉落物_身体, {0, 2.5f}},      {&掉落物_头部, {0, 2.9f}},
  };
  for (const auto& [t, ab] : 碎片) 掉落(*t, ab.second, s * dir * ab.first);
}

bool AI_黑暗骑士僵尸ai::判断_目标判断_范围(Data_单位主属性* u) {
  const Data_单位主属性* S = 记录();
  if (!u || !S || !(u->生命值_当前值 > 0) || u->判断_阵营 != S->判断_阵营) return false;
  if (u->特性_无法被单位检测 || u->特性_非实体单位) return false;
  if (距离(u) - u->判断_厚度 > S->攻击_范围 * 2.25f * S->属性修正_尺寸) return false;
  return std::abs(u->判断_行 - S->判断_行) < 2;
}

void AI_黑暗骑士僵尸ai::行动_目标集判断() {
  AI_僵尸行为::行动_目标集判断();
  Data_单位主属性* d = 记录();
  if (!d || 间隔 > 0) return;
  间隔 = 1;
  const int r = d->判断_行;
  auto* gm = Mannger_游戏管理器::get();
  if (!gm) return;
  for (Data_单位主属性* u : gm->单位集_收集({r, r + 1, r - 1})) {
    if (!判断_目标判断_范围(u)) continue;
    if (u->状态_黑暗骑士守护 <= 0) 附着状态特效(world(), 物体_BUFF, u, u->判断_身高 * u->属性修正_尺寸 * 0.25f);
    输出::输出_状态(&u->object(), "黑暗骑士守护", 2);
  }
}

void AI_黑暗骑士僵尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK") {
    if (!有头()) return;
    播放音效(音效_攻击);
    if (Data_单位主属性* t = d->判断_当前目标.get()) {
      输出::输出_伤害(&object(), &t->object(), d->攻击_伤害值 * d->属性修正_伤害值, 伤害_攻击类型::切割,
                      伤害_属性类型::物理, 伤害_弹药类型::常规近战, false);
      输出::输出_状态(&t->object(), "受伤", 0.1f);
    }
  } else if (e.name == "ATTACK_END") {
    d->状态机_状态 = "stand";
  } else if (e.name != "DEATH_SOUND") {
    // Its fall sounds are in the list but no event plays them.
    AI_僵尸行为::响应_事件响应(e);
  }
}

std::vector<动画要求> AI_黑暗骑士僵尸ai::动画需求() const {
  auto out = AI_僵尸行为::动画需求();
  for (auto& r : out)
    if (r.动画 == "attack0") r.事件 = {"ATTACK", "ATTACK_END"};
  return out;
}

// ---- pharaoh ----

void AI_法老王僵尸ai::reflect(TypeBuilder& b) {
  using Z = AI_法老王僵尸ai;
  b.field("Data_主属性", &AI_单位行为::Data_主属性)
      .field("物体_BUFF", &Z::物体_BUFF)
      .field("掉落物_碎片1", &Z::掉落物_碎片1)
      .field("掉落物_碎片2", &Z::掉落物_碎片2)
      .field("掉落物_碎片3", &Z::掉落物_碎片3)
      .field("掉落物_碎片4", &Z::掉落物_碎片4)
      .field("掉落物_碎片5", &Z::掉落物_碎片5)
      .field("掉落物_碎片6", &Z::掉落物_碎片6)
      .field("音效_攻击", &Z::音效_攻击)
      .field("音效_受伤", &Z::音效_受伤)
      .field("音效_落地", &Z::音效_落地)
      .field("音效_死亡", &Z::音效_死亡)
      .field("状态机_当前动画", &AI_单位行为::状态机_当前动画);
  b.method("行动_目标集判断", &AI_单位行为::行动_目标集判断);
  b.method("响应_事件响应", &AI_单位行为::响应_事件响应_按名);
  b.receiver("事件响应_伤害", &Z::事件响应_伤害);
}

const 单位行为设置& AI_法老王僵尸ai::设置() const {
  static const 单位行为设置 s = [] {
    单位行为设置 k = 单位行为设置::僵尸();
    k.时间缩放 = {{"redy", 时间缩放规则::站立},
                  {"stand", 时间缩放规则::站立},
                  {"attack", 时间缩放规则::攻击},
                  {"death", 时间缩放规则::死亡}};
    return k;
  }();
  return s;
}

void AI_法老王僵尸ai::on_start() {
  if (Data_单位主属性* d = Data_主属性.get() ? Data_主属性.get() : object().get<Data_单位主属性>())
    恢复创建_ = d->无尽创建;
  AI_单位行为::on_start();
}

bool AI_法老王僵尸ai::判断_目标判断(Data_单位主属性* u) {
  const Data_单位主属性* S = 记录();
  if (!u || !S || !(u->生命值_当前值 > 0)) return false;
  // Only a buff about to run out is renewed, and never on another pharaoh.
  if (u->状态_法老王BUFF > 2 || u->标签 == "法老王僵尸") return false;
  if (u->判断_阵营 != S->判断_阵营 || !u->判断_生物 || u->特性_无法被单位检测) return false;
  float sx = transform().position().x, ux = u->transform().position().x;
  bool ahead = S->判断_当前方向 > 0 ? ux >= sx - u->判断_厚度 : ux <= sx + u->判断_厚度;
  if (!ahead) return false;
  if (距离(u) - u->判断_厚度 > S->攻击_范围 * S->属性修正_尺寸) return false;
  return u->判断_行 == S->判断_行;
}

void AI_法老王僵尸ai::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  跟随血段(*this, "棺材盖1");
  if (d->生命值_当前值 > 0) return;
  d->状态机_状态 = "death";
  if (d->生命值_临界状态 > 2) return;
  d->生命值_临界状态 = 3;
  if (恢复创建_) return;
  const float dir = d->判断_当前方向;
  const std::pair<const TemplateRef*, std::pair<float, float>> 碎片[] = {
      {&掉落物_碎片1, {0, 1.1f}},     {&掉落物_碎片2, {0.25f, 0.8f}}, {&掉落物_碎片3, {-0.25f, 0.8f}},
      {&掉落物_碎片4, {0.25f, 1.4f}}, {&掉落物_碎片5, {-0.25f, 1.4f}}, {&掉落物_碎片6, {0, 0.6f}},
  };
  for (const auto& [t, ab] : 碎片) 单位掉落(*this, *t, ab.second, dir * ab.first);
}

void AI_法老王僵尸ai::行动_状态机() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (d->攻击_间隔 < d->攻击_间隔上限)
    d->攻击_间隔 += 游戏帧时间() * d->属性修正_全局速度 * d->属性修正_攻击速度;
  状态机_目标检查();
  if (d->状态机_状态 == "stand" && !d->特征_无法攻击) 状态改变_攻击();
  if (d->状态机_状态 == "attack" && d->特征_无法攻击) d->状态机_状态 = "stand";
}

void AI_法老王僵尸ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (d && d->判断_当前目标 && d->攻击_间隔 >= d->攻击_间隔上限) d->状态机_状态 = "attack";
}

void AI_法老王僵尸ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "REDY") {
    播放音效(音效_落地);
  } else if (e.name == "REDY_END" || e.name == "ATTACK_END") {
    d->状态机_状态 = "stand";
  } else if (e.name == "ATTACK") {
    d->攻击_间隔 = 0;
    播放音效(音效_攻击);
    if (!d->判断_当前目标) return;
    auto* gm = Mannger_游戏管理器::get();
    if (!gm) return;
    int n = 0;
    for (Data_单位主属性* u : gm->单位集_收集({d->判断_行})) {
      if (!判断_目标判断(u)) continue;
      if (u->状态_法老王BUFF <= 0) 附着状态特效(world(), 物体_BUFF, u, u->判断_身高 * u->属性修正_尺寸);
      输出::输出_状态(&u->object(), "法老王BUFF", 8);
      if (++n == 3) break;
    }
  } else if (e.name == "DEATH_SOUND") {
    播放音效(音效_死亡);
  } else {
    AI_单位行为::响应_事件响应(e);
  }
}

void AI_法老王僵尸ai::事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, ObjectRef) {
  if (弹药可闻(弹药类型)) 播放音效(音效_受伤);
}

std::vector<动画要求> AI_法老王僵尸ai::动画需求() const {
  return 要求({{"redy0", {"REDY_END"}, 动画要求::单次},
               {"stand0", {}, 动画要求::任意},
               {"attack0", {"ATTACK", "ATTACK_END"}, 动画要求::任意},
               {"death0", {"DEATH"}, 动画要求::单次}});
}

// ---- brain vendor ----

void AI_脑子商贩ai::reflect(TypeBuilder& b) {
  using Z = AI_脑子商贩ai;
  b.field("Data_主属性", &AI_单位行为::Data_主属性)
      .field("物体_子弹", &Z::物体_子弹)
      .field("掉落物_碎片1", &Z::掉落物_碎片1)
      .field("掉落物_碎片2", &Z::掉落物_碎片2)
      .field("掉落物_碎片3", &Z::掉落物_碎片3)
      .field("掉落物_碎片4", &Z::掉落物_碎片4)
      .field("音效_死亡", &Z::音效_死亡)
      .field("音效_受伤", &Z::音效_受伤)
      .field("音效_攻击", &Z::音效_攻击)
      .field("状态机_当前动画", &AI_单位行为::状态机_当前动画);
  b.method("响应_事件响应", &AI_单位行为::响应_事件响应_按名);
  b.receiver("事件响应_伤害", &Z::事件响应_伤害);
}

const 单位行为设置& AI_脑子商贩ai::设置() const {
  static const 单位行为设置 s{目标判断形式::无, false,
                              {{"stand", 时间缩放规则::站立}, {"attack", 时间缩放规则::攻击}},
                              常规可攻击碰撞类型, 0};
  return s;
}

void AI_脑子商贩ai::行动_状态机() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  d->判断_当前方向 = d->判断_前进方向;
  if (d->状态机_状态 == "stand" && !d->特征_无法攻击) 状态改变_攻击();
  // While plants may not make sun, the stall makes no brains either: its interval waits.
  auto* gm = Mannger_游戏管理器::get();
  if (!(gm && gm->游戏规则_植物不生产阳光) && d->攻击_间隔 < d->攻击_间隔上限)
    d->攻击_间隔 += 游戏帧时间() * d->属性修正_全局速度 * d->属性修正_攻击速度;
  if (d->状态机_状态 == "attack" && d->特征_无法攻击) d->状态机_状态 = "stand";
}

void AI_脑子商贩ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  auto* ui = Mannger_UI管理器::get();
  if (ui && ui->沙盒模式) return;  // the sandbox makes no money
  if (d->攻击_间隔 >= d->攻击_间隔上限) d->状态机_状态 = "attack";
}

void AI_脑子商贩ai::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  跟随血段(*this, "商店");
  if (d->生命值_当前值 > 0) return;
  if (!d->无尽创建 && d->生命值_临界状态 <= 2) {
    播放音效(音效_死亡);
    d->生命值_临界状态 = 3;
    const float dir = d->判断_当前方向;
    单位掉落(*this, 掉落物_碎片1, 1.1f, 0);
    单位掉落(*this, 掉落物_碎片2, 0.8f, 0.25f * dir);
    单位掉落(*this, 掉落物_碎片3, 0.8f, -0.25f * dir);
    单位掉落(*this, 掉落物_碎片4, 1.4f, 0.25f * dir);
  }
  // No death clip: the stall is gone in this very frame.
  if (!object().destroy_pending()) world().destroy(&object());
}

void AI_脑子商贩ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK") {
    d->攻击_间隔 = 0;
    播放音效(音效_攻击);
    if (!物体_子弹) return;
    Vec3 p = transform().position();
    Object* o = world().instantiate(物体_子弹.get(), Vec3(p.x, p.y + 1.2f, p.z));
    if (!o) return;
    const float s = d->属性修正_尺寸;
    o->transform().set_local_scale(Vec3(1.2f * s, 1.2f * s, 1.2f * s));
    if (auto* b = o->get<Data_脑子>()) {
      b->阳光值 = 25;
      b->Y落点 = p.y;
      b->尺寸 = s;
    }
  } else if (e.name == "ATTACK_END") {
    d->状态机_状态 = "stand";
  } else {
    AI_单位行为::响应_事件响应(e);
  }
}

void AI_脑子商贩ai::事件响应_伤害(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型 弹药类型, bool, ObjectRef) {
  if (弹药可闻(弹药类型)) 播放音效(音效_受伤);
}

std::vector<动画要求> AI_脑子商贩ai::动画需求() const {
  return 要求({{"stand0", {}, 动画要求::任意}, {"attack0", {"ATTACK", "ATTACK_END"}, 动画要求::任意}});
}

}  // namespace lb
