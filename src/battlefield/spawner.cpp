/*
 * Carries a battle from the start button through its waves to the win. 载入关卡数据 reads a level into a
 * temporary spawner and copies it into the scene's; 开启刷怪器 then loads the first countdown and
 * schedules the captions and 开始. From there on_frame is the state machine: it counts 时间 down,
 * raises 波数, calls 出兵 until the wave's numbers are used up, and ends in 胜利. 波数 is 1-based while
 * the per-wave lists are 0-based, and the roster counts are live stock that 出兵 uses up, so they
 * tell what is still to be sent.
 */
#include "battlefield/spawner.h"

#include <algorithm>

#include "battlefield/banners.h"
#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "battlefield/endless.h"
#include "battlefield/level_data.h"
#include "core/game_manager.h"
#include "core/music_link.h"
#include "core/sound_player.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Data_出怪点)
LB_REGISTER(Data_刷怪器)

void Data_出怪点::reflect(TypeBuilder& b) { b.field("行", &Data_出怪点::行); }

// Built once, on the first call. 序号 is the table's size before the push, so it equals the entry's
// index: first-group rosters come first, then the second and third groups. 出兵 picks its scatter by
// 序号, so reordering these blocks changes where units appear.
const std::vector<Data_刷怪器::名单>& Data_刷怪器::名单表() {
  static const std::vector<名单> table = [] {
    std::vector<名单> v;
    auto add = [&v](const char* e, const char* n, TemplateRef Data_刷怪器::*em, std::vector<int> Data_刷怪器::*nm,
                    int g) { v.push_back({e, n, em, nm, g, static_cast<int>(v.size())}); };
#define LB_刷怪_表(n) add("敌人" #n, "数量" #n, &Data_刷怪器::敌人##n, &Data_刷怪器::数量##n, 0);
    LB_刷怪_一路(LB_刷怪_表)
#undef LB_刷怪_表
#define LB_刷怪_表(n) add("二路敌人" #n, "二路数量" #n, &Data_刷怪器::二路敌人##n, &Data_刷怪器::二路数量##n, 1);
    LB_刷怪_多路(LB_刷怪_表)
#undef LB_刷怪_表
#define LB_刷怪_表(n) add("三路敌人" #n, "三路数量" #n, &Data_刷怪器::三路敌人##n, &Data_刷怪器::三路数量##n, 2);
    LB_刷怪_多路(LB_刷怪_表)
#undef LB_刷怪_表
    return v;
  }();
  return table;
}

