#include "units/plants_close/ghost_pepper.h"

#include <cmath>

#include "core/unit_record.h"
#include "effects/control_effects.h"
#include "platform/audio.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_幽灵辣椒ai)

namespace {

constexpr 伤害三元组 k灵压{伤害_攻击类型::元素, 伤害_属性类型::暗影, 伤害_弹药类型::范围伤害};

}  // namespace

void AI_幽灵辣椒ai::reflect(TypeBuilder& b) {
  using P = AI_幽灵辣椒ai;
  AI_植物行为::reflect(b);
  b.field("Data_Audio", &P::Data_Audio)
      .field("物体_子弹", &P::物体_子弹)
      .field("物体_灵魂", &P::物体_灵魂)
      .field("物体_特效", &P::物体_特效)
      .field("音效_攻击", &P::音效_攻击)
      .field("音效_灵魂", &P::音效_灵魂)
      .field("音效_开始攻击", &P::音效_开始攻击)
      .field("音效_结束攻击", &P::音效_结束攻击)
      .field("持续攻击", &P::持续攻击)
      .field("灵魂", &P::灵魂)
      .field("透明度", &P::透明度)
      .field("透明速率", &P::透明速率);
}

const 植物设置& AI_幽灵辣椒ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    // Its whole row in reach, behind it too, and what hides from units as well.
    t.目标.前方 = 前方判定::无;
    t.目标.需可检测 = false;
    t.朝向 = 朝向规则::朝目标;  // it turns to whatever it haunts, in front or behind
    t.终结 = 生命终结::死亡状态;
    t.铲除时立即销毁 = true;
    t.休息状态 = {"stand", "death"};
    t.行动状态 = {"attack", "redy_stand", "redy_attack"};
    // Its attack loops and has no end of its own: it winds up and down in clips of their own.
    t.攻击动画 = false;
    t.附加动画 = {{"redy_attack0", {"REDY_ATTACK", "ATTACK_SOUND"}, 动画要求::单次},
                  {"attack0", {"ATTACK"}, 动画要求::循环},
                  {"redy_stand0", {"REDY_STAND", "STAND_SOUND"}, 动画要求::单次},
                  {"death0", {"DEATH_SOUND"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

// ---- frame ----

void AI_幽灵辣椒ai::on_start() {
  音量_同步();
  AI_植物行为::on_start();
}

void AI_幽灵辣椒ai::on_frame() {
  音量_同步();
  AI_植物行为::on_frame();
}

void AI_幽灵辣椒ai::on_destroy() {
  // The hum may sit on another object than the pepper's own.
  if (AudioSource* a = 持续攻击.get()) a->stop();
}

void AI_幽灵辣椒ai::音量_同步() {
  // The settings answer from memory; the pause menu's slider is heard at once.
  const float v = world().settings().get_float("音效量", 1.0f);
  for (AudioSource* a : {Data_Audio.get(), 持续攻击.get()})
    if (a && a->volume != v) a->set_volume(v);
}

void AI_幽灵辣椒ai::闪烁() {
  Data_单位主属性* d = 记录();
  if (灵魂 >= 灵魂上限) {
    透明度 = 1;
  } else {
    透明度 += std::fabs(灵魂 - 灵魂上限) * 0.5f * 透明速率 * world().dt() * 游戏速度();
    const bool 虚弱 = 灵魂 <= 3;
    const float 下 = 虚弱 ? 0.2f : 0.4f, 上 = 虚弱 ? 0.5f : 1.0f;
    if (透明度 < 下) {
      透明度 = 下;
      透明速率 = 1;
    } else if (透明度 > 上) {
      透明度 = 上;
      透明速率 = -1;
    }
  }
  d->状态_透明度 = 透明度;
}

void AI_幽灵辣椒ai::持续攻击_同步() {
  AudioSource* a = 持续攻击.get();
  const Data_单位主属性* d = 记录();
  if (!a || !d) return;
  if (d->状态机_状态 != "attack") {
    if (a->is_playing() || a->is_paused()) a->stop();
  } else if (游戏速度() <= 0) {
    a->pause();
  } else {
    a->unpause();
  }
}

// ---- state machine ----

void AI_幽灵辣椒ai::行动_状态机() {
  闪烁();
  AI_植物行为::行动_状态机();
}

void AI_幽灵辣椒ai::行动_状态机附加() {
  Data_单位主属性* d = 记录();
  if (d->状态机_状态 == "attack" && !d->判断_当前目标) {
    行动_目标集判断();
    if (!d->判断_当前目标) 切换状态("redy_stand", true);
  }
  持续攻击_同步();
}

void AI_幽灵辣椒ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标 || !(d->生命值_当前值 > 0)) return;
  if (d->攻击_间隔 < d->攻击_间隔上限 || d->状态机_状态 == "attack" || d->状态机_状态 == "redy_attack") return;
  切换状态("redy_attack", true);
}

// ---- events ----

void AI_幽灵辣椒ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "REDY_ATTACK") {
    切换状态("attack");
    if (AudioSource* a = 持续攻击.get()) {
      a->pause();
      a->play();
    }
  } else if (e.name == "ATTACK") {
    响应_攻击();
  } else if (e.name == "REDY_STAND") {
    切换状态("stand");
  } else if (e.name == "ATTACK_SOUND") {
    播放音效(音效_开始攻击);
  } else if (e.name == "STAND_SOUND" || e.name == "DEATH_SOUND") {
    播放音效(音效_结束攻击);
  } else if (e.name == "DEATH") {
    AI_单位行为::响应_事件响应(e);
  }
}

void AI_幽灵辣椒ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  播放音效(音效_攻击);
  const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::本行)) {
    if (!判断_目标判断(u)) continue;
    植物打击(object(), *u, 伤害, k灵压);
    // The hit has landed when the sender returns: the harvest reads the HP it left.
    if (u->生命值_当前值 <= u->生命值_临界值 && u->判断_生物) 收割(*u);
    // A harvested unit is still here until the frame ends, and is haunted like the rest.
    植物_施加状态(world(), *u, 物体_子弹, "幽灵辣椒攻击", 1);
  }
  灵魂 -= 每次消耗;
  if (灵魂 <= 0) S->生命值_当前值 = 0;
}

void AI_幽灵辣椒ai::收割(Data_单位主属性& u) {
  // One unit, one soul: a unit already on its way out (another pepper's harvest in the
  // same frame, say) gives none.
  if (u.object().destroy_pending()) return;
  播放音效(音效_灵魂);
  TX_幽灵辣椒灵魂::创建(world(), 物体_灵魂, *this, u);
  const Vec3 p = u.transform().position();
  if (物体_特效) world().instantiate(物体_特效.get(), Vec3(p.x, p.y + u.判断_高度 + 0.5f, 0));
  // Taken whole: no death of its own, nothing left behind, and no damage message.
  world().destroy(&u.object());
}

}  // namespace lb
