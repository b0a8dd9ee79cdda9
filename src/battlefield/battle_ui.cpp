#include "battlefield/battle_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battlefield/cards.h"
#include "battlefield/endless.h"
#include "battlefield/level_data.h"
#include "battlefield/preview.h"
#include "battlefield/spawner.h"
#include "core/game_manager.h"
#include "core/music_link.h"
#include "core/row_trigger.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {

// ---- the core's view of the manager ----

Mannger_UI管理器& 战斗接口_UI管理器::self() { return static_cast<Mannger_UI管理器&>(*this); }
const Mannger_UI管理器& 战斗接口_UI管理器::self() const { return static_cast<const Mannger_UI管理器&>(*this); }

std::string 战斗接口_UI管理器::挑战关卡标签() const { return self().挑战关卡标签; }
bool 战斗接口_UI管理器::状态_冰花() const { return self().状态_冰花; }
bool 战斗接口_UI管理器::已选卡槽(int 阵营) const {
  return static_cast<bool>(阵营 == 1 ? self().全局_当前选择卡槽 : self().全局_当前选择卡槽2);
}
// Income stops at the cap as it comes in: money collected after the frame's cap (a pickup
// under the pointer, a perk paid by a death) would otherwise stand above it until the next.
void 战斗接口_UI管理器::资源_增加(int 阵营, int 数量) {
  int& money = self().资源(阵营);
  money = std::min(money + 数量, std::max(money, Mannger_UI管理器::资源上限));
}
bool 战斗接口_UI管理器::大锅(int 阵营) const { return 阵营 == 1 ? self().阵营1大锅 : self().阵营2大锅; }
bool 战斗接口_UI管理器::Z科技保险公司(int 阵营) const {
  return 阵营 == 1 ? self().阵营1Z科技保险公司 : self().阵营2Z科技保险公司;
}
bool 战斗接口_UI管理器::游戏结束() const { return self().游戏结束; }
void 战斗接口_UI管理器::设置游戏结束(bool v) {
  // The battle's end is final within a scene.
  if (v) self().游戏结束 = true;
}
bool 战斗接口_UI管理器::模式_PVP() const { return self().模式_PVP; }
void 战斗接口_UI管理器::分数_增加(int 阵营) { ++(阵营 == 1 ? self().分数 : self().阵营2分数); }
// The player who sends the zombies wins when one of them gets through.
void 战斗接口_UI管理器::僵尸到达底线() {
  Mannger_UI管理器& m = self();
  if (m.模式_PVP || m.玩家阵营 != 2) return 战斗接口::僵尸到达底线();
  Data_刷怪器* sp = m.UI_刷怪器.get();
  if (!sp) sp = m.world().find_component<Data_刷怪器>();
  if (sp) sp->胜利();
}

std::vector<卡槽视图> 战斗接口_UI管理器::卡牌框集(int 阵营) {
  std::vector<卡槽视图> out;
  for (auto& r : self().卡牌框集_of(阵营)) {
    Data_卡槽* c = r.get();
    if (!c) continue;
    out.push_back({c->资源_单位.get(), &c->无法使用, &c->资源_初始价格, &c->资源_图像, &c->资源_图像2});
  }
  return out;
}

// ---- reflection ----