// The method names given to invoke in this file are among those bound here, so a renamed method
// needs both strings changed together.
void Data_刷怪器::reflect(TypeBuilder& b) {
  using D = Data_刷怪器;
  b.field("物体_旗帜", &D::物体_旗帜)
      .field("进度条_进度", &D::进度条_进度)
      .field("进度条_僵尸头部", &D::进度条_僵尸头部)
      .field("UI_卡槽", &D::UI_卡槽)
      .field("UI_进度条", &D::UI_进度条)
      .field("UI_进度条框", &D::UI_进度条框)
      .field("UI_胜利面板", &D::UI_胜利面板)
      .field("UI_胜利面板_无尽", &D::UI_胜利面板_无尽)
      .field("图像_字幕_准备", &D::图像_字幕_准备)
      .field("图像_字幕_安放", &D::图像_字幕_安放)
      .field("图像_字幕_植物", &D::图像_字幕_植物)
      .field("图像_字幕_一大波僵尸正在接近", &D::图像_字幕_一大波僵尸正在接近)
      .field("图像_字幕_最后一波", &D::图像_字幕_最后一波)
      .field("音效_开始进攻", &D::音效_开始进攻)
      .field("音效_一大波", &D::音效_一大波)
      .field("音效_准备放置植物", &D::音效_准备放置植物)
      .field("Boss倒计时", &D::Boss倒计时)
      .field("Boss", &D::Boss)
      .field("Boss出现", &D::Boss出现)
      .field("Boss位置", &D::Boss位置)
      .field("出怪点配置", &D::出怪点配置)
      .field("出怪点", &D::出怪点)
      .field("二路出怪点配置", &D::二路出怪点配置)
      .field("二路出怪点", &D::二路出怪点)
      .field("三路出怪点配置", &D::三路出怪点配置)
      .field("三路出怪点", &D::三路出怪点);
#define LB_刷怪_字段(n) b.field("敌人" #n, &D::敌人##n);
  LB_刷怪_一路(LB_刷怪_字段)
#undef LB_刷怪_字段
#define LB_刷怪_字段(n) b.field("二路敌人" #n, &D::二路敌人##n);
  LB_刷怪_多路(LB_刷怪_字段)
#undef LB_刷怪_字段
#define LB_刷怪_字段(n) b.field("三路敌人" #n, &D::三路敌人##n);
  LB_刷怪_多路(LB_刷怪_字段)
#undef LB_刷怪_字段
#define LB_刷怪_字段(n) b.field("数量" #n, &D::数量##n);
  LB_刷怪_一路(LB_刷怪_字段)
#undef LB_刷怪_字段
#define LB_刷怪_字段(n) b.field("二路数量" #n, &D::二路数量##n);
  LB_刷怪_多路(LB_刷怪_字段)
#undef LB_刷怪_字段
#define LB_刷怪_字段(n) b.field("三路数量" #n, &D::三路数量##n);
  LB_刷怪_多路(LB_刷怪_字段)
#undef LB_刷怪_字段
  b.field("每波时间", &D::每波时间)
      .field("一大波攻势", &D::一大波攻势)
      .field("最后一波", &D::最后一波)
      .field("Boss关", &D::Boss关)
      .field("最大波数", &D::最大波数)
      .field("波数", &D::波数)
      .field("时间", &D::时间)
      .field("初始出兵时间", &D::初始出兵时间)
      .field("出兵时间", &D::出兵时间)
      .field("出兵状态", &D::出兵状态)
      .field("提示状态", &D::提示状态)
      .field("出怪行", &D::出怪行)
      .field("二路出怪行", &D::二路出怪行)
      .field("三路出怪行", &D::三路出怪行);
  b.method("开启刷怪器", &D::开启刷怪器)
      .method("开始", &D::开始)
      .method("字幕_准备", &D::字幕_准备)
      .method("字幕_放置", &D::字幕_放置)
      .method("字幕_植物", &D::字幕_植物)
      .method("字幕_一大波僵尸", &D::字幕_一大波僵尸)
      .method("字幕_最后一波", &D::字幕_最后一波)
      .method("出兵", &D::出兵)
      .method("胜利", &D::胜利)
      .method("重置出怪点", &D::重置出怪点)
      .method("卡槽存档", &D::卡槽存档);
}

namespace {

float 游戏速度() { return Mannger_游戏管理器::当前游戏速度(); }

// A flag of wave w (1-based); a list shorter than the waves reads as false.
bool 旗标(const std::vector<bool>& v, int w) { return w >= 1 && static_cast<size_t>(w) <= v.size() && v[w - 1]; }

void 显示(const Ref<Object>& o, bool on) {
  if (Object* p = o.get()) p->set_active(on);
}

// Every card slot at or below the object (the bar's frames).
std::vector<Data_卡槽*> 卡槽之下(const Ref<Object>& o) {
  std::vector<Data_卡槽*> out;
  if (Object* p = o.get()) p->get_all_in_children(out);
  return out;
}

// Keeps the order of the refs that remain.
void 去除失效(std::vector<Ref<Object>>& v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](const Ref<Object>& r) { return !r; }), v.end());
}

float clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

}  // namespace

// The working list of group g: points are drawn from it and removed. The configured list below is
// what it is refilled from. Any g other than 0 or 1 gives the third group.
std::vector<Ref<Object>>& Data_刷怪器::出怪点组(int g) { return g == 0 ? 出怪点 : (g == 1 ? 二路出怪点 : 三路出怪点); }
std::vector<Ref<Object>>& Data_刷怪器::出怪点配置组(int g) {
  return g == 0 ? 出怪点配置 : (g == 1 ? 二路出怪点配置 : 三路出怪点配置);
}
const std::vector<Ref<Object>>& Data_刷怪器::出怪点配置组(int g) const {
  return g == 0 ? 出怪点配置 : (g == 1 ? 二路出怪点配置 : 三路出怪点配置);
}

