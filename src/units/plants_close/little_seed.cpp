/*
 * Grows a plant and swaps it for a random unit from its camp's card bar. A full timer moves it
 * from "stand" to "attack", and the events of that clip do the rest: the attack response draws
 * from 候选 and instantiates the pick, then "ATTACK_END" destroys the seed. With no candidate the
 * sound still plays and the seed still goes, leaving nothing behind.
 */
#include "units/plants_close/little_seed.h"

#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_小种子ai)

namespace {

constexpr int 最高价格 = 300;

}  // namespace

void AI_小种子ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("音效_攻击", &AI_小种子ai::音效_攻击);
}

const 植物设置& AI_小种子ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.创建 = 植物创建形式::监听;
    t.无法攻击仍入攻击 = true;  // while it may not act, it enters and leaves the attack each frame
    t.状态层偏移 = {{"attack", 100}};
    return t;
  }();
  return s;
}

void AI_小种子ai::状态改变_攻击() {
  Data_单位主属性* S = 记录();
  if (!S || S->状态机_状态 != "stand" || S->攻击_间隔 < S->攻击_间隔上限) return;
  切换状态("attack");
  S->判断_碰撞类型 = 单位_碰撞类型::无;
}

void AI_小种子ai::生命_终结() {
  const Data_单位主属性* S = 记录();
  // Nothing in this class resets the timer, so it remains full through the attack and this test
  // keeps holding off the base ending.
  if (S->攻击_间隔 < S->攻击_间隔上限 || S->特征_无法攻击) AI_植物行为::生命_终结();
}

std::vector<const Template*> AI_小种子ai::候选() const {
  std::vector<const Template*> out;
  const Data_单位主属性* S = 记录();
  Mannger_UI管理器* ui = Mannger_UI管理器::get();
  // Its own camp's bar, whether or not the other camp has one.
  Object* 框 = S && ui ? (S->判断_阵营 == 1 ? ui->UI_卡牌框 : ui->UI_卡牌框2).get() : nullptr;
  if (!框) return out;
  for (Object* ch : 框->children()) {
    const Data_卡槽* c = ch->get<Data_卡槽>();
    if (!c) continue;
    const Template* t = c->资源_单位.get();
    const Data_单位主属性* r = t ? t->prototype<Data_单位主属性>() : nullptr;
    if (!r || !r->判断_占据格子 || !r->种植判断_普通 || r->种族_种子) continue;
    // A price of exactly 300 passes, 301 does not.
    if (c->资源_价格 > 最高价格 || c->无法使用 || !c->绿卡) continue;
    out.push_back(t);
  }
  return out;
}

void AI_小种子ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  World& w = world();
  播放音效(音效_攻击);
  const std::vector<const Template*> 集 = 候选();
  if (集.empty()) return;
  // The upper bound is exclusive, so two candidates give index 0 or 1. A template held by two
  // slots is listed twice and is twice as likely.
  const Template* t = 集[static_cast<size_t>(w.random().range(0, static_cast<int>(集.size())))];
  if (Object* o = w.instantiate(t, transform().position()))
    if (auto* d = o->get<Data_单位主属性>()) {
      d->判断_前进方向 = S->判断_前进方向;
      d->设置阵营(S->判断_阵营);
    }
}

void AI_小种子ai::响应_事件响应(const AnimEvent& e) {
  if (e.name == "ATTACK_END") {
    if (!object().destroy_pending()) world().destroy(&object());
    return;
  }
  AI_植物行为::响应_事件响应(e);
}

}  // namespace lb
