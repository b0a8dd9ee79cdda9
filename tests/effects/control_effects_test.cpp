// Control effects through their creators' contracts on a battlefield of row areas and
// grid cells: the garlic's lane change (daze, slide, one new registration; cancelled by
// a push, a unit killed while dazed), the magnet berry's pulling field and the ghost
// pepper's returning soul.
#include <cmath>

#include "effect_fixture.h"
#include "effects/control_effects.h"
#include "platform/armature.h"

namespace lb::test {
namespace {

// The pepper as the soul sees it: a soul store on an object with a unit record.
class 测试辣椒 : public Component {
  LB_COMPONENT(测试辣椒)
 public:
  float 灵魂 = 10;
  static void reflect(TypeBuilder& b) { b.field("灵魂", &测试辣椒::灵魂); }
};
LB_REGISTER(测试辣椒)

class 控制特效 : public 特效战场 {
 protected:
  Json 模板() const override {
    Json t = Json::object();
    t["TX_测试大蒜换行"] = Json::parse(R"({"components": {"TX_大蒜换行": {"音效_大蒜": ["音效_测试"]}}})");
    t["TX_测试电磁"] = 特效节点("TX_磁暴红莓电磁", {{"动画", "long"}}, "电磁");
    t["TX_测试灵魂"] = Json::parse(R"({"tag": "灵魂", "components": {"TX_幽灵辣椒灵魂": {
        "物体_特效": "TX_测试到达", "音效_灵魂": ["音效_测试"]}}})");
    return t;
  }
  TemplateRef 模(const std::string& n) const { return TemplateRef{n, w->content().find_template(n)}; }

  // A garlic of the plant camp on the row's line.
  Data_单位主属性* 大蒜(float x, int row) {
    Object* o = w->create("大蒜");
    o->transform().set_position({x, 底线(row), 0});
    auto* d = o->add_component<Data_单位主属性>();
    d->设置阵营(1);
    d->判断_行 = row;
    return d;
  }
  TX_大蒜换行* 换行(Data_单位主属性* z, int row) {
    return TX_大蒜换行::创建(*w, 模("TX_测试大蒜换行"), *大蒜(z->transform().position().x - 0.8f, row), *z);
  }
};

// ---- lane change ----

TEST_F(控制特效, LaneChangeDazesThreeQuartersOfASecondSlidesAsLongThenRegistersOnce) {
  Data_单位主属性* z = 僵尸(0, 3);
  w->run_frames(3);
  ASSERT_EQ(列出次数(3, z), 1);
  const float y0 = z->transform().position().y;
  换行(z, 3);
  EXPECT_FLOAT_EQ(z->状态_大蒜, 0.6f);
  EXPECT_FLOAT_EQ(z->状态_大蒜晕眩, 1);
  w->run_frames(44);  // 0.73 s: still dazed where it stood, still in its row
  EXPECT_FLOAT_EQ(z->transform().position().y, y0);
  EXPECT_EQ(列出次数(3, z), 1);
  EXPECT_EQ(z->判断_行, 3);
  EXPECT_FLOAT_EQ(z->属性修正_全局速度, 0) << "the daze stops it";
  w->run_frames(3);  // 0.78 s: the move has begun
  EXPECT_EQ(列出总数(z), 0);
  EXPECT_EQ(z->判断_行, 0);
  EXPECT_EQ(w->audio().playing_count("音效_测试"), 1);
  w->run_frames(40);  // 1.45 s: arrived, not yet released
  const float y = z->transform().position().y;
  const int row = std::fabs(y - (底线(2) - 0.3f)) < 1e-4f ? 2 : 4;
  EXPECT_NEAR(y, 底线(row) - 0.3f, 1e-4f) << "one row up or down";
  EXPECT_EQ(列出总数(z), 0);
  w->run_frames(8);  // 1.58 s: released and registered in its new row, once
  EXPECT_EQ(列出次数(row, z), 1);
  EXPECT_EQ(列出总数(z), 1);
  EXPECT_EQ(z->判断_行, row);
  EXPECT_FLOAT_EQ(z->属性修正_全局速度, 1);
  EXPECT_TRUE(w->find_components<TX_大蒜换行>().empty());
}

