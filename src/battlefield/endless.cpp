#include "battlefield/endless.h"

#include <string>
#include <vector>

#include "battlefield/battle_ui.h"
#include "battlefield/grid.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/math.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {

std::string 无尽键::卡槽(int k) { return "无尽模式_卡槽" + std::to_string(k); }

// One table for the battle and the menu: the one that reaches every stage, the fourth
// of the sixth stage included, and that alternates the hardest stages from counter 39 on.
std::string 无尽关卡(int n) {
  static const char* const 前段[] = {"无尽_二阶段1", "无尽_二阶段2", "无尽_二阶段3", "无尽_三阶段1",
                                     "无尽_三阶段2", "无尽_三阶段3", "无尽_四阶段1", "无尽_四阶段2",
                                     "无尽_四阶段3", "无尽_五阶段1", "无尽_五阶段2", "无尽_五阶段3"};
  if (n <= 1) return "无尽_一阶段1";
  if (n <= 13) return 前段[n - 2];
  if (n <= 18) return "无尽_六阶段1";
  if (n <= 23) return "无尽_六阶段2";
  if (n <= 38) return "无尽_六阶段3";
  if (n <= 58) return "无尽_六阶段4";
  if (n <= 88) return "无尽_六阶段3";
  if (n <= 98) return "无尽_六阶段4";
  return "无尽_六阶段3";
}

void 无尽新游戏(World& w) {
  Settings& s = w.settings();
  s.set_string(无尽键::关卡, 无尽关卡(1));
  s.set_int(无尽键::当前波数, 1);
  s.set_int(无尽键::霸王蕉, 0);
  s.set_int(无尽键::存档, 0);
  // The cards of the last run are not chosen for the new one.
  for (int k = 1; k <= 无尽键::卡槽数; ++k) s.set_int(无尽键::卡槽(k), -1);
  w.load_scene(std::string(无尽场景));
}

void 无尽继续游戏(World& w) {
  Settings& s = w.settings();
  // Without a saved counter the run starts at the first wave, never at wave 0.
  const int saved = s.get_int(无尽键::存档波数, 1);
  s.set_int(无尽键::当前波数, saved < 1 ? 1 : saved);
  无尽下一波(w);
}

void 无尽前进波数(World& w, int 波) {
  w.settings().set_int(无尽键::当前波数, 波);
  无尽下一波(w);
}

void 无尽下一波(World& w) {
  Settings& s = w.settings();
  s.set_string(无尽键::关卡, 无尽关卡(s.get_int(无尽键::当前波数, 1)));
  w.load_scene(std::string(无尽场景));
}

// ---- the battle's buttons ----

void Mannger_UI管理器::无尽新游戏() { lb::无尽新游戏(world()); }
void Mannger_UI管理器::无尽继续游戏() { lb::无尽继续游戏(world()); }
void Mannger_UI管理器::无尽下一波() { lb::无尽下一波(world()); }

void Mannger_UI管理器::无尽查看() {
  if (Object* o = UI_总选卡框.get()) o->set_active(!o->active_self());
}

// ---- the board ----

namespace {

// The per-unit keys: the literal followed by the entry index.
std::string 键(const char* 名, int i) { return std::string("无尽存档_") + 名 + std::to_string(i); }

struct 浮点项 {
  const char* 名;
  float Data_单位主属性::*字段;
};
struct 整数项 {
  const char* 名;
  int Data_单位主属性::*字段;
};
struct 开关项 {
  const char* 名;
  bool Data_单位主属性::*字段;
};

using R = Data_单位主属性;
constexpr 浮点项 浮点表[] = {{"单位方向", &R::判断_前进方向},       {"单位生命值", &R::生命值_当前值},
                             {"单位防具值", &R::防具_当前值},         {"状态_豌豆教父BUFF", &R::状态_豌豆教父BUFF},
                             {"状态_贪食茄贡品", &R::状态_贪食茄贡品}};
// The camp is saved beside these (it is set back through its setter).
constexpr const char* 阵营键 = "单位阵营";
constexpr 整数项 整数表[] = {{"单位宇宙能量", &R::宇宙能量_当前值}, {"状态_蛇草头", &R::状态_蛇草头}};
constexpr 开关项 开关表[] = {{"特性_使用咖啡豆", &R::特性_使用咖啡豆}, {"状态_无法移动", &R::状态_无法移动}};

constexpr const char* 迫击炮 = "西瓜迫击炮";

// What one kind alone keeps, by the name of a field of its record or its behaviour, so
// the board reaches it without the behaviour's header: the little seed's growth, the
// coconuts a blast coconut tree holds (the mortar's loaded ammunition is read the same way,
// by its field's name as the editor shows it).
struct 种类项 {
  const char* 标签;
  const char* 名;
  const char* 字段;
};
constexpr 种类项 种类表[] = {{"小种子", "小种子计时", "攻击_间隔"}, {"燃爆椰子树", "椰子", "椰子"}};
constexpr const char* 迫击炮弹药字段 = "子弹名字";

// The first component of the unit with a field of that name, and the field.
std::pair<Component*, const FieldInfo*> 种类字段(Object& o, const char* 字段) {
  for (size_t k = 0; k < o.components().size(); ++k) {
    Component* c = o.components()[k].get();
    if (const FieldInfo* f = c->type().field(字段)) return {c, f};
  }
  return {nullptr, nullptr};
}

// A unit the next stage can bring back: alive, a body, and of a kind that exists.
bool 可存档(World& w, const Data_单位主属性& d) {
  if (d.特性_非实体单位 || d.生命值_当前值 <= 0 || d.标签.empty()) return false;
  return w.has_content() && w.content().find_template("Obj_" + d.标签) != nullptr;
}

// A template the board may hold: a unit, its record first, tagged as units are.
bool 是单位模板(const Template& t) {
  return t.root.tag == "单位" && !t.root.components.empty() &&
         t.root.components.front().type == &Data_单位主属性::static_type();
}

}  // namespace

