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

// Hands 检查战役 small hand-written level records and checks the report it returns, both field by
// field and as the lines 战役报告行 makes of it. The lookups the check needs (a unit's armature, what a
// unit brings, which card goes on which plant) come in as lambdas, so these cases need no content
// folder. The last test covers the other end, where 收集关卡所用 builds such records from the shipped
// content. The tests share no state and can run in any order.
bool 有(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(战役检查, NamesTheUnitsNoLevelBringsInCountingWhatBroughtUnitsBring) {
  const std::vector<std::string> units = {"Obj_豌豆", "Obj_向日葵", "Obj_双发", "Obj_僵尸", "Obj_鬼", "Obj_幽灵", "Obj_墓碑", "Obj_巨人"};
  // A chain of two steps: a placed Obj_墓碑 counts Obj_鬼, which in turn counts Obj_幽灵. A check that
  // followed only one step would report Obj_幽灵 as unused in the second case.
  const std::map<std::string, std::vector<std::string>> brings = {{"Obj_鬼", {"Obj_幽灵"}}, {"Obj_墓碑", {"Obj_鬼"}}};
  auto 所带 = [&](const std::string& u) {
    auto it = brings.find(u);
    return it == brings.end() ? std::vector<std::string>{} : it->second;
  };
  // Drops the four bytes of "Obj_", so Obj_僵尸 becomes 骨骼_僵尸; a name shorter than four bytes would
  // make substr throw.
  auto 骨骼 = [](const std::string& u) { return "骨骼_" + u.substr(4); };
  struct Case {
    const char* what;
    // The braces fill a level in the order of its fields: id, scene, card units, sent units,
    // placed units, preview armatures.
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
    // Order counts as well: the unused units come in the order of the units list, here Obj_双发
    // before Obj_巨人.
    EXPECT_EQ(r.未用单位, c.unused) << c.what;
    // Each level here that sends Obj_僵尸 also shows 骨骼_僵尸. The ghosts that a tombstone brings or a
    // card offers are not asked of the preview.
    EXPECT_TRUE(r.预览.empty()) << c.what;
  }
  EXPECT_TRUE(检查战役(units, cases[2].levels, 骨骼, 所带).完整());
  EXPECT_FALSE(检查战役(units, cases[1].levels, 骨骼, 所带).完整());
  const std::vector<std::string> lines = 战役报告行(检查战役(units, cases[1].levels, 骨骼, 所带));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "units no level offers, sends or places (2): Obj_双发, Obj_巨人");
}

