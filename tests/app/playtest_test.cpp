// The playtest player: it wins a level as a person would, only through the input a person has
// (its run, written as a script, replays to the same end), loses the level when it plays no
// card, and plays a level and seed the same way every time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/playtest.h"
#include "app/sim.h"
#include "platform/content.h"

namespace lb::app {
namespace {

std::shared_ptr<const Content> 内容() {
  static std::shared_ptr<const Content> c = Content::load(Content::default_dir());
  return c;
}

struct 关卡例 {
  const char* level;
  const char* scene;
  const char* name;
  uint64_t seed = 1;  // a seed it wins on (the mech's fight is not won on every one)
};
class 试玩 : public ::testing::TestWithParam<关卡例> {};

TEST_P(试玩, WinsThroughTheInputAloneLosesWithoutCardsAndRepeatsItself) {
  const 关卡例& e = GetParam();
  EXPECT_EQ(playtest_scene(*内容(), e.level), e.scene);
  PlaytestRun a = playtest_run(内容(), e.scene, e.level, e.seed);
  ASSERT_EQ(a.outcome, "victory");
  EXPECT_FALSE(a.script.steps.empty());

  // Its input alone, played back, ends the same way on the same frame.
  const std::string file = ::testing::TempDir() + std::string("playtest_") + e.name + ".json";
  {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string text = script_text(a.script, "");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  SimOptions so;
  so.content = 内容();
  so.script = file;
  so.seed = e.seed;
  SimResult r = run_sim(so);
  EXPECT_EQ(r.outcome, "victory");
  EXPECT_EQ(r.frames, a.frames);

  PlaytestRun b = playtest_run(内容(), e.scene, e.level, e.seed);
  EXPECT_EQ(b.frames, a.frames);
  EXPECT_EQ(script_text(b.script, ""), script_text(a.script, ""));

  EXPECT_EQ(playtest_run(内容(), e.scene, e.level, e.seed, false).outcome, "defeat");
}

INSTANTIATE_TEST_SUITE_P(Levels, 试玩,
                         ::testing::Values(关卡例{"1", "场景_关卡_前院白天", "front_yard_1"},
                                           关卡例{"无尽_一阶段1", "场景_无尽_前院白天", "endless_1"},
                                           // Tombstones at night, the pool, the mech, and the roles reversed
                                           // (the player sends the zombies with brains).
                                           关卡例{"黑夜1", "场景_关卡_前院黑夜", "front_yard_night_1"},
                                           关卡例{"后院1", "场景_关卡_后院白天", "back_yard_1"},
                                           // The backyard's last: the deep-sea giant and 100 sun.
                                           关卡例{"后院8", "场景_关卡_后院白天", "back_yard_8", 12},
                                           关卡例{"最终之战1", "场景_关卡_最终之战", "final_battle_1", 3},
                                           关卡例{"本末倒置1", "场景_关卡_郊外黑夜本末倒置", "reversed_1"}),
                         [](const ::testing::TestParamInfo<关卡例>& i) { return std::string(i.param.name); });

// A level that names its cards: the chooser offers those, and the player plays only them. By
// day a mushroom sleeps until a coffee bean wakes it, so a bar whose only shooter is one wins
// only when the player plants the bean on it.
TEST(试玩关卡卡牌, PlaysOnlyTheCardsTheLevelOffersWakingItsMushroomsByDay) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::vector<std::string> cards;
  } cases[] = {
      {"peas", {"卡槽_双重豌豆", "卡槽_向日葵", "卡槽_坚果墙"}},
      {"mushroom_by_day", {"卡槽_大喷菇", "卡槽_咖啡豆", "卡槽_向日葵"}},
  };
  for (const Case& c : cases) {
    const fs::path dir = fs::path(::testing::TempDir()) / (std::string("playtest_cards_") + c.name);
    fs::remove_all(dir);
    fs::copy(Content::default_dir(), dir, fs::copy_options::recursive);
    {
      std::ifstream in(dir / "levels" / "front_yard.json");
      Json levels = Json::parse(in);
      levels["刷怪器_1"]["卡牌"] = c.cards;
      levels["刷怪器_1"]["卡牌框数"] = 3;
      std::ofstream(dir / "levels" / "front_yard.json") << levels.dump();
    }
    auto content = Content::load(dir);
    PlaytestRun r = playtest_run(content, "场景_关卡_前院白天", "1", 1);
    EXPECT_EQ(r.outcome, "victory") << c.name;
    std::set<std::string> chosen;
    for (const ScriptStep& st : r.script.steps)
      if (st.kind == ScriptStep::Click && st.text.rfind("Canvas/选卡面板/选择卡牌框/", 0) == 0)
        chosen.insert(st.text.substr(std::string("Canvas/选卡面板/选择卡牌框/").size()));
    EXPECT_EQ(chosen, std::set<std::string>(c.cards.begin(), c.cards.end())) << c.name;
    EXPECT_EQ(playtest_run(content, "场景_关卡_前院白天", "1", 1, false).outcome, "defeat") << c.name;
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace lb::app
