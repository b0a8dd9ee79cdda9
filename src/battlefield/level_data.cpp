/*
 * Validates level JSON and turns it into spawner values, card lists and placed units. The
 * validators collect faults and throw them together at the end, while the reading functions never
 * complain: they skip or default whatever does not fit. The readers therefore depend on validation
 * for rules such as one count per wave. A separate pass looks up the templates and armatures that
 * levels name, which the shape checks cannot do because they see a single JSON object. All three
 * checks are registered with Content during static initialisation.
 */
#include "battlefield/level_data.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <set>

#include "battlefield/cards.h"
#include "battlefield/spawner.h"
#include "platform/content.h"
#include "platform/world.h"

namespace lb {

namespace {

// The order matters: the loader pairs index 0, 1 and 2 with 出怪行, 二路出怪行 and 三路出怪行.
const char* const 行键[3] = {"出怪行", "二路出怪行", "三路出怪行"};

// Collects every fault of one level object; 完 throws them (one as itself, more as a list).
struct 检查 {
  // These are references, so a checker must not outlive the arguments of the validator that made
  // it.
  const std::string& 名称;
  const Json& 数据;
  const std::string& 文件;
  std::vector<ContentError> 错误 = {};

  void 失败(const std::string& key, const std::string& what) { 错误.emplace_back(文件, 名称, key, what); }
  // Has to be the last call of a validator: until then faults are merely stored, and without it a
  // bad level would pass in silence.
  void 完() const {
    if (错误.size() == 1) throw 错误.front();
    if (错误.size() > 1) {
      std::vector<std::string> all;
      for (auto& e : 错误) all.push_back(e.what());
      throw ContentError(std::move(all));
    }
  }
  // Null means the key is absent. A key that is present with a JSON null still gives a pointer, so
  // callers must test the type themselves.
  const Json* 取(const char* key) const {
    auto it = 数据.find(key);
    return it == 数据.end() ? nullptr : &*it;
  }
  // A number the spawner keeps as a float (finite there too), at least `min`; false when not.
  bool 数(const std::string& key, const Json& v, float min = -FLT_MAX) {
    // The converted value is thrown away; just the reason matters, and an empty one means the
    // number is fine.
    float f = 0;
    std::string why = check_number(v, f, min);
    if (!why.empty()) 失败(key, why);
    return why.empty();
  }
  bool 整数(const std::string& key, const Json& v, int min, int max = INT_MAX) {
    int i = 0;
    std::string why = check_integer(v, i, min, max);
    if (!why.empty()) 失败(key, why);
    return why.empty();
  }
  // A list whose entries `each` checks, up to the first that fails (one fault per list); its length.
  template <class F>
  size_t 列表(const std::string& key, const Json* v, F&& each) {
    // An absent list is no fault here; it counts as length 0 and the caller decides whether that
    // is too short.
    if (!v) return 0;
    if (!v->is_array()) {
      失败(key, "expected a list");
      return 0;
    }
    for (auto& x : *v)
      if (!each(x)) break;
    // The full length is returned even after an early stop, so five entries with a bad second one
    // give 5 and no extra complaint about a short list.
    return v->size();
  }
};

// Each key a level may use has to be in this set, or the validator reports it as unknown. Roster
// keys come from the spawner's own table, so a new roster needs no change here.
std::set<std::string> 刷怪器键() {
  std::set<std::string> keys = {"说明", "最大波数", "时间", "初始出兵时间", "每波时间", "一大波攻势", "最后一波", "卡牌框数", "初始阳光",
                                "卡牌", "玩家阵营", "放置单位", 行键[0], 行键[1], 行键[2]};
  for (auto& r : Data_刷怪器::名单表()) {
    keys.insert(r.敌人名);
    keys.insert(r.数量名);
  }
  return keys;
}

}  // namespace

void 校验刷怪器数据(const std::string& 名称, const Json& 数据, const std::string& 文件) {
  检查 c{名称, 数据, 文件};
  if (!数据.is_object()) {
    c.失败("", "expected an object of spawner values");
    // A fault has just been stored, so this throws and the code below can rely on an object.
    c.完();
  }
  static const std::set<std::string> known = 刷怪器键();
  for (auto it = 数据.begin(); it != 数据.end(); ++it)
    if (!known.count(it.key())) c.失败(it.key(), "unknown key");

  // Stays 0 when the wave count is missing or invalid, which keeps the length checks below from
  // piling further faults onto that one.
  size_t waves = 0;
  const Json* mw = c.取("最大波数");
  if (!mw) c.失败("最大波数", "missing");
  else if (c.整数("最大波数", *mw, 0)) waves = mw->get<size_t>();
  if (auto* t = c.取("时间")) c.数("时间", *t);
  if (auto* t = c.取("初始出兵时间")) c.数("初始出兵时间", *t);
  if (auto* s = c.取("说明"); s && !s->is_string()) c.失败("说明", "expected a string");
  if (auto* n = c.取("卡牌框数")) c.整数("卡牌框数", *n, 1, 12);
  if (auto* n = c.取("初始阳光")) c.整数("初始阳光", *n, 0, 100000);
  if (auto* n = c.取("玩家阵营")) c.整数("玩家阵营", *n, 1, 2);
  if (const Json* list = c.取("卡牌")) {
    std::set<std::string> seen;
    if (!list->is_array() || list->empty()) c.失败("卡牌", "expected a list of card templates (leave the key out for the scene's own)");
    else
      for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string at = "卡牌[" + std::to_string(i) + "]";
        // insert reports false for a name already seen, so the second and later copies are the
        // ones flagged.
        if (!e.is_string() || e.get<std::string>().empty()) c.失败(at, "expected a card template name");
        else if (!seen.insert(e.get<std::string>()).second) c.失败(at, "'" + e.get<std::string>() + "' is listed twice");
      }
  }
  if (const Json* list = c.取("放置单位")) {
    if (!list->is_array()) c.失败("放置单位", "expected a list of units");
    else
      for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string at = "放置单位[" + std::to_string(i) + "]";
        if (!e.is_object()) {
          c.失败(at, "expected an object");
          continue;
        }
        for (auto it = e.begin(); it != e.end(); ++it)
          if (it.key() != "单位" && it.key() != "列" && it.key() != "行" && it.key() != "阵营" && it.key() != "方向")
            c.失败(at + "." + it.key(), "unknown key");
        // contains has to come first: on a const Json, operator[] with an absent key is undefined
        // behaviour.
        if (!e.contains("单位") || !e["单位"].is_string() || e["单位"].get<std::string>().empty())
          c.失败(at + ".单位", "expected a template name");
        if (!e.contains("列")) c.失败(at + ".列", "missing");
        else c.整数(at + ".列", e["列"], 1, 9);
        if (!e.contains("行")) c.失败(at + ".行", "missing");
        else c.整数(at + ".行", e["行"], 1, 6);
        if (e.contains("阵营")) c.整数(at + ".阵营", e["阵营"], 1, 2);
        // The range -1 to 1 lets 0 through, so 0 is refused separately, and only once the value is
        // known to be an integer.
        if (e.contains("方向") && c.整数(at + ".方向", e["方向"], -1, 1) && e["方向"].get<int>() == 0)
          c.失败(at + ".方向", "expected 1 (towards the road) or -1 (towards the house)");
      }
  }

  auto bools = [&](const char* key) {
    size_t n = c.列表(key, c.取(key), [&](const Json& x) {
      if (!x.is_boolean()) c.失败(key, "expected true or false");
      return x.is_boolean();
    });
    // Longer lists are accepted; ten waves with nine entries are a fault, and with zero waves the
    // list may be absent.
    if (n < waves) c.失败(key, "has " + std::to_string(n) + " entries for " + std::to_string(waves) + " waves");
  };
  bools("一大波攻势");
  bools("最后一波");
  size_t nt = c.列表("每波时间", c.取("每波时间"), [&](const Json& x) { return c.数("每波时间", x, 0); });
  // Times are needed between waves, so ten waves take nine entries. The test for waves above 0
  // also stops the unsigned subtraction from wrapping round.
  if (waves > 0 && nt < waves - 1)
    c.失败("每波时间", "has " + std::to_string(nt) + " entries; waves 1 to " + std::to_string(waves - 1) + " need one each");

  for (auto& r : Data_刷怪器::名单表()) {
    bool has_template = false;
    if (auto* t = c.取(r.敌人名)) {
      // A template entry of the wrong type is its own fault, not also one of its counts.
      if (!t->is_string() && !t->is_null()) c.失败(r.敌人名, "expected a template name");
      // A null or empty name means the roster is unused. A value of the wrong type still counts as
      // present, so its counts are not reported as having no template.
      has_template = !t->is_null() && !(t->is_string() && t->get<std::string>().empty());
    }
    bool positive = false;
    size_t n = c.列表(r.数量名, c.取(r.数量名), [&](const Json& x) {
      // Returning false stops at the first bad count, so the conversion on the next line sees
      // checked integers only.
      if (!c.整数(r.数量名, x, 0)) return false;
      positive |= x.get<long long>() > 0;
      return true;
    });
    // Only a roster with a template must cover every wave; an unused one may leave its counts out
    // or hold zeros.
    if (has_template && n < waves)
      c.失败(r.数量名, "has " + std::to_string(n) + " entries for " + std::to_string(waves) + " waves");
    // Counts the spawner could never send would hold the level open for ever.
    if (!has_template && positive) c.失败(r.数量名, "counts without a template in " + std::string(r.敌人名));
  }

  for (int g = 0; g < 3; ++g) {
    const Json* rows = c.取(行键[g]);
    if (!rows) continue;
    size_t n = c.列表(行键[g], rows, [&](const Json& x) { return c.整数(行键[g], x, 1, 6); });
    // Leaving the key out is allowed, an empty list is not. The array test avoids a second fault
    // for a value already reported as no list.
    if (rows->is_array() && n == 0) c.失败(行键[g], "a spawn-point group with no points (leave the key out to use every row)");
  }
  c.完();
}

