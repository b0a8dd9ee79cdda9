#include "units/plants_close/cosmic_suppliers.h"

#include <algorithm>

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_宇宙葫芦ai)
LB_REGISTER(AI_宇宙花ai)
LB_REGISTER(AI_宇宙豆ai)

namespace {

// Every body class: charges reach allies whatever they stand on.

// What the cosmic bean gives each holder with room.
constexpr int 宇宙豆_能量 = 3;
constexpr float 宇宙豆_生命 = 1000;

}  // namespace

bool 是宇宙能量传递者(const Data_单位主属性& d) { return d.标签 == 标签_宇宙葫芦 || d.标签 == 标签_宇宙花; }

void 宇宙能量_特效(World& w, const TemplateRef& 物体_特效, const Data_单位主属性& 接收者) {
  if (!物体_特效) return;
  const Vec3 p = 接收者.transform().position();
  w.instantiate(物体_特效.get(), Vec3(p.x, p.y + 接收者.判断_高度 + 1, p.z));
}

// ---- cosmic gourd ----

void AI_宇宙葫芦ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_宇宙葫芦ai::音效_攻击).field("物体_特效", &AI_宇宙葫芦ai::物体_特效);
}

const 植物设置& AI_宇宙葫芦ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.计时 = 计时规则::无;  // one charge per attack, as long as it holds any
    t.行 = 搜索行集::三行;
    t.目标 = 友方判定(距离度量::X距离, 2);
    t.外观.形式 = 外观形式::能量;
    t.外观.能量槽 = {{"能量1", 0}, {"能量2", 0.25f}, {"能量3", 0.5f}, {"能量4", 0.75f}};
    t.攻击动画 = false;
    t.附加动画 = {{"attack0", {"ATTACK_END"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

bool AI_宇宙葫芦ai::判断_可充能(Data_单位主属性* d) const {
  return d && 判断_按判定(d, 植物参数().目标) && 宇宙能量_可接收(*d);
}

bool AI_宇宙葫芦ai::判断_自有目标(Data_单位主属性* d) { return 判断_可充能(d) && !是宇宙能量传递者(*d); }

bool AI_宇宙葫芦ai::判断_目标判断_后(Data_单位主属性* d) {
  return 判断_可充能(d) && 是宇宙能量传递者(*d) && 判断_前方(d, 前方判定::超前);
}

bool AI_宇宙葫芦ai::判断_目标保留(Data_单位主属性* d) { return 判断_目标判断(d) || 判断_目标判断_后(d); }

void AI_宇宙葫芦ai::行动_目标集判断() {
  Data_单位主属性* S = 记录();
  if (!S || S->宇宙能量_当前值 <= 0 || S->判断_行 == 0) return;
  const 借用单位表 集 = 植物行集(S->判断_行, 植物参数().行);
  for (Data_单位主属性* d : 集)
    if (判断_目标判断(d)) {
      S->判断_当前目标 = Ref<Data_单位主属性>(d);
      return;
    }
  // A target kept from before stays; only without one does the charge go forward.
  if (S->判断_当前目标) return;
  for (Data_单位主属性* d : 集)
    if (判断_目标判断_后(d)) {
      S->判断_当前目标 = Ref<Data_单位主属性>(d);
      return;
    }
}

void AI_宇宙葫芦ai::状态改变_攻击() {
  Data_单位主属性* S = 记录();
  Data_单位主属性* T = S ? S->判断_当前目标.get() : nullptr;
  if (!T || S->宇宙能量_当前值 <= 0 || !(T->宇宙能量_当前值 < T->宇宙能量_上限值)) return;
  S->宇宙能量_当前值 -= 1;
  T->宇宙能量_当前值 += 1;
  切换状态("attack", true);
  播放音效(音效_攻击);
  宇宙能量_特效(world(), 物体_特效, *T);
  if (T->宇宙能量_当前值 >= T->宇宙能量_上限值) S->判断_当前目标 = nullptr;
}

// ---- cosmic flower ----

void AI_宇宙花ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_宇宙花ai::音效_攻击)
      .field("物体_特效", &AI_宇宙花ai::物体_特效)
      .field("能量状态", &AI_宇宙花ai::能量状态);
}

const 植物设置& AI_宇宙花ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.门槛 = 搜索门槛::自定;
    t.目标.友方 = true;
    t.目标.碰撞类型 = 碰撞_任意;
    t.目标.前方 = 前方判定::严格;
    t.目标.距离 = 距离度量::平面距离;
    t.外观.形式 = 外观形式::能量;
    t.外观.能量槽 = {{"外光芒1", 0}};
    t.结束事件 = {{"ATTACK_END", "stand"}, {"ATTACK_SPELL_END", "stand"}};
    return t;
  }();
  return s;
}

