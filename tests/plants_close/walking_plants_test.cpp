// The walking plants. The overlord banana: what it crushes and what it bites, no crush
// while the game stands still, its gait, its turn at the sides of the field and the bite
// it finishes on a target that no longer passes. The tributes: nine fuse into a giant and
// eight do not, marked animals count, other camps and restored tributes never fuse. The
// eggplant giant: its entrance, the stop for an enemy in reach over three rows, the strike
// that crunches all of them and devours the ones it kills.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/camera_manager.h"
#include "field_fixture.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "units/plants_close/walking_plants.h"

namespace lb::test {
namespace {

float 底线(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }
float 列x(int c) { return -8.4f + 2.1f * static_cast<float>(c - 1); }

class 行走植物 : public 场上夹具 {
 protected:
  void SetUp() override {
    场上夹具::SetUp();
    gm->地图左边界 = -10.5f;
    gm->地图右边界 = 10.5f;
  }
  Data_单位主属性* 种(const std::string& tpl, float x = 0, int r = 3) { return 放(tpl, x, r, 底线(r)); }
  Data_单位主属性* 敌(float x, int r = 3, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Data_单位主属性* d = 敌人(x, r, 1000, 2, 底线(r));
    d->判断_厚度 = 0;
    if (setup) setup(*d);
    return d;
  }
};

// ---- overlord banana ----

TEST_F(行走植物, AWalkingBananaCrushesSmallGroundEnemiesAndBitesTheRest) {
  struct 例 {
    const char* 说明;
    std::function<void(Data_单位主属性&)> 设;
    bool 按住;  // held in place by a tap
    bool 碾压, 咬;
  };
  const std::vector<例> 表{
      {"a small walker", [](Data_单位主属性&) {}, false, true, false},
      {"a small low one", [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::低矮; }, false, true, false},
      {"a small low flier", [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::低空; }, false, false, true},
      {"a large one", [](Data_单位主属性& d) { d.判断_体型 = 2; }, false, false, true},
      {"immune by its trait", [](Data_单位主属性& d) { d.特性_免疫碾压秒杀 = true; }, false, false, true},
      {"immune only by a status", [](Data_单位主属性& d) { d.状态_美须藤守护 = 1; }, false, false, false},
      {"a small walker, the banana held", [](Data_单位主属性&) {}, true, false, true},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* b = 种("Obj_霸王蕉", 0);
    b->状态_无法移动 = e.按住;
    w->run_frames(秒(0.5f));
    ASSERT_EQ(b->状态机_状态, e.按住 ? "stand" : "walk");
    Data_单位主属性* z = 敌(b->transform().position().x + 0.8f, 3, e.设);
    w->run_frames(秒(1.5f));
    EXPECT_EQ(z->生命值_当前值 <= 0, e.碾压) << "crushed";
    if (e.碾压) {
      EXPECT_TRUE(命中(z).empty()) << "a crush sends no damage";
    }
    EXPECT_EQ(!命中(z).empty(), e.咬) << "bitten";
    if (e.咬) {
      EXPECT_EQ(命中(z)[0].攻击类型, 伤害_攻击类型::切割);
      EXPECT_EQ(命中(z)[0].弹药类型, 伤害_弹药类型::啃食近战);
      EXPECT_FLOAT_EQ(命中(z)[0].伤害值, b->攻击_伤害值);
    }
  }
}

TEST_F(行走植物, NothingIsCrushedWhileTheGameStandsStill) {
  Data_单位主属性* b = 种("Obj_霸王蕉", 0);
  w->run_frames(秒(0.5f));
  ASSERT_EQ(b->状态机_状态, "walk");
  gm->游戏属性_游戏速度 = 0;
  Data_单位主属性* z = 敌(b->transform().position().x + 0.5f);
  w->run_frames(秒(2));  // its searches go on in real time
  EXPECT_EQ(z->生命值_当前值, 1000);
  gm->游戏属性_游戏速度 = 1;
  w->run_frames(秒(0.3f));
  EXPECT_LE(z->生命值_当前值, 0);
}

TEST_F(行走植物, TheBananaTurnsAtTheSidesOfTheField) {
  for (float 起点 : {10.4f, -10.4f}) {
    SCOPED_TRACE(起点);
    SetUp();
    Data_单位主属性* b = 种("Obj_霸王蕉", 起点);
    b->判断_前进方向 = 起点 > 0 ? 1.0f : -1.0f;
    const float 外 = 起点 > 0 ? 1.0f : -1.0f;
    ASSERT_TRUE(直到([&] { return b->判断_前进方向 == -外; }, 30)) << "it turned";
    EXPECT_GT(std::fabs(b->transform().position().x), 10.5f) << "past the side";
    EXPECT_EQ(b->判断_当前方向, -外);
    ASSERT_TRUE(直到([&] { return std::fabs(b->transform().position().x) < 9; }, 30)) << "and walks back";
    EXPECT_EQ(b->判断_前进方向, -外);
  }
}

TEST_F(行走植物, TheBananasPaceFollowsItsGaitAndStartsStill) {
  Data_单位主属性* b = 种("Obj_霸王蕉", 0);
  auto* ai = b->object().get<AI_霸王蕉ai>();
  w->run_frames(秒(0.5f));
  ASSERT_EQ(b->状态机_状态, "walk");
  struct 例 {
    const char* 事件;
    float 速率;
  };
  for (例 e : {例{"WALK1", 1}, 例{"WALK2", 0.5f}, 例{"WALK0", 0}}) {
    SCOPED_TRACE(e.事件);
    ai->响应_事件响应_按名(e.事件);
    EXPECT_EQ(ai->移动速率, e.速率);
    const float x = b->transform().position().x;
    // The step moves it before its clip's events of that frame come.
    w->step();
    const float 步 = b->移动_移动速度 * e.速率 * b->属性修正_移动速度 * b->属性修正_全局速度 * dt;
    EXPECT_NEAR(b->transform().position().x - x, 步, 1e-5f);
  }
  // Held, it stands and forgets its gait; let go, it waits for the next step of its gait.
  ai->响应_事件响应_按名("WALK1");
  b->状态_无法移动 = true;
  w->run_frames(2);
  EXPECT_EQ(b->状态机_状态, "stand");
  EXPECT_EQ(ai->移动速率, 0);
  b->状态_无法移动 = false;
  w->step();
  EXPECT_EQ(b->状态机_状态, "walk");
  const float x = b->transform().position().x;
  w->step();
  EXPECT_FLOAT_EQ(b->transform().position().x, x) << "still until WALK1 or WALK2";
}

TEST_F(行走植物, TheBananaFinishesItsBiteOnATargetThatNoLongerPasses) {
  Data_单位主属性* b = 种("Obj_霸王蕉", 0);
  Data_单位主属性* z = 敌(1.0f, 3, [](Data_单位主属性& d) { d.判断_体型 = 2; });
  ASSERT_TRUE(直到([&] { return b->状态机_状态 == "attack"; }, 2));
  z->状态_全息花圈 = 100;  // hidden: it no longer passes the test
  w->step();
  EXPECT_EQ(b->判断_当前目标.get(), z) << "kept in the attack";
  ASSERT_TRUE(直到([&] { return !命中(z).empty(); }, 1.5f));
  ASSERT_TRUE(直到([&] { return b->状态机_状态 != "attack"; }, 1.5f));
  w->step();
  EXPECT_EQ(b->判断_当前目标.get(), nullptr) << "dropped once the bite is over";
}

TEST_F(行走植物, ABananaAtNoHPFallsAndIsGoneAfterItsDeath) {
  Data_单位主属性* b = 种("Obj_霸王蕉", 0);
  w->step();
  b->生命值_当前值 = 0;
  w->step();
  EXPECT_EQ(b->状态机_状态, "death");
  ObjectRef o = b->object().ref();
  auto 脚步 = [&] { return w->audio().playing_count("音效_霸王蕉脚步1") + w->audio().playing_count("音效_霸王蕉脚步2") > 0; };
  EXPECT_TRUE(直到(脚步, 1)) << "the fall's thud";
  ASSERT_TRUE(直到([&] { return !o; }, 3));
}

// ---- tributes and the giant ----

class 贡品 : public 行走植物 {
 public:
  using 行走植物::敌人;
  using 行走植物::种;
  // Cells around column 5 of row 3: this row two each way and the rows next to it one each way.
  std::vector<Vec2> 位{{0, 3}, {-1, 3}, {1, 3}, {-2, 3}, {2, 3}, {0, 2}, {-1, 2}, {1, 2}, {0, 4}, {-1, 4}, {1, 4}};
  Data_单位主属性* 贡(int k, int 阵营 = 1) {
    const Vec2 p = 位[static_cast<size_t>(k)];
    const int r = static_cast<int>(p.y);
    Data_单位主属性* d = 种("Obj_贪食茄贡品", 列x(5 + static_cast<int>(p.x)), r);
    d->设置阵营(阵营);
    w->step();  // each planted on its own frame
    return d;
  }
  int 数(const std::string& tag) const {
    int n = 0;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->标签 == tag && !d->object().destroy_pending()) ++n;
    return n;
  }
  Data_单位主属性* 巨兽() const {
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->标签 == "贪食茄巨兽") return d;
    return nullptr;
  }
};

