// The three other ways to play, each a whole game from the main menu or its own scene,
// driven by a script the headless program plays too: an endless round trip, a versus
// game to a result and a sandbox session.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/sim.h"
#include "battlefield/cards.h"
#include "battlefield/endless.h"
#include "battlefield/spawner.h"
#include "scenario_fixture.h"

namespace lb {
namespace {

app::SimResult 模拟(const std::string& script) {
  app::SimOptions o;
  o.content = 发行内容();
  o.script = 剧本文件(script);
  o.seed = 1;
  return app::run_sim(o);
}

// ---- endless ----

TEST_F(整局测试, AnEndlessRoundTripCarriesTheBoardIntoTheNextStage) {
  剧本 s(剧本文件("endless.json"));
  开场(s.script().scene, 1, false);

  s.到(*w, 20);
  ASSERT_EQ(w->scene_name(), 无尽场景);
  EXPECT_EQ(settings->get_int(无尽键::当前波数), 1);
  EXPECT_EQ(settings->get_string(无尽键::关卡), "无尽_一阶段1");
  EXPECT_EQ(找("Canvas/无尽波数")->get<Text>()->text, "第 1 波");
  EXPECT_TRUE(阵营单位(1).empty()) << "a new game brings nothing back";

  // The chooser cards taken at the start, by their places in the chooser.
  std::vector<int> 选中位置;
  ASSERT_TRUE(s.直到(*w, [&] { return ui()->开始战斗; }, 600));
  {
    const auto& kids = ui()->UI_选择卡牌框->children();
    for (size_t i = 0; i < kids.size(); ++i)
      if (auto* c = kids[i]->get<Data_卡槽>(); c && c->选中) 选中位置.push_back(static_cast<int>(i));
  }
  ASSERT_EQ(选中位置.size(), ui()->UI_卡牌框集.size()) << "the bar is full";
  s.到(*w, 900);
  ASSERT_FALSE(阵营单位(1).empty());
  const int 余额 = ui()->资源_阳光;

  // The stage is won when its last wave would begin.
  ASSERT_TRUE(s.直到(*w, [&] { return ui()->游戏结束; }, s.script().frames)) << "frame " << s.帧();
  auto* sp = w->find_component<Data_刷怪器>();
  ASSERT_NE(sp, nullptr);
  EXPECT_TRUE(sp->已胜利());
  EXPECT_EQ(sp->波数, sp->最大波数);
  EXPECT_TRUE(显示中("Canvas/胜利面板_无尽"));
  EXPECT_EQ(settings->get_int(无尽键::存档), 1);
  EXPECT_EQ(settings->get_int(无尽键::当前波数), 2);
  EXPECT_EQ(settings->get_int(无尽键::存档波数), 2);
  EXPECT_EQ(settings->get_int(无尽键::最大波数), 2);
  EXPECT_EQ(settings->get_int(无尽键::阳光), ui()->资源_阳光);
  EXPECT_NE(ui()->资源_阳光, 余额);
  // The chosen cards are saved by their places in the chooser, in its order; the other slots are free.
  for (int k = 0; k < 无尽键::卡槽数; ++k)
    EXPECT_EQ(settings->get_int(无尽键::卡槽(k + 1), -2), k < static_cast<int>(选中位置.size()) ? 选中位置[k] : -1)
        << "slot " << k + 1;
  // Every unit standing at the victory, of both camps, with its place and HP.
  auto 局面 = [&] {
    std::vector<std::tuple<std::string, float, float, float>> out;
    for (int camp : {1, 2})
      for (auto* d : 阵营单位(camp))
        out.emplace_back(d->标签, d->transform().position().x, d->transform().position().y, d->生命值_当前值);
    std::sort(out.begin(), out.end());
    return out;
  };
  const auto 胜利时 = 局面();
  ASSERT_GE(阵营单位(1).size(), 2u);

  s.到(*w, s.script().frames);
  ASSERT_EQ(w->scene_name(), 无尽场景);
  EXPECT_EQ(settings->get_string(无尽键::关卡), "无尽_二阶段1");
  EXPECT_EQ(找("Canvas/无尽波数")->get<Text>()->text, "第 2 波");
  EXPECT_EQ(ui()->资源_阳光, settings->get_int(无尽键::阳光));
  EXPECT_EQ(局面(), 胜利时) << "the saved board is set up again";
  // The card chosen at the last start is chosen again; the counter scales the stage.
  Data_卡槽* 卡 = ui()->UI_卡牌框集.at(0).get();
  EXPECT_EQ(卡->卡标签(), "豌豆射手");
  sp = w->find_component<Data_刷怪器>();
  EXPECT_EQ(sp->数量1, (std::vector<int>{1, 2, 0})) << "counts × 1.2, truncated";
}

TEST(整局剧本, TheEndlessRoundTripReplaysToTheSameState) {
  app::SimResult a = 模拟("endless.json"), b = 模拟("endless.json");
  EXPECT_EQ(a.scene, 无尽场景);
  EXPECT_EQ(a.hash, b.hash);
}

// `sim -v` tells each stage of an endless run as it begins, with its waves and its end.
TEST(整局剧本, AVerboseRunReportsEveryEndlessStage) {
  app::SimOptions o;
  o.content = 发行内容();
  o.script = 剧本文件("endless.json");
  o.verbose = true;
  ::testing::internal::CaptureStdout();
  app::run_sim(o);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const size_t 第一关 = out.find("无尽 第1波 无尽_一阶段1"), 胜利 = out.find("胜利"),
               第二关 = out.find("无尽 第2波 无尽_二阶段1");
  ASSERT_NE(第一关, std::string::npos) << out;
  ASSERT_NE(胜利, std::string::npos) << out;
  ASSERT_NE(第二关, std::string::npos) << out;
  EXPECT_LT(第一关, 胜利);
  EXPECT_LT(胜利, 第二关);
}

// ---- versus ----

TEST_F(整局测试, AVersusGameIsPlayedOnTheKeyboardToTheFlagsOfOneCamp) {
  剧本 s(剧本文件("versus.json"));
  开场(s.script().scene, 1, false);
  const std::string 准备1 = "Canvas/选卡面板1/准备按钮/文字";

  s.到(*w, 56);
  EXPECT_EQ(找(准备1)->get<Text>()->text, "取 消 准 备");
  EXPECT_TRUE(ui()->阵营1已准备);
  EXPECT_FALSE(ui()->开始战斗);
  EXPECT_EQ(速度(), 0);

  s.到(*w, 66);
  EXPECT_TRUE(ui()->开始战斗);
  EXPECT_EQ(速度(), 1);
  EXPECT_FALSE(ui()->阵营1已准备 || ui()->阵营2已准备);
  EXPECT_FALSE(显示中("Canvas/选卡面板1") || 显示中("Canvas/选卡面板2"));
  EXPECT_TRUE(显示中("Canvas/卡槽光标1") && 显示中("Canvas/卡槽光标2"));
  EXPECT_TRUE(显示中("Canvas/分数框") && 显示中("Canvas/阵营2分数框"));
  EXPECT_TRUE(ui()->阵营1大锅 && ui()->阵营1Z科技保险公司 && ui()->阵营1准备充分);
  EXPECT_TRUE(ui()->阵营2大锅 && ui()->阵营2Z科技保险公司);
  EXPECT_FALSE(ui()->阵营2准备充分);

  s.到(*w, 205);
  auto 豌豆 = 单位("豌豆射手");
  ASSERT_EQ(豌豆.size(), 1u);
  EXPECT_EQ(豌豆[0]->判断_阵营, 1);
  EXPECT_NEAR(豌豆[0]->transform().position().x, -6.3f, 1e-4f);
  EXPECT_NEAR(豌豆[0]->transform().position().y, -1.0f, 1e-4f);
  auto 僵尸 = 单位("普通僵尸");
  ASSERT_EQ(僵尸.size(), 1u);
  EXPECT_EQ(僵尸[0]->判断_阵营, 2);
  EXPECT_EQ(僵尸[0]->判断_前进方向, -1);
  EXPECT_NEAR(僵尸[0]->transform().position().x, 6.3f, 0.1f);
  EXPECT_FALSE(显示中("Canvas/暂停菜单")) << "Space placed, it did not pause";
  EXPECT_FALSE(ui()->全局_当前选择卡槽 || ui()->全局_当前选择卡槽2);
  EXPECT_EQ(ui()->资源_阳光2, 150 - 50);

  s.到(*w, s.script().frames);
  EXPECT_EQ(单位("豌豆射手").size(), 3u);
  EXPECT_TRUE(单位("普通僵尸").empty());
  EXPECT_EQ(ui()->阵营2分数, 3);
  EXPECT_EQ(ui()->分数, 0);
  EXPECT_TRUE(ui()->游戏结束);
  EXPECT_EQ(速度(), 0);
  EXPECT_TRUE(显示中("Canvas/阵营1胜利"));
  EXPECT_FALSE(显示中("Canvas/阵营2胜利"));
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FALSE(显示中("Canvas/阵营2分数框/分数" + std::to_string(i)));
    EXPECT_TRUE(显示中("Canvas/阵营2分数框/失去分数" + std::to_string(i)));
    EXPECT_TRUE(显示中("Canvas/分数框/分数" + std::to_string(i)));
  }
  // Camp 2's insurance paid for each of its flags.
  EXPECT_GE(ui()->资源_阳光2, 3 * 300);
}

// Each camp fills its bar from a roster of its own units, more than the bar holds, with a
// maker of its money among them, beside the perks both share.
TEST_F(整局测试, EachVersusCampChoosesItsBarFromARosterOfItsOwnUnits) {
  开场("场景_PVP_前院白天");
  const struct {
    const char* 选卡;
    int 阵营;
    const char* 生产者;
  } 阵营表[] = {{"Canvas/选卡面板1/选择卡牌框", 1, "向日葵"}, {"Canvas/选卡面板2/选择卡牌框", 2, "脑子商贩"}};
  for (const auto& c : 阵营表) {
    SCOPED_TRACE(c.选卡);
    Object* box = 找(c.选卡);
    ASSERT_NE(box, nullptr);
    int 单位卡 = 0;
    bool 有生产者 = false;
    for (Object* o : box->children()) {
      auto* card = o->get<Data_卡槽>();
      const Template* t = card ? card->资源_单位.get() : nullptr;
      const auto* r = t ? t->prototype<Data_单位主属性>() : nullptr;
      const bool 特权 = r && (r->标签 == "大锅" || r->标签 == "Z科技保险公司" || r->标签 == "准备充分");
      if (!r || 特权 || r->判断_阵营 != c.阵营) continue;
      ++单位卡;
      有生产者 |= r->标签 == c.生产者;
    }
    EXPECT_GE(单位卡, 2 * ui()->卡牌框数);
    EXPECT_TRUE(有生产者);
  }
}

TEST(整局剧本, TheVersusGameReplaysToTheSameResultAndState) {
  app::SimResult a = 模拟("versus.json"), b = 模拟("versus.json");
  EXPECT_EQ(a.outcome, "plants win");
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.frames, b.frames);
}

