// The blast plants: the blast sunflower's seven suns and its burst, fire setting it off,
// its timer by night, in the sandbox and under the no-sun rule; the own-camp death blast
// both plants end with (whom it reaches, thawing, reloading a coconut tree); the
// coconut tree's stages, its coconuts that hurt both camps, the reloading hits and the
// coconuts fired one a frame as it dies.
#include <gtest/gtest.h>

#include "effects/status_visual.h"
#include "field_fixture.h"
#include "units/plants_close/blast_plants.h"

namespace lb::test {
namespace {

// Units made here keep a record of the hits they take, with armour damage counted apart, so a test
// can set off a blast and then read whom it reached, how often and how hard. The plants come from
// their templates and are driven by filling timers or setting HP and coconuts, after which frames
// carry the attack or death clip through.
class 燃爆 : public 场上夹具 {
 protected:
  // Rows 1..6 are 2.5 apart from the top, as on the field.
  static float 行y(int r) { return 4.5f - 2.5f * static_cast<float>(r - 1); }
  // A unit of camp `阵营` made in code, recording its hits.
  Data_单位主属性* 单位(float x, int r, int 阵营, 单位_碰撞类型 t = 单位_碰撞类型::地面) {
    // 5000 HP outlasts the heaviest total dealt here, three coconuts of 900 and a death blast of
    // 1800, 4500 together.
    Data_单位主属性* d = 敌人(x, r, 5000, 阵营, 行y(r));
    d->判断_碰撞类型 = t;
    return d;
  }
  int 击中(Data_单位主属性* d) { return static_cast<int>(命中(d).size()); }
  int 防具击中(Data_单位主属性* d) { return d->object().get<植物测试钩子>()->防具命中; }
  // Runs frames until a sun appears (at most `上限`), returning it.
  std::vector<新阳光> 等阳光(int 上限 = 300) {
    std::vector<新阳光> got;
    // Suns are collected after each step, and the wait ends with the first frame that brings one.
    // An empty result means the limit ran out.
    for (int i = 0; got.empty() && i < 上限; ++i) {
      w->step();
      got = 收阳光();
    }
    return got;
  }
};

TEST_F(燃爆, TheSeventhSunEndsTheBlastSunflowerWhichBurstsOverItsOwnCampOnly) {
  Data_单位主属性* s = 放("Obj_燃爆向日葵", 0, 3, 行y(3));
  auto* ai = 行为<AI_燃爆向日葵ai>(s);
  // The plant is destroyed before the test ends, so its end is read from this reference and not
  // from the pointer.
  const Ref<Data_单位主属性> 葵(s);
  Data_单位主属性* 友 = 单位(1.5f, 3, 1);
  Data_单位主属性* 敌 = 单位(1.0f, 3, 2);
  ASSERT_EQ(ai->次数, 7);
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE(n);
    s->攻击_间隔 = s->攻击_间隔上限;
    auto suns = 等阳光();
    ASSERT_EQ(suns.size(), 1u);
    EXPECT_EQ(suns[0].值, 50);
    EXPECT_EQ(suns[0].阵营, 1);
    EXPECT_NEAR(suns[0].尺寸, 1.5f, 1e-4f);
    EXPECT_NEAR(suns[0].位置.y, 行y(3) + 1.2f, 1e-4f);
    EXPECT_EQ(ai->次数, 7 - n);
    EXPECT_EQ(s->攻击_间隔, 0);
    跑(秒(0.7f));  // past the attack clip's end
    if (n == 7) break;
    EXPECT_GT(s->生命值_当前值, 0);
    // The fifth sun leaves 7 - 5 = 2 and is the first to switch the idle clip; after the fourth,
    // with 3 left, it is still the plain one.
    EXPECT_EQ(s->状态机_状态, 7 - n <= 2 ? "stand_bz" : "stand") << "restless with two suns or fewer left";
  }
  // The seventh attack's end took its HP; the death clip carries the blast.
  EXPECT_EQ(s->生命值_当前值, 0);
  EXPECT_EQ(s->状态机_状态, "death");
  EXPECT_EQ(击中(友), 0) << "the blast comes later in the death clip";
  跑(秒(1.2f));
  ASSERT_EQ(击中(友), 1);
  EXPECT_EQ(命中(友)[0].伤害值, 300);
  EXPECT_TRUE(命中(友)[0].穿透);
  EXPECT_EQ(防具击中(友), 1) << "armour damage of the same amount first";
  EXPECT_EQ(击中(敌), 0) << "its blast spares the other camp";
  EXPECT_FALSE(葵) << "gone on its death clip's DEATH";
}

TEST_F(燃爆, ABlastSunflowerWhoseLastAttackIsCutAfterItsSunBurstsWithoutAnEighth) {
  Data_单位主属性* s = 放("Obj_燃爆向日葵", 0, 3, 行y(3));
  auto* ai = 行为<AI_燃爆向日葵ai>(s);
  跑(1);
  // One sun left makes the next attack the last without playing through the first six.
  ai->次数 = 1;
  s->攻击_间隔 = s->攻击_间隔上限;
  ASSERT_EQ(等阳光().size(), 1u);
  ASSERT_EQ(ai->次数, 0);
  s->状态_沙子 = 5;  // sand: no attacks, so the clip never reaches its end
  跑(2);
  EXPECT_EQ(s->生命值_当前值, 0);
  EXPECT_EQ(s->状态机_状态, "death");
  // Filling the timer again checks that a dying plant starts no further attack even when one is
  // due.
  s->攻击_间隔 = s->攻击_间隔上限;
  EXPECT_TRUE(跑(秒(1)).empty()) << "no eighth sun";
}

TEST_F(燃爆, AnyFireSetsTheBlastSunflowerOffWhateverItsAmountOrSource) {
  struct 例 {
    伤害_属性类型 属性;
    float 伤害;
    int 攻击方阵营;
    bool 引爆;
  };
  const 例 表[] = {
      {伤害_属性类型::火焰, 0, 1, true},  // an ally's, with no damage at all
      {伤害_属性类型::火焰, 5, 2, true},
      {伤害_属性类型::物理, 5, 2, false},
      {伤害_属性类型::闪电, 5, 2, false},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(e.属性) << " from camp " << e.攻击方阵营);
    SetUp();
    Data_单位主属性* s = 放("Obj_燃爆向日葵", 0, 3, 行y(3));
    Data_单位主属性* a = 单位(3, 3, e.攻击方阵营);
    跑(1);
    输出::输出_伤害(&a->object(), &s->object(), e.伤害, 伤害_攻击类型::元素, e.属性, 伤害_弹药类型::直线弹药, false);
    跑(1);
    EXPECT_EQ(s->生命值_当前值 <= 0, e.引爆);
    EXPECT_EQ(s->状态机_状态 == "death", e.引爆);
  }
}

