// The content check of every ranged plant's armature, on mutated copies of the shipped
// content: taking away any clip a ranged plant's behaviour enters, or any event it waits
// for in one, is refused at load, naming the plant's template, the clip and the event.
// The needs below are read from the behaviours themselves, not from what the check asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/content.h"

namespace lb {
namespace {

namespace fs = std::filesystem;

struct 需求 {
  std::string 片段;
  std::string 事件;  // empty: the clip itself
};

std::vector<需求> 展开(const std::vector<std::pair<std::string, std::vector<std::string>>>& clips) {
  std::vector<需求> out;
  for (const auto& [c, events] : clips) {
    out.push_back({c, ""});
    for (const std::string& e : events) out.push_back({c, e});
  }
  return out;
}

using 片段表 = std::vector<std::pair<std::string, std::vector<std::string>>>;
片段表 合(片段表 a, const 片段表& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::map<std::string, std::vector<需求>>& 远程植物() {
  static const std::map<std::string, std::vector<需求>> t = [] {
    const 片段表 常规 = {{"stand0", {}}, {"attack0", {"ATTACK", "ATTACK_END"}}};
    const 片段表 睡 = {{"sj0", {}}, {"xl0", {"XL_END"}}};
    const 片段表 死亡 = {{"death0", {"DEATH_ATTACK", "DEATH"}}};
    const 片段表 尾 = {{"attack_jz0", {"ATTACK_JZ", "ATTACK_END"}}};
    std::map<std::string, std::vector<需求>> m;
    for (const char* p : {"豌豆射手", "双重豌豆", "机枪豌豆", "魔法柠檬", "魔法闪耀根", "火龙果炮", "竹笋炮", "小蛙",
                          "魔法玫瑰", "嘈杂石榴", "西瓜投手", "冰西瓜投手", "恶魔西瓜投手", "榴莲投手", "西瓜迫击炮",
                          "冰花", "宇宙榛子炮"})
      m[p] = 展开(常规);
    m["豌豆教父"] = 展开(合(常规, {{"spell0", {"SPELL_END"}}}));
    m["裂荚豌豆"] = 展开({{"stand0", {}}, {"attack0", {"ATTACK", "ATTACK_H", "ATTACK_END"}}});
    m["燃爆豌豆"] = 展开(合(常规, 死亡));
    m["燃爆机关豌豆"] = 展开(合(合(常规, 死亡), {{"attack_cw0", {"ATTACK_CW_END"}}}));
    m["魔法莲蓬"] = 展开(合(常规, {{"attack_redy0", {}}}));
    m["荆棘射手"] = 展开({{"stand0", {}}, {"attack0", {"ATTACK1", "ATTACK2", "ATTACK3", "ATTACK_END"}}});
    m["荆棘刺王蓟"] = 展开({{"stand0", {}}, {"attack0", {"ATTACK1", "ATTACK2", "ATTACK_END"}}});
    m["荆棘剑龙"] = 展开(合(常规, 尾));
    m["毒蝎草"] = 展开(合(常规, 尾));
    m["山竹花"] = 展开(合(常规, {{"qd0", {"QD"}}, {"stand_mz0", {}}, {"sq0", {"SQ"}}}));
    m["狙击豌豆"] = 展开({{"stand0", {}},
                          {"redy0", {}},
                          {"redy_s0", {}},
                          {"redy_x0", {}},
                          {"attack0", {"ATTACK", "ATTACK_END"}},
                          {"attack_s0", {"ATTACK", "ATTACK_END"}},
                          {"attack_x0", {"ATTACK", "ATTACK_END"}}});
    m["宇宙西瓜"] = 展开(合(常规, {{"stand_tz0", {}}, {"tz0", {"TZ_END"}}}));
    m["焰皇花"] = 展开({{"stand0", {}}, {"cd0", {}}, {"redy0", {}}, {"attack0", {}}});
    m["雷蘑菇"] = 展开(合(常规, 睡));
    m["黏液菇"] = 展开(合(合(常规, 睡), {{"attack0", {"YW"}}}));
    m["大喷菇"] = 展开(合(合(常规, 睡), {{"attack0", {"YW"}}}));
    m["鼓风草"] = 展开(合(常规, {{"attack0", {"ATTACK_PLAY"}}}));
    m["侍卫菇"] = 展开(合(常规, 尾));
    m["胆小菇"] = 展开(合(合(常规, 睡), {{"st0", {"ST", "ST_END"}}, {"stand_st0", {}}, {"ql0", {"QL", "QL_END"}}}));
    m["小喷菇"] = 展开(合(合(常规, 睡), {{"cz0", {"CZ", "CZ_END"}}}));
    m["复仇菇"] = 展开(合(常规, 睡));
    m["复制松果"] = 展开(合(常规, {{"redy0", {"REDY", "REDY_END"}}}));
    m["宇宙苹果"] = 展开(合(常规, {{"attack_spell0", {"ATTACK_SPELL", "ATTACK_SPELL_END"}}}));
    return m;
  }();
  return t;
}

Json 读(const fs::path& p) {
  std::ifstream f(p);
  return Json::parse(f);
}

// A copy of the shipped content whose armatures are files of its own, the rest linked.
class 变异内容 {
 public:
  变异内容() {
    src_ = Content::default_dir();
    dir_ = fs::temp_directory_path() / ("lb_armature_check_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "armatures");
    for (const auto& e : fs::directory_iterator(src_))
      if (e.path().filename() != "armatures") fs::create_symlink(fs::absolute(e.path()), dir_ / e.path().filename());
    for (const auto& e : fs::directory_iterator(src_ / "armatures")) {
      Json j = 读(e.path());
      if (j.contains("name")) 文件_[j["name"].get<std::string>()] = e.path().filename().string();
    }
  }
  ~变异内容() { fs::remove_all(dir_); }

  // Writes every armature afresh, with the given ones changed.
  void 写(const std::map<std::string, Json>& 改) {
    for (const auto& e : fs::directory_iterator(src_ / "armatures")) fs::copy_file(e.path(), dir_ / "armatures" / e.path().filename(), fs::copy_options::overwrite_existing);
    for (const auto& [name, j] : 改) std::ofstream(dir_ / "armatures" / 文件_.at(name)) << j.dump();
  }
  Json 骨架(const std::string& name) const { return 读(src_ / "armatures" / 文件_.at(name)); }
  bool 有(const std::string& name) const { return 文件_.count(name) > 0; }
  std::vector<std::string> 检查() const {
    std::vector<std::string> errors;
    Content::load_collecting(dir_, errors);
    return errors;
  }

 private:
  fs::path src_, dir_;
  std::map<std::string, std::string> 文件_;
};

// Takes the clip, or one event of it, away; false when the armature has no such thing to take.
bool 拿走(Json& arm, const 需求& r) {
  auto& clips = arm["clips"];
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i]["name"] != r.片段) continue;
    if (r.事件.empty()) {
      clips.erase(i);
      return true;
    }
    auto& ev = clips[i]["events"];
    const size_t before = ev.size();
    for (size_t k = ev.size(); k-- > 0;)
      if (ev[k]["name"] == r.事件) ev.erase(k);
    return ev.size() < before;
  }
  return false;
}

TEST(远程植物骨架检查, TakingAwayAnyClipOrAwaitedEventOfARangedPlantFailsTheContentCheck) {
  变异内容 c;
  c.写({});
  const std::vector<std::string> 原 = c.检查();
  ASSERT_TRUE(原.empty()) << "the shipped content passes: " << 原.front();
  size_t 轮数 = 0;
  for (const auto& [p, needs] : 远程植物()) 轮数 = std::max(轮数, needs.size());
  // Each pass takes away one need of every plant at once: a template reports its first fault.
  for (size_t k = 0; k < 轮数; ++k) {
    std::map<std::string, Json> 改;
    std::map<std::string, 需求> 拿;
    for (const auto& [p, needs] : 远程植物()) {
      if (k >= needs.size()) continue;
      const std::string arm = "骨骼_" + p;
      ASSERT_TRUE(c.有(arm)) << arm;
      Json j = c.骨架(arm);
      ASSERT_TRUE(拿走(j, needs[k])) << p << ": the shipped armature lacks " << needs[k].片段 << " " << needs[k].事件;
      改[arm] = j;
      拿[p] = needs[k];
    }
    c.写(改);
    const std::vector<std::string> errors = c.检查();
    for (const auto& [p, r] : 拿) {
      SCOPED_TRACE(p + " without " + r.片段 + (r.事件.empty() ? "" : " / " + r.事件));
      const std::string 模板 = "Obj_" + p + ":";
      const std::string 要 = r.事件.empty() ? "no clip '" + r.片段 + "'" : "clip '" + r.片段 + "' lacks the event '" + r.事件 + "'";
      const bool 报 = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.find(模板) != std::string::npos && e.find(要) != std::string::npos;
      });
      EXPECT_TRUE(报) << "expected: " << 模板 << " ... " << 要;
    }
  }
}

}  // namespace
}  // namespace lb
