#include "battlefield/versus.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "battlefield/grid.h"
#include "core/game_manager.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Data_PVP卡槽选择框)
LB_REGISTER(Data_PVP选择地块)

void Data_PVP卡槽选择框::reflect(TypeBuilder& b) {
  using C = Data_PVP卡槽选择框;
  b.field("阵营", &C::阵营).field("卡槽框", &C::卡槽框).field("位置", &C::位置);
}

void Data_PVP选择地块::reflect(TypeBuilder& b) {
  using C = Data_PVP选择地块;
  b.field("地块", &C::地块).field("阵营", &C::阵营);
}

namespace {

struct 按键 {
  const char* 左;
  const char* 右;
  const char* 上;
  const char* 下;
  const char* 卡左;
  const char* 卡右;
  const char* 放置;
};
constexpr 按键 阵营1按键{"A", "D", "W", "S", "Q", "E", "Space"};
constexpr 按键 阵营2按键{"Left", "Right", "Up", "Down", "[", "]", "Return"};

const 按键& 按键_of(int 阵营) { return 阵营 == 1 ? 阵营1按键 : 阵营2按键; }
int 阵营号(int 阵营) { return 阵营 == 1 ? 1 : 2; }

float 游戏速度() { return Mannger_游戏管理器::当前游戏速度(); }

void 显示(const Ref<Object>& o, bool on) {
  if (Object* p = o.get()) p->set_active(on);
}

void 翻转(const Ref<Object>& o) {
  if (Object* p = o.get()) p->set_active(!p->active_self());
}

std::vector<Data_卡槽*> 卡槽之下(const Ref<Object>& o) {
  std::vector<Data_卡槽*> out;
  if (Object* p = o.get()) p->get_all_in_children(out);
  return out;
}

// A camp gives up its choice: no selected card, nothing marked on its bar.
void 取消选择(Mannger_UI管理器& ui, int 阵营, const Ref<Object>& 卡槽框) {
  ui.当前选择卡槽(阵营号(阵营)) = nullptr;
  for (Data_卡槽* c : 卡槽之下(卡槽框)) c->选中 = false;
}

Text* 文字(const ObjectRef& T) { return T ? T->get<Text>() : nullptr; }

}  // namespace

// ---- card cursor ----

Data_卡槽* Data_PVP卡槽选择框::当前卡槽() const {
  Object* bar = 卡槽框.get();
  if (!bar || 位置 < 0 || static_cast<size_t>(位置) >= bar->children().size()) return nullptr;
  return bar->children()[static_cast<size_t>(位置)]->get<Data_卡槽>();
}

void Data_PVP卡槽选择框::on_frame() {
  Mannger_UI管理器* ui = Mannger_UI管理器::get();
  Object* bar = 卡槽框.get();
  if (!ui || !bar) return;
  Input& in = world().input();
  const 按键& k = 按键_of(阵营);
  // The cursor may stand on the further slot a scene puts after the frames, but never
  // past the last child the bar really holds.
  const int 末位 = std::min(ui->卡牌框数, static_cast<int>(bar->children().size()) - 1);
  if (in.key_up(k.卡左) && 位置 > 0) {
    --位置;
    取消选择(*ui, 阵营, 卡槽框);
  }
  if (in.key_up(k.卡右) && 位置 < 末位) {
    ++位置;
    取消选择(*ui, 阵营, 卡槽框);
  }
  if (Data_卡槽* c = 当前卡槽()) transform().set_position(c->transform().position());
}

// ---- cell cursor ----

void Data_PVP选择地块::on_frame() {
  if (Object* c = 地块.get()) transform().set_position(c->transform().position());
  if (游戏速度() <= 0) return;
  移动();
  放置();
}

void Data_PVP选择地块::移动() {
  Input& in = world().input();
  const 按键& k = 按键_of(阵营);
  const bool 左 = in.key_up(k.左), 右 = in.key_up(k.右), 上 = in.key_up(k.上), 下 = in.key_up(k.下);
  if (!左 && !右 && !上 && !下) return;
  // Left wins over right, and a sideways move over an upward or downward one.
  const float dx = 左 ? -3.0f : (右 ? 3.0f : 0.0f);
  const float dy = (左 || 右) ? 0.0f : (下 ? -3.0f : 3.0f);
  const Vec2 probe = transform().position().xy() + Vec2{dx, dy};
  for (BoxCollider* col : world().physics().overlap_point(probe)) {
    Object& o = col->object();
    if (o.tag() != "地图格子") continue;
    auto* cell = o.get<Data_地图格子>();
    if (!cell || 阵营号(cell->阵营) != 阵营号(阵营)) continue;
    地块 = o.ref();
    return;
  }
}

void Data_PVP选择地块::放置() {
  Mannger_UI管理器* ui = Mannger_UI管理器::get();
  const 按键& k = 按键_of(阵营);
  if (!ui || !world().input().key_down(k.放置)) return;
  const bool 一 = 阵营号(阵营) == 1;
  Object* cursor = (一 ? ui->UI_PVP卡槽选择框1 : ui->UI_PVP卡槽选择框2).get();
  auto* 卡光标 = cursor ? cursor->get<Data_PVP卡槽选择框>() : nullptr;
  // One press is a whole placement: select the card under the card cursor, tap the cell,
  // and leave nothing selected whatever happened.
  if (Data_卡槽* c = 卡光标 ? 卡光标->当前卡槽() : nullptr) c->点击();
  if (Object* o = 地块.get())
    if (auto* cell = o->get<Data_地图格子>()) cell->点击();
  取消选择(*ui, 阵营, 一 ? ui->UI_卡牌框 : ui->UI_卡牌框2);
}

