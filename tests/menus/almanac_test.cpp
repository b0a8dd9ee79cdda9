// The shipped almanac scene: pressing an entry's button selects it and refreshes the
// detail panel with its picture and four texts; with no selection the panel is empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/card_list.h"
#include "core/unit_record.h"
#include "menus/almanac.h"
#include "platform/content.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "shipped_content.h"

namespace lb {
namespace {

// A world on the content with its scene loaded and the first frame run.
std::unique_ptr<World> 进入(std::shared_ptr<const Content> c, const std::string& scene) {
  WorldOptions o;
  o.content = std::move(c);
  auto w = std::make_unique<World>(o);
  w->load_scene_now(scene);
  w->step();
  return w;
}

class 图鉴测试 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  Mannger_图鉴管理器* m = nullptr;

  void SetUp() override {
    auto c = Content::empty();
    c->add_layers_json("layers.json", 读内容("layers.json"));
    // Every family's almanac pictures and entries.
    for (const char* folder : {"pictures", "templates"})
      for (const auto& e : std::filesystem::directory_iterator(std::string(LB_TEST_DIR) + "/../content/" + folder)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("almanac", 0) != 0 || e.path().extension() != ".json") continue;
        const std::string f = std::string(folder) + "/" + n;
        if (folder == std::string("pictures"))
          c->add_pictures_json(f, 读内容(f));
        else
          c->add_templates_json(f, 读内容(f));
      }
    c->add_pictures_json("pictures/ui.json", 读内容("pictures/ui.json"));  // the page buttons
    c->add_sounds_json("sounds/music.json", 读内容("sounds/music.json"));
    c->add_scene_json("scenes/almanac.json", 读内容("scenes/almanac.json"));
    c->set_scene_list({"场景_图鉴"});
    c->finish();
    w = 进入(c, "场景_图鉴");
    m = Mannger_图鉴管理器::get();
    ASSERT_NE(m, nullptr);
  }
  void TearDown() override { w.reset(); }

  Object* 条目(const std::string& name) { return w->find("Canvas/条目/" + name); }
  // What a tap on the entry does: its button's bindings, in their order.
  void 点击(const std::string& name) {
    Object* o = 条目(name);
    ASSERT_NE(o, nullptr) << name;
    invoke_all(*w, o->get<Button>()->on_click);
  }
  Text& 文字(const char* name) { return *w->find(std::string("Canvas/详情/") + name)->get<Text>(); }
  Image& 图片() { return *m->UI_图鉴单位图片; }
};

TEST_F(图鉴测试, 点击条目后详情面板显示其图片和文字) {
  for (const char* name : {"豌豆射手", "普通僵尸", "普通小鬼"}) {
    SCOPED_TRACE(name);
    点击(name);
    auto* e = 条目(name)->get<Data_图鉴主属性>();
    ASSERT_TRUE(m->当前选择图鉴 == e);
    EXPECT_EQ(图片().picture.name, e->资源_图片.name);
    EXPECT_FALSE(e->资源_图片.name.empty());
    EXPECT_FLOAT_EQ(图片().color.a, 1.0f);
    // Each text goes to its own widget: a swap between two of them shows here.
    EXPECT_EQ(文字("简介").text, e->资源_文字简介);
    EXPECT_EQ(文字("属性").text, e->资源_文字属性);
    EXPECT_EQ(文字("描述").text, e->资源_文字描述);
    EXPECT_EQ(文字("抗性").text, e->资源_文字抗性);
    EXPECT_NE(文字("简介").text, 文字("描述").text);
    EXPECT_NE(文字("属性").text, 文字("抗性").text);
  }
}

TEST_F(图鉴测试, 没有选择时刷新清空面板) {
  // Hidden from the start, before anything is pressed.
  m->更新图鉴();
  EXPECT_FLOAT_EQ(图片().color.a, 0.0f);

  点击("普通僵尸");
  m->当前选择图鉴 = nullptr;
  m->更新图鉴();
  EXPECT_TRUE(图片().picture.name.empty());
  EXPECT_EQ(图片().color, (Color{1, 1, 1, 0}));
  for (const char* t : {"简介", "属性", "描述", "抗性"}) EXPECT_EQ(文字(t).text, "") << t;
}

