// The velociradishes, the knight sunflower, the carrot triceratops, the tiger grass, the
// beard vine, the overlord banana, the tributes and their giant and the corn dog, each
// planted from its shipped card on a grid cell of the fixture battlefield and facing
// shipped zombies walking down the rows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "battlefield/grid.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/world.h"
#include "scenario_fixture.h"

namespace lb {
namespace {

using namespace 测试场;

// Each test gets a fresh world of its own with the same seed. 种 places plants through real cards
// and cells, 僵尸 sends zombies in, 直到 steps the world until a condition holds, and 点 taps what
// stands there. World time moves only when one of these helpers or the test steps it.
class 新植物对战 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  Mannger_UI管理器* ui = nullptr;
  Object* bar = nullptr;

  void SetUp() override {
    w = 测试战场(13);
    // With the mowers gone, no zombie a test waits on can fall to a lawnmower instead of the
    // plants.
    for (int r = 1; r <= 5; ++r)
      if (Object* m = w->find("割草机_" + std::to_string(r))) w->destroy(m);
    ui = w->create("UI管理器")->add_component<Mannger_UI管理器>();
    ui->阳光降落_冷却上限 = 0;
    // Ample sun, since a card that costs more than the stock is refused.
    ui->资源_阳光 = 9000;
    bar = w->create("卡牌框");
    ui->UI_卡牌框 = bar->ref();
    // Cell centres lie 0.5 above the row's base line; 种 finds a cell by exactly this expression,
    // so change both together.
    for (int r = 1; r <= 5; ++r)
      for (int c = 1; c <= 9; ++c) w->instantiate("Obj_地图格子", Vec3(列x(c), 行y(r) + 0.5f, 0));
    w->step();
    // Game speed scales the fight and 0 freezes it.
    Mannger_游戏管理器::get()->游戏属性_游戏速度 = 1;
  }
  // ui and bar point into the world and must not be used after this.
  void TearDown() override { w.reset(); }
  // Rounds to the nearest frame, so a quotient of 29.9999 for half a second still gives 30.
  int 秒(float s) const { return static_cast<int>(s / dt + 0.5f); }

  // Plays the card of `标签` (charged at once) onto the cell at column c, row r, as a
  // player does: the card, then the cell. The unit it placed, or null when refused.
  Data_单位主属性* 种(const std::string& 标签, int c, int r) {
    // A card already on the bar is used again, so planting one kind repeatedly adds a single card.
    Data_卡槽* k = nullptr;
    for (Object* ch : bar->children())
      if (auto* s = ch->get<Data_卡槽>(); s && s->卡标签() == 标签) k = s;
    if (!k) {
      Object* card = w->instantiate(w->content().find_template("卡槽_" + 标签), Vec3{}, bar);
      if (!card) return nullptr;
      k = card->get<Data_卡槽>();
      k->模式_选卡框 = false;
      k->模式_战斗框 = true;
      w->step();
    }
    // Filled by hand because an uncharged card is refused, and tests plant the same kind on
    // successive frames.
    k->冷却_当前值 = k->冷却_上限值;
    k->点击();
    Data_地图格子* cell = nullptr;
    // Exact float equality works because SetUp computed the position the same way. With no match
    // nothing is clicked and the result is null.
    for (auto* g : w->find_components<Data_地图格子>())
      if (g->transform().position() == Vec3(列x(c), 行y(r) + 0.5f, 0)) cell = g;
    // Success is judged by the count growing; back() relies on find_components listing the newest
    // unit last. A placement that makes units of its own kind vanish can therefore also return
    // null.
    const size_t 前 = 单位(标签).size();
    if (cell) cell->点击();
    w->step();
    const auto 后 = 单位(标签);
    return 后.size() > 前 ? 后.back() : nullptr;
  }
  std::vector<Data_单位主属性*> 单位(const std::string& 标签) const {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->标签 == 标签 && !d->object().destroy_pending()) out.push_back(d);
    return out;
  }
  // A shipped zombie walking in from column 9 of row r.
  ObjectRef 僵尸(int r, const std::string& tpl = "Obj_普通僵尸", float x = 9) {
    // x is a column number that may be fractional: 9 gives 8.4 and 9.5 gives 9.45. 列x takes an int
    // and would cut 9.5 down to 9.
    Object* o = w->instantiate(tpl, Vec3(列x(1) + 2.1f * (x - 1), 行y(r) - 0.2f, 0));
    return o ? o->ref() : ObjectRef{};
  }
  bool 直到(const std::function<bool()>& 成立, float 秒数) {
    // The condition runs before each step and once after the last, so it may also record what it
    // sees on the way.
    for (int i = 0; i < 秒(秒数); ++i) {
      if (成立()) return true;
      w->step();
    }
    return 成立();
  }
  // A tap on the world point, as the pointer lands it.
  void 点(Vec2 p) {
    Camera* cam = Camera::main_camera(*w);
    w->input().tap(cam->world_to_screen(p, w->screen_width(), w->screen_height()));
    w->run_frames(2);
  }
  static std::string 数字(Data_单位主属性* d) {
    for (Object* c : d->object().children())
      if (auto* t = c->get_in_children<TextRenderer>()) return t->text;
    return "?";
  }
};

