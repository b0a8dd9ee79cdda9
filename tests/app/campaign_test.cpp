// What the levels bring in: a unit counts once a level offers, sends or stands it, or a unit
// so brought brings it itself; a preview must show every zombie its level sends and nothing
// else. Read from the levels as a player finds them before the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/campaign.h"
#include "platform/content.h"

namespace lb::app {
namespace {

bool 有(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(战役检查, NamesTheUnitsNoLevelBringsInCountingWhatBroughtUnitsBring) {
  const std::vector<std::string> units = {"Obj_豌豆", "Obj_向日葵", "Obj_双发", "Obj_僵尸", "Obj_鬼", "Obj_幽灵", "Obj_墓碑", "Obj_巨人"};
  const std::map<std::string, std::vector<std::string>> brings = {{"Obj_鬼", {"Obj_幽灵"}}, {"Obj_墓碑", {"Obj_鬼"}}};
  auto 所带 = [&](const std::string& u) {
    auto it = brings.find(u);
    return it == brings.end() ? std::vector<std::string>{} : it->second;
  };
  auto 骨骼 = [](const std::string& u) { return "骨骼_" + u.substr(4); };
  struct Case {
    const char* what;
    std::vector<关卡所用> levels;
    std::vector<std::string> unused;
  } cases[] = {
      {"no level", {}, units},
      {"a card, a roster, a placed tombstone bringing a ghost bringing its own",
       {{"1", "s", {"Obj_豌豆", "Obj_向日葵"}, {"Obj_僵尸"}, {"Obj_墓碑"}, {"骨骼_僵尸"}}},
       {"Obj_双发", "Obj_巨人"}},
      {"spread over levels, the reversed one offering zombies",
       {{"1", "s", {"Obj_豌豆"}, {"Obj_僵尸"}, {}, {"骨骼_僵尸"}},
        {"2", "s", {"Obj_巨人", "Obj_鬼"}, {}, {"Obj_双发", "Obj_向日葵", "Obj_墓碑"}, {}}},
       {}},
  };
  for (const Case& c : cases) {
    const 战役报告 r = 检查战役(units, c.levels, 骨骼, 所带);
    EXPECT_EQ(r.未用单位, c.unused) << c.what;
    EXPECT_TRUE(r.预览.empty()) << c.what;
  }
  EXPECT_TRUE(检查战役(units, cases[2].levels, 骨骼, 所带).完整());
  EXPECT_FALSE(检查战役(units, cases[1].levels, 骨骼, 所带).完整());
  const std::vector<std::string> lines = 战役报告行(检查战役(units, cases[1].levels, 骨骼, 所带));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "units no level offers, sends or places (2): Obj_双发, Obj_巨人");
}

TEST(战役检查, APreviewMustShowEveryZombieItsLevelSendsAndNoOther) {
  auto 骨骼 = [](const std::string& u) { return u == "Obj_无形" ? std::string() : "骨骼_" + u.substr(4); };
  auto 无 = [](const std::string&) { return std::vector<std::string>{}; };
  struct Case {
    const char* what;
    std::vector<std::string> sent, preview;
    std::vector<std::string> lacks, extra;
  } cases[] = {
      {"all shown", {"Obj_僵尸", "Obj_鬼"}, {"骨骼_鬼", "骨骼_僵尸"}, {}, {}},
      {"one missing", {"Obj_僵尸", "Obj_鬼"}, {"骨骼_僵尸"}, {"Obj_鬼"}, {}},
      {"one it never sends", {"Obj_僵尸"}, {"骨骼_僵尸", "骨骼_鬼"}, {}, {"骨骼_鬼"}},
      {"both", {"Obj_鬼"}, {"骨骼_僵尸"}, {"Obj_鬼"}, {"骨骼_僵尸"}},
      {"a sent unit with no armature needs no figure", {"Obj_无形", "Obj_鬼"}, {"骨骼_鬼"}, {}, {}},
      {"nothing sent, nothing shown", {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    const 战役报告 r = 检查战役({}, {{"7", "s", {}, c.sent, {}, c.preview}}, 骨骼, 无);
    if (c.lacks.empty() && c.extra.empty()) {
      EXPECT_TRUE(r.预览.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(r.预览.size(), 1u) << c.what;
    EXPECT_EQ(r.预览[0].关卡, "7");
    EXPECT_EQ(r.预览[0].未显示, c.lacks) << c.what;
    EXPECT_EQ(r.预览[0].多显示, c.extra) << c.what;
  }
  const std::vector<std::string> lines = 战役报告行(检查战役({}, {{"7", "s", {}, {"Obj_鬼"}, {}, {"骨骼_僵尸"}}}, 骨骼, 无));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "level '7': its preview lacks Obj_鬼; shows 骨骼_僵尸, which it does not send");
}

// The shipped levels as a player finds them: the chooser's cards (camp 2's in the reversed
// field), the rosters, the boss, the placed units and the scene's own.
TEST(战役检查, ReadsEachShippedLevelAsItsBattleSetsItUp) {
  const std::vector<关卡所用> all = 收集关卡所用(Content::load(Content::default_dir()));
  auto level = [&](const std::string& id) -> const 关卡所用* {
    for (auto& l : all)
      if (l.关卡 == id) return &l;
    return nullptr;
  };
  const 关卡所用* day = level("1");
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->场景, "场景_关卡_前院白天");
  EXPECT_TRUE(有(day->卡牌单位, "Obj_豌豆射手"));
  EXPECT_TRUE(有(day->派出单位, "Obj_普通僵尸"));
  EXPECT_FALSE(有(day->派出单位, "Obj_路障僵尸")) << "level 1 sends no cone";
  EXPECT_TRUE(有(day->预览骨骼, "骨骼_普通小鬼"));

  const 关卡所用* night = level("黑夜1");
  ASSERT_NE(night, nullptr);
  EXPECT_TRUE(有(night->放置单位, "Obj_墓碑"));

  const 关卡所用* boss = level("最终之战1");
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(有(boss->派出单位, "Obj_根除者僵尸机甲"));

  const 关卡所用* reversed = level("本末倒置1");
  ASSERT_NE(reversed, nullptr);
  EXPECT_TRUE(有(reversed->卡牌单位, "Obj_普通僵尸")) << "the player's zombie cards";
  EXPECT_TRUE(有(reversed->放置单位, "Obj_坚果墙"));
  EXPECT_TRUE(有(reversed->放置单位, "Obj_Z科技旗帜")) << "the scene's own flags";

  EXPECT_EQ(level("无尽_一阶段1"), nullptr) << "the endless stages are no campaign level";
}

}  // namespace
}  // namespace lb::app
