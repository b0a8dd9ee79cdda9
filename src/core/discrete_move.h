#pragma once
// A unit moved in one step (a teleport, a snap in front of a blocker, a dash's clamp,
// a landing) must meet the world objects a walk would have met: the failure line, the
// lawnmowers, the field boundary and the water rows.
#include "platform/math.h"

namespace lb {

class Object;

// Puts the unit's object at 位置. The world objects that its body box passed over on
// the way (from where it was to where it is put) and that no trigger pass has paired
// with it, and that it does not touch where it stands now, see it enter and then leave
// at once, nearest along the move first, as a walk through them would have shown; so
// do those it reached by an earlier move since the last pass and leaves now. Those at
// its new place see it enter at the next pass, as every position written directly
// does. A unit without an enabled collider just moves.
void 单位_离散移动(Object& 单位, Vec3 位置);

}  // namespace lb