void Mannger_UI管理器::reflect(TypeBuilder& b) {
  using M = Mannger_UI管理器;
  b.field("状态判断间隔", &M::状态判断间隔)
      .field("状态_冰花", &M::状态_冰花)
      .field("阵营1已准备", &M::阵营1已准备)
      .field("阵营2已准备", &M::阵营2已准备)
      .field("阵营1准备充分", &M::阵营1准备充分)
      .field("阵营2准备充分", &M::阵营2准备充分)
      .field("阵营1大锅", &M::阵营1大锅)
      .field("阵营2大锅", &M::阵营2大锅)
      .field("阵营1Z科技保险公司", &M::阵营1Z科技保险公司)
      .field("阵营2Z科技保险公司", &M::阵营2Z科技保险公司)
      .field("按钮_隐藏阵营1", &M::按钮_隐藏阵营1)
      .field("按钮_隐藏阵营2", &M::按钮_隐藏阵营2)
      .field("UI_阵营1胜利", &M::UI_阵营1胜利)
      .field("UI_阵营2胜利", &M::UI_阵营2胜利)
      .field("分数框", &M::分数框)
      .field("分数1", &M::分数1)
      .field("失去分数1", &M::失去分数1)
      .field("分数2", &M::分数2)
      .field("失去分数2", &M::失去分数2)
      .field("分数3", &M::分数3)
      .field("失去分数3", &M::失去分数3)
      .field("阵营2分数框", &M::阵营2分数框)
      .field("阵营2分数1", &M::阵营2分数1)
      .field("阵营2失去分数1", &M::阵营2失去分数1)
      .field("阵营2分数2", &M::阵营2分数2)
      .field("阵营2失去分数2", &M::阵营2失去分数2)
      .field("阵营2分数3", &M::阵营2分数3)
      .field("阵营2失去分数3", &M::阵营2失去分数3)
      .field("分数", &M::分数)
      .field("阵营2分数", &M::阵营2分数)
      .field("开始战斗", &M::开始战斗)
      .field("音效_种植植物", &M::音效_种植植物)
      .field("音效_种植植物_水中", &M::音效_种植植物_水中)
      .field("音效_铲子", &M::音效_铲子)
      .field("音效_错误", &M::音效_错误)
      .field("音效_选取卡槽", &M::音效_选取卡槽)
      .field("音效_游戏胜利", &M::音效_游戏胜利)
      .field("音效_游戏失败", &M::音效_游戏失败)
      .field("模式_PVP", &M::模式_PVP)
      .field("已准备", &M::已准备)
      .field("UI_PVP卡槽选择框1", &M::UI_PVP卡槽选择框1)
      .field("UI_PVP卡槽选择框2", &M::UI_PVP卡槽选择框2)
      .field("挑战关卡标签", &M::挑战关卡标签)
      .field("物体_卡牌框", &M::物体_卡牌框)
      .field("物体_字幕", &M::物体_字幕)
      .field("物体_阳光", &M::物体_阳光)
      .field("阳光降落_冷却", &M::阳光降落_冷却)
      .field("阳光降落_冷却上限", &M::阳光降落_冷却上限)
      .field("卡槽图像_绿卡", &M::卡槽图像_绿卡)
      .field("卡槽图像_紫卡", &M::卡槽图像_紫卡)
      .field("游戏结束", &M::游戏结束)
      .field("卡牌框数", &M::卡牌框数)
      .field("UI_总选卡框", &M::UI_总选卡框)
      .field("UI_总选卡框2", &M::UI_总选卡框2)
      .field("UI_卡牌框", &M::UI_卡牌框)
      .field("UI_卡牌框2", &M::UI_卡牌框2)
      .field("UI_选择卡牌框", &M::UI_选择卡牌框)
      .field("UI_僵尸预览", &M::UI_僵尸预览)
      .field("UI_游戏失败", &M::UI_游戏失败)
      .field("UI_游戏失败_无尽", &M::UI_游戏失败_无尽)
      .field("UI_游戏失败文字_无尽", &M::UI_游戏失败文字_无尽)
      .field("UI_游戏胜利_无尽", &M::UI_游戏胜利_无尽)
      .field("UI_暂停菜单", &M::UI_暂停菜单)
      .field("UI_刷怪器", &M::UI_刷怪器)
      .field("UI_选卡信息图像", &M::UI_选卡信息图像)
      .field("UI_选卡信息图像2", &M::UI_选卡信息图像2)
      .field("UI_加速按钮图像", &M::UI_加速按钮图像)
      .field("UI_选卡信息文字", &M::UI_选卡信息文字)
      .field("UI_选卡信息文字2", &M::UI_选卡信息文字2)
      .field("UI_关卡名称", &M::UI_关卡名称)
      .field("UI_无尽波数", &M::UI_无尽波数)
      .field("开始战斗按钮", &M::开始战斗按钮)
      .field("开始战斗按钮2", &M::开始战斗按钮2)
      .field("无尽_查看按钮", &M::无尽_查看按钮)
      .field("暂停菜单_音效", &M::暂停菜单_音效)
      .field("暂停菜单_音乐", &M::暂停菜单_音乐)
      .field("无尽_UI_继续游戏", &M::无尽_UI_继续游戏)
      .field("无尽模式", &M::无尽模式)
      .field("沙盒模式", &M::沙盒模式)
      .field("沙盒数据栏_阵营", &M::沙盒数据栏_阵营)
      .field("沙盒数据栏_方向", &M::沙盒数据栏_方向)
      .field("沙盒数据栏_暂停", &M::沙盒数据栏_暂停)
      .field("沙盒数据栏_生命值", &M::沙盒数据栏_生命值)
      .field("沙盒数据栏_临界值", &M::沙盒数据栏_临界值)
      .field("沙盒数据栏_防具值", &M::沙盒数据栏_防具值)
      .field("沙盒数据栏_攻击力", &M::沙盒数据栏_攻击力)
      .field("沙盒数据栏_移动速度", &M::沙盒数据栏_移动速度)
      .field("沙盒数据栏_移动动画", &M::沙盒数据栏_移动动画)
      .field("沙盒数据栏_攻击动画", &M::沙盒数据栏_攻击动画)
      .field("沙盒数据栏_攻击范围", &M::沙盒数据栏_攻击范围)
      .field("沙盒数据栏_尺寸", &M::沙盒数据栏_尺寸)
      .field("沙盒数据栏_无法移动", &M::沙盒数据栏_无法移动)
      .field("沙盒数据栏_无法攻击", &M::沙盒数据栏_无法攻击)
      .field("沙盒数据栏_植物叠加", &M::沙盒数据栏_植物叠加)
      .field("沙盒数据栏_无敌", &M::沙盒数据栏_无敌)
      .field("沙盒数据栏_白天", &M::沙盒数据栏_白天)
      .field("PVP植物收入_上限", &M::PVP植物收入_上限)
      .field("PVP植物收入", &M::PVP植物收入)
      .field("PVP僵尸收入_上限", &M::PVP僵尸收入_上限)
      .field("PVP僵尸收入", &M::PVP僵尸收入)
      .field("沙盒数据_阵营", &M::沙盒数据_阵营)
      .field("沙盒数据_方向", &M::沙盒数据_方向)
      .field("沙盒数据_生命值", &M::沙盒数据_生命值)
      .field("沙盒数据_临界值", &M::沙盒数据_临界值)
      .field("沙盒数据_防具值", &M::沙盒数据_防具值)
      .field("沙盒数据_攻击力", &M::沙盒数据_攻击力)
      .field("沙盒数据_移动速度", &M::沙盒数据_移动速度)
      .field("沙盒数据_移动动画", &M::沙盒数据_移动动画)
      .field("沙盒数据_攻击动画", &M::沙盒数据_攻击动画)
      .field("沙盒数据_攻击范围", &M::沙盒数据_攻击范围)
      .field("沙盒数据_尺寸", &M::沙盒数据_尺寸)
      .field("沙盒数据_无法移动", &M::沙盒数据_无法移动)
      .field("沙盒数据_无法攻击", &M::沙盒数据_无法攻击)
      .field("沙盒数据_植物叠加", &M::沙盒数据_植物叠加)
      .field("沙盒数据_无敌", &M::沙盒数据_无敌)
      .field("UI_卡牌框集", &M::UI_卡牌框集)
      .field("UI_卡牌框集2", &M::UI_卡牌框集2)
      .field("UI_阳光框", &M::UI_阳光框)
      .field("UI_阳光框2", &M::UI_阳光框2)
      .field("资源_阳光", &M::资源_阳光)
      .field("资源_阳光2", &M::资源_阳光2)
      .field("全局_当前选择卡槽", &M::全局_当前选择卡槽)
      .field("全局_当前选择卡槽2", &M::全局_当前选择卡槽2);
  b.method("开始", &M::开始)
      .method("游戏失败", &M::游戏失败)
      .method("PVP僵尸胜利", &M::PVP僵尸胜利)
      .method("PVP植物胜利", &M::PVP植物胜利)
      .method("打开暂停菜单", &M::打开暂停菜单)
      .method("游戏加速", &M::游戏加速)
      .method("aa", &M::aa)
      .method("bb", &M::bb)
      .method("cc", &M::cc)
      .method("dd", &M::dd)
      .method("ee", &M::ee)
      .method("无尽新游戏", &M::无尽新游戏)
      .method("无尽继续游戏", &M::无尽继续游戏)
      .method("无尽下一波", &M::无尽下一波)
      .method("无尽保存数据", &M::无尽保存数据)
      .method("无尽读取数据", &M::无尽读取数据)
      .method("无尽查看", &M::无尽查看)
      .method("阵营1开始准备", &M::阵营1开始准备)
      .method("阵营2开始准备", &M::阵营2开始准备)
      .method("PVP准备", &M::PVP准备)
      .method("PVP开始", &M::PVP开始)
      .method("隐藏阵营1", &M::隐藏阵营1)
      .method("隐藏阵营2", &M::隐藏阵营2)
      .method("沙盒按钮_暂停", &M::沙盒按钮_暂停)
      .method("沙盒按钮_初始化", &M::沙盒按钮_初始化);
}

