// The backyard by day: a pool over columns 3 to 9 of rows 3 and 4, a dry deck by the
// house and a dry road, and its levels played by their demos: the plants the later ones
// place from their cards (lily pads out on the pool among them), and the same game twice;
// and its levels as a campaign, each keeping the cards of the one before and no easier.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/sim.h"
#include "battlefield/cards.h"
#include "battlefield/level_data.h"
#include "platform/ui.h"
#include "battlefield/spawner.h"
#include "core/world_objects.h"
#include "case_names.h"
#include "sanitizer_sample.h"
#include "scenario_fixture.h"

namespace lb {
namespace {

const char* const 后院 = "场景_关卡_后院白天";

Vec2 格子点(int c, int r) { return {-8.4f + 2.1f * static_cast<float>(c - 1), 4.5f - 2.5f * static_cast<float>(r - 1)}; }
// The ground point of a cell's units.
Vec2 地面点(int c, int r) { return 格子点(c, r) - Vec2{0, 0.5f}; }

// Water exactly where the backyard's pool lies: not on the deck, the road or the lawn.
void 检查泳池(World& w) {
  struct 点 {
    const char* 何处;
    Vec2 p;
    bool 水;
  } 表[] = {
      {"deck of row 3", 地面点(2, 3), false},      {"deck of row 4", 地面点(1, 4), false},
      {"pool at column 3", 地面点(3, 3), true},    {"pool at column 9", 地面点(9, 4), true},
      {"the road of row 3", {11.5f, -1.0f}, false}, {"lawn of row 2", 地面点(5, 2), false},
      {"lawn of row 5", 地面点(5, 5), false},       {"a swimmer's top in row 4", 地面点(6, 4) + Vec2{0, 1.8f}, true},
  };
  for (const 点& e : 表) {
    SCOPED_TRACE(e.何处);
    EXPECT_EQ(判断_水路(w, e.p), e.水);
  }
}

TEST_F(整局测试, ThePoolFillsRowsThreeAndFourFromTheThirdColumnToTheFieldsEnd) {
  settings->set_string("关卡", "后院1");
  开场(后院);
  检查泳池(*w);
}

// The sandbox's backyard has the level's pool, so a swimmer climbs out on the road.
TEST_F(整局测试, TheBackyardSandboxHasTheLevelsPool) {
  开场("场景_沙盒_后院");
  检查泳池(*w);
}

// The level's two cards: a land plant grows on the deck, and on the pool only on a lily
// pad, which itself takes only the water.
TEST_F(整局测试, OnThePoolALandPlantGrowsOnlyOnALilyPad) {
  settings->set_string("关卡", "后院1");
  开场(后院);
  点击("Canvas/选卡面板/选择卡牌框/卡槽_豌豆射手");
  点击("Canvas/选卡面板/选择卡牌框/卡槽_睡莲");
  点击("Canvas/选卡面板/开始按钮");
  运行秒(2);
  ui()->资源_阳光 = 1000;
  ASSERT_EQ(ui()->UI_卡牌框集.size(), 2u);
  Data_卡槽* 豌豆 = ui()->UI_卡牌框集[0].get();
  Data_卡槽* 睡莲 = ui()->UI_卡牌框集[1].get();
  ASSERT_EQ(豌豆->卡标签(), "豌豆射手");
  ASSERT_EQ(睡莲->卡标签(), "睡莲");
  auto 选 = [&](Data_卡槽* k) {
    ASSERT_TRUE(运行直到([&] { return k->已充能(); }, 20));
    if (!k->选中) {
      w->ui().click(*w, *k->object().get<Widget>());
      w->run_frames(3);
    }
    ASSERT_TRUE(k->选中);
  };
  auto 数 = [&](const char* tag) { return 单位(tag).size(); };
  选(豌豆);
  点世界(格子点(4, 3));
  // Refused: nothing grows, nothing is paid, and the card stays in hand.
  EXPECT_EQ(数("豌豆射手"), 0u);
  EXPECT_EQ(ui()->资源_阳光, 1000);
  EXPECT_TRUE(ui()->全局_当前选择卡槽);
  点世界(格子点(2, 3));
  ASSERT_EQ(数("豌豆射手"), 1u);
  EXPECT_FALSE(单位("豌豆射手")[0]->判断_在水中);
  选(睡莲);
  点世界(格子点(2, 4));
  EXPECT_EQ(数("睡莲"), 0u) << "a lily pad takes no deck";
  点世界(格子点(4, 4));
  ASSERT_EQ(数("睡莲"), 1u);
  选(豌豆);
  点世界(格子点(4, 4));
  ASSERT_EQ(数("豌豆射手"), 2u);
  Data_单位主属性* 上 = nullptr;
  for (Data_单位主属性* d : 单位("豌豆射手"))
    if (d->判断_行 == 4) 上 = d;
  ASSERT_TRUE(上);
  运行秒(1);
  EXPECT_TRUE(上->判断_在水中);
  EXPECT_FALSE(上->object().destroy_pending()) << "carried, it stands on the water";
  EXPECT_FLOAT_EQ(上->判断_高度, 单位("睡莲")[0]->判断_身高);
  EXPECT_EQ(单位("睡莲")[0]->状态机_状态, "cz");
}

// A peashooter on a lily pad out on the pool shoots a swimmer coming down its row, and
// sinks when its pad is gone.
TEST_F(整局测试, APeashooterOnALilyPadShootsASwimmerAndSinksWithItsPad) {
  settings->set_string("关卡", "后院1");
  开场(后院);
  点击("Canvas/选卡面板/选择卡牌框/卡槽_睡莲");
  点击("Canvas/选卡面板/选择卡牌框/卡槽_豌豆射手");
  点击("Canvas/选卡面板/开始按钮");
  运行秒(2);
  ui()->资源_阳光 = 1000;
  for (int k : {0, 1}) {
    Data_卡槽* 卡 = ui()->UI_卡牌框集[static_cast<size_t>(k)].get();
    ASSERT_TRUE(运行直到([&] { return 卡->已充能(); }, 20));
    w->ui().click(*w, *卡->object().get<Widget>());
    w->run_frames(3);
    点世界(格子点(4, 4));
  }
  ASSERT_EQ(单位("睡莲").size(), 1u);
  ASSERT_EQ(单位("豌豆射手").size(), 1u);
  Ref<Data_单位主属性> 垫(单位("睡莲")[0]), 豌豆(单位("豌豆射手")[0]);
  Object* zo = w->instantiate("Obj_救生圈普通僵尸", Vec3(11, 地面点(9, 4).y, 0));
  ASSERT_TRUE(zo);
  Ref<Data_单位主属性> z(zo->get<Data_单位主属性>());
  const float 满 = z->生命值_当前值;
  float 游时生命 = 满;
  运行直到([&] {
    if (z && z->判断_在水中) 游时生命 = z->生命值_当前值;
    return !z || z->transform().position().x < 地面点(4, 4).x + 1;
  }, 40);
  EXPECT_LT(游时生命, 满 - 100) << "hit while it swam";
  ASSERT_TRUE(豌豆);
  垫->生命值_当前值 = 0;
  运行秒(0.2f);
  EXPECT_FALSE(垫);
  EXPECT_FALSE(豌豆) << "in the water without its pad, it sank";
}

// The demo's waves send the swimmers and the fish through the pool; the deck's
// shooters see them off.
TEST_F(整局测试, TheDemoSendsTheSwimmersAndTheFishThroughThePoolAndWins) {
  剧本 demo((Content::default_dir() / "demos" / "back_yard_1.json").string());
  settings->set_string("关卡", demo.script().level);
  开场(后院, 1, false);
  std::set<std::string> 游过;
  auto sp = [&] { return w->find_component<Data_刷怪器>(); };
  const bool won = demo.直到(*w, [&] {
    for (const char* tag : {"救生圈普通僵尸", "救生圈塑料盆僵尸", "电鱼僵尸"})
      for (Data_单位主属性* d : 单位(tag)) {
        if (d->状态机_状态 == "walk_xs" && d->判断_在水中) 游过.insert(tag);
        EXPECT_TRUE(d->判断_行 == 0 || d->判断_行 == 3 || d->判断_行 == 4) << tag;
      }
    return sp() && sp()->已胜利();
  }, demo.script().frames);
  EXPECT_TRUE(won);
  EXPECT_EQ(游过, (std::set<std::string>{"救生圈普通僵尸", "救生圈塑料盆僵尸", "电鱼僵尸"}));
}

app::SimResult 后院演示(const char* 演示 = "back_yard_1.json") {
  app::SimOptions o;
  o.content = 发行内容();
  o.script = (Content::default_dir() / "demos" / 演示).string();
  o.seed = 1;
  return app::run_sim(o);
}

TEST(后院演示, TheDemoWinsTheFirstBackyardLevelAndReplaysToTheSameState) {
  app::SimResult a = 后院演示(), b = 后院演示();
  EXPECT_EQ(a.scene, 后院);
  EXPECT_EQ(a.outcome, "victory");
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.frames, b.frames);
}

// The plants that came last to the game, by their units' tags.
const std::set<std::string> 新植物 = {
    "美人樱", "蝴蝶兰", "天使棉", "小弟芽", "咖啡豆", "全息花圈", "鲜血花圈", "豌豆田", "魔法书叶", "火炬树桩",
    "睡莲", "国王菇", "小种子", "迅猛萝幼苗", "迅猛萝猎手", "骑士向日葵", "胡萝卜角龙", "野虎草", "美须藤",
    "霸王蕉", "贪食茄巨兽", "贪食茄贡品", "玉米狗"};

struct 后院关卡 {
  const char* 演示;
  size_t 新植物数;  // the fewest new plants, besides the lily pad, it places from cards
};
const std::vector<后院关卡> 关卡表 = {{"back_yard_2.json", 6}, {"back_yard_3.json", 5}, {"back_yard_4.json", 4},
                                    {"back_yard_5.json", 3}, {"back_yard_6.json", 3}, {"back_yard_7.json", 3},
                                    {"back_yard_8.json", 3}};
std::string 演示名(const ::testing::TestParamInfo<后院关卡>& info) { return 用例名(info.param.演示); }

std::string 演示文件(const char* name) { return (Content::default_dir() / "demos" / name).string(); }

// ---- the later levels ----

// A card whose recharge starts again has just placed its unit; a lily pad counts where it
// floats on the pool (its row, from the top, once it has joined one).
// One case per demo, so they play side by side.
class 后院整局 : public 整局测试, public ::testing::WithParamInterface<后院关卡> {};

TEST_P(后院整局, PlantsLilyPadsOnBothPoolRowsAndTheNewPlantsFromItsCards) {
  const 后院关卡& e = GetParam();
  剧本 demo(演示文件(e.演示));
  settings->set_string("关卡", demo.script().level);
  开场(后院, 1, false);
  std::map<const Data_卡槽*, float> 充能;
  std::set<std::string> 种下;
  std::set<int> 睡莲行;
  auto sp = [&] { return w->find_component<Data_刷怪器>(); };
  const bool won = demo.直到(*w, [&] {
    if (Mannger_UI管理器* m = ui()) {
      for (auto& r : m->UI_卡牌框集) {
        const Data_卡槽* c = r.get();
        if (!c) continue;
        auto it = 充能.find(c);
        if (it != 充能.end() && c->冷却_当前值 < it->second) 种下.insert(c->卡标签());
        充能[c] = c->冷却_当前值;
      }
    }
    for (Data_单位主属性* d : 单位("睡莲"))
      if (d->判断_行 != 0 && 判断_水路(*w, d->transform().position().xy())) 睡莲行.insert(d->判断_行);
    return sp() && sp()->已胜利();
  }, demo.script().frames);
  EXPECT_TRUE(won);
  EXPECT_EQ(睡莲行, (std::set<int>{3, 4})) << "lily pads float on both pool rows";
  EXPECT_TRUE(种下.count("睡莲"));
  std::set<std::string> 新;
  for (const std::string& t : 种下)
    if (t != "睡莲" && 新植物.count(t)) 新.insert(t);
  std::string 名单;
  for (const std::string& t : 新) 名单 += t + " ";
  EXPECT_GE(新.size(), e.新植物数) << 名单;
}

INSTANTIATE_TEST_SUITE_P(后院演示, 后院整局, ::testing::ValuesIn(关卡表), 演示名);

class 后院重放 : public ::testing::TestWithParam<后院关卡> {};

TEST_P(后院重放, ReplaysToTheSameState) {
  const 后院关卡& e = GetParam();
  const app::SimResult a = 后院演示(e.演示), b = 后院演示(e.演示);
  EXPECT_EQ(a.scene, 后院);
  EXPECT_EQ(a.outcome, "victory");
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.frames, b.frames);
}

