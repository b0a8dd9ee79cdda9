// Statuses sent by name: a name's number is kept by where its text lies, so a buffer that
// later holds another name (or one outside the vocabulary, or a longer one) must still
// reach the field of the name it holds at the time of the send.
#include <cstring>

#include "core/output.h"
#include "unit_test_fixture.h"

namespace lb::test {
namespace {

class 按名状态 : public 单位夹具 {};

struct 名例 {
  const char* 名;  // written into the same buffer before each send
  float Data_单位主属性::*字段;  // null: a name no field answers
};

TEST_F(按名状态, 同一处的文字换了名字也送到当时的名字) {
  using D = Data_单位主属性;
  // 冰冻 and 冻结 are the same number of bytes, so only the text tells them apart.
  const 名例 表[] = {
      {"冰冻", &D::状态_冰冻},         {"冻结", &D::状态_冻结},       {"冰冻", &D::状态_冰冻},
      {"不存在", nullptr},             {"冻结", &D::状态_冻结},       {"恶魔坚果墙诅咒", &D::状态_恶魔坚果墙诅咒},
      {"冰冻冰冻冰冻冰冻冰冻冰冻冰冻冰冻冰冻冰冻", nullptr}, {"狙击豌豆瞄准标志", &D::状态_狙击豌豆瞄准标志},
      {"", nullptr},                   {"受伤", &D::状态_受伤},
  };
  char 缓冲[96];
  for (int 轮 = 0; 轮 < 2; ++轮) {  // the second round meets every name already kept
    float 秒 = 1;
    for (const 名例& e : 表) {
      SCOPED_TRACE(e.名);
      auto* d = 单位({0, 0});
      std::strcpy(缓冲, e.名);
      const uint64_t before = w->state_hash();
      输出::输出_状态(&d->object(), std::string_view(缓冲, std::strlen(缓冲)), 秒);
      if (e.字段) {
        EXPECT_FLOAT_EQ(d->*e.字段, 秒);
      } else {
        EXPECT_EQ(w->state_hash(), before);
      }
      for (const 名例& other : 表) {
        if (other.字段 && other.字段 != e.字段) {
          EXPECT_LE(d->*other.字段, 0) << other.名;
        }
      }
      秒 += 1;
      w->destroy(&d->object());
      w->step();
    }
  }
}

}  // namespace
}  // namespace lb::test
