#pragma once
// Level data: the waves of a level ("刷怪器_" + id) and its enemy preview ("僵尸预览_" + id),
// stored under content/levels/. The content check rejects what would stall or break a level
// (lists shorter than the wave count, counts without a roster, a spawn-point group left
// without points), naming the file, the level and the key. The format is described in
// content/README.md under "Level data".
#include <string>
#include <vector>

#include "platform/reflect.h"

namespace lb {

class Content;
class Data_刷怪器;
class Template;

inline constexpr const char* 前缀_刷怪器 = "刷怪器_";
inline constexpr const char* 前缀_僵尸预览 = "僵尸预览_";

// Throw ContentError(file, level name, key, what) on a fault; on more than one, one ContentError
// listing them all.
void 校验刷怪器数据(const std::string& 名称, const Json& 数据, const std::string& 文件);
void 校验僵尸预览数据(const std::string& 名称, const Json& 数据, const std::string& 文件);

// The ids of the levels content has waves for ("1" for "刷怪器_1"), in name order.
std::vector<std::string> 关卡编号(const Content& 内容);
// "1, 2, 3" (or "none"), for messages that name the known levels.
std::string 关卡编号列表(const Content& 内容);

// A whole number of a level's waves by key, or 0 when the level has none.
int 关卡整数值(const Content& 内容, const std::string& 关卡id, const char* 键);
// The card frames a level asks for ("卡牌框数" of its waves), or 0 when it leaves them to the scene.
int 关卡卡牌框数(const Content& 内容, const std::string& 关卡id);

// A unit a level stands on the field before the battle: a template on the grid cell of a
// column (1 = the house's end) and a row (1 = the top), of its template's camp and facing
// unless the level gives them.
struct 关卡放置单位 {
  const Template* 单位 = nullptr;
  int 列 = 0, 行 = 0;
  int 阵营 = 0;  // 0: the template's
  int 方向 = 0;  // 0: the template's
};
// The placed units of a level ("放置单位"), in their order; entries whose template the
// content lacks are left out.
std::vector<关卡放置单位> 关卡放置单位表(const Content& 内容, const std::string& 关卡id);

// Fills the level values of a spawner from level data. Roster templates the content lacks are
// left empty (the spawner then skips that roster); keys it does not know are ignored.
void 读取刷怪器数据(const Content& 内容, const Json& 数据, Data_刷怪器& 关卡);

}  // namespace lb
