// What a headless run of a battle prints: each wave as it comes and how the battle ended.
#include <cstdio>
#include <string>

#include "app/sim.h"
#include "battlefield/battle_ui.h"
#include "battlefield/endless.h"
#include "battlefield/spawner.h"
#include "platform/ref.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace lb::app {

namespace {

// What has been printed for the world being run; a new run starts again, and so does each
// battle the run loads (every endless stage is a scene of its own, with its own spawner).
struct 报告状态 {
  const World* world = nullptr;
  uint64_t frame = 0;
  Ref<Data_刷怪器> 刷怪器;
  int 波数 = 0;
  bool 已结束 = false;
};

std::string 结局(World& w) {
  auto* ui = Mannger_UI管理器::get();
  // Versus ends with one camp's panel; there is no spawner to ask.
  if (ui && ui->模式_PVP) {
    if (!ui->游戏结束) return "";
    if (ui->UI_阵营2胜利 && ui->UI_阵营2胜利->active_self()) return "zombies win";
    if (ui->UI_阵营1胜利 && ui->UI_阵营1胜利->active_self()) return "plants win";
    return "defeat";
  }
  auto* sp = w.find_component<Data_刷怪器>();
  if (sp && sp->已胜利()) return "victory";
  if (ui && ui->游戏结束) return "defeat";
  return "";
}

void 每帧(World& w, const std::function<void(const std::string&)>& print) {
  static 报告状态 s;
  if (s.world != &w || w.frame() <= s.frame) {
    s = 报告状态{};
    s.world = &w;
  }
  s.frame = w.frame();
  char when[32];
  std::snprintf(when, sizeof when, "%.1fs", w.time());
  auto* sp = w.find_component<Data_刷怪器>();
  if (sp && s.刷怪器.get() != sp) {
    s.刷怪器 = Ref<Data_刷怪器>(sp);
    s.波数 = 0;
    s.已结束 = false;
    auto* ui = Mannger_UI管理器::get();
    if (ui && ui->无尽模式)
      print("无尽 第" + std::to_string(w.settings().get_int(无尽键::当前波数, 1)) + "波 " +
            w.settings().get_string(无尽键::关卡) + " (" + when + ")");
  }
  if (sp) {
    while (s.波数 < sp->波数) {
      ++s.波数;
      std::string line = "第" + std::to_string(s.波数) + "波";
      if (s.波数 == sp->最大波数) line += "/共" + std::to_string(sp->最大波数) + "波";
      auto flag = [&](const std::vector<bool>& v) { return s.波数 <= static_cast<int>(v.size()) && v[s.波数 - 1]; };
      if (flag(sp->一大波攻势)) line += " 一大波僵尸";
      if (flag(sp->最后一波)) line += " 最后一波";
      print(line + " (" + when + ")");
    }
  }
  if (!s.已结束) {
    std::string end = 结局(w);
    if (!end.empty()) {
      s.已结束 = true;
      const char* said = end == "victory" ? "胜利" : end == "plants win" ? "植物阵营胜利" : end == "zombies win" ? "僵尸阵营胜利" : "失败";
      print(std::string(said) + " (" + when + ")");
    }
  }
}

std::string 结果(World& w) {
  std::string end = 结局(w);
  if (!end.empty()) return end;
  auto* sp = w.find_component<Data_刷怪器>();
  // A field without waves (the sandbox) has no progress to tell.
  if (!sp || sp->最大波数 <= 0) return "";
  return "unfinished (wave " + std::to_string(sp->波数) + " of " + std::to_string(sp->最大波数) + ")";
}

const bool 已注册 [[maybe_unused]] = [] {
  set_sim_reporter(SimReporter{每帧, 结果});
  return true;
}();

}  // namespace

}  // namespace lb::app
