// Level data: the content check of the waves and previews, reading waves into a spawner,
// building the preview, and the shipped front-yard levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battlefield/level_data.h"
#include "battlefield/preview.h"
#include "battlefield/spawner.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/world.h"

namespace lb {
namespace {

// Puts level JSON through the content check, the run-time readers and the shipped content, and
// pins what is accepted, refused or skipped. The check tests start from 好关卡, a three-wave level
// that passes, spoil it and compare the key carried by the ContentError. The fixture 关卡内容
// registers that same level in a content that lacks one template and one armature, so the reader
// tests show how a run copes with names the check let through. The last test loads the default
// content directory and looks up the names its levels use.
Json 好关卡() {
  // Three waves need three counts and three flags but only two wave times: this level passes with
  // two, and the case with a single time is refused.
  return Json::parse(R"({
    "最大波数": 3, "初始出兵时间": 20, "每波时间": [10, 12],
    "一大波攻势": [false, false, true], "最后一波": [false, false, true],
    "出怪行": [3],
    "敌人1": "Obj_甲", "数量1": [1, 2, 3],
    "二路敌人2": "Obj_乙", "二路数量2": [0, 0, 4]
  })");
}

// Returns the key of the ContentError the check throws, or "(accepted)" when it returns normally.
// The file and object expectations run on each refusal, so the table cases also prove that the
// error names its place.
std::string 拒绝原因(const Json& data) {
  try {
    校验刷怪器数据("刷怪器_9", data, "levels/x.json");
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "levels/x.json");
    EXPECT_EQ(e.object(), "刷怪器_9");
    return e.key();
  }
  return "(accepted)";
}

TEST(刷怪器校验, AcceptsAWholeLevelAndRejectsWhatWouldStallItNamingTheKey) {
  EXPECT_EQ(拒绝原因(好关卡()), "(accepted)");
  // With no waves there is nothing for the per-wave arrays to cover, so the wave count alone makes
  // a valid level.
  EXPECT_EQ(拒绝原因(Json::parse(R"({"最大波数": 0})")), "(accepted)");

  struct Case {
    const char* what;
    const char* patch;  // merged over the good level
    const char* key;
  } cases[] = {
      {"counts shorter than the waves", R"({"数量1": [1, 2]})", "数量1"},
      {"second-group counts too short", R"({"二路数量2": [4]})", "二路数量2"},
      {"huge-wave flags too short", R"({"一大波攻势": [false, true]})", "一大波攻势"},
      {"final-wave flags too short", R"({"最后一波": []})", "最后一波"},
      {"wave times too short", R"({"每波时间": [10]})", "每波时间"},
      {"counts without a template", R"({"数量5": [0, 1, 0]})", "数量5"},
      {"an empty spawn-point group", R"({"出怪行": []})", "出怪行"},
      {"a row outside the field", R"({"二路出怪行": [0]})", "二路出怪行"},
      {"an unknown key", R"({"数量19": [1, 1, 1]})", "数量19"},
      {"a negative count", R"({"数量1": [1, -2, 3]})", "数量1"},
      {"a template that is not a name", R"({"敌人1": 3})", "敌人1"},
      {"a flag that is not a bool", R"({"一大波攻势": [0, 0, 1]})", "一大波攻势"},
      {"a negative wave count", R"({"最大波数": -1})", "最大波数"},
      {"no card frames", R"({"卡牌框数": 0})", "卡牌框数"},
      {"card frames that are no whole number", R"({"卡牌框数": 2.5})", "卡牌框数"},
  };
  for (auto& c : cases) {
    Json j = 好关卡();
    // merge_patch replaces an array as a whole instead of joining its elements, so "数量1": [1, 2]
    // really leaves two counts for three waves. The copy above is made anew so that patches do not
    // add up.
    j.merge_patch(Json::parse(c.patch));
    EXPECT_EQ(拒绝原因(j), c.key) << c.what;
  }
  Json no_count = 好关卡();
  no_count.erase("最大波数");
  EXPECT_EQ(拒绝原因(no_count), "最大波数");
  // Empty counts for a roster without a template are harmless.
  Json zero = 好关卡();
  // The difference from the 数量5 case above is the single 1 there: one nonzero count is enough to
  // need a template.
  zero["数量7"] = Json::parse("[0, 0, 0]");
  EXPECT_EQ(拒绝原因(zero), "(accepted)");
  Json frames = 好关卡();
  frames["卡牌框数"] = 5;
  EXPECT_EQ(拒绝原因(frames), "(accepted)") << "a level may ask for its own number of card frames";
}

