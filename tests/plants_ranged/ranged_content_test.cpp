// The shipped ranged plants' content: each has its unit, card and almanac templates, and
// its armature has a clip for every state its behaviour enters, carrying every event
// the behaviour waits for, and every clip moves something.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/unit_record.h"
#include "platform/anim_player.h"
#include "platform/content.h"

namespace lb {
namespace {

// Walks a table of plants and, for each, looks up its templates and armature by prefix plus tag,
// then checks the clips and events the table asks for. The table is put together from shared clip
// lists, which 加 extends for plants with extra states. Only content is loaded; no world is made
// and no behaviour runs, so a new state or awaited event must be added to the table by hand.
struct 片段需求 {
  std::string 片段;
  std::vector<std::string> 事件;
};

struct 植物需求 {
  const char* 标签;
  std::vector<片段需求> 片段;
};

const std::vector<片段需求> 常规 = {{"stand0", {}}, {"attack0", {"ATTACK", "ATTACK_END"}}};
// Takes the base list by value, so 常规 stays unchanged for the other plants. 加(加(常规, 死亡), ...) with
// one more clip gives four: stand0, attack0, death0 and attack_cw0.
std::vector<片段需求> 加(std::vector<片段需求> v, std::vector<片段需求> more) {
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

TEST(远程植物内容, EveryPlantHasItsTemplatesAndAClipWithItsEventsForEveryState) {
  static std::shared_ptr<const Content> c = Content::load(Content::default_dir());
  const std::vector<片段需求> 死亡 = {{"death0", {"DEATH_ATTACK", "DEATH"}}};
  const std::vector<片段需求> 尾 = {{"attack_jz0", {"ATTACK_JZ", "ATTACK_END"}}};
  const std::vector<片段需求> 狙击 = {{"stand0", {}},
                                    {"redy0", {}},
                                    {"redy_s0", {}},
                                    {"redy_x0", {}},
                                    {"attack0", {"ATTACK", "ATTACK_END"}},
                                    {"attack_s0", {"ATTACK", "ATTACK_END"}},
                                    {"attack_x0", {"ATTACK", "ATTACK_END"}}};
  const std::vector<植物需求> 表 = {
      {"豌豆教父", 加(常规, {{"spell0", {"SPELL_END"}}})},
      {"机枪豌豆", 常规},
      {"裂荚豌豆", {{"stand0", {}}, {"attack0", {"ATTACK", "ATTACK_H", "ATTACK_END"}}}},
      {"燃爆豌豆", 加(常规, 死亡)},
      {"燃爆机关豌豆", 加(加(常规, 死亡), {{"attack_cw0", {"ATTACK_CW_END"}}})},
      {"魔法柠檬", 常规},
      {"魔法闪耀根", 常规},
      {"火龙果炮", 常规},
      {"竹笋炮", 常规},
      {"小蛙", 常规},
      {"魔法玫瑰", 常规},
      {"魔法莲蓬", 加(常规, {{"attack_redy0", {}}})},
      {"嘈杂石榴", 常规},
      {"荆棘射手", {{"stand0", {}}, {"attack0", {"ATTACK1", "ATTACK2", "ATTACK3", "ATTACK_END"}}}},
      {"荆棘刺王蓟", {{"stand0", {}}, {"attack0", {"ATTACK1", "ATTACK2", "ATTACK_END"}}}},
      {"荆棘剑龙", 加(常规, 尾)},
      {"毒蝎草", 加(常规, 尾)},
      {"山竹花", 加(常规, {{"qd0", {"QD"}}, {"stand_mz0", {}}, {"sq0", {"SQ"}}})},
      {"狙击豌豆", 狙击},
  };
  for (const 植物需求& p : 表) {
    SCOPED_TRACE(p.标签);
    const std::string tag = p.标签;
    const Template* t = c->find_template("Obj_" + tag);
    // ASSERT where the pointer is used afterwards: a failure ends the whole test, leaving later
    // plants unchecked. The card and almanac checks use EXPECT and let the loop go on.
    ASSERT_NE(t, nullptr);
    EXPECT_NE(c->find_template("卡槽_" + tag), nullptr) << "a card";
    EXPECT_NE(c->find_template("UI_图鉴_" + tag), nullptr) << "an almanac entry";
    const ArmatureDef* arm = c->find_armature("骨骼_" + tag);
    ASSERT_NE(arm, nullptr);
    for (const 片段需求& need : p.片段) {
      SCOPED_TRACE(need.片段);
      const ClipDef* clip = arm->clip(need.片段);
      ASSERT_NE(clip, nullptr);
      EXPECT_FALSE(clip->tracks.empty()) << "the clip moves";
      // Names are matched wherever they stand in the clip, and extra events are allowed. With two
      // or more names, the last one listed must also be the clip's last event, so the order in the
      // table matters.
      for (const std::string& e : need.事件) {
        bool 有 = false;
        for (const ClipEvent& ce : clip->events) 有 |= ce.name == e;
        EXPECT_TRUE(有) << e;
      }
      // The end event comes after the firing ones.
      if (!clip->events.empty() && need.事件.size() > 1)
        EXPECT_EQ(clip->events.back().name, need.事件.back());
    }
  }
}

}  // namespace
}  // namespace lb