// ---- sandbox ----

TEST_F(整局测试, ASandboxSessionPlacesEditedUnitsOfBothCampsForFree) {
  剧本 s(剧本文件("sandbox.json"));
  开场(s.script().scene, 1, false);

  s.到(*w, 20);
  ASSERT_EQ(w->scene_name(), "场景_沙盒");
  EXPECT_EQ(host.count("interstitial"), 1) << "the menu's scene switch";
  // Every unit of the content is a card of the chooser.
  Object* 选卡 = 找("Canvas/选卡面板/选择卡牌框");
  for (const char* tag : {"豌豆射手", "普通僵尸", "普通小鬼", "路障", "墓碑", "Z科技旗帜"})
    EXPECT_NE(选卡->find_child(std::string("卡槽_") + tag), nullptr) << tag;

  s.到(*w, 305);
  EXPECT_EQ(速度(), 1);
  EXPECT_EQ(ui()->沙盒数据栏_尺寸->text, "100");
  EXPECT_EQ(ui()->沙盒数据栏_生命值->text, "300");

  s.到(*w, 350);
  auto 豌豆 = 单位("豌豆射手");
  ASSERT_EQ(豌豆.size(), 2u);
  for (auto* d : 豌豆) {
    EXPECT_FLOAT_EQ(d->属性修正_尺寸, 1.5f);
    EXPECT_EQ(d->判断_阵营, 1);
  }
  EXPECT_EQ(ui()->资源_阳光, 9975) << "nothing is paid";
  EXPECT_TRUE(ui()->全局_当前选择卡槽) << "the card stays selected";

  s.到(*w, 400);
  auto 僵尸 = 单位("普通僵尸");
  ASSERT_EQ(僵尸.size(), 1u);
  EXPECT_EQ(僵尸[0]->判断_阵营, 2);
  EXPECT_EQ(僵尸[0]->判断_前进方向, -1);
  EXPECT_EQ(ui()->沙盒数据栏_生命值->text, "270");

  s.到(*w, 750);
  EXPECT_EQ(速度(), 0);
  const float x = 僵尸[0]->transform().position().x;
  EXPECT_LT(x, 8.4f) << "it walked left";
  s.到(*w, 790);
  EXPECT_FLOAT_EQ(僵尸[0]->transform().position().x, x) << "paused";
  s.到(*w, 805);
  EXPECT_EQ(速度(), 1);

  s.到(*w, s.script().frames);
  EXPECT_TRUE(ui()->沙盒数据_植物叠加);
  int 同格 = 0;
  for (auto* d : 单位("豌豆射手"))
    if (std::fabs(d->transform().position().x + 4.2f) < 1e-3f && std::fabs(d->transform().position().y + 1.0f) < 1e-3f)
      ++同格;
  EXPECT_EQ(同格, 2) << "stacking put a second plant on the taken cell";
}

