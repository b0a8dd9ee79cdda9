#pragma once
// A unit moved in one step (a teleport, a snap in front of a blocker, a dash's clamp,
// a landing) must meet the world objects a walk would have met: the failure line, the
// lawnmowers, the field boundary and the water rows.
#include "platform/math.h"

namespace lb {

class Object;

// Puts the unit's object at 位置. The world objects that its body box passed over on
// the way, touching neither where it left nor where it stands now, see it enter and
// then leave at once (nearest along the move first), as a walk through them would
// have shown; those at its new place see it enter at the next trigger pass, as every
// position written directly does. A unit without an enabled collider just moves.
void 单位_离散移动(Object& 单位, Vec3 位置);

}  // namespace lb