TEST_F(贡品, NineTributesFuseIntoAGiantAndEightDoNot) {
  for (int k = 1; k <= 8; ++k) 贡(k);
  w->run_frames(3);
  EXPECT_EQ(数("贪食茄贡品"), 8);
  EXPECT_EQ(巨兽(), nullptr);
  Data_单位主属性* 第九 = 种("Obj_贪食茄贡品", 列x(5), 3);
  第九->判断_前进方向 = -1;  // the giant takes its direction and camp
  w->run_frames(2);
  EXPECT_EQ(数("贪食茄贡品"), 0);
  Data_单位主属性* g = 巨兽();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->transform().position().x, 列x(5));
  EXPECT_EQ(g->判断_阵营, 1);
  EXPECT_EQ(g->判断_前进方向, -1);
  EXPECT_EQ(w->audio().playing_count("音效_贪食茄召唤"), 1);
  EXPECT_EQ(g->状态机_状态, "redy");
}

TEST_F(贡品, OldTributesAreNotCheckedAgainAndOnlyTheirCampAndMarkedUnitsCount) {
  struct 例 {
    const char* 说明;
    std::function<void(贡品&)> 摆;
    bool 融合;
  };
  const std::vector<例> 表{
      {"nine, the last planted far away: the old ones never check again",
       [](贡品& f) {
         for (int k = 0; k < 8; ++k) f.贡(k);
         f.种("Obj_贪食茄贡品", 列x(1), 1);
       },
       false},
      {"eight and an animal carrying the mark", [](贡品& f) {
         Data_单位主属性* a = f.敌人(列x(6), 3, 800, 1, 底线(3));
         a->状态_贪食茄贡品 = 1;
         for (int k = 1; k < 8; ++k) f.贡(k);
         f.贡(0);
       },
       true},
      {"eight and one of the other camp", [](贡品& f) {
         for (int k = 1; k < 9; ++k) f.贡(k, k == 1 ? 2 : 1);
         f.贡(0);
       },
       false},
      {"a hidden one does not count", [](贡品& f) {
         for (int k = 1; k < 9; ++k) f.贡(k)->状态_全息花圈 = k == 2 ? 100 : 0;
         f.贡(0);
       },
       false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    e.摆(*this);
    w->run_frames(3);
    EXPECT_EQ(巨兽() != nullptr, e.融合);
    if (e.融合) {
      int 标记 = 0;
      for (auto* d : w->find_components<Data_单位主属性>())
        if (d->状态_贪食茄贡品 > 0 && !d->object().destroy_pending()) ++标记;
      EXPECT_EQ(标记, 0) << "the marked animal is consumed too";
    }
  }
}

TEST_F(贡品, ATributeRestoredByTheEndlessSaveNeverFusesEvenWhenItsRowComesLate) {
  for (int k = 1; k <= 8; ++k) 贡(k);
  // Restored: the flag holds for its first frame only, and the row trigger finds it later.
  Object* o = w->instantiate("Obj_贪食茄贡品", Vec3(列x(5), 底线(3), 0));
  Data_单位主属性* d = o->get<Data_单位主属性>();
  d->无尽创建 = true;
  w->run_frames(3);
  ASSERT_FALSE(d->无尽创建) << "the record has cleared it";
  d->判断_行 = 3;
  gm->单位集_添加(3, d);
  w->run_frames(3);
  EXPECT_EQ(巨兽(), nullptr);
  EXPECT_TRUE(o->get<AI_贪食茄贡品ai>()->初始化);
  EXPECT_EQ(d->状态机_状态, "stand");
}

TEST_F(贡品, TheGiantRisesThenStopsForTheFirstEnemyInReachOverThreeRowsAndCrunchesThemAll) {
  Object* 镜头 = w->create("镜头");
  镜头->add_component<Camera>()->main = false;
  镜头->add_component<Mannger_镜头管理器>();
  Data_单位主属性* g = 种("Obj_贪食茄巨兽", 0, 3);
  w->step();
  EXPECT_EQ(g->状态机_状态, "redy");
  EXPECT_TRUE(直到([&] { return w->audio().playing_count("音效_贪食茄脚步") > 0; }, 1.2f)) << "it lands";
  EXPECT_NE(w->find("镜头")->transform().position(), Vec3{}) << "and the ground shakes";
  ASSERT_TRUE(直到([&] { return g->状态机_状态 == "walk"; }, 3)) << "the entrance ends";
  const float x = g->transform().position().x;
  Data_单位主属性* 上 = 敌(x + 1.0f, 2);
  Data_单位主属性* 本 = 敌(x + 1.5f, 3);
  Data_单位主属性* 远 = 敌(x + 1.0f, 1);  // two rows off
  Data_单位主属性* 后 = 敌(x - 1.5f, 3);
  ASSERT_TRUE(直到([&] { return g->状态机_状态 == "attack"; }, 1)) << "it stops to attack";
  ASSERT_TRUE(直到([&] { return !命中(本).empty(); }, 2));
  EXPECT_EQ(命中(上).size(), 1u) << "one strike over three rows";
  EXPECT_TRUE(命中(远).empty());
  EXPECT_TRUE(命中(后).empty());
  EXPECT_EQ(命中(本)[0].弹药类型, 伤害_弹药类型::啃食近战);
  EXPECT_FLOAT_EQ(命中(本)[0].伤害值, g->攻击_伤害值);
}

TEST_F(贡品, AnEnemyKilledByTheStrikeIsDevouredAndHealsTheGiantUpToItsMaximum) {
  Data_单位主属性* g = 种("Obj_贪食茄巨兽", 0, 3);
  g->无尽创建 = true;  // restored: no entrance
  w->step();
  EXPECT_EQ(g->状态机_状态, "walk");
  struct 例 {
    float 缺;  // HP the giant lacks
    float 回;
  };
  for (例 e : {例{1000, 500}, 例{200, 200}}) {
    SCOPED_TRACE(e.缺);
    g->生命值_当前值 = g->生命值_上限值 - e.缺;
    Data_单位主属性* 弱 = 敌(g->transform().position().x + 1.0f, 3);
    弱->生命值_当前值 = 10;
    Data_单位主属性* 强 = 敌(g->transform().position().x + 1.0f, 4);
    ObjectRef 弱o = 弱->object().ref();
    const float hp = g->生命值_当前值;
    ASSERT_TRUE(直到([&] { return !弱o; }, 3));
    EXPECT_FLOAT_EQ(g->生命值_当前值, hp + e.回);
    EXPECT_GT(强->生命值_当前值, 0);
    EXPECT_EQ(强->状态_被吞噬, 0);
    w->destroy(&强->object());
    w->run_frames(2);
  }
  // Killed by anything else, an enemy heals nothing.
  const float hp = g->生命值_当前值;
  Data_单位主属性* z = 敌(g->transform().position().x + 1.0f, 3);
  w->run_frames(2);
  z->生命值_当前值 = 0;
  w->run_frames(秒(2));
  EXPECT_FLOAT_EQ(g->生命值_当前值, hp);
}

TEST_F(贡品, TheGiantWalksOnPastTheSidesOfTheField) {
  Data_单位主属性* g = 种("Obj_贪食茄巨兽", 10.4f, 3);
  g->无尽创建 = true;
  ASSERT_TRUE(直到([&] { return g->transform().position().x > 11; }, 10));
  EXPECT_EQ(g->判断_前进方向, 1);
}

}  // namespace
}  // namespace lb::test
