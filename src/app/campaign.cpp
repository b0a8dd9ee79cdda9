/*
 * Finds out what each level of the campaign uses by building a world for it, then turns the gaps
 * into report lines and an exit code. 收集关卡所用 fills one 关卡所用 per level from the loaded scene and
 * the level data. 检查战役 compares those records with the unit list and reaches templates only
 * through callbacks, so it needs neither content nor a world. check_units supplies the callbacks,
 * prints the lines 战役报告行 makes and returns 0, 1 or 2. A level's scene has to run one frame before
 * its chooser is read.
 */
#include "app/campaign.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "battlefield/battle_ui.h"
#include "battlefield/card_list.h"
#include "battlefield/cards.h"
#include "battlefield/grid.h"
#include "battlefield/level_data.h"
#include "battlefield/spawner.h"
#include "core/unit_record.h"
#include "menus/main_menu.h"
#include "platform/content.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace lb::app {

// A scene's position here is its rank in 战役顺序. Levels of a scene that is not listed stay out of
// the upgrade check, but still count for the used units and the previews.
const char* const 战役场景[6] = {"场景_关卡_前院白天", "场景_关卡_前院黑夜", "场景_关卡_后院白天",
                                 "场景_关卡_郊外白天", "场景_关卡_郊外黑夜", "场景_关卡_最终之战"};