TEST_F(图鉴测试, 条目每帧显示自己的图片) {
  // An entry on the page shown (entries of other pages are switched off with their page).
  Data_图鉴主属性* e = nullptr;
  for (Object* o : 条目("豌豆射手")->parent()->children())
    if (o->active() && o->get<Data_图鉴主属性>() && !e) e = o->get<Data_图鉴主属性>();
  ASSERT_TRUE(e && e->显示图片);
  const std::string 自己 = e->资源_图片.name;
  EXPECT_EQ(e->显示图片->picture.name, 自己);
  const auto& 别的 = 条目("普通小鬼")->get<Data_图鉴主属性>()->资源_图片;
  ASSERT_NE(别的.name, 自己);
  e->资源_图片 = 别的;
  w->step();
  EXPECT_EQ(e->显示图片->picture.name, "图_图鉴_普通小鬼");
}

// The entry list: every almanac template of the content becomes an entry named by its unit,
// the plants' first, a page at a time, and a tap on an entry shows it.
TEST(图鉴列表, EveryAlmanacTemplateIsAnEntryPlantsFirstAPageAtATime) {
  auto c = Content::empty();
  c->add_layers_json("layers.json", 读内容("layers.json"));
  c->add_templates_json("templates/t.json", Json::parse(R"({
    "UI_图鉴条目": {"layer": "UI", "components": {"Image": {"size": [90, 90]}, "Button": {"on_click": [
      {"target": "", "component": "Data_图鉴主属性", "method": "按下"}]}, "Data_图鉴主属性": {}}},
    "UI_图鉴_甲僵尸": {"extends": "UI_图鉴条目", "components": {"Data_图鉴主属性": {"资源_文字简介": "甲"}}},
    "UI_图鉴_乙花": {"extends": "UI_图鉴条目", "components": {"Data_图鉴主属性": {"资源_文字简介": "乙"}}},
    "UI_图鉴_丙僵尸": {"extends": "UI_图鉴条目", "components": {"Data_图鉴主属性": {"资源_文字简介": "丙"}}},
    "Obj_甲僵尸": {"components": {"Data_单位主属性": {"标签": "甲僵尸", "判断_阵营": 2}}},
    "Obj_乙花": {"components": {"Data_单位主属性": {"标签": "乙花", "判断_阵营": 1}}}
  })"));
  c->add_scene_json("scenes/a.json", Json::parse(R"({"name": "场景_测试图鉴", "objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": {"Camera": {"size": 7.5}}},
    {"name": "图鉴管理器", "components": {"Mannger_图鉴管理器": {"UI_图鉴单位简介": "/Canvas/简介"}}},
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "条目", "components": {"Data_图鉴列表": {"物体_管理器": "/图鉴管理器", "列数": 2, "每页": 2,
        "UI_页码": "/Canvas/页码"}}},
      {"name": "页码", "components": {"Text": {}}},
      {"name": "简介", "components": {"Text": {}}}
    ]}
  ]})"));
  c->set_scene_list({"场景_测试图鉴"});
  c->finish();
  auto w = 进入(c, "场景_测试图鉴");
  Object* list = w->find("Canvas/条目");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->children().size(), 3u) << "the base template is no entry";
  EXPECT_EQ(list->children()[0]->name(), "乙花") << "the plants come first";
  EXPECT_TRUE(w->find("Canvas/条目/乙花")->active());
  EXPECT_FALSE(list->children()[2]->active()) << "the third entry waits on page 2";
  EXPECT_EQ(w->find("Canvas/页码")->get<Text>()->text, "1/2");
  invoke_all(*w, w->find("Canvas/条目/乙花")->get<Button>()->on_click);
  EXPECT_EQ(w->find("Canvas/简介")->get<Text>()->text, "乙") << "a tap selects the entry and the manager shows it";
  list->get<Data_图鉴列表>()->下一页();
  EXPECT_TRUE(list->children()[2]->active());
  EXPECT_FALSE(w->find("Canvas/条目/乙花")->active());
}

