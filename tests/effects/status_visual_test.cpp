// Status visuals follow their unit while one timer runs, each member its own timer and
// draw offset; one per running status however often it is renewed; gone with the unit
// or without one. The one-shot animation effect and the fading glow.
#include <functional>

#include "core/output.h"
#include "effect_fixture.h"
#include "effects/status_visual.h"
#include "platform/armature.h"
#include "platform/render.h"

namespace lb::test {
namespace {

// One row of the member table: the visual's class name, the timer in the unit record that keeps it
// alive, and the offset added to its draw order. The timer is a pointer to member, so a test can
// read or set it on any unit with d->*m.计时.
struct 成员 {
  const char* 类;
  float Data_单位主属性::*计时;
  int 偏移;
};

// Both the templates and the tests that loop over the members read this table, so a row added here
// brings its own "T_" template and its own case.
const std::vector<成员>& 成员表() {
  using D = Data_单位主属性;
  static const std::vector<成员> t = {
      {"TX_Z护盾Buff", &D::状态_Z护盾, 1000},
      {"TX_伤残Buff", &D::状态_伤残, 1000},
      {"TX_公主向日葵Buff", &D::状态_公主向日葵状态时间, 1000},
      {"TX_冻结Buff", &D::状态_冻结, 10},
      {"TX_国王菇Buff", &D::状态_国王菇BUFF, 1000},
      {"TX_天使棉Buff", &D::状态_天使棉BUFF, 1000},
      {"TX_小弟芽Buff", &D::状态_小弟芽BUFF, 1000},
      {"TX_幽灵辣椒攻击Buff", &D::状态_幽灵辣椒攻击, 1000},
      {"TX_恶魔坚果墙诅咒Buff", &D::状态_恶魔坚果墙诅咒, 1000},
      {"TX_毒樟木Buff", &D::状态_毒樟木毒素, 1000},
      {"TX_毒爆菇Buff", &D::状态_毒爆菇BUFF, 1000},
      {"TX_毒蝎草Buff", &D::状态_毒蝎草毒素, 1000},
      {"TX_油糊地衣油糊Buff", &D::状态_油糊地衣油糊, 1000},
      {"TX_法老王Buff", &D::状态_法老王BUFF, 1000},
      {"TX_狙击豌豆瞄准标志", &D::状态_狙击豌豆瞄准标志, 1000},
      {"TX_美人樱Buff", &D::状态_美人樱BUFF, 1000},
      {"TX_美须藤Buff", &D::状态_美须藤守护, 1000},
      {"TX_荆棘剑龙Buff", &D::状态_荆棘剑龙BUFF, 1000},
      {"TX_蝴蝶兰Buff", &D::状态_蝴蝶兰加速, 1000},
      {"TX_钢地刺Buff", &D::状态_钢地刺BUFF, 1000},
      {"TX_魔法柠檬Buff", &D::状态_魔法柠檬BUFF, 1000},
      {"TX_黑暗骑士守护Buff", &D::状态_黑暗骑士守护, 1000},
  };
  return t;
}

class 状态特效测试 : public 特效战场 {
 protected:
  // Each member gets the endless "loop" clip, which has no DEATH event, so in those visuals only
  // the timer or the unit can bring the end. "T_自尽" uses "once" instead, whose DEATH comes at 0.5
  // s.
  Json 模板() const override {
    Json t = Json::object();
    for (const 成员& m : 成员表()) t[std::string("T_") + m.类] = 特效节点(m.类, {{"动画", "loop"}});
    t["T_自尽"] = 特效节点("TX_魔法柠檬Buff", {{"动画", "once"}});
    t["T_动画特效"] = 特效节点("TX_动画特效", {{"动画", "once"}}, "动画特效");
    t["T_光芒"] = Json::parse(R"({"tag": "光芒", "components": {"TX_毁灭菇光芒": {"Data": "Pic"}},
        "children": [{"name": "Pic", "components": {"SpriteRenderer": {"color": [1, 0.8, 0.4, 1]}}}]})");
    return t;
  }
  TemplateRef 模(const std::string& n) const { return TemplateRef{n, w->content().find_template(n)}; }
  // Leaves out visuals already marked for destruction, so one counts as gone from the very frame
  // that ends it.
  std::vector<TX_状态特效*> 特效() const {
    std::vector<TX_状态特效*> out;
    for (auto* v : w->find_components<TX_状态特效>())
      if (!v->object().destroy_pending()) out.push_back(v);
    return out;
  }
  static int 层(const TX_状态特效* v) { return v->object().get_in_children<SortingGroup>()->sorting_order; }
};

TEST_F(状态特效测试, EachMemberFollowsItsOwnTimerAtItsOwnDrawOffset) {
  for (const 成员& m : 成员表()) {
    SCOPED_TRACE(m.类);
    SetUp();
    Data_单位主属性* d = 僵尸(2, 3);
    d->判断_高度 = 0.5f;
    // Every other member's timer runs too: only its own may end it.
    for (const 成员& other : 成员表()) d->*other.计时 = 10;
    // The three single steps and the 20 frames below take about 0.38 s, so this 1 s is still
    // running when the visual is expected to be there.
    d->*m.计时 = 1;
    ASSERT_NE(状态特效_创建(*w, 模(std::string("T_") + m.类), *d, 1.25f), nullptr);
    w->step();
    auto v = 特效();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]->type().name, m.类);
    d->transform().set_position({3, 1, 0});
    w->step();
    EXPECT_NEAR(v[0]->transform().position().x, 3, 1e-5f);
    // The unit's y, its height above the ground and the offset given to the creator add up: 1 +
    // 0.5 + 1.25 = 2.75.
    EXPECT_NEAR(v[0]->transform().position().y, 1 + 0.5f + 1.25f, 1e-5f);
    // The draw order is taken from the place the visual had before it moved in that frame, so the
    // order for 2.75 shows one step later: -275 + 1000 = 725, or -265 for the freeze with its
    // offset of 10.
    w->step();
    EXPECT_EQ(层(v[0]), static_cast<int>(-100.0f * 2.75f) + m.偏移);
    EXPECT_EQ(v[0]->object().get_in_children<Armature>()->current(), "loop");
    // Its own timer out, the others running: gone in the first frame that sees it.
    w->run_frames(20);
    EXPECT_EQ(特效().size(), 1u);
    d->*m.计时 = 0;
    w->step();
    EXPECT_TRUE(特效().empty());
  }
}