// Checks the preview figures in the same collecting manner; a figure that is no object is reported
// and skipped, and the remaining ones are still examined.
void 校验僵尸预览数据(const std::string& 名称, const Json& 数据, const std::string& 文件) {
  检查 c{名称, 数据, 文件};
  if (!数据.is_object()) {
    c.失败("", "expected an object with \"单位\"");
    c.完();
  }
  for (auto it = 数据.begin(); it != 数据.end(); ++it)
    if (it.key() != "单位" && it.key() != "说明") c.失败(it.key(), "unknown key");
  const Json* list = c.取("单位");
  if (!list) c.失败("单位", "missing");
  else if (!list->is_array()) c.失败("单位", "expected a list of figures");
  else
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& e = (*list)[i];
      std::string at = "单位[" + std::to_string(i) + "]";
      if (!e.is_object()) {
        c.失败(at, "expected an object");
        continue;
      }
      for (auto it = e.begin(); it != e.end(); ++it)
        if (it.key() != "骨骼" && it.key() != "位置" && it.key() != "尺寸") c.失败(at + "." + it.key(), "unknown key");
      if (!e.contains("骨骼") || !e["骨骼"].is_string() || e["骨骼"].get<std::string>().empty())
        c.失败(at + ".骨骼", "expected an armature name");
      if (!e.contains("位置") || !e["位置"].is_array() || e["位置"].size() != 2) c.失败(at + ".位置", "expected [x, y]");
      else c.数(at + ".位置", e["位置"][0]) && c.数(at + ".位置", e["位置"][1]);
      // The first check establishes that the value is a number, so the conversion is valid; zero
      // and negative sizes are then refused.
      if (e.contains("尺寸") && c.数(at + ".尺寸", e["尺寸"]) && e["尺寸"].get<double>() <= 0)
        c.失败(at + ".尺寸", "expected a number above 0");
    }
  c.完();
}

