/*
 * Carries a card widget through choosing, the filled bar and the battle, with the mode flags
 * picking the branches that run. Taps go through 点击, which changes selection and links, while 帧步骤
 * rebuilds price, charge and colours from those fields each frame. A chooser card copies itself
 * into a free bar frame and the two hold handles to each other, so a tap on either can undo the
 * pairing. 成为战斗框 must run before a frame works as a battle card, because it sets the base price.
 * Money, the bar lists and each camp's selected card are held by Mannger_UI管理器, so most taps need
 * one to have an effect.
 */
#include "battlefield/cards.h"

#include <algorithm>
#include <string>

#include "battlefield/battle_ui.h"
#include "battlefield/grid.h"
#include "battlefield/versus.h"
#include "core/game_manager.h"
#include "core/output.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Data_卡槽)

void Data_卡槽::reflect(TypeBuilder& b) {
  using C = Data_卡槽;
  // The method name registered at the end is the one on_wake binds to the button, so the two
  // strings must stay the same.
  b.field("模式_战斗框", &C::模式_战斗框)
      .field("模式_选卡框", &C::模式_选卡框)
      .field("模式_被选卡框", &C::模式_被选卡框)
      .field("模式_信息框", &C::模式_信息框)
      .field("选中", &C::选中)
      .field("紫卡", &C::紫卡)
      .field("蓝卡", &C::蓝卡)
      .field("绿卡", &C::绿卡)
      .field("固定", &C::固定)
      .field("点击立即触发", &C::点击立即触发)
      .field("阵营", &C::阵营)
      .field("无法使用", &C::无法使用)
      .field("选卡关联", &C::选卡关联)
      .field("UI_价格", &C::UI_价格)
      .field("UI_图像", &C::UI_图像)
      .field("UI_图像框", &C::UI_图像框)
      .field("UI_冷却遮罩", &C::UI_冷却遮罩)
      .field("UI_选择显示", &C::UI_选择显示)
      .field("资源_初始价格", &C::资源_初始价格)
      .field("资源_价格", &C::资源_价格)
      .field("资源_图像", &C::资源_图像)
      .field("资源_图像2", &C::资源_图像2)
      .field("资源_单位", &C::资源_单位)
      .field("资源_信息文字", &C::资源_信息文字)
      .field("冷却_默认上限值", &C::冷却_默认上限值)
      .field("冷却_上限值", &C::冷却_上限值)
      .field("冷却_当前值", &C::冷却_当前值)
      .field("种植_地面单位", &C::种植_地面单位)
      .field("种植_水中单位", &C::种植_水中单位)
      .field("种植_空中单位", &C::种植_空中单位)
      .field("种植_所有", &C::种植_所有)
      .field("种植_普通", &C::种植_普通)
      .field("种植_外壳", &C::种植_外壳)
      .field("种植_底座", &C::种植_底座)
      .field("种植_咖啡豆", &C::种植_咖啡豆)
      .field("种植_宇宙豆", &C::种植_宇宙豆)
      .field("种植_墓碑放置", &C::种植_墓碑放置)
      .method("点击", &C::点击);
}

const Data_单位主属性* Data_卡槽::单位记录() const {
  const Template* t = 资源_单位.get();
  return t ? t->prototype<Data_单位主属性>() : nullptr;
}

std::string Data_卡槽::卡标签() const {
  const Data_单位主属性* r = 单位记录();
  return r ? r->标签.str() : std::string();
}

bool Data_卡槽::钱不够() const {
  // The range test comes first because 资源() takes any camp other than 1 for camp 2. Answering true
  // here, or without a manager, keeps the card from being selected or triggered.
  if (阵营 != 1 && 阵营 != 2) return true;
  Mannger_UI管理器* ui = Mannger_UI管理器::get();
  if (!ui) return true;
  return ui->资源(阵营) < 资源_价格;
}

