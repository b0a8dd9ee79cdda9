// The corn dog on the fixture battlefield, whose row areas register what lands in them:
// the leap into a neighbouring row and back home, where it may and may not go, the
// kennel it lives and dies with, the restored dog that starts at home, the leap whose
// motion stops short of its cell, and the landing on a water carrier.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/auxiliary_units.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "units/plants_close/corn_dog.h"

namespace lb {
namespace {

constexpr float dt = 1.0f / 60.0f;
float 底线(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }
float 列x(int c) { return -8.4f + 2.1f * static_cast<float>(c - 1); }

class 玉米狗 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  Data_单位主属性* dog = nullptr;
  AI_玉米狗ai* ai = nullptr;

  void SetUp() override {
    static std::shared_ptr<const Content> c = Content::load(Content::default_dir());
    w.reset();
    WorldOptions o;
    o.content = c;
    o.seed = 9;
    o.frame_dt = dt;
    w = std::make_unique<World>(o);
    w->load_scene_now("场景_测试战场");
    Mannger_游戏管理器::get()->游戏属性_游戏速度 = 1;
  }
  void TearDown() override { w.reset(); }
  int 秒(float s) const { return static_cast<int>(s / dt + 0.5f); }

  void 格子(int c, std::vector<int> 行) {
    for (int r : 行) w->instantiate("Obj_地图格子", Vec3(列x(c), 底线(r) + 0.5f, 0));
  }
  // The dog on column c of row r, settled in its row.
  void 狗(int c = 5, int r = 3) {
    Object* o = w->instantiate("Obj_玉米狗", Vec3(列x(c), 底线(r), 0));
    dog = o->get<Data_单位主属性>();
    ai = o->get<AI_玉米狗ai>();
    w->run_frames(3);
  }
  // A standing enemy with a body, dx from the dog's column, on row r's line.
  Data_单位主属性* 敌(float dx, int r, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Object* o = w->create("敌人");
    o->set_tag("单位");
    o->set_layer(w->layer("待注册单位"));
    o->transform().set_position({列x(5) + dx, 底线(r), 0});
    auto* d = o->add_component<Data_单位主属性>();
    auto* box = o->add_component<BoxCollider>();
    box->size = {0.5f, 1.6f};
    box->offset = {0, 0.8f};
    box->body = true;
    d->生命值_上限值 = d->生命值_当前值 = 2000;
    d->设置阵营(2);
    d->判断_前进方向 = d->判断_当前方向 = -1;
    if (setup) setup(*d);
    return d;
  }
  bool 直到(const std::function<bool()>& 成立, float 秒数) {
    for (int i = 0; i < 秒(秒数); ++i) {
      if (成立()) return true;
      w->step();
    }
    return 成立();
  }
  bool 在(int r) const {
    return dog->判断_行 == r && dog->transform().position().y == 底线(r) && dog->状态机_状态 == "stand";
  }
  int 狗窝数() const { return static_cast<int>(w->find_components<AI_玉米狗窝ai>().size()); }
};

TEST_F(玉米狗, ItLeapsIntoTheRowNextToHomeBitesThereAndLeapsBackHome) {
  格子(5, {2, 3, 4});
  狗();
  ASSERT_EQ(dog->判断_行, 3);
  EXPECT_EQ(ai->初始行, 3);
  EXPECT_EQ(狗窝数(), 1);
  Data_单位主属性* z = 敌(0.8f, 4);
  ASSERT_TRUE(直到([&] { return dog->状态机_状态 == "jump"; }, 1));
  ASSERT_TRUE(直到([&] { return dog->判断_行 == 0; }, 1)) << "taken out of its row in the air";
  EXPECT_EQ(dog->判断_碰撞类型, 单位_碰撞类型::飞行);
  ASSERT_TRUE(直到([&] { return 在(4); }, 2)) << "landed and registered in row 4";
  EXPECT_EQ(dog->判断_碰撞类型, 单位_碰撞类型::地面);
  EXPECT_FLOAT_EQ(dog->transform().position().x, 列x(5));
  const float hp = z->生命值_当前值;
  ASSERT_TRUE(直到([&] { return z->生命值_当前值 < hp; }, 3)) << "it bites there";
  // Nothing left to bite: home again, where its kennel stayed.
  w->destroy(&z->object());
  ASSERT_TRUE(直到([&] { return 在(3); }, 3));
  EXPECT_EQ(dog->transform().position(), ai->初始位置);
  ASSERT_EQ(狗窝数(), 1);
  EXPECT_EQ(w->find_components<AI_玉米狗窝ai>()[0]->transform().position(), ai->初始位置);
}

TEST_F(玉米狗, WhereItLeapsAndWhereItStays) {
  struct 例 {
    const char* 说明;
    float dx;
    int 行;
    std::function<void(Data_单位主属性&)> 设;
    int 落行;  // the row it ends in (3: it stays home)
    std::vector<int> 格 = {2, 3, 4};
  };
  auto 无 = [](Data_单位主属性&) {};
  const std::vector<例> 表{
      {"an enemy in reach along x in the row above", 1.2f, 2, 无, 2},
      {"an enemy in the row below", 0, 4, 无, 4},
      {"two rows away", 0, 5, 无, 3, {2, 3, 4, 5}},
      {"past its reach along x", 2.2f, 2, 无, 3},
      {"at its critical HP", 0.5f, 2, [](Data_单位主属性& d) { d.生命值_临界值 = 2000; }, 3},
      {"hidden", 0.5f, 2, [](Data_单位主属性& d) { d.状态_全息花圈 = 100; }, 3},
      {"behind it", -1.0f, 2, 无, 3},
      {"no cell there in its column", 0.5f, 2, 无, 3, {3, 4}},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    格子(5, e.格);
    狗();
    敌(e.dx, e.行, e.设);
    w->run_frames(秒(3));
    EXPECT_TRUE(在(e.落行)) << "row " << dog->判断_行 << ", state " << dog->状态机_状态;
  }
}

TEST_F(玉米狗, WithAnEnemyToBiteInItsRowItNeverLeaps) {
  格子(5, {2, 3, 4});
  狗();
  Data_单位主属性* 本行 = 敌(1.0f, 3);
  敌(0.3f, 4);
  w->run_frames(秒(3));
  EXPECT_EQ(dog->判断_行, 3);
  EXPECT_EQ(dog->transform().position().y, 底线(3));
  EXPECT_LT(本行->生命值_当前值, 本行->生命值_上限值);
}

TEST_F(玉米狗, FromARowNextToHomeItLeapsAcrossButNeverFarther) {
  格子(5, {1, 2, 3, 4, 5});
  狗();
  Data_单位主属性* 下 = 敌(0.5f, 4);
  ASSERT_TRUE(直到([&] { return 在(4); }, 3));
  敌(0.5f, 5);  // next to where it is, two rows from home
  Data_单位主属性* 上 = 敌(0.5f, 2);
  w->destroy(&下->object());
  ASSERT_TRUE(直到([&] { return 在(2); }, 3)) << "straight across home into row 2";
  w->destroy(&上->object());
  ASSERT_TRUE(直到([&] { return 在(3); }, 3)) << "then home; row 5 is never in its reach";
  w->run_frames(秒(2));
  EXPECT_TRUE(在(3));
}

TEST_F(玉米狗, TheDogAndItsKennelGoTogether) {
  for (bool 毁窝 : {true, false}) {
    SCOPED_TRACE(毁窝 ? "the kennel falls" : "the dog falls");
    SetUp();
    狗();
    ASSERT_EQ(狗窝数(), 1);
    auto* k = w->find_components<AI_玉米狗窝ai>()[0];
    EXPECT_EQ(k->主人.get(), &dog->object());
    EXPECT_EQ(k->Data_主属性->判断_阵营, dog->判断_阵营);
    ObjectRef 狗o = dog->object().ref(), 窝o = k->object().ref();
    if (毁窝) k->Data_主属性->生命值_当前值 = 0;
    else dog->生命值_当前值 = 0;
    w->run_frames(3);
    EXPECT_FALSE(狗o);
    EXPECT_FALSE(窝o);
  }
}

TEST_F(玉米狗, ADogTheEndlessSaveBringsBackStartsAtHomeWithANewKennel) {
  const Vec3 家(列x(5), 底线(3), 0);
  Object* o = w->instantiate("Obj_玉米狗", Vec3(列x(5), 底线(4), 0));  // saved mid-leap in row 4
  dog = o->get<Data_单位主属性>();
  dog->无尽创建 = true;
  dog->初始位置 = {家.x, 家.y};
  w->run_frames(3);
  EXPECT_EQ(o->transform().position(), 家);
  EXPECT_EQ(o->get<AI_玉米狗ai>()->初始位置, 家);
  EXPECT_EQ(dog->判断_行, 3);
  ASSERT_EQ(狗窝数(), 1);
  EXPECT_EQ(w->find_components<AI_玉米狗窝ai>()[0]->transform().position(), 家);
}

TEST_F(玉米狗, ALeapWhoseMotionStopsShortStillEndsOnItsCellInARow) {
  狗();
  // The clip's events come before the motion has carried it there.
  ai->跳跃位置 = Vec3(列x(5), 底线(4), 0);
  dog->状态机_状态 = "jump";
  ai->响应_事件响应_按名("JUMP1");
  ai->响应_事件响应_按名("JUMP0");
  ai->响应_事件响应_按名("JUMP_END");
  EXPECT_EQ(dog->transform().position(), ai->跳跃位置);
  EXPECT_EQ(dog->状态机_状态, "stand");
  w->run_frames(3);
  EXPECT_EQ(dog->判断_行, 4) << "registered again by the row it landed in";
  EXPECT_EQ(ai->初始行, 3);
}

TEST_F(玉米狗, LandingOnAWaterCarrierPutsItOnTheCarriersHeight) {
  格子(5, {2, 3, 4});
  狗();
  // A pad in the row below, under where it lands.
  Object* pad = w->create("底座");
  pad->set_tag("单位");
  pad->transform().set_position({列x(5), 底线(4), 0});
  auto* p = pad->add_component<Data_单位主属性>();
  auto* box = pad->add_component<BoxCollider>();
  box->size = {1.0f, 0.4f};
  box->offset = {0, 0.1f};
  p->底座_水承载 = true;
  p->判断_身高 = 0.35f;
  p->生命值_上限值 = p->生命值_当前值 = 300;
  p->设置阵营(1);
  敌(0.5f, 4);
  ASSERT_TRUE(直到([&] { return 在(4); }, 3));
  ASSERT_EQ(p->承载单位.size(), 1u);
  EXPECT_EQ(p->承载单位[0].get(), dog);
  EXPECT_TRUE(dog->特性_可下水);
  EXPECT_FLOAT_EQ(dog->判断_高度, 0.35f);
}

}  // namespace
}  // namespace lb