// The units a level stands on the field and the camp its player plays.
TEST(刷怪器校验, PlacedUnitsAndThePlayersCampAreCheckedNamingTheEntry) {
  Json ok = 好关卡();
  ok["玩家阵营"] = 2;
  // These two entries mark the accepted side, with row 6 and heading -1; the cases below step
  // outside with column 10, row 0, camp 3 and heading 0.
  ok["放置单位"] = Json::parse(R"([{"单位": "Obj_墓碑", "列": 7, "行": 2},
                                  {"单位": "Obj_豌豆射手", "列": 1, "行": 6, "阵营": 1, "方向": -1}])");
  EXPECT_EQ(拒绝原因(ok), "(accepted)");
  struct Case {
    const char* what;
    const char* patch;
    const char* key;
  } cases[] = {
      {"a camp that is neither", R"({"玩家阵营": 3})", "玩家阵营"},
      {"units that are no list", R"({"放置单位": {"单位": "Obj_墓碑"}})", "放置单位"},
      {"an entry that is no object", R"({"放置单位": ["Obj_墓碑"]})", "放置单位[0]"},
      {"an unknown key", R"({"放置单位": [{"单位": "Obj_墓碑", "列": 1, "行": 1, "朝向": 1}]})", "放置单位[0].朝向"},
      {"no template", R"({"放置单位": [{"列": 1, "行": 1}]})", "放置单位[0].单位"},
      {"no column", R"({"放置单位": [{"单位": "Obj_墓碑", "行": 1}]})", "放置单位[0].列"},
      {"a column off the field", R"({"放置单位": [{"单位": "Obj_墓碑", "列": 10, "行": 1}]})", "放置单位[0].列"},
      {"a row off the field", R"({"放置单位": [{"单位": "Obj_墓碑", "列": 1, "行": 0}]})", "放置单位[0].行"},
      {"a third camp", R"({"放置单位": [{"单位": "Obj_墓碑", "列": 1, "行": 1, "阵营": 3}]})", "放置单位[0].阵营"},
      {"no heading", R"({"放置单位": [{"单位": "Obj_墓碑", "列": 1, "行": 1, "方向": 0}]})", "放置单位[0].方向"},
  };
  for (auto& c : cases) {
    Json j = 好关卡();
    // The good level has no 放置单位, so the patch adds the list whole. The reported key counts
    // entries from 0 and puts the field after a dot, as in 放置单位[0].列.
    j.merge_patch(Json::parse(c.patch));
    EXPECT_EQ(拒绝原因(j), c.key) << c.what;
  }
}

TEST(刷怪器校验, RunsWhenLevelDataIsAddedToContent) {
  auto content = Content::empty();
  Json bad = 好关卡();
  bad["数量1"] = Json::parse("[1]");
  try {
    // The refusal has to come from this call, without waiting for finish(). The name decides which
    // check runs: 刷怪器_7 is held to the spawner rules, 别的_1 below is not.
    content->add_level_json("levels/bad.json", "刷怪器_7", bad);
    ADD_FAILURE() << "accepted";
  } catch (const ContentError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("levels/bad.json"), std::string::npos) << what;
    EXPECT_NE(what.find("刷怪器_7"), std::string::npos) << what;
    EXPECT_NE(what.find("'数量1'"), std::string::npos) << what;
  }
  // Other level kinds pass untouched.
  content->add_level_json("levels/other.json", "别的_1", Json::parse(R"({"x": 1})"));
}

TEST(刷怪器校验, EveryFaultOfALevelIsListedAndNoneOverflows) {
  Json j = 好关卡();
  j["数量1"] = Json::parse("[1]");
  j["出怪行"] = Json::parse("[0]");
  j["时间"] = 1e308;  // a double, but no float
  // 4294967296 is 2 to the power 32. Cut down to 32 bits it would become 0 and look like an empty
  // wave, so the range has to be checked before the value is narrowed.
  j["二路数量2"] = Json::parse("[0, 0, 4294967296]");
  try {
    校验刷怪器数据("刷怪器_9", j, "levels/x.json");
    ADD_FAILURE() << "accepted";
  } catch (const ContentError& e) {
    std::vector<std::string> all = e.all();
    // Exactly four: the check must go on after the first fault, and no fault may add a second
    // message. The assertion also prints the whole text when the count is off.
    ASSERT_EQ(all.size(), 4u) << e.what();
    for (const char* key : {"'数量1'", "'出怪行'", "'时间'", "'二路数量2'"})
      EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const std::string& m) {
        // rfind with start 0 can match only at the beginning, so this tests a prefix: a message
        // has to name its file and object by itself, even inside a list.
        return m.rfind("levels/x.json: 刷怪器_9: ", 0) == 0 && m.find(key) != std::string::npos;
      })) << key;
  }
}

