#include "troupe_machine_fixture.h"

namespace lb::test {
LB_REGISTER(消息记录)
}  // namespace lb::test