// The draw order goes to the group it was found on until the trees it was looked for in
// change; then to the group the lookup gives now, wherever the unit walks.
TEST_F(状态特效测试, TheDrawOrderReachesTheGroupTheTreesGiveNow) {
  // Hangs a second armature under the visual, playing the same skeleton as the current one. It
  // reads v.Data_Arm, so it has to run before the old armature is destroyed.
  auto 新骨架 = [](World& w, TX_状态特效& v, bool 带组) {
    Object* o = w.create("Arm2", &v.object());
    auto* a = o->add_component<Armature>();
    a->armature = v.Data_Arm->armature;
    if (带组) o->add_component<SortingGroup>();
    return a;
  };
  struct 例 {
    const char* 名;
    // Changes the visual's trees; returns the group that draws it from then on.
    std::function<SortingGroup*(World&, TX_状态特效&)> 改;
  };
  const 例 表[] = {
      {"its armature replaced by one with a group",
       [&](World& w, TX_状态特效& v) {
         Armature* a = 新骨架(w, v, true);
         // The old armature and its group stay in the tree, so an order still written to the old
         // group is caught.
         v.Data_Arm = Ref<Armature>(a);
         return a->object().get<SortingGroup>();
       }},
      {"its armature gone, another in its tree",
       [&](World& w, TX_状态特效& v) {
         Armature* a = 新骨架(w, v, true);
         w.destroy(&v.Data_Arm->object());
         // The step completes the destruction. Data_Arm is not set again here, so the visual has
         // to find the other armature in its tree.
         w.step();
         return a->object().get<SortingGroup>();
       }},
      {"a group given later to an armature that had none",
       [&](World& w, TX_状态特效& v) {
         Armature* a = 新骨架(w, v, false);
         v.Data_Arm = Ref<Armature>(a);
         // One frame passes while the armature has no group, so the group added next must be
         // picked up by a later lookup, not by the first.
         w.step();
         return a->object().add_component<SortingGroup>();
       }},
      {"a group given to the visual when its armature has none",
       [&](World& w, TX_状态特效& v) {
         Armature* a = 新骨架(w, v, false);
         // The old armature goes because its group would otherwise remain in the tree; the only
         // group left is then the one added to the visual itself.
         w.destroy(&v.Data_Arm->object());
         v.Data_Arm = Ref<Armature>(a);
         w.step();
         return v.object().add_component<SortingGroup>();
       }},
  };
  for (const 例& c : 表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* d = 僵尸(0, 2);
    状态特效_附加(*w, 模("T_TX_魔法柠檬Buff"), *d, "魔法柠檬BUFF", 5, 1);
    // These frames let the visual settle on its original group before the trees change.
    w->run_frames(3);
    ASSERT_EQ(特效().size(), 1u);
    TX_状态特效* v = 特效()[0];
    SortingGroup* g = c.改(*w, *v);
    for (int i = 0; i < 3; ++i) {
      // The order is the visual's place as the frame finds it; then it moves onto its unit.
      const float y = v->transform().position().y;
      // The unit changes rows every frame, so the expected order changes too and a value left over
      // from an earlier frame fails. Placed at 3.7 in the first pass, with the offset of 1, it
      // gives an order near -470 + 1000 = 530 in the second.
      d->transform().set_position({0, 底线(1 + i) - 0.3f, 0});
      w->step();
      EXPECT_EQ(g->sorting_order, static_cast<int>(-100.0f * y) + 1000) << "frame " << i;
    }
  }
}

