/*
 * Runs two plants that end in a blast on their own camp, which is started by HP reaching 0 and
 * fired by the death clip's DEATH_ATTACK event. The sunflower counts 次数 down with each sun and
 * empties its own HP once the count is spent or fire hits it. The tree keeps its ammunition in 椰子:
 * hits from its own race and landing cards add to it, while falling HP bands, dying and a card on
 * a loaded tree spend it through 椰子爆炸.
 */
#include "units/plants_close/blast_plants.h"

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_燃爆向日葵ai)
LB_REGISTER(AI_燃爆椰子树ai)

namespace {

目标判定 本阵营判定(std::optional<float> 固定范围) {
  目标判定 t = 燃爆_本阵营判定();
  t.固定范围 = 固定范围;
  return t;
}

const 目标判定& 椰子判定() {
  static const 目标判定 t = [] {
    目标判定 r = 爆炸判定();
    r.任意阵营 = true;
    r.固定范围 = 4.0f;
    return r;
  }();
  return t;
}

}  // namespace

// ---- blast sunflower ----

void AI_燃爆向日葵ai::reflect(TypeBuilder& b) {
  AI_向日葵ai::reflect(b);
  b.field("音效_死亡", &AI_燃爆向日葵ai::音效_死亡).field("次数", &AI_燃爆向日葵ai::次数);
  反射_受击(b);
}