// A roster counts only with a template and at least one live configured point in its group.
// Without this test, units that can never be sent would keep 出兵状态判定 true and the wave would never
// finish.
bool Data_刷怪器::可出兵(const 名单& r) const {
  if (!(this->*r.敌人)) return false;
  const auto& cfg = 出怪点配置组(r.组);
  return std::any_of(cfg.begin(), cfg.end(), [](const Ref<Object>& p) { return static_cast<bool>(p); });
}

// Wave w reads index w - 1. Wave 0 and waves past the end of a short list give 0, so a positive
// result also proves that 出兵 may index the list at 波数 - 1.
int Data_刷怪器::数量(const 名单& r, int w) const {
  const auto& v = this->*r.数量;
  if (w < 1 || static_cast<size_t>(w) > v.size()) return 0;
  return v[w - 1];
}

void Data_刷怪器::on_start() {
  重置出怪点();
  音乐接口::设置Boss战(false);
  音乐接口::设置胜利(false);
}

// Refills a group only once it is used up; a partly drawn list stays as it is, so its remaining
// points come before any repeat.
void Data_刷怪器::重置出怪点() {
  for (int g = 0; g < 3; ++g) {
    auto& work = 出怪点组(g);
    去除失效(work);
    if (!work.empty()) continue;
    for (auto& p : 出怪点配置组(g))
      if (p) work.push_back(p);
  }
}

void Data_刷怪器::开启刷怪器() {
  // The start button may be pressed again while its panel fades; the battle starts once.
  if (已开启_) return;
  已开启_ = true;
  World& w = world();
  Mannger_UI管理器* m = Mannger_UI管理器::get();

  if (物体_旗帜 && UI_进度条框 && 最大波数 > 0) {
    for (int wave = 1; wave <= 最大波数; ++wave) {
      if (!旗标(一大波攻势, wave)) continue;
      Object* flag = w.instantiate(物体_旗帜.get(), {0, 0, 0}, UI_进度条框.get());
      if (!flag) continue;
      flag->transform().set_local_scale({1, 1, 1});
      // Spreads the flags from right to left along the bar: with 10 waves, wave 5 stands at x = 0
      // and wave 10 at x = -150. The float factor comes first, so the division is not a
      // whole-number one.
      flag->transform().set_local_position({150.0f - 300.0f * wave / 最大波数, 25, 0});
    }
  }
  w.invoke(this, "字幕_准备", 0);
  w.invoke(this, "字幕_放置", 0.5f);
  w.invoke(this, "字幕_植物", 1.0f);
  // on_frame counts this down by game speed, so it does not run while the speed is 0.
  时间 = 初始出兵时间;
  w.invoke(this, "开始", 1.75f);
  输出_随机音效(w, 音效_准备放置植物);

  if (!m) return;
  // The start button is the player's: camp 2's chooser and bar when the player sends the zombies.
  显示(m->玩家总选卡框(), false);
  if (Button* b = m->无尽_查看按钮.get()) b->object().set_active(false);
  // The preview stands where the first wave comes from; it leaves with the chooser.
  显示(m->UI_僵尸预览, false);
  for (Data_卡槽* c : 卡槽之下(m->玩家卡牌框())) c->模式_被选卡框 = false;

  if (m->无尽模式) {
    // 卡槽存档 fills the first slot that holds -1, so the old choice has to be wiped first. Slots
    // follow the order of the box's children: with children 2 and 5 selected, slot 1 stores 2 and
    // slot 2 stores 5.
    for (int k = 1; k <= 无尽键::卡槽数; ++k) w.settings().set_int(无尽键::卡槽(k), -1);
    if (Object* box = m->UI_选择卡牌框.get()) {
      const auto& kids = box->children();
      for (size_t i = 0; i < kids.size(); ++i) {
        auto* c = kids[i]->get<Data_卡槽>();
        if (c && c->选中) 卡槽存档(static_cast<int>(i));
      }
    }
  }
}