// ---- the manager's versus steps ----

void Mannger_UI管理器::阵营1开始准备(ObjectRef T) {
  if (Text* t = 文字(T)) 阵营1已准备 = t->text == "准 备";
}

void Mannger_UI管理器::阵营2开始准备(ObjectRef T) {
  if (Text* t = 文字(T)) 阵营2已准备 = t->text == "准 备";
}

void Mannger_UI管理器::PVP准备(ObjectRef T) {
  Text* t = 文字(T);
  if (!t) return;
  if (t->text == "准 备") {
    if (已准备) {
      PVP开始();
    } else {
      t->text = "取 消 准 备";
      已准备 = true;
    }
  } else {
    t->text = "准 备";
    已准备 = false;
  }
}

void Mannger_UI管理器::PVP开始() {
  // Both ready buttons may fire in one frame; the battle starts once.
  if (开始战斗) return;
  阵营1已准备 = 阵营2已准备 = false;
  for (const Ref<Object>* o : {&UI_总选卡框, &UI_总选卡框2, &按钮_隐藏阵营1, &按钮_隐藏阵营2}) 显示(*o, false);
  for (const Ref<Object>* o : {&UI_PVP卡槽选择框1, &UI_PVP卡槽选择框2, &分数框, &阵营2分数框, &UI_卡牌框, &UI_卡牌框2})
    显示(*o, true);
  const std::vector<Data_卡槽*> 卡1 = 卡槽之下(UI_卡牌框), 卡2 = 卡槽之下(UI_卡牌框2);
  for (Data_卡槽* c : 卡1) c->模式_被选卡框 = false;
  for (Data_卡槽* c : 卡2) c->模式_被选卡框 = false;
  if (auto* gm = Mannger_游戏管理器::get()) gm->游戏属性_游戏速度 = 1;
  开始战斗 = true;
  // Perks are cards: a bar card of that tag gives its camp the perk.
  auto 特权 = [](const std::vector<Data_卡槽*>& 卡, bool& 准备充分, bool& 大锅, bool& 保险) {
    for (Data_卡槽* c : 卡) {
      c->成为战斗框();
      const std::string tag = c->卡标签();
      if (tag == "准备充分") 准备充分 = true;
      if (tag == "大锅") 大锅 = true;
      if (tag == "Z科技保险公司") 保险 = true;
    }
  };
  特权(卡1, 阵营1准备充分, 阵营1大锅, 阵营1Z科技保险公司);
  特权(卡2, 阵营2准备充分, 阵营2大锅, 阵营2Z科技保险公司);
}

void Mannger_UI管理器::隐藏阵营1() {
  翻转(UI_卡牌框);
  翻转(UI_总选卡框);
}

void Mannger_UI管理器::隐藏阵营2() {
  翻转(UI_卡牌框2);
  翻转(UI_总选卡框2);
}

void Mannger_UI管理器::HUD_PVP分数灯() {
  // Lamp i is lit while fewer than i flags are lost; from three lost flags on, the
  // other camp wins (the same rule for both camps).
  auto 灯 = [](int 失分, const Ref<Object>* 亮[3], const Ref<Object>* 灭[3]) {
    for (int i = 0; i < 3; ++i) {
      显示(*亮[i], 失分 <= i);
      显示(*灭[i], 失分 > i);
    }
  };
  if (分数1 && 游戏速度() > 0 && !游戏结束) {
    const Ref<Object>* 亮[3] = {&分数1, &分数2, &分数3};
    const Ref<Object>* 灭[3] = {&失去分数1, &失去分数2, &失去分数3};
    灯(分数, 亮, 灭);
    if (分数 >= 3) PVP僵尸胜利();
  }
  if (阵营2分数1 && 游戏速度() > 0 && !游戏结束) {
    const Ref<Object>* 亮[3] = {&阵营2分数1, &阵营2分数2, &阵营2分数3};
    const Ref<Object>* 灭[3] = {&阵营2失去分数1, &阵营2失去分数2, &阵营2失去分数3};
    灯(阵营2分数, 亮, 灭);
    // A player who sends the zombies and has lost every flag has lost the level.
    if (阵营2分数 >= 3) {
      if (!模式_PVP && 玩家阵营 == 2) 游戏失败();
      else PVP植物胜利();
    }
  }
}

void Mannger_UI管理器::HUD_PVP收入() {
  if (!模式_PVP) return;
  const float g = world().dt() * 游戏速度();
  auto 收入 = [g](float& 计时, float 周期, int& 钱) {
    // A scene without a period pays nothing, rather than every frame.
    if (周期 <= 0) return;
    if (计时 < 周期) 计时 += g;
    if (计时 < 周期) return;
    计时 = 0;
    钱 += 25;
  };
  收入(PVP植物收入, PVP植物收入_上限, 资源_阳光);
  收入(PVP僵尸收入, PVP僵尸收入_上限, 资源_阳光2);
}

}  // namespace lb