void Mannger_UI管理器::无尽保存数据() {
  World& w = world();
  Settings& s = w.settings();
  // One transaction: a process killed while saving leaves the old save or this one.
  Settings::Batch batch(s);

  s.set_int(无尽键::存档, 1);
  s.set_int(无尽键::阳光, 资源_阳光);
  const int n = saturating_add(s.get_int(无尽键::当前波数, 1), 1);
  s.set_int(无尽键::当前波数, n);
  s.set_int(无尽键::存档波数, n);
  if (n > s.get_int(无尽键::最大波数, 0)) s.set_int(无尽键::最大波数, n);

  const std::vector<Object*> units = w.find_all_with_tag("单位");
  for (size_t k = 0; k < units.size(); ++k) {
    const int i = static_cast<int>(k);
    s.set_string(键("单位种类", i), "");
    const Data_单位主属性* d = units[k]->get<Data_单位主属性>();
    // Removed this frame (eaten, dug up, blown away at the win): gone for the next stage too.
    if (!d || units[k]->destroy_pending() || !可存档(w, *d)) continue;
    s.set_string(键("单位种类", i), "Obj_" + d->标签);
    const Vec3 p = d->transform().position();
    s.set_float(键("单位x", i), p.x);
    s.set_float(键("单位y", i), p.y);
    s.set_float(键("单位初始x", i), d->初始位置.x);
    s.set_float(键("单位初始y", i), d->初始位置.y);
    for (const 浮点项& e : 浮点表) s.set_float(键(e.名, i), d->*e.字段);
    s.set_int(键(阵营键, i), d->判断_阵营);
    for (const 整数项& e : 整数表) s.set_int(键(e.名, i), d->*e.字段);
    for (const 开关项& e : 开关表) s.set_int(键(e.名, i), d->*e.字段 ? 1 : 0);
    if (d->标签 == 迫击炮)
      if (auto [c, f] = 种类字段(*units[k], 迫击炮弹药字段); c) {
        const Value 值 = f->get(*c);
        if (const std::string* 弹药 = std::get_if<std::string>(&值)) s.set_string(键("西瓜迫击炮子弹", i), *弹药);
      }
    for (const 种类项& e : 种类表)
      if (d->标签 == e.标签)
        if (auto [c, f] = 种类字段(*units[k], e.字段); c) s.set_float(键(e.名, i), value_as<float>(f->get(*c)));
  }
  s.set_int(无尽键::单位数, static_cast<int>(units.size()));
}

void Mannger_UI管理器::无尽读取数据() {
  World& w = world();
  Settings& s = w.settings();
  资源_阳光 = s.get_int(无尽键::阳光, 0);
  if (!w.has_content()) return;
  const int count = s.get_int(无尽键::单位数, 0);
  for (int i = 0; i < count; ++i) {
    // Every save writes each entry's kind, so the first index without one is past the last
    // entry stored: a count larger than the save (a damaged store) reads no further.
    if (!s.has_key(键("单位种类", i))) break;
    const std::string kind = s.get_string(键("单位种类", i));
    if (kind.empty()) continue;
    // A kind no template has (content changed since the save) is left out, and so is a
    // template that is no unit (a damaged save naming a mower, a cell, a spawn point).
    const Template* t = w.content().find_template(kind);
    if (!t || !是单位模板(*t)) continue;
    Object* o = w.instantiate(t, Vec3(s.get_float(键("单位x", i)), s.get_float(键("单位y", i)), 0));
    Data_单位主属性* d = o ? o->get<Data_单位主属性>() : nullptr;
    if (!d) continue;
    d->初始位置 = {s.get_float(键("单位初始x", i)), s.get_float(键("单位初始y", i))};
    d->设置阵营(s.get_int(键(阵营键, i)));
    d->判断_前进方向 = s.get_float(键("单位方向", i));

    d->状态_豌豆教父BUFF = s.get_float(键("状态_豌豆教父BUFF", i));
    if (d->状态_豌豆教父BUFF > 0) {
      d->攻击_伤害值 += 20;
      d->生命值_上限值 += 300;
      d->属性修正_尺寸 *= 1.15f;
    }
    d->状态_贪食茄贡品 = s.get_float(键("状态_贪食茄贡品", i));
    if (d->状态_贪食茄贡品 > 0) d->生命值_上限值 += 500;

    d->生命值_当前值 = s.get_float(键("单位生命值", i));
    d->防具_当前值 = s.get_float(键("单位防具值", i));
    d->宇宙能量_当前值 = s.get_int(键("单位宇宙能量", i));
    d->状态_蛇草头 = s.get_int(键("状态_蛇草头", i));
    for (const 开关项& e : 开关表) d->*e.字段 = s.get_int(键(e.名, i)) == 1;
    for (const 种类项& e : 种类表)
      if (d->标签 == e.标签)
        if (auto [c, f] = 种类字段(*o, e.字段); c) f->set(*c, Value(s.get_float(键(e.名, i))));

    if (d->标签 == 迫击炮 && 种类字段(*o, 迫击炮弹药字段).first) {
      const std::string ammo = s.get_string(键("西瓜迫击炮子弹", i), "西瓜投手");
      w.send(o, "装填", ammo);
      const Template* lobber = w.content().find_template("Obj_" + ammo);
      if (const auto* r = lobber ? lobber->prototype<Data_单位主属性>() : nullptr) d->攻击_伤害值 = r->攻击_伤害值;
    }
    // Keeps the restored start position and drops nothing at its start.
    d->无尽创建 = true;
  }
}

}  // namespace lb
