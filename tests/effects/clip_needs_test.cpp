// The content check that every shot and effect template finds, in its armature, the
// clips its behaviour plays and the frame events it waits for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/content.h"
#include "projectiles/lob_shot.h"
#include "projectiles/plant_shots.h"
#include "shipped_content.h"

namespace lb {
namespace {

// An armature with the given clips (name → events).
Json 骨骼(const std::string& name, const std::vector<std::pair<std::string, std::vector<std::string>>>& clips) {
  // Starting from an explicit array means an armature without clips, or a clip without events,
  // still carries an empty list.
  Json c = Json::array();
  for (auto& [n, evs] : clips) {
    Json e = Json::array();
    // Each event sits at 0.2, inside the clip's 0.3 duration, so the armatures built here differ
    // only in their names, clips and events.
    for (auto& ev : evs) e.push_back({{"name", ev}, {"time", 0.2}});
    c.push_back({{"name", n}, {"duration", 0.3}, {"play_count", 1}, {"events", e}});
  }
  return {{"name", name}, {"clips", c}};
}

// The behaviour goes on the root and the Armature on a child, so the check has to look below the
// object that holds the behaviour to find the clips.
Json 带骨骼(const std::string& type, const std::string& armature, const Json& fields = Json::object()) {
  Json t = Json::parse(R"({"components": {}, "children": [{"name": "Arm", "components": {"Armature": {}}}]})");
  t["components"][type] = fields;
  t["children"][0]["components"]["Armature"]["armature"] = armature;
  return t;
}

// 缺 also selects the branch in the test: nullptr expects finish() to accept the template, anything
// else must appear somewhere in the error text.
struct 需求例 {
  const char* 名;
  Json 模板;
  const char* 缺;  // what the error names, or nullptr when the template is sound
};

TEST(ClipNeeds, EveryShotAndEffectFindsItsClipsAndEvents) {
  // Each row pairs a behaviour with one of the three armatures built in the loop. For example,
  // 骨骼_无DEATH does have zd_death, but its only event is ATTACK_END, so the error must name the
  // event DEATH, not the clip.
  const std::vector<需求例> 例 = {
      {"pea with its clips", 带骨骼("BAI_豌豆射手子弹ai", "骨骼_全"), nullptr},
      {"pea whose death clip has no DEATH", 带骨骼("BAI_豌豆射手子弹ai", "骨骼_无DEATH"), "DEATH"},
      {"fire pea without its own clips", 带骨骼("BAI_火焰豌豆子弹ai", "骨骼_全"), "hzd_stand"},
      {"scorpion shot needs no death clip", 带骨骼("BAI_毒蝎草子弹ai", "骨骼_只飞"), nullptr},
      {"thorn shot bounces into zd_death", 带骨骼("BAI_荆棘射手子弹ai", "骨骼_只飞"), "zd_death"},
      {"robot shot without its bounce", 带骨骼("BAI_Z科技压制者机器人子弹ai", "骨骼_全"), "zd_tk"},
      {"cosmic melon whose death clip has no ATTACK", 带骨骼("BAI_宇宙西瓜子弹ai", "骨骼_全"), "ATTACK"},
      {"status visual whose clip is missing", 带骨骼("TX_冻结Buff", "骨骼_全", {{"动画", "闪"}}), "闪"},
      {"status visual with its clip", 带骨骼("TX_冻结Buff", "骨骼_全", {{"动画", "zd_stand"}}), nullptr},
      {"animation effect that never ends", 带骨骼("TX_动画特效", "骨骼_全", {{"动画", "zd_stand"}}), "DEATH"},
      {"a shot with no armature at all",
       Json::parse(R"({"components": {"BAI_豌豆射手子弹ai": {}}})"), "no armature"},
      {"sprout shot draws a sprite", Json::parse(R"({"components": {"BAI_小弟芽子弹ai": {}}})"), nullptr},
  };
  for (const 需求例& e : 例) {
    SCOPED_TRACE(e.名);
    // Each case gets fresh content holding a single template, so an error can only come from that
    // row.
    auto c = Content::empty();
    c->add_armature_json("a.json", 骨骼("骨骼_全", {{"zd_stand", {}}, {"zd_death", {"DEATH"}}}));
    c->add_armature_json("b.json", 骨骼("骨骼_无DEATH", {{"zd_stand", {}}, {"zd_death", {"ATTACK_END"}}}));
    c->add_armature_json("c.json", 骨骼("骨骼_只飞", {{"zd_stand", {}}}));
    c->add_templates_json("templates/shots.json", Json{{"BT_测试", e.模板}});
    if (!e.缺) {
      EXPECT_NO_THROW(c->finish());
      continue;
    }
    try {
      c->finish();
      // Reached only when finish() returned without throwing. It records the failure and lets the
      // remaining rows run.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& err) {
      EXPECT_EQ(err.file(), "templates/shots.json");
      // The object is the template's key in the JSON above, not the child that holds the armature.
      EXPECT_EQ(err.object(), "BT_测试");
      EXPECT_NE(std::string(err.what()).find(e.缺), std::string::npos) << err.what();
    }
  }
}

TEST(ClipNeeds, CheckContentCollectsEveryTemplateThatFails) {
  std::vector<std::string> errors;
  // As check-content does: gather the faults instead of stopping at the first.
  const auto dir = std::filesystem::temp_directory_path() / ("lb_clip_needs_" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left, since stray templates would
  // change the error count.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "armatures");
  std::filesystem::create_directories(dir / "templates");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // load_collecting reads it.
  std::ofstream(dir / "armatures" / "a.json") << 骨骼("骨骼_只飞", {{"zd_stand", {}}}).dump();
  std::ofstream(dir / "templates" / "t.json")
      << Json{{"BT_一", 带骨骼("BAI_西瓜投手子弹ai", "骨骼_只飞")}, {"BT_二", 带骨骼("BAI_复仇菇子弹ai", "骨骼_只飞")}}.dump();
  Content::load_collecting(dir, errors);
  // Must be an ASSERT: the lines below index errors[0] and errors[1].
  ASSERT_EQ(errors.size(), 2u);
  // Errors are expected in template order; 一 comes before 二 both as written and by code point.
  EXPECT_NE(errors[0].find("BT_一"), std::string::npos);
  EXPECT_NE(errors[1].find("BT_二"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lb
