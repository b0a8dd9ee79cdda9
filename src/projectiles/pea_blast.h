#pragma once
// The blast a blast pea sets off on its death clip's "DEATH_ATTACK" event: a shake, one
// of its death sounds, and 1000 × its damage factor as blast damage (armour first,
// then piercing) with the flash and a thaw on every live unit of ITS OWN camp within 4
// (beyond their thickness) in its row and the rows beside it. It hurts its own side on
// purpose; units immune to friendly damage take nothing (their receiver sees to it).
// Both blast peas share it.
#include <vector>

#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class Data_单位主属性;

// Whom the blast reaches: alive, of the pea's own camp, detectable by units, of any body
// class but underground and none, within 4 in x beyond its thickness.
bool 燃爆豌豆_判断_目标判断_范围(const Data_单位主属性& 豌豆, const Data_单位主属性* data);

void 燃爆豌豆_爆炸(Object& 豌豆, const Data_单位主属性& 记录, const ClipList& 音效_死亡);

}  // namespace lb