TEST(战役检查, APreviewMustShowEveryZombieItsLevelSendsAndNoOther) {
  // An empty name stands for a unit with no armature, which the check must pass over rather than
  // report as lacking.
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
    // With no units listed none can be unused, so the report has only the preview to speak of.
    const 战役报告 r = 检查战役({}, {{"7", "s", {}, c.sent, {}, c.preview}}, 骨骼, 无);
    if (c.lacks.empty() && c.extra.empty()) {
      // A level whose preview matches gets no entry at all, rather than one with two empty lists,
      // so there is no element 0 to read.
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

// An upgrade card waits for a level of the campaign before it that offered a plant it goes on:
// the campaign runs through the battlefields in the level select's order and each battlefield's
// levels by number; the challenges and the reversed field stand apart.
TEST(战役检查, AnUpgradeCardComesOnlyAfterAnEarlierLevelOfferedItsBase) {
  const std::vector<std::string> units = {"Obj_双发", "Obj_机枪", "Obj_向日葵", "Obj_双子", "Obj_闪耀根"};
  // The gatling goes on the double pea, the twin on the sunflower; the shining root on nothing.
  auto 可升级 = [](const std::string& k, const std::string& b) {
    return (k == "Obj_机枪" && b == "Obj_双发") || (k == "Obj_双子" && b == "Obj_向日葵");
  };
  auto 骨骼 = [](const std::string&) { return std::string(); };
  auto 无 = [](const std::string&) { return std::vector<std::string>{}; };
  const std::string 前院 = "场景_关卡_前院白天", 黑夜 = "场景_关卡_前院黑夜", 后院 = "场景_关卡_后院白天",
                    挑战 = "场景_挑战_黄金时间";
  auto L = [](std::string id, std::string scene, std::vector<std::string> cards, std::vector<std::string> purple = {}) {
    关卡所用 l;
    l.关卡 = std::move(id);
    l.场景 = std::move(scene);
    l.卡牌单位 = std::move(cards);
    l.紫卡单位 = std::move(purple);
    // A purple card is an offered card too, so it stands in both lists.
    for (auto& p : l.紫卡单位) l.卡牌单位.push_back(p);
    return l;
  };
  struct Case {
    const char* what;
    // In the night row the order must come out as 3, 黑夜1, 后院1, whatever the list says: Obj_向日葵 is
    // first offered in 黑夜1, so Obj_双子 is too early in 3 but in time in 后院1.
    std::vector<关卡所用> levels;
    std::vector<std::pair<std::string, std::string>> early;  // (level, card)
  } cases[] = {
      {"base in the level before", {L("1", 前院, {"Obj_双发"}), L("2", 前院, {"Obj_双发"}, {"Obj_机枪"})}, {}},
      {"base and upgrade first offered together", {L("1", 前院, {"Obj_双发"}, {"Obj_机枪"})}, {{"1", "Obj_机枪"}}},
      {"levels by number, not by the file's order",
       {L("10", 前院, {}, {"Obj_机枪"}), L("9", 前院, {"Obj_双发"})},
       {}},
      {"level 10 comes after level 9, not before level 2",
       {L("2", 前院, {}, {"Obj_机枪"}), L("10", 前院, {"Obj_双发"})},
       {{"2", "Obj_机枪"}}},
      {"the night comes after the front yard by day",
       {L("黑夜1", 黑夜, {"Obj_向日葵"}), L("3", 前院, {}, {"Obj_双子"}), L("后院1", 后院, {}, {"Obj_双子"})},
       {{"3", "Obj_双子"}}},
      {"a challenge's cards count for no campaign level, and it is not checked itself",
       {L("黄金时间1", 挑战, {"Obj_双发"}, {"Obj_双子"}), L("1", 前院, {}, {"Obj_机枪"})},
       {{"1", "Obj_机枪"}}},
      {"each base only for its own upgrades", {L("1", 前院, {"Obj_向日葵"}), L("2", 前院, {}, {"Obj_机枪", "Obj_双子"})},
       {{"2", "Obj_机枪"}}},
      {"a purple card with a rule of its own waits for nothing", {L("1", 前院, {}, {"Obj_闪耀根"})}, {}},
  };
  for (const Case& c : cases) {
    const 战役报告 r = 检查战役(units, c.levels, 骨骼, 无, 可升级);
    std::vector<std::pair<std::string, std::string>> got;
    for (auto& u : r.升级) got.emplace_back(u.关卡, u.卡);
    EXPECT_EQ(got, c.early) << c.what;
    // A row offers at most three of the five units, so unused ones remain and the report is never
    // complete here, even where no card is early.
    EXPECT_EQ(r.完整(), c.early.empty() && r.未用单位.empty()) << c.what;
  }
  // Only the two units this row offers are listed, so no line about unused units joins the one
  // expected.
  const std::vector<std::string> lines = 战役报告行(检查战役({"Obj_双发", "Obj_机枪"}, cases[1].levels, 骨骼, 无, 可升级));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "level '1': offers the upgrade card of Obj_机枪 before an earlier level offers a plant it goes on");
}

// The shipped levels as a player finds them: the chooser's cards (camp 2's in the reversed
// field), the rosters, the boss, the placed units and the scene's own.
TEST(战役检查, ReadsEachShippedLevelAsItsBattleSetsItUp) {
  const std::vector<关卡所用> all = 收集关卡所用(Content::load(Content::default_dir()));
  // Points into all, so a result stays valid as long as that vector lives unchanged; the loop must
  // take elements by reference, or the address would be that of a copy. An id not found gives
  // nullptr, hence the ASSERT before each dereference.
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

  const 关卡所用* fifth = level("5");
  ASSERT_NE(fifth, nullptr);
  EXPECT_TRUE(有(fifth->紫卡单位, "Obj_机枪豌豆")) << "the gatling goes on the double pea";
  EXPECT_TRUE(有(fifth->紫卡单位, "Obj_魔法闪耀根")) << "the root goes where magic gathers";
  EXPECT_TRUE(有(fifth->卡牌单位, "Obj_双重豌豆"));
  EXPECT_FALSE(有(fifth->紫卡单位, "Obj_双重豌豆"));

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
