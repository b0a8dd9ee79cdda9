#include "units/plants_close/pull_plants.h"

#include <cmath>

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "effects/control_effects.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_黑洞瓜ai)
LB_REGISTER(AI_磁暴红莓ai)

namespace {

// What can be dragged off: a detectable enemy that moves, holds no cell and is no boss, in
// reach along x; its body class any but underground and none.
目标判定 拉走判定(bool 需金属) {
  目标判定 t = 爆炸判定();
  t.单精度 = true;
  t.附加 = 需金属 ? [](const AI_单位行为&, const Data_单位主属性& u) {
    const bool 金属 = u.特性_金属 || u.特性_金属绑定物 || (u.防具_当前值 > 0 && u.防具_特性_金属);
    return 金属 && u.移动_移动速度 > 0 && !u.判断_占据格子 && !u.判断_Boss;
  }
                  : [](const AI_单位行为&, const Data_单位主属性& u) {
                      return u.移动_移动速度 > 0 && !u.判断_占据格子 && !u.判断_Boss;
                    };
  return t;
}

// The hole takes whatever it reaches, its HP not asked; the magnet field only metal.
const 目标判定& 黑洞判定() {
  static const 目标判定 t = [] {
    目标判定 r = 拉走判定(false);
    r.不问生命 = true;
    return r;
  }();
  return t;
}

const 目标判定& 磁暴判定() {
  static const 目标判定 t = 拉走判定(true);
  return t;
}

}  // namespace

// ---- black-hole melon ----

void AI_黑洞瓜ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_黑洞瓜ai::音效_攻击).field("存活时间", &AI_黑洞瓜ai::存活时间);
}

const 植物设置& AI_黑洞瓜ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::即时;
    t.计时 = 计时规则::无;
    // Killed early, it opens its hole at once; it is never removed through its HP.
    t.终结 = 生命终结::死亡状态;
    t.死亡状态名 = "attack_cx";
    t.行动状态 = {"attack", "attack_cx"};
    t.状态层偏移 = {{"attack_cx", -100}};
    t.结束事件 = {{"ATTACK_END", "attack_cx"}};
    t.附加动画 = {{"attack_cx0", {}, 动画要求::循环}};
    return t;
  }();
  return s;
}


std::vector<动画要求> AI_黑洞瓜ai::动画需求() const {
  std::vector<动画要求> r = AI_植物行为::动画需求();
  for (动画要求& a : r)
    if (a.动画 == "attack_cx0") {
      a.事件.clear();
      a.次数 = 动画要求::循环;
    }
  return r;
}

void AI_黑洞瓜ai::响应_事件响应(const AnimEvent& e) {
  if (e.name != "DEATH") AI_植物行为::响应_事件响应(e);
}

const 目标判定* AI_黑洞瓜ai::目标表() const { return &黑洞判定(); }

void AI_黑洞瓜ai::行动_状态机() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  S->判断_当前方向 = S->判断_前进方向;
  if (S->状态机_状态 != "attack_cx") return;
  const float 步 = 8 * 游戏帧时间();
  if (存活时间 > 0) {
    存活时间 -= 游戏帧时间();
    const float x = transform().position().x;
    for (Data_单位主属性* u : 收集(黑洞判定(), 搜索行集::本行)) {
      Transform& t = u->transform();
      Vec3 p = t.position();
      if (std::fabs(p.x - x) <= 步) {
        // Swallowed: first its HP goes, then the unit itself; no damage message either way.
        if (u->生命值_当前值 > 0) u->生命值_当前值 = 0;
        else if (!u->object().destroy_pending()) world().destroy(&u->object());
      } else {
        p.x += p.x < x ? 步 : -步;
        t.set_position(p);
      }
    }
    return;
  }
  S->属性修正_尺寸 -= 3 * 游戏帧时间();
  if (S->属性修正_尺寸 <= 0.2f && !object().destroy_pending()) world().destroy(&object());
}

// ---- magnet-storm berry ----

void AI_磁暴红莓ai::reflect(TypeBuilder& b) {
  AI_瞬爆植物::reflect(b);
  b.field("物体_子弹", &AI_磁暴红莓ai::物体_子弹);
}

const 植物设置& AI_磁暴红莓ai::植物参数() const {
  static const 植物设置 s = 炸弹设置(植物创建形式::即时, {"ATTACK", "ATTACK_END"});
  return s;
}

const 目标判定* AI_磁暴红莓ai::目标表() const { return &磁暴判定(); }

void AI_磁暴红莓ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  if (auto* cam = Mannger_镜头管理器::get()) cam->震动(0.2f);
  播放音效(音效_攻击);
  TX_磁暴红莓电磁::创建(world(), 物体_子弹, *S, [this](Data_单位主属性* u) { return 判断_目标判断(u); });
}

}  // namespace lb