LB_REGISTER(Mannger_UI管理器)

// ---- life cycle ----

void Mannger_UI管理器::on_wake() {
  GetMannger = Ref<Mannger_UI管理器>(this);
  战斗接口::注册(this, static_cast<战斗接口*>(this));
}

void Mannger_UI管理器::on_destroy() {
  战斗接口::注销(this);
  if (GetMannger.raw_unchecked() == this) GetMannger = nullptr;
}

// The set-up waits for the first frame so every object of the scene (bars, spawner,
// chooser) has woken and holds its editor values.
void Mannger_UI管理器::on_start() {
  if (已初始化_) return;
  已初始化_ = true;
  初始化();
}

namespace {
void 显示(const Ref<Object>& o, bool on) {
  if (Object* p = o.get()) p->set_active(on);
}

void 设置游戏速度(float v) {
  if (auto* gm = Mannger_游戏管理器::get()) gm->游戏属性_游戏速度 = v;
}
}  // namespace

void Mannger_UI管理器::初始化() {
  World& w = world();
  Settings& s = w.settings();
  音乐接口::设置胜利(false);

  // A run lost in a defeat is over: its board is not brought back, even by the menu's
  // next-wave and jump buttons.
  if (无尽模式 && s.get_int(无尽键::当前波数, 0) >= 2 && s.get_int(无尽键::存档, 0) == 1) 无尽读取数据();

  if (Slider* sl = 暂停菜单_音效.get()) {
    sl->set_value_without_notify(s.get_float("音效量", 1));
    if (Slider* music = 暂停菜单_音乐.get()) music->set_value_without_notify(s.get_float("音乐量", 1));
  }

  if (!模式_PVP && !无尽模式 && w.has_content()) {
    const std::string id = s.get_string("关卡");
    // The level says which camp the player plays, ...
    if (int n = 关卡整数值(w.content(), id, "玩家阵营"); n == 1 || n == 2) 玩家阵营 = n;
    // ... may ask for more frames than the scene's own count (one that is played with many cards),
    if (int n = 关卡卡牌框数(w.content(), id); n > 0) 卡牌框数 = n;
    // ... and may give the player more money than the scene does.
    if (int n = 关卡整数值(w.content(), id, "初始阳光"); n > 0) 资源(玩家阵营) = n;
  }
  if (卡牌框数 >= 1 && UI_卡牌框) 创建卡牌框(UI_卡牌框.get(), UI_卡牌框集);
  // The level is set up with the player's bar: camp 1's, or camp 2's when the player
  // sends the zombies (its frames follow below, as in every scene that has that bar).
  if (卡牌框数 >= 1 && 玩家卡牌框()) {
    if (!模式_PVP) {
      if (无尽模式) {
        if (Text* t = UI_无尽波数.get()) {
          t->object().set_active(true);
          t->text = "第 " + std::to_string(s.get_int(无尽键::当前波数, 1)) + " 波";
        }
        if (Button* b = 无尽_查看按钮.get()) b->object().set_active(true);
      }
      const std::string id = s.get_string("关卡");
      if (!id.empty()) {
        if (Text* t = UI_关卡名称.get()) t->text = 无尽模式 ? "无尽模式" : id;
        创建僵尸预览(w, id, UI_僵尸预览.get());
        if (Data_刷怪器* sp = UI_刷怪器.get()) {
          载入关卡数据(w, id, *sp);
          sp->UI_胜利面板_无尽 = UI_游戏胜利_无尽;
          无尽关卡数量(无尽模式 ? 1 + 0.1f * static_cast<float>(s.get_int(无尽键::当前波数, 0)) : 1.0f, *sp);
        }
        放置关卡单位(id);
      }
    }
  }

  if (卡牌框数 >= 1 && UI_卡牌框2) 创建卡牌框(UI_卡牌框2.get(), UI_卡牌框集2);

  // The cards chosen when the previous endless stage started are chosen again. A slot
  // key that is missing is free, like one holding −1, never child 0.
  if (无尽模式 && UI_选择卡牌框 && s.get_int(无尽键::卡槽(1), -1) != -1) {
    std::vector<int> saved;
    for (int k = 1; k <= 无尽键::卡槽数; ++k) saved.push_back(s.get_int(无尽键::卡槽(k), -1));
    const auto kids = UI_选择卡牌框->children();
    for (size_t i = 0; i < kids.size(); ++i) {
      bool chosen = false;
      for (int v : saved) chosen = chosen || v == static_cast<int>(i);
      if (!chosen) continue;
      if (auto* c = kids[i]->get<Data_卡槽>()) c->点击();
    }
  }
}