void Data_卡槽::on_wake() {
  Object& o = object();
  auto 子图 = [&](const char* 名) -> Image* {
    Object* c = o.find_child(名);
    return c ? c->get<Image>() : nullptr;
  };
  if (!UI_图像框)
    if (Image* i = o.get<Image>()) UI_图像框 = Ref<Image>(i);
  if (!UI_图像)
    if (Image* i = 子图("图像")) UI_图像 = Ref<Image>(i);
  if (!UI_冷却遮罩)
    if (Image* i = 子图("冷却遮罩")) UI_冷却遮罩 = Ref<Image>(i);
  if (!UI_选择显示)
    if (Image* i = 子图("选择显示")) UI_选择显示 = Ref<Image>(i);
  if (!UI_价格)
    if (Object* c = o.find_child("价格"))
      if (Text* t = c->get<Text>()) UI_价格 = Ref<Text>(t);
  if (Button* b = o.get<Button>()) {
    // A template or scene may have bound the button already. A second binding would run 点击 twice
    // per tap, and the second run would undo the selection made by the first.
    bool 已绑定 = false;
    for (const MethodBinding& m : b->on_click)
      if (m.method == "点击" && m.target.get() == &o) 已绑定 = true;
    if (!已绑定) b->on_click.push_back(MethodBinding::to(*this, "点击"));
  }
}

void Data_卡槽::on_start() {
  Mannger_UI管理器* ui = Mannger_UI管理器::get();
  // A banana unlocked in an earlier endless stage starts unlocked.
  if (ui && ui->无尽模式 && 卡标签() == "霸王蕉" && world().settings().get_int("无尽存档_霸王蕉", 0) == 1) {
    资源_图像 = 资源_图像2;
    // Both prices are set together: the battle step restarts from 资源_初始价格, while 复制到 passes on
    // 资源_价格.
    资源_初始价格 = 资源_价格 = 300;
    无法使用 = false;
  }
  帧步骤();
}

void Data_卡槽::on_frame() { 帧步骤(); }

void Data_卡槽::设置色调(float t) {
  Color c{t, t, t, 1};
  if (Image* i = UI_图像.get()) i->color = c;
  if (Image* i = UI_图像框.get()) i->color = c;
}

