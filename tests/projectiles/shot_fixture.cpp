#include "shot_fixture.h"

namespace lb::test {
LB_REGISTER(命中记录器)
}  // namespace lb::test
