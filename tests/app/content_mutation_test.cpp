// Every shipped content file, broken the ways a hand edit or a bad tool breaks it: each mutant
// either loads or is rejected with content errors that name a file; none aborts, overflows the
// stack or runs out of memory. The loader runs in this process and only ContentError is caught,
// so anything else fails the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/content.h"
#include "case_names.h"
#include "sanitizer_sample.h"

namespace lb {
namespace {

namespace fs = std::filesystem;

// Values that JSON can't hold as values (they only exist as text) are put in as a marker string
// and spliced into the text after dumping.
std::vector<std::string>& raw_texts() {
  static std::vector<std::string> t;
  return t;
}
Json raw(const std::string& text) {
  raw_texts().push_back(text);
  return "@@" + std::to_string(raw_texts().size() - 1) + "@@";
}

std::string render(const Json& j) {
  std::string s = j.dump(1);
  for (size_t p; (p = s.find("\"@@")) != std::string::npos;) {
    size_t e = s.find("@@\"", p + 3);
    s.replace(p, e + 3 - p, raw_texts()[std::stoul(s.substr(p + 3, e - p - 3))]);
  }
  raw_texts().clear();
  return s;
}

std::string deep_lists(int n) { return std::string(n, '[') + std::string(n, ']'); }
std::string deep_children(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "{\"name\": \"d\", \"children\": [";
  for (int i = 0; i < n; ++i) s += "]}";
  return s;
}

// A scratch copy of the shipped content that one mutated file at a time is swapped into.
class Scratch {
 public:
  explicit Scratch(const std::string& tag) {
    dir_ = fs::temp_directory_path() / ("lb_mutants_" + std::to_string(getpid()) + "_" + tag);
    fs::remove_all(dir_);
    fs::copy(Content::default_dir(), dir_, fs::copy_options::recursive);
  }
  ~Scratch() { fs::remove_all(dir_); }