namespace {

// Keeps the order of first appearance and drops empty names and duplicates. The search is linear,
// which suits short lists.
void 加(std::vector<std::string>& v, const std::string& s) {
  if (!s.empty() && std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}

// The armature a template shows: the first Armature of its tree.
std::string 模板骨骼(const Template& t) {
  std::vector<const TemplateNode*> stack{&t.root};
  while (!stack.empty()) {
    const TemplateNode* n = stack.back();
    stack.pop_back();
    for (const ComponentSpec& spec : n->components)
      if (spec.type && spec.type->name == "Armature" && spec.fields.contains("armature") &&
          spec.fields["armature"].is_string())
        return spec.fields["armature"].get<std::string>();
    // Children go on the stack in reverse so that the first child is popped first. With children A
    // and B, B is pushed before A, and A's whole subtree is searched before B, which is what makes
    // the result the first armature in tree order.
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
  }
  return "";
}

// The templates a template names in its fields, anywhere in its tree.
std::vector<std::string> 模板所带(const Content& c, const Template& t) {
  // Works in two passes: the first gathers the field values of the components in the tree, the
  // second unpacks those values down to their strings. The stacks hold pointers into `t`, so
  // nothing is copied.
  std::vector<std::string> out;
  std::vector<const Json*> values;
  std::vector<const TemplateNode*> stack{&t.root};
  while (!stack.empty()) {
    const TemplateNode* n = stack.back();
    stack.pop_back();
    for (const ComponentSpec& spec : n->components) values.push_back(&spec.fields);
    for (auto& k : n->children) stack.push_back(&k);
  }
  while (!values.empty()) {
    const Json* v = values.back();
    values.pop_back();
    if (v->is_string()) {
      // A string counts when it equals a template's name, whatever field it sits in. Object keys
      // are not looked at, only values.
      if (c.find_template(v->get<std::string>())) 加(out, v->get<std::string>());
    } else if (v->is_structured()) {
      for (auto& x : *v) values.push_back(&x);
    }
  }
  return out;
}

// A level's number on its battlefield: the digits its id ends with.
long 关卡序号(const std::string& id) {
  size_t i = id.size();
  while (i > 0 && id[i - 1] >= '0' && id[i - 1] <= '9') --i;
  // At most 8 digits are converted, so std::stol cannot overflow even a 32-bit long. "a12" gives i
  // = 1 and the number 12; an id without closing digits, or with 9 or more, gives 0.
  return i < id.size() && id.size() - i < 9 ? std::stol(id.substr(i)) : 0;
}

// The campaign's levels in the order a player meets them.
std::vector<const 关卡所用*> 战役顺序(const std::vector<关卡所用>& 关卡) {
  // Yields 0 to 5 for a campaign scene and 6, the array's size, for one that is not listed; the
  // loop below drops the latter.
  auto 场景序 = [](const 关卡所用& l) {
    return static_cast<int>(std::find(std::begin(战役场景), std::end(战役场景), l.场景) - std::begin(战役场景));
  };
  std::vector<const 关卡所用*> out;
  for (const 关卡所用& l : 关卡)
    if (场景序(l) < static_cast<int>(std::size(战役场景))) out.push_back(&l);
  // Numbers are compared as integers, so level 10 follows level 9 and not level 1. Equal keys keep
  // the order of the input.
  std::stable_sort(out.begin(), out.end(), [&](const 关卡所用* a, const 关卡所用* b) {
    const int sa = 场景序(*a), sb = 场景序(*b);
    return sa != sb ? sa < sb : 关卡序号(a->关卡) < 关卡序号(b->关卡);
  });
  return out;
}

// Walks the levels in playing order while 已提供 grows. If level 1 offers base B and level 2 the
// purple card K that goes on B, nothing is reported; with the two swapped, K is reported for its
// level.
void 检查升级顺序(const std::vector<std::string>& 单位, const std::vector<关卡所用>& 关卡,
                  const std::function<bool(const std::string&, const std::string&)>& 可升级, 战役报告& r) {
  std::vector<std::string> 已提供;  // the cards of the levels before
  for (const 关卡所用* l : 战役顺序(关卡)) {
    for (const std::string& k : l->紫卡单位) {
      auto 底座 = [&](const std::string& b) { return 可升级(k, b); };
      if (std::none_of(单位.begin(), 单位.end(), 底座)) continue;
      if (std::none_of(已提供.begin(), 已提供.end(), 底座)) r.升级.push_back({l->关卡, k});
    }
    // Added only after this level's purple cards were checked, so a base offered in the same level
    // does not count as offered earlier.
    for (const std::string& c : l->卡牌单位) 加(已提供, c);
  }
}

}  // namespace

std::vector<关卡所用> 收集关卡所用(const std::shared_ptr<const Content>& content) {
  std::vector<关卡所用> out;
  for (const std::string& id : 关卡编号(*content)) {
    关卡所用 u;
    u.关卡 = id;
    u.场景 = 关卡场景(id);
    if (u.场景.empty() || !content->find_scene(u.场景)) continue;
    // Each level gets a fresh store, so no setting carries over from one level to the next. The
    // world receives a bare pointer to it, so `settings` must be declared before `w` to be
    // destroyed after it.
    auto settings = Settings::in_memory();
    settings->set_string("关卡", id);
    WorldOptions wo;
    wo.content = content;
    wo.settings = settings.get();
    World w(wo);
    w.load_scene_now(u.场景);
    w.step();  // the battle screen sets the level up on its first frame
    if (auto* ui = Mannger_UI管理器::get())
      if (Object* box = ui->UI_选择卡牌框.get())
        for (Object* o : box->children())
          if (auto* c = o->get<Data_卡槽>(); c && c->资源_单位) {
            加(u.卡牌单位, c->资源_单位.get()->name);
            if (c->紫卡) 加(u.紫卡单位, c->资源_单位.get()->name);
          }
    if (auto* sp = w.find_component<Data_刷怪器>()) {
      // Each row of the table holds member pointers to a template and to its list of counts. A
      // template whose counts are all zero is set but not sent, so it is left out.
      for (auto& r : Data_刷怪器::名单表()) {
        const TemplateRef& t = sp->*r.敌人;
        const std::vector<int>& n = sp->*r.数量;
        if (t && std::any_of(n.begin(), n.end(), [](int k) { return k > 0; })) 加(u.派出单位, t.get()->name);
      }
      if (sp->Boss关 && sp->Boss) 加(u.派出单位, sp->Boss.get()->name);
    }
    for (const 关卡放置单位& p : 关卡放置单位表(*content, id)) 加(u.放置单位, p.单位->name);
    // What the scene itself stands (the flags of the reversed field, say).
    for (auto* d : w.find_components<Data_单位主属性>(true))
      if (content->find_template("Obj_" + d->标签)) 加(u.放置单位, "Obj_" + d->标签);
    // A level without preview data keeps 预览骨骼 empty, and 检查战役 then lists each unit it sends that
    // has an armature as not shown.
    if (const Json* pv = content->find_level(前缀_僵尸预览 + id); pv && pv->is_object() && pv->contains("单位"))
      for (const Json& f : (*pv)["单位"])
        if (f.is_object() && f.contains("骨骼") && f["骨骼"].is_string()) 加(u.预览骨骼, f["骨骼"].get<std::string>());
    out.push_back(std::move(u));
  }
  return out;
}

战役报告 检查战役(const std::vector<std::string>& 单位, const std::vector<关卡所用>& 关卡,
                  const std::function<std::string(const std::string&)>& 骨骼,
                  const std::function<std::vector<std::string>(const std::string&)>& 所带,
                  const std::function<bool(const std::string&, const std::string&)>& 可升级) {
  战役报告 r;
  std::set<std::string> used;
  std::vector<std::string> todo;
  for (const 关卡所用& l : 关卡)
    for (const auto* v : {&l.卡牌单位, &l.派出单位, &l.放置单位}) todo.insert(todo.end(), v->begin(), v->end());
  // Follows what used units bring until nothing new turns up. If A brings B and B brings A, the
  // second A fails the insert into `used` and is skipped, so cycles end.
  while (!todo.empty()) {
    const std::string u = todo.back();
    todo.pop_back();
    if (!used.insert(u).second) continue;
    for (const std::string& b : 所带(u)) todo.push_back(b);
  }
  for (const std::string& u : 单位)
    if (!used.count(u)) r.未用单位.push_back(u);
  for (const 关卡所用& l : 关卡) {
    战役报告::预览问题 p;
    p.关卡 = l.关卡;
    std::set<std::string> sent;
    for (const std::string& z : l.派出单位) {
      // A unit without an armature cannot be matched to a preview figure, so it is not reported.
      const std::string a = 骨骼(z);
      if (a.empty()) continue;
      sent.insert(a);
      // Matching goes by armature, so one figure covers all sent units that share it. 未显示 collects
      // template names, while 多显示 below collects armature names.
      if (std::find(l.预览骨骼.begin(), l.预览骨骼.end(), a) == l.预览骨骼.end()) p.未显示.push_back(z);
    }
    for (const std::string& a : l.预览骨骼)
      if (!sent.count(a)) p.多显示.push_back(a);
    if (!p.未显示.empty() || !p.多显示.empty()) r.预览.push_back(std::move(p));
  }
  if (可升级) 检查升级顺序(单位, 关卡, 可升级, r);
  return r;
}

// Writes one line for all unused units together, one per faulty preview and one per early upgrade
// card. A complete report gives no lines.
std::vector<std::string> 战役报告行(const 战役报告& r) {
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
  };
  std::vector<std::string> out;
  if (!r.未用单位.empty())
    out.push_back("units no level offers, sends or places (" + std::to_string(r.未用单位.size()) + "): " + join(r.未用单位));
  for (auto& p : r.预览) {
    std::string s = "level '" + p.关卡 + "': its preview";
    if (!p.未显示.empty()) s += " lacks " + join(p.未显示);
    if (!p.未显示.empty() && !p.多显示.empty()) s += ";";
    if (!p.多显示.empty()) s += " shows " + join(p.多显示) + ", which it does not send";
    out.push_back(s);
  }
  for (auto& u : r.升级)
    out.push_back("level '" + u.关卡 + "': offers the upgrade card of " + u.卡 +
                  " before an earlier level offers a plant it goes on");
  return out;
}