// Each stands on the grid cell of its column and row, found among the scene's own cells:
// the row's trigger gives its line, the cells on that line counted from the house's end
// give the column. A unit whose cell the scene lacks is left out.
void Mannger_UI管理器::放置关卡单位(const std::string& 关卡id) {
  World& w = world();
  if (!w.has_content()) return;
  const std::vector<关卡放置单位> 单位表 = 关卡放置单位表(w.content(), 关卡id);
  if (单位表.empty()) return;
  std::vector<Object*> 格子 = w.find_all_with_tag("地图格子");
  std::stable_sort(格子.begin(), 格子.end(),
                   [](Object* a, Object* b) { return a->transform().position().x < b->transform().position().x; });
  for (const 关卡放置单位& u : 单位表) {
    const Data_行单位集主属性* 行区 = nullptr;
    for (auto* r : w.find_components<Data_行单位集主属性>())
      if (r->序号 == u.行) 行区 = r;
    if (!行区) continue;
    const float 行线 = 行区->transform().position().y;
    Object* 目标 = nullptr;
    int 列 = 0;
    for (Object* g : 格子) {
      // A cell sits half a unit above the line its units stand on.
      if (!g || std::abs(g->transform().position().y - 0.5f - 行线) > 0.25f) continue;
      if (++列 == u.列) {
        目标 = g;
        break;
      }
    }
    if (!目标) continue;
    const Vec3 格 = 目标->transform().position();
    const Data_单位主属性* 原型 = u.单位->prototype<Data_单位主属性>();
    const float 下移 = 原型 && 原型->判断_移动型单位 ? 0.3f : 0.0f;
    Object* o = w.instantiate(u.单位, Vec3{格.x, 格.y - 0.5f - 下移, 格.z});
    auto* d = o ? o->get<Data_单位主属性>() : nullptr;
    if (!d) continue;
    if (u.阵营) d->设置阵营(u.阵营);
    if (u.方向) d->判断_前进方向 = static_cast<float>(u.方向);
  }
}

