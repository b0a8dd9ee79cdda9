// Each supporter and placer on the fixture battlefield, placed from its shipped card on a
// grid cell with the plants it works with, against basic zombies walking down its row:
// the blessings, heals, hiding, frenzy, speed-up, fire, wake, guards and growth each show
// on the real field, and the zombies fall.
#include <gtest/gtest.h>

#include <cmath>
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
#include "platform/world.h"
#include "projectiles/fire_shots.h"
#include "field_fixture.h"

namespace lb {
namespace {

using namespace 测试场;

// One battle on the fixture field, with every cell of the lawn and a card bar.
class 战场 {
 public:
  explicit 战场(bool 白天) {
    w = 测试战场(5);
    Mannger_游戏管理器::get()->游戏属性_白天 = 白天;
    ui = w->create("UI管理器")->add_component<Mannger_UI管理器>();
    ui->阳光降落_冷却上限 = 1e9f;  // no sky sun: the cards are paid from a full purse
    ui->资源_阳光 = 5000;
    bar = w->create("卡牌框");
    ui->UI_卡牌框 = bar->ref();
    for (int r = 1; r <= 5; ++r)
      for (int c = 1; c <= 9; ++c) 格[r][c] = w->instantiate("Obj_地图格子", Vec3(列x(c), 行y(r) + 0.5f, 0));
    w->step();
  }

  // Places the card's unit on the cell as a tap with the card selected does.
  void 种(const std::string& 标签, int c, int r) {
    Object* card = w->instantiate(w->content().find_template("卡槽_" + 标签), Vec3{}, bar);
    ASSERT_TRUE(card) << 标签;
    auto* k = card->get<Data_卡槽>();
    k->模式_选卡框 = false;
    k->模式_战斗框 = true;
    k->冷却_当前值 = k->冷却_上限值;
    w->step();
    ui->当前选择卡槽(1) = Ref<Data_卡槽>(k);
    k->选中 = true;
    const int 前 = static_cast<int>(单位(标签).size());
    格[r][c]->get<Data_地图格子>()->点击();
    w->step();
    ASSERT_EQ(static_cast<int>(单位(标签).size()), 前 + 1) << 标签 << " from its card at " << c << "," << r;
  }
  // A handle, since the zombie may fall before the case looks at it again.
  Ref<Data_单位主属性> 僵尸(int r, float x = 8) {
    Object* o = w->instantiate("Obj_普通僵尸", Vec3(x, 行y(r) - 0.3f, 0));
    return Ref<Data_单位主属性>(o->get<Data_单位主属性>());
  }
  std::vector<Data_单位主属性*> 单位(const std::string& 标签) const {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->标签 == 标签 && !d->object().destroy_pending()) out.push_back(d);
    return out;
  }
  Data_单位主属性* 一个(const std::string& 标签) const {
    auto all = 单位(标签);
    return all.empty() ? nullptr : all.front();
  }
  // The unit of that tag standing on the cell.
  Data_单位主属性* 在(const std::string& 标签, int c, int r) const {
    for (auto* d : 单位(标签)) {
      const Vec3 p = d->transform().position();
      if (std::fabs(p.x - 列x(c)) < 0.5f && std::fabs(p.y - 行y(r)) < 0.5f) return d;
    }
    return nullptr;
  }
  // Runs until `done` holds or `秒` game seconds have passed, calling `每帧` each frame.
  bool 跑(float 秒, const std::function<bool()>& done = {}, const std::function<void()>& 每帧 = {}) {
    for (int i = 0; i < static_cast<int>(秒 / dt); ++i) {
      if (done && done()) return true;
      w->step();
      if (每帧) 每帧();
    }
    return done && done();
  }

