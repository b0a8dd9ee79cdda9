// The front yard's choosers, by day and by night, as a player meets them level after level:
// each keeps the cards of the level before and adds one to four, an upgrade card comes only once a
// level before has offered the plant it grows on, and the nights bring in mostly mushrooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/campaign.h"
#include "core/unit_record.h"
#include "platform/content.h"

namespace lb::app {
namespace {

struct 战场例 {
  const char* name;
  std::vector<std::string> 关卡;  // in the order a player plays them
  std::string 试炼关;             // a level that brings in a whole family at once
  bool 夜晚;
};

class 前院卡牌 : public ::testing::TestWithParam<战场例> {
 protected:
  static const std::vector<关卡所用>& 全部() {
    static const std::vector<关卡所用> all = 收集关卡所用(内容());
    return all;
  }
  static std::shared_ptr<const Content> 内容() {
    static std::shared_ptr<const Content> c = Content::load(Content::default_dir());
    return c;
  }
  static std::set<std::string> 卡牌(const std::string& id) {
    for (const 关卡所用& l : 全部())
      if (l.关卡 == id) return {l.卡牌单位.begin(), l.卡牌单位.end()};
    ADD_FAILURE() << "no level " << id;
    return {};
  }
};

TEST_P(前院卡牌, EachLevelKeepsTheCardsBeforeItAndBringsUpgradesAfterTheirBase) {
  const 战场例& e = GetParam();
  // The upgrades these choosers offer, each with the plant it is planted on.
  const std::vector<std::pair<std::string, std::string>> 升级 = {
      {"Obj_机枪豌豆", "Obj_双重豌豆"}, {"Obj_荆棘刺王蓟", "Obj_荆棘射手"}, {"Obj_荆棘钢地刺", "Obj_荆棘地刺"},
      {"Obj_荆棘魔地刺", "Obj_荆棘地刺"}, {"Obj_忧郁菇", "Obj_大喷菇"}};
  std::set<std::string> 见过;
  for (const std::string& id : e.关卡) {
    SCOPED_TRACE("level " + id);
    const std::set<std::string> cards = 卡牌(id);
    ASSERT_FALSE(cards.empty());
    for (const std::string& c : 见过) EXPECT_TRUE(cards.count(c)) << c << " was offered before and is gone";
    size_t 新 = 0;
    for (const std::string& c : cards) 新 += !见过.count(c);
    if (!见过.empty()) {
      EXPECT_LE(新, id == e.试炼关 ? 10u : 4u);
    }
    for (const auto& [card, base] : 升级) {
      if (cards.count(card) && !见过.count(card)) {
        EXPECT_TRUE(见过.count(base)) << card << " is offered before " << base << ", its base";
      }
    }
    见过.insert(cards.begin(), cards.end());
  }
  if (e.夜晚) {
    size_t 蘑菇 = 0;
    for (const std::string& c : 见过) {
      const Template* t = 内容()->find_template(c);
      const Data_单位主属性* r = t ? t->prototype<Data_单位主属性>() : nullptr;
      蘑菇 += r && r->种族_蘑菇;
    }
    EXPECT_GT(2 * 蘑菇, 见过.size()) << "the nights bring in mostly mushrooms";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Battlefields, 前院卡牌,
    // The fifth day is the ranged plants' trial.
    ::testing::Values(战场例{"day", {"1", "2", "3", "4", "5", "6", "7", "8"}, "5", false},
                      战场例{"night", {"黑夜1", "黑夜2", "黑夜3", "黑夜4", "黑夜5", "黑夜6", "黑夜7", "黑夜8"}, "", true}),
    [](const ::testing::TestParamInfo<战场例>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace lb::app
