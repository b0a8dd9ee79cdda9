// What the shipped values let happen: the shining root grows without a base only where more
// than four magic units stand round its cell; the dark knight's guard reaches the rows
// beside it; a giant's smash crushes the plants of the cells beside its target; the final
// battle's mech walks in from the field's edge to its stop line. Shipped templates and
// scenes only, frames of 1/60 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battlefield/cards.h"
#include "battlefield/spawner.h"
#include "case_names.h"
#include "core/unit_record.h"
#include "platform/ui.h"
#include "scenario_fixture.h"

namespace lb {
namespace {

Vec2 格子点(int c, int r) { return {-8.4f + 2.1f * static_cast<float>(c - 1), 4.5f - 2.5f * static_cast<float>(r - 1)}; }
// The ground point of a cell's units.
Vec3 地面点(int c, int r) {
  const Vec2 p = 格子点(c, r);
  return {p.x, p.y - 0.5f, 0};
}

struct 单位例 {
  const char* 名;
  const char* 模板;
};

class 闪耀根 : public 整局测试, public ::testing::WithParamInterface<单位例> {};

// Four magic plants round cell (5, 3), a peashooter beside it and a lemon too far off: the
// root's card is refused there; the fifth magic unit lets it grow, and it is paid.
TEST_P(闪耀根, GrowsWithoutABaseOnlyWhereMoreThanFourMagicUnitsStandRoundItsCell) {
  settings->set_string("关卡", "5");
  开场("场景_关卡_前院白天");
  选满({"卡槽_魔法闪耀根"});
  点击("Canvas/选卡面板/开始按钮");
  运行秒(2);
  Data_卡槽* 根 = nullptr;
  for (auto& r : ui()->UI_卡牌框集)
    if (r && r->卡标签() == "魔法闪耀根") 根 = r.get();
  ASSERT_NE(根, nullptr);
  EXPECT_TRUE(根->紫卡);
  for (auto [c, r] : {std::pair{4, 3}, {6, 3}, {5, 2}, {5, 4}}) ASSERT_TRUE(w->instantiate("Obj_魔法柠檬", 地面点(c, r)));
  ASSERT_TRUE(w->instantiate("Obj_豌豆射手", 地面点(4, 2)));
  ASSERT_TRUE(w->instantiate("Obj_魔法柠檬", 地面点(7, 3)));  // 4.2 off in x
  ASSERT_TRUE(w->instantiate("Obj_魔法柠檬", 地面点(5, 1)));  // 5 off in y
  w->run_frames(2);
  ui()->资源_阳光 = 1000;
  auto 种根 = [&] {
    ASSERT_TRUE(运行直到([&] { return 根->已充能(); }, 20));
    if (!根->选中) {
      w->ui().click(*w, *根->object().get<Widget>());
      w->run_frames(3);
    }
    ASSERT_TRUE(根->选中);
    点世界(格子点(5, 3));
  };
  种根();
  EXPECT_TRUE(单位("魔法闪耀根").empty()) << "four magic units are not enough";
  EXPECT_EQ(ui()->资源_阳光, 1000);

  const 单位例& p = GetParam();
  ASSERT_TRUE(w->instantiate(p.模板, 地面点(6, 2)));
  w->run_frames(2);
  const size_t 之前 = 单位("魔法闪耀根").size();  // the fifth may be a root itself
  种根();
  EXPECT_EQ(单位("魔法闪耀根").size(), 之前 + 1) << p.模板 << " is the fifth";
  EXPECT_EQ(ui()->资源_阳光, 1000 - 根->资源_价格);
}

// Every unit that is magic in the game's own terms counts.
INSTANTIATE_TEST_SUITE_P(
    每个魔法单位, 闪耀根,
    ::testing::Values(单位例{"MagicLemon", "Obj_魔法柠檬"}, 单位例{"MagicRose", "Obj_魔法玫瑰"},
                      单位例{"MagicLotusPod", "Obj_魔法莲蓬"}, 单位例{"MagicBookLeaf", "Obj_魔法书叶"},
                      单位例{"ShiningRoot", "Obj_魔法闪耀根"}, 单位例{"MagicSpikes", "Obj_荆棘魔地刺"},
                      单位例{"Magician", "Obj_魔术师僵尸"}, 单位例{"Supernova", "Obj_超新星僵尸"}),
    [](const ::testing::TestParamInfo<单位例>& i) { return 用例名(i.param.名); });

// The front yard's fifth level brings the magic plants in: its demo gathers five of them, grows
// the root among them and the gatlings on its double peas, and wins.
TEST_F(整局测试, TheFifthFrontYardDemoGrowsTheRootAmongMagicAndGatlingsOnDoublePeas) {
  剧本 demo((Content::default_dir() / "demos" / "front_yard_5.json").string());
  settings->set_string("关卡", demo.script().level);
  开场(demo.script().scene, 1, false);
  size_t 根 = 0, 机枪 = 0, 魔法 = 0;
  bool 机枪在双重豌豆处 = true;
  std::vector<Vec2> 双重豌豆处;
  ASSERT_TRUE(demo.直到(
      *w,
      [&] {
        for (auto* d : 阵营单位(1)) {
          const Vec2 p = d->transform().position().xy();
          if (d->标签 == "双重豌豆") 双重豌豆处.push_back(p);
          if (d->标签 == "机枪豌豆" && d->生命值_当前值 == d->生命值_上限值 && 机枪 < 单位("机枪豌豆").size()) {
            bool 有 = false;
            for (Vec2 q : 双重豌豆处) 有 |= std::abs(q.x - p.x) < 0.1f && std::abs(q.y - p.y) < 0.1f;
            机枪在双重豌豆处 &= 有;
          }
        }
        根 = std::max(根, 单位("魔法闪耀根").size());
        机枪 = std::max(机枪, 单位("机枪豌豆").size());
        size_t n = 0;
        for (auto* d : 阵营单位(1)) n += d->种族_魔法;
        魔法 = std::max(魔法, n);
        return ui() && ui()->游戏结束;
      },
      demo.script().frames));
  auto* sp = w->find_component<Data_刷怪器>();
  ASSERT_NE(sp, nullptr);
  EXPECT_TRUE(sp->已胜利());
  EXPECT_GE(根, 1u);
  EXPECT_GE(魔法, 6u) << "five magic units and the root";
  EXPECT_GE(机枪, 3u);
  EXPECT_TRUE(机枪在双重豌豆处) << "every gatling grew where a double pea stood";
}

// Off the test battlefield's mowers, so nothing but the units under test acts.
class 测试战场 : public 整局测试 {
 public:
  static float 行y(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }
  static float 列x(int c) { return -8.4f + 2.1f * static_cast<float>(c - 1); }
  void 开战场() {
    开场("场景_测试战场", 5, false);
    for (int r = 1; r <= 5; ++r)
      if (Object* m = 找("割草机_" + std::to_string(r))) w->destroy(m);
    w->step();
  }
};

// The knight guards the zombies of its own row and the rows just above and below it within
// its reach, not two rows off and not far along its own row.
TEST_F(测试战场, TheDarkKnightsGuardReachesTheRowsBesideIt) {
  开战场();
  struct 随从 {
    const char* 何处;
    const char* 模板;
    int 行;
    float x;
    bool 守护;
  } 表[] = {
      {"the row above", "Obj_普通僵尸", 2, 5.0f, true},  {"the row below", "Obj_路障僵尸", 4, 5.5f, true},
      {"an imp below", "Obj_普通小鬼", 4, 4.5f, true},    {"two rows off", "Obj_普通僵尸", 1, 5.0f, false},
      {"far along its row", "Obj_普通僵尸", 3, 9.0f, false},
  };
  ASSERT_TRUE(w->instantiate("Obj_黑暗骑士僵尸", Vec3(5.0f, 行y(3), 0)));
  std::vector<Ref<Data_单位主属性>> 单位们;
  for (const 随从& s : 表) {
    Object* o = w->instantiate(s.模板, Vec3(s.x, 行y(s.行), 0));
    ASSERT_TRUE(o) << s.模板;
    单位们.emplace_back(o->get<Data_单位主属性>());
  }
  运行秒(1.5f);
  for (size_t i = 0; i < std::size(表); ++i) {
    ASSERT_TRUE(单位们[i]) << 表[i].何处;
    EXPECT_EQ(单位们[i]->状态_黑暗骑士守护 > 0, 表[i].守护) << 表[i].何处;
  }
  ASSERT_FALSE(单位("黑暗骑士僵尸").empty());
  EXPECT_GT(单位("黑暗骑士僵尸")[0]->状态_黑暗骑士守护, 0) << "itself";
}

class 巨尸砸地 : public 测试战场, public ::testing::WithParamInterface<单位例> {};

// Peashooters in columns 4 to 6 of row 3 and one in column 6 of row 2: the giant's first
// smash crushes its target in column 6 and the plant beside it in column 5, in the same
// frame, and leaves column 4 and the other row standing.
TEST_P(巨尸砸地, TheSmashCrushesThePlantOfTheCellBesideItsTarget) {
  开战场();
  auto 种 = [&](int c, int r) {
    Object* o = w->instantiate("Obj_豌豆射手", Vec3(列x(c), 行y(r), 0));
    EXPECT_TRUE(o);
    return Ref<Data_单位主属性>(o ? o->get<Data_单位主属性>() : nullptr);
  };
  Ref<Data_单位主属性> 目标 = 种(6, 3), 旁边 = 种(5, 3), 再远 = 种(4, 3), 别行 = 种(6, 2);
  Object* go = w->instantiate(GetParam().模板, Vec3(9.5f, 行y(3), 0));
  ASSERT_TRUE(go);
  go->get<Data_单位主属性>()->生命值_上限值 = go->get<Data_单位主属性>()->生命值_当前值 = 1e6f;
  auto 倒下 = [](const Ref<Data_单位主属性>& u) { return !u || u->生命值_当前值 <= 0; };
  ASSERT_TRUE(运行直到([&] { return 倒下(目标); }, 90)) << "the giant never smashed its target";
  EXPECT_TRUE(倒下(旁边)) << "the plant beside the target";
  EXPECT_FALSE(倒下(再远)) << "two cells off";
  EXPECT_FALSE(倒下(别行)) << "another row";
}

INSTANTIATE_TEST_SUITE_P(每个巨尸, 巨尸砸地, ::testing::Values(单位例{"Giant", "Obj_普通巨尸"}, 单位例{"FootballGiant", "Obj_橄榄球巨尸"},
                                                    单位例{"DeepSeaGiant", "Obj_深海巨尸"}),
                         [](const ::testing::TestParamInfo<单位例>& i) { return 用例名(i.param.名); });

// The final battle releases its mech beyond its stop line: it walks in, stops on the line and
// fights from there.
TEST_F(整局测试, TheFinalBattlesMechWalksInToItsStopLine) {
  settings->set_string("关卡", "最终之战1");
  开场("场景_关卡_最终之战");
  选满();
  点击("Canvas/选卡面板/开始按钮");
  运行秒(3);
  auto* sp = w->find_component<Data_刷怪器>();
  ASSERT_NE(sp, nullptr);
  sp->释放Boss();
  w->step();
  ASSERT_EQ(单位("根除者僵尸机甲").size(), 1u);
  Ref<Data_单位主属性> 机甲(单位("根除者僵尸机甲")[0]);
  const float x0 = 机甲->transform().position().x;
  EXPECT_GT(x0, 12.5f) << "released inside its stop line, it would never walk";
  bool 走过 = false;
  ASSERT_TRUE(运行直到(
      [&] {
        走过 |= 机甲 && 机甲->状态机_状态 == "walk";
        return !机甲 || (走过 && 机甲->状态机_状态 != "walk");
      },
      60));
  ASSERT_TRUE(机甲);
  EXPECT_TRUE(走过);
  EXPECT_NEAR(机甲->transform().position().x, 12.5f, 0.05f);
  运行秒(5);
  ASSERT_TRUE(机甲);
  EXPECT_NEAR(机甲->transform().position().x, 12.5f, 0.05f) << "it fights from its line";
}

}  // namespace
}  // namespace lb