bool AI_宇宙花ai::判断_搜索许可() {
  const Data_单位主属性* d = 记录();
  return d && (d->攻击_间隔 >= d->攻击_间隔上限 || d->宇宙能量_当前值 > 0);
}

bool AI_宇宙花ai::判断_自有目标(Data_单位主属性* d) {
  return d && 判断_按判定(d, 植物参数().目标) && 宇宙能量_可接收(*d);
}

void AI_宇宙花ai::状态改变_攻击() {
  Data_单位主属性* d = 记录();
  if (!d || !d->判断_当前目标) return;
  bool 传递;
  if (d->攻击_间隔 >= d->攻击_间隔上限) 传递 = false;
  else if (d->宇宙能量_当前值 > 0) 传递 = true;
  else return;
  if (d->状态机_状态 == "attack") return;
  能量状态 = 传递;
  切换状态("attack", true);
}

void AI_宇宙花ai::响应_攻击() {
  Data_单位主属性* d = 记录();
  Data_单位主属性* T = d ? d->判断_当前目标.get() : nullptr;
  // A receiver gone or filled meanwhile gets nothing: the timer and the charge are kept.
  if (!T || !(T->宇宙能量_当前值 < T->宇宙能量_上限值)) return;
  if (能量状态) {
    if (d->宇宙能量_当前值 <= 0) return;  // nothing left to pass on
    d->宇宙能量_当前值 -= 1;
    能量状态 = false;
  } else {
    d->攻击_间隔 = 0;
  }
  播放音效(音效_攻击);
  宇宙能量_特效(world(), 物体_特效, *T);
  T->宇宙能量_当前值 = std::min(T->宇宙能量_上限值, T->宇宙能量_当前值 + 1);
}

// ---- cosmic bean ----

void AI_宇宙豆ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_宇宙豆ai::音效_攻击);
}

const 植物设置& AI_宇宙豆ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::监听;
    t.有状态机 = false;  // it only faces forward
    t.休息状态 = {"stand"};
    t.行动状态 = {};
    t.层偏移 = 10;  // a ground cover
    t.目标 = 友方判定(距离度量::平面间隙);
    t.目标.需可检测 = false;
    t.攻击动画 = false;
    // One play of its idle clip: the gift, then it goes.
    t.站立播放 = 动画要求::单次;
    t.附加动画 = {{"stand0", {"ATTACK", "DEATH"}, 动画要求::单次}};
    return t;
  }();
  return s;
}

bool AI_宇宙豆ai::判断_自有目标(Data_单位主属性* d) {
  return d && 判断_按判定(d, 植物参数().目标) && 宇宙能量_可接收(*d);
}

void AI_宇宙豆ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  播放音效(音效_攻击);
  for (Data_单位主属性* d : 植物行集(S->判断_行, 搜索行集::本行)) {
    if (!判断_目标判断(d)) continue;
    // Capped, never lowered: a unit above its maximum keeps what it has.
    d->生命值_当前值 = std::max(d->生命值_当前值, std::min(d->生命值_当前值 + 宇宙豆_生命, d->生命值_上限值));
    d->宇宙能量_当前值 = std::min(d->宇宙能量_上限值, d->宇宙能量_当前值 + 宇宙豆_能量);
  }
}

}  // namespace lb