  std::string text(const std::string& rel) const {
    std::ifstream in(dir_ / rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  Json json(const std::string& rel) const { return Json::parse(text(rel)); }

  // Loads the folder with `rel` holding `mutant`, puts the file back, and returns the faults.
  std::vector<std::string> load_with(const std::string& rel, const std::string& mutant) {
    const std::string original = text(rel);
    write(rel, mutant);
    std::vector<std::string> errors;
    try {
      Content::load_collecting(dir_, errors);
    } catch (const ContentError& e) {
      for (auto& m : e.all()) errors.push_back(m);
    }
    write(rel, original);
    return errors;
  }
  // Every fault starts with the content file it is about.
  ::testing::AssertionResult named(const std::vector<std::string>& errors) const {
    for (auto& e : errors)
      if (e.rfind(dir_.string() + "/", 0) != 0 || e.find(".json: ") == std::string::npos)
        return ::testing::AssertionFailure() << "names no file: " << e;
    return ::testing::AssertionSuccess();
  }
  const fs::path& dir() const { return dir_; }

 private:
  void write(const std::string& rel, const std::string& t) { std::ofstream(dir_ / rel, std::ios::binary) << t; }
  fs::path dir_;
};

std::vector<std::string> shipped_files() {
  std::vector<std::string> out;
  fs::path root = Content::default_dir();
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(fs::relative(e.path(), root).string());
  std::sort(out.begin(), out.end());
  return out;
}

// ---- a seeded sample of mutants per file ----

// Where a value sits in a document, so a mutation can replace or remove it.
struct Site {
  Json* parent = nullptr;  // null: the whole document
  std::string key;         // in an object
  size_t index = 0;        // in a list
  Json& value(Json& doc) const {
    if (!parent) return doc;
    return parent->is_object() ? (*parent)[key] : (*parent)[index];
  }
};

std::vector<Site> sites(Json& doc) {
  std::vector<Site> out{Site{}};
  std::vector<Json*> todo{&doc};
  while (!todo.empty()) {
    Json* j = todo.back();
    todo.pop_back();
    if (j->is_object())
      for (auto it = j->begin(); it != j->end(); ++it) {
        out.push_back({j, it.key(), 0});
        todo.push_back(&*it);
      }
    else if (j->is_array())
      for (size_t i = 0; i < j->size(); ++i) {
        out.push_back({j, "", i});
        todo.push_back(&(*j)[i]);
      }
  }
  return out;
}

// One way of breaking a document; false when it has nothing to break that way.
using Mutation = std::function<bool(Json& doc, std::string& text, std::mt19937& rng)>;

template <class P>
const Site* pick(const std::vector<Site>& all, Json& doc, std::mt19937& rng, P&& want) {
  std::vector<const Site*> fit;
  for (auto& s : all)
    if (want(s, s.value(doc))) fit.push_back(&s);
  if (fit.empty()) return nullptr;
  return fit[std::uniform_int_distribution<size_t>(0, fit.size() - 1)(rng)];
}

const std::vector<std::pair<const char*, Mutation>>& mutations() {
  static const std::vector<std::pair<const char*, Mutation>> m = {
      {"drop a key",
       [](Json& doc, std::string&, std::mt19937& rng) {
         auto all = sites(doc);
         const Site* s = pick(all, doc, rng, [](const Site& s, const Json&) { return s.parent && s.parent->is_object(); });
         if (!s) return false;
         s->parent->erase(s->key);
         return true;
       }},
      {"wrong type",
       [](Json& doc, std::string&, std::mt19937& rng) {
         static const Json wrong[] = {0,     nullptr, Json::array(), Json::object(), "0",  true, false, -1, 2.5,
                                      "nan", Json::parse(R"([1, "x"])"), "",  Json::parse(R"({"a": 1})")};
         auto all = sites(doc);
         const Site* s = pick(all, doc, rng, [](const Site&, const Json&) { return true; });
         s->value(doc) = wrong[std::uniform_int_distribution<size_t>(0, std::size(wrong) - 1)(rng)];
         return true;
       }},
      {"huge or non-finite number",
       [](Json& doc, std::string&, std::mt19937& rng) {
         static const char* const huge[] = {"1e400",      "-1e400",     "1e308", "-3.5e38", "4294967296", "18446744073709551615",
                                            "-9223372036854775809", "2147483648", "1e-400", "-2147483649"};
         auto all = sites(doc);
         const Site* s = pick(all, doc, rng, [](const Site& s, const Json& v) { return s.parent && v.is_number(); });
         if (!s) return false;
         s->value(doc) = raw(huge[std::uniform_int_distribution<size_t>(0, std::size(huge) - 1)(rng)]);
         return true;
       }},
      {"deep nesting",
       [](Json& doc, std::string&, std::mt19937& rng) {
         auto all = sites(doc);
         const Site* s = pick(all, doc, rng, [](const Site& s, const Json&) { return s.parent != nullptr; });
         if (!s) return false;
         bool lists = std::uniform_int_distribution<int>(0, 1)(rng) == 0;
         s->value(doc) = raw(lists ? deep_lists(200000) : deep_children(50000));
         return true;
       }},
      {"truncated",
       [](Json&, std::string& text, std::mt19937& rng) {
         text.resize(std::uniform_int_distribution<size_t>(0, text.size() - 1)(rng));
         return true;
       }},
      {"dangling name",
       [](Json& doc, std::string&, std::mt19937& rng) {
         auto all = sites(doc);
         const Site* s = pick(all, doc, rng, [](const Site&, const Json& v) { return v.is_string() && !v.get<std::string>().empty(); });
         if (!s) return false;
         s->value(doc) = "不存在_404";
         return true;
       }},
      {"extends cycle",
       [](Json& doc, std::string&, std::mt19937& rng) {
         auto all = sites(doc);
         const Site* s = pick(all, doc, rng, [&](const Site& s, const Json& v) {
           return s.parent == &doc && v.is_object() && v.contains("extends");
         });
         if (!s) return false;
         // The template and its base extend each other (or the template itself, when its base lives elsewhere).
         std::string base = s->value(doc)["extends"].is_string() ? s->value(doc)["extends"].get<std::string>() : "";
         if (doc.contains(base) && doc[base].is_object()) doc[base]["extends"] = s->key;
         else s->value(doc)["extends"] = s->key;
         return true;
       }},
      {"huge repeat",
       [](Json& doc, std::string&, std::mt19937& rng) {
         auto all = sites(doc);
         const Site* s = pick(all, doc, rng, [](const Site& s, const Json& v) { return s.key == "repeat" && v.is_object(); });
         if (!s) return false;
         s->value(doc)["count"] = std::uniform_int_distribution<int>(0, 1)(rng) ? Json::parse("[100000, 100000]")
                                                                                : Json::parse("[1000, 1000]");
         return true;
       }},
  };
  return m;
}

class MutatedFile : public ::testing::TestWithParam<std::string> {};

TEST_P(MutatedFile, EveryMutantLoadsOrIsRejectedNamingTheFile) {
  const std::string rel = GetParam();
  Scratch scratch(std::to_string(std::hash<std::string>()(rel)));
  const std::string original = scratch.text(rel);
  // A fixed seed per file: the same mutants every run, different ones across files.
  std::mt19937 rng(static_cast<uint32_t>(std::hash<std::string>()(rel)) ^ 0x5eed);
  // Each way of breaking a file twice, at different places. The sanitizer build is several
  // times slower and loads everything per mutant, so there each sampled file gets two of the
  // ways (which, its name decides).
  const size_t per_file = 消毒器构建 ? 2 : 2 * mutations().size();
  const size_t first_way = std::hash<std::string>()(rel) % mutations().size();
  int rejected = 0;
  for (size_t n = 0; n < per_file; ++n) {
    auto& [what, mutate] = mutations()[(first_way + n) % mutations().size()];
    Json doc = Json::parse(original);
    std::string text = original;
    if (!mutate(doc, text, rng)) continue;
    if (text == original) text = render(doc);
    SCOPED_TRACE(std::string(what) + ": " + text.substr(0, 300));
    std::vector<std::string> errors = scratch.load_with(rel, text);
    EXPECT_TRUE(scratch.named(errors));
    rejected += !errors.empty();
  }
  // Whatever the sample, a file cut in half is caught, and named.
  std::vector<std::string> half = scratch.load_with(rel, original.substr(0, original.size() / 2));
  const std::string file = (scratch.dir() / rel).string() + ": ";
  EXPECT_TRUE(std::any_of(half.begin(), half.end(), [&](const std::string& e) { return e.rfind(file, 0) == 0; }))
      << rejected << " of the sample rejected";
  // And the file itself is sound.
  EXPECT_EQ(scratch.load_with(rel, original), std::vector<std::string>{});
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) { return 用例名(info.param); }

// Every file in the release build; under the sanitizers one file in eight (each case loads the
// whole content several times).
INSTANTIATE_TEST_SUITE_P(Shipped, MutatedFile, ::testing::ValuesIn(消毒器抽样(shipped_files(), 8)), test_name);

// ---- the mutants that once aborted or slipped through, each rejected naming file and key ----

// The first member of an object that passes `want`.
template <class P>
Json& first(Json& j, P&& want) {
  for (auto& [k, v] : j.items())
    if (want(v)) return v;
  throw std::runtime_error("no member fits");
}
Json& first(Json& j) {
  return first(j, [](const Json&) { return true; });
}
// The first object anywhere in the document that passes `want`, depth first.
Json& deep(Json& j, const std::function<bool(const Json&)>& want) {
  std::vector<Json*> todo{&j};
  while (!todo.empty()) {
    Json* v = todo.back();
    todo.pop_back();
    if (v->is_object() && want(*v)) return *v;
    if (v->is_structured())
      for (auto it = v->rbegin(); it != v->rend(); ++it) todo.push_back(&*it);
  }
  throw std::runtime_error("no object fits");
}

// The first unit template of a templates file.
Json& unit(Json& j) {
  return first(j, [](const Json& t) { return t.contains("components") && t["components"].contains("Data_单位主属性"); });
}

struct NamedFault {
  const char* what;
  const char* file;
  std::function<void(Json&)> mutate;
  const char* key;  // a text the fault names: the key, or what is wrong
};

const std::vector<NamedFault>& named_faults() {
  static const std::vector<NamedFault> cases = {
      {"a colour \"nan\"", "pictures/ui.json", [](Json& j) { first(j)["color"][0] = "nan"; }, "'color[0]'"},
      {"true as a colour component", "pictures/ui.json", [](Json& j) { first(j)["color"][1] = true; }, "'color[1]'"},
      {"a number written 1e400", "templates/plants.json",
       [](Json& j) { unit(j)["components"]["Data_单位主属性"]["攻击_间隔"] = raw("1e400"); }, "not valid JSON"},
      {"1e308 in a float field", "templates/plants.json",
       [](Json& j) { unit(j)["components"]["Data_单位主属性"]["攻击_间隔"] = 1e308; }, "'Data_单位主属性.攻击_间隔'"},
      {"an int that would wrap to 0", "templates/plants.json",
       [](Json& j) { unit(j)["components"]["Data_单位主属性"]["判断_阵营"] = raw("4294967296"); }, "'Data_单位主属性.判断_阵营'"},
      {"an int that would wrap to -1", "templates/plants.json",
       [](Json& j) { unit(j)["components"]["Data_单位主属性"]["判断_阵营"] = raw("18446744073709551615"); },
       "'Data_单位主属性.判断_阵营'"},
      {"a template child that is a number", "templates/world.json",
       [](Json& j) { first(j)["children"] = Json::parse("[3]"); }, "children[0]: expected an object"},
      {"a template child that is a list", "templates/world.json",
       [](Json& j) { first(j)["children"] = Json::parse("[[1]]"); }, "children[0]: expected an object"},
      {"child objects 50,000 deep", "templates/world.json",
       [](Json& j) { first(j)["children"] = raw("[" + deep_children(50000) + "]"); }, "nest deeper than"},
      {"lists 200,000 deep", "templates/world.json", [](Json& j) { first(j)["x"] = raw(deep_lists(200000)); },
       "nest deeper than"},
      {"play_count \"0\"", "armatures/peashooter.json", [](Json& j) { j["clips"][0]["play_count"] = "0"; }, "'play_count'"},
      {"a slot name that is a number", "armatures/peashooter.json", [](Json& j) { j["slots"][0]["name"] = 5; }, "'name'"},
      {"a clip name that is a list", "armatures/peashooter.json", [](Json& j) { j["clips"][0]["name"] = Json::array(); },
       "'name'"},
      {"a display name that is a number", "armatures/peashooter.json",
       [](Json& j) { j["slots"][0]["displays"][0] = 1; }, "'displays[0]'"},
      {"a display no picture has", "armatures/peashooter.json",
       [](Json& j) { j["slots"][0]["displays"][0] = "图_不存在"; }, "no picture named '图_不存在'"},
      {"a track key's value beyond a float", "armatures/peashooter.json",
       [](Json& j) {
         Json& clip = first(j["clips"], [](const Json& c) { return c.contains("tracks"); });
         Json& track = first(clip["tracks"]);
         first(track)[0]["value"] = raw("1e308");
       },
       "value'"},
      {"a clip to play at wake that the armature lacks", "templates/plants.json",
       [](Json& j) {
         deep(j, [](const Json& v) { return v.contains("Armature") && v["Armature"].contains("animation"); })["Armature"]
                 ["animation"] = "没有的动作";
       },
       "'Armature.animation': the armature"},
      {"a layer name false", "layers.json", [](Json& j) { first(j["layers"]) = false; }, "expected a layer name"},
      {"a whole file 0", "templates/world.json", [](Json& j) { j = 0; }, "templates/world.json: expected"},
      {"a whole file null", "armatures/peashooter.json", [](Json& j) { j = nullptr; }, "peashooter.json: expected"},
      {"a whole file []", "pictures/ui.json", [](Json& j) { j = Json::array(); }, "ui.json: expected"},
      {"a whole scene []", "scenes/main_menu.json", [](Json& j) { j = Json::array(); }, "'name'"},
      {"a whole level file 0", "levels/front_yard.json", [](Json& j) { j = 0; }, "front_yard.json: expected"},
      {"a sound clip entry 1", "sounds/ui.json", [](Json& j) { first(j) = 1; }, "expected a clip"},
      {"a sound clip entry null", "sounds/ui.json", [](Json& j) { first(j) = nullptr; }, "expected a clip"},
      {"a sound clip entry []", "sounds/ui.json", [](Json& j) { first(j) = Json::array(); }, "expected a clip"},
      {"a non-string scene in the index", "scenes/index.json", [](Json& j) { j.push_back(7); }, "expected a scene name"},
      {"repeat.count [\"9\", 9]", "scenes/fixture.json",
       [](Json& j) { first(j["objects"], [](const Json& o) { return o.contains("repeat"); })["repeat"]["count"] = Json::parse(R"(["9", 9])"); },
       "'repeat.count[0]'"},
      {"repeat.count [100000, 100000]", "scenes/fixture.json",
       [](Json& j) {
         first(j["objects"], [](const Json& o) { return o.contains("repeat"); })["repeat"]["count"] = Json::parse("[100000, 100000]");
       },
       "'repeat.count[0]'"},
      {"a button's scene that no scene has", "scenes/main_menu.json",
       [](Json& j) {
         // The first click binding anywhere in the scene that passes a scene name.
         deep(j, [](const Json& v) { return v.contains("method") && v["method"] == "切换场景"; })["arg"] = "场景_不存在";
       },
       "no scene named '场景_不存在'"},
      {"a button's scene that is a number", "scenes/main_menu.json",
       [](Json& j) { deep(j, [](const Json& v) { return v.contains("method") && v["method"] == "切换场景"; })["arg"] = 5; },
       "'切换场景' takes a string"},
      {"an extends circle", "templates/zombies.json",
       [](Json& j) {
         for (auto& [k, v] : j.items())
           if (v.contains("extends")) {
             j[v["extends"].get<std::string>()]["extends"] = k;
             return;
           }
         FAIL() << "no template extends another";
       },
       "'extends': templates extend each other in a circle"},
      {"a template placing itself", "templates/world.json",
       [](Json& j) {
         std::string name = j.begin().key();
         j[name]["children"] = Json::array({{{"name", "又"}, {"template", name}}});
       },
       "places itself"},
      {"the unit record after another component", "templates/plants.json",
       [](Json& j) {
         Json& comps = unit(j)["components"];
         Json record = comps["Data_单位主属性"];
         comps.erase("Data_单位主属性");
         comps["Data_单位主属性"] = record;
       },
       "'Data_单位主属性': the unit record must be the object's first component"},
      {"a roster template no template has", "levels/front_yard.json",
       [](Json& j) { first(j, [](const Json& l) { return l.contains("敌人1"); })["敌人1"] = "Obj_不存在"; },
       "'敌人1': no template named 'Obj_不存在'"},
      {"a placed unit no template has", "levels/front_yard_night.json",
       [](Json& j) { first(j, [](const Json& l) { return l.contains("放置单位"); })["放置单位"][0]["单位"] = "Obj_不存在"; },
       "'放置单位[0].单位': no template named 'Obj_不存在'"},
      {"a level card no template has", "levels/front_yard.json",
       [](Json& j) { j.begin()->operator[]("卡牌") = Json::array({"卡槽_豌豆射手", "卡槽_不存在"}); },
       "'卡牌[1]': no template named '卡槽_不存在'"},
      {"a level card that is no card", "levels/front_yard.json",
       [](Json& j) { j.begin()->operator[]("卡牌") = Json::array({"Obj_豌豆射手"}); },
       "'卡牌[0]': 'Obj_豌豆射手' is no card"},
      {"a demo clicking a widget no scene has", "demos/demo.json",
       [](Json& j) { j["steps"][0] = {{"frame", 1}, {"click", "Canvas/没有这个按钮"}}; }, "'click': no widget at"},
      {"a demo naming an unknown level", "demos/demo.json", [](Json& j) { j["level"] = "99"; },
       "'level': no level '99' (known levels: 1"},
      {"a demo naming an unknown scene", "demos/demo.json", [](Json& j) { j["scene"] = "场景_不存在"; }, "'scene'"},
      {"a demo frame beyond an int", "demos/demo.json", [](Json& j) { j["steps"][0]["frame"] = raw("4294967296"); },
       "'frame'"},
  };
  return cases;
}

// One test each, so they run side by side.
class NamedFaultTest : public ::testing::TestWithParam<size_t> {};

TEST_P(NamedFaultTest, IsRejectedNamingFileAndKey) {
  const NamedFault& c = named_faults()[GetParam()];
  SCOPED_TRACE(c.what);
  Scratch scratch("named_" + std::to_string(GetParam()));
  Json doc = scratch.json(c.file);
  c.mutate(doc);
  std::vector<std::string> errors = scratch.load_with(c.file, render(doc));
  EXPECT_TRUE(scratch.named(errors));
  const std::string file = (scratch.dir() / c.file).string() + ":";
  bool found = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
    return e.rfind(file, 0) == 0 && e.find(c.key) != std::string::npos;
  });
  EXPECT_TRUE(found) << "no fault in " << c.file << " naming " << c.key << "; got " << errors.size() << " faults"
                     << (errors.empty() ? "" : ", the first: " + errors[0]);
}

INSTANTIATE_TEST_SUITE_P(ContentMutants, NamedFaultTest, ::testing::Range<size_t>(0, named_faults().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return 用例名(named_faults()[info.param].what);
                         });

// Every fault of a file is listed, not only the first.
TEST(ContentMutants, AllFaultsOfOneFileAreListed) {
  Scratch scratch("all");
  Json doc = scratch.json("pictures/ui.json");
  auto it = doc.begin();
  (*it)["color"][0] = "nan";
  (*++it)["size"] = "big";
  (*++it)["shape"] = "hexagon";
  (*++it)["colour"] = Json::array({1, 1, 1});
  std::vector<std::string> errors = scratch.load_with("pictures/ui.json", render(doc));
  for (const char* key : {"'color[0]'", "'size'", "'shape'", "'colour': unknown key"})
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(key) != std::string::npos; }))
        << key;
}