// The bar has no layout of its own: frames sit side by side by their widget width,
// after any card the scene has put in the bar itself (the versus shovel).
void Mannger_UI管理器::创建卡牌框(Object* 卡牌框, std::vector<Ref<Data_卡槽>>& 集) {
  World& w = world();
  const size_t 已有 = 卡牌框->children().size();
  for (int i = 0; i < 卡牌框数; ++i) {
    Object* f = w.instantiate(物体_卡牌框.get(), Vec3{}, 卡牌框);
    if (!f) return;
    f->transform().set_local_scale({1, 1, 1});
    float width = 0;
    if (auto* wd = f->get<Widget>()) width = wd->size.x;
    f->transform().set_local_position({width * static_cast<float>(已有 + static_cast<size_t>(i)), 0, 0});
    if (auto* c = f->get<Data_卡槽>()) {
      c->模式_被选卡框 = true;
      集.push_back(Ref<Data_卡槽>(c));
    }
  }
}

void Mannger_UI管理器::无尽关卡数量(float S, Data_刷怪器& D) { lb::无尽关卡数量(S, D); }

// ---- start and end ----

void Mannger_UI管理器::开始() {
  设置游戏速度(1);
  开始战斗 = true;
}

namespace {
float 游戏速度() { return Mannger_游戏管理器::当前游戏速度(); }
}  // namespace

