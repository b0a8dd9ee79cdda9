/*
 * Turns a tap on a board cell into planting, upgrading or shovelling. The tap picks the card
 * selected for the cell's camp, checks its price and goes to the shovel, the upgrade step or the
 * plain placement test. The test does more than answer yes or no: it leaves terrain, buff and
 * no-entity flags in the cell's fields, and the planting step reads them, so the two belong to one
 * tap in that order. Payment and cooldown come last. The shovel's picture is a separate component
 * that removes itself.
 */
#include "battlefield/grid.h"

#include <cmath>
#include <string>

#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "core/game_manager.h"
#include "core/output.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Data_地图格子)
LB_REGISTER(BAI_铲子ai)

std::vector<Data_单位主属性*> 全部单位() {
  std::vector<Data_单位主属性*> out;
  Mannger_游戏管理器* gm = Mannger_游戏管理器::get();
  if (!gm) return out;
  for (int i = 1; i <= 6; ++i)
    if (const 单位集* list = gm->单位集_获取(i)) 遍历单位集(*list, [&](Data_单位主属性* d) { out.push_back(d); });
  return out;
}

// A card not listed here matches nothing. Cards are matched by the plant's exact tag, except 狙击豌豆,
// which goes by record flags and so accepts different green-card peas.
bool 升级匹配(const std::string& 卡, const Data_单位主属性& u) {
  const std::string& t = u.标签;
  if (卡 == "荆棘魔地刺" || 卡 == "荆棘钢地刺") return t == "荆棘地刺";
  if (卡 == "荆棘刺王蓟") return t == "荆棘射手";
  if (卡 == "机枪豌豆") return t == "双重豌豆";
  if (卡 == "忧郁菇") return t == "大喷菇";
  if (卡 == "狙击豌豆") return u.种族_豌豆 && u.绿卡 && u.种植判断_普通;
  if (卡 == "双子向日葵") return t == "向日葵";
  if (卡 == "冰西瓜投手" || 卡 == "恶魔西瓜投手") return t == "西瓜投手";
  if (卡 == "燃爆机关豌豆") return t == "燃爆豌豆";
  if (卡 == "西瓜迫击炮") return t == "西瓜投手" || t == "榴莲投手" || t == "冰西瓜投手" || t == "恶魔西瓜投手";
  return false;
}

namespace {

Vec2 位置(const Data_单位主属性* u) { return u->transform().position().xy(); }

}  // namespace

void Data_地图格子::reflect(TypeBuilder& b) {
  using C = Data_地图格子;
  b.field("标签", &C::标签)
      .field("攻击力", &C::攻击力)
      .field("格子类型_地面可放置", &C::格子类型_地面可放置)
      .field("格子类型_水中可放置", &C::格子类型_水中可放置)
      .field("格子类型_空中可放置", &C::格子类型_空中可放置)
      .field("底线格子", &C::底线格子)
      .field("方向", &C::方向)
      .field("阵营", &C::阵营)
      .field("不种植实体", &C::不种植实体)
      .field("种植类型", &C::种植类型)
      .field("Buff_贪食茄贡品", &C::Buff_贪食茄贡品)
      .method("点击", &C::点击);
}

// The offset must equal the one used in 种植, or 格子单位 would look beside the units planted here: a
// cell centred at y 2 plants and searches at 1.5.
Vec2 Data_地图格子::种植点() const {
  Vec3 p = transform().position();
  return {p.x, p.y - 0.5f};
}

std::vector<Data_单位主属性*> Data_地图格子::格子单位() const {
  std::vector<Data_单位主属性*> out;
  World& w = world();
  uint32_t mask = w.layer_mask({"待注册单位", "单位"});
  for (BoxCollider* c : w.physics().overlap_point(种植点(), mask)) {
    Object& o = c->object();
    // 升级放置 destroys the old plant and then runs 条件判断 in the same tap; without the pending check
    // the consumed plant would still block its own replacement.
    if (o.tag() != "单位" || o.destroy_pending()) continue;
    if (auto* d = o.get<Data_单位主属性>()) out.push_back(d);
  }
  return out;
}