void Data_卡槽::帧步骤() {
  Mannger_UI管理器* ui = Mannger_UI管理器::get();

  // Fixed cards take a bar frame by themselves.
  if (模式_选卡框 && 固定 && !选中) 点击();

  // A blue card keeps the frame picture it came with. With both other flags set, green wins
  // because it is assigned last.
  if (!蓝卡 && ui)
    if (Image* 框 = UI_图像框.get()) {
      if (紫卡) 框->picture = ui->卡槽图像_紫卡;
      if (绿卡) 框->picture = ui->卡槽图像_绿卡;
    }

  const std::string 标签 = 卡标签();
  if (模式_战斗框) {
    // Starting again from the base price each frame keeps the discounts below from adding up over
    // time.
    资源_价格 = 资源_初始价格;
    if (标签 == "迅猛萝猎手") {
      for (Data_单位主属性* u : 全部单位()) {
        if (u->标签 != "迅猛萝幼苗") continue;
        // Each seedling takes off 10, so a base price of 125 with three of them on the field gives
        // 95. The loop stops once the price reaches 0.
        资源_价格 -= 10;
        if (资源_价格 <= 0) {
          资源_价格 = 0;
          break;
        }
      }
    }
    if (标签 == "骑士豌豆") {
      int 豌豆 = 0;
      for (Data_单位主属性* u : 全部单位())
        if (u->种族_豌豆) ++豌豆;
      // A card with no recharge time skips both the shorter recharge and the discount. Otherwise
      // ten pea units give a limit of 15 and 150 off, so a base of 200 becomes 50; nine give 30
      // and the full price.
      if (冷却_上限值 > 0) {
        if (豌豆 >= 10) {
          冷却_上限值 = 15;
          资源_价格 -= 150;
        } else {
          冷却_上限值 = 30;
        }
      }
    }
    // A discount never makes a card pay the player.
    资源_价格 = std::max(资源_价格, 0);

    // Game speed scales the charge: speed 0 halts it and speed 2 doubles it.
    if (冷却_当前值 < 冷却_上限值) 冷却_当前值 += world().dt() * Mannger_游戏管理器::当前游戏速度();
    if (冷却_当前值 >= 冷却_上限值 && 冷却_默认上限值 != 0) {
      // The first charge of a battle is done; every later one takes the normal time.
      冷却_上限值 = 冷却_当前值 = 冷却_默认上限值;
      // Zero marks the first charge as done, so this branch does not run again for the card.
      冷却_默认上限值 = 0;
    } else if (冷却_当前值 > 冷却_上限值) {
      // Besides the overshoot of a frame, this trims a charge whose limit has just dropped, as
      // from 30 to 15 for the pea card above.
      冷却_当前值 = 冷却_上限值;
    }
    if (Image* m = UI_冷却遮罩.get()) {
      // A card without a recharge time (the shovel) is always full, never 0/0.
      float f = 冷却_上限值 > 0 ? 1 - 冷却_当前值 / 冷却_上限值 : 0;
      // The mask shrinks as the charge grows: 7.5 of 30 leaves 0.75 covered.
      m->fill_amount = std::clamp(f, 0.0f, 1.0f);
    }
  } else if (Image* m = UI_冷却遮罩.get()) {
    m->fill_amount = 0;
  }

  bool 标记 = false;
  // Money counts only in battle, so chooser and information cards are never dimmed for lack of it.
  const bool 钱短 = 模式_战斗框 && 钱不够();
  if (资源_单位 || 模式_信息框) {
    if (Image* i = UI_图像.get()) {
      i->picture = 资源_图像;
      i->enabled = true;
    }
    if (Text* p = UI_价格.get()) p->enabled = true;
    if (模式_信息框) {
      标记 = 选中;
      设置色调(选中 ? 0.3f : 1.0f);
    } else if (模式_战斗框) {
      if (UI_图像 && 资源_图像) {
        // Lack of money outranks selection: the card goes grey and loses its marker while 选中
        // itself stays set.
        if (钱短) {
          设置色调(0.5f);
        } else if (选中) {
          标记 = true;
          设置色调(0.3f);
        } else {
          设置色调(已充能() ? 1.0f : 0.6f);
        }
      }
    } else if (模式_选卡框) {
      设置色调(选中 ? 0.3f : 1.0f);
    }
  } else {
    if (Image* i = UI_图像.get()) {
      i->picture = PictureRef{};
      i->enabled = false;
    }
    if (Text* p = UI_价格.get()) p->enabled = false;
  }
  if (Image* s = UI_选择显示.get()) s->enabled = 标记;

  if (Text* p = UI_价格.get()) {
    p->text = std::to_string(资源_价格);
    if (模式_战斗框) p->color = 钱短 ? Color{1, 0.25f, 0.25f, 1} : Color{1, 1, 1, 1};
  }
}