void Data_刷怪器::开始() {
  Mannger_UI管理器* m = Mannger_UI管理器::get();
  if (m) {
    m->开始();
  } else if (auto* gm = Mannger_游戏管理器::get()) {
    gm->游戏属性_游戏速度 = 1;
  }
  显示(UI_卡槽, true);
  if (m)
    for (Data_卡槽* c : 卡槽之下(m->玩家卡牌框())) c->成为战斗框();
}

// Returns null without a UI manager, a caption template or a Data_字幕 on the new object, so a
// caller that sets more on the caption must test the result. Without a main camera the caption
// goes to the origin.
Data_字幕* Data_刷怪器::创建字幕(const PictureRef& 图像, float 尺寸, float 生命周期) {
  Mannger_UI管理器* m = Mannger_UI管理器::get();
  if (!m || !m->物体_字幕) return nullptr;
  // In the middle of what the camera shows.
  Vec3 at{};
  if (const Camera* cam = Camera::main_camera(world())) at = {cam->transform().position().x, cam->transform().position().y, 0};
  Object* o = world().instantiate(m->物体_字幕.get(), at);
  if (!o) return nullptr;
  auto* d = o->get<Data_字幕>();
  o->transform().set_position(at);
  o->transform().set_local_scale({尺寸, 尺寸, 尺寸});
  if (!d) return nullptr;
  d->图像 = 图像;
  d->生命周期 = 生命周期;
  return d;
}

void Data_刷怪器::字幕_准备() { 创建字幕(图像_字幕_准备, 2, 3); }
void Data_刷怪器::字幕_放置() { 创建字幕(图像_字幕_安放, 2, 3); }
void Data_刷怪器::字幕_植物() { 创建字幕(图像_字幕_植物, 2, 6); }
void Data_刷怪器::字幕_最后一波() { 创建字幕(图像_字幕_最后一波, 4, 12); }

void Data_刷怪器::字幕_一大波僵尸() {
  if (Data_字幕* d = 创建字幕(图像_字幕_一大波僵尸正在接近, 4, 18)) d->警告音 = true;
  Mannger_UI管理器* m = Mannger_UI管理器::get();
  // "Golden time": from the first huge wave on, plants make no sun.
  if (m && m->挑战关卡标签 == "黄金时间")
    if (auto* gm = Mannger_游戏管理器::get()) gm->游戏规则_植物不生产阳光 = true;
}

// Whether the current wave still has units to send. It turns false as 出兵 brings the counts down to
// 0.
bool Data_刷怪器::出兵状态判定() const {
  for (auto& r : 名单表())
    if (可出兵(r) && 数量(r, 波数) > 0) return true;
  return false;
}

// Decides whether the next wave may come early, so it is looser than the victory test: units that
// cannot attack are not counted, and stragglers are tolerated by whole-number division. Waves 1 to
// 9 allow none, 10 to 19 one, 20 to 29 two. In endless mode one enemy is enough to hold the wave
// back.
bool Data_刷怪器::敌人存活判定() const {
  auto* gm = Mannger_游戏管理器::get();
  if (!gm) return false;
  int n = 0;
  遍历单位集(gm->Obj总单位集, [&](Data_单位主属性* d) {
    if (d->判断_阵营 == 2 && !d->特征_无法攻击) ++n;
  });
  Mannger_UI管理器* m = Mannger_UI管理器::get();
  if (m && m->无尽模式) return n >= 1;
  return n > 波数 / 10;
}

// Stricter than 敌人存活判定: any camp 2 unit blocks the win, even one that cannot attack.
bool Data_刷怪器::敌人存活判定_胜利() const {
  auto* gm = Mannger_游戏管理器::get();
  if (!gm) return false;
  bool any = false;
  遍历单位集(gm->Obj总单位集, [&](Data_单位主属性* d) {
    if (d->判断_阵营 == 2) any = true;
    return !any;
  });
  return any;
}