TEST(僵尸预览校验, RejectsFiguresWithoutArmatureOrPlace) {
  struct Case {
    const char* json;
    const char* key;  // empty: accepted
  } cases[] = {
      {R"({"单位": [{"骨骼": "骨骼_甲", "位置": [0, 1]}, {"骨骼": "骨骼_乙", "位置": [1, 0], "尺寸": 0.8}]})", ""},
      {R"({"单位": []})", ""},
      {R"({})", "单位"},
      {R"({"单位": [{"位置": [0, 1]}]})", "单位[0].骨骼"},
      {R"({"单位": [{"骨骼": "骨骼_甲", "位置": [0, 1]}, {"骨骼": "骨骼_甲"}]})", "单位[1].位置"},
      {R"({"单位": [{"骨骼": "骨骼_甲", "位置": [0, 1], "尺寸": 0}]})", "单位[0].尺寸"},
      {R"({"单位": [{"骨骼": "骨骼_甲", "位置": [0, 1], "颜色": 1}]})", "单位[0].颜色"},
      {R"({"单位": [], "位置": 1})", "位置"},
  };
  for (auto& c : cases) {
    // Stays empty when nothing is thrown, which is what the accepted cases with the key "" compare
    // against.
    std::string got;
    try {
      校验僵尸预览数据("僵尸预览_2", Json::parse(c.json), "levels/y.json");
    } catch (const ContentError& e) {
      EXPECT_EQ(e.object(), "僵尸预览_2");
      got = e.key();
    }
    EXPECT_EQ(got, c.key) << c.json;
  }
}

// ---- reading level data at run time ----

class 关卡内容 : public ::testing::Test {
 protected:
  std::shared_ptr<Content> content = Content::empty();
  void SetUp() override {
    content->add_templates_json("t.json", Json::parse(R"({"Obj_甲": {}})"));
    content->add_armature_json("a.json", Json::parse(R"({"name": "骨骼_甲", "slots": [],
      "clips": [{"name": "stand0", "duration": 1, "play_count": 0}, {"name": "stand_zl0", "duration": 1, "play_count": 0}]})"));
    content->add_armature_json("b.json", Json::parse(R"({"name": "铁栅门僵尸", "slots": [],
      "clips": [{"name": "stand0", "duration": 1, "play_count": 0}, {"name": "stand_zl0", "duration": 1, "play_count": 0}]})"));
    // "Obj_乙" is never defined: the check cannot see templates, the run skips it.
    content->add_level_json("levels/l.json", "刷怪器_1", 好关卡());
    // The middle figure names an armature that is not registered, so the gate figure, third here,
    // must end up as the second child of the preview.
    content->add_level_json("levels/l.json", "僵尸预览_1", Json::parse(R"({"单位": [
      {"骨骼": "骨骼_甲", "位置": [0, 1]}, {"骨骼": "骨骼_丢失", "位置": [1, 1]},
      {"骨骼": "铁栅门僵尸", "位置": [2, -1], "尺寸": 0.5}]})"));
    content->finish();
  }
};

