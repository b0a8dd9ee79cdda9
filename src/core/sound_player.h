#pragma once
// Sound lists: every unit event sound is one clip drawn from an editor-set list and
// played through 输出::输出_音效.
#include <vector>

#include "core/output.h"
#include "platform/resource_refs.h"

namespace lb {

class World;

// At most this many copies of one clip sound together; the next is refused.
constexpr int 音效_同时上限 = 8;

// Plays one clip of the list, drawn uniformly with the game's random generator.
// An empty list plays nothing and draws no number.
void 输出_随机音效(const ClipList& 声音集);
void 输出_随机音效(World& w, const ClipList& 声音集);

}  // namespace lb