TEST_F(控制特效, AtTheEdgeRowsOnlyTheNeighbourThatHasACellIsChosen) {
  struct 例 {
    int 行, 新行;
  };
  for (const 例& e : std::vector<例>{{1, 2}, {5, 4}}) {
    SCOPED_TRACE(e.行);
    for (uint64_t seed : {1, 2, 3, 4}) {
      SetUp();
      w->random().reseed(seed);
      Data_单位主属性* z = 僵尸(0, e.行);
      w->run_frames(3);
      换行(z, e.行);
      w->run_frames(100);
      EXPECT_EQ(列出次数(e.新行, z), 1);
      EXPECT_EQ(列出总数(z), 1);
    }
  }
}

TEST_F(控制特效, WithoutCellsTheUnitStaysInItsRowButIsStillRegisteredAnew) {
  建(false);
  Data_单位主属性* z = 僵尸(0, 3);
  w->run_frames(3);
  const float y0 = z->transform().position().y;
  换行(z, 3);
  w->run_frames(60);
  EXPECT_EQ(列出总数(z), 0) << "taken out when the move began";
  w->run_frames(40);
  EXPECT_FLOAT_EQ(z->transform().position().y, y0);
  EXPECT_EQ(列出次数(3, z), 1);
}

struct 打断例 {
  const char* 名;
  std::function<void(Data_单位主属性&)> 做;
};

TEST_F(控制特效, APushOrADeathWhileDazedLeavesTheUnitListedOnceInItsRow) {
  const std::vector<打断例> 例 = {
      {"knocked back", [](Data_单位主属性& d) {
         d.击退_击退方向 = 1;
         d.击退_击退距离 = 2;
       }},
      {"killed", [](Data_单位主属性& d) { d.生命值_当前值 = 0; }},
  };
  for (const 打断例& e : 例) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* z = 僵尸(0, 3);
    w->run_frames(3);
    const float y0 = z->transform().position().y;
    换行(z, 3);
    w->run_frames(10);
    e.做(*z);
    w->run_frames(150);
    EXPECT_FLOAT_EQ(z->transform().position().y, y0) << "it never slid";
    EXPECT_EQ(列出次数(3, z), 1);
    EXPECT_EQ(列出总数(z), 1);
    EXPECT_FLOAT_EQ(z->状态_大蒜晕眩, 0);
    EXPECT_EQ(w->audio().playing_count("音效_测试"), 0);
    EXPECT_TRUE(w->find_components<TX_大蒜换行>().empty());
  }
}

TEST_F(控制特效, LaneChangeEndsAtOnceWhenItsUnitIsGone) {
  Data_单位主属性* z = 僵尸(0, 3);
  w->run_frames(3);
  换行(z, 3);
  w->run_frames(50);
  w->destroy(&z->object());
  w->run_frames(2);
  EXPECT_TRUE(w->find_components<TX_大蒜换行>().empty());
}

// ---- pulling field ----

