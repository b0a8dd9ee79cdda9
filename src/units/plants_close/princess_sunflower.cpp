/*
 * Keeps a timed blessing on close-fighting allies across six rows and sends a rage to knights at
 * its own death. 判断_共同 is the base of all three filters: one decides whether a casting is needed,
 * the other two pick who receives the blessing or the rage.
 */
#include "units/plants_close/princess_sunflower.h"

#include <algorithm>
#include <cmath>

#include "core/unit_record.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(AI_公主向日葵ai)

namespace {

constexpr const char* 标签_公主向日葵 = "公主向日葵";
constexpr float 祝福秒数 = 10;
constexpr float 狂暴秒数 = 8;
constexpr int 最高层数 = 3;

}  // namespace

void AI_公主向日葵ai::reflect(TypeBuilder& b) {
  AI_植物行为::reflect(b);
  b.field("物体_BUFF", &AI_公主向日葵ai::物体_BUFF).field("音效_攻击", &AI_公主向日葵ai::音效_攻击);
}

const 植物设置& AI_公主向日葵ai::植物参数() const {
  static const 植物设置 s = [] {
    植物设置 t;
    t.行 = 搜索行集::六行;
    t.目标 = 友方判定(距离度量::X距离, 任意行);
    return t;
  }();
  return s;
}

bool AI_公主向日葵ai::判断_共同(const Data_单位主属性* d) const { return 判断_按判定(d, 植物参数().目标); }

bool AI_公主向日葵ai::判断_自有目标(Data_单位主属性* d) {
  // Renewal may begin with 1 s left, before the blessing lapses. Only ordinary plants can prompt a
  // casting, though the casting itself also blesses others.
  return 判断_共同(d) && d->状态_公主向日葵状态时间 <= 1 && d->种植判断_普通 && (d->种族_骑士 || d->判断_近战);
}

bool AI_公主向日葵ai::判断_目标判断_范围(const Data_单位主属性* d) const {
  return 判断_共同(d) && !d->特性_非实体单位 && (d->种族_骑士 || d->判断_近战);
}

bool AI_公主向日葵ai::判断_目标判断_骑士(const Data_单位主属性* d) const {
  return 判断_共同(d) && !d->特性_非实体单位 && d->种植判断_普通 && d->种族_骑士;
}

void AI_公主向日葵ai::响应_攻击() {
  Data_单位主属性* S = 记录();
  if (!S) return;
  // Restarting slightly off zero lets princesses that cast together drift apart.
  S->攻击_间隔 = world().random().range(-0.1f, 0.1f);
  const 借用单位表 L = 植物行集(S->判断_行, 搜索行集::六行);
  // Every princess on the field counts, of either camp, alive or not, herself included.
  const int n = static_cast<int>(
      std::count_if(L.begin(), L.end(), [](const Data_单位主属性* u) { return u->标签 == 标签_公主向日葵; }));
  for (Data_单位主属性* u : L) {
    if (!判断_目标判断_范围(u)) continue;
    植物_施加状态(world(), *u, 物体_BUFF, "公主向日葵状态", 祝福秒数);
    // One princess gives level 1; five still give 3.
    u->状态_公主向日葵状态 = static_cast<float>(std::min(n, 最高层数));
  }
}

void AI_公主向日葵ai::生命_终结() {
  Data_单位主属性* S = 记录();
  // The rage goes out before the base handles her end, and not if her removal is already pending.
  if (S && !S->铲除 && !object().destroy_pending())
    for (Data_单位主属性* u : 植物行集(S->判断_行, 搜索行集::六行))
      if (判断_目标判断_骑士(u)) 输出::输出_状态(&u->object(), "骑士狂暴", 狂暴秒数);
  AI_植物行为::生命_终结();
}

}  // namespace lb
