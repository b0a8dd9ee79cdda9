// The background-music player from the shipped template: one player across scene
// loads, the track by scene name, silence on a victory, the boss theme, the volume.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "menus/music_player.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "shipped_content.h"

namespace lb {
namespace {

// Scene with its own copy of the player, as every menu and battle scene holds one.
Json 场景(const std::string& name) {
  Json j = Json::parse(R"({"objects": [{"name": "音乐播放器", "template": "Obj_音乐播放器"}]})");
  j["name"] = name;
  return j;
}

const char* const 场景表[] = {"场景_主界面", "场景_关卡_前院白天", "场景_关卡_前院黑夜", "场景_关卡_后院白天",
                              "场景_关卡_郊外白天", "场景_关卡_郊外黑夜", "场景_无尽_前院白天"};

class 音乐测试 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;

  void SetUp() override {
    auto c = Content::empty();
    c->add_layers_json("layers.json", 读内容("layers.json"));
    c->add_pictures_json("pictures/almanac.json", 读内容("pictures/almanac.json"));
    // The pieces last as their scores do.
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(LB_TEST_DIR) / ".." / "content" / "sounds" / "scores")) {
      const std::string f = e.path().filename().string();
      c->add_score_json("sounds/scores/" + f, e.path().stem().string(), 读内容("sounds/scores/" + f));
    }
    c->add_sounds_json("sounds/music.json", 读内容("sounds/music.json"));
    c->add_templates_json("templates/almanac.json", 读内容("templates/almanac.json"));
    std::vector<std::string> list;
    for (const char* s : 场景表) {
      c->add_scene_json(std::string("scenes/") + s + ".json", 场景(s));
      list.push_back(s);
    }
    c->set_scene_list(list);
    c->finish();
    WorldOptions opts;
    opts.content = c;
    opts.frame_dt = 0.05f;
    w = std::make_unique<World>(opts);
  }
  void TearDown() override { w.reset(); }

  // Loads a scene and runs two frames: the new copy starts (and leaves) in the first.
  Data_音乐播放器* 进入(const std::string& scene) {
    w->load_scene_now(scene);
    w->run_frames(2);
    return Data_音乐播放器::get();
  }
  AudioSource& 音源() { return *Data_音乐播放器::get()->Data_Audio; }
  int 播放器数() {
    int n = 0;
    for (Object* o : w->find_all_with_tag("音乐播放器"))
      if (o) ++n;
    return n;
  }
};

TEST_F(音乐测试, 第一个播放器跨场景存活且后来的副本自毁) {
  Data_音乐播放器* first = 进入("场景_主界面");
  ASSERT_NE(first, nullptr);
  const uint64_t serial = first->object().serial();  // a pointer could be reused by a new copy
  EXPECT_EQ(播放器数(), 1);
  for (const char* s : {"场景_主界面", "场景_关卡_前院黑夜", "场景_主界面"}) {
    SCOPED_TRACE(s);
    Data_音乐播放器* now = 进入(s);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->object().serial(), serial);
    EXPECT_EQ(播放器数(), 1);
  }
  // Flags set through the static handle in a later battle reach the surviving player.
  Data_音乐播放器::设置Boss战(true);
  Data_音乐播放器::设置胜利(true);
  EXPECT_TRUE(first->Boss战);
  EXPECT_TRUE(first->胜利);
}

TEST_F(音乐测试, 曲目按场景名选择) {
  struct Case {
    const char* scene;
    bool boss, won;
    const char* clip;  // "" = silent
  } cases[] = {
      {"场景_主界面", false, false, "音乐_主菜单"},
      {"场景_主界面", true, true, "音乐_主菜单"},  // the menus ignore both flags
      {"场景_关卡_前院白天", false, false, "音乐_前院白天"},
      {"场景_关卡_前院白天", true, false, "音乐_前院白天"},  // no boss theme by day
      {"场景_关卡_前院黑夜", false, false, "音乐_前院黑夜"},
      {"场景_关卡_前院黑夜", true, false, "音乐_Boss"},
      {"场景_关卡_后院白天", false, false, "音乐_后院白天"},
      {"场景_关卡_郊外白天", false, false, "音乐_郊外白天"},
      {"场景_关卡_郊外黑夜", false, false, "音乐_郊外黑夜"},
      {"场景_关卡_后院白天", false, true, ""},
      {"场景_关卡_前院黑夜", true, true, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.scene) + (k.boss ? " boss" : "") + (k.won ? " won" : ""));
    Data_音乐播放器* p = 进入("场景_主界面");
    p->Boss战 = k.boss;
    p->胜利 = k.won;
    进入(k.scene);
    EXPECT_EQ(音源().clip.name, k.clip);
    EXPECT_EQ(音源().is_playing(), *k.clip != '\0');
    p->Boss战 = p->胜利 = false;
  }
}

TEST_F(音乐测试, 夜晚的Boss战切换与胜利静音) {
  进入("场景_关卡_前院黑夜");
  Data_音乐播放器& p = *Data_音乐播放器::get();
  ASSERT_EQ(音源().clip.name, "音乐_前院黑夜");
  // Choosing the same clip every frame must not restart it.
  w->run_frames(10);
  EXPECT_GT(音源().time(), 0.4f);

  p.Boss战 = true;
  w->step();
  EXPECT_EQ(音源().clip.name, "音乐_Boss");
  p.Boss战 = false;
  w->step();
  EXPECT_EQ(音源().clip.name, "音乐_前院黑夜");
  EXPECT_TRUE(音源().is_playing());

  p.胜利 = true;
  w->run_frames(3);
  EXPECT_FALSE(音源().is_playing());
  EXPECT_FALSE(音源().clip);
  // The next battle clears the flag, and the music comes back.
  p.胜利 = false;
  w->step();
  EXPECT_EQ(音源().clip.name, "音乐_前院黑夜");
  EXPECT_TRUE(音源().is_playing());
}

TEST_F(音乐测试, 表外场景保留原来的音乐) {
  进入("场景_主界面");
  w->run_frames(5);
  进入("场景_无尽_前院白天");
  EXPECT_EQ(音源().clip.name, "音乐_主菜单");
  EXPECT_TRUE(音源().is_playing());
  EXPECT_GT(音源().time(), 0.3f);  // carried on, not restarted by the load
}

TEST_F(音乐测试, 音量取自存储的音乐量) {
  进入("场景_主界面");
  EXPECT_FLOAT_EQ(音源().volume, 0.5f);  // nothing stored yet
  w->run_frames(4);
  float before = 音源().time();
  w->settings().set_float("音乐量", 0.3f);
  w->step();
  EXPECT_FLOAT_EQ(音源().volume, 0.3f);
  EXPECT_GT(音源().time(), before);  // same clip, still playing through
}

}  // namespace
}  // namespace lb
