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
const 伤害三元 爆炸伤害{伤害_攻击类型::爆炸, 伤害_属性类型::物理, 伤害_弹药类型::范围伤害};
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
  t.睡眠时立即销毁 = 创建 == 植物创建形式::睡眠炸弹;
  t.休息状态 = {"sj", "xl"};
  t.行动状态 = {"attack"};
  t.状态层偏移 = {{"death", 1000}};
  t.目标.碰撞类型 = 碰撞_爆炸;
  t.目标.前方 = 前方判定::无;
  t.目标.距离 = 距离度量::X间隙;
  t.目标.行差 = 1 << 20;  // rows come from the lists gathered
  t.附加动画 = {{"attack0", std::move(攻击事件), 动画要求::单次}};
  return t;
}

void AI_瞬爆植物::行动_状态机() {
  if (Data_单位主属性* d = 记录()) d->判断_当前方向 = d->判断_前进方向;
}

void AI_瞬爆植物::响应_事件响应(const AnimEvent& e) {
  if (e.name == "ATTACK_END") {
    切换状态("death", true);
  } else {
    AI_植物行为::响应_事件响应(e);
  }
}

std::optional<float> AI_瞬爆植物::状态时间缩放值(const std::string& 状态) {
  // A dying bomb hurries through its last clip.
  if (状态 == "death") return 规则时间缩放(时间缩放规则::死亡, world().random().range(1.3f, 1.4f));
  return AI_植物行为::状态时间缩放值(状态);
}

bool AI_瞬爆植物::判断_目标判断(Data_单位主属性* d) { return 判断_按判定(d, 植物参数().目标); }

void AI_瞬爆植物::爆炸(std::initializer_list<int> 行集) {
  Data_单位主属性* S = 记录();
  auto* gm = Mannger_游戏管理器::get();
  if (!S || !gm) return;
  const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u : gm->单位集_收集(行集, [this](Data_单位主属性* u) { return 判断_目标判断(u); }))
    植物打击(object(), *u, 伤害, 爆炸伤害, 打击形式::爆炸);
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
  const int r = S->判断_行;
  爆炸({r, r + 1, r - 1});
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
  if (e.name == "ZD") {
    if (auto* cam = Mannger_镜头管理器::get()) cam->震动(0.1f);
  } else {
    AI_瞬爆植物::响应_事件响应(e);
  }
}

void AI_毁灭菇ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  auto* gm = Mannger_游戏管理器::get();
  if (!S) return;
  播放音效(音效_攻击);
  if (物体_光芒) world().instantiate(物体_光芒.get(), Vec3(0, 0, 0));
  const int r = S->判断_行;
  爆炸({r, r + 1, r + 2, r + 3, r - 1, r - 2, r - 3});
  if (!gm) return;
  // Close by, its own camp's plants are struck too: only mushrooms are spared.
  const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
  for (Data_单位主属性* u :
       gm->单位集_收集({r, r + 1, r - 1}, [this](Data_单位主属性* u) { return 判断_目标判断_小范围(u); })) {
    输出::输出_伤害(&object(), &u->object(), 伤害, 爆炸伤害.攻击, 爆炸伤害.属性, 爆炸伤害.弹药, true);
    输出::输出_状态(&u->object(), "受伤", 0.1f);
  }
}

bool AI_毁灭菇ai::判断_目标判断_小范围(const Data_单位主属性* u) const {
  const Data_单位主属性* S = 记录();
  if (!S || !u || !(u->生命值_当前值 > 0) || u->种族_蘑菇 || u->特性_无法被单位检测) return false;
  if (u->判断_碰撞类型 == 单位_碰撞类型::地底 || u->判断_碰撞类型 == 单位_碰撞类型::无) return false;
  return 度量(u, 距离度量::X间隙) <= S->属性修正_尺寸 * 4;
}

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
  auto* gm = Mannger_游戏管理器::get();
  if (!S) return;
  播放音效(音效_攻击);
  if (gm) {
    const int r = S->判断_行;
    const float 伤害 = S->攻击_伤害值 * S->属性修正_伤害值;
    for (Data_单位主属性* u : gm->单位集_收集({r, r + 1, r - 1}, [this](Data_单位主属性* u) { return 判断_目标判断(u); })) {
      输出::输出_伤害(&object(), &u->object(), 伤害, 伤害_攻击类型::元素, 伤害_属性类型::毒液, 伤害_弹药类型::范围伤害,
                       true);
      输出::输出_状态(&u->object(), "受伤", 0.1f);
      if (u->判断_生物 && !u->特性_免疫负面效果) 植物_施加状态(world(), *u, 物体_BUFF, "毒爆菇BUFF", 20);
    }
  }
  切换状态("death", true);
}

}  // namespace lb