// The frame keeps its own mode flags and 选中. A new card property that must reach the battle has to
// be copied here and reset in 清空.
void Data_卡槽::复制到(Data_卡槽& 框) {
  框.固定 = 固定;
  框.选卡关联 = Ref<Data_卡槽>(this);
  选卡关联 = Ref<Data_卡槽>(&框);
  框.资源_单位 = 资源_单位;
  框.资源_价格 = 资源_价格;
  框.阵营 = 阵营;
  框.资源_图像 = 资源_图像;
  框.资源_图像2 = 资源_图像2;
  框.资源_信息文字 = 资源_信息文字;
  框.冷却_默认上限值 = 冷却_默认上限值;
  框.冷却_上限值 = 冷却_上限值;
  框.冷却_当前值 = 冷却_当前值;
  框.紫卡 = 紫卡;
  框.绿卡 = 绿卡;
  框.种植_地面单位 = 种植_地面单位;
  框.种植_水中单位 = 种植_水中单位;
  框.种植_空中单位 = 种植_空中单位;
  框.种植_所有 = 种植_所有;
  框.种植_普通 = 种植_普通;
  框.种植_外壳 = 种植_外壳;
  框.种植_底座 = 种植_底座;
  框.种植_咖啡豆 = 种植_咖啡豆;
  框.种植_宇宙豆 = 种植_宇宙豆;
  框.种植_墓碑放置 = 种植_墓碑放置;
  框.无法使用 = 无法使用;
  框.点击立即触发 = 点击立即触发;
}

// An empty 资源_单位 is what marks a frame as free for the next chosen card. Only this side of the
// link is dropped, so the caller has to release the chooser card first.
void Data_卡槽::清空() {
  资源_单位 = TemplateRef{};
  资源_图像 = PictureRef{};
  资源_图像2 = PictureRef{};
  资源_信息文字.clear();
  资源_价格 = 0;
  阵营 = 1;
  冷却_默认上限值 = 冷却_上限值 = 冷却_当前值 = 0;
  紫卡 = false;
  绿卡 = true;
  种植_地面单位 = 种植_水中单位 = 种植_空中单位 = 种植_所有 = false;
  种植_普通 = 种植_外壳 = 种植_底座 = 种植_咖啡豆 = 种植_宇宙豆 = 种植_墓碑放置 = false;
  无法使用 = false;
  点击立即触发 = false;
  选卡关联 = nullptr;
}

void Data_卡槽::成为战斗框() {
  模式_战斗框 = true;
  模式_被选卡框 = false;
  // The price copied from the chooser becomes the base for every later discount; without this step
  // the battle price would restart from the frame's old base.
  资源_初始价格 = 资源_价格;
}

void Data_卡槽::移动卡槽光标(Mannger_UI管理器& ui) {
  Object* cursor = (阵营 == 1 ? ui.UI_PVP卡槽选择框1 : ui.UI_PVP卡槽选择框2).get();
  auto* c = cursor ? cursor->get<Data_PVP卡槽选择框>() : nullptr;
  Object* p = object().parent();
  if (!c || !p) return;
  const auto& kids = p->children();
  // The cursor position is the card's index among its parent's children, so the third child gives
  // 2.
  for (size_t i = 0; i < kids.size(); ++i)
    if (kids[i] == &object()) c->位置 = static_cast<int>(i);
}

