#include "units/zombies_walking/supporters.h"

#include "battlefield/battle_ui.h"
#include "battlefield/pickups.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "effects/status_visual.h"
#include "platform/armature.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_黑暗骑士僵尸ai)
LB_REGISTER(AI_法老王僵尸ai)
LB_REGISTER(AI_脑子商贩ai)

namespace {

std::vector<动画要求> 要求(std::initializer_list<动画要求> l) { return std::vector<动画要求>(l); }

// A stand, an attack and a death; the rest is the member's own.
std::vector<僵尸状态> 站立攻击状态(bool 含死亡) {
  std::vector<僵尸状态> out{僵尸设置::状态("stand", 僵尸状态类::站立), 僵尸设置::状态("attack", 僵尸状态类::攻击)};
  if (含死亡) out.push_back(僵尸设置::状态("death", 僵尸状态类::死亡));
  return out;
}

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
  反射_调用(b);
}

const 僵尸设置& AI_黑暗骑士僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z;
    z.肢体 = 肢体形式::血段头部;
    z.流血速度 = 60;
    z.啃食阶段上限 = 2;
    z.步态 = {{"WALK1", 1}, {"WALK2", 0}};
    // One cut per swing, its sound whether or not a target is held; the swing lasts to its end.
    z.挥击攻击(僵尸设置::打击音效::有头即响);
    return z;
  }();
  return s;
}

void AI_黑暗骑士僵尸ai::行动_每帧() {
  Data_单位主属性* d = 记录();
  if (间隔 > 0) 间隔 -= 游戏帧时间() * d->属性修正_全局速度 * d->属性修正_攻击速度;
}

void AI_黑暗骑士僵尸ai::行动_断头() {
  Data_单位主属性* d = 记录();
  // Hidden for good: no later clip may show the lost head again.
  切换槽位({{"头部", -1, "null"}});
  d->生命值_临界状态 = 3;
  播放音效(音效_断肢);
  if (d->无尽创建) return;
  // The armour breaks up around the body: x on the body times size and facing.
  单位掉落碎片(*this,
               {{&掉落物_碎片1, 0.75f, 2.6f}, {&掉落物_碎片2, -0.75f, 3.2f}, {&掉落物_碎片3, -0.75f, 2.6f},
                {&掉落物_碎片4, 0.75f, 3.2f}, {&掉落物_身体, 0, 2.5f}, {&掉落物_头部, 0, 2.9f}},
               d->属性修正_尺寸 * 朝向());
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
  static const std::string 守护 = "黑暗骑士守护";  // made once: past the short-string size
  for (Data_单位主属性* u : gm->单位集_收集({r, r + 1, r - 1})) {
    if (!判断_目标判断_范围(u)) continue;
    状态特效_附加(world(), 物体_BUFF, *u, 守护, 2, 状态特效_头顶高度(*u) * 0.25f);
  }
}

void AI_黑暗骑士僵尸ai::响应_事件响应(const AnimEvent& e) {
  // Its fall sounds are in the list but no event plays them.
  if (e.name != "DEATH_SOUND") AI_僵尸行为::响应_事件响应(e);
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
  反射_调用(b);
  反射_防具受击(b);
}

const 僵尸设置& AI_法老王僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z;
    // It rises ("redy", at the stand's pace), stands and buffs; it never walks.
    僵尸状态 redy = 僵尸设置::自有状态("redy", 时间缩放规则::站立);
    z.状态表 = 站立攻击状态(true);
    z.状态表.insert(z.状态表.begin(), redy);
    z.肢体 = 肢体形式::无;
    z.血段槽 = "棺材盖1";
    z.受击不论防具 = true;  // the coffin rings, armour or not
    z.结束事件表 = {{"REDY_END"}, {"ATTACK_END"}};
    return z;
  }();
  return s;
}

bool AI_法老王僵尸ai::判断_自有目标(Data_单位主属性* u) {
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
  行动_血段外观();
  if (d->生命值_当前值 > 0) return;
  d->状态机_状态 = "death";
  if (d->生命值_临界状态 > 2) return;
  d->生命值_临界状态 = 3;
  if (d->无尽创建) return;
  // The coffin breaks up: x on the body times the facing, not the size.
  单位掉落碎块(*this, {&掉落物_碎片1, &掉落物_碎片2, &掉落物_碎片3, &掉落物_碎片4, &掉落物_碎片5, &掉落物_碎片6},
               d->判断_当前方向);
}

void AI_法老王僵尸ai::行动_状态机() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  攻击计时();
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
  if (行动_结束事件(e)) return;
  if (e.name == "REDY") {
    播放音效(音效_落地);
  } else if (e.name == "ATTACK") {
    d->攻击_间隔 = 0;
    播放音效(音效_攻击);
    if (!d->判断_当前目标) return;
    auto* gm = Mannger_游戏管理器::get();
    if (!gm) return;
    int n = 0;
    for (Data_单位主属性* u : gm->单位集_收集({d->判断_行})) {
      if (!判断_目标判断(u)) continue;
      状态特效_附加(world(), 物体_BUFF, *u, "法老王BUFF", 8, 状态特效_头顶高度(*u));
      if (++n == 3) break;
    }
  } else if (e.name == "DEATH_SOUND") {
    播放音效(音效_死亡);
  } else {
    AI_单位行为::响应_事件响应(e);
  }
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
  反射_防具受击(b);
}

const 僵尸设置& AI_脑子商贩ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z;
    // No search, and it faces its march in its own state machine.
    z.骨架 = 单位行为设置::被动();
    z.状态表 = 站立攻击状态(false);
    z.肢体 = 肢体形式::无;
    z.血段槽 = "商店";
    z.受击不论防具 = true;  // the stall rings, armour or not
    z.结束事件表 = {{"ATTACK_END"}};
    return z;
  }();
  return s;
}

void AI_脑子商贩ai::行动_状态机() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  d->判断_当前方向 = d->判断_前进方向;
  if (d->状态机_状态 == "stand" && !d->特征_无法攻击) 状态改变_攻击();
  // While plants may not make sun, the stall makes no brains either: its interval waits.
  auto* gm = Mannger_游戏管理器::get();
  if (!(gm && gm->游戏规则_植物不生产阳光)) 攻击计时();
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
  行动_血段外观();
  if (d->生命值_当前值 > 0) return;
  if (!d->无尽创建 && d->生命值_临界状态 <= 2) {
    播放音效(音效_死亡);
    d->生命值_临界状态 = 3;
    单位掉落碎块(*this, {&掉落物_碎片1, &掉落物_碎片2, &掉落物_碎片3, &掉落物_碎片4}, d->判断_当前方向);
  }
  // No death clip: the stall is gone in this very frame.
  if (!object().destroy_pending()) world().destroy(&object());
}

void AI_脑子商贩ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (行动_结束事件(e)) return;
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
  } else {
    AI_单位行为::响应_事件响应(e);
  }
}

std::vector<动画要求> AI_脑子商贩ai::动画需求() const {
  return 要求({{"stand0", {}, 动画要求::任意}, {"attack0", {"ATTACK", "ATTACK_END"}, 动画要求::任意}});
}

}  // namespace lb
