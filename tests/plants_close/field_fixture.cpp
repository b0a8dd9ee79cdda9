#include "field_fixture.h"

namespace lb::test {
LB_REGISTER(植物测试钩子)
}  // namespace lb::test