// Within each camp the entries follow the campaign: the battlefields in the list's order, each
// one's levels by number, a level's own cards or else its scene's chooser, then its waves'
// enemies; a family (one file of unit templates) stays where its first member is met, and
// what no level shows comes last. Code-point order would be the reverse here.
TEST(图鉴列表, EntriesFollowTheOrderTheCampaignMeetsTheUnitsFamiliesTogether) {
  auto c = Content::empty();
  c->add_layers_json("layers.json", 读内容("layers.json"));
  c->add_templates_json("templates/base.json", Json::parse(R"({
    "UI_图鉴条目": {"layer": "UI", "components": {"Image": {"size": [90, 90]}, "Data_图鉴主属性": {}}},
    "UI_图鉴_甲花": {"extends": "UI_图鉴条目"}, "UI_图鉴_乙花": {"extends": "UI_图鉴条目"},
    "UI_图鉴_丙花": {"extends": "UI_图鉴条目"}, "UI_图鉴_戊花": {"extends": "UI_图鉴条目"},
    "UI_图鉴_甲僵尸": {"extends": "UI_图鉴条目"}, "UI_图鉴_乙僵尸": {"extends": "UI_图鉴条目"},
    "UI_图鉴_丙僵尸": {"extends": "UI_图鉴条目"},
    "卡槽_甲花": {"components": {"Data_卡槽": {"资源_单位": "Obj_甲花"}}},
    "卡槽_乙花": {"components": {"Data_卡槽": {"资源_单位": "Obj_乙花"}}}
  })"));
  // 甲花 and 丙花 are one family; 乙花 and 戊花 are families of their own.
  c->add_templates_json("templates/a.json", Json::parse(R"({
    "Obj_甲花": {"components": {"Data_单位主属性": {"标签": "甲花", "判断_阵营": 1}}},
    "Obj_丙花": {"components": {"Data_单位主属性": {"标签": "丙花", "判断_阵营": 1}}}
  })"));
  c->add_templates_json("templates/b.json", Json::parse(R"({
    "Obj_乙花": {"components": {"Data_单位主属性": {"标签": "乙花", "判断_阵营": 1}}}})"));
  c->add_templates_json("templates/c.json", Json::parse(R"({
    "Obj_戊花": {"components": {"Data_单位主属性": {"标签": "戊花", "判断_阵营": 1}}}})"));
  c->add_templates_json("templates/z1.json", Json::parse(R"({
    "Obj_甲僵尸": {"components": {"Data_单位主属性": {"标签": "甲僵尸", "判断_阵营": 2}}}})"));
  c->add_templates_json("templates/z2.json", Json::parse(R"({
    "Obj_乙僵尸": {"components": {"Data_单位主属性": {"标签": "乙僵尸", "判断_阵营": 2}}}})"));
  c->add_templates_json("templates/z3.json", Json::parse(R"({
    "Obj_丙僵尸": {"components": {"Data_单位主属性": {"标签": "丙僵尸", "判断_阵营": 2}}}})"));
  // Level 1 names no cards (its scene's chooser offers 乙花); level 10 comes after level 2;
  // the night's first level offers 甲花 itself.
  c->add_level_json("levels/l.json", "刷怪器_1", Json::parse(R"({"最大波数": 0, "敌人1": "Obj_甲僵尸"})"));
  c->add_level_json("levels/l.json", "刷怪器_10", Json::parse(R"({"最大波数": 0, "敌人1": "Obj_丙僵尸"})"));
  c->add_level_json("levels/l.json", "刷怪器_2", Json::parse(R"({"最大波数": 0, "敌人2": "Obj_乙僵尸", "敌人1": "Obj_甲僵尸"})"));
  c->add_level_json("levels/l.json", "刷怪器_夜1", Json::parse(R"({"最大波数": 0, "卡牌": ["卡槽_甲花"], "敌人1": "Obj_乙僵尸"})"));
  c->add_scene_json("scenes/d.json", Json::parse(R"({"name": "场景_白天", "objects": [
    {"name": "选卡", "components": {"Data_选卡列表": {"卡牌": ["卡槽_乙花"]}}}]})"));
  c->add_scene_json("scenes/a.json", Json::parse(R"({"name": "场景_测试图鉴", "objects": [
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "条目", "components": {"Data_图鉴列表": {"每页": 10,
        "关卡顺序": ["", "夜"], "关卡场景": ["场景_白天", "场景_夜"]}}}]}]})"));
  c->set_scene_list({"场景_测试图鉴", "场景_白天"});
  c->finish();
  auto w = 进入(c, "场景_测试图鉴");
  Object* list = w->find("Canvas/条目");
  ASSERT_NE(list, nullptr);
  std::vector<std::string> names;
  for (Object* o : list->children()) names.push_back(o->name());
  const std::vector<std::string> want{"乙花", "甲花", "丙花", "戊花", "甲僵尸", "乙僵尸", "丙僵尸"};
  EXPECT_EQ(names, want);
}

}  // namespace
}  // namespace lb