TEST_F(新植物对战, VelociradishesPackTogetherAndBringDownAZombie) {
  Data_单位主属性* 幼 = 种("迅猛萝幼苗", 4, 3);
  ASSERT_TRUE(幼);
  EXPECT_FLOAT_EQ(幼->transform().position().y, 行y(3));
  ASSERT_TRUE(种("迅猛萝幼苗", 4, 2));
  Data_单位主属性* 猎 = 种("迅猛萝猎手", 4, 4);
  ASSERT_TRUE(猎);
  w->run_frames(秒(0.5f));
  EXPECT_EQ(数字(幼), "2");
  EXPECT_EQ(数字(猎), "2");
  ObjectRef z = 僵尸(3);
  // The reference turns false when the object is destroyed, which for a basic zombie is the end of
  // its death animation, not the moment its health runs out.
  ASSERT_TRUE(直到([&] { return !z; }, 90)) << "the zombie falls";
  EXPECT_FALSE(幼->object().destroy_pending());
}

TEST_F(新植物对战, AKnightSunflowerBeforeThreeSunflowersHoldsItsRow) {
  for (int r : {2, 3, 4}) ASSERT_TRUE(种("向日葵", 2, r));
  Data_单位主属性* k = 种("骑士向日葵", 4, 3);
  ASSERT_TRUE(k);
  w->run_frames(秒(0.5f));
  EXPECT_EQ(数字(k), "3");
  // The second zombie starts half a column, 1.05 units, behind the first.
  ObjectRef z1 = 僵尸(3), z2 = 僵尸(3, "Obj_路障僵尸", 9.5f);
  ASSERT_TRUE(直到([&] { return !z1 && !z2; }, 120));
  EXPECT_FALSE(k->object().destroy_pending());
}

TEST_F(新植物对战, ACarrotTriceratopsCripplesItsFoeAndATapPutsItOnGuard) {
  Data_单位主属性* t = 种("胡萝卜角龙", 4, 3);
  ASSERT_TRUE(t);
  ObjectRef z = 僵尸(3);
  bool 伤残 = false;
  ASSERT_TRUE(直到([&] {
    // Remembered across frames because the state can only be read while the zombie exists; z is
    // tested first since this also runs once it is gone.
    if (auto* zd = z ? z->get<Data_单位主属性>() : nullptr) 伤残 = 伤残 || zd->状态_伤残 > 0;
    return !z;
  }, 90));
  EXPECT_TRUE(伤残) << "the gores lamed it";
  点({t->transform().position().x, t->transform().position().y + 0.6f});
  EXPECT_EQ(t->状态机_状态, "df");
  EXPECT_TRUE(t->特性_免疫碾压秒杀);
  点({t->transform().position().x, t->transform().position().y + 0.6f});
  EXPECT_EQ(t->状态机_状态, "stand");
}

TEST_F(新植物对战, ATigerGrassSweepsZombiesInThreeRows) {
  Data_单位主属性* g = 种("野虎草", 4, 3);
  ASSERT_TRUE(g);
  // The grass stands in row 3 and is the only plant, so the zombies in rows 2 and 4 must fall to
  // it too.
  ObjectRef a = 僵尸(2), b = 僵尸(3), c = 僵尸(4);
  ASSERT_TRUE(直到([&] { return !a && !b && !c; }, 90));
  EXPECT_FALSE(g->object().destroy_pending());
}

TEST_F(新植物对战, ATappedBeardVineTakesTheBitesMeantForTheWallBeforeIt) {
  Data_单位主属性* v = 种("美须藤", 3, 3);
  Data_单位主属性* 墙 = 种("坚果墙", 6, 3);
  ASSERT_TRUE(v && 墙 && 种("豌豆射手", 1, 3));
  点({v->transform().position().x, v->transform().position().y + 0.7f});
  EXPECT_EQ(v->状态机_状态, "spell");
  ASSERT_TRUE(直到([&] { return 墙->替受伤害.get() == v; }, 2)) << "the wall is under guard";
  ObjectRef z = 僵尸(3);
  // Read before the zombie arrives, so the drop of 100 below is measured from the shield's value
  // at that point.
  const float 盾 = v->防具_当前值;
  ASSERT_TRUE(直到([&] { return v->防具_当前值 < 盾 - 100; }, 60)) << "the bites reach the vine's shield";
  ASSERT_TRUE(直到([&] { return !z; }, 120));
  EXPECT_FLOAT_EQ(墙->生命值_当前值, 墙->生命值_上限值) << "the wall lost nothing";
  EXPECT_EQ(v->状态机_状态, "spell") << "the shield held";
}