TEST_F(控制特效, FieldHoldsItsCapturesAtItsCentreUntilItsClipEndsThenReleasesThem) {
  Data_单位主属性* a = 僵尸(2, 3);
  Data_单位主属性* b = 僵尸(-1.5f, 2);
  Data_单位主属性* c = 僵尸(3, 4);
  Data_单位主属性* metal = 僵尸(4, 3);
  metal->特性_金属绑定物 = true;
  Data_单位主属性* plant = 僵尸(1, 3);
  plant->设置阵营(1);
  Data_单位主属性* two_rows = 僵尸(1, 5);
  w->run_frames(3);
  gm->单位集_添加(3, a);  // a stale second entry: still captured once
  Data_单位主属性* berry = 大蒜(0, 3);
  const float metal_x = metal->transform().position().x;
  auto* f = TX_磁暴红莓电磁::创建(*w, 模("TX_测试电磁"), *berry,
                                 [](Data_单位主属性* d) { return d->判断_阵营 == 2; });
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->Obj.size(), 4u);
  EXPECT_EQ(f->Obj[0].get(), a);
  EXPECT_EQ(f->Obj[3].get(), b) << "its row, the row below, the row above";
  // Repeats and an empty entry from the creator are dropped at the start, the rest kept in order.
  std::vector<Data_单位主属性*> 首次;
  for (auto& r : f->Obj) 首次.push_back(r.get());
  f->Obj.insert(f->Obj.begin() + 1, f->Obj[3]);
  f->Obj.push_back(Ref<Data_单位主属性>());
  f->Obj.push_back(f->Obj[0]);
  w->run_frames(1);
  std::vector<Data_单位主属性*> 开始后;
  for (auto& r : f->Obj) 开始后.push_back(r.get());
  EXPECT_EQ(开始后, (std::vector<Data_单位主属性*>{首次[0], 首次[3], 首次[1], 首次[2]}));
  w->run_frames(59);
  const Vec3 P = f->transform().position();
  for (auto* d : {a, b, c}) {
    EXPECT_NEAR(d->transform().position().x, P.x, 1e-4f);
    EXPECT_NEAR(d->transform().position().y, P.y, 1e-4f);
  }
  EXPECT_FLOAT_EQ(metal->transform().position().x, metal_x) << "held, not pulled";
  for (auto* d : {a, b, c, metal}) {
    EXPECT_GT(d->状态_电磁, 0);
    EXPECT_FLOAT_EQ(d->属性修正_全局速度, 0);
    EXPECT_EQ(列出总数(d), 0);
    EXPECT_EQ(d->判断_行, 0);
  }
  EXPECT_EQ(列出次数(3, plant), 1);
  EXPECT_EQ(列出次数(5, two_rows), 1);
  EXPECT_FLOAT_EQ(f->object().get_in_children<Armature>()->time_scale, 0.75f);
  // The clip of 1.5 s at 0.75: it ends at 2 s.
  const ObjectRef fr = f->object().ref();
  w->run_frames(64);
  EXPECT_FALSE(fr);
  w->run_frames(3);
  for (auto* d : {a, b, c}) EXPECT_EQ(列出次数(3, d), 1) << "at the berry's row";
  EXPECT_EQ(列出次数(3, metal), 1);
  for (auto* d : {a, b, c, metal}) {
    EXPECT_EQ(列出总数(d), 1);
    EXPECT_FLOAT_EQ(d->状态_电磁, 0);
  }
}

TEST_F(控制特效, AtDoubleSpeedTheFieldRunsAtOnePointFiveAndPullsTwiceAsFast) {
  struct 例 {
    float 速度;
    float 时间缩放;
  };
  std::vector<float> moved;
  for (const 例& e : std::vector<例>{{1, 0.75f}, {2, 1.5f}}) {
    SCOPED_TRACE(e.速度);
    SetUp();
    Data_单位主属性* z = 僵尸(6, 3);
    w->run_frames(3);
    gm->游戏属性_游戏速度 = e.速度;
    auto* f = TX_磁暴红莓电磁::创建(*w, 模("TX_测试电磁"), *大蒜(0, 3), [](Data_单位主属性*) { return true; });
    const float x0 = z->transform().position().x;
    w->run_frames(10);
    moved.push_back(x0 - z->transform().position().x);
    EXPECT_FLOAT_EQ(f->object().get_in_children<Armature>()->time_scale, e.时间缩放);
  }
  EXPECT_NEAR(moved[1], 2 * moved[0], 0.05f);
}

// ---- returning soul ----

class 灵魂测试 : public 控制特效 {
 protected:
  // Souls are made inside a frame (the pepper's attack event); one has passed here.
  void SetUp() override {
    控制特效::SetUp();
    w->step();
  }
  测试辣椒* 辣椒(Vec2 p, float 高度 = 0, float 灵魂 = 5) {
    Object* o = w->create("辣椒");
    o->transform().set_position(Vec3(p));
    auto* d = o->add_component<Data_单位主属性>();
    d->设置阵营(1);
    d->判断_高度 = 高度;
    auto* c = o->add_component<测试辣椒>();
    c->灵魂 = 灵魂;
    return c;
  }
  Data_单位主属性* 死者(Vec2 p, int 体型) {
    Object* o = w->create("死者");
    o->transform().set_position(Vec3(p));
    auto* d = o->add_component<Data_单位主属性>();
    d->判断_体型 = 体型;
    return d;
  }
};

