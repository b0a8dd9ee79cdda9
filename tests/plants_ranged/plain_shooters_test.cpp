// The plain straight shooters as shipped: each one's shot fill and timer restart, the
// rose's big shot one time in four, the lotus pod's charge and burst, and the
// pomegranate's shout with each shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/shout_text.h"
#include "platform/render.h"
#include "ranged_fixture.h"
#include "units/plants_ranged/plain_shooters.h"

#if !defined(__SANITIZE_ADDRESS__)
// Counts every heap allocation of this program (the sanitizer keeps its own allocator).
#include "../../bench/alloc_counter.h"
#endif

namespace lb {
namespace {

// Plants one shipped template in row 2 of the fixture's rows, steps frames, and compares the shots
// noted in 弹 and the unit's record with expected numbers. A case table or loop calls 重建 first,
// which replaces the world and empties 弹, so no unit pointer may be carried from one case to the
// next. Timing checks save w->frame() when a state is entered and turn the difference into seconds
// with 远程帧.
class 普通射手 : public 远程夹具 {};

struct 填充例 {
  const char* 标签;
  // 乘修正 expects the damage doubled by the modifier; 复制行 expects the shot to carry its shooter's
  // row.
  bool 乘修正, 复制行;
  // A 生命周期 of -1 skips the lifetime check. 重置 is the largest distance from 0 at which the timer
  // may restart, and 0 marks a plant whose timer must have run on.
  float 速度, 高度, 命中, 生命周期, 重置;
};

TEST_F(普通射手, EachFillsItsShotAndRestartsItsTimerByItsTable) {
  for (const 填充例& e : std::vector<填充例>{
           {"魔法柠檬", true, false, 12, 0.5f, 1, -1, 0.1f},
           {"魔法闪耀根", true, false, 18, 1.4f, 1, -1, 0.1f},
           {"火龙果炮", true, true, 20, 0.8f, 1, -1, 0.25f},
           {"竹笋炮", true, false, 15, 0.9f, 1, -1, 0.25f},
           {"小蛙", false, true, 18, 1.3f, 5, -1, 0.1f},
           {"嘈杂石榴", true, false, 15, 1.4f, 1, -1, 0.1f},
           {"魔法莲蓬", true, true, 15, 1.4f, 1, 0.75f, 0},
       }) {
    SCOPED_TRACE(e.标签);
    重建();
    Data_单位主属性* d = 种(e.标签, {列x(1), 基线(2)}, [](Data_单位主属性& r) {
      r.状态_吃了宅宅萝卜 = 1;  // damage modifier 2
    });
    靶(-2, 2);  // within the lotus pod's short range too
    const uint64_t 起 = w->frame();
    ASSERT_TRUE(跑到([&] { return !弹.empty(); }, 10));
    const 记弹& b = 弹.front();
    // The base comes from the template's prototype, so it does not depend on what happened to the
    // live unit.
    const float 伤害 = 模板记录(e.标签).攻击_伤害值;
    EXPECT_FLOAT_EQ(b.伤害, e.乘修正 ? 2 * 伤害 : 伤害);
    // For a shot that takes the camp only, this needs its template's own row to differ from 2.
    EXPECT_EQ(b.行 == 2, e.复制行) << "camp and row, or camp only";
    EXPECT_EQ(b.阵营, 1);
    EXPECT_FLOAT_EQ(b.速度, e.速度);
    EXPECT_FLOAT_EQ(b.高度, e.高度);
    EXPECT_FLOAT_EQ(b.命中, e.命中);
    if (e.生命周期 > 0) {
      EXPECT_FLOAT_EQ(b.生命周期, e.生命周期);
    }
    EXPECT_EQ(b.方向, Vec2(1, 0));
    EXPECT_FLOAT_EQ(b.位置.x, 列x(1) + 1);
    // 跑到 stops on the frame of the first shot, so the timer is read before later frames add to it.
    if (e.重置 > 0) {
      EXPECT_LE(std::abs(d->攻击_间隔), e.重置 + 1e-5f) << "restarted in [-j, j]";
    } else {
      EXPECT_GT(d->攻击_间隔, 1) << "the lotus pod never restarts its timer";
    }
    EXPECT_GT(w->frame(), 起);
  }
}

TEST_F(普通射手, TheRoseFiresABigTripleShotAboutOneTimeInFour) {
  Data_单位主属性* d = 种("魔法玫瑰", {列x(1), 基线(2)});
  靶(4, 2);
  跑(90);
  const float 伤害 = d->攻击_伤害值;
  int 大 = 0, 小 = 0;
  for (const 记弹& b : 弹) {
    EXPECT_FLOAT_EQ(b.高度, 0.9f);
    // Speed alone tells the two kinds apart, so both branches then check the damage that belongs
    // to that speed.
    if (b.速度 == 15) {
      ++大;
      EXPECT_FLOAT_EQ(b.伤害, 3 * 伤害);
    } else {
      ++小;
      EXPECT_FLOAT_EQ(b.速度, 12);
      EXPECT_FLOAT_EQ(b.伤害, 伤害);
    }
  }
  // The bounds below are loose, so they need enough shots: with exactly 40, between 5 and 15 big
  // ones pass.
  ASSERT_GE(大 + 小, 40);
  EXPECT_GT(大 * 10, (大 + 小) * 1) << "more than one in ten";
  EXPECT_LT(大 * 10, (大 + 小) * 4) << "fewer than four in ten";
}

// The big shot's fill is made with the rose's own settings as it starts: its first big shot,
// in the middle of a battle, goes to no heap for it.
TEST_F(普通射手, TheRosesBigShotIsReadyOnceARoseHasStarted) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's build counts no allocations";
#else
  种("魔法玫瑰", {列x(1), 基线(2)});
  // Six frames let the rose start, with no enemy present that could make it fire.
  跑(0.1f);
  const long before = bench::allocations();
  // Bound by reference, so the test itself copies no vector between the two counter readings.
  const std::vector<子弹设置>& big = AI_魔法玫瑰ai::大子弹设置();
  EXPECT_EQ(bench::allocations() - before, 0);
  ASSERT_EQ(big.size(), 1u);
  EXPECT_FLOAT_EQ(big[0].速度, 15);
  EXPECT_FLOAT_EQ(big[0].伤害倍数, 3);
  EXPECT_FLOAT_EQ(big[0].高度, 0.9f);
#endif
}

struct 莲蓬例 {
  float 攻击速度, 蓄力;
};

TEST_F(普通射手, TheLotusPodChargesThenBurstsFortyShotsAndReloads) {
  // Half the attack speed doubles the charge, from 2 s to 4 s; the reload then takes 1 s and 2 s.
  for (const 莲蓬例& e : std::vector<莲蓬例>{{1, 2}, {0.5f, 4}}) {
    SCOPED_TRACE(e.攻击速度);
    重建();
    Data_单位主属性* d = 种("魔法莲蓬", {列x(1), 基线(2)}, [&](Data_单位主属性& r) { r.状态_攻击动画 = e.攻击速度; });
    靶(-2, 2);
    ASSERT_TRUE(等状态(d, "attack_redy", 5));
    const uint64_t 蓄 = w->frame();
    ASSERT_TRUE(等状态(d, "attack", 10));
    EXPECT_NEAR((w->frame() - 蓄) * 远程帧, e.蓄力, 2 * 远程帧);
    ASSERT_TRUE(等状态(d, "attack_redy", 60)) << "it reloads after its burst";
    // Nothing clears 弹 here, so this counts from the world's start. It must be read now, before
    // the second burst adds to it.
    EXPECT_EQ(弹.size(), 40u);
    const uint64_t 装 = w->frame();
    ASSERT_TRUE(等状态(d, "attack", 10));
    EXPECT_NEAR((w->frame() - 装) * 远程帧, e.蓄力 / 2, 2 * 远程帧) << "a reload is half a charge";
  }
}

TEST_F(普通射手, ALotusPodThatLosesItsTargetStandsAndNextTimeChargesAfresh) {
  Data_单位主属性* d = 种("魔法莲蓬", {列x(1), 基线(2)});
  Data_单位主属性* z = 靶(-2, 2);
  ASSERT_TRUE(等状态(d, "attack", 5));
  // One second lands inside the burst, which the two bounds below confirm; otherwise the loss of
  // the target would prove nothing.
  跑(1);
  const size_t 已射 = 弹.size();
  ASSERT_GT(已射, 2u);
  ASSERT_LT(已射, 40u);
  w->destroy(&z->object());
  ASSERT_TRUE(等状态(d, "stand", 1)) << "ATTACK_END without a target ends the burst";
  靶(-2, 2);
  ASSERT_TRUE(等状态(d, "attack_redy", 3));
  const uint64_t 蓄 = w->frame();
  ASSERT_TRUE(等状态(d, "attack", 5));
  EXPECT_NEAR((w->frame() - 蓄) * 远程帧, 2, 2 * 远程帧) << "a fresh 2 s charge";
  // Shots of the cut burst are already in 弹. Had the pod kept its old remainder, say 30 after 10
  // shots, the difference below would fall short of 40.
  const size_t 再起 = 弹.size();
  ASSERT_TRUE(等状态(d, "attack_redy", 60));
  EXPECT_EQ(弹.size() - 再起, 40u) << "with 40 fresh shots";
}

TEST_F(普通射手, ThePomegranateThrowsUpAShoutScaledAndRaisedByItsSize) {
  for (float 尺寸 : {1.0f, 1.15f}) {
    SCOPED_TRACE(尺寸);
    重建();
    Data_单位主属性* d = 种("嘈杂石榴", {列x(1), 基线(2)}, [&](Data_单位主属性& r) { r.属性修正_尺寸 = 尺寸; });
    靶(4, 2);
    ASSERT_TRUE(跑到([&] { return !弹.empty(); }, 5));
    auto 字幕 = w->find_components<Data_嘈杂石榴字幕主属性>();
    ASSERT_EQ(字幕.size(), 1u) << "one shout per shot";
    Object* pic = 字幕[0]->图像.get();
    ASSERT_NE(pic, nullptr);
    // At size 1.15 the scale is 0.02875 and the rise above 判断_高度 is 2.0125.
    EXPECT_NEAR(pic->transform().local_scale().x, 0.025f * 尺寸, 1e-6);
    EXPECT_NEAR(pic->transform().local_position().y, d->判断_高度 + 1.75f * 尺寸, 1e-5);
    const std::string 话 = pic->get_in_children<TextRenderer>()->text;
    const auto& 文字 = d->object().get<AI_嘈杂石榴ai>()->文字;
    // Which line is shouted is not fixed here, so any entry of the plant's own list passes.
    EXPECT_NE(std::find(文字.begin(), 文字.end(), 话), 文字.end()) << 话;
  }
}

}  // namespace
}  // namespace lb