TEST_F(燃爆, TheBlastSunflowersTimerByNightInTheSandboxAndUnderTheNoSunRule) {
  struct 例 {
    bool 夜晚, 沙盒, 不产阳光;
    float 一秒增长;
  };
  const 例 表[] = {
      {false, false, false, 1.0f},
      {true, false, false, 0.75f},
      {false, true, false, 1.0f},
      {false, false, true, 0.0f},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(testing::Message() << "night " << e.夜晚 << " sandbox " << e.沙盒 << " rule " << e.不产阳光);
    SetUp();
    界面().沙盒模式 = e.沙盒;
    gm->游戏属性_白天 = !e.夜晚;
    gm->游戏规则_植物不生产阳光 = e.不产阳光;
    Data_单位主属性* s = 放("Obj_燃爆向日葵", 0, 3, 行y(3));
    auto* ai = 行为<AI_燃爆向日葵ai>(s);
    跑(1);
    // Cleared after the first frame, so that the reading below is the gain of one second alone.
    s->攻击_间隔 = 0;
    跑(秒(1));
    EXPECT_NEAR(s->攻击_间隔, e.一秒增长, 1e-3f);
    if (e.沙盒 || e.不产阳光) {
      // Its seven suns never count down: the timer fills but starts nothing, or stands.
      s->攻击_间隔 = s->攻击_间隔上限 - 0.5f;
      // At the normal rate half a second would fill the timer, so two seconds leave ample time for
      // a sun to show up if one were started.
      EXPECT_TRUE(跑(秒(2)).empty());
      EXPECT_EQ(ai->次数, 7);
      EXPECT_NE(s->状态机_状态, "attack");
    }
  }
}