// Each demo twice: every one in the release build, one in three under the sanitizers.
INSTANTIATE_TEST_SUITE_P(后院演示, 后院重放, ::testing::ValuesIn(消毒器抽样(关卡表, 3)), 演示名);

// ---- the backyard's levels as a campaign ----

std::vector<std::string> 卡牌表(const Json& 关卡) {
  std::vector<std::string> out;
  if (关卡.contains("卡牌")) {
    for (const Json& c : 关卡["卡牌"]) out.push_back(c.get<std::string>());
  }
  return out;
}

// The units a level's waves send, by template, to one group of spawn points
// ("" the lawn's rows, "二路" the pool's).
std::set<std::string> 所派(const Json& 关卡, const std::string& 组) {
  std::set<std::string> out;
  for (int i = 1; i <= 18; ++i) {
    const std::string 敌人 = 组 + "敌人" + std::to_string(i), 数量 = 组 + "数量" + std::to_string(i);
    if (!关卡.contains(敌人) || !关卡.contains(数量)) continue;
    for (const Json& n : 关卡[数量])
      if (n.get<int>() > 0) out.insert(关卡[敌人].get<std::string>());
  }
  return out;
}

// A level keeps the cards of the one before it, in the same order, and brings in new ones;
// it is no easier than the one before: no fewer waves, no more starting sun (the scene's
// 150 where a level leaves it out) and, from the third level on, no more card frames (the
// second is where the bar opens up). The pool's plants and the deep-sea giant, which only
// the later levels bring, are offered and sent, the giant on the pool's rows alone.
TEST(后院关卡表, EachLevelKeepsTheCardsBeforeItAndGrowsHarderBringingInThePoolsUnits) {
  auto c = 发行内容();
  std::vector<const Json*> 关卡;
  for (int n = 1; const Json* j = c->find_level(std::string(前缀_刷怪器) + "后院" + std::to_string(n)); ++n)
    关卡.push_back(j);
  ASSERT_GE(关卡.size(), 8u);
  auto 值 = [](const Json& j, const char* k, int 缺省) { return j.contains(k) ? j[k].get<int>() : 缺省; };
  std::set<std::string> 卡牌, 泳池, 草地;
  for (size_t i = 0; i < 关卡.size(); ++i) {
    SCOPED_TRACE("后院" + std::to_string(i + 1));
    const std::vector<std::string> 本关 = 卡牌表(*关卡[i]);
    ASSERT_FALSE(本关.empty()) << "every backyard level names its cards";
    卡牌.insert(本关.begin(), 本关.end());
    for (const std::string& t : 所派(*关卡[i], "二路")) 泳池.insert(t);
    for (const std::string& t : 所派(*关卡[i], "")) 草地.insert(t);
    if (i == 0) continue;
    const Json& 前 = *关卡[i - 1];
    const std::vector<std::string> 前关 = 卡牌表(前);
    ASSERT_GT(本关.size(), 前关.size());
    EXPECT_TRUE(std::equal(前关.begin(), 前关.end(), 本关.begin())) << "the earlier level's cards come first, in order";
    EXPECT_GE(值(*关卡[i], "最大波数", 0), 值(前, "最大波数", 0));
    if (i >= 2) {
      EXPECT_LE(值(*关卡[i], "卡牌框数", 0), 值(前, "卡牌框数", 0));
    }
    EXPECT_LE(值(*关卡[i], "初始阳光", 150), 值(前, "初始阳光", 150));
  }
  EXPECT_GT(值(*关卡.back(), "最大波数", 0), 值(*关卡[3], "最大波数", 0));
  EXPECT_LT(值(*关卡.back(), "卡牌框数", 0), 值(*关卡[3], "卡牌框数", 0));
  for (const char* 植物 : {"小蛙", "全息花圈", "鲜血花圈", "小种子", "贪食茄贡品", "美人樱", "蝴蝶兰", "小弟芽"})
    EXPECT_TRUE(卡牌.count(std::string("卡槽_") + 植物)) << 植物;
  EXPECT_TRUE(泳池.count("Obj_深海巨尸"));
  EXPECT_FALSE(草地.count("Obj_深海巨尸")) << "the giant swims: it is sent to the pool's rows";
}

}  // namespace
}  // namespace lb
