// The battle reaches the music player that lives across scenes: a new spawner clears
// its flags, a released boss and a victory set them.
#include <gtest/gtest.h>

#include "battlefield/spawner.h"
#include "core/game_manager.h"
#include "menus/music_player.h"
#include "platform/content.h"
#include "platform/world.h"

namespace lb {
namespace {

TEST(MusicFlags, SpawnerClearsThenBossAndVictorySetThem) {
  WorldOptions o;
  o.content = Content::load(Content::default_dir());
  World w(o);
  Object* keep = w.instantiate("Obj_音乐播放器", {});  // from an earlier scene
  ASSERT_TRUE(keep);
  w.step();
  Data_音乐播放器::设置胜利(true);  // left over from the last battle
  w.load_scene_now("场景_关卡_前院白天");
  w.run_frames(2);
  Data_音乐播放器* p = Data_音乐播放器::get();
  ASSERT_TRUE(p);
  EXPECT_EQ(&p->object(), keep);
  EXPECT_FALSE(p->胜利);
  EXPECT_FALSE(p->Boss战);
  auto* sp = w.find_component<Data_刷怪器>();
  ASSERT_TRUE(sp);
  sp->释放Boss();
  EXPECT_TRUE(p->Boss战);
  Mannger_游戏管理器::get()->游戏属性_游戏速度 = 1;
  sp->胜利();
  EXPECT_TRUE(p->胜利);
}

}  // namespace
}  // namespace lb