// One call sends one unit from each roster that still has stock. Counts of 3 and 1 therefore take
// three calls, sending two units, then one, then one. The stock drops even when instantiating
// gives nothing, so a failed unit cannot hold the wave open.
void Data_刷怪器::出兵() {
  World& w = world();
  for (auto& r : 名单表()) {
    if (!可出兵(r) || 数量(r, 波数) <= 0) continue;
    auto& points = 出怪点组(r.组);
    去除失效(points);
    if (points.empty()) 重置出怪点();
    if (points.empty()) continue;
    // The upper end is excluded, so k is a valid index. The list was just cleared of dead refs, so
    // the point drawn is live.
    int k = w.random().range(0, static_cast<int>(points.size()));
    Object* p = points[static_cast<size_t>(k)].get();
    // The first thirteen rosters keep to the row's line; the rest scatter a little.
    Vec3 off = r.序号 < 13 ? Vec3{static_cast<float>(w.random().range(0, 2)), -0.8f, 0}
                           : Vec3{w.random().range(-1.0f, 1.0f), -1.0f, 0};
    Object* u = w.instantiate((this->*r.敌人).get(), p->transform().position() + off);
    // The point's horizontal scale serves as the walking direction: a point with x scale -1 sends
    // its unit with direction -1.
    if (u)
      if (auto* rec = u->get<Data_单位主属性>()) rec->判断_前进方向 = p->transform().local_scale().x;
    (this->*r.数量)[static_cast<size_t>(波数 - 1)] -= 1;
    // A used point leaves the list, so a group goes through all its points before one repeats
    // within a wave.
    points.erase(points.begin() + k);
    重置出怪点();
  }
}

void Data_刷怪器::释放Boss() {
  // Set before the template test, so a boss level without a boss template still counts as released
  // and does not come back here again and again.
  Boss出现 = true;
  音乐接口::设置Boss战(true);
  if (!Boss) return;
  World& w = world();
  Vec3 at = Boss位置 ? Boss位置->transform().position() : transform().position();
  Object* u = w.instantiate(Boss.get(), at + Vec3{static_cast<float>(w.random().range(0, 2)), -0.8f, 0});
  if (u)
    if (auto* rec = u->get<Data_单位主属性>()) rec->判断_前进方向 = -1;
}

// The battle's one victory routine: nothing else pays or shows a win.
void Data_刷怪器::胜利() {
  if (已胜利_) return;
  auto* gm = Mannger_游戏管理器::get();
  // A win on a stopped field is put off, not lost: 已胜利_ is still false, so on_frame tries again
  // once the game runs.
  if (gm && gm->游戏属性_游戏速度 <= 0) return;
  Mannger_UI管理器* m = Mannger_UI管理器::get();
  if (m && !m->结算()) return;  // lost already
  if (gm) gm->游戏属性_游戏速度 = 0;
  已胜利_ = true;
  World& w = world();
  if (m && m->无尽模式) {
    w.host().show_interstitial();
    显示(UI_胜利面板_无尽, true);
    // The banana unlock and the board reach the disk together or not at all.
    Settings::Batch batch(w.settings());
    for (auto& c : m->UI_卡牌框集)
      if (c && c->卡标签() == "霸王蕉" && !c->无法使用) w.settings().set_int(无尽键::霸王蕉, 1);
    m->无尽保存数据();
  } else {
    // Starts from 0 when the key is unset; the saturating sum stays at the int limit instead of
    // wrapping.
    w.settings().set_int("taiyang", saturating_add(w.settings().get_int("taiyang", 0), 2));
    显示(UI_胜利面板, true);
  }
  if (m) {
    m->游戏结束 = true;
    输出_随机音效(w, m->音效_游戏胜利);
  }
  音乐接口::设置胜利(true);
}

// A key never written reads as -1 and so counts as free. When no slot is free the value is
// dropped.
void Data_刷怪器::卡槽存档(int a) {
  Settings& s = world().settings();
  for (int k = 1; k <= 无尽键::卡槽数; ++k) {
    std::string key = 无尽键::卡槽(k);
    if (s.get_int(key, -1) == -1) {
      s.set_int(key, a);
      return;
    }
  }
}