const 植物设置& AI_燃爆向日葵ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::监听;
    t.待机状态 = {"stand", "stand_bz"};
    t.休息状态 = {"stand", "stand_bz"};
    t.行动状态 = {"attack"};
    t.全局缩放状态 = {"death"};
    t.终结 = 生命终结::死亡状态;
    // Its reach is its own 攻击_范围 × size.
    t.目标 = 本阵营判定(std::nullopt);
    t.附加动画 = {{"stand_bz0", {}, 动画要求::循环}, {"death0", {"DEATH_ATTACK", "DEATH"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_燃爆向日葵ai::行动_状态机附加() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  // An attack cut short after its sun never reaches its end: the spent plant bursts
  // all the same instead of making an eighth.
  if (次数 <= 0 && (d->状态机_状态 == "stand" || d->状态机_状态 == "stand_bz")) {
    d->生命值_当前值 = 0;
    return;
  }
  // The two tests split the count with no overlap, so the pose cannot flip back and forth: from 7,
  // the fifth sun leaves 2 and brings stand_bz. Both start from an idle pose, so a running attack
  // is not interrupted.
  if (d->状态机_状态 == "stand" && 次数 <= 2) {
    切换状态("stand_bz");
  } else if (d->状态机_状态 == "stand_bz" && 次数 >= 3) {
    切换状态("stand");
  }
}

float AI_燃爆向日葵ai::生产倍率() const {
  auto* gm = Mannger_游戏管理器::get();
  return gm && !gm->游戏属性_白天 ? 0.75f : 1.0f;
}

void AI_燃爆向日葵ai::行动_生产() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  d->攻击_间隔 = 0;
  播放音效(音效_攻击);
  生产阳光(*this, 物体_子弹, 50, {0, 1.2f}, 1.5f);
  // Counted as the sun is made, not at ATTACK_END, so an attack cut short still uses one up.
  次数 -= 1;
}

void AI_燃爆向日葵ai::响应_事件响应(const AnimEvent& e) {
  Data_单位主属性* d = 记录();
  if (!d) return;
  if (e.name == "ATTACK_END") {
    切换状态("stand");
    // Its last sun spent, it bursts: the next HP check starts the death clip.
    if (次数 <= 0) d->生命值_当前值 = 0;
  } else if (e.name == "DEATH_ATTACK") {
    燃爆_本阵营爆炸(*this, 植物参数().目标, 音效_死亡, d->攻击_伤害值 * d->属性修正_伤害值);
  } else {
    AI_向日葵ai::响应_事件响应(e);
  }
}

void AI_燃爆向日葵ai::受击(float, 伤害_攻击类型, 伤害_属性类型 属性, 伤害_弹药类型, bool, Data_单位主属性*) {
  if (属性 != 伤害_属性类型::火焰) return;
  // Only the HP goes here; the blast itself waits for DEATH_ATTACK in the death clip.
  if (Data_单位主属性* d = 记录()) d->生命值_当前值 = 0;
}

// ---- blast coconut tree ----

void AI_燃爆椰子树ai::reflect(TypeBuilder& b) {
  using A = AI_燃爆椰子树ai;
  AI_植物行为::reflect(b);
  b.field("物体_爆炸", &A::物体_爆炸)
      .field("音效_死亡", &A::音效_死亡)
      .field("椰子", &A::椰子)
      .method("椰子爆炸", &A::椰子爆炸)
      .handler("椰子装填", &A::椰子装填);
  反射_受击(b);
}

const 植物设置& AI_燃爆椰子树ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::监听;
    t.有状态机 = false;
    t.计时 = 计时规则::无;
    t.终结 = 生命终结::死亡状态;
    t.外观.形式 = 外观形式::血段;
    t.外观.血段槽 = {{{{"身体", 0, {}}}, {{"身体", 1, {}}}, {{"身体", 2, {}}}}};
    t.休息状态 = {"stand"};
    t.行动状态 = {};
    t.全局缩放状态 = {"death"};
    t.目标 = 本阵营判定(4.0f);
    t.攻击动画 = false;
    t.附加动画 = {{"death0", {"DEATH_ATTACK", "DEATH"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

void AI_燃爆椰子树ai::行动_生命值检测() {
  Data_单位主属性* d = 记录();
  if (!d) return;
  // 显示椰子_ starts at -1, so the first check sets the slots even for a tree with no coconuts. With
  // 椰子 at 2, slots 椰子1 and 椰子2 get index 0 and 椰子3 gets -1.
  if (显示椰子_ != 椰子) {
    for (int i = 1; i <= 3; ++i) 切换槽位({{"椰子" + std::to_string(i), i <= 椰子 ? 0 : -1, {}}});
    显示椰子_ = 椰子;
  }
  外观_段检测();
  if (d->生命值_当前值 <= 0) {
    生命_终结();
    // One coconut a frame, until none is left.
    if (椰子 > 0) 椰子爆炸();
  }
}

void AI_燃爆椰子树ai::外观_段切换(int 段, const std::vector<槽位显示>& 槽位) {
  Data_单位主属性* d = 记录();
  // A fall into a lower band fires one coconut, however many bands it crosses; healing fires none.
  const bool 下落 = d && 段 > d->生命值_临界状态;
  // The fall is worked out before this call, while the record still holds the band being left.
  AI_植物行为::外观_段切换(段, 槽位);
  if (下落 && 椰子 > 0) 椰子爆炸();
}

void AI_燃爆椰子树ai::响应_事件响应(const AnimEvent& e) {
  const Data_单位主属性* d = 记录();
  if (e.name == "DEATH_ATTACK" && d) {
    燃爆_本阵营爆炸(*this, 植物参数().目标, 音效_死亡, d->攻击_伤害值 * d->属性修正_伤害值);
  } else {
    AI_植物行为::响应_事件响应(e);
  }
}

void AI_燃爆椰子树ai::受击(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, bool, Data_单位主属性* a) {
  const Data_单位主属性* d = 记录();
  if (!d || !a || !a->种族_燃爆 || a->判断_阵营 != d->判断_阵营) return;
  if (椰子 <= 2) 椰子 += 1;
}

void AI_燃爆椰子树ai::椰子装填() {
  // Firing first makes room: a full tree goes from 3 to 2 and back to 3, an empty one just goes to
  // 1.
  if (椰子 > 0) 椰子爆炸();
  if (椰子 <= 2) 椰子 += 1;
}

bool AI_燃爆椰子树ai::判断_目标判断_椰子(const Data_单位主属性* data) const { return 判断_按判定(data, 椰子判定()); }

bool AI_燃爆椰子树ai::判断_目标判断_范围(const Data_单位主属性* data) const {
  return 判断_按判定(data, 植物参数().目标);
}

void AI_燃爆椰子树ai::椰子爆炸() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  椰子 -= 1;
  if (auto* cam = Mannger_镜头管理器::get()) cam->震动(0.2f);
  播放音效(音效_死亡);
  for (Data_单位主属性* u : 收集(椰子判定(), 搜索行集::三行)) {
    // With 攻击_伤害值 at 100 and a modifier of 1, a unit in the tree's row is dealt 50 and one in a
    // row beside it 25.
    const float f = u->判断_行 == S->判断_行 ? 0.5f : 0.25f;
    植物打击(object(), *u, S->攻击_伤害值 * f * S->属性修正_伤害值, 爆炸三元);
  }
  Vec3 p = transform().position();
  p.y += S->判断_高度;
  if (Object* o = 物体_爆炸 ? world().instantiate(物体_爆炸.get(), p) : nullptr) {
    const float k = S->属性修正_尺寸;
    o->transform().set_local_scale({k * S->判断_当前方向, k, k});
  }
}

}  // namespace lb
