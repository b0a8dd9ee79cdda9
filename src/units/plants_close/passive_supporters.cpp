#include "units/plants_close/passive_supporters.h"

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/world.h"
#include "units/plant_sleep.h"

namespace lb {

LB_REGISTER(AI_咖啡豆ai)
LB_REGISTER(AI_全息花圈ai)
LB_REGISTER(AI_鲜血花圈ai)
LB_REGISTER(AI_豌豆田ai)
LB_REGISTER(AI_魔法书叶ai)
LB_REGISTER(AI_火炬树桩ai)

namespace {


constexpr double 全息_周期 = 0.25;
constexpr float 全息_秒 = 2;
constexpr float 鲜血_秒 = 2.5f;
constexpr float 豌豆田_秒 = 3;
constexpr float 豌豆田_厚度 = 0.25f;
constexpr float 火炬_冷却 = 10;
const char* const 火炬_火焰槽 = "火焰1";

// The supporters that never attack: they stand, face forward and act on their own
// events or clock. Those that act on their row test an ally of their camp within reach
// along x in their own row.
植物设置 支援者(植物创建形式 创建, bool 错时) {
  植物设置 t;
  t.创建 = 创建;
  t.无检测仍错时 = 错时;
  t.计时 = 计时规则::无;
  t.行动状态 = {};
  t.攻击动画 = false;
  t.层偏移 = 10;  // ground covers
  t.目标 = 友方判定(距离度量::X距离);
  return t;
}

// The ground covers that act on "ATTACK" once per loop of their idle clip.
植物设置 循环支援者() {
  植物设置 t = 支援者(植物创建形式::监听, true);
  t.附加动画 = {{"stand0", {"ATTACK"}, 动画要求::循环}};
  return t;
}

}  // namespace

// ---- coffee bean ----

void AI_咖啡豆ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_咖啡豆ai::音效_攻击);
}

const 植物设置& AI_咖啡豆ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 支援者(植物创建形式::监听, false);
    t.目标.需可检测 = false;
    t.目标.距离 = 距离度量::平面间隙;
    // One play of its idle clip: the wake, then it goes.
    t.站立播放 = 动画要求::单次;
    t.附加动画 = {{"stand0", {"ATTACK", "DEATH"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

bool AI_咖啡豆ai::判断_自有目标(Data_单位主属性* d) {
  return 判断_按判定(d, 植物参数().目标) && d->状态机_状态 == "sj";
}

void AI_咖啡豆ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  播放音效(音效_攻击);
  for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::本行))
    if (判断_目标判断(u)) 睡眠_咖啡豆唤醒(*u);
}

// ---- hologram wreath ----

void AI_全息花圈ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("间隔", &AI_全息花圈ai::间隔);
}

const 植物设置& AI_全息花圈ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 支援者(植物创建形式::监听, true);
    // Hidden ones are tested below, so the hiding can be renewed.
    t.目标.需可检测 = false;
    return t;
  }();
  return s;
}

bool AI_全息花圈ai::判断_目标判断_范围(const Data_单位主属性* d) const {
  if (!判断_按判定(d, 植物参数().目标) || !d->种植判断_普通) return false;
  return d->状态_全息花圈 > 0 || (!d->特性_无法被单位检测 && !d->特性_非实体单位);
}

void AI_全息花圈ai::行动_动画更新() {
  AI_植物行为::行动_动画更新();
  Data_单位主属性* S = 记录();
  // The engine's clock runs on while the game is paused; the hidden plants' timers do not.
  const double 时钟 = world().time();
  if (!S || !(时钟 > 间隔)) return;
  间隔 = 时钟 + 全息_周期;
  for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::本行))
    if (判断_目标判断_范围(u)) 输出::输出_状态(&u->object(), "全息花圈", 全息_秒);
}

// ---- blood wreath ----

const 植物设置& AI_鲜血花圈ai::植物参数() const {
  static const 植物设置 s = 循环支援者();
  return s;
}

bool AI_鲜血花圈ai::判断_目标判断_范围(const Data_单位主属性* d) const {
  return 判断_按判定(d, 植物参数().目标) && d->种植判断_普通 && d->标签 != "宅宅萝卜" && !d->特性_非实体单位;
}

void AI_鲜血花圈ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::本行))
    if (判断_目标判断_范围(u)) 输出::输出_状态(&u->object(), "鲜血花圈", 鲜血_秒);
}

// ---- pea field ----

const 植物设置& AI_豌豆田ai::植物参数() const {
  static const 植物设置 s = 循环支援者();
  return s;
}

bool AI_豌豆田ai::判断_目标判断_范围(const Data_单位主属性* d) const {
  return 判断_按判定(d, 植物参数().目标) && d->种族_豌豆 && !d->特性_非实体单位;
}

void AI_豌豆田ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  // Flat under the peas it speeds up, so an eater reaches them first; alone it has a body.
  S->判断_厚度 = 豌豆田_厚度;
  for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::本行)) {
    if (!判断_目标判断_范围(u)) continue;
    S->判断_厚度 = 0;
    输出::输出_状态(&u->object(), "豌豆田BUFF", 豌豆田_秒);
  }
}

// ---- magic book leaf ----

const 植物设置& AI_魔法书叶ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 支援者(植物创建形式::被动, false);
    t.有状态机 = false;  // it only faces forward
    t.层偏移 = 0;
    return t;
  }();
  return s;
}

// ---- torchwood ----

void AI_火炬树桩ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("火焰冷却", &AI_火炬树桩ai::火焰冷却);
}

const 植物设置& AI_火炬树桩ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t = 支援者(植物创建形式::被动, false);
    t.有状态机 = false;
    t.层偏移 = 0;
    return t;
  }();
  return s;
}

void AI_火炬树桩ai::点火(bool 燃烧) {
  Data_单位主属性* S = 记录();
  Armature* arm = 骨架();
  if (燃烧) {
    // The clip shows the flame only as it starts, so lighting again shows it here.
    if (arm) {
      if (!S->特性_点燃豌豆) arm->set_display_index(火炬_火焰槽, 0);
      arm->set_display_controller(火炬_火焰槽, std::nullopt);
    }
  } else {
    if (arm) {
      arm->set_display_index(火炬_火焰槽, -1);
      arm->set_display_controller(火炬_火焰槽, std::string("null"));
    }
  }
  S->特性_点燃豌豆 = 燃烧;
}

void AI_火炬树桩ai::行动_生命值检测() {
  AI_植物行为::行动_生命值检测();
  Data_单位主属性* S = 记录();
  if (!S) return;
  if (S->状态_冰冻 > 0) {
    火焰冷却 = 火炬_冷却;
  } else if (火焰冷却 <= 0) {
    点火(true);
    return;
  }
  // Game time only: the torchwood's own speed modifiers do not hasten the fire.
  火焰冷却 -= 游戏帧时间();
  点火(false);
  if (火焰冷却 <= 0) 点火(true);
}

}  // namespace lb