// A folder's parts are read on several threads; their faults still come in the order of one pass
// through it (pictures, armatures, level data, then the trees compiled, then the scenes), the
// same on every load.
TEST(ContentMutants, FaultsOfEveryPartKeepTheirOrder) {
  Scratch scratch("order");
  struct Mutant {
    std::string rel, key;
    std::function<void(Json&)> mutate;
  };
  const std::vector<Mutant> mutants = {
      {"pictures/ui.json", "'shape'", [](Json& d) { d.begin()->operator[]("shape") = "hexagon"; }},
      {"armatures/big_puff_mushroom.json", "'duration'", [](Json& d) { d["clips"][0]["duration"] = "long"; }},
      {"levels/back_yard.json", "'最大波数'", [](Json& d) { d.begin()->operator[]("最大波数") = "six"; }},
      {"templates/almanac.json", "'colour': unknown key", [](Json& d) { d.begin()->operator[]("colour") = 1; }},
      {"scenes/almanac.json", "'colour': unknown key", [](Json& d) { d["objects"][0]["colour"] = 1; }},
  };
  std::vector<std::string> originals;
  for (auto& m : mutants) {
    originals.push_back(scratch.text(m.rel));
    Json doc = Json::parse(originals.back());
    m.mutate(doc);
    std::ofstream(scratch.dir() / m.rel, std::ios::binary) << doc.dump(1);
  }
  std::vector<std::string> first, again;
  Content::load_collecting(scratch.dir(), first);
  Content::load_collecting(scratch.dir(), again);
  EXPECT_EQ(first, again);
  size_t last = 0;
  for (auto& m : mutants) {
    auto at = std::find_if(first.begin(), first.end(), [&](const std::string& e) {
      return e.find(m.rel) != std::string::npos && e.find(m.key) != std::string::npos;
    });
    ASSERT_NE(at, first.end()) << m.rel << " " << m.key;
    const size_t i = static_cast<size_t>(at - first.begin());
    EXPECT_GE(i, last) << m.rel << " listed before the part in front of it";
    last = i;
  }
}

