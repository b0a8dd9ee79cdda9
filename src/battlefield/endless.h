#pragma once
// The endless mode: a chain of short stages in one scene, chosen by the wave counter from
// one stage table, with the whole board carried from stage to stage in the stored
// settings. The battle's buttons and the main menu's share these steps.
#include <string>

namespace lb {

class World;

// Stored-settings keys of the endless run.
namespace 无尽键 {
inline constexpr const char* 关卡 = "关卡";
inline constexpr const char* 当前波数 = "无尽_当前波数";
inline constexpr const char* 存档波数 = "无尽_存档波数";
inline constexpr const char* 最大波数 = "无尽_最大波数";
inline constexpr const char* 存档 = "无尽存档";
inline constexpr const char* 阳光 = "无尽存档_阳光";
inline constexpr const char* 单位数 = "无尽存档_单位数";
inline constexpr const char* 霸王蕉 = "无尽存档_霸王蕉";
inline constexpr int 卡槽数 = 9;
// "无尽模式_卡槽1" … "无尽模式_卡槽9": child indices of the chosen cards; −1 a free slot.
std::string 卡槽(int k);
}  // namespace 无尽键

// The scene every endless stage is played in.
inline constexpr const char* 无尽场景 = "场景_无尽_前院白天";

// The stage played at wave counter n. The battle and the main menu use this one table.
std::string 无尽关卡(int n);

// A new run: counter 1, no save, no banana, no cards chosen; loads the first stage.
void 无尽新游戏(World& w);
// The saved run: the counter of the last save (at least 1), then the next wave.
void 无尽继续游戏(World& w);
// Jumps to wave 波 (the menu's jump buttons), then the next wave.
void 无尽前进波数(World& w, int 波);
// Stores the stage of the current counter and loads the endless scene.
void 无尽下一波(World& w);

}  // namespace lb