// Finding the prefix at position 0 means the name starts with it; the rest of the name is the id,
// in the order Content lists the levels.
std::vector<std::string> 关卡编号(const Content& 内容) {
  std::vector<std::string> ids;
  const std::string prefix = 前缀_刷怪器;
  for (auto& n : 内容.level_names())
    if (n.rfind(prefix, 0) == 0) ids.push_back(n.substr(prefix.size()));
  return ids;
}

// Ids 1 and 2 become "1, 2", and with no levels the text is "none", so a message built from it is
// not left blank.
std::string 关卡编号列表(const Content& 内容) {
  std::string s;
  for (auto& id : 关卡编号(内容)) s += (s.empty() ? "" : ", ") + id;
  return s.empty() ? "none" : s;
}

// Gives 0 for an unknown level, an absent key or a value that is no integer, so a caller cannot
// tell these from a stored 0.
int 关卡整数值(const Content& 内容, const std::string& 关卡id, const char* 键) {
  const Json* j = 内容.find_level(前缀_刷怪器 + 关卡id);
  if (!j || !j->is_object()) return 0;
  auto it = j->find(键);
  return it != j->end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Validation demands 1 to 12, so in a validated level 0 can only mean that the level sets no
// number.
int 关卡卡牌框数(const Content& 内容, const std::string& 关卡id) { return 关卡整数值(内容, 关卡id, "卡牌框数"); }

// Keeps the level's order and does not look the names up; an empty result means there is no usable
// list.
std::vector<std::string> 关卡卡牌表(const Content& 内容, const std::string& 关卡id) {
  std::vector<std::string> out;
  const Json* j = 内容.find_level(前缀_刷怪器 + 关卡id);
  if (!j || !j->is_object()) return out;
  auto list = j->find("卡牌");
  if (list == j->end() || !list->is_array()) return out;
  for (const Json& e : *list)
    if (e.is_string() && !e.get_ref<const std::string&>().empty()) out.push_back(e.get<std::string>());
  return out;
}

std::vector<关卡放置单位> 关卡放置单位表(const Content& 内容, const std::string& 关卡id) {
  std::vector<关卡放置单位> out;
  const Json* j = 内容.find_level(前缀_刷怪器 + 关卡id);
  if (!j || !j->is_object()) return out;
  auto list = j->find("放置单位");
  if (list == j->end() || !list->is_array()) return out;
  for (const Json& e : *list) {
    if (!e.is_object() || !e.contains("单位") || !e["单位"].is_string()) continue;
    auto num = [&](const char* k) {
      auto it = e.find(k);
      // The optional camp and direction become 0 when left out. Validated values are 1 or 2 and 1
      // or -1, so 0 is free to mean "not given".
      return it != e.end() && it->is_number_integer() ? it->get<int>() : 0;
    };
    关卡放置单位 u;
    u.单位 = 内容.find_template(e["单位"].get<std::string>());
    u.列 = num("列");
    u.行 = num("行");
    u.阵营 = num("阵营");
    u.方向 = num("方向");
    // A unit whose template does not exist is dropped, so callers receive only entries with a
    // template.
    if (u.单位) out.push_back(u);
  }
  return out;
}

// Overwrites only what the level supplies in a usable type; everything else keeps the value the
// spawner already had.
void 读取刷怪器数据(const Content& 内容, const Json& 数据, Data_刷怪器& 关卡) {
  if (!数据.is_object()) return;
  auto num = [&](const char* key, auto& out) {
    auto it = 数据.find(key);
    if (it != 数据.end() && it->is_number()) out = it->get<std::decay_t<decltype(out)>>();
  };
  num("最大波数", 关卡.最大波数);
  num("时间", 关卡.时间);
  num("初始出兵时间", 关卡.初始出兵时间);
  auto list = [&](const char* key, auto& out) {
    auto it = 数据.find(key);
    if (it == 数据.end() || !it->is_array()) return;
    // Cleared only once an array is found, so an absent key keeps the spawner's list while an
    // empty array empties it.
    out.clear();
    using E = typename std::decay_t<decltype(out)>::value_type;
    for (auto& x : *it) {
      // Chosen at compile time by element type, so a 1 is not taken for true. Entries of the wrong
      // type are dropped and later ones move up: true, "x", false gives two entries, which is why
      // validation refuses such lists.
      if constexpr (std::is_same_v<E, bool>) {
        if (x.is_boolean()) out.push_back(x.get<bool>());
      } else if (x.is_number()) {
        out.push_back(x.get<E>());
      }
    }
  };
  list("每波时间", 关卡.每波时间);
  list("一大波攻势", 关卡.一大波攻势);
  list("最后一波", 关卡.最后一波);
  list(行键[0], 关卡.出怪行);
  list(行键[1], 关卡.二路出怪行);
  list(行键[2], 关卡.三路出怪行);
  for (auto& r : Data_刷怪器::名单表()) {
    list(r.数量名, 关卡.*r.数量);
    auto it = 数据.find(r.敌人名);
    // An absent or null name keeps the spawner's present template, although the counts above may
    // already have been replaced.
    if (it == 数据.end() || !it->is_string()) continue;
    TemplateRef& t = 关卡.*r.敌人;
    t = TemplateRef{};
    t.name = it->get<std::string>();
    t.tpl = 内容.find_template(t.name);
    // Without a template the name is cleared too, so the reference never carries a name with
    // nothing behind it.
    if (!t.tpl) t = TemplateRef{};
  }
}

namespace {
// Names that level data uses from other files: the rosters' templates and the preview's
// armatures (the level would run without them, but short of what its author meant).
void 校验关卡引用(const Content& 内容, const Problems& problems) {
  // Faults are added to the shared list instead of thrown, so one bad name does not hide those in
  // later levels.
  for (auto& 名称 : 内容.level_names()) {
    const Json& 数据 = *内容.find_level(名称);
    const std::string& 文件 = 内容.level_file(名称);
    // Wrong shapes are passed over throughout this function; reporting them is the work of the two
    // validators.
    if (!数据.is_object()) continue;
    if (名称.rfind(前缀_刷怪器, 0) == 0) {
      for (auto& r : Data_刷怪器::名单表()) {
        auto it = 数据.find(r.敌人名);
        if (it != 数据.end() && it->is_string() && !it->get_ref<const std::string&>().empty() &&
            !内容.find_template(it->get<std::string>()))
          problems.add(ContentError(文件, 名称, r.敌人名, "no template named '" + it->get<std::string>() + "'"));
      }
      if (auto list = 数据.find("放置单位"); list != 数据.end() && list->is_array())
        for (size_t i = 0; i < list->size(); ++i) {
          const Json& e = (*list)[i];
          // The end iterator is a mere filler for an entry that is no object; the condition below
          // tests is_object again before using it.
          auto t = e.is_object() ? e.find("单位") : e.end();
          if (e.is_object() && t != e.end() && t->is_string() && !t->get_ref<const std::string&>().empty() &&
              !内容.find_template(t->get<std::string>()))
            problems.add(ContentError(文件, 名称, "放置单位[" + std::to_string(i) + "].单位",
                                      "no template named '" + t->get<std::string>() + "'"));
        }
      if (auto list = 数据.find("卡牌"); list != 数据.end() && list->is_array())
        for (size_t i = 0; i < list->size(); ++i) {
          const Json& e = (*list)[i];
          if (!e.is_string() || e.get_ref<const std::string&>().empty()) continue;
          // Existing is not enough for a card: its template must also carry the Data_卡槽 component.
          const Template* t = 内容.find_template(e.get<std::string>());
          if (!t)
            problems.add(ContentError(文件, 名称, "卡牌[" + std::to_string(i) + "]", "no template named '" + e.get<std::string>() + "'"));
          else if (!t->has_component(Data_卡槽::static_type()))
            problems.add(ContentError(文件, 名称, "卡牌[" + std::to_string(i) + "]", "'" + e.get<std::string>() + "' is no card (no Data_卡槽)"));
        }
    } else if (名称.rfind(前缀_僵尸预览, 0) == 0) {
      auto list = 数据.find("单位");
      if (list == 数据.end() || !list->is_array()) continue;
      for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        auto arm = e.is_object() ? e.find("骨骼") : e.end();
        if (e.is_object() && arm != e.end() && arm->is_string() && !内容.find_armature(arm->get<std::string>()))
          problems.add(ContentError(文件, 名称, "单位[" + std::to_string(i) + "].骨骼",
                                    "no armature named '" + arm->get<std::string>() + "'"));
      }
    }
  }
}

// Initialising this constant runs the lambda once, which is what registers the checks; its value
// is never read, hence maybe_unused.
const bool 已注册 [[maybe_unused]] = [] {
  Content::register_level_validator(前缀_刷怪器, 校验刷怪器数据);
  Content::register_level_validator(前缀_僵尸预览, 校验僵尸预览数据);
  Content::register_sceneless_check(校验关卡引用);
  return true;
}();
}  // namespace

}  // namespace lb