// In the backyard sandbox a swimmer goes onto a pool cell as onto land, stacking off.
TEST_F(整局测试, TheBackyardSandboxPutsASwimmerOnAPoolCellWithoutStacking) {
  开场("场景_沙盒_后院");
  运行秒(0.5f);
  选满({"卡槽_救生圈普通僵尸"});
  点击("Canvas/选卡面板/开始按钮");
  运行秒(2);
  ASSERT_EQ(速度(), 1);
  ASSERT_FALSE(ui()->沙盒数据_植物叠加);
  Data_卡槽* 泳者卡 = ui()->UI_卡牌框集.at(0).get();
  ASSERT_EQ(泳者卡->卡标签(), "救生圈普通僵尸");
  ASSERT_TRUE(运行直到([&] { return 泳者卡->已充能(); }, 60));
  点击("Canvas/卡牌框/卡牌框");
  点世界({-4.2f, -0.5f});
  auto 泳者 = 单位("救生圈普通僵尸");
  ASSERT_EQ(泳者.size(), 1u);
  EXPECT_NEAR(泳者[0]->transform().position().y, -1.0f, 0.31f);
}

TEST(整局剧本, TheSandboxSessionReplaysToTheSameState) {
  app::SimResult a = 模拟("sandbox.json"), b = 模拟("sandbox.json");
  EXPECT_EQ(a.scene, "场景_沙盒");
  EXPECT_EQ(a.hash, b.hash);
}

}  // namespace
}  // namespace lb
