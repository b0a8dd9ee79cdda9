#pragma once
// What the campaign's levels bring in: for every level, the units its chooser offers, the
// units it sends or stands on the field, and the zombies its preview shows; from that, the
// units of the game no level uses and the previews that do not show what their level sends.
// `check-content --units` prints the report and fails while anything is missing, so level
// authors see what is left to place. It also names the upgrade (purple) cards a level of the
// campaign offers before an earlier level offered a plant they go on.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lb {
class Content;
}

namespace lb::app {

struct 关卡所用 {
  std::string 关卡, 场景;
  std::vector<std::string> 卡牌单位;  // the unit templates of the cards the chooser offers
  std::vector<std::string> 派出单位;  // the roster templates with a unit to send, and the boss
  std::vector<std::string> 放置单位;  // the units the level or its scene stands on the field
  std::vector<std::string> 预览骨骼;  // the armatures of the preview's figures
  std::vector<std::string> 紫卡单位;  // of 卡牌单位, those whose card is an upgrade (purple) card
};

// The battlefields of the campaign in the level select's order; the challenges and the
// reversed field stand apart from it.
extern const char* const 战役场景[6];

// Every level with a battlefield scene (`关卡场景`), set up as a player would find it before
// the start: the scene loaded with the level stored, its first frame run.
std::vector<关卡所用> 收集关卡所用(const std::shared_ptr<const Content>& content);

struct 战役报告 {
  std::vector<std::string> 未用单位;  // unit templates no level offers, sends or places
  struct 预览问题 {
    std::string 关卡;
    std::vector<std::string> 未显示;  // zombies it sends whose armature the preview lacks
    std::vector<std::string> 多显示;  // armatures the preview shows of no zombie it sends
  };
  std::vector<预览问题> 预览;
  struct 升级问题 {
    std::string 关卡, 卡;  // the level and the upgrade card's unit it offers too early
  };
  std::vector<升级问题> 升级;
  bool 完整() const { return 未用单位.empty() && 预览.empty() && 升级.empty(); }
};

// `单位` the unit templates of the game; `骨骼` the armature a unit template shows (empty for
// none), and `所带` the templates a unit brings onto the field itself (a summon, a ghost, what
// it grows into), by template name: a unit that a used unit brings is used too. `可升级`
// (upgrade card's unit, unit) tells whether the card goes on that unit; a purple card that goes
// on no unit of `单位` (placed by a rule of its own) has no base to wait for.
战役报告 检查战役(const std::vector<std::string>& 单位, const std::vector<关卡所用>& 关卡,
                  const std::function<std::string(const std::string&)>& 骨骼,
                  const std::function<std::vector<std::string>(const std::string&)>& 所带,
                  const std::function<bool(const std::string&, const std::string&)>& 可升级 = {});

// The report over shipped content, as lines for people; `check-content --units`.
std::vector<std::string> 战役报告行(const 战役报告& r);
int check_units(const std::filesystem::path& dir);

}  // namespace lb::app