  std::unique_ptr<World> w;
  Mannger_UI管理器* ui = nullptr;
  Object* bar = nullptr;
  Object* 格[6][10] = {};
};

struct 场例 {
  const char* 名;
  bool 白天;
  std::function<void(战场&)> 演;
};

class 支援者对战 : public ::testing::TestWithParam<场例> {};

TEST_P(支援者对战, FromItsCardAgainstWalkingZombies) {
  战场 f(GetParam().白天);
  GetParam().演(f);
}

// The zombies of the row are all down within the time.
void 全倒(战场& f, const std::vector<Ref<Data_单位主属性>>& refs, float 秒) {
  EXPECT_TRUE(f.跑(秒, [&] {
    for (auto& r : refs)
      if (r) return false;
    return true;
  })) << "the zombies outlived the fight";
}

const 场例 场例表[] = {
    {"Verbena", false,
     [](战场& f) {
       f.种("美人樱", 1, 3);
       f.种("豌豆射手", 2, 4);  // one row below: it starts the casting
       f.种("豌豆射手", 2, 5);  // two rows below: blessed by it
       auto z = f.僵尸(4);
       Ref<Data_单位主属性> 近(f.在("豌豆射手", 2, 4)), 远(f.在("豌豆射手", 2, 5));
       ASSERT_TRUE(近 && 远);
       float 最高 = 0;
       f.跑(3, {}, [&] { 最高 = std::max(最高, 远 ? 远->状态_美人樱BUFF : 0); });
       ASSERT_TRUE(近 && 远);
       EXPECT_GT(最高, 5) << "the peashooter two rows away is blessed too";
       EXPECT_GT(近->状态_美人樱BUFF, 0);
       EXPECT_FLOAT_EQ(近->状态_伤害抗性, 0.75f) << "a male: it takes a quarter less";
       全倒(f, {z}, 60);
     }},
    {"ButterflyOrchid", false,
     [](战场& f) {
       f.种("豌豆射手", 2, 3);
       f.种("蝴蝶兰", 1, 3);
       auto z = f.僵尸(3);
       bool 快 = false;
       f.跑(3, {}, [&] {
         auto* p = f.一个("豌豆射手");
         快 = 快 || (p && p->属性修正_全局速度 > 1.39f);
       });
       EXPECT_TRUE(快) << "everything the peashooter does runs 1.4 times as fast";
       全倒(f, {z}, 60);
     }},
    {"AngelCottonUnderAnEatenWall", false,
     [](战场& f) {
       f.种("坚果墙", 4, 3);
       f.种("天使棉", 4, 3);
       f.种("豌豆射手", 1, 3);
       auto z = f.僵尸(3, 2);
       Ref<Data_单位主属性> 墙(f.一个("坚果墙"));
       float 上次 = 墙->生命值_当前值;
       bool 治 = false;
       f.跑(25, {}, [&] {
         if (!墙) return;
         治 = 治 || 墙->生命值_当前值 > 上次 + 100;
         上次 = 墙->生命值_当前值;
       });
       ASSERT_TRUE(墙);
       EXPECT_TRUE(治) << "healed while it is eaten";
       EXPECT_GT(墙->状态_天使棉BUFF, 0);
       全倒(f, {z}, 60);
       EXPECT_TRUE(f.一个("坚果墙"));
     }},
    {"LittleBrotherSproutBlessesAKnightPea", false,
     [](战场& f) {
       f.种("小弟芽", 1, 3);
       f.种("骑士豌豆", 3, 3);
       auto z = f.僵尸(3);
       float 最高 = 0;
       f.跑(8, {}, [&] {
         if (auto* k = f.一个("骑士豌豆")) 最高 = std::max(最高, k->状态_小弟芽BUFF);
       });
       EXPECT_GT(最高, 4) << "the lob landed on the knight";
       全倒(f, {z}, 60);
     }},
    {"CoffeeBeanWakesAHammerMushroomByDay", true,
     [](战场& f) {
       f.种("大锤菇", 3, 3);
       ASSERT_TRUE(f.一个("大锤菇"));
       EXPECT_EQ(f.一个("大锤菇")->状态机_状态, "sj");
       f.种("咖啡豆", 3, 3);
       f.跑(3);
       EXPECT_FALSE(f.一个("咖啡豆")) << "gone after its one play";
       ASSERT_TRUE(f.一个("大锤菇"));
       EXPECT_EQ(f.一个("大锤菇")->状态机_状态, "stand");
       全倒(f, {f.僵尸(3)}, 60);
     }},
    {"HologramWreathHidesAPeashooterFromTheZombie", false,
     [](战场& f) {
       f.种("豌豆射手", 4, 3);
       f.种("全息花圈", 3, 3);  // it hides the plants a cell either side
       Ref<Data_单位主属性> 豌豆(f.一个("豌豆射手"));
       Ref<Data_单位主属性> 僵 = f.僵尸(3, 0);
       僵->生命值_当前值 = 僵->生命值_上限值 = 20000;  // it outlasts the peas
       EXPECT_TRUE(f.跑(60, [&] { return !僵 || 僵->transform().position().x < 列x(4) - 1.2f; }));
       ASSERT_TRUE(僵) << "it walked past";
       ASSERT_TRUE(豌豆);
       EXPECT_TRUE(豌豆->特性_无法被单位检测);
       EXPECT_FLOAT_EQ(豌豆->生命值_当前值, 豌豆->生命值_上限值) << "and never bit the hidden peashooter";
       EXPECT_LT(僵->生命值_当前值, 20000) << "which shot it from its hiding";
     }},
    {"BloodWreathFrenziesAPeashooter", false,
     [](战场& f) {
       f.种("豌豆射手", 1, 3);
       f.种("鲜血花圈", 1, 3);
       auto z = f.僵尸(3);
       全倒(f, {z}, 25);
       auto* 豌豆 = f.一个("豌豆射手");
       ASSERT_TRUE(豌豆);
       EXPECT_LT(豌豆->生命值_当前值, 豌豆->生命值_上限值) << "the frenzy costs it HP";
     }},
    {"PeaFieldSpeedsUpAPeashooter", false,
     [](战场& f) {
       f.种("豌豆射手", 1, 3);
       f.种("豌豆田", 1, 3);
       auto z = f.僵尸(3);
       bool 快 = false;
       f.跑(4, {}, [&] {
         auto* p = f.一个("豌豆射手");
         快 = 快 || (p && p->状态_豌豆田BUFF > 0);
       });
       ASSERT_TRUE(f.一个("豌豆田"));
       EXPECT_TRUE(快);
       EXPECT_FLOAT_EQ(f.一个("豌豆田")->判断_厚度, 0) << "flat under the pea it speeds up";
       全倒(f, {z}, 60);
     }},
    {"MagicBookLeafStrengthensAMagicLemon", false,
     [](战场& f) {
       f.种("魔法柠檬", 1, 3);
       f.种("魔法书叶", 1, 2);
       f.种("魔法书叶", 1, 4);
       auto z = f.僵尸(3);
       f.跑(2);
       auto* 柠檬 = f.一个("魔法柠檬");
       ASSERT_TRUE(柠檬);
       EXPECT_NEAR(柠檬->攻击_伤害值, 柠檬->攻击_初始伤害值 * 1.5f, 1e-3f) << "two leaves on the field";
       全倒(f, {z}, 60);
     }},
    {"TorchwoodLightsThePeasThatPassIt", false,
     [](战场& f) {
       f.种("豌豆射手", 1, 3);
       f.种("火炬树桩", 2, 3);
       auto z = f.僵尸(3);
       bool 火 = false;
       f.跑(6, {}, [&] { 火 = 火 || !f.w->find_components<BAI_火焰豌豆子弹ai>().empty(); });
       EXPECT_TRUE(火) << "a fire pea flew on from the torchwood";
       全倒(f, {z}, 60);
     }},
    {"KingMushroomSummonsItsGuardsAndBuffsThem", false,
     [](战场& f) {
       f.种("国王菇", 2, 3);
       EXPECT_EQ(f.单位("侍卫菇").size(), 4u) << "one on each cell beside it";
       auto z = f.僵尸(3);
       bool 鼓舞 = false;
       f.跑(12, {}, [&] {
         for (auto* g : f.单位("侍卫菇")) 鼓舞 = 鼓舞 || g->状态_国王菇BUFF > 0;
       });
       EXPECT_TRUE(鼓舞);
       全倒(f, {z}, 60);
     }},
    {"LittleSeedGrowsIntoAPeashooterOfTheBar", false,
     [](战场& f) {
       f.种("豌豆射手", 1, 1);  // its card stays in the bar
       f.种("小种子", 1, 3);
       auto z = f.僵尸(3, 12);
       EXPECT_TRUE(f.跑(25, [&] { return f.单位("豌豆射手").size() == 2; })) << "grown within its time";
       f.跑(1);
       EXPECT_FALSE(f.一个("小种子")) << "gone once it has turned";
       EXPECT_TRUE(f.在("豌豆射手", 1, 3));
       全倒(f, {z}, 60);
     }},
};

INSTANTIATE_TEST_SUITE_P(每种支援植物, 支援者对战, ::testing::ValuesIn(场例表),
                         [](const ::testing::TestParamInfo<场例>& i) { return std::string(i.param.名); });

}  // namespace
}  // namespace lb