TEST_F(灵魂测试, SoulStrengthFollowsTheBuildOfTheUnitItCameFrom) {
  struct 例 {
    int 体型;
    float 强度;
  };
  for (const 例& e : std::vector<例>{{0, 0.5f}, {1, 1}, {2, 2}, {3, 2}}) {
    SCOPED_TRACE(e.体型);
    SetUp();
    测试辣椒* p = 辣椒({-4, 0}, 0, 5);
    auto* s = TX_幽灵辣椒灵魂::创建(*w, 模("TX_测试灵魂"), *p, *死者({4, 0}, e.体型));
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->强度, e.强度);
    // Made 0.5 above the unit and already one step on its way.
    EXPECT_LT(s->transform().position().x, 4);
    EXPECT_NEAR(s->transform().position().y, 0.5f, 0.05f);
    w->run_frames(180);
    EXPECT_FLOAT_EQ(p->灵魂, 5 + e.强度);
    EXPECT_EQ(数标签("灵魂"), 0);
  }
}

TEST_F(灵魂测试, SoulSpeedsUpToTwentyAndTopsThePepperUpToTen) {
  测试辣椒* p = 辣椒({-9, 0}, 0, 9.5f);
  auto* s = TX_幽灵辣椒灵魂::创建(*w, 模("TX_测试灵魂"), *p, *死者({9, 0}, 2));
  w->run_frames(30);
  EXPECT_NEAR(s->speed, 4 + 15 * 31 / 60.0f, 0.05f);
  w->run_frames(40);  // past 1.07 s
  EXPECT_FLOAT_EQ(s->speed, 20);
  w->run_frames(60);
  EXPECT_FLOAT_EQ(p->灵魂, 10);
  EXPECT_EQ(w->audio().playing_count("音效_测试"), 1);
}

TEST_F(灵魂测试, SoulOfARaisedPepperArrivesAboveItAndShowsItsEffectHalfAUnitHigher) {
  测试辣椒* p = 辣椒({-2, 0}, 1.5f, 0);
  TX_幽灵辣椒灵魂::创建(*w, 模("TX_测试灵魂"), *p, *死者({2, 0}, 1));
  w->run_frames(120);
  ASSERT_EQ(数标签("测试到达"), 1);
  EXPECT_NEAR(w->find_with_tag("测试到达")->transform().position().y, 1.5f + 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(p->灵魂, 1);
}

// A unit harvested right at its pepper: the soul is home in the step its maker runs,
// and brings its whole strength there and then.
TEST_F(灵魂测试, SoulMadeAtItsPepperArrivesAtOnceWithItsStrength) {
  测试辣椒* p = 辣椒({0, 0}, 0, 5);
  auto* s = TX_幽灵辣椒灵魂::创建(*w, 模("TX_测试灵魂"), *p, *死者({0.1f, 0}, 2));
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->object().destroy_pending());
  EXPECT_FLOAT_EQ(p->灵魂, 7);
  w->step();
  EXPECT_EQ(数标签("测试到达"), 1);
  EXPECT_FLOAT_EQ(p->灵魂, 7) << "once";
}

TEST_F(灵魂测试, SoulWhosePepperIsGoneVanishesWithoutEffect) {
  测试辣椒* p = 辣椒({-6, 0});
  TX_幽灵辣椒灵魂::创建(*w, 模("TX_测试灵魂"), *p, *死者({6, 0}, 1));
  w->run_frames(10);
  w->destroy(&p->object());
  w->run_frames(3);
  EXPECT_EQ(数标签("灵魂"), 0);
  EXPECT_EQ(数标签("测试到达"), 0);
}

}  // namespace
}  // namespace lb::test
