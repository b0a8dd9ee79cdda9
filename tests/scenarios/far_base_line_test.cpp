// The far base line on the shipped front yard, with its row's mower standing: the miner
// digs under the whole row, surfaces on the line clear of the mower, turns and eats the
// first column's plant from behind; the pole vaulter's run ends on the line before the
// mower takes it, and then it walks into the mower as any walker does.
#include <gtest/gtest.h>

#include "core/world_objects.h"
#include "scenario_fixture.h"
#include "units/zombies_special/pole_vaulter.h"

namespace lb {
namespace {

constexpr float 行3 = -1.0f;  // row 3's ground line
float 列x(int c) { return -8.4f + 2.1f * static_cast<float>(c - 1); }

class 远底线测试 : public 整局测试 {
 public:
  Wj_割草机* 割草机 = nullptr;

  void SetUp() override {
    settings->set_string("关卡", "1");
    开场("场景_关卡_前院白天");
    ASSERT_TRUE(gm());
    Object* m = 找("割草机_3");
    ASSERT_NE(m, nullptr);
    割草机 = m->get<Wj_割草机>();
    ASSERT_NE(割草机, nullptr);
    gm()->游戏属性_游戏速度 = 1;
  }
  Ref<Data_单位主属性> 放出(const char* tmpl, float x) {
    Object* o = w->instantiate(w->content().find_template(tmpl), Vec3(x, 行3, 0));
    EXPECT_NE(o, nullptr) << tmpl;
    return o ? Ref<Data_单位主属性>(o->get<Data_单位主属性>()) : Ref<Data_单位主属性>();
  }
};

TEST_F(远底线测试, MinerSurfacesOnTheLineClearOfTheMowerTurnsAndEatsTheFirstColumnFromBehind) {
  auto 后 = 放出("Obj_坚果墙", 列x(1));
  auto 前 = 放出("Obj_坚果墙", 列x(4));  // dug under on the way
  auto z = 放出("Obj_矿工僵尸", 8.0f);
  ASSERT_TRUE(后 && 前 && z);
  w->step();
  ASSERT_EQ(z->状态机_状态, "wj") << "it digs";
  ASSERT_TRUE(运行直到([&] { return !z || z->状态机_状态 != "wj"; }, 120));
  ASSERT_TRUE(z) << "the miner died digging";
  EXPECT_FLOAT_EQ(z->transform().position().x, gm()->地图左底线);
  EXPECT_EQ(z->判断_前进方向, 1);
  EXPECT_EQ(前->生命值_当前值, 前->生命值_上限值) << "it passed under the row's plants";
  运行秒(8);
  ASSERT_TRUE(z) << "the mower or something else took the surfaced miner";
  EXPECT_GT(z->生命值_当前值, 0);
  EXPECT_FALSE(割草机->启动) << "the row's mower still stands";
  ASSERT_TRUE(后);
  EXPECT_LT(后->生命值_当前值, 后->生命值_上限值) << "eaten from behind";
  EXPECT_EQ(前->生命值_当前值, 前->生命值_上限值);
  EXPECT_LT(z->transform().position().x, 列x(1)) << "it stays behind the plant it eats";
}

TEST_F(远底线测试, PoleVaulterEndsItsRunOnTheLineBeforeTheMowerTakesIt) {
  auto z = 放出("Obj_撑杆僵尸", -4.0f);  // past every plant, still running
  ASSERT_TRUE(z);
  auto* ai = z->object().get<AI_撑杆僵尸ai>();
  ASSERT_NE(ai, nullptr);
  ASSERT_TRUE(ai->撑杆模式);
  w->step();
  ASSERT_EQ(z->状态机_状态, "walk") << "it runs";
  ASSERT_TRUE(运行直到([&] { return !z || z->生命值_当前值 <= 0 || !ai->撑杆模式; }, 30));
  ASSERT_TRUE(z);
  EXPECT_GT(z->生命值_当前值, 0) << "the mower took it while it still ran";
  EXPECT_FALSE(割草机->启动);
  EXPECT_LT(z->transform().position().x, gm()->地图左底线);
  EXPECT_GT(z->transform().position().x, gm()->地图左底线 - 0.2f) << "it stopped as it crossed the line";
  // Walking on as any walker, it reaches the mower, which starts and takes it.
  ASSERT_TRUE(运行直到([&] { return 割草机->启动; }, 30));
  运行秒(1);
  EXPECT_TRUE(!z || z->生命值_当前值 <= 0);
}

}  // namespace
}  // namespace lb
