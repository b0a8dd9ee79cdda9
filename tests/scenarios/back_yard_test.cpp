// The backyard by day: a pool over columns 3 to 9 of rows 3 and 4, a dry deck by the
// house and a dry road, and its first level played by its demo.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/sim.h"
#include "battlefield/cards.h"
#include "platform/ui.h"
#include "battlefield/spawner.h"
#include "core/world_objects.h"
#include "scenario_fixture.h"

namespace lb {
namespace {

const char* const 后院 = "场景_关卡_后院白天";

Vec2 格子点(int c, int r) { return {-8.4f + 2.1f * static_cast<float>(c - 1), 4.5f - 2.5f * static_cast<float>(r - 1)}; }
// The ground point of a cell's units.
Vec2 地面点(int c, int r) { return 格子点(c, r) - Vec2{0, 0.5f}; }

TEST_F(整局测试, ThePoolFillsRowsThreeAndFourFromTheThirdColumnToTheFieldsEnd) {
  settings->set_string("关卡", "后院1");
  开场(后院);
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
    EXPECT_EQ(判断_水路(*w, e.p), e.水);
  }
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

app::SimResult 后院演示() {
  app::SimOptions o;
  o.content = 发行内容();
  o.script = (Content::default_dir() / "demos" / "back_yard_1.json").string();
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

}  // namespace
}  // namespace lb