TEST_F(新植物对战, TheOverlordBananaCrushesItsWayDownTheRowAndATapHoldsIt) {
  Data_单位主属性* b = 种("霸王蕉", 1, 3);
  ASSERT_TRUE(b);
  ASSERT_TRUE(种("霸王蕉", 1, 2));
  // Rows 2 and 3 already hold one each; the refused third leaves the count at 2, so 种 returns
  // null.
  EXPECT_EQ(种("霸王蕉", 1, 4), nullptr) << "two per camp";
  ObjectRef z1 = 僵尸(3), z2 = 僵尸(3, "Obj_普通僵尸", 10);
  ASSERT_TRUE(直到([&] { return !z1 && !z2; }, 90));
  EXPECT_GT(b->transform().position().x, 列x(1)) << "it walked out of its cell";
  EXPECT_FLOAT_EQ(b->生命值_当前值, b->生命值_上限值) << "crushed before they could bite";
  点({b->transform().position().x, b->transform().position().y + 0.8f});
  EXPECT_TRUE(b->状态_无法移动);
  // Half a second to settle before x is taken; the next 120 frames must not change it.
  w->run_frames(秒(0.5f));
  const float x = b->transform().position().x;
  w->run_frames(秒(2));
  EXPECT_FLOAT_EQ(b->transform().position().x, x) << "held";
}

TEST_F(新植物对战, NineTributesFuseIntoAGiantThatDevoursTheZombies) {
  // Index 0, the centre cell (3, 3), is held back. The loop plants the other seven and (3, 4)
  // makes eight, which must not fuse yet; the centre then completes the nine.
  const int 列[] = {3, 2, 4, 1, 5, 3, 2, 4};
  const int 行[] = {3, 3, 3, 3, 3, 2, 2, 2};
  for (int k = 1; k < 8; ++k) ASSERT_TRUE(种("贪食茄贡品", 列[k], 行[k]));
  ASSERT_TRUE(种("贪食茄贡品", 3, 4));
  EXPECT_TRUE(单位("贪食茄巨兽").empty());
  // The result is not checked, because the fusion can remove the tributes before 种 counts them.
  种("贪食茄贡品", 列[0], 行[0]);
  w->run_frames(2);
  EXPECT_TRUE(单位("贪食茄贡品").empty());
  ASSERT_EQ(单位("贪食茄巨兽").size(), 1u);
  Data_单位主属性* g = 单位("贪食茄巨兽")[0];
  EXPECT_FLOAT_EQ(g->transform().position().x, 列x(3));
  ObjectRef a = 僵尸(3), b = 僵尸(4, "Obj_普通僵尸", 9.3f);
  ASSERT_TRUE(直到([&] { return !a && !b; }, 90));
  EXPECT_FALSE(g->object().destroy_pending());
}

TEST_F(新植物对战, TheCornDogLeapsToGuardTheRowNextToItsKennelAndComesHome) {
  Data_单位主属性* d = 种("玉米狗", 5, 3);
  ASSERT_TRUE(d);
  const Vec3 家 = d->transform().position();
  ObjectRef z = 僵尸(2);
  bool 去过 = false;
  ASSERT_TRUE(直到([&] {
    // Noted while it happens, since the dog may have left row 2 again by the time the zombie is
    // destroyed.
    去过 = 去过 || d->判断_行 == 2;
    return !z;
  }, 90));
  EXPECT_TRUE(去过) << "it fought in row 2";
  // Both the row and the exact starting position must be restored, so stopping near the kennel is
  // not enough.
  ASSERT_TRUE(直到([&] { return d->判断_行 == 3 && d->transform().position() == 家; }, 10)) << "and came home";
}

}  // namespace
}  // namespace lb

namespace lb {
namespace {

// Every one of them is a card of the sandbox; the kennel, which only its dog makes, is not.
TEST_F(整局测试, TheSandboxOffersACardForEachOfTheLastPlants) {
  开场("场景_沙盒");
  Object* 选卡 = 找("Canvas/选卡面板/选择卡牌框");
  ASSERT_NE(选卡, nullptr);
  for (const char* tag : {"迅猛萝幼苗", "迅猛萝猎手", "骑士向日葵", "胡萝卜角龙", "野虎草", "美须藤", "霸王蕉", "贪食茄贡品",
                          "贪食茄巨兽", "玉米狗"})
    EXPECT_NE(选卡->find_child(std::string("卡槽_") + tag), nullptr) << tag;
  // This absence means something only because the panel was found and the same lookup succeeds for
  // the cards above.
  EXPECT_EQ(选卡->find_child("卡槽_玉米狗窝"), nullptr);
}

}  // namespace
}  // namespace lb
