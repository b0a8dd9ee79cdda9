#include "units/zombies_special/supernova.h"

#include <algorithm>
#include <utility>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/borrowed_list.h"
#include "platform/list_room.h"

namespace lb {

LB_REGISTER(AI_超新星僵尸ai)

void AI_超新星僵尸ai::reflect(TypeBuilder& b) {
  反射_僵尸字段(b, {}, [](TypeBuilder& t) { t.field("音效_施法", &AI_超新星僵尸ai::音效_施法); });
}

const 僵尸设置& AI_超新星僵尸ai::僵尸参数() const {
  static const 僵尸设置 s = [] {
    僵尸设置 z = 特殊僵尸设置(步态表::一二, 0.6f, 2.0f);
    // A restored caster takes its arm stage silently, like the walkers.
    z.断臂声不论恢复 = false;
    z.断头槽位 = {{"头部", -1, "null"}, {"嘴", -1, "null"}, {"头盔", -1, "null"}};
    using K = 僵尸状态类;
    const 僵尸状态 spell = 施法状态(z);
    z.状态表 = {僵尸设置::状态("stand", K::站立), 僵尸设置::状态("walk", K::行走), 僵尸设置::状态("attack", K::攻击),
                spell, 僵尸设置::状态("death", K::死亡)};
    return z;
  }();
  return s;
}

bool AI_超新星僵尸ai::判断_自有目标(Data_单位主属性* D) {
  if (D && D->标签 == "Z科技旗帜") return false;
  const 目标判定* t = AI_特殊僵尸行为::目标表();
  return t && 判断_按判定(D, *t);
}

void AI_超新星僵尸ai::行动_换态前() {
  if (施法就绪()) 记录()->状态机_状态 = "spell";
}

void AI_超新星僵尸ai::行动_每帧() { 攻击计时(); }

ResName AI_超新星僵尸ai::施法() {
  Data_单位主属性* d = 记录();
  auto* m = Mannger_游戏管理器::get();
  if (!d || !m) return {};
  // Copied first: the stuns are messages, and nothing they set off may move a list
  // under the walk. A unit listed in two rows counts, and is stunned, once per list.
  BorrowedList<Ref<Data_单位主属性>> 全部;
  const size_t 活 = m->活单位_复制到(全部.list());
  // Counted by kind name (one pointer per name), so a cast makes no text.
  BorrowedList<std::pair<ResName, int>> 计数;
  make_room(计数.list(), 活);  // no more kinds than entries
  ResName 选中;
  int 最多 = 0;
  for (const auto& e : 全部) {
    const Data_单位主属性* u = e.get();
    if (!u || u->判断_阵营 == d->判断_阵营 || !(u->生命值_当前值 > 0)) continue;
    auto it = std::find_if(计数.list().begin(), 计数.list().end(), [u](const auto& k) { return k.first == u->标签; });
    if (it == 计数.list().end()) it = 计数.list().insert(it, {u->标签, 0});
    // Strictly more: of tags reaching the same count, the first to reach it stays.
    if (const int n = ++it->second; n > 最多) {
      最多 = n;
      选中 = u->标签;
    }
  }
  if (选中.empty()) return {};
  for (const auto& e : 全部) {
    Data_单位主属性* u = e.get();
    if (!u || u->标签 != 选中 || u->判断_Boss || u->判断_阵营 == d->判断_阵营) continue;
    输出::输出_状态(&u->object(), "超新星晕眩", 晕眩时间);
  }
  return 选中;
}

}  // namespace lb