// Several files of each kind broken at once: the pictures, armatures and level data are read
// beside the trees' compile, yet every load lists the faults as one pass through the folder would
// (pictures, armatures file by file, level data file by file, then the trees), the same on three
// loads.
TEST(ContentMutants, FaultsOfManyFilesOfEveryPartComeInOnePassOrder) {
  Scratch scratch("many_parts");
  std::vector<std::string> armatures;
  for (auto& e : fs::directory_iterator(scratch.dir() / "armatures")) armatures.push_back(e.path().filename().string());
  std::sort(armatures.begin(), armatures.end());
  ASSERT_GT(armatures.size(), 8u);
  struct Mutant {
    std::string rel, key;
    std::function<void(Json&)> mutate;
  };
  const auto first_entry = [](const char* key, Json value) {
    return [key, value](Json& d) { d.begin()->operator[](key) = value; };
  };
  std::vector<Mutant> mutants = {{"pictures/ui.json", "'shape'", first_entry("shape", "hexagon")}};
  const size_t n = armatures.size();
  for (size_t i : {size_t(0), n / 3, 2 * n / 3, n - 1})
    mutants.push_back({"armatures/" + armatures[i], "'duration'", [](Json& d) { d["clips"][0]["duration"] = "long"; }});
  for (const char* level : {"back_yard", "front_yard", "outskirts"})
    mutants.push_back({std::string("levels/") + level + ".json", "'最大波数'", first_entry("最大波数", "six")});
  for (const char* tree : {"templates/almanac.json", "scenes/almanac.json"})
    mutants.push_back({tree, "'colour': unknown key", [tree](Json& d) {
                         if (std::string(tree).rfind("scenes/", 0) == 0) d["objects"][0]["colour"] = 1;
                         else d.begin()->operator[]("colour") = 1;
                       }});
  for (auto& m : mutants) {
    Json doc = scratch.json(m.rel);
    m.mutate(doc);
    std::ofstream(scratch.dir() / m.rel, std::ios::binary) << doc.dump(1);
  }
  std::vector<std::vector<std::string>> loads(3);
  for (auto& faults : loads) Content::load_collecting(scratch.dir(), faults);
  EXPECT_EQ(loads[0], loads[1]);
  EXPECT_EQ(loads[0], loads[2]);
  size_t last = 0;
  for (auto& m : mutants) {
    const std::string file = (scratch.dir() / m.rel).string() + ": ";
    auto at = std::find_if(loads[0].begin(), loads[0].end(), [&](const std::string& e) {
      return e.rfind(file, 0) == 0 && e.find(m.key) != std::string::npos;
    });
    ASSERT_NE(at, loads[0].end()) << m.rel << " " << m.key;
    const size_t i = static_cast<size_t>(at - loads[0].begin());
    EXPECT_GE(i, last) << m.rel << " listed before the file in front of it";
    last = i;
  }
}

