#pragma once
// Room for a list that is refilled every frame or second to a length that creeps upward.
#include <algorithm>
#include <cstddef>

namespace lb {

// Makes room for n entries, at least doubling the room when it must grow: a list refilled to
// lengths a little above any before (the field's crowd drifting up) then meets the heap a few
// times in a battle, not at every new length, as an exact reserve or a resize from a shorter
// length would.
template <class List>
void make_room(List& list, size_t n) {
  if (n > list.capacity()) list.reserve(std::max(n, 2 * list.capacity()));
}

}  // namespace lb