TEST_F(燃爆, TheDeathBlastHitsItsOwnCampInThreeRowsOnceEachThawsThemAndReloadsCoconutTrees) {
  struct 例 {
    const char* 模板;
    float 范围;  // the blast sunflower's 攻击_范围 × size; the tree's fixed 4
  };
  for (const 例& e : {例{"Obj_燃爆向日葵", 2.6f}, 例{"Obj_燃爆椰子树", 4.0f}}) {
    SCOPED_TRACE(e.模板);
    SetUp();
    Data_单位主属性* p = 放(e.模板, 0, 3, 行y(3));
    if (auto* 树 = 行为<AI_燃爆椰子树ai>(p)) 树->椰子 = 0;  // no coconuts to muddle the count
    const float 伤害 = p->攻击_伤害值;
    Data_单位主属性* 近 = 单位(e.范围 - 0.1f, 3, 1);
    gm->单位集_添加(3, 近);  // listed twice in its row and once in the row above
    gm->单位集_添加(2, 近);
    Data_单位主属性* 远 = 单位(e.范围 + 0.3f, 3, 1);
    // It stands as far away as the unit before, but on the other side and 0.5 thick, which covers
    // the 0.3 beyond the reach. For the sunflower: 2.9 - 0.5 = 2.4, inside 2.6.
    Data_单位主属性* 厚 = 单位(-(e.范围 + 0.3f), 3, 1);
    厚->判断_厚度 = 0.5f;
    Data_单位主属性* 上 = 单位(1, 2, 1, 单位_碰撞类型::飞行);
    Data_单位主属性* 下 = 单位(-1, 4, 1, 单位_碰撞类型::低矮);
    Data_单位主属性* 两行外 = 单位(1, 5, 1);
    Data_单位主属性* 地底 = 单位(1, 3, 1, 单位_碰撞类型::地底);
    Data_单位主属性* 冻 = 单位(1, 3, 1);
    冻->状态_冰冻 = 3;
    冻->状态_冻结 = 2;
    Data_单位主属性* 敌 = 单位(1, 3, 2);
    Data_单位主属性* 树 = 放("Obj_燃爆椰子树", 1, 4, 行y(4));
    auto* 树ai = 行为<AI_燃爆椰子树ai>(树);
    跑(1);
    // One coconut leaves room for a gain; a tree already at its limit of three could not show it.
    树ai->椰子 = 1;
    p->生命值_当前值 = 0;
    const Ref<Data_单位主属性> 炸者(p);
    跑(秒(1.5f));
    EXPECT_FALSE(炸者) << "gone at its death clip's end";
    struct 期望 {
      Data_单位主属性* u;
      int 次;
      const char* 说明;
    };
    for (const 期望& x : {期望{近, 1, "in reach, listed three times"}, 期望{远, 0, "out of reach"},
                          期望{厚, 1, "in reach by its thickness, behind"}, 期望{上, 1, "row above, flying"},
                          期望{下, 1, "row below, low"}, 期望{两行外, 0, "two rows away"},
                          期望{地底, 0, "underground"}, 期望{冻, 1, "frozen"}, 期望{敌, 0, "the other camp"}}) {
      SCOPED_TRACE(x.说明);
      // The count is asserted before the list is indexed, and units that expect no hit are
      // skipped, so element 0 exists below.
      ASSERT_EQ(击中(x.u), x.次);
      if (!x.次) continue;
      EXPECT_EQ(命中(x.u)[0].伤害值, 伤害);
      EXPECT_EQ(命中(x.u)[0].攻击类型, 伤害_攻击类型::爆炸);
      EXPECT_EQ(命中(x.u)[0].弹药类型, 伤害_弹药类型::范围伤害);
      EXPECT_TRUE(命中(x.u)[0].穿透);
      EXPECT_EQ(防具击中(x.u), 1);
    }
    EXPECT_EQ(冻->状态_冰冻, 0) << "thawed";
    EXPECT_EQ(冻->状态_冻结, 0);
    EXPECT_EQ(树->生命值_当前值, 4000) << "a coconut tree of its camp takes no harm";
    EXPECT_EQ(树ai->椰子, 2) << "and gains a coconut";
  }
}