namespace lb {
namespace {

// The shipped almanac scene with all the shipped content: every plant has an entry, and
// the entries beyond the first page are reached by turning it.
TEST(图鉴全部, 每种植物都有条目且翻页可见) {
  static std::shared_ptr<const Content> c = Content::load(Content::default_dir());
  auto w = 进入(c, "场景_图鉴");
  Object* 条目 = w->find("Canvas/条目");
  ASSERT_NE(条目, nullptr);
  auto* 列表 = 条目->get<Data_图鉴列表>();
  ASSERT_NE(列表, nullptr);
  int 植物 = 0;
  for (const Template* t : Data_选卡列表::单位模板(*w)) {
    const Data_单位主属性* r = t->prototype<Data_单位主属性>();
    // Plants: camp 1's units with a card of their own (the versus flag is none).
    if (r->判断_阵营 != 1 || !c->find_template("卡槽_" + r->标签)) continue;
    ++植物;
    int n = 0;
    for (Object* ch : 条目->children())
      if (auto* e = ch->get<Data_图鉴主属性>()) n += e->资源_图片.name == "图_图鉴_" + r->标签;
    EXPECT_EQ(n, 1) << r->标签 << " has one entry";
  }
  EXPECT_GT(植物, 5);
  ASSERT_GT(列表->页数(), 1);
  // An entry on the second page shows once the page turns, and a tap on it fills the panel.
  Object* 后 = nullptr;
  for (Object* ch : 条目->children())
    if (!ch->active()) 后 = ch;
  ASSERT_NE(后, nullptr);
  列表->下一页();
  EXPECT_TRUE(后->active() || 列表->页() > 0);
  列表->reveal(后->ref());
  EXPECT_TRUE(后->active());
  invoke_all(*w, 后->get<Button>()->on_click);
  EXPECT_EQ(Mannger_图鉴管理器::get()->UI_图鉴单位简介->text, 后->get<Data_图鉴主属性>()->资源_文字简介);
}

}  // namespace
}  // namespace lb

namespace lb {
namespace {

// On the shipped campaign: the first card of the front yard leads the plants, the first
// walkers of its first level lead the zombies, and the night's newcomers follow the front
// yard's.
TEST(图鉴全部, ShippedEntriesFollowTheCampaign) {
  static std::shared_ptr<const Content> c = Content::load(Content::default_dir());
  auto w = 进入(c, "场景_图鉴");
  Object* 条目 = w->find("Canvas/条目");
  ASSERT_NE(条目, nullptr);
  std::vector<std::string> names;
  for (Object* ch : 条目->children()) names.push_back(ch->name());
  auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "豌豆射手");
  EXPECT_EQ(at("普通僵尸"), at("普通小鬼") - 1) << "one family, met together";
  EXPECT_EQ(at("读报僵尸") + 1, at("周刊僵尸")) << "the paper and its weekly, one family";
  for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
           {"普通僵尸", "路障僵尸"}, {"路障僵尸", "读报僵尸"}}) {
    SCOPED_TRACE(a + " before " + b);
    EXPECT_LT(at(a), at(b));
    EXPECT_LT(at(b), static_cast<long>(names.size()));
  }
  // Every plant entry comes before every zombie entry.
  const Data_单位主属性* last = nullptr;
  for (const std::string& n : names) {
    const Template* t = c->find_template("Obj_" + n);
    const Data_单位主属性* r = t ? t->prototype<Data_单位主属性>() : nullptr;
    if (!r) continue;
    if (last) EXPECT_FALSE(last->判断_阵营 == 2 && r->判断_阵营 == 1) << n << " after a zombie";
    last = r;
  }
}

}  // namespace
}  // namespace lb