TEST_F(关卡内容, ReadingWavesKeepsKnownTemplatesAndLeavesMissingOnesEmpty) {
  Data_刷怪器 d;
  读取刷怪器数据(*content, *content->find_level("刷怪器_1"), d);
  EXPECT_EQ(d.最大波数, 3);
  EXPECT_FLOAT_EQ(d.初始出兵时间, 20);
  // The level gives no 时间; 40 is what the record holds when the key is absent.
  EXPECT_FLOAT_EQ(d.时间, 40);
  EXPECT_EQ(d.每波时间, (std::vector<float>{10, 12}));
  EXPECT_EQ(d.一大波攻势, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(d.最后一波, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(d.出怪行, (std::vector<int>{3}));
  ASSERT_TRUE(d.敌人1);
  // Pointer equality: the reference leads to the content's own template object, not to a copy.
  EXPECT_EQ(d.敌人1.get(), content->find_template("Obj_甲"));
  EXPECT_EQ(d.数量1, (std::vector<int>{1, 2, 3}));
  // Only the reference stays empty; the counts of the same roster are still read, as the next line
  // shows.
  EXPECT_FALSE(d.二路敌人2);
  EXPECT_EQ(d.二路数量2, (std::vector<int>{0, 0, 4}));
  // A roster left without its template holds no wave open.
  EXPECT_FALSE(d.可出兵(Data_刷怪器::名单表()[18 + 1]));
}

TEST_F(关卡内容, LoadingALevelIntoTheScenesSpawner) {
  WorldOptions o;
  o.content = content;
  World w(o);
  auto* sp = w.create("刷怪器")->add_component<Data_刷怪器>();
  // The id is only the part after "刷怪器_". Level 2 is not registered, so the call returns false and
  // the spawner keeps its 0 waves, ready for the load that follows.
  EXPECT_FALSE(载入关卡数据(w, "2", *sp));
  EXPECT_EQ(sp->最大波数, 0);
  EXPECT_TRUE(载入关卡数据(w, "1", *sp));
  EXPECT_EQ(sp->最大波数, 3);
  EXPECT_EQ(sp->数量1, (std::vector<int>{1, 2, 3}));
}

TEST_F(关卡内容, ThePreviewStandsItsFiguresAndLeavesOutMissingArmatures) {
  WorldOptions o;
  o.content = content;
  World w(o);
  Object* parent = w.create("预览");
  EXPECT_EQ(创建僵尸预览(w, "9", parent), nullptr);
  Object* p = 创建僵尸预览(w, "1", parent);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->parent(), parent);
  EXPECT_FLOAT_EQ(p->transform().local_scale().x, 0.8f);
  EXPECT_EQ(p->transform().local_position(), Vec3(0, 0, 0));
  // Three figures were listed and one armature is missing. The assertion is fatal because the
  // children are indexed below.
  ASSERT_EQ(p->children().size(), 2u);
  w.step();
  auto* a = p->children()[0]->get<Armature>();
  auto* gate = p->children()[1]->get<Armature>();
  ASSERT_TRUE(a && gate);
  EXPECT_EQ(a->current(), "stand0");
  // Both armatures own both clips, so stand_zl0 is the preview's choice for this figure and not a
  // fallback for a missing stand0.
  EXPECT_EQ(gate->current(), "stand_zl0");
  EXPECT_EQ(p->children()[1]->transform().local_position(), Vec3(2, -1, 0));
  // The 0.5 is local to the preview, which itself is scaled by 0.8, so the figure ends up at 0.4
  // of the size it would have under the parent.
  EXPECT_FLOAT_EQ(p->children()[1]->transform().local_scale().x, 0.5f);
}

// ---- the shipped levels ----

TEST(前院关卡, EveryShippedLevelNamesTemplatesAndArmaturesThatExist) {
  // The level check cannot see templates, so a name that was changed in the templates but not in a
  // level would first show up here.
  auto content = Content::load(Content::default_dir());
  for (int id = 1; id <= 3; ++id) {
    SCOPED_TRACE(id);
    const Json* waves = content->find_level("刷怪器_" + std::to_string(id));
    const Json* preview = content->find_level("僵尸预览_" + std::to_string(id));
    ASSERT_TRUE(waves && preview);
    int sending = 0;
    for (auto& r : Data_刷怪器::名单表()) {
      // A level writes only the rosters it uses, so an absent name is skipped and not counted as a
      // fault.
      if (!waves->contains(r.敌人名)) continue;
      std::string t = (*waves)[r.敌人名].get<std::string>();
      EXPECT_NE(content->find_template(t), nullptr) << r.敌人名 << " " << t;
      // Adds up all waves of all named rosters; the sum must be above 0, or the level would have
      // waves that send nobody.
      for (auto& n : (*waves)[r.数量名]) sending += n.get<int>();
    }
    EXPECT_GT(sending, 0);
    EXPECT_GT((*waves)["最大波数"].get<int>(), 0);
    for (auto& f : (*preview)["单位"]) EXPECT_NE(content->find_armature(f["骨骼"].get<std::string>()), nullptr);
  }
}

}  // namespace
}  // namespace lb
