// Stored values at the ends of int, as a damaged or hand-edited store may hold them, and the
// desktop's rewarded videos: each extreme loads, plays and is saved back without wrapping.
#include <limits>
#include <string>

#include "battlefield/endless.h"
#include "battlefield/spawner.h"
#include "scenario_fixture.h"

namespace lb {
namespace {

constexpr int 最大 = std::numeric_limits<int>::max();

// The endless stage at the top counter, from a save whose unit count far exceeds the one
// entry it holds: the set-up restores that pea, the stage (its counts at their bound) is
// played to its win while the field is kept clear, and the save comes back at the top.
TEST_F(整局测试, AnEndlessStageAtTheTopCounterIsPlayedToItsWinAndSavedBack) {
  settings->set_int(无尽键::当前波数, 最大);
  settings->set_int(无尽键::存档波数, 最大);
  settings->set_int(无尽键::最大波数, 最大);
  settings->set_int(无尽键::存档, 1);
  settings->set_int(无尽键::阳光, 最大);
  settings->set_string(无尽键::关卡, "无尽_一阶段1");
  settings->set_int(无尽键::单位数, 最大);
  settings->set_string("无尽存档_单位种类0", "Obj_豌豆射手");
  settings->set_int("无尽存档_单位阵营0", 1);
  settings->set_float("无尽存档_单位方向0", 1);
  settings->set_float("无尽存档_单位x0", -8.4f);
  settings->set_float("无尽存档_单位y0", -1.0f);
  settings->set_float("无尽存档_单位生命值0", 300);
  开场(无尽场景);
  ASSERT_EQ(单位("豌豆射手").size(), 1u);
  auto* sp = w->find_component<Data_刷怪器>();
  ASSERT_NE(sp, nullptr);
  for (int n : sp->数量1) EXPECT_TRUE(n == 0 || n == Data_刷怪器::无尽数量上限) << n;

  选满({"卡槽_豌豆射手"});
  点击("Canvas/选卡面板/开始按钮");
  int 送来 = 0;
  const bool 赢了 = 运行直到([&] {
    for (auto* d : 阵营单位(2)) {
      w->destroy(&d->object());
      ++送来;
    }
    return ui()->游戏结束;
  }, 400);
  ASSERT_TRUE(赢了);
  EXPECT_TRUE(sp->已胜利());
  EXPECT_GE(送来, 2 * Data_刷怪器::无尽数量上限);
  EXPECT_EQ(settings->get_int(无尽键::当前波数), 最大);
  EXPECT_EQ(settings->get_int(无尽键::存档波数), 最大);
  EXPECT_EQ(settings->get_int(无尽键::最大波数), 最大);
  EXPECT_EQ(settings->get_int(无尽键::阳光), ui()->资源_阳光);
  EXPECT_LE(ui()->资源_阳光, 9975) << "the money is held to its cap";
  EXPECT_EQ(settings->get_string("无尽存档_单位种类0"), "Obj_豌豆射手");
}

// The meta currency at the top: a won level and a watched video add to it without wrapping.
TEST_F(整局测试, TheTopCurrencyStaysThereThroughAWinAndAVideo) {
  桌面宿主 = true;
  settings->set_int("taiyang", 最大 - 1);
  settings->set_string("关卡", "1");
  开场("场景_关卡_前院白天");
  gm()->游戏属性_游戏速度 = 1;
  w->find_component<Data_刷怪器>()->胜利();
  EXPECT_EQ(settings->get_int("taiyang"), 最大);

  开场("场景_解锁界面");
  点击("Canvas/看视频");
  EXPECT_EQ(settings->get_int("taiyang"), 最大);
}

// No advertisement exists on the desktop: the unlock screen's video pays at once.
TEST_F(整局测试, OnTheDesktopTheUnlockScreensVideoPays) {
  桌面宿主 = true;
  settings->set_int("taiyang", 5);
  开场("场景_解锁界面");
  点击("Canvas/看视频");
  EXPECT_EQ(settings->get_int("taiyang"), 7);
}

// Every level scene's double speed works on the desktop, the challenges' and those a video
// unlocks included: the first tap unlocks it for good and doubles the speed, the next sets
// it back.
TEST_F(整局测试, OnTheDesktopDoubleSpeedWorksInEveryLevelScene) {
  桌面宿主 = true;
  int 场景数 = 0;
  for (const std::string& scene : 发行内容()->scene_names()) {
    if (scene.rfind("场景_关卡_", 0) != 0 && scene.rfind("场景_挑战_", 0) != 0) continue;
    ++场景数;
    SCOPED_TRACE(scene);
    开场(scene);
    ASSERT_NE(gm(), nullptr);
    gm()->游戏属性_游戏速度 = 1;
    ui()->开始战斗 = true;
    点击("Canvas/加速按钮");
    EXPECT_EQ(速度(), 2);
    点击("Canvas/加速按钮");
    EXPECT_EQ(速度(), 1);
  }
  EXPECT_GE(场景数, 10) << "seven battlefields and three challenges";
}

}  // namespace
}  // namespace lb
