// The playtest player: it wins a level as a person would, only through the input a person has
// (its run, written as a script, replays to the same end), loses the level when it plays no
// card, and plays a level and seed the same way every time.
#include <gtest/gtest.h>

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
};
class 试玩 : public ::testing::TestWithParam<关卡例> {};

TEST_P(试玩, WinsThroughTheInputAloneLosesWithoutCardsAndRepeatsItself) {
  const 关卡例& e = GetParam();
  EXPECT_EQ(playtest_scene(*内容(), e.level), e.scene);
  PlaytestRun a = playtest_run(内容(), e.scene, e.level, 1);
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
  SimResult r = run_sim(so);
  EXPECT_EQ(r.outcome, "victory");
  EXPECT_EQ(r.frames, a.frames);

  PlaytestRun b = playtest_run(内容(), e.scene, e.level, 1);
  EXPECT_EQ(b.frames, a.frames);
  EXPECT_EQ(script_text(b.script, ""), script_text(a.script, ""));

  EXPECT_EQ(playtest_run(内容(), e.scene, e.level, 1, false).outcome, "defeat");
}

INSTANTIATE_TEST_SUITE_P(Levels, 试玩,
                         ::testing::Values(关卡例{"1", "场景_关卡_前院白天", "front_yard_1"},
                                           关卡例{"无尽_一阶段1", "场景_无尽_前院白天", "endless_1"}),
                         [](const ::testing::TestParamInfo<关卡例>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace lb::app