// Needs 最大波数 above 0, which on_frame checks first. It uses unscaled frame time, so the bar keeps
// gliding on a paused field. The clamp on k stops a long frame from overshooting the goal. The
// head's goal is x = 160 at wave 0, 20 at half way and -120 at the end.
void Data_刷怪器::进度显示(float dt) {
  float f = static_cast<float>(波数) / static_cast<float>(最大波数);
  float k = clamp01(2 * dt);
  if (Image* bar = 进度条_进度.get()) bar->fill_amount += (f - bar->fill_amount) * k;
  if (Image* head = 进度条_僵尸头部.get()) {
    Transform& t = head->transform();
    Vec3 p = t.local_position();
    p.x += (160.0f - 280.0f * f - p.x) * k;
    t.set_local_position(p);
  }
}

void Data_刷怪器::on_frame() {
  // A scene without spawn points has no waves.
  bool any_points = false;
  for (int g = 0; g < 3; ++g)
    for (auto& p : 出怪点配置组(g)) any_points |= static_cast<bool>(p);
  // Tests the configured points, not the working lists, which may be empty for a moment.
  if (!any_points) {
    world().destroy(&object());
    return;
  }
  if (最大波数 <= 0) return;
  进度显示(world().dt());

  float speed = 游戏速度();
  float gdt = world().dt() * speed;
  if (波数 <= 最大波数) {
    if (!出兵状态) {
      时间 -= gdt;
      // Warns up to 3 s before a huge wave, once per wave, as 提示状态 is cleared when the wave
      // begins. If a cleared field cuts the countdown to 1 s below, the warning still follows on
      // the next frame.
      if (波数 < 最大波数 && 旗标(一大波攻势, 波数 + 1) && 时间 <= 3 && !提示状态) {
        提示状态 = true;
        字幕_一大波僵尸();
        if (旗标(最后一波, 波数 + 1)) world().invoke(this, "字幕_最后一波", 4 * speed);
      }
      // A cleared field brings the next wave after 1 s.
      if (波数 > 0 && !出兵状态判定() && !敌人存活判定() && 时间 > 1) 时间 = 1;
    }
    // Nothing is sent and no wave begins while the game stands still: a stage paused at
    // the moment its last wave would begin would otherwise never end.
    if (时间 <= 0 && speed > 0) {
      // 时间 is not counted while sending, so it stays at or below 0 and this branch is entered each
      // running frame until the wave is out.
      if (出兵状态) {
        if (出兵状态判定()) {
          // Sends are spaced by 出兵间隔 in game time; the remainder carries over to the next wave.
          if (出兵时间 <= 0) {
            出兵();
            出兵时间 = 出兵间隔;
          } else {
            出兵时间 -= gdt;
          }
        } else {
          出兵状态 = false;
          // The wait after wave n is entry n - 1, so the first entry is the pause between waves 1
          // and 2. After the last wave nothing is loaded, and the test on 波数 below keeps a further
          // wave from starting.
          if (波数 < 最大波数) {
            size_t i = static_cast<size_t>(波数 - 1);
            // A wave without its own time waits the default countdown.
            时间 = i < 每波时间.size() ? 每波时间[i] : 默认每波时间;
          }
        }
      } else {
        if (波数 == 0) {
          输出_随机音效(world(), 音效_开始进攻);
          显示(UI_进度条, true);
        }
        if (波数 < 最大波数) {
          波数 += 1;
          Mannger_UI管理器* m = Mannger_UI管理器::get();
          // An endless stage is won on reaching its last wave, which is not sent.
          if (m && m->无尽模式 && 波数 >= 最大波数) {
            胜利();
            return;
          }
          // Restores full lists, unlike 重置出怪点, which would keep a list partly drawn in the wave
          // before.
          for (int g = 0; g < 3; ++g) {
            auto& work = 出怪点组(g);
            work.clear();
            for (auto& p : 出怪点配置组(g))
              if (p) work.push_back(p);
          }
          提示状态 = false;
          if (旗标(一大波攻势, 波数)) 输出_随机音效(world(), 音效_一大波);
          出兵状态 = true;
        }
      }
    }
  }
  if (波数 < 最大波数) return;

  // Runs once the last wave has begun, and in game time, so a pause holds the boss back too.
  if (Boss关 && !Boss出现) {
    Boss倒计时 -= gdt;
    if (Boss倒计时 <= 0) 释放Boss();
  }
  // A unit sent this frame joins the unit list only at its start, so the wave counts as
  // out on the field until its sending has ended (the frame after its last unit).
  if (出兵状态 || 出兵状态判定() || 敌人存活判定_胜利()) return;
  // On a clear field a boss still to come is released at once, whatever is left of Boss倒计时.
  if (!Boss关 || Boss出现) 胜利();
  else 释放Boss();
}