bool Data_地图格子::被点击() const {
  World& w = world();
  Input& in = w.input();
  if (!in.pointer_up()) return false;
  auto* box = object().get<BoxCollider>();
  Camera* cam = Camera::main_camera(w);
  if (!box || !cam) return false;
  Aabb a = box->world_box();
  auto inside = [&](Vec2 screen) {
    Vec2 p = cam->screen_to_world(screen, w.screen_width(), w.screen_height());
    // Lower edges belong to the cell and upper edges do not, so a tap at x = 2 between cells
    // spanning 1 to 2 and 2 to 3 hits just the second.
    return a.min_x <= p.x && p.x < a.max_x && a.min_y <= p.y && p.y < a.max_y;
  };
  if (!inside(in.press_screen()) || !inside(in.pointer_screen())) return false;
  // A tap that lands on a card or a button is that widget's.
  return !w.ui().raycast(w, in.press_screen()) && !w.ui().raycast(w, in.pointer_screen());
}

void Data_地图格子::on_frame() {
  if (被点击()) 点击();
}

void Data_地图格子::点击() {
  Mannger_UI管理器* ui = Mannger_UI管理器::get();
  if (!ui) return;
  Data_卡槽* 卡 = (阵营 == 1 ? ui->全局_当前选择卡槽 : ui->全局_当前选择卡槽2).get();
  if (!卡) return;
  if (阵营 != 1 && 阵营 != 2) return;
  if (ui->资源(阵营) < 卡->资源_价格) return;
  // A card with nothing to place (an emptied frame left selected) does nothing.
  const Template* tpl = 卡->资源_单位.get();
  if (!tpl) return;

  if (tpl->name == "Bt_铲子") {
    铲除(*卡, *ui);
    return;
  }

  bool 放置 = false;
  // Cleared on each placing tap, so that the flag from an earlier upgrade does not pass to an
  // unrelated plant.
  咖啡豆_ = false;
  // A card with both flags takes the upgrade route, and a card with neither places nothing.
  if (卡->紫卡) 放置 = 升级放置(*卡, *ui);
  else if (卡->绿卡) 放置 = 条件判断(卡);
  if (!放置) return;
  种植(*卡, *ui);
}

void Data_地图格子::铲除(Data_卡槽& 卡, Mannger_UI管理器& ui) {
  World& w = world();
  输出_随机音效(w, ui.音效_铲子);
  Vec3 p = transform().position();
  w.instantiate(卡.资源_单位.get(), Vec3(p.x - 1, p.y + 0.25f, p.z));
  // Outside the sandbox the shovel is put away even when the cell turns out to hold nothing to
  // remove.
  if (!ui.沙盒模式) {
    卡.选中 = false;
    ui.当前选择卡槽(阵营) = nullptr;
  }

  std::vector<Data_单位主属性*> 候选;
  for (Data_单位主属性* u : 格子单位()) {
    if (!u->判断_占据格子 || u->特性_不能被铲掉) continue;
    if (ui.模式_PVP && u->判断_阵营 != 阵营) continue;
    候选.push_back(u);
  }
  // Pointing at the upper half takes the plant first, the lower half the shell around it.
  using 种植判断 = bool Data_单位主属性::*;
  const bool 上半 = w.input().pointer_world().y >= p.y;
  const 种植判断 上[] = {&Data_单位主属性::种植判断_普通, &Data_单位主属性::种植判断_外壳,
                         &Data_单位主属性::种植判断_底座};
  const 种植判断 下[] = {&Data_单位主属性::种植判断_外壳, &Data_单位主属性::种植判断_普通,
                         &Data_单位主属性::种植判断_底座};
  // The planting kind is the outer loop, so its order outranks the query's order: with a shell
  // found before the plant, a tap on the upper half still takes the plant. One tap removes one
  // unit at most.
  for (种植判断 kind : 上半 ? 上 : 下) {
    for (Data_单位主属性* u : 候选) {
      if (!(u->*kind)) continue;
      u->铲除 = true;
      u->生命值_当前值 = 0;
      return;
    }
  }
}

bool Data_地图格子::升级放置(Data_卡槽& 卡, Mannger_UI管理器& ui) {
  // Stacking counts as if a plant had been consumed, so the card passes without an upgrade
  // partner.
  bool 已消耗 = ui.沙盒数据_植物叠加;
  const std::string 卡标签 = 卡.卡标签();
  for (Data_单位主属性* u : 格子单位()) {
    if (!u->判断_占据格子 || !升级匹配(卡标签, *u)) continue;
    if (卡标签 == "忧郁菇") 咖啡豆_ = u->特性_使用咖啡豆;
    if (卡标签 == "西瓜迫击炮") {
      标签 = u->标签;
      攻击力 = u->攻击_伤害值;
    }
    world().destroy(&u->object());
    已消耗 = true;
  }
  // Called even when a consumed plant already decides the outcome, because the test also sets the
  // terrain type and flags that 种植 reads.
  const bool 通过 = 条件判断(&卡);
  if (已消耗) return true;
  if (卡标签 == "魔法闪耀根" && 通过) {
    Vec2 c = transform().position().xy();
    int n = 0;
    for (Data_单位主属性* u : 全部单位()) {
      Vec2 q = 位置(u);
      if (u->种族_魔法 && std::fabs(q.x - c.x) < 4 && std::fabs(q.y - c.y) < 4) ++n;
    }
    // Needs at least five magic units, each less than 4 away on both axes; one exactly 4 away does
    // not count.
    if (n > 4) return true;
  }
  return false;
}

