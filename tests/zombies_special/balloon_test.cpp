// The balloon zombie: its balloons burst only under piercing hits, its body class
// follows its height, it sinks, rises and drifts, falls as a function of game time,
// and once on foot it eats, standing still while a held target stays valid.
#include <cmath>
#include <functional>
#include <vector>

#include "core/battle_link.h"
#include "core/output.h"
#include "special_fixture.h"
#include "units/zombies_special/balloon.h"

namespace lb::test {
namespace {

class 气球 : public 特殊僵尸夹具 {
 public:
  Data_单位主属性* 气球僵尸(float x = 0) { return 放("Obj_气球僵尸", x); }
  AI_气球僵尸ai* 行(Data_单位主属性* d) { return 行为<AI_气球僵尸ai>(d); }
  void 打(Data_单位主属性* d, float 伤害, 伤害_攻击类型 类 = 伤害_攻击类型::刺穿) {
    输出::输出_伤害(nullptr, &d->object(), 伤害, 类, 伤害_属性类型::物理, 伤害_弹药类型::直线弹药, false);
  }
  bool 等(Data_单位主属性* d, const std::string& 状态, int 帧 = 600) {
    for (int i = 0; i < 帧 && d->状态机_状态 != 状态; ++i) w->step();
    return d->状态机_状态 == 状态;
  }
};

TEST_F(气球, OnlyPiercingHitsBurstTheBalloonsOnePieceAtATimeOrAllAtOnce) {
  struct 击 {
    float 伤害;
    伤害_攻击类型 类 = 伤害_攻击类型::刺穿;
  };
  struct 例 {
    const char* 名;
    std::vector<击> 击们;
    float 气球;
    int 阶段;
    int 爆炸声;  // of the last hit
    std::vector<const char*> 隐藏;
  };
  const 例 例表[] = {
      {"piercing 40", {{40}}, 60, 1, 1, {"气球2"}},
      {"piercing 40 then 60", {{40}, {60}}, 0, 3, 2, {"气球2", "气球3", "气球1"}},
      {"piercing 100", {{100}}, 0, 3, 3, {"气球2", "气球3", "气球1"}},
      {"piercing 150", {{150}}, -50, 3, 3, {"气球2", "气球3", "气球1"}},
      {"piercing 67", {{67}}, 33, 2, 2, {"气球2", "气球3"}},
      {"blunt 100", {{100, 伤害_攻击类型::钝伤}}, 100, 0, 0, {}},
      {"cutting 100", {{100, 伤害_攻击类型::切割}}, 100, 0, 0, {}},
      {"an explosion of 100", {{100, 伤害_攻击类型::爆炸}}, 100, 0, 0, {}},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 气球僵尸();
    z->生命值_上限值 = z->生命值_当前值 = 100000;  // the body outlives the hits
    w->step();
    for (const 击& h : c.击们) {
      忘记音效();
      打(z, h.伤害, h.类);
      w->step();
    }
    EXPECT_FLOAT_EQ(行(z)->气球生命值, c.气球);
    EXPECT_EQ(行(z)->气球临界状态, c.阶段);
    EXPECT_EQ(新音效("音效_气球爆炸"), c.爆炸声);
    EXPECT_EQ(z->状态机_状态 == "jp", c.阶段 == 3);
    for (const char* s : {"气球1", "气球2", "气球3"}) {
      const bool hidden = std::find(c.隐藏.begin(), c.隐藏.end(), std::string(s)) != c.隐藏.end();
      EXPECT_EQ(行(z)->骨架()->display_index(s), hidden ? -1 : 0) << s;
    }
    // Every hit reaches the body as well.
    EXPECT_LT(z->生命值_当前值, 100000);
  }
}

TEST_F(气球, ItsBodyClassFollowsItsHeight) {
  struct 例 {
    float 高度;
    单位_碰撞类型 类;
  };
  const 例 例表[] = {{2.0f, 单位_碰撞类型::飞行}, {1.26f, 单位_碰撞类型::飞行}, {1.25f, 单位_碰撞类型::低空},
                     {0.75f, 单位_碰撞类型::低空}, {0.26f, 单位_碰撞类型::低空}, {0.25f, 单位_碰撞类型::地面},
                     {0.0f, 单位_碰撞类型::地面}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.高度);
    SetUp();
    Data_单位主属性* z = 气球僵尸();
    z->状态_无法移动 = true;  // it holds its height where it stands
    z->判断_高度 = c.高度;
    w->step();
    EXPECT_EQ(z->判断_碰撞类型, c.类);
  }
}

TEST_F(气球, WithNothingAheadItSinksToItsBaseAndDriftsAtOneAndAHalfItsSpeed) {
  Data_单位主属性* z = 气球僵尸();
  ASSERT_TRUE(等(z, "walk"));
  const float h = z->判断_高度, x = X(z);
  w->run_frames(30);
  EXPECT_NEAR(h - z->判断_高度, 1.5f * 30 * dt, 1e-3f);
  w->run_frames(90);
  EXPECT_FLOAT_EQ(z->判断_高度, 0.75f);
  EXPECT_EQ(z->判断_碰撞类型, 单位_碰撞类型::低空);
  EXPECT_NEAR(x - X(z), 1.5f * z->移动_移动速度 * 120 * dt, 1e-3f);
}

TEST_F(气球, ItRisesOverATallUnitButFloatsOverALowOneWithoutEating) {
  struct 例 {
    const char* 名;
    单位_碰撞类型 类;
    bool 升起;
  };
  const 例 例表[] = {{"a plant", 单位_碰撞类型::地面, true}, {"a low plant", 单位_碰撞类型::低矮, false}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 气球僵尸(0);
    w->run_frames(90);  // sunk to its base
    Data_单位主属性* p = 植物(X(z) - 1.2f);
    p->判断_身高 = 1.5f;
    p->判断_碰撞类型 = c.类;
    bool 升过 = false;
    float 最高 = 0;
    for (int i = 0; i < 600 && X(z) > X(p) - 1; ++i) {
      w->step();
      if (z->状态机_状态 == "sq") {
        升过 = true;
        // No drift while it rises.
        const float x = X(z);
        w->step();
        if (z->状态机_状态 == "sq") EXPECT_FLOAT_EQ(X(z), x);
      }
      最高 = std::max(最高, z->判断_高度);
      EXPECT_NE(z->状态机_状态, "attack_jp");
    }
    EXPECT_EQ(升过, c.升起);
    EXPECT_LT(X(z), X(p) - 1);  // it went past
    EXPECT_FLOAT_EQ(p->生命值_当前值, 300);
    EXPECT_NEAR(最高, c.升起 ? 2.5f : 0.75f, 1e-4f);
  }
}

// The fall is ½ a t² + c t of game time, the old per-frame curve at 60 frames a second,
// whatever the frame rate; it stands still at game speed 0.
TEST_F(气球, TheFallIsTheSameFunctionOfGameTimeAtAnyFrameRateAndStopsWhilePaused) {
  struct 例 {
    float 帧时间;
    float 速度;
  };
  const 例 例表[] = {{1 / 60.0f, 1}, {1 / 30.0f, 1}, {1 / 144.0f, 1}, {1 / 60.0f, 2}, {1 / 60.0f, 0}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(testing::Message() << c.帧时间 << " s at speed " << c.速度);
    新场(c.帧时间);
    Data_单位主属性* z = 气球僵尸();
    z->生命值_上限值 = z->生命值_当前值 = 100000;
    z->状态_无法移动 = true;
    z->判断_高度 = 5;
    w->step();
    gm->游戏属性_游戏速度 = c.速度;
    行(z)->气球生命值 = 0;
    const int n = static_cast<int>(std::lround(0.5 / c.帧时间));
    w->run_frames(n);
    const float T = n * c.帧时间 * c.速度;
    EXPECT_NEAR(5 - z->判断_高度, 4.5f * T * T + 0.075f * T, 1e-4f);
  }
  // At 60 frames a second, frame for frame the old curve: 0.15 t n (n + 1) / 2.
  新场(1 / 60.0f);
  Data_单位主属性* z = 气球僵尸();
  z->生命值_上限值 = z->生命值_当前值 = 100000;
  z->状态_无法移动 = true;
  z->判断_高度 = 5;
  w->step();
  行(z)->气球生命值 = 0;
  for (int n = 1; n <= 40; ++n) {
    w->step();
    ASSERT_NEAR(5 - z->判断_高度, 0.15f * dt * n * (n + 1) / 2, 1e-4f) << n;
  }
  w->run_frames(120);
  EXPECT_FLOAT_EQ(z->判断_高度, 0);
  EXPECT_EQ(z->判断_碰撞类型, 单位_碰撞类型::地面);
}

TEST_F(气球, KilledAfloatItBurstsDiesAndFallsDuringItsDeath) {
  Data_单位主属性* z = 气球僵尸();
  w->step();
  const float h = z->判断_高度;
  忘记音效();
  打(z, 1000, 伤害_攻击类型::钝伤);
  w->step();
  EXPECT_EQ(z->状态机_状态, "death");
  EXPECT_EQ(z->生命值_临界状态, 4);
  EXPECT_EQ(新音效("音效_气球爆炸"), 1);
  w->run_frames(20);
  EXPECT_LT(z->判断_高度, h);
}

TEST_F(气球, AfloatItsPiecesFallOffToTheSideOnceOnFootFromTheMiddle) {
  struct 例 {
    bool 气球在;
    float 头X, 头高;
  };
  const 例 例表[] = {{true, -1.2f, 1.4f}, {false, 0, 2.0f}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.气球在);
    SetUp();
    Data_单位主属性* z = 气球僵尸();
    z->状态_无法移动 = true;
    z->判断_高度 = 1;
    w->step();
    if (!c.气球在) 行(z)->气球生命值 = -1000;  // gone without a frame's fall yet
    忘记音效();
    z->生命值_当前值 = z->生命值_临界值;
    w->step();
    EXPECT_EQ(z->生命值_临界状态, 3);
    EXPECT_EQ(新音效("音效_僵尸断肢"), 3);
    ASSERT_EQ(掉落物数("图_行尸_头"), 1u);
    ASSERT_EQ(掉落物数("图_气球僵尸_帽子"), 1u);
    Object* pic = 掉落物("图_行尸_头")[0]->图像.get();
    EXPECT_NEAR(pic->transform().local_position().x, c.头X, 1e-4f);
    // The height it had when the piece fell: the fall of that frame comes after.
    EXPECT_GT(pic->transform().local_position().y, c.头高);
    EXPECT_LT(pic->transform().local_position().y, c.头高 + 1 + 1e-4f);
  }
}