TEST_F(状态特效测试, AStatusRenewedEveryFrameKeepsExactlyOneVisual) {
  Data_单位主属性* d = 僵尸(0, 2);
  const TemplateRef mark = 模("T_TX_狙击豌豆瞄准标志");
  for (int i = 0; i < 120; ++i) {
    状态特效_附加(*w, mark, *d, "狙击豌豆瞄准标志", 0.1f, d->判断_身高);
    w->step();
    ASSERT_EQ(特效().size(), 1u) << "frame " << i;
  }
  const ObjectRef first = 特效()[0]->object().ref();
  // Seven frames are 0.117 s, just past the 0.1 s of the last renewal.
  w->run_frames(7);
  EXPECT_FALSE(first) << "the renewals stopped: gone once the 0.1 s ran out";
  EXPECT_TRUE(特效().empty());
}

struct 附加例 {
  const char* 名;
  const char* 模板;
  const char* 消息;  // empty: a field-only status, its timer written directly
  float Data_单位主属性::*计时;
};

TEST_F(状态特效测试, AttachingAStatusMakesOneVisualAndRunsTheTimerWithOrWithoutAMessage) {
  using D = Data_单位主属性;
  const 附加例 表[] = {
      {"sent by message", "T_TX_法老王Buff", "法老王BUFF", &D::状态_法老王BUFF},
      {"field only", "T_TX_美须藤Buff", "", &D::状态_美须藤守护},
  };
  for (const 附加例& e : 表) {
    SCOPED_TRACE(e.名);
    SetUp();
    Data_单位主属性* d = 僵尸(0, 2);
    for (int i = 0; i < 3; ++i) {
      // The two overloads differ in how the timer is started: by a named message to the unit, or
      // through the member pointer when the status has no message.
      if (*e.消息) 状态特效_附加(*w, 模(e.模板), *d, e.消息, 1, 0.5f);
      else 状态特效_附加(*w, 模(e.模板), *d, e.计时, 1, 0.5f);
      w->step();
    }
    // Three frames use up only 0.05 s, so the 1 s stays above 0.9.
    EXPECT_GT(d->*e.计时, 0.9f) << "the timer runs";
    ASSERT_EQ(特效().size(), 1u) << "one visual however often it is attached";
    EXPECT_NEAR(特效()[0]->transform().position().y, d->transform().position().y + 0.5f, 1e-5f);
    d->*e.计时 = 0;
    w->step();
    EXPECT_TRUE(特效().empty());
  }
}

TEST_F(状态特效测试, AVisualWithoutAUnitRemovesItselfInItsStartUp) {
  for (bool 曾有 : {false, true}) {
    SCOPED_TRACE(曾有 ? "told to follow a unit already gone" : "never told");
    SetUp();
    ObjectRef stale;
    if (曾有) {
      Data_单位主属性* d = 僵尸(0, 2);
      stale = d->object().ref();
      w->destroy(&d->object());
      // The destruction has to be complete before the message is sent, so that the reference it
      // carries is already empty.
      w->step();
      ASSERT_FALSE(stale);
    }
    Object* o = w->instantiate("T_TX_冻结Buff", Vec3(4, 4, 0));
    if (曾有) w->send(o, 消息_设置跟随, stale, 1.0f);
    const ObjectRef r = o->ref();
    auto* v = o->get<TX_状态特效>();
    EXPECT_FALSE(v->Data_主属性);
    w->step();
    EXPECT_FALSE(r);
  }
}