void Data_卡槽::点击() {
  Mannger_UI管理器* ui = Mannger_UI管理器::get();

  // A versus camp that has declared itself ready keeps its hand.
  if (ui && ui->模式_PVP && (阵营 == 1 ? ui->阵营1已准备 : ui->阵营2已准备)) return;

  if (模式_选卡框) {
    // Once the battle runs the bar is settled: the chooser no longer acts.
    if (ui && ui->开始战斗) return;
    if (ui) {
      if (Image* i = (阵营 == 1 ? ui->UI_选卡信息图像 : ui->UI_选卡信息图像2).get()) {
        i->picture = 资源_图像;
        i->color = Color{1, 1, 1, 1};
      }
      if (Text* t = (阵营 == 1 ? ui->UI_选卡信息文字 : ui->UI_选卡信息文字2).get()) t->text = 资源_信息文字;
    }
    if (!选中) {
      if (ui) {
        for (const Ref<Data_卡槽>& r : 阵营 == 2 ? ui->UI_卡牌框集2 : ui->UI_卡牌框集) {
          Data_卡槽* 框 = r.get();
          // The first frame without a unit takes the card. When the bar is full nothing is marked
          // or played, and a fixed card tries again on its next frame step.
          if (!框 || 框->资源_单位) continue;
          复制到(*框);
          选中 = true;
          输出_随机音效(ui->音效_选取卡槽);
          break;
        }
      }
    } else if (!固定) {
      // The frame is emptied through the link, so this has to come before the link is cleared.
      if (Data_卡槽* 框 = 选卡关联.get()) 框->清空();
      选中 = false;
      选卡关联 = nullptr;
      if (ui) 输出_随机音效(ui->音效_选取卡槽);
    }
  }

  if (模式_信息框) {
    选中 = !选中;
    if (ui) {
      if (Image* i = (阵营 == 1 ? ui->UI_选卡信息图像 : ui->UI_选卡信息图像2).get()) {
        i->picture = PictureRef{};
        i->color = Color{1, 1, 1, 0};
      }
      if (Text* t = (阵营 == 1 ? ui->UI_选卡信息文字 : ui->UI_选卡信息文字2).get()) t->text.clear();
    }
  }

  if (模式_被选卡框 && 资源_单位 && !固定) {
    // The chooser card is released before 清空 wipes the handle that leads to it; otherwise it would
    // stay marked as chosen.
    if (Data_卡槽* 选卡 = 选卡关联.get()) {
      选卡->选中 = false;
      选卡->选卡关联 = nullptr;
    }
    清空();
    if (ui) 输出_随机音效(ui->音效_选取卡槽);
  }

  if (模式_战斗框 && !点击立即触发) {
    if (无法使用) return;
    const std::string 标签 = 卡标签();
    if (!(ui && ui->沙盒模式) && 标签 == "霸王蕉") {
      // At most two walking bananas per camp.
      int n = 0;
      for (Object* o : world().find_all_with_tag("单位")) {
        if (!o) continue;
        auto* d = o->get<Data_单位主属性>();
        if (d && d->标签 == "霸王蕉" && d->判断_阵营 == 阵营) ++n;
      }
      if (n >= 2) return;
    }
    if (ui && 已充能() && !钱不够()) {
      if (Object* p = object().parent())
        for (Object* c : p->children())
          if (auto* 卡 = c->get<Data_卡槽>(); 卡 && 卡 != this) 卡->选中 = false;
      // This is a reference to the manager's own handle, so the assignments below change the
      // camp's selection directly.
      Ref<Data_卡槽>& 当前 = ui->当前选择卡槽(阵营);
      // The camp's selected card may sit under another parent (the shovel beside the
      // bar): it lets go too, so only the camp's selected card is ever marked.
      if (Data_卡槽* 旧 = 当前.get(); 旧 && 旧 != this) 旧->选中 = false;
      if (选中) {
        当前 = nullptr;
        选中 = false;
        if (ui->沙盒模式) ui->沙盒_清空面板();
      } else {
        当前 = Ref<Data_卡槽>(this);
        选中 = true;
        if (ui->模式_PVP) 移动卡槽光标(*ui);
        if (ui->沙盒模式) ui->沙盒_填写面板(*this);
      }
    } else if (ui) {
      输出_随机音效(ui->音效_错误);
    }
    return;
  }

  // These cards act on the tap itself and never become the camp's selected card.
  if (模式_战斗框 && 点击立即触发) {
    const Data_单位主属性* r = 单位记录();
    if (!ui || !r || !已充能() || 钱不够()) return;
    if (r->标签 == "Z科技兴奋剂") {
      for (Data_单位主属性* u : 全部单位())
        if (u->判断_阵营 == 阵营 && u->判断_体型 <= 1 && u->判断_生物)
          输出::输出_状态(&u->object(), "Z科技兴奋剂", 8);
      // Charge and money are spent inside the branch of the matching tag, so an immediate card
      // with another tag does nothing and costs nothing. The price is taken even if no unit met
      // the conditions above.
      冷却_当前值 = 0;
      ui->资源(阵营) -= 资源_价格;
    }
  }
}

}  // namespace lb
