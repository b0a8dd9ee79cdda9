// The game manager's row lists and its one-second magic-leaf pass, the row areas
// that register units through real triggers, and the camera shake.
#include <gtest/gtest.h>

#include <fstream>

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/row_trigger.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/world.h"
#include "shipped_content.h"

namespace lb {
namespace {

std::shared_ptr<Content> 内容() {
  auto c = Content::empty();
  // The shipped layer table: row areas ignore registered units (layer 12) and see
  // the others, which is what makes one registration one list entry.
  c->add_layers_json("layers.json", 读内容("layers.json"));
  c->add_templates_json("t.json", Json::parse(R"({
    "Obj_行区域": {"layer": "行区域",
      "components": {"BoxCollider": {"size": [30, 1]}, "Data_行单位集主属性": {"序号": 1}}},
    "Obj_单位": {"tag": "单位", "layer": "待注册单位",
      "components": {"Data_单位主属性": {"判断_阵营": 2, "生命值_上限值": 10, "生命值_当前值": 10},
                     "BoxCollider": {"size": [0.5, 0.5], "body": true}}}
  })"));
  c->finish();
  return c;
}

struct 场地 {
  World w{选项()};
  Mannger_游戏管理器* m = nullptr;
  static WorldOptions 选项() {
    WorldOptions o;
    o.content = 内容();
    o.seed = 7;
    return o;
  }
  场地() { m = w.create("游戏管理器")->add_component<Mannger_游戏管理器>(); }
  Object* 行(int 序号, float y) {
    Object* o = w.instantiate("Obj_行区域", {0, y});
    o->get<Data_行单位集主属性>()->序号 = 序号;
    return o;
  }
  Data_单位主属性* 单位(Vec2 p) { return w.instantiate("Obj_单位", Vec3(p))->get<Data_单位主属性>(); }
  size_t 数(int row, const Data_单位主属性* d) {
    size_t n = 0;
    for (auto& r : *m->单位集_获取(row))
      if (r.get() == d) ++n;
    return n;
  }
};

TEST(RowRegistry, UnitEnteringRowAreaJoinsOnceAndAgainAfterReRegisterLayer) {
  场地 f;
  f.行(3, 0);
  f.行(4, 2);
  Data_单位主属性* u = f.单位({1, 0});
  f.w.run_frames(2);
  EXPECT_EQ(u->object().layer(), 层_单位);
  EXPECT_EQ(u->判断_行, 3);
  EXPECT_EQ(f.数(3, u), 1u);
  EXPECT_EQ((*f.m->单位集_获取(3)).size(), 1u);

  // Standing on in the area adds nothing: registered units are not reported.
  f.w.run_frames(30);
  EXPECT_EQ((*f.m->单位集_获取(3)).size(), 1u);

  // What a row change does: out of the list, back to the waiting layer, into the next row.
  f.m->单位集_删除(3, u);
  u->object().set_layer(层_待注册单位);
  u->transform().set_position({1, 2});
  f.w.run_frames(2);
  EXPECT_EQ(u->判断_行, 4);
  EXPECT_EQ(u->object().layer(), 层_单位);
  EXPECT_EQ(f.数(3, u), 0u);
  EXPECT_EQ(f.数(4, u), 1u);

  // Re-registered in the same area: one entry again, not two.
  f.m->单位集_删除(4, u);
  u->object().set_layer(层_待注册单位);
  f.w.run_frames(3);
  EXPECT_EQ(f.数(4, u), 1u);
  EXPECT_EQ((*f.m->单位集_获取(4)).size(), 1u);
}

TEST(RowRegistry, ColliderWithoutRecordIsIgnored) {
  场地 f;
  f.行(2, 0);
  Object* stray = f.w.create("杂物");
  stray->set_layer(层_待注册单位);
  auto* c = stray->add_component<BoxCollider>();
  c->body = true;
  f.w.run_frames(2);
  EXPECT_TRUE((*f.m->单位集_获取(2)).empty());
  EXPECT_EQ(stray->layer(), 层_待注册单位);
}

TEST(RowRegistry, ListOperationsByRowNumber) {
  场地 f;
  Data_单位主属性* a = f.单位({0, 10});
  Data_单位主属性* b = f.单位({0, 10});
  EXPECT_EQ(f.m->单位集_获取(0), nullptr);
  EXPECT_EQ(f.m->单位集_获取(7), nullptr);
  EXPECT_EQ(f.m->单位集_获取(-1), nullptr);
  for (int i = 1; i <= 6; ++i) ASSERT_NE(f.m->单位集_获取(i), nullptr) << i;
  for (int i = 2; i <= 6; ++i) EXPECT_NE(f.m->单位集_获取(i), f.m->单位集_获取(i - 1)) << i;

  // Outside 1..6 only the layer changes.
  f.m->单位集_添加(0, a);
  EXPECT_EQ(a->object().layer(), 层_单位);
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(f.m->单位集_获取(i)->empty());

  // Duplicates are kept; removal takes the first occurrence only.
  f.m->单位集_添加(5, a);
  f.m->单位集_添加(5, b);
  f.m->单位集_添加(5, a);
  f.m->单位集_删除(5, a);
  ASSERT_EQ((*f.m->单位集_获取(5)).size(), 2u);
  EXPECT_TRUE((*f.m->单位集_获取(5))[0] == b);
  EXPECT_TRUE((*f.m->单位集_获取(5))[1] == a);
  f.m->单位集_删除(9, a);  // no such row: nothing
  f.m->单位集_删除(5, nullptr);
  EXPECT_EQ((*f.m->单位集_获取(5)).size(), 2u);
}

// Each camp's list holds the row's entries of that camp in the whole row's order; a
// camp changed while the unit is in rows moves every entry of it to its place there.
TEST(RowRegistry, CampListsFollowCampChangesInTheWholeRowsOrder) {
  场地 f;
  Data_单位主属性* a = f.单位({0, 10});
  Data_单位主属性* b = f.单位({0, 10});
  Data_单位主属性* c = f.单位({0, 10});
  c->设置阵营(1);
  for (auto* d : {a, b, a, c}) f.m->单位集_添加(3, d);
  f.m->单位集_添加(4, a);
  using V = std::vector<Data_单位主属性*>;
  auto 阵营表 = [&](int row, int camp) {
    V v;
    for (const 阵营项& e : *f.m->阵营集_获取(row, camp)) v.push_back(e.单位.get());
    return v;
  };
  auto 全行 = [&](int row) {
    V v;
    for (const auto& r : *f.m->单位集_获取(row)) v.push_back(r.get());
    return v;
  };
  EXPECT_EQ(阵营表(3, 2), (V{a, b, a}));
  EXPECT_EQ(阵营表(3, 1), (V{c}));

  a->设置阵营(1);  // charmed where it stands: both rows, every entry, each in its place
  EXPECT_EQ(阵营表(3, 1), (V{a, a, c}));
  EXPECT_EQ(阵营表(3, 2), (V{b}));
  EXPECT_EQ(阵营表(4, 1), (V{a}));
  EXPECT_TRUE(阵营表(4, 2).empty());
  EXPECT_EQ(全行(3), (V{a, b, a, c})) << "the whole row keeps its order";

  // Removal takes the first entry from the whole row and from the camp's list alike.
  f.m->单位集_删除(3, a);
  EXPECT_EQ(全行(3), (V{b, a, c}));
  EXPECT_EQ(阵营表(3, 1), (V{a, c}));
  b->设置阵营(1);
  EXPECT_EQ(阵营表(3, 1), (V{b, a, c}));
  f.m->单位集_删除(3, b, true);
  EXPECT_EQ(阵营表(3, 1), (V{a, c}));

  // A camp beyond 1 and 2 shares the rest's list, and the row says it holds one.
  EXPECT_FALSE(f.m->行有他阵营(3));
  c->设置阵营(3);
  EXPECT_TRUE(f.m->行有他阵营(3));
  EXPECT_EQ(f.m->阵营集_获取(3, 3), nullptr);
  EXPECT_EQ(阵营表(3, 1), (V{a}));
  c->设置阵营(2);
  EXPECT_FALSE(f.m->行有他阵营(3));
  EXPECT_EQ(阵营表(3, 2), (V{c}));

  // Emptied rows forget the unit: a later change moves nothing there.
  f.m->单位集_清空(3);
  f.m->单位集_清空(4);
  a->设置阵营(2);
  EXPECT_TRUE(阵营表(3, 2).empty());
  EXPECT_TRUE(阵营表(4, 2).empty());
  f.m->单位集_添加(3, a);
  EXPECT_EQ(阵营表(3, 2), (V{a}));
}

TEST(RowRegistry, GatherTakesEachLiveUnitOnceInRowOrder) {
  场地 f;
  Data_单位主属性* a = f.单位({0, 10});
  Data_单位主属性* b = f.单位({0, 10});
  Data_单位主属性* c = f.单位({0, 10});
  Data_单位主属性* gone = f.单位({0, 10});
  // Stale and repeated entries: a twice in row 3 and again in row 4, b in rows 2 and 4.
  for (auto* d : {a, gone, b, a}) f.m->单位集_添加(3, d);
  for (auto* d : {c, a, b}) f.m->单位集_添加(4, d);
  f.m->单位集_添加(2, b);
  f.w.destroy(&gone->object());
  f.w.step();
  using V = std::vector<Data_单位主属性*>;
  EXPECT_EQ(f.m->单位集_收集({3, 4, 2}).表(), (V{a, b, c}));
  EXPECT_EQ(f.m->单位集_收集({4, 3}).表(), (V{c, a, b}));
  EXPECT_EQ(f.m->单位集_收集({0, 7, 2}).表(), (V{b})) << "rows outside 1..6 add nothing";
  EXPECT_EQ(f.m->单位集_收集({3, 4}, [&](Data_单位主属性* d) { return d != a; }).表(), (V{b, c}));
  EXPECT_EQ((*f.m->单位集_获取(3)).size(), 4u) << "the lists themselves are left as they are";
}

// A gather of enemies reads the other camp's lists: over rows of both camps and a third,
// with stale and repeated entries and a unit charmed after it joined, it takes what the
// whole rows' gather takes with the same test, in the same order.
TEST(RowRegistry, GatherOfEnemiesTakesWhatTheWholeRowsGive) {
  场地 f;
  std::vector<Data_单位主属性*> u;
  for (int camp : {2, 1, 2, 3, 1, 2, 1}) {
    u.push_back(f.单位({0, 10}));
    u.back()->设置阵营(camp);
  }
  Data_单位主属性* gone = f.单位({0, 10});
  gone->设置阵营(1);
  for (int k : {0, 1, 2, 3, 4, 1, 5}) f.m->单位集_添加(3, u[k]);
  f.m->单位集_添加(3, gone);
  for (int k : {6, 2, 4, 0}) f.m->单位集_添加(4, u[k]);
  for (int k : {5, 6}) f.m->单位集_添加(2, u[k]);
  u[2]->设置阵营(1);  // charmed in rows 3 and 4
  f.w.destroy(&gone->object());
  f.w.step();
  using V = std::vector<Data_单位主属性*>;
  struct 用例 {
    int 阵营;
    std::initializer_list<int> 行;
  };
  for (const 用例& c : {用例{1, {3, 4, 2}}, 用例{2, {3, 4, 2}}, 用例{1, {4, 3}}, 用例{2, {2, 4}}, 用例{3, {3, 4}},
                        用例{1, {0, 7, 4}}}) {
    auto 敌方 = [&](Data_单位主属性* d) { return d->判断_阵营 != c.阵营 && d != u[4]; };
    const V 全行 = f.m->单位集_收集(c.行, 敌方).表();
    EXPECT_FALSE(全行.empty()) << c.阵营;
    EXPECT_EQ(f.m->单位集_收集敌方(c.行, c.阵营, 敌方).表(), 全行) << "camp " << c.阵营;
  }
  // Row 3 holds a third camp, so the whole row is read; row 2 does not: camp 1's list alone.
  EXPECT_EQ(f.m->单位集_收集敌方({3}, 2, [](Data_单位主属性*) { return true; }).表(),
            (V{u[0], u[1], u[2], u[3], u[4], u[5]}));
  EXPECT_EQ(f.m->单位集_收集敌方({2}, 2, [](Data_单位主属性*) { return true; }).表(), (V{u[6]}));
}

TEST(RowRegistry, GatherInsideAnotherGathersTestTakesEachUnitOnceInBoth) {
  场地 f;
  Data_单位主属性* a = f.单位({0, 10});
  Data_单位主属性* b = f.单位({0, 10});
  for (auto* d : {a, b, a}) f.m->单位集_添加(2, d);
  for (auto* d : {b, a}) f.m->单位集_添加(3, d);
  using V = std::vector<Data_单位主属性*>;
  std::vector<V> inner;
  // A test that gathers too (an aura asking who stands near the candidate).
  V outer = f.m->单位集_收集({2, 3}, [&](Data_单位主属性*) {
    inner.push_back(f.m->单位集_收集({3, 2}).表());
    return true;
  }).表();
  EXPECT_EQ(outer, (V{a, b}));
  ASSERT_EQ(inner.size(), 2u) << "the test runs once per unit, not once per entry";
  for (const V& v : inner) EXPECT_EQ(v, (V{b, a}));
  EXPECT_EQ(f.m->单位集_收集({2, 3}).表(), (V{a, b})) << "a later gather is not confused by the earlier marks";
}

TEST(RowRegistry, BorrowedListsNestAndComeBackEmptyWithTheirRoom) {
  场地 f;
  Data_单位主属性* a = f.单位({0, 10});
  Data_单位主属性* b = f.单位({0, 10});
  for (auto* d : {a, b}) f.m->单位集_添加(2, d);
  Data_单位主属性* const* 外层数据 = nullptr;
  {
    借用单位表 外;
    f.m->单位集_收集到({2}, [](Data_单位主属性*) { return true; }, 外.表());
    外层数据 = 外.表().data();
    {
      // Borrowed while the outer one is live: its own buffer, the outer one untouched.
      借用单位表 内;
      EXPECT_TRUE(内.empty());
      内.表().push_back(b);
      EXPECT_NE(内.表().data(), 外.表().data());
    }
    借用单位表 再借;  // takes back what the inner one gave, empty
    EXPECT_TRUE(再借.empty());
    EXPECT_GE(再借.表().capacity(), 1u);
    ASSERT_EQ(外.size(), 2u);
    EXPECT_EQ(外[0], a);
    EXPECT_EQ(外[1], b);
  }
  借用单位表 之后;
  EXPECT_TRUE(之后.empty());
  EXPECT_EQ(之后.表().data(), 外层数据) << "the last list given back is the next one lent";
  借用单位表 移走 = std::move(之后);
  EXPECT_EQ(之后.表().capacity(), 0u) << "a moved-from list gives nothing back";
}

// The one-second passes copy the rows' live units into a kept list: a crowd creeping up one
// unit at a time grows that list's room a few times (doubling), not at every new size.
TEST(RowRegistry, LiveCopiesOfACreepingCrowdGrowTheirRoomAFewTimes) {
  场地 f;
  单位集 copy;
  int grown = 0;
  for (int n = 1; n <= 500; ++n) {
    f.m->单位集_添加(1 + n % 5, f.单位({0, 10}));
    const size_t room = copy.capacity();
    copy.clear();
    EXPECT_EQ(f.m->活单位_复制到(copy), size_t(n));
    if (copy.capacity() != room) ++grown;
  }
  EXPECT_EQ(copy.size(), 500u);
  EXPECT_LE(grown, 10);
}

TEST(RowRegistry, DestroyedUnitsStayAsEmptyEntriesThatWalksSkip) {
  场地 f;
  Data_单位主属性* a = f.单位({0, 10});
  Data_单位主属性* b = f.单位({0, 10});
  f.m->单位集_添加(1, a);
  f.m->单位集_添加(1, b);
  f.w.destroy(&a->object());
  f.w.step();
  ASSERT_EQ((*f.m->单位集_获取(1)).size(), 2u);
  EXPECT_TRUE((*f.m->单位集_获取(1))[0] == nullptr);
  std::vector<Data_单位主属性*> seen;
  遍历单位集((*f.m->单位集_获取(1)), [&](Data_单位主属性* d) { seen.push_back(d); });
  EXPECT_EQ(seen, (std::vector<Data_单位主属性*>{b}));
  // The all-units list keeps them too.
  EXPECT_EQ(f.m->Obj总单位集.size(), 2u);
}

TEST(RowRegistry, WalkSurvivesAppendsToTheSameListAndSeesThem) {
  场地 f;
  Data_单位主属性* a = f.单位({0, 10});
  Data_单位主属性* b = f.单位({0, 10});
  f.m->单位集_清空(2);  // gives the storage back: the first append reallocates
  f.m->单位集_添加(2, a);
  const 单位集& row = *f.m->单位集_获取(2);
  int visits = 0;
  Data_单位主属性* last = nullptr;
  遍历单位集(row, [&](Data_单位主属性* d) {
    ++visits;
    last = d;
    if (visits == 1)
      for (int i = 0; i < 64; ++i) f.m->单位集_添加(2, i == 63 ? b : a);
  });
  EXPECT_EQ(visits, 65);
  EXPECT_EQ(last, b);
  // A visitor may stop the walk.
  visits = 0;
  遍历单位集(row, [&](Data_单位主属性*) { return ++visits < 3; });
  EXPECT_EQ(visits, 3);
}

TEST(GameManager, DefaultsAndTheLatestToWake) {
  World w;
  auto* first = w.create("a")->add_component<Mannger_游戏管理器>();
  EXPECT_EQ(Mannger_游戏管理器::get(), first);
  EXPECT_EQ(first->游戏属性_游戏速度, 1.0f);
  EXPECT_TRUE(first->游戏属性_白天);
  EXPECT_FALSE(first->游戏规则_植物不生产阳光);
  EXPECT_EQ(first->最大行数, 5);
  EXPECT_FLOAT_EQ(first->检测_时间间隔, 0.1f);
  EXPECT_EQ(first->检测_时间上限, 1.0f);
  auto* second = w.create("b")->add_component<Mannger_游戏管理器>();
  EXPECT_EQ(Mannger_游戏管理器::get(), second);
}

TEST(GameManager, HandleFromAnEndedWorldReadsEmpty) {
  {
    World w;
    w.create("a")->add_component<Mannger_游戏管理器>();
    ASSERT_NE(Mannger_游戏管理器::get(), nullptr);
  }
  EXPECT_EQ(Mannger_游戏管理器::get(), nullptr);
  EXPECT_EQ(Mannger_游戏管理器::当前游戏速度(), 1.0f);
}

// The magic-leaf pass, once per second of game time.
struct 魔法场地 : 场地 {
  Data_单位主属性* 魔法(int row) {
    Data_单位主属性* d = 单位({0, 10});
    d->种族_魔法 = true;
    m->单位集_添加(row, d);
    return d;
  }
  Data_单位主属性* 叶(int row) {
    Data_单位主属性* d = 单位({0, 10});
    d->标签 = "魔法书叶";
    d->设置阵营(1);
    m->单位集_添加(row, d);
    return d;
  }
};

TEST(GameManager, MagicLeavesGiveEveryLiveVisibleMagicUnitTheirCountEachSecond) {
  魔法场地 f;
  Data_单位主属性* leaf1 = f.叶(1);
  Data_单位主属性* leaf2 = f.叶(4);
  Data_单位主属性* mage = f.魔法(2);
  Data_单位主属性* ghost = f.魔法(3);
  ghost->特性_非实体单位 = true;
  Data_单位主属性* dead = f.魔法(3);
  dead->生命值_当前值 = 0;
  Data_单位主属性* plain = f.单位({0, 10});
  f.m->单位集_添加(5, plain);

  f.w.run_frames(50);
  EXPECT_EQ(mage->状态_魔法书叶状态, 0.0f);
  f.w.run_frames(12);  // past one second
  EXPECT_EQ(mage->状态_魔法书叶状态, 2.0f);
  EXPECT_GT(mage->状态_魔法书叶状态时间, 1.8f);
  EXPECT_EQ(ghost->状态_魔法书叶状态, 0.0f);
  EXPECT_EQ(dead->状态_魔法书叶状态, 0.0f);
  EXPECT_EQ(plain->状态_魔法书叶状态, 0.0f);

  // A unit listed twice counts twice (a leaf registered in two rows).
  f.m->单位集_添加(6, leaf1);
  f.w.run_frames(60);
  EXPECT_EQ(mage->状态_魔法书叶状态, 3.0f);

  // With the leaves gone the next pass writes 0 and the bonus ends.
  f.w.destroy(&leaf1->object());
  f.w.destroy(&leaf2->object());
  f.w.run_frames(61);
  EXPECT_EQ(mage->状态_魔法书叶状态, 0.0f);
}

TEST(GameManager, MagicLeafPassStopsAtGameSpeedZero) {
  魔法场地 f;
  f.叶(1);
  Data_单位主属性* mage = f.魔法(2);
  f.m->游戏属性_游戏速度 = 0;
  f.w.run_frames(180);
  EXPECT_EQ(mage->状态_魔法书叶状态, 0.0f);
  EXPECT_EQ(f.m->间隔, 1.0f);
  f.m->游戏属性_游戏速度 = 2;  // double speed: half a second of frames
  f.w.run_frames(31);
  EXPECT_EQ(mage->状态_魔法书叶状态, 1.0f);
}

// ---- camera ----

struct 镜头场地 {
  World w;
  Object* cam;
  Mannger_镜头管理器* m;
  explicit 镜头场地(bool 同一物体) {
    cam = w.create("Main Camera");
    cam->add_component<Camera>();
    cam->transform().set_position({1, 2, -10});
    Object* host = 同一物体 ? cam : w.create("镜头管理器");
    m = host->add_component<Mannger_镜头管理器>();
    w.step();
  }
  float 偏移() const { return cam->transform().position().y - 2; }
};

TEST(CameraShake, JumpsFromRestDoesNotAddUpAndSettlesInRealTime) {
  for (bool same : {true, false}) {
    SCOPED_TRACE(same ? "manager on the camera" : "manager beside it");
    镜头场地 f(same);
    EXPECT_EQ(Mannger_镜头管理器::get(), f.m);
    EXPECT_EQ(f.m->位置, Vec3(1, 2, -10));
    uint64_t game_random = f.w.random().state();

    f.m->震动(0.2f);
    EXPECT_NEAR(std::abs(f.偏移()), 0.2f, 1e-6f);
    f.m->震动(0.1f);  // from rest again, not on top of the last one
    EXPECT_NEAR(std::abs(f.偏移()), 0.1f, 1e-6f);
    EXPECT_EQ(f.cam->transform().position().x, 1.0f);

    float before = f.偏移();
    f.w.step();
    EXPECT_NEAR(f.偏移(), before * (1 - 5.0f / 60.0f), 1e-6f);

    // Shaking draws from the cosmetic generator only.
    EXPECT_EQ(f.w.random().state(), game_random);
    f.w.run_frames(300);
    EXPECT_NEAR(f.偏移(), 0.0f, 1e-5f);
  }
}

TEST(CameraShake, BothDirectionsOccur) {
  镜头场地 f(true);
  bool up = false, down = false;
  for (int i = 0; i < 40; ++i) {
    f.m->震动(0.05f);
    (f.偏移() > 0 ? up : down) = true;
  }
  EXPECT_TRUE(up);
  EXPECT_TRUE(down);
}

TEST(CameraShake, SettlesWhileTheGameIsPaused) {
  镜头场地 f(true);
  auto* gm = f.w.create("游戏管理器")->add_component<Mannger_游戏管理器>();
  gm->游戏属性_游戏速度 = 0;
  f.m->震动(0.2f);
  f.w.run_frames(120);
  EXPECT_NEAR(f.偏移(), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace lb