TEST_F(状态特效测试, AVisualWhoseUnitIsGoneRemovesItselfTheNextFrame) {
  Data_单位主属性* d = 僵尸(0, 2);
  状态特效_附加(*w, 模("T_TX_毒蝎草Buff"), *d, "毒蝎草毒素", 5, 1);
  w->step();
  ASSERT_EQ(特效().size(), 1u);
  w->destroy(&d->object());
  // The timer was given 5 s, so after these two steps only the loss of the unit can have ended the
  // visual.
  w->step();
  w->step();
  EXPECT_TRUE(特效().empty());
}

TEST_F(状态特效测试, FreezeVisualEndsWithTheFreezeWhileTheChillRunsOn) {
  Data_单位主属性* d = 僵尸(0, 2);
  // The creator only makes the visual and leaves the timer to the caller. Both statuses are set
  // before any frame runs, so the visual's first frame already finds the freeze running.
  状态特效_创建(*w, 模("T_TX_冻结Buff"), *d, 0);
  输出::输出_状态(&d->object(), "冰冻", 8);
  输出::输出_状态(&d->object(), "冻结", 4);
  int frames = 0;
  for (; frames < 400 && !特效().empty(); ++frames) w->step();
  EXPECT_NEAR(frames / 60.0, 4.0, 0.05);
  // Of the chill's 8 s about 4 are left when the freeze ends.
  EXPECT_GT(d->状态_冰冻, 3.5f);
}

TEST_F(状态特效测试, PauseHoldsTheTimersAndSoTheVisuals) {
  Data_单位主属性* d = 僵尸(0, 2);
  状态特效_附加(*w, 模("T_TX_魔法柠檬Buff"), *d, "魔法柠檬BUFF", 0.5f, 1);
  gm->游戏属性_游戏速度 = 0;
  // Two seconds of real time, four times the status's length, must not use up any of it.
  w->run_frames(120);
  EXPECT_EQ(特效().size(), 1u);
  gm->游戏属性_游戏速度 = 1;
  w->run_frames(40);
  EXPECT_TRUE(特效().empty());
}

TEST_F(状态特效测试, ItsOwnClipsDeathEventMayEndItEarly) {
  Data_单位主属性* d = 僵尸(0, 2);
  状态特效_附加(*w, 模("T_自尽"), *d, "魔法柠檬BUFF", 5, 1);
  // 40 frames are 0.67 s: past the clip's DEATH at 0.5 s, while about 4.3 s of the status remain.
  // Ending the visual leaves the unit's timer alone.
  w->run_frames(40);
  EXPECT_TRUE(特效().empty());
  EXPECT_GT(d->状态_魔法柠檬BUFF, 4);
}

TEST_F(状态特效测试, AnimationEffectPlaysOnceWhereItWasMadeThenGoes) {
  Object* o = w->instantiate("T_动画特效", Vec3(1, 2, 0));
  const ObjectRef r = o->ref();
  w->step();
  EXPECT_EQ(o->get_in_children<SortingGroup>()->sorting_order, -200 + 1000);
  // Real time: it goes at the end of its clip even while the game is paused.
  gm->游戏属性_游戏速度 = 0;
  // With the step above this makes 26 frames, 0.43 s of the 0.5 s clip; the ten after it bring the
  // total to 0.6 s.
  w->run_frames(25);
  ASSERT_TRUE(r);
  EXPECT_FLOAT_EQ(o->transform().position().x, 1);
  w->run_frames(10);
  EXPECT_FALSE(r);
}

TEST_F(状态特效测试, GlowFadesOutOverTwoSecondsOfGameTime) {
  Object* o = w->instantiate("T_光芒", Vec3(0, 0, 0));
  const ObjectRef r = o->ref();
  auto* pic = o->get_in_children<SpriteRenderer>();
  // One second of the two is gone, so half the alpha is left.
  w->run_frames(60);
  EXPECT_NEAR(pic->color.a, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(pic->color.g, 0.8f) << "its own colour stays";
  gm->游戏属性_游戏速度 = 0;
  w->run_frames(120);
  EXPECT_NEAR(pic->color.a, 0.5f, 0.01f);
  gm->游戏属性_游戏速度 = 2;
  // At double speed 29 frames add 0.97 s to the first second, just short of 2 s; two more bring it
  // to 2.03 s. The paused frames count for nothing.
  w->run_frames(29);
  EXPECT_TRUE(r);
  w->run_frames(2);
  EXPECT_FALSE(r);
}

}  // namespace
}  // namespace lb::test