// ---- level data ----

void 复制关卡数据(Data_刷怪器& 场景, const Data_刷怪器& 关卡) {
  // Walking the table instead of naming members means a roster added to the macro lists is copied
  // too.
  for (auto& r : Data_刷怪器::名单表()) {
    场景.*r.敌人 = 关卡.*r.敌人;
    auto& dst = 场景.*r.数量;
    const auto& src = 关卡.*r.数量;
    dst.insert(dst.end(), src.begin(), src.end());
  }
  // Boss settings, captions, sounds and UI references are not copied; they stay as the scene set
  // them.
  场景.最大波数 = 关卡.最大波数;
  场景.每波时间 = 关卡.每波时间;
  场景.一大波攻势 = 关卡.一大波攻势;
  场景.最后一波 = 关卡.最后一波;
  场景.时间 = 关卡.时间;
  场景.初始出兵时间 = 关卡.初始出兵时间;
  场景.出怪行 = 关卡.出怪行;
  场景.二路出怪行 = 关卡.二路出怪行;
  场景.三路出怪行 = 关卡.三路出怪行;
  // Rows a level names narrow each group to the scene's points of those rows.
  const std::vector<int>* rows[3] = {&场景.出怪行, &场景.二路出怪行, &场景.三路出怪行};
  for (int g = 0; g < 3; ++g) {
    // A level that names no rows keeps all the scene's points. With rows {2, 4}, points of other
    // rows, dead refs and objects without Data_出怪点 are dropped; if nothing is left, 可出兵 refuses
    // the group.
    if (rows[g]->empty()) continue;
    auto& cfg = 场景.出怪点配置组(g);
    cfg.erase(std::remove_if(cfg.begin(), cfg.end(),
                             [&](const Ref<Object>& p) {
                               auto* sp = p ? p->get<Data_出怪点>() : nullptr;
                               return !sp || std::find(rows[g]->begin(), rows[g]->end(), sp->行) == rows[g]->end();
                             }),
              cfg.end());
    // 重置出怪点 refills only empty lists, so without this clear the points just excluded could still
    // be drawn.
    场景.出怪点组(g).clear();
  }
  场景.重置出怪点();
}

// On false the scene's spawner is untouched. The local spawner only holds values and is never
// attached to an object.
bool 载入关卡数据(World& w, const std::string& 关卡id, Data_刷怪器& 场景刷怪器) {
  if (!w.has_content()) return false;
  const Json* data = w.content().find_level(std::string(前缀_刷怪器) + 关卡id);
  if (!data) return false;
  Data_刷怪器 关卡;
  读取刷怪器数据(w.content(), *data, 关卡);
  复制关卡数据(场景刷怪器, 关卡);
  return true;
}

// Scales the first group alone. The product is made in double and clamped before the cast, so a
// large S cannot overflow int. Fractions are cut off: 3 at S = 1.5 gives 4, and 1 at S = 0.5 gives
// 0.
void 无尽关卡数量(float S, Data_刷怪器& D) {
  for (auto& r : Data_刷怪器::名单表()) {
    if (r.组 != 0) continue;
    for (int& n : D.*r.数量)
      n = static_cast<int>(std::clamp(static_cast<double>(n) * S, 0.0, double{Data_刷怪器::无尽数量上限}));
  }
}

}  // namespace lb