TEST_F(燃爆, TheDeathBlastsThreeRowsAreClippedToRowsOneToSix) {
  struct 例 {
    int 行;
    std::vector<int> 炸到;
  };
  for (const 例& e : {例{1, {1, 2}}, 例{3, {2, 3, 4}}, 例{6, {5, 6}}}) {
    SCOPED_TRACE(e.行);
    SetUp();
    Data_单位主属性* p = 放("Obj_燃爆向日葵", 0, e.行, 行y(e.行));
    std::vector<Data_单位主属性*> 各行;
    for (int r = 1; r <= 6; ++r) 各行.push_back(单位(1, r, 1));
    跑(1);
    p->生命值_当前值 = 0;
    跑(秒(1.5f));
    std::vector<int> 炸到;
    for (int r = 1; r <= 6; ++r)
      if (击中(各行[static_cast<size_t>(r - 1)]) > 0) 炸到.push_back(r);
    EXPECT_EQ(炸到, e.炸到);
  }
}

TEST_F(燃爆, CoconutTreeStagesFireOneCoconutPerFallIntoALowerBand) {
  // HP 4000, critical 0: the bands part at 2640 and 1320.
  struct 例 {
    int 阶段前;
    float HP;
    int 椰子前;
    int 阶段后, 身体, 炸掉;
    const char* 说明;
  };
  // The bands are 66 % and 33 % of 4000, and the bound belongs to the lower band: 2640 is already
  // stage 1. A fall fires once however many bands it crosses, a rise fires nothing, and death adds
  // one more in the same frame.
  const 例 表[] = {
      {0, 3000, 3, 0, 0, 0, "still high"},
      {0, 2640, 3, 1, 1, 1, "at 66 %"},
      {0, 2000, 3, 1, 1, 1, "into the middle"},
      {0, 1000, 3, 2, 2, 1, "straight to low: one, not two"},
      {1, 1000, 3, 2, 2, 1, "middle to low"},
      {1, 2000, 3, 1, 0, 0, "no change"},
      {2, 2000, 3, 1, 1, 0, "healed into the middle"},
      {2, 3000, 3, 0, 0, 0, "healed above 66 %"},
      {1, 3000, 3, 0, 0, 0, "healed above 66 %"},
      {0, 2000, 0, 1, 1, 0, "no coconut to fire"},
      {0, 0, 2, 2, 2, 2, "dead: one for the band, one for the death, in one frame"},
      {0, 0, 3, 2, 2, 2, "dead with three: two in the first frame"},
      {2, 0, 3, 2, 0, 1, "dead from low: the death's only"},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(e.说明);
    SetUp();
    Data_单位主属性* t = 放("Obj_燃爆椰子树", 0, 3, 行y(3));
    auto* ai = 行为<AI_燃爆椰子树ai>(t);
    Data_单位主属性* 敌 = 单位(1, 3, 2);
    跑(1);
    Armature* arm = t->Data_Arm.get();
    ASSERT_TRUE(arm);
    // The body is put on look 0 whatever the stage, so the rows that expect 0 at stage 1 or 2 show
    // that the look is touched only when the stage changes.
    arm->set_display_index("身体", 0);
    ai->椰子 = e.椰子前;
    t->生命值_临界状态 = e.阶段前;
    t->生命值_当前值 = e.HP;
    // A single frame, because a dying tree with coconuts left would fire again in the next.
    跑(1);
    EXPECT_EQ(t->生命值_临界状态, e.阶段后);
    EXPECT_EQ(ai->椰子, e.椰子前 - e.炸掉);
    EXPECT_EQ(击中(敌), e.炸掉);
    EXPECT_EQ(arm->display_index("身体"), e.身体);
    EXPECT_EQ(t->状态机_状态, e.HP <= 0 ? "death" : "stand");
  }
}