// The armature files are read on two threads; a second file naming an armature defined already
// is reported for that alone (whichever file comes first in the folder keeps the name), and the
// other faults still come file by file in the folder's order, the same on three loads.
TEST(ContentMutants, ArmatureFilesReadApartKeepOnePassOrder) {
  Scratch scratch("armature_pass");
  std::vector<std::string> files;
  for (auto& e : fs::directory_iterator(scratch.dir() / "armatures")) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 8u);
  // Read before the file is opened for writing (which empties it).
  const auto broken = [&](const std::string& from) {
    Json d = scratch.json("armatures/" + from);
    d["clips"][0]["duration"] = "long";
    return d.dump(1);
  };
  const size_t n = files.size();
  // Copies of the last and the first file under names sorting first and last, broken too.
  const std::string early = "00_copy.json", late = "zz_copy.json";
  const auto write = [&](const std::string& to, const std::string& text) {
    std::ofstream(scratch.dir() / "armatures" / to, std::ios::binary) << text;
  };
  write(early, broken(files[n - 1]));
  write(late, broken(files[0]));
  std::vector<std::string> in_order = {early};
  for (size_t i : {size_t(0), n / 4, n / 2, 3 * n / 4}) {
    write(files[i], broken(files[i]));
    in_order.push_back(files[i]);
  }
  in_order.push_back(files[n - 1]);
  in_order.push_back(late);
  std::vector<std::vector<std::string>> loads(3);
  for (auto& faults : loads) Content::load_collecting(scratch.dir(), faults);
  EXPECT_EQ(loads[0], loads[1]);
  EXPECT_EQ(loads[0], loads[2]);
  const auto path = [&](const std::string& f) { return (scratch.dir() / "armatures" / f).string(); };
  std::vector<std::string> seen;                   // the files the armatures' faults name, in their order
  std::map<std::string, std::vector<std::string>> said;  // each file's faults
  for (auto& e : loads[0])
    for (auto& f : in_order)
      if (e.rfind(path(f) + ": ", 0) == 0) {
        if (seen.empty() || seen.back() != f) seen.push_back(f);
        said[f].push_back(e);
      }
  EXPECT_EQ(seen, in_order);
  for (auto& f : in_order) {
    const auto& lines = said[f];
    if (f == late || f == files[n - 1]) {
      const std::string holder = f == late ? path(files[0]) : path(early);
      ASSERT_EQ(lines.size(), 1u) << f;
      EXPECT_NE(lines[0].find("armature defined twice (also in " + holder + ")"), std::string::npos) << lines[0];
    } else {
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& e) { return e.find("'duration'") != std::string::npos; }))
          << f;
    }
  }
}