void Mannger_UI管理器::游戏失败() {
  // Without a game manager there is no speed to zero, so the end flag of this scene
  // stands in for it: a defeat pays out its panel and advertisement once.
  if (游戏速度() <= 0 || !结算()) return;
  设置游戏速度(0);
  // A defeat ends the battle even when the caller forgot to say so, or the pause menu
  // could set the speed back to 1 on the defeat screen.
  游戏结束 = true;
  World& w = world();
  w.host().show_interstitial();
  if (无尽模式) {
    显示(UI_游戏失败_无尽, true);
    if (Text* t = UI_游戏失败文字_无尽.get())
      t->text = "你坚持了 " + std::to_string(w.settings().get_int(无尽键::当前波数, 0) - 1) + " 波";
    w.settings().set_int(无尽键::存档, 0);
  } else {
    显示(UI_游戏失败, true);
  }
  输出_随机音效(w, 音效_游戏失败);
}

bool Mannger_UI管理器::结算() {
  if (已结算_) return false;
  已结算_ = true;
  return true;
}

void Mannger_UI管理器::PVP僵尸胜利() {
  设置游戏速度(0);
  显示(UI_阵营2胜利, true);
  游戏结束 = true;
}

void Mannger_UI管理器::PVP植物胜利() {
  设置游戏速度(0);
  显示(UI_阵营1胜利, true);
  游戏结束 = true;
}

// ---- pause and double speed ----

void Mannger_UI管理器::打开暂停菜单() {
  world().host().show_interstitial();
  Object* menu = UI_暂停菜单.get();
  if (游戏结束 || !menu) return;
  if (!menu->active_self()) {
    设置游戏速度(0);
    menu->set_active(true);
  } else {
    menu->set_active(false);
    if (开始战斗) 设置游戏速度(1);
  }
}

namespace {
// The level scenes whose double speed is unlocked by a video, by name, so the order of
// the scene list (menus, modes, fixtures) can change freely.
struct 加速解锁 {
  const char* 场景;
  const char* 键;
};
constexpr 加速解锁 加速解锁表[] = {{"场景_关卡_前院黑夜", "a1"},
                                   {"场景_关卡_后院白天", "a2"},
                                   {"场景_关卡_郊外白天", "a3"},
                                   {"场景_关卡_郊外黑夜", "a4"},
                                   {"场景_关卡_最终之战", "a5"}};
}  // namespace

void Mannger_UI管理器::游戏加速() {
  World& w = world();
  const std::string& scene = w.scene_name();
  for (const 加速解锁& e : 加速解锁表) {
    if (scene != e.场景 || w.settings().get_int(e.键, 0) == 1) continue;
    // The video may finish after this scene (or its world) is gone: the unlock is kept
    // in the store either way, the speed only changes on a manager that still exists.
    Ref<Mannger_UI管理器> self(this);
    const std::string key = e.键;
    w.host().show_rewarded_video([self, key] {
      if (Mannger_UI管理器* m = self.get()) {
        m->解锁加速(key.c_str());
      } else if (World* cur = World::current()) {
        cur->settings().set_int(key, 1);
      }
    });
    return;
  }
  切换加速();
}

void Mannger_UI管理器::切换加速() {
  if (游戏结束) return;
  auto* gm = Mannger_游戏管理器::get();
  if (!gm || gm->游戏属性_游戏速度 <= 0) return;
  gm->游戏属性_游戏速度 = gm->游戏属性_游戏速度 != 2 ? 2.0f : 1.0f;
}

void Mannger_UI管理器::解锁加速(const char* 键) {
  world().settings().set_int(键, 1);
  切换加速();
}

void Mannger_UI管理器::aa() { 解锁加速("a1"); }
void Mannger_UI管理器::bb() { 解锁加速("a2"); }
void Mannger_UI管理器::cc() { 解锁加速("a3"); }
void Mannger_UI管理器::dd() { 解锁加速("a4"); }
void Mannger_UI管理器::ee() { 解锁加速("a5"); }

}  // namespace lb