// Kept as it is: on foot it stands once a step or a meal is broken off, and stays
// standing while its target stays valid; "stand" leads only to a walk, and only
// without a target.
TEST_F(气球, OnFootAndBackInStandWithAValidTargetItStaysThere) {
  Data_单位主属性* z = 气球僵尸();
  z->判断_高度 = 0;
  行(z)->气球生命值 = 0;
  ASSERT_TRUE(等(z, "stand_jp", 300));
  Data_单位主属性* p = 植物(X(z) - 0.5f);
  p->生命值_上限值 = p->生命值_当前值 = 100000;
  ASSERT_TRUE(等(z, "attack_jp", 30));
  z->状态_无法攻击 = true;
  w->step();
  EXPECT_EQ(z->状态机_状态, "stand");
  z->状态_无法攻击 = false;
  const float hp = p->生命值_当前值;
  w->run_frames(120);
  EXPECT_EQ(z->状态机_状态, "stand");
  EXPECT_EQ(z->判断_当前目标.get(), p);
  EXPECT_FLOAT_EQ(p->生命值_当前值, hp);
  // Without its target it walks on, on foot.
  p->生命值_当前值 = 0;
  ASSERT_TRUE(等(z, "walk_jp", 5));
}

struct 对战接口 : 战斗接口 {
  bool 模式_PVP() const override { return true; }
};

TEST_F(气球, InVersusTheBalloonsBurstPastTheFarBaseLine) {
  struct 例 {
    bool 对战;
    float x;
    bool 爆;
  };
  const 例 例表[] = {{true, -9.5f, true}, {true, -9.4f, false}, {false, -9.5f, false}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(testing::Message() << c.对战 << " at " << c.x);
    SetUp();
    对战接口 pvp;
    if (c.对战) 战斗接口::注册(gm, &pvp);
    gm->地图左底线 = -9.45f;
    gm->地图右底线 = 9.45f;
    Data_单位主属性* z = 气球僵尸(c.x);
    z->状态_无法移动 = true;
    w->step();
    忘记音效();
    w->step();
    EXPECT_EQ(行(z)->气球临界状态, c.爆 ? 3 : 0);
    EXPECT_EQ(z->状态机_状态 == "jp", c.爆);
    战斗接口::注销(gm);
  }
}

}  // namespace
}  // namespace lb::test
