#include "units/plants_ranged/peashooter.h"

namespace lb {

LB_REGISTER(AI_豌豆射手ai)

}  // namespace lb