// Starts from the terrain, then lets each unit on the cell refuse the card, permit it or end the
// test with a special action. Those actions destroy or change units, so calling this merely to
// preview a placement would alter the board.
bool Data_地图格子::条件判断(Data_卡槽* data) {
  Buff_贪食茄贡品 = false;
  Mannger_UI管理器* ui = Mannger_UI管理器::get();
  if (ui && ui->沙盒数据_植物叠加) return true;
  if (!data) return false;
  Data_卡槽& 卡 = *data;
  if (ui && ui->模式_PVP && 卡.阵营 != 阵营) return false;
  种植类型 = "地面";
  不种植实体 = false;

  bool 允许 = false;
  if (卡.种植_地面单位 && 格子类型_地面可放置) 允许 = true;
  if (卡.种植_空中单位 && 格子类型_空中可放置) 允许 = true;
  if (卡.种植_所有) 允许 = true;
  // Tested last, so a cell open to both ground and water counts as water for a card that accepts
  // both.
  if (卡.种植_水中单位 && 格子类型_水中可放置) {
    允许 = true;
    种植类型 = "水中";
  }

  const Data_单位主属性* 记录 = 卡.单位记录();
  const std::string 卡标签 = 记录 ? 记录->标签.str() : std::string();
  const Vec2 c = transform().position().xy();

  if (卡标签 == "侍卫菇") {
    bool 有国王 = false;
    for (Data_单位主属性* u : 全部单位()) {
      Vec2 q = 位置(u);
      if (u->标签 == "国王菇" && std::fabs(q.x - c.x) <= 3 && std::fabs(q.y - c.y) <= 4) 有国王 = true;
    }
    if (!有国王) return false;
  }

  bool 有墓碑 = false;
  for (Data_单位主属性* u : 格子单位()) {
    // Grows the unit already there up to 3: a count of 2 becomes 3, while at 3 this branch is
    // skipped and the ordinary occupancy rules decide.
    if (卡标签 == "蛇草" && u->标签 == "蛇草" && u->状态_蛇草头 < 3) {
      不种植实体 = true;
      u->状态_蛇草头 += 1;
      world().send(&u->object(), "头改变");
      return true;
    }
    if (记录 && 记录->种族_动物 && u->标签 == "贪食茄贡品") {
      world().destroy(&u->object());
      Buff_贪食茄贡品 = true;
      return true;
    }
    if (卡标签 == "急救萝卜" && u->种植判断_普通) {
      world().destroy(&u->object());
      Object* 卡牌框 = ui ? (卡.阵营 == 1 ? ui->UI_卡牌框 : ui->UI_卡牌框2).get() : nullptr;
      if (卡牌框)
        for (Object* ch : 卡牌框->children()) {
          auto* 槽 = ch->get<Data_卡槽>();
          if (!槽 || 槽->卡标签() != u->标签) continue;
          // Cooldown counts as full at its upper limit, since planting resets it to 0; this makes
          // the removed plant's card ready again.
          槽->冷却_当前值 = 槽->冷却_上限值;
          break;
        }
      return true;
    }
    if (卡.绿卡 && 记录 && 记录->种族_燃爆 && u->标签 == "燃爆椰子树") {
      world().send(&u->object(), "椰子装填");
      不种植实体 = true;
      return true;
    }
    if (!u->判断_占据格子) continue;
    // Two units of the same planting kind never share a cell, while different kinds may, such as a
    // shell around an ordinary plant.
    if (u->种植判断_普通 && 卡.种植_普通) return false;
    if (u->种植判断_外壳 && 卡.种植_外壳) return false;
    if (u->种植判断_底座 && 卡.种植_底座) return false;
    if (u->种植判断_咖啡豆 && 卡.种植_咖啡豆) return false;
    if (u->种植判断_宇宙豆 && 卡.种植_宇宙豆) return false;
    if (卡.种植_咖啡豆 && u->状态机_状态 == "sj") 允许 = true;
    if (卡.种植_宇宙豆 && u->宇宙能量_上限值 > 0) 允许 = true;
    if (u->标签 == "墓碑") 有墓碑 = true;
    // A carrier on a water cell admits a ground card that the terrain alone refused. Base cards
    // are excluded, as are low-flying and flying carriers.
    if ((卡.种植_地面单位 || 卡.种植_水中单位) && !卡.种植_底座 && u->底座_水承载 && 格子类型_水中可放置 &&
        !(记录 && 记录->种植判断_不能种植在水承载) && u->判断_碰撞类型 != 单位_碰撞类型::低空 &&
        u->判断_碰撞类型 != 单位_碰撞类型::飞行) {
      种植类型 = "水中";
      允许 = true;
    }
  }
  if (卡.种植_墓碑放置 && !底线格子 && !有墓碑) return false;
  return 允许;
}