// Returns 2 when the content does not load, 1 when the report is not complete and 0 otherwise.
int check_units(const std::filesystem::path& dir) {
  std::shared_ptr<const Content> content;
  try {
    content = Content::load(dir);
  } catch (const ContentError& e) {
    for (auto& m : e.all()) std::fprintf(stderr, "%s\n", m.c_str());
    return 2;
  }
  // The names are copied out because this world, which has no scene loaded, ends with the block,
  // before 收集关卡所用 builds its own worlds.
  std::vector<std::string> units;
  {
    WorldOptions wo;
    wo.content = content;
    World w(wo);
    for (const Template* t : Data_选卡列表::单位模板(w)) units.push_back(t->name);
  }
  const 战役报告 r = 检查战役(
      units, 收集关卡所用(content),
      [&](const std::string& name) {
        const Template* t = content->find_template(name);
        return t ? 模板骨骼(*t) : std::string();
      },
      [&](const std::string& name) {
        const Template* t = content->find_template(name);
        return t ? 模板所带(*content, *t) : std::vector<std::string>();
      },
      [&](const std::string& 卡, const std::string& 底座) {
        // A missing template or one without a 单位主属性 record makes the answer false, so such a pair
        // is never taken for card and base.
        const Template* a = content->find_template(卡);
        const Template* b = content->find_template(底座);
        const Data_单位主属性* ra = a ? a->prototype<Data_单位主属性>() : nullptr;
        const Data_单位主属性* rb = b ? b->prototype<Data_单位主属性>() : nullptr;
        return ra && rb && 升级匹配(ra->标签, *rb);
      });
  for (const std::string& line : 战役报告行(r)) std::fprintf(stderr, "%s\n", line.c_str());
  if (!r.完整()) {
    std::fprintf(stderr,
                 "check-content --units: the levels do not yet bring in every unit, preview what they send "
                 "or offer each upgrade card after its base\n");
    return 1;
  }
  std::printf("every unit is in a level, every preview shows what its level sends, and every upgrade card comes after its base\n");
  return 0;
}

}  // namespace lb::app