TEST_F(燃爆, CoconutSlotsShowTheCoconutsHeld) {
  Data_单位主属性* t = 放("Obj_燃爆椰子树", 0, 3, 行y(3));
  auto* ai = 行为<AI_燃爆椰子树ai>(t);
  Armature* arm = t->Data_Arm.get();
  ASSERT_TRUE(arm);
  // From full to empty and up again, so slots are seen both hiding and coming back; with 2 held,
  // slots 1 and 2 show look 0 and slot 3 has index -1.
  for (int n : {3, 0, 1, 2, 3}) {
    SCOPED_TRACE(n);
    ai->椰子 = n;
    跑(1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(arm->display_index("椰子" + std::to_string(i)), i <= n ? 0 : -1) << i;
  }
}

TEST_F(燃爆, CoconutBlastsHurtBothCampsHalfInTheTreesRowAQuarterBesideIt) {
  Data_单位主属性* t = 放("Obj_燃爆椰子树", 0, 3, 行y(3));
  auto* ai = 行为<AI_燃爆椰子树ai>(t);
  const float 伤害 = t->攻击_伤害值;
  struct 例 {
    float x;
    int 行, 阵营;
    单位_碰撞类型 类;
    float 比例;  // of 攻击_伤害值; 0: not hit
    const char* 说明;
  };
  const 例 表[] = {
      {2, 3, 1, 单位_碰撞类型::地面, 0.5f, "own camp, own row"},
      {-2, 2, 1, 单位_碰撞类型::地面, 0.25f, "own camp, row above"},
      {3.9f, 3, 2, 单位_碰撞类型::地面, 0.5f, "enemy, own row"},
      {1, 4, 2, 单位_碰撞类型::飞行, 0.25f, "enemy, row below, flying"},
      {4.3f, 3, 2, 单位_碰撞类型::地面, 0, "out of reach"},
      {1, 5, 2, 单位_碰撞类型::地面, 0, "two rows away"},
      {1, 3, 2, 单位_碰撞类型::地底, 0, "underground"},
      {1, 3, 2, 单位_碰撞类型::无, 0, "no body"},
  };
  std::vector<Data_单位主属性*> 单;
  for (const 例& e : 表) 单.push_back(单位(e.x, e.行, e.阵营, e.类));
  gm->单位集_添加(2, 单[0]);  // listed in the row above too: hit once, at its own row's share
  Data_单位主属性* 厚 = 单位(-4.3f, 3, 2);
  // 4.3 away is out of reach for the unit in the table; a thickness of 0.5 brings this one to 3.8,
  // inside 4.
  厚->判断_厚度 = 0.5f;
  Data_单位主属性* 友树 = 放("Obj_燃爆椰子树", 2, 4, 行y(4));
  Data_单位主属性* 敌树 = 放("Obj_燃爆椰子树", -2, 3, 行y(3));
  跑(1);
  敌树->设置阵营(2);
  // Empty trees make a reload visible: the friendly one goes from 0 to 1, the hostile one must
  // stay at 0.
  行为<AI_燃爆椰子树ai>(友树)->椰子 = 0;
  行为<AI_燃爆椰子树ai>(敌树)->椰子 = 0;
  ai->椰子 = 1;
  // Called directly, so one coconut goes off with no band crossed and no death blast mixed in.
  ai->椰子爆炸();
  EXPECT_EQ(ai->椰子, 0);
  for (size_t i = 0; i < 单.size(); ++i) {
    SCOPED_TRACE(表[i].说明);
    ASSERT_EQ(击中(单[i]), 表[i].比例 > 0 ? 1 : 0);
    if (表[i].比例 == 0) continue;
    // With 1800 damage that is 900 in the tree's row and 450 in a row beside it.
    EXPECT_FLOAT_EQ(命中(单[i])[0].伤害值, 伤害 * 表[i].比例);
    EXPECT_FALSE(命中(单[i])[0].穿透);
    EXPECT_EQ(防具击中(单[i]), 0) << "a coconut sends no armour damage";
  }
  EXPECT_EQ(击中(厚), 1) << "in reach by its thickness";
  EXPECT_EQ(t->生命值_当前值, 4000) << "never itself";
  EXPECT_EQ(友树->生命值_当前值, 4000) << "a tree of its own camp takes no harm";
  EXPECT_EQ(行为<AI_燃爆椰子树ai>(友树)->椰子, 1) << "and is reloaded";
  EXPECT_FLOAT_EQ(敌树->生命值_当前值, 4000 - 伤害 * 0.5f) << "one of the other camp is hurt";
  EXPECT_EQ(行为<AI_燃爆椰子树ai>(敌树)->椰子, 0);
  auto 特效 = w->find_components<TX_动画特效>();
  ASSERT_EQ(特效.size(), 1u) << "its burst";
  EXPECT_NEAR(特效[0]->transform().position().y, 行y(3) + t->判断_高度, 1e-4f);
  // The direction is part of the x scale, so the burst is mirrored with the tree.
  EXPECT_NEAR(特效[0]->transform().local_scale().x, t->属性修正_尺寸 * t->判断_当前方向, 1e-4f);
}

TEST_F(燃爆, OnlyABlastRaceAttackerOfItsOwnCampReloadsTheTreeUpToThree) {
  struct 例 {
    int 阵营;
    bool 燃爆, 有记录;
    int 之前, 之后;
    bool 掉血;
  };
  // A reload takes an attacker record, the tree's own camp and the blast race together. With one
  // of them absent the 100 damage goes through, 4000 to 3900; at three coconuts the hit is still
  // absorbed though nothing is added.
  const 例 表[] = {
      {1, true, true, 1, 2, false}, {1, true, true, 3, 3, false}, {2, true, true, 1, 1, true},
      {1, false, true, 1, 1, true}, {1, true, false, 1, 1, true},
  };
  for (const 例& e : 表) {
    SCOPED_TRACE(testing::Message() << "camp " << e.阵营 << " blast " << e.燃爆 << " record " << e.有记录);
    SetUp();
    Data_单位主属性* t = 放("Obj_燃爆椰子树", 0, 3, 行y(3));
    auto* ai = 行为<AI_燃爆椰子树ai>(t);
    Object* a = nullptr;
    if (e.有记录) {
      Data_单位主属性* r = 单位(3, 3, e.阵营);
      r->种族_燃爆 = e.燃爆;
      a = &r->object();
    } else {
      // A bare object has no unit record, so neither its camp nor its race can be read.
      a = w->create("火星");
    }
    跑(1);
    ai->椰子 = e.之前;
    输出::输出_伤害(a, &t->object(), 100, 伤害_攻击类型::爆炸, 伤害_属性类型::物理, 伤害_弹药类型::范围伤害, true);
    EXPECT_EQ(ai->椰子, e.之后);
    EXPECT_EQ(t->生命值_当前值, e.掉血 ? 3900 : 4000);
  }
}

TEST_F(燃爆, ADyingTreeFiresItsCoconutsOneAFrameThenItsDeathBlast) {
  Data_单位主属性* t = 放("Obj_燃爆椰子树", 0, 3, 行y(3));
  const Ref<Data_单位主属性> 树(t);
  auto* ai = 行为<AI_燃爆椰子树ai>(t);
  Data_单位主属性* 敌 = 单位(1, 3, 2);
  Data_单位主属性* 友 = 单位(-1, 3, 1);
  跑(1);
  ASSERT_EQ(ai->椰子, 3);
  t->生命值_当前值 = 0;
  // The first frame fires two, one for the fall from the top band to the lowest and one for the
  // death; the second fires the last one and the third has none left.
  const std::vector<int> 每帧剩下{1, 0, 0};
  for (int 剩 : 每帧剩下) {
    跑(1);
    EXPECT_EQ(ai->椰子, 剩);
    EXPECT_EQ(t->状态机_状态, "death");
  }
  EXPECT_EQ(击中(敌), 3);
  EXPECT_EQ(击中(友), 3) << "coconuts spare no camp";
  跑(秒(1.5f));
  EXPECT_FALSE(树) << "gone at its death clip's end";
  EXPECT_EQ(击中(敌), 3) << "the death blast spares the other camp";
  ASSERT_EQ(击中(友), 4) << "but not its own";
  // Index 3 is the fourth hit, after the three coconuts, so this is the death blast at the full
  // 1800 where a coconut in the row does 900.
  EXPECT_EQ(命中(友)[3].伤害值, 1800);
  EXPECT_TRUE(命中(友)[3].穿透);
}

}  // namespace
}  // namespace lb::test