void Data_地图格子::种植(Data_卡槽& 卡, Mannger_UI管理器& ui) {
  World& w = world();
  if (种植类型 == "地面") 输出_随机音效(w, ui.音效_种植植物);
  else if (种植类型 == "水中") 输出_随机音效(w, ui.音效_种植植物_水中);

  // Special actions have already done their work on an existing unit; the card is still charged
  // below.
  if (!不种植实体) {
    Vec3 p = transform().position();
    Object* o = w.instantiate(卡.资源_单位.get(), Vec3(p.x, p.y - 0.5f, p.z));
    Data_单位主属性* d = o ? o->get<Data_单位主属性>() : nullptr;
    if (d) {
      if (d->判断_移动型单位) o->transform().translate(Vec3(0, -0.3f, 0));
      d->特性_使用咖啡豆 = 咖啡豆_;
      if (d->标签 == "西瓜迫击炮" && !标签.empty()) {
        // The mortar takes the ammunition of the lobber it replaced.
        w.send(o, "装填", 标签);
        d->攻击_伤害值 = 攻击力;
        标签.clear();
      }
      if (ui.沙盒模式) {
        ui.沙盒_应用(*d);
      } else {
        d->判断_前进方向 = static_cast<float>(方向);
        if (ui.模式_PVP) d->设置阵营(阵营);
      }
      if (底线格子 && ((阵营 == 1 && ui.阵营1准备充分) || (阵营 == 2 && ui.阵营2准备充分))) {
        d->防具_上限值 *= 1.25f;
        d->防具_当前值 *= 1.25f;
      }
      if (Buff_贪食茄贡品) {
        // Both limit and current health rise, so a unit of 300/300 enters with 800/800.
        d->状态_贪食茄贡品 = 1;
        d->生命值_上限值 += 500;
        d->生命值_当前值 += 500;
      }
      if (d->种族_豌豆) {
        Vec2 q = 位置(d);
        bool 找到 = false;
        for (int i = 1; i <= 6 && !找到; ++i) {
          const 单位集* list = Mannger_游戏管理器::get() ? Mannger_游戏管理器::get()->单位集_获取(i) : nullptr;
          if (!list) continue;
          // Returning false ends this list and 找到 ends the outer loop, so one 豌豆教父 at most gets
          // the message.
          遍历单位集(*list, [&](Data_单位主属性* g) {
            if (g->标签 != "豌豆教父") return true;
            Vec2 gp = 位置(g);
            if (std::fabs(gp.x - q.x) > 4 || std::fabs(gp.y - q.y) > 4) return true;
            w.send(&g->object(), "Buff", d->object().ref());
            找到 = true;
            return false;
          });
        }
      }
    }
  }

  // The sandbox charges nothing and keeps the card selected for the next tap.
  if (!ui.沙盒模式) {
    ui.当前选择卡槽(卡.阵营) = nullptr;
    ui.资源(卡.阵营) -= 卡.资源_价格;
    卡.冷却_当前值 = 0;
    卡.选中 = false;
  }
}

// ---- shovel visual ----

void BAI_铲子ai::reflect(TypeBuilder& b) {
  // The handler name must stay equal to the string on_wake passes to invoke.
  b.field("持续时间", &BAI_铲子ai::持续时间).handler("动画结束", &BAI_铲子ai::动画结束);
}

void BAI_铲子ai::on_wake() {
  // The visual goes when its one play of the animation completes.
  if (auto* arm = object().get_in_children<Armature>()) {
    arm->add_listener(this, [this](const AnimEvent& e) {
      if (e.kind == AnimEvent::Complete) 动画结束();
    });
    return;
  }
  world().invoke(this, "动画结束", 持续时间);
}

void BAI_铲子ai::动画结束() { world().destroy(&object()); }

}  // namespace lb
