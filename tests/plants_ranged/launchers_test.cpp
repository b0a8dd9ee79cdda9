// The player-fired launchers as shipped: the cosmic hazelnut cannon's shot for its
// charges (never a healing one), and the flame emperor flower's aim by press, drag and
// release over the field, its field's life and its burning aura.
#include <gtest/gtest.h>

#include <string>

#include "platform/armature.h"
#include "platform/input.h"
#include "platform/render.h"
#include "projectiles/fire_shots.h"
#include "units/plants_ranged/launchers.h"
#include "plant_fixture.h"

namespace lb {
namespace {

using 发射器夹具 = 植物夹具;

// ---- cosmic hazelnut cannon ----

TEST_F(发射器夹具, CannonSpendsEveryChargeOnOneShotThatTheyMultiply) {
  struct 例 {
    int E;
    bool 重;
    float 速度;
    int 槽;  // the gauge before the shot
  };
  // The last row separates two rules: seven charges still multiply the damage by 7, while the
  // gauge stops at 5. Rows 3 and 4 sit on either side of the step to the heavy shot, where the
  // speed goes from 14 to 18.
  const 例 表[] = {{1, false, 14, 1}, {3, false, 14, 3}, {4, true, 18, 4}, {7, true, 18, 5}};
  for (const 例& e : 表) {
    SCOPED_TRACE(e.E);
    // Each row sets the fixture up again, so the shot count at the end covers this row's shot
    // alone.
    SetUp();
    Data_单位主属性* c = 植物("Obj_宇宙榛子炮", {0, 0}, 2);
    Armature* arm = c->Data_Arm.get();
    ASSERT_NE(arm, nullptr);
    c->宇宙能量_当前值 = e.E;
    跑(帧);
    EXPECT_EQ(arm->display_index("能量槽1"), e.槽);
    c->状态机_状态 = "attack";  // the battle HUD's tap
    ASSERT_TRUE(跑到([&] { return 弹数() > 0; }, 2));
    Data_子弹主属性* b = 新弹.at(0);
    EXPECT_FLOAT_EQ(b->攻击_伤害值, c->攻击_伤害值 * c->属性修正_伤害值 * static_cast<float>(e.E));
    EXPECT_FLOAT_EQ(b->移动_移动速度, e.速度);
    EXPECT_EQ(b->object().get<BAI_宇宙榛子炮大子弹ai>() != nullptr, e.重);
    EXPECT_EQ(b->判断_行, 2);
    EXPECT_NEAR(b->transform().position().x, 1, 1e-4f);
    EXPECT_EQ(c->宇宙能量_当前值, 0);
    // The charges are already 0 when the shot is seen, but the gauge is read after one more frame,
    // as it was after the charges were set above.
    跑(帧);
    EXPECT_EQ(arm->display_index("能量槽1"), 0);
    跑(1);
    EXPECT_EQ(c->状态机_状态, "stand");
    EXPECT_EQ(弹数(), 1u);
  }
}

TEST_F(发射器夹具, ACannonWhoseChargesWentBelowNoneFiresAHarmlessShot) {
  // With −2, a plain multiplication by the charges would give a negative damage; the test wants
  // both values to end at damage 0 and charges 0.
  for (int E : {0, -2}) {
    SCOPED_TRACE(E);
    SetUp();
    Data_单位主属性* c = 植物("Obj_宇宙榛子炮", {0, 0}, 2);
    跑(帧);
    c->状态机_状态 = "attack";
    c->宇宙能量_当前值 = E;  // spent between the tap and the shot
    ASSERT_TRUE(跑到([&] { return 弹数() > 0; }, 2));
    EXPECT_FLOAT_EQ(新弹.at(0)->攻击_伤害值, 0) << "never a negative damage that would heal";
    EXPECT_EQ(c->宇宙能量_当前值, 0);
  }
}

// ---- flame emperor flower ----

class 焰皇花夹具 : public 植物夹具 {
 public:
  // The base set-up comes first because the scene is loaded through w. The manager is fetched
  // after the load, so the night setting goes to the one in use from then on.
  void SetUp() override {
    植物夹具::SetUp();
    w->load_scene_now("场景_测试战场");
    gm = Mannger_游戏管理器::get();
    gm->游戏属性_白天 = false;
  }
  // Pointer events carry screen positions, so tests name world points and convert them through the
  // main camera.
  Vec2 屏(Vec2 p) const { return Camera::main_camera(*w)->world_to_screen(p, w->screen_width(), w->screen_height()); }
  // The move is queued before the button, so the press happens at p; the frame that follows
  // handles both.
  void 按下(Vec2 p) {
    w->input().push_pointer_move(屏(p));
    w->input().push_pointer_button(true);
    跑(帧);
  }
  void 拖到(Vec2 p) {
    w->input().push_pointer_move(屏(p));
    跑(帧);
  }
  // A release carries no position of its own: it counts where the pointer was last moved, so call
  // 拖到 first.
  void 松开() {
    w->input().push_pointer_button(false);
    跑(帧);
  }
  // Gives null when no field is alive, so callers check it before use.
  Data_子弹主属性* 火场(AI_焰皇花ai& ai) {
    Object* o = ai.子弹.get();
    return o ? o->get<Data_子弹主属性>() : nullptr;
  }
};

TEST_F(焰皇花夹具, APressWithinOneStartsTheAimAndTheMarkerFollowsAPressFartherDoesNot) {
  // Both presses keep the flower's own height, so dx is the whole distance: 0.8 falls inside the
  // limit of 1, 1.2 outside.
  for (float dx : {0.8f, 1.2f}) {
    SCOPED_TRACE(dx);
    SetUp();
    Data_单位主属性* f = 植物("Obj_焰皇花", {列(2), 基线(3)}, 3);
    auto* ai = f->object().get<AI_焰皇花ai>();
    跑(0.2f);
    ASSERT_NE(ai->标记.get(), nullptr);
    EXPECT_FALSE(ai->标记->active());
    按下({列(2) + dx, 基线(3)});
    const bool 瞄 = dx < 1;
    EXPECT_EQ(ai->攻击状态, 瞄);
    EXPECT_EQ(f->状态机_状态, 瞄 ? "redy" : "stand");
    EXPECT_EQ(ai->标记->active(), 瞄);
    if (!瞄) continue;
    拖到({3, 基线(2)});
    EXPECT_NEAR(ai->标记->transform().position().x, 3, 1e-3f);
    EXPECT_NEAR(ai->标记->transform().position().y, 基线(2), 1e-3f);
  }
}

TEST_F(焰皇花夹具, ReleasedOverTheFieldItLaysASlowFieldThereAndRechargesOnceItIsGone) {
  Data_单位主属性* f = 植物("Obj_焰皇花", {列(2), 基线(3)}, 3);
  auto* ai = f->object().get<AI_焰皇花ai>();
  跑(0.2f);
  按下({列(2), 基线(3) + 0.5f});
  拖到({2, 基线(3)});
  松开();
  EXPECT_EQ(f->状态机_状态, "attack");
  EXPECT_FALSE(ai->标记->active());
  Data_子弹主属性* b = 火场(*ai);
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->transform().position().x, 2, 1e-3f);
  EXPECT_FLOAT_EQ(b->移动_移动速度, 0.75f);
  EXPECT_FLOAT_EQ(b->生命周期, 10);
  const auto* 原 = ai->物体_子弹.get()->prototype<Data_子弹主属性>();
  ASSERT_NE(原, nullptr);
  EXPECT_FLOAT_EQ(b->判断_高度, 原->判断_高度) << "the field lies at its template's height, not a pea's";
  EXPECT_FLOAT_EQ(b->攻击_伤害值, f->攻击_伤害值 * f->属性修正_伤害值);
  EXPECT_LT(f->攻击_间隔, 0.1f);
  // A press during the field's life does nothing.
  按下({列(2), 基线(3)});
  松开();
  EXPECT_EQ(f->状态机_状态, "attack");
  // Twelve seconds leave a margin over the field's life of 10.
  ASSERT_TRUE(跑到([&] { return !ai->子弹; }, 12));
  跑(帧 * 2);
  // The interval timer may or may not have filled while the field burned, so the expected state is
  // worked out from it.
  EXPECT_EQ(f->状态机_状态, f->攻击_间隔 < f->攻击_间隔上限 ? "cd" : "stand");
  ASSERT_TRUE(跑到([&] { return f->状态机_状态 == "stand"; }, f->攻击_间隔上限 + 1));
  EXPECT_GE(f->攻击_间隔, f->攻击_间隔上限);
}

TEST_F(焰皇花夹具, AReleaseOffTheFieldOrWhilePausedCancelsTheAimWithoutCost) {
  for (bool 暂停 : {false, true}) {
    SCOPED_TRACE(暂停);
    SetUp();
    Data_单位主属性* f = 植物("Obj_焰皇花", {列(2), 基线(3)}, 3);
    auto* ai = f->object().get<AI_焰皇花ai>();
    跑(0.2f);
    按下({列(2), 基线(3)});
    // The paused case is dropped on a valid spot, the same x as in the test above, so the pause
    // alone can cancel it.
    拖到(暂停 ? Vec2{2, 基线(3)} : Vec2{-12.5f, 基线(3)});
    // The pause is set after press and drag, so the aim has begun normally.
    if (暂停) gm->游戏属性_游戏速度 = 0;
    松开();
    EXPECT_EQ(f->状态机_状态, "stand");
    EXPECT_FALSE(ai->攻击状态);
    EXPECT_FALSE(ai->子弹);
    EXPECT_FALSE(ai->标记->active());
    EXPECT_GE(f->攻击_间隔, f->攻击_间隔上限);
  }
}

TEST_F(发射器夹具, TheAuraBurnsEveryoneWithinItsSizeButFireRaceUnderGroundAndFliers) {
  struct 例 {
    const char* 名;
    float dx;
    int 阵营;
    单位_碰撞类型 类;
    bool 火;
    bool 烧;
  };
  const 例 表[] = {
      {"an allied plant beside it", 0.6f, 1, 单位_碰撞类型::地面, false, true},
      {"an enemy", 0.6f, 2, 单位_碰撞类型::地面, false, true},
      {"a prone enemy", 0.6f, 2, 单位_碰撞类型::伏地, false, true},
      {"a fire-race ally", 0.6f, 1, 单位_碰撞类型::地面, true, false},
      {"an underground enemy", 0.6f, 2, 单位_碰撞类型::地底, false, false},
      {"a flier", 0.6f, 2, 单位_碰撞类型::飞行, false, false},
      {"beyond its size", 1.6f, 2, 单位_碰撞类型::地面, false, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* f = 植物("Obj_焰皇花", {0, 0}, 2);
    Data_单位主属性* u = 靶({e.dx, 0}, 2, [&](Data_单位主属性& d) {
      d.设置阵营(e.阵营);
      d.判断_碰撞类型 = e.类;
      d.种族_火属性 = e.火;
    });
    // This runs just past one aura interval, long enough for a single burn, hence exactly 20 lost
    // below.
    跑(f->object().get<AI_焰皇花ai>()->攻击间隔_上限2 + 0.2f);
    EXPECT_EQ(u->生命值_当前值 < u->生命值_上限值, e.烧);
    if (e.烧) EXPECT_FLOAT_EQ(u->生命值_上限值 - u->生命值_当前值, 20);
    EXPECT_FLOAT_EQ(f->生命值_当前值, f->生命值_上限值) << "its fire race spares it";
  }
}

TEST_F(发射器夹具, WithoutItsFireRaceTheFlowerBurnsItselfForTheAuraKnowsNoCamp) {
  Data_单位主属性* f = 植物("Obj_焰皇花", {0, 0}, 2);
  ASSERT_TRUE(f->种族_火属性) << "the template carries the fire race";
  // Removing the race after the template check leaves it as the one thing that had spared the
  // flower.
  f->种族_火属性 = false;
  跑(f->object().get<AI_焰皇花ai>()->攻击间隔_上限2 + 0.2f);
  EXPECT_LT(f->生命值_当前值, f->生命值_上限值);
}

}  // namespace
}  // namespace lb
