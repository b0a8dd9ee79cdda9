// The attack of swings every swinging member shares, walking or special: a target
// starts the swing's clip from its beginning, the swing keeps its state when the target
// is gone, its clip's "ATTACK_END" ends it, and being unable to attack ends it early.
#include "platform/armature.h"
#include "special_fixture.h"

namespace lb::test {
namespace {

class 挥击 : public 特殊僵尸夹具 {};

TEST_F(挥击, ASwingStartsItsClipAnewHoldsWithoutItsTargetAndEndsWithItsClip) {
  for (const char* tpl :
       {"Obj_普通巨尸", "Obj_乌龟骑手僵尸", "Obj_黑暗骑士僵尸", "Obj_忍者僵尸", "Obj_热狗小鬼", "Obj_火龙小鬼"}) {
    SCOPED_TRACE(tpl);
    SetUp();
    Data_单位主属性* z = 放(tpl, 0);
    z->状态_无法移动 = true;  // it stands where it was put
    auto 前方植物 = [&] {
      Data_单位主属性* p = 植物(0.4f * z->判断_前进方向);
      p->生命值_上限值 = p->生命值_当前值 = 1e6f;
      p->特性_免疫碾压秒杀 = true;
      return p;
    };
    Data_单位主属性* p = 前方植物();
    ASSERT_GE(等到(z, "attack", 120), 0);
    Armature* arm = z->Data_Arm.get();
    ASSERT_TRUE(arm && arm->player());
    EXPECT_EQ(arm->current(), "attack0");

    // The target gone, the swing goes on.
    w->destroy(&p->object());
    w->run_frames(3);
    EXPECT_FALSE(z->判断_当前目标);
    EXPECT_EQ(z->状态机_状态, "attack");
    // Its clip's end ends it.
    行为<AI_僵尸行为>(z)->响应_事件响应_按名("ATTACK_END");
    EXPECT_EQ(z->状态机_状态, "stand");

    // A held target: the next swing starts the clip from its beginning, though it is
    // the clip that was playing.
    前方植物();
    ASSERT_GE(等到(z, "attack", 120), 0);
    w->run_frames(3);
    const float t = arm->player()->clip_time();
    ASSERT_GT(t, 0.0f);
    行为<AI_僵尸行为>(z)->响应_事件响应_按名("ATTACK_END");
    w->step();
    EXPECT_EQ(z->状态机_状态, "attack");
    EXPECT_EQ(arm->current(), "attack0");
    EXPECT_LT(arm->player()->clip_time(), t);

    // Unable to attack, it leaves the swing at once.
    z->状态_无法攻击 = true;
    w->run_frames(2);
    EXPECT_EQ(z->状态机_状态, "stand");
  }
}

}  // namespace
}  // namespace lb::test
