// The little seed: which cards of its camp's bar it may turn into, that it makes the
// card's unit itself (no price, no recharge, no placement rule), that a seed of camp 2
// reads camp 2's bar with no bar of camp 1 there, and how it lives and dies around the
// moment it has grown.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "battlefield/cards.h"
#include "field_fixture.h"
#include "platform/content.h"
#include "units/plants_close/little_seed.h"

namespace lb::test {
namespace {

class 种子 : public 场上夹具 {
 protected:
  // A bar of the camp with one card of each template, all basic and usable at its price.
  Object* 卡牌框(int 阵营, const std::vector<std::string>& 模板,
               const std::function<void(Data_卡槽&)>& f = {}) {
    Object* bar = w->create("卡牌框");
    (阵营 == 1 ? 界面().UI_卡牌框 : 界面().UI_卡牌框2) = bar->ref();
    for (const std::string& t : 模板) {
      Object* o = w->create("卡", bar);
      auto* c = o->add_component<Data_卡槽>();
      c->资源_单位 = TemplateRef{t, w->content().find_template(t)};
      c->资源_价格 = 100;
      c->绿卡 = true;
      c->阵营 = 阵营;
      if (f) f(*c);
    }
    return bar;
  }
  Data_单位主属性* 长成的种子(int 阵营 = 1) {
    Data_单位主属性* s = 放("Obj_小种子", 0, 3);
    s->设置阵营(阵营);
    s->判断_前进方向 = 阵营 == 1 ? 1 : -1;
    s->攻击_间隔 = s->攻击_间隔上限;
    return s;
  }
  // The tags of the units other than the seed standing after it had its time.
  std::multiset<std::string> 长出() {
    跑(秒(2));
    std::multiset<std::string> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (!d->标签.empty() && d->标签 != "小种子") out.insert(d->标签);
    return out;
  }
};

TEST_F(种子, ItTurnsOnlyIntoABasicUsableCardOfPrice300OrLessWhoseUnitIsAnOrdinaryCellPlantAndNoSeed) {
  using F = std::function<void(Data_卡槽&)>;
  struct 例 {
    const char* 说明;
    const char* 模板;
    F 设置;
    bool 长;
  };
  const 例 表[] = {
      {"a peashooter card", "Obj_豌豆射手", {}, true},
      {"at 300", "Obj_豌豆射手", [](Data_卡槽& c) { c.资源_价格 = 300; }, true},
      {"at 301", "Obj_豌豆射手", [](Data_卡槽& c) { c.资源_价格 = 301; }, false},
      {"a locked card", "Obj_豌豆射手", [](Data_卡槽& c) { c.无法使用 = true; }, false},
      {"no basic card", "Obj_豌豆射手", [](Data_卡槽& c) { c.绿卡 = false; c.紫卡 = true; }, false},
      {"a shell: no ordinary plant", "Obj_南瓜罩", {}, false},
      {"a ground cover", "Obj_全息花圈", {}, false},
      {"a coffee bean", "Obj_咖啡豆", {}, false},
      {"a seed", "Obj_小种子", {}, false},
      {"a card with no unit", "Obj_不存在", {}, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    卡牌框(1, {e.模板}, e.设置);
    Ref<Data_单位主属性> s(长成的种子());
    const auto 新 = 长出();
    EXPECT_FALSE(s) << "it goes either way";
    std::string 标签 = e.模板;
    标签 = 标签.substr(std::string("Obj_").size());
    EXPECT_EQ(新.count(标签), e.长 ? 1u : 0u);
    EXPECT_EQ(新.size(), e.长 ? 1u : 0u);
  }
}

TEST_F(种子, ItMakesTheUnitPastThePlacementRulesUnpaidWithItsOwnCampAndDirection) {
  // A guard needs a king near its cell when placed from its card; the seed asks no rule.
  Object* bar = 卡牌框(1, {"Obj_侍卫菇"});
  auto* c = bar->children()[0]->get<Data_卡槽>();
  c->冷却_上限值 = 10;
  c->冷却_当前值 = 10;
  界面().资源_阳光 = 500;
  Data_单位主属性* s = 长成的种子();
  const Vec3 p = s->transform().position();
  跑(秒(2));
  Data_单位主属性* g = nullptr;
  for (auto* d : w->find_components<Data_单位主属性>())
    if (d->标签 == "侍卫菇") g = d;
  ASSERT_TRUE(g);
  EXPECT_EQ(g->transform().position(), p);
  EXPECT_EQ(g->判断_阵营, 1);
  EXPECT_EQ(g->判断_前进方向, 1);
  EXPECT_EQ(界面().资源_阳光, 500) << "nothing paid";
  EXPECT_FLOAT_EQ(c->冷却_当前值, 10) << "no card recharges";
}

TEST_F(种子, ASeedOfCampTwoReadsCampTwosBarThoughCampOneHasNone) {
  卡牌框(2, {"Obj_豌豆射手"});
  ASSERT_FALSE(界面().UI_卡牌框);
  长成的种子(2);
  跑(秒(2));
  Data_单位主属性* p = nullptr;
  for (auto* d : w->find_components<Data_单位主属性>())
    if (d->标签 == "豌豆射手") p = d;
  ASSERT_TRUE(p);
  EXPECT_EQ(p->判断_阵营, 2);
  EXPECT_EQ(p->判断_前进方向, -1);
}

TEST_F(种子, ItDrawsAmongTheCandidatesAndWithoutOneItJustGoes) {
  std::set<std::string> 见过;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    w.reset();
    WorldOptions o;
    o.content = 场上内容();
    o.seed = seed;
    o.frame_dt = dt;
    w = std::make_unique<World>(o);
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
    ui = nullptr;
    卡牌框(1, {"Obj_豌豆射手", "Obj_坚果墙", "Obj_大蒜"});
    长成的种子();
    for (const auto& t : 长出()) 见过.insert(t);
  }
  EXPECT_EQ(见过, (std::set<std::string>{"豌豆射手", "坚果墙", "大蒜"}));
  SetUp();
  卡牌框(1, {"Obj_豌豆射手"}, [](Data_卡槽& c) { c.资源_价格 = 400; });
  Ref<Data_单位主属性> s(长成的种子());
  EXPECT_TRUE(长出().empty());
  EXPECT_FALSE(s);
}

TEST_F(种子, GrowingItDiesAtZeroHpGrownItTurnsFirstAndNothingReachesIt) {
  struct 例 {
    const char* 说明;
    bool 长成, 无法攻击;
    bool 倒下;  // gone at once, without turning
  };
  const 例 表[] = {
      {"killed while growing", false, false, true},
      {"at 0 HP with its timer full", true, false, false},
      {"at 0 HP, grown but unable to act", true, true, true},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    卡牌框(1, {"Obj_豌豆射手"});
    Data_单位主属性* s = 放("Obj_小种子", 0, 3);
    if (e.长成) s->攻击_间隔 = s->攻击_间隔上限;
    Ref<Data_单位主属性> 种(s);
    跑(1);
    s->生命值_当前值 = 0;
    s->状态_无法攻击 = e.无法攻击;
    跑(2);
    EXPECT_EQ(!种, e.倒下);
    if (种) {
      EXPECT_EQ(s->状态机_状态, "attack");
      EXPECT_EQ(s->判断_碰撞类型, 单位_碰撞类型::无);
    }
    const auto 新 = 长出();
    EXPECT_EQ(新.count("豌豆射手"), e.倒下 ? 0u : 1u);
  }
}

TEST_F(种子, UnableToActWhenGrownItWaitsRestingAndTurnsOnceItMayAct) {
  卡牌框(1, {"Obj_豌豆射手"});
  Data_单位主属性* s = 长成的种子();
  s->状态_无法攻击 = true;
  跑(秒(3));
  EXPECT_EQ(s->状态机_状态, "stand");
  EXPECT_EQ(s->判断_碰撞类型, 单位_碰撞类型::无) << "grown, out of reach while it waits";
  EXPECT_TRUE(长出().empty());
  s->状态_无法攻击 = false;
  EXPECT_EQ(长出().count("豌豆射手"), 1u);
}

}  // namespace
}  // namespace lb::test
