// The row search steps over units of the searcher's own camp and dead ones without
// asking the class's target test, for every class that says its test passes neither.
// Each shipped unit is checked here: an enemy just ahead of it that its test takes
// must be refused once it changes sides or dies.
#include <gtest/gtest.h>

#include <memory>

#include "core/behaviour.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/world.h"

namespace lb {
namespace {

TEST(TargetContract, EveryShippedTestThatSkipsOwnCampAndDeadRefusesThem) {
  const auto content = Content::load(Content::default_dir());
  int 已核 = 0, 自报不限 = 0;
  for (const std::string& tpl : content->template_names()) {
    WorldOptions o;
    o.content = content;
    o.seed = 7;
    World w(o);
    auto* gm = w.create("游戏管理器")->add_component<Mannger_游戏管理器>();
    Object* u = w.instantiate(tpl, Vec3(0, 0, 0));
    auto* ai = u ? u->get<AI_单位行为>() : nullptr;
    auto* S = u ? u->get<Data_单位主属性>() : nullptr;
    if (!ai || !S) continue;
    S->判断_行 = 1;
    gm->单位集_添加(1, S);
    w.step();
    if (!ai->记录() || u->destroy_pending()) continue;
    if (!ai->目标限敌方存活()) {
      ++自报不限;
      continue;
    }
    SCOPED_TRACE(tpl);
    // An enemy just ahead, in the same row.
    const int 敌方 = S->判断_阵营 == 1 ? 2 : 1;
    Vec3 p = u->transform().position();
    p.x += S->判断_当前方向 < 0 ? -0.3f : 0.3f;
    Object* e = w.create("敌人");
    e->set_tag("单位");
    e->transform().set_position(p);
    auto* D = e->add_component<Data_单位主属性>();
    D->生命值_上限值 = D->生命值_当前值 = 1000;
    D->设置阵营(敌方);
    D->判断_行 = 1;
    gm->单位集_添加(1, D);
    // A test that wants something else of its targets still must refuse these; the
    // count shows how many refuse them with everything else in order.
    已核 += ai->判断_目标判断(D);
    D->设置阵营(S->判断_阵营);
    EXPECT_FALSE(ai->判断_目标判断(D)) << "took a unit of its own camp";
    D->设置阵营(敌方);
    for (float hp : {0.0f, -5.0f}) {
      D->生命值_当前值 = hp;
      EXPECT_FALSE(ai->判断_目标判断(D)) << "took a unit at " << hp << " HP";
    }
  }
  // Shooters and zombies of many kinds are checked, and the pattern that may target allies opts out.
  EXPECT_GE(已核, 20);
  EXPECT_GE(自报不限, 1);
}

}  // namespace
}  // namespace lb
