// The eradicator mech's fight, played headless from a script on the front yard: the
// boss comes after the last wave with the boss music flag set, walks in to its stop
// line, summons and stomps, is shot through its proxies in the rows above it, falls
// with its debris, and the level is won. The next battle clears the flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/script.h"
#include "battlefield/battle_ui.h"
#include "battlefield/spawner.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "core/world_objects.h"
#include "menus/music_player.h"
#include "platform/content.h"
#include "platform/host_bridge.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "shipped_content.h"

namespace lb {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The front yard with a boss: the shipped scene, its spawner told to release the mech
// from row 3's spawn point after one small wave. The mech is the shipped one with less
// HP and only basic zombies to summon, so peashooters finish it in a test's time.
std::shared_ptr<Content> Boss内容() {
  auto c = Content::load(Content::default_dir());
  Json scene = 读内容("scenes/front_yard_day.json");
  scene["name"] = "场景_测试_Boss战";
  for (auto& o : scene["objects"])
    if (o.value("name", "") == "刷怪器") {
      auto& sp = o["components"]["Data_刷怪器"];
      sp["Boss关"] = true;
      sp["Boss"] = "Obj_测试根除者";
      sp["Boss倒计时"] = 10;
      sp["Boss位置"] = "/出怪点_3";
    }
  c->add_templates_json("boss_test.json", Json::parse(R"({
    "Obj_测试根除者": {"extends": "Obj_根除者僵尸机甲",
      "components": {"Data_单位主属性": {"生命值_上限值": 3000, "生命值_当前值": 3000},
                     "AI_根除者僵尸机甲ai": {"召唤僵尸": ["Obj_普通僵尸"]}}}})"));
  c->add_scene_json("boss_scene.json", scene);
  c->add_level_json("boss_level.json", "刷怪器_boss", Json::parse(R"({
    "最大波数": 1, "初始出兵时间": 150, "一大波攻势": [true], "最后一波": [true],
    "出怪行": [3], "敌人1": "Obj_普通僵尸", "数量1": [1]})"));
  c->finish();
  return c;
}

// The script: choose the peashooter, start, and plant a peashooter every eight seconds,
// column by column over the five rows: the mech is hit in three, its summons walk in all.
Json 脚本() {
  Json steps = Json::array();
  steps.push_back({{"frame", 10}, {"click", "Canvas/选卡面板/选择卡牌框/卡槽_豌豆射手"}});
  steps.push_back({{"frame", 20}, {"click", "Canvas/选卡面板/开始按钮"}});
  const int cells[][2] = {{1, 3}, {1, 2}, {1, 1}, {1, 4}, {1, 5}, {2, 3}, {2, 2}, {2, 1}, {2, 4}, {2, 5},
                          {3, 3}, {3, 2}, {3, 1}, {3, 4}, {3, 5}, {4, 3}, {4, 2}, {4, 1}, {4, 4}, {4, 5}};
  int f = 150;
  for (auto [c, r] : cells) {
    steps.push_back({{"frame", f}, {"click", "Canvas/卡牌框/卡牌框"}});
    steps.push_back({{"frame", f + 5}, {"tap_world", {-8.4 + 2.1 * (c - 1), 4.5 - 2.5 * (r - 1)}}});
    f += 480;
  }
  return Json{{"scene", "场景_测试_Boss战"}, {"level", "boss"}, {"frames", 60 * 480}, {"steps", steps}};
}

TEST(Boss战, TheMechFightIsWonFromAScriptWithTheBossMusicFlagSetAndCleared) {
  auto content = Boss内容();
  auto settings = Settings::in_memory();
  settings->set_string("关卡", "boss");
  RecordingHostBridge host;
  WorldOptions o;
  o.content = content;
  o.frame_dt = kDt;
  o.seed = 11;
  o.settings = settings.get();
  o.host = &host;
  World w(o);
  w.instantiate("Obj_音乐播放器", {});
  w.step();
  w.load_scene_now("场景_测试_Boss战");
  w.step();
  auto* ui = Mannger_UI管理器::get();
  auto* sp = w.find_component<Data_刷怪器>();
  ASSERT_TRUE(ui && sp);
  const app::Script script = app::parse_script(脚本(), "boss_fight");
  app::ScriptPlayer player(script);

  bool flag_seen = false, mech_seen = false, mech_stopped = false, summoned = false, debris = false;
  ObjectRef mech;
  int proxies = 0;
  for (int frame = 0; frame < script.frames && !sp->已胜利(); ++frame) {
    player.apply(w, frame);
    w.step();
    if (frame == 130) ui->资源_阳光 = 9975;  // the sun for every plant; collecting it is the demo's part
    if (Data_音乐播放器* m = Data_音乐播放器::get(); m && m->Boss战) flag_seen = true;
    if (!mech) {
      for (auto* d : w.find_components<Data_单位主属性>())
        if (d->标签 == "根除者僵尸机甲" && !mech_seen) {
          mech = d->object().ref();
          mech_seen = true;
        }
    } else if (auto* d = mech->get<Data_单位主属性>()) {
      int n = 0;
      for (auto* p : w.find_components<Data_单位主属性>()) n += p->标签 == "根除者伤害判断";
      proxies = std::max(proxies, n);
      mech_stopped |= d->状态机_状态 == "stand" && std::abs(d->transform().position().x - 12.5f) < 0.05f;
      summoned |= d->状态机_状态 == "attack_zh";
    }
    for (auto* p : w.find_components<Data_掉落物主属性>()) {
      Object* pic = p->图像.get();
      auto* sr = pic ? pic->get<SpriteRenderer>() : nullptr;
      debris |= sr && sr->picture.name.str().rfind("图_根除者_碎片", 0) == 0;
    }
  }
  // The end state's hash pins the fight: a refactoring that keeps behaviour keeps it.
  std::printf("boss fight: end state %016llx\n", static_cast<unsigned long long>(w.state_hash()));
  ASSERT_TRUE(sp->已胜利()) << "wave " << sp->波数 << ", boss out " << sp->Boss出现;
  EXPECT_TRUE(mech_seen);
  EXPECT_FALSE(mech) << "the mech outlived the victory";
  EXPECT_EQ(proxies, 2) << "rows 2 and 1 lie above the mech's row";
  EXPECT_TRUE(mech_stopped);
  EXPECT_TRUE(summoned);
  EXPECT_TRUE(debris);
  EXPECT_TRUE(flag_seen);
  EXPECT_TRUE(Data_音乐播放器::get()->Boss战);
  EXPECT_FALSE(ui->游戏结束 && w.find("Canvas/失败面板")->active_self());

  // The next battle's spawner clears the flag.
  w.load_scene_now("场景_关卡_前院白天");
  w.run_frames(2);
  EXPECT_FALSE(Data_音乐播放器::get()->Boss战);
}

}  // namespace
}  // namespace lb
