// The battle UI manager's frame step: the HUD. It runs from the scene's first frame,
// while cards are chosen and after the battle has ended; its timers run in game time.
#include <string>

#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "battlefield/endless.h"
#include "battlefield/pickups.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {

namespace {
float 游戏速度() { return Mannger_游戏管理器::当前游戏速度(); }
}  // namespace

void Mannger_UI管理器::on_frame() {
  // The set-up must precede the first HUD step even when this component missed its start.
  if (!已初始化_) on_start();
  World& w = world();

  HUD_冰花检查();
  HUD_PVP分数灯();
  HUD_点击特殊植物();
  HUD_资源上限();

  if (Button* b = 无尽_UI_继续游戏.get())
    if (w.settings().get_int(无尽键::存档, 0) == 0) b->interactable = false;

  HUD_暂停按键();

  if (Image* img = UI_加速按钮图像.get())
    img->color = 游戏速度() >= 2 ? Color(0.4f, 0.4f, 0.4f, 1) : Color(1, 1, 1, 1);

  if (Slider* s = 暂停菜单_音效.get()) w.settings().set_float("音效量", s->value);
  if (Slider* s = 暂停菜单_音乐.get()) w.settings().set_float("音乐量", s->value);

  HUD_沙盒面板();
  HUD_天降阳光();
  HUD_PVP收入();
  HUD_开始按钮();
  HUD_阳光框与拾取();
}

// Checked on the engine clock, so the flag stays right while the game is paused.
void Mannger_UI管理器::HUD_冰花检查() {
  World& w = world();
  if (w.time() < 状态判断间隔) return;
  状态判断间隔 = static_cast<float>(w.time() + 2.0);
  状态_冰花 = false;
  auto* gm = Mannger_游戏管理器::get();
  if (!gm) return;
  for (int row = 1; row <= 6 && !状态_冰花; ++row) {
    const 单位集* list = gm->单位集_获取(row);
    if (!list) continue;
    遍历单位集(*list, [&](Data_单位主属性* u) {
      if (u->标签 == "冰花") 状态_冰花 = true;
      return !状态_冰花;
    });
  }
}

void Mannger_UI管理器::HUD_点击特殊植物() {
  World& w = world();
  // With a card selected the tap is for planting.
  if (!w.input().pointer_down() || 全局_当前选择卡槽 || 游戏速度() <= 0) return;
  for (BoxCollider* col : w.physics().overlap_point(w.input().pointer_world())) {
    Object& o = col->object();
    if (o.tag() != "点击碰撞" || !o.parent()) continue;
    Data_单位主属性* d = o.parent()->get<Data_单位主属性>();
    if (!d) continue;
    Object& unit = d->object();
    // The triceratops and the vine switch themselves: a unit without their behaviour
    // has no receiver and ignores the tap.
    if (d->标签 == "胡萝卜角龙" || d->标签 == "美须藤") {
      w.send(&unit, "事件响应_点击", transform().position());
    } else if (d->标签 == "霸王蕉") {
      d->状态_无法移动 = !d->状态_无法移动;
    } else if (d->标签 == "宇宙榛子炮") {
      if (d->状态机_状态 != "attack" && d->宇宙能量_当前值 > 0) d->状态机_状态 = "attack";
    }
  }
}

void Mannger_UI管理器::HUD_资源上限() {
  if (资源_阳光 > 资源上限) 资源_阳光 = 资源上限;
  if (资源_阳光2 > 资源上限) 资源_阳光2 = 资源上限;
}

void Mannger_UI管理器::HUD_暂停按键() {
  Input& in = world().input();
  // The card chooser is not the battle: nothing runs under it to pause.
  if (Object* chooser = 玩家总选卡框().get(); chooser && chooser->active()) return;
  // In versus mode Space is camp 1's place key.
  if (in.key_down("Escape") || (!模式_PVP && in.key_down("Space"))) 打开暂停菜单();
}

void Mannger_UI管理器::HUD_天降阳光() {
  // A scene without a period drops no sun, rather than one every frame.
  if (阳光降落_冷却上限 <= 0) return;
  World& w = world();
  if (阳光降落_冷却 < 阳光降落_冷却上限) 阳光降落_冷却 += w.dt() * 游戏速度();
  if (阳光降落_冷却 < 阳光降落_冷却上限) return;
  阳光降落_冷却 = 0;
  const float x = w.random().range(-10.0f, 8.0f);
  Object* o = w.instantiate(物体_阳光.get(), Vec3(x, 14, 0));
  if (!o) return;
  if (auto* sun = o->get<Data_阳光>()) {
    sun->Y落点 = w.random().range(-5.0f, 4.0f);
    sun->从天而降 = true;
    sun->阳光值 = 25;
    sun->尺寸 = 1;
    sun->阵营 = 1;
  }
  o->transform().set_local_scale({1.2f, 1.2f, 1.2f});
}

void Mannger_UI管理器::HUD_开始按钮() {
  auto 满 = [](const std::vector<Ref<Data_卡槽>>& bar) {
    for (auto& r : bar)
      if (Data_卡槽* c = r.get(); c && !c->资源_单位) return false;
    return true;
  };
  if (Button* b = 开始战斗按钮.get()) b->interactable = 满(UI_卡牌框集);
  if (Button* b = 开始战斗按钮2.get()) b->interactable = 满(UI_卡牌框集2);
}

// Pickups are collected by hovering over them, no press needed.
void Mannger_UI管理器::HUD_阳光框与拾取() {
  World& w = world();
  if (Text* t = UI_阳光框.get()) {
    t->text = std::to_string(资源_阳光);
    for (BoxCollider* col : w.physics().overlap_point(w.input().pointer_world())) {
      Object& o = col->object();
      if (o.tag() != "阳光") continue;
      if (auto* s = o.get<Data_阳光>()) s->拾取阳光();
      if (auto* b = o.get<Data_脑子>()) b->拾取阳光();
    }
  }
  if (Text* t = UI_阳光框2.get()) t->text = std::to_string(资源_阳光2);
}

}  // namespace lb