// The whole-folder checks that read no scene run on a reading thread beside the check of the
// trees; every fault still comes where one pass puts it: the armatures' pictures, the templates'
// clips, the scenes' clips, the clips' recipes, then the registered checks in the order they were
// registered, whichever kind each is (three registered here, after the game's own), on every load.
TEST(ContentMutants, ChecksBesideTheScenesKeepTheirPlace) {
  Scratch scratch("beside");
  static fs::path target;  // the only folder the checks registered here speak of
  target = scratch.dir();
  static const bool registered [[maybe_unused]] = [] {
    const auto say = [](const char* what) {
      return [what](const Content& content, const Problems& problems) {
        if (content.dir() == target) problems.add(ContentError("registered.json", "", "", what));
      };
    };
    Content::register_check(say("first, reading scenes"));
    Content::register_sceneless_check(say("second, reading none"));
    Content::register_check(say("third, reading scenes"));
    return true;
  }();
  const auto edit = [&](const std::string& rel, const std::function<void(Json&)>& change) {
    Json doc = scratch.json(rel);
    change(doc);
    std::ofstream(scratch.dir() / rel, std::ios::binary) << doc.dump(1);
  };
  edit("armatures/big_puff_mushroom.json", [](Json& d) { d["slots"][0]["displays"][0] = "图_没有的图"; });
  edit("templates/plants_close.json", [](Json& d) { d["南瓜罩_内部"]["components"]["Armature"]["animation"] = "没有的片段"; });
  edit("scenes/battle_fixture.json", [](Json& d) {
    d["objects"].push_back(Json::parse(R"({"name": "坏骨骼", "components": {"Armature": {"armature": "骨骼_南瓜罩",
        "animation": "没有的片段"}}})"));
  });
  edit("sounds/obstacles.json", [](Json& d) { d["音效_墓碑受伤1"].erase("recipe"); });
  edit("templates/obstacles.json", [](Json& d) {
    Json& comps = d["障碍物模板_基础"]["components"];
    Json moved = Json::object();
    moved["BoxCollider"] = comps["BoxCollider"];
    for (auto it = comps.begin(); it != comps.end(); ++it)
      if (it.key() != "BoxCollider") moved[it.key()] = *it;
    comps = moved;
  });
  edit("levels/back_yard.json", [](Json& d) {
    for (auto it = d.begin(); it != d.end(); ++it)
      if (it.key().rfind("刷怪器_", 0) == 0) {
        (*it)["敌人1"] = "Obj_没有的僵尸";
        break;
      }
  });
  std::vector<std::vector<std::string>> loads(3);
  for (auto& faults : loads) Content::load_collecting(scratch.dir(), faults);
  EXPECT_EQ(loads[0], loads[1]);
  EXPECT_EQ(loads[0], loads[2]);
  const auto at = [&](const std::string& rel, const std::string& says) {
    const std::string file = rel.empty() ? "registered.json: " : (scratch.dir() / rel).string() + ": ";
    auto it = std::find_if(loads[0].begin(), loads[0].end(), [&](const std::string& e) {
      return e.rfind(file, 0) == 0 && e.find(says) != std::string::npos;
    });
    EXPECT_NE(it, loads[0].end()) << rel << " " << says;
    return static_cast<size_t>(it - loads[0].begin());
  };
  const size_t picture = at("armatures/big_puff_mushroom.json", "no picture named '图_没有的图'");
  const size_t template_clip = at("templates/plants_close.json", "has no clip '没有的片段'");
  const size_t scene_clip = at("scenes/battle_fixture.json", "has no clip '没有的片段'");
  const size_t recipe = at("sounds/obstacles.json", "'recipe': missing");
  const size_t record = at("templates/obstacles.json", "the unit record must be the object's first component");
  const size_t level = at("levels/back_yard.json", "no template named 'Obj_没有的僵尸'");
  const size_t first = at("", "first, reading scenes"), second = at("", "second, reading none"),
               third = at("", "third, reading scenes");
  EXPECT_LT(picture, template_clip);
  EXPECT_LT(template_clip, scene_clip);
  EXPECT_LT(scene_clip, recipe);
  EXPECT_LT(recipe, std::min(record, level));
  EXPECT_LT(std::max(record, level), first);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_EQ(third + 1, loads[0].size());
}

// The templates are compiled on several threads; faults in many of them at once still come in
// the order of one pass (by template name, each template's own in its keys' order), on every load.
TEST(ContentMutants, FaultsOfManyTemplatesComeInOnePassOrder) {
  Scratch scratch("templates");
  std::map<std::string, std::string> file_of;  // every template by name, and the file it is in
  for (auto& e : fs::directory_iterator(scratch.dir() / "templates")) {
    const Json doc = scratch.json("templates/" + e.path().filename().string());
    for (auto it = doc.begin(); it != doc.end(); ++it) file_of[it.key()] = e.path().filename().string();
  }
  ASSERT_GT(file_of.size(), 100u);
  // Every 37th template by name, so the broken ones lie in many files and far apart in the order.
  std::map<std::string, Json> docs;
  std::vector<std::string> expected;
  size_t i = 0;
  for (auto& [name, file] : file_of) {
    if (i++ % 37 != 0) continue;
    const std::string rel = "templates/" + file;
    if (!docs.count(rel)) docs[rel] = scratch.json(rel);
    docs[rel][name]["colour"] = 1;
    docs[rel][name]["layer"] = "没有的层";
    const std::string at = (scratch.dir() / rel).string() + ": " + name + ": ";
    expected.push_back(at + "'colour': unknown key");
    expected.push_back(at + "'layer': no layer named '没有的层'");
  }
  for (auto& [rel, doc] : docs) std::ofstream(scratch.dir() / rel, std::ios::binary) << doc.dump(1);
  std::vector<std::vector<std::string>> loads(3);
  for (auto& faults : loads) Content::load_collecting(scratch.dir(), faults);
  EXPECT_EQ(loads[0], loads[1]);
  EXPECT_EQ(loads[0], loads[2]);
  // The broken templates' own faults as the compile lists them (checking the built trees may
  // name a fault again later), template after template by name; a template's two come in the
  // order of its tree with what it extends merged in.
  std::vector<std::string> listed;
  size_t last = 0;
  for (auto& e : loads[0]) {
    auto at = std::find(expected.begin(), expected.end(), e);
    if (at == expected.end() || std::find(listed.begin(), listed.end(), e) != listed.end()) continue;
    listed.push_back(e);
    const size_t t = static_cast<size_t>(at - expected.begin()) / 2;
    EXPECT_GE(t, last) << e << " listed after a template behind it by name";
    last = t;
  }
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace lb
